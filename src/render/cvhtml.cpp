/*
 * Turns a template and a CV document into HTML bytes held in memory, and settles the paper, file
 * name and title that go with them. The template's lines pass through one LineBuffer: loaded,
 * replaced by what composeCv() returns, then turned back into bytes. The paper is looked for in
 * the saved setting first, then in the environment, then in the locale.
 */
#include "render/cvhtml.h"

#include "cvfile/bounds.h"
#include "cvfile/outputname.h"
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
        // The returned flag travels to toBytes() apart from the lines, so composing the CV does
        // not change it.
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
        // composeCv() can fail in two ways, with a text in failure or by throwing EBuildTooLarge;
        // both end as a text in *error and an empty result.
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
    // *error is left untouched on success, so a caller that tests it must pass it in empty.
    return buffer.toBytes(finalLineBreak);
}

Paper defaultPaper(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

Paper localePaper()
{
    // The user's paper setting where there is one (LC_ALL overrides it, as for every program);
    // its country decides, as the C library's paper tables do.
    for (const char *name : {"LC_ALL", "LC_PAPER"}) {
        // Drops the encoding: "en_US.UTF-8" becomes "en_US" and gives Letter, "de_DE.UTF-8"
        // becomes "de_DE" and gives A4.
        const QString value = qEnvironmentVariable(name).section(QLatin1Char('.'), 0, 0);
        if (value.isEmpty())
            continue;
        // These name no country; "C.UTF-8" also arrives here as "C".
        if (value == QLatin1String("C") || value == QLatin1String("POSIX"))
            return Paper::A4;
        static const QList<QLocale::Territory> letter = {
            QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,     QLocale::Philippines,
            QLocale::Chile,        QLocale::Colombia,   QLocale::Venezuela,  QLocale::CostaRica,
            QLocale::Guatemala,    QLocale::Panama,     QLocale::ElSalvador, QLocale::DominicanRepublic,
            QLocale::PuertoRico,   QLocale::Nicaragua};
        return letter.contains(QLocale(value).territory()) ? Paper::Letter : Paper::A4;
    }
    return defaultPaper();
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

QString pdfPathFor(const QString &rsqPath) { return OutputName::besideCV(rsqPath, QStringLiteral(".pdf")); }

QString pdfTitle(const CVDocument &document)
{
    // A field of nothing but white space becomes empty here, so it too falls back to the kind's
    // name.
    const QString name = document.text(document.kind().titleField).simplified();
    return name.isEmpty() ? QString::fromLatin1(document.kind().documentName) : name;
}


namespace PaperChoice {

Paper remembered()
{
    // A missing or unknown value yields no paper, so the locale decides.
    const std::optional<Paper> paper = paperFromName(resmoraSettings().value(QStringLiteral("cv/paper")).toString());
    return paper ? *paper : localePaper();
}

void remember(Paper paper) { resmoraSettings().setValue(QStringLiteral("cv/paper"), paperName(paper)); }

} // namespace PaperChoice
