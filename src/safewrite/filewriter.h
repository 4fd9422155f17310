#pragma once
// The one routine that writes a whole file: CV files, the backup and the built CV.
#include "safewrite/fileerrors.h"

#include <QString>

#include <functional>

#include <unistd.h>

// Closes the descriptor when it goes, unless it was closed on purpose.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    // The result of close(), which reports late write errors on some file systems.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Raises E with the message: what the program tried, the path, and why it failed.
template <typename E>
[[noreturn]] void raiseFileError(const char *what, const QString &path, const QString &reason = {})
{
    E e;
    e.Message = QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), path);
    if (!reason.isEmpty())
        e.Message += QStringLiteral(". ") + reason;
    e.Reason = reason;
    throw e;
}

// Takes the bytes in order; returns false when they cannot be written.
using ByteSink = std::function<bool(const char *data, qsizetype size)>;
// Hands the file's bytes to the sink, in blocks; returns false when the sink refused one. It may
// be called twice (once to count the bytes), and gives the same bytes each time.
using ByteProducer = std::function<bool(const ByteSink &sink)>;

// Writes the file so that a failure never leaves it half written where the platform allows:
// - A link in the file's place is followed only when links is FollowOwn and the process's user
//   owns the link; otherwise EFLinkError.
// - A folder, a FIFO or a device in the file's place, and a file without write permission, are
//   refused (EFCreateError) before anything is written.
// - In a folder that others may write to (group or others have its write bit: /tmp, a shared
//   project folder), a file that is not the user's own, or that others may write, is never
//   written into nor handed back to them: a new file of the user's own, readable by the user
//   alone, takes its place. Where the folder does not allow that (a sticky folder keeps another
//   user's file from being replaced), it is refused before anything is written. A file made new
//   in such a folder is readable by the user alone as well.
// - A file is normally replaced: the bytes go to a new file beside it, readable by the user alone
//   (no more than the user's new-file mode, 0600 for the backup) until it is synced and renamed
//   over the old one; then it gets the old file's owner, group, permissions, ACL and extended
//   attributes. A failed write removes the new file, and the old one stays byte for byte. The new
//   file's name is recorded in the user's data folder until it is renamed or removed
//   (lefttemps.h), so that what a killed run left can be told from the user's own files.
// - A file with more than one hard link, in a folder that cannot be written (by its permission
//   bits, which bind root as well, or by the process's access), or whose owner or attributes a
//   new file could not be given (another user's file in a folder of their own), is written in
//   place so that the links, the folder and the file's owner stay as they are: the room for the
//   new bytes is reserved without growing the file, a copy of the old bytes waits in the user's
//   data folder until the new ones are whole (unfinishedwrites.h), and a failed write puts the
//   old bytes back.
// Throws EFCreateError when the file cannot be created or replaced and EWriteError when writing
// fails later. Once the new file has its name, whole and synced, the write is done: what fails
// after that (closing it, giving it the old file's permissions) is no failed write.
void writeFileSafely(const QString &path, WriteLinks links, const ByteProducer &produce);

// Tests end a run in the middle of a write, as a crash would at that moment: a hook set here is
// called once per write, when half of the first block is on disk (in place, or in the new file).
// The program itself sets none.
using MidWriteHook = void (*)();
void setMidWriteHook(MidWriteHook hook);
