#include "safewrite/lefttemps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace LeftTemps {

bool isTempName(const QString &fileName)
{
    // mkostemp's six characters are letters and digits.
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+\\.(rsq|txt|htm|html|json|pdf))\\.[A-Za-z0-9]{6}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

int removeIn(const QString &folder)
{
    int removed = 0;
#ifdef Q_OS_UNIX
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &name : names) {
        if (!isTempName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // lstat: a link is looked at, never what it points to.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (now - qint64(st.st_mtime) < MinAgeSeconds)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
#else
    Q_UNUSED(folder);
#endif
    return removed;
}

} // namespace LeftTemps
