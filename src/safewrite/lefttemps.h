#pragma once
// The temporary files that the safe writer makes: a hidden ".<name>.XXXXXX" beside the file it is
// to replace. A run killed during a write leaves one. Each is recorded, with its identity, in a
// small journal in the user's data folder from its making until it is renamed or removed, and only
// what the journal names is ever cleaned up: a file of the user's is never removed for its name.
#include <QString>


namespace LeftTemps {

// The journal: "temporary" in the user's data folder (QStandardPaths::AppDataLocation), one small
// record per temporary file being written.
QString folder();

struct Record {
    QString path; // the record's own file; empty when none could be kept
};
// Records the temporary file at tempPath, open as fd, with its device, inode and time of birth
// where the file system keeps one (an inode number freed is soon given to another file). Best
// effort: when the data folder cannot take the record, the write goes ahead, and a kill would
// leave the file unrecorded.
Record record(const QByteArray &tempPath, int fd);
// The temporary file has its final name, or is gone: its record goes.
void forget(const Record &record);

// At start: for every record of a run that no longer lives, removes the temporary file it names
// when that file is still there and still the same one (a regular file of the user's own, with the
// recorded device, inode and time of birth; never through a link), then the record. Records of live runs stay.
// Returns how many files were removed.
int removeRecorded();

} // namespace LeftTemps
