// What a run keeps when it ends without the user's close: the program itself (typingcopy, which
// starts as main() does and types as a user) is killed, or ended by SIGTERM or SIGHUP as a log-out,
// a shutdown or a closed terminal ends it, while the user types on one page. The next start offers
// the text typed up to the pause before the end.
#include "commands/backuptiming.h"
#include "commands/filecommands.h"
#include "filecommandshost.h"
#include "scripteddesktop.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const QString Backup = QStringLiteral("~RSQBackup.RSQ");

// The backup follows a pause in typing: a short one here instead of the program's own, so that
// the tests wait less. Waiting PastPause lets it come, with a second to spare on a busy machine;
// an end at once comes within the pause.
constexpr int Pause = 500;
constexpr int PastPause = Pause + 1000;
const QString WaitPastPause = QStringLiteral("wait=%1").arg(PastPause);

struct Run {
    std::unique_ptr<QProcess> process;
    QTemporaryDir home;
};

// Starts the program in startDir with the steps and returns once it has played them; null when
// it did not get there in time. Settings go to a home of its own.
std::unique_ptr<QProcess> startProgram(const QString &startDir, const QString &home, const QStringList &steps)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(startDir);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(TYPINGCOPY), QStringList{QStringLiteral("pause=%1").arg(Pause)} + steps);
    if (!p->waitForStarted())
        return nullptr;
    const QDeadlineTimer deadline(30000);
    while (p->state() == QProcess::Running && !p->canReadLine() && !deadline.hasExpired())
        p->waitForReadyRead(100);
    if (!p->canReadLine() || p->readLine() != "ready\n")
        return nullptr;
    return p;
}

// The next start in the folder: the work it offers, recovered into a document.
struct NextStart {
    explicit NextStart(const QString &startDir)
    {
        desktop.cwd = startDir;
        desktop.answers << mrYes;
        files = std::make_unique<FileCommands>(desktop, host, startDir);
        files->offerRecovery();
    }
    ScriptedDesktop desktop;
    FakeHost host{desktop.log};
    std::unique_ptr<FileCommands> files;

    bool offered() const
    {
        for (const QString &line : desktop.log)
            if (line.startsWith(QLatin1String("box confirmation recovery ")))
                return true;
        return false;
    }
};

} // namespace

class TestEndOfRun : public QObject {
    Q_OBJECT

private slots:

