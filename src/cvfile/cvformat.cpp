#include "cvfile/cvformat.h"

#include "cvfile/bounds.h"
#include "document/charrefs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace CVFormat {

using enum FieldId;
using K = TagKind;

const std::array<TagDef, TagCount> Tags = {{
    {"<01>", K::Lines, Objective_memo, "<02>"},
    {"<02>", K::Lines, Profile_memo, "<03>"},
    {"<03>", K::Line, Name_edit, nullptr},
    {"<04>", K::Line, Phone_edit, nullptr},
    {"<05>", K::Date, DOB_day_edit, nullptr},
    {"<06>", K::Line, Marital_edit, nullptr},
    {"<07>", K::Line, Driving_edit, nullptr},
    {"<08>", K::Lines, Address_memo, "<09>"},
    {"<09>", K::Lines, Computer_memo, "<10>"},
    {"<10>", K::Line, HighDate_edit, nullptr},
    {"<11a>", K::Line, Degree_edit, nullptr},
    {"<11b>", K::Line, DegreeGrade_edit, nullptr},
    {"<11c>", K::Line, Subject_edit, nullptr},
    {"<11d>", K::Line, Uni_edit, nullptr},
    {"<12>", K::Lines, Studied_memo, "<13>"},
    {"<13>", K::Line, StandardDate_edit, nullptr},
    {"<14>", K::Line, School_edit, nullptr},
    {"<15>", K::Line, Alevels_edit, nullptr},
    {"<16a>", K::Line, GCSE_edit, nullptr},
    {"<16b>", K::Line, Maths_edit, nullptr},
    {"<16c>", K::Line, English_edit, nullptr},
    {"<17>", K::Line, Date1_edit, nullptr},
    {"<18a>", K::Line, Experience_Name1_edit, nullptr},
    {"<18b>", K::Line, JobTitle1_edit, nullptr},
    {"<19>", K::Lines, Job1_memo, "<20>"},
    {"<20>", K::Line, Date2_edit, nullptr},
    {"<21a>", K::Line, Experience_Name2_edit, nullptr},
    {"<21b>", K::Line, JobTitle2_edit, nullptr},
    {"<22>", K::Lines, Job2_memo, "<23>"},
    {"<23>", K::Lines, Other_memo, "<24>"},
    {"<24>", K::Lines, Interests_memo, "<25>"},
    {"<25>", K::Lines, Positions_memo, "<26>"},
    {"<26>", K::Line, References_Name1_edit, nullptr},
    {"<27>", K::Lines, Address1_memo, "<28>"},
    {"<28>", K::Line, References_Name2_edit, nullptr},
    {"<29>", K::Lines, Address2_memo, "<EOF>"},
}};

namespace {

// Tags are 4 or 5 ASCII characters, so each packs into one integer: a line is looked up with one
// binary search, and most lines are rejected by their length alone.
constexpr int EndIndex = TagCount; // "<EOF>", known to the reader only as a closing tag

std::uint64_t pack(QStringView s)
{
    if (s.size() < 4 || s.size() > 5 || s.front() != u'<' || s.back() != u'>')
        return 0;
    std::uint64_t key = 0;
    for (QChar c : s) {
        if (c.unicode() > 0x7F)
            return 0;
        key = key << 8 | c.unicode();
    }
    return key;
}

struct Lookup {
    std::array<std::pair<std::uint64_t, int>, TagCount + 1> keys;
    std::array<int, TagCount> closing; // index of each Lines row's closing tag
    Lookup()
    {
        for (int i = 0; i < TagCount; ++i)
            keys[i] = {pack(QString::fromLatin1(Tags[i].tag)), i};
        keys[TagCount] = {pack(QString::fromLatin1(EndTag)), EndIndex};
        std::sort(keys.begin(), keys.end());
        for (int i = 0; i < TagCount; ++i)
            closing[i] = Tags[i].closing ? find(QString::fromLatin1(Tags[i].closing)) : -1;
    }
    // Row index, EndIndex for "<EOF>", or -1.
    int find(QStringView s) const
    {
        const std::uint64_t key = pack(s);
        if (!key)
            return -1;
        auto it = std::lower_bound(keys.begin(), keys.end(), std::pair<std::uint64_t, int>{key, -1});
        return it != keys.end() && it->first == key ? it->second : -1;
    }
};

const Lookup &lookup()
{
    static const Lookup l;
    return l;
}

// For each line the tag it is (-1 for none), and for each memo tag the line of its closing tag.
// Each line is compared with the tags once, and the closing tags are found by one backward pass:
// so a well-formed file is scanned in linear time, and a tag whose closing tag never comes
// collects to the end of the buffer.
struct TagScan {
    std::vector<std::int8_t> tagAt;
    std::vector<int> closeAt;

