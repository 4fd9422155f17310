/*
 * Keeps a document's field texts in memory and converts between a text, its lines and its
 * paragraphs. setText() cuts a memo into lines plus a flag for its final break, and text() puts
 * the two together again; an edit stays one string, which hardLines() cuts on demand.
 * joinWrappedLines() works on plain lists of lines, and emptyFieldsLine() words a list of names
 * such as emptyFieldNames() collects.
 */
#include "document/cvdocument.h"

QStringList hardLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList result = text.split(QLatin1Char('\n'));
    // Without this, "a\nb\n" would give a third, empty line after "a" and "b"; "\n" alone still
    // gives one empty line.
    if (text.endsWith(QLatin1Char('\n')))
        result.removeLast();
    return result;
}

void appendMemoLine(QString &text, const QString &line)
{
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += line;
    text += QLatin1Char('\n');
}

// The kind is kept by address, so it must outlive the document; a FieldId used later must be below
// fieldCount(), as it is the index into m_fields.
MemoryDocument::MemoryDocument(const DocumentKind &kind) : m_kind(&kind), m_fields(size_t(kind.fieldCount())) {}

QString MemoryDocument::text(FieldId id) const
{
    const Text &f = m_fields[static_cast<int>(id)];
    if (!isMemo(id))
        return f.text;
    QString text = f.lines.join(QLatin1Char('\n'));
    if (f.finalBreak)
        text += QLatin1Char('\n');
    return text;
}

QStringList MemoryDocument::lines(FieldId id) const
{
    return isMemo(id) ? m_fields[static_cast<int>(id)].lines.toStringList() : hardLines(text(id));
}

LineList MemoryDocument::lineList(FieldId id) const
{
    return isMemo(id) ? m_fields[static_cast<int>(id)].lines : LineList(hardLines(text(id)));
}

void MemoryDocument::setText(FieldId id, const QString &text)
{
    Text &f = m_fields[static_cast<int>(id)];
    if (isMemo(id)) {
        f.lines = LineList::splitAtLineFeeds(text);
        // The lines alone cannot tell "a" from "a\n", so the break is noted here and text() adds
        // it back.
        f.finalBreak = text.endsWith(QLatin1Char('\n'));
    } else {
        f.text = text;
    }
}

void MemoryDocument::appendLine(FieldId id, const QString &line)
{
    Text &f = m_fields[static_cast<int>(id)];
    if (!isMemo(id)) {
        appendMemoLine(f.text, line);
        return;
    }
    f.lines.append(line);
    f.finalBreak = true;
}

void MemoryDocument::appendLines(FieldId id, const LineList &lines)
{
    if (!isMemo(id)) {
        CVDocument::appendLines(id, lines);
        return;
    }
    // Adding nothing must not set finalBreak, or "a" would turn into "a\n".
    if (lines.isEmpty())
        return;
    Text &f = m_fields[static_cast<int>(id)];
    f.lines.append(lines);
    f.finalBreak = true;
}

void MemoryDocument::clear(FieldId id)
{
    // Resetting the whole entry also drops finalBreak; left set, it would make text() return "\n"
    // for a memo without lines.
    m_fields[static_cast<int>(id)] = Text();
}

bool MemoryDocument::isEmpty(FieldId id) const
{
    const Text &f = m_fields[static_cast<int>(id)];
    return isMemo(id) ? f.lines.isEmpty() : f.text.isEmpty();
}

namespace {
// The line without the spaces a wrap left at its end.
qsizetype visibleLength(const QString &line)
{
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1) == QLatin1Char(' '))
        --n;
    return n;
}

bool endsInWordHyphen(const QString &line)
{
    // The size test keeps at(size - 2) in range, so a lone "-" is no word hyphen.
    return line.size() >= 2 && line.back() == QLatin1Char('-') && line.at(line.size() - 2).isLetter();
}

QString firstWord(const QString &line)
{
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    return space < 0 ? line : line.left(space);
}
} // namespace

QStringList joinWrappedLines(const QStringList &lines, const FilledBox &filledBox)
{
    qsizetype widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, visibleLength(line));
    // Without the box, only lines that show a wrap at a space somewhere are taken for a box's
    // lines, and counting characters stands in for its width. Text typed or imported as it
    // stands, and paragraphs already joined, are left as they are.
    bool wrapped = false;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        wrapped = wrapped || lines.at(i).endsWith(QLatin1Char(' '));
    // For "He is a well-", "known cook of ", "pies" the longest visible line is 13; 13 + 5 for
    // "known" exceeds it, so the hyphen counts as a wrap and one paragraph results.
    const FilledBox filled = filledBox ? filledBox : [widest, wrapped](const QString &line, const QString &next) {
        return wrapped && line.size() + firstWord(next).size() > widest;
    };
    QStringList paragraphs;
    bool open = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // No separator is added: a line wrapped at a space still ends in it, and a hyphen joins
        // directly.
        if (open)
            paragraphs.last() += line;
        else
            paragraphs << line;
        const QString next = lines.value(i + 1);
        open = i + 1 < lines.size()
               && (line.endsWith(QLatin1Char(' '))
                   || (endsInWordHyphen(line) && !next.isEmpty() && next.front().isLetter() && filled(line, next)));
        // The spaces a paragraph ends with are the box's, as a wrap left them, never the reader's.
        if (!open)
            paragraphs.last().truncate(visibleLength(paragraphs.last()));
    }
    return paragraphs;
}

QStringList emptyFieldNames(const CVDocument &document, Section section)
{
    QStringList names;
    const DocumentKind &kind = document.kind();
    for (FieldId id : kind.sectionFields(section))
        if (document.isEmpty(id))
            names << accessibleNameOf(kind.field(id));
    return names;
}

QString emptyFieldsLine(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    // "Full Name" and "Phone No." give "Empty fields: Full Name, Phone No.".
    return (names.size() == 1 ? QStringLiteral("Empty field: ") : QStringLiteral("Empty fields: "))
           + names.join(QStringLiteral(", "));
}
