// The program as main() starts it (runResmora: the application, the windows, the signals, the
// message loop), with a user's steps played once the window shows, for the tests that end a run
// the way a crash, a log-out or a closed terminal ends it. Each argument is a step:
//   pause=MS    the backup follows a pause in typing of MS milliseconds instead of the usual one
//   type=TEXT   types TEXT into the Objective memo, key by key (the first one starts writing)
//   steady=TEXT types TEXT into the Objective memo one key every 50 ms, printing "typed N" after
//               the Nth, while the next steps go on
//   wait=MS     lets the program run on its own for MS milliseconds
//   next        presses Next (a page change)
//   close-no    closes the main window and answers No to its question, just after "ready"
//   exit        ends the message loop without the main window's close step, just after "ready"
// After the last step it prints "ready" on a line of its own and runs on until it is ended.
#include "widgets/glyphbutton.h"
#include "sections/sectionpage.h"
#include "shell/mainscreen.h"
#include "shell/startscreen.h"
#include "shell/startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

QStringList steps;

void tell(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QWidget *startWriting()
{
    if (Main_screen->activePage() == Start_unit)
        QTest::mouseClick(Start_unit->Start_writing_button, Qt::LeftButton);
    return Profile_unit->field(FieldId::Objective_memo);
}

// A typist who does not pause: one key at a time, at a steady pace, told as it goes.
void typeSteadily(const QString &text)
{
    auto *pace = new QTimer(qApp);
    auto typed = std::make_shared<int>(0);
    QObject::connect(pace, &QTimer::timeout, [pace, typed, text] {
        if (*typed == text.size()) {
            pace->stop();
            return;
        }
        QTest::keyClicks(startWriting(), QString(text.at((*typed)++)));
        std::printf("typed %d\n", *typed);
        std::fflush(stdout);
    });
    pace->start(50);
}

void playNext()
{
    if (steps.isEmpty()) {
        tell("ready");
        return;
    }
    const QString step = steps.takeFirst();
    if (step.startsWith(QLatin1String("wait="))) {
        QTimer::singleShot(step.mid(5).toInt(), playNext);
        return;
    }
    if (step.startsWith(QLatin1String("pause="))) {
        Main_screen->backupTiming().setDelays(step.mid(6).toInt(), BackupTiming::LongestWaitMs);
    } else if (step.startsWith(QLatin1String("type="))) {
        QWidget *memo = startWriting();
        for (QChar c : step.mid(5))
            QTest::keyClicks(memo, QString(c));
    } else if (step.startsWith(QLatin1String("steady="))) {
        typeSteadily(step.mid(7));
    } else if (step == QLatin1String("next")) {
        QTest::mouseClick(Profile_unit->Next_button, Qt::LeftButton);
    } else if (step == QLatin1String("close-no")) {
        // The question about unsaved changes is answered No as soon as it shows.
        auto *answer = new QTimer(qApp);
        QObject::connect(answer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::No)->click();
        });
        answer->start(20);
        QTimer::singleShot(0, [] { Main_screen->close(); });
    } else if (step == QLatin1String("exit")) {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    QTimer::singleShot(0, playNext);
}

// Runs when runResmora makes the application: the steps start once the loop runs.
void startSteps()
{
    QTimer::singleShot(0, playNext);
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        steps << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qAddPreRoutine(startSteps);
    int programArgc = 1;
    return runResmora(programArgc, argv);
}