    void theNextStartOffersWhatWasTyped_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("waitMs"); // after the steps, before the end
        QTest::addColumn<int>("signal"); // how the run ends: SIGKILL, SIGTERM, SIGHUP, or 0 for its own exit
        QTest::addColumn<QString>("offered"); // the Objective memo offered back; empty: nothing offered
        QTest::newRow("killed after the pause") << QStringList{"type=To lead a team"} << PastPause << SIGKILL
                                                << "To lead a team";
        QTest::newRow("killed while typing on after a pause")
            << QStringList{"type=To lead", WaitPastPause, "type= a team"} << 0 << SIGKILL << "To lead";
        QTest::newRow("typing on after a pause, killed after the next")
            << QStringList{"type=To lead", WaitPastPause, "type= a team"} << PastPause << SIGKILL << "To lead a team";
        QTest::newRow("killed at once, nothing backed up yet") << QStringList{"type=To lead a team"} << 0 << SIGKILL
                                                               << "";
        QTest::newRow("typed, a page change, killed at once")
            << QStringList{"type=To lead", "next"} << 0 << SIGKILL << "To lead";
        QTest::newRow("SIGTERM at once") << QStringList{"type=To lead a team"} << 0 << SIGTERM << "To lead a team";
        QTest::newRow("SIGHUP at once") << QStringList{"type=To lead a team"} << 0 << SIGHUP << "To lead a team";
        QTest::newRow("SIGTERM after a pause, more typed")
            << QStringList{"type=To lead", WaitPastPause, "type= a team"} << 0 << SIGTERM << "To lead a team";
        QTest::newRow("closed with No while a backup waited for its pause")
            << QStringList{"type=To lead", WaitPastPause, "type= a team", "close-no"} << 0 << 0 << "";
        QTest::newRow("loop ended without the close step") << QStringList{"type=To lead a team", "exit"} << 0 << 0
                                                            << "To lead a team";
    }
    void theNextStartOffersWhatWasTyped()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, waitMs);
        QFETCH(int, signal);
        QFETCH(QString, offered);
        QTemporaryDir dir, home;
        const std::unique_ptr<QProcess> run = startProgram(dir.path(), home.path(), steps);
        QVERIFY(run);
        if (signal) {
            QTest::qWait(waitMs);
            QCOMPARE(run->state(), QProcess::Running);
            QCOMPARE(::kill(pid_t(run->processId()), signal), 0);
            QVERIFY(run->waitForFinished(20000));
            // It ends as the signal ends a program, so that whoever sent it sees that.
            QCOMPARE(run->exitStatus(), QProcess::CrashExit);
            QCOMPARE(run->exitCode(), signal);
        } else {
            QVERIFY(run->waitForFinished(20000));
            QCOMPARE(run->exitStatus(), QProcess::NormalExit);
            QCOMPARE(run->exitCode(), 0);
        }

        NextStart next(dir.path());
        QCOMPARE(next.offered(), !offered.isEmpty());
        QCOMPARE(next.host.doc.lines(FieldId::Objective_memo), offered.isEmpty() ? QStringList() : QStringList{offered});
        if (!offered.isEmpty()) {
            QCOMPARE(next.host.doc.CVState, csModified);
            // The backup is a CV file as every backup is: the document's bytes, nothing more.
            QCOMPARE(readBytes(dir.filePath(Backup)), fileImage(next.host.doc));
        }
    }

    // Typing on without a pause for longer than the longest wait: a kill at any moment loses at
    // most about the last 3 s of it. The program tells each key it typed; the next start must
    // offer at least every key told more than the longest wait (and a margin for the write and
    // a loaded machine) before the kill.
    void steadyTypingIsBackedUpAtMostAboutThreeSecondsBehind()
    {
        QTemporaryDir dir, home;
        QString text;
        for (int i = 0; text.size() < 160; ++i)
            text += QStringLiteral("word%1 ").arg(i);
        const std::unique_ptr<QProcess> run = startProgram(dir.path(), home.path(), {"steady=" + text});
        QVERIFY(run);
        QElapsedTimer clock;
        clock.start();
        QList<std::pair<qint64, int>> told; // when, how many keys typed
        while (clock.elapsed() < 6500) {
            run->waitForReadyRead(20);
            while (run->canReadLine()) {
                const QByteArray line = run->readLine().trimmed();
                if (line.startsWith("typed "))
                    told.append({clock.elapsed(), line.mid(6).toInt()});
            }
        }
        QCOMPARE(::kill(pid_t(run->processId()), SIGKILL), 0);
        const qint64 killedAt = clock.elapsed();
        QVERIFY(run->waitForFinished(20000));
        QVERIFY(!told.isEmpty());
        int kept = 0; // keys told before killedAt - 3 s - the margin
        for (const auto &[when, keys] : told)
            if (when <= killedAt - BackupTiming::LongestWaitMs - 700)
                kept = keys;
        // Still typing when it was killed, long after the first backup was due.
        QVERIFY2(told.last().second < text.size(), "the typing ended before the kill");
        QVERIFY2(kept >= 20, qPrintable(QString::number(kept)));

        NextStart next(dir.path());
        QVERIFY(next.offered());
        // The memo's lines wrap at spaces, each keeping the space it broke at.
        const QString offered = next.host.doc.lines(FieldId::Objective_memo).join(QString());
        QVERIFY2(text.startsWith(offered), qPrintable(offered));
        QVERIFY2(offered.size() >= kept, qPrintable(QStringLiteral("%1 of %2 keys told 3.7 s before the kill, %3 at it")
                                                        .arg(offered.size())
                                                        .arg(kept)
                                                        .arg(told.last().second)));
    }
};

QTEST_GUILESS_MAIN(TestEndOfRun)
#include "tst_endofrun.moc"
