// The preview window follows the document once typing pauses, with the chosen look, and changes
// nothing on disk or in the document's state.
#include "render/cvhtml.h"
#include "enginetest.h"
#include "render/previewwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TstPreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_start;
    MemoryDocument m_doc;

    QStringList startFiles() const { return QDir(m_start.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

private slots:
    void initTestCase()
    {
        QString error;
        if (!EngineTest::start(&error))
            QFAIL(qPrintable(error));
    }

    void followsTyping()
    {
        m_doc.setText(FieldId::Name_edit, "A. Sample");
        const TCVState stateBefore = CVState;
        const QStringList filesBefore = startFiles();
        PreviewWindow preview(m_doc, m_start.path(), {DATA_DIR}, nullptr);
        QString error;
        QVERIFY2(preview.open(&error), qPrintable(error));
        QCOMPARE(preview.updates(), 1);
        QVERIFY(preview.shownHtml().contains("A. Sample"));

        // Keystrokes in a row lay the CV out once, after the pause.
        QSignalSpy updated(&preview, &PreviewWindow::updated);
        for (const char *text : {"N", "Ne", "New", "New line"}) {
            m_doc.setText(FieldId::Profile_memo, text);
            preview.documentChanged();
        }
        QCOMPARE(preview.updates(), 1);
        QVERIFY(updated.wait(5000));
        QCOMPARE(preview.updates(), 2);
        QVERIFY(preview.shownHtml().contains("<p class=\"para\">New line</p>"));
        QCOMPARE(updated.count(), 1);

        // The look picked in the window is used at once and remembered for Build CV and the PDF.
        auto *look = preview.findChild<QComboBox *>("Look_combo");
        QVERIFY(look);
        const int compact = look->findData("compact");
        QVERIFY(compact >= 0);
        look->setCurrentIndex(compact);
        emit look->activated(compact);
        QCOMPARE(Looks::remembered(), QString("compact"));
        QVERIFY(preview.shownHtml().contains("Resmora look \"compact\""));

        QCOMPARE(CVState, stateBefore);
        QCOMPARE(startFiles(), filesBefore);
    }

    void hiddenPreviewDoesNoWork()
    {
        PreviewWindow preview(m_doc, m_start.path(), {DATA_DIR}, nullptr);
        QString error;
        QVERIFY(preview.open(&error));
        const int before = preview.updates();
        preview.close();
        m_doc.setText(FieldId::Name_edit, "B. Sample");
        preview.documentChanged();
        QTest::qWait(PreviewWindow::SettleMs * 2);
        QCOMPARE(preview.updates(), before);
    }

    // The engine's page process gone: the window says so in place of the CV, and the next change
    // lays the CV out again in a new one.
    void pageProcessStopped()
    {
        m_doc.setText(FieldId::Name_edit, "C. Sample");
        PreviewWindow preview(m_doc, m_start.path(), {DATA_DIR}, nullptr);
        QString error;
        QVERIFY(preview.open(&error));
        QTRY_VERIFY_WITH_TIMEOUT(!EngineTest::pageProcesses().isEmpty(), 30000);
        QSignalSpy failed(&preview, &PreviewWindow::failed);
        QVERIFY(EngineTest::killPageProcesses() > 0);
        QVERIFY(failed.wait(30000));
        QVERIFY2(preview.message().contains("page process was killed"), qPrintable(preview.message()));
        QVERIFY(preview.message().contains("tried again"));

        const int before = preview.updates();
        m_doc.setText(FieldId::Name_edit, "D. Sample");
        preview.documentChanged();
        QTRY_COMPARE_WITH_TIMEOUT(preview.updates(), before + 1, 10000);
        QCOMPARE(preview.message(), QString());
        QVERIFY(preview.shownHtml().contains("D. Sample"));
        QTRY_VERIFY_WITH_TIMEOUT(!EngineTest::pageProcesses().isEmpty(), 30000);
        QCOMPARE(failed.count(), 1);
    }

    void missingTemplateSaysSo()
    {
        // The start folder's template, picked, then gone.
        QTemporaryDir start;
        QFile tpl(start.filePath("RSQTemplate.htm"));
        QVERIFY(tpl.open(QIODevice::WriteOnly));
        tpl.close();
        Looks::remember(Looks::StartFolder);
        PreviewWindow preview(m_doc, start.path(), {DATA_DIR}, nullptr);
        QVERIFY(tpl.remove());
        QString error;
        QVERIFY(preview.open(&error));
        auto *message = preview.findChild<QLabel *>("Preview_message");
        QVERIFY(message);
        QVERIFY2(message->isVisible() && message->text().contains("Template"), qPrintable(message->text()));
        resmoraSettings().clear();
    }
};

// As main() does: nothing of the engine is set up before its first use.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstPreview test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_preview.moc"
