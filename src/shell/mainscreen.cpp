#include "shell/mainscreen.h"

#include "shell/aboutdialog.h"
#include "widgets/glyphbutton.h"
#include "widgets/pushbutton.h"
#include "widgets/caretmenu.h"
#include "desktop/datafiles.h"
#include "pictures/pictures.h"
#include "desktop/placement.h"
#include "desktop/recentfiles.h"
#include "render/previewwindow.h"
#include "render/printcommand.h"
#include "render/renderloader.h"
#include "sections/sectionpage.h"
#include "spelling/spellingfields.h"
#include "shell/filedrop.h"
#include "shell/recentmenu.h"
#include "shell/startscreen.h"
#include "widgets/textfields.h"
#include "widgets/fonts.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int ClientWidth = 688;
constexpr int ClientHeight = 434;
// The outer height may be dragged between 480 and 488 pixels: 8 pixels more client area at most.
constexpr int ClientHeightMax = 442;

QPushButton *makeToolbarButton(QWidget *parent, const char *name, const char *caption, const char *hint, int x)
{
    auto *button = new PushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QLatin1String(hint));
    button->setCursor(Qt::PointingHandCursor);
    // Pressing the button takes the focus, which runs the page events; Tab stays in the pages.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setAutoDefault(false);
    button->setGeometry(x, 4, 80, 25);
    return button;
}

QFrame *makeRule(QWidget *parent, const char *name, int y, int width)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, y, width, 2);
    return line;
}

// The client area: the pages fill it, the two toolbars lie over it at fixed places.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    QWidget *pages = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (!pages)
            return;
        pages->setGeometry(rect());
        for (QObject *child : pages->children())
            if (auto *w = qobject_cast<QWidget *>(child))
                w->setGeometry(pages->rect());
    }
};

bool isTextField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

// The command of each section, in section order: bound to its cross, its tick and its View item.
constexpr void (TMain_screen::*SectionCommands[SectionCount])() = {
    &TMain_screen::Profile_crossClick,   &TMain_screen::Details_crossClick,
    &TMain_screen::Education_crossClick, &TMain_screen::Experience_crossClick,
    &TMain_screen::Interests_crossClick, &TMain_screen::References_crossClick};

} // namespace

