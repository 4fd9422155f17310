#include "document/linelist.h"

#include <algorithm>

LineList::LineList(const QStringList &lines) : m_texts(lines)
{
    m_lines.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_lines.push_back({0, lines.at(i).size(), i});
}

LineList LineList::splitAtLineFeeds(const QString &text)
{
    LineList list;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = size;
        list.appendSpan(text, start, end - start);
        start = end + 1;
    }
    return list;
}

QStringList LineList::toStringList() const
{
    QStringList result;
    result.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        result.append(line(i));
    return result;
}

QString LineList::join(QChar separator) const
{
    qsizetype size = std::max<qsizetype>(count() - 1, 0);
    for (const Span &s : m_lines)
        size += s.length;
    QString result;
    result.reserve(size);
    for (qsizetype i = 0; i < count(); ++i) {
        if (i > 0)
            result += separator;
        result += at(i);
    }
    return result;
}

void LineList::clear()
{
    m_texts.clear();
    m_lines.clear();
}

qsizetype LineList::appendText(const QString &text)
{
    m_texts.append(text);
    return m_texts.size() - 1;
}

void LineList::append(const QString &line)
{
    m_lines.push_back({0, line.size(), appendText(line)});
}

void LineList::append(const LineList &other)
{
    // Only the texts that the lines use come along, each run of lines of one text adding it once,
    // so a few lines sliced from a list of many texts cost no more than themselves. There is room
    // for all of them at once, the list still growing by doubling when lists are added one by one.
    const size_t old = m_lines.size();
    const size_t needed = old + other.m_lines.size();
    if (needed > m_lines.capacity())
        m_lines.reserve(std::max(needed, 2 * m_lines.capacity()));
    m_lines.resize(needed);
    Span *out = m_lines.data() + old;
    qsizetype from = -1, to = -1;
    for (const Span &s : other.m_lines) {
        if (s.text != from) {
            from = s.text;
            to = textIndex(other.m_texts.at(s.text));
        }
        *out++ = {s.start, s.length, to};
    }
}

LineList LineList::mid(qsizetype from, qsizetype n) const
{
    LineList part;
    from = std::clamp<qsizetype>(from, 0, count());
    n = std::clamp<qsizetype>(n, 0, count() - from);
    if (n == 0)
        return part;
    part.m_texts = m_texts;
    part.m_lines.assign(m_lines.begin() + from, m_lines.begin() + from + n);
    return part;
}

bool operator==(const LineList &a, const LineList &b)
{
    if (a.count() != b.count())
        return false;
    for (qsizetype i = 0; i < a.count(); ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}
