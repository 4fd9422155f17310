#include "datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

DataFiles::DataFiles(QString startDir, QStringList dataFolders)
    : m_startDir(std::move(startDir)), m_dataFolders(std::move(dataFolders))
{
}

QString DataFiles::path(const QString &relative) const
{
    // The start folder's path is made by plain joining, exactly as its users always made it.
    const QString inStartDir = m_startDir + relative;
    if (QFileInfo::exists(inStartDir))
        return inStartDir;
    for (const QString &folder : m_dataFolders) {
        const QString candidate = folder + relative;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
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