TMain_screen::TMain_screen(Desktop &desktop, QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_desktop(desktop), m_document(m_sections, [this](Section s) { return section(s); })
{
    setObjectName(QStringLiteral("Main_screen"));
    setWindowTitle(QStringLiteral("Resmora v1.0"));
    setWindowIcon(applicationWindowIcon());
    setFont(designFont("MS Sans Serif", 11));

    auto *client = new ClientArea(this);
    client->setObjectName(QStringLiteral("Client_area"));
    client->setFixedWidth(ClientWidth);
    client->setMinimumHeight(ClientHeight);
    client->setMaximumHeight(ClientHeightMax);
    m_pageArea = new QWidget(client);
    m_pageArea->setObjectName(QStringLiteral("Page_area"));
    client->pages = m_pageArea;
    setCentralWidget(client);

    Cross_bitmap = crossPicture();
    Tick_bitmap = tickPicture();

    createMenus();
    createToolbars();
    // The width is fixed and the height moves only within its limits, so the window cannot be
    // maximised either.
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(ClientWidth, ClientHeight + menuHeight);
    setMaximumSize(ClientWidth, ClientHeightMax + menuHeight);
    resize(ClientWidth, ClientHeight + menuHeight);
    FormCreate();
}

TMain_screen::~TMain_screen()
{
    // Closing the window while it is destroyed moves the focus: no page step may run then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

void TMain_screen::FormCreate()
{
    CurrentEdit = nullptr;
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMain_screen::UpdateEditCommands);
    StartDir = m_desktop.currentDir();

    m_files = std::make_unique<FileCommands>(m_desktop, *this, StartDir);
    m_backupTiming = std::make_unique<BackupTiming>([this] { m_files->BackupCV(); });
#ifndef QT_NO_SESSIONMANAGER
    // The desktop session ends: the work goes to the backup before anything else can happen.
    connect(qApp, &QGuiApplication::commitDataRequest, m_backupTiming.get(), [this] { m_backupTiming->backupNow(); });
#endif
    m_builder = std::make_unique<CvBuilder>(m_desktop, *this, StartDir, installedDataFolders());
    m_help = std::make_unique<HelpLauncher>(m_desktop, StartDir, installedDataFolders());
    m_pdf = std::make_unique<PdfCommand>(m_desktop, *this, StartDir, installedDataFolders());
    m_print = std::make_unique<PrintCommand>(m_desktop, *this, StartDir, installedDataFolders());
    m_drops = new FileDropFilter(this, [this](const QString &path) { runHandler([this, path] { openDroppedFile(path); }); });

    connect(qApp, &QApplication::focusChanged, this, &TMain_screen::focusChanged);
    // Whether the clipboard holds text is asked of its owner when a field first needs the answer,
    // and again only after the clipboard changed, not at every idle pass nor at start.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_clipboardHasText.reset(); });
    qApp->installEventFilter(this);
}

bool TMain_screen::clipboardHasText()
{
    if (!m_clipboardHasText) {
        // Plain text only: a copied file offers its link as text too.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        m_clipboardHasText = data && data->hasFormat(QStringLiteral("text/plain"));
    }
    return *m_clipboardHasText;
}

// --- menus ----------------------------------------------------------------------------------------

QAction *TMain_screen::addItem(QMenu *menu, const char *name, const char *caption, const QKeySequence &shortcut,
                               void (TMain_screen::*handler)(), int picture)
{
    auto *item = new QAction(QLatin1String(caption), this);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    if (picture >= 0)
        item->setIcon(menuIcon(MenuPicture(picture)));
    if (handler)
        connect(item, &QAction::triggered, this, [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    menu->addAction(item);
    return item;
}

void TMain_screen::createMenus()
{
    auto separator = [this](QMenu *menu, const char *name) {
        QAction *s = menu->addSeparator();
        s->setObjectName(QLatin1String(name));
        return s;
    };
    using M = MenuPicture;
    const auto pic = [](M m) { return int(m); };

    File_menu = menuBar()->addMenu(QStringLiteral("&File"));
    File_menu->setObjectName(QStringLiteral("File_menu"));
    Item_NewCV = addItem(File_menu, "Item_NewCV", "&New CV", QKeySequence(Qt::CTRL | Qt::Key_N),
                         &TMain_screen::Item_NewCVClick, pic(M::NewCV));
    Item_OpenCV = addItem(File_menu, "Item_OpenCV", "&Open CV...", QKeySequence(Qt::CTRL | Qt::Key_O),
                          &TMain_screen::Item_OpenCVClick, pic(M::OpenCV));
    OpenRecent_menu = new RecentMenu(QStringLiteral("Open &Recent"), m_desktop, RecentFiles(),
                                     [this](const QString &path) { OpenCVFile(path); }, File_menu);
    OpenRecent_menu->setObjectName(QStringLiteral("OpenRecent_menu"));
    File_menu->addMenu(OpenRecent_menu)->setObjectName(QStringLiteral("Item_OpenRecent"));
    Item_SaveCV = addItem(File_menu, "Item_SaveCV", "&Save CV", QKeySequence(Qt::CTRL | Qt::Key_S),
                          &TMain_screen::Item_SaveCVClick, pic(M::SaveCV));
    Item_SaveCVAs = addItem(File_menu, "Item_SaveCVAs", "Save CV &As...", {}, &TMain_screen::Item_SaveCVAsClick,
                            pic(M::SaveCVAs));
    Item_ExportJson = addItem(File_menu, "Item_ExportJson", "&Export as JSON Resume...", {},
                              &TMain_screen::exportJsonResume);
    Item_ImportJson = addItem(File_menu, "Item_ImportJson", "&Import JSON Resume...", {},
                              &TMain_screen::importJsonResume);
    Item_ExportPdf = addItem(File_menu, "Item_ExportPdf", "Export &PDF...", {}, &TMain_screen::exportPdf);
    Item_Print = addItem(File_menu, "Item_Print", "Prin&t...", QKeySequence::Print, &TMain_screen::printCv);
    Seperator1 = separator(File_menu, "Seperator1");
    Item_Exit = addItem(File_menu, "Item_Exit", "E&xit", {}, &TMain_screen::Item_ExitClick, pic(M::Exit));

    Edit_menu = menuBar()->addMenu(QStringLiteral("&Edit"));
    Edit_menu->setObjectName(QStringLiteral("Edit_menu"));
    Item_Undo = addItem(Edit_menu, "Item_Undo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &TMain_screen::Undo_Item,
                        pic(M::Undo));
    Seperator2 = separator(Edit_menu, "Seperator2");
    Item_Cut = addItem(Edit_menu, "Item_Cut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X),
                       &TMain_screen::CutToClipboard_Item, pic(M::Cut));
    Item_Copy = addItem(Edit_menu, "Item_Copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C),
                        &TMain_screen::CopyToClipboard_Item, pic(M::Copy));
    Item_Paste = addItem(Edit_menu, "Item_Paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
                         &TMain_screen::PasteFromClipboard_Item, pic(M::Paste));
    Item_Delete = addItem(Edit_menu, "Item_Delete", "&Delete", QKeySequence(Qt::Key_Delete),
                          &TMain_screen::Delete_Item, pic(M::Delete));
    Seperator3 = separator(Edit_menu, "Seperator3");
    Item_SelectAll = addItem(Edit_menu, "Item_SelectAll", "Select A&ll", QKeySequence(Qt::CTRL | Qt::Key_A),
                             &TMain_screen::SelectAll_Item, pic(M::SelectAll));
    Item_NextMisspelling = new QAction(QStringLiteral("Next &Misspelling"), this);
    Item_NextMisspelling->setObjectName(QStringLiteral("Item_NextMisspelling"));
    Item_NextMisspelling->setShortcut(QKeySequence(Qt::Key_F7));
    connect(Item_NextMisspelling, &QAction::triggered, this,
            [this] { runHandler([this] { nextMisspelling(); }); });
    addSpellingMenu(Edit_menu, Item_NextMisspelling);

    View_menu = menuBar()->addMenu(QStringLiteral("&View"));
    View_menu->setObjectName(QStringLiteral("View_menu"));
    Item_StartScreen = addItem(View_menu, "Item_StartScreen", "&Start Screen", QKeySequence(Qt::SHIFT | Qt::Key_F1),
                               &TMain_screen::Item_StartScreenClick);
    for (int i = 0; i < SectionCount; ++i) {
        const SectionDef &def = Sections[i];
        m_viewItems[i] = addItem(View_menu, def.viewItem, def.viewCaption,
                                 QKeySequence(QString::fromLatin1(def.viewShortcut)), SectionCommands[i]);
    }
    Item_Profile = m_viewItems[0];
    Item_PersonalDetails = m_viewItems[1];
    Item_Education = m_viewItems[2];
    Item_Experience = m_viewItems[3];
    Item_Interests = m_viewItems[4];
    Item_References = m_viewItems[5];
    Item_Preview = addItem(View_menu, "Item_Preview", "CV Pre&view", QKeySequence(Qt::Key_F9),
                           &TMain_screen::showPreview);
    Seperator4 = separator(View_menu, "Seperator4");
    Item_TopToolbar = addItem(View_menu, "Item_TopToolbar", "&Top Toolbar", {}, &TMain_screen::Item_TopToolbarClick);
    Item_BotToolbar = addItem(View_menu, "Item_BotToolbar", "&Bottom Toolbar", {},
                              &TMain_screen::Item_BotToolbarClick);
    for (QAction *toolbarItem : {Item_TopToolbar, Item_BotToolbar}) {
        toolbarItem->setCheckable(true);
        toolbarItem->setChecked(true);
    }

    Help_menu = menuBar()->addMenu(QStringLiteral("&Help"));
    Help_menu->setObjectName(QStringLiteral("Help_menu"));
    Item_Help = addItem(Help_menu, "Item_Help", "&Help?", QKeySequence(Qt::Key_F1), &TMain_screen::Item_HelpClick,
                        pic(M::Help));
    Examples_item = addItem(Help_menu, "Examples_item", "&Examples...", {}, &TMain_screen::Examples_itemClick,
                            pic(M::Examples));
    // The current section's own help and examples, as the bottom toolbar's buttons give them.
    Item_SectionHelp = addItem(Help_menu, "Item_SectionHelp", "&CV Help For This Section",
                               QKeySequence(Qt::CTRL | Qt::Key_F1), &TMain_screen::CVHelp_buttonClick);
    Item_SectionExamples = addItem(Help_menu, "Item_SectionExamples", "E&xamples For This Section",
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1), &TMain_screen::Example_buttonClick);
    Seperator5 = separator(Help_menu, "Seperator5");
    Item_About = addItem(Help_menu, "Item_About", "&About RSQ...", {}, &TMain_screen::Item_AboutClick, pic(M::About));

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    Undo_popup = addItem(PopupMenu, "Undo_popup", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &TMain_screen::Undo_Item);
    N1 = separator(PopupMenu, "N1");
    Cut_popup = addItem(PopupMenu, "Cut_popup", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X),
                        &TMain_screen::CutToClipboard_Item);
    Copy_popup = addItem(PopupMenu, "Copy_popup", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C),
                         &TMain_screen::CopyToClipboard_Item);
    Paste_popup = addItem(PopupMenu, "Paste_popup", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
                          &TMain_screen::PasteFromClipboard_Item);
    Delete_popup = addItem(PopupMenu, "Delete_popup", "&Delete", QKeySequence(Qt::Key_Delete),
                           &TMain_screen::Delete_Item);
    N2 = separator(PopupMenu, "N2");
    SelectAll_popup = addItem(PopupMenu, "SelectAll_popup", "Select &All", {}, &TMain_screen::SelectAll_Item);
    // The states shown are those of the field the menu was opened on.
    connect(PopupMenu, &QMenu::aboutToShow, this, &TMain_screen::UpdateEditCommands);
    connect(Edit_menu, &QMenu::aboutToShow, this, &TMain_screen::UpdateEditCommands);
    // Nothing to act on until the first idle moment names a field.
    setEditItems(false, false, false, false);

    // The Edit commands' keys are routed by eventFilter(), which gives them to the commands before
    // any field sees them; their shortcuts here only label the items.
    for (QAction *item : {Item_Undo, Item_Cut, Item_Copy, Item_Paste, Item_Delete, Item_SelectAll, Undo_popup,
                          Cut_popup, Copy_popup, Paste_popup, Delete_popup, SelectAll_popup})
        item->setShortcutContext(Qt::WidgetShortcut);
    // Menu items are read by their captions.
    for (QAction *item : findChildren<QAction *>())
        item->setToolTip(item->text().remove(QLatin1Char('&')));
}

