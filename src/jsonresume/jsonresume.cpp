#include "jsonresume/jsonresume.h"

#include "cvfile/bounds.h"
#include "cvfile/cvformat.h"
#include "cvfile/cvreader.h"
#include "jsonresume/jsoncheck.h"
#include "cvfile/linebuffer.h"

#include <QFile>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QHash>
#include <QUrl>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace JsonResume {

using enum FieldId;
using S = Shape;

// field, path, shape, key under meta.textsAsTyped, group on the page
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
    {Computer_memo, "skills[0..]", S::Form, nullptr, nullptr},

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
    {Job1_memo, "work[0].highlights", S::Job, nullptr, "Most Recent Employment"},
    {Date2_edit, "work[1]", S::MonthYears, "priorEmploymentDates", "Prior Employment"},
    {Experience_Name2_edit, "work[1].name", S::Text, nullptr, "Prior Employment"},
    {JobTitle2_edit, "work[1].position", S::Text, nullptr, "Prior Employment"},
    {Job2_memo, "work[1].highlights", S::Job, nullptr, "Prior Employment"},
    {Other_memo, "work[2..]", S::Form, nullptr, nullptr},

    {Interests_memo, "interests[0..]", S::Form, nullptr, nullptr},
    {Positions_memo, "volunteer[0..]", S::Form, nullptr, nullptr},

    {References_Name1_edit, "references[0].name", S::Text, nullptr, "Academic Referee"},
    {Address1_memo, "references[0].reference", S::Text, nullptr, "Academic Referee"},
    {References_Name2_edit, "references[1].name", S::Text, nullptr, "Employment Referee"},
    {Address2_memo, "references[1].reference", S::Text, nullptr, "Employment Referee"},
}};

using F = ForeignPlace;

const std::array<ForeignPlace, 4> ForeignPlaces = {{
    {Address_memo, "basics.location.city"},
    {Address_memo, "basics.location.region"},
    {Address_memo, "basics.location.postalCode"},
    {Address_memo, "basics.location.countryCode"},
}};

namespace {

const QString SchemaUrl = QStringLiteral("https://raw.githubusercontent.com/jsonresume/resume-schema/v1.0.0/schema.json");
const QString AsTypedKey = QStringLiteral("textsAsTyped");
// The top-level keys of a JSON Resume; a JSON object with none of them is something else.
const QStringList TopLevelKeys = {"basics",       "work",     "volunteer", "education", "awards",
                                  "certificates", "publications", "skills", "languages", "interests",
                                  "references",   "projects", "meta"};
// A JSON Resume is a few kilobytes; a file far larger is not one.
constexpr qsizetype MaxJsonSize = qsizetype(16) << 20;

// --- paths ----------------------------------------------------------------------------------------

struct Step {
    QString key;
    int index = -1;       // entry of the array under key, or -1 for a plain key
    bool onwards = false; // "[i..]": the entries from index on
};

std::vector<Step> parsePath(const char *path)
{
    static const QRegularExpression stepPattern(QStringLiteral(R"(^(\w+)(?:\[(\d+)(\.\.)?\])?$)"));
    // The dots inside brackets ("[2..]") do not divide the path.
    static const QRegularExpression divider(QStringLiteral(R"(\.(?![^\[]*\]))"));
    std::vector<Step> steps;
    for (const QString &part : QString::fromLatin1(path).split(divider)) {
        const QRegularExpressionMatch m = stepPattern.match(part);
        Q_ASSERT(m.hasMatch());
        steps.push_back({m.captured(1), m.captured(2).isEmpty() ? -1 : m.captured(2).toInt(), m.hasCaptured(3)});
    }
    return steps;
}

const std::vector<Step> &stepsOf(const char *path)
{
    static std::map<const char *, std::vector<Step>> parsed;
    auto it = parsed.find(path);
    if (it == parsed.end())
        it = parsed.emplace(path, parsePath(path)).first;
    return it->second;
}

QString pathText(const std::vector<Step> &steps, size_t count)
{
    QString text;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += QLatin1Char('.');
        text += steps[i].key;
        if (steps[i].index >= 0)
            text += QStringLiteral("[%1]").arg(steps[i].index);
    }
    return text;
}

// The path to step i's key, without its index.
QString keyPath(const std::vector<Step> &steps, size_t i)
{
    return i ? pathText(steps, i) + QLatin1Char('.') + steps[i].key : steps[i].key;
}

// --- texts and lines ------------------------------------------------------------------------------

QStringList memoLines(const CVDocument &doc, FieldId id)
{
    // The paragraphs the user typed, not the memo's wrapped lines: JSON readers wrap text
    // themselves, and the export does not then depend on the memo's width and font.
    return doc.paragraphs(id);
}

// The entries of a memo that becomes a list. A memo line that ends in a space is a wrapped part of
// a paragraph, as the CV file keeps the memo's displayed lines: it runs on into the next line, and
// an entry ends with the first line that does not end in a space. The entry's trailing spaces go.
QStringList listEntries(const QStringList &lines)
{
    QStringList entries;
    QString entry;
    bool open = false;
    for (const QString &line : lines) {
        entry += line;
        open = true;
        if (!line.endsWith(QLatin1Char(' '))) {
            entries << entry;
            entry.clear();
            open = false;
        }
    }
    if (open)
        entries << entry;
    for (QString &e : entries) {
        qsizetype n = e.size();
        while (n > 0 && e.at(n - 1) == QLatin1Char(' '))
            --n;
        e.truncate(n);
    }
    return entries;
}

// A memo's lines as one string that hardLines() gives back: joined by "\n", with one more "\n"
// when the last line is empty.
QString memoText(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

QStringList itemsOf(const QString &text)
{
    QStringList items;
    for (const QString &item : text.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

QString itemsText(const QStringList &items)
{
    return items.join(QStringLiteral(", "));
}

// --- dates ----------------------------------------------------------------------------------------

// One side of a date range as typed: its year, two digits or four, and its month (0 for none).
struct Side {
    int year = 0;
    bool twoDigits = false;
    int month = 0;
};

// "MM/YY", "M/YY", "MM/YYYY", "YY" or "YYYY", the four-digit year in the range the schema takes.
std::optional<Side> parseSide(const QString &side)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:(\\d{1,2})\\s*/\\s*)?(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(side.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    Side result;
    result.year = m.captured(2).toInt();
    result.twoDigits = m.captured(2).size() == 2;
    if (!result.twoDigits && (result.year < 1000 || result.year > 2999))
        return std::nullopt;
    if (!m.captured(1).isEmpty()) {
        result.month = m.captured(1).toInt();
        if (result.month < 1 || result.month > 12)
            return std::nullopt;
    }
    return result;
}

// The full years a side may mean, the latest first.
std::vector<int> yearsOf(const Side &side)
{
    if (!side.twoDigits)
        return {side.year};
    return {2000 + side.year, 1900 + side.year};
}

// Months since year 0, for comparing; a side without its month compares by its year alone.
int monthsOf(int year, int month) { return year * 12 + (month ? month - 1 : 0); }

QString isoDate(int year, int month)
{
    return month ? QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0')) : QString::number(year);
}

bool meansOngoing(const QString &side)
{
    static const QStringList words = {"", "present", "now", "current", "today", "date", "to date"};
    return words.contains(side.trimmed().toLower());
}

// One ISO date as the field shows it; a text that is no ISO date stays as it is.
QString sideText(const QString &iso, bool withMonth)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})(?:-(\\d{2}))?(?:-\\d{2})?(?:T.*)?$"));
    const QRegularExpressionMatch m = pattern.match(iso.trimmed());
    if (!m.hasMatch())
        return iso.trimmed();
    const QString yy = m.captured(1).right(2);
    return withMonth && !m.captured(2).isEmpty() ? m.captured(2) + QLatin1Char('/') + yy : yy;
}

// --- looking up -----------------------------------------------------------------------------------

struct ShapeError {
    QString message;
};

