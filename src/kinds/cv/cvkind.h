#pragma once
// The CV as a kind of document: its tables gathered into the value that the file format, Build,
// the looks, JSON Resume and the PDF read.
#include "kinds/cv/cvfields.h"

class CVDocument;

const DocumentKind &cvKind();

namespace CvKind {

// The group headings and rule lines of the six pages.
extern const std::array<PageHeading, 6> Headings;
extern const std::array<PageRule, 5> Rules;

inline constexpr const char *Header = "<ALTERATION OF FILE WILL CAUSE RSQ DODUDAV TO CRASH!>";
inline constexpr const char *EndTag = "<EOF>";
constexpr int TagCount = 36;
// The 36 tags in file order.
extern const std::array<TagDef, TagCount> Tags;
inline constexpr std::array<FieldId, 3> DateFields = {FieldId::DOB_day_edit, FieldId::DOB_month_edit,
                                                      FieldId::DOB_year_edit};

constexpr int PlaceholderCount = 27;
// The 27 placeholders of Build's template, in the order in which every line is tested against them.
extern const std::array<Placeholder, PlaceholderCount> Placeholders;

// Every field's one place in a JSON Resume (the README shows them), and what a JSON Resume from
// another program may hold beside them.
extern const std::array<JsonResume::Place, FieldCount> Places;
extern const std::array<JsonResume::ForeignPlace, 4> ForeignPlaces;

// The data the looks are filled from (data/looks/README.md names its parts).
QVariantMap lookModel(const CVDocument &document);

} // namespace CvKind
