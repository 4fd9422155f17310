#include "jsonresume/jsonresume.h"

#include "cvfile/bounds.h"
#include "cvfile/cvformat.h"
#include "jsonresume/jsoncheck.h"
#include "cvfile/linebuffer.h"

#include <QFile>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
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
    {Computer_memo, "skills[0..].name", S::Entries, nullptr, nullptr},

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
    {Job1_memo, "work[0].highlights", S::List, nullptr, "Most Recent Employment"},
    {Date2_edit, "work[1]", S::MonthYears, "priorEmploymentDates", "Prior Employment"},
    {Experience_Name2_edit, "work[1].name", S::Text, nullptr, "Prior Employment"},
    {JobTitle2_edit, "work[1].position", S::Text, nullptr, "Prior Employment"},
    {Job2_memo, "work[1].highlights", S::List, nullptr, "Prior Employment"},
    {Other_memo, "work[2..].name", S::Entries, nullptr, nullptr},

    {Interests_memo, "interests[0..].name", S::Entries, nullptr, nullptr},
    {Positions_memo, "volunteer[0..].position", S::Entries, nullptr, nullptr},

    {References_Name1_edit, "references[0].name", S::Text, nullptr, "Academic Referee"},
    {Address1_memo, "references[0].reference", S::Text, nullptr, "Academic Referee"},
    {References_Name2_edit, "references[1].name", S::Text, nullptr, "Employment Referee"},
    {Address2_memo, "references[1].reference", S::Text, nullptr, "Employment Referee"},
}};

using F = ForeignPlace;

