// Values looked up in a JSON Resume being imported, and which of them the import has placed.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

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
QString textOf(const QJsonValue &v, const QString &where, bool peek)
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
QJsonValue valueAt(const QJsonObject &root, const std::vector<Step> &steps, size_t count, int index)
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

} // namespace JsonResume