// --- toolbars -------------------------------------------------------------------------------------

void TMain_screen::createToolbars()
{
    QWidget *client = centralWidget();
    Top_toolbar = new QWidget(client);
    Top_toolbar->setObjectName(QStringLiteral("Top_toolbar"));
    Top_toolbar->setGeometry(0, 0, 687, 41);
    Top_toolbar->setAutoFillBackground(true);
    Top_line = makeRule(Top_toolbar, "Top_line", 0, 687);
    Bot_toolbar_line = makeRule(Top_toolbar, "Bot_toolbar_line", 32, 687);

    GlyphButton **crosses[SectionCount] = {&Profile_cross, &Details_cross, &Education_cross,
                                       &Experience_cross, &Interests_cross, &References_cross};
    GlyphButton **ticks[SectionCount] = {&Profile_tick, &Details_tick, &Education_tick,
                                     &Experience_tick, &Interests_tick, &References_tick};
    for (int i = 0; i < SectionCount; ++i) {
        const SectionDef &def = Sections[i];
        for (bool tick : {false, true}) {
            auto *button = new GlyphButton(Top_toolbar);
            button->setFocusPolicy(Qt::ClickFocus);
            button->setObjectName(QLatin1String(tick ? def.tickName : def.crossName));
            button->setText(QLatin1String(def.buttonCaption));
            button->setToolTip(QLatin1String(tick ? def.tickHint : def.crossHint));
            // The indicator tells its state in words too, not only by its picture: only the
            // button of the section's present state shows, so its name follows the state.
            button->setAccessibleName(QLatin1String(def.buttonCaption)
                                      + (tick ? QStringLiteral(": complete") : QStringLiteral(": incomplete")));
            button->setAccessibleDescription(
                (tick ? QStringLiteral("Section complete. ") : QStringLiteral("Section incomplete. "))
                + QLatin1String(tick ? def.tickHint : def.crossHint));
            button->setGlyph(tick ? Tick_bitmap : Cross_bitmap);
            button->setGlyphPosition(GlyphButton::GlyphRight);
            button->setSpacing(tick ? 2 : 4);
            button->setGeometry(def.buttonLeft, 5, 110, 25);
            button->setVisible(!tick);
            const auto command = SectionCommands[i];
            connect(button, &QPushButton::clicked, this, [this, command] { runHandler([this, command] { (this->*command)(); }); });
            *(tick ? ticks[i] : crosses[i]) = button;
            (tick ? m_ticks : m_crosses)[i] = button;
        }
    }

    Bottom_toolbar = new QWidget(client);
    Bottom_toolbar->setObjectName(QStringLiteral("Bottom_toolbar"));
    Bottom_toolbar->setGeometry(0, 404, 687, 30);
    Bottom_toolbar->setAutoFillBackground(true);
    BotToolbar_line = makeRule(Bottom_toolbar, "BotToolbar_line", 0, 687);
    CVHelp_button = makeToolbarButton(Bottom_toolbar, "CVHelp_button", "CV Help",
                                      "Show Help On How To Complete The Current CV Section", 216);
    Example_button = makeToolbarButton(Bottom_toolbar, "Example_button", "Examples",
                                       "Show Examples For The Current CV Section", 304);
    BuildCv_button = makeToolbarButton(Bottom_toolbar, "BuildCv_button", "Build CV", "Build The HTML CV Document", 392);
    BuildCv_button->setEnabled(false);
    connect(CVHelp_button, &QPushButton::clicked, this, [this] { runHandler([this] { CVHelp_buttonClick(); }); });
    connect(Example_button, &QPushButton::clicked, this, [this] { runHandler([this] { Example_buttonClick(); }); });
    connect(BuildCv_button, &QPushButton::clicked, this, [this] { runHandler([this] { BuildCv_buttonClick(); }); });

    for (QWidget *w : {Top_toolbar, Bottom_toolbar})
        w->raise();
}

