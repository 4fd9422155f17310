#include "document/charrefs.h"

#include "document/codec.h"

#include <QChar>

#include <cstdint>

namespace CharRefs {

namespace {

bool storable(char32_t c) { return c <= 0xFFFF && Win1252::canStore(QChar(char16_t(c))); }

char *writeReference(char *dst, char32_t c)
{
    char digits[8];
    int n = 0;
    do {
        digits[n++] = char('0' + c % 10);
        c /= 10;
    } while (c);
    *dst++ = '&';
    *dst++ = '#';
    while (n)
        *dst++ = digits[--n];
    *dst++ = ';';
    return dst;
}

// The character of a reference that the writer makes, starting at text[i], with its length; 0 when
// there is none there.
char32_t referenceAt(QStringView text, qsizetype i, qsizetype &length)
{
    const qsizetype n = text.size();
    if (i + 3 >= n || text[i] != u'&' || text[i + 1] != u'#')
        return 0;
    qsizetype k = i + 2;
    // No leading zero: only the one spelling that is written comes back, so reading and writing
    // again gives the same bytes.
    if (text[k] < u'1' || text[k] > u'9')
        return 0;
    char32_t c = 0;
    for (; k < n && text[k] >= u'0' && text[k] <= u'9'; ++k) {
        c = c * 10 + char32_t(text[k].unicode() - u'0');
        if (c > 0x10FFFF)
            return 0;
    }
    if (k >= n || text[k] != u';' || storable(c) || !keepable(c))
        return 0;
    length = k + 1 - i;
    return c;
}

} // namespace

bool keepable(char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return false;
    if (c == 0x2028 || c == 0x2029)
        return false;
    return QChar::category(c) != QChar::Other_Control;
}

char *encodeInto(char *dst, char *end, QStringView &text)
{
    while (!text.isEmpty() && dst < end) {
        const qsizetype take = std::min<qsizetype>(end - dst, text.size());
        qsizetype used = 0;
        dst = Win1252::encodeStorable(dst, text.first(take), used);
        text = text.sliced(used);
        if (used == take)
            continue;
        if (end - dst < MaxReference)
            break;
        // A character outside the code page: a surrogate pair is one code point.
        const QChar first = text.front();
        if (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) {
            dst = writeReference(dst, QChar::surrogateToUcs4(first, text[1]));
            text = text.sliced(2);
        } else if (first.isSurrogate()) {
            *dst++ = '?';
            text = text.sliced(1);
        } else {
            dst = writeReference(dst, first.unicode());
            text = text.sliced(1);
        }
    }
    return dst;
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    qsizetype size = 0;
    while (!text.isEmpty()) {
        // Each code unit takes a byte at least; a reference takes MaxReference at most.
        out.resize(size + text.size() + MaxReference);
        size = encodeInto(out.data() + size, out.data() + out.size(), text) - out.constData();
    }
    out.resize(size);
    return out;
}

bool mayHoldReference(QStringView text)
{
    // A search for one character is the fast one; most text holds no "&" at all.
    for (qsizetype i = text.indexOf(u'&'); i >= 0; i = text.indexOf(u'&', i + 1))
        if (i + 1 < text.size() && text[i + 1] == u'#')
            return true;
    return false;
}

QString decode(const QString &text)
{
    if (!mayHoldReference(text))
        return text;
    QString result;
    const qsizetype n = text.size();
    qsizetype copied = 0;
    for (qsizetype i = text.indexOf(u'&'); i >= 0 && i < n; i = text.indexOf(u'&', i + 1)) {
        qsizetype length = 0;
        const char32_t c = referenceAt(text, i, length);
        if (!c)
            continue;
        if (result.isEmpty())
            result.reserve(n);
        result += QStringView(text).sliced(copied, i - copied);
        result += QStringView(QChar::fromUcs4(c));
        copied = i + length;
        i = copied - 1;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).sliced(copied);
    return result;
}

qsizetype decodedLength(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; ++count) {
        qsizetype length = 0;
        if (text[i] == u'&' && referenceAt(text, i, length))
            i += length;
        else if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            i += 2;
        else
            ++i;
    }
    return count;
}

qsizetype encodedSize(QStringView text)
{
    qsizetype bytes = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate();
        if (Win1252::canStore(c) || (c.isSurrogate() && !pair)) {
            ++bytes; // the byte, or "?" for an unpaired surrogate
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        bytes += 3; // "&#" and ";"
        for (; code; code /= 10)
            ++bytes;
    }
    return bytes;
}

LineList decode(const LineList &lines)
{
    // Lines read from one file lie one after another in its text, with at most a line end between
    // them: one search covers a whole run of them.
    const qsizetype n = lines.count();
    qsizetype first = 0;
    while (first < n) {
        const char16_t *from = lines.at(first).utf16();
        const char16_t *to = from + lines.at(first).size();
        qsizetype next = first + 1;
        for (; next < n; ++next) {
            const QStringView line = lines.at(next);
            const auto gap = std::uintptr_t(line.utf16()) - std::uintptr_t(to);
            if (gap > 2 * sizeof(char16_t))
                break;
            to = line.utf16() + line.size();
        }
        if (mayHoldReference(QStringView(from, to)))
            break;
        first = next;
    }
    if (first == n)
        return lines;
    LineList result = lines.mid(0, first);
    for (qsizetype i = first; i < n; ++i) {
        if (mayHoldReference(lines.at(i)))
            result.append(decode(lines.line(i)));
        else
            result.append(lines.mid(i, 1));
    }
    return result;
}

} // namespace CharRefs
