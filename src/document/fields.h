#pragma once
// The CV document's 38 fields and six sections, declared once. The pages, completeness, the file
// format, New and the builder all read these tables.
#include <array>
#include <vector>
#include <QString>

enum class Section { Profile, Personal, Education, Experience, Interests, References };
constexpr int SectionCount = 6;

// In section order, and within a section in Tab order.
enum class FieldId {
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

enum class FieldKind { Edit, Memo };

struct FieldDef {
    FieldId id;
    Section section;
    const char *control;     // the control's name on its page (also its objectName)
    FieldKind kind;
    int maxLength;           // what the user may type or paste; a memo line break counts 2
    const char *label;       // nullptr where the field shares the label of the one before it
    const char *detail;      // small caption under the label, or nullptr
    const char *hint;
    int completeOrder;       // place in the section's completeness test, from 0
    int left, top, width, height;
    bool scrollBar;          // memos: vertical scroll bar
    bool popupMenu;          // carries the shared Edit pop-up menu
    // What assistive technology calls the field where its label alone would not tell it apart
    // (a label shared with another field, or none of its own); nullptr where the label does.
    const char *accessibleName;
    bool spellCheck = true;  // false for numbers, dates and grades: no word there is a dictionary's
};
// The name assistive technology gives the field.
QString accessibleNameOf(const FieldDef &f);

struct SectionDef {
    Section section;
    const char *pageClass;   // "TProfile_unit"
    const char *formName;    // "Profile_unit"
    const char *caption;     // the page's caption
    const char *titleName;   // the title label's control name
    const char *titleText;
    const char *crossName, *tickName;
    const char *buttonCaption;
    int buttonLeft;
    const char *crossHint, *tickHint;
    const char *viewItem, *viewCaption, *viewShortcut;
    const char *command;     // the handler shared by the cross, the tick and the View item
    const char *changeHandler;
};

extern const std::array<FieldDef, FieldCount> Fields;
extern const std::array<SectionDef, SectionCount> Sections;

inline const FieldDef &fieldDef(FieldId id) { return Fields[static_cast<int>(id)]; }
inline const SectionDef &sectionDef(Section s) { return Sections[static_cast<int>(s)]; }
inline bool isMemo(FieldId id) { return fieldDef(id).kind == FieldKind::Memo; }

// The fields of one section in Tab order, and in the order in which completeness tests them.
std::vector<FieldId> sectionFields(Section s);
std::vector<FieldId> completenessOrder(Section s);
