// Labelled lines read: objects of an array imported as a memo's entries.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// A text as one line: its line breaks become spaces, trailing spaces go (a memo line ending in a
// space runs on into the next).
QString oneLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return withoutTrailingSpaces(t);
}

QString typedDatesOf(const QJsonObject &root, const QString &where)
{
    const QJsonObject meta = objectOf(root.value(QLatin1String("meta")), QStringLiteral("meta"));
    const QJsonObject asTyped = objectOf(meta.value(AsTypedKey), QStringLiteral("meta.") + AsTypedKey);
    const QString datesWhere = QStringLiteral("meta.%1.%2").arg(AsTypedKey, TypedDatesKey);
    const QJsonObject dates = objectOf(asTyped.value(TypedDatesKey), datesWhere);
    return textOf(dates.value(where), datesWhere + QLatin1Char('.') + where);
}

// The labelled lines of one entry's keys, in the order of the form's labels.
QStringList labelledLines(const EntryForm &form, const QJsonObject &entry, const QString &where,
                          const QJsonObject &root, const std::vector<const EntryForm *> &forms)
{
    QStringList lines;
    const auto line = [&](const Label &l, const QString &text) {
        const QString t = oneLine(text);
        if (!t.isEmpty())
            lines << labelPrefix(l.label) + t;
    };
    for (const Label &l : form.labels) {
        const QString keyWhere = where + QLatin1Char('.') + QLatin1String(l.key ? l.key : "");
        switch (l.kind) {
        case Kind::Text:
        case Kind::Url: line(l, textIfAny(entry.value(QLatin1String(l.key)), keyWhere)); break;
        case Kind::Lines:
            for (const char *key : {l.key, l.alsoKey}) {
                if (!key)
                    continue;
                const QString k = where + QLatin1Char('.') + QLatin1String(key);
                const QStringList parts = hardLines(withLineFeeds(checkedText(textIfAny(entry.value(QLatin1String(key)), k))));
                // Blank lines between the paragraphs of a labelled text stay, as the label alone;
                // those before the first and after the last are no part of it.
                qsizetype firstText = 0, lastText = parts.size() - 1;
                while (firstText < parts.size() && oneLine(parts[firstText]).isEmpty())
                    ++firstText;
                while (lastText >= 0 && oneLine(parts[lastText]).isEmpty())
                    --lastText;
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    const QString &part = parts[i];
                    // In a job memo the summary is the plain lines, unless a line would read as
                    // labelled or as a list's item.
                    const QString t = oneLine(part);
                    QStringList items;
                    if (!form.heading && !readsAsLabelled(t, forms) && !listItems(t, &items))
                        lines << t; // an empty one too: the summary's empty lines are the memo's
                    else if (t.isEmpty() && i > firstText && i < lastText)
                        lines << labelPrefix(l.label).trimmed();
                    else
                        line(l, part);
                }
            }
            break;
        case Kind::Each: {
            const QJsonArray items = checkedArray(arrayOf(entry.value(QLatin1String(l.key)), keyWhere));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString text = oneLine(textOf(items.at(i), QStringLiteral("%1[%2]").arg(keyWhere).arg(i)));
                // In a job memo a highlight is a list's item, as the looks print it.
                if (!form.heading)
                    lines << (text.isEmpty() ? text : QStringLiteral("- ") + text);
                else
                    line(l, text);
            }
            break;
        }
        case Kind::Keywords: {
            const QJsonArray items = checkedArray(arrayOf(entry.value(QLatin1String(l.key)), keyWhere));
            // Empty keywords among others keep their places, or the export would give another list.
            QStringList words;
            bool any = false;
            for (qsizetype i = 0; i < items.size(); ++i) {
                words << oneLine(textOf(items.at(i), QStringLiteral("%1[%2]").arg(keyWhere).arg(i)));
                any = any || !words.back().isEmpty();
            }
            if (any)
                line(l, words.join(QStringLiteral(", ")));
            break;
        }
        case Kind::Dates:
        case Kind::Date: {
            const QStringList keys = l.kind == Kind::Dates ? QStringList{"startDate", "endDate"} : QStringList{l.key};
            const QString typed = typedDatesOf(root, where);
            QStringList values;
            for (const QString &key : keys)
                values << textOf(entry.value(key), where + QLatin1Char('.') + key);
            if (!typed.isEmpty()) {
                line(l, typed);
            } else {
                for (const QString &value : values)
                    noteShortened(value, true);
                line(l, l.kind == Kind::Dates ? fullDatesText(values[0], values[1]) : fullSideText(values[0]));
            }
            break;
        }
        }
    }
    return lines;
}

// A memo of labelled lines read from its arrays.
QStringList importForms(const Place &place, const QJsonObject &root)
{
    const std::vector<const EntryForm *> forms = formsOf(place);
    QStringList lines;
    for (const EntryForm *form : forms) {
        const QString arrayWhere = QLatin1String(form->array);
        const QJsonArray entries = checkedArray(arrayOf(root.value(arrayWhere), arrayWhere));
        const int last = form->heading ? int(entries.size()) - 1 : form->first;
        for (int j = form->first; j <= last && j < entries.size(); ++j) {
            const QString where = QStringLiteral("%1[%2]").arg(arrayWhere).arg(j);
            const QJsonValue value = entries.at(j);
            QString heading;
            QStringList fields;
            if (value.isString()) {
                heading = oneLine(textOf(value, where));
            } else {
                const QJsonObject entry = objectOf(value, where);
                if (form->heading)
                    heading = oneLine(textOf(entry.value(QLatin1String(form->heading)),
                                             where + QLatin1Char('.') + QLatin1String(form->heading)));
                fields = labelledLines(*form, entry, where, root, forms);
            }
            if (!form->heading) {
                lines += fields;
                continue;
            }
            if (!heading.isEmpty()) {
                if (form->plain && !readsAsLabelled(heading, forms))
                    lines << heading;
                else
                    lines << labelPrefix(form->headingLabel) + heading;
            } else if (fields.isEmpty() && form->plain) {
                lines << QString(); // an empty entry is an empty line
            }
            lines += fields;
        }
    }
    return lines;
}

} // namespace JsonResume