// --- pages and page events ------------------------------------------------------------------------

void TMain_screen::addPage(WizardPage *page)
{
    m_pages << page;
    if (auto *start = qobject_cast<TStart_unit *>(page))
        m_start = start;
    page->setGeometry(m_pageArea->rect());
    page->show();
    ShowPage(page);
}

WizardPage *TMain_screen::startPage()
{
    return m_start;
}

WizardPage *TMain_screen::sectionPage(Section s)
{
    return section(s);
}

SectionPage *TMain_screen::section(Section s)
{
    SectionPage *&page = m_sections[int(s)];
    if (!page) {
        // Hidden, as every page but the active one is; the page that asked shows it if it is to be
        // seen. Its boxes have their sizes at once, so a memo's lines wrap as they will be shown.
        page = makeSectionPage(s, *this, m_pageArea);
        page->setGeometry(m_pageArea->rect());
        // Said outright: a page made before the window is shown would otherwise show with it.
        page->hide();
        m_pages << page;
    }
    return page;
}

void TMain_screen::ShowPage(WizardPage *page)
{
    if (page == m_activePage)
        return;
    WizardPage *old = m_activePage;
    m_activePage = page;
    // The page is named by its caption, so a screen reader says which section the focus came
    // into, and the area that holds the pages follows it.
    if (page->accessibleName().isEmpty())
        page->setAccessibleName(page->windowTitle());
    m_pageArea->setAccessibleName(page->windowTitle());
    page->show();
    page->raise();
    QWidget *target = page->focusTarget();
    // Giving the focus runs the page events (focusChanged) while the window is active.
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    if (old)
        old->hide();
    // An inactive window gets no focus events; the steps still run, in the same order.
    if (m_focusPage != page) {
        if (target)
            page->setLastFocus(target);
        moveFocusState(page);
    }
}

