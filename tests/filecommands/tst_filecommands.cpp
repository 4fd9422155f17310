// New CV, Open CV..., Save CV, Save CV As..., the question about unsaved changes and the backup,
// driven through a scripted desktop and a main window stand-in that writes into the same log.
#include "cvfile/bounds.h"
#include "cvfile/cvformat.h"
#include "commands/filecommands.h"
#include "filecommandshost.h"
#include "jsonresume/jsonresume.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_UNIX
#include "filesizelimit.h"
#include "smalldisk.h"
#endif

namespace {

// The tests build the expected box from the program's own constant, so rewording the question
// breaks nothing here. The kind of box and its buttons are spelled out as text, so changing those
// does.
const QString Question = QString::fromLatin1(FileCommands::SaveQuestion);
// New and Close log the beep before the box. Open and Import log the box alone, so their tests
// write out the "box warning" entry and do not use this list.
const QStringList AskWithSound = {"beep question", "box warning yesnocancel " + Question};
// A failed read's box: the described words, and the system's reason on a line of its own.
QStringList openError(const QString &reason)
{
    // Gives two log entries, the sound and then the box. A test appends them with <<, which joins
    // them flat into the expected log. The reason must match to the letter, since whole lists are
    // compared.
    return {"beep question", "box error ok " + QString::fromLatin1(FileCommands::OpenFailed) + "\n" + reason};
}
// A failed save's box: the described words, and the reason on a line of its own.
QStringList saveError(const QString &reason)
{
    return {"beep question", "box error ok " + QString::fromLatin1(FileCommands::SaveFailed) + "\n" + reason};
}
// This is the failure the tests provoke most, by taking the write permission from a file. Failures
// with another cause call saveError() with their own reason.
const QStringList SaveError = saveError("The file is read-only");
// What New does to the window, in its order. Open and Import log the same four entries before
// their own, because they empty the document the way New does before they fill it.
const QStringList NewSteps = {"host monitors", "host caption Resmora", "host start screen",
                              "host button Start Writing CV"};

QStringList openedSteps(const QString &name)
{
    // The caption comes first here, while in NewSteps it follows the monitors. The name is the
    // file's name without its folder.
    return {"host caption Resmora - " + name, "host monitors", "host button Continue CV", "host start screen"};
}

// Writes down the document state each time a file dialog opens.
class StateDesktop : public ScriptedDesktop {
public:
    // Holds one entry for each dialog, in the order shown. It lets a test see the state between
    // the question's answer and the end of the command, which the final state cannot tell.
    QList<TCVState> statesAtDialog;
    // Not owned. init() points it at the host's document before a command can run. execute()
    // follows it without a check, so it must be set before the first dialog and is not usable once
    // the host is gone.
    const CVDocument *document = nullptr;
    bool execute(FileDialog &dlg) override
    {
        // Recorded before the base class plays the scripted answer, so the entry is the state the
        // user would have behind the open dialog.
        statesAtDialog << document->CVState;
        return ScriptedDesktop::execute(dlg);
    }
};

} // namespace

// Both types are used as columns of test data, and QTest::addColumn and QFETCH store and fetch
// their values by meta type.
Q_DECLARE_METATYPE(TCVState)
Q_DECLARE_METATYPE(ModalResult)

class TestFileCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The host is built on the desktop's log, and the commands on the desktop and the host. So the
    // three are declared and built in this order and go in the reverse one.
    std::unique_ptr<StateDesktop> desk;
    std::unique_ptr<FakeHost> host;
    // The object under test. A test may replace it with startIn() while the desktop, the host and
    // the document stay, which acts as a new run of the program over the same window.
    std::unique_ptr<FileCommands> files;

    // Only joins the name to this test's temporary folder and creates nothing. It needs dir, which
    // init() makes, so the _data functions, which run earlier, must not call it.
    QString path(const QString &name) const { return dir->filePath(name); }
    // The desktop and the host write into this one list, so it also shows the order between boxes,
    // dialogs and changes of the window. A test clears it after its preparations, so that the
    // comparison covers just the command it is about.
    QStringList &log() { return desk->log; }
    PagesLikeDocument &doc() { return host->doc; }
    // The new object is built before the old one is destroyed. Where the first run must have ended
    // before the next begins, call files.reset() first, as whatSaveWritesOpenReads does.
    void startIn(const QString &startDir) { files = std::make_unique<FileCommands>(*desk, *host, startDir); }
    // A change as the user makes it.
    void type(FieldId id, const QString &text) { doc().setText(id, text); }
    // Gives a fresh, writable copy of the example CV in the temporary folder, so that a test may
    // change or replace it without touching the fixture.
    QString example()
    {
        const QString p = path("example.rsq");
        // QFile::copy() does not overwrite, so without this a second call in one test would keep
        // the file as the first use left it.
        QFile::remove(p);
        QFile::copy(QStringLiteral(FIXTURES_DIR "/cvfile/example.rsq"), p);
        // A copy takes on the permissions of its source. In a read-only source tree the copy would
        // be read-only too, and the saves would fail.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        return p;
    }
    // The bytes of a file's text, its line breaks not counted, as Open measures a file.
    static qint64 textSize(const QByteArray &bytes) { return bytes.size() - bytes.count('\r') - bytes.count('\n'); }
    // The example CV with its profile's first line made longer, so that the file's text has this size.
    QString exampleOfSize(qint64 size)
    {
        // Only the text is measured: the file on disk is larger than size by its line breaks.
        // replace() changes each occurrence, so the sum is right only while the fixture holds this
        // line once, and size must not be below the fixture's own text size.
        QByteArray bytes = readBytes(QStringLiteral(FIXTURES_DIR "/cvfile/example.rsq"));
        // Words, not one word: a word longer than the bound of unbroken runs is refused.
        const qint64 pad = size - textSize(bytes);
        // The repeated piece has 8 bytes and no line break. Padding of 20 bytes takes 20 / 8 + 1 =
        // 3 pieces, which are 24 bytes, and left() cuts them to exactly 20.
        bytes.replace("Reliable and hard-working.",
                      "Reliable and hard-working." + QByteArray(" xxxxxxx").repeated(pad / 8 + 1).left(pad));
        const QString p = path("sized.rsq");
        writeBytes(p, bytes);
        return p;
    }
    bool documentIsEmpty() const
    {
        // Goes through the program's own table of fields, so a field added there is checked here
        // without a change to this test.
        for (const FieldDef &f : Fields)
            if (!host->doc.isEmpty(f.id))
                return false;
        return true;
    }
    // One of the commands that ask about unsaved changes: "new", "open", "import" or "close".
    void run(const QString &command)
    {
        // A name that is none of the first three runs FormClose(), so a misspelt command in a row
        // would test closing. What FormClose() returns is dropped here; the tests of closing call
        // it directly.
        if (command == "new")
            files->Item_NewCVClick();
        else if (command == "open")
            files->Item_OpenCVClick();
        else if (command == "import")
            files->importJsonResume();
        else
            files->FormClose();
    }
    // Hidden files count too. So a comparison with an empty list also shows that no temporary copy
    // with a leading dot was left, and no backup was written.
    QStringList entries() const { return QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

private slots:
    // Runs before each row of data, not once per test function, so no file, answer or log entry
    // passes from one row to the next.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        desk = std::make_unique<StateDesktop>();
        // The scripted desktop keeps a current folder of its own. Tests read it back to see
        // whether a dialog moved it.
        desk->cwd = dir->path();
        host = std::make_unique<FakeHost>(desk->log);
        desk->document = &host->doc;
        // Comes last, because the commands take references to the desktop and the host. The start
        // folder given here also fixes where the backup goes.
        startIn(dir->path());
    }

    void cleanup()
    {
        // Reverse order of building: the commands still refer to the host and the desktop, and the
        // host to the desktop's log.
        files.reset();
        host.reset();
        desk.reset();
        // A read-only file or folder must not keep the temporary folder alive.
        for (const QString &name : entries())
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Destroying the QTemporaryDir deletes the folder with its contents, so the permissions
        // have to be given back first.
        dir.reset();
    }

    // --- the start-up state and the dialogs -------------------------------------------------------

    void startsWithNoNamesAndOneEmptyBufferLine()
    {
        QCOMPARE(files->currentFileName(), QString());
        QCOMPARE(files->OpenFile_Dialog.FileName, QString());
        // One empty line, not an empty list: QStringList(QString()) has one element, while
        // QStringList() has none and would not compare equal.
        QCOMPARE(files->Save_memo.lines(), QStringList(QString()));
        QCOMPARE(files->backupPath(), dir->path() + "/~RSQBackup.RSQ");
        QVERIFY(log().isEmpty());
    }

    void dialogsAsDesigned()
    {
        const QString filter = "RSQ Zodidur Files (*.RSQ);;Text Files (*.TXT);;All Files (*.*)";
        const FileDialog &save = files->SaveFile_Dialog;
        QCOMPARE(save.kind, FileDialog::Save);
        // The comparison is exact, so the two spaces after "The" are part of the title and must
        // stay.
        QCOMPARE(save.Title, QString("Save The  RSQ Zodidur File"));
        QCOMPARE(save.Filter, filter);
        QCOMPARE(save.DefaultExt, QString("*.rsq"));
        QVERIFY(save.OverwritePrompt);
        const FileDialog &open = files->OpenFile_Dialog;
        QCOMPARE(open.kind, FileDialog::Open);
        QCOMPARE(open.Title, QString("Open RSQ Zodidur Files (*.RSQ)"));
        QCOMPARE(open.Filter, filter);
        QCOMPARE(open.DefaultExt, QString());
    }

    // --- the unsaved-changes question ---------------------------------------------------------------

    void noQuestionWithoutUnsavedChanges_data()
    {
        QTest::addColumn<TCVState>("state");
        QTest::addColumn<QString>("command");
        // Two states and three commands make six rows, named for example "initial, new" and
        // "saved, close".
        for (TCVState s : {csInitial, csSaved}) {
            const char *name = s == csInitial ? "initial" : "saved";
            for (const char *command : {"new", "open", "close"})
                QTest::addRow("%s, %s", name, command) << s << QString(command);
        }
    }

    void noQuestionWithoutUnsavedChanges()
    {
        QFETCH(TCVState, state);
        QFETCH(QString, command);
        // An answer lies ready although none should be needed. A question asked by mistake would
        // take it, and the count at the end would then be 0 and not 1.
        desk->answers = {mrYes};
        doc().CVState = state;
        run(command);
        // The log as a whole cannot be compared with one list: New logs its steps, Open its
        // cancelled dialog and Close something else again. So just the entries that belong to a
        // question or a save are ruled out.
        for (const QString &line : log())
            QVERIFY2(!line.startsWith("box") && !line.startsWith("beep") && !line.startsWith("dialog save"),
                     qPrintable(line));
        QCOMPARE(desk->answers.size(), 1);
        QVERIFY(!QFile::exists(files->backupPath()));
    }

    void questionSoundAndAnswer_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<TCVState>("state");
        QTest::addColumn<QList<ModalResult>>("answers");
        // True for New and Close, false for Open and Import: only the first two beep before they
        // ask.
        QTest::addColumn<bool>("withSound");
        QTest::addColumn<bool>("saveRuns");
        QTest::addColumn<TCVState>("stateAfter");
        // What is logged after the question and, where Save ran, after its dialog. An empty list
        // means that the command ended there.
        QTest::addColumn<QStringList>("then");
        // Every dialog is cancelled. Yes runs Save CV, whose cancelled dialog cancels the asking
        // command; a cancelled open dialog ends Open: both leave the state as it was.
        QTest::newRow("new, modified, yes") << "new" << csModified << QList{mrYes} << true << true << csModified
                                            << QStringList();
        // New with No goes through, so the document is emptied and its state becomes saved. This
        // is the one row that ends with csSaved, and the test relies on that when it checks the
        // name field.
        QTest::newRow("new, backed up, no") << "new" << csBackedUp << QList{mrNo} << true << false << csSaved
                                            << NewSteps;
        QTest::newRow("open, modified, yes") << "open" << csModified << QList{mrYes} << false << true << csModified
                                             << QStringList();
        QTest::newRow("open, backed up, yes") << "open" << csBackedUp << QList{mrYes} << false << true << csBackedUp
                                              << QStringList();
        // No alone does not give the changes up. The open dialog is cancelled here, nothing has
        // replaced the document, and it still counts as modified.
        QTest::newRow("open, modified, no") << "open" << csModified << QList{mrNo} << false << false << csModified
                                            << QStringList("dialog open ");
        // Cancel, Escape and the close box (an empty script) give nothing up: the command ends there.
        QTest::newRow("open, backed up, box closed") << "open" << csBackedUp << QList<ModalResult>{} << false << false
                                                   << csBackedUp << QStringList();
        // An answer of mrNone must count like Cancel. Taken for a No, it would let Open go on and
        // drop the changes.
        QTest::newRow("open, modified, no result") << "open" << csModified << QList{mrNone} << false << false
                                                 << csModified << QStringList();
        QTest::newRow("new, modified, cancel") << "new" << csModified << QList{mrCancel} << true << false
                                               << csModified << QStringList();
        QTest::newRow("new, backed up, box closed") << "new" << csBackedUp << QList<ModalResult>{} << true << false
                                                    << csBackedUp << QStringList();
        QTest::newRow("import, modified, cancel") << "import" << csModified << QList{mrCancel} << false << false
                                                  << csModified << QStringList();
        QTest::newRow("close, modified, box closed") << "close" << csModified << QList<ModalResult>{} << true
                                                     << false << csModified << QStringList();
        QTest::newRow("close, modified, yes") << "close" << csModified << QList{mrYes} << true << true << csModified
                                              << QStringList();
        // No lets the window close, but the state is not turned into saved: closing leaves the
        // document as it is.
        QTest::newRow("close, backed up, no") << "close" << csBackedUp << QList{mrNo} << true << false << csBackedUp
                                              << QStringList();
    }

    void questionSoundAndAnswer()
    {
        QFETCH(QString, command);
        QFETCH(TCVState, state);
        QFETCH(QList<ModalResult>, answers);
        QFETCH(bool, withSound);
        QFETCH(bool, saveRuns);
        QFETCH(TCVState, stateAfter);
        QFETCH(QStringList, then);
        type(FieldId::Name_edit, "Ann");
        // Must follow type(), whose change handler sets the state to modified. The other way
        // round, the backed up rows would test the modified state a second time.
        doc().CVState = state;
        desk->answers = answers;
        run(command);
        QStringList expected;
        if (withSound)
            expected << "beep question";
        expected << "box warning yesnocancel " + Question;
        // Yes runs Save CV, which asks for a name; the empty script cancels the dialog.
        if (saveRuns)
            expected << "dialog save ";
        QCOMPARE(log(), expected + then);
        QCOMPARE(doc().CVState, stateAfter);
        // The text is gone only where New went through, which is the one row that ends in csSaved.
        // Each other row must still hold it.
        QCOMPARE(doc().text(FieldId::Name_edit), stateAfter == csSaved ? QString() : QString("Ann"));
        // The folder stays empty: a cancelled save leaves no file behind, and the question itself
        // writes no backup.
        QCOMPARE(entries(), QStringList());
    }

    void closingWithYesSaves()
    {
        type(FieldId::Objective_memo, "To write.");
        desk->answers = {mrYes};
        desk->dialogAnswers = {path("closing.rsq")};
        QVERIFY(files->FormClose());
        // AskWithSound is a constant and cannot be appended to. Since + binds tighter than <<,
        // QStringList() + AskWithSound makes a temporary list first, and the further entries go
        // into that.
        QCOMPARE(log(), QStringList() + AskWithSound << "dialog save " << "host caption Resmora - closing.rsq");
        // fileImage() gives the bytes a save of this document writes. Comparing after the command
        // also shows that saving did not change the document.
        QCOMPARE(readBytes(path("closing.rsq")), fileImage(doc()));
        QCOMPARE(doc().CVState, csSaved);
        // Closing with Yes saves but does not empty the document, unlike New.
        QCOMPARE(doc().text(FieldId::Objective_memo), QString("To write."));
    }

    void closingGoesOnOnlyWhenTheSaveHappenedOrWasDeclined_data()
    {
        QTest::addColumn<QList<ModalResult>>("answers");
        QTest::addColumn<bool>("readOnlyName");
        // One entry for each dialog in the order they come: a name confirms the dialog,
        // std::nullopt cancels it.
        QTest::addColumn<QList<std::optional<QString>>>("dialogs");
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<bool>("closes");
        const QString saved = "host caption Resmora - elsewhere.rsq";
        using Dialogs = QList<std::optional<QString>>;
        QTest::newRow("yes, dialog cancelled") << QList{mrYes} << false << Dialogs{std::nullopt}
                                               << QStringList("dialog save ") << false;
        // The name is known, so Save tries it without a dialog first. Only when that fails do the
        // box and then the dialog come, and cancelling the dialog means that no save happened.
        QTest::newRow("yes, save fails, dialog cancelled")
            << QList{mrYes} << true << Dialogs{std::nullopt} << SaveError + QStringList("dialog save ") << false;
        // The first attempt fails, the second goes to another name. A save did happen in the end,
        // so the window may close.
        QTest::newRow("yes, save fails, saved elsewhere")
            << QList{mrYes} << true << Dialogs{QString("elsewhere.rsq")}
            << SaveError + QStringList{"dialog save ", saved} << true;
        QTest::newRow("no") << QList{mrNo} << false << Dialogs{} << QStringList() << true;
        QTest::newRow("cancel") << QList{mrCancel} << false << Dialogs{} << QStringList() << false;
        QTest::newRow("box closed") << QList<ModalResult>{} << false << Dialogs{} << QStringList() << false;
    }

    void closingGoesOnOnlyWhenTheSaveHappenedOrWasDeclined()
    {
        QFETCH(QList<ModalResult>, answers);
        QFETCH(bool, readOnlyName);
        QFETCH(QList<std::optional<QString>>, dialogs);
        QFETCH(QStringList, then);
        QFETCH(bool, closes);
        if (readOnlyName) {
            QVERIFY(writeBytes(path("locked.rsq"), "old"));
            QVERIFY(QFile::setPermissions(path("locked.rsq"), QFile::ReadOwner));
            // The save dialog's FileName serves as the current file name. With it set, Save writes
            // there at once and does not ask for a name.
            files->SaveFile_Dialog.FileName = path("locked.rsq");
        }
        // The rows hold bare names because a _data function runs before init() has made the
        // folder. The folder is put in front here, and cancelled dialogs are left as they are.
        for (auto &d : dialogs)
            if (d)
                d = path(*d);
        type(FieldId::Job2_memo, "Sales.");
        desk->answers = answers;
        desk->dialogAnswers = dialogs;
        // The return value decides whether the window may close. It is true when the save happened
        // or the changes were declined, and false when the user still has something to lose.
        QCOMPARE(files->FormClose(), closes);
        QCOMPARE(log(), AskWithSound + then);
        QCOMPARE(doc().text(FieldId::Job2_memo), QString("Sales."));
        if (readOnlyName)
            QCOMPARE(readBytes(path("locked.rsq")), QByteArray("old"));
        // Whether the second file must exist is read from the expected log: the new caption
        // appears there only if the save went through.
        QCOMPARE(QFile::exists(path("elsewhere.rsq")), then.contains("host caption Resmora - elsewhere.rsq"));
    }

    // --- New CV -----------------------------------------------------------------------------------

    void newWithYesThenCancelKeepsTheChanges()
    {
        type(FieldId::Profile_memo, "Reliable.");
        desk->answers = {mrYes};
        desk->dialogAnswers = {std::nullopt};
        files->Item_NewCVClick();
        QCOMPARE(log(), QStringList() + AskWithSound << "dialog save ");
        QCOMPARE(doc().text(FieldId::Profile_memo), QString("Reliable."));
        QCOMPARE(doc().CVState, csModified);
        QCOMPARE(entries(), QStringList());
        QCOMPARE(host->caption, QString("Resmora v1.0"));
        // So the next New asks again.
        log().clear();
        // The second run asks again only because the cancelled save left the state modified. Had
        // the first run marked the document as saved, New would now empty it without a word.
        desk->answers = {mrNo};
        files->Item_NewCVClick();
        QCOMPARE(log(), AskWithSound + NewSteps);
    }

    void newWithYesSavesFirst()
    {
        type(FieldId::Phone_edit, "012 345");
        // Taken before the command. New empties the document after the save, so an image made
        // afterwards would be that of an empty CV.
        const QByteArray image = fileImage(doc());
        desk->answers = {mrYes};
        desk->dialogAnswers = {path("before-new.rsq")};
        files->Item_NewCVClick();
        QCOMPARE(log(), QStringList() + AskWithSound << "dialog save " << "host caption Resmora - before-new.rsq"
                                                     << NewSteps);
        QCOMPARE(readBytes(path("before-new.rsq")), image);
        QVERIFY(documentIsEmpty());
        QCOMPARE(files->currentFileName(), QString());
        QCOMPARE(doc().CVState, csSaved);
    }

    void newEmptiesEveryFieldInTagOrder()
    {
        using enum FieldId;
        // Each field gets the least that counts as filled: a line break for a memo, a space for a
        // line. The call names the base class to pass by the change handling of the pages. The
        // state so stays initial and New asks no question.
        for (const FieldDef &f : Fields)
            doc().MemoryDocument::setText(f.id, f.kind == FieldKind::Memo ? "\n" : " ");
        // Forgets what the filling may have recorded, so the list holds just the fields that New
        // empties, in its order.
        doc().cleared.clear();
        files->SaveFile_Dialog.FileName = path("old.rsq");
        host->buttonCaption = "Continue CV";
        files->Item_NewCVClick();
        // The sequence of the tags in a file, as far as the other tests show it: <01> is
        // Objective_memo and <03> is Name_edit, here first and third. The comparison also fails if
        // a field is emptied twice. A new field needs its place here.
        const QList<FieldId> order = {
            Objective_memo, Profile_memo, Name_edit, Phone_edit, DOB_day_edit, DOB_month_edit, DOB_year_edit,
            Marital_edit, Driving_edit, Address_memo, Computer_memo, HighDate_edit, Degree_edit, DegreeGrade_edit,
            Subject_edit, Uni_edit, Studied_memo, StandardDate_edit, School_edit, Alevels_edit, GCSE_edit,
            Maths_edit, English_edit, Date1_edit, Experience_Name1_edit, JobTitle1_edit, Job1_memo, Date2_edit,
            Experience_Name2_edit, JobTitle2_edit, Job2_memo, Other_memo, Interests_memo, Positions_memo,
            References_Name1_edit, Address1_memo, References_Name2_edit, Address2_memo};
        QCOMPARE(doc().cleared, order);
        QVERIFY(documentIsEmpty());
        QCOMPARE(log(), NewSteps);
        QCOMPARE(files->currentFileName(), QString());
        QCOMPARE(host->buttonCaption, QString("Start Writing CV"));
        // Emptying the fields ran the change handlers; the command's last step sets the state.
        QCOMPARE(doc().CVState, csSaved);
    }

    // --- Open CV ----------------------------------------------------------------------------------

    void openReadsTheFile()
    {
        const QString p = example();
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        // The document is emptied with New's steps before the file is filled in, so a field the
        // file does not mention cannot keep old text.
        QCOMPARE(log(), QStringList() << "dialog open " << NewSteps << openedSteps("example.rsq"));
        QCOMPARE(doc().text(FieldId::Name_edit), QString("A. Sample"));
        QCOMPARE(doc().text(FieldId::DOB_day_edit), QString("7"));
        QCOMPARE(doc().text(FieldId::DOB_year_edit), QString("1985"));
        QCOMPARE(doc().lines(FieldId::Profile_memo), QStringList({"Reliable and hard-working.", "Good communication skills."}));
        QCOMPARE(doc().lines(FieldId::Address1_memo), QStringList({"Sample University,", "Sampletown"}));
        QCOMPARE(files->currentFileName(), p);
        // After success the name moves to the current file name and the open dialog is blank
        // again. After a failure it keeps the name, as the tests of failing opens show.
        QCOMPARE(files->OpenFile_Dialog.FileName, QString());
        QCOMPARE(host->caption, QString("Resmora - example.rsq"));
        QCOMPARE(host->buttonCaption, QString("Continue CV"));
        QCOMPARE(doc().CVState, csSaved);
        QCOMPARE(desk->cwd, dir->path());
    }

    void openWithNoThenCancelChangesNothing()
    {
        type(FieldId::Interests_memo, "Walking.");
        desk->answers = {mrNo};
        desk->dialogAnswers = {std::nullopt};
        files->Item_OpenCVClick();
        QCOMPARE(log(), QStringList({"box warning yesnocancel " + Question, "dialog open "}));
        // The state must still be modified while the dialog is up. If No marked the changes as
        // given up at once, cancelling the dialog would leave unsaved text that nothing asks about
        // any more.
        QCOMPARE(desk->statesAtDialog, QList<TCVState>{csModified});
        QCOMPARE(doc().text(FieldId::Interests_memo), QString("Walking."));
        QCOMPARE(doc().CVState, csModified);
        // So closing still asks.
        log().clear();
        // An answer is needed again, which proves that the earlier No did not carry over to
        // closing.
        desk->answers = {mrNo};
        QVERIFY(files->FormClose());
        QCOMPARE(log(), AskWithSound);
    }

    void openWithNoThenAFileAsksNoMore()
    {
        const QString p = example();
        type(FieldId::Name_edit, "Given up");
        desk->answers = {mrNo};
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        // The question appears once only. New's steps run inside Open but bring no question of
        // their own, although the document was still modified when the dialog opened.
        QCOMPARE(log(), QStringList() << "box warning yesnocancel " + Question << "dialog open " << NewSteps
                                      << openedSteps("example.rsq"));
        QCOMPARE(doc().text(FieldId::Name_edit), QString("A. Sample"));
        QCOMPARE(doc().CVState, csSaved);
    }

    void openWithYesAndCancelledSaveCancelsTheOpen()
    {
        const QString p = example();
        type(FieldId::Name_edit, "Unsaved");
        // The second answer and the file are there to be left over. If Open went on after the
        // cancelled save, it would use them, and the log would show an open dialog and the
        // example's caption.
        desk->answers = {mrYes, mrNo};
        desk->dialogAnswers = {std::nullopt, p};
        files->Item_OpenCVClick();
        QCOMPARE(log(), QStringList() << "box warning yesnocancel " + Question << "dialog save ");
        QCOMPARE(doc().text(FieldId::Name_edit), QString("Unsaved"));
        QCOMPARE(doc().CVState, csModified);
        QCOMPARE(files->currentFileName(), QString());
        QCOMPARE(host->caption, QString("Resmora v1.0"));
    }

    void openWithYesSavesAndThenAsksNoMore()
    {
        const QString p = example();
        type(FieldId::Name_edit, "Kept");
        // Taken before the command, because the same command replaces the document with the
        // example after saving it.
        const QByteArray image = fileImage(doc());
        desk->answers = {mrYes};
        // Both dialogs take from one script, in order: the first name goes to the save dialog, the
        // second to the open dialog.
        desk->dialogAnswers = {path("kept.rsq"), p};
        files->Item_OpenCVClick();
        QCOMPARE(log(), QStringList() << "box warning yesnocancel " + Question << "dialog save "
                                      << "host caption Resmora - kept.rsq" << "dialog open " << NewSteps
                                      << openedSteps("example.rsq"));
        QCOMPARE(readBytes(path("kept.rsq")), image);
        QCOMPARE(files->currentFileName(), p);
    }

    void openFailureShowsTheErrorAndTheFailedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing file") << "missing.rsq" << false;
        QTest::newRow("folder") << "folder.rsq" << true;
    }

    void openFailureShowsTheErrorAndTheFailedName()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QVERIFY(QDir().mkpath(path("sub")));
        // The file lies in a subfolder so that the move of the current folder can be told from the
        // folder the test started in.
        const QString failed = path("sub/" + name);
        if (folder)
            QVERIFY(QDir().mkpath(failed));
        // The document that was there stays, with its name, title and state.
        type(FieldId::Name_edit, "Before");
        doc().CVState = csSaved;
        files->SaveFile_Dialog.FileName = path("before.rsq");
        host->caption = "Resmora - before.rsq";
        // The first answer confirms the failing name, the second cancels the dialog that comes
        // again. The repeated dialog's log entry ends with the failed name, because it is offered
        // for correction.
        desk->dialogAnswers = {failed, std::nullopt};
        files->Item_OpenCVClick();
        QCOMPARE(log(), QStringList() << "dialog open "
                                      << openError(folder ? "It is a folder" : "No such file or directory")
                                      << "dialog open " + failed);
        QCOMPARE(doc().text(FieldId::Name_edit), QString("Before"));
        QCOMPARE(files->currentFileName(), path("before.rsq"));
        QCOMPARE(files->OpenFile_Dialog.FileName, failed);
        QCOMPARE(host->caption, QString("Resmora - before.rsq"));
        QCOMPARE(doc().CVState, csSaved);
        // The dialog was confirmed, and that alone moves the current folder. That the file could
        // not be read does not move it back.
        QCOMPARE(desk->cwd, path("sub"));
    }

    // A file in which the reader finds no tag at all is refused, named, and the document stays as it
    // was: Save would otherwise write a CV over it. One tag is enough, header line or not.
    void openRefusesAFileWithoutATag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("json");
        QTest::newRow("JSON Resume by its name") << "resume.json" << QByteArray("{\"basics\": {}}\n") << false << true;
        QTest::newRow("JSON by its content") << "resume.rsq" << QByteArray("\n  [\n]\n") << false << true;
        QTest::newRow("empty file") << "empty.rsq" << QByteArray() << false << false;
        // The length is given because the bytes contain zeros. Without it the array would end at
        // the first zero, after 8 bytes instead of 11.
        QTest::newRow("binary file") << "picture.rsq" << QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11) << false << false;
        // The space makes "<01 >" no tag, and the end mark <EOF> does not count as one either, so
        // the reader finds none.
        QTest::newRow("text with a lookalike") << "notes.txt" << QByteArray("<01 >\r\n<EOF>\r\n") << false << false;
        QTest::newRow("one tag, no header") << "hand.rsq" << QByteArray("<01>\r\nTo lead.\r\n") << true << false;
    }
    void openRefusesAFileWithoutATag()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        QFETCH(bool, json);
        QVERIFY(writeBytes(path(name), bytes));
        files->SaveFile_Dialog.FileName = path("mine.rsq");
        type(FieldId::Name_edit, "Before");
        // Set after type() so that the question is asked although a backup exists. It also lets
        // the test see that a refusal puts back neither "modified" nor "saved".
        doc().CVState = csBackedUp;
        desk->answers = {mrNo};
        QCOMPARE(files->OpenCVFile(path(name)), opens);
        if (opens) {
            QCOMPARE(files->currentFileName(), path(name));
            QCOMPARE(doc().CVState, csSaved);
            // The file names only the first field. The name field is empty because opening clears
            // the whole document, not just the fields the file has.
            QCOMPARE(doc().text(FieldId::Name_edit), QString());
            return;
        }
        QCOMPARE(log(), QStringList({"box warning yesnocancel " + Question, "beep question",
                                     "box error ok " + FileCommands::notCVText(path(name), json)}));
        QVERIFY(log().last().contains('"' + path(name) + "\" is not a CV file"));
        // The hint at the import command belongs only in the box for JSON, which the rows expect
        // by name as well as by content.
        QCOMPARE(log().last().contains("File > Import JSON Resume"), json);
        QCOMPARE(doc().text(FieldId::Name_edit), QString("Before"));
        QCOMPARE(doc().CVState, csBackedUp);
        QCOMPARE(files->currentFileName(), path("mine.rsq"));
        // The refused file must be untouched, byte for byte.
        QCOMPARE(readBytes(path(name)), bytes);
    }

    // Only Open's and Save's dialogs move the current folder, where Build CV writes; the JSON
    // Resume dialogs leave it.
    void onlyOpenAndSaveDialogsMoveTheCurrentFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("moves");
        QTest::newRow("Export as JSON Resume") << "export" << false;
        QTest::newRow("Import JSON Resume") << "import" << false;
        QTest::newRow("Save CV As") << "save as" << true;
        QTest::newRow("Open CV") << "open" << true;
    }
    void onlyOpenAndSaveDialogsMoveTheCurrentFolder()
    {
        QFETCH(QString, command);
        QFETCH(bool, moves);
        QVERIFY(QDir().mkpath(path("other")));
        type(FieldId::Name_edit, "Ann");
        // With the name set, Save writes the file without a dialog and leaves the state saved, so
        // Open and Import further down ask no question first.
        files->SaveFile_Dialog.FileName = path("other/cv.rsq");
        files->Item_SaveCVClick();
        desk->dialogAnswers = {path("other/cv.json")};
        files->exportJsonResume();
        QVERIFY(QFile::exists(path("other/cv.json")));
        // The preparations are not what is tested, so the current folder goes back to the start.
        // Whatever moves it from here on is the command of the row.
        desk->cwd = dir->path();
        log().clear();
        const QString chosen = command == "import" ? path("other/cv.json") : path("other/cv.rsq");
        desk->dialogAnswers = {command == "export" ? path("other/again.json") : chosen};
        if (command == "export")
            files->exportJsonResume();
        else if (command == "import")
            files->importJsonResume();
        else if (command == "save as")
            files->Item_SaveCVAsClick();
        else
            files->Item_OpenCVClick();
        // One dialog from the export in the preparations and one from the command itself. Without
        // this count, a command that showed no dialog would pass the rows that expect no move.
        QCOMPARE(desk->dialogsShown.size(), 2);
        QCOMPARE(desk->cwd, moves ? path("other") : dir->path());
        // Open and Import read back what was written above, so the name is the same in all four
        // rows.
        QCOMPARE(doc().text(FieldId::Name_edit), QString("Ann"));
    }

    // A file named at start-up goes the way of Open CV with that file confirmed in its dialog: the
    // same question, steps, boxes and state; only the open dialogs are left out, the one that
    // repeats after a failure included.
    void openOfANamedFileIsOpenWithoutTheDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<ModalResult>>("answers");
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("at start-up") << "example.rsq" << int(csInitial) << QList<ModalResult>{} << "A. Sample";
        QTest::newRow("changes, No") << "example.rsq" << int(csModified) << QList<ModalResult>{mrNo} << "A. Sample";
        // Yes with a save that did not happen cancels the whole command: the changes stay.
        QTest::newRow("changes, Yes, save cancelled")
            << "example.rsq" << int(csBackedUp) << QList<ModalResult>{mrYes, mrNo} << "Before";
        // A file that cannot be read leaves the document as it was.
        QTest::newRow("missing file") << "sub/missing.rsq" << int(csInitial) << QList<ModalResult>{} << "Before";
    }
    void openOfANamedFileIsOpenWithoutTheDialog()
    {
        QFETCH(QString, name);
        QFETCH(int, state);
        QFETCH(QList<ModalResult>, answers);
        QVERIFY(QDir().mkpath(path("sub")));
        const QString p = name == "example.rsq" ? example() : path(name);
        // Runs the same situation once through the dialog and once with the name given directly.
        // It returns what can be observed as one list, so a single comparison covers log, state,
        // folder, names, captions and text.
        auto runOnce = [&](bool byDialog) {
            type(FieldId::Name_edit, "Before");
            doc().CVState = TCVState(state);
            log().clear();
            desk->cwd = dir->path();
            desk->answers = answers;
            // The save dialog of a Yes is cancelled; the open dialog is confirmed with the file,
            // and cancelled when it comes again.
            desk->dialogAnswers = {};
            // Only a Yes leads to a save dialog. Its cancel must come first in the script, or the
            // save dialog would take the file meant for the open dialog.
            if (answers.value(0) == mrYes)
                desk->dialogAnswers << std::nullopt;
            if (byDialog) {
                // The second entry cancels the dialog that comes again after a failure. When the
                // file opens, it is left over and does no harm.
                desk->dialogAnswers << p << std::nullopt;
                files->Item_OpenCVClick();
            } else {
                files->OpenCVFile(p);
            }
            QStringList after = log();
            // The dialogs are the one permitted difference between the two ways, so their entries
            // are taken out before the comparison.
            after.removeIf([](const QString &line) { return line.startsWith("dialog open"); });
            return after + QStringList{QString::number(int(doc().CVState)), desk->cwd, files->currentFileName(),
                                       files->OpenFile_Dialog.FileName, host->caption, host->buttonCaption,
                                       doc().text(FieldId::Name_edit)};
        };
        const QStringList byDialog = runOnce(true);
        // A fresh object forgets the file names of the first run. Otherwise the second run could
        // show the right names without having set them.
        startIn(dir->path());
        QCOMPARE(runOnce(false), byDialog);
        QCOMPARE(desk->cwd, QFileInfo(p).absolutePath());
        QFETCH(QString, nameAfter);
        QCOMPARE(doc().text(FieldId::Name_edit), nameAfter);
    }

    void openFailureThenSuccess()
    {
        const QString p = example();
        desk->dialogAnswers = {path("missing.rsq"), p};
        files->Item_OpenCVClick();
        // New's steps appear once, after the second dialog: the failed attempt emptied nothing.
        QCOMPARE(log(), QStringList() << "dialog open " << openError("No such file or directory")
                                      << "dialog open " + path("missing.rsq") << NewSteps << openedSteps("example.rsq"));
        QCOMPARE(files->OpenFile_Dialog.FileName, QString());
        QCOMPARE(files->currentFileName(), p);
        QCOMPARE(doc().text(FieldId::Marital_edit), QString("Single"));
    }

    void openOfAFileWithoutTags_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << "empty.rsq" << QByteArray();
        QTest::newRow("text without tags") << "notes.txt" << QByteArray("Dear reader,\r\nthis is no CV.\r\n");
        // The header line and <EOF> show that the file comes from this program, but with no tag
        // there is nothing to read, and it is refused like the others.
        QTest::newRow("header only") << "header.RSQ"
                                     << QByteArray("<ALTERATION OF FILE WILL CAUSE RSQ DODUDAV TO CRASH!>\r\n<EOF>");
    }

    void openOfAFileWithoutTags()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(writeBytes(path(name), bytes));
        desk->dialogAnswers = {path(name)};
        // The state before is remembered and not named, because the point is only that a refusal
        // does not change it.
        const TCVState before = doc().CVState;
        files->Item_OpenCVClick();
        // Refused before anything changes, and the dialog comes again with the name.
        QCOMPARE(log(), QStringList() << "dialog open " << "beep question"
                                      << "box error ok " + FileCommands::notCVText(path(name), false)
                                      << "dialog open " + path(name));
        QVERIFY(documentIsEmpty());
        QCOMPARE(host->caption, QString("Resmora v1.0"));
        QCOMPARE(files->currentFileName(), QString());
        QCOMPARE(doc().CVState, before);
    }

    // --- Save CV and Save CV As ------------------------------------------------------------------

    void saveAfterOpenWritesWithoutADialog()
    {
        const QString p = example();
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        type(FieldId::Name_edit, "A. Changed");
        log().clear();
        files->Item_SaveCVClick();
        QCOMPARE(log(), QStringList());
        QCOMPARE(doc().CVState, csSaved);
        QCOMPARE(readBytes(p), fileImage(doc()));
        // Looks at the bytes themselves and not at fileImage(), which the program would share in a
        // mistake: the tag on a line of its own, the value below, the next tag, and line breaks of
        // two bytes.
        QVERIFY(readBytes(p).contains("\r\n<03>\r\nA. Changed\r\n<04>\r\n"));
        QCOMPARE(host->caption, QString("Resmora - example.rsq"));
        // Save As offers the opened file's full path.
        files->Item_SaveCVAsClick();
        // No answer is scripted, so the dialog is cancelled. Only the name it offers is of
        // interest.
        QCOMPARE(log(), QStringList("dialog save " + p));
    }

    void saveWithoutANameAsks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << "save";
        QTest::newRow("save as") << "save as";
    }

    void saveWithoutANameAsks()
    {
        QFETCH(QString, command);
        QVERIFY(QDir().mkpath(path("cvs")));
        type(FieldId::Degree_edit, "BSc");
        doc().CVState = csBackedUp;
        desk->dialogAnswers = {path("cvs/mine.rsq")};
        command == "save" ? files->Item_SaveCVClick() : files->Item_SaveCVAsClick();
        QCOMPARE(log(), QStringList({"dialog save ", "host caption Resmora - mine.rsq"}));
        QCOMPARE(readBytes(path("cvs/mine.rsq")), fileImage(doc()));
        QCOMPARE(files->currentFileName(), path("cvs/mine.rsq"));
        QCOMPARE(doc().CVState, csSaved);
        // The folder of the chosen file becomes the current directory, where a built CV lands.
        QCOMPARE(desk->cwd, path("cvs"));
        // The current folder has moved, but the backup stays in the start folder, where the next
        // run looks for it.
        QCOMPARE(files->backupPath(), dir->path() + "/~RSQBackup.RSQ");
    }

    void cancelledSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("shown");
        QTest::newRow("save, no name") << "save" << "" << "";
        QTest::newRow("save as, no name") << "save as" << "" << "";
        QTest::newRow("save as, a name") << "save as" << "cv.rsq" << "cv.rsq";
    }

    void cancelledSaveChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, current);
        QFETCH(QString, shown);
        // The rows hold bare names, since the folder does not exist yet when they are made. An
        // empty one must stay empty here, because path() would turn it into the folder's own path.
        const QString currentPath = current.isEmpty() ? QString() : path(current);
        files->SaveFile_Dialog.FileName = currentPath;
        type(FieldId::Uni_edit, "Hull");
        desk->dialogAnswers = {std::nullopt};
        command == "save" ? files->Item_SaveCVClick() : files->Item_SaveCVAsClick();
        QCOMPARE(log(), QStringList("dialog save " + (shown.isEmpty() ? QString() : path(shown))));
        QCOMPARE(doc().CVState, csModified);
        QCOMPARE(files->currentFileName(), currentPath);
        // For the row with a name this also shows that cancelling did not write the file under the
        // old name.
        QCOMPARE(entries(), QStringList());
        QCOMPARE(desk->cwd, dir->path());
    }

    void saveToAReadOnlyFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<TCVState>("state");
        QTest::newRow("save, modified") << "save" << csModified;
        QTest::newRow("save, backed up") << "save" << csBackedUp;
        QTest::newRow("save as, modified") << "save as" << csModified;
    }

    void saveToAReadOnlyFile()
    {
        QFETCH(QString, command);
        QFETCH(TCVState, state);
        const QString locked = path("locked.rsq");
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/cvfile/example.rsq"), locked));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = readBytes(locked);
        // Opening needs no right to write, so the file opens as usual and the trouble comes only
        // with the save.
        desk->dialogAnswers = {locked};
        files->Item_OpenCVClick();
        type(FieldId::Name_edit, "Changed");
        doc().CVState = state;
        log().clear();
        if (command == "save") {
            // After the failure the dialog comes with an empty name, as the log entry "dialog save
            // " shows: the name that failed has been forgotten.
            desk->dialogAnswers = {std::nullopt};
            files->Item_SaveCVClick();
            QCOMPARE(log(), QStringList() + SaveError << "dialog save ");
        } else {
            // Save As still offers the current name. It is confirmed, the write fails, and the
            // dialog that follows is blank.
            desk->dialogAnswers = {locked, std::nullopt};
            files->Item_SaveCVAsClick();
            QCOMPARE(log(), QStringList() << "dialog save " + locked << SaveError << "dialog save ");
        }
        QCOMPARE(readBytes(locked), before);
        QCOMPARE(doc().CVState, state);
        QCOMPARE(files->currentFileName(), QString());
        // Only the name for the next save is forgotten. The caption still tells which file the
        // text came from.
        QCOMPARE(host->caption, QString("Resmora - locked.rsq"));
        // The failed save left nothing else in the folder, hidden temporary files included.
        QCOMPARE(entries(), QStringList("locked.rsq"));
    }

    void saveFailureThenAnotherName()
    {
        const QString locked = path("locked.rsq");
        QVERIFY(writeBytes(locked, "old"));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));
        type(FieldId::School_edit, "Sample School");
        // The first name fails and the second works, both within one Save command. The state and
        // the caption change only for the one that worked.
        desk->dialogAnswers = {locked, path("free.rsq")};
        files->Item_SaveCVClick();
        QCOMPARE(log(), QStringList() << "dialog save " << SaveError << "dialog save "
                                      << "host caption Resmora - free.rsq");
        QCOMPARE(readBytes(locked), QByteArray("old"));
        QCOMPARE(readBytes(path("free.rsq")), fileImage(doc()));
        QCOMPARE(files->currentFileName(), path("free.rsq"));
        QCOMPARE(doc().CVState, csSaved);
    }

    void saveAsReplacesAnExistingFileAfterTheDialogAsked()
    {
        // Long old content, so that remains of it would show behind the CV if the file were
        // written over and not replaced whole.
        QVERIFY(writeBytes(path("old.rsq"), QByteArray(5000, 'x')));
        type(FieldId::GCSE_edit, "9");
        desk->dialogAnswers = {path("old.rsq")};
        files->Item_SaveCVAsClick();
        // The question about replacing the file belongs to the dialog itself. The command relies
        // on this flag and shows no box of its own.
        QVERIFY(desk->dialogsShown.last().OverwritePrompt);
        QCOMPARE(readBytes(path("old.rsq")), fileImage(doc()));
    }

