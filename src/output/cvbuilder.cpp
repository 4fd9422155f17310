#include "output/cvbuilder.h"

#include "cvfile/bounds.h"
#include "cvfile/outputname.h"
#include "output/lookfill.h"
#include "output/looks.h"
#include "output/placeholders.h"

#include <QDir>
#include <QLocale>

QString outputNameFor(const QString &currentFileName)
{
    return OutputName::fileName(currentFileName, QStringLiteral(".htm"));
}

CvBuilder::CvBuilder(Desktop &desktop, BuildHost &host, QString startDir, QStringList dataFolders)
    : m_desktop(desktop), m_host(host), m_files(std::move(startDir), dataFolders), m_dataFolders(std::move(dataFolders))
{
}

QString CvBuilder::templatePath() const
{
    // The look the user picked in the preview; the start folder's or the installed template when
    // none was ever picked.
    return Looks::templatePath(Looks::remembered(), m_files.startDir(), m_dataFolders);
}

void CvBuilder::BuildCv_buttonClick() { BuildCV(outputNameFor(m_host.currentFileName())); }

QString CvBuilder::templateTooLargeText()
{
    return QStringLiteral("Template File Is Larger Than %1. Please Reinstall RSQ Zodidur.")
        .arg(Limits::sizeText(Limits::MaxTemplateBytes));
}

QString CvBuilder::outputTooLargeText(const QString &outputName)
{
    return QStringLiteral("Output File \"%1\" Would Be Larger Than %2, So It Was Not Written. "
                          "Check The CV For Lines That Read Like Placeholders.")
        .arg(outputName, Limits::sizeText(Limits::MaxOutputBytes));
}

QString CvBuilder::scanTooLongText()
{
    return QStringLiteral("Building The CV Would Take More Than %1 Lines, So Nothing Was Written. "
                          "Check The CV For Lines That Read Like Placeholders.")
        .arg(QLocale(QLocale::English).toString(qlonglong(Limits::MaxScanLines)));
}

QString CvBuilder::outputThroughLinkText(const QString &outputName)
{
    return QStringLiteral("Output File \"%1\" Is A Link That Belongs To Another User. Nothing Was Written.")
        .arg(outputName);
}

void CvBuilder::BuildCV(const QString &outputName)
{
    bool finalLineBreak = false;
    const QString path = templatePath();
    try {
        if (const QString notice = DataFiles::foreignNotice(); !notice.isEmpty())
            m_desktop.messageDlg(notice, mtWarning, mbOK);
        finalLineBreak = BuildCV_memo.LoadFromFile(path, Limits::MaxTemplateBytes);
    } catch (const EFileTooLarge &) {
        showFailure(m_desktop, templateTooLargeText());
        return;
    } catch (const EFOpenError &) {
        showFailure(m_desktop, QStringLiteral("Can Not Find Template File! Please Reinstall RSQ Zodidur."));
        return;
    }

    if (m_host.document().CVState != csSaved) {
        // Cancel, Escape and the close box stop the build: only No builds without saving, and a
        // save that did not happen after Yes (its dialog cancelled, the file not written) stops it
        // too, as it stops New, Open and closing.
        switch (m_desktop.messageDlg(QLatin1String(SaveQuestion), mtConfirmation, mbYesNoCancel)) {
        case mrYes:
            m_host.Item_SaveCVClick();
            if (m_host.document().CVState != csSaved)
                return;
            break;
        case mrNo: break;
        default: return;
        }
    }

    try {
        QString error;
        const QStringList lines = composeCv(path, BuildCV_memo.lines(), m_host.document(), &error);
        if (!error.isEmpty()) {
            showFailure(m_desktop, error);
            return;
        }
        BuildCV_memo.setLines(lines);
    } catch (const EBuildTooLarge &e) {
        showFailure(m_desktop,
                    e.bound == EBuildTooLarge::OutputBytes ? outputTooLargeText(outputName) : scanTooLongText());
        return;
    }

    // The name has no folder, so the file lands in the process's current directory.
    const QString outputPath = QDir(m_desktop.currentDir()).filePath(outputName);
    try {
        BuildCV_memo.SaveToFile(outputPath, finalLineBreak);
    } catch (const EFLinkError &) {
        showFailure(m_desktop, outputThroughLinkText(outputName));
        return;
    } catch (const EFCreateError &) {
        showFailure(m_desktop, QStringLiteral("Output File \"") + outputName
                                   + QStringLiteral("\" Is ReadOnly. Change File Properties And Build Again."));
        return;
    } catch (const EFileError &e) {
        throw EResmoraError(e.Message);
    }

    m_desktop.messageBeep(MB_OK);
    // The full path: the folder is wherever Open or Save last went, which the name alone hides.
    if (m_desktop.messageDlg(QStringLiteral("Build Successful. CV saved as \"") + QDir::toNativeSeparators(outputPath)
                                 + QStringLiteral("\". Do you wish to view the document in the default browser?"),
                             mtInformation, mbYesNo)
        == mrYes)
        m_desktop.shellOpen(outputPath); // a browser that does not open is not reported
}