WizardPage *TMain_screen::pageOf(QWidget *w) const
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto *page = qobject_cast<WizardPage *>(w))
            return m_pages.contains(page) ? page : nullptr;
    return nullptr;
}

void TMain_screen::focusChanged(QWidget *, QWidget *now)
{
    // Another program, a file dialog or a menu takes the focus without running any page step.
    if (!now || qobject_cast<QFileDialog *>(now->window()) || qobject_cast<QMenu *>(now)
        || qobject_cast<QMenuBar *>(now))
        return;
    WizardPage *page = pageOf(now);
    if (page)
        page->setLastFocus(now);
    moveFocusState(page);
}

void TMain_screen::moveFocusState(WizardPage *page)
{
    if (page == m_focusPage)
        return;
    WizardPage *leaving = m_focusPage;
    m_focusPage = page;
    if (leaving) {
        emit pageEvent(leaving, false);
        leaving->FormDeactivate();
    }
    if (page) {
        emit pageEvent(page, true);
        page->FormActivate();
    }
}

// --- section commands and indicators ------------------------------------------------------------

void TMain_screen::sectionCommand(Section s)
{
    ShowPage(section(s));
    BackupCV();
}

void TMain_screen::Profile_crossClick() { sectionCommand(Section::Profile); }
void TMain_screen::Details_crossClick() { sectionCommand(Section::Personal); }
void TMain_screen::Education_crossClick() { sectionCommand(Section::Education); }
void TMain_screen::Experience_crossClick() { sectionCommand(Section::Experience); }
void TMain_screen::Interests_crossClick() { sectionCommand(Section::Interests); }
void TMain_screen::References_crossClick() { sectionCommand(Section::References); }

void TMain_screen::SetSectionGlyph(GlyphButton *Button, const QPixmap &Glyph, const QString &Mode)
{
    if (Mode == QLatin1String("mask"))
        Button->setGlyph(monochrome(Glyph));
    if (Mode == QLatin1String("resettick"))
        Button->setGlyph(Tick_bitmap.copy());
    if (Mode == QLatin1String("resetcross"))
        Button->setGlyph(Cross_bitmap.copy());
}

void TMain_screen::UpdateBuildButton()
{
    for (GlyphButton *tick : m_ticks) {
        if (tick->isHidden()) {
            BuildCv_button->setEnabled(false);
            return;
        }
    }
    BuildCv_button->setEnabled(true);
}

void TMain_screen::refreshPreview()
{
    if (m_preview)
        m_preview->documentChanged();
}

bool TMain_screen::buildCvEnabled() const
{
    return BuildCv_button->isEnabled();
}

QStringList TMain_screen::incompleteSections() const
{
    QStringList names;
    for (int i = 0; i < SectionCount; ++i)
        if (m_ticks[i]->isHidden())
            names << QLatin1String(Sections[i].buttonCaption);
    return names;
}

void TMain_screen::lookOrPaperChosen()
{
    if (m_preview)
        m_preview->followRememberedChoices();
}

