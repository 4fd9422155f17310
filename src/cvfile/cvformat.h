#pragma once
// The tagged file format over any kind of document: the file image of the document in the line
// buffer Save_memo, and the document read back from it. The kind gives the header and the tags
// (FileFormat); where no document is at hand the kind is a parameter, the CV's by default.
#include "document/cvdocument.h"
#include "cvfile/linebuffer.h"
#include "kinds/cv/cvkind.h"

#include <array>

namespace CVFormat {

using TagKind = ::TagKind;
using TagDef = ::TagDef;

// A date part keeps at most this many characters when read.
constexpr int DatePartMax = 20;

// Index of the row whose tag is exactly text, or -1.
int tagIndex(QStringView text, const DocumentKind &kind = cvKind());

// Whether the reader would take the line for a tag, the end tag or the header.
bool readsAsMarker(QStringView line, const DocumentKind &kind = cvKind());
// A value line as the file holds it: one that reads as a marker gets a space at its end, which
// is the least visible change (a trailing space shows neither in a field nor in the HTML) and
// makes it no marker, since the reader matches tags exactly. Such a line read back keeps the
// space, so saving it again changes nothing.
QString storedLine(const QString &line, const DocumentKind &kind = cvKind());

// What RestoreCV would put into an empty document from these lines, known before the fields take
// it: the characters, a memo line's break counted as one, and the memo lines.
// Also the longest unbroken run and the longest run of combining marks of any line, character
// references read as their characters (Limits::MaxUnbrokenRun, Limits::MaxCombiningRun).
struct RestoredSize {
    qsizetype textBytes = 0; // the lines' bytes, their breaks not counted (lines read from a file)
    qsizetype characters = 0;
    qsizetype memoLines = 0;
    qsizetype longestRun = 0;
    qsizetype longestMarks = 0;
};
// The longest run of code points without a break opportunity (a space other than the non-breaking
// ones), and the longest run of combining marks, in text.
void measureRuns(QStringView text, qsizetype &longestRun, qsizetype &longestMarks);
RestoredSize restoredSize(const LineBuffer &Save_memo, const DocumentKind &kind = cvKind());
// Open's words for lines past its bounds (Limits), or an empty text when they are within them.
// Open, the JSON Resume export and the import ask the same question.
QString boundsRefusal(const RestoredSize &size);
// What Open would say of a file that holds these bytes: its refusal, or an empty text when it would
// open. Save and the JSON Resume import ask it of what they are about to write or make.
QString readBackRefusal(const QByteArray &fileBytes, const DocumentKind &kind = cvKind());

// A file in which the reader finds no tag at all would open as an empty CV, and Save would then
// write over it: Open and the JSON Resume export refuse it, naming it (json: a ".json" name or a
// first character that opens a JSON object or array, when the text adds where such a file is read).
bool holdsAnyTag(const LineBuffer &read, const DocumentKind &kind = cvKind());
bool looksLikeJson(const QString &path, const LineBuffer &read);
QString notCVText(const QString &path, bool json);

// The line after a Date tag cut into day, month and year. A part whose separator is missing
// ends at the end of the line; the parts after it are empty.
std::array<QString, 3> splitDate(const QString &line);

} // namespace CVFormat

// Replaces the content of Save_memo with the file image of the document; reads the fields only.
void StoreCV(const CVDocument &doc, LineBuffer &Save_memo);
// Puts the lines of Save_memo into the fields: edits are replaced, lines are appended to memos, so
// the document is expected to be empty. Accepts any text; the character references that the
// writer makes become their characters again.
void RestoreCV(const LineBuffer &Save_memo, CVDocument &doc);
