#include "shell/startup.h"

#include "shell/aboutdialog.h"
#include "shell/application.h"
#include "shell/displayloss.h"
#include "shell/warmup.h"
#include "desktop/datafiles.h"
#include "shell/mainscreen.h"
#include "desktop/qtdesktop.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "spelling/spellingfields.h"

#include "document/codec.h"
#include "pictures/builticons.h"
#include "pictures/pictures.h"

#include <QAbstractEventDispatcher>
#include <QScopeGuard>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

TMain_screen *Main_screen = nullptr;
TStart_unit *Start_unit = nullptr;
TAbout_dialog *About_dialog = nullptr;
const SectionPageName<TProfile_unit> Profile_unit;
const SectionPageName<TPersonal_unit> Personal_unit;
const SectionPageName<TEducation_unit> Education_unit;
const SectionPageName<TExperience_unit> Experience_unit;
const SectionPageName<TInterests_unit> Interests_unit;
const SectionPageName<TReferences_unit> References_unit;

SectionPage *sectionPageNamed(Section section)
{
    return Main_screen ? Main_screen->section(section) : nullptr;
}

void createWindows(Desktop &desktop)
{
    useBuiltIcons(&builtWindowIcon);
    // Before any field exists, so that a screen reader already listening meets every field with
    // its spelling marks.
    installSpellingAccessibility();
    Main_screen = new TMain_screen(desktop);
    Start_unit = new TStart_unit(*Main_screen, Main_screen->pageArea());
    Main_screen->addPage(Start_unit);
    About_dialog = new TAbout_dialog(Main_screen);
    Main_screen->setAboutDialog(About_dialog);
}

void destroyWindows()
{
    delete About_dialog;
    delete Main_screen;
    About_dialog = nullptr;
    Main_screen = nullptr;
    Start_unit = nullptr;
}

void offerRecovery()
{
    runHandler([] { Main_screen->fileCommands().offerUnfinishedWrites(); });
    runHandler([] { Main_screen->fileCommands().offerRecovery(); });
}

int runResmora(int argc, char **argv, const CommandLine &commandLine, bool quitWhenIdle)
{
    WarmUp warmUp;
    Application app(argc, argv);
    warmUp.applicationReady();
    // Before the application goes, so declared after it.
    const auto warmUpDone = qScopeGuard([&warmUp] { warmUp.finish(); });
    // Qt has taken out of the arguments the options its platform knows; any other is refused.
    const QString refused = refusedByQt(commandLine, QCoreApplication::arguments());
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refused));
        return 2;
    }
    // Every file the program reads or writes is in this code page; a Qt without it would lose text.
    if (!Win1252::available()) {
        const QString text = QStringLiteral("Resmora cannot start: this Qt cannot convert text to and from "
                                            "Windows-1252. Install a Qt built with ICU (Debian's libqt6core6 is).");
        std::fprintf(stderr, "resmora: %s\n", qPrintable(text));
        QMessageBox::critical(nullptr, QStringLiteral("Resmora"), text);
        return 1;
    }
    // The desktop matches the windows to the installed desktop entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(RESMORA_APP_ID));
    // Before the main window takes StartDir. Where the folder cannot be made, the current one stays.
    if (commandLine.desktopStart)
        enterUserStartFolder();
    QtDesktop desktop;
    setErrorDesktop(&desktop);
    createWindows(desktop);
    // A log-out, a shutdown or a closed terminal ends the run with SIGTERM or SIGHUP: the work
    // typed since the last backup goes to the backup first.
    Main_screen->backupTiming().watchEndSignals();
    // So does the display's loss (the X server gone), which ends the program without a signal.
    watchDisplayLoss([] { Main_screen->backupTiming().backupNow(); });
    desktop.setOwner(Main_screen);
    Main_screen->show();
    offerRecovery();
    if (!commandLine.file.isEmpty()) {
        // From the loop, so that an error box has the shown window as its owner.
        QTimer::singleShot(0, Main_screen, [file = commandLine.file] {
            runHandler([&] { Main_screen->fileCommands().OpenStartFile(file); });
        });
    }
    if (quitWhenIdle) {
        // Ends the loop at the first moment the queue has become empty after the window was shown.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
                         [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
    const int result = app.exec();
    unwatchDisplayLoss();
    destroyWindows();
    setErrorDesktop(nullptr);
    return result;
}
