/*
 * Keeps a copy of a file's old contents while the file is overwritten, and finds such copies again
 * once the process that made them has gone. In the normal course keep is followed by drop in the
 * same run. If the run dies between them, pending in a later run reads the copy into a Pending,
 * which goes to putBack or discard. The runs share only the folder and the copy's layout: magic
 * line, pid, target path, old time, then the raw old bytes.
 */
#include "safewrite/unfinishedwrites.h"

#include "safewrite/filewriter.h"
#include "safewrite/writewhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UnfinishedWrites {

namespace {

// Version 2 adds the target's old time of change; copies of version 1 are still read.
constexpr char Magic[] = "RSQ unfinished write 2\n";
// These copies have no time line: read as version 2, they would lose the first line of the old
// bytes to it.
constexpr char MagicWithoutTime[] = "RSQ unfinished write 1\n";

// Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, under
// another user. Text that is no number parses to 0 and counts as ended.
bool alive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Gives the target its old time of change (its access time stays); links are followed as the
// write followed them.
void putTimeBack(const Pending &p)
{
    if (p.oldModifiedNs < 0)
        return;
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(p.oldModifiedNs / 1000000000), long(p.oldModifiedNs % 1000000000)}};
    (void)::utimensat(AT_FDCWD, QFile::encodeName(p.target).constData(), times, 0);
}

} // namespace

QString folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/unfinished");
}

Copy keep(const QString &target, const QByteArray &oldBytes, qint64 oldModifiedNs)
{
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return {};
    (void)::chmod(QFile::encodeName(dir).constData(), 0700);
    QByteArray name = QFile::encodeName(dir) + "/write-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    const QByteArray header = QByteArray(Magic) + QByteArray::number(qint64(::getpid())) + '\n' +
                              QFile::encodeName(target) + '\n' + QByteArray::number(oldModifiedNs) + '\n';
    // The old bytes must be on the disk before the caller overwrites the target, or a power cut
    // could take both.
    const bool ok = writeWhole(fd, header) && writeWhole(fd, oldBytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(name.constData());
        return {};
    }
    return {QFile::decodeName(name)};
}

void drop(const Copy &copy)
{
    if (!copy.path.isEmpty())
        QFile::remove(copy.path);
}

QList<Pending> pending()
{
    QList<Pending> result;
    const QString dir = folder();
    if (dir.isEmpty())
        return result;
    const QFileInfoList entries =
        QDir(dir).entryInfoList({QStringLiteral("write-*")}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    for (const QFileInfo &fi : entries) {
        if (fi.isSymLink() || fi.ownerId() != ::geteuid())
            continue;
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray magic = f.readLine(64);
        if (magic != Magic && magic != MagicWithoutTime)
            continue;
        const qint64 pid = f.readLine(32).trimmed().toLongLong();
        QByteArray target = f.readLine(1 << 16);
        if (!target.endsWith('\n') || alive(pid))
            continue;
        target.chop(1);
        qint64 modified = -1;
        if (magic == Magic) {
            const QByteArray line = f.readLine(32);
            bool ok = false;
            modified = line.trimmed().toLongLong(&ok);
            // A failed parse gives 0, which would pass for a time in 1970, so ok is tested too.
            if (!line.endsWith('\n') || !ok)
                continue;
        }
        result.append({fi.filePath(), QFile::decodeName(target), fi.lastModified(), f.readAll(), modified});
    }
    return result;
}

bool targetIsWhole(const Pending &p)
{
    QFile f(p.target);
    return f.open(QIODevice::ReadOnly) && f.size() == p.oldBytes.size() && f.readAll() == p.oldBytes;
}

// The order matters. The write gives the target a new time, so the old one is set after it, and
// the copy goes last: if the write throws, pending can still find it.
void putBack(const Pending &p)
{
    writeFileSafely(p.target, WriteLinks::FollowOwn, [&](const ByteSink &sink) {
        return sink(p.oldBytes.constData(), p.oldBytes.size());
    });
    putTimeBack(p);
    QFile::remove(p.copyPath);
}

void discard(const Pending &p)
{
    if (targetIsWhole(p))
        putTimeBack(p);
    QFile::remove(p.copyPath);
}

// Both values go into one arg call, so a "%2" inside the path is not taken for the second
// placeholder.
QString question(const Pending &p)
{
    return QStringLiteral("Resmora ended while it was writing \"%1\" on %2, so the file may be incomplete. "
                          "Its contents from before were kept.\n\nRecover puts them back into the file. Discard gives them up. "
                          "Later keeps them and asks again at the next start.")
        .arg(QDir::toNativeSeparators(p.target), p.keptAt.toString(QStringLiteral("yyyy-MM-dd 'at' hh:mm")));
}

} // namespace UnfinishedWrites
