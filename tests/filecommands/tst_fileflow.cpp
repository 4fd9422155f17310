// The File commands and the backup in the running windows: keys and menu items, page changes by
// the section commands and the Back and Next buttons, the pages filled by Open, and closing.
#include "appfixture.h"
#include "backupcopy.h"
#include "widgets/glyphbutton.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"
#include "widgets/textfields.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QtTest>

namespace {

const QString Question = QString::fromLatin1(FileCommands::SaveQuestion);

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void click(QAbstractButton *button)
{
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    idle();
}

} // namespace

Q_DECLARE_METATYPE(TCVState)

class TestFileFlow : public QObject {
    Q_OBJECT
    AppFixture app;

    QString backup() const { return app.startDir.path() + "/~RSQBackup.RSQ"; }
    QStringList &log() { return app.desktop.log; }
    TMemo *objective() const { return Profile_unit->memo(FieldId::Objective_memo); }
    TEdit *name() const { return Personal_unit->edit(FieldId::Name_edit); }
    WizardPage *active() const { return Main_screen->activePage(); }

    // Shows the first section page by the start button and types there.
    void typeOnFirstPage(const QString &text)
    {
        click(Start_unit->Start_writing_button);
        objective()->setFocus();
        typeText(objective(), text);
        idle();
    }

    // Everything an Open leaves behind, beside the desktop's log.
    QStringList openedState() const
    {
        QStringList state{Main_screen->windowTitle(),
                          Start_unit->Start_writing_button->text(),
                          QString::number(int(Main_screen->document().CVState)),
                          app.desktop.cwd,
                          Main_screen->currentFileName(),
                          Main_screen->fileCommands().OpenFile_Dialog.FileName,
                          active()->objectName(),
                          QString::number(Main_screen->Experience_cross->isHidden())};
        for (const FieldDef &f : Fields)
            state << Main_screen->document().text(f.id);
        return state;
    }

    QString copyOfExample(const QString &folder)
    {
        QDir().mkpath(app.startDir.filePath(folder));
        const QString p = app.startDir.filePath(folder + "/example.rsq");
        QFile::copy(QStringLiteral(FIXTURES_DIR "/cvfile/example.rsq"), p);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        return p;
    }

private slots:
    void init() { app.start(); }
    void cleanup()
    {
        // A test may have taken the start directory away.
        QDir().mkpath(app.startDir.path());
        // Hidden first: the main window's destructor does not yet stop listening to focus changes,
        // and a window destroyed with the focus in a field would hear its own.
        if (Main_screen)
            Main_screen->hide();
        app.stop();
    }

    void nothingAskedOrBackedUpAfterStartUp()
    {
        click(Start_unit->Start_writing_button);
        click(Profile_unit->Next_button);
        Main_screen->Interests_crossClick();
        click(Interests_unit->Prev_button);
        Main_screen->Item_StartScreen->trigger();
        QVERIFY(!QFile::exists(backup()));
        QCOMPARE(Main_screen->document().CVState, csInitial);
        QVERIFY(Main_screen->close());
        QCOMPARE(log(), QStringList());
    }

