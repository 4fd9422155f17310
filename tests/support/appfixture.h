#pragma once
// Starts the whole program's windows for a widget test, on a scripted desktop, and ends them again.
#include "scripteddesktop.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QWidget;
class WizardPage;

struct AppFixture {
    QTemporaryDir startDir;
    ScriptedDesktop desktop;
    QStringList pageEvents; // "+Profile_unit" activation, "-Profile_unit" deactivation, in order

    // Creates the windows with startDir as the current directory, shows and activates the main window.
    void start();
    void stop();
};

// Types text into the focused widget as a user would.
void typeText(QWidget *w, const QString &text);

// Lets the event queue run empty and wait, so that the idle handler runs as it does between a
// user's actions. (QTest::qWait never lets the queue block, so no idle moment comes.)
void idle();