#ifdef Q_OS_UNIX
    // A write that stops part-way (a full disk, here a file size limit) leaves the old file whole.
    void failedWriteKeepsTheOldFile()
    {
        const QString p = path("cv.rsq");
        const QByteArray old("<ALTERATION OF FILE WILL CAUSE RSQ DODUDAV TO CRASH!>\r\n<EOF>\r\n");
        QVERIFY(writeBytes(p, old));
        files->SaveFile_Dialog.FileName = p;
        // 300 characters are well over the limit of 100 bytes set below, so the write must stop
        // part-way whatever the rest of the CV takes.
        type(FieldId::Job1_memo, QString(300, 'j'));
        {
            // Lives for just this block, so the limit is lifted before the test reads files and
            // compares.
            const FileSizeLimit limit(100);
            // Without a working limit the save would succeed, and the test would fail further down
            // for a reason that is hard to see.
            QVERIFY(limit.active());
            files->Item_SaveCVClick();
        }
        // QSaveFile::commit() does not report a failed flush of its buffer (QTBUG-75077), so the line
        // buffer must flush and check before it commits.
        QCOMPARE(readBytes(p), old);
        QCOMPARE(log(), QStringList() + saveError(qt_error_string(EFBIG)) << "dialog save ");
        // The list has one entry: the half-written temporary copy is gone as well.
        QCOMPARE(entries(), QStringList("cv.rsq"));
        QCOMPARE(doc().CVState, csModified);
        QCOMPARE(files->currentFileName(), QString());
    }

    // Whatever made the save fail, the box keeps its words and gives the system's reason below
    // them; the name is forgotten and the dialog comes, as before.
    void saveFailureGivesItsReason_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a full disk") << "full disk" << qt_error_string(ENOSPC);
        QTest::newRow("a file size limit") << "size limit" << qt_error_string(EFBIG);
        QTest::newRow("the folder deleted") << "folder deleted" << qt_error_string(ENOENT);
        QTest::newRow("a read-only file") << "read-only" << "The file is read-only";
        QTest::newRow("a folder in the file's place") << "folder" << "It is a folder";
    }
    void saveFailureGivesItsReason()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        QVERIFY(QDir().mkpath(path("cvs")));
        QString p = path("cvs/cv.rsq");
        // A local, so it ends with the test function, before cleanup() deletes the folder the disk
        // is mounted in.
        std::unique_ptr<SmallDisk> disk;
        if (cause == "full disk") {
            disk = std::make_unique<SmallDisk>(path("disk"));
            if (!disk->mounted())
                QSKIP("A small tmpfs needs root and the right to mount");
            // Takes up the room on the small disk, so the save that follows finds none.
            QVERIFY(disk->fill("filler"));
            // The save must go to the full disk. The other causes keep the name in the ordinary
            // folder.
            p = path("disk/cv.rsq");
        } else if (cause == "folder deleted") {
            // Removed after the name was built, so the save has a name whose folder is no longer
            // there.
            QVERIFY(QDir(path("cvs")).removeRecursively());
        } else if (cause == "read-only") {
            QVERIFY(writeBytes(p, "old"));
            QVERIFY(QFile::setPermissions(p, QFile::ReadOwner));
        } else if (cause == "folder") {
            QVERIFY(QDir().mkpath(p));
        }
        files->SaveFile_Dialog.FileName = p;
        type(FieldId::Job1_memo, QString(300, 'j'));
        {
            // Held by pointer because only one cause needs it. It still ends with the block, so
            // the limit covers the save and not the comparisons.
            std::unique_ptr<FileSizeLimit> limit;
            if (cause == "size limit")
                limit = std::make_unique<FileSizeLimit>(100);
            files->Item_SaveCVClick();
        }
        QCOMPARE(log(), QStringList() + saveError(reason) << "dialog save ");
        QCOMPARE(doc().CVState, csModified);
        QCOMPARE(files->currentFileName(), QString());
    }
