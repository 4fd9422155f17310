/*
 * Maps each tag of the CV file to the field it holds and the way its value is laid out. Single
 * lines and the date have no closing mark, while a block of lines names the tag that ends it.
 */
#include "kinds/cv/cvkind.h"

namespace CvKind {

using enum FieldId;
using K = TagKind;

// Each block ends at the tag of the next row, and the last one at the file's end tag, so the order
// and the closing marks must change together: a new row between tags 12 and 13 would have to
// become the closing mark of tag 12. The date row names only the day field; the three date fields
// are listed in DateFields.
const std::array<TagDef, TagCount> Tags = {{
    {"<01>", K::Lines, Objective_memo, "<02>"},
    {"<02>", K::Lines, Profile_memo, "<03>"},
    {"<03>", K::Line, Name_edit, nullptr},
    {"<04>", K::Line, Phone_edit, nullptr},
    {"<05>", K::Date, DOB_day_edit, nullptr},
    {"<06>", K::Line, Marital_edit, nullptr},
    {"<07>", K::Line, Driving_edit, nullptr},
    {"<08>", K::Lines, Address_memo, "<09>"},
    {"<09>", K::Lines, Computer_memo, "<10>"},
    {"<10>", K::Line, HighDate_edit, nullptr},
    {"<11a>", K::Line, Degree_edit, nullptr},
    {"<11b>", K::Line, DegreeGrade_edit, nullptr},
    {"<11c>", K::Line, Subject_edit, nullptr},
    {"<11d>", K::Line, Uni_edit, nullptr},
    {"<12>", K::Lines, Studied_memo, "<13>"},
    {"<13>", K::Line, StandardDate_edit, nullptr},
    {"<14>", K::Line, School_edit, nullptr},
    {"<15>", K::Line, Alevels_edit, nullptr},
    {"<16a>", K::Line, GCSE_edit, nullptr},
    {"<16b>", K::Line, Maths_edit, nullptr},
    {"<16c>", K::Line, English_edit, nullptr},
    {"<17>", K::Line, Date1_edit, nullptr},
    {"<18a>", K::Line, Experience_Name1_edit, nullptr},
    {"<18b>", K::Line, JobTitle1_edit, nullptr},
    {"<19>", K::Lines, Job1_memo, "<20>"},
    {"<20>", K::Line, Date2_edit, nullptr},
    {"<21a>", K::Line, Experience_Name2_edit, nullptr},
    {"<21b>", K::Line, JobTitle2_edit, nullptr},
    {"<22>", K::Lines, Job2_memo, "<23>"},
    {"<23>", K::Lines, Other_memo, "<24>"},
    {"<24>", K::Lines, Interests_memo, "<25>"},
    {"<25>", K::Lines, Positions_memo, "<26>"},
    {"<26>", K::Line, References_Name1_edit, nullptr},
    {"<27>", K::Lines, Address1_memo, "<28>"},
    {"<28>", K::Line, References_Name2_edit, nullptr},
    {"<29>", K::Lines, Address2_memo, "<EOF>"},
}};

} // namespace CvKind