// A text or list that alone would make a CV past Open's bounds: refused before it is cut into
// lines, which for millions of them would take long.
struct BoundError {
    QString message;
};

const QString &checkedText(const QString &text)
{
    if (text.size() > Limits::MaxFileBytes) // each character takes a byte of the file at least
        throw BoundError{Limits::openTooLargeText()};
    if (text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) > Limits::MaxFieldLines)
        throw BoundError{Limits::openGrowsTooLargeText()};
    return text;
}

const QJsonArray &checkedArray(const QJsonArray &array)
{
    if (array.size() > Limits::MaxFieldLines)
        throw BoundError{Limits::openGrowsTooLargeText()};
    return array;
}

QString kindOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::Bool: return QStringLiteral("true or false");
    default: return QStringLiteral("nothing");
    }
}

[[noreturn]] void wrongKind(const QString &where, const QJsonValue &v, const char *expected)
{
    throw ShapeError{QStringLiteral("\"%1\" is %2, where a JSON Resume has %3").arg(where, kindOf(v),
                                                                                     QLatin1String(expected))};
}

bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

// --- what an import has taken ---------------------------------------------------------------------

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
thread_local Reading *reading = nullptr;

// Counts an ISO date of the file that its field shows shorter: its day left out where the field
// shows the month, its month where it shows only the year. A text that is no ISO date is shown as
// it is.
void noteShortened(const QString &iso, bool withMonth)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}(?:-(\\d{2}))?(?:-(\\d{2}))?(?:T.*)?$"));
    const QRegularExpressionMatch m = pattern.match(iso.trimmed());
    if (!reading || !m.hasMatch())
        return;
    if (withMonth && !m.captured(2).isEmpty())
        ++reading->datesToMonth;
    else if (!withMonth && !m.captured(1).isEmpty())
        ++reading->datesToYear;
}

QString sourcePath(const QString &where)
{
    if (!reading || reading->origin.isEmpty())
        return where;
    QString path = where;
    const qsizetype close = path.indexOf(QLatin1Char(']'));
    if (close > 0) {
        const auto it = reading->origin.constFind(path.left(close + 1));
        if (it != reading->origin.constEnd())
            path = *it + path.mid(close + 1);
    }
    return reading->origin.value(path, path);
}

void markUsed(const QString &where)
{
    if (reading)
        reading->used.insert(sourcePath(where));
}

// A number as text: as the file writes it where a double cannot hold it (a 30-digit integer);
// else a whole number without its fraction, where a qint64 holds it exactly, any other in its
// shortest form (1e300 is "1e+300").
QString numberAt(const QJsonValue &v, const QString &filePath)
{
    const double d = v.toDouble();
    constexpr double exact = 9007199254740992.0; // 2^53
    QString text;
    if (std::isfinite(d) && std::abs(d) < exact && d == std::trunc(d))
        text = QString::number(qint64(d));
    else
        text = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (reading) {
        const auto it = reading->numbers.constFind(filePath);
        if (it != reading->numbers.constEnd() && !JsonCheck::sameNumber(QString::fromLatin1(*it), text))
            return QString::fromLatin1(*it);
    }
    return text;
}

// A string; a number is taken as its text; null or a missing value is the empty text. Unless
// peeking, the value counts as placed.
QString textOf(const QJsonValue &v, const QString &where, bool peek = false)
{
    if (absent(v))
        return {};
    if (!v.isString() && !v.isDouble())
        wrongKind(where, v, "a text");
    if (!peek)
        markUsed(where);
    return v.isString() ? v.toString() : numberAt(v, sourcePath(where));
}

QJsonArray arrayOf(const QJsonValue &v, const QString &where)
{
    if (absent(v))
        return {};
    if (!v.isArray())
        wrongKind(where, v, "a list");
    return v.toArray();
}

QJsonObject objectOf(const QJsonValue &v, const QString &where)
{
    if (absent(v))
        return {};
    if (!v.isObject())
        wrongKind(where, v, "an object");
    return v.toObject();
}

// The value at the first count steps; a missing object or entry on the way gives nothing.
QJsonValue valueAt(const QJsonObject &root, const std::vector<Step> &steps, size_t count, int index = -1)
{
    QJsonValue node = root;
    for (size_t i = 0; i < count; ++i) {
        const Step &s = steps[i];
        const QJsonObject object = objectOf(node, pathText(steps, i));
        node = object.value(s.key);
        const int at = s.onwards ? index : s.index;
        if (at >= 0) {
            const QJsonArray array = arrayOf(node, keyPath(steps, i));
            node = at < array.size() ? array.at(at) : QJsonValue(QJsonValue::Undefined);
        }
    }
    return node;
}

// --- writing --------------------------------------------------------------------------------------

// node with value placed under steps[i..]; missing objects and array entries are made, empty ones.
QJsonValue placed(const QJsonValue &node, const std::vector<Step> &steps, size_t i, int index,
                  const std::optional<QJsonValue> &value)
{
    if (i == steps.size())
        return value ? *value : (node.isObject() ? node : QJsonValue(QJsonObject()));
    const Step &s = steps[i];
    QJsonObject object = node.toObject();
    const int at = s.onwards ? index : s.index;
    if (at < 0) {
        object[s.key] = placed(object.value(s.key), steps, i + 1, index, value);
    } else {
        QJsonArray array = object.value(s.key).toArray();
        while (array.size() <= at)
            array.append(QJsonObject());
        array[at] = placed(array.at(at), steps, i + 1, index, value);
        object[s.key] = array;
    }
    return object;
}

void put(QJsonObject &root, const std::vector<Step> &steps, const QJsonValue &value, int index = -1)
{
    root = placed(root, steps, 0, index, value).toObject();
}

void putAsTyped(QJsonObject &root, const char *key, const QString &text)
{
    QJsonObject meta = root.value(QLatin1String("meta")).toObject();
    QJsonObject asTyped = meta.value(AsTypedKey).toObject();
    asTyped[QLatin1String(key)] = text;
    meta[AsTypedKey] = asTyped;
    root[QLatin1String("meta")] = meta;
}

// --- contact details ------------------------------------------------------------------------------

// The e-mail, web address and profiles of a JSON Resume have no field: they travel as lines of the
// Address memo, "E-mail: …", "Web: …" and "Network: https://…".
const QString EmailLabel = QStringLiteral("E-mail: ");
const QString WebLabel = QStringLiteral("Web: ");

const QRegularExpression &emailPattern()
{
    static const QRegularExpression p(QStringLiteral("^E-mail: ([^\\s@]+@[^\\s@]+)$"));
    return p;
}
const QRegularExpression &webPattern()
{
    static const QRegularExpression p(QStringLiteral("^Web: (https?://\\S+)$"));
    return p;
}
const QRegularExpression &profilePattern()
{
    static const QRegularExpression p(QStringLiteral("^(\\S[^:]*\\S|\\S): (https?://\\S+)$"));
    return p;
}

// Trailing spaces taken off.
QString withoutTrailingSpaces(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    text.truncate(n);
    return text;
}

