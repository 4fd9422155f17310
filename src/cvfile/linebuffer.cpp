#include "linebuffer.h"

#include "codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>
#include <memory>

// SSE2 is part of every x86-64 processor; elsewhere memchr serves.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define RESMORA_SSE2
#endif

namespace {

// Finds the next CR or LF at or after a position, or the end. Bytes are searched 16 at a time
// with SSE2 where the processor has it, with memchr elsewhere; text goes character by character.
template <typename Char>
class LineEnds {
public:
    LineEnds(const Char *data, qsizetype size) : m_data(data), m_size(size) {}
    qsizetype next(qsizetype i)
    {
        if constexpr (std::is_same_v<Char, char>) {
#ifdef RESMORA_SSE2
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i lf = _mm_set1_epi8('\n');
            for (; i + 16 <= m_size; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_data + i));
                const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
                if (hits)
                    return i + std::countr_zero(unsigned(hits));
            }
            while (i < m_size && m_data[i] != '\r' && m_data[i] != '\n')
                ++i;
            return i;
#else
            if (m_nextCR < i)
                m_nextCR = find('\r', i);
            if (m_nextLF < i)
                m_nextLF = find('\n', i);
            return std::min(m_nextCR, m_nextLF);
#endif
        } else {
            while (i < m_size && m_data[i] != Char('\r') && m_data[i] != Char('\n'))
                ++i;
            return i;
        }
    }

private:
    const Char *m_data;
    qsizetype m_size;
#ifndef RESMORA_SSE2
    qsizetype find(char c, qsizetype i) const
    {
        const void *hit = std::memchr(m_data + i, c, size_t(m_size - i));
        return hit ? static_cast<const char *>(hit) - m_data : m_size;
    }
    qsizetype m_nextCR = -1, m_nextLF = -1;
#endif
};

// How many LF bytes there are: one line each, at most one more after the last, so the room that
// the lines of a file need is known before they are read.
qsizetype lineFeeds(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype count = 0, i = 0;
#ifdef RESMORA_SSE2
    // Each byte of the sum counts the LFs in its column, for at most 255 blocks at a time.
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= size) {
        __m128i sum = _mm_setzero_si128();
        for (int blocks = 0; blocks < 255 && i + 16 <= size; ++blocks, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            sum = _mm_sub_epi8(sum, _mm_cmpeq_epi8(v, lf));
        }
        const __m128i total = _mm_sad_epu8(sum, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(total) + _mm_extract_epi16(total, 4);
    }
#endif
    for (; i < size; ++i)
        count += data[i] == '\n';
    return count;
}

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
// false to stop. A surrogate pair is never cut between two blocks.
template <typename Sink>
bool writeLines(const LineList &lines, bool finalLineBreak, Sink sink)
{
    // A small text needs a block no larger than itself.
    qsizetype total = 0;
    for (qsizetype k = 0; k < lines.count() && total < LineBuffer::FileBlock; ++k)
        total += lines.at(k).size() + 2;
    const qsizetype Block = std::clamp<qsizetype>(total, 2, LineBuffer::FileBlock);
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
            if (begin + Block - p < 2 && !flush())
                return false;
            qsizetype take = std::min<qsizetype>(begin + Block - p, rest.size());
            if (take < rest.size() && rest.at(take - 1).isHighSurrogate())
                --take;
            p = Win1252::encodeTo(p, rest.first(take));
            rest = rest.sliced(take);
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

QString fileMessage(const char *what, const QString &path, const QString &reason)
{
    QString message = QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), path);
    if (!reason.isEmpty())
        message += QStringLiteral(". ") + reason;
    return message;
}

template <typename E>
[[noreturn]] void raise(const char *what, const QString &path, const QString &reason = {})
{
    E e;
    e.Message = fileMessage(what, path, reason);
    throw e;
}

// Writes a file through write(file, reason), which returns false with a reason when it fails. The
// old file stays as it was unless the new one was written whole.
template <typename Write>
void saveSafely(const QString &path, Write write)
{
    if (path.isEmpty())
        raise<EFCreateError>("Cannot create file", path);
    // Renaming over a file succeeds on Linux whatever the file's own permissions, so the file that
    // the user protected is tested first. No write bit at all means read-only for everyone, root
    // included (root passes the access() test that isWritable() makes).
    const QFileInfo target(path);
    if (target.exists()) {
        // WriteUser is not a mode bit but the access() answer for this process, so it is left out.
        constexpr QFile::Permissions WriteBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        if (target.isDir())
            raise<EFCreateError>("Cannot create file", path, QStringLiteral("It is a folder"));
        if (!(target.permissions() & WriteBits) || !target.isWritable())
            raise<EFCreateError>("Cannot create file", path, QStringLiteral("The file is read-only"));
    }

    // The new text goes to a temporary file beside the target, which replaces the target only
    // once it is written whole; the target's permissions are carried over by QSaveFile.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        raise<EFCreateError>("Cannot create file", path, file.errorString());
    QString reason;
    bool written = write(file, reason);
    // QSaveFile::commit() does not notice when flushing its own buffer fails, so a short text
    // that did not reach the disk would still replace the old file: flush first.
    if (written && !file.flush()) {
        written = false;
        reason = file.errorString();
    }
    if (!written) {
        file.cancelWriting();
        raise<EWriteError>("Cannot write file", path, reason);
    }
    if (!file.commit())
        raise<EWriteError>("Cannot write file", path, file.errorString());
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

bool LineBuffer::LoadFromFile(const QString &path)
{
    // This platform has no share modes to keep other programs from writing while the file is
    // read; the file is read whole in one call, which keeps that window as short as it can be.
    if (QFileInfo(path).isDir())
        raise<EFOpenError>("Cannot open file", path, QStringLiteral("It is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raise<EFOpenError>("Cannot open file", path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        raise<EFOpenError>("Cannot read file", path, file.errorString());
    return loadFromBytes(bytes);
}

void LineBuffer::SaveToFile(const QString &path) const { SaveToFile(path, true); }

void LineBuffer::SaveToFile(const QString &path, bool finalLineBreak) const
{
    saveSafely(path, [&](QSaveFile &file, QString &reason) {
        return writeLines(m_lines, finalLineBreak, [&](const char *data, qsizetype n) {
            if (file.write(data, n) == n)
                return true;
            reason = file.errorString();
            return false;
        });
    });
}

void saveBytesToFile(const QString &path, const QByteArray &bytes)
{
    saveSafely(path, [&](QSaveFile &file, QString &reason) {
        if (file.write(bytes) == bytes.size())
            return true;
        reason = file.errorString();
        return false;
    });
}
