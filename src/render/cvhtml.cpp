#include "render/cvhtml.h"

#include "cvfile/bounds.h"
#include "output/cvbuilder.h"
#include "desktop/datafiles.h"
#include "cvfile/linebuffer.h"
#include "output/lookfill.h"
#include "output/placeholders.h"
#include "desktop/settings.h"

#include <QDir>
#include <QFileInfo>

QByteArray buildCvHtml(const QString &templatePath, const CVDocument &document, QString *error)
{
    LineBuffer buffer;
    bool finalLineBreak = false;
    try {
        finalLineBreak = buffer.LoadFromFile(templatePath, Limits::MaxTemplateBytes);
    } catch (const EFileTooLarge &) {
        *error = CvBuilder::templateTooLargeText();
        return {};
    } catch (const EFileError &) {
        *error = QStringLiteral("Can Not Find Template File \"%1\"! Please Reinstall RSQ Zodidur.").arg(templatePath);
        return {};
    }
    try {
        QString failure;
        const QStringList lines = composeCv(templatePath, buffer.lines(), document, &failure);
        if (!failure.isEmpty()) {
            *error = failure;
            return {};
        }
        buffer.setLines(lines);
    } catch (const EBuildTooLarge &e) {
        *error = e.bound == EBuildTooLarge::OutputBytes ? CvBuilder::outputTooLargeText(QStringLiteral("CV"))
                                                        : CvBuilder::scanTooLongText();
        return {};
    }
    return buffer.toBytes(finalLineBreak);
}

Paper defaultPaper(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

std::optional<Paper> paperFromName(const QString &name)
{
    if (name.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        return Paper::A4;
    if (name.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return Paper::Letter;
    return std::nullopt;
}

QString paperName(Paper paper) { return paper == Paper::Letter ? QStringLiteral("letter") : QStringLiteral("a4"); }

QString pdfPathFor(const QString &rsqPath)
{
    const qsizetype slash = rsqPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = rsqPath.lastIndexOf(QLatin1Char('.'));
    return (dot > slash + 1 ? rsqPath.left(dot) : rsqPath) + QStringLiteral(".pdf");
}

QString pdfTitle(const CVDocument &document)
{
    const QString name = document.text(FieldId::Name_edit).simplified();
    return name.isEmpty() ? QStringLiteral("Curriculum Vitae") : name;
}


namespace PaperChoice {

Paper remembered()
{
    const std::optional<Paper> paper = paperFromName(resmoraSettings().value(QStringLiteral("cv/paper")).toString());
    return paper ? *paper : defaultPaper();
}

void remember(Paper paper) { resmoraSettings().setValue(QStringLiteral("cv/paper"), paperName(paper)); }

} // namespace PaperChoice
