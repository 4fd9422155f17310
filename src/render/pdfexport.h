#pragma once
// The PDF of a CV: made by the render plugin, written by the one file-writing routine.
#include "document/cvdocument.h"
#include "render/cvrenderer.h"

#include <QString>

// The PDF of the document with the template, as Export PDF writes it and Print prints it; empty
// with *error set when a step failed.
QByteArray cvPdf(CvRenderer &renderer, const CVDocument &document, const QString &templatePath, Paper paper,
                 QString *error);

// Renders the document with the template and writes the PDF to pdfPath; false with *error set
// when any step failed, and then no file (or the old file as it was) stays at pdfPath.
bool exportPdf(CvRenderer &renderer, const CVDocument &document, const QString &templatePath, Paper paper,
               const QString &pdfPath, QString *error);

// Why no PDF may be written at pdfPath, empty when one may: the path is the CV file cvPath itself
// (through any link or other name) or any CV file (its first line the CV file's header), which the
// PDF would replace.
QString pdfOutputRefusal(const QString &cvPath, const QString &pdfPath);

// The look named as the Look box shows it or as it is stored ("Modern", "modern"), among the
// available ones; empty when none is so named.
QString lookNamed(const QString &given, const QStringList &available);

// resmora --export-pdf CV.RSQ [OUT.pdf] [--paper a4|letter] [--look NAME]: creates its own
// application object on a platform without a screen and returns the exit status. An empty
// pdfPath is the CV's path with ".pdf"; an empty paper name is the remembered or locale's paper.
int exportPdfCommand(int argc, char **argv, const QString &rsqPath, const QString &pdfPath,
                     const QString &paper, const QString &look);
