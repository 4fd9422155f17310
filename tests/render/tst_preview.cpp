// The preview window follows the document once typing pauses, with the chosen look, and changes
// nothing on disk or in the document's state.
#include "render/cvhtml.h"
#include "kinds/cv/cvkind.h"
#include "enginetest.h"
#include "render/pdfexport.h"
#include "render/previewwindow.h"
#include "cvfile/cvreader.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TstPreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_start;
    MemoryDocument m_doc{cvKind()};

    QStringList startFiles() const { return QDir(m_start.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    static MemoryDocument readCv(const QString &path)
    {
        QString message;
        std::optional<MemoryDocument> read = CVReader::readCVDocument(path, &message);
        if (!read)
            qFatal("%s: %s", qPrintable(path), qPrintable(message));
        return std::move(*read);
    }

    // The pages of the PDF Export PDF writes for the document, as pdfinfo counts them.
    int exportedPages(const CVDocument &document, const QString &look, Paper paper)
    {
        const QString pdf = m_start.filePath(QStringLiteral("exported.pdf"));
        QString error;
        if (!exportPdf(*loadedRenderer(), document, Looks::templatePath(look, m_start.path(), {DATA_DIR}), paper, pdf,
                       &error))
            return -1;
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        if (!info.waitForFinished(60000))
            return -1;
        const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
        return pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
    }

    static QAbstractScrollArea *pagesView(PreviewWindow &preview)
    {
        return preview.findChild<QAbstractScrollArea *>(QStringLiteral("Preview_pages"));
    }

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
        const TCVState stateBefore = m_doc.CVState;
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

        QCOMPARE(m_doc.CVState, stateBefore);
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

    // The preview shows the pages Export PDF prints for the same CV, look and paper, and says how
    // many; for the Compact look, whether the CV fits on one page.
    void pagesAsPrinted_data()
    {
        QTest::addColumn<QString>("rsq");
        QTest::addColumn<int>("profileLines");  // the profile made this long; 0 leaves it
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("text");
        const QString example = FIXTURES_DIR "/cvfile/example.rsq";
        const QString engineer = FIXTURES_DIR "/looks/engineer.rsq";
        const QString between = FIXTURES_DIR "/looks/between-papers.rsq";
        QTest::newRow("short CV") << example << 0 << "classic" << "a4" << 1 << "1 page (A4)";
        QTest::newRow("long CV") << engineer << 0 << "modern" << "a4" << 2 << "2 pages (A4)";
        QTest::newRow("one A4 page") << between << 0 << "classic" << "a4" << 1 << "1 page (A4)";
        QTest::newRow("two Letter pages") << between << 0 << "classic" << "letter" << 2 << "2 pages (Letter)";
        QTest::newRow("Compact fits") << engineer << 0 << "compact" << "letter" << 1 << "Fits on one page (Letter)";
        QTest::newRow("Compact does not fit")
            << between << 55 << "compact" << "a4" << 2 << "Does not fit on one page: 2 pages (A4)";
    }
    void pagesAsPrinted()
    {
        QFETCH(QString, rsq);
        QFETCH(int, profileLines);
        QFETCH(QString, look);
        QFETCH(QString, paper);
        QFETCH(int, pages);
        QFETCH(QString, text);
        MemoryDocument document = readCv(rsq);
        if (profileLines > 0) {
            QStringList lines;
            for (int i = 1; i <= profileLines; ++i)
                lines << QStringLiteral("Profile line %1.").arg(i);
            document.setText(FieldId::Profile_memo, lines.join(QStringLiteral("\r\n")));
        }
        const Paper chosen = *paperFromName(paper);
        const int exported = exportedPages(document, look, chosen);
        QCOMPARE(exported, pages);

        Looks::remember(look);
        PaperChoice::remember(chosen);
        PreviewWindow preview(document, m_start.path(), {DATA_DIR}, nullptr);
        QSignalSpy shown(&preview, &PreviewWindow::pagesShown);
        QString error;
        QVERIFY2(preview.open(&error), qPrintable(error));
        QVERIFY(shown.wait(60000));
        QCOMPARE(preview.pageCount(), exported);
        QCOMPARE(preview.pagesText(), text);
        QAbstractScrollArea *view = pagesView(preview);
        QVERIFY(view);
        // The document is named as the window, its description tells the pages.
        QCOMPARE(view->accessibleName(), preview.windowTitle());
        QCOMPARE(view->accessibleDescription(), text);
        // A screen reader reads the words of every page, as a read-only document.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(view);
        QVERIFY(reader && reader->textInterface());
        QCOMPARE(reader->role(), QAccessible::Document);
        // The preview itself is a frame (a window of its own), not a client area.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&preview);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QVERIFY(reader->state().readOnly);
        const QString words = reader->textInterface()->text(0, reader->textInterface()->characterCount());
        QVERIFY2(words.contains(document.text(FieldId::Name_edit).simplified()), qPrintable(words.left(200)));
        if (profileLines > 0)
            QVERIFY2(words.contains(QStringLiteral("Profile line %1.").arg(profileLines)), qPrintable(words.right(300)));
        resmoraSettings().clear();
    }

    // A change is shown in place: the old pages stay until the new ones are drawn, at the same
    // scroll position.
    void updateKeepsPlace()
    {
        MemoryDocument document = readCv(FIXTURES_DIR "/looks/engineer.rsq");
        PreviewWindow preview(document, m_start.path(), {DATA_DIR}, nullptr);
        QSignalSpy shown(&preview, &PreviewWindow::pagesShown);
        QString error;
        QVERIFY2(preview.open(&error), qPrintable(error));
        preview.resize(600, 500);
        QVERIFY(shown.wait(60000));
        QAbstractScrollArea *view = pagesView(preview);
        QVERIFY(view);
        QScrollBar *bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > view->viewport()->height());
        QTest::qWait(300);  // drawn anew at the view's width
        const QImage topBefore = view->viewport()->grab().toImage();
        bar->setValue(bar->maximum() / 2);
        const int place = bar->value();
        const QImage before = view->viewport()->grab().toImage();

        document.setText(FieldId::Name_edit, "Dr Priya Raman");
        preview.refresh();
        QCOMPARE(preview.updates(), 2);
        // Laid out meanwhile: nothing on the screen changes yet.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(view->viewport()->grab().toImage(), before);
        QVERIFY(shown.wait(60000));
        QCOMPARE(bar->value(), place);
        // The new name is at the top of the new pages.
        bar->setValue(0);
        QVERIFY(view->viewport()->grab().toImage() != topBefore);
    }

    // The words being typed are brought into view when the pages shown hold them elsewhere.
    void typingComesIntoView()
    {
        MemoryDocument document = readCv(FIXTURES_DIR "/looks/engineer.rsq");
        QWidget main;
        auto *field = new QLineEdit(&main);
        main.show();
        field->setFocus();
        PreviewWindow preview(document, m_start.path(), {DATA_DIR}, &main);
        QSignalSpy shown(&preview, &PreviewWindow::pagesShown);
        QString error;
        QVERIFY2(preview.open(&error), qPrintable(error));
        preview.resize(600, 500);
        QVERIFY(shown.wait(60000));
        QAbstractScrollArea *view = pagesView(preview);
        QCOMPARE(view->verticalScrollBar()->value(), 0);

        // The last referee, typed at the end of the CV.
        const QString typed = QStringLiteral("Professor Quentin Marlowe-Tibbs");
        field->setText(typed);
        document.setText(FieldId::References_Name2_edit, typed);
        preview.documentChanged();
        QVERIFY(shown.wait(60000));
        const int place = view->verticalScrollBar()->value();
        QVERIFY2(place > view->viewport()->height(), qPrintable(QString::number(place)));

        // Typing on where it is in view moves nothing.
        field->setText(typed + "s");
        document.setText(FieldId::References_Name2_edit, typed + "s");
        preview.documentChanged();
        QVERIFY(shown.wait(60000));
        QCOMPARE(view->verticalScrollBar()->value(), place);
    }

    // The Paper box lays the CV out again on the paper chosen, and remembers it.
    void paperLaysOutAgain()
    {
        MemoryDocument document = readCv(FIXTURES_DIR "/looks/between-papers.rsq");
        PaperChoice::remember(Paper::A4);
        PreviewWindow preview(document, m_start.path(), {DATA_DIR}, nullptr);
        QSignalSpy shown(&preview, &PreviewWindow::pagesShown);
        QString error;
        QVERIFY2(preview.open(&error), qPrintable(error));
        QVERIFY(shown.wait(60000));
        QCOMPARE(preview.pageCount(), 1);
        auto *paper = preview.findChild<QComboBox *>("Paper_combo");
        QVERIFY(paper);
        const int letter = paper->findData(paperName(Paper::Letter));
        paper->setCurrentIndex(letter);
        emit paper->activated(letter);
        QCOMPARE(PaperChoice::remembered(), Paper::Letter);
        QVERIFY(shown.wait(60000));
        QCOMPARE(preview.pageCount(), 2);
        QCOMPARE(preview.pagesText(), QString("2 pages (Letter)"));
        resmoraSettings().clear();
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
