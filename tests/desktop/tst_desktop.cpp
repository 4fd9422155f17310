/*
 * Checks the desktop helpers without a GUI application, so real windows never open. The table
 * tests pass plain values to browsingLack and errorBoxText and compare what comes back. The other
 * tests hand over a ScriptedDesktop: its dialogAnswers are filled beforehand in place of a user,
 * and its cwd and log are read afterwards. runHandler takes no desktop argument, so the one it
 * reports to has to be registered with setErrorDesktop first and withdrawn before it is destroyed.
 */
#include "desktop/browsers.h"
#include "desktop/desktop.h"
#include "scripteddesktop.h"

#include <QtTest>

#include <stdexcept>

// addColumn and QFETCH carry values through the meta-type system, so the enum must be declared
// before a table can hold it.
Q_DECLARE_METATYPE(BrowsingLack)

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    // What is missing to show a page, from the programs on PATH, $BROWSER and the desktop's default.
    void browsingLack_data()
    {
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QString>("browserVariable");
        QTest::addColumn<QString>("htmlDefault");
        QTest::addColumn<BrowsingLack>("lack");
        const QString none;
        QTest::newRow("nothing installed") << QStringList{} << none << none << BrowsingLack::Opener;
        // The opener is missing even though a browser is on PATH: a browser alone does not satisfy
        // the probe.
        QTest::newRow("a browser but no opener") << QStringList{"firefox"} << none << none << BrowsingLack::Opener;
        QTest::newRow("xdg-open alone") << QStringList{"xdg-open"} << none << none << BrowsingLack::Browser;
        QTest::newRow("Debian's alternative") << QStringList{"xdg-open", "x-www-browser"} << none << none
                                              << BrowsingLack::Nothing;
        QTest::newRow("a text browser") << QStringList{"xdg-open", "lynx"} << none << none << BrowsingLack::Nothing;
        QTest::newRow("$BROWSER") << QStringList{"xdg-open"} << "/opt/b/browser" << none << BrowsingLack::Nothing;
        // No browser is on PATH here; a default handler for HTML is enough by itself.
        QTest::newRow("a Flatpak default") << QStringList{"xdg-open"} << none << "org.mozilla.firefox.desktop"
                                           << BrowsingLack::Nothing;
        // xdg-open is absent from this PATH, so kde-open5 has to count as an opener too.
        QTest::newRow("KDE's opener") << QStringList{"kde-open5", "konqueror"} << none << none << BrowsingLack::Nothing;
    }
    void browsingLack()
    {
        QFETCH(QStringList, onPath);
        QFETCH(QString, browserVariable);
        QFETCH(QString, htmlDefault);
        QFETCH(BrowsingLack, lack);
        BrowsingProbe probe;
        // A null string means "not found". The lambdas hold the fetched values by reference, which
        // works because those locals outlive the probe.
        probe.findExecutable = [&](const QString &name) { return onPath.contains(name) ? "/usr/bin/" + name : QString(); };
        probe.browserVariable = browserVariable;
        probe.defaultHtmlHandler = [&] { return htmlDefault; };
        // The leading :: picks the free function; without it the name would resolve to this slot,
        // which takes no argument.
        QCOMPARE(::browsingLack(probe), lack);
    }

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Windows is out of memory" << "Windows is out of memory.";
        QTest::newRow("leading blank kept") << " Try closing some other programs" << " Try closing some other programs.";
        QTest::newRow("digit") << "Error 42" << "Error 42.";
        QTest::newRow("full stop") << "Try reinstalling RSQ Zodidur." << "Try reinstalling RSQ Zodidur.";
        QTest::newRow("exclamation") << "Can Not Find Template File!" << "Can Not Find Template File!";
        QTest::newRow("bracket") << "Failed (disk full)" << "Failed (disk full)";
        // The rows from here on fix the boundary at the full stop's own character code, 46. A last
        // character with a lower code, such as "-" (45), is left alone, while "/" (47) and above,
        // even "?" (63), get a full stop.
        QTest::newRow("comma sorts before") << "a," << "a,";
        QTest::newRow("hyphen sorts before") << "a-" << "a-";
        QTest::newRow("slash sorts after") << "a/" << "a/.";
        QTest::newRow("question mark") << "Why?" << "Why?.";
        // With no last character to look at, nothing is appended.
        QTest::newRow("empty") << "" << "";
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorBoxText(message), shown);
    }

    void anErrorEscapingAHandlerIsShownAndTheProgramGoesOn()
    {
        ScriptedDesktop d;
        setErrorDesktop(&d);
        bool after = false;
        runHandler([] { throw EResmoraError(" Windows is out of memory. Try closing some other programs"); });
        // An exception type from the standard library must be caught as well, not just the
        // program's own. Its "!" sorts before the full stop, so the text is shown unchanged.
        runHandler([] { throw std::runtime_error("disk full!"); });
        runHandler([&] { after = true; });
        // Withdrawn before the checks: a failing QVERIFY returns at once, and the registered
        // pointer would then outlive d.
        setErrorDesktop(nullptr);
        QVERIFY(after);
        QCOMPARE(d.log, QStringList({"error  Windows is out of memory. Try closing some other programs.",
                                     "error disk full!"}));
    }

    void confirmedDialogMovesCurrentDirectory()
    {
        ScriptedDesktop d;
        d.cwd = "/start";
        d.dialogAnswers << std::optional<QString>("/home/user/cvs/my cv.rsq");
        FileDialog dlg;
        dlg.kind = FileDialog::Save;
        QVERIFY(executeFileDialog(d, dlg));
        QCOMPARE(dlg.FileName, QString("/home/user/cvs/my cv.rsq"));
        // The new directory is the chosen file's folder, without the file name.
        QCOMPARE(d.cwd, QString("/home/user/cvs"));
    }

    void cancelledDialogKeepsNameAndDirectory()
    {
        ScriptedDesktop d;
        d.cwd = "/start";
        // An empty optional plays the part of Cancel.
        d.dialogAnswers << std::nullopt;
        FileDialog dlg;
        dlg.FileName = "/a/b.rsq";
        QVERIFY(!executeFileDialog(d, dlg));
        QCOMPARE(dlg.FileName, QString("/a/b.rsq"));
        QCOMPARE(d.cwd, QString("/start"));
        // The kind was not set, so "open" is the default. The name already in FileName is what the
        // dialog was given.
        QCOMPARE(d.log, QStringList{"dialog open /a/b.rsq"});
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