// The Address memo's lines without its contact lines, which go to basics: the last "E-mail:" and
// "Web:" paragraph, as the import adds its own after the address, and every profile paragraph in
// order. A paragraph, as for the lists, runs on over lines that end in a space, so a contact line
// that the memo wrapped at its space is found whole. When contact lines were taken, the address's
// own last line loses its trailing spaces, or the import's contact lines would run on from it.
QStringList takeContacts(const QStringList &lines, QJsonObject &root)
{
    enum Kind { None, Email, Web, Profile };
    struct Paragraph {
        qsizetype first, last;
        QString text;
        Kind kind = None;
    };
    std::vector<Paragraph> paragraphs;
    for (qsizetype i = 0; i < lines.size();) {
        Paragraph p{i, i, QString()};
        while (p.last + 1 < lines.size() && lines[p.last].endsWith(QLatin1Char(' ')))
            ++p.last;
        for (qsizetype k = p.first; k <= p.last; ++k)
            p.text += lines[k];
        p.text = withoutTrailingSpaces(p.text);
        if (emailPattern().match(p.text).hasMatch())
            p.kind = Email;
        else if (webPattern().match(p.text).hasMatch())
            p.kind = Web;
        else if (profilePattern().match(p.text).hasMatch())
            p.kind = Profile;
        i = p.last + 1;
        paragraphs.push_back(std::move(p));
    }
    qsizetype email = -1, web = -1;
    for (qsizetype i = 0; i < qsizetype(paragraphs.size()); ++i) {
        if (paragraphs[i].kind == Email)
            email = i;
        else if (paragraphs[i].kind == Web)
            web = i;
    }
    QJsonObject basics = root.value(QLatin1String("basics")).toObject();
    QJsonArray profiles;
    QStringList rest;
    bool taken = false;
    for (qsizetype i = 0; i < qsizetype(paragraphs.size()); ++i) {
        const Paragraph &p = paragraphs[i];
        if (i == email) {
            basics[QLatin1String("email")] = emailPattern().match(p.text).captured(1);
        } else if (i == web) {
            basics[QLatin1String("url")] = webPattern().match(p.text).captured(1);
        } else if (p.kind == Profile) {
            const QRegularExpressionMatch m = profilePattern().match(p.text);
            profiles.append(QJsonObject{{QLatin1String("network"), m.captured(1)}, {QLatin1String("url"), m.captured(2)}});
        } else {
            rest += lines.mid(p.first, p.last - p.first + 1);
            continue;
        }
        taken = true;
    }
    if (taken && !rest.isEmpty())
        rest.back() = withoutTrailingSpaces(rest.back());
    if (!profiles.isEmpty())
        basics[QLatin1String("profiles")] = profiles;
    if (!basics.isEmpty())
        root[QLatin1String("basics")] = basics;
    return rest;
}

// --- labelled lines -------------------------------------------------------------------------------

QString withLineFeeds(const QString &text);

// A text where one may be; a value of another kind is left for the list of what was not imported.
QString textIfAny(const QJsonValue &v, const QString &where)
{
    return v.isString() || v.isDouble() ? textOf(v, where) : QString();
}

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

const EntryForm &jobForm(int index)
{
    static const std::vector<Label> labels = {{"Summary", "summary", Kind::Lines, "description"},
                                              {"Location", "location", Kind::Text},
                                              {"Web", "url", Kind::Url},
                                              {"Highlight", "highlights", Kind::Each}};
    static const EntryForm first{"work", 0, nullptr, nullptr, true, labels};
    static const EntryForm second{"work", 1, nullptr, nullptr, true, labels};
    return index == 0 ? first : second;
}

const EntryForm OtherJobs{"work", 2, "name", "Company", true,
                          {{"Position", "position", Kind::Text},
                           {"Dates", nullptr, Kind::Dates},
                           {"Location", "location", Kind::Text},
                           {"Web", "url", Kind::Url},
                           {"Summary", "summary", Kind::Lines, "description"},
                           {"Highlight", "highlights", Kind::Each}}};
const EntryForm Volunteering{"volunteer", 0, "position", "Position", true,
                             {{"Organisation", "organization", Kind::Text},
                              {"Dates", nullptr, Kind::Dates},
                              {"Web", "url", Kind::Url},
                              {"Summary", "summary", Kind::Lines},
                              {"Highlight", "highlights", Kind::Each}}};
const EntryForm Awards{"awards", 0, "title", "Award", false,
                       {{"Awarder", "awarder", Kind::Text},
                        {"Date", "date", Kind::Date},
                        {"Summary", "summary", Kind::Lines}}};
const EntryForm Skills{"skills", 0, "name", "Skill", true,
                       {{"Level", "level", Kind::Text}, {"Keywords", "keywords", Kind::Keywords}}};
const EntryForm Interests{"interests", 0, "name", "Interest", true, {{"Keywords", "keywords", Kind::Keywords}}};

std::vector<const EntryForm *> formsOf(FieldId field)
{
    switch (field) {
    case Job1_memo: return {&jobForm(0)};
    case Job2_memo: return {&jobForm(1)};
    case Other_memo: return {&OtherJobs};
    case Positions_memo: return {&Volunteering, &Awards};
    case Computer_memo: return {&Skills};
    case Interests_memo: return {&Interests};
    default: return {};
    }
}

QString labelPrefix(const char *label)
{
    return QLatin1String(label) + QStringLiteral(": ");
}

bool isWebAddress(const QString &text)
{
    static const QRegularExpression p(QStringLiteral("^https?://\\S+$"));
    return p.match(text).hasMatch();
}

// The label of the form that a line carries, and its text.
const Label *labelOf(const EntryForm &form, const QString &line, QString &text)
{
    for (const Label &l : form.labels) {
        const QString prefix = labelPrefix(l.label);
        if (!line.startsWith(prefix))
            continue;
        text = line.mid(prefix.size());
        if (l.kind == Kind::Url && !isWebAddress(text))
            continue;
        return &l;
    }
    // In an entry with a heading, a label alone is an empty line of its text: a summary's blank
    // line between paragraphs.
    for (const Label &l : form.labels) {
        if (form.heading && l.kind == Kind::Lines && line == labelPrefix(l.label).trimmed()) {
            text.clear();
            return &l;
        }
    }
    return nullptr;
}

// Whether a text written as a plain line would read as a labelled one.
bool readsAsLabelled(const QString &text, const std::vector<const EntryForm *> &forms)
{
    for (const EntryForm *f : forms) {
        if (f->headingLabel && text.startsWith(labelPrefix(f->headingLabel)))
            return true;
        for (const Label &l : f->labels)
            if (text.startsWith(labelPrefix(l.label)))
                return true;
    }
    return false;
}

// An ISO date as a memo line shows it, with its four-digit year: "04/2019", "2019". Another text
// stays as it is. A day is not shown.
QString fullSideText(const QString &iso)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})(?:-(\\d{2}))?(?:-\\d{2})?(?:T.*)?$"));
    const QRegularExpressionMatch m = pattern.match(iso.trimmed());
    if (!m.hasMatch())
        return iso.trimmed();
    return m.captured(2).isEmpty() ? m.captured(1) : m.captured(2) + QLatin1Char('/') + m.captured(1);
}

QString fullDatesText(const QString &start, const QString &end)
{
    if (start.trimmed().isEmpty() && end.trimmed().isEmpty())
        return {};
    const QString endText = end.trimmed().isEmpty() ? QStringLiteral("present") : fullSideText(end);
    return (fullSideText(start) + QStringLiteral(" - ") + endText).trimmed();
}

const QString TypedDatesKey = QStringLiteral("dates");

// --- labelled lines written -----------------------------------------------------------------------

// An entry read from a memo's lines.
struct Built {
    explicit Built(const EntryForm *f) : form(f) {}
    const EntryForm *form;
    QJsonObject object;
    bool hasDates = false;
    QString typedDates; // a date text that the dates would not give back exactly
};

bool canAdd(const Built &b, const Label &l)
{
    switch (l.kind) {
    case Kind::Lines:
    case Kind::Each:
    case Kind::Keywords: return true;
    case Kind::Dates: return !b.hasDates;
    case Kind::Date: return !b.hasDates;
    default: return !b.object.contains(QLatin1String(l.key));
    }
}

