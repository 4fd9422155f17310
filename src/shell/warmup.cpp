#include "shell/warmup.h"

#include "document/codec.h"
#include "spelling/spelling.h"

#include <QApplication>
#include <QFontMetrics>

#ifdef RESMORA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef RESMORA_HAVE_DBUS
#include <QDBusConnection>
#endif

WarmUp::WarmUp()
    : m_thread([this] {
          // The code page's converter: opening it loads the conversion tables, which stay loaded
          // for every thread. The application checks for it first thing.
          Win1252::available();
#ifdef RESMORA_HAVE_FONTCONFIG
          // Reading the configuration files and the font caches is most of the time Qt takes to
          // know the fonts; fontconfig keeps them for the whole process, and Qt's own first call
          // then finds them read.
          FcInit();
#endif
          // The menus show which dictionaries are installed.
          Spelling::findInstalledDictionaries();
          std::unique_lock lock(m_mutex);
          m_changed.wait(lock, [this] { return m_state != State::Waiting; });
          if (m_state != State::Ready)
              return;
          lock.unlock();
          // Qt's font database, and the families the application font falls back to for the
          // common characters and for Latin text. These are kept for every thread; the font
          // database may be used from any thread.
          const QFontMetrics metrics(QApplication::font());
          metrics.height();
          metrics.horizontalAdvance(QStringLiteral("Resmora"));
      })
{
}

WarmUp::~WarmUp() { finish(); }

void WarmUp::applicationReady()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Waiting)
            m_state = State::Ready;
    }
    m_changed.notify_one();
#ifdef RESMORA_HAVE_DBUS
    // The menu bar asks the session bus whether the desktop shows menus of its own, and
    // accessibility reaches its own bus through it. The connection, shared by every thread, is
    // made on a second thread: it is mostly waiting for the bus's answers, while the first one
    // reads fonts.
    m_busThread = std::thread([] {
        QDBusConnection::sessionBus();
    });
#endif
}

void WarmUp::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Waiting)
            m_state = State::Finished;
    }
    m_changed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    if (m_busThread.joinable())
        m_busThread.join();
}
