#pragma once
// The help and example pages, opened in the browser from the Help menu and the bottom toolbar.
#include "desktop/datafiles.h"
#include "desktop/desktop.h"
#include "kinds/cv/cvfields.h"

#include <QString>
#include <array>
#include <optional>

// The pages that can be the active one: the start screen and the six sections in wizard order.
enum class HelpPage { Start, Profile, Personal, Education, Experience, Interests, References };
constexpr int HelpPageCount = 7;

constexpr HelpPage helpPageOf(Section section) { return HelpPage(static_cast<int>(section) + 1); }

struct HelpPageFiles {
    HelpPage page;
    const char *pageClass;
    const char *cvHelp;   // opened by "CV Help"
    const char *examples; // opened by "Examples"
};
// In the order in which the toolbar buttons test the pages. Paths are relative to StartDir.
extern const std::array<HelpPageFiles, HelpPageCount> HelpPageTable;

constexpr const char *HelpContentsPage = "/Help/Contents.htm";  // Help > "&Help?"
constexpr const char *HelpExamplesPage = "/Help/CV Examples.htm"; // Help > "&Examples..."

// The message of the error that a failed open raises, or an empty text for a result that is
// success (above 32) or that has no message of its own.
QString helpOpenFailureMessage(OpenResult result);

// Opens the page in the browser; a recognised failure is raised as EResmoraError.
void ShowHelpFile(Desktop &desktop, const QString &path);

class HelpLauncher {
public:
    // The pages are looked for in startDir first, then in the data folders.
    HelpLauncher(Desktop &desktop, QString startDir, QStringList dataFolders = {});

    QString pathOf(const char *page) const;

    void Item_HelpClick();
    void Examples_itemClick();
    // With no active page nothing opens.
    void CVHelp_buttonClick(std::optional<HelpPage> active);
    void Example_buttonClick(std::optional<HelpPage> active);

private:
    void openFor(std::optional<HelpPage> active, const char *HelpPageFiles::*column);

    Desktop &m_desktop;
    DataFiles m_files;
};
