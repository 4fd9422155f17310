#pragma once
// Writing every byte to a descriptor, through short writes and interrupted calls.
#include <QByteArray>

#include <cerrno>
#include <unistd.h>

// False when the descriptor takes no more (a full disk, an error).
inline bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