void TMain_screen::MarkModified()
{
    m_document.CVState = csModified;
    m_backupTiming->changed();
}

void TMain_screen::runCompleteMonitors()
{
    // A page not made yet has only empty fields, and its section keeps the cross it started with.
    for (SectionPage *page : m_sections)
        if (page)
            page->Complete_monitor();
}

// --- main-window commands -----------------------------------------------------------------------

void TMain_screen::Item_StartScreenClick()
{
    ShowPage(m_start);
}

void TMain_screen::showStartScreen()
{
    ShowPage(m_start);
}

void TMain_screen::setStartButtonCaption(const QString &caption)
{
    m_start->setStartCaption(caption);
}

void TMain_screen::Item_TopToolbarClick()
{
    Top_toolbar->setVisible(Top_toolbar->isHidden());
    Item_TopToolbar->setChecked(!Top_toolbar->isHidden());
}

void TMain_screen::Item_BotToolbarClick()
{
    Bottom_toolbar->setVisible(Bottom_toolbar->isHidden());
    Item_BotToolbar->setChecked(!Bottom_toolbar->isHidden());
}

void TMain_screen::Item_ExitClick()
{
    close();
}

void TMain_screen::Item_AboutClick()
{
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
    m_focusBeforeLock = QApplication::focusWidget();
    setEnabled(false);
}

void TMain_screen::changeEvent(QEvent *event)
{
    // Disabling the window took the focus from its control; when the About dialog gives the
    // window back, the focus returns to that control and the page events run as for any box.
    if (event->type() == QEvent::EnabledChange && isEnabled() && isVisible()) {
        activateWindow();
        if (m_focusBeforeLock && m_focusBeforeLock->window() == this)
            m_focusBeforeLock->setFocus(Qt::ActiveWindowFocusReason);
        m_focusBeforeLock = nullptr;
    }
    QMainWindow::changeEvent(event);
}

void TMain_screen::closeEvent(QCloseEvent *event)
{
    bool closes = true;
    runHandler([this, &closes] { closes = m_files->FormClose(); });
    // Only a save that the user asked for and that did not happen keeps the program open.
    if (!closes) {
        event->ignore();
        return;
    }
    // A PDF being made is cancelled before the program ends; its command returns without a box.
    // One the user keeps the program open for goes on.
    cancelPdfInProgress();
    // The user has decided about the work: no backup marks it as unsaved any more.
    m_backupTiming->finish();
    event->accept();
    m_about->hide();
    if (m_preview)
        m_preview->close();
}

void TMain_screen::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (QScreen *screen = this->screen())
            move(placeWindow(frameGeometry().size(), screen->availableGeometry())
                 + (pos() - frameGeometry().topLeft()));
    }
    QMainWindow::showEvent(event);
}

// --- file commands, build and help --------------------------------------------------------------

void TMain_screen::Item_NewCVClick() { m_files->Item_NewCVClick(); }
void TMain_screen::Item_OpenCVClick() { m_files->Item_OpenCVClick(); }
void TMain_screen::OpenCVFile(const QString &path) { m_files->OpenCVFile(path); }
void TMain_screen::Item_SaveCVClick() { m_files->Item_SaveCVClick(); }
void TMain_screen::Item_SaveCVAsClick() { m_files->Item_SaveCVAsClick(); }
void TMain_screen::exportJsonResume() { m_files->exportJsonResume(); }
void TMain_screen::importJsonResume() { m_files->importJsonResume(); }
void TMain_screen::exportPdf() { m_pdf->exportPdf(); }
void TMain_screen::printCv() { m_print->print(this); }

void TMain_screen::openDroppedFile(const QString &path)
{
    if (isJsonResumeFile(path))
        m_files->ImportJsonFile(path);
    else
        m_files->OpenCVFile(path);
}

void TMain_screen::cvFileUsed(const QString &path)
{
    RecentFiles().add(path);
    OpenRecent_menu->refresh();
    // The desktop's list is a courtesy to the file managers: a list that cannot be written costs
    // the user nothing here.
    QString error;
    addToDesktopRecent(path, QStringLiteral("application/x-resmora-cv"), desktopRecentPath(), &error);
}

void TMain_screen::showPreview()
{
    // F9 toggles: the preview closes as it opened.
    if (m_preview && m_preview->isVisible()) {
        m_preview->close();
        return;
    }
    if (!m_preview)
        m_preview = std::make_unique<PreviewWindow>(m_document, StartDir, installedDataFolders(), this);
    QString error;
    if (!m_preview->open(&error))
        showFailure(m_desktop, engineFailureText(QStringLiteral("The CV Preview Could Not Be Shown"), error));
}
void TMain_screen::BackupCV()
{
    m_backupTiming->cancel();
    m_files->BackupCV();
}
QString TMain_screen::currentFileName() const { return m_files->currentFileName(); }
void TMain_screen::BuildCv_buttonClick() { m_builder->BuildCv_buttonClick(); }
void TMain_screen::Item_HelpClick() { m_help->Item_HelpClick(); }
void TMain_screen::Examples_itemClick() { m_help->Examples_itemClick(); }
void TMain_screen::CVHelp_buttonClick() { m_help->CVHelp_buttonClick(activeHelpPage()); }
void TMain_screen::Example_buttonClick() { m_help->Example_buttonClick(activeHelpPage()); }

