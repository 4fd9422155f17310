// A copy of the file commands in a process of its own, so that a test can end a run the way a
// crash, a power cut or a logout ends it.
//
//   backupcopy <start folder> <step>...
//
// Steps, in order:
//   type=<text>   the Objective memo is given the text, as typing does
//   backup        a page change: BackupCV
//   save=<path>   Save CV; its dialog, if it asks, confirms the path
//   wait=<ms>     the copy sleeps that long (a later write then has a later time)
//   stall         every later write stops half way through its first block, printing "writing",
//                 and waits there to be killed
//   new           New CV; its question, if it asks, is answered No
//   close=yes|no  the close step with that answer; the process then ends as the program does
//   end           the process ends without the close step (the desktop session went away)
// Unless a step ended it, the copy then prints "ready" and waits to be killed.
#include "filecommandshost.h"
#include "scripteddesktop.h"

#include <QCoreApplication>

#include "safewrite/filewriter.h"

#include <cstdio>

#include <unistd.h>

namespace {
// A write that a crash ends half way: the test kills the copy while it waits here.
void stallMidWrite()
{
    std::printf("writing\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: backupcopy <start folder> <step>...\n");
        return 2;
    }
    ScriptedDesktop desktop;
    desktop.cwd = args.first();
    FakeHost host(desktop.log);
    FileCommands files(desktop, host, args.first());
    for (const QString &step : args.mid(1)) {
        const QString value = step.section(QLatin1Char('='), 1);
        if (step.startsWith(QLatin1String("type="))) {
            host.doc.setText(FieldId::Objective_memo, value);
        } else if (step.startsWith(QLatin1String("wait="))) {
            ::usleep(useconds_t(value.toInt()) * 1000);
        } else if (step == QLatin1String("stall")) {
            setMidWriteHook(stallMidWrite);
        } else if (step == QLatin1String("backup")) {
            files.BackupCV();
        } else if (step.startsWith(QLatin1String("save="))) {
            desktop.dialogAnswers = {value};
            files.Item_SaveCVClick();
        } else if (step == QLatin1String("new")) {
            desktop.answers = {mrNo};
            files.Item_NewCVClick();
        } else if (step.startsWith(QLatin1String("close="))) {
            desktop.answers = {value == QLatin1String("yes") ? mrYes : mrNo};
            return files.FormClose() ? 0 : 1;
        } else if (step == QLatin1String("end")) {
            return 0;
        } else {
            std::fprintf(stderr, "unknown step %s\n", qPrintable(step));
            return 2;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Killed here, so that no destructor and no close step runs. Should the test go away instead,
    // its end of the pipe closes and the copy ends too.
    while (std::getchar() != EOF) {
    }
    return 3;
}