void add(Built &b, const Label &l, const QString &text)
{
    QJsonObject &o = b.object;
    const QLatin1String key(l.key ? l.key : "");
    switch (l.kind) {
    case Kind::Text:
    case Kind::Url: o[key] = text; break;
    case Kind::Lines: {
        const QString before = o.value(key).toString();
        o[key] = o.contains(key) ? before + QLatin1Char('\n') + text : text;
        break;
    }
    case Kind::Each: {
        QJsonArray a = o.value(key).toArray();
        a.append(text);
        o[key] = a;
        break;
    }
    case Kind::Keywords: {
        QJsonArray a = o.value(key).toArray();
        for (const QString &k : text.split(QStringLiteral(", ")))
            a.append(k);
        o[key] = a;
        break;
    }
    case Kind::Dates:
    case Kind::Date: {
        b.hasDates = true;
        const DateRange range = parseDateRange(text);
        bool exact = range.parsed;
        if (range.parsed && l.kind == Kind::Dates) {
            o[QLatin1String("startDate")] = range.start;
            if (!range.end.isEmpty())
                o[QLatin1String("endDate")] = range.end;
            exact = fullDatesText(range.start, range.end) == text;
        } else if (range.parsed) {
            exact = range.end.isEmpty() && fullSideText(range.start) == text;
            if (exact)
                o[key] = range.start;
        }
        if (!exact)
            b.typedDates = text;
        break;
    }
    }
}

// A paragraph that begins with a list mark ("- ", "* ", "• ") is a list's item, as the looks
// print it; its items without the mark. "* one * two" is two items, as the job description's hint
// asks for.
bool listItems(const QString &paragraph, QStringList *items)
{
    const QString text = paragraph.trimmed();
    for (const QString &mark : {QStringLiteral("- "), QStringLiteral("* "), QStringLiteral("\u2022 ")}) {
        if (!text.startsWith(mark))
            continue;
        const QString rest = text.mid(mark.size()).trimmed();
        items->clear();
        for (const QString &part : mark.startsWith(QLatin1Char('*')) ? rest.split(QStringLiteral(" * ")) : QStringList{rest})
            if (!part.trimmed().isEmpty())
                *items << part.trimmed();
        return !items->isEmpty();
    }
    return false;
}

const Label *highlightsLabel(const EntryForm &form)
{
    for (const Label &l : form.labels)
        if (l.kind == Kind::Each && qstrcmp(l.key, "highlights") == 0)
            return &l;
    return nullptr;
}

const Label *summaryLabel(const EntryForm &form)
{
    for (const Label &l : form.labels)
        if (l.kind == Kind::Lines && qstrcmp(l.key, "summary") == 0)
            return &l;
    return nullptr;
}

// The entries of a memo's paragraphs. A heading line, or a line of a label its entry has already
// had, begins an entry; a line of a label that the entry's kind has not (an "Awarder" after a
// volunteer position) begins one of the kind that has it.
std::vector<Built> builtEntries(const QStringList &paragraphs, const std::vector<const EntryForm *> &forms)
{
    std::vector<Built> built;
    const EntryForm *plain = forms.front();
    const bool single = plain->heading == nullptr;
    if (single)
        built.push_back(Built(plain));
    for (const QString &p : paragraphs) {
        QString text;
        QStringList items;
        if (single) {
            // A job's list items are its highlights, its other lines its summary.
            Built &job = built.back();
            const Label *l = labelOf(*plain, p, text);
            if (l && canAdd(job, *l))
                add(job, *l, text);
            else if (listItems(p, &items))
                for (const QString &item : items)
                    add(job, *highlightsLabel(*plain), item);
            else
                add(job, *summaryLabel(*plain), p);
            continue;
        }
        // In an entry that has highlights, a list's items are its highlights.
        if (!built.empty() && highlightsLabel(*built.back().form) && listItems(p, &items)) {
            for (const QString &item : items)
                add(built.back(), *highlightsLabel(*built.back().form), item);
            continue;
        }
        const EntryForm *headed = nullptr;
        for (const EntryForm *f : forms)
            if (p.startsWith(labelPrefix(f->headingLabel)))
                headed = f;
        if (headed) {
            Built b(headed);
            b.object[QLatin1String(headed->heading)] = p.mid(labelPrefix(headed->headingLabel).size());
            built.push_back(std::move(b));
            continue;
        }
        if (!built.empty()) {
            if (const Label *l = labelOf(*built.back().form, p, text); l && canAdd(built.back(), *l)) {
                add(built.back(), *l, text);
                continue;
            }
        }
        bool added = false;
        for (const EntryForm *f : forms) {
            if (const Label *l = labelOf(*f, p, text)) {
                built.push_back(Built(f));
                add(built.back(), *l, text);
                added = true;
                break;
            }
        }
        if (added)
            continue;
        Built b(plain);
        if (!p.isEmpty())
            b.object[QLatin1String(plain->heading)] = p;
        built.push_back(std::move(b));
    }
    if (single) {
        // Empty lines before or after a job's prose are the memo's spacing, not its summary's.
        QJsonObject &o = built.back().object;
        const QLatin1String key(summaryLabel(*plain)->key);
        if (o.contains(key)) {
            QStringList lines = o.value(key).toString().split(QLatin1Char('\n'));
            while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
                lines.removeFirst();
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                lines.removeLast();
            if (lines.isEmpty())
                o.remove(key);
            else
                o[key] = lines.join(QLatin1Char('\n'));
        }
    }
    return built;
}

void putTypedDates(QJsonObject &root, const QString &where, const QString &text)
{
    QJsonObject meta = root.value(QLatin1String("meta")).toObject();
    QJsonObject asTyped = meta.value(AsTypedKey).toObject();
    QJsonObject dates = asTyped.value(TypedDatesKey).toObject();
    dates[where] = text;
    asTyped[TypedDatesKey] = dates;
    meta[AsTypedKey] = asTyped;
    root[QLatin1String("meta")] = meta;
}

// A memo of labelled lines written into its arrays: a job memo into its job's entry, the others
// into the entries from the form's first on.
void exportForms(FieldId field, const QStringList &paragraphs, QJsonObject &root)
{
    const std::vector<const EntryForm *> forms = formsOf(field);
    if (paragraphs.isEmpty())
        return;
    const std::vector<Built> built = builtEntries(paragraphs, forms);
    for (const EntryForm *form : forms) {
        const QLatin1String arrayKey(form->array);
        QJsonArray entries = root.value(arrayKey).toArray();
        while (entries.size() < form->first)
            entries.append(QJsonObject());
        qsizetype index = form->first;
        for (const Built &b : built) {
            if (b.form != form)
                continue;
            QJsonObject entry = b.object;
            if (index < entries.size()) {
                // A job's entry holds its dates, company and title already.
                QJsonObject merged = entries.at(index).toObject();
                for (auto it = entry.begin(); it != entry.end(); ++it)
                    merged[it.key()] = it.value();
                entries[index] = merged;
            } else {
                entries.append(entry);
            }
            if (!b.typedDates.isEmpty())
                putTypedDates(root, QStringLiteral("%1[%2]").arg(arrayKey).arg(index), b.typedDates);
            ++index;
        }
        if (index > form->first)
            root[arrayKey] = entries;
    }
}

// --- labelled lines read --------------------------------------------------------------------------

// A text as one line: its line breaks become spaces, trailing spaces go (a memo line ending in a
// space runs on into the next).
QString oneLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return withoutTrailingSpaces(t);
}

QString typedDatesOf(const QJsonObject &root, const QString &where)
{
    const QJsonObject meta = objectOf(root.value(QLatin1String("meta")), QStringLiteral("meta"));
    const QJsonObject asTyped = objectOf(meta.value(AsTypedKey), QStringLiteral("meta.") + AsTypedKey);
    const QString datesWhere = QStringLiteral("meta.%1.%2").arg(AsTypedKey, TypedDatesKey);
    const QJsonObject dates = objectOf(asTyped.value(TypedDatesKey), datesWhere);
    return textOf(dates.value(where), datesWhere + QLatin1Char('.') + where);
}

