#pragma once
// An ordered list of text lines that reads and writes whole 8-bit text files: the hidden buffers
// Save_memo and BuildCV_memo.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "document/linelist.h"
#include "safewrite/fileerrors.h"

class LineBuffer {
public:
    void clear() { m_lines.clear(); }
    void append(const QString &line) { m_lines.append(line); }
    void append(const QStringList &lines) { m_lines.append(LineList(lines)); }
    void append(const LineList &lines) { m_lines.append(lines); }
    int count() const { return int(m_lines.count()); }
    // The empty text for an index at or beyond the count.
    QString line(int i) const { return i >= 0 && i < m_lines.count() ? m_lines.line(i) : QString(); }
    // The line at an index below the count, without copying it.
    QStringView view(int i) const { return m_lines.at(i); }
    const LineList &lineList() const { return m_lines; }
    QStringList lines() const { return m_lines.toStringList(); }
    void setLines(const QStringList &lines) { m_lines = LineList(lines); }

    // Replaces the lines with those of the file. A line ends at CR LF, a lone CR or a lone LF; a
    // line end at the very end opens no further line. Returns whether the text ended with a line
    // break. Throws EFOpenError when the file cannot be opened or read, or is no regular file (a
    // folder, a FIFO or a device, which is never opened), and EFileTooLarge when it holds more
    // than maxBytes (no bound when negative).
    bool LoadFromFile(const QString &path, qint64 maxBytes = -1);

    // What writing does with a symbolic link in the file's place: follow it only when the
    // process's user owns it, as the kernel's protected_symlinks asks in shared folders, or
    // refuse any link.
    using Links = WriteLinks;
    // Writes every line followed by CR LF, characters outside the code page as character
    // references (charrefs.h), safely (see writeFileSafely): the old file stays as it
    // was unless the new one was written whole, and keeps its owner, group, permissions and hard
    // links. Throws EFCreateError when the file cannot be created or replaced (a read-only file,
    // a folder without write permission; EFLinkError for a link that is not followed) and
    // EWriteError for a later failure (a full disk).
    void SaveToFile(const QString &path) const;
    // As SaveToFile, but the last line gets CR LF only when finalLineBreak is set.
    void SaveToFile(const QString &path, bool finalLineBreak, Links links = Links::FollowOwn) const;

    // Text cut into lines by the rule of LoadFromFile.
    static QStringList splitLines(const QString &text, bool *endedWithBreak = nullptr);

    // Files are written in blocks of this many bytes.
    static constexpr qsizetype FileBlock = qsizetype(1) << 18;

    // The in-memory halves of LoadFromFile and SaveToFile: the lines of 8-bit file bytes, and the
    // bytes of the lines.
    bool loadFromBytes(const QByteArray &bytes);
    QByteArray toBytes(bool finalLineBreak = true) const;

private:
    // The file's text is decoded once; its lines are spans of it.
    LineList m_lines;
};

// Writes bytes to a file as SaveToFile writes lines: safely, with the same errors.
void saveBytesToFile(const QString &path, const QByteArray &bytes);
