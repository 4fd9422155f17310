#include "safewrite/filewriter.h"

#include "safewrite/lefttemps.h"
#include "safewrite/unfinishedwrites.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

// Reads the whole file from its start; false when it cannot.
bool readAll(int fd, qint64 size, QByteArray &bytes)
{
    bytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

MidWriteHook midWriteHook = nullptr;

// Writes the first block in two halves, with the hook between them, when a test set one.
bool writeFirstBlock(int fd, const char *data, qsizetype n, qint64 *offset, int *error)
{
    if (!midWriteHook || n < 2)
        return writeAll(fd, data, n, offset, error);
    if (!writeAll(fd, data, n / 2, offset, error))
        return false;
    (void)::fsync(fd);
    midWriteHook();
    return writeAll(fd, data + n / 2, n - n / 2, offset, error);
}

void writeInPlace(const QByteArray &target, const struct stat &checked, const QString &path, const ByteProducer &produce)
{
    const FileDescriptor fd(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        raiseFileError<EFCreateError>("Cannot create file", path, QStringLiteral("It is not a regular file"));
    // The file that the rules were checked on, not one put in its place since.
    if (st.st_dev != checked.st_dev || st.st_ino != checked.st_ino || st.st_uid != checked.st_uid)
        raiseFileError<EFCreateError>("Cannot create file", path, QStringLiteral("It was replaced while it was written"));

    qint64 size = 0;
    produce([&](const char *, qsizetype n) {
        size += n;
        return true;
    });
    const qint64 oldSize = st.st_size;
    // The old bytes are read first: a failed write puts them back, and until the new bytes are
    // whole a copy of them waits in the user's own data folder, which the next start offers back
    // should this run end in the middle.
    QByteArray old;
    if (!readAll(fd.get(), oldSize, old))
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(errno ? errno : EIO));
    const UnfinishedWrites::Copy kept = UnfinishedWrites::keep(
        QFile::decodeName(target), old, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    const auto restore = [&](int error) {
        // Back to the old bytes, the old length and the old time of change; the copy goes only
        // once they are whole.
        qint64 at = 0;
        int ignored = 0;
        if (writeAll(fd.get(), old.constData(), old.size(), &at, &ignored) && ::ftruncate(fd.get(), off_t(oldSize)) == 0 &&
            ::fsync(fd.get()) == 0) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
            (void)::futimens(fd.get(), times);
            UnfinishedWrites::drop(kept);
        }
        raiseFileError<EWriteError>("Cannot write file", path, errnoText(error));
    };
    // The room beyond the old bytes is taken before any of them is overwritten, so a full disk
    // leaves the file as it was; it is taken without growing the file. Where the file system
    // cannot reserve room, a full disk is met while writing, and the old bytes go back.
    if (size > oldSize) {
        if (::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, off_t(oldSize), off_t(size - oldSize)) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS) {
            const int error = errno;
            UnfinishedWrites::drop(kept);
            raiseFileError<EWriteError>("Cannot write file", path, errnoText(error));
        }
    }
    qint64 offset = 0;
    int error = 0;
    bool first = true;
    if (!produce([&](const char *data, qsizetype n) {
            const bool wasFirst = std::exchange(first, false);
            return wasFirst ? writeFirstBlock(fd.get(), data, n, &offset, &error)
                            : writeAll(fd.get(), data, n, &offset, &error);
        }))
        restore(error);
    if (::ftruncate(fd.get(), off_t(size)) != 0 || ::fsync(fd.get()) != 0)
        restore(errno);
    UnfinishedWrites::drop(kept);
}

// The extended attributes of the file at fd, ACL entries included (system.posix_acl_access is
// one), as name and value.
QList<std::pair<QByteArray, QByteArray>> attributesOf(int fd)
{
    QList<std::pair<QByteArray, QByteArray>> result;
    QByteArray names(4096, Qt::Uninitialized);
    ssize_t n = ::flistxattr(fd, names.data(), size_t(names.size()));
    if (n < 0 && errno == ERANGE) {
        n = ::flistxattr(fd, nullptr, 0);
        if (n > 0) {
            names.resize(n);
            n = ::flistxattr(fd, names.data(), size_t(names.size()));
        }
    }
    if (n <= 0)
        return result;
    names.truncate(n);
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, Qt::Uninitialized);
        const ssize_t got = ::fgetxattr(fd, name.constData(), value.data(), size_t(value.size()));
        if (got >= 0)
            result.append({name, value.left(got)});
    }
    return result;
}

// Whether the process can give a new file this owner and group: root can; another user can
// only keep their own, with a group that is theirs.
bool canKeepOwner(const struct stat &old)
{
    if (::geteuid() == 0)
        return true;
    if (old.st_uid != ::geteuid())
        return false;
    if (old.st_gid == ::getegid())
        return true;
    const int wanted = ::getgroups(0, nullptr);
    if (wanted <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(wanted));
    const int count = ::getgroups(wanted, groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, old.st_gid) != groups.begin() + count;
}

