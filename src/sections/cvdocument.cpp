/*
 * Holds a document in memory as one string per field, indexed by field id, with helpers that split
 * such text into lines and add lines to it.
 */
#include "cvdocument.h"

TCVState CVState = csInitial;

// A final line end closes its line and starts no new one: "a\n" gives one line.
QStringList hardLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList result = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        result.removeLast();
    return result;
}

// Adding "b" to "a" gives "a\nb\n".
void appendMemoLine(QString &text, const QString &line)
{
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += line;
    text += QLatin1Char('\n');
}

MemoryDocument::MemoryDocument() : m_texts(FieldCount) {}

QString MemoryDocument::text(FieldId id) const { return m_texts[static_cast<int>(id)]; }

QStringList MemoryDocument::lines(FieldId id) const { return hardLines(text(id)); }

void MemoryDocument::setText(FieldId id, const QString &text) { m_texts[static_cast<int>(id)] = text; }

void MemoryDocument::appendLine(FieldId id, const QString &line)
{
    appendMemoLine(m_texts[static_cast<int>(id)], line);
}

void MemoryDocument::clear(FieldId id) { m_texts[static_cast<int>(id)].clear(); }

bool MemoryDocument::isEmpty(FieldId id) const { return m_texts[static_cast<int>(id)].isEmpty(); }