#endif

    // Save writes over its file only as it was when it was opened or saved: a file that another
    // program changed since (its size and time, another file in its place, or an edit whose time
    // was put back) is asked about.
    void saveAsksWhenTheFileChangedOnDisk_data()
    {
        QTest::addColumn<QString>("change");
        // mrNone stands for no scripted answer. In the first row no box may come, and in the "box
        // closed" row an empty script closes it.
        QTest::addColumn<ModalResult>("answer");
        // Which file takes the CV: "cv", "other" (the name Save As chose), or none.
        QTest::addColumn<QString>("written");
        QTest::newRow("unchanged: nothing asked") << "" << mrNone << "cv";
        QTest::newRow("rewritten, Overwrite") << "rewritten" << mrYes << "cv";
        QTest::newRow("rewritten, Save As") << "rewritten" << mrNo << "other";
        QTest::newRow("rewritten, Cancel") << "rewritten" << mrCancel << "";
        QTest::newRow("rewritten, box closed") << "rewritten" << mrNone << "";
        QTest::newRow("another file of the same size and time, Cancel") << "replaced" << mrCancel << "";
        QTest::newRow("another file of the same size and time, Overwrite") << "replaced" << mrYes << "cv";
        QTest::newRow("edited in place, same size, time put back, Cancel") << "same size and time" << mrCancel << "";
        QTest::newRow("edited in place, same size, time put back, Overwrite") << "same size and time" << mrYes << "cv";
    }
    void saveAsksWhenTheFileChangedOnDisk()
    {
        QFETCH(QString, change);
        QFETCH(ModalResult, answer);
        QFETCH(QString, written);
        const QString p = example();
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        QByteArray theirs = readBytes(p);
        // "Married" is one letter longer than "Single", so the size differs even if both writes
        // fall within one tick of the file's clock.
        if (change == "rewritten") {
            theirs.replace("Single", "Married");
            QVERIFY(writeBytes(p, theirs));
        } else if (change == "replaced") {
            // Same size, same time of change: only the file's identity tells.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(p).constData(), &st), 0);
            // "Singly" has six letters like "Single", so the size stays the same. The new content
            // goes to a second file, which gets the old times and is then renamed over the first.
            theirs.replace("Single", "Singly");
            QVERIFY(writeBytes(p + ".new", theirs));
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(p + ".new").constData(), times, 0), 0);
            // rename() puts the other file in the place of the first one under the same name. The
            // path then leads to a different inode, which is what the save must notice.
            QCOMPARE(::rename(QFile::encodeName(p + ".new").constData(), QFile::encodeName(p).constData()), 0);
        } else if (change == "same size and time") {
            // The same file, size and time (cp -p over it, touch -d): only the inode's change time
            // tells.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(p).constData(), &st), 0);
            theirs.replace("Single", "Singly");
            {
                // The inner block closes the file before the times are put back. Otherwise the
                // buffered bytes would be written at closing and set the time of change anew.
                // ReadWrite does not cut the file, so it stays the same inode.
                QFile f(p);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QCOMPARE(f.write(theirs), theirs.size());
            }
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            // Puts access and change times back. The inode's own change time cannot be set this
            // way: the system moves it on with this very call, so it remains as the only trace.
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0), 0);
            struct stat after {};
            QCOMPARE(::stat(QFile::encodeName(p).constData(), &after), 0);
            // Checks the preparation: if number, size or time differed, the save could notice the
            // edit by one of those and the row would prove nothing.
            QCOMPARE(after.st_ino, st.st_ino);
            QCOMPARE(after.st_size, st.st_size);
            QCOMPARE(after.st_mtim.tv_nsec, st.st_mtim.tv_nsec);
        }
        type(FieldId::Name_edit, "A. Changed");
        log().clear();
        if (answer != mrNone)
            desk->answers = {answer};
        // Used only if the user picks Save As. In the other rows it stays in the script, and the
        // file must not exist afterwards.
        desk->dialogAnswers = {path("other.rsq")};
        files->Item_SaveCVClick();

        const QString question = "box warning overwrite " + FileCommands::changedOnDiskText(p);
        QCOMPARE(log().contains(question), !change.isEmpty());
        QVERIFY2(question.contains(QDir::toNativeSeparators(p)), qPrintable(question));
        // Without Overwrite the file must hold the other program's bytes, also after Save As,
        // which writes only to the new name.
        QCOMPARE(readBytes(p), written == "cv" ? fileImage(doc()) : theirs);
        QCOMPARE(QFile::exists(path("other.rsq")), written == "other");
        if (written == "other")
            QCOMPARE(readBytes(path("other.rsq")), fileImage(doc()));
        QCOMPARE(doc().CVState, written.isEmpty() ? csModified : csSaved);
        // Cancelling keeps the name, unlike a failed write, so the user can look at the file and
        // save again.
        QCOMPARE(files->currentFileName(), written == "other" ? path("other.rsq") : p);
        // What was saved is what the next save expects: it asks nothing.
        if (!written.isEmpty()) {
            // After Overwrite the file on disk is the one just written. The save must remember
            // that version, or each later save would ask about the program's own work.
            type(FieldId::Name_edit, "A. Changed Again");
            log().clear();
            files->Item_SaveCVClick();
            QCOMPARE(log(), QStringList());
            QCOMPARE(doc().CVState, csSaved);
        }
    }

    // A CV at the size bound whose memo text the pages wrap (each wrapped line gets a line break
    // of its own) saves to a larger file, and that file opens again; so does its backup. More text
    // than Open reads is asked about before it is written.
    void whatSaveWritesOpenReads_data()
    {
        QTest::addColumn<qint64>("extra");         // characters typed beyond the bound
        QTest::addColumn<ModalResult>("answer");  // to the warning, when it comes
        QTest::newRow("at the bound, wrapped") << qint64(0) << mrNone;
        QTest::newRow("past the bound, saved anyway") << qint64(100) << mrYes;
        QTest::newRow("past the bound, not saved") << qint64(100) << mrNo;
    }
    void whatSaveWritesOpenReads()
    {
        QFETCH(qint64, extra);
        QFETCH(ModalResult, answer);
        // The example is padded to exactly the bound, measured without line breaks, so Open
        // accepts it and the wrapping below adds nothing that counts.
        const QString p = exampleOfSize(Limits::MaxFileBytes);
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        QCOMPARE(files->currentFileName(), p);
        // The pages show the long profile line as lines of at most 60 characters, each but the
        // last keeping the space it broke at.
        const LineList profile = doc().lineList(FieldId::Profile_memo);
        QStringList shown;
        for (qsizetype i = 0; i < profile.count(); ++i) {
            const QString line = profile.line(i);
            qsizetype from = 0;
            // A space at position from + 60 still counts, and the cut falls behind it. In the
            // padded line the spaces stand at 26, 34, 42, 50, 58, 66, so the first search from 60
            // finds 58, and the first line takes 59 characters. The loop needs a space within each
            // stretch of 60 to move on, which the words of seven letters give.
            while (line.size() - from > 60) {
                const qsizetype cut = line.lastIndexOf(u' ', from + 60) + 1;
                shown << line.mid(from, cut - from);
                from = cut;
            }
            shown << line.mid(from);
        }
        // With extra at 100 this is 99 letters and a space, exactly 100 characters more than the
        // bound. They stand on a line of their own, whose break does not count.
        if (extra > 0)
            shown << QString(extra - 1, u'x') + u' ';
        // Emptied first because appendLines() adds to what is there. The change also makes the
        // state modified, so there is something to save.
        doc().clear(FieldId::Profile_memo);
        doc().appendLines(FieldId::Profile_memo, LineList(shown));
        log().clear();
        desk->answers = {answer};
        files->Item_SaveCVClick();
        const QString warning = "box warning yesno " + FileCommands::notReadBackText(Limits::openTooLargeText());
        // The warning comes only for text that Open would refuse. A file that is larger just by
        // its line breaks is saved without a word.
        const QStringList asked = extra > 0 ? QStringList{"beep question", warning} : QStringList();
        QCOMPARE(log(), asked);
        if (answer == mrNo) {
            QCOMPARE(doc().CVState, csModified);
            // Nothing was written after No: the file still holds the CV as it was opened.
            QVERIFY(readBytes(p) != fileImage(doc()));
            return;
        }
        QCOMPARE(readBytes(p), fileImage(doc()));
        // The line breaks alone made it larger than the bound.
        QVERIFY(QFileInfo(p).size() > Limits::MaxFileBytes);
        QCOMPARE(doc().CVState, csSaved);

        // Opened again: refused only when the warning said it would be.
        doc().CVState = csSaved;
        desk->dialogAnswers = {p};
        log().clear();
        files->Item_OpenCVClick();
        // The box shown now has the same words that the warning quoted before the save. For the
        // row at the bound it must not come, although that file is larger than the bound on disk.
        QCOMPARE(log().contains("box error ok " + Limits::openTooLargeText()), extra > 0);
        if (extra > 0)
            return;
        // The wrapped lines come back as lines, so opening and saving again does not change the
        // text.
        QCOMPARE(doc().lineList(FieldId::Profile_memo).toStringList(), shown);

        // Its backup, after a run that ended without a decision, is recovered.
        type(FieldId::Name_edit, "Backed Up");
        files->BackupCV();
        // Makes sure that the recovery below really has to read a file larger than the bound.
        QVERIFY(QFileInfo(files->backupPath()).size() > Limits::MaxFileBytes);
        // Ends the first run before the next object starts in the same folder. startIn() alone
        // would build the new one while the old one is still there.
        files.reset();
        doc().CVState = csInitial;
        startIn(dir->path());
        desk->answers = {mrYes};
        files->offerRecovery();
        // A recovered CV counts as modified: it exists only in the backup until the user saves it.
        QCOMPARE(doc().CVState, csModified);
        QCOMPARE(doc().text(FieldId::Name_edit), QString("Backed Up"));
        QCOMPARE(doc().lineList(FieldId::Profile_memo).toStringList(), shown);
    }

    // --- the backup -------------------------------------------------------------------------------

    void backupOnlyWhenModified_data()
    {
        QTest::addColumn<TCVState>("state");
        QTest::addColumn<bool>("written");
        QTest::addColumn<TCVState>("stateAfter");
        QTest::newRow("initial") << csInitial << false << csInitial;
        // The only state that leads to a backup. After it the state is backed up and not saved, so
        // New, Open and Close still ask.
        QTest::newRow("modified") << csModified << true << csBackedUp;
        QTest::newRow("saved") << csSaved << false << csSaved;
        QTest::newRow("backed up") << csBackedUp << false << csBackedUp;
    }

    void backupOnlyWhenModified()
    {
        QFETCH(TCVState, state);
        QFETCH(bool, written);
        QFETCH(TCVState, stateAfter);
        type(FieldId::Positions_memo, "Treasurer.");
        doc().CVState = state;
        files->BackupCV();
        QCOMPARE(QFile::exists(files->backupPath()), written);
        if (written)
            QCOMPARE(readBytes(files->backupPath()), fileImage(doc()));
        QCOMPARE(doc().CVState, stateAfter);
        // A backup runs without the user having asked for it, so it shows no box, makes no sound
        // and changes nothing in the window.
        QCOMPARE(log(), QStringList());
    }

    void backupOnceUntilTheNextChangeAndReplacedWhole()
    {
        // An older backup of the user's own is in the way, with long content. It must be replaced
        // as a whole, with nothing of it left behind the new one.
        QVERIFY(writeBytes(files->backupPath(), QByteArray(4000, 'b')));
        type(FieldId::Name_edit, "First");
        files->BackupCV();
        QCOMPARE(readBytes(files->backupPath()), fileImage(doc()));
        // The file is deleted by hand to make a second write visible. The state is backed up, so
        // the next call must not create it again.
        QVERIFY(QFile::remove(files->backupPath()));
        files->BackupCV();
        QVERIFY(!QFile::exists(files->backupPath()));
        // A change sets the state back to modified, and this alone makes the next call write.
        type(FieldId::Name_edit, "Second");
        files->BackupCV();
        QCOMPARE(readBytes(files->backupPath()), fileImage(doc()));
        QCOMPARE(doc().CVState, csBackedUp);
    }

    void backupGoesToTheStartDirectoryWhereverTheDialogsWent()
    {
        QVERIFY(QDir().mkpath(path("elsewhere")));
        type(FieldId::Name_edit, "Ann");
        desk->dialogAnswers = {path("elsewhere/ann.rsq")};
        files->Item_SaveCVAsClick();
        QCOMPARE(desk->cwd, path("elsewhere"));
        type(FieldId::Name_edit, "Anne");
        files->BackupCV();
        QVERIFY(QFile::exists(path("~RSQBackup.RSQ")));
        QVERIFY(!QFile::exists(path("elsewhere/~RSQBackup.RSQ")));
    }

    void backupThatCannotBeWrittenIsRaisedEveryTime_data()
    {
        QTest::addColumn<QString>("startDir");
        QTest::newRow("missing folder") << "gone";
        QTest::newRow("a file in the folder's place") << "plain";
    }

    void backupThatCannotBeWrittenIsRaisedEveryTime()
    {
        QFETCH(QString, startDir);
        QVERIFY(writeBytes(path("plain"), "x"));
        startIn(path(startDir));
        // BackupCV() reports this failure by raising an error. runHandler() turns it into a log
        // entry on the desktop set here, as the program does for an event handler.
        setErrorDesktop(desk.get());
        type(FieldId::Name_edit, "Ann");
        for (int attempt = 0; attempt < 2; ++attempt) {
            runHandler([this] { files->BackupCV(); });
            // The state stays modified, so the next page change tries again. Marked as backed up,
            // the document would go unprotected until the next change.
            QCOMPARE(doc().CVState, csModified);
        }
        // Must be unset before cleanup() destroys the desktop, or a later error would be reported
        // to an object that is gone.
        setErrorDesktop(nullptr);
        QCOMPARE(log().size(), 2);
        for (const QString &line : log()) {
            QVERIFY2(line.startsWith("error ") && line.contains("~RSQBackup.RSQ"), qPrintable(line));
        }
    }

    void theBackupOpensLikeAnyCV()
    {
        type(FieldId::Objective_memo, "To manage.");
        type(FieldId::Address_memo, "1 Road, Town");
        files->BackupCV();
        const QByteArray image = fileImage(doc());
        desk->answers = {mrNo};
        desk->dialogAnswers = {files->backupPath()};
        doc().CVState = csModified;
        files->Item_OpenCVClick();
        QCOMPARE(files->currentFileName(), files->backupPath());
        QCOMPARE(fileImage(doc()), image);
        // The memo was typed without a line break at its end and comes back with one. The file's
        // bytes are the same for both, as the comparison of the images shows, so a further save
        // changes nothing.
        QCOMPARE(doc().text(FieldId::Objective_memo), QString("To manage.\n"));
        QCOMPARE(doc().CVState, csSaved);
    }

    // --- bounds, odd files and links ------------------------------------------------------------

    void openRefusesFilesPastTheBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        // 1,201 tags of six bytes each make a file of 7,206 bytes. Its size is no reason to refuse
        // it: the refusal is for what the document would grow to when it is read.
        QByteArray repeated;
        for (int i = 0; i < 1200; ++i)
            repeated += "<01>\r\n";
        repeated += "<02>\r\n";
        QTest::newRow("1,200 repeated memo tags") << repeated << FileCommands::openGrowsTooLargeText();
        QTest::newRow("one memo line over the line bound")
            << "<02>\r\n" + QByteArray("\r\n").repeated(Limits::MaxFieldLines + 1) + "<03>\r\n"
            << FileCommands::openGrowsTooLargeText();
        // Empty bytes are a sign to the test: it then uses the example padded to one byte over the
        // bound.
        QTest::newRow("one byte over the size") << QByteArray() << FileCommands::openTooLargeText();
        // The text layout breaks a long word, and stacks marks on a letter, in time that grows
        // with the square of its length.
        const QByteArray word = QByteArray("w").repeated(Limits::MaxUnbrokenRun + 1);
        QTest::newRow("a word over the run bound") << "<01>\r\n" + word + "\r\n<02>\r\n" << FileCommands::openRunTooLongText();
        QTest::newRow("a word over the run bound in a line field")
            << "<03>\r\nAnn " + word + "\r\n" << FileCommands::openRunTooLongText();
        // Each pair is two characters, and half the bound plus one pairs come to just over the
        // bound. The byte 0xA0 is a space that permits no line break, so it must not end a run.
        QTest::newRow("non-breaking spaces join a word")
            << "<01>\r\n" + QByteArray("w\xA0").repeated(Limits::MaxUnbrokenRun / 2 + 1) + "\r\n<02>\r\n"
            << FileCommands::openRunTooLongText();
        // Each reference takes six bytes in the file but stands for one combining mark. They so
        // have to be counted after the references are decoded, not in the raw bytes.
        QTest::newRow("combining marks over the bound as references")
            << "<02>\r\na" + QByteArray("&#769;").repeated(Limits::MaxCombiningRun + 1) + "\r\n<03>\r\n"
            << FileCommands::openRunTooLongText();
    }

    void openRefusesFilesPastTheBounds()
    {
        // The box says what is wrong, and the document, its name and state stay as they were.
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QString refused = exampleOfSize(Limits::MaxFileBytes + 1);
        if (!bytes.isEmpty()) {
            refused = path("repeated.rsq");
            QVERIFY(writeBytes(refused, bytes));
        }
        type(FieldId::Name_edit, "Before");
        doc().CVState = csSaved;
        files->SaveFile_Dialog.FileName = path("before.rsq");
        desk->dialogAnswers = {refused, std::nullopt};
        files->Item_OpenCVClick();
        QCOMPARE(log(), QStringList() << "dialog open "
                                      << "beep question" << "box error ok " + refusal << "dialog open " + refused);
        QCOMPARE(doc().text(FieldId::Name_edit), QString("Before"));
        // No field was emptied, so the bounds are checked before the old document is touched. The
        // unchanged name alone would not show this for the other fields.
        QVERIFY(doc().cleared.isEmpty());
        QCOMPARE(files->currentFileName(), path("before.rsq"));
        QCOMPARE(host->caption, QString("Resmora v1.0"));
        QCOMPARE(doc().CVState, csSaved);
    }

    // Just at the run bounds the file opens.
    void openAFileAtTheRunBounds()
    {
        const QByteArray word = QByteArray("w").repeated(Limits::MaxUnbrokenRun);
        const QByteArray marks = "a" + QByteArray("&#769;").repeated(Limits::MaxCombiningRun);
        const QString p = path("runs.rsq");
        // Two words at the bound stand next to each other, parted once by a line break and once by
        // a space. Either must start a new count, or the file would be refused.
        QVERIFY(writeBytes(p, "<01>\r\n" + word + "\r\n" + marks + " " + word + "\r\n<02>\r\n"));
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        QCOMPARE(files->currentFileName(), p);
        // The second line is the letter, its marks, a space and the word. Each reference counts as
        // one character here, which shows that they were decoded.
        QCOMPARE(doc().lines(FieldId::Objective_memo).at(1).size(), 1 + Limits::MaxCombiningRun + 1 + Limits::MaxUnbrokenRun);
    }

    void openAFileAtTheSizeBound()
    {
        const QString p = exampleOfSize(Limits::MaxFileBytes);
        // Checks the preparation: the padding must hit the bound exactly, or the test would not
        // show that the bound itself is still allowed.
        QCOMPARE(textSize(readBytes(p)), Limits::MaxFileBytes);
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        QCOMPARE(log(), QStringList() << "dialog open " << NewSteps << openedSteps("sized.rsq"));
        // This field comes after the padded profile, so the reader got past the long line to the
        // rest of the file.
        QCOMPARE(doc().text(FieldId::Marital_edit), QString("Single"));
    }

    void openWhatIsNoRegularFileFailsAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
    }

    void openWhatIsNoRegularFileFailsAtOnce()
    {
        // A FIFO would wait for a writer for ever; it fails as a folder does.
        QFETCH(QString, kind);
        // The device is there on the system already. Only the FIFO has to be made in the temporary
        // folder.
        QString failed = QStringLiteral("/dev/null");
        if (kind == "fifo") {
            failed = path("pipe.rsq");
            QCOMPARE(::mkfifo(QFile::encodeName(failed).constData(), 0644), 0);
        }
        desk->dialogAnswers = {failed, std::nullopt};
        files->Item_OpenCVClick();
        QCOMPARE(log(), QStringList() << "dialog open " << openError("It is not a regular file") << "dialog open " + failed);
        QCOMPARE(files->currentFileName(), QString());
    }

    void openOutOfMemorySaysSo()
    {
        const QString p = example();
        doc().outOfMemory = true;
        desk->dialogAnswers = {p, std::nullopt};
        files->Item_OpenCVClick();
        // New's steps stand before the box: memory runs out while the document is being filled,
        // when it has been emptied already. The dialog comes again with the same name, as for
        // other failures.
        QCOMPARE(log(), QStringList() << "dialog open " << NewSteps << "beep question"
                                      << "box error ok " + QString::fromLatin1(FileCommands::OpenOutOfMemory)
                                      << "dialog open " + p);
    }

    void saveOutOfMemorySaysSo()
    {
        files->SaveFile_Dialog.FileName = path("cv.rsq");
        type(FieldId::Name_edit, "Anne");
        doc().outOfMemory = true;
        files->Item_SaveCVClick();
        // Another name would not help: the command ends, the name kept.
        QCOMPARE(log(), QStringList() << "beep question"
                                      << "box error ok " + QString::fromLatin1(FileCommands::SaveOutOfMemory));
        QVERIFY(!QFile::exists(path("cv.rsq")));
        QCOMPARE(files->currentFileName(), path("cv.rsq"));
        QCOMPARE(doc().CVState, csModified);
    }

    void saveThroughAnotherUsersLinkSaysSo()
    {
        if (::geteuid() != 0)
            QSKIP("Only root can make a link that belongs to another user");
        const QString target = path("precious.txt");
        const QString link = path("cv.rsq");
        QVERIFY(writeBytes(target, "precious"));
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
        // lchown() changes the owner of the link itself, where chown() would change the file it
        // leads to. The target stays with the user, so only the link can be the reason for the
        // refusal.
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        files->SaveFile_Dialog.FileName = link;
        type(FieldId::Name_edit, "Anne");
        files->Item_SaveCVClick();
        // This box has words of its own and no line with a system reason. The name is dropped and
        // the dialog comes blank, as after other failed saves.
        QCOMPARE(log(), QStringList() << "beep question"
                                      << "box error ok " + QString::fromLatin1(FileCommands::SaveThroughLink)
                                      << "dialog save ");
        QCOMPARE(readBytes(target), QByteArray("precious"));
        QCOMPARE(doc().CVState, csModified);
    }

    // What holds the backup's name and is not the user's own file (a link, even the user's own,
    // a folder; in a shared folder another user's file, link or mark) is left alone: the backup
    // moves on to the next name, where the recovery finds it, and nothing is said.
    void backupMovesOnFromANameItCannotOwn_data()
    {
        QTest::addColumn<QString>("occupant");
        // Rows with another user's property need root to set up and are skipped without it. The
        // rows with the user's own link and folder run for everybody.
        QTest::addColumn<bool>("foreign");
        QTest::newRow("the user's own link") << "link" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("another user's file") << "file" << true;
        QTest::newRow("another user's world-writable file") << "open file" << true;
        QTest::newRow("another user's link") << "link" << true;
        QTest::newRow("another user's mark") << "mark" << true;
    }
    void backupMovesOnFromANameItCannotOwn()
    {
        QFETCH(QString, occupant);
        QFETCH(bool, foreign);
        if (foreign && ::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        const QString victim = path("thesis.txt");
        // The file that a link leads to. If the backup were written through the link, this text
        // would be lost.
        QVERIFY(writeBytes(victim, "years of work"));
        const QString first = path("~RSQBackup.RSQ");
        // The mark is a second file beside the backup, with ".unsaved" behind its name. In that
        // row the backup's name itself is free, and the mark alone must make the program move on.
        const QByteArray taken = QFile::encodeName(occupant == "mark" ? first + ".unsaved" : first);
        if (occupant == "link")
            QCOMPARE(::symlink(QFile::encodeName(victim).constData(), taken.constData()), 0);
        else if (occupant == "folder")
            QVERIFY(QDir().mkpath(first));
        else
            QVERIFY(writeBytes(QFile::decodeName(taken), "theirs"));
        // The right to write is not enough: a file that anybody may change still belongs to
        // another user.
        if (occupant == "open file")
            QCOMPARE(::chmod(taken.constData(), 0666), 0);
        if (foreign) {
            // Another user in a shared folder: sticky and writable by all, as /tmp is.
            QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 01777), 0);
            // Changes the owner of the entry itself, also when it is a link, so the victim keeps
            // its owner.
            QCOMPARE(::lchown(taken.constData(), 65534, 65534), 0);
        }
        setErrorDesktop(desk.get());
        type(FieldId::Name_edit, "Ann");
        runHandler([this] { files->BackupCV(); });
        // A second change and a second backup must go to the same second name. If each backup
        // searched on from there, the path checked below would have moved on again.
        type(FieldId::Name_edit, "Anne");
        runHandler([this] { files->BackupCV(); });
        setErrorDesktop(nullptr);
        // An error would have been logged by runHandler(), so the empty log shows that moving to
        // another name raises nothing.
        QCOMPARE(log(), QStringList());
        QCOMPARE(doc().CVState, csBackedUp);
        QCOMPARE(files->backupPath(), path("~RSQBackup2.RSQ"));
        QVERIFY(readBytes(files->backupPath()).contains("Anne"));
        // The backup is the user's alone.
        QCOMPARE(QFileInfo(files->backupPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        QCOMPARE(readBytes(victim), QByteArray("years of work"));
        if (occupant == "file" || occupant == "open file" || occupant == "mark")
            QCOMPARE(readBytes(QFile::decodeName(taken)), QByteArray("theirs"));
        // No temporary copy was left behind.
        QCOMPARE(QDir(dir->path()).entryList({".*.RSQ.*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Every name held by another user's marks: nothing can be kept for a next start, and the
    // user is told so once, not at every page change.
    void noBackupNameLeftIsToldOnce()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 01777), 0);
        // The program's own count and its own way of building names are used, so no name stays
        // free if either changes. Empty marks will do, since the owner decides.
        for (int n = 1; n <= BackupGuard::MaxCopies; ++n) {
            const QString mark = path(BackupGuard::backupName(n) + ".unsaved");
            QVERIFY(writeBytes(mark, ""));
            QCOMPARE(::chown(QFile::encodeName(mark).constData(), 65534, 65534), 0);
        }
        setErrorDesktop(desk.get());
        // Three changes with a backup attempt after each, and yet the log may hold one box.
        for (const char *text : {"Ann", "Anne", "Annie"}) {
            type(FieldId::Name_edit, text);
            runHandler([this] { files->BackupCV(); });
        }
        setErrorDesktop(nullptr);
        QCOMPARE(log().size(), 1);
        QVERIFY2(log().first().startsWith("box warning ok Resmora cannot keep a backup"), qPrintable(log().first()));
        // Since nothing was kept, the state must not become backed up. It stays modified, and
        // closing still asks.
        QCOMPARE(doc().CVState, csModified);
        QVERIFY(!QFile::exists(path("~RSQBackup.RSQ")));
    }

    // --- JSON Resume ------------------------------------------------------------------------------

    void jsonDialogsAsDesigned()
    {
        const FileDialog &exporting = files->ExportJson_Dialog;
        QCOMPARE(exporting.kind, FileDialog::Save);
        QCOMPARE(exporting.Title, QString("Export as JSON Resume"));
        QCOMPARE(exporting.Filter, QString("JSON Resume Files (*.json);;All Files (*.*)"));
        QCOMPARE(exporting.DefaultExt, QString("*.json"));
        QVERIFY(exporting.OverwritePrompt);
        const FileDialog &importing = files->ImportJson_Dialog;
        QCOMPARE(importing.kind, FileDialog::Open);
        QCOMPARE(importing.Title, QString("Import JSON Resume"));
        QCOMPARE(importing.Filter, exporting.Filter);
        QCOMPARE(importing.FileName, QString());
    }

    void importFillsTheDocumentUntitledAndModified()
    {
        const QString p = example();
        // A CV is opened first so that the import has a name, a caption and a text to replace.
        desk->dialogAnswers = {p, fixture("jsonresume/foreign.json")};
        files->Item_OpenCVClick();
        log().clear();
        files->importJsonResume();
        // What no field takes is told once, in a box, counted; its details list each value with its
        // path, for the user to copy; the dates shown shorter are counted by kind.
        const QString notice = "Not imported: 1 title, 1 education entry, 1 reference, 1 language.\n"
                               "Dates shown to the month: 1\nDates shown to the year: 2\n\n"
                               "Show Details lists each value with its place in the file, to copy.\n\n"
                               "basics.label: Field Ecologist\neducation[2].area: Data Science\n"
                               "education[2].institution: Open University\neducation[2].startDate: 2021\n"
                               "languages[0].fluency: Native speaker\nlanguages[0].language: French\n"
                               "references[2].name: Sam Third\nreferences[2].reference: Not taken: only two referees fit.";
        // The counts are of entries, not of lines: education[2] is one education entry but takes
        // three lines in the details, one for each value. The steps contain no caption with a file
        // name, unlike those of Open.
        QCOMPARE(log(), QStringList() << "dialog open " << NewSteps << "host monitors" << "host button Continue CV"
                                      << "host start screen" << "box information ok " + notice);
        // The expected CV is a fixture, so the import is checked against known bytes and not
        // against the program's own idea of the result.
        QCOMPARE(fileImage(doc()), readBytes(fixture("jsonresume/foreign.rsq")));
        // The name of the CV opened before is dropped. Otherwise the next Save would write the
        // imported CV over it without asking.
        QCOMPARE(files->currentFileName(), QString());
        QCOMPARE(files->ImportJson_Dialog.FileName, QString());
        QCOMPARE(host->caption, QString("Resmora"));
        QCOMPARE(host->buttonCaption, QString("Continue CV"));
        QCOMPARE(doc().CVState, csModified);
        // Modified: the next page change writes the backup, and New asks first.
        files->BackupCV();
        QCOMPARE(readBytes(files->backupPath()), fileImage(doc()));
    }

    void importAsksAboutUnsavedChangesAsOpenDoes_data()
    {
        QTest::addColumn<QList<ModalResult>>("answers");
        QTest::addColumn<QList<std::optional<QString>>>("dialogs");
        QTest::addColumn<QStringList>("expected");
        // fixture() may be used in the rows because the fixtures do not depend on the temporary
        // folder, which does not exist yet.
        const QString json = fixture("jsonresume/example.json");
        const QStringList filled = QStringList() << "host monitors" << "host button Continue CV" << "host start screen";
        QTest::newRow("No, then a file") << QList<ModalResult>{mrNo} << QList<std::optional<QString>>{json}
                                         << (QStringList() << "box warning yesnocancel " + Question << "dialog open "
                                                           << NewSteps << filled);
        // Yes with a save that did not happen cancels the import before its dialog.
        QTest::newRow("Yes, save cancelled") << QList<ModalResult>{mrYes, mrNo} << QList<std::optional<QString>>{std::nullopt}
                                             << (QStringList() << "box warning yesnocancel " + Question << "dialog save ");
        QTest::newRow("No, then cancel") << QList<ModalResult>{mrNo} << QList<std::optional<QString>>{std::nullopt}
                                         << QStringList({"box warning yesnocancel " + Question, "dialog open "});
    }
    void importAsksAboutUnsavedChangesAsOpenDoes()
    {
        QFETCH(QList<ModalResult>, answers);
        QFETCH(QList<std::optional<QString>>, dialogs);
        QFETCH(QStringList, expected);
        type(FieldId::Name_edit, "Unsaved");
        desk->answers = answers;
        desk->dialogAnswers = dialogs;
        files->importJsonResume();
        QCOMPARE(log(), expected);
        // The last dialog tells how the row ends: a file there means the import went through,
        // std::nullopt that the save or the import was cancelled.
        const bool imported = dialogs.last().has_value();
        QCOMPARE(doc().text(FieldId::Name_edit), QString(imported ? "A. Sample" : "Unsaved"));
        // A cancelled import leaves the changes unsaved, as they were.
        QCOMPARE(doc().CVState, csModified);
    }

    void importOfABadFileChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // On the second line the opening brace stands in column 13, the comma in column 25 and the
        // closing brace in column 26. That brace is where the parser expects another member.
        QTest::newRow("not JSON") << "cv.json" << QByteArray("{\n  \"basics\": {\"name\": \"x\",}\n}")
                                  << "it is not JSON (object is missing after a comma at line 2, column 26)";
        // Valid JSON is not enough. Taken as an empty CV, it would empty the document that is
        // open.
        QTest::newRow("other JSON") << "package.json" << QByteArray("{\"name\": \"resmora\"}")
                                    << "it is JSON, but not a JSON Resume: it has none of the parts \"basics\", "
                                       "\"work\", \"education\" and the others";
        QTest::newRow("a CV file") << "example.rsq" << readBytes(fixture("cvfile/example.rsq"))
                                   << "it is not JSON (illegal value at line 1, column 1)";
        QTest::newRow("missing file") << "missing.json" << QByteArray()
                                      << "it cannot be opened (No such file or directory)";
    }
    void importOfABadFileChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString opened = example();
        desk->dialogAnswers = {opened};
        files->Item_OpenCVClick();
        const QByteArray before = fileImage(doc());
        const QString bad = path("sub/" + name);
        QVERIFY(QDir().mkpath(path("sub")));
        if (name != "missing.json")
            QVERIFY(writeBytes(bad, bytes));
        log().clear();
        desk->dialogAnswers = {bad, std::nullopt};
        files->importJsonResume();
        // The box names the file without its folder, while the dialog that comes again offers the
        // full path.
        QCOMPARE(log(), QStringList() << "dialog open "
                                      << "beep question" << "box error ok " + JsonResume::importErrorText(name, error)
                                      << "dialog open " + bad);
        // The whole document is compared through its image, so a partly finished import would show
        // in whichever field it reached.
        QCOMPARE(fileImage(doc()), before);
        QCOMPARE(files->currentFileName(), opened);
        QCOMPARE(host->caption, QString("Resmora - example.rsq"));
        QCOMPARE(doc().CVState, csSaved);
    }

    // A JSON Resume that would make a CV which Open refuses is refused with Open's words, before
    // anything changes.
    void importPastOpensBoundsChangesNothing()
    {
        const QString opened = example();
        desk->dialogAnswers = {opened};
        files->Item_OpenCVClick();
        const QByteArray before = fileImage(doc());
        const QString big = path("blank-lines.json");
        // Each "\\n" here is the JSON escape of two bytes, which stands for one line break. The
        // file is about 120 KB, but the summary would become 60,001 lines, and it is refused for
        // those.
        QVERIFY(writeBytes(big, "{\"basics\": {\"summary\": \"" + QByteArray("\\n").repeated(60000) + "x\"}}"));
        log().clear();
        desk->dialogAnswers = {big, std::nullopt};
        files->importJsonResume();
        QCOMPARE(log(), QStringList() << "dialog open "
                                      << "beep question" << "box error ok " + FileCommands::openGrowsTooLargeText()
                                      << "dialog open " + big);
        QCOMPARE(fileImage(doc()), before);
        QCOMPARE(files->currentFileName(), opened);
        QCOMPARE(doc().CVState, csSaved);
    }

    void exportWritesTheDocumentAndChangesNothingElse()
    {
        const QString p = example();
        desk->dialogAnswers = {p};
        files->Item_OpenCVClick();
        // Makes the document modified and different from the file on disk, so the export must take
        // the text on the pages and not the saved file.
        type(FieldId::Phone_edit, "0113 496 0000");
        const QString out = path("exported/cv.json");
        QVERIFY(QDir().mkpath(path("exported")));
        desk->dialogAnswers = {out};
        log().clear();
        files->exportJsonResume();
        // The dialog offers the CV's own name with ".json".
        QCOMPARE(log(), QStringList("dialog save " + path("example.json")));
        QCOMPARE(readBytes(out), JsonResume::exportJson(doc()));
        QVERIFY(readBytes(out).contains("\"phone\": \"0113 496 0000\""));
        QCOMPARE(files->currentFileName(), p);
        QCOMPARE(host->caption, QString("Resmora - example.rsq"));
        // An export is not a save: the CV itself is still unsaved, so the state stays and closing
        // would ask.
        QCOMPARE(doc().CVState, csModified);
        QVERIFY(!QFile::exists(files->backupPath()));
    }

    void exportOfAnUntitledCVOffersNoNameAndCancelWritesNothing()
    {
        type(FieldId::Name_edit, "Ann");
        desk->dialogAnswers = {std::nullopt};
        files->exportJsonResume();
        QCOMPARE(log(), QStringList("dialog save "));
        QCOMPARE(entries(), QStringList());
        QCOMPARE(doc().CVState, csModified);
    }

    void exportThatCannotBeWrittenIsToldAndAskedAgain()
    {
        const QString readOnly = path("old.json");
        QVERIFY(writeBytes(readOnly, "old"));
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner));
        desk->dialogAnswers = {readOnly, std::nullopt};
        files->exportJsonResume();
        // The box names the file with its full path and gives the reason. The dialog comes again
        // with the name that failed, whereas Save's dialog comes blank.
        QCOMPARE(log(), QStringList() << "dialog save "
                                      << "beep question"
                                      << "box error ok Cannot create file \"" + readOnly + "\". The file is read-only."
                                      << "dialog save " + readOnly);
        QCOMPARE(readBytes(readOnly), QByteArray("old"));
    }
};

// Runs with a QCoreApplication and needs no display, because the dialogs and boxes are scripted.
// The .moc file has to be included below, since the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
