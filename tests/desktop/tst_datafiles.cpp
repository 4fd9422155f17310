// Where the template and the help pages are found, and the folder a start from the desktop menu
// works in.
#include "desktop/datafiles.h"
#include "testmode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}
// Runs a test with HOME and XDG_CONFIG_HOME of its own, read by Qt's real rules; puts them and the
// current folder back.
struct UserEnvironment {
    RealStandardPaths realPaths;
    QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    QString cwd = QDir::currentPath();
    UserEnvironment(const QString &newHome, const QString &newConfig)
    {
        qputenv("HOME", newHome.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", newConfig.toLocal8Bit());
    }
    ~UserEnvironment()
    {
        QDir::setCurrent(cwd);
        qputenv("HOME", home);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
};
} // namespace

class TestDataFiles : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString start() const { return root.filePath("start"); }
    QString installed() const { return root.filePath("prefix/share/resmora"); }
    QString staged() const { return root.filePath("build"); }

private slots:
    void init()
    {
        QDir(root.path()).removeRecursively();
        QDir().mkpath(start());
        QDir().mkpath(installed());
        QDir().mkpath(staged());
    }

    // Which folder answers: the start folder, the installed folder, the staging folder, or the
    // start folder again when none has the file.
    void lookup_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QStringList>("holders"); // of "start", "installed", "staged"
        QTest::addColumn<QString>("answer");
        for (const char *file : {"/RSQTemplate.htm", "/Help/CV Examples4.htm"}) {
            QTest::addRow("%s everywhere", file) << file << QStringList{"start", "installed", "staged"} << "start";
            QTest::addRow("%s start only", file) << file << QStringList{"start"} << "start";
            QTest::addRow("%s installed and staged", file) << file << QStringList{"installed", "staged"} << "installed";
            QTest::addRow("%s staged only", file) << file << QStringList{"staged"} << "staged";
            QTest::addRow("%s nowhere", file) << file << QStringList{} << "start";
        }
        // A folder in the file's place still counts as the start folder's, which then reports
        // the file that cannot be opened, as it always did.
        QTest::newRow("folder of that name in the start folder")
            << "/RSQTemplate.htm" << QStringList{"start/", "installed"} << "start";
    }
    void lookup()
    {
        QFETCH(QString, relative);
        QFETCH(QStringList, holders);
        QFETCH(QString, answer);
        const QHash<QString, QString> folders{{"start", start()}, {"installed", installed()}, {"staged", staged()}};
        for (const QString &holder : holders) {
            if (holder.endsWith('/'))
                QVERIFY(QDir().mkpath(folders[holder.chopped(1)] + relative));
            else
                QVERIFY(touch(folders[holder] + relative));
        }
        const DataFiles files(start(), {installed(), staged()});
        QCOMPARE(files.path(relative), folders[answer] + relative);
    }

    // In a shared start folder only the user's own (or root's) files count; another user's file,
    // Help folder or link is passed over for the installed file, or for none. Another user is
    // "nobody", which takes root to make.
    void anotherUsersFile_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("foreign"); // the step below the start folder that is another's
        QTest::addColumn<bool>("link");        // that step is a link to the user's own file
        QTest::addColumn<bool>("installedCopy");
        QTest::newRow("template") << "/RSQTemplate.htm" << "/RSQTemplate.htm" << false << true;
        QTest::newRow("template, none installed") << "/RSQTemplate.htm" << "/RSQTemplate.htm" << false << false;
        QTest::newRow("help page") << "/Help/Contents.htm" << "/Help/Contents.htm" << false << true;
        QTest::newRow("help folder") << "/Help/Contents.htm" << "/Help" << false << true;
        QTest::newRow("link to the user's own template") << "/RSQTemplate.htm" << "/RSQTemplate.htm" << true << true;
    }
    void anotherUsersFile()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        QFETCH(QString, relative);
        QFETCH(QString, foreign);
        QFETCH(bool, link);
        QFETCH(bool, installedCopy);
        const struct passwd *nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        QVERIFY(touch(start() + relative));
        if (installedCopy)
            QVERIFY(touch(installed() + relative));
        const DataFiles files(start(), {installed(), staged()});
        QCOMPARE(files.path(relative), start() + relative);
        const QByteArray step = QFile::encodeName(start() + foreign);
        if (link) {
            QVERIFY(touch(root.filePath("own.htm")));
            QVERIFY(QFile::remove(start() + foreign));
            QVERIFY(QFile::link(root.filePath("own.htm"), start() + foreign));
            QCOMPARE(files.path(relative), start() + relative); // the user's own link
        }
        QCOMPARE(::lchown(step.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        const QString answer = files.path(relative);
        QCOMPARE(answer, installed() + relative);
        QCOMPARE(QFileInfo::exists(answer), installedCopy);
        QVERIFY(!ownedDataFile(start(), relative));
    }

    // The user is told once in the run, naming the file passed over.
    void anotherUsersFileIsToldOnce()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        // Nothing in this process has asked for the notice before.
        QVERIFY(touch(start() + "/RSQTemplate.htm"));
        QCOMPARE(::chown(QFile::encodeName(start() + "/RSQTemplate.htm").constData(), ::getpwnam("nobody")->pw_uid,
                         gid_t(-1)),
                 0);
        const DataFiles files(start(), {installed()});
        files.path("/RSQTemplate.htm");
        files.path("/RSQTemplate.htm");
        const QString first = DataFiles::foreignNotice();
        QVERIFY2(first.contains("belongs to another user, so it was not used"), qPrintable(first));
        QVERIFY(DataFiles::foreignNotice().isEmpty());
        files.path("/RSQTemplate.htm");
        QVERIFY(DataFiles::foreignNotice().isEmpty());
    }

    void startFolderPathIsJoinedAsGiven()
    {
        // No separator is added or removed: the start folder's users always joined it so.
        QCOMPARE(DataFiles("/nowhere/").path("/Help/Contents.htm"), QString("/nowhere//Help/Contents.htm"));
    }

    void dataFoldersBesideTheProgram_data()
    {
        QTest::addColumn<QString>("exeDir");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("/usr") << "/usr/bin" << QStringList{"/usr/share/resmora", "/usr/bin"};
        QTest::newRow("home prefix") << "/home/ann/.local/bin" << QStringList{"/home/ann/.local/share/resmora", "/home/ann/.local/bin"};
        QTest::newRow("build tree") << "/src/resmora/build" << QStringList{"/src/resmora/share/resmora", "/src/resmora/build"};
    }
    void dataFoldersBesideTheProgram()
    {
        QFETCH(QString, exeDir);
        QFETCH(QStringList, folders);
        QCOMPARE(dataFoldersBeside(exeDir), folders);
    }

    void aMovedPrefixFindsItsData()
    {
        QVERIFY(touch(installed() + "/RSQTemplate.htm"));
        QVERIFY(QDir().mkpath(root.filePath("prefix/bin")));
        const DataFiles files(start(), dataFoldersBeside(root.filePath("prefix/bin")));
        QCOMPARE(files.path("/RSQTemplate.htm"), installed() + "/RSQTemplate.htm");
    }

    // The menu's start folder follows the user's documents folder as XDG names it.
    void userStartFolder_data()
    {
        QTest::addColumn<QByteArray>("userDirs"); // contents of user-dirs.dirs, or empty for none
        QTest::addColumn<QString>("documents");   // relative to HOME
        QTest::newRow("no user-dirs file") << QByteArray() << "Documents";
        QTest::newRow("renamed documents folder") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n") << "Dokumente";
    }
    void userStartFolder()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, documents);
        const QString home = root.filePath("home");
        QVERIFY(QDir().mkpath(home + "/.config"));
        if (!userDirs.isEmpty()) {
            QFile f(home + "/.config/user-dirs.dirs");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(userDirs);
        }
        QString folder, cwd;
        bool entered = false;
        {
            UserEnvironment user(home, home + "/.config");
            folder = ::userStartFolder();
            entered = enterUserStartFolder();
            cwd = QDir::currentPath();
        }
        const QString expected = home + "/" + documents + "/Resmora";
        QCOMPARE(folder, expected);
        QVERIFY(entered);
        QCOMPARE(cwd, expected);
        QVERIFY(QFileInfo(expected).isDir());
    }

    void userStartFolderThatCannotBeMadeLeavesTheCurrentFolder()
    {
        const QString home = root.filePath("home");
        QVERIFY(QDir().mkpath(home));
        // A file where the documents folder should be: nothing can be made inside it.
        QVERIFY(touch(home + "/Documents"));
        const QString before = QDir::currentPath();
        QString cwd;
        bool entered = true;
        {
            UserEnvironment user(home, root.filePath("noconfig"));
            entered = enterUserStartFolder();
            cwd = QDir::currentPath();
        }
        QVERIFY(!entered);
        QCOMPARE(cwd, before);
    }
};

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
