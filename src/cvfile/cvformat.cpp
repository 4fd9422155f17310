#include "cvfile/cvformat.h"

#include "cvfile/bounds.h"
#include "document/charrefs.h"

#include <QDir>
#include <QMutex>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace CVFormat {



namespace {

// Tags are 4 or 5 ASCII characters, so each packs into one integer: a line is looked up with one
// binary search, and most lines are rejected by their length alone.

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
    const FileFormat &format;
    int tagCount;
    int endIndex; // the end tag, known to the reader only as a closing tag
    std::vector<std::pair<std::uint64_t, int>> keys;
    std::vector<int> closing; // index of each Lines row's closing tag
    explicit Lookup(const FileFormat &f)
        : format(f), tagCount(int(f.tags.size())), endIndex(tagCount), keys(f.tags.size() + 1), closing(f.tags.size())
    {
        for (int i = 0; i < tagCount; ++i)
            keys[i] = {pack(QString::fromLatin1(f.tags[i].tag)), i};
        keys[tagCount] = {pack(QString::fromLatin1(f.endTag)), endIndex};
        std::sort(keys.begin(), keys.end());
        for (int i = 0; i < tagCount; ++i)
            closing[i] = f.tags[i].closing ? find(QString::fromLatin1(f.tags[i].closing)) : -1;
    }
    // Row index, endIndex for the end tag, or -1.
    int find(QStringView s) const
    {
        const std::uint64_t key = pack(s);
        if (!key)
            return -1;
        auto it = std::lower_bound(keys.begin(), keys.end(), std::pair<std::uint64_t, int>{key, -1});
        return it != keys.end() && it->first == key ? it->second : -1;
    }
};

// One lookup for each kind's file, made when it is first asked for.
const Lookup &lookup(const DocumentKind &kind)
{
    thread_local const FileFormat *lastFormat = nullptr;
    thread_local const Lookup *last = nullptr;
    if (lastFormat == &kind.file)
        return *last;
    static QMutex mutex;
    static std::map<const FileFormat *, std::unique_ptr<Lookup>> made;
    const QMutexLocker locker(&mutex);
    std::unique_ptr<Lookup> &l = made[&kind.file];
    if (!l)
        l = std::make_unique<Lookup>(kind.file);
    lastFormat = &kind.file;
    last = l.get();
    return *l;
}

// For each line the tag it is (-1 for none), and for each memo tag the line of its closing tag.
// Each line is compared with the tags once, and the closing tags are found by one backward pass:
// so a well-formed file is scanned in linear time, and a tag whose closing tag never comes
// collects to the end of the buffer.
struct TagScan {
    std::vector<std::int16_t> tagAt;
    std::vector<int> closeAt;

    const Lookup &tags;

    TagScan(const LineBuffer &buffer, const DocumentKind &kind)
        : tagAt(size_t(buffer.count())), closeAt(size_t(buffer.count())), tags(lookup(kind))
    {
        const int n = buffer.count();
        for (int i = 0; i < n; ++i)
            tagAt[i] = std::int16_t(tags.find(buffer.view(i)));
        std::vector<int> nextAt(size_t(tags.tagCount) + 1, n);
        for (int i = n - 1; i >= 0; --i) {
            const int t = tagAt[i];
            closeAt[i] = n;
            if (t < 0)
                continue;
            if (t < tags.tagCount && tags.format.tags[t].kind == TagKind::Lines)
                closeAt[i] = nextAt[tags.closing[t]];
            nextAt[t] = i;
        }
    }
};

void appendValueLines(LineBuffer &buffer, const LineList &lines, const DocumentKind &kind)
{
    qsizetype k = 0;
    while (k < lines.count() && !readsAsMarker(lines.at(k), kind))
        ++k;
    if (k == lines.count()) {
        buffer.append(lines);
        return;
    }
    buffer.append(lines.mid(0, k));
    for (; k < lines.count(); ++k)
        buffer.append(storedLine(lines.line(k), kind));
}

} // namespace

bool readsAsMarker(QStringView line, const DocumentKind &kind)
{
    return lookup(kind).find(line) >= 0 || line == QLatin1String(kind.file.header);
}

