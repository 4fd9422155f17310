// File > Export PDF...: the question for an incomplete CV, a dialog that leaves the current folder
// alone, the PDF written, and the failure box.
#include "pdfcommand.h"
#include "renderloader.h"
#include "scripteddesktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class Host : public PdfCommandHost {
public:
    MemoryDocument doc;
    bool complete = true;
    const CVDocument &document() const override { return doc; }
    QString currentFileName() const override { return QStringLiteral("/nowhere/My CV.rsq"); }
    bool buildCvEnabled() const override { return complete; }
};

} // namespace

class TstPdfCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
        prepareEngineEnvironment(QGuiApplication::platformName());
        QString error;
        if (!loadRenderer(&error, {RENDER_PLUGIN_DIR}))
            QFAIL(qPrintable(error));
    }

    void exportPdf_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QList<TModalResult>>("answers");
        QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("failureBox");
        QTest::newRow("complete") << true << QList<TModalResult>{} << "out.pdf" << false << true << true << false;
        QTest::newRow("incomplete, yes") << false << QList<TModalResult>{mrYes} << "out.pdf" << true << true << true
                                         << false;
        QTest::newRow("incomplete, no") << false << QList<TModalResult>{mrNo} << "out.pdf" << true << false << false
                                        << false;
        QTest::newRow("dialog cancelled") << true << QList<TModalResult>{} << "" << false << true << false << false;
        QTest::newRow("cannot be written") << true << QList<TModalResult>{} << "missing/out.pdf" << false << true
                                           << false << true;
    }
    void exportPdf()
    {
        QFETCH(bool, complete);
        QFETCH(QList<TModalResult>, answers);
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
        command.Item_ExportPdfClick();

        QCOMPARE(desktop.log.join('\n').contains(PdfCommand::incompleteQuestion()), asked);
        QCOMPARE(desktop.dialogsShown.size(), dialog ? 1 : 0);
        if (dialog) {
            QCOMPARE(desktop.dialogsShown.first().kind, TFileDialog::Save);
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
    }
};

// As main() does: the engine shares OpenGL contexts, set before the application object exists.
int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstPdfCommand test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pdfcommand.moc"
