// File > Export PDF...: the question for an incomplete CV, a dialog that leaves the current folder
// alone, the PDF written, and the failure box.
#include "appfixture.h"
#include "kinds/cv/cvkind.h"
#include "cvfile/cvformat.h"
#include "enginetest.h"
#include "shell/mainscreen.h"
#include "render/cvhtml.h"
#include "render/pdfcommand.h"
#include "desktop/settings.h"
#include "output/looks.h"
#include "scripteddesktop.h"
#include "shell/startup.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

class Host : public PdfCommandHost {
public:
    MemoryDocument doc{cvKind()};
    bool complete = true;
    QString fileName = QStringLiteral("/nowhere/My CV.rsq");
    const CVDocument &document() const override { return doc; }
    QString currentFileName() const override { return fileName; }
    bool buildCvEnabled() const override { return complete; }
    QStringList incompleteSections() const override
    {
        return complete ? QStringList() : QStringList{"Work Experience", "References"};
    }
};

// Runs whenBusy from the event loop once the PDF is being made and its page process is running,
// while start() runs; false when that moment never came.
bool duringPdf(const std::function<void()> &start, const std::function<void()> &whenBusy)
{
    bool came = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CvRenderer *renderer = loadedRenderer();
        if (renderer && renderer->busy() && !EngineTest::pageProcesses().isEmpty()) {
            poll.stop();
            came = true;
            whenBusy();
        }
    });
    poll.start();
    start();
    return came;
}

} // namespace

class TstPdfCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        if (!EngineTest::start(&error))
            QFAIL(qPrintable(error));
    }

    void exportPdf_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QList<ModalResult>>("answers");
        QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("failureBox");
        QTest::newRow("complete") << true << QList<ModalResult>{} << "out.pdf" << false << true << true << false;
        QTest::newRow("complete, viewed") << true << QList<ModalResult>{mrYes} << "out.pdf" << false << true << true
                                          << false;
        QTest::newRow("incomplete, yes") << false << QList<ModalResult>{mrYes} << "out.pdf" << true << true << true
                                         << false;
        QTest::newRow("incomplete, no") << false << QList<ModalResult>{mrNo} << "out.pdf" << true << false << false
                                        << false;
        QTest::newRow("dialog cancelled") << true << QList<ModalResult>{} << "" << false << true << false << false;
        QTest::newRow("cannot be written") << true << QList<ModalResult>{} << "missing/out.pdf" << false << true
                                           << false << true;
    }
    void exportPdf()
    {
        QFETCH(bool, complete);
        QFETCH(QList<ModalResult>, answers);
        QFETCH(QString, chosen);
        QFETCH(bool, asked);
        QFETCH(bool, dialog);
        QFETCH(bool, written);
        QFETCH(bool, failureBox);
        QTemporaryDir dir;
        ScriptedDesktop desktop;
        desktop.cwd = dir.path();
        desktop.answers = answers;
        const QString path = dir.filePath(chosen);
        desktop.dialogAnswers = {chosen.isEmpty() ? std::nullopt : std::optional<QString>(path)};
        Host host;
        host.complete = complete;
        host.doc.setText(FieldId::Name_edit, "A. Sample");
        PdfCommand command(desktop, host, dir.path(), {DATA_DIR});
        command.exportPdf();

        // The question names the sections that are not complete.
        QCOMPARE(desktop.log.join('\n').contains(
                     "Some sections of the CV are incomplete: Work Experience, References."),
                 asked);
        // And, on a line under it, the fields that are empty there.
        const QString empty = emptyFieldsLine(emptyFieldNames(host.doc, Section::Experience)
                                              + emptyFieldNames(host.doc, Section::References));
        QVERIFY(empty.startsWith("Empty fields: Most Recent Employment: Date From - To, "));
        QCOMPARE(desktop.log.join('\n').contains("Do you want to export it as a PDF anyway?\n" + empty), asked);
        QCOMPARE(desktop.dialogsShown.size(), dialog ? 1 : 0);
        if (dialog) {
            QCOMPARE(desktop.dialogsShown.first().kind, FileDialog::Save);
            QCOMPARE(desktop.dialogsShown.first().FileName, QString("/nowhere/My CV.pdf"));
        }
        // Choosing where the PDF goes does not move the current folder.
        QCOMPARE(desktop.cwd, dir.path());
        QFile pdf(path);
        QCOMPARE(!chosen.isEmpty() && pdf.exists(), written);
        if (written) {
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.read(5) == "%PDF-");
        }
        QCOMPARE(desktop.log.join('\n').contains("Was Not Written"), failureBox);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), written ? 1 : 0);
        // Written: a box names the file and offers to open it; Yes opens it.
        QCOMPARE(desktop.log.join('\n').contains(PdfCommand::writtenQuestion(path)), written);
        const bool viewed = written && QString(QTest::currentDataTag()).contains("viewed");
        QCOMPARE(desktop.log.contains("open " + path), viewed);
    }

    // The dialog offers the look and the paper, showing the remembered ones; what is chosen is the
    // PDF's and is remembered for the preview and the next PDF, while a dialog left as it came
    // leaves the settings alone (Build CV keeps its template until a look is picked).
    void chooseLookAndPaper_data()
    {
        QTest::addColumn<QString>("look");  // chosen in the dialog; empty: left as shown
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("rememberedLook");
        QTest::addColumn<QSize>("pagePoints");
        QTest::newRow("left as shown") << "" << "" << "" << QSize(595, 842);
        QTest::newRow("letter") << "" << "Letter" << "" << QSize(612, 792);
        QTest::newRow("modern") << "Modern" << "" << "modern" << QSize(595, 842);
        QTest::newRow("compact on letter") << "Compact" << "Letter" << "compact" << QSize(612, 792);
    }
    void chooseLookAndPaper()
    {
        QFETCH(QString, look);
        QFETCH(QString, paper);
        QFETCH(QString, rememberedLook);
        QFETCH(QSize, pagePoints);
        // Never picked, on A4; the other tests find the settings as they were.
        const QStringList keys{QStringLiteral("cv/look"), QStringLiteral("cv/paper")};
        QVariantList before;
        for (const QString &key : keys)
            before << resmoraSettings().value(key);
        const auto restore = qScopeGuard([&] {
            for (qsizetype i = 0; i < keys.size(); ++i)
                before[i].isValid() ? resmoraSettings().setValue(keys[i], before[i]) : resmoraSettings().remove(keys[i]);
        });
        resmoraSettings().remove(keys[0]);
        PaperChoice::remember(Paper::A4);
        QTemporaryDir dir;
        ScriptedDesktop desktop;
        desktop.cwd = dir.path();
        const QString path = dir.filePath("out.pdf");
        desktop.dialogAnswers = {path};
        if (!look.isEmpty())
            desktop.choiceAnswers.insert(PdfCommand::LookCaption, look);
        if (!paper.isEmpty())
            desktop.choiceAnswers.insert(PdfCommand::PaperCaption, paper);
        Host host;
        host.doc.setText(FieldId::Name_edit, "A. Sample");
        PdfCommand command(desktop, host, dir.path(), {DATA_DIR});
        command.exportPdf();

        QCOMPARE(desktop.dialogsShown.size(), 1);
        const QList<FileDialogChoice> shown = desktop.dialogsShown.first().Choices;
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].Caption, PdfCommand::LookCaption);
        for (const char *title : {"Classic", "Modern", "Compact"})
            QVERIFY2(shown[0].Items.contains(title), qPrintable(shown[0].Items.join(", ")));
        QCOMPARE(shown[0].Items.value(shown[0].Selected), QString("Classic"));
        QCOMPARE(shown[1].Caption, PdfCommand::PaperCaption);
        QCOMPARE(shown[1].Items.value(shown[1].Selected), QString("A4"));

        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QString bytes = QString::fromLatin1(pdf.readAll());
        const QRegularExpressionMatch box =
            QRegularExpression(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])").match(bytes);
        QVERIFY(box.hasMatch());
        QCOMPARE(QSize(qRound(box.captured(1).toDouble()), qRound(box.captured(2).toDouble())), pagePoints);
        QCOMPARE(Looks::remembered(), rememberedLook);
        QCOMPARE(PaperChoice::remembered(), paper == "Letter" ? Paper::Letter : Paper::A4);
    }

    // The PDF never replaces the CV: the open CV file itself, another name for it, or any CV file.
    void neverOverTheCv_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        QTest::newRow("the CV itself") << "My CV.rsq" << "is the CV file itself";
        QTest::newRow("a link to it") << "link.pdf" << "is the CV file itself";
        QTest::newRow("another CV file") << "other.pdf" << "is a CV file";
    }
    void neverOverTheCv()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QByteArray cvBytes = QByteArray(CvKind::Header) + "\r\n<EOF>\r\n";
        for (const char *name : {"My CV.rsq", "other.pdf"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(cvBytes) == cvBytes.size());
        }
        QVERIFY(QFile::link(dir.filePath("My CV.rsq"), dir.filePath("link.pdf")));
        ScriptedDesktop desktop;
        desktop.cwd = dir.path();
        desktop.dialogAnswers = {dir.filePath(chosen)};
        Host host;
        host.fileName = dir.filePath("My CV.rsq");
        PdfCommand command(desktop, host, dir.path(), {DATA_DIR});
        command.exportPdf();
        const QString log = desktop.log.join('\n');
        QVERIFY2(log.contains("Was Not Written") && log.contains(message), qPrintable(log));
        for (const char *name : {"My CV.rsq", "other.pdf"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), cvBytes);
        }
    }

    // The engine's page process ends while the CV is laid out: the box says so, and no file is
    // left. While the PDF is made no window of its own comes up on the screen.
    void pageProcessStopped()
    {
        QTemporaryDir dir;
        QVERIFY(EngineTest::writeEndlessTemplate(dir.filePath("RSQTemplate.htm")));
        ScriptedDesktop desktop;
        desktop.cwd = dir.path();
        desktop.dialogAnswers = {dir.filePath("out.pdf")};
        Host host;
        PdfCommand command(desktop, host, dir.path(), {DATA_DIR});
        QStringList shown;
        QVERIFY(duringPdf([&] { command.exportPdf(); },
                          [&] {
                              for (QWidget *window : QApplication::topLevelWidgets())
                                  if (window->isVisible())
                                      shown << window->metaObject()->className();
                              QVERIFY(EngineTest::killPageProcesses() > 0);
                          }));
        QCOMPARE(shown, QStringList());
        const QString log = desktop.log.join('\n');
        QVERIFY2(log.contains("Was Not Written") && log.contains("page process was killed"), qPrintable(log));
        QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
    }

    // Closing the program while a PDF is being made: a close that goes ahead cancels the PDF,
    // which then ends without a box or a file; a close the user refuses leaves it going.
    void closeWhileMaking_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<ModalResult>>("answers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("nothing to save") << false << QList<ModalResult>{mrYes} << true;
        QTest::newRow("given up") << true << QList<ModalResult>{mrYes, mrNo} << true;
        QTest::newRow("close refused") << true << QList<ModalResult>{mrYes, mrCancel} << false;
    }
    void closeWhileMaking()
    {
        QFETCH(bool, changed);
        QFETCH(QList<ModalResult>, answers);
        QFETCH(bool, closes);
        QApplication::setQuitOnLastWindowClosed(false);
        AppFixture app;
        app.start();
        QVERIFY(EngineTest::writeEndlessTemplate(app.startDir.filePath("RSQTemplate.htm")));
        if (changed) {
            Main_screen->document().setText(FieldId::Name_edit, "A. Sample");
            Main_screen->document().CVState = csModified;
        }
        const QString pdf = app.startDir.filePath("out.pdf");
        app.desktop.answers = answers; // export though incomplete, then the save question
        app.desktop.dialogAnswers = {pdf};
        // Half a second after the close, a PDF still being made went on; it is then cancelled.
        bool wentOn = false;
        QTimer later;
        later.setSingleShot(true);
        later.setInterval(500);
        connect(&later, &QTimer::timeout, [&] {
            wentOn = loadedRenderer()->busy();
            cancelPdfInProgress();
        });
        QVERIFY(duringPdf([] { Main_screen->exportPdf(); },
                          [&] {
                              Main_screen->close();
                              later.start();
                          }));
        later.stop();
        QCOMPARE(Main_screen->isVisible(), !closes);
        QCOMPARE(wentOn, !closes);
        const QString log = app.desktop.log.join('\n');
        QVERIFY2(!log.contains("Was Not Written") && !log.contains("box error"), qPrintable(log));
        QCOMPARE(log.contains("yesnocancel"), changed);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!loadedRenderer()->busy());
        app.stop();
    }
};

// As main() does: nothing of the engine is set up before its first use.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstPdfCommand test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pdfcommand.moc"
