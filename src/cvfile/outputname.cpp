/*
 * Cuts names out of the path's text without touching the disk; besideCV puts the folder before
 * fileName's result.
 */
#include "cvfile/outputname.h"

namespace OutputName {

QString fileName(const QString &cvPath, const QString &extension)
{
    if (cvPath.isEmpty())
        return QStringLiteral("Untitled") + extension;
    const QString name = cvPath.mid(cvPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + extension;
}

QString besideCV(const QString &cvPath, const QString &extension)
{
    if (cvPath.isEmpty())
        return {};
    // Without a "/" this is left(0), so the bare name results.
    return cvPath.left(cvPath.lastIndexOf(QLatin1Char('/')) + 1) + fileName(cvPath, extension);
}

} // namespace OutputName
