/*
 * Supplies the constant tables that describe the CV's fields and sections, and the small queries
 * that read the field table. A row's place in either table is its index: fieldDef() and
 * sectionDef() cast the enum value straight to a position, so rows must stay in the order of
 * FieldId and Section. sectionFields() filters the field table by section, completenessOrder()
 * sorts that result by each row's place in the completeness test, and accessibleNameOf() picks the
 * name to be announced for a row. The tables are constant and the functions keep no state, so
 * calls may come in any order.
 */
#include "document/fields.h"

#include <algorithm>

using enum FieldId;
using K = FieldKind;
using S = Section;

// id, section, control, kind, max, label, detail, hint, completeness place, left, top, width,
// height, scroll bar, pop-up menu, accessible name[, spelling checked]
const std::array<FieldDef, FieldCount> Fields = {{
    {Objective_memo, S::Profile, "Objective_memo", K::Memo, 190, "Objective", nullptr,
     "Enter up to two lines explaining your personal objectives.", 0, 88, 128, 537, 57, true, true, nullptr},
    {Profile_memo, S::Profile, "Profile_memo", K::Memo, 570, "Profile", nullptr,
     "Enter up to six lines detailing your personal profile.", 1, 88, 232, 537, 81, true, true, nullptr},

    {Name_edit, S::Personal, "Name_edit", K::Edit, 40, "Full Name", nullptr,
     "Enter your full name, first name first. E.g. Joanne Mary Carter.", 2, 120, 96, 169, 24, false, true, nullptr},
    {Phone_edit, S::Personal, "Phone_edit", K::Edit, 15, "Phone No.", nullptr,
     "Enter your phone number.", 3, 120, 144, 121, 24, false, true, nullptr, false},
    {DOB_day_edit, S::Personal, "DOB_day_edit", K::Edit, 2, "Date Of Birth", "(dd-mm-yyyy)",
     "Enter your day of birth. ", 4, 120, 192, 30, 24, false, true, "Date Of Birth (day)", false},
    {DOB_month_edit, S::Personal, "DOB_month_edit", K::Edit, 2, nullptr, nullptr,
     "Enter your month of birth.", 5, 168, 192, 30, 24, false, true, "Date Of Birth (month)", false},
    {DOB_year_edit, S::Personal, "DOB_year_edit", K::Edit, 4, nullptr, nullptr,
     "Enter your year of birth.", 6, 224, 192, 40, 24, false, true, "Date Of Birth (year)", false},
    {Marital_edit, S::Personal, "Marital_edit", K::Edit, 8, "Marital Status", nullptr,
     "Enter whether you are married or single. Do not enter divorced, partner or engaged.", 7, 120, 240, 121, 24,
     false, true, nullptr},
    {Address_memo, S::Personal, "Address_memo", K::Memo, 80, "Address", nullptr,
     "Enter your address and postcode. Use commas to separate the address and not separate lines.", 0, 400, 96,
     209, 121, false, true, nullptr},
    {Driving_edit, S::Personal, "Driving_edit", K::Edit, 15, "Driving Licence", "(Full? Clean?)",
     "Use this space to say if you have a full driving licence and whether it is clean.", 8, 400, 240, 113, 24,
     false, true, nullptr},
    {Computer_memo, S::Personal, "Computer_memo", K::Memo, 190, "Computer Skills", nullptr,
     "Enter up to two lines of computer and IT skills.", 1, 120, 304, 489, 49, true, true, nullptr},

    {HighDate_edit, S::Education, "HighDate_edit", K::Edit, 7, "Date From -To", "(yy - yy)",
     "Enter the date you started to the date you finished using YY - YY format. E.g. 98 - 99.", 3, 136, 96, 50,
     24, false, true, "Higher Education: Date From - To", false},
    {Degree_edit, S::Education, "Degree_edit", K::Edit, 13, "Degree Type", nullptr,
     "Enter your degree type. E.g. MSc or BSc (hons).", 2, 312, 96, 113, 24, false, true, nullptr},
    {DegreeGrade_edit, S::Education, "DegreeGrade_edit", K::Edit, 11, "Grade Achieved", nullptr,
     "Enter the grade received/expected. E.g. 2:1.", 4, 568, 96, 97, 24, false, true, nullptr, false},
    {Subject_edit, S::Education, "Subject_edit", K::Edit, 30, "Subject", nullptr,
     "Enter the name of the degree subject. E.g. Astro Physics.", 0, 136, 136, 121, 24, false, false, nullptr},
    {Uni_edit, S::Education, "Uni_edit", K::Edit, 30, "Institution", nullptr,
     "Enter the University/College name. E.g. Hull University.", 6, 136, 176, 177, 24, false, true,
     "Higher Education: Institution"},
    {Studied_memo, S::Education, "Studied_memo", K::Memo, 200, "Subjects Studied", nullptr,
     "Enter the most important subjects studied throughout your degree.", 1, 440, 136, 225, 65, true, false, nullptr},
    {StandardDate_edit, S::Education, "StandardDate_edit", K::Edit, 7, "Date From - To", "(yy - yy)",
     "Enter the date you started to the date you finished your lower education in YY - YY format. E.g. 99 - 00.",
     5, 136, 256, 50, 24, false, true, "Standard Education: Date From - To", false},
    {School_edit, S::Education, "School_edit", K::Edit, 30, "Institution", nullptr,
     "Enter the school and college where you received your lower education.", 7, 312, 256, 249, 24, false, true,
     "Standard Education: Institution"},
    {Alevels_edit, S::Education, "Alevels_edit", K::Edit, 70, "A-levels", nullptr,
     "Enter your A-Level subjects and grades using the \"Subject [grade]\" format. E.g. Physics [B].", 8, 136,
     296, 529, 24, false, true, nullptr},
    {GCSE_edit, S::Education, "GCSE_edit", K::Edit, 2, "Number Of GCSEs", nullptr,
     "Enter the total number of GCSE/O-Levels you obtained. If you took no such exam, enter - and the CV leaves it out.", 9, 136, 336, 33, 24, false, true, nullptr, false},
    {Maths_edit, S::Education, "Maths_edit", K::Edit, 4, "Maths Grade", nullptr,
     "Enter your GCSE/O-Level Mathematics grade in \"[grade]\" format. E.g. [C]. If you took no such exam, enter - and the CV leaves it out.", 10, 312, 336, 33, 24, false,
     true, nullptr, false},
    {English_edit, S::Education, "English_edit", K::Edit, 8, "English Grade(s)", nullptr,
     "Enter your GCSE/O-Level English grades in \"[grade]\" format. E.g. [B, B]. If you took no such exam, enter - and the CV leaves it out.", 11, 568, 336, 65, 24, false,
     true, nullptr, false},

    {Date1_edit, S::Experience, "Date1_edit", K::Edit, 17, "Date From - To", "(mm/yy - mm/yy)",
     "Enter the date you started and the date you finished the employment in MM/YY - MM/YY format. 09/98 - 08/99.",
     3, 128, 112, 100, 24, false, true, "Most Recent Employment: Date From - To", false},
    {Experience_Name1_edit, S::Experience, "Name1_edit", K::Edit, 30, "Company Name", nullptr,
     "Enter the name of the company. E.g. Maxwels Ltd.", 5, 128, 152, 193, 24, false, true,
     "Most Recent Employment: Company Name"},
    {JobTitle1_edit, S::Experience, "JobTitle1_edit", K::Edit, 40, "Job Title", nullptr,
     "Enter the job title of the employment position. E.g. Stores Assistant.", 7, 128, 192, 193, 24, false, true,
     "Most Recent Employment: Job Title"},
    {Job1_memo, S::Experience, "Job1_memo", K::Memo, 400, "Job Description", nullptr,
     "Enter a short description of the position and list three responsibilities or achievements, using * to "
     "separate them.",
     0, 128, 232, 193, 57, true, true, "Most Recent Employment: Job Description"},
    {Date2_edit, S::Experience, "Date2_edit", K::Edit, 17, "Date From - To", "(mm/yy - mm/yy)",
     "Enter the date you started and the date you finished the employment in MM/YY - MM/YY format. 09/98 - 08/99.",
     4, 472, 112, 100, 24, false, true, "Prior Employment: Date From - To", false},
    {Experience_Name2_edit, S::Experience, "Name2_edit", K::Edit, 30, "Company Name", nullptr,
     "Enter the name of the company. E.g. Maxwels Ltd.", 6, 472, 152, 193, 24, false, true,
     "Prior Employment: Company Name"},
    {JobTitle2_edit, S::Experience, "JobTitle2_edit", K::Edit, 40, "Job Title", nullptr,
     "Enter the job title of the employment position. E.g. Stores Assistant.", 8, 472, 192, 193, 24, false, true,
     "Prior Employment: Job Title"},
    {Job2_memo, S::Experience, "Job2_memo", K::Memo, 400, "Job Description", nullptr,
     "Enter a short description of the position and list three responsibilities or achievements, using * to "
     "separate them.",
     1, 472, 232, 193, 57, true, true, "Prior Employment: Job Description"},
    {Other_memo, S::Experience, "Other_memo", K::Memo, 380, "Other Employment", nullptr,
     "List any other employment you have undertaken. Include the company name and job title.", 2, 128, 312, 537,
     49, true, true, nullptr},

    {Interests_memo, S::Interests, "Interests_memo", K::Memo, 190, "Interests And Hobbies", nullptr,
     "Enter two sentences describing your most relevant interests/hobbies.", 0, 184, 136, 481, 57, true, true, nullptr},
    {Positions_memo, S::Interests, "Positions_memo", K::Memo, 190, "Positions Of Responsibility", nullptr,
     "Enter one sentence describing a position of responsibility.", 1, 184, 232, 481, 57, true, true, nullptr},

    {References_Name1_edit, S::References, "Name1_edit", K::Edit, 30, "Full Name", nullptr,
     "Enter the title and full name of the referee. E.g. Dr Helen Marsh.", 2, 112, 160, 185, 24, false, true,
     "Academic Referee: Full Name"},
    {Address1_memo, S::References, "Address1_memo", K::Memo, 100, "Address", nullptr,
     "Enter the address of the referee.", 0, 112, 224, 185, 89, false, true, "Academic Referee: Address"},
    {References_Name2_edit, S::References, "Name2_edit", K::Edit, 30, "Full Name", nullptr,
     "Enter the title and full name of the referee. E.g. Dr Helen Marsh.", 3, 448, 160, 185, 24, false, true,
     "Employment Referee: Full Name"},
    {Address2_memo, S::References, "Address2_memo", K::Memo, 100, "Address", nullptr,
     "Enter the address of the referee.", 1, 448, 224, 185, 89, false, true, "Employment Referee: Address"},
}};

