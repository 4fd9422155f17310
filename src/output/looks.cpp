/*
 * Lists the templates a CV can be built with, finds the file for each and keeps the user's choice
 * in the settings. A look is known by a short name: available hands the names out, title words
 * them for display, and templatePath turns one back into a path. The names "start" and "classic"
 * have a meaning of their own.
 */
#include "output/looks.h"

#include "desktop/datafiles.h"
#include "desktop/settings.h"

#include <QDir>
#include <QFileInfo>

namespace Looks {

namespace {
const QString LooksFolder = QStringLiteral("/looks");
const QString TemplateName = QStringLiteral("/RSQTemplate.htm");
const QString SettingsKey = QStringLiteral("cv/look");
} // namespace

QStringList available(const QString &startDir, const QStringList &dataFolders)
{
    QStringList names;
    // Another user's template in a shared start folder is not the user's to pick.
    if (QFileInfo(startDir + TemplateName).isFile() && ownedDataFile(startDir, TemplateName))
        names << StartFolder;
    // Offered without checking for its file.
    names << Classic;
    for (const QString &folder : dataFolders) {
        const QStringList files =
            QDir(folder + LooksFolder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // Cuts off ".htm". A name found in two data folders is listed once, and templatePath
            // takes the file from the earlier folder.
            const QString name = file.chopped(4);
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

QString title(const QString &name)
{
    if (name == StartFolder)
        return QStringLiteral("From the start folder");
    if (name.isEmpty())
        return {};
    // "classic" is shown as "Classic".
    return name.left(1).toUpper() + name.mid(1);
}

QString templatePath(const QString &name, const QString &startDir, const QStringList &dataFolders)
{
    if (name.isEmpty())
        return DataFiles(startDir, dataFolders).path(TemplateName);
    if (name == StartFolder)
        return DataFiles(startDir, dataFolders).startFolderPath(TemplateName);
    const QString relative = LooksFolder + QLatin1Char('/') + name + QStringLiteral(".htm");
    // A name is one file name inside the looks folder, never a path.
    if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return startDir + LooksFolder + QStringLiteral("/-missing-");
    for (const QString &folder : dataFolders) {
        if (QFileInfo(folder + relative).isFile())
            return folder + relative;
    }
    // No folder has the file, so the answer is a path where it was looked for, or one under the
    // start folder when there are no data folders.
    return (dataFolders.isEmpty() ? startDir : dataFolders.first()) + relative;
}

QString shown(const QString &picked, const QString &startDir)
{
    if (!picked.isEmpty())
        return picked;
    // A start folder's template that cannot be read is told, not passed over.
    return QFileInfo::exists(startDir + TemplateName) ? StartFolder : Classic;
}

QString remembered() { return resmoraSettings().value(SettingsKey).toString(); }

void remember(const QString &name) { resmoraSettings().setValue(SettingsKey, name); }

} // namespace Looks
