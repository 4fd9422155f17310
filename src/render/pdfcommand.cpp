#include "render/pdfcommand.h"

#include "render/cvhtml.h"
#include "render/pdfexport.h"
#include "render/renderloader.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

PdfCommand::PdfCommand(Desktop &desktop, PdfCommandHost &host, QString startDir, QStringList dataFolders)
    : m_desktop(desktop), m_host(host), m_startDir(std::move(startDir)), m_dataFolders(std::move(dataFolders))
{
    ExportPdf_Dialog.kind = FileDialog::Save;
    ExportPdf_Dialog.Title = QStringLiteral("Export PDF");
    ExportPdf_Dialog.Filter = QStringLiteral("PDF Document (*.pdf)");
    ExportPdf_Dialog.DefaultExt = QStringLiteral("*.pdf");
    ExportPdf_Dialog.OverwritePrompt = true;
}

QString PdfCommand::incompleteQuestion(const QStringList &sections)
{
    if (sections.isEmpty())
        return QStringLiteral("Some sections of the CV are incomplete. Do you want to export it as a PDF anyway?");
    return QStringLiteral("%1 of the CV %2 incomplete: %3. Do you want to export it as a PDF anyway?")
        .arg(sections.size() == 1 ? QStringLiteral("A section") : QStringLiteral("Some sections"),
             sections.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"), sections.join(QStringLiteral(", ")));
}

void PdfCommand::exportPdf()
{
    // Sections are often left out on purpose, so an incomplete CV is only a question.
    if (!m_host.buildCvEnabled()) {
        // The question names the empty fields under it, so the writer knows what is missing.
        const QStringList sections = m_host.incompleteSections();
        QStringList empty;
        for (const SectionDef &def : m_host.document().kind().sections)
            if (sections.contains(QLatin1String(def.buttonCaption)))
                empty << emptyFieldNames(m_host.document(), def.section);
        QString question = incompleteQuestion(sections);
        if (!empty.isEmpty())
            question += QLatin1Char('\n') + emptyFieldsLine(empty);
        if (m_desktop.messageDlg(question, mtConfirmation, mbYesNo) != mrYes)
            return;
    }
    const QString cv = m_host.currentFileName();
    ExportPdf_Dialog.FileName = cv.isEmpty() ? QString() : pdfPathFor(cv);
    // The look and the paper are chosen with the name, showing those of the preview and the last
    // PDF; the choice is remembered for both.
    const QStringList looks = Looks::available(m_startDir, m_dataFolders);
    const QString shownLook = Looks::shown(Looks::remembered(), m_startDir);
    QStringList lookTitles;
    for (const QString &name : looks)
        lookTitles << Looks::title(name);
    const QList<Paper> papers{Paper::A4, Paper::Letter};
    ExportPdf_Dialog.Choices = {
        {LookCaption, lookTitles, int(std::max<qsizetype>(0, looks.indexOf(shownLook)))},
        {PaperCaption, {QStringLiteral("A4"), QStringLiteral("Letter")}, int(papers.indexOf(PaperChoice::remembered()))}};
    // Not executeFileDialog(): choosing where the PDF goes does not move the current folder.
    if (!m_desktop.execute(ExportPdf_Dialog))
        return;
    const QString look = looks.value(ExportPdf_Dialog.Choices[0].Selected, shownLook);
    const Paper paper = papers.value(ExportPdf_Dialog.Choices[1].Selected, PaperChoice::remembered());
    if (look != shownLook || paper != PaperChoice::remembered()) {
        if (look != shownLook)
            Looks::remember(look);
        if (paper != PaperChoice::remembered())
            PaperChoice::remember(paper);
        m_host.lookOrPaperChosen();
    }
    // Never over the CV: a PDF written there would lose the user's work.
    if (const QString refusal = pdfOutputRefusal(cv, ExportPdf_Dialog.FileName); !refusal.isEmpty()) {
        showFailure(m_desktop, QStringLiteral("The PDF Was Not Written. ") + refusal);
        return;
    }

    prepareEngineEnvironment(QGuiApplication::platformName());
    QString error;
    CvRenderer *renderer = loadRenderer(&error);
    if (!renderer) {
        showFailure(m_desktop, engineFailureText(QStringLiteral("The PDF Could Not Be Made"), error));
        return;
    }
    const QString templatePath = Looks::templatePath(look, m_startDir, m_dataFolders);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ::exportPdf(*renderer, m_host.document(), templatePath, paper,
                                ExportPdf_Dialog.FileName, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        if (!error.isEmpty() && error != cancelledPdfText())
            showFailure(m_desktop, QStringLiteral("The PDF \"%1\" Was Not Written. %2")
                                       .arg(QFileInfo(ExportPdf_Dialog.FileName).fileName(), error));
        return;
    }
    // As Build CV ends: the full path, and the PDF opened in the desktop's viewer on Yes.
    m_desktop.messageBeep(MB_OK);
    if (m_desktop.messageDlg(writtenQuestion(ExportPdf_Dialog.FileName), mtInformation, mbYesNo) == mrYes)
        m_desktop.shellOpen(ExportPdf_Dialog.FileName);
}

QString PdfCommand::writtenQuestion(const QString &pdfPath)
{
    return QStringLiteral("PDF Written. CV saved as \"%1\". Do you wish to view the document?")
        .arg(QDir::toNativeSeparators(pdfPath));
}

void cancelPdfInProgress()
{
    if (CvRenderer *renderer = loadedRenderer(); renderer && renderer->busy())
        renderer->cancel();
}
