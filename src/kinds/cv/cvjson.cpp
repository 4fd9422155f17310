/*
 * Ties the CV's fields to paths in a JSON Resume, as constant tables that hold data and no logic.
 * The rows of the first stand in the order of FieldId, one for each field, so a new field needs
 * its row at the same position and FieldCount raised with it; a row too many does not compile. An
 * index in a path picks one entry of a list, and "[2..]" stands for that entry and those after it:
 * work[0] and work[1] fill the two employments' own fields, and work[2] onwards goes to
 * Other_memo. Date fields name the whole entry, not a key in it, because one text such as "06/05 -
 * 08/06" holds both a start and an end.
 */
#include "kinds/cv/cvkind.h"

namespace CvKind {

using namespace JsonResume;
using enum FieldId;
using S = Shape;
using E = Entries;

// field, path, shape, key under meta.textsAsTyped, group on the page[, the entries of a Job or Form memo]
const std::array<Place, FieldCount> Places = {{
    {Objective_memo, "meta.objective", S::Text, nullptr, nullptr},
    {Profile_memo, "basics.summary", S::Text, nullptr, nullptr},

    {Name_edit, "basics.name", S::Text, nullptr, nullptr},
    {Phone_edit, "basics.phone", S::Text, nullptr, nullptr},
    {DOB_day_edit, "meta.dateOfBirth.day", S::Text, nullptr, nullptr},
    {DOB_month_edit, "meta.dateOfBirth.month", S::Text, nullptr, nullptr},
    {DOB_year_edit, "meta.dateOfBirth.year", S::Text, nullptr, nullptr},
    {Marital_edit, "meta.maritalStatus", S::Text, nullptr, nullptr},
    {Address_memo, "basics.location.address", S::Text, nullptr, nullptr},
    {Driving_edit, "meta.drivingLicence", S::Text, nullptr, nullptr},
    {Computer_memo, "skills[0..]", S::Form, nullptr, nullptr, {E::Skills}},

    {HighDate_edit, "education[0]", S::Years, "higherEducationDates", "Higher Education"},
    {Degree_edit, "education[0].studyType", S::Text, nullptr, "Higher Education"},
    {DegreeGrade_edit, "education[0].score", S::Text, nullptr, "Higher Education"},
    {Subject_edit, "education[0].area", S::Text, nullptr, "Higher Education"},
    {Uni_edit, "education[0].institution", S::Text, nullptr, "Higher Education"},
    {Studied_memo, "education[0].courses", S::List, nullptr, "Higher Education"},
    {StandardDate_edit, "education[1]", S::Years, "standardEducationDates", "Standard Education"},
    {School_edit, "education[1].institution", S::Text, nullptr, "Standard Education"},
    {Alevels_edit, "education[1].courses", S::Items, "aLevels", "Standard Education"},
    {GCSE_edit, "meta.gcse.number", S::Text, nullptr, "Standard Education"},
    {Maths_edit, "meta.gcse.mathematicsGrade", S::Text, nullptr, "Standard Education"},
    {English_edit, "meta.gcse.englishGrades", S::Text, nullptr, "Standard Education"},

    {Date1_edit, "work[0]", S::MonthYears, "mostRecentEmploymentDates", "Most Recent Employment"},
    {Experience_Name1_edit, "work[0].name", S::Text, nullptr, "Most Recent Employment"},
    {JobTitle1_edit, "work[0].position", S::Text, nullptr, "Most Recent Employment"},
    {Job1_memo, "work[0].highlights", S::Job, nullptr, "Most Recent Employment", {E::Job}},
    {Date2_edit, "work[1]", S::MonthYears, "priorEmploymentDates", "Prior Employment"},
    {Experience_Name2_edit, "work[1].name", S::Text, nullptr, "Prior Employment"},
    {JobTitle2_edit, "work[1].position", S::Text, nullptr, "Prior Employment"},
    {Job2_memo, "work[1].highlights", S::Job, nullptr, "Prior Employment", {E::Job}},
    {Other_memo, "work[2..]", S::Form, nullptr, nullptr, {E::Jobs}},

    {Interests_memo, "interests[0..]", S::Form, nullptr, nullptr, {E::Interests}},
    {Positions_memo, "volunteer[0..]", S::Form, nullptr, nullptr, {E::Volunteering, E::Awards}},

    {References_Name1_edit, "references[0].name", S::Text, nullptr, "Academic Referee"},
    {Address1_memo, "references[0].reference", S::Text, nullptr, "Academic Referee"},
    {References_Name2_edit, "references[1].name", S::Text, nullptr, "Employment Referee"},
    {Address2_memo, "references[1].reference", S::Text, nullptr, "Employment Referee"},
}};

// Further paths that belong to a field which already has its one place in the table above:
// Address_memo stands there at basics.location.address, and a file may give the city, region,
// postal code and country code apart from it. They are kept in a table of their own because a
// second row for the same field would break the one row per field above. The size is part of the
// type, so another path needs the 4 raised too.
const std::array<ForeignPlace, 4> ForeignPlaces = {{
    {Address_memo, "basics.location.city"},
    {Address_memo, "basics.location.region"},
    {Address_memo, "basics.location.postalCode"},
    {Address_memo, "basics.location.countryCode"},
}};

} // namespace CvKind
