// What the user is told of an import.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

QString syntaxError(const QByteArray &json, const QJsonParseError &error)
{
    qsizetype offset = std::clamp<qsizetype>(error.offset, 0, json.size());
    // For these errors Qt's parser has already read the character at fault: step back onto it,
    // and onto the first byte of a character of several bytes.
    switch (error.error) {
    case QJsonParseError::IllegalValue:
    case QJsonParseError::MissingObject:
    case QJsonParseError::MissingNameSeparator:
    case QJsonParseError::MissingValueSeparator:
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
        if (offset > 0)
            --offset;
        while (offset > 0 && (json.at(offset) & 0xC0) == 0x80)
            --offset;
        break;
    default:
        break;
    }
    // lastIndexOf() searches from the end for a negative start.
    const qsizetype lineStart = offset > 0 ? json.lastIndexOf('\n', offset - 1) + 1 : 0;
    const int line = int(json.left(lineStart).count('\n')) + 1;
    const int column = int(QString::fromUtf8(json.mid(lineStart, offset - lineStart)).toUcs4().size()) + 1;
    return QStringLiteral("it is not JSON (%1 at line %2, column %3)").arg(error.errorString()).arg(line).arg(column);
}

QString tooLarge()
{
    return QStringLiteral("it is too large for a JSON Resume (over %1 MB)").arg(MaxJsonSize >> 20);
}

QString importErrorText(const QString &fileName, const QString &error)
{
    return QStringLiteral("The file \"%1\" cannot be imported: %2.").arg(fileName, error);
}

QString importFailureText(const QString &fileName, const ImportResult &result)
{
    return result.openRefusal ? result.error : importErrorText(fileName, result.error);
}

QString importNoticeText(const ImportResult &result)
{
    QStringList lines;
    if (!result.notImportedParts.isEmpty())
        lines << QStringLiteral("Not imported: ") + result.notImportedParts.join(QStringLiteral(", ")) + QLatin1Char('.');
    // A file may give thousands of keys twice: the first few tell what happened.
    constexpr qsizetype shownNotes = 10;
    lines += result.notes.mid(0, shownNotes);
    if (result.notes.size() > shownNotes)
        lines << QStringLiteral("%1 more keys are given twice, and their last values taken.")
                     .arg(result.notes.size() - shownNotes);
    if (result.charactersChanged)
        lines << QStringLiteral("Characters that the fields cannot hold were left out, and line separators became "
                                "line breaks.");
    // Each kind of shortening on a line of its own; the file keeps the whole dates.
    if (result.datesToMonth > 0)
        lines << QStringLiteral("Dates shown to the month: %1").arg(result.datesToMonth);
    if (result.datesToYear > 0)
        lines << QStringLiteral("Dates shown to the year: %1").arg(result.datesToYear);
    return lines.join(QLatin1Char('\n'));
}

QString importDetailsText(const ImportResult &result, qsizetype maxLines)
{
    QStringList lines;
    for (const Leftover &l : result.notImported) {
        if (maxLines >= 0 && lines.size() == maxLines) {
            const qsizetype more = result.notImported.size() - maxLines;
            lines << counted(more, "more value", "more values").prepend(QStringLiteral("and "));
            break;
        }
        QString text = l.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
        lines << l.path + QStringLiteral(": ") + text;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace JsonResume
