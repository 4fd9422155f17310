#pragma once
// Where this copy of the program writes its backup, and the unsaved work that a run which ended
// without the user's decision (killed, crashed, power cut, logged out) left in the start folder.
//
// Every copy started in the same folder writes a backup of its own: the first one takes
// "~RSQBackup.RSQ", a copy that finds that one in use takes "~RSQBackup2.RSQ", and so on. Beside a
// backup in use lie two small files:
// - "<backup>.lock", a QLockFile held by the copy from its first backup (or from recovering that
//   backup) until it ends, so that no live copy's backup is taken or offered by another;
// - "<backup>.unsaved", present while the backup holds work that was neither saved nor given up,
//   holding the path of the CV file the work belongs to (empty for an untitled CV).
// A mark whose lock no live copy holds is work to recover at the next start.
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// A backup with unsaved work that no live copy holds.
struct UnsavedBackup {
    int copy = 0;       // 1 for "~RSQBackup.RSQ", 2 for "~RSQBackup2.RSQ", ...
    QString path;       // the backup file
    QString cvFileName; // the CV file the work belonged to; empty for an untitled CV
    QDateTime keptAt;   // when the backup was last written
};

class BackupGuard {
public:
    // The copies that can keep a backup of their own in one folder.
    static constexpr int MaxCopies = 99;

    explicit BackupGuard(QString startDir);
    // Releases the lock; a mark stays, so work that no decision settled is offered again.
    ~BackupGuard();
    BackupGuard(const BackupGuard &) = delete;
    BackupGuard &operator=(const BackupGuard &) = delete;

    // "~RSQBackup.RSQ" for copy 1, "~RSQBackup<n>.RSQ" for copy n.
    static QString backupName(int copy);
    // The file this copy's backup goes to: its own once claimed, before that the first name.
    QString backupPath() const;
    QString startDir() const { return m_startDir; }
    // Whether this copy holds the lock of a backup name.
    bool owns() const { return m_copy > 0; }
    // Whether claim() found every name held (by live copies, unsaved work, or another user's
    // files): then no backup can be written at all.
    bool noName() const { return m_noName; }

    // Takes the first name that no live copy holds and no unsaved work of another run occupies,
    // unless this copy has one already. Without a lock (a folder where none can be made) the
    // backup goes to the first name free of live copies, and no mark is kept.
    void claim();
    // The backup now holds unsaved work of cvFileName (empty: an untitled CV). Throws EFileError
    // when the mark cannot be written.
    void markUnsaved(const QString &cvFileName);
    // The user has decided what becomes of the work (saved, given up, or closed the program):
    // nothing is left to recover.
    void markDecided();
    // The copy ends with everything decided: as markDecided, and a numbered backup ("~RSQBackup2.RSQ"
    // ...) is removed with its lock; the unnumbered one stays.
    void endCleanly();

    enum class Offer {
        Recovered, // the work is back in the document: the backup becomes this copy's own
        Declined,  // the work is given up: the mark goes, the backup file stays as it is
        Kept,      // neither (it could not be read): it is offered again at the next start
    };
    // Offers each backup with unsaved work that no live copy holds, in the order of their names,
    // until one is recovered; the others wait for the next start. Each one is locked while it is
    // offered, so that no copy started meanwhile offers it too.
    void offerEach(const std::function<Offer(const UnsavedBackup &)> &offer);

private:
    QString pathOf(int copy) const;
    static QString lockPath(const QString &backup);
    static QString markPath(const QString &backup);
    // A lock for the copy's name, taken when no live copy holds it; null when it cannot be had.
    std::unique_ptr<QLockFile> lockFor(int copy, bool *anotherHolds) const;

    QString m_startDir;
    int m_copy = 0;    // the name this copy holds the lock of, 0 for none
    int m_unlocked = 1; // the name used while no lock could be taken
    std::unique_ptr<QLockFile> m_lock;
    QString m_markedFor; // what the mark says, while it is known to be there
    bool m_marked = false;
    bool m_noName = false;
};

// The question that offers a backup's work back: it names the CV file the work belonged to, or
// an untitled CV, and when the backup was written.
QString recoveryQuestion(const UnsavedBackup &backup);
