#include "jsonresume/jsoncheck.h"

#include <QJsonDocument>

#include <cstring>

#include <vector>

namespace JsonCheck {

QString encodingProblem(const QByteArray &bytes)
{
    // JSON text begins with an ASCII character, so the zero bytes among the first four tell the
    // encoding, with or without a byte order mark.
    const auto zero = [&](qsizetype i) { return i < bytes.size() && bytes[i] == 0; };
    const bool utf32 = bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || (zero(0) && zero(1)) ||
                       (!zero(0) && zero(1) && zero(2) && zero(3));
    if (utf32)
        return QStringLiteral("it is UTF-32 text, and JSON Resume files are UTF-8");
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") || zero(0) || zero(1))
        return QStringLiteral("it is UTF-16 text, and JSON Resume files are UTF-8");
    return {};
}

QString nulPosition(const QByteArray &bytes)
{
    const qsizetype at = bytes.indexOf('\0');
    if (at < 0)
        return {};
    const qsizetype lineStart = at > 0 ? bytes.lastIndexOf('\n', at - 1) + 1 : 0;
    const qsizetype line = bytes.first(lineStart).count('\n') + 1;
    const qsizetype column = QString::fromUtf8(bytes.mid(lineStart, at - lineStart)).toUcs4().size() + 1;
    return QStringLiteral("at line %1, column %2").arg(line).arg(column);
}

QByteArray withByteOrderMarksEscaped(const QByteArray &bytes)
{
    if (!bytes.contains("\xEF\xBB\xBF"))
        return bytes;
    QByteArray out = bytes;
    out.replace("\xEF\xBB\xBF", "\\uFEFF");
    return out;
}

namespace {

// An object or array being read: in an object the key of the value being read, where that value
// began, and where each key's value was written; in an array the index of the entry being read.
struct Frame {
    bool object;
    QString key;
    int index = 0;
    qsizetype valueStart = 0;
    QHash<QString, std::pair<qsizetype, qsizetype>> spans;
};

// The string that starts after the quote at i, its escapes turned back; i ends after the closing
// quote.
QString readString(const QByteArray &json, qsizetype &i)
{
    QString text;
    qsizetype run = i;
    const qsizetype n = json.size();
    while (i < n && json[i] != '"') {
        if (json[i] != '\\') {
            ++i;
            continue;
        }
        text += QString::fromUtf8(json.mid(run, i - run));
        const char e = i + 1 < n ? json[i + 1] : '"';
        if (e == 'u') {
            text += QChar(char16_t(json.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            const char *from = "\"\\/bfnrt";
            const char *to = "\"\\/\b\f\n\r\t";
            const char *p = std::strchr(from, e);
            text += QLatin1Char(p ? to[p - from] : e);
            i += 2;
        }
        run = i;
    }
    text += QString::fromUtf8(json.mid(run, i - run));
    ++i;
    return text;
}

// The path of the value being read in the innermost frame: built only where it is kept, as a file
// may hold millions of values.
QString pathOf(const std::vector<Frame> &stack)
{
    QString path;
    for (const Frame &f : stack) {
        if (f.object)
            path += path.isEmpty() ? f.key : QLatin1Char('.') + f.key;
        else
            path += QStringLiteral("[%1]").arg(f.index);
    }
    return path;
}

// Two values written differently may be the same JSON ("a" and "\u0061", spaces): small ones are
// compared as parsed.
bool sameValue(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return true;
    constexpr qsizetype small = 4096;
    if (a.size() > small || b.size() > small)
        return false;
    const QJsonDocument da = QJsonDocument::fromJson('[' + a + ']');
    const QJsonDocument db = QJsonDocument::fromJson('[' + b + ']');
    return !da.isNull() && da == db;
}

// A number text as its sign, its digits without leading or trailing zeros, and the power of ten of
// its first digit: equal for texts that mean the same number.
QString canonicalNumber(const QString &text)
{
    QString digits;
    bool negative = false;
    qsizetype pointAt = -1, i = 0, exponent = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.')
            pointAt = digits.size();
        else if (c.isDigit())
            digits += c;
        else if (c == u'e' || c == u'E') {
            exponent = text.mid(i + 1).toLongLong();
            break;
        } else
            return text; // not a number: as it stands
    }
    if (pointAt < 0)
        pointAt = digits.size();
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == u'0')
        ++lead;
    if (lead == digits.size())
        return QStringLiteral("0");
    qsizetype end = digits.size();
    while (digits[end - 1] == u'0')
        --end;
    const qsizetype power = pointAt - lead - 1 + exponent;
    return (negative ? QStringLiteral("-") : QString()) + digits.mid(lead, end - lead) + QLatin1Char('e') +
           QString::number(power);
}

} // namespace

bool sameNumber(const QString &a, const QString &b)
{
    return canonicalNumber(a) == canonicalNumber(b);
}

Scan scan(const QByteArray &json)
{
    Scan result;
    std::vector<Frame> stack;
    bool expectKey = false;
    const qsizetype n = json.size();
    // A value of the innermost object ended at end: a key given before is a duplicate.
    const auto valueEnded = [&](qsizetype end) {
        if (stack.empty() || !stack.back().object)
            return;
        Frame &top = stack.back();
        const std::pair<qsizetype, qsizetype> span{top.valueStart, end};
        auto it = top.spans.find(top.key);
        if (it == top.spans.end()) {
            top.spans.insert(top.key, span);
            return;
        }
        Duplicate d;
        d.path = pathOf(stack);
        d.earlier = json.mid(it->first, it->second - it->first).trimmed();
        d.later = json.mid(span.first, span.second - span.first).trimmed();
        d.differ = !sameValue(d.earlier, d.later);
        result.duplicates.push_back(std::move(d));
        *it = span;
    };
    const auto valueStarts = [&](qsizetype at) {
        if (!stack.empty() && stack.back().object)
            stack.back().valueStart = at;
    };
    for (qsizetype i = 0; i < n;) {
        const char c = json[i];
        switch (c) {
        case '{':
        case '[':
            valueStarts(i);
            stack.push_back({c == '{', QString(), 0, 0, {}});
            expectKey = c == '{';
            ++i;
            break;
        case '}':
        case ']':
            stack.pop_back();
            expectKey = false;
            ++i;
            valueEnded(i);
            break;
        case ',':
            if (!stack.empty()) {
                ++stack.back().index;
                expectKey = stack.back().object;
            }
            ++i;
            break;
        case '"': {
            if (expectKey && !stack.empty()) {
                ++i;
                stack.back().key = readString(json, i);
                expectKey = false;
                break;
            }
            // A value: passed over, its escapes with it.
            valueStarts(i);
            ++i;
            while (i < n && json[i] != '"')
                i += json[i] == '\\' ? 2 : 1;
            ++i;
            valueEnded(i);
            break;
        }
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                valueStarts(i);
                const qsizetype from = i;
                int digits = 0;
                bool exponent = false;
                while (i < n && std::strchr("+-0123456789.eE", json[i]) && json[i] != '\0') {
                    digits += json[i] >= '0' && json[i] <= '9';
                    exponent = exponent || json[i] == 'e' || json[i] == 'E';
                    ++i;
                }
                // A double keeps 15 significant digits whatever they are.
                if (digits > 15 || exponent)
                    result.numbers.insert(pathOf(stack), json.mid(from, i - from));
                valueEnded(i);
            } else if (c == 't' || c == 'f' || c == 'n') {
                valueStarts(i);
                while (i < n && json[i] >= 'a' && json[i] <= 'z')
                    ++i;
                valueEnded(i);
            } else {
                ++i;
            }
            break;
        }
    }
    return result;
}

} // namespace JsonCheck
