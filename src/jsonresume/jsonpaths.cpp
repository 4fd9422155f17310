// Paths in a JSON Resume ("work[2..].name"), and values placed at them.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// Turns path texts into steps and back into text, and writes values into a JSON tree where the
// steps lead. stepsOf() parses a path at its first use and keeps the result; put() takes such
// steps and rebuilds the tree through placed(), which recurses once for each step. "work[0].name"
// gives two steps: work with index 0, and name with index -1.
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
    // Keyed by the pointer, not the characters, so a path must outlive the map unchanged, as a
    // string literal does. Later insertions leave references already returned valid.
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
        // An onwards step shows its first index only: "work[2..]" becomes "work[2]".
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

// --- writing --------------------------------------------------------------------------------------

// node with value placed under steps[i..]; missing objects and array entries are made, empty ones.
QJsonValue placed(const QJsonValue &node, const std::vector<Step> &steps, size_t i, int index,
                  const std::optional<QJsonValue> &value)
{
    // Without a value, an object already here is kept; anything else becomes an empty object.
    if (i == steps.size())
        return value ? *value : (node.isObject() ? node : QJsonValue(QJsonObject()));
    const Step &s = steps[i];
    QJsonObject object = node.toObject();
    // For an onwards step the caller's index is absolute, not added to s.index.
    const int at = s.onwards ? index : s.index;
    if (at < 0) {
        object[s.key] = placed(object.value(s.key), steps, i + 1, index, value);
    } else {
        QJsonArray array = object.value(s.key).toArray();
        // Entry 2 of an empty array needs three appended objects, 0 to 2.
        while (array.size() <= at)
            array.append(QJsonObject());
        array[at] = placed(array.at(at), steps, i + 1, index, value);
        // array is a copy, so the change is lost unless stored back.
        object[s.key] = array;
    }
    return object;
}

void put(QJsonObject &root, const std::vector<Step> &steps, const QJsonValue &value, int index)
{
    root = placed(root, steps, 0, index, value).toObject();
}

void putAsTyped(QJsonObject &root, const char *key, const QString &text)
{
    QJsonObject meta = root.value(QLatin1String("meta")).toObject();
    QJsonObject asTyped = meta.value(AsTypedKey).toObject();
    asTyped[QLatin1String(key)] = text;
    // Copies again: stored back from the innermost outwards, keeping the other keys of meta.
    meta[AsTypedKey] = asTyped;
    root[QLatin1String("meta")] = meta;
}

} // namespace JsonResume
