#pragma once
// What every run reads before its window can be shown and that needs no window: the code page's
// conversion tables, the installed fonts and dictionaries, and the desktop's session bus. A thread
// of its own reads them while the application object and the main window are made, so that the
// window's first measure of a text, and its menu bar's question to the session bus, find them read
// instead of waiting for all of it.
#include <condition_variable>
#include <mutex>
#include <thread>

class WarmUp {
public:
    // Starts at once with the system's font configuration, which needs no application object.
    WarmUp();
    // Waits for the thread.
    ~WarmUp();
    WarmUp(const WarmUp &) = delete;
    WarmUp &operator=(const WarmUp &) = delete;

    // The application object and its font exist: the thread goes on to Qt's font database, and a
    // second one connects to the session bus.
    void applicationReady();
    // Waits for the thread; it then no longer touches the application. Call before the
    // application object goes.
    void finish();

private:
    enum class State { Waiting, Ready, Finished };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Waiting;
    std::thread m_thread;
    std::thread m_busThread;
};
