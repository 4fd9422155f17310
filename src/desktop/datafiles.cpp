#include "desktop/datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A foreign file passed over, and whether the user was told.
std::atomic<bool> passedOver{false};
std::atomic<bool> told{false};
QString passedOverPath;

bool ownedByUserOrRoot(const struct stat &st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }
} // namespace

bool ownedDataFile(const QString &startDir, const QString &relative)
{
    // Each step below the start folder (the Help folder, the file) as it stands, links included,
    // and what it finally leads to.
    QString path = startDir;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        struct stat st {};
        const QByteArray encoded = QFile::encodeName(path);
        if (::lstat(encoded.constData(), &st) != 0 || !ownedByUserOrRoot(st))
            return false;
        if (S_ISLNK(st.st_mode) && (::stat(encoded.constData(), &st) != 0 || !ownedByUserOrRoot(st)))
            return false;
    }
    return true;
}

QString DataFiles::foreignNotice()
{
    if (!passedOver.load() || told.exchange(true))
        return {};
    return QStringLiteral("\"%1\" belongs to another user, so it was not used. The program uses its own "
                          "installed files instead.")
        .arg(passedOverPath);
}

DataFiles::DataFiles(QString startDir, QStringList dataFolders)
    : m_startDir(std::move(startDir)), m_dataFolders(std::move(dataFolders))
{
}

QString DataFiles::path(const QString &relative) const { return find(relative, true); }

QString DataFiles::startFolderPath(const QString &relative) const { return find(relative, false); }

QString DataFiles::find(const QString &relative, bool dataFoldersToo) const
{
    // The start folder's path is made by plain joining, exactly as its users always made it.
    const QString inStartDir = m_startDir + relative;
    bool foreign = false;
    if (QFileInfo::exists(inStartDir)) {
        if (ownedDataFile(m_startDir, relative))
            return inStartDir;
        foreign = true;
        if (!passedOver.exchange(true))
            passedOverPath = QDir::toNativeSeparators(QDir::cleanPath(inStartDir));
    }
    for (const QString &folder : m_dataFolders) {
        const QString candidate = folder + relative;
        if ((dataFoldersToo || foreign) && QFileInfo::exists(candidate))
            return candidate;
    }
    // Another's file is never the answer: then the file is missing from the installed folder.
    if (foreign)
        return m_dataFolders.isEmpty() ? QString() : m_dataFolders.constFirst() + relative;
    return inStartDir;
}

QStringList dataFoldersBeside(const QString &exeDir)
{
    return {QDir::cleanPath(exeDir + QStringLiteral("/../share/resmora")), QDir::cleanPath(exeDir)};
}

QStringList installedDataFolders()
{
    return dataFoldersBeside(QCoreApplication::applicationDirPath());
}

QString userStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return {};
    return documents + QStringLiteral("/Resmora");
}

bool enterUserStartFolder()
{
    const QString folder = userStartFolder();
    return !folder.isEmpty() && QDir().mkpath(folder) && QDir::setCurrent(folder);
}
