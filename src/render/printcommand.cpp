/*
 * Prints the current CV in the remembered look and paper. cvPdf makes the pages as a PDF in
 * memory, and the renderer's printPages takes those bytes on to the printer, so no PDF file is
 * written here.
 */
#include "render/printcommand.h"

#include "render/cvhtml.h"
#include "render/pdfexport.h"
#include "render/renderloader.h"

#include <QApplication>

PrintCommand::PrintCommand(Desktop &desktop, PdfCommandHost &host, QString startDir, QStringList dataFolders)
    : m_desktop(desktop), m_host(host), m_startDir(std::move(startDir)), m_dataFolders(std::move(dataFolders))
{
}

void PrintCommand::print(QWidget *parent)
{
    prepareEngineEnvironment(QGuiApplication::platformName());
    QString error;
    CvRenderer *renderer = loadRenderer(&error);
    if (!renderer) {
        showFailure(m_desktop, engineFailureText(FailedHeading, error));
        return;
    }
    // What the preview shows and Export PDF offers first: the paper sheets are that PDF's pages.
    const QString templatePath =
        Looks::templatePath(Looks::shown(Looks::remembered(), m_startDir), m_startDir, m_dataFolders);
    const Paper paper = PaperChoice::remembered();
    // Restored right after cvPdf on success and failure alike, so no box or dialog comes up under
    // the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray pdf = cvPdf(*renderer, m_host.document(), templatePath, paper, &error);
    QApplication::restoreOverrideCursor();
    if (pdf.isEmpty()) {
        // A PDF that was cancelled is no failure and gets no box.
        if (!error.isEmpty() && error != cancelledPdfText())
            showFailure(m_desktop, FailedHeading + QStringLiteral(". ") + error);
        return;
    }
    // False with an empty error also ends quietly.
    if (!renderer->printPages(pdf, pdfTitle(m_host.document()), paper, parent, &error) && !error.isEmpty())
        showFailure(m_desktop, FailedHeading + QStringLiteral(". ") + error);
}
