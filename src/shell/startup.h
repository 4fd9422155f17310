#pragma once
// Program start: the one sequence that main() and the start-up benchmark both run.
#include "shell/commandline.h"

class Desktop;
class TAbout_dialog;
class TMain_screen;
class TProfile_unit;
class TPersonal_unit;
class TEducation_unit;
class TExperience_unit;
class TInterests_unit;
class TReferences_unit;
class TStart_unit;

// The single instance of each window, reached under its form name.
extern TMain_screen *Main_screen;
extern TProfile_unit *Profile_unit;
extern TPersonal_unit *Personal_unit;
extern TEducation_unit *Education_unit;
extern TExperience_unit *Experience_unit;
extern TInterests_unit *Interests_unit;
extern TReferences_unit *References_unit;
extern TStart_unit *Start_unit;
extern TAbout_dialog *About_dialog;

// Creates the nine windows in their order: the main window, the six section pages, the start
// screen, and the hidden About dialog. An application object must exist.
void createWindows(Desktop &desktop);
// Destroys them again (the About dialog has no parent).
void destroyWindows();

// Offers the unsaved work that runs which ended without the user's decision left in the start
// folder; run once the main window is shown.
void offerRecovery();

// Everything main() does for a command line that asks for the window: the application, the start
// folder, the windows, the shown main window, the file named on the command line, the message
// loop. With quitWhenIdle the loop ends at the first idle moment after the window is shown.
int runResmora(int argc, char **argv, const CommandLine &commandLine = {}, bool quitWhenIdle = false);