    void keysAndMenuItemsRunTheCommands_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("logged");
        QTest::newRow("Ctrl+N") << "" << int(Qt::Key_N) << "";
        QTest::newRow("Ctrl+O") << "" << int(Qt::Key_O) << "dialog open ";
        QTest::newRow("Ctrl+S") << "" << int(Qt::Key_S) << "dialog save ";
        QTest::newRow("New CV") << "Item_NewCV" << 0 << "";
        QTest::newRow("Open CV...") << "Item_OpenCV" << 0 << "dialog open ";
        QTest::newRow("Save CV") << "Item_SaveCV" << 0 << "dialog save ";
        QTest::newRow("Save CV As...") << "Item_SaveCVAs" << 0 << "dialog save ";
        QTest::newRow("Export as JSON Resume...") << "Item_ExportJson" << 0 << "dialog save ";
        QTest::newRow("Import JSON Resume...") << "Item_ImportJson" << 0 << "dialog open ";
    }

    void keysAndMenuItemsRunTheCommands()
    {
        QFETCH(QString, item);
        QFETCH(int, key);
        QFETCH(QString, logged);
        // From inside a field: the field must not keep the key.
        typeOnFirstPage("x");
        Main_screen->document().CVState = csSaved;
        log().clear();
        if (key)
            QTest::keyClick(objective(), Qt::Key(key), Qt::ControlModifier);
        else
            Main_screen->findChild<QAction *>(item)->trigger();
        idle();
        if (logged.isEmpty()) {
            // New CV: the start screen with its first caption, an empty document, the plain caption.
            QCOMPARE(log(), QStringList());
            QCOMPARE(active(), static_cast<WizardPage *>(Start_unit));
            QCOMPARE(objective()->text(), QString());
            QCOMPARE(Main_screen->windowTitle(), QString("Resmora"));
        } else {
            QCOMPARE(log(), QStringList(logged));
        }
    }

    void openFillsThePagesAndNewEmptiesThem()
    {
        const QString p = copyOfExample("cvs");
        Main_screen->Item_StartScreen->trigger();
        app.desktop.dialogAnswers = {p};
        QTest::keyClick(Main_screen, Qt::Key_O, Qt::ControlModifier);
        idle();
        QCOMPARE(log(), QStringList("dialog open "));
        QCOMPARE(name()->text(), QString("A. Sample"));
        QCOMPARE(Profile_unit->memo(FieldId::Profile_memo)->text(),
                 QString("Reliable and hard-working.\nGood communication skills.\n"));
        QCOMPARE(Personal_unit->edit(FieldId::DOB_month_edit)->text(), QString("03"));
        QCOMPARE(active(), static_cast<WizardPage *>(Start_unit));
        QCOMPARE(Start_unit->Start_writing_button->text(), QString("Continue CV"));
        // The welcome text names the button it has now.
        QVERIFY(Start_unit->Title_Memo->toPlainText().startsWith(
            "To start composing your CV click on the \"Continue CV\" button which"));
        QVERIFY(!Start_unit->Title_Memo->toPlainText().contains("Start Writing CV"));
        QCOMPARE(Main_screen->windowTitle(), QString("Resmora - example.rsq"));
        QCOMPARE(Main_screen->currentFileName(), p);
        // The indicators follow the document: the example leaves the prior employment empty.
        QVERIFY(!Main_screen->Profile_tick->isHidden());
        QVERIFY(!Main_screen->Experience_cross->isHidden());
        QCOMPARE(Main_screen->document().CVState, csSaved);
        QCOMPARE(app.desktop.cwd, app.startDir.filePath("cvs"));
        QCOMPARE(Main_screen->StartDir, app.startDir.path());

        // Save writes to it without a dialog, and page changes write no backup until a field changes.
        QTest::keyClick(Main_screen, Qt::Key_S, Qt::ControlModifier);
        click(Start_unit->Start_writing_button);
        click(Profile_unit->Next_button);
        QCOMPARE(log(), QStringList("dialog open "));
        QVERIFY(!QFile::exists(backup()));

        Main_screen->Item_NewCV->trigger();
        idle();
        QCOMPARE(name()->text(), QString());
        QCOMPARE(Profile_unit->memo(FieldId::Profile_memo)->text(), QString());
        QVERIFY(Main_screen->Profile_tick->isHidden());
        QVERIFY(!Main_screen->Profile_cross->isHidden());
        QVERIFY(!Main_screen->BuildCv_button->isEnabled());
        QCOMPARE(active(), static_cast<WizardPage *>(Start_unit));
        QCOMPARE(Start_unit->Start_writing_button->text(), QString("Start Writing CV"));
        QVERIFY(Start_unit->Title_Memo->toPlainText().startsWith(
            QLatin1String(TStart_unit::WelcomeText[0]) + '\n' + TStart_unit::WelcomeText[1]));
        QCOMPARE(Main_screen->windowTitle(), QString("Resmora"));
        QCOMPARE(Main_screen->currentFileName(), QString());
        QCOMPARE(Main_screen->document().CVState, csSaved);
    }

    // A file named at start-up is opened exactly as Open CV opens it once its dialog is confirmed
    // with that name; only the dialog's repetition after a failure is left out.
    void fileNamedAtStartUpOpensAsTheConfirmedDialog_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("logged");
        const QString failed = "box error ok " + QString::fromLatin1(FileCommands::OpenFailed);
        QTest::newRow("CV file") << true << "Resmora - example.rsq" << QStringList{};
        // A file that cannot be read leaves the window as it was, its first title included.
        QTest::newRow("missing file") << false << "Resmora v1.0"
                                      << QStringList{"beep question", failed + "\nNo such file or directory"};
    }
    void fileNamedAtStartUpOpensAsTheConfirmedDialog()
    {
        QFETCH(bool, readable);
        QFETCH(QString, caption);
        QFETCH(QStringList, logged);
        // Every start empties the start folder, so the file is put in place for each run.
        auto place = [&] {
            QDir().mkpath(app.startDir.filePath("cvs"));
            return readable ? copyOfExample("cvs") : app.startDir.filePath("cvs/missing.rsq");
        };
        const QString p = place();

        app.desktop.dialogAnswers = {p};
        Main_screen->Item_OpenCV->trigger();
        idle();
        const QStringList byDialog = openedState();
        // The dialog comes first, and after a failure once more, showing the name that failed; it
        // is cancelled then.
        const QStringList dialogs = readable ? QStringList{"dialog open "} : QStringList{"dialog open ", "dialog open " + p};
        QCOMPARE(log(), dialogs.mid(0, 1) + logged + dialogs.mid(1));

        cleanup();
        init();
        QCOMPARE(place(), p);
        Main_screen->OpenCVFile(p);
        idle();
        QCOMPARE(log(), logged);
        QCOMPARE(openedState(), byDialog);
        QCOMPARE(Main_screen->windowTitle(), caption);
        QCOMPARE(app.desktop.cwd, app.startDir.filePath("cvs"));
        QCOMPARE(Main_screen->StartDir, app.startDir.path());
        QCOMPARE(name()->text(), readable ? QString("A. Sample") : QString());
        QCOMPARE(Main_screen->document().CVState, readable ? csSaved : csInitial);
    }

    // The pages hold a JSON Resume imported through the menu, and give it back unchanged: the
    // export takes the lines that were typed, whatever the memos' widths wrap.
    void importFillsThePagesAndExportGivesItBack()
    {
        const QString json = QStringLiteral(FIXTURES_DIR "/jsonresume/full.json");
        app.desktop.dialogAnswers = {json};
        Main_screen->Item_ImportJson->trigger();
        idle();
        QCOMPARE(log(), QStringList("dialog open "));
        QCOMPARE(name()->text(), QString("Zo\u00eb O'Brien"));
        QCOMPARE(objective()->text(), QString("To lead a small team in a busy kitchen.\n\nOpen to relocation.\n"));
        QCOMPARE(Experience_unit->edit(FieldId::Date1_edit)->text(), QString("6/18 - now"));
        // A highlight too long for the memo's width is shown on two lines.
        TMemo *job = Experience_unit->memo(FieldId::Job1_memo);
        QCOMPARE(hardLines(job->text()).size(), 3);
        QVERIFY(job->displayedLines().size() > 3);
        QCOMPARE(active(), static_cast<WizardPage *>(Start_unit));
        QCOMPARE(Start_unit->Start_writing_button->text(), QString("Continue CV"));
        QCOMPARE(Main_screen->windowTitle(), QString("Resmora"));
        QCOMPARE(Main_screen->currentFileName(), QString());
        QCOMPARE(Main_screen->document().CVState, csModified);

        const QString out = app.startDir.filePath("out.json");
        app.desktop.dialogAnswers = {out};
        Main_screen->Item_ExportJson->trigger();
        idle();
        QCOMPARE(readBytes(out), readBytes(json));
        QCOMPARE(Main_screen->document().CVState, csModified);
    }

    // A memo's wrapped lines, read back from a file, are the typed paragraph again: typing at its
    // start reflows it, and saving it unchanged writes the bytes read.
    void reopenedMemoEditsLikeATypedOne()
    {
        const QString typed = "Managed a team of nine and organised KPIs, e.g. budgets etc. for three branches, "
                              "reporting to the regional manager every month on sales and staff-turnover figures.";
        objective()->placeText(typed + "\nSecond paragraph.");
        const QStringList shown = objective()->displayedLines();
        QVERIFY2(shown.size() > 3, qPrintable(shown.join('|')));
        const QString first = app.startDir.filePath("first.rsq"), second = app.startDir.filePath("second.rsq");
        app.desktop.dialogAnswers = {first};
        Main_screen->Item_SaveCVAs->trigger();
        idle();
        QVERIFY(readBytes(first).contains(shown.at(0).toLatin1() + "\r\n" + shown.at(1).toLatin1() + "\r\n"));

        Main_screen->Item_NewCV->trigger();
        idle();
        app.desktop.dialogAnswers = {first};
        QTest::keyClick(Main_screen, Qt::Key_O, Qt::ControlModifier);
        idle();
        // The typed paragraphs, each a block of its own, and the memo shows the lines it showed.
        QCOMPARE(hardLines(objective()->text()), (QStringList{typed, "Second paragraph."}));
        QCOMPARE(objective()->displayedLines(), shown);
        QCOMPARE(objective()->textCursor().position(), 0);
        app.desktop.dialogAnswers = {second};
        Main_screen->Item_SaveCVAs->trigger();
        idle();
        QVERIFY(!readBytes(second).isEmpty());
        QCOMPARE(readBytes(second), readBytes(first));

        click(Start_unit->Start_writing_button);
        objective()->setFocus();
        QTextCursor start = objective()->textCursor();
        start.setPosition(0);
        objective()->setTextCursor(start);
        typeText(objective(), "I ");
        idle();
        QCOMPARE(hardLines(objective()->text()), (QStringList{"I " + typed, "Second paragraph."}));
        const QStringList reflowed = objective()->displayedLines();
        QCOMPARE(reflowed.join(QString()), "I " + typed + "Second paragraph.");
        QVERIFY(!objective()->textCursor().block().text().isEmpty());
        QCOMPARE(objective()->textCursor().position(), 2);
    }

    void backupAtPageChangesWhileModified()
    {
        typeOnFirstPage("To lead.");
        QVERIFY(!QFile::exists(backup()));
        QCOMPARE(Main_screen->document().CVState, csModified);

        click(Profile_unit->Next_button);
        QCOMPARE(active(), static_cast<WizardPage *>(Personal_unit));
        QCOMPARE(Main_screen->document().CVState, csBackedUp);
        QVERIFY(readBytes(backup()).contains("\r\n<01>\r\nTo lead.\r\n<02>\r\n"));

        // A second page change without typing writes nothing.
        QVERIFY(QFile::remove(backup()));
        click(Personal_unit->Next_button);
        QCOMPARE(active(), static_cast<WizardPage *>(Education_unit));
        QVERIFY(!QFile::exists(backup()));

        // Typing again, then Back, writes it anew and whole.
        TEdit *degree = Education_unit->edit(FieldId::Degree_edit);
        degree->setFocus();
        typeText(degree, "BSc");
        click(Education_unit->Prev_button);
        QCOMPARE(active(), static_cast<WizardPage *>(Personal_unit));
        const QByteArray second = readBytes(backup());
        QVERIFY(second.startsWith("<ALTERATION OF FILE WILL CAUSE RSQ DODUDAV TO CRASH!>\r\n"));
        QVERIFY(second.contains("\r\n<11a>\r\nBSc\r\n"));
        QCOMPARE(second.count("<EOF>"), 1);

        // A section command.
        name()->setFocus();
        typeText(name(), "Ann");
        QVERIFY(QFile::remove(backup()));
        click(Main_screen->Interests_cross);
        QCOMPARE(active(), static_cast<WizardPage *>(Interests_unit));
        QVERIFY(readBytes(backup()).contains("\r\n<03>\r\nAnn\r\n"));
        QCOMPARE(log(), QStringList());
    }

    void startScreenCommandsNeverBackUpButBackOnTheFirstPageDoes()
    {
        typeOnFirstPage("To lead.");
        Main_screen->Item_StartScreen->trigger();
        idle();
        QCOMPARE(active(), static_cast<WizardPage *>(Start_unit));
        click(Start_unit->Start_writing_button);
        QCOMPARE(active(), static_cast<WizardPage *>(Profile_unit));
        QVERIFY(!QFile::exists(backup()));
        QCOMPARE(Main_screen->document().CVState, csModified);

        click(Profile_unit->Prev_button);
        QCOMPARE(active(), static_cast<WizardPage *>(Start_unit));
        QVERIFY(QFile::exists(backup()));
        QCOMPARE(Main_screen->document().CVState, csBackedUp);
    }

    void backupThatCannotBeWrittenShowsTheErrorAtEveryPageChange()
    {
        typeOnFirstPage("To lead.");
        QVERIFY(QDir(app.startDir.path()).removeRecursively());
        click(Profile_unit->Next_button);
        QCOMPARE(active(), static_cast<WizardPage *>(Personal_unit));
        QCOMPARE(Main_screen->document().CVState, csModified);
        click(Personal_unit->Next_button);
        QCOMPARE(active(), static_cast<WizardPage *>(Education_unit));
        Main_screen->Item_References->trigger();
        idle();
        QCOMPARE(active(), static_cast<WizardPage *>(References_unit));
        QCOMPARE(Main_screen->document().CVState, csModified);
        QCOMPARE(log().size(), 3);
        for (const QString &line : log())
            QVERIFY2(line.startsWith("error ") && line.contains("~RSQBackup.RSQ") && line.endsWith('.'),
                     qPrintable(line));

        // Once the folder can be written again, the next page change writes the backup.
        QVERIFY(QDir().mkpath(app.startDir.path()));
        click(References_unit->Prev_button);
        QCOMPARE(Main_screen->document().CVState, csBackedUp);
        QVERIFY(QFile::exists(backup()));
        QCOMPARE(log().size(), 3);
    }

    // A run killed with unsaved work in the backup: the next start offers it back into the pages.
    void recoveredWorkFillsThePages()
    {
        QVERIFY(runCopy(app.startDir.path(), {"type=To lead.\nTo grow.", "backup"}));
        app.desktop.answers = {mrYes};
        offerRecovery();
        idle();
        QCOMPARE(log().size(), 2);
        QVERIFY(log().last().startsWith("box confirmation recovery "));
        QCOMPARE(objective()->text(), QString("To lead.\nTo grow.\n"));
        QCOMPARE(active(), static_cast<WizardPage *>(Start_unit));
        QCOMPARE(Start_unit->Start_writing_button->text(), QString("Continue CV"));
        QCOMPARE(Main_screen->currentFileName(), QString());
        QCOMPARE(Main_screen->document().CVState, csModified);

        // The next page change backs it up again, with what was typed since.
        click(Start_unit->Start_writing_button);
        Profile_unit->memo(FieldId::Profile_memo)->setFocus();
        typeText(Profile_unit->memo(FieldId::Profile_memo), "Calm.");
        click(Profile_unit->Next_button);
        QCOMPARE(Main_screen->document().CVState, csBackedUp);
        QVERIFY(readBytes(backup()).contains("\r\n<01>\r\nTo lead.\r\nTo grow.\r\n<02>\r\nCalm.\r\n<03>\r\n"));

        // Closing with No: nothing is offered at the next start.
        log().clear();
        app.desktop.answers = {mrNo};
        QVERIFY(Main_screen->close());
        QVERIFY(!QFile::exists(backup() + ".unsaved"));
    }

    void closingAsksWithSoundOnlyWithUnsavedChanges_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("asked");
        QTest::newRow("untouched") << false << false << false;
        QTest::newRow("typed") << true << false << true;
        QTest::newRow("typed and saved") << true << true << false;
    }

    void closingAsksWithSoundOnlyWithUnsavedChanges()
    {
        QFETCH(bool, typed);
        QFETCH(bool, saved);
        QFETCH(bool, asked);
        if (typed)
            typeOnFirstPage("To lead.");
        if (saved) {
            app.desktop.dialogAnswers = {app.startDir.filePath("mine.rsq")};
            Main_screen->Item_SaveCV->trigger();
            QVERIFY(QFile::exists(app.startDir.filePath("mine.rsq")));
        }
        log().clear();
        // Yes, then the save dialog is cancelled: the closing is cancelled with it.
        app.desktop.answers = {mrYes};
        QCOMPARE(Main_screen->close(), !asked);
        QCOMPARE(Main_screen->isHidden(), !asked);
        QCOMPARE(log(), asked ? QStringList({"beep question", "box warning yesnocancel " + Question, "dialog save "})
                              : QStringList());
    }
};

QTEST_MAIN(TestFileFlow)
#include "tst_fileflow.moc"