// Rows follow the Section enum, as sectionDef() indexes the table by the enum's number; swapping
// two rows would give one page the other's names. Button positions step evenly: they start at 6
// and grow by 113, so Education, the third, is at 6 + 2 * 113 = 232, and the shortcuts run from
// Shift+F2 to Shift+F7. A row missing at the end would still compile, leaving null strings and
// section Profile, so SectionCount has to change with the rows. Title control names are unique
// only within a page: Education and Experience both use "Title_label".
const std::array<SectionDef, SectionCount> Sections = {{
    {S::Profile, "TProfile_unit", "Profile_unit", "Objective And Profile", "Profile_title",
     "Objective And Profile Section", "Profile_cross", "Profile_tick", "Objective/Profile", 6,
     "Jump To Objective And Profile Section", "Jump To Objective And Profile Section", "Item_Profile",
     "&Objective/Profile", "Shift+F2", "Profile_crossClick", "Objective_memoChange"},
    {S::Personal, "TPersonal_unit", "Personal_unit", "Personal Details", "Personal_label", "Personal Details Section",
     "Details_cross", "Details_tick", "Personal Details", 119, "Jump To Personal Details Section",
     "Jump To Personal Details Section", "Item_PersonalDetails", "&Personal Details", "Shift+F3",
     "Details_crossClick", "Name_editChange"},
    {S::Education, "TEducation_unit", "Education_unit", "Education Details", "Title_label", "Education Details",
     "Education_cross", "Education_tick", "Education Details", 232, "Jump To Education Section",
     "Jump To Education Section", "Item_Education", "&Education Details", "Shift+F4", "Education_crossClick",
     "Studied_memoChange"},
    {S::Experience, "TExperience_unit", "Experience_unit", "Work Experience", "Title_label", "Work Experience",
     "Experience_cross", "Experience_tick", "Work Experience", 345, "Jump To Experience Section",
     "Jump To Experience Section", "Item_Experience", "&Work Experience", "Shift+F5", "Experience_crossClick",
     "Date1_editChange"},
    {S::Interests, "TInterests_unit", "Interests_unit", "Interests", "Interests_title", "Interests Section",
     "Interests_cross", "Interests_tick", "Interests", 458, "Jump To Interests Section", "Jump To Interests Section",
     "Item_Interests", "&Interests", "Shift+F6", "Interests_crossClick", "Interests_memoChange"},
    {S::References, "TReferences_unit", "References_unit", "References", "References_title", "References Section",
     "References_cross", "References_tick", "References", 571, "Jump To References Section",
     "Jump To References Section", "Item_References", "&References", "Shift+F7", "References_crossClick",
     "Name1_editChange"},
}};