QString storedLine(const QString &line, const DocumentKind &kind)
{
    return readsAsMarker(line, kind) ? line + u' ' : line;
}

RestoredSize restoredSize(const LineBuffer &Save_memo, const DocumentKind &kind)
{
    const int n = Save_memo.count();
    const TagScan scan(Save_memo, kind);
    // Characters of the lines before each line, one more per line for its break.
    std::vector<qsizetype> before(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        before[i + 1] = before[i] + CharRefs::decodedLength(Save_memo.view(i)) + 1;
    // A memo receives every occurrence's lines; an edit keeps the last value only.
    RestoredSize size;
    std::vector<qsizetype> editText(size_t(kind.fieldCount()));
    for (int i = 0; i < n; ++i) {
        const int t = scan.tagAt[i];
        if (t < 0 || t == scan.tags.endIndex)
            continue;
        const TagDef &def = kind.file.tags[t];
        switch (def.kind) {
        case TagKind::Line:
            editText[size_t(def.field)] = i + 1 < n ? CharRefs::decodedLength(Save_memo.view(i + 1)) : 0;
            break;
        case TagKind::Date: {
            const auto parts = splitDate(i + 1 < n ? CharRefs::decode(Save_memo.line(i + 1)) : QString());
            for (int p = 0; p < 3; ++p)
                editText[size_t((*kind.dateParts)[p])] = CharRefs::decodedLength(parts[p]);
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

bool holdsAnyTag(const LineBuffer &read, const DocumentKind &kind)
{
    for (int i = 0; i < read.count(); ++i) {
        if (CVFormat::tagIndex(read.view(i), kind) >= 0)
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

QString readBackRefusal(const QByteArray &fileBytes, const DocumentKind &kind)
{
    if (fileBytes.size() > Limits::MaxReadBytes)
        return Limits::openTooLargeText();
    LineBuffer read;
    read.loadFromBytes(fileBytes);
    return boundsRefusal(restoredSize(read, kind));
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

int tagIndex(QStringView text, const DocumentKind &kind)
{
    const Lookup &tags = lookup(kind);
    const int i = tags.find(text);
    return i == tags.endIndex ? -1 : i;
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
    const DocumentKind &kind = doc.kind();
    Save_memo.clear();
    Save_memo.append(QLatin1String(kind.file.header));
    for (const TagDef &t : kind.file.tags) {
        Save_memo.append(QLatin1String(t.tag));
        switch (t.kind) {
        case TagKind::Line:
            Save_memo.append(storedLine(doc.text(t.field), kind));
            break;
        case TagKind::Date: {
            const std::array<FieldId, 3> &date = *kind.dateParts;
            Save_memo.append(doc.text(date[0]) + u'-' + doc.text(date[1]) + u'-' + doc.text(date[2]) + u' ');
            break;
        }
        case TagKind::Lines:
            appendValueLines(Save_memo, doc.lineList(t.field), kind);
            break;
        }
    }
    Save_memo.append(QLatin1String(kind.file.endTag));
}

void RestoreCV(const LineBuffer &Save_memo, CVDocument &doc)
{
    const DocumentKind &kind = doc.kind();
    const int n = Save_memo.count();
    const TagScan scan(Save_memo, kind);
    const auto &tagAt = scan.tagAt;
    const auto &closeAt = scan.closeAt;

    // Every line in its own turn, the lines that a tag took as its value included.
    for (int i = 0; i < n; ++i) {
        const int t = tagAt[i];
        if (t < 0 || t == scan.tags.endIndex)
            continue;
        const TagDef &def = kind.file.tags[t];
        switch (def.kind) {
        case TagKind::Line:
            doc.setText(def.field, CharRefs::decode(Save_memo.line(i + 1)));
            break;
        case TagKind::Date: {
            const auto parts = splitDate(CharRefs::decode(Save_memo.line(i + 1)));
            for (int p = 0; p < 3; ++p)
                doc.setText((*kind.dateParts)[p], parts[p]);
            break;
        }
        case TagKind::Lines:
            // The lines are handed over whole; a document that can keep them shares their text.
            doc.appendLines(def.field, CharRefs::decode(Save_memo.lineList().mid(i + 1, closeAt[i] - (i + 1))));
            break;
        }
    }
}
