#pragma once
// JSON Resume, the open CV format that other CV tools and themes read and write (its schema is the
// npm package @jsonresume/schema): the document written as one, and a document read from one.
// Every field has one place in the JSON, given by its kind's places (DocumentKind::json; the
// CV's are CvKind::Places, which the README shows).
#include "document/cvdocument.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <array>

namespace JsonResume {

// The document as UTF-8 JSON, indented, ending with a line break. Empty fields are left out.
QByteArray exportJson(const CVDocument &doc);

// A value of the file that no field took: its path ("languages[0].fluency") and its text.
struct Leftover {
    QString path;
    QString text;
    bool operator==(const Leftover &) const = default;
};

struct ImportResult {
    bool ok = false;
    // Why the JSON cannot be taken: not JSON (with line and column), not UTF-8, a NUL, not a JSON
    // Resume; or, with openRefusal, Open's own refusal of the CV it would make, told as it stands.
    QString error;
    bool openRefusal = false;
    // Every value of the file that is in no field's text, by path ("$schema" aside), and the same
    // counted briefly ("1 title", "2 languages", "3 values").
    QList<Leftover> notImported;
    QStringList notImportedParts;
    // Keys given twice with different values: the last value is taken, as JSON readers do.
    QStringList notes;
    // Characters that no field can keep were left out, or line separators became line breaks.
    bool charactersChanged = false;
    // Dates that their fields show shorter than the file gives them: to the month (the day left
    // out), or to the year (the month left out).
    int datesToMonth = 0;
    int datesToYear = 0;
};

// Reads a JSON Resume into an empty document: edits are set, memos get lines appended. Texts are
// placed whole, as Open places a file's: MaxLength limits typing only. Line breaks in a
// single-line field become spaces; characters a field cannot keep are dropped. The e-mail, web
// address and profiles become lines of the Address memo. What would make a CV that Open refuses
// is refused. On failure the document is left as it was.
ImportResult importJson(const QByteArray &json, CVDocument &doc);

// A JSON Resume file read and imported as above; a file that cannot be read, or is no regular
// file, fails as bad JSON does.
ImportResult importJsonFile(const QString &path, CVDocument &doc);
// The document exported to a file, written safely; throws EFileError as LineBuffer::SaveToFile.
void exportJsonFile(const CVDocument &doc, const QString &path);

// The texts of a failed import and of what a successful one did not take, as the user is told
// them; the notice is empty when everything was taken as it stood. The notice counts what was not
// imported ("Not imported: 1 title, 2 languages, 3 values."); the details list it, a line
// "path: text" each.
QString importErrorText(const QString &fileName, const QString &error);
QString importFailureText(const QString &fileName, const ImportResult &result);
QString importNoticeText(const ImportResult &result);
// At most maxLines lines (all for a negative number), then a line that counts the rest.
QString importDetailsText(const ImportResult &result, qsizetype maxLines = -1);

// "MM/YY - MM/YY", "YY - YY" and their like as ISO dates ("2005-06", "2005"); an empty end, or a
// word such as "present", leaves endDate out. Nothing is parsed unless the whole text is. A
// two-digit year takes the century that puts no date after today and the end not before the
// start, the latest such dates where several would; where none would, nothing is parsed.
struct DateRange {
    bool parsed = false;
    QString start, end;
};
DateRange parseDateRange(const QString &text, QDate today = QDate::currentDate());
// The field text for two ISO dates, with the month ("06/05 - 08/06") or years only ("05 - 06");
// a missing end reads "present".
QString dateRangeText(const QString &start, const QString &end, bool withMonth);

} // namespace JsonResume
