// When the backup is written besides the page changes: the pause after typing, its longest wait,
// the user's decision that ends it, and the signal handling it gives back.
#include "commands/backuptiming.h"

#include <QElapsedTimer>
#include <QtTest>

#include <csignal>
#include <stdexcept>

class TestBackupTiming : public QObject {
    Q_OBJECT

private slots:
    void writtenOnceAfterThePause()
    {
        int backups = 0;
        BackupTiming timing([&] { ++backups; });
        timing.setDelays(300, 5000);
        for (int i = 0; i < 5; ++i) {
            timing.changed();
            QTest::qWait(50);
        }
        QCOMPARE(backups, 0);
        QVERIFY(timing.pending());
        QTRY_COMPARE(backups, 1);
        QVERIFY(!timing.pending());
        QTest::qWait(400);
        QCOMPARE(backups, 1);
    }

    // Typing without a pause is backed up too, at the longest wait.
    void typingWithoutAPauseWaitsNoLongerThanTheLongestWait()
    {
        int backups = 0;
        QElapsedTimer clock;
        qint64 firstAt = -1;
        BackupTiming timing([&] {
            if (++backups == 1)
                firstAt = clock.elapsed();
        });
        timing.setDelays(600, 1000);
        clock.start();
        while (clock.elapsed() < 1700) {
            timing.changed();
            QTest::qWait(40);
        }
        QVERIFY(backups >= 1);
        QVERIFY2(firstAt >= 1000 && firstAt < 1600, qPrintable(QString::number(firstAt)));
    }

    void aPageChangeCancelsThePause()
    {
        int backups = 0;
        BackupTiming timing([&] { ++backups; });
        timing.setDelays(200, 5000);
        timing.changed();
        timing.cancel();
        QTest::qWait(400);
        QCOMPARE(backups, 0);
    }

    // Once the user has decided (saved, given up, closed), neither the pause, nor a quit, nor a
    // signal writes the backup again.
    void nothingAfterTheUsersDecision()
    {
        int backups = 0;
        BackupTiming timing([&] { ++backups; });
        timing.setDelays(100, 5000);
        timing.changed();
        timing.finish();
        QTest::qWait(300);
        timing.changed();
        QTest::qWait(300);
        QVERIFY(timing.backupNow());
        QCOMPARE(backups, 0);
    }

    // A backup that cannot be written tells nothing here and is tried again after the next
    // keystroke; a backup that runs the loop (a box) is not started again from within.
    void failuresAndBoxes()
    {
        int attempts = 0;
        bool fail = true;
        BackupTiming *self = nullptr;
        BackupTiming timing([&] {
            ++attempts;
            QVERIFY(self->backupNow()); // as the timer firing while a box is up
            if (fail)
                throw std::runtime_error("read-only folder");
        });
        self = &timing;
        timing.setDelays(100, 5000);
        QVERIFY(!timing.backupNow());
        QCOMPARE(attempts, 1);
        fail = false;
        timing.changed();
        QTRY_COMPARE(attempts, 2);
    }

    // SIGTERM and SIGHUP are handled while the watch lasts, and handled as before once it ends; a
    // signal ignored at the start (nohup) stays ignored.
    void theSignalsAreGivenBack()
    {
        const auto handlerOf = [](int sig) {
            struct sigaction now {};
            ::sigaction(sig, nullptr, &now);
            return now.sa_handler;
        };
        const auto before = handlerOf(SIGTERM);
        const auto oldHup = ::signal(SIGHUP, SIG_IGN);
        {
            BackupTiming timing([] {});
            timing.watchEndSignals();
            QVERIFY(handlerOf(SIGTERM) != before);
            QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        }
        QVERIFY(handlerOf(SIGTERM) == before);
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        ::signal(SIGHUP, SIG_DFL);
        {
            BackupTiming timing([] {});
            timing.watchEndSignals();
            QVERIFY(handlerOf(SIGHUP) != SIG_DFL);
        }
        QVERIFY(handlerOf(SIGHUP) == SIG_DFL);
        ::signal(SIGHUP, oldHup);
    }
};

QTEST_GUILESS_MAIN(TestBackupTiming)
#include "tst_backuptiming.moc"
