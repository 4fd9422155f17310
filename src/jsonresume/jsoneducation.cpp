// Education entries put into the order of the fields, and keys read under their older names.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// Whether a study type names higher education: a degree, or a course at that level.
bool namesHigherEducation(const QString &studyType)
{
    static const QRegularExpression degree(
        QStringLiteral("\\b(bachelor|master|doctor|doctorate|ph\\.?\\s?d|d\\.?phil|m\\.?phil|b\\.?\\s?sc|m\\.?\\s?sc|"
                       "b\\.?a|m\\.?a|b\\.?eng|m\\.?eng|mba|llb|llm|b\\.?ed|m\\.?ed|degree|associate|hnd|hnc|"
                       "postgraduate|undergraduate|graduate|honours|hons|licence|licentiate|diplom)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return degree.match(studyType).hasMatch();
}

// An education entry's last date, for telling which is the later: its end, or for one still
// running its start, after every end.
QString lastDateOf(const QJsonObject &entry)
{
    const QString end = entry.value(QLatin1String("endDate")).toString();
    if (!end.isEmpty())
        return end;
    return entry.value(QLatin1String("startDate")).toString().isEmpty() ? QString() : QStringLiteral("~");
}

// The education entries put into the order of the fields: the higher-education entry first (one
// whose studyType names it, the later of several; else the first entry), then the first other
// entry whose studyType names no higher education. The others are left, and named as not imported.
// Entries that are not all objects stay as they are, for the shape error.
void orderEducation(QJsonObject &root)
{
    const QJsonArray all = root.value(QLatin1String("education")).toArray();
    if (all.isEmpty() || std::any_of(all.begin(), all.end(), [](const QJsonValue &v) { return !v.isObject(); }))
        return;
    const auto higher = [&](qsizetype i) {
        return namesHigherEducation(all.at(i).toObject().value(QLatin1String("studyType")).toString());
    };
    qsizetype first = -1;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (higher(i) && (first < 0 || lastDateOf(all.at(i).toObject()) > lastDateOf(all.at(first).toObject())))
            first = i;
    if (first < 0)
        first = 0;
    qsizetype second = -1;
    for (qsizetype i = 0; i < all.size() && second < 0; ++i)
        if (i != first && !higher(i))
            second = i;
    QJsonArray ordered{all.at(first)};
    if (second >= 0)
        ordered.append(all.at(second));
    root[QLatin1String("education")] = ordered;
    if (reading) {
        reading->origin.insert(QStringLiteral("education[0]"), QStringLiteral("education[%1]").arg(first));
        if (second >= 0)
            reading->origin.insert(QStringLiteral("education[1]"), QStringLiteral("education[%1]").arg(second));
    }
}

// Keys that résumés written for the schema before 1.0, or by hand, use for a key of the schema: read
// as that key where it has nothing.
void readAliases(QJsonObject &root)
{
    const auto alias = [](QJsonObject &o, const QString &where, const char *key, const char *other) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!o.contains(QLatin1String(other)) || !(absent(v) || (v.isString() && v.toString().isEmpty())))
            return;
        o[QLatin1String(key)] = o.value(QLatin1String(other));
        if (reading)
            reading->origin.insert(where + QLatin1Char('.') + QLatin1String(key),
                                   where + QLatin1Char('.') + QLatin1String(other));
    };
    if (root.value(QLatin1String("basics")).isObject()) {
        QJsonObject basics = root.value(QLatin1String("basics")).toObject();
        alias(basics, QStringLiteral("basics"), "url", "website");
        root[QLatin1String("basics")] = basics;
    }
    const struct {
        const char *array, *key, *other;
    } aliases[] = {{"work", "name", "company"},
                   {"work", "url", "website"},
                   {"volunteer", "organization", "company"},
                   {"volunteer", "url", "website"},
                   {"education", "score", "gpa"}};
    for (const auto &a : aliases) {
        if (!root.value(QLatin1String(a.array)).isArray())
            continue;
        QJsonArray entries = root.value(QLatin1String(a.array)).toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entries.at(i).isObject())
                continue;
            QJsonObject entry = entries.at(i).toObject();
            alias(entry, QStringLiteral("%1[%2]").arg(QLatin1String(a.array)).arg(i), a.key, a.other);
            entries[i] = entry;
        }
        root[QLatin1String(a.array)] = entries;
    }
}

} // namespace JsonResume
