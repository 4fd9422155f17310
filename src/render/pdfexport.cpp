#include "render/pdfexport.h"

#include "cvfile/cvformat.h"
#include "render/cvhtml.h"
#include "desktop/datafiles.h"
#include "cvfile/linebuffer.h"
#include "render/pdftitle.h"
#include "render/renderloader.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>
#include <QUrl>

bool exportPdf(CvRenderer &renderer, const CVDocument &document, const QString &templatePath, Paper paper,
               const QString &pdfPath, QString *error)
{
    const QByteArray html = buildCvHtml(templatePath, document, error);
    if (html.isEmpty())
        return false;
    const QUrl base = QUrl::fromLocalFile(QFileInfo(templatePath).absolutePath() + QLatin1Char('/'));
    const QString title = pdfTitle(document);
    const QByteArray printed = renderer.printPdf(html, base, paper, title, error);
    if (printed.isEmpty())
        return false;
    // Readers and applicant tracking systems list a CV by these: the person is its author.
    const QByteArray pdf = withPdfInfo(printed, title, document.text(FieldId::Name_edit).simplified(),
                                       QStringLiteral("Curriculum Vitae"));
    try {
        saveBytesToFile(pdfPath, pdf);
    } catch (const EFileError &e) {
        *error = e.Message;
        return false;
    }
    return true;
}

int exportPdfCommand(int argc, char **argv, const QString &rsqPath, const QString &pdfPath, const QString &paper,
                     const QString &look)
{
    // No window: the engine lays out on Qt's platform without a screen unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's report of its graphics set-up is no news on the command line.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Resmora"));
    QTextStream err(stderr);

    LineBuffer lines;
    try {
        lines.LoadFromFile(rsqPath);
    } catch (const EFileError &e) {
        err << "resmora: " << e.Message << Qt::endl;
        return 1;
    }
    MemoryDocument document;
    RestoreCV(lines, document);

    const QString startDir = QDir::currentPath();
    const QString templatePath =
        Looks::templatePath(Looks::shown(look.isEmpty() ? Looks::remembered() : look, startDir), startDir,
                            installedDataFolders());
    const std::optional<Paper> chosen = paper.isEmpty() ? PaperChoice::remembered() : paperFromName(paper);
    if (!chosen) {
        err << "resmora: the paper is a4 or letter, not \"" << paper << "\"." << Qt::endl;
        return 2;
    }

    prepareEngineEnvironment(QApplication::platformName());
    QString error;
    CvRenderer *renderer = loadRenderer(&error);
    if (!renderer) {
        err << "resmora: " << error << Qt::endl;
        return 1;
    }
    const QString out = pdfPath.isEmpty() ? pdfPathFor(rsqPath) : pdfPath;
    if (!exportPdf(*renderer, document, templatePath, *chosen, out, &error)) {
        err << "resmora: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
