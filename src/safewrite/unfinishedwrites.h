#pragma once
// A file written in place (a second hard link, a folder that cannot be written, another user's
// file) is torn if the run ends in the middle of the write. Until the new bytes are whole, a copy
// of the old ones waits in the user's own data folder; the next start offers it back.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace UnfinishedWrites {

// The folder of the copies: "unfinished" in the user's data folder (QStandardPaths::AppDataLocation).
QString folder();

struct Copy {
    QString path; // empty when no copy could be kept
};
// Keeps the old bytes of target and its time of change (nanoseconds since the epoch). Best effort:
// when the data folder cannot take them, the write goes ahead, still putting the old bytes back
// itself if it fails.
Copy keep(const QString &target, const QByteArray &oldBytes, qint64 oldModifiedNs);
// The write finished, or its old bytes are back: the copy goes.
void drop(const Copy &copy);

// A copy whose run ended before its write was whole.
struct Pending {
    QString copyPath;
    QString target;     // the file that was being written
    QDateTime keptAt;   // when the write began
    QByteArray oldBytes;
    // The target's time of change before the write; -1 when the copy does not say.
    qint64 oldModifiedNs = -1;
};
// The copies of runs that no longer live, oldest first.
QList<Pending> pending();
// Whether the target holds exactly the old bytes again (the write never began, or they are back).
bool targetIsWhole(const Pending &p);
// Writes the old bytes back over the target, with its old time of change, and drops the copy;
// throws as the file writer does. Put back, the file is what it was, and no one who compares its
// time with a backup's (the recovery question) takes it for a file changed since.
void putBack(const Pending &p);
// Gives the copy up. A target that holds the old bytes gets its old time back as well.
void discard(const Pending &p);
// The question that offers the old bytes back.
QString question(const Pending &p);

} // namespace UnfinishedWrites