    explicit TagScan(const LineBuffer &buffer) : tagAt(size_t(buffer.count())), closeAt(size_t(buffer.count()))
    {
        const int n = buffer.count();
        const Lookup &tags = lookup();
        for (int i = 0; i < n; ++i)
            tagAt[i] = std::int8_t(tags.find(buffer.view(i)));
        std::array<int, TagCount + 1> nextAt;
        nextAt.fill(n);
        for (int i = n - 1; i >= 0; --i) {
            const int t = tagAt[i];
            closeAt[i] = n;
            if (t < 0)
                continue;
            if (t < TagCount && Tags[t].kind == TagKind::Lines)
                closeAt[i] = nextAt[tags.closing[t]];
            nextAt[t] = i;
        }
    }
};

void appendValueLines(LineBuffer &buffer, const LineList &lines)
{
    qsizetype k = 0;
    while (k < lines.count() && !readsAsMarker(lines.at(k)))
        ++k;
    if (k == lines.count()) {
        buffer.append(lines);
        return;
    }
    buffer.append(lines.mid(0, k));
    for (; k < lines.count(); ++k)
        buffer.append(storedLine(lines.line(k)));
}

} // namespace

bool readsAsMarker(QStringView line)
{
    return lookup().find(line) >= 0 || line == QLatin1String(Header);
}

QString storedLine(const QString &line)
{
    return readsAsMarker(line) ? line + u' ' : line;
}

RestoredSize restoredSize(const LineBuffer &Save_memo)
{
    const int n = Save_memo.count();
    const TagScan scan(Save_memo);
    // Characters of the lines before each line, one more per line for its break.
    std::vector<qsizetype> before(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        before[i + 1] = before[i] + CharRefs::decodedLength(Save_memo.view(i)) + 1;
    // A memo receives every occurrence's lines; an edit keeps the last value only.
    RestoredSize size;
    std::array<qsizetype, FieldCount> editText{};
    for (int i = 0; i < n; ++i) {
        const int t = scan.tagAt[i];
        if (t < 0 || t == EndIndex)
            continue;
        const TagDef &def = Tags[t];
        switch (def.kind) {
        case TagKind::Line:
            editText[size_t(def.field)] = i + 1 < n ? CharRefs::decodedLength(Save_memo.view(i + 1)) : 0;
            break;
        case TagKind::Date: {
            const auto parts = splitDate(i + 1 < n ? CharRefs::decode(Save_memo.line(i + 1)) : QString());
            for (int p = 0; p < 3; ++p)
                editText[size_t(DateFields[p])] = CharRefs::decodedLength(parts[p]);
            break;
        }
        case TagKind::Lines:
            size.characters += before[scan.closeAt[i]] - before[i + 1];
            size.memoLines += scan.closeAt[i] - (i + 1);
            break;
        }
    }
    for (qsizetype length : editText)
        size.characters += length;
    for (int i = 0; i < n; ++i) {
        const QStringView line = Save_memo.view(i);
        size.textBytes += line.size();
        if (CharRefs::mayHoldReference(line))
            measureRuns(CharRefs::decode(line.toString()), size.longestRun, size.longestMarks);
        else
            measureRuns(line, size.longestRun, size.longestMarks);
    }
    return size;
}

bool holdsAnyTag(const LineBuffer &read)
{
    for (int i = 0; i < read.count(); ++i) {
        if (CVFormat::tagIndex(read.view(i)) >= 0)
            return true;
    }
    return false;
}

// A ".json" name, or a first visible character that opens a JSON object or array.
bool looksLikeJson(const QString &path, const LineBuffer &read)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
        return true;
    for (int i = 0; i < read.count(); ++i) {
        const QStringView line = read.view(i).trimmed();
        if (line.isEmpty())
            continue;
        const QChar first = line.front() == QChar(0xFEFF) && line.size() > 1 ? line[1] : line.front();
        return first == QLatin1Char('{') || first == QLatin1Char('[');
    }
    return false;
}

QString notCVText(const QString &path, bool json)
{
    QString text = QStringLiteral("\"%1\" is not a CV file: it holds none of the lines that mark a CV's parts. "
                                  "Please Try Again.")
                       .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    if (json)
        text += QStringLiteral(" A JSON Resume file is read with File > Import JSON Resume.");
    return text;
}

