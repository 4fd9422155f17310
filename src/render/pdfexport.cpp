/*
 * Turns a CV into PDF bytes and writes them to disk, for callers in the program and for the
 * command line. cvPdf builds the HTML, has the renderer print it and adds the document
 * information; exportPdf saves the result, and exportPdfCommand runs exportPdf under its own
 * application object. An empty or false result means that a step failed. The command settles the
 * output path, the CV, the look and the paper before it loads the engine, so a wrong argument is
 * told early.
 */
#include "render/pdfexport.h"

#include "cvfile/cvformat.h"
#include "cvfile/cvreader.h"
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

#include <sys/stat.h>

namespace {

// Compares device and inode, so a symbolic link, a hard link or another spelling of the path
// counts as the same file. False when either path cannot be examined, as for a PDF that does not
// exist yet.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool startsWithCvHeader(const QString &path)
{
    QFile file(path);
    // isFile() comes first because opening a named pipe, for one, could block. A missing or
    // unreadable file counts as no CV.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header(cvKind().file.header);
    // A file shorter than the header yields fewer bytes and so compares unequal.
    return file.read(header.size()) == header;
}

} // namespace

QString pdfOutputRefusal(const QString &cvPath, const QString &pdfPath)
{
    const QString shown = QDir::toNativeSeparators(pdfPath);
    // The absolute paths are compared as text too, since sameFile needs both files to exist. With
    // an empty cvPath only the header test below applies.
    if (!cvPath.isEmpty() && (QFileInfo(pdfPath).absoluteFilePath() == QFileInfo(cvPath).absoluteFilePath()
                              || sameFile(cvPath, pdfPath)))
        return QStringLiteral("\"%1\" is the CV file itself: the PDF would replace it. Choose another name for the PDF.")
            .arg(shown);
    if (startsWithCvHeader(pdfPath))
        return QStringLiteral("\"%1\" is a CV file: the PDF would replace it. Choose another name for the PDF.")
            .arg(shown);
    return {};
}

QString lookNamed(const QString &given, const QStringList &available)
{
    // Returns the stored name, not the spelling given, because the name is used afterwards to find
    // the template: "MODERN" gives "modern" when that is in the list. The first match wins.
    for (const QString &name : available)
        if (given.compare(name, Qt::CaseInsensitive) == 0 || given.compare(Looks::title(name), Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

QByteArray cvPdf(CvRenderer &renderer, const CVDocument &document, const QString &templatePath, Paper paper,
                 QString *error)
{
    const QByteArray html = buildCvHtml(templatePath, document, error);
    if (html.isEmpty())
        return {};
    // The closing slash makes the URL a folder. Without it, relative links in the template would
    // resolve against the folder above.
    const QUrl base = QUrl::fromLocalFile(QFileInfo(templatePath).absolutePath() + QLatin1Char('/'));
    const QString title = pdfTitle(document);
    const QByteArray printed = renderer.printPdf(html, base, paper, title, error);
    if (printed.isEmpty())
        return {};
    // Readers and applicant tracking systems list a CV by these: the person is its author.
    const DocumentKind &kind = document.kind();
    // simplified() puts a value with line breaks or repeated spaces on one line; a blank one
    // becomes empty, and withPdfInfo then leaves the Author out.
    return withPdfInfo(printed, title, document.text(kind.titleField).simplified(),
                       QString::fromLatin1(kind.documentName));
}

bool exportPdf(CvRenderer &renderer, const CVDocument &document, const QString &templatePath, Paper paper,
               const QString &pdfPath, QString *error)
{
    // The whole PDF is made in memory before pdfPath is touched, so a failed rendering leaves an
    // older file there as it was.
    const QByteArray pdf = cvPdf(renderer, document, templatePath, paper, error);
    if (pdf.isEmpty())
        return false;
    try {
        saveBytesToFile(pdfPath, pdf);
    } catch (const EFileError &e) {
        *error = e.Message;
        return false;
    }
    return true;
}

// Returns 0 when the PDF is written, 2 when the look or paper given is not known, and 1 for every
// other failure handled here.
int exportPdfCommand(int argc, char **argv, const QString &rsqPath, const QString &pdfPath, const QString &paper,
                     const QString &look)
{
    // No window: the engine lays out on Qt's platform without a screen unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A command that succeeds prints nothing: the engine's and Qt's reports of their set-up are no
    // news on the command line, and every failure is told in the command's own words below.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // main() has named the program already, as every command's paths need.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // Qt ends the program after a fatal message, so none of the command's own words would
        // follow it.
        if (type == QtFatalMsg)
            QTextStream(stderr) << message << Qt::endl;
    });
    // The platform variable and the message handler have to be in place by now: the constructor
    // chooses the platform and may already report.
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QString out = pdfPath.isEmpty() ? pdfPathFor(rsqPath) : pdfPath;
    if (const QString refusal = pdfOutputRefusal(rsqPath, out); !refusal.isEmpty()) {
        err << "resmora: " << refusal << Qt::endl;
        return 1;
    }

    // Read as Open reads it, before the engine is loaded: a file that Open refuses is refused here
    // with the same words, at once.
    QString message;
    const std::optional<MemoryDocument> read = CVReader::readCVDocument(rsqPath, &message);
    if (!read) {
        err << "resmora: " << message << Qt::endl;
        return 1;
    }
    // Refers into the optional above, which therefore has to outlive the export.
    const MemoryDocument &document = *read;

    const QString startDir = QDir::currentPath();
    QString chosenLook = Looks::remembered();
    if (!look.isEmpty()) {
        // Only a look given on the command line is checked against the list; the remembered one
        // goes to Looks::shown as it is.
        const QStringList available = Looks::available(startDir, installedDataFolders());
        chosenLook = lookNamed(look, available);
        if (chosenLook.isEmpty()) {
            QStringList titles;
            for (const QString &name : available)
                titles << Looks::title(name);
            err << "resmora: there is no look \"" << look << "\"; the looks are: " << titles.join(QStringLiteral(", "))
                << "." << Qt::endl;
            return 2;
        }
    }
    const QString templatePath =
        Looks::templatePath(Looks::shown(chosenLook, startDir), startDir, installedDataFolders());
    // Only a given name can leave this empty, so the message below always has a name to quote.
    const std::optional<Paper> chosen = paper.isEmpty() ? PaperChoice::remembered() : paperFromName(paper);
    if (!chosen) {
        err << "resmora: the paper is a4 or letter, not \"" << paper << "\"." << Qt::endl;
        return 2;
    }

    // Comes before loadRenderer, with the platform the application really runs on.
    prepareEngineEnvironment(QApplication::platformName());
    QString error;
    CvRenderer *renderer = loadRenderer(&error);
    if (!renderer) {
        err << "resmora: " << error << Qt::endl;
        return 1;
    }
    if (!exportPdf(*renderer, document, templatePath, *chosen, out, &error)) {
        err << "resmora: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
