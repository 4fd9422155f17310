#include "shell/displayloss.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <cstdlib>

#if defined(RESMORA_HAVE_XCB) && QT_CONFIG(xcb)
#define RESMORA_WATCH_XCB 1
#include <xcb/xcb.h>
#endif

namespace {

// Messages come from every thread: what they read before the thread is checked is atomic, and the
// handler passed on stays valid after the watch ends.
struct Watch {
    std::function<void()> onLoss;
#ifdef RESMORA_WATCH_XCB
    xcb_connection_t *connection = nullptr;
#endif
    std::atomic<QtMessageHandler> previous = nullptr;
    std::atomic<bool> active = false;
    bool told = false;
};

Watch watch;
[[maybe_unused]] bool exitHookRegistered = false;

bool displayLost()
{
#ifdef RESMORA_WATCH_XCB
    return watch.connection && xcb_connection_has_error(watch.connection) != 0;
#else
    return false;
#endif
}

// Runs onLoss once, on the windows' thread, when the display is gone.
void tellIfLost()
{
    if (!watch.active || !QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread() || watch.told || !displayLost())
        return;
    watch.told = true;
    watch.onLoss();
}

[[maybe_unused]] void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Before the message goes on: a handler further down may end the program itself.
    tellIfLost();
    if (const QtMessageHandler previous = watch.previous)
        previous(type, context, message);
}

[[maybe_unused]] void atExit()
{
    tellIfLost();
}

} // namespace

void watchDisplayLoss(std::function<void()> onLoss)
{
    unwatchDisplayLoss();
#ifdef RESMORA_WATCH_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    watch.connection = x11 ? x11->connection() : nullptr;
    if (!watch.connection)
        return;
    watch.onLoss = std::move(onLoss);
    watch.told = false;
    watch.previous = qInstallMessageHandler(onMessage);
    watch.active = true;
    if (!exitHookRegistered)
        exitHookRegistered = std::atexit(atExit) == 0;
#else
    Q_UNUSED(onLoss);
#endif
}

void unwatchDisplayLoss()
{
    if (!watch.active)
        return;
    watch.active = false;
    qInstallMessageHandler(watch.previous);
    watch.onLoss = nullptr;
#ifdef RESMORA_WATCH_XCB
    watch.connection = nullptr;
#endif
}
