#pragma once
// A kind of document as a value: its fields and sections, the tags of its file, Build's
// placeholders, its places in a JSON Resume, the model its looks are filled from and the name its
// PDF goes by. The file format, Build, the looks, JSON Resume and the pages read these tables;
// each kind gives its own in a folder of src/kinds/ (the CV's: kinds/cv/cvkind.h).
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>
#include <span>
#include <vector>

// A field of a document: an index into its kind's field table. A kind names its fields by
// defining this enumeration (kinds/cv/cvfields.h), so that the names are the controls' names.
enum class FieldId : int;
// A section, a page of fields: an index into its kind's section table.
enum class Section : int;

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
    // The words typed here are the writer's own (names of people and places): the spelling check
    // takes them as words of this document.
    bool ownWords = false;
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
};

// What a section's page shows besides its fields: group headings and the rule lines between groups.
struct PageHeading {
    Section section;
    const char *name; // the label's control name
    const char *text;
    int left, top;
};

struct PageRule {
    Section section;
    const char *name; // the bevel's control name
    bool vertical;
    int left, top, length;
};

// --- the tagged file -----------------------------------------------------------------------------

enum class TagKind {
    Line,  // one line, the edit's whole text
    Date,  // one line: day "-" month "-" year " ", the kind's dateParts
    Lines, // the memo's lines, up to the closing tag
};

struct TagDef {
    const char *tag;
    TagKind kind;
    FieldId field;       // for Date, the day; month and year follow it in the kind's dateParts
    const char *closing; // Lines only: the next tag of the table, the end tag for the last
};

struct FileFormat {
    const char *header;  // the file's first line
    const char *endTag;  // closes the last memo
    std::span<const TagDef> tags; // in file order
};

// --- Build's placeholders ------------------------------------------------------------------------

enum class ReplacementForm {
    SingleValue, // the line becomes the composed text
    MemoLines,   // the line becomes the memo's first line (empty when it has none), the rest follow it
    Referee,     // the line becomes the composed text, all the memo's lines follow it
};

// A piece of a composed replacement: a field's text, or a literal when `literal` is set.
struct PlaceholderPiece {
    FieldId field;
    const char *literal;
};

struct Placeholder {
    const char *text;
    ReplacementForm form;
    std::array<PlaceholderPiece, 8> pieces; // SingleValue and Referee
    int pieceCount;
    FieldId memo;                            // MemoLines and Referee
};

// --- JSON Resume ---------------------------------------------------------------------------------

namespace JsonResume {

// How a field's text stands at its place.
enum class Shape {
    Text,       // a string: an edit's text, or a memo's lines joined by "\n"
    List,       // a memo: an array of strings, one per line
    Job,        // a memo: a job's highlights, one per line, and its lines "Summary: …", "Location: …", "Web: …"
    Form,       // a memo: entries of an array (the path's "name[i..]"), each a heading line and labelled lines
    Items,      // an edit: an array of strings, the text cut at its commas
    Years,      // an edit "YY - YY": the startDate and endDate of the object at the path, years only
    MonthYears, // an edit "MM/YY - MM/YY": the startDate and endDate of the object at the path
};

// The entries a Job or Form memo holds, each written as a heading line and labelled lines.
enum class Entries {
    None,
    Job,          // one job of "work": the entry the path names
    Jobs,         // "work" entries, from the one the path names on
    Volunteering, // "volunteer"
    Awards,       // "awards"
    Skills,       // "skills"
    Interests,    // "interests"
};

struct Place {
    FieldId field;
    // Keys joined by "."; "name[i]" is entry i of the array name, and for Form "name[i..]" the
    // entries from i on.
    const char *path;
    Shape shape;
    // Items, Years, MonthYears: the key under meta.textsAsTyped that keeps the text as typed when
    // the dates or items do not give it back exactly.
    const char *asTyped;
    // The field's group on its page, where the page has two: how the user tells the two apart.
    const char *group;
    // Job and Form: the entries the memo holds, the first written and read first.
    std::array<Entries, 2> entries = {Entries::None, Entries::None};
};

// What a JSON Resume from another program may hold beside a field's own place, read into the field
// as well; the export writes none of these. Text only, added to the field's last line after ", ".
struct ForeignPlace {
    FieldId field;
    const char *path;
};

struct Places {
    std::span<const Place> places; // one a field, in field order
    std::span<const ForeignPlace> foreign;
    // The memo whose lines hold the e-mail address, the web address and the profiles.
    FieldId contacts;
};

} // namespace JsonResume

// --- the kind ------------------------------------------------------------------------------------

class CVDocument;

struct DocumentKind {
    // What a document of this kind is called, and the PDF's title when its titleField is empty.
    const char *documentName;
    std::span<const FieldDef> fields;     // in FieldId order
    std::span<const SectionDef> sections; // in Section order
    std::span<const PageHeading> headings;
    std::span<const PageRule> rules;
    FileFormat file;
    // A date typed in three edits, day, month and year: one line of the file, dashes between the
    // edits on the page. None where the kind has no such date.
    std::optional<std::array<FieldId, 3>> dateParts;
    std::span<const Placeholder> placeholders; // in the order every line is tested against them
    JsonResume::Places json;
    // The data a look is filled from: maps, lists, texts and booleans (false leaves a part out).
    QVariantMap (*lookModel)(const CVDocument &document);
    // The field that names the document: the PDF's title and author.
    FieldId titleField;

    int fieldCount() const { return int(fields.size()); }
    int sectionCount() const { return int(sections.size()); }
    const FieldDef &field(FieldId id) const { return fields[size_t(id)]; }
    const SectionDef &section(Section s) const { return sections[size_t(s)]; }
    bool isMemo(FieldId id) const { return field(id).kind == FieldKind::Memo; }
    // The fields of one section in Tab order, and in the order in which completeness tests them.
    std::vector<FieldId> sectionFields(Section s) const;
    std::vector<FieldId> completenessOrder(Section s) const;
};
