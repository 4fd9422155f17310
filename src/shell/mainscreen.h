#pragma once
// The main window: the frame of the seven pages, with the menus, the two toolbars, the hidden
// pictures and the commands that belong to no page.
#include "output/cvbuilder.h"
#include "commands/backuptiming.h"
#include "commands/filecommands.h"
#include "output/helppages.h"
#include "widgets/pagehost.h"
#include "sections/pagesdocument.h"
#include "render/pdfcommand.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class FileDropFilter;
class PreviewWindow;
class PrintCommand;
class RecentMenu;

class QAbstractButton;
class QFrame;
class QMenu;
class QPushButton;
class TAbout_dialog;
class SectionPage;
class TStart_unit;

class TMain_screen : public QMainWindow, public PageHost, public FileCommandsHost, public BuildHost,
                     public PdfCommandHost {
    Q_OBJECT
public:
    explicit TMain_screen(Desktop &desktop, QWidget *parent = nullptr);
    ~TMain_screen() override;

    // The creation step: CurrentEdit, the idle handler, the hint times and StartDir.
    void FormCreate();
    // The area the pages live in.
    QWidget *pageArea() const { return m_pageArea; }
    // Adds a page created at start-up; each new page becomes the active page.
    void addPage(WizardPage *page);
    // The section's page. It is made, hidden, the first time it is asked for: most runs never
    // see most of them, and the window shows sooner without them.
    SectionPage *section(Section s);
    // The section's page if it was made, otherwise null.
    SectionPage *madeSection(Section s) const { return m_sections[int(s)]; }
    void setAboutDialog(TAbout_dialog *about) { m_about = about; }

    // Makes the page the active page, shown over the others, with the focus on the control that
    // had it last. Nothing at all happens when the page is already the active one.
    void ShowPage(WizardPage *page) override;
    WizardPage *activePage() const { return m_activePage; }
    // The page whose activation step is in force, if any.
    WizardPage *focusPage() const { return m_focusPage; }

    // --- commands ---
    void Item_NewCVClick();
    void Item_OpenCVClick();
    // Opens a file named at start-up as Open CV opens one chosen in its dialog.
    void OpenCVFile(const QString &path);
    // A file dropped on the window: a JSON Resume file is imported, any other opened as a CV.
    void openDroppedFile(const QString &path);
    // File > Print...
    void printCv();
    void Item_SaveCVClick() override;
    void Item_SaveCVAsClick();
    void exportJsonResume();
    void importJsonResume();
    void exportPdf();
    void showPreview();
    void Item_ExitClick();
    void Item_StartScreenClick();
    void Profile_crossClick();
    void Details_crossClick();
    void Education_crossClick();
    void Experience_crossClick();
    void Interests_crossClick();
    void References_crossClick();
    void Item_TopToolbarClick();
    void Item_BotToolbarClick();
    void Item_HelpClick();
    void Examples_itemClick();
    void Item_AboutClick();
    // Edit > Next Misspelling (spellingpass.cpp).
    void nextMisspelling();
    void CVHelp_buttonClick();
    void Example_buttonClick();
    void BuildCv_buttonClick() override;
    void BackupCV() override;
    void MarkModified() override;

    // --- section indicators ---
    void SetSectionGlyph(GlyphButton *Button, const QPixmap &Glyph, const QString &Mode) override;
    void UpdateBuildButton() override;
    void refreshPreview() override;

    // --- Edit commands ---
    void UpdateEditCommands();
    void Undo_Item();
    void CutToClipboard_Item();
    void CopyToClipboard_Item();
    void PasteFromClipboard_Item();
    void Delete_Item();
    void SelectAll_Item();

    // --- PageHost ---
    GlyphButton *crossButton(Section s) override { return m_crosses[int(s)]; }
    GlyphButton *tickButton(Section s) override { return m_ticks[int(s)]; }
    QAction *viewItem(Section s) override { return m_viewItems[int(s)]; }
    bool buildCvEnabled() const override;
    QStringList incompleteSections() const override;
    void lookOrPaperChosen() override;
    WizardPage *startPage() override;
    WizardPage *sectionPage(Section s) override;
    QMenu *popupMenu() override { return PopupMenu; }
    QAction *startScreenItem() override { return Item_StartScreen; }

    // --- FileCommandsHost and BuildHost ---
    CVDocument &document() override { return m_document; }
    const CVDocument &document() const override { return m_document; }
    void runCompleteMonitors() override;
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    void showStartScreen() override;
    void setStartButtonCaption(const QString &caption) override;
    QString currentFileName() const override;
    void cvFileUsed(const QString &path) override;

    FileCommands &fileCommands() { return *m_files; }
    BackupTiming &backupTiming() { return *m_backupTiming; }
    CvBuilder &builder() { return *m_builder; }
    Desktop &desktop() { return m_desktop; }

    QString StartDir;
    QPointer<QWidget> CurrentEdit;

    QMenu *File_menu, *Edit_menu, *View_menu, *Help_menu, *PopupMenu;
    QAction *Item_NewCV, *Item_OpenCV, *Item_SaveCV, *Item_SaveCVAs, *Seperator1, *Item_Exit;
    QAction *Item_ExportJson, *Item_ImportJson;
    QAction *Item_ExportPdf, *Item_Preview, *Item_Print;
    RecentMenu *OpenRecent_menu;
    QAction *Item_Undo, *Seperator2, *Item_Cut, *Item_Copy, *Item_Paste, *Item_Delete, *Seperator3,
        *Item_SelectAll, *Item_NextMisspelling;
    QAction *Item_StartScreen, *Item_Profile, *Item_PersonalDetails, *Item_Education, *Item_Experience,
        *Item_Interests, *Item_References, *Seperator4, *Item_TopToolbar, *Item_BotToolbar;
    QAction *Item_Help, *Examples_item, *Item_SectionHelp, *Item_SectionExamples, *Seperator5, *Item_About;
    QAction *Undo_popup, *N1, *Cut_popup, *Copy_popup, *Paste_popup, *Delete_popup, *N2, *SelectAll_popup;

    QWidget *Top_toolbar, *Bottom_toolbar;
    QFrame *Top_line, *Bot_toolbar_line, *BotToolbar_line;
    GlyphButton *Profile_cross, *Profile_tick, *Details_cross, *Details_tick, *Education_cross, *Education_tick,
        *Experience_cross, *Experience_tick, *Interests_cross, *Interests_tick, *References_cross,
        *References_tick;
    QPushButton *CVHelp_button, *Example_button, *BuildCv_button;
    QPixmap Tick_bitmap, Cross_bitmap;

signals:
    // Told just before a page's activation (true) or deactivation (false) step runs.
    void pageEvent(WizardPage *page, bool activation);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool clipboardHasText();
    void createMenus();
    void createToolbars();
    QAction *addItem(QMenu *menu, const char *name, const char *caption, const QKeySequence &shortcut,
                     void (TMain_screen::*handler)(), int picture = -1);
    void sectionCommand(Section s);
    void focusChanged(QWidget *old, QWidget *now);
    void moveFocusState(WizardPage *page);
    WizardPage *pageOf(QWidget *w) const;
    std::optional<HelpPage> activeHelpPage() const;
    void setEditItems(bool undo, bool cut, bool paste, bool selectAll);
    void invokeOnCurrentEdit(const char *slot);
    // The Edit command that owns a key, if any.
    QAction *editItemForKey(const QKeyEvent *event) const;
    // F10, the Menu key and Shift+F10; true when the key was used.
    bool handleMenuKey(QKeyEvent *event);
    // F6, Ctrl+Tab and Ctrl+Shift+Tab between the page and the toolbars; arrows within a toolbar.
    bool handleRegionKey(QKeyEvent *event);
    // A toolbar's buttons that can take the focus, left to right; none while it is hidden.
    QList<QAbstractButton *> toolbarButtons(QWidget *toolbar) const;
    // The button of the active page whose access key was pressed, if it is enabled and showing.
    QAbstractButton *pageButtonForKey(const QKeyEvent *event) const;

    Desktop &m_desktop;
    // Before the document, which reads it: the section pages made so far.
    std::array<SectionPage *, SectionCount> m_sections{};
    PagesDocument m_document;
    std::unique_ptr<FileCommands> m_files;
    // After m_files, so that it goes first: it writes through the file commands.
    std::unique_ptr<BackupTiming> m_backupTiming;
    std::unique_ptr<CvBuilder> m_builder;
    std::unique_ptr<HelpLauncher> m_help;
    std::unique_ptr<PdfCommand> m_pdf;
    std::unique_ptr<PrintCommand> m_print;
    FileDropFilter *m_drops = nullptr;
    // Made on first use: the web engine is loaded only then.
    std::unique_ptr<PreviewWindow> m_preview;
    QWidget *m_pageArea;
    QList<WizardPage *> m_pages;
    TStart_unit *m_start = nullptr;
    TAbout_dialog *m_about = nullptr;
    WizardPage *m_activePage = nullptr;
    // Next Misspelling found no more words: the next one begins again at the first page.
    bool m_spellingPassEnded = false;
    WizardPage *m_focusPage = nullptr;
    std::array<GlyphButton *, SectionCount> m_crosses{}, m_ticks{};
    std::array<QAction *, SectionCount> m_viewItems{};
    std::optional<bool> m_clipboardHasText;
    // Where the focus was when the About dialog locked the window; it returns there afterwards.
    QPointer<QWidget> m_focusBeforeLock;
    bool m_shownOnce = false;
    bool m_firstPaintSeen = false;
};
