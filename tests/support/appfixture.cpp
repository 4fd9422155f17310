/*
 * Brings the program's windows up for a widget test and takes them down again, with helpers that
 * type and wait as a user does. start() resets the folder, the desktop and the event list, so
 * nothing carries over from an earlier run. The desktop's address is lent out until stop()
 * withdraws it, so the fixture must stay in place that long.
 */
#include "appfixture.h"

#include "document/cvdocument.h"
#include "shell/mainscreen.h"
#include "widgets/wizardpage.h"
#include "spelling/spelling.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

void AppFixture::start()
{
    // Every test starts in an empty start-up folder.
    QDir dir(startDir.path());
    dir.removeRecursively();
    QFile::remove(startDir.path());
    dir.mkpath(startDir.path());
    // Without a dictionary unless the suite gives one: no mark or menu item then depends on when
    // the dictionary would have been read.
    if (!Spelling::hasInstance())
        Spelling::setInstance(std::make_unique<Spelling>(QStringList(), QString(), false));
    // A fresh object drops old log lines and unused answers; cwd is set afterwards because this
    // empties it.
    desktop = ScriptedDesktop();
    desktop.cwd = startDir.path();
    setErrorDesktop(&desktop);
    createWindows(desktop);
    QObject::connect(Main_screen, &TMain_screen::pageEvent, Main_screen, [this](WizardPage *page, bool activation) {
        pageEvents << (activation ? QStringLiteral("+") : QStringLiteral("-")) + page->objectName();
    });
    Main_screen->show();
    QApplication::setActiveWindow(Main_screen);
    if (!QTest::qWaitForWindowActive(Main_screen))
        qWarning("The main window did not become active");
    QApplication::processEvents();
    // Page events caused by showing the window are dropped, so a test reads those that follow
    // start().
    pageEvents.clear();
}

void AppFixture::stop()
{
    destroyWindows();
    // Comes after the windows are gone, so an error shown while they close still has a desktop.
    setErrorDesktop(nullptr);
}

void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClicks(w, QString(c));
    }
}

void idle()
{
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}
