#include "commands/recovery.h"

#include "cvfile/linebuffer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A mark holds one path; anything longer was not written by this program.
constexpr qint64 MarkMax = 64 * 1024;

// Whether anything, a dangling link included, has the name.
bool occupied(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// A regular file of its own, not a link: only such a lock or mark is read, so that a link or a
// FIFO planted in a shared folder can neither hang the start nor show another file.
bool plainFile(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isFile() && !fi.isSymLink();
}

// Whether the file belongs to the user this copy runs as: in a folder that others can write to,
// only the user's own backups are offered.
bool ownFile(const QFileInfo &fi)
{
#ifdef Q_OS_UNIX
    return fi.ownerId() == ::geteuid();
#else
    Q_UNUSED(fi);
    return true;
#endif
}

// Something in the name's place that is not the user's own regular file.
bool foreignEntry(const QString &path)
{
    return occupied(path) && !(plainFile(path) && ownFile(QFileInfo(path)));
}

// The lock and the mark are as private as the backup beside them: the mark names the CV file the
// work belongs to, and in a shared folder no one else needs to read either. QLockFile makes its
// file with the usual new-file mode, so it is narrowed once made, never through a link.
void keepPrivate(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0077))
        (void)::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

QString readMark(const QString &mark)
{
    QFile f(mark);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.read(MarkMax);
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

} // namespace

BackupGuard::BackupGuard(QString startDir) : m_startDir(std::move(startDir)) {}

BackupGuard::~BackupGuard() = default;

QString BackupGuard::backupName(int copy)
{
    return copy <= 1 ? QStringLiteral("~RSQBackup.RSQ") : QStringLiteral("~RSQBackup%1.RSQ").arg(copy);
}

QString BackupGuard::pathOf(int copy) const
{
    return m_startDir + QLatin1Char('/') + backupName(copy);
}

QString BackupGuard::lockPath(const QString &backup)
{
    return backup + QStringLiteral(".lock");
}

QString BackupGuard::markPath(const QString &backup)
{
    return backup + QStringLiteral(".unsaved");
}

QString BackupGuard::backupPath() const
{
    return pathOf(m_copy > 0 ? m_copy : m_unlocked);
}

std::unique_ptr<QLockFile> BackupGuard::lockFor(int copy, bool *anotherHolds) const
{
    const QString path = lockPath(pathOf(copy));
    if (occupied(path) && !plainFile(path)) {
        *anotherHolds = true;
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Only a dead owner makes a lock stale, never its age: a copy may run for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        keepPrivate(path);
        return lock;
    }
    *anotherHolds = lock->error() == QLockFile::LockFailedError;
    return nullptr;
}

void BackupGuard::claim()
{
    if (m_copy > 0)
        return;
    m_noName = false;
    for (int n = 1; n <= MaxCopies; ++n) {
        // Work another run left unsaved waits for the next start; it is never written over. A
        // mark another user planted, and another's file or link in the backup's place, hold the
        // name as well: in a shared folder the backup moves on to a name it can own.
        if (occupied(markPath(pathOf(n))) || foreignEntry(pathOf(n)))
            continue;
        bool anotherHolds = false;
        std::unique_ptr<QLockFile> lock = lockFor(n, &anotherHolds);
        if (!lock) {
            if (anotherHolds)
                continue;
            m_unlocked = n;
            return;
        }
        // Its owner may have marked it after the look above, just before it ended.
        if (occupied(markPath(pathOf(n))))
            continue;
        m_lock = std::move(lock);
        m_copy = n;
        return;
    }
    m_noName = true;
}

void BackupGuard::markUnsaved(const QString &cvFileName)
{
    if (m_copy == 0 || (m_marked && m_markedFor == cvFileName))
        return;
    const QString mark = markPath(pathOf(m_copy));
    // Whatever is in the mark's place (a link included) goes, and the mark is made new, so that
    // nothing is ever written through a link.
    QFile::remove(mark);
    QFile f(mark);
    const QByteArray bytes = cvFileName.toUtf8() + '\n';
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(bytes) != bytes.size() || !f.flush()) {
        EWriteError e;
        e.Message = QStringLiteral("Cannot write file \"%1\". %2").arg(mark, f.errorString());
        throw e;
    }
    m_marked = true;
    m_markedFor = cvFileName;
}

void BackupGuard::markDecided()
{
    if (m_copy == 0)
        return;
    QFile::remove(markPath(pathOf(m_copy)));
    m_marked = false;
    m_markedFor.clear();
}

void BackupGuard::endCleanly()
{
    markDecided();
    if (m_copy <= 1)
        return;
    // A numbered backup holds nothing undecided now: it goes, so that such names do not pile up.
    // Removed while the lock is held, so that no copy starting meanwhile takes the name.
    QFile::remove(pathOf(m_copy));
    m_lock.reset();
    m_copy = 0;
}

void BackupGuard::offerEach(const std::function<Offer(const UnsavedBackup &)> &offer)
{
    for (int n = 1; n <= MaxCopies; ++n) {
        if (n == m_copy)
            continue;
        const QString backup = pathOf(n);
        const QString mark = markPath(backup);
        if (!plainFile(mark) || !ownFile(QFileInfo(mark)))
            continue;
        bool anotherHolds = false;
        std::unique_ptr<QLockFile> lock = lockFor(n, &anotherHolds);
        if (!lock)
            continue; // a live copy's work, or a folder where no lock can be made
        const QFileInfo kept(backup);
        if (!kept.isFile() || !ownFile(kept)) {
            // No backup of this user's goes with the mark: there is nothing to recover.
            QFile::remove(mark);
            continue;
        }
        const UnsavedBackup found{n, backup, readMark(mark), kept.lastModified()};
        switch (offer(found)) {
        case Offer::Recovered:
            // The recovered work stays marked until the user decides what becomes of it.
            m_lock = std::move(lock);
            m_copy = n;
            m_marked = true;
            m_markedFor = found.cvFileName;
            return;
        case Offer::Declined:
            QFile::remove(mark);
            break;
        case Offer::Kept:
            break;
        }
    }
}

QString recoveryQuestion(const UnsavedBackup &backup)
{
    const QString kept = backup.keptAt.toString(QStringLiteral("yyyy-MM-dd 'at' hh:mm"));
    QString text;
    if (backup.cvFileName.isEmpty()) {
        text = QStringLiteral("Resmora ended before the changes you made to an untitled CV were saved. "
                              "They were kept on %1.")
                   .arg(kept);
    } else {
        const QString cv = QDir::toNativeSeparators(backup.cvFileName);
        text = QStringLiteral("Resmora ended before the changes you made to the CV file \"%1\" were saved. "
                              "They were kept on %2.")
                   .arg(cv, kept);
        // The file may have moved on without this work: recovering must not be taken for reopening it.
        const QFileInfo file(backup.cvFileName);
        if (!file.exists())
            text += QStringLiteral(" That file is no longer there.");
        else if (file.lastModified() > backup.keptAt)
            text += QStringLiteral(" That file was changed since then.");
    }
    return text + QStringLiteral("\n\nRecover puts the changes back in the window, unsaved. Discard gives them up. "
                                 "Later keeps them and asks again at the next start.");
}