QString boundsRefusal(const RestoredSize &size)
{
    if (size.textBytes > Limits::MaxFileBytes)
        return Limits::openTooLargeText();
    if (size.characters > Limits::MaxFieldText || size.memoLines > Limits::MaxFieldLines)
        return Limits::openGrowsTooLargeText();
    if (size.longestRun > Limits::MaxUnbrokenRun || size.longestMarks > Limits::MaxCombiningRun)
        return Limits::openRunTooLongText();
    return {};
}

QString readBackRefusal(const QByteArray &fileBytes)
{
    if (fileBytes.size() > Limits::MaxReadBytes)
        return Limits::openTooLargeText();
    LineBuffer read;
    read.loadFromBytes(fileBytes);
    return boundsRefusal(restoredSize(read));
}

void measureRuns(QStringView text, qsizetype &longestRun, qsizetype &longestMarks)
{
    qsizetype run = 0, marks = 0;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        i += units;
        const bool breaks = QChar::isSpace(c) && c != 0x00A0 && c != 0x2007 && c != 0x202F;
        run = breaks ? 0 : run + 1;
        longestRun = std::max(longestRun, run);
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing;
        marks = mark ? marks + 1 : 0;
        longestMarks = std::max(longestMarks, marks);
    }
}

int tagIndex(QStringView text)
{
    const int i = lookup().find(text);
    return i == EndIndex ? -1 : i;
}

std::array<QString, 3> splitDate(const QString &line)
{
    // Each part runs to its separator, or to the end of the line when the separator is missing.
    std::array<QString, 3> parts;
    const qsizetype size = line.size();
    const QChar separators[3] = {u'-', u'-', u' '};
    qsizetype from = 0;
    for (int p = 0; p < 3 && from <= size; ++p) {
        qsizetype end = line.indexOf(separators[p], from);
        if (end < 0)
            end = size;
        // At most DatePartMax characters, a surrogate pair counted as one and never cut in two.
        qsizetype stop = from;
        for (int kept = 0; stop < end && kept < DatePartMax; ++kept)
            stop += line.at(stop).isHighSurrogate() && stop + 1 < end && line.at(stop + 1).isLowSurrogate() ? 2 : 1;
        parts[p] = line.mid(from, stop - from);
        from = end + 1;
    }
    return parts;
}

} // namespace CVFormat

using namespace CVFormat;

void StoreCV(const CVDocument &doc, LineBuffer &Save_memo)
{
    Save_memo.clear();
    Save_memo.append(QLatin1String(Header));
    for (const TagDef &t : Tags) {
        Save_memo.append(QLatin1String(t.tag));
        switch (t.kind) {
        case TagKind::Line:
            Save_memo.append(storedLine(doc.text(t.field)));
            break;
        case TagKind::Date:
            Save_memo.append(doc.text(DateFields[0]) + u'-' + doc.text(DateFields[1]) + u'-' +
                             doc.text(DateFields[2]) + u' ');
            break;
        case TagKind::Lines:
            appendValueLines(Save_memo, doc.lineList(t.field));
            break;
        }
    }
    Save_memo.append(QLatin1String(EndTag));
}

void RestoreCV(const LineBuffer &Save_memo, CVDocument &doc)
{
    const int n = Save_memo.count();
    const TagScan scan(Save_memo);
    const auto &tagAt = scan.tagAt;
    const auto &closeAt = scan.closeAt;

    // Every line in its own turn, the lines that a tag took as its value included.
    for (int i = 0; i < n; ++i) {
        const int t = tagAt[i];
        if (t < 0 || t == EndIndex)
            continue;
        const TagDef &def = Tags[t];
        switch (def.kind) {
        case TagKind::Line:
            doc.setText(def.field, CharRefs::decode(Save_memo.line(i + 1)));
            break;
        case TagKind::Date: {
            const auto parts = splitDate(CharRefs::decode(Save_memo.line(i + 1)));
            for (int p = 0; p < 3; ++p)
                doc.setText(DateFields[p], parts[p]);
            break;
        }
        case TagKind::Lines:
            // The lines are handed over whole; a document that can keep them shares their text.
            doc.appendLines(def.field, CharRefs::decode(Save_memo.lineList().mid(i + 1, closeAt[i] - (i + 1))));
            break;
        }
    }
}
