#pragma once
// The templates a CV can be built with. Build CV, the preview and the PDF use the same one.
#include <QString>
#include <QStringList>

// The looks: the default template as the start folder or the installed data give it (an empty
// name), the start folder's own template, and the looks in the data folders' looks folder
// (Classic among them), which are filled from the CV's fields (lookfill.h).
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
// The look the preview and the PDF show: the one picked, else the start folder's own template
// when it has one, else Classic. (Build CV keeps the described template until a look is picked.)
QString shown(const QString &picked, const QString &startDir);
// The look remembered in the settings; empty when the user never picked one.
QString remembered();
void remember(const QString &name);
} // namespace Looks
