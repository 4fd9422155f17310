#include "safewrite/lefttemps.h"
#include "safewrite/writewhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LeftTemps {

namespace {

constexpr char Magic[] = "RSQ temporary file 1\n";
// A record holds a header and one path; anything longer was not written by this program.
constexpr qint64 RecordMax = 64 * 1024;

bool alive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Which file it is: device, inode and time of birth (0 where the file system keeps none).
struct Identity {
    quint64 device = 0, inode = 0, born = 0;
    bool operator==(const Identity &) const = default;
};

// The identity of fd, or of path without following a link; false when there is no regular file
// of the user's own.
bool identityOf(int fd, const char *path, Identity *id)
{
    struct statx st {};
    const int flags = fd >= 0 ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW;
    if (::statx(fd >= 0 ? fd : AT_FDCWD, fd >= 0 ? "" : path, flags, STATX_TYPE | STATX_UID | STATX_INO | STATX_BTIME,
                &st) != 0 ||
        !S_ISREG(st.stx_mode) || st.stx_uid != ::geteuid())
        return false;
    id->device = (quint64(st.stx_dev_major) << 32) | st.stx_dev_minor;
    id->inode = st.stx_ino;
    id->born = (st.stx_mask & STATX_BTIME) ? quint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec : 0;
    return true;
}

} // namespace

QString folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/temporary");
}

Record record(const QByteArray &tempPath, int tempFd)
{
    Identity id;
    if (!identityOf(tempFd, nullptr, &id))
        return {};
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return {};
    (void)::chmod(QFile::encodeName(dir).constData(), 0700);
    QByteArray name = QFile::encodeName(dir) + "/temp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    // Made absolute, so that a start in another folder finds it.
    const QByteArray absolute =
        tempPath.startsWith('/') ? tempPath : QFile::encodeName(QFileInfo(QFile::decodeName(tempPath)).absoluteFilePath());
    const QByteArray bytes = QByteArray(Magic) + QByteArray::number(qint64(::getpid())) + '\n' +
                             QByteArray::number(id.device) + ' ' + QByteArray::number(id.inode) + ' ' +
                             QByteArray::number(id.born) + '\n' + absolute + '\n';
    // Not synced: a record lost to a power cut only leaves a temporary file behind, never removes
    // the wrong one.
    const bool ok = writeWhole(fd, bytes);
    ::close(fd);
    if (!ok) {
        ::unlink(name.constData());
        return {};
    }
    return {QFile::decodeName(name)};
}

void forget(const Record &record)
{
    if (!record.path.isEmpty())
        QFile::remove(record.path);
}

int removeRecorded()
{
    int removed = 0;
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    const QFileInfoList records = QDir(dir).entryInfoList({QStringLiteral("temp-*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &fi : records) {
        if (fi.isSymLink() || fi.ownerId() != ::geteuid())
            continue;
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.read(RecordMax);
        f.close();
        // Magic, pid and identity a line each, then the path, which may hold any byte but NUL, up
        // to the last line end.
        if (!bytes.startsWith(Magic) || !bytes.endsWith('\n'))
            continue;
        const QList<QByteArray> head = bytes.mid(qsizetype(sizeof Magic) - 1).split('\n').mid(0, 2);
        if (head.size() != 2)
            continue;
        if (alive(head[0].toLongLong()))
            continue; // a live copy is writing it
        const QList<QByteArray> recorded = head[1].split(' ');
        const qsizetype pathStart = qsizetype(sizeof Magic) - 1 + head[0].size() + 1 + head[1].size() + 1;
        const QByteArray path = bytes.mid(pathStart, bytes.size() - 1 - pathStart);
        if (recorded.size() != 3 || !path.startsWith('/') || path.contains('\0')) {
            QFile::remove(fi.filePath());
            continue;
        }
        const Identity wanted{recorded[0].toULongLong(), recorded[1].toULongLong(), recorded[2].toULongLong()};
        // A link in its place is looked at, never what it points to.
        Identity found;
        if (identityOf(-1, path.constData(), &found) && found == wanted && ::unlink(path.constData()) == 0)
            ++removed;
        QFile::remove(fi.filePath());
    }
    return removed;
}

} // namespace LeftTemps
