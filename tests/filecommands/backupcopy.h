#pragma once
// The copy of the file commands in a process of its own (backupcopy.cpp), for the tests that end
// a run as a crash ends it.
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <memory>

// Starts a copy in startDir through the steps and returns it once it waits to be killed or has
// ended by itself; null when it did not start or did not get there in time.
inline std::unique_ptr<QProcess> startCopy(const QString &startDir, const QStringList &steps)
{
    auto copy = std::make_unique<QProcess>();
    copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy->start(QStringLiteral(BACKUPCOPY), QStringList(startDir) + steps);
    if (!copy->waitForStarted())
        return nullptr;
    const QDeadlineTimer deadline(10000);
    while (copy->state() == QProcess::Running && !copy->canReadLine() && !deadline.hasExpired())
        copy->waitForReadyRead(100);
    if (copy->state() == QProcess::Running && !copy->canReadLine())
        return nullptr;
    return copy;
}

// Ends a waiting copy as a crash or a power cut does: at once, without a word.
inline bool killCopy(QProcess &copy)
{
    copy.kill();
    return copy.waitForFinished() && copy.exitStatus() == QProcess::CrashExit;
}

// One run of a copy that is killed after its steps, unless a step ended it; false when it did not
// go as planned.
inline bool runCopy(const QString &startDir, const QStringList &steps)
{
    const std::unique_ptr<QProcess> copy = startCopy(startDir, steps);
    if (!copy)
        return false;
    if (copy->state() == QProcess::Running)
        return killCopy(*copy);
    return copy->exitStatus() == QProcess::NormalExit && copy->exitCode() == 0;
}
