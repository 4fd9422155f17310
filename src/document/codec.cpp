#include "document/codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace {

// Qt reaches the code page through ICU, whose table keeps every byte: the five that the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the same number.
constexpr char CodePage[] = "windows-1252";

// 0x80..0x9F: the only range where Windows-1252 differs from Latin-1. Only canStore() uses it.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

// The characters of the code page outside Latin-1's printable ranges, sorted for a binary search.
constexpr std::array<char16_t, 32> SortedHigh = [] {
    std::array<char16_t, 32> sorted = High;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

// One converter each per thread: opening an ICU converter costs more than converting a line.
QStringDecoder &decoder()
{
    thread_local QStringDecoder d(CodePage, QStringConverter::Flag::Stateless);
    return d;
}

QStringEncoder &encoder()
{
    thread_local QStringEncoder e(CodePage, QStringConverter::Flag::Stateless);
    return e;
}

// The length of the longest start of text that the code page holds.
qsizetype storablePrefix(QStringView text)
{
    return std::find_if(text.begin(), text.end(), [](QChar c) { return !Win1252::canStore(c); }) - text.begin();
}

} // namespace

namespace Win1252 {

bool available()
{
    return QStringDecoder(CodePage).isValid() && QStringEncoder(CodePage).isValid();
}

QString decode(const char *data, qsizetype size)
{
    // One byte is one character, so the text has exactly as many characters as there are bytes.
    QString result(size, Qt::Uninitialized);
    const QChar *end = decoder().appendToBuffer(result.data(), QByteArrayView(data, size));
    result.truncate(end - result.constData());
    return result;
}

QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

char *encodeStorable(char *dst, QStringView text, qsizetype &consumed)
{
    consumed = storablePrefix(text);
    return consumed ? encoder().appendToBuffer(dst, text.first(consumed)) : dst;
}

char *encodeTo(char *dst, QStringView text)
{
    for (;;) {
        qsizetype used = 0;
        dst = encodeStorable(dst, text, used);
        if (used == text.size())
            return dst;
        // A character outside the code page is one "?", also when it takes two code units.
        *dst++ = '?';
        const bool pair = text.at(used).isHighSurrogate() && used + 1 < text.size() &&
                          text.at(used + 1).isLowSurrogate();
        text = text.sliced(used + (pair ? 2 : 1));
    }
}

void appendEncoded(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *end = encodeTo(out.data() + start, text);
    out.resize(end - out.constData());
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    appendEncoded(out, text);
    return out;
}

bool canStore(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u < 0x100))
        return true;
    return std::binary_search(SortedHigh.begin(), SortedHigh.end(), u);
}

bool canStore(const QString &text) { return storablePrefix(text) == text.size(); }

QString storable(const QString &text)
{
    if (canStore(text))
        return text;
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (canStore(c))
            result += c;
        else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i; // the pair is one character: drop both halves
    }
    return result;
}

} // namespace Win1252
