#pragma once
// File > Export PDF...: the CV as it is now, with the chosen look and paper, as a PDF.
#include "document/cvdocument.h"
#include "desktop/desktop.h"

#include <QStringList>

class PdfCommandHost {
public:
    virtual ~PdfCommandHost() = default;
    virtual const CVDocument &document() const = 0;
    virtual QString currentFileName() const = 0;
    // True when every section is complete (the state that enables Build CV).
    virtual bool buildCvEnabled() const = 0;
    // The names of the sections not complete, as their buttons show them.
    virtual QStringList incompleteSections() const = 0;
    // The user chose another look or paper for the PDF: what shows them (the preview) follows.
    virtual void lookOrPaperChosen() {}
};

class PdfCommand {
public:
    PdfCommand(Desktop &desktop, PdfCommandHost &host, QString startDir, QStringList dataFolders);

    // Asks first when a section is incomplete; the save dialog leaves the current folder where it
    // is. Every failure is told in a box.
    void exportPdf();

    // The question for an incomplete CV, naming the sections.
    static QString incompleteQuestion(const QStringList &sections);
    // The box after a PDF was written, offering to open it.
    static QString writtenQuestion(const QString &pdfPath);

    FileDialog ExportPdf_Dialog;
    // The captions of the dialog's lists.
    static inline const QString LookCaption = QStringLiteral("&Look:");
    static inline const QString PaperCaption = QStringLiteral("&Paper:");

private:
    Desktop &m_desktop;
    PdfCommandHost &m_host;
    QString m_startDir;
    QStringList m_dataFolders;
};

// Ends a PDF that is being made, when the program closes: the command returns without a box.
void cancelPdfInProgress();
