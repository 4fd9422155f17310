#pragma once
// An ordered list of text lines whose characters stay where they are: each line is a span of a
// text that the list shares, so reading a file of many lines, handing a memo's lines from the file
// to the document and back again, and slicing a list cost no allocation per line.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class LineList {
public:
    LineList() = default;
    explicit LineList(const QStringList &lines);

    // The lines of text, cut at every "\n" (a final "\n" opens no further line); the lines share
    // the text.
    static LineList splitAtLineFeeds(const QString &text);

    qsizetype count() const { return qsizetype(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    // Valid while this list, or another that shares its texts, holds the text.
    QStringView at(qsizetype i) const
    {
        const Span &s = m_lines[size_t(i)];
        return QStringView(m_texts.at(s.text).constData() + s.start, s.length);
    }
    // A line that is its whole text is handed out shared, not copied.
    QString line(qsizetype i) const
    {
        const Span &s = m_lines[size_t(i)];
        const QString &text = m_texts.at(s.text);
        return s.start == 0 && s.length == text.size() ? text : at(i).toString();
    }
    QStringList toStringList() const;
    QString join(QChar separator) const;

    void clear();
    void reserve(qsizetype lines) { m_lines.reserve(size_t(lines)); }
    void append(const QString &line);
    // Adds the lines of other at the end; their texts are shared, not copied.
    void append(const LineList &other);
    // Adds a line that is the part of text from start, length characters long. Lines added this
    // way from the same text in a row share it.
    void appendSpan(const QString &text, qsizetype start, qsizetype length)
    {
        m_lines.push_back({start, length, textIndex(text)});
    }
    // n lines from the line at from; they share this list's texts.
    LineList mid(qsizetype from, qsizetype n) const;

    friend bool operator==(const LineList &a, const LineList &b);

private:
    struct Span {
        qsizetype start;
        qsizetype length;
        qsizetype text; // index in m_texts
    };
    qsizetype textIndex(const QString &text)
    {
        // Spans of one text added in a row share its entry: compare the data, not the characters.
        if (!m_texts.isEmpty() && m_texts.constLast().constData() == text.constData() &&
            m_texts.constLast().size() == text.size())
            return m_texts.size() - 1;
        return appendText(text);
    }
    qsizetype appendText(const QString &text);

    QList<QString> m_texts;
    std::vector<Span> m_lines;
};
