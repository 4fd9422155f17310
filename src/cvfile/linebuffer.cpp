#include "cvfile/linebuffer.h"

#include "document/charrefs.h"
#include "document/codec.h"

#include "safewrite/filewriter.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds the next CR or LF at or after a position, or the end. Bytes are searched with memchr, for
// each of the two from where its last hit lay; text goes character by character.
template <typename Char>
class LineEnds {
public:
    LineEnds(const Char *data, qsizetype size) : m_data(data), m_size(size) {}
    qsizetype next(qsizetype i)
    {
        if constexpr (std::is_same_v<Char, char>) {
            if (m_nextCR < i)
                m_nextCR = find('\r', i);
            if (m_nextLF < i)
                m_nextLF = find('\n', i);
            return std::min(m_nextCR, m_nextLF);
        } else {
            while (i < m_size && m_data[i] != Char('\r') && m_data[i] != Char('\n'))
                ++i;
            return i;
        }
    }

private:
    qsizetype find(char c, qsizetype i) const
    {
        if (i >= m_size)
            return m_size;
        const void *hit = std::memchr(m_data + i, c, size_t(m_size - i));
        return hit ? static_cast<const char *>(hit) - m_data : m_size;
    }
    const Char *m_data;
    qsizetype m_size;
    qsizetype m_nextCR = -1, m_nextLF = -1;
};

// How many LF bytes there are: one line each, at most one more after the last, so the room that
// the lines of a file need is known before they are read.
qsizetype lineFeeds(const QByteArray &bytes) { return std::count(bytes.begin(), bytes.end(), '\n'); }

// Calls line(start, length) for each line of the text, in order. Returns whether the text ended
// with a line break.
template <typename Char, typename Line>
bool forEachLine(const Char *data, qsizetype size, Line line)
{
    LineEnds<Char> ends(data, size);
    qsizetype start = 0;
    for (qsizetype i = ends.next(0); i < size; i = ends.next(i)) {
        const Char c = data[i];
        line(start, i - start);
        // CR LF is one line end; a lone CR and a lone LF are one each.
        i += (c == Char('\r') && i + 1 < size && data[i + 1] == Char('\n')) ? 2 : 1;
        start = i;
    }
    // A line end at the very end opens no further line.
    if (start < size)
        line(start, size - start);
    return start == size && size > 0;
}