// The labelled lines of one entry's keys, in the order of the form's labels.
QStringList labelledLines(const EntryForm &form, const QJsonObject &entry, const QString &where,
                          const QJsonObject &root, const std::vector<const EntryForm *> &forms)
{
    QStringList lines;
    const auto line = [&](const Label &l, const QString &text) {
        const QString t = oneLine(text);
        if (!t.isEmpty())
            lines << labelPrefix(l.label) + t;
    };
    for (const Label &l : form.labels) {
        const QString keyWhere = where + QLatin1Char('.') + QLatin1String(l.key ? l.key : "");
        switch (l.kind) {
        case Kind::Text:
        case Kind::Url: line(l, textIfAny(entry.value(QLatin1String(l.key)), keyWhere)); break;
        case Kind::Lines:
            for (const char *key : {l.key, l.alsoKey}) {
                if (!key)
                    continue;
                const QString k = where + QLatin1Char('.') + QLatin1String(key);
                const QStringList parts = hardLines(withLineFeeds(checkedText(textIfAny(entry.value(QLatin1String(key)), k))));
                // Blank lines between the paragraphs of a labelled text stay, as the label alone;
                // those before the first and after the last are no part of it.
                qsizetype firstText = 0, lastText = parts.size() - 1;
                while (firstText < parts.size() && oneLine(parts[firstText]).isEmpty())
                    ++firstText;
                while (lastText >= 0 && oneLine(parts[lastText]).isEmpty())
                    --lastText;
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    const QString &part = parts[i];
                    // In a job memo the summary is the plain lines, unless a line would read as
                    // labelled or as a list's item.
                    const QString t = oneLine(part);
                    QStringList items;
                    if (!form.heading && !readsAsLabelled(t, forms) && !listItems(t, &items))
                        lines << t; // an empty one too: the summary's empty lines are the memo's
                    else if (t.isEmpty() && i > firstText && i < lastText)
                        lines << labelPrefix(l.label).trimmed();
                    else
                        line(l, part);
                }
            }
            break;
        case Kind::Each: {
            const QJsonArray items = checkedArray(arrayOf(entry.value(QLatin1String(l.key)), keyWhere));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString text = oneLine(textOf(items.at(i), QStringLiteral("%1[%2]").arg(keyWhere).arg(i)));
                // In a job memo a highlight is a list's item, as the looks print it.
                if (!form.heading)
                    lines << (text.isEmpty() ? text : QStringLiteral("- ") + text);
                else
                    line(l, text);
            }
            break;
        }
        case Kind::Keywords: {
            const QJsonArray items = checkedArray(arrayOf(entry.value(QLatin1String(l.key)), keyWhere));
            // Empty keywords among others keep their places, or the export would give another list.
            QStringList words;
            bool any = false;
            for (qsizetype i = 0; i < items.size(); ++i) {
                words << oneLine(textOf(items.at(i), QStringLiteral("%1[%2]").arg(keyWhere).arg(i)));
                any = any || !words.back().isEmpty();
            }
            if (any)
                line(l, words.join(QStringLiteral(", ")));
            break;
        }
        case Kind::Dates:
        case Kind::Date: {
            const QStringList keys = l.kind == Kind::Dates ? QStringList{"startDate", "endDate"} : QStringList{l.key};
            const QString typed = typedDatesOf(root, where);
            QStringList values;
            for (const QString &key : keys)
                values << textOf(entry.value(key), where + QLatin1Char('.') + key);
            if (!typed.isEmpty()) {
                line(l, typed);
            } else {
                for (const QString &value : values)
                    noteShortened(value, true);
                line(l, l.kind == Kind::Dates ? fullDatesText(values[0], values[1]) : fullSideText(values[0]));
            }
            break;
        }
        }
    }
    return lines;
}

// A memo of labelled lines read from its arrays.
QStringList importForms(FieldId field, const QJsonObject &root)
{
    const std::vector<const EntryForm *> forms = formsOf(field);
    QStringList lines;
    for (const EntryForm *form : forms) {
        const QString arrayWhere = QLatin1String(form->array);
        const QJsonArray entries = checkedArray(arrayOf(root.value(arrayWhere), arrayWhere));
        const int last = form->heading ? int(entries.size()) - 1 : form->first;
        for (int j = form->first; j <= last && j < entries.size(); ++j) {
            const QString where = QStringLiteral("%1[%2]").arg(arrayWhere).arg(j);
            const QJsonValue value = entries.at(j);
            QString heading;
            QStringList fields;
            if (value.isString()) {
                heading = oneLine(textOf(value, where));
            } else {
                const QJsonObject entry = objectOf(value, where);
                if (form->heading)
                    heading = oneLine(textOf(entry.value(QLatin1String(form->heading)),
                                             where + QLatin1Char('.') + QLatin1String(form->heading)));
                fields = labelledLines(*form, entry, where, root, forms);
            }
            if (!form->heading) {
                lines += fields;
                continue;
            }
            if (!heading.isEmpty()) {
                if (form->plain && !readsAsLabelled(heading, forms))
                    lines << heading;
                else
                    lines << labelPrefix(form->headingLabel) + heading;
            } else if (fields.isEmpty() && form->plain) {
                lines << QString(); // an empty entry is an empty line
            }
            lines += fields;
        }
    }
    return lines;
}

void exportPlace(const Place &place, const CVDocument &doc, QJsonObject &root)
{
    const std::vector<Step> &steps = stepsOf(place.path);
    switch (place.shape) {
    case S::Text: {
        QString text = doc.text(place.field);
        if (isMemo(place.field)) {
            QStringList lines = memoLines(doc, place.field);
            if (place.field == Address_memo)
                lines = takeContacts(lines, root);
            text = memoText(lines);
        }
        if (!text.isEmpty())
            put(root, steps, text);
        break;
    }
    case S::List: {
        const QStringList lines = listEntries(memoLines(doc, place.field));
        if (!lines.isEmpty())
            put(root, steps, QJsonArray::fromStringList(lines));
        break;
    }
    case S::Job:
    case S::Form:
        exportForms(place.field, listEntries(memoLines(doc, place.field)), root);
        break;
    case S::Items: {
        const QString text = doc.text(place.field);
        const QStringList items = itemsOf(text);
        if (!items.isEmpty())
            put(root, steps, QJsonArray::fromStringList(items));
        if (!text.isEmpty() && itemsText(items) != text)
            putAsTyped(root, place.asTyped, text);
        break;
    }
    case S::Years:
    case S::MonthYears: {
        const QString text = doc.text(place.field);
        if (text.isEmpty())
            break;
        const DateRange range = parseDateRange(text);
        if (range.parsed) {
            std::vector<Step> date = steps;
            date.push_back({QStringLiteral("startDate")});
            put(root, date, range.start);
            if (!range.end.isEmpty()) {
                date.back().key = QStringLiteral("endDate");
                put(root, date, range.end);
            }
        }
        if (!range.parsed || dateRangeText(range.start, range.end, place.shape == S::MonthYears) != text)
            putAsTyped(root, place.asTyped, text);
        break;
    }
    }
}

// --- reading --------------------------------------------------------------------------------------

QStringList textsOf(const QJsonArray &array, const QString &where)
{
    QStringList texts;
    for (int i = 0; i < array.size(); ++i)
        texts << textOf(array.at(i), QStringLiteral("%1[%2]").arg(where).arg(i));
    return texts;
}

QString asTypedText(const QJsonObject &root, const char *key)
{
    const QJsonObject meta = objectOf(root.value(QLatin1String("meta")), QStringLiteral("meta"));
    const QJsonObject asTyped = objectOf(meta.value(AsTypedKey), QStringLiteral("meta.") + AsTypedKey);
    return textOf(asTyped.value(QLatin1String(key)), QStringLiteral("meta.%1.%2").arg(AsTypedKey, QLatin1String(key)));
}

// A text with its line ends, whichever kind, as "\n".
QString withLineFeeds(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Lines that may hold line breaks of their own, cut there: a memo line holds none.
QStringList cutAtBreaks(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines)
        result += withLineFeeds(line).split(QLatin1Char('\n'));
    return result;
}

