#pragma once
// What the tests that run the web engine in their own process share: the engine started as the
// program starts it, the engine's page processes found to be stopped, and a template that keeps
// the engine busy for as long as a test needs.
#include "render/renderloader.h"
#include "desktop/settings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace EngineTest {

// Settings of the test's own, and the render plugin of the build loaded as the program loads it.
inline bool start(QString *error)
{
    resmoraSettings().clear();
    prepareEngineEnvironment(QGuiApplication::platformName());
    return loadRenderer(error, {RENDER_PLUGIN_DIR}) != nullptr;
}

// The engine's page processes started by this test. The engine's zygotes are its children; each
// page process is forked from a zygote, so it is a live descendant of this test below a child.
inline QList<pid_t> pageProcesses()
{
    struct Stat {
        pid_t parent = 0;
        bool live = false;
    };
    const auto statOf = [](pid_t pid) {
        Stat result;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return result;
        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after the last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) {
            result.parent = pid_t(fields.at(1).toInt());
            result.live = fields.at(0) != "Z" && fields.at(0) != "X";
        }
        return result;
    };
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        const Stat stat = statOf(pid);
        if (!stat.live || stat.parent == ::getpid())
            continue;
        for (pid_t up = stat.parent; up > 1; up = statOf(up).parent)
            if (up == ::getpid()) {
                found << pid;
                break;
            }
    }
    return found;
}

// Kills the page processes; how many there were.
inline int killPageProcesses()
{
    const QList<pid_t> pids = pageProcesses();
    for (pid_t pid : pids)
        ::kill(pid, SIGKILL);
    return int(pids.size());
}

// A template whose page never finishes loading: its script runs until the page process ends.
inline bool writeEndlessTemplate(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write("<html><head><script>for (;;) {}</script></head><body>CV</body></html>\n") > 0;
}

} // namespace EngineTest