const std::array<ForeignPlace, 7> ForeignPlaces = {{
    {Address_memo, "basics.location.city", S::Text, F::SameLine},
    {Address_memo, "basics.location.region", S::Text, F::SameLine},
    {Address_memo, "basics.location.postalCode", S::Text, F::SameLine},
    {Address_memo, "basics.location.countryCode", S::Text, F::SameLine},
    {Job1_memo, "work[0].summary", S::Text, F::Before},
    {Job2_memo, "work[1].summary", S::Text, F::Before},
    {Positions_memo, "awards[0..].title", S::Entries, F::After},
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

// A string; a number is taken as its text; null or a missing value is the empty text.
QString textOf(const QJsonValue &v, const QString &where)
{
    if (absent(v))
        return {};
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        // A whole number is written without its fraction, where it is one that a qint64 holds
        // exactly; any other, 1e300 too, in its shortest form.
        const double d = v.toDouble();
        constexpr double exact = 9007199254740992.0; // 2^53
        if (std::isfinite(d) && std::abs(d) < exact && d == std::trunc(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    wrongKind(where, v, "a text");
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
    case S::Entries: {
        // The entry's key, the last step, holds the line; an empty line is an empty entry. The
        // array is put together once, so that a memo of many lines costs no more than its lines.
        const QStringList lines = listEntries(memoLines(doc, place.field));
        if (lines.isEmpty())
            break;
        std::vector<Step> arraySteps(steps.begin(), steps.end() - 1);
        const int first = arraySteps.back().index;
        arraySteps.back().index = -1;
        arraySteps.back().onwards = false;
        QJsonArray entries = valueAt(root, arraySteps, arraySteps.size()).toArray();
        while (entries.size() < first)
            entries.append(QJsonObject());
        for (int j = 0; j < lines.size(); ++j) {
            QJsonObject entry;
            if (!lines[j].isEmpty())
                entry[steps.back().key] = lines[j];
            if (first + j < entries.size())
                entries[first + j] = entry;
            else
                entries.append(entry);
        }
        put(root, arraySteps, entries);
        break;
    }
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

// The line of an entry: the text under the place's key, and what else of a foreign entry the
// line can hold (a job's title and dates, a skill's keywords).
QString entryLine(const QJsonValue &entry, const QString &arrayName, const QString &key, const QString &where)
{
    if (entry.isString())
        return entry.toString();
    const QJsonObject object = objectOf(entry, where);
    const auto field = [&](const char *name) {
        return textOf(object.value(QLatin1String(name)), where + QLatin1Char('.') + QLatin1String(name));
    };
    QString line = textOf(object.value(key), where + QLatin1Char('.') + key);
    QStringList parts{line};
    if (arrayName == QLatin1String("work")) {
        parts << field("position") << dateRangeText(field("startDate"), field("endDate"), true);
    } else if (arrayName == QLatin1String("volunteer")) {
        parts << field("organization");
    } else if (arrayName == QLatin1String("awards")) {
        parts << field("awarder") << sideText(field("date"), true);
    } else {
        const QStringList keywords = textsOf(arrayOf(object.value(QLatin1String("keywords")), where + ".keywords"),
                                             where + ".keywords");
        if (!keywords.isEmpty())
            return line.isEmpty() ? itemsText(keywords) : line + QStringLiteral(": ") + itemsText(keywords);
        return line;
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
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
QStringList importPlace(const char *path, Shape shape, const char *asTypedKey, const QJsonObject &root)
{
    const std::vector<Step> &steps = stepsOf(path);
    const QString where = pathText(steps, steps.size());
    switch (shape) {
    case S::Text:
        return hardLines(withLineFeeds(checkedText(textOf(valueAt(root, steps, steps.size()), where))));
    case S::List:
        return cutAtBreaks(textsOf(checkedArray(arrayOf(valueAt(root, steps, steps.size()), where)), where));
    case S::Entries: {
        const size_t last = steps.size() - 2; // the array's step
        const Step &array = steps[last];
        const QString arrayWhere = keyPath(steps, last);
        const QJsonObject holder = objectOf(valueAt(root, steps, last), pathText(steps, last));
        const QJsonArray entries = checkedArray(arrayOf(holder.value(array.key), arrayWhere));
        QStringList lines;
        for (int j = array.index; j < entries.size(); ++j)
            lines << entryLine(entries.at(j), array.key, steps.back().key, QStringLiteral("%1[%2]").arg(arrayWhere).arg(j));
        return cutAtBreaks(lines);
    }
    case S::Items: {
        const QString typed = asTypedText(root, asTypedKey);
        if (!typed.isEmpty())
            return {typed};
        return {itemsText(textsOf(arrayOf(valueAt(root, steps, steps.size()), where), where))};
    }
    case S::Years:
    case S::MonthYears: {
        const QString typed = asTypedText(root, asTypedKey);
        if (!typed.isEmpty())
            return {typed};
        const QJsonObject entry = objectOf(valueAt(root, steps, steps.size()), where);
        const QString start = textOf(entry.value(QLatin1String("startDate")), where + ".startDate");
        const QString end = textOf(entry.value(QLatin1String("endDate")), where + ".endDate");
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
// entry whose studyType names no higher education. Returns how many entries with anything in them
// are left out. Entries that are not all objects stay as they are, for the shape error.
qsizetype orderEducation(QJsonObject &root)
{
    const QJsonArray all = root.value(QLatin1String("education")).toArray();
    if (all.isEmpty() || std::any_of(all.begin(), all.end(), [](const QJsonValue &v) { return !v.isObject(); }))
        return 0;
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
    qsizetype left = 0;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (i != first && i != second && !all.at(i).toObject().isEmpty())
            ++left;
    return left;
}

// --- what has no field ----------------------------------------------------------------------------

QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// The parts of the résumé that no field takes, counted briefly.
QStringList notImportedParts(const QJsonObject &root, qsizetype educationLeft)
{
    QStringList parts;
    const QJsonObject basics = root.value(QLatin1String("basics")).toObject();
    if (!basics.value(QLatin1String("label")).toString().isEmpty())
        parts << QStringLiteral("1 title");
    if (!basics.value(QLatin1String("image")).toString().isEmpty())
        parts << QStringLiteral("1 picture");
    const auto entries = [&](const char *key) { return root.value(QLatin1String(key)).toArray().size(); };
    if (educationLeft)
        parts << counted(educationLeft, "education entry", "education entries");
    if (const qsizetype n = entries("references") - 2; n > 0)
        parts << counted(n, "reference", "references");
    const struct {
        const char *key, *one, *many;
    } lists[] = {{"languages", "language", "languages"},
                 {"projects", "project", "projects"},
                 {"publications", "publication", "publications"},
                 {"certificates", "certificate", "certificates"}};
    for (const auto &list : lists)
        if (const qsizetype n = entries(list.key))
            parts << counted(n, list.one, list.many);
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
        const QString network = textOf(profile.value(QLatin1String("network")), where + QStringLiteral(".network")).trimmed();
        QString address = textOf(profile.value(QLatin1String("url")), where + QStringLiteral(".url")).trimmed();
        if (address.isEmpty())
            address = textOf(profile.value(QLatin1String("username")), where + QStringLiteral(".username")).trimmed();
        if (address.isEmpty())
            continue;
        lines << (network.isEmpty() ? QStringLiteral("Profile") : network) + QStringLiteral(": ") + address;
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
    // Qt keeps the last of a key given twice; which one the author meant cannot be known.
    if (const QString twice = JsonCheck::duplicateKeyPath(bytes); !twice.isEmpty())
        return fail(QStringLiteral("it has \"%1\" twice").arg(twice));
    QJsonObject root = document.object();
    // The export of an empty CV holds its "$schema" only.
    const bool namesTheSchema = root.value(QLatin1String("$schema")).toString().contains(QLatin1String("resume"));
    if (!namesTheSchema &&
        std::none_of(TopLevelKeys.begin(), TopLevelKeys.end(), [&](const QString &k) { return root.contains(k); })) {
        return fail(QStringLiteral("it is JSON, but not a JSON Resume: it has none of the parts \"basics\", "
                                   "\"work\", \"education\" and the others"));
    }

    // Everything is read before anything is placed, so that a file that fails changes nothing.
    std::array<QStringList, FieldCount> texts;
    try {
        const qsizetype educationLeft = orderEducation(root);
        for (const Place &place : Places)
            texts[int(place.field)] = importPlace(place.path, place.shape, place.asTyped, root);
        for (const ForeignPlace &place : ForeignPlaces) {
            QStringList &lines = texts[int(place.field)];
            const QStringList more = importPlace(place.path, place.shape, nullptr, root);
            if (more.isEmpty())
                continue;
            if (place.join == F::Before)
                lines = more + lines;
            else if (place.join == F::After || lines.isEmpty())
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
        result.notImported = notImportedParts(root, educationLeft);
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
    if (file.toBytes().size() > Limits::MaxFileBytes) {
        result.openRefusal = true;
        return fail(Limits::openTooLargeText());
    }
    if (const QString refusal = CVFormat::boundsRefusal(CVFormat::restoredSize(file)); !refusal.isEmpty()) {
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
    if (!result.notImported.isEmpty())
        lines << QStringLiteral("Not imported: ") + result.notImported.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (result.charactersChanged)
        lines << QStringLiteral("Characters that the fields cannot hold were left out, and line separators became "
                                "line breaks.");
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