std::optional<HelpPage> TMain_screen::activeHelpPage() const
{
    if (!m_activePage)
        return std::nullopt;
    if (m_activePage == m_start)
        return HelpPage::Start;
    return helpPageOf(static_cast<SectionPage *>(m_activePage)->section());
}

// --- Edit commands ------------------------------------------------------------------------------

void TMain_screen::setEditItems(bool undo, bool cut, bool paste, bool selectAll)
{
    for (QAction *item : {Item_Undo, Undo_popup})
        item->setEnabled(undo);
    for (QAction *item : {Item_Cut, Cut_popup, Item_Copy, Copy_popup, Item_Delete, Delete_popup})
        item->setEnabled(cut);
    for (QAction *item : {Item_Paste, Paste_popup})
        item->setEnabled(paste);
    for (QAction *item : {Item_SelectAll, SelectAll_popup})
        item->setEnabled(selectAll);
}

void TMain_screen::UpdateEditCommands()
{
    QWidget *focused = m_activePage ? m_activePage->lastFocus() : nullptr;
    if (isTextField(focused)) {
        CurrentEdit = focused;
        // Lengths only: the idle pass must not copy the field's text.
        qsizetype selected, whole;
        bool canUndo;
        if (auto *edit = qobject_cast<QLineEdit *>(focused)) {
            selected = edit->selectionLength();
            whole = edit->text().size();
            canUndo = edit->isUndoAvailable();
        } else {
            auto *memo = static_cast<QPlainTextEdit *>(focused);
            const QTextCursor cursor = memo->textCursor();
            selected = cursor.selectionEnd() - cursor.selectionStart();
            whole = memo->document()->characterCount() - 1;
            canUndo = memo->document()->isUndoAvailable();
        }
        setEditItems(canUndo, selected != 0, clipboardHasText(), selected != whole);
    } else {
        setEditItems(false, false, false, false);
    }
    if (m_start && CurrentEdit == m_start->Title_Memo)
        setEditItems(false, false, false, false);
}

// Both kinds of text field have these commands as slots of the same name.
void TMain_screen::invokeOnCurrentEdit(const char *slot)
{
    if (CurrentEdit)
        QMetaObject::invokeMethod(CurrentEdit, slot);
}

void TMain_screen::Undo_Item() { invokeOnCurrentEdit("undo"); }
void TMain_screen::CutToClipboard_Item() { invokeOnCurrentEdit("cut"); }
void TMain_screen::CopyToClipboard_Item() { invokeOnCurrentEdit("copy"); }

void TMain_screen::PasteFromClipboard_Item()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (auto *edit = qobject_cast<TEdit *>(CurrentEdit))
        edit->insertUserText(text);
    else if (auto *memo = qobject_cast<TMemo *>(CurrentEdit))
        memo->insertUserText(text);
}

void TMain_screen::Delete_Item()
{
    // Deleting goes past a field's own read-only check, and the welcome text must never change.
    if (auto *edit = qobject_cast<QLineEdit *>(CurrentEdit)) {
        if (edit->hasSelectedText() && !edit->isReadOnly())
            edit->del();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(CurrentEdit); memo && !memo->isReadOnly()) {
        QTextCursor cursor = memo->textCursor();
        cursor.removeSelectedText();
        memo->setTextCursor(cursor);
    }
}

void TMain_screen::SelectAll_Item() { invokeOnCurrentEdit("selectAll"); }

QAction *TMain_screen::editItemForKey(const QKeyEvent *event) const
{
    // The keypad's Del is Del.
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    // A field's own menu comes before the window's: the pages attach the pop-up menu as the
    // custom context menu of the fields that carry it.
    const QWidget *focus = QApplication::focusWidget();
    const bool popupFirst =
        isTextField(focus) && focus->contextMenuPolicy() == Qt::CustomContextMenu && !hasPlatformMenu(focus);
    const std::array<QAction *, 6> popupItems{Undo_popup,  Cut_popup,    Copy_popup,
                                              Paste_popup, Delete_popup, SelectAll_popup};
    const std::array<QAction *, 6> menuItems{Item_Undo,  Item_Cut,    Item_Copy,
                                             Item_Paste, Item_Delete, Item_SelectAll};
    for (const auto *items : {popupFirst ? &popupItems : nullptr, &menuItems}) {
        if (!items)
            continue;
        for (QAction *item : *items)
            if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
                return item;
    }
    return nullptr;
}

