#pragma once
// The built CV in memory, for the preview and the PDF: the same bytes Build CV writes, and the
// choices that go with it (look, paper, names).
#include "document/cvdocument.h"
#include "render/cvrenderer.h"
#include "output/looks.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The bytes Build CV would write from the template at templatePath; empty with *error set when
// the template cannot be read or the build passes one of its bounds.
QByteArray buildCvHtml(const QString &templatePath, const CVDocument &document, QString *error);

// Letter where the locale measures in US units, A4 elsewhere.
Paper defaultPaper(const QLocale &locale = QLocale());
// The paper of LC_ALL or LC_PAPER where one is set, else defaultPaper().
Paper localePaper();
std::optional<Paper> paperFromName(const QString &name);
QString paperName(Paper paper);

// The PDF's default name: the CV file's path with its extension changed to ".pdf", by the rule that
// names Build's HTML (OutputName).
QString pdfPathFor(const QString &rsqPath);

// The PDF's title: the text of the kind's title field (the person's name), or the kind's name
// ("Curriculum Vitae") when it is empty.
QString pdfTitle(const CVDocument &document);


namespace PaperChoice {
// The paper remembered in the settings, else localePaper().
Paper remembered();
void remember(Paper paper);
} // namespace PaperChoice
