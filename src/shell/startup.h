#pragma once
// Program start: the one sequence that main() and the start-up benchmark both run.
#include "shell/commandline.h"
#include "kinds/cv/cvfields.h"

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
class SectionPage;

// The single instance of each window, reached under its form name.
extern TMain_screen *Main_screen;
extern TStart_unit *Start_unit;
extern TAbout_dialog *About_dialog;

// The section's page, made now if need be; null without a main window.
SectionPage *sectionPageNamed(Section section);

// A section page reached under its form name. The main window makes the page the first time it is
// asked for (TMain_screen::section); there is none without a main window.
template <typename Page>
class SectionPageName {
public:
    Page *get() const { return static_cast<Page *>(sectionPageNamed(Page::PageSection)); }
    Page *operator->() const { return get(); }
    operator Page *() const { return get(); }
};

extern const SectionPageName<TProfile_unit> Profile_unit;
extern const SectionPageName<TPersonal_unit> Personal_unit;
extern const SectionPageName<TEducation_unit> Education_unit;
extern const SectionPageName<TExperience_unit> Experience_unit;
extern const SectionPageName<TInterests_unit> Interests_unit;
extern const SectionPageName<TReferences_unit> References_unit;

// Creates the windows shown at start in their order: the main window, the start screen, and the
// hidden About dialog. The section pages follow when first needed. An application object must
// exist.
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
