/*
 * Constant tables of the group headings and rule lines on the CV's pages, each row tied to its
 * section.
 */
#include "kinds/cv/cvkind.h"

namespace CvKind {

using S = Section;

// Group headings and rule lines: what the pages differ in besides their fields.
const std::array<PageHeading, 6> Headings = {{
    {S::Education, "Higher_label", "Higher Education:", 14, 72},
    {S::Education, "Standard_label", "Standard Education:", 14, 232},
    {S::Experience, "Recent_label", "Most Recent Employment:", 12, 80},
    {S::Experience, "Prior_label", "Prior Employment:", 360, 80},
    {S::References, "Academic_label", "Academic Referee", 112, 112},
    {S::References, "Employment_label", "Employment Referee", 448, 112},
}};

// A rule's name is unique only within its section: "Columns_bevel" stands under both Experience
// and References. Adding a row also means raising the array size here and in the header.
const std::array<PageRule, 5> Rules = {{
    {S::Personal, "Skills_bevel", false, 14, 280, 651},
    {S::Education, "Groups_bevel", false, 14, 208, 651},
    {S::Experience, "Columns_bevel", true, 336, 96, 185},
    {S::Experience, "Other_bevel", false, 8, 294, 663},
    {S::References, "Columns_bevel", true, 337, 96, 241},
}};

} // namespace CvKind
