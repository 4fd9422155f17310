#pragma once
// When the backup is written besides the page changes: after a pause in typing, and when the run
// is ended by something other than the user's own close (SIGTERM, SIGHUP, the end of the desktop
// session). People stay on one page for a long time; what they typed there must survive a kill.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

class BackupTiming : public QObject {
    Q_OBJECT
public:
    // The backup follows this long after the last keystroke...
    static constexpr int PauseMs = 2000;
    // ...and comes at the latest this long after the first change that waits for it, so that
    // typing without a pause is kept too: a run ended at any moment loses at most what was typed
    // in this last span. A backup of a CV at the bounds costs a few milliseconds of processor
    // time and the wait for the disk, so one keystroke in this span may show that much later.
    static constexpr int LongestWaitMs = 3000;

    // backup writes the backup when there are changes it does not hold yet, and throws when it
    // cannot. A page change tells the user of such a failure; a pause or a signal cannot, and
    // the next keystroke tries again.
    explicit BackupTiming(std::function<void()> backup, QObject *parent = nullptr);
    ~BackupTiming() override;

    // Other delays than the usual ones (for the tests).
    void setDelays(int pauseMs, int longestWaitMs)
    {
        m_pauseMs = pauseMs;
        m_longestWaitMs = longestWaitMs;
    }

    // A field changed. Runs on every keystroke, so it does no more than restart the timer: the
    // backup's bytes are made only when it fires.
    void changed();
    // The backup was just written another way (a page change): the pause waits for nothing.
    void cancel();
    // Whether a backup waits for its pause.
    bool pending() const { return m_timer.isActive(); }
    // Writes the backup now, if there is anything to write. False when it failed.
    bool backupNow();
    // The run ends with the user's decision (saved, given up): nothing more is written, also not
    // when the program then quits or is ended by a signal.
    void finish();
    bool finished() const { return m_finished; }

    // SIGTERM and SIGHUP (unless ignored when the program started, as under nohup) write the
    // backup, then end the program as the signal would have, so that the next start offers the
    // work. The handler only writes to a pipe; the backup is written from the event loop. One
    // object of the process watches; destroying it gives the signals their old handling back.
    void watchEndSignals();

private:
    void endSignal();

    std::function<void()> m_backup;
    QTimer m_timer;
    // Since the first change that waits for the timer.
    QElapsedTimer m_waiting;
    int m_pauseMs = PauseMs;
    int m_longestWaitMs = LongestWaitMs;
    bool m_finished = false;
    bool m_busy = false;
    QSocketNotifier *m_signals = nullptr;
};