// Encodes the lines, each followed by CR LF, in blocks handed to sink(data, size), which returns
// false to stop. Characters outside the code page are written as character references, and a
// reference is never cut between two blocks.
template <typename Sink>
bool writeLines(const LineList &lines, bool finalLineBreak, Sink sink)
{
    // A small text needs a block no larger than itself.
    qsizetype total = 0;
    for (qsizetype k = 0; k < lines.count() && total < LineBuffer::FileBlock; ++k)
        total += lines.at(k).size() + 2;
    const qsizetype Block = std::clamp<qsizetype>(total, CharRefs::MaxReference, LineBuffer::FileBlock);
    const std::unique_ptr<char[]> buffer(new char[Block]);
    char *const begin = buffer.get();
    char *p = begin;
    const auto flush = [&] {
        const bool ok = p == begin || sink(begin, p - begin);
        p = begin;
        return ok;
    };
    for (qsizetype k = 0; k < lines.count(); ++k) {
        QStringView rest = lines.at(k);
        while (!rest.isEmpty()) {
            p = CharRefs::encodeInto(p, begin + Block, rest);
            if (!rest.isEmpty() && !flush())
                return false;
        }
        if (k + 1 < lines.count() || finalLineBreak) {
            if (begin + Block - p < 2 && !flush())
                return false;
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    return flush();
}

} // namespace

QStringList LineBuffer::splitLines(const QString &text, bool *endedWithBreak)
{
    QStringList lines;
    const bool ended = forEachLine(reinterpret_cast<const char16_t *>(text.constData()), text.size(),
                                   [&](qsizetype start, qsizetype length) { lines.append(text.mid(start, length)); });
    if (endedWithBreak)
        *endedWithBreak = ended;
    return lines;
}

bool LineBuffer::loadFromBytes(const QByteArray &bytes)
{
    // Runs of ordinary lines are decoded together into one text that they share; a line as long
    // as LongLine or longer gets a text of its own, so that a field whose value it is can keep
    // that text without copying it out of the file's. Each byte is one character, so a line has
    // the same place in its text as in the bytes.
    constexpr qsizetype LongLine = 4096;
    const char *data = bytes.constData();
    LineList lines;
    lines.reserve(lineFeeds(bytes) + 1);
    std::vector<std::pair<qsizetype, qsizetype>> run; // lines not yet decoded: start, length
    const auto decodeRun = [&] {
        if (run.empty())
            return;
        const qsizetype from = run.front().first;
        const QString text = Win1252::decode(data + from, run.back().first + run.back().second - from);
        for (const auto &[start, length] : run)
            lines.appendSpan(text, start - from, length);
        run.clear();
    };
    const bool ended = forEachLine(data, bytes.size(), [&](qsizetype start, qsizetype length) {
        if (length < LongLine) {
            run.emplace_back(start, length);
            return;
        }
        decodeRun();
        lines.append(Win1252::decode(data + start, length));
    });
    decodeRun();
    m_lines = std::move(lines);
    return ended;
}

QByteArray LineBuffer::toBytes(bool finalLineBreak) const
{
    qsizetype size = 0;
    for (qsizetype k = 0; k < m_lines.count(); ++k)
        size += m_lines.at(k).size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    writeLines(m_lines, finalLineBreak, [&](const char *data, qsizetype n) {
        bytes.append(data, n);
        return true;
    });
    return bytes;
}

bool LineBuffer::LoadFromFile(const QString &path, qint64 maxBytes)
{
    // Only a regular file is read. A folder cannot be, and a FIFO or a device could keep the
    // program waiting for ever or never end, so it is not even opened; the file is opened without
    // waiting, and asked again once it is open, in case it was exchanged in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        raiseFileError<EFOpenError>("Cannot open file", path, qt_error_string(errno));
    const auto refuseKind = [&] {
        raiseFileError<EFOpenError>("Cannot open file", path,
                                    S_ISDIR(st.st_mode) ? QStringLiteral("It is a folder")
                                                        : QStringLiteral("It is not a regular file"));
    };
    if (!S_ISREG(st.st_mode))
        refuseKind();
    // This platform has no share modes to keep other programs from writing while the file is
    // read; the file is read whole at once, which keeps that window as short as it can be.
    const FileDescriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const int fd = file.get();
    if (fd < 0)
        raiseFileError<EFOpenError>("Cannot open file", path, qt_error_string(errno));
    if (::fstat(fd, &st) != 0)
        raiseFileError<EFOpenError>("Cannot read file", path, qt_error_string(errno));
    if (!S_ISREG(st.st_mode))
        refuseKind();
    const auto tooLarge = [&] {
        raiseFileError<EFileTooLarge>("Cannot open file", path,
                                      QStringLiteral("It is larger than %1 bytes").arg(maxBytes));
    };
    if (maxBytes >= 0 && st.st_size > maxBytes)
        tooLarge();

    // The size is a first guess: a file that grows while it is read is read to its end, within
    // the bound.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype read = 0;
    for (;;) {
        if (read == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + read, size_t(bytes.size() - read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            raiseFileError<EFOpenError>("Cannot read file", path, qt_error_string(errno));
        if (n == 0)
            break;
        read += n;
        if (maxBytes >= 0 && read > maxBytes)
            tooLarge();
    }
    bytes.truncate(read);
    return loadFromBytes(bytes);
}

void LineBuffer::SaveToFile(const QString &path) const { SaveToFile(path, true); }

void LineBuffer::SaveToFile(const QString &path, bool finalLineBreak, Links links) const
{
    writeFileSafely(path, links, [&](const ByteSink &sink) { return writeLines(m_lines, finalLineBreak, sink); });
}

void saveBytesToFile(const QString &path, const QByteArray &bytes)
{
    writeFileSafely(path, LineBuffer::Links::FollowOwn,
                    [&](const ByteSink &sink) { return sink(bytes.constData(), bytes.size()); });
}
