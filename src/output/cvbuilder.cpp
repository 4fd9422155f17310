#include "cvbuilder.h"

#include "placeholders.h"

#include <QDir>

QString outputNameFor(const QString &currentFileName)
{
    if (currentFileName.isEmpty())
        return QStringLiteral("Untitled.htm");
    const QString name = currentFileName.mid(currentFileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".htm");
}

CvBuilder::CvBuilder(Desktop &desktop, BuildHost &host, QString startDir, QStringList dataFolders)
    : m_desktop(desktop), m_host(host), m_files(std::move(startDir), std::move(dataFolders))
{
}

QString CvBuilder::templatePath() const { return m_files.path(QStringLiteral("/RSQTemplate.htm")); }

void CvBuilder::BuildCv_buttonClick() { BuildCV(outputNameFor(m_host.currentFileName())); }

void CvBuilder::BuildCV(const QString &outputName)
{
    bool finalLineBreak = false;
    try {
        finalLineBreak = BuildCV_memo.LoadFromFile(templatePath());
    } catch (const EFOpenError &) {
        m_desktop.messageBeep(MB_ICONQUESTION);
        m_desktop.messageDlg(QStringLiteral("Can Not Find Template File! Please Reinstall RSQ Zodidur."), mtError,
                             mbOK);
        return;
    }

    if (CVState != csSaved
        && m_desktop.messageDlg(QStringLiteral("Do you want to save the changes before building the CV?"),
                                mtConfirmation, mbYesNo)
               == mrYes)
        m_host.Item_SaveCVClick();

    BuildCV_memo.setLines(substitutePlaceholders(BuildCV_memo.lines(), m_host.document()));

    // The name has no folder, so the file lands in the process's current directory.
    const QString outputPath = QDir(m_desktop.currentDir()).filePath(outputName);
    try {
        BuildCV_memo.SaveToFile(outputPath, finalLineBreak);
    } catch (const EFCreateError &) {
        m_desktop.messageBeep(MB_ICONQUESTION);
        m_desktop.messageDlg(QStringLiteral("Output File \"") + outputName
                                 + QStringLiteral("\" Is ReadOnly. Change File Properties And Build Again."),
                             mtError, mbOK);
        return;
    } catch (const EFileError &e) {
        throw EResmoraError(e.Message);
    }

    m_desktop.messageBeep(MB_OK);
    if (m_desktop.messageDlg(QStringLiteral("Build Successful. CV saved as \"") + outputName
                                 + QStringLiteral("\". Do you wish to view the document in the default browser?"),
                             mtInformation, mbYesNo)
        == mrYes)
        m_desktop.shellOpen(outputPath); // a browser that does not open is not reported
}
