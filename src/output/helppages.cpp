/*
 * Turns a click on a help command into a page opened through the desktop. A handler names its page
 * directly or has it picked from a table by the active screen; HelpLauncher then resolves it to a
 * path, showing a warning on the way if there is one, and ShowHelpFile hands the path to the
 * desktop. The desktop's result ends either in silence or in an exception that carries the text
 * for the user.
 */
#include "output/helppages.h"

// Rows are found by their page value, not by index, so each page needs exactly one row: a second
// row for a page would open a second file. A row short of HelpPageCount still compiles, but the
// gap is zero-filled, which reads as HelpPage::Start with null paths.
const std::array<HelpPageFiles, HelpPageCount> HelpPageTable = {{
    {HelpPage::Start, "TStart_unit", "/Help/Contents.htm", "/Help/example.htm"},
    {HelpPage::Profile, "TProfile_unit", "/Help/CV Completion Help1.htm", "/Help/CV Examples1.htm"},
    {HelpPage::Personal, "TPersonal_unit", "/Help/CV Completion Help2.htm", "/Help/CV Examples2.htm"},
    {HelpPage::Education, "TEducation_unit", "/Help/CV Completion Help3.htm", "/Help/CV Examples3.htm"},
    {HelpPage::Experience, "TExperience_unit", "/Help/CV Completion Help4.htm", "/Help/CV Examples4.htm"},
    {HelpPage::Interests, "TInterests_unit", "/Help/CV Completion Help5.htm", "/Help/CV Examples5.htm"},
    {HelpPage::References, "TReferences_unit", "/Help/CV Completion Help6.htm", "/Help/CV Examples6.htm"},
}};

QString helpOpenFailureMessage(OpenResult result)
{
    switch (result) {
    case OpenResult::OutOfResources:
        return QStringLiteral(" Windows is out of memory. Try closing some other programs");
    case OpenResult::FileNotFound:
        return QStringLiteral("The specified help/example file was not found. Try reinstalling RSQ Zodidur.");
    case OpenResult::PathNotFound:
        return QStringLiteral("The specified help/example file path was not found. Try reinstalling RSQ Zodidur.");
    case OpenResult::AccessDenied:
        return QStringLiteral("The operating system denied access to the specified help/example file. Try "
                              "reinstalling RSQ Zodidur.");
    case OpenResult::OutOfMemory:
        return QStringLiteral("There was not enough memory to complete the operation. Try closing some other "
                              "programs.");
    case OpenResult::BadFormat:
        return QStringLiteral("The browsers .EXE file is invalid. Reinstall your Web browser.");
    case OpenResult::SharingViolation:
        return QStringLiteral("A sharing violation occurred. Please close all other programs and try again.");
    case OpenResult::AssociationIncomplete:
        return QStringLiteral("The help/example filename association is incomplete or invalid. Reinstall your Web "
                              "browser.");
    case OpenResult::NoAssociation:
        return QStringLiteral("There is no application associated with the \".htm\" filename extension. Please "
                              "install a web browser, such as Firefox or Chromium, and make it your default browser.");
    case OpenResult::NoOpener:
        return QStringLiteral("Help pages are shown in your web browser by the program xdg-open, which is not "
                              "installed. Please install the package xdg-utils (and a web browser, such as Firefox or "
                              "Chromium, if you have none).");
    case OpenResult::NoBrowser:
        return QStringLiteral("Help pages are shown in your web browser, but no web browser is installed. Please "
                              "install one, such as Firefox or Chromium.");
    case OpenResult::LibraryNotFound:
        return QStringLiteral("The specified dynamic-link library was not found. Reinstall your Web browser.");
    // Success lands here together with results that have no wording, so ShowHelpFile treats both
    // alike and raises nothing.
    default:
        return {};
    }
}

void ShowHelpFile(Desktop &desktop, const QString &path)
{
    const QString message = helpOpenFailureMessage(desktop.shellOpen(path));
    if (!message.isEmpty())
        throw EResmoraError(message);
}

HelpLauncher::HelpLauncher(Desktop &desktop, QString startDir, QStringList dataFolders)
    : m_desktop(desktop), m_files(std::move(startDir), std::move(dataFolders))
{
}

QString HelpLauncher::pathOf(const char *page) const
{
    // The path is looked up before the notice is asked for, and the notice is only a warning: the
    // path is returned after the dialog and the page is still opened.
    const QString path = m_files.path(QString::fromLatin1(page));
    if (const QString notice = DataFiles::foreignNotice(); !notice.isEmpty())
        m_desktop.messageDlg(notice, mtWarning, mbOK);
    return path;
}

void HelpLauncher::Item_HelpClick() { ShowHelpFile(m_desktop, pathOf(HelpContentsPage)); }

void HelpLauncher::Examples_itemClick() { ShowHelpFile(m_desktop, pathOf(HelpExamplesPage)); }

void HelpLauncher::CVHelp_buttonClick(std::optional<HelpPage> active) { openFor(active, &HelpPageFiles::cvHelp); }

void HelpLauncher::Example_buttonClick(std::optional<HelpPage> active) { openFor(active, &HelpPageFiles::examples); }

// The two button handlers pass a pointer to member, so one loop serves both columns. With
// Education active and the cvHelp column, the fourth row matches and "/Help/CV Completion
// Help3.htm" is opened.
void HelpLauncher::openFor(std::optional<HelpPage> active, const char *HelpPageFiles::*column)
{
    // An empty optional equals no page value, so without an active page no row matches.
    for (const HelpPageFiles &entry : HelpPageTable)
        if (active == entry.page)
            ShowHelpFile(m_desktop, pathOf(entry.*column));
}