// A field's text read from a place: an edit's text, or a memo's lines.
QStringList importPlace(FieldId field, const char *path, Shape shape, const char *asTypedKey, const QJsonObject &root)
{
    const std::vector<Step> &steps = stepsOf(path);
    const QString where = pathText(steps, steps.size());
    switch (shape) {
    case S::Text:
        return hardLines(withLineFeeds(checkedText(textOf(valueAt(root, steps, steps.size()), where))));
    case S::List:
        return cutAtBreaks(textsOf(checkedArray(arrayOf(valueAt(root, steps, steps.size()), where)), where));
    case S::Job:
    case S::Form:
        return cutAtBreaks(importForms(field, root));
    case S::Items: {
        // The text as typed stands for the items, which are read all the same: they are placed.
        const QString typed = asTypedText(root, asTypedKey);
        const QString items = itemsText(textsOf(arrayOf(valueAt(root, steps, steps.size()), where), where));
        return {typed.isEmpty() ? items : typed};
    }
    case S::Years:
    case S::MonthYears: {
        const QString typed = asTypedText(root, asTypedKey);
        const QJsonObject entry = objectOf(valueAt(root, steps, steps.size()), where);
        const QString start = textOf(entry.value(QLatin1String("startDate")), where + ".startDate");
        const QString end = textOf(entry.value(QLatin1String("endDate")), where + ".endDate");
        if (!typed.isEmpty())
            return {typed};
        noteShortened(start, shape == S::MonthYears);
        noteShortened(end, shape == S::MonthYears);
        return {dateRangeText(start, end, shape == S::MonthYears)};
    }
    }
    return {};
}

// --- what a field keeps ---------------------------------------------------------------------------

// The lines with what no field can keep taken out, as the fields' paste filter takes it out: a line
// or paragraph separator breaks the line, other control characters but Tab and unpaired
// surrogates are dropped. changed is set when anything was.
QStringList keptLines(const QStringList &lines, bool &changed)
{
    QStringList result;
    for (const QString &line : lines) {
        QString kept;
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = line.at(i);
            if (c.isHighSurrogate() && i + 1 < n && line.at(i + 1).isLowSurrogate()) {
                kept += c;
                kept += line.at(++i);
            } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
                result << kept;
                kept.clear();
                changed = true;
            } else if (c.isSurrogate() || (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))) {
                changed = true;
            } else {
                kept += c;
            }
        }
        result << kept;
    }
    return result;
}

// --- education ------------------------------------------------------------------------------------

// Whether a study type names higher education: a degree, or a course at that level.
bool namesHigherEducation(const QString &studyType)
{
    static const QRegularExpression degree(
        QStringLiteral("\\b(bachelor|master|doctor|doctorate|ph\\.?\\s?d|d\\.?phil|m\\.?phil|b\\.?\\s?sc|m\\.?\\s?sc|"
                       "b\\.?a|m\\.?a|b\\.?eng|m\\.?eng|mba|llb|llm|b\\.?ed|m\\.?ed|degree|associate|hnd|hnc|"
                       "postgraduate|undergraduate|graduate|honours|hons|licence|licentiate|diplom)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return degree.match(studyType).hasMatch();
}

// An education entry's last date, for telling which is the later: its end, or for one still
// running its start, after every end.
QString lastDateOf(const QJsonObject &entry)
{
    const QString end = entry.value(QLatin1String("endDate")).toString();
    if (!end.isEmpty())
        return end;
    return entry.value(QLatin1String("startDate")).toString().isEmpty() ? QString() : QStringLiteral("~");
}

// The education entries put into the order of the fields: the higher-education entry first (one
// whose studyType names it, the later of several; else the first entry), then the first other
// entry whose studyType names no higher education. The others are left, and named as not imported.
// Entries that are not all objects stay as they are, for the shape error.
void orderEducation(QJsonObject &root)
{
    const QJsonArray all = root.value(QLatin1String("education")).toArray();
    if (all.isEmpty() || std::any_of(all.begin(), all.end(), [](const QJsonValue &v) { return !v.isObject(); }))
        return;
    const auto higher = [&](qsizetype i) {
        return namesHigherEducation(all.at(i).toObject().value(QLatin1String("studyType")).toString());
    };
    qsizetype first = -1;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (higher(i) && (first < 0 || lastDateOf(all.at(i).toObject()) > lastDateOf(all.at(first).toObject())))
            first = i;
    if (first < 0)
        first = 0;
    qsizetype second = -1;
    for (qsizetype i = 0; i < all.size() && second < 0; ++i)
        if (i != first && !higher(i))
            second = i;
    QJsonArray ordered{all.at(first)};
    if (second >= 0)
        ordered.append(all.at(second));
    root[QLatin1String("education")] = ordered;
    if (reading) {
        reading->origin.insert(QStringLiteral("education[0]"), QStringLiteral("education[%1]").arg(first));
        if (second >= 0)
            reading->origin.insert(QStringLiteral("education[1]"), QStringLiteral("education[%1]").arg(second));
    }
}

// Keys that résumés written for the schema before 1.0, or by hand, use for a key of the schema: read
// as that key where it has nothing.
void readAliases(QJsonObject &root)
{
    const auto alias = [](QJsonObject &o, const QString &where, const char *key, const char *other) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!o.contains(QLatin1String(other)) || !(absent(v) || (v.isString() && v.toString().isEmpty())))
            return;
        o[QLatin1String(key)] = o.value(QLatin1String(other));
        if (reading)
            reading->origin.insert(where + QLatin1Char('.') + QLatin1String(key),
                                   where + QLatin1Char('.') + QLatin1String(other));
    };
    if (root.value(QLatin1String("basics")).isObject()) {
        QJsonObject basics = root.value(QLatin1String("basics")).toObject();
        alias(basics, QStringLiteral("basics"), "url", "website");
        root[QLatin1String("basics")] = basics;
    }
    const struct {
        const char *array, *key, *other;
    } aliases[] = {{"work", "name", "company"},
                   {"work", "url", "website"},
                   {"volunteer", "organization", "company"},
                   {"volunteer", "url", "website"},
                   {"education", "score", "gpa"}};
    for (const auto &a : aliases) {
        if (!root.value(QLatin1String(a.array)).isArray())
            continue;
        QJsonArray entries = root.value(QLatin1String(a.array)).toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entries.at(i).isObject())
                continue;
            QJsonObject entry = entries.at(i).toObject();
            alias(entry, QStringLiteral("%1[%2]").arg(QLatin1String(a.array)).arg(i), a.key, a.other);
            entries[i] = entry;
        }
        root[QLatin1String(a.array)] = entries;
    }
}

// --- what has no field ----------------------------------------------------------------------------

QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// Every value of the file that the import did not place, by its path.
void collectLeftovers(const QJsonValue &v, const QString &path, QList<Leftover> &out)
{
    switch (v.type()) {
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (path.isEmpty() && it.key() == QLatin1String("$schema"))
                continue; // the address of the schema the file follows
            collectLeftovers(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key(), out);
        }
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            collectLeftovers(a.at(i), QStringLiteral("%1[%2]").arg(path).arg(i), out);
        break;
    }
    case QJsonValue::String:
        if (!v.toString().isEmpty() && !reading->used.contains(path))
            out << Leftover{path, v.toString()};
        break;
    case QJsonValue::Double:
        if (!reading->used.contains(path))
            out << Leftover{path, numberAt(v, path)};
        break;
    case QJsonValue::Bool:
        if (!reading->used.contains(path))
            out << Leftover{path, v.toBool() ? QStringLiteral("true") : QStringLiteral("false")};
        break;
    default:
        break;
    }
}

