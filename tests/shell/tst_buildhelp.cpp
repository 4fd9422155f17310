// Build CV and Finish from the main window, and the help and example pages of the active page.
#include "appfixture.h"
#include "widgets/glyphbutton.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {

// Gives each field its own control name as text, so expected output can say which field a value
// came from: the reference block below prints Name1_edit and Address1_memo. It writes to the
// document directly, so the main window must already exist.
void fillAll()
{
    for (const FieldDef &f : Fields)
        Main_screen->document().setText(f.id, QString::fromLatin1(f.control));
}

// A failed QVERIFY in here marks the test as failed but returns from this helper alone; the
// calling test goes on. The file is closed when f goes out of scope, so the template is complete
// on disk before a build reads it.
void writeTemplate(const QString &dir, const QByteArray &bytes)
{
    QFile f(dir + "/RSQTemplate.htm");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Opens without QIODevice::Text, so line ends reach the comparison as written. A file that cannot
// be opened gives an empty array, which then fails the comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QtTest calls init and cleanup around each data row as well as each plain test, so app is started
// and stopped once per row. The tests queue their answers in app.desktop before the click or key
// that needs them, and afterwards compare what its log recorded.
class TestBuildHelp : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    void init() { app.start(); }
    void cleanup() { app.stop(); }

    void finishBuildsLikeBuildCv()
    {
        writeTemplate(app.startDir.path(), "<P>\n-NAME-\n-REFERENCE1-\n");
        fillAll();
        // Replaces the name set by fillAll, so it must come after it. The euro sign tells
        // Windows-1252 from Latin-1: it is byte 0x80 in the first and has no byte in the second.
        Main_screen->document().setText(FieldId::Name_edit, QStringLiteral(u"Zo\u00eb \u20ac"));
        Main_screen->References_crossClick();
        QVERIFY(References_unit->BuildCv_button->isEnabled());
        // Removing the backup succeeds just when one exists, so this proves one was written before
        // Finish, and lets the last check prove that Finish writes none.
        QVERIFY(QFile::remove(app.startDir.filePath("~RSQBackup.RSQ")));
        app.desktop.answers << mrNo << mrYes; // don't save; view the CV
        QTest::mouseClick(References_unit->BuildCv_button, Qt::LeftButton);
        const QString out = app.startDir.filePath("Untitled.htm");
        // The template's bare \n becomes \r\n, and the single line -REFERENCE1- becomes two, the
        // name in bold and then the address.
        QCOMPARE(readAll(out), QByteArray("<P>\r\nZo\xeb \x80\r\n<B>Name1_edit -</B>\r\nAddress1_memo\r\n"));
        // The whole log is compared, so an extra box or a different order fails too. The open
        // entry comes last, after the Yes to the second box.
        QCOMPARE(app.desktop.log,
                 QStringList({"box confirmation yesnocancel Do you want to save the changes before building the CV?",
                              "beep default",
                              "box information yesno Build Successful. CV saved as \"" + out + "\". Do you wish "
                              "to view the document in the default browser?",
                              "open " + out}));
        // Finish neither changes the page nor writes a backup.
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(References_unit));
        QVERIFY(!QFile::exists(app.startDir.filePath("~RSQBackup.RSQ")));
    }

    // Alt+F on the References page presses Finish; its question can be cancelled. Only No builds
    // without saving; Yes builds once the CV is saved, and not when the save did not happen.
    void finishsQuestionCanBeCancelled_data()
    {
        QTest::addColumn<QList<int>>("answers"); // the question's answer, then the success box's
        QTest::addColumn<bool>("saveConfirmed"); // the save dialog, after Yes
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes, saved") << QList<int>{mrYes, mrNo} << true << true << true;
        // One answer is enough here and for Cancel: without a build there is no success box to
        // answer.
        QTest::newRow("Yes, save dialog cancelled") << QList<int>{mrYes} << false << false << false;
        QTest::newRow("No") << QList<int>{mrNo, mrNo} << false << true << false;
        QTest::newRow("Cancel") << QList<int>{mrCancel} << false << false << false;
        // With no answer queued the question counts as dismissed, which must end like Cancel.
        QTest::newRow("Escape or the close box") << QList<int>{} << false << false << false;
    }
    void finishsQuestionCanBeCancelled()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, saveConfirmed);
        QFETCH(bool, built);
        QFETCH(bool, saved);
        writeTemplate(app.startDir.path(), "-NAME-\n");
        fillAll();
        Main_screen->References_crossClick();
        QVERIFY(References_unit->BuildCv_button->isEnabled());
        for (int a : answers)
            app.desktop.answers << ModalResult(a);
        const QString cv = app.startDir.filePath("cv.rsq");
        if (saveConfirmed)
            app.desktop.dialogAnswers << cv;
        // The key goes to whichever widget has the focus, as from a real keyboard, so the shortcut
        // has to find the button by itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!app.desktop.log.isEmpty());
        // The first log entry appears while the question is being handled. The wait gives a wrong
        // build or save time to happen, or the rows expecting no file could pass too early.
        QTest::qWait(50);

        QCOMPARE(app.desktop.log.first(),
                 "box confirmation yesnocancel Do you want to save the changes before building the CV?");
        // The output keeps the name it had when Finish was pressed.
        const QString out = app.startDir.filePath("Untitled.htm");
        QCOMPARE(QFile::exists(out), built);
        QCOMPARE(QFile::exists(cv), saved);
        // Without a save the state is csBackedUp and not csModified, since a backup was already
        // made on the way to the References page. Building after No does not count as saving.
        QCOMPARE(Main_screen->document().CVState, saved ? csSaved : csBackedUp);
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(References_unit));
    }

    void missingTemplateAsksNothing()
    {
        fillAll();
        // A modified document would normally bring up the save question, so its absence from the
        // log shows that the template is looked for first.
        QCOMPARE(Main_screen->document().CVState, csModified);
        QTest::mouseClick(Main_screen->BuildCv_button, Qt::LeftButton);
        QCOMPARE(app.desktop.log, QStringList({"beep question",
                                               "box error ok Can Not Find Template File! Please Reinstall RSQ Zodidur."}));
    }

    void helpPagesOfTheActivePage_data()
    {
        QTest::addColumn<int>("page"); // -1 start screen, else the section
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("examples");
        QTest::newRow("start screen") << -1 << "/Help/Contents.htm" << "/Help/example.htm";
        // Sections count from 0 and the page files from 1: section 0 opens CV Completion Help1.htm
        // and CV Examples1.htm.
        for (int i = 0; i < SectionCount; ++i)
            QTest::newRow(Sections[i].formName) << i << QString("/Help/CV Completion Help%1.htm").arg(i + 1)
                                                << QString("/Help/CV Examples%1.htm").arg(i + 1);
    }
    void helpPagesOfTheActivePage()
    {
        QFETCH(int, page);
        QFETCH(QString, help);
        QFETCH(QString, examples);
        Main_screen->ShowPage(page < 0 ? Main_screen->startPage() : Main_screen->sectionPage(Section(page)));
        QTest::mouseClick(Main_screen->CVHelp_button, Qt::LeftButton);
        QTest::mouseClick(Main_screen->Example_button, Qt::LeftButton);
        QCOMPARE(app.desktop.log, QStringList({"open " + app.startDir.path() + help,
                                               "open " + app.startDir.path() + examples}));
    }

    void helpMenuAndItsFailures()
    {
        QTest::keyClick(Main_screen, Qt::Key_F1);
        // The menu item opens the general CV Examples.htm, a different page from the example.htm
        // that the button opens on the start screen.
        Main_screen->Examples_item->trigger();
        QCOMPARE(app.desktop.log, QStringList({"open " + app.startDir.path() + "/Help/Contents.htm",
                                               "open " + app.startDir.path() + "/Help/CV Examples.htm"}));
        // A failure reaches the default error box, captioned "Resmora", and the program carries on.
        app.desktop.log.clear();
        // Each open takes the next result, so the first trigger fails with FileNotFound and the
        // second with OutOfResources.
        app.desktop.shellResults << OpenResult::FileNotFound << OpenResult::OutOfResources;
        Main_screen->Item_Help->trigger();
        Main_screen->Item_Help->trigger();
        // The attempt is logged before its error. The double space in the last entry is part of
        // the expected text.
        QCOMPARE(app.desktop.log,
                 QStringList({"open " + app.startDir.path() + "/Help/Contents.htm",
                              "error The specified help/example file was not found. Try reinstalling RSQ Zodidur.",
                              "open " + app.startDir.path() + "/Help/Contents.htm",
                              "error  Windows is out of memory. Try closing some other programs."}));
    }
};

// Widgets need the QApplication that this macro creates. The moc file is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestBuildHelp)
#include "tst_buildhelp.moc"
