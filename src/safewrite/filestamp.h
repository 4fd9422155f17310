#pragma once
// What a file was when the program last read or wrote it: which file (device and inode), its size
// and its time of change. A file that another program changed since differs in one of them.
#include <QFile>
#include <QString>

#include <sys/stat.h>

struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 inodeChangedNs = 0;

    // The file at the path, links followed as Save follows them; exists is false when there is none.
    static FileStamp of(const QString &path)
    {
        FileStamp stamp;
        struct stat st {};
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            return stamp;
        stamp.exists = true;
        stamp.device = quint64(st.st_dev);
        stamp.inode = quint64(st.st_ino);
        stamp.size = qint64(st.st_size);
        stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.inodeChangedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        return stamp;
    }
    bool operator==(const FileStamp &) const = default;
};