// What was not imported, counted briefly: whole entries of the parts that have no field by their
// kind ("2 languages"), everything else as values.
QStringList leftoverParts(const QList<Leftover> &left)
{
    static const QRegularExpression entryPattern(QStringLiteral("^(\\w+)\\[(\\d+)\\]"));
    const struct {
        const char *array, *one, *many;
    } kinds[] = {{"education", "education entry", "education entries"},
                 {"references", "reference", "references"},
                 {"languages", "language", "languages"},
                 {"projects", "project", "projects"},
                 {"publications", "publication", "publications"},
                 {"certificates", "certificate", "certificates"}};
    // Entries of which something was placed are not whole.
    QSet<QString> touched;
    for (const QString &path : std::as_const(reading->used))
        if (const QRegularExpressionMatch m = entryPattern.match(path); m.hasMatch())
            touched.insert(m.captured(0));
    int titles = 0, pictures = 0, values = 0;
    std::vector<QSet<QString>> entries(std::size(kinds));
    for (const Leftover &l : left) {
        if (l.path == QLatin1String("basics.label")) {
            ++titles;
            continue;
        }
        if (l.path == QLatin1String("basics.image") || l.path == QLatin1String("basics.picture")) {
            ++pictures;
            continue;
        }
        const QRegularExpressionMatch m = entryPattern.match(l.path);
        bool whole = false;
        for (size_t k = 0; m.hasMatch() && k < std::size(kinds); ++k) {
            if (m.captured(1) == QLatin1String(kinds[k].array) && !touched.contains(m.captured(0))) {
                entries[k].insert(m.captured(0));
                whole = true;
            }
        }
        if (!whole)
            ++values;
    }
    QStringList parts;
    if (titles)
        parts << counted(titles, "title", "titles");
    if (pictures)
        parts << counted(pictures, "picture", "pictures");
    for (size_t k = 0; k < std::size(kinds); ++k)
        if (!entries[k].isEmpty())
            parts << counted(entries[k].size(), kinds[k].one, kinds[k].many);
    if (values)
        parts << counted(values, parts.isEmpty() ? "value" : "other value", parts.isEmpty() ? "values" : "other values");
    return parts;
}

// The contact lines that the Address memo takes after the address itself.
QStringList contactLines(const QJsonObject &root)
{
    const QJsonObject basics = objectOf(root.value(QLatin1String("basics")), QStringLiteral("basics"));
    QStringList lines;
    const QString email = textOf(basics.value(QLatin1String("email")), QStringLiteral("basics.email")).trimmed();
    if (!email.isEmpty())
        lines << EmailLabel + email;
    const QString url = textOf(basics.value(QLatin1String("url")), QStringLiteral("basics.url")).trimmed();
    if (!url.isEmpty())
        lines << WebLabel + url;
    const QJsonArray profiles = arrayOf(basics.value(QLatin1String("profiles")), QStringLiteral("basics.profiles"));
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        const QString where = QStringLiteral("basics.profiles[%1]").arg(i);
        const QJsonObject profile = objectOf(profiles.at(i), where);
        const QString networkWhere = where + QStringLiteral(".network");
        const QString urlWhere = where + QStringLiteral(".url");
        const QString userWhere = where + QStringLiteral(".username");
        const QString address = textOf(profile.value(QLatin1String("url")), urlWhere, true).trimmed();
        const QJsonValue userValue = profile.value(QLatin1String("username"));
        const QString username =
            userValue.isString() || userValue.isDouble() ? textOf(userValue, userWhere, true).trimmed() : QString();
        // An address that is only the site's ("https://www.twitter.com") says less than the
        // username; an address with a path holds the username, as a rule.
        const QUrl parsed(address);
        const bool siteOnly = parsed.isValid() && !parsed.host().isEmpty() &&
                              (parsed.path().isEmpty() || parsed.path() == QLatin1String("/")) &&
                              !parsed.hasQuery() && !parsed.hasFragment();
        QString shown;
        if (!address.isEmpty() && !(siteOnly && !username.isEmpty())) {
            shown = address;
            markUsed(urlWhere);
            if (!username.isEmpty() && address.contains(username, Qt::CaseInsensitive))
                markUsed(userWhere);
        } else if (!username.isEmpty()) {
            shown = username;
            markUsed(userWhere);
        }
        if (shown.isEmpty())
            continue;
        const QString network = textOf(profile.value(QLatin1String("network")), networkWhere).trimmed();
        lines << (network.isEmpty() ? QStringLiteral("Profile") : network) + QStringLiteral(": ") + shown;
    }
    return lines;
}

QString syntaxError(const QByteArray &json, const QJsonParseError &error)
{
    qsizetype offset = std::clamp<qsizetype>(error.offset, 0, json.size());
    // For these errors Qt's parser has already read the character at fault: step back onto it,
    // and onto the first byte of a character of several bytes.
    switch (error.error) {
    case QJsonParseError::IllegalValue:
    case QJsonParseError::MissingObject:
    case QJsonParseError::MissingNameSeparator:
    case QJsonParseError::MissingValueSeparator:
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
        if (offset > 0)
            --offset;
        while (offset > 0 && (json.at(offset) & 0xC0) == 0x80)
            --offset;
        break;
    default:
        break;
    }
    // lastIndexOf() searches from the end for a negative start.
    const qsizetype lineStart = offset > 0 ? json.lastIndexOf('\n', offset - 1) + 1 : 0;
    const int line = int(json.left(lineStart).count('\n')) + 1;
    const int column = int(QString::fromUtf8(json.mid(lineStart, offset - lineStart)).toUcs4().size()) + 1;
    return QStringLiteral("it is not JSON (%1 at line %2, column %3)").arg(error.errorString()).arg(line).arg(column);
}

QString tooLarge()
{
    return QStringLiteral("it is too large for a JSON Resume (over %1 MB)").arg(MaxJsonSize >> 20);
}

} // namespace

QByteArray exportJson(const CVDocument &doc)
{
    QJsonObject root;
    root[QLatin1String("$schema")] = SchemaUrl;
    for (const Place &place : Places)
        exportPlace(place, doc, root);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ImportResult importJson(const QByteArray &json, CVDocument &doc)
{
    ImportResult result;
    const auto fail = [&](const QString &error) {
        result.error = error;
        return result;
    };
    if (json.size() > MaxJsonSize)
        return fail(tooLarge());
    if (const QString problem = JsonCheck::encodingProblem(json); !problem.isEmpty())
        return fail(problem);
    QByteArray bytes = json;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.trimmed().isEmpty())
        return fail(QStringLiteral("it is empty"));
    if (const QString at = JsonCheck::nulPosition(bytes); !at.isEmpty())
        return fail(QStringLiteral("it holds a NUL character %1, which JSON does not allow").arg(at));
    // Qt's parser drops a byte order mark at the start of a string; escaped, it stays.
    bytes = JsonCheck::withByteOrderMarksEscaped(bytes);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(syntaxError(bytes, parseError));
    if (!document.isObject()) {
        // Qt takes nothing but an object or an array as a whole document.
        return fail(QStringLiteral("it holds a list, where a JSON Resume has an object"));
    }
    QJsonObject root = document.object();
    // The export of an empty CV holds its "$schema" only.
    const bool namesTheSchema = root.value(QLatin1String("$schema")).toString().contains(QLatin1String("resume"));
    if (!namesTheSchema &&
        std::none_of(TopLevelKeys.begin(), TopLevelKeys.end(), [&](const QString &k) { return root.contains(k); })) {
        return fail(QStringLiteral("it is JSON, but not a JSON Resume: it has none of the parts \"basics\", "
                                   "\"work\", \"education\" and the others"));
    }

    // Qt keeps the last value of a key given twice, as JSON readers do; where the values differ,
    // the user is told which was taken. Numbers that a double cannot hold are taken as written.
    JsonCheck::Scan scan = JsonCheck::scan(bytes);
    for (const JsonCheck::Duplicate &d : scan.duplicates) {
        if (!d.differ)
            continue;
        const bool shortValue = d.earlier.size() <= 60 && !d.earlier.contains('\n');
        result.notes << (shortValue ? QStringLiteral("\"%1\" is given twice: the last value is taken, not %2.")
                                          .arg(d.path, QString::fromUtf8(d.earlier))
                                    : QStringLiteral("\"%1\" is given twice: the last value is taken.").arg(d.path));
    }
    Reading context;
    context.numbers = std::move(scan.numbers);
    reading = &context;
    const struct Done {
        ~Done() { reading = nullptr; }
    } done;
    const QJsonObject original = root;

    // Everything is read before anything is placed, so that a file that fails changes nothing.
    std::array<QStringList, FieldCount> texts;
    try {
        readAliases(root);
        orderEducation(root);
        for (const Place &place : Places)
            texts[int(place.field)] = importPlace(place.field, place.path, place.shape, place.asTyped, root);
        for (const ForeignPlace &place : ForeignPlaces) {
            QStringList &lines = texts[int(place.field)];
            const QStringList more = importPlace(place.field, place.path, S::Text, nullptr, root);
            if (more.isEmpty())
                continue;
            if (lines.isEmpty())
                lines += more;
            else
                lines.back() += QStringLiteral(", ") + more.join(QStringLiteral(", "));
        }
        // The address's last line must not run on into the contact lines after it.
        QStringList &address = texts[int(Address_memo)];
        const QStringList contacts = cutAtBreaks(contactLines(root));
        if (!contacts.isEmpty() && !address.isEmpty())
            address.back() = withoutTrailingSpaces(address.back());
        address += contacts;
        collectLeftovers(original, QString(), result.notImported);
        result.notImportedParts = leftoverParts(result.notImported);
        result.datesToMonth = context.datesToMonth;
        result.datesToYear = context.datesToYear;
    } catch (const ShapeError &e) {
        return fail(e.message);
    } catch (const BoundError &e) {
        result.openRefusal = true;
        return fail(e.message);
    }

    // Placed whole into a document of its own, then measured as Open measures a file.
    MemoryDocument imported;
    qsizetype characters = 0, memoLineCount = 0;
    for (const Place &place : Places) {
        QStringList lines = keptLines(cutAtBreaks(texts[int(place.field)]), result.charactersChanged);
        if (isMemo(place.field)) {
            memoLineCount += lines.size();
            for (const QString &line : lines)
                characters += line.size() + 1;
        } else {
            // A single-line field cannot hold a line break: the lines become one.
            lines = QStringList(lines.join(QLatin1Char(' ')));
            characters += lines.front().size();
        }
        // Each character takes a byte of the file at least, each memo line its line end.
        if (characters > Limits::MaxFileBytes || memoLineCount > Limits::MaxFieldLines) {
            result.openRefusal = true;
            return fail(memoLineCount > Limits::MaxFieldLines ? Limits::openGrowsTooLargeText()
                                                              : Limits::openTooLargeText());
        }
        if (isMemo(place.field))
            imported.appendLines(place.field, LineList(lines));
        else
            imported.setText(place.field, lines.front());
    }
    LineBuffer file;
    StoreCV(imported, file);
    // Measured as Open measures the file it would be saved to.
    if (const QString refusal = CVFormat::readBackRefusal(file.toBytes()); !refusal.isEmpty()) {
        result.openRefusal = true;
        return fail(refusal);
    }
    for (const FieldDef &f : Fields) {
        if (f.kind == FieldKind::Memo)
            doc.appendLines(f.id, imported.lineList(f.id));
        else
            doc.setText(f.id, imported.text(f.id));
    }
    result.ok = true;
    return result;
}

