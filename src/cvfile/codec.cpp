#include "codec.h"

#include <algorithm>
#include <array>
#include <bit>

// SSE2 is part of every x86-64 processor; elsewhere the plain loops serve.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define RESMORA_SSE2
#endif

namespace {

// 0x80..0x9F: the only range where Windows-1252 differs from Latin-1. The five bytes the code
// page leaves unassigned stand for the C1 control of the same number, so that every byte
// round-trips.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = (b >= 0x80 && b < 0xA0) ? High[b - 0x80] : char16_t(b);
    return t;
}
constexpr std::array<char16_t, 256> DecodeTable = makeDecodeTable();

// For every UTF-16 code unit: its byte, or -1 when the code page cannot hold it. 128 KiB, built
// once at compile time, so encoding is one look-up per character.
struct EncodeTable {
    std::array<short, 0x10000> byte{};
    constexpr EncodeTable()
    {
        for (auto &b : byte)
            b = -1;
        for (int b = 0; b < 256; ++b)
            byte[DecodeTable[b]] = short(b);
    }
};
constexpr EncodeTable Encode;

} // namespace

namespace Win1252 {

QString decode(const char *data, qsizetype size)
{
    QString result(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
#ifdef RESMORA_SSE2
    // Outside 0x80..0x9F a byte is its own character: 16 bytes are widened at once, and the
    // table puts right those in that range.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i high = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        for (unsigned mask = unsigned(_mm_movemask_epi8(high)); mask; mask &= mask - 1) {
            const int k = std::countr_zero(mask);
            out[i + k] = DecodeTable[in[i + k]];
        }
    }
#endif
    for (; i < size; ++i)
        out[i] = DecodeTable[in[i]];
    return result;
}

QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

namespace {

#ifdef RESMORA_SSE2
// Encodes 16 characters into 16 bytes at dst. Those below U+0100 outside U+0080..U+009F are
// their own byte and go all at once; the table fixes up the others. False, with nothing written,
// when one of them is not in the code page.
inline bool encodeRun(const char16_t *src, char *dst)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 8));
    const auto other = [](__m128i v) {
        const __m128i wide = _mm_and_si128(v, _mm_set1_epi16(short(0xFF00)));
        const __m128i c1 = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFFE0))), _mm_set1_epi16(0x80));
        return _mm_or_si128(_mm_xor_si128(_mm_cmpeq_epi16(wide, _mm_setzero_si128()), _mm_set1_epi16(-1)), c1);
    };
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_packs_epi16(other(a), other(b))));
    if (!mask) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
        return true;
    }
    for (unsigned m = mask; m; m &= m - 1)
        if (Encode.byte[src[std::countr_zero(m)]] < 0)
            return false;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
    for (unsigned m = mask; m; m &= m - 1) {
        const int k = std::countr_zero(m);
        dst[k] = char(Encode.byte[src[k]]);
    }
    return true;
}
#else
inline bool encodeRun(const char16_t *src, char *dst)
{
    char16_t any = 0;
    for (int k = 0; k < 16; ++k)
        any |= src[k];
    if (any < 0x80) {
        for (int k = 0; k < 16; ++k)
            dst[k] = char(src[k]);
        return true;
    }
    for (int k = 0; k < 16; ++k)
        if (Encode.byte[src[k]] < 0)
            return false;
    for (int k = 0; k < 16; ++k)
        dst[k] = char(Encode.byte[src[k]]);
    return true;
}
#endif

} // namespace

char *encodeStorable(char *dst, QStringView text, qsizetype &consumed)
{
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    char *const begin = dst;
    constexpr qsizetype Run = 16;
    qsizetype i = 0;
    while (i < n) {
        if (i + Run <= n && encodeRun(src + i, dst)) {
            dst += Run;
            i += Run;
            continue;
        }
        // A short tail is encoded as the last full run of the text: every character so far took
        // one byte, so the run overlaps bytes already written, with the same values.
        if (i + Run > n && n >= Run && encodeRun(src + n - Run, begin + n - Run)) {
            consumed = n;
            return begin + n;
        }
        for (const qsizetype stop = std::min(n, i + Run); i < stop; ++i) {
            const short b = Encode.byte[src[i]];
            if (b < 0) {
                consumed = i;
                return dst;
            }
            *dst++ = char(b);
        }
    }
    consumed = n;
    return dst;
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

bool canStore(QChar c) { return Encode.byte[c.unicode()] >= 0; }

bool canStore(const QString &text)
{
    for (QChar c : text)
        if (Encode.byte[c.unicode()] < 0)
            return false;
    return true;
}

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