// Scans the whole table and keeps the matching rows' ids in table order, which is Tab order
// because the rows are laid out that way. Moving a row within its section therefore changes the
// order reported here, and the enum must move with it. For Personal the result is nine ids, from
// Name_edit to Computer_memo; a section with no rows would give an empty vector. The caller gets
// its own vector and may reorder it, as completenessOrder() does.
std::vector<FieldId> sectionFields(Section s)
{
    std::vector<FieldId> result;
    // The test reads the row's section, not its position, so a row standing among another
    // section's rows would still be found. The id pushed is the row's own as well; it must equal
    // the row's index, or fieldDef() would look up a different field for it.
    for (const FieldDef &f : Fields)
        if (f.section == s)
            result.push_back(f.id);
    return result;
}

// Orders the section by completeOrder, which counts from 0 within each section and may differ from
// Tab order. For References the Tab order is name, address, name, address with places 2, 0, 3, 1,
// so the result is Address1_memo, Address2_memo, References_Name1_edit, References_Name2_edit.
std::vector<FieldId> completenessOrder(Section s)
{
    // Filtering comes first because the places restart at 0 in each section: sorted over the whole
    // table, Objective_memo, Address_memo, Subject_edit and the other fields at place 0 would land
    // together.
    std::vector<FieldId> result = sectionFields(s);
    // The comparison looks each id up through fieldDef(), so it relies on ids matching table
    // positions. std::sort does not promise to keep the order of equal elements; the result is
    // fixed only because no two rows of a section share a place. A new field needs a place of its
    // own, or its turn against the one it ties with is unspecified.
    std::sort(result.begin(), result.end(),
              [](FieldId a, FieldId b) { return fieldDef(a).completeOrder < fieldDef(b).completeOrder; });
    return result;
}

// Prefers the specific name and falls back on the label: Phone_edit has no specific name and gives
// "Phone No.", while DOB_month_edit, whose label is nullptr, gives "Date Of Birth (month)". A row
// without a label must therefore carry an accessible name. Date1_edit and Date2_edit share the
// label "Date From - To" and are told apart only by theirs, which matters to emptyFieldNames(),
// where the names stand in one list without their group.
QString accessibleNameOf(const FieldDef &f)
{
    // QLatin1String takes each byte as one character, so names in the table must stay within
    // Latin-1; an "é" stored as UTF-8 would come out as two characters. With both pointers null
    // the result is an empty string.
    return QLatin1String(f.accessibleName ? f.accessibleName : f.label);
}
