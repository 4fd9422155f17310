#pragma once
// What the files of JSON Resume share: the paths, the values read and placed, the labelled lines
// of entries, and the helpers of the export and the import. Not for use outside this folder.
#include "jsonresume/jsonresume.h"

#include "cvfile/bounds.h"
#include "cvfile/cvformat.h"
#include "cvfile/cvreader.h"
#include "cvfile/linebuffer.h"
#include "jsonresume/jsoncheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace JsonResume {

inline const QString SchemaUrl = QStringLiteral("https://raw.githubusercontent.com/jsonresume/resume-schema/v1.0.0/schema.json");
inline const QString AsTypedKey = QStringLiteral("textsAsTyped");
// The top-level keys of a JSON Resume; a JSON object with none of them is something else.
inline const QStringList TopLevelKeys = {"basics",       "work",     "volunteer", "education", "awards",
                                         "certificates", "publications", "skills", "languages", "interests",
                                         "references",   "projects", "meta"};
// A JSON Resume is a few kilobytes; a file far larger is not one.
constexpr qsizetype MaxJsonSize = qsizetype(16) << 20;
inline const QString EmailLabel = QStringLiteral("E-mail: ");
inline const QString WebLabel = QStringLiteral("Web: ");
inline const QString TypedDatesKey = QStringLiteral("dates");

struct Step {
    QString key;
    int index = -1;       // entry of the array under key, or -1 for a plain key
    bool onwards = false; // "[i..]": the entries from index on
};

struct ShapeError {
    QString message;
};

// A text or list that alone would make a CV past Open's bounds: refused before it is cut into
// lines, which for millions of them would take long.
struct BoundError {
    QString message;
};

// The import under way: the values it has placed, by their paths in the file, so that every other
// value can be named; and what it needs of the file's text.
struct Reading {
    QSet<QString> used;
    // A path as the import reads it, where it is another in the file: a key read under another
    // name ("work[2].name" for "work[2].company"), an education entry moved to its field's place.
    QHash<QString, QString> origin;
    QHash<QString, QByteArray> numbers;
    int datesToMonth = 0;
    int datesToYear = 0;
};

// The memos that hold entries of an array (jobs 3 on, skills, interests, volunteer work and awards)
// and the two job memos keep the keys of an entry as lines "Label: text", which the export reads
// back, so that what came in as an award goes out as one. A line without a label is an entry's
// heading (a job's company, a skill's name, a volunteer position), or in a job memo a highlight.
enum class Kind {
    Text,     // one string; line breaks in it become spaces
    Url,      // one string, taken back only when it is a web address
    Lines,    // a string, one line each of its lines, the lines joined again by "\n"
    Each,     // an array of strings, one line each
    Keywords, // an array of strings on one line, joined by ", "
    Dates,    // startDate and endDate: "04/2019 - present"
    Date,     // one date: "11/2017"
};

struct Label {
    const char *label;
    const char *key;
    Kind kind;
    const char *alsoKey = nullptr; // another key read into the same lines ("description")
};

struct EntryForm {
    const char *array;
    int first;                // the first entry the memo takes
    const char *heading;      // the key of the heading line; nullptr: a job memo, one entry
    const char *headingLabel; // the label that marks a heading line
    bool plain;               // a line without a label is a heading (or a highlight)
    std::vector<Label> labels;
};

// The import under way, while importJson() runs.
extern thread_local Reading *reading;

// jsonpaths.cpp
std::vector<Step> parsePath(const char *path);
const std::vector<Step> &stepsOf(const char *path);
QString pathText(const std::vector<Step> &steps, size_t count);
QString keyPath(const std::vector<Step> &steps, size_t i);
QJsonValue placed(const QJsonValue &node, const std::vector<Step> &steps, size_t i, int index, const std::optional<QJsonValue> &value);
void put(QJsonObject &root, const std::vector<Step> &steps, const QJsonValue &value, int index = -1);
void putAsTyped(QJsonObject &root, const char *key, const QString &text);

