#pragma once
// A full disk, for tests that need the system's own ENOSPC.
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <unistd.h>

// A file system of its own, so small that it fills up at once. Needs root; mounted() tells
// whether it could be made.
class SmallDisk {
public:
    explicit SmallDisk(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_mounted = ::geteuid() == 0 && QDir().mkpath(path)
            && std::system(("mount -t tmpfs -o size=64k tmpfs '" + m_path + "' 2>/dev/null").constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            (void)std::system(("umount '" + m_path + "'").constData());
    }
    bool mounted() const { return m_mounted; }
    // Writes a file of zeros until the disk is full.
    bool fill(const QString &name) const
    {
        QFile f(QFile::decodeName(m_path) + u'/' + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, '\0');
        while (f.write(block) == block.size()) {
        }
        return true;
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
};
