// The backup offered back after a run that ended without the user's decision, and the backups of
// several copies started in one folder. Earlier runs are copies of the file commands in a process
// of their own, killed as a crash kills a run; live copies are also file commands in this process.
#include "backupcopy.h"
#include "commands/filecommands.h"
#include "filecommandshost.h"
#include "commands/recovery.h"
#include "scripteddesktop.h"
#include "testmode.h"
#include "safewrite/lefttemps.h"
#include "safewrite/unfinishedwrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString Question = QString::fromLatin1(FileCommands::SaveQuestion);
const QString FirstBackup = QStringLiteral("~RSQBackup.RSQ");
const QString SecondBackup = QStringLiteral("~RSQBackup2.RSQ");

// A copy started in a folder: its desktop, its main window stand-in and its file commands.
struct Copy {
    explicit Copy(const QString &startDir)
    {
        desktop.cwd = startDir;
        files = std::make_unique<FileCommands>(desktop, host, startDir);
    }
    ScriptedDesktop desktop;
    FakeHost host{desktop.log};
    std::unique_ptr<FileCommands> files;

    // The questions the recovery asked, in order.
    QStringList questions() const
    {
        QStringList asked;
        for (const QString &line : desktop.log)
            if (line.startsWith(QLatin1String("box confirmation recovery ")))
                asked << line.mid(int(qstrlen("box confirmation recovery ")));
        return asked;
    }
    // Types into the Objective memo and changes the page.
    void typeAndBackUp(const QString &text)
    {
        host.doc.setText(FieldId::Objective_memo, text);
        files->BackupCV();
    }
};

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    std::unique_ptr<Copy> start() { return std::make_unique<Copy>(dir->path()); }
    // A copy started with the answers to the recovery questions, which it has asked.
    std::unique_ptr<Copy> startAndAnswer(const QList<ModalResult> &answers)
    {
        auto copy = start();
        copy->desktop.answers = answers;
        copy->files->offerRecovery();
        return copy;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup()
    {
        dir.reset();
    }

    // A CV written in place (a second hard link, a folder that cannot be written) by a run that
    // is killed half way through: the file is torn, and the next start offers its old bytes
    // back from the user's data folder. Yes puts them back byte for byte; No leaves the file.
    void anInPlaceWriteKilledHalfWayIsOfferedBack_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<ModalResult>("answer");
        QTest::newRow("second hard link, put back") << "link" << mrYes;
        QTest::newRow("folder that cannot be written, put back") << "folder" << mrYes;
        QTest::newRow("second hard link, given up") << "link" << mrNo;
        QTest::newRow("second hard link, later") << "link" << mrCancel;
    }
    void anInPlaceWriteKilledHalfWayIsOfferedBack()
    {
        QFETCH(QString, place);
        QFETCH(ModalResult, answer);
        QTemporaryDir data;
        // The copies are found where XDG_DATA_HOME names, as the program finds them.
        const RealStandardPaths realPaths;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        const QString savedName = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // The copies are the data folder's of the program that wrote them.
        QCoreApplication::setApplicationName(QStringLiteral("backupcopy"));
        const auto restoreEnvironment = qScopeGuard([&] {
            QCoreApplication::setApplicationName(savedName);
            if (savedData.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", savedData);
            (void)::chmod(QFile::encodeName(path("cvs")).constData(), 0755);
        });
        QVERIFY(QDir().mkpath(path("cvs")));
        const QString cv = path("cvs/cv.rsq");
        const QByteArray old = "<01>\r\nThe old objective, saved before.\r\n<02>\r\n";
        {
            QFile f(cv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), old.size());
        }
        if (place == "link")
            QCOMPARE(::link(QFile::encodeName(cv).constData(), QFile::encodeName(path("cvs/copy.rsq")).constData()), 0);
        else
            QCOMPARE(::chmod(QFile::encodeName(path("cvs")).constData(), 0555), 0);

        const std::unique_ptr<QProcess> writer =
            startCopy(dir->path(), {"type=" + QString(400, u'n'), "stall", "save=" + cv});
        QVERIFY(writer && writer->state() == QProcess::Running);
        QCOMPARE(writer->readLine(), QByteArray("writing\n"));
        QVERIFY(killCopy(*writer));
        QFile torn(cv);
        QVERIFY(torn.open(QIODevice::ReadOnly));
        const QByteArray tornBytes = torn.readAll();
        torn.close();
        QVERIFY(tornBytes != old);
        QCOMPARE(UnfinishedWrites::pending().size(), 1);

        Copy next(dir->path());
        next.desktop.answers = {answer};
        next.files->offerUnfinishedWrites();
        QCOMPARE(next.questions().size(), 1);
        QVERIFY2(next.questions().first().contains(QDir::toNativeSeparators(cv)), qPrintable(next.questions().first()));
        QVERIFY(torn.open(QIODevice::ReadOnly));
        QCOMPARE(torn.readAll(), answer == mrYes ? old : tornBytes);
        // Later keeps the old bytes for the next start; only Recover and Discard end the offer.
        QCOMPARE(UnfinishedWrites::pending().size(), answer == mrCancel ? 1 : 0);
        if (place == "link") {
            QFile other(path("cvs/copy.rsq"));
            QVERIFY(other.open(QIODevice::ReadOnly));
            QCOMPARE(other.readAll(), answer == mrYes ? old : tornBytes);
        }
        // Nothing is offered at the start after that, but after Later the same question again.
        Copy later(dir->path());
        later.desktop.answers = {mrNo};
        later.files->offerUnfinishedWrites();
        QCOMPARE(later.questions().size(), answer == mrCancel ? 1 : 0);
    }

    // A save in place (the CV has a second hard link) killed half way, after a backup of later
    // work: the next start puts the old bytes back, with the file's old time, so the recovery
    // question that follows does not take the file for one changed since the backup.
    void anInterruptedInPlaceSaveIsNotTakenForAChange()
    {
        QTemporaryDir data;
        const RealStandardPaths realPaths;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        const QString savedName = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QCoreApplication::setApplicationName(QStringLiteral("backupcopy"));
        const auto restoreEnvironment = qScopeGuard([&] {
            QCoreApplication::setApplicationName(savedName);
            if (savedData.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", savedData);
        });
        const QString cv = path("cv.rsq");
        QVERIFY(writeBytes(cv, "<01>\r\nThe old objective.\r\n<02>\r\n"));
        QCOMPARE(::link(QFile::encodeName(cv).constData(), QFile::encodeName(path("copy.rsq")).constData()), 0);
        // Saved, then more typed and backed up; the next save, a while later, is killed half way.
        const std::unique_ptr<QProcess> writer =
            startCopy(dir->path(), {"save=" + cv, "type=" + QString(400, u'n'), "backup", "wait=1100", "stall",
                                    "save=" + cv});
        QVERIFY(writer && writer->state() == QProcess::Running);
        QCOMPARE(writer->readLine(), QByteArray("writing\n"));
        QVERIFY(killCopy(*writer));
        const QList<UnfinishedWrites::Pending> pending = UnfinishedWrites::pending();
        QCOMPARE(pending.size(), 1);
        QVERIFY(readBytes(cv) != pending.first().oldBytes);
        // Torn, the file is newer than the backup.
        QVERIFY(QFileInfo(cv).lastModified() > QFileInfo(path(FirstBackup)).lastModified());

        Copy next(dir->path());
        next.desktop.answers = {mrYes, mrCancel};
        next.files->offerUnfinishedWrites();
        next.files->offerRecovery();
        const QStringList asked = next.questions();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.last().contains("the CV file \"" + cv + '"'), qPrintable(asked.last()));
        QVERIFY2(!asked.last().contains("That file was changed since then."), qPrintable(asked.last()));
        QCOMPARE(readBytes(cv), pending.first().oldBytes);
        QVERIFY(QFileInfo(cv).lastModified() <= QFileInfo(path(FirstBackup)).lastModified());
    }

    void howTheLastRunEndedDecidesTheOffer_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("named");
        QTest::newRow("killed with the work in the backup") << QStringList{"type=To lead.", "backup"} << true << "";
        QTest::newRow("killed with more typed since the backup")
            << QStringList{"type=To lead.", "backup", "type=To lead a team."} << true << "";
        QTest::newRow("killed after changes to a saved CV were backed up")
            << QStringList{"type=To lead.", "save=cv.rsq", "type=To lead a team.", "backup"} << true << "cv.rsq";
        QTest::newRow("session ended without closing") << QStringList{"type=To lead.", "backup", "end"} << true << "";
        QTest::newRow("killed before any backup") << QStringList{"type=To lead."} << false << "";
        QTest::newRow("killed after a save") << QStringList{"type=To lead.", "backup", "save=cv.rsq"} << false << "";
        QTest::newRow("killed after New") << QStringList{"type=To lead.", "backup", "new"} << false << "";
        QTest::newRow("closed, No") << QStringList{"type=To lead.", "backup", "close=no"} << false << "";
        QTest::newRow("closed after a save")
            << QStringList{"type=To lead.", "backup", "save=cv.rsq", "close=no"} << false << "";
    }

    void howTheLastRunEndedDecidesTheOffer()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, offered);
        QFETCH(QString, named);
        for (QString &step : steps)
            if (step.startsWith("save="))
                step = "save=" + path(step.mid(5));
        QVERIFY(runCopy(dir->path(), steps));
        const auto copy = startAndAnswer({mrNo});
        if (!offered) {
            QCOMPARE(copy->desktop.log, QStringList());
            return;
        }
        QCOMPARE(copy->questions().size(), 1);
        QCOMPARE(copy->desktop.log.first(), QString("beep question"));
        const QString question = copy->questions().first();
        QVERIFY2(question.contains(named.isEmpty() ? "an untitled CV" : "the CV file \"" + path(named) + '"'),
                 qPrintable(question));
        QVERIFY2(question.endsWith("Later keeps them and asks again at the next start."), qPrintable(question));
        // The name is shown, never taken: No leaves the document as it was.
        QCOMPARE(copy->files->currentFileName(), QString());
        QCOMPARE(copy->host.doc.CVState, csInitial);
    }

    void yesFillsThePagesAsAnUntitledModifiedCV()
    {
        QVERIFY(runCopy(dir->path(), {"type=To lead.", "save=" + path("cv.rsq"), "type=To lead a team.", "backup"}));
        const QByteArray saved = readBytes(path("cv.rsq"));
        const QByteArray backup = readBytes(path(FirstBackup));
        QVERIFY(backup.contains("\r\n<01>\r\nTo lead a team.\r\n<02>\r\n"));

        const auto copy = startAndAnswer({mrYes});
        QCOMPARE(copy->desktop.log.mid(2), QStringList({"host monitors", "host button Continue CV",
                                                        "host start screen"}));
        QCOMPARE(copy->host.doc.lines(FieldId::Objective_memo), QStringList("To lead a team."));
        QCOMPARE(fileImage(copy->host.doc), backup);
        QCOMPARE(copy->host.doc.CVState, csModified);
        QCOMPARE(copy->files->currentFileName(), QString());
        QCOMPARE(copy->host.caption, QString("Resmora v1.0"));
        QCOMPARE(readBytes(path("cv.rsq")), saved);

        // Closing asks, as for any unsaved work; the box closed without an answer keeps it open.
        copy->desktop.log.clear();
        QVERIFY(!copy->files->FormClose());
        QCOMPARE(copy->desktop.log, QStringList({"beep question", "box warning yesnocancel " + Question}));
    }

    void discardLeavesTheBackupAndAsksNoMore()
    {
        QVERIFY(runCopy(dir->path(), {"type=To lead.", "backup"}));
        const QByteArray backup = readBytes(path(FirstBackup));
        const QDateTime written = QFileInfo(path(FirstBackup)).lastModified();
        {
            const auto copy = startAndAnswer({mrNo});
            QCOMPARE(copy->questions().size(), 1);
            QCOMPARE(copy->desktop.log.size(), 2);
            QVERIFY(copy->host.doc.isEmpty(FieldId::Objective_memo));
            // This run ends without a decision of its own: nothing was typed.
        }
        QCOMPARE(readBytes(path(FirstBackup)), backup);
        QCOMPARE(QFileInfo(path(FirstBackup)).lastModified(), written);
        const auto again = startAndAnswer({mrYes});
        QCOMPARE(again->desktop.log, QStringList());
    }

    // Only Discard gives the work up. Later, Escape and the close box keep the backup and its mark
    // exactly as they were; this run backs up beside them under the next name, and that numbered
    // backup goes when this run ends cleanly.
    void laterKeepsTheWorkForTheNextStart_data()
    {
        QTest::addColumn<QList<ModalResult>>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Later") << QList{mrCancel} << true;
        QTest::newRow("Escape or the close box") << QList<ModalResult>{} << true;
        QTest::newRow("Discard") << QList{mrNo} << false;
    }

    void laterKeepsTheWorkForTheNextStart()
    {
        QFETCH(QList<ModalResult>, answer);
        QFETCH(bool, kept);
        QVERIFY(runCopy(dir->path(), {"type=To lead.", "save=" + path("cv.rsq"), "type=To lead a team.", "backup"}));
        const QByteArray backup = readBytes(path(FirstBackup));
        const QByteArray mark = readBytes(path(FirstBackup + ".unsaved"));
        const QDateTime written = QFileInfo(path(FirstBackup)).lastModified();
        {
            const auto copy = startAndAnswer(answer);
            QCOMPARE(copy->questions().size(), 1);
            QVERIFY(copy->host.doc.isEmpty(FieldId::Objective_memo));
            copy->typeAndBackUp("Typed in this run.");
            QCOMPARE(copy->files->backupPath(), path(kept ? SecondBackup : FirstBackup));
            QCOMPARE(readBytes(path(FirstBackup)) == backup, kept);
            QCOMPARE(QFile::exists(path(FirstBackup + ".unsaved")), true); // the old one, or this run's
            copy->desktop.answers = {mrNo};
            QVERIFY(copy->files->FormClose());
            // The numbered backup held nothing undecided: it went with its copy.
            QVERIFY(!QFile::exists(path(SecondBackup)));
            QVERIFY(!QFile::exists(path(SecondBackup + ".lock")));
        }
        QCOMPARE(QFile::exists(path(FirstBackup + ".unsaved")), kept);
        if (kept) {
            QCOMPARE(readBytes(path(FirstBackup)), backup);
            QCOMPARE(readBytes(path(FirstBackup + ".unsaved")), mark);
            QCOMPARE(QFileInfo(path(FirstBackup)).lastModified(), written);
        }
        // The unnumbered backup stays, whatever the answer.
        QVERIFY(QFile::exists(path(FirstBackup)));
        const auto next = startAndAnswer({mrYes});
        QCOMPARE(next->questions().size(), kept ? 1 : 0);
        if (kept)
            QCOMPARE(next->host.doc.lines(FieldId::Objective_memo), QStringList("To lead a team."));
    }

    // The question says when the CV file the work belongs to is gone or was changed since.
    void theQuestionTellsWhatBecameOfTheCvFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        QTest::newRow("as it was") << "" << "";
        QTest::newRow("removed") << "remove" << "That file is no longer there.";
        QTest::newRow("changed later") << "touch" << "That file was changed since then.";
    }

    void theQuestionTellsWhatBecameOfTheCvFile()
    {
        QFETCH(QString, change);
        QFETCH(QString, said);
        QVERIFY(runCopy(dir->path(), {"type=To lead.", "save=" + path("cv.rsq"), "type=To lead a team.", "backup"}));
        // The backup and the file were written within the same second: the times are set apart.
        const QDateTime backedUp = QDateTime::currentDateTime().addSecs(-3600);
        {
            QFile b(path(FirstBackup));
            QVERIFY(b.open(QIODevice::ReadWrite));
            QVERIFY(b.setFileTime(backedUp, QFileDevice::FileModificationTime));
            QFile cv(path("cv.rsq"));
            QVERIFY(cv.open(QIODevice::ReadWrite));
            QVERIFY(cv.setFileTime(backedUp.addSecs(change == "touch" ? 600 : -600), QFileDevice::FileModificationTime));
        }
        if (change == "remove")
            QVERIFY(QFile::remove(path("cv.rsq")));
        const auto copy = startAndAnswer({mrCancel});
        QCOMPARE(copy->questions().size(), 1);
        const QString question = copy->questions().first();
        QVERIFY2(question.contains("the CV file \"" + path("cv.rsq") + '"'), qPrintable(question));
        for (const char *told : {"That file is no longer there.", "That file was changed since then."})
            QCOMPARE(question.contains(told), said == told);
    }

    // After Recover, Save offers the CV file that the work belonged to; the work stays untitled
    // until the dialog is confirmed. A file named on the command line is not opened over it.
    void recoveredWorkRemembersItsFile_data()
    {
        QTest::addColumn<QList<ModalResult>>("answer");
        QTest::addColumn<bool>("recovered");
        QTest::newRow("Recover") << QList{mrYes} << true;
        QTest::newRow("Later") << QList{mrCancel} << false;
        QTest::newRow("Discard") << QList{mrNo} << false;
    }

    void recoveredWorkRemembersItsFile()
    {
        QFETCH(QList<ModalResult>, answer);
        QFETCH(bool, recovered);
        QVERIFY(runCopy(dir->path(), {"type=Other.", "save=" + path("other.rsq"), "end"}));
        QVERIFY(runCopy(dir->path(), {"type=To lead.", "save=" + path("cv.rsq"), "type=To lead a team.", "backup"}));
        const auto copy = startAndAnswer(answer);
        copy->desktop.log.clear();
        // As a double-click on a CV file starts the program after the question.
        const bool opened = copy->files->OpenStartFile(path("other.rsq"));
        QCOMPARE(opened, !recovered);
        if (!recovered) {
            QCOMPARE(copy->files->currentFileName(), path("other.rsq"));
            QCOMPARE(copy->host.doc.lines(FieldId::Objective_memo), QStringList("Other."));
            return;
        }
        QCOMPARE(copy->desktop.log,
                 QStringList("box information ok " + FileCommands::startFileNotOpenedText(path("other.rsq"))));
        QCOMPARE(copy->host.doc.lines(FieldId::Objective_memo), QStringList("To lead a team."));

        copy->desktop.log.clear();
        copy->files->Item_SaveCVClick(); // the dialog is cancelled
        QCOMPARE(copy->desktop.log, QStringList("dialog save " + path("cv.rsq")));
        QCOMPARE(copy->files->currentFileName(), QString());
        QCOMPARE(copy->host.doc.CVState, csModified);
        copy->desktop.dialogAnswers = {path("cv.rsq")};
        copy->files->Item_SaveCVClick();
        QCOMPARE(copy->files->currentFileName(), path("cv.rsq"));
        QCOMPARE(readBytes(path("cv.rsq")), fileImage(copy->host.doc));
        QCOMPARE(copy->host.doc.CVState, csSaved);
    }

    // A write killed half way leaves its new file beside the file it was to replace; the next start
    // removes it, as the journal in the data folder names it, and nothing else: a user's files
    // named as the writer names its temporary files stay however old they are, and so does a file
    // that took the leftover's place since.
    void leftTemporaryFilesGoAtTheNextStart_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("removed");
        QTest::newRow("left as the kill left it") << "" << true;
        QTest::newRow("a file of the user's in its place since") << "replaced" << false;
        QTest::newRow("a link in its place since") << "link" << false;
    }
    void leftTemporaryFilesGoAtTheNextStart()
    {
        QFETCH(QString, then);
        QFETCH(bool, removed);
        QTemporaryDir data;
        // The journal is found where XDG_DATA_HOME names, as the program and its copy find it.
        const RealStandardPaths realPaths;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        const QString savedName = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // The copy's journal is read as the copy's own.
        QCoreApplication::setApplicationName(QStringLiteral("backupcopy"));
        const auto restoreEnvironment = qScopeGuard([&] {
            QCoreApplication::setApplicationName(savedName);
            if (savedData.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", savedData);
        });
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        const auto make = [&](const QString &name) {
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
            f.flush();
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        };
        const QStringList mine = {".notes.txt.backup", ".thesis.pdf.Final1", ".package.json.backup", ".cv.rsq.Qw12Er",
                                  ".~RSQBackup.RSQ.aB3xZ9"};
        for (const QString &name : mine)
            make(name);

        const std::unique_ptr<QProcess> writer =
            startCopy(dir->path(), {"type=" + QString(400, u'n'), "stall", "save=" + path("cv.rsq")});
        QVERIFY(writer && writer->state() == QProcess::Running);
        QCOMPARE(writer->readLine(), QByteArray("writing\n"));
        QVERIFY(killCopy(*writer));
        QStringList left = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &name : mine)
            left.removeOne(name);
        QCOMPARE(left.size(), 1);
        const QString leftover = left.first();
        QVERIFY2(leftover.startsWith(".cv.rsq."), qPrintable(leftover));
        if (then == "replaced") {
            QVERIFY(QFile::remove(path(leftover)));
            make(leftover);
        } else if (then == "link") {
            QVERIFY(QFile::remove(path(leftover)));
            make("target.txt");
            QVERIFY(QFile::link(path("target.txt"), path(leftover)));
        }

        const auto copy = startAndAnswer({});
        QStringList expected = mine;
        if (!removed)
            expected << leftover;
        if (then == "link")
            expected << "target.txt";
        expected.sort();
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
        if (then == "link")
            QCOMPARE(readBytes(path("target.txt")), QByteArray("mine"));
        // The journal holds nothing more: what it named is gone or no longer the program's.
        QCOMPARE(QDir(LeftTemps::folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // What the user does with recovered work decides whether it is offered again.
    void recoveredWorkUntilTheUserDecides_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("offeredAgain");
        QTest::newRow("nothing, the run is killed") << "" << true;
        QTest::newRow("a page change, the run is killed") << "backup" << true;
        QTest::newRow("saved") << "save" << false;
        QTest::newRow("New, No") << "new" << false;
        QTest::newRow("closed, No") << "close" << false;
    }

    void recoveredWorkUntilTheUserDecides()
    {
        QFETCH(QString, then);
        QFETCH(bool, offeredAgain);
        QVERIFY(runCopy(dir->path(), {"type=To lead.", "save=" + path("cv.rsq"), "type=To lead a team.", "backup"}));
        {
            const auto copy = startAndAnswer({mrYes});
            QCOMPARE(copy->host.doc.CVState, csModified);
            copy->desktop.answers = {mrNo};
            if (then == "backup") {
                copy->typeAndBackUp("To lead the team.");
                // The recovered backup is this copy's own now.
                QCOMPARE(copy->files->backupPath(), path(FirstBackup));
                QVERIFY(readBytes(path(FirstBackup)).contains("\r\nTo lead the team.\r\n"));
            } else if (then == "save") {
                copy->desktop.dialogAnswers = {path("recovered.rsq")};
                copy->files->Item_SaveCVClick();
                QCOMPARE(readBytes(path("recovered.rsq")), fileImage(copy->host.doc));
            } else if (then == "new") {
                copy->files->Item_NewCVClick();
            } else if (then == "close") {
                QVERIFY(copy->files->FormClose());
            }
            // Destroyed without the close step, as a killed run ends.
        }
        const auto next = startAndAnswer({mrNo});
        QCOMPARE(next->questions().size(), offeredAgain ? 1 : 0);
        // The CV file that the work belonged to is still known.
        if (offeredAgain)
            QVERIFY(next->questions().first().contains("/cv.rsq\""));
    }

    void twoLiveCopiesKeepTheirOwnBackups()
    {
        const auto first = start();
        const auto second = start();
        first->typeAndBackUp("From the first.");
        second->typeAndBackUp("From the second.");
        first->typeAndBackUp("From the first, again.");
        QCOMPARE(first->files->backupPath(), path(FirstBackup));
        QCOMPARE(second->files->backupPath(), path(SecondBackup));
        QCOMPARE(readBytes(path(FirstBackup)), fileImage(first->host.doc));
        QCOMPARE(readBytes(path(SecondBackup)), fileImage(second->host.doc));
        QCOMPARE(first->desktop.log + second->desktop.log, QStringList());

        // A third copy is offered neither: both are in use.
        const auto third = startAndAnswer({mrYes, mrYes});
        QCOMPARE(third->desktop.log, QStringList());
    }

    void aCopyBesideALiveOneInAnotherProcess()
    {
        const std::unique_ptr<QProcess> live = startCopy(dir->path(), {"type=From the other copy.", "backup"});
        QVERIFY(live && live->state() == QProcess::Running);
        const QByteArray theirs = readBytes(path(FirstBackup));
        {
            const auto copy = startAndAnswer({mrYes});
            QCOMPARE(copy->desktop.log, QStringList());
            copy->typeAndBackUp("From this copy.");
            QCOMPARE(copy->files->backupPath(), path(SecondBackup));
            QCOMPARE(readBytes(path(FirstBackup)), theirs);
            copy->desktop.answers = {mrNo};
            QVERIFY(copy->files->FormClose());
        }
        QVERIFY(killCopy(*live));
        // Now the other copy's work is offered, and only it.
        const auto next = startAndAnswer({mrYes});
        QCOMPARE(next->questions().size(), 1);
        QCOMPARE(next->host.doc.lines(FieldId::Objective_memo), QStringList("From the other copy."));
    }

    void theWorkOfEachKilledCopyIsOffered()
    {
        const std::unique_ptr<QProcess> one =
            startCopy(dir->path(), {"save=" + path("one.rsq"), "type=One.", "backup"});
        const std::unique_ptr<QProcess> two =
            startCopy(dir->path(), {"save=" + path("two.rsq"), "type=Two.", "backup"});
        QVERIFY(one && two);
        QVERIFY(killCopy(*one));
        QVERIFY(killCopy(*two));
        {
            const auto copy = startAndAnswer({mrNo, mrYes});
            QCOMPARE(copy->questions().size(), 2);
            QVERIFY(copy->questions()[0].contains("/one.rsq\""));
            QVERIFY(copy->questions()[1].contains("/two.rsq\""));
            QCOMPARE(copy->host.doc.lines(FieldId::Objective_memo), QStringList("Two."));
            // Its next backup goes where the recovered work was.
            copy->typeAndBackUp("Two, and more.");
            QCOMPARE(copy->files->backupPath(), path(SecondBackup));
        }
        // The first was declined; the second was recovered and not decided on.
        const auto next = startAndAnswer({mrNo});
        QCOMPARE(next->questions().size(), 1);
        QVERIFY(next->questions().first().contains("/two.rsq\""));
    }

    void aYesLeavesTheOtherCopysWorkForTheNextStart()
    {
        QVERIFY(runCopy(dir->path(), {"type=One.", "backup", "end"}));
        // The first copy's work waits, so the next copy takes the second name.
        QVERIFY(runCopy(dir->path(), {"type=Two.", "backup", "end"}));
        {
            const auto copy = startAndAnswer({mrYes, mrYes});
            QCOMPARE(copy->questions().size(), 1);
            QCOMPARE(copy->host.doc.lines(FieldId::Objective_memo), QStringList("One."));
            copy->desktop.answers = {mrNo};
            QVERIFY(copy->files->FormClose());
        }
        const auto next = startAndAnswer({mrYes});
        QCOMPARE(next->questions().size(), 1);
        QCOMPARE(next->host.doc.lines(FieldId::Objective_memo), QStringList("Two."));
    }

    // A run that ends while this copy runs leaves work that this copy must not write over.
    void workLeftWhileThisCopyRunsIsNeverWrittenOver()
    {
        const auto copy = start();
        QVERIFY(runCopy(dir->path(), {"type=Theirs.", "backup"}));
        const QByteArray theirs = readBytes(path(FirstBackup));
        copy->typeAndBackUp("Mine.");
        QCOMPARE(copy->files->backupPath(), path(SecondBackup));
        QCOMPARE(readBytes(path(FirstBackup)), theirs);
    }

#ifdef Q_OS_UNIX
    // The lock and the mark are as private as the backup: the mark names the CV file being
    // edited, and in a shared folder (sticky, as /tmp) others could read it.
    void theMarksAreTheUsersAlone_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::newRow("the user's own folder") << 0755;
        QTest::newRow("a sticky folder others can write to") << 01777;
    }
    void theMarksAreTheUsersAlone()
    {
        QFETCH(int, folderMode);
        const QString folder = path("shared");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        const mode_t oldMask = ::umask(022);
        const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
        Copy copy(folder);
        copy.files->SaveFile_Dialog.FileName = path("my cv.rsq");
        copy.typeAndBackUp("To lead a team.");
        for (const QString &name : {FirstBackup, FirstBackup + ".lock", FirstBackup + ".unsaved"}) {
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(folder + '/' + name).constData(), &st), 0);
            QVERIFY2(S_ISREG(st.st_mode), qPrintable(name));
            QCOMPARE(name + ' ' + QString::number(st.st_mode & 07777, 8), name + " 600");
        }
    }

    void theMarkIsNeverWrittenThroughALink()
    {
        const QByteArray victim("Someone else's file.\n");
        QVERIFY(writeBytes(path("victim.txt"), victim));
        const auto copy = start();
        copy->typeAndBackUp("One.");
        copy->desktop.dialogAnswers = {path("cv.rsq")};
        copy->files->Item_SaveCVClick();
        const QString mark = path(FirstBackup + ".unsaved");
        QVERIFY(!QFileInfo::exists(mark));
        QVERIFY(QFile::link(path("victim.txt"), mark));
        copy->typeAndBackUp("Two.");
        QCOMPARE(readBytes(path("victim.txt")), victim);
        QVERIFY(!QFileInfo(mark).isSymLink());
        QVERIFY(QFileInfo(mark).isFile());
    }

    // What others plant in a shared folder is never read or followed: the start does not hang on
    // a FIFO, and the copy writes its backup under a name of its own.
    void aFifoOrALinkInPlaceOfTheLockOrTheMark_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO as the mark") << FirstBackup + ".unsaved" << true;
        QTest::newRow("FIFO as the lock") << FirstBackup + ".lock" << true;
        QTest::newRow("link to a FIFO as the lock") << FirstBackup + ".lock" << false;
        QTest::newRow("link to a FIFO as the mark") << FirstBackup + ".unsaved" << false;
    }

    void aFifoOrALinkInPlaceOfTheLockOrTheMark()
    {
        QFETCH(QString, name);
        QFETCH(bool, fifo);
        QVERIFY(writeBytes(path(FirstBackup), "theirs"));
        const QString fifoPath = fifo ? path(name) : path("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
        if (!fifo)
            QVERIFY(QFile::link(fifoPath, path(name)));
        const auto copy = startAndAnswer({mrYes});
        QCOMPARE(copy->desktop.log, QStringList());
        copy->typeAndBackUp("Mine.");
        QCOMPARE(copy->files->backupPath(), path(SecondBackup));
        QCOMPARE(readBytes(path(FirstBackup)), QByteArray("theirs"));
    }
#endif
};

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
