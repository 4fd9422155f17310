#pragma once
// The built CV in memory, for the preview and the PDF: the same bytes Build CV writes, and the
// choices that go with it (look, paper, names).
#include "cvdocument.h"
#include "cvrenderer.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The bytes Build CV would write from the template at templatePath; empty with *error set when
// the template cannot be read or the build passes one of its bounds.
QByteArray buildCvHtml(const QString &templatePath, const CVDocument &document, QString *error);

// Letter where the locale measures in US units, A4 elsewhere.
Paper defaultPaper(const QLocale &locale = QLocale());
std::optional<Paper> paperFromName(const QString &name);
QString paperName(Paper paper);

// The PDF's default name: the CV file's path with its extension changed to ".pdf".
QString pdfPathFor(const QString &rsqPath);

// The PDF's title: the person's name, or "Curriculum Vitae" when the CV has none.
QString pdfTitle(const CVDocument &document);

// The looks: the default template as the start folder or the installed data give it (an empty
// name), the start folder's own template, and the templates in the data folders' looks folder.
namespace Looks {
inline const QString StartFolder = QStringLiteral("start");
inline const QString Classic = QStringLiteral("classic");
// The looks to offer: "start" first when the start folder holds RSQTemplate.htm, then classic and
// every looks/*.htm found in the data folders.
QStringList available(const QString &startDir, const QStringList &dataFolders);
// What the combo box shows for a look.
QString title(const QString &name);
// The template of a look; an empty name is the default described above. An unknown name answers
// a path that does not exist, which the build reports as a missing template.
QString templatePath(const QString &name, const QString &startDir, const QStringList &dataFolders);
// The look remembered in the settings; empty when the user never picked one.
QString remembered();
void remember(const QString &name);
} // namespace Looks

namespace PaperChoice {
// The paper remembered in the settings, else the locale's default.
Paper remembered();
void remember(Paper paper);
} // namespace PaperChoice
