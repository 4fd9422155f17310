// The display goes away under the program while the user types: a real X server (Xvfb) is killed
// just after xdotool has typed into the program's window, well before the pause that writes the
// backup. The program writes the backup on its way out, and the next start offers all of it.
// Where Xvfb or xdotool is not installed the test says so and is skipped.
#include "commands/filecommands.h"
#include "filecommandshost.h"
#include "scripteddesktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// Runs xdotool on the display; its standard output, trimmed, or nothing when it failed.
std::optional<QByteArray> xdotool(const QString &display, const QStringList &args, int timeoutMs = 20000)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput().trimmed();
}

} // namespace

class TestDisplayLoss : public QObject {
    Q_OBJECT

private slots:
    void theBackupIsWrittenWhenTheXServerDies_data()
    {
        QTest::addColumn<QString>("how"); // how the X server ends
        QTest::newRow("killed") << "SIGKILL";
        QTest::newRow("terminated") << "SIGTERM";
    }
    void theBackupIsWrittenWhenTheXServerDies()
    {
        QFETCH(QString, how);
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            QSKIP("Xvfb is not installed (Debian package xvfb)");
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed (Debian package xdotool)");

        // A display of its own: Xvfb picks a free number and tells it on standard output.
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        QVERIFY(xvfb.waitForStarted());
        const auto stopX = qScopeGuard([&] {
            if (xvfb.state() != QProcess::NotRunning) {
                xvfb.kill();
                xvfb.waitForFinished();
            }
        });
        QDeadlineTimer deadline(20000);
        while (!xvfb.canReadLine() && !deadline.hasExpired() && xvfb.state() == QProcess::Running)
            xvfb.waitForReadyRead(100);
        QVERIFY2(xvfb.canReadLine(), "Xvfb did not start");
        const QString display = ':' + QString::fromLatin1(xvfb.readLine().trimmed());

        QTemporaryDir start, home;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(start.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(RESMORA_EXE), {});
        QVERIFY(program.waitForStarted());
        const auto stopProgram = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });

        // The window, given the keyboard; Return presses the start screen's focused button, and
        // the profile's first field takes the text.
        const std::optional<QByteArray> found = xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Resmora"});
        QVERIFY2(found && !found->isEmpty(), "the window did not show");
        const QString window = QString::fromLatin1(found->split('\n').first());
        QVERIFY(xdotool(display, {"windowfocus", "--sync", window}));
        QTest::qWait(300);
        QVERIFY(xdotool(display, {"key", "--clearmodifiers", "Return"}));
        QTest::qWait(300);
        const QString typed = QStringLiteral("To lead a small team");
        QVERIFY(xdotool(display, {"type", "--delay", "40", typed}));
        // Long enough for the keys to arrive, far shorter than the pause after typing.
        QTest::qWait(300);
        QVERIFY2(!QFileInfo::exists(start.filePath("~RSQBackup.RSQ")), "the backup came before the display's loss");

        QCOMPARE(::kill(pid_t(xvfb.processId()), how == "SIGKILL" ? SIGKILL : SIGTERM), 0);
        QVERIFY(xvfb.waitForFinished(10000));
        QVERIFY2(program.waitForFinished(20000), "the program did not end with its display");
        // It ends as Qt ends it without a display.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);

        // The next start offers everything typed.
        ScriptedDesktop desktop;
        desktop.cwd = start.path();
        desktop.answers << mrYes;
        FakeHost host(desktop.log);
        FileCommands files(desktop, host, start.path());
        files.offerRecovery();
        QCOMPARE(desktop.log.filter("box confirmation recovery ").size(), 1);
        QCOMPARE(host.doc.lines(FieldId::Objective_memo), QStringList{typed});
        QCOMPARE(host.doc.CVState, csModified);
    }
};

QTEST_GUILESS_MAIN(TestDisplayLoss)
#include "tst_displayloss.moc"