ImportResult importJsonFile(const QString &path, CVDocument &doc)
{
    QFile file(path);
    QString problem;
    const QFileInfo info(path);
    // Only a regular file: a device or a pipe would be read without end, or wait for a writer.
    if (info.isDir())
        problem = QStringLiteral("it is a folder");
    else if (info.exists() && !info.isFile())
        problem = QStringLiteral("it is not a regular file");
    else if (!file.open(QIODevice::ReadOnly))
        problem = QStringLiteral("it cannot be opened (%1)").arg(file.errorString());
    else if (file.size() > MaxJsonSize)
        problem = tooLarge();
    if (problem.isEmpty()) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return importJson(bytes, doc);
        problem = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
    }
    ImportResult result;
    result.error = problem;
    return result;
}

void exportJsonFile(const CVDocument &doc, const QString &path)
{
    saveBytesToFile(path, exportJson(doc));
}

QString importErrorText(const QString &fileName, const QString &error)
{
    return QStringLiteral("The file \"%1\" cannot be imported: %2.").arg(fileName, error);
}

QString importFailureText(const QString &fileName, const ImportResult &result)
{
    return result.openRefusal ? result.error : importErrorText(fileName, result.error);
}

QString importNoticeText(const ImportResult &result)
{
    QStringList lines;
    if (!result.notImportedParts.isEmpty())
        lines << QStringLiteral("Not imported: ") + result.notImportedParts.join(QStringLiteral(", ")) + QLatin1Char('.');
    // A file may give thousands of keys twice: the first few tell what happened.
    constexpr qsizetype shownNotes = 10;
    lines += result.notes.mid(0, shownNotes);
    if (result.notes.size() > shownNotes)
        lines << QStringLiteral("%1 more keys are given twice, and their last values taken.")
                     .arg(result.notes.size() - shownNotes);
    if (result.charactersChanged)
        lines << QStringLiteral("Characters that the fields cannot hold were left out, and line separators became "
                                "line breaks.");
    // Each kind of shortening on a line of its own; the file keeps the whole dates.
    if (result.datesToMonth > 0)
        lines << QStringLiteral("Dates shown to the month: %1").arg(result.datesToMonth);
    if (result.datesToYear > 0)
        lines << QStringLiteral("Dates shown to the year: %1").arg(result.datesToYear);
    return lines.join(QLatin1Char('\n'));
}

QString importDetailsText(const ImportResult &result, qsizetype maxLines)
{
    QStringList lines;
    for (const Leftover &l : result.notImported) {
        if (maxLines >= 0 && lines.size() == maxLines) {
            const qsizetype more = result.notImported.size() - maxLines;
            lines << counted(more, "more value", "more values").prepend(QStringLiteral("and "));
            break;
        }
        QString text = l.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
        lines << l.path + QStringLiteral(": ") + text;
    }
    return lines.join(QLatin1Char('\n'));
}

DateRange parseDateRange(const QString &text, QDate today)
{
    DateRange range;
    static const QRegularExpression dash(QStringLiteral("[-\u2013]"));
    const QStringList sides = text.split(dash);
    if (sides.size() > 2)
        return range;
    const std::optional<Side> start = parseSide(sides[0]);
    if (!start)
        return range;
    std::optional<Side> end;
    if (sides.size() == 2 && !meansOngoing(sides[1])) {
        end = parseSide(sides[1]);
        if (!end)
            return range;
    }
    // A two-digit year lies in no future, and an end chosen by its century is not before the
    // start; of the years that fit, the latest start and the earliest end after it, which are the
    // dates a CV most likely means.
    const auto future = [&](int year, const Side &side) {
        if (!side.twoDigits)
            return false;
        return side.month ? monthsOf(year, side.month) > monthsOf(today.year(), today.month()) : year > today.year();
    };
    const bool chosen = start->twoDigits || (end && end->twoDigits);
    for (int startYear : yearsOf(*start)) {
        if (future(startYear, *start))
            continue;
        if (!end) {
            range.start = isoDate(startYear, start->month);
            range.parsed = true;
            return range;
        }
        std::vector<int> endYears = yearsOf(*end);
        std::reverse(endYears.begin(), endYears.end());
        for (int endYear : endYears) {
            if (future(endYear, *end))
                continue;
            const bool bothMonths = start->month && end->month;
            const bool before = bothMonths ? monthsOf(endYear, end->month) < monthsOf(startYear, start->month)
                                           : endYear < startYear;
            if (chosen && before)
                continue;
            range.start = isoDate(startYear, start->month);
            range.end = isoDate(endYear, end->month);
            range.parsed = true;
            return range;
        }
    }
    return range;
}

QString dateRangeText(const QString &start, const QString &end, bool withMonth)
{
    if (start.trimmed().isEmpty() && end.trimmed().isEmpty())
        return {};
    // A range still running reads "present" where the field has room for it, "YY -" where not.
    const QString endText = end.trimmed().isEmpty() ? (withMonth ? QStringLiteral("present") : QString())
                                                    : sideText(end, withMonth);
    const QString startText = sideText(start, withMonth);
    return (startText + QStringLiteral(" - ") + endText).trimmed();
}

} // namespace JsonResume
