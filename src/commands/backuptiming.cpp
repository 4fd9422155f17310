#include "commands/backuptiming.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGHUP};
constexpr int EndSignalCount = int(std::size(EndSignals));

// The self-pipe: the signal handler writes the signal's number, the event loop reads it.
int endPipe[2] = {-1, -1};
struct sigaction oldActions[EndSignalCount];
bool watched[EndSignalCount] = {};

extern "C" void onEndSignal(int sig)
{
    // Only async-signal-safe calls here.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(endPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

BackupTiming::BackupTiming(std::function<void()> backup, QObject *parent)
    : QObject(parent), m_backup(std::move(backup))
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, which would cut the pause short after a keystroke.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { backupNow(); });
    // The desktop session ends, or something quits the loop without the main window's close step.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { backupNow(); });
}

BackupTiming::~BackupTiming()
{
    if (!m_signals)
        return;
    for (int i = 0; i < EndSignalCount; ++i) {
        if (watched[i])
            ::sigaction(EndSignals[i], &oldActions[i], nullptr);
        watched[i] = false;
    }
    delete m_signals;
    ::close(endPipe[0]);
    ::close(endPipe[1]);
    endPipe[0] = endPipe[1] = -1;
}

void BackupTiming::changed()
{
    if (m_finished)
        return;
    if (!m_timer.isActive())
        m_waiting.start();
    const qint64 left = m_longestWaitMs - m_waiting.elapsed();
    m_timer.start(int(std::clamp<qint64>(left, 0, m_pauseMs)));
}

void BackupTiming::cancel()
{
    m_timer.stop();
}

bool BackupTiming::backupNow()
{
    m_timer.stop();
    // A box the backup shows runs the loop, and the loop must not start the backup again.
    if (m_finished || m_busy)
        return true;
    m_busy = true;
    bool ok = true;
    try {
        m_backup();
    } catch (...) {
        ok = false;
    }
    m_busy = false;
    return ok;
}

void BackupTiming::finish()
{
    m_finished = true;
    m_timer.stop();
}

void BackupTiming::watchEndSignals()
{
    if (m_signals || endPipe[0] >= 0)
        return;
    if (::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        endPipe[0] = endPipe[1] = -1;
        return;
    }
    m_signals = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, this);
    connect(m_signals, &QSocketNotifier::activated, this, &BackupTiming::endSignal);
    for (int i = 0; i < EndSignalCount; ++i) {
        struct sigaction old {};
        if (::sigaction(EndSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(EndSignals[i], &action, &oldActions[i]) == 0)
            watched[i] = true;
    }
}

void BackupTiming::endSignal()
{
    unsigned char byte = 0;
    if (::read(endPipe[0], &byte, 1) != 1)
        return;
    const int sig = byte;
    // A second signal while the backup is written ends the program at once.
    ::signal(sig, SIG_DFL);
    backupNow();
    // The run ends as the signal would have ended it: whoever sent it sees that, and the marks of
    // unsaved work stay for the next start.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}
