#pragma once
// The CV's 38 fields and six sections, by the names of their controls, and the CV's tables of
// them. The pages and the main window, which are the CV's, read them here; everything that serves
// any kind of document reads them from the kind (cvKind()).
#include "document/kind.h"

#include <array>
#include <vector>

enum class Section : int { Profile, Personal, Education, Experience, Interests, References };
constexpr int SectionCount = 6;

// In section order, and within a section in Tab order.
enum class FieldId : int {
    Objective_memo, Profile_memo,
    Name_edit, Phone_edit, DOB_day_edit, DOB_month_edit, DOB_year_edit, Marital_edit, Address_memo,
    Driving_edit, Computer_memo,
    HighDate_edit, Degree_edit, DegreeGrade_edit, Subject_edit, Uni_edit, Studied_memo,
    StandardDate_edit, School_edit, Alevels_edit, GCSE_edit, Maths_edit, English_edit,
    Date1_edit, Experience_Name1_edit, JobTitle1_edit, Job1_memo,
    Date2_edit, Experience_Name2_edit, JobTitle2_edit, Job2_memo, Other_memo,
    Interests_memo, Positions_memo,
    References_Name1_edit, Address1_memo, References_Name2_edit, Address2_memo,
};
constexpr int FieldCount = 38;

extern const std::array<FieldDef, FieldCount> Fields;
extern const std::array<SectionDef, SectionCount> Sections;

inline const FieldDef &fieldDef(FieldId id) { return Fields[static_cast<int>(id)]; }
inline const SectionDef &sectionDef(Section s) { return Sections[static_cast<int>(s)]; }
inline bool isMemo(FieldId id) { return fieldDef(id).kind == FieldKind::Memo; }

// The fields of one section in Tab order, and in the order in which completeness tests them.
std::vector<FieldId> sectionFields(Section s);
std::vector<FieldId> completenessOrder(Section s);