QList<QAbstractButton *> TMain_screen::toolbarButtons(QWidget *toolbar) const
{
    QList<QAbstractButton *> buttons;
    if (toolbar->isHidden())
        return buttons;
    for (QAbstractButton *b : toolbar->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(toolbar) && b->isEnabled())
            buttons << b;
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton *a, const QAbstractButton *b) { return a->x() < b->x(); });
    return buttons;
}

bool TMain_screen::handleRegionKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    int step = 0;
    if ((key == Qt::Key_F6 && mods == Qt::NoModifier) || (key == Qt::Key_Tab && mods == Qt::ControlModifier))
        step = 1;
    else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        step = -1;
    QWidget *focus = QApplication::focusWidget();
    QWidget *bars[2] = {Top_toolbar, Bottom_toolbar};
    int region = 0;
    for (int i = 0; i < 2; ++i)
        if (focus && bars[i]->isAncestorOf(focus))
            region = i + 1;
    if (step == 0) {
        // In a toolbar the arrow keys go from button to button.
        if (region == 0 || mods != Qt::NoModifier || (key != Qt::Key_Left && key != Qt::Key_Right))
            return false;
        const QList<QAbstractButton *> buttons = toolbarButtons(bars[region - 1]);
        const qsizetype at = buttons.indexOf(qobject_cast<QAbstractButton *>(focus));
        if (!buttons.isEmpty())
            buttons.at((at + (key == Qt::Key_Right ? 1 : buttons.size() - 1)) % buttons.size())
                ->setFocus(Qt::TabFocusReason);
        return true;
    }
    // F6 and Ctrl+Tab go round the page, the top toolbar and the bottom toolbar, as desktop
    // programs go round their panes; a hidden toolbar, or one with no button to use, is passed.
    for (int n = 1; n <= 3; ++n) {
        const int next = (region + step * n + 3) % 3;
        if (next == 0) {
            if (m_activePage)
                if (QWidget *target = m_activePage->focusTarget())
                    target->setFocus(Qt::TabFocusReason);
            return true;
        }
        const QList<QAbstractButton *> buttons = toolbarButtons(bars[next - 1]);
        if (!buttons.isEmpty()) {
            buttons.first()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return true;
}

bool TMain_screen::handleMenuKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // F10 opens the first menu, as on the desktops around.
    if (event->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
        menuBar()->setActiveAction(File_menu->menuAction());
        return true;
    }
    const bool menuKey = (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
                         || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (!menuKey)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!isTextField(focus) || focus->window() != this)
        return true;
    openContextMenuAtCaret(focus);
    return true;
}

QAbstractButton *TMain_screen::pageButtonForKey(const QKeyEvent *event) const
{
    if (!m_activePage || !(event->modifiers() & Qt::AltModifier))
        return nullptr;
    const QKeySequence pressed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    const auto buttons = m_activePage->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons)
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

bool TMain_screen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_firstPaintSeen) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            m_firstPaintSeen = true;
            // The window is on the screen: the section pages not asked for yet are made now,
            // before the first key or click is taken.
            QTimer::singleShot(0, this, [this] {
                for (int s = 0; s < SectionCount; ++s)
                    section(Section(s));
            });
        }
    }
    if (event->type() == QEvent::FocusIn) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (WizardPage *page = widget && widget->window() == this ? pageOf(widget) : nullptr)
            page->focusEntered(widget);
    }
    // The keyboard's own context-menu event, which some platforms send with the Menu key, is
    // replaced by the one sent at the caret below.
    if (event->type() == QEvent::ContextMenu && event->spontaneous()
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this)
            return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this
            && (handleRegionKey(static_cast<QKeyEvent *>(event)) || handleMenuKey(static_cast<QKeyEvent *>(event))))
            return true;
    }
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            auto *key = static_cast<QKeyEvent *>(event);
            // A page button's access key may also be a menu's ("&Finish", "&File"): Qt then
            // only moves the focus to the button. While the button can be used, its underlined
            // letter clicks it, as it promises; otherwise the key falls to the menu.
            if (QAbstractButton *button = pageButtonForKey(key)) {
                key->accept();
                if (event->type() == QEvent::KeyPress) {
                    button->setFocus(Qt::ShortcutFocusReason);
                    button->animateClick();
                }
                return true;
            }
            // The keys of the Edit commands belong to the commands: in this window they reach
            // the commands before any field, an enabled command runs and a disabled one
            // swallows its key.
            if (QAction *item = editItemForKey(key)) {
                key->accept();
                if (event->type() == QEvent::KeyPress && item->isEnabled())
                    item->trigger();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
