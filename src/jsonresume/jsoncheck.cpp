#include "jsonresume/jsoncheck.h"

#include <QSet>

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

// An object or array being read: its key or index in the one around it, the keys it has had.
struct Frame {
    bool object;
    QString key;   // in an object around it
    int index = 0; // in an array around it, then of its own entries
    QSet<QString> keys;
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

// The path of key in the innermost frame: built only for the error, as a file may hold millions
// of objects.
QString pathOf(const std::vector<Frame> &stack, const QString &key)
{
    QString path;
    for (size_t i = 1; i <= stack.size(); ++i) {
        const Frame &outer = stack[i - 1];
        if (i == stack.size()) {
            path += path.isEmpty() ? key : QLatin1Char('.') + key;
        } else if (outer.object) {
            path += path.isEmpty() ? stack[i].key : QLatin1Char('.') + stack[i].key;
        } else {
            path += QStringLiteral("[%1]").arg(outer.index);
        }
    }
    return path;
}

} // namespace

QString duplicateKeyPath(const QByteArray &json)
{
    std::vector<Frame> stack;
    // In an object: the key of the value that comes next; true while a key is expected.
    QString key;
    bool expectKey = false;
    const qsizetype n = json.size();
    for (qsizetype i = 0; i < n;) {
        const char c = json[i];
        switch (c) {
        case '{':
        case '[':
            stack.push_back({c == '{', !stack.empty() && stack.back().object ? key : QString(), 0, {}});
            expectKey = c == '{';
            ++i;
            break;
        case '}':
        case ']':
            stack.pop_back();
            expectKey = false;
            ++i;
            break;
        case ',':
            if (!stack.empty()) {
                ++stack.back().index;
                expectKey = stack.back().object;
            }
            ++i;
            break;
        case '"': {
            ++i;
            if (!expectKey || stack.empty()) {
                // A value: passed over, its escapes with it.
                while (i < n && json[i] != '"')
                    i += json[i] == '\\' ? 2 : 1;
                ++i;
                break;
            }
            QString text = readString(json, i);
            {
                Frame &top = stack.back();
                if (top.keys.contains(text))
                    return pathOf(stack, text);
                top.keys.insert(text);
                key = std::move(text);
                expectKey = false;
            }
            break;
        }
        default:
            ++i;
            break;
        }
    }
    return {};
}

} // namespace JsonCheck
