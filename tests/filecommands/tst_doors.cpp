// Every door through which a CV file comes in reads it the same way: File > Open, the file given at
// start, the recovery of a backup, and the commands --export-json and --export-pdf of the program
// itself. One table of files goes through all of them, and each door refuses the same files with
// the same words. The files made from a CV are named by one rule, and the program is named before
// any of its commands uses a path.
#include "commands/filecommands.h"
#include "kinds/cv/cvkind.h"
#include "cvfile/bounds.h"
#include "cvfile/cvformat.h"
#include "cvfile/cvreader.h"
#include "cvfile/outputname.h"
#include "filecommandshost.h"
#include "output/cvbuilder.h"
#include "output/helppages.h"
#include "output/looks.h"
#include "render/cvhtml.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define RSQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RSQ_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

QByteArray fixture(const char *name) { return readBytes(QStringLiteral(FIXTURES_DIR "/") + QLatin1String(name)); }

// A tag repeated without its closing tag: each occurrence would take every line after it.
QByteArray repeatedTags(int count)
{
    QByteArray bytes = "<ALTERATION OF FILE WILL CAUSE RSQ DODUDAV TO CRASH!>\r\n";
    for (int i = 0; i < count; ++i)
        bytes += "<01>\r\n";
    return bytes;
}

// The expected refusal of a row: Open's words, worked out from the file's path where they name it.
enum class Refusal { None, NotCV, NotCVJson, TooLarge, GrowsTooLarge, RunTooLong };

QString refusalText(Refusal refusal, const QString &path)
{
    switch (refusal) {
    case Refusal::None: return {};
    case Refusal::NotCV: return FileCommands::notCVText(path, false);
    case Refusal::NotCVJson: return FileCommands::notCVText(path, true);
    case Refusal::TooLarge: return Limits::openTooLargeText();
    case Refusal::GrowsTooLarge: return Limits::openGrowsTooLargeText();
    case Refusal::RunTooLong: return Limits::openRunTooLongText();
    }
    return {};
}

class NoBuildHost : public BuildHost {
public:
    MemoryDocument doc{cvKind()};
    const CVDocument &document() const override { return doc; }
    QString currentFileName() const override { return {}; }
    void Item_SaveCVClick() override {}
};

struct Run {
    int status = -1;
    QString err;
    qint64 ms = 0;
};

} // namespace

Q_DECLARE_METATYPE(Refusal)

