#pragma once
// File > Print...: the CV printed as its PDF prints, with the look and paper of the preview and
// the last PDF, through the desktop's print dialog.
#include "desktop/desktop.h"
#include "render/pdfcommand.h"

#include <QStringList>

class QWidget;

class PrintCommand {
public:
    PrintCommand(Desktop &desktop, PdfCommandHost &host, QString startDir, QStringList dataFolders);

    // Makes the PDF, then shows the print dialog over parent. Every failure is told in a box.
    void print(QWidget *parent);

    static inline const QString FailedHeading = QStringLiteral("The CV Could Not Be Printed");

private:
    Desktop &m_desktop;
    PdfCommandHost &m_host;
    QString m_startDir;
    QStringList m_dataFolders;
};
