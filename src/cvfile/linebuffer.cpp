#include "linebuffer.h"

#include "codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

template <typename Char, typename Decode>
QStringList split(const Char *data, qsizetype size, bool *endedWithBreak, Decode decode)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const Char c = data[i];
        if (c != Char('\r') && c != Char('\n')) {
            ++i;
            continue;
        }
        lines.append(decode(data + start, i - start));
        // CR LF is one line end; a lone CR and a lone LF are one each.
        i += (c == Char('\r') && i + 1 < size && data[i + 1] == Char('\n')) ? 2 : 1;
        start = i;
    }
    // A line end at the very end opens no further line.
    const bool ended = start == size && size > 0;
    if (start < size)
        lines.append(decode(data + start, size - start));
    if (endedWithBreak)
        *endedWithBreak = ended;
    return lines;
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

} // namespace

QStringList LineBuffer::splitLines(const QString &text, bool *endedWithBreak)
{
    return split(reinterpret_cast<const char16_t *>(text.constData()), text.size(), endedWithBreak,
                 [](const char16_t *p, qsizetype n) { return QString(reinterpret_cast<const QChar *>(p), n); });
}

bool LineBuffer::loadFromBytes(const QByteArray &bytes)
{
    bool ended = false;
    m_lines = split(bytes.constData(), bytes.size(), &ended,
                    [](const char *p, qsizetype n) { return Win1252::decode(p, n); });
    return ended;
}

QByteArray LineBuffer::toBytes(bool finalLineBreak) const
{
    qsizetype size = 0;
    for (const QString &line : m_lines)
        size += line.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char *p = bytes.data();
    for (const QString &line : m_lines) {
        p = Win1252::encodeTo(p, line);
        *p++ = '\r';
        *p++ = '\n';
    }
    if (!finalLineBreak && !m_lines.isEmpty())
        p -= 2;
    bytes.truncate(p - bytes.constData());
    return bytes;
}

bool LineBuffer::LoadFromFile(const QString &path)
{
    // Other programs cannot be kept from writing the file on this platform; the whole file is read
    // at once, so the window in which a writer could interfere is one read call.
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
    const QByteArray bytes = toBytes(finalLineBreak);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        raise<EWriteError>("Cannot write file", path, reason);
    }
    if (!file.commit())
        raise<EWriteError>("Cannot write file", path, file.errorString());
}