class TestDoors : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString path(const QString &name) const { return dir->filePath(name); }

    // The program itself, in the temporary folder, with settings and data folders of its own. Its
    // address space is bounded: a reader that grew with the square of the file would not fit.
    Run program(const QStringList &args, const QStringList &extraEnv = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Qt warns on standard error without a runtime folder of the user's own.
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        for (const QString &setting : extraEnv)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir->path());
#ifndef RSQ_ADDRESS_SANITIZER // which reserves far more address space than it uses
        p.setChildProcessModifier([] {
            const rlimit limit{rlim_t(2) << 30, rlim_t(2) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        });
#endif
        QElapsedTimer timer;
        timer.start();
        p.start(QStringLiteral(RESMORA_EXE), args);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardError()), timer.elapsed()};
    }

    // File > Open and the file given at start, over an open CV; then the recovery of a backup in
    // the file's place.
    void openThroughEachDoor(const QString &file, const QString &reason)
    {
        const CVReader::Result read = CVReader::readCVFile(file);
        QCOMPARE(read.outcome, CVReader::Result::Outcome::Failed);
        QCOMPARE(read.reason, reason);
        const QString box = "box error ok " + FileCommands::openFailedText(reason);
        QCOMPARE(box, "box error ok " + QString::fromLatin1(FileCommands::OpenFailed) + "\n" + reason);
        for (const bool atStart : {false, true}) {
            ScriptedDesktop desktop;
            desktop.cwd = dir->path();
            FakeHost host(desktop.log);
            FileCommands files(desktop, host, dir->path());
            const QString before = path("before.rsq");
            QVERIFY(writeBytes(before, fixture("cvfile/example.rsq")));
            host.doc.CVState = csInitial;
            QVERIFY(files.OpenCVFile(before));
            host.doc.setText(FieldId::Name_edit, "Typed since");
            host.doc.CVState = csModified;
            desktop.log.clear();
            // The question comes first, as for any Open; No lets the file be tried.
            desktop.answers = {mrNo};
            const bool opened = atStart ? files.OpenStartFile(file) : files.OpenCVFile(file);
            QVERIFY(!opened);
            QCOMPARE(desktop.log.filter("box error ok "), QStringList{box});
            QVERIFY(desktop.log.filter("host ").isEmpty());
            QCOMPARE(host.caption, QString("Resmora - before.rsq"));
            QCOMPARE(host.doc.text(FieldId::Name_edit), QString("Typed since"));
            QCOMPARE(host.doc.text(FieldId::Marital_edit), QString("Single"));
            QCOMPARE(files.currentFileName(), before);
            QCOMPARE(host.doc.CVState, csModified);
        }
        // A backup that cannot be read is a regular file all the same (anything else is no
        // backup): refused with the same words, and offered again at the next start.
        if (QFileInfo(file).isFile()) {
            const QString start = path("start");
            QVERIFY(QDir().mkpath(start));
            const QString backup = start + "/~RSQBackup.RSQ";
            QVERIFY(writeBytes(backup, fixture("cvfile/example.rsq")));
            QCOMPARE(::chmod(QFile::encodeName(backup).constData(), 0), 0);
            QVERIFY(writeBytes(backup + ".unsaved", QByteArray()));
            ScriptedDesktop desktop;
            desktop.cwd = start;
            desktop.answers = {mrYes};
            FakeHost host(desktop.log);
            FileCommands files(desktop, host, start);
            host.doc.CVState = csInitial;
            files.offerRecovery();
            QCOMPARE(desktop.log.filter("box confirmation recovery ").size(), 1);
            QCOMPARE(desktop.log.filter("box error ok "), QStringList{box});
            QCOMPARE(host.doc.text(FieldId::Name_edit), QString());
            QCOMPARE(host.doc.CVState, csInitial);
            QVERIFY(QFile::exists(backup + ".unsaved"));
        }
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

    // ---- one table of files, every reading door ----
    void everyDoorRefusesAlike_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("a CV") << "cv.rsq" << fixture("cvfile/example.rsq") << Refusal::None;
        QTest::newRow("a JSON Resume") << "resume.json" << fixture("jsonresume/example.json") << Refusal::NotCVJson;
        QTest::newRow("JSON under a CV's name") << "resume.rsq" << fixture("jsonresume/example.json")
                                                << Refusal::NotCVJson;
        QTest::newRow("a text file") << "letter.txt"
                                     << QByteArray("Dear Sir or Madam,\r\nPlease find my CV attached.\r\n")
                                     << Refusal::NotCV;
        QTest::newRow("an empty file") << "empty.rsq" << QByteArray() << Refusal::NotCV;
        QByteArray random(8192, '\0');
        QRandomGenerator generator(27);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        random[0] = char(0xFF); // not taken for the start of a JSON text
        QTest::newRow("random bytes") << "noise.rsq" << random << Refusal::NotCV;
        QByteArray oversize = fixture("cvfile/example.rsq");
        // The bound counts the text, not the line breaks (CR LF) that wrapping adds.
        const qsizetype breaks = oversize.count("\r\n");
        oversize += QByteArray(Limits::MaxFileBytes + 1 - (oversize.size() - 2 * breaks), ' ');
        QTest::newRow("one byte over the size") << "big.rsq" << oversize << Refusal::TooLarge;
        QTest::newRow("4,000 repeated tags") << "tags.rsq" << repeatedTags(4000) << Refusal::GrowsTooLarge;
        QTest::newRow("40,000 repeated tags") << "tags.rsq" << repeatedTags(40000) << Refusal::GrowsTooLarge;
        QTest::newRow("a word longer than a field") << "word.rsq" << "<03>\r\n" + QByteArray(5000, 'x') + "\r\n"
                                                    << Refusal::RunTooLong;
    }
    void everyDoorRefusesAlike()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Refusal, refusal);
        const QString file = path(name);
        QVERIFY(writeBytes(file, bytes));
        const QString words = refusalText(refusal, file);

        // The reader itself.
        const CVReader::Result read = CVReader::readCVFile(file);
        QCOMPARE(read.ok(), refusal == Refusal::None);
        QCOMPARE(read.message, words);

        // File > Open, and the file given at start: the same box, the document untouched.
        for (const bool atStart : {false, true}) {
            ScriptedDesktop desktop;
            desktop.cwd = dir->path();
            FakeHost host(desktop.log);
            FileCommands files(desktop, host, dir->path());
            host.doc.setText(FieldId::Name_edit, "Before");
            host.doc.CVState = csSaved;
            const bool opened = atStart ? files.OpenStartFile(file) : files.OpenCVFile(file);
            QCOMPARE(opened, refusal == Refusal::None);
            if (opened) {
                QCOMPARE(host.doc.text(FieldId::Name_edit), QString("A. Sample"));
            } else {
                QCOMPARE(desktop.log.filter("box error ok "), QStringList{"box error ok " + words});
                QCOMPARE(host.doc.text(FieldId::Name_edit), QString("Before"));
            }
        }

        // The recovery of a backup that a killed run left with the same bytes: refused with the
        // same words and offered again, or recovered.
        {
            const QString start = path("start");
            QVERIFY(QDir().mkpath(start));
            QVERIFY(writeBytes(start + "/~RSQBackup.RSQ", bytes));
            QVERIFY(writeBytes(start + "/~RSQBackup.RSQ.unsaved", QByteArray()));
            ScriptedDesktop desktop;
            desktop.cwd = start;
            desktop.answers = {mrYes};
            FakeHost host(desktop.log);
            FileCommands files(desktop, host, start);
            host.doc.CVState = csInitial;
            files.offerRecovery();
            QCOMPARE(desktop.log.filter("box confirmation recovery ").size(), 1);
            // A backup is the program's own file and is read within a larger byte bound (the
            // wrapped lines of a CV near Open's bound take breaks of their own); every other
            // refusal is Open's.
            if (refusal == Refusal::TooLarge) {
                QVERIFY(desktop.log.filter("box error ok ").isEmpty());
                QCOMPARE(host.doc.CVState, csModified);
            } else if (refusal == Refusal::None) {
                QCOMPARE(host.doc.text(FieldId::Name_edit), QString("A. Sample"));
                QCOMPARE(host.doc.CVState, csModified);
            } else {
                // The backup's path in the words, where they name the file.
                const QString backupWords = refusalText(refusal, start + "/~RSQBackup.RSQ");
                QCOMPARE(desktop.log.filter("box error ok "), QStringList{"box error ok " + backupWords});
                QCOMPARE(host.doc.text(FieldId::Name_edit), QString());
                QVERIFY(QFile::exists(start + "/~RSQBackup.RSQ.unsaved"));
            }
        }

        // The commands without a window: Open's words on standard error, exit status 1, nothing
        // written; both refuse before anything heavy starts.
        for (const char *command : {"--export-json", "--export-pdf"}) {
            const QString out = path(QStringLiteral("out") + (qstrcmp(command, "--export-pdf") == 0 ? ".pdf" : ".json"));
            if (refusal == Refusal::None && qstrcmp(command, "--export-pdf") == 0)
                continue; // a PDF is made by the engine: tst_pdfexport
            const Run run = program({QString::fromLatin1(command), file, out});
            if (refusal == Refusal::None) {
                QVERIFY2(run.status == 0, qPrintable(run.err));
                QVERIFY(readBytes(out).contains("\"A. Sample\""));
                continue;
            }
            QVERIFY2(run.status == 1, qPrintable(QString("%1: status %2, %3").arg(command).arg(run.status).arg(run.err)));
            QCOMPARE(run.err, "resmora: " + words + "\n");
            QVERIFY(!QFile::exists(out));
            QVERIFY2(run.ms < 20000, qPrintable(QString("%1 took %2 ms").arg(command).arg(run.ms)));
        }
    }

    // A file that cannot be read at all: the windowless commands say why, Open says its own words.
    void aMissingFileIsNamedByEveryCommand()
    {
        const QString missing = path("gone.rsq");
        const CVReader::Result read = CVReader::readCVFile(missing);
        QCOMPARE(read.outcome, CVReader::Result::Outcome::Failed);
        QVERIFY2(read.message.contains(missing), qPrintable(read.message));
        for (const char *command : {"--export-json", "--export-pdf"}) {
            const Run run = program({QString::fromLatin1(command), missing, path("out")});
            QCOMPARE(run.status, 1);
            QCOMPARE(run.err, "resmora: " + read.message + "\n");
        }
        ScriptedDesktop desktop;
        FakeHost host(desktop.log);
        FileCommands files(desktop, host, dir->path());
        QVERIFY(!files.OpenCVFile(missing));
        QCOMPARE(desktop.log.filter("box error ok "),
                 QStringList{"box error ok " + FileCommands::openFailedText("No such file or directory")});
    }

    // A file that cannot be read at all: every door tells Open's words and the system's reason on
    // a second line, and the CV that was open stays as it was, its title, name and state included.
    void anUnreadableFileLeavesTheDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "No such file or directory";
        QTest::newRow("FIFO") << "fifo" << "It is not a regular file";
        QTest::newRow("folder") << "folder" << "It is a folder";
        QTest::newRow("mode 000") << "mode000" << "Permission denied";
        QTest::newRow("dangling link") << "dangling" << "No such file or directory";
        QTest::newRow("link to /dev/zero") << "devzero" << "It is not a regular file";
    }
    void anUnreadableFileLeavesTheDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString file = path("cv.rsq");
        const QByteArray name = QFile::encodeName(file);
        if (kind == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(file));
        else if (kind == "mode000")
            QVERIFY(writeBytes(file, fixture("cvfile/example.rsq")) && ::chmod(name.constData(), 0) == 0);
        else if (kind == "dangling")
            QCOMPARE(::symlink("gone.rsq", name.constData()), 0);
        else if (kind == "devzero")
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        // Root reads a file of mode 000: the row runs as another user, in a process of its own.
        if (kind == "mode000" && ::geteuid() == 0) {
            const struct passwd *nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            QCOMPARE(::chown(name.constData(), nobody->pw_uid, nobody->pw_gid), 0);
            QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0777), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                                     ::setuid(nobody->pw_uid) == 0;
                if (dropped)
                    openThroughEachDoor(file, reason);
                ::_exit(dropped && !QTest::currentTestFailed() ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the doors as nobody");
            return;
        }
        openThroughEachDoor(file, reason);
    }

    // ---- one resolver for every data file ----
    // The start folder's template and help pages, the user's own, another user's, or none, as
    // every door that looks for them finds them: Build CV and the preview and the PDF with no look
    // picked or with "From the start folder", the looks offered, the help pages.
    void everyDataFileDoorKeepsTheOwnershipRule_data()
    {
        QTest::addColumn<QString>("owner"); // "own", "another", "none"
        QTest::newRow("the user's own files") << "own";
        QTest::newRow("another user's files") << "another";
        QTest::newRow("no files in the start folder") << "none";
    }
    void everyDataFileDoorKeepsTheOwnershipRule()
    {
        QFETCH(QString, owner);
        const QString start = path("start"), installed = path("installed");
        const QString tpl = "/RSQTemplate.htm", help = "/Help/Contents.htm";
        for (const QString &folder : {start, installed})
            QVERIFY(QDir().mkpath(folder + "/Help"));
        for (const QString &file : {tpl, help}) {
            QVERIFY(writeBytes(installed + file, "installed"));
            if (owner != "none")
                QVERIFY(writeBytes(start + file, "start"));
        }
        if (owner == "another") {
            if (::geteuid() != 0)
                QSKIP("giving a file to another user takes root");
            const struct passwd *nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            for (const QString &file : {tpl, help})
                QCOMPARE(::lchown(QFile::encodeName(start + file).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        const bool own = owner == "own";
        const QStringList data{installed};

        QCOMPARE(Looks::available(start, data).contains(Looks::StartFolder), own);
        QCOMPARE(Looks::templatePath(QString(), start, data), (own ? start : installed) + tpl);
        // The look picked once and remembered: another's file is passed over as everywhere else;
        // a missing one is the start folder's, which the build reports as missing.
        QCOMPARE(Looks::templatePath(Looks::StartFolder, start, data), (owner == "another" ? installed : start) + tpl);
        ScriptedDesktop desktop;
        NoBuildHost host;
        Looks::remember(Looks::StartFolder);
        const QString built = CvBuilder(desktop, host, start, data).templatePath();
        Looks::remember(QString());
        QCOMPARE(built, (owner == "another" ? installed : start) + tpl);
        QCOMPARE(HelpLauncher(desktop, start, data).pathOf(HelpContentsPage), (own ? start : installed) + help);
    }

    // ---- one rule names every file made from a CV ----
    void outputNames_data()
    {
        QTest::addColumn<QString>("cv");
        QTest::addColumn<QString>("stem"); // the name without its new extension
        QTest::newRow("extension changed") << "/home/u/CVs/my cv.rsq" << "my cv";
        QTest::newRow("upper-case extension") << "/cv/Sample.RSQ" << "Sample";
        QTest::newRow("only the last extension") << "/cv/a.b.txt" << "a.b";
        QTest::newRow("trailing dot") << "/cv/name." << "name";
        QTest::newRow("no extension") << "/home/a/cv" << "cv";
        QTest::newRow("dot in a folder is no extension") << "/home/u/old.cvs/cv" << "cv";
        QTest::newRow("hidden file") << "/home/u/.rsq" << "";
        QTest::newRow("hidden file with an extension") << "/home/u/.cv.rsq" << ".cv";
        QTest::newRow("parent folder name cannot climb") << "/a/.." << ".";
    }
    void outputNames()
    {
        QFETCH(QString, cv);
        QFETCH(QString, stem);
        const QString folder = cv.left(cv.lastIndexOf('/') + 1);
        // Build CV: the bare name, written in the current folder.
        QCOMPARE(outputNameFor(cv), stem + ".htm");
        // The PDF, from the menu and the command line: beside the CV.
        QCOMPARE(pdfPathFor(cv), folder + stem + ".pdf");
        // The JSON Resume export's dialog offers the same name beside the CV.
        ScriptedDesktop desktop;
        desktop.dialogAnswers = {std::nullopt};
        FakeHost host(desktop.log);
        FileCommands files(desktop, host, dir->path());
        files.SaveFile_Dialog.FileName = cv;
        files.exportJsonResume();
        QCOMPARE(desktop.dialogsShown.size(), 1);
        QCOMPARE(desktop.dialogsShown.first().FileName, folder + stem + ".json");
        QCOMPARE(OutputName::besideCV(cv, ".json"), folder + stem + ".json");
    }
    void untitledOutputNames()
    {
        QCOMPARE(outputNameFor(QString()), QString("Untitled.htm"));
        QCOMPARE(OutputName::fileName(QString(), ".pdf"), QString("Untitled.pdf"));
        // The dialogs offer no name for an untitled CV.
        QCOMPARE(pdfPathFor(QString()), QString());
        ScriptedDesktop desktop;
        desktop.dialogAnswers = {std::nullopt};
        FakeHost host(desktop.log);
        FileCommands files(desktop, host, dir->path());
        files.exportJsonResume();
        QCOMPARE(desktop.dialogsShown.size(), 1);
        QCOMPARE(desktop.dialogsShown.first().FileName, QString());
    }

    // ---- the program's name comes before any path ----
    // A write in place (the output has a second hard link) keeps a safety copy in the user's data
    // folder while it runs: in the program's own folder there, where the next start looks.
    void everyCommandKeepsItsCopiesInTheProgramsDataFolder_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output");
        QTest::newRow("--export-json") << QStringList{"--export-json", FIXTURES_DIR "/cvfile/example.rsq"} << "out.json";
        QTest::newRow("--import-json") << QStringList{"--import-json", FIXTURES_DIR "/jsonresume/example.json"}
                                       << "out.rsq";
    }
    void everyCommandKeepsItsCopiesInTheProgramsDataFolder()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QVERIFY(writeBytes(path(output), "old"));
        QCOMPARE(::link(QFile::encodeName(path(output)).constData(), QFile::encodeName(path("link")).constData()), 0);
        const Run run = program(args << path(output));
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(readBytes(path("link")) != "old"); // written in place
        QVERIFY(QFileInfo(path("data/Resmora/unfinished")).isDir());
        QVERIFY(!QFileInfo::exists(path("data/unfinished")));
        QCOMPARE(QDir(path("data/Resmora/unfinished")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // ---- the tests' own settings ----
    // Every test runs in Qt's test mode (support/testmode.cpp), so the settings a user keeps never
    // reach a test; and each test process has settings of its own, so that suites run side by
    // side never see each other's choices.
    void testsRunInQtsTestMode()
    {
        QVERIFY(QStandardPaths::isTestModeEnabled());
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY2(config.contains("/.qttest/"), qPrintable(config));
        const QString settings = QSettings("Resmora", "Resmora").fileName();
        QVERIFY2(settings.startsWith(QDir::tempPath() + "/resmora-test-settings-"), qPrintable(settings));
        QVERIFY2(!settings.startsWith(QDir::homePath() + "/.config/"), qPrintable(settings));
    }
};

QTEST_GUILESS_MAIN(TestDoors)
#include "tst_doors.moc"