// jsonlines.cpp
QStringList memoLines(const CVDocument &doc, FieldId id);
QStringList listEntries(const QStringList &lines);
QString memoText(const QStringList &lines);
QStringList itemsOf(const QString &text);
QString itemsText(const QStringList &items);
QStringList textsOf(const QJsonArray &array, const QString &where);
QString asTypedText(const QJsonObject &root, const char *key);
QString withLineFeeds(const QString &text);
QStringList cutAtBreaks(const QStringList &lines);
QStringList keptLines(const QStringList &lines, bool &changed);

// jsondates.cpp
QString isoDate(int year, int month);
bool meansOngoing(const QString &side);
QString sideText(const QString &iso, bool withMonth);
QString fullSideText(const QString &iso);
QString fullDatesText(const QString &start, const QString &end);

// jsonvalues.cpp
const QString &checkedText(const QString &text);
const QJsonArray &checkedArray(const QJsonArray &array);
QString kindOf(const QJsonValue &v);
[[noreturn]] void wrongKind(const QString &where, const QJsonValue &v, const char *expected);
bool absent(const QJsonValue &v);
QString sourcePath(const QString &where);
// Counts an ISO date of the file that its field shows shorter than the file gives it.
void noteShortened(const QString &iso, bool withMonth);
void markUsed(const QString &where);
QString numberAt(const QJsonValue &v, const QString &filePath);
QString textOf(const QJsonValue &v, const QString &where, bool peek = false);
QJsonArray arrayOf(const QJsonValue &v, const QString &where);
QJsonObject objectOf(const QJsonValue &v, const QString &where);
QJsonValue valueAt(const QJsonObject &root, const std::vector<Step> &steps, size_t count, int index = -1);

// jsoncontacts.cpp
const QRegularExpression &emailPattern();
const QRegularExpression &webPattern();
const QRegularExpression &profilePattern();
QString withoutTrailingSpaces(QString text);
QStringList takeContacts(const QStringList &lines, QJsonObject &root);
QStringList contactLines(const QJsonObject &root);

// jsonentries.cpp
QString textIfAny(const QJsonValue &v, const QString &where);
const EntryForm &jobForm(int index);
// The forms of the entries a Job or Form place holds.
std::vector<const EntryForm *> formsOf(const Place &place);
QString labelPrefix(const char *label);
bool isWebAddress(const QString &text);
const Label *labelOf(const EntryForm &form, const QString &line, QString &text);
bool readsAsLabelled(const QString &text, const std::vector<const EntryForm *> &forms);

// jsonentrieswritten.cpp
bool listItems(const QString &paragraph, QStringList *items);
const Label *highlightsLabel(const EntryForm &form);
const Label *summaryLabel(const EntryForm &form);
void putTypedDates(QJsonObject &root, const QString &where, const QString &text);
void exportForms(const Place &place, const QStringList &paragraphs, QJsonObject &root);

// jsonentriesread.cpp
QString oneLine(const QString &text);
QString typedDatesOf(const QJsonObject &root, const QString &where);
QStringList labelledLines(const EntryForm &form, const QJsonObject &entry, const QString &where, const QJsonObject &root, const std::vector<const EntryForm *> &forms);
QStringList importForms(const Place &place, const QJsonObject &root);

// jsonexport.cpp
void exportPlace(const Place &place, const CVDocument &doc, QJsonObject &root);

// jsonimport.cpp
// A field's text read from a place: an edit's text, or a memo's lines.
QStringList importPlace(const Place &place, const QJsonObject &root);

// jsoneducation.cpp
bool namesHigherEducation(const QString &studyType);
QString lastDateOf(const QJsonObject &entry);
void orderEducation(QJsonObject &root);
void readAliases(QJsonObject &root);

// jsonleftovers.cpp
QString counted(qsizetype n, const char *one, const char *many);
void collectLeftovers(const QJsonValue &v, const QString &path, QList<Leftover> &out);
QStringList leftoverParts(const QList<Leftover> &left);

// jsonmessages.cpp
QString syntaxError(const QByteArray &json, const QJsonParseError &error);
QString tooLarge();

} // namespace JsonResume
