#include "filewriter.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText(int error) { return qt_error_string(error); }

// Writes all of the block at the offset, or at the file's position when the offset is negative.
bool writeAll(int fd, const char *data, qsizetype size, qint64 *offset, int *error)
{
    while (size > 0) {
        const ssize_t n = *offset >= 0 ? ::pwrite(fd, data, size_t(size), off_t(*offset))
                                       : ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        if (*offset >= 0)
            *offset += n;
    }
    return true;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Where the link leads: a relative target is taken from the link's own folder.
QByteArray linkTarget(const QByteArray &link, const QString &path)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (n < 0)
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(errno));
    target.truncate(n);
    if (!target.startsWith('/'))
        target = folderOf(link) + '/' + target;
    return target;
}

// Whether the folder can take a new entry. No write bit at all means no for everyone, root
// included, as for a read-only file.
bool folderWritable(const QByteArray &folder)
{
    struct stat st {};
    return ::stat(folder.constData(), &st) == 0 && (st.st_mode & 0222) && ::access(folder.constData(), W_OK) == 0;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void writeInPlace(const QByteArray &target, const QString &path, const ByteProducer &produce)
{
    const FileDescriptor fd(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        raiseFileError<EFCreateError>("Cannot create file", path, QStringLiteral("It is not a regular file"));

    qint64 size = 0;
    produce([&](const char *, qsizetype n) {
        size += n;
        return true;
    });
    // The room beyond the old bytes is taken before any of them is overwritten, so a full disk
    // leaves the file as it was. Only the part past the old end is asked for: no implementation
    // may touch the old bytes to reserve it.
    const qint64 oldSize = st.st_size;
    if (size > oldSize) {
        const int error = ::posix_fallocate(fd.get(), off_t(oldSize), off_t(size - oldSize));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            (void)::ftruncate(fd.get(), off_t(oldSize));
            raiseFileError<EWriteError>("Cannot write file", path, errnoText(error));
        }
    }
    qint64 offset = 0;
    int error = 0;
    if (!produce([&](const char *data, qsizetype n) { return writeAll(fd.get(), data, n, &offset, &error); }))
        raiseFileError<EWriteError>("Cannot write file", path, errnoText(error));
    if (::ftruncate(fd.get(), off_t(size)) != 0 || ::fsync(fd.get()) != 0)
        raiseFileError<EWriteError>("Cannot write file", path, errnoText(errno));
}

void replace(const QByteArray &target, const struct stat *old, const QString &path, const ByteProducer &produce)
{
    // The new file is a hidden sibling of the target, so that the rename stays in one folder.
    const QByteArray folder = folderOf(target);
    QByteArray temp = folder + "/." + target.mid(target.lastIndexOf('/') + 1) + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(errno));

    const auto fail = [&](int error) {
        ::unlink(temp.constData());
        raiseFileError<EWriteError>("Cannot write file", path, errnoText(error));
    };
    qint64 offset = -1;
    int error = 0;
    if (!produce([&](const char *data, qsizetype n) { return writeAll(fd.get(), data, n, &offset, &error); }))
        fail(error);
    // The owner first: changing it clears the set-user and set-group bits that the mode brings.
    // Where the process may not give the file its old owner, it keeps at least the group if it can.
    if (old) {
        if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
            (void)::fchown(fd.get(), uid_t(-1), old->st_gid);
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0)
            fail(errno);
    } else if (::fchmod(fd.get(), newFileMode()) != 0) {
        fail(errno);
    }
    if (::fsync(fd.get()) != 0)
        fail(errno);
    if (!fd.close())
        fail(errno);
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temp.constData());
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(renameError));
    }
}

} // namespace

void writeFileSafely(const QString &path, LineBuffer::Links links, const ByteProducer &produce)
{
    if (path.isEmpty())
        raiseFileError<EFCreateError>("Cannot create file", path);

    // Follow the links to the file that is meant, as far as they may be followed.
    QByteArray target = QFile::encodeName(path);
    struct stat st {};
    bool exists = false;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.constData(), &st) != 0) {
            if (errno != ENOENT)
                raiseFileError<EFCreateError>("Cannot create file", path, errnoText(errno));
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            break;
        }
        if (links == LineBuffer::Links::Refuse)
            raiseFileError<EFLinkError>("Cannot create file", path, QStringLiteral("It is a symbolic link"));
        if (st.st_uid != ::geteuid())
            raiseFileError<EFLinkError>("Cannot create file", path,
                                        QStringLiteral("It is a symbolic link that belongs to another user"));
        if (hops == 40)
            raiseFileError<EFCreateError>("Cannot create file", path, errnoText(ELOOP));
        target = linkTarget(target, path);
    }

    if (exists) {
        if (S_ISDIR(st.st_mode))
            raiseFileError<EFCreateError>("Cannot create file", path, QStringLiteral("It is a folder"));
        if (!S_ISREG(st.st_mode))
            raiseFileError<EFCreateError>("Cannot create file", path, QStringLiteral("It is not a regular file"));
        // Renaming over a file succeeds whatever the file's own permissions, so the file that the
        // user protected is tested first. No write bit at all means read-only for everyone, root
        // included (root passes the access() test).
        if (!(st.st_mode & 0222) || ::access(target.constData(), W_OK) != 0)
            raiseFileError<EFCreateError>("Cannot create file", path, QStringLiteral("The file is read-only"));
        if (st.st_nlink > 1 || !folderWritable(folderOf(target))) {
            writeInPlace(target, path, produce);
            return;
        }
    }
    replace(target, exists ? &st : nullptr, path, produce);
}
