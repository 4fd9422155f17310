#include "cvhtml.h"

#include "bounds.h"
#include "cvbuilder.h"
#include "datafiles.h"
#include "linebuffer.h"
#include "placeholders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QByteArray buildCvHtml(const QString &templatePath, const CVDocument &document, QString *error)
{
    LineBuffer buffer;
    bool finalLineBreak = false;
    try {
        finalLineBreak = buffer.LoadFromFile(templatePath, Limits::MaxTemplateBytes);
    } catch (const EFileTooLarge &) {
        *error = CvBuilder::templateTooLargeText();
        return {};
    } catch (const EFileError &) {
        *error = QStringLiteral("Can Not Find Template File \"%1\"! Please Reinstall RSQ Zodidur.").arg(templatePath);
        return {};
    }
    try {
        buffer.setLines(substitutePlaceholders(buffer.lines(), document));
    } catch (const EBuildTooLarge &e) {
        *error = e.bound == EBuildTooLarge::OutputBytes ? CvBuilder::outputTooLargeText(QStringLiteral("CV"))
                                                        : CvBuilder::scanTooLongText();
        return {};
    }
    return buffer.toBytes(finalLineBreak);
}

Paper defaultPaper(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

std::optional<Paper> paperFromName(const QString &name)
{
    if (name.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        return Paper::A4;
    if (name.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return Paper::Letter;
    return std::nullopt;
}

QString paperName(Paper paper) { return paper == Paper::Letter ? QStringLiteral("letter") : QStringLiteral("a4"); }

QString pdfPathFor(const QString &rsqPath)
{
    const qsizetype slash = rsqPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = rsqPath.lastIndexOf(QLatin1Char('.'));
    return (dot > slash + 1 ? rsqPath.left(dot) : rsqPath) + QStringLiteral(".pdf");
}

QString pdfTitle(const CVDocument &document)
{
    const QString name = document.text(FieldId::Name_edit).simplified();
    return name.isEmpty() ? QStringLiteral("Curriculum Vitae") : name;
}

namespace Looks {

namespace {
const QString LooksFolder = QStringLiteral("/looks");
const QString TemplateName = QStringLiteral("/RSQTemplate.htm");
const QString SettingsKey = QStringLiteral("cv/look");
} // namespace

QStringList available(const QString &startDir, const QStringList &dataFolders)
{
    QStringList names;
    if (QFileInfo(startDir + TemplateName).isFile())
        names << StartFolder;
    names << Classic;
    for (const QString &folder : dataFolders) {
        const QStringList files =
            QDir(folder + LooksFolder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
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
    return name.left(1).toUpper() + name.mid(1);
}

QString templatePath(const QString &name, const QString &startDir, const QStringList &dataFolders)
{
    if (name.isEmpty())
        return DataFiles(startDir, dataFolders).path(TemplateName);
    if (name == StartFolder)
        return startDir + TemplateName;
    const bool classic = name == Classic;
    const QString relative = classic ? TemplateName : LooksFolder + QLatin1Char('/') + name + QStringLiteral(".htm");
    // A name is one file name inside the looks folder, never a path.
    if (!classic && (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))))
        return startDir + LooksFolder + QStringLiteral("/-missing-");
    for (const QString &folder : dataFolders) {
        if (QFileInfo(folder + relative).isFile())
            return folder + relative;
    }
    return (dataFolders.isEmpty() ? startDir : dataFolders.first()) + relative;
}

QString remembered() { return QSettings().value(SettingsKey).toString(); }

void remember(const QString &name) { QSettings().setValue(SettingsKey, name); }

} // namespace Looks

namespace PaperChoice {

Paper remembered()
{
    const std::optional<Paper> paper = paperFromName(QSettings().value(QStringLiteral("cv/paper")).toString());
    return paper ? *paper : defaultPaper();
}

void remember(Paper paper) { QSettings().setValue(QStringLiteral("cv/paper"), paperName(paper)); }

} // namespace PaperChoice
