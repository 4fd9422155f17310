// What the import has no field for, named and counted.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// Only exactly 1 takes the singular; 0 reads as plural.
QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// Every value of the file that the import did not place, by its path.
void collectLeftovers(const QJsonValue &v, const QString &path, QList<Leftover> &out)
{
    // Recurses down to single values, building paths such as "work[0].name" that must match the
    // spelling in reading->used. It needs reading set, and importJson() passes the object as it
    // was before aliases and education order were changed, so the paths are those of the file.
    // Null values, empty objects and empty arrays add nothing.
    switch (v.type()) {
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Only the top-level key is skipped; a "$schema" deeper down is listed like other
            // values.
            if (path.isEmpty() && it.key() == QLatin1String("$schema"))
                continue; // the address of the schema the file follows
            collectLeftovers(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key(), out);
        }
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            collectLeftovers(a.at(i), QStringLiteral("%1[%2]").arg(path).arg(i), out);
        break;
    }
    case QJsonValue::String:
        if (!v.toString().isEmpty() && !reading->used.contains(path))
            out << Leftover{path, v.toString()};
        break;
    case QJsonValue::Double:
        if (!reading->used.contains(path))
            out << Leftover{path, numberAt(v, path)};
        break;
    case QJsonValue::Bool:
        if (!reading->used.contains(path))
            out << Leftover{path, v.toBool() ? QStringLiteral("true") : QStringLiteral("false")};
        break;
    default:
        break;
    }
}

// What was not imported, counted briefly: whole entries of the parts that have no field by their
// kind ("2 languages"), everything else as values.
QStringList leftoverParts(const QList<Leftover> &left)
{
    // For "languages[1].fluency" the whole match is "languages[1]" and the first capture
    // "languages". The anchor limits it to top-level arrays: "basics.profiles[0].url" does not
    // match.
    static const QRegularExpression entryPattern(QStringLiteral("^(\\w+)\\[(\\d+)\\]"));
    // The order here is the order in the notice, and entries below runs parallel to it by index.
    const struct {
        const char *array, *one, *many;
    } kinds[] = {{"education", "education entry", "education entries"},
                 {"references", "reference", "references"},
                 {"languages", "language", "languages"},
                 {"projects", "project", "projects"},
                 {"publications", "publication", "publications"},
                 {"certificates", "certificate", "certificates"}};
    // Entries of which something was placed are not whole.
    QSet<QString> touched;
    // With "education[0].area" placed, "education[0]" is touched, and what is left of it counts as
    // single values instead of an education entry.
    for (const QString &path : std::as_const(reading->used))
        if (const QRegularExpressionMatch m = entryPattern.match(path); m.hasMatch())
            touched.insert(m.captured(0));
    int titles = 0, pictures = 0, values = 0;
    // Sets, so that an entry with several values left over, such as "languages[1].language" and
    // "languages[1].fluency", counts once.
    std::vector<QSet<QString>> entries(std::size(kinds));
    for (const Leftover &l : left) {
        if (l.path == QLatin1String("basics.label")) {
            ++titles;
            continue;
        }
        if (l.path == QLatin1String("basics.image") || l.path == QLatin1String("basics.picture")) {
            ++pictures;
            continue;
        }
        const QRegularExpressionMatch m = entryPattern.match(l.path);
        bool whole = false;
        for (size_t k = 0; m.hasMatch() && k < std::size(kinds); ++k) {
            if (m.captured(1) == QLatin1String(kinds[k].array) && !touched.contains(m.captured(0))) {
                entries[k].insert(m.captured(0));
                whole = true;
            }
        }
        // Also reached by entries of arrays not in kinds, such as "work[3]", each of whose values
        // counts singly.
        if (!whole)
            ++values;
    }
    QStringList parts;
    if (titles)
        parts << counted(titles, "title", "titles");
    if (pictures)
        parts << counted(pictures, "picture", "pictures");
    for (size_t k = 0; k < std::size(kinds); ++k)
        if (!entries[k].isEmpty())
            parts << counted(entries[k].size(), kinds[k].one, kinds[k].many);
    // Must come last: "other" is right only when something was named before it, as in "2
    // languages, 3 other values" against a plain "3 values".
    if (values)
        parts << counted(values, parts.isEmpty() ? "value" : "other value", parts.isEmpty() ? "values" : "other values");
    return parts;
}

} // namespace JsonResume
