// The command line: read as a table without any application window; the program itself run with
// help, version and wrong options where no display exists, and with the start folder options.
#include "shell/commandline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Makes the enum known to Qt's meta-type system, so that a data table can hold it as a column. It
// has to stand at file scope, ahead of the first addColumn that uses it.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // The rows leave out the program name, which parse() puts in front. Expected paths are
    // resolved against the folder /home/ann that parse() passes in.
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("desktopStart");
        QTest::addColumn<QString>("textHas");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << A::Window << "" << false << "";
        QTest::newRow("relative file") << QStringList{"cv.RSQ"} << A::Window << "/home/ann/cv.RSQ" << false << "";
        // The path is tidied as well as made absolute: cvs/../cvs/my cv.rsq becomes
        // /home/ann/cvs/my cv.rsq, and the space stays inside the one argument.
        QTest::newRow("file in a subfolder") << QStringList{"cvs/../cvs/my cv.rsq"} << A::Window
                                             << "/home/ann/cvs/my cv.rsq" << false << "";
        QTest::newRow("absolute file") << QStringList{"/tmp/x/cv.rsq"} << A::Window << "/tmp/x/cv.rsq" << false << "";
        // After -- a leading dash no longer marks an option, so --cv.rsq is taken as a file name
        // where it would otherwise be an unknown option.
        QTest::newRow("file after --") << QStringList{"--", "--cv.rsq"} << A::Window << "/home/ann/--cv.rsq" << false
                                       << "";
        QTest::newRow("menu start with file") << QStringList{"--desktop-start", "/d/cv.rsq"} << A::Window
                                              << "/d/cv.rsq" << true << "";
        QTest::newRow("menu start alone") << QStringList{"--desktop-start"} << A::Window << "" << true << "";
        // The parser must know which of Qt's options take a value. Here offscreen belongs to
        // -platform, while -style=fusion carries its own value and --reverse has none, which
        // leaves cv.rsq as the one file.
        QTest::newRow("Qt's options pass") << QStringList{"-platform", "offscreen", "-style=fusion", "--reverse",
                                                          "cv.rsq"}
                                           << A::Window << "/home/ann/cv.rsq" << false << "";
        QTest::newRow("--help") << QStringList{"--help"} << A::Help << "" << false << "Usage: resmora [options] [FILE]";
        // Help wins over a file given before it, and the file is then not reported.
        QTest::newRow("-h with a file") << QStringList{"cv.rsq", "-h"} << A::Help << "" << false << "--desktop-start";
        // RESMORA_VERSION is joined to its neighbours by the preprocessor, so it must be defined
        // as a string literal.
        QTest::newRow("--version") << QStringList{"--version"} << A::Version << "" << false
                                   << "Resmora " RESMORA_VERSION "\n";
        QTest::newRow("-v") << QStringList{"-v"} << A::Version << "" << false << "Resmora " RESMORA_VERSION;
        QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << A::Error << "" << false
                                             << "resmora: Unknown option 'frobnicate'.";
        // An unknown option with one dash is not an error yet, unlike --frobnicate above. Qt may
        // know it, so the decision waits for refusedByQt().
        QTest::newRow("unknown single-dash option, left to Qt") << QStringList{"-x", "cv.rsq"} << A::Window
                                                                << "/home/ann/cv.rsq" << false << "";
        QTest::newRow("-help") << QStringList{"-help"} << A::Help << "" << false << "Usage: resmora [options] [FILE]";
        QTest::newRow("-version") << QStringList{"-version"} << A::Version << "" << false
                                  << "Resmora " RESMORA_VERSION "\n";
        QTest::newRow("-desktop-start") << QStringList{"-desktop-start"} << A::Window << "" << true << "";
        // If -visual or -im were not known to take a value, 0x21 or ibus would count as a file and
        // cv.rsq would be one file too many.
        QTest::newRow("Qt's platform options pass")
            << QStringList{"-qmljsdebugger=port:1234,block", "-visual", "0x21", "-im", "ibus", "-sync", "cv.rsq"}
            << A::Window << "/home/ann/cv.rsq" << false << "";
        // A dashed name ending in .RSQ or .rsq is refused at once and not left to Qt like -x,
        // because it is more likely a file than an option. The message gives both ways to open it.
        QTest::newRow("file name starting with '-'")
            << QStringList{"-x.RSQ"} << A::Error << "" << false
            << "resmora: '-x.RSQ' is not an option Resmora knows. Options start with '-'; to open a file whose name "
               "starts with '-', give it as ./-x.RSQ or after --, as in: resmora -- -x.RSQ. Try 'resmora --help'.";
        QTest::newRow("'-' file after a file") << QStringList{"cv.rsq", "-my cv.rsq"} << A::Error << "" << false
                                               << "'-my cv.rsq' is not an option";
        // The ./ keeps the argument from starting with a dash and is then tidied away, giving
        // /home/ann/-x.RSQ.
        QTest::newRow("'-' file given as ./") << QStringList{"./-x.RSQ"} << A::Window << "/home/ann/-x.RSQ" << false
                                               << "";
        QTest::newRow("two files") << QStringList{"a.rsq", "b.rsq"} << A::Error << "" << false << "Only one FILE";
        // An empty name is an error of its own; joined to the folder it would name /home/ann
        // itself.
        QTest::newRow("empty file name") << QStringList{""} << A::Error << "" << false << "empty";
        // The missing value is no error at this stage: the parse still asks for a window, with no
        // file and no text.
        QTest::newRow("Qt's option without its value") << QStringList{"-platform"} << A::Window << "" << false << "";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, file);
        QFETCH(bool, desktopStart);
        QFETCH(QString, textHas);
        // The folder is passed in, so the results do not depend on where the test is run.
        const CommandLine c = parseCommandLine(QStringList{"/usr/bin/resmora"} + args, "/home/ann");
        QCOMPARE(c.action, action);
        QCOMPARE(c.file, file);
        QCOMPARE(c.desktopStart, desktopStart);
        // Every string contains the empty string, so a row with an empty textHas checks nothing
        // here. For Window rows the comparison at the end requires the text to be empty.
        QVERIFY2(c.text.contains(textHas), qPrintable(c.text));
        if (action == CommandLine::Action::Error)
            QVERIFY2(!c.text.contains('\n'), "an error is one line");
        if (action == CommandLine::Action::Window)
            QCOMPARE(c.text, QString());
    }

    // Single-dash options that are neither ours nor documented by Qt go to the application object;
    // those it leaves in its arguments are refused.
    void refusedByQt_data()
    {
        // The column args is what our parser sees, and afterQt stands for the list the application
        // object leaves behind, program name included. No application object has to be created
        // with these options.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("afterQt");
        QTest::addColumn<QString>("error");
        QTest::newRow("Qt took it") << QStringList{"-foo", "cv.rsq"} << QStringList{"resmora", "cv.rsq"} << "";
        QTest::newRow("Qt left it") << QStringList{"-foo", "cv.rsq"} << QStringList{"resmora", "-foo", "cv.rsq"}
                                    << "resmora: Unknown option '-foo'. Try 'resmora --help'.";
        // Several leftovers share one message, with the plural "options", and an option keeps its
        // value in it: '-bar=1'.
        QTest::newRow("two left") << QStringList{"-foo", "-bar=1"} << QStringList{"resmora", "-foo", "-bar=1"}
                                  << "resmora: Unknown options '-foo', '-bar=1'. Try 'resmora --help'.";
        // Options that Qt documents are not reported even when they are still in the list; only
        // those the parse did not know can be refused.
        QTest::newRow("documented, left") << QStringList{"-visual", "0x21", "-reverse"}
                                          << QStringList{"resmora", "-visual", "0x21", "-reverse"} << "";
        // Behind -- the same -foo is a file name, so finding it in the list is no reason to refuse
        // it.
        QTest::newRow("after --") << QStringList{"--", "-foo"} << QStringList{"resmora", "--", "-foo"} << "";
    }
    void refusedByQt()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, afterQt);
        QFETCH(QString, error);
        const CommandLine c = parseCommandLine(QStringList{"resmora"} + args, "/home/ann");
        QCOMPARE(c.action, CommandLine::Action::Window);
        // The leading :: is needed: inside this class the plain name finds the test function
        // without parameters, which hides the free function.
        QCOMPARE(::refusedByQt(c, afterQt), error);
    }

    void jsonCommands_data()
    {
        using A = CommandLine::Action;
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("textHas");
        // An empty output stands for standard output.
        QTest::newRow("export to standard output") << QStringList{"--export-json", "cv.RSQ"} << A::ExportJson
                                                   << "/home/ann/cv.RSQ" << "" << "";
        // The output is resolved against the folder like the input: ../out.json from /home/ann is
        // /home/out.json.
        QTest::newRow("export to a file") << QStringList{"--export-json", "cv.RSQ", "../out.json"} << A::ExportJson
                                          << "/home/ann/cv.RSQ" << "/home/out.json" << "";
        // The CV belongs to the option and the remaining name is the output, so their order on the
        // command line does not matter.
        QTest::newRow("export, option last") << QStringList{"out.json", "--export-json=/d/cv.rsq"} << A::ExportJson
                                             << "/d/cv.rsq" << "/home/ann/out.json" << "";
        // The roles follow the direction of the copy: for import the option's value is the JSON
        // read, and the loose name is the CV written.
        QTest::newRow("import") << QStringList{"--import-json", "in.json", "/d/cv.rsq"} << A::ImportJson
                                << "/home/ann/in.json" << "/d/cv.rsq" << "";
        QTest::newRow("export without its CV file") << QStringList{"--export-json"} << A::Error << "" << ""
                                                    << "Missing value after '--export-json'.";
        QTest::newRow("export with two outputs") << QStringList{"--export-json", "a.rsq", "b.json", "c.json"}
                                                 << A::Error << "" << "" << "--export-json CV.RSQ [OUT.json]";
        // Unlike export, import has no default output, so a single name is not enough.
        QTest::newRow("import without its CV file") << QStringList{"--import-json", "in.json"} << A::Error << ""
                                                    << "" << "--import-json IN.json OUT.RSQ";
        // The extra x supplies an output name, so the clash of the two options is what is left to
        // complain about.
        QTest::newRow("both") << QStringList{"--import-json", "in.json", "--export-json", "cv.rsq", "x"}
                              << A::Error << "" << "" << "cannot be given together";
        QTest::newRow("empty name") << QStringList{"--import-json", "", "x.rsq"} << A::Error << "" << ""
                                    << "empty";
    }
    void jsonCommands()
    {
        QFETCH(QStringList, args);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, textHas);
        const CommandLine c = parseCommandLine(QStringList{"/usr/bin/resmora"} + args, "/home/ann");
        QCOMPARE(c.action, action);
        QCOMPARE(c.input, input);
        QCOMPARE(c.output, output);
        // The JSON commands report their names in input and output, and file stays empty so that
        // it cannot be taken for a CV to open in a window.
        QCOMPARE(c.file, QString());
        QVERIFY2(c.text.contains(textHas), qPrintable(c.text));
    }

    // The program itself, with no display and no platform chosen: nothing may need a window.
    void runsWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: resmora [options] [FILE]\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Resmora " RESMORA_VERSION "\n" << "";
        // The exit status tells the two kinds of failure apart: 2 for a wrong command line, 1 for
        // a command that was understood but failed.
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "cv.rsq"} << 2 << ""
                                        << "resmora: Unknown option 'frobnicate'. Try 'resmora --help'.\n";
        QTest::newRow("-help") << QStringList{"-help"} << 0 << "Usage: resmora [options] [FILE]\n" << "";
        QTest::newRow("-version") << QStringList{"-version"} << 0 << "Resmora " RESMORA_VERSION "\n" << "";
        // Qt sees it first, on the offscreen platform, and leaves it.
        QTest::newRow("single-dash option Qt does not know")
            << QStringList{"-platform", "offscreen", "-frobnicate"} << 2 << ""
            << "resmora: Unknown option '-frobnicate'. Try 'resmora --help'.\n";
        QTest::newRow("--export-json to standard output")
            << QStringList{"--export-json", FIXTURES_DIR "/cvfile/example.rsq"} << 0 << "{\n" << "";
        // The empty err is not compared in this row: for status 1 the test checks the form of the
        // message instead.
        QTest::newRow("--export-json of a missing file")
            << QStringList{"--export-json", "/nonexistent/cv.rsq"} << 1 << "" << "";
    }
    void runsWithoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run that sets it to offscreen would otherwise hide that
        // the program needs a display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        // Where Qt starts, it would otherwise note the missing runtime folder on standard error.
        QTemporaryDir runtime;
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        p.setProcessEnvironment(env);
        p.start(RESMORA_EXE, args);
        // This is also false when the program could not be started at all, so the checks below
        // have a finished process to look at.
        QVERIFY(p.waitForFinished(20000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), status);
        const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
        // On success out is just the beginning of the output, as the help and the JSON are long.
        // On failure it is compared whole, so an empty out means that nothing may be printed.
        if (status == 0)
            QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        else
            QCOMPARE(stdOut, out);
        // The reason for a failed command can vary in wording, so what is required is the
        // program's name in front and exactly one line.
        if (status == 1)
            QVERIFY2(stdErr.startsWith("resmora: ") && stdErr.count('\n') == 1, qPrintable(stdErr));
        else
            QCOMPARE(stdErr, err);
    }

    // Output that does not reach standard output is a failure, told on standard error.
    void outputToAFullDeviceFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("--version") << QStringList{"--version"};
        QTest::newRow("--export-json") << QStringList{"--export-json", FIXTURES_DIR "/cvfile/example.rsq"};
    }
    void outputToAFullDeviceFails()
    {
        QFETCH(QStringList, args);
        // Linux provides this device, on which each write fails as if the disk were full. Systems
        // without it skip the test.
        if (!QFileInfo::exists("/dev/full"))
            QSKIP("no /dev/full");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        p.setProcessEnvironment(env);
        // Has to be set before start(). Short output such as the version may sit in a buffer, so
        // the error can show up as late as the flush, and the program has to notice it there.
        p.setStandardOutputFile("/dev/full");
        p.start(RESMORA_EXE, args);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
        // Standard error is still a pipe to the test, so the message gets through although
        // standard output is broken.
        QVERIFY2(stdErr.startsWith("resmora: cannot write"), qPrintable(stdErr));
    }

    // The program's start folder: the current folder from a terminal, the per-user folder with
    // --desktop-start; a FILE then moves the current folder to its own, as a confirmed Open does.
    // Seen from outside as the running program's current folder.
    void startFolder_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("finalCwd"); // relative to HOME
        QTest::addColumn<bool>("userFolderMade");
        QTest::newRow("terminal, relative file") << QStringList{"cvs/cv.rsq"} << "cvs" << false;
        QTest::newRow("menu") << QStringList{"--desktop-start"} << "Documents/Resmora" << true;
        // The @ stands for the temporary home folder, whose path is not known until the test runs.
        // The per-user folder is made although the file then moves the program on to cvs.
        QTest::newRow("menu with file") << QStringList{"--desktop-start", "@/cvs/cv.rsq"} << "cvs" << true;
    }
    void startFolder()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, finalCwd);
        QFETCH(bool, userFolderMade);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("cvs"));
        QVERIFY(QFile::copy(FIXTURES_DIR "/cvfile/example.rsq", home.filePath("cvs/cv.rsq")));
        // QFETCH made a local copy of the row's list, so it can be changed in place.
        for (QString &arg : args)
            arg.replace('@', home.path());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        // Qt looks up the Documents folder in the user's configuration, so that has to move along
        // with HOME, or the tester's own setting could send the program to a real folder.
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        // The relative cvs/cv.rsq of the first row is found from here.
        p.setWorkingDirectory(home.path());
        p.start(RESMORA_EXE, args);
        QVERIFY(p.waitForStarted());
        // On Linux this link points to the current folder of the running process, which lets the
        // test see it without help from the program.
        const QString cwdLink = QStringLiteral("/proc/%1/cwd").arg(p.processId());
        const QString expected = home.filePath(finalCwd);
        // The program stays open with its window, so the test polls for the folder and does not
        // wait for an exit.
        const bool arrived = QTest::qWaitFor([&] { return QFileInfo(cwdLink).symLinkTarget() == expected; }, 20000);
        // Read before the kill, because the link vanishes with the process.
        const QString seen = QFileInfo(cwdLink).symLinkTarget();
        // The process is stopped before the checks: a failed check returns at once and would leave
        // it running while its home folder is being removed.
        p.kill();
        p.waitForFinished();
        QVERIFY2(arrived, qPrintable(seen));
        // In the row with both the menu start and a file the current folder has already moved on,
        // so the per-user folder needs this check of its own.
        QCOMPARE(QFileInfo(home.filePath("Documents/Resmora")).isDir(), userFolderMade);
    }

    // The files Resmora uses are listed once: --help shows each under "Files:" (the manual page's
    // FILES is written from it), and README.md and the help's Contents page name every path, so
    // the three cannot drift apart unnoticed.
    void filesNamedEverywhere_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        for (const ProgramFile &file : programFiles())
            QTest::newRow(file.path) << QString::fromUtf8(file.path) << QString::fromUtf8(file.text);
    }
    void filesNamedEverywhere()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        const QString help = parseCommandLine({"resmora", "--help"}, "/").text;
        const QString files = help.mid(help.indexOf("\nFiles:\n"));
        QVERIFY2(files.size() > 8, qPrintable(help));
        // The path must start an entry and end at a space or line end, so a longer path that
        // begins the same way does not count.
        QVERIFY2(files.contains("\n  " + path + ' ') || files.contains("\n  " + path + '\n'), qPrintable(files));
        // The help wraps long descriptions. simplified() turns each line break and its indent back
        // into one space, so the text can be found whole.
        QVERIFY(files.simplified().contains(text));
        // The limit of 80 characters applies to the whole help text and not just to the files.
        for (const QString &line : help.split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));

        // A file that cannot be read gives an empty string, which the check below turns into a
        // failure.
        const auto read = [](const QString &name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QString readme = read(DATA_DIR "/../README.md");
        QString contents = read(DATA_DIR "/Help/Contents.htm");
        QVERIFY(!readme.isEmpty() && !contents.isEmpty());
        // &amp; is replaced last. Done first, it would turn &amp;lt; into &lt;, and the next step
        // would wrongly make that a < sign.
        contents.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        // One entry may list several paths separated by a comma and a space. Each is looked for by
        // itself, in README.md between backticks.
        for (const QString &part : path.split(", ")) {
            QVERIFY2(readme.contains('`' + part + '`'), qPrintable("README.md does not name " + part));
            QVERIFY2(contents.contains(part), qPrintable("Contents.htm does not name " + part));
        }
    }

    // The help's Looks section, its files table and --help's "Files:" name every look installed,
    // by its file name, and the Looks section says what each output uses before a look is chosen.
    void looksNamedInHelp()
    {
        const QStringList looks = QDir(DATA_DIR "/looks").entryList({"*.htm"}, QDir::Files, QDir::Name);
        // Without a minimum, an empty or misplaced folder would let the loop below pass with
        // nothing checked.
        QVERIFY(looks.size() >= 3);
        const QString help = parseCommandLine({"resmora", "--help"}, "/").text;
        // The entry is cut out from its own path up to the one starting with <prefix>/lib, so this
        // relies on the two standing in that order in the help.
        QString filesEntry = help.mid(help.indexOf("\n  <prefix>/share/resmora/looks"));
        filesEntry = filesEntry.left(filesEntry.indexOf("\n  <prefix>/lib")).simplified();
        QFile f(DATA_DIR "/Help/Contents.htm");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString contents = QString::fromUtf8(f.readAll());
        const qsizetype from = contents.indexOf("<h3 id=\"looks\">");
        QVERIFY(from > 0);
        // The search for the next h2 starts at the section itself, so a look named elsewhere on
        // the page does not count.
        const QString section = contents.mid(from, contents.indexOf("<h2", from) - from);
        // This searches the raw HTML, so the angle brackets of <prefix> are written as entities
        // here, unlike in the --help text above.
        const qsizetype row = contents.indexOf("<tr><th>&lt;prefix&gt;/share/resmora/looks</th>");
        QVERIFY(row > 0);
        const QString tableRow = contents.mid(row, contents.indexOf("</tr>", row) - row);
        for (const QString &look : looks) {
            QVERIFY2(filesEntry.contains(look), qPrintable("--help does not name " + look + ": " + filesEntry));
            QVERIFY2(section.contains(look), qPrintable("the help's Looks section does not name " + look));
            QVERIFY2(tableRow.contains(look), qPrintable("the help's files table does not name " + look));
        }
        // No look is said to be the described template any more.
        QVERIFY(!filesEntry.contains("Classic is the template"));
        QVERIFY(!section.contains("The template RSQTemplate.htm that comes with the program"));
        // These are the ways to produce output that the section must cover, the command line
        // option included.
        for (const char *output : {"<b>Build CV</b>", "Export PDF", "Print", "--export-pdf"})
            QVERIFY2(section.contains(output), output);
    }
};

// Creates a QCoreApplication, so the tests themselves run without a display; the program they
// start is a separate process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
