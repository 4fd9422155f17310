/*
 * Tables what each placeholder of the template is replaced with. The small constexpr helpers build
 * the common rows, and rows composed of several fields are written out in full. A row holds the
 * placeholder's text, the form of its replacement, the pieces with their count, and a field.
 */
#include "kinds/cv/cvkind.h"

using enum FieldId;

namespace {
constexpr PlaceholderPiece F(FieldId field) { return {field, nullptr}; }
// The field is only a filler here, and the same value is a real field elsewhere, so the null or
// set literal is what tells the two kinds of piece apart.
constexpr PlaceholderPiece L(const char *literal) { return {FieldId::Name_edit, literal}; }

constexpr Placeholder single(const char *text, FieldId field)
{
    return {text, ReplacementForm::SingleValue, {F(field)}, 1, field};
}
constexpr Placeholder memo(const char *text, FieldId field)
{
    // A memo has no pieces; its field alone names the source.
    return {text, ReplacementForm::MemoLines, {}, 0, field};
}
constexpr Placeholder referee(const char *text, FieldId name, FieldId address)
{
    // The pieces make the line with the name in bold, and the address memo travels in the last
    // value.
    return {text, ReplacementForm::Referee, {L("<B>"), F(name), L(" -</B>")}, 3, address};
}
} // namespace

namespace CvKind {

// The count after each list must change with it: the degree row's 8 is four fields and four
// literals.
const std::array<Placeholder, PlaceholderCount> Placeholders = {{
    single("-NAME-", Name_edit),
    memo("-ADDRESS-", Address_memo),
    single("-PHONENUMBER-", Phone_edit),
    memo("-OBJECTIVE-", Objective_memo),
    memo("-PROFILE-", Profile_memo),
    {"-DOB-", ReplacementForm::SingleValue,
     {F(DOB_day_edit), L("-"), F(DOB_month_edit), L("-"), F(DOB_year_edit)}, 5, DOB_day_edit},
    single("-MARITAL-", Marital_edit),
    single("-DRIVING-", Driving_edit),
    memo("-COMPUTER-", Computer_memo),
    single("-DATE1-", HighDate_edit),
    {"-DEGREE-", ReplacementForm::SingleValue,
     {F(Degree_edit), L(" "), F(DegreeGrade_edit), L(" in "), F(Subject_edit), L(" at "), F(Uni_edit), L(".")},
     8, Degree_edit},
    memo("-SUBJECTS-", Studied_memo),
    single("-DATE2-", StandardDate_edit),
    single("-SCHOOL-", School_edit),
    single("-ALEVELS-", Alevels_edit),
    {"-GCSES-", ReplacementForm::SingleValue,
     {F(GCSE_edit), L(" GCSEs including Maths "), F(Maths_edit), L(" and English "), F(English_edit), L(".")}, 6,
     GCSE_edit},
    single("-DATE3-", Date1_edit),
    {"-JOBNAME1-", ReplacementForm::SingleValue,
     {F(Experience_Name1_edit), L(" - <I>"), F(JobTitle1_edit), L(":</I>")}, 4, Experience_Name1_edit},
    memo("-JOB1-", Job1_memo),
    single("-DATE4-", Date2_edit),
    {"-JOBNAME2-", ReplacementForm::SingleValue,
     {F(Experience_Name2_edit), L(" - <I>"), F(JobTitle2_edit), L(":</I>")}, 4, Experience_Name2_edit},
    memo("-JOB2-", Job2_memo),
    memo("-OTHER-", Other_memo),
    memo("-POSITIONS-", Positions_memo),
    memo("-INTERESTS-", Interests_memo),
    referee("-REFERENCE1-", References_Name1_edit, Address1_memo),
    referee("-REFERENCE2-", References_Name2_edit, Address2_memo),
}};

} // namespace CvKind
