// File > Print...: the desktop's print dialog, driven as a user would, printing to a file gives the
// pages Export PDF gives (read back with poppler-utils); cancelling prints nothing.
#include "cvfile/cvformat.h"
#include "cvfile/cvreader.h"
#include "kinds/cv/cvkind.h"
#include "enginetest.h"
#include "output/looks.h"
#include "render/cvhtml.h"
#include "render/pdfexport.h"
#include "render/printcommand.h"
#include "scripteddesktop.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Prints an example CV through PrintCommand and compares the resulting PDF with one exportPdf
// wrote from the same document, look and paper: same page count, same extracted text. The print
// call ends only once its dialog is answered, so a PrintDialogAnswer must be armed beforehand; its
// timer then ticks while the dialog is open and fills it in or rejects it. Host lends the command
// its document, and ScriptedDesktop logs what the command asks of the desktop, so an empty log
// means no box was raised. The PDFs are read by running poppler's pdfinfo and pdftotext.
class Host : public PdfCommandHost {
public:
    MemoryDocument doc{cvKind()};
    const CVDocument &document() const override { return doc; }
    QString currentFileName() const override { return {}; }
    bool buildCvEnabled() const override { return true; }
    QStringList incompleteSections() const override { return {}; }
};

// Waits up to 60 seconds for the program and gives its standard output. A program that does not
// start gives an empty string, so the failure surfaces in the caller's check of the text.
QString tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Without a Pages line the capture is empty and toInt gives 0, which the test's demand for at
// least one page turns into a failure.
int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(R"(^Pages:\s+(\d+)$)", QRegularExpression::MultilineOption);
    return pages.match(tool("pdfinfo", {pdf})).captured(1).toInt();
}

// Gives the rest of pdfinfo's line, such as "612 x 792 pts (letter)", so callers look for the
// paper's name inside it and must use pdfinfo's own spelling, with a small l in "letter".
QString pageSize(const QString &pdf)
{
    static const QRegularExpression size(R"(^Page size:\s+(.*)$)", QRegularExpression::MultilineOption);
    return size.match(tool("pdfinfo", {pdf})).captured(1).trimmed();
}

// Answers the print dialog once it shows: to a file at path (empty: Cancel). What the dialog
// offered is noted.
struct PrintDialogAnswer {
    QString path;
    bool shown = false;
    QStringList printers;
    QTimer poll;

    // Must run before the call that opens the dialog. The object has to outlive the polling,
    // because the timer's handler works on its members.
    void arm()
    {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->inherits("QPrintDialog"))
                return;
            // Stopped before the dialog is answered, so a later tick cannot answer it a second
            // time.
            poll.stop();
            shown = true;
            auto *list = dialog->findChild<QComboBox *>("printers");
            if (list)
                for (int i = 0; i < list->count(); ++i)
                    printers << list->itemText(i);
            // A dialog without the printer list is rejected as well, so the test goes on to fail
            // at its checks instead of waiting in the dialog.
            if (path.isEmpty() || !list) {
                dialog->reject();
                return;
            }
            // "Print to File (PDF)" is the list's last entry, after the printers CUPS knows.
            list->setCurrentIndex(list->count() - 1);
            if (auto *name = dialog->findChild<QLineEdit *>("filename"))
                name->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll.start();
    }
};

} // namespace

class TstPrint : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // An unreadable fixture gives an empty document instead of an error; the printing test notices
    // that by first checking that the name is filled.
    MemoryDocument example()
    {
        QString message;
        const std::optional<MemoryDocument> read = CVReader::readCVDocument(FIXTURES_DIR "/cvfile/example.rsq", &message);
        return read ? *read : MemoryDocument(cvKind());
    }

private slots:
    void initTestCase()
    {
        for (const char *t : {"pdfinfo", "pdftotext"})
            if (QStandardPaths::findExecutable(t).isEmpty())
                QSKIP("poppler-utils is not installed");
        QString error;
        if (!EngineTest::start(&error))
            QFAIL(qPrintable(error));
    }

    void printToFileIsExportPdf_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("paper");
        QTest::newRow("classic, A4") << "classic" << "A4";
        QTest::newRow("modern, Letter") << "modern" << "Letter";
        QTest::newRow("compact, A4") << "compact" << "A4";
    }
    void printToFileIsExportPdf()
    {
        QFETCH(QString, look);
        QFETCH(QString, paper);
        // The command is handed neither a look nor a paper, so both are set as the remembered
        // choices before it runs, and exportPdf below is given the same two.
        Looks::remember(look);
        PaperChoice::remember(paper == "Letter" ? Paper::Letter : Paper::A4);
        Host host;
        host.doc = example();
        QVERIFY(!host.doc.text(FieldId::Name_edit).isEmpty());
        ScriptedDesktop desktop;
        desktop.cwd = m_dir.path();

        // Export PDF, as its command writes it with the same look and paper.
        const QString exported = m_dir.filePath(look + "-exported.pdf");
        QString error;
        CvRenderer *renderer = loadedRenderer();
        QVERIFY(renderer);
        QVERIFY2(exportPdf(*renderer, host.doc, Looks::templatePath(look, m_dir.path(), {DATA_DIR}),
                           PaperChoice::remembered(), exported, &error),
                 qPrintable(error));

        const QString printed = m_dir.filePath(look + "-printed.pdf");
        PrintDialogAnswer answer;
        answer.path = printed;
        answer.arm();
        PrintCommand(desktop, host, m_dir.path(), {DATA_DIR}).print(nullptr);
        QVERIFY(answer.shown);
        // The file entry is picked by its position at the end of the list, so the list must at
        // least name PDF somewhere for that pick to mean anything.
        QVERIFY2(answer.printers.join('|').contains("PDF"), qPrintable(answer.printers.join('|')));
        QVERIFY2(desktop.log.isEmpty(), qPrintable(desktop.log.join('\n')));
        QVERIFY(QFileInfo(printed).size() > 0);

        QCOMPARE(pageCount(printed), pageCount(exported));
        QVERIFY(pageCount(printed) >= 1);
        QVERIFY2(pageSize(printed).contains(paper == "Letter" ? "letter" : "A4"), qPrintable(pageSize(printed)));
        const QString text = tool("pdftotext", {"-enc", "UTF-8", printed, "-"});
        QCOMPARE(text, tool("pdftotext", {"-enc", "UTF-8", exported, "-"}));
        // Two empty extractions would also compare equal, so the person's name must be found in
        // the text too.
        QVERIFY(text.contains(host.doc.text(FieldId::Name_edit)));
    }

    // The answer's path stays empty, which makes the poll reject the dialog. An empty log then
    // shows that cancelling is not reported as an error.
    void cancelledPrintsNothing()
    {
        Host host;
        host.doc = example();
        ScriptedDesktop desktop;
        PrintDialogAnswer answer;
        answer.arm();
        PrintCommand(desktop, host, m_dir.path(), {DATA_DIR}).print(nullptr);
        QVERIFY(answer.shown);
        QVERIFY2(desktop.log.isEmpty(), qPrintable(desktop.log.join('\n')));
    }
};

QTEST_MAIN(TstPrint)
#include "tst_print.moc"