// Replaces the file with a new one beside it. False, with nothing written, when the new file
// could not take the old one's attributes (an ACL on a file system without them, a security
// label the process may not set): the caller then writes in place.
bool replace(const QByteArray &target, const struct stat *old, mode_t freshMode, const QString &path,
             const ByteProducer &produce)
{
    // The new file is a hidden sibling of the target, so that the rename stays in one folder.
    const QByteArray folder = folderOf(target);
    QByteArray temp = folder + "/." + target.mid(target.lastIndexOf('/') + 1) + ".XXXXXX";
    // It is made for this user alone (0600), and keeps at most the user's own new-file mode
    // until it has its name: in a shared folder nobody else may read or write it meanwhile,
    // whatever the old file allowed.
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(errno));
    // Recorded until it has its name or is gone: only what the journal names is ever cleaned up.
    const LeftTemps::Record record = LeftTemps::record(temp, fd.get());
    const auto forget = qScopeGuard([&] { LeftTemps::forget(record); });

    const auto fail = [&](int error) {
        ::unlink(temp.constData());
        raiseFileError<EWriteError>("Cannot write file", path, errnoText(error));
    };
    // The old file's extended attributes that grant nothing go on first; an ACL grants access,
    // so it comes with the mode once the file has its name.
    QList<std::pair<QByteArray, QByteArray>> acls;
    if (old) {
        const FileDescriptor source(::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (source.get() >= 0) {
            for (const auto &[name, value] : attributesOf(source.get())) {
                if (name.startsWith("system.posix_acl_")) {
                    acls.append({name, value});
                    continue;
                }
                if (::fsetxattr(fd.get(), name.constData(), value.constData(), size_t(value.size()), 0) != 0) {
                    ::unlink(temp.constData());
                    return false;
                }
            }
        }
    }
    if (::fchmod(fd.get(), (old ? old->st_mode & 0777 : 0666) & freshMode) != 0)
        fail(errno);
    qint64 offset = -1;
    int error = 0;
    bool first = true;
    if (!produce([&](const char *data, qsizetype n) {
            const bool wasFirst = std::exchange(first, false);
            return wasFirst ? writeFirstBlock(fd.get(), data, n, &offset, &error)
                            : writeAll(fd.get(), data, n, &offset, &error);
        }))
        fail(error);
    if (::fsync(fd.get()) != 0)
        fail(errno);
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temp.constData());
        raiseFileError<EFCreateError>("Cannot create file", path, errnoText(renameError));
    }
    // The file has its name, whole and synced: the write is done, and nothing after this is a
    // failed write. Now it gets the old owner, group, permissions and ACL, where the old one
    // allowed what it allowed. The owner first: changing it clears the set-user and set-group
    // bits that the mode brings. What cannot be given leaves the file to the user alone.
    if (old) {
        // Where the owner cannot be given back, the group alone may still be; failing that too,
        // the file stays the user's, which the mode then protects as before.
        if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
            (void)::fchown(fd.get(), uid_t(-1), old->st_gid);
        if (::fchmod(fd.get(), old->st_mode & 07777) == 0) {
            for (const auto &[name, value] : std::as_const(acls))
                (void)::fsetxattr(fd.get(), name.constData(), value.constData(), size_t(value.size()), 0);
        }
    } else {
        (void)::fchmod(fd.get(), freshMode);
    }
    // A late error of close() would tell of bytes that fsync() has already put on disk.
    (void)fd.close();
    return true;
}

// Whether others than the owner may put a file into the folder: its group or others have the
// write bit. Such a folder may hold files that others planted.
bool sharedFolder(const QByteArray &folder, struct stat *st)
{
    return ::stat(folder.constData(), st) == 0 && (st->st_mode & (S_IWGRP | S_IWOTH));
}

} // namespace

void writeFileSafely(const QString &path, WriteLinks links, const ByteProducer &produce)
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
        if (links == WriteLinks::Refuse)
            raiseFileError<EFLinkError>("Cannot create file", path, QStringLiteral("It is a symbolic link"));
        if (st.st_uid != ::geteuid())
            raiseFileError<EFLinkError>("Cannot create file", path,
                                        QStringLiteral("It is a symbolic link that belongs to another user"));
        if (hops == 40)
            raiseFileError<EFCreateError>("Cannot create file", path, errnoText(ELOOP));
        target = linkTarget(target, path);
    }

    const QByteArray folder = folderOf(target);
    struct stat folderSt {};
    const bool shared = sharedFolder(folder, &folderSt);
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
        // In a shared folder, another user's file, or one that others may write, may have been
        // put there to receive what the user writes: it is neither written into nor handed back.
        // A new file of the user's own takes its place, where the folder lets it be renamed over
        // the old one (a sticky folder lets only the file's owner, the folder's owner and root).
        const bool foreign = st.st_uid != ::geteuid();
        if (shared && (foreign || (st.st_mode & (S_IWGRP | S_IWOTH)))) {
            if (foreign && (folderSt.st_mode & S_ISVTX) && folderSt.st_uid != ::geteuid() && ::geteuid() != 0)
                raiseFileError<EFCreateError>(
                    "Cannot create file", path,
                    QStringLiteral("It belongs to another user, in a folder that others can write to"));
            if (!folderWritable(folder))
                raiseFileError<EFCreateError>(
                    "Cannot create file", path,
                    QStringLiteral("Others can write to it, and its folder cannot take a new file in its place"));
            replace(target, nullptr, 0600, path, produce);
            return;
        }
        // A new file that could not keep the old one's owner (the user saves another's file) is
        // no replacement either: the file is written in place and keeps them all.
        if (st.st_nlink > 1 || !folderWritable(folder) || !canKeepOwner(st)) {
            writeInPlace(target, st, path, produce);
            return;
        }
    }
    // The backup, the one file written that refuses links, holds unsaved work: for the user alone;
    // so does every file made new in a folder that others can read and write.
    const mode_t freshMode = links == WriteLinks::Refuse || shared ? 0600 : newFileMode();
    if (!replace(target, exists ? &st : nullptr, freshMode, path, produce))
        writeInPlace(target, st, path, produce);
}

void setMidWriteHook(MidWriteHook hook)
{
    midWriteHook = hook;
}
