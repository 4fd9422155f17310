// A memo's lines as JSON texts and lists, and texts read back as the lines a field keeps.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

QStringList memoLines(const CVDocument &doc, FieldId id)
{
    // The paragraphs the user typed, not the memo's wrapped lines: JSON readers wrap text
    // themselves, and the export does not then depend on the memo's width and font.
    return doc.paragraphs(id);
}

// The entries of a memo that becomes a list. A memo line that ends in a space is a wrapped part of
// a paragraph, as the CV file keeps the memo's displayed lines: it runs on into the next line, and
// an entry ends with the first line that does not end in a space. The entry's trailing spaces go.
QStringList listEntries(const QStringList &lines)
{
    QStringList entries;
    QString entry;
    bool open = false;
    for (const QString &line : lines) {
        entry += line;
        open = true;
        if (!line.endsWith(QLatin1Char(' '))) {
            entries << entry;
            entry.clear();
            open = false;
        }
    }
    if (open)
        entries << entry;
    for (QString &e : entries) {
        qsizetype n = e.size();
        while (n > 0 && e.at(n - 1) == QLatin1Char(' '))
            --n;
        e.truncate(n);
    }
    return entries;
}

// A memo's lines as one string that hardLines() gives back: joined by "\n", with one more "\n"
// when the last line is empty.
QString memoText(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

QStringList itemsOf(const QString &text)
{
    QStringList items;
    for (const QString &item : text.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

QString itemsText(const QStringList &items)
{
    return items.join(QStringLiteral(", "));
}

// --- reading --------------------------------------------------------------------------------------

QStringList textsOf(const QJsonArray &array, const QString &where)
{
    QStringList texts;
    for (int i = 0; i < array.size(); ++i)
        texts << textOf(array.at(i), QStringLiteral("%1[%2]").arg(where).arg(i));
    return texts;
}

QString asTypedText(const QJsonObject &root, const char *key)
{
    const QJsonObject meta = objectOf(root.value(QLatin1String("meta")), QStringLiteral("meta"));
    const QJsonObject asTyped = objectOf(meta.value(AsTypedKey), QStringLiteral("meta.") + AsTypedKey);
    return textOf(asTyped.value(QLatin1String(key)), QStringLiteral("meta.%1.%2").arg(AsTypedKey, QLatin1String(key)));
}

// A text with its line ends, whichever kind, as "\n".
QString withLineFeeds(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Lines that may hold line breaks of their own, cut there: a memo line holds none.
QStringList cutAtBreaks(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines)
        result += withLineFeeds(line).split(QLatin1Char('\n'));
    return result;
}

// --- what a field keeps ---------------------------------------------------------------------------

// The lines with what no field can keep taken out, as the fields' paste filter takes it out: a line
// or paragraph separator breaks the line, other control characters but Tab and unpaired
// surrogates are dropped. changed is set when anything was.
QStringList keptLines(const QStringList &lines, bool &changed)
{
    QStringList result;
    for (const QString &line : lines) {
        QString kept;
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = line.at(i);
            if (c.isHighSurrogate() && i + 1 < n && line.at(i + 1).isLowSurrogate()) {
                kept += c;
                kept += line.at(++i);
            } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
                result << kept;
                kept.clear();
                changed = true;
            } else if (c.isSurrogate() || (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))) {
                changed = true;
            } else {
                kept += c;
            }
        }
        result << kept;
    }
    return result;
}

} // namespace JsonResume
