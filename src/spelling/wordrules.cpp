#include "spelling/wordrules.h"

namespace {

bool isApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// A letter, or an apostrophe between two letters ("don't").
bool inWord(QStringView text, qsizetype i)
{
    if (isWordChar(text[i]))
        return true;
    return isApostrophe(text[i]) && i > 0 && i + 1 < text.size() && isWordChar(text[i - 1])
           && isWordChar(text[i + 1]);
}

// What joins the words of one token: hyphens and a full stop between letters.
bool isJoiner(QChar c) { return c == u'-' || c == u'\u2010' || c == u'.'; }

bool isAddress(QStringView chunk)
{
    if (chunk.contains(u'@') || chunk.contains(u"://") || chunk.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    // A bare domain ("resmora.org", "example.co.uk/cv"): labels joined by dots, the last a short
    // run of small letters.
    const qsizetype slash = chunk.indexOf(u'/');
    const QStringView host = slash < 0 ? chunk : chunk.first(slash);
    const qsizetype lastDot = host.lastIndexOf(u'.');
    if (lastDot <= 0)
        return false;
    const QStringView tld = host.sliced(lastDot + 1);
    if (tld.size() < 2 || tld.size() > 6)
        return false;
    for (QChar c : tld)
        if (c < u'a' || c > u'z')
            return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-'))
            return false;
    return !host.contains(u"..");
}

bool isChecked(QStringView word)
{
    // An acronym's plural ("KPIs", "APIs", "GCSEs") is left alone as the acronym is.
    if (word.size() >= 3 && word.back() == u's')
        word.chop(1);
    bool hasLower = false;
    for (QChar c : word) {
        if (c.isDigit() || c.isNumber())
            return false;
        hasLower = hasLower || c.isLower();
    }
    // All capitals is an acronym ("BSc" is not).
    return hasLower;
}

// Calls chunk(s, e) for each run of text between spaces, without the punctuation around it, that
// is not an e-mail or web address: where words to check may stand.
template <typename Chunk>
void forEachChunk(QStringView text, Chunk chunk)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        qsizetype end = i;
        while (end < n && !text[end].isSpace())
            ++end;
        qsizetype s = i, e = end;
        while (s < e && !isWordChar(text[s]))
            ++s;
        while (e > s && !isWordChar(text[e - 1]))
            --e;
        if (s < e && !isAddress(text.sliced(s, e - s)))
            chunk(s, e);
        i = end;
    }
}

// The words from position from to position to that are checked (not numbers nor acronyms).
QList<WordRange> checkedWords(QStringView text, qsizetype from, qsizetype to)
{
    QList<WordRange> words;
    for (qsizetype k = from; k < to;) {
        while (k < to && !inWord(text, k))
            ++k;
        const qsizetype start = k;
        while (k < to && inWord(text, k))
            ++k;
        if (k > start && isChecked(text.sliced(start, k - start)))
            words.append({start, k - start});
    }
    return words;
}

} // namespace

QList<WordToken> checkableTokens(QStringView text, qsizetype caret)
{
    QList<WordToken> tokens;
    const qsizetype n = text.size();
    forEachChunk(text, [&](qsizetype s, qsizetype e) {
        qsizetype j = s;
        while (j < e) {
            while (j < e && !inWord(text, j))
                ++j;
            const qsizetype start = j;
            while (j < e && (inWord(text, j) || (isJoiner(text[j]) && j + 1 < e && inWord(text, j + 1))))
                ++j;
            if (j == start)
                continue;
            WordToken token;
            token.whole = {start, j - start};
            token.fullStop = j < n && text[j] == u'.';
            const qsizetype last = j + (token.fullStop ? 1 : 0);
            if (caret >= start && caret <= last)
                continue;
            token.parts = checkedWords(text, start, j);
            if (!token.parts.isEmpty())
                tokens.append(token);
        }
    });
    return tokens;
}

bool sameWord(QStringView text, qsizetype a, qsizetype b)
{
    if (a > b)
        std::swap(a, b);
    if (a < 0 || b > text.size())
        return false;
    for (qsizetype i = a; i < b; ++i)
        if (!inWord(text, i))
            return false;
    return true;
}
