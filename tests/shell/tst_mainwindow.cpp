// The main window after start-up, its toolbars, the About dialog and the page events.
#include "shell/aboutdialog.h"
#include "pictures/builticons.h"
#include "pictures/pictures.h"
#include "appfixture.h"
#include "shell/application.h"
#include "widgets/glyphbutton.h"
#include "shell/image.h"
#include "shell/mainscreen.h"
#include "desktop/qtdesktop.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"
#include "shell/warmup.h"
#include "widgets/textfields.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QStyle>
#include <QtTest>

#include <future>

// Runs the application's own windows through Qt Test and checks what start-up, the menus, the
// toolbars, the About dialog and page changes leave behind. A fixture starts the program before a
// test and stops it afterwards, so tests share no state and can run in any order. They act through
// the global window pointers, by clicks, keys or direct calls, then read back widget state, the
// focus and two records kept by the fixture: the page events and the scripted desktop's log. Tests
// of real message boxes use a QtDesktop instead and answer it from a timer.
class TestMainWindow : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so menusAsDesigned with its 32 rows gets 32 fresh starts.
    void init() { app.start(); }
    // Qt Test calls this even when a check has failed and returned early from the test, so the
    // test bodies need no clean-up of their own.
    void cleanup() { app.stop(); }

    void stateAfterStartUp()
    {
        // QCOMPARE wants both sides to have the same type, hence the casts to the base class here
        // and in the later comparisons.
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Start_unit));
        QVERIFY(Start_unit->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Start_unit->Start_writing_button));
        QVERIFY(!Main_screen->Item_StartScreen->isEnabled());
        for (Section s : {Section::Profile, Section::Personal, Section::Education, Section::Experience,
                          Section::Interests, Section::References}) {
            // isHidden() reports the widget's own hidden flag, not whether a parent is showing, so
            // it tells cross from tick by itself. With an empty document the cross is the one
            // showing.
            QVERIFY(!Main_screen->crossButton(s)->isHidden());
            QVERIFY(Main_screen->crossButton(s)->isEnabled());
            QVERIFY(Main_screen->tickButton(s)->isHidden());
            QVERIFY(Main_screen->viewItem(s)->isEnabled());
            // Compared as images, so the pixels have to match and not just the size.
            QCOMPARE(Main_screen->crossButton(s)->glyph().toImage(), Main_screen->Cross_bitmap.toImage());
        }
        QVERIFY(!Main_screen->BuildCv_button->isEnabled());
        QVERIFY(Main_screen->Item_TopToolbar->isChecked());
        QVERIFY(Main_screen->Item_BotToolbar->isChecked());
        QCOMPARE(Main_screen->windowTitle(), QString("Resmora v1.0"));
        QCOMPARE(Main_screen->document().CVState, csInitial);
        QVERIFY(About_dialog->isHidden());
        QCOMPARE(Main_screen->StartDir, app.startDir.path());
        QVERIFY(!Main_screen->CurrentEdit);
        // The window icon is the one drawn when the program was built, not drawn again.
        for (int side : WindowIconSizes)
            QCOMPARE(applicationIconImage(side).constBits(), builtWindowIcon(side).constBits());
        // The title lettering shows on the start screen.
        const QImage title = Start_unit->Title_image->grab().toImage();
        // A grab is in device pixels, so this size also relies on a scale factor of 1.
        QCOMPARE(title.size(), QSize(641, 49));
        // QImage equality takes the pixel format into account, so the picture is first converted
        // to the format of the grab.
        QCOMPARE(title, Start_unit->Title_image->picture().toImage().convertToFormat(title.format()));
        QCOMPARE(Main_screen->centralWidget()->size(), QSize(688, 434));
        // Width fixed, height within eight pixels, so no maximising.
        QCOMPARE(Main_screen->minimumWidth(), 688);
        QCOMPARE(Main_screen->maximumWidth(), 688);
        // The difference is checked rather than the heights themselves: from its smallest height
        // the window can grow by 8 pixels and no more.
        QCOMPARE(Main_screen->maximumHeight() - Main_screen->minimumHeight(), 8);
        QVERIFY(!(Main_screen->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void hintTimes()
    {
        // Both delays are in milliseconds: a hint appears after a quarter of a second and stays
        // for up to 30 seconds.
        installHintTimes(*qApp);
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 30000);
    }

    // The extension buttons of bars too narrow for their items get the style's own pictures,
    // though these are fetched only when first shown.
    void extensionButtonPictures()
    {
        installHintTimes(*qApp);
        // The cast gives null if the application style is not a proxy. The proxy is needed below
        // to reach the base style, whose pictures are the expected ones.
        auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(style);
        // Two buttons times two layout directions gives four cases. The direction is passed in the
        // option because a style may mirror its arrow for right-to-left text.
        for (auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
            for (auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
                QStyleOption option;
                option.direction = direction;
                const QIcon icon = style->standardIcon(which, &option);
                const QImage expected = style->baseStyle()->standardIcon(which, &option).pixmap(16).toImage();
                // Without this check two empty images would compare equal and the test would pass
                // with no picture at all.
                QVERIFY(!expected.isNull());
                QCOMPARE(icon.pixmap(16).toImage(), expected);
            }

        QToolBar bar;
        // Twenty captions cannot fit in the 80 pixels set below, which forces the bar to show its
        // extension button.
        for (int i = 0; i < 20; ++i)
            bar.addAction(QStringLiteral("Item %1").arg(i));
        bar.resize(80, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // This is the object name Qt itself gives the extension button. The button is private to
        // QToolBar, so a search by name is the way to reach it.
        auto *extension = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(extension && extension->isVisible());
        QVERIFY(!extension->icon().pixmap(16).isNull());

        // A picture asked for under a style that has since been replaced is empty, not a crash.
        const QIcon orphan = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        // Installing again replaces the application style. The icon above has not been drawn yet,
        // so its picture is first fetched after its style has gone.
        installHintTimes(*qApp);
        QVERIFY(orphan.pixmap(16).isNull());
    }

    // The start screen is the only page made before the window is on the screen. A section page
    // is made, hidden, when it is first asked for, by name or through the document; the rest are
    // made, in section order, as soon as the window has been painted.
    void pagesMadeWhenFirstNeeded()
    {
        // Made again here, so that it is seen before the window is shown.
        app.stop();
        // A fresh scripted desktop drops whatever the first start recorded. Its working directory
        // has to be set before createWindows() is handed the desktop.
        app.desktop = ScriptedDesktop();
        app.desktop.cwd = app.startDir.path();
        setErrorDesktop(&app.desktop);
        // Makes the windows without showing the main one; that happens further down, so the checks
        // in between see the state before the first paint.
        createWindows(app.desktop);
        // Lists the page area's direct children by object name. Reading the children does not
        // touch the page names themselves, which matters because using such a name can make the
        // page.
        const auto made = [] {
            QStringList names;
            for (QObject *child : Main_screen->pageArea()->children())
                names << child->objectName();
            return names;
        };
        QCOMPARE(made(), QStringList{"Start_unit"});
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Start_unit));
        QCOMPARE(Start_unit->windowTitle(), QString("Start Screen"));
        QCOMPARE(About_dialog->windowTitle(), QString("About Resmora"));

        // Reading the document and checking the sections needs no page: their fields read as the
        // empty fields of a page read.
        CVDocument &document = Main_screen->document();
        // A failed check inside this lambda returns from the lambda only: the failure is recorded,
        // but the calling loop goes on. An empty memo has no lines, while an empty single-line
        // field has one empty line.
        const auto readsEmpty = [&document](FieldId id) {
            QVERIFY(document.isEmpty(id));
            QCOMPARE(document.text(id), QString());
            QCOMPARE(document.lines(id), isMemo(id) ? QStringList() : QStringList{QString()});
            QCOMPARE(document.paragraphs(id), isMemo(id) ? QStringList() : QStringList{QString()});
        };
        // Clearing is tried along with reading, since clearing a field that is already empty must
        // not make its page either. The list of pages is compared after the loop.
        for (int i = 0; i < FieldCount; ++i) {
            readsEmpty(FieldId(i));
            document.clear(FieldId(i));
        }
        Main_screen->runCompleteMonitors();
        QCOMPARE(made(), QStringList{"Start_unit"});

        // Asked for by its name: made hidden, and the start screen stays the active page.
        QCOMPARE(Interests_unit->windowTitle(), QString("Interests"));
        // The title check above was the first use of Interests_unit, and that alone added the
        // page.
        QCOMPARE(made(), (QStringList{"Start_unit", "Interests_unit"}));
        QVERIFY(Interests_unit->isHidden());
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Start_unit));

        // Written through the document: made, and a memo's lines wrap at the width it is shown with.
        const QString long_ = QString("A degree in mechanical engineering with honours, a year in industry and a "
                                      "dissertation on the vibration of turbine blades. ").repeated(3);
        document.setText(FieldId::Studied_memo, long_);
        // madeSection() is asked before Education_unit is used, because using the name could make
        // the page and hide a failure of setText() to do so.
        QVERIFY(Main_screen->madeSection(Section::Education));
        QVERIFY(Education_unit->isHidden());
        const QStringList unseen = document.lines(FieldId::Studied_memo);
        // The text holds no line breaks, so more than one line can only come from wrapping.
        QVERIFY(unseen.size() > 2);
        Main_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_screen));
        Main_screen->ShowPage(Education_unit);
        // The lines read while the page was hidden must equal those read once it is shown;
        // otherwise the text would wrap differently depending on whether the page had been
        // visited.
        QCOMPARE(document.lines(FieldId::Studied_memo), unseen);
        // Back to the start screen, because the check at the end expects it to be the one visible
        // page.
        Main_screen->ShowPage(Start_unit);

        // Painted: the others follow, hidden. (Showing a page raises it, so the order of the
        // children is not the order they were made in.)
        const auto sorted = [](QStringList names) {
            names.sort();
            return names;
        };
        // The remaining pages are made from the event loop after the paint, so this keeps
        // processing events until the list matches or the time runs out.
        QTRY_COMPARE(sorted(made()), sorted({"Start_unit", "Interests_unit", "Education_unit", "Profile_unit",
                                             "Personal_unit", "Experience_unit", "References_unit"}));
        QCOMPARE(Profile_unit->windowTitle(), QString("Objective And Profile"));
        // isVisible() is true only when the parents are visible too, so this check has meaning
        // only now that the main window is on the screen.
        for (QObject *child : Main_screen->pageArea()->children())
            QCOMPARE(static_cast<QWidget *>(child)->isVisible(), child == Start_unit);
        // The same fields are read again now that their pages exist, and must give the same
        // answers as before. Studied_memo is left out because it holds the long text.
        for (int i = 0; i < FieldCount; ++i)
            if (FieldId(i) != FieldId::Studied_memo)
                readsEmpty(FieldId(i));
    }

    // What start-up reads on a thread of its own ends whether or not the application got as
    // far as being ready, and the program goes on without waiting for it otherwise.
    void warmUpEndsInEitherOrder()
    {
        // The first pass finishes without applicationReady() having been called, the second after
        // it.
        for (const bool ready : {false, true}) {
            auto warmUp = std::make_unique<WarmUp>();
            if (ready)
                warmUp->applicationReady();
            // finish() runs on another thread so that a hang shows up as a timeout after 30
            // seconds. The lambda refers to warmUp, which is therefore not reset until the wait
            // has ended.
            auto ended = std::async(std::launch::async, [&warmUp] { warmUp->finish(); });
            QCOMPARE(ended.wait_for(std::chrono::seconds(30)), std::future_status::ready);
            // A second call must return as well, and so must the destructor that runs after it on
            // the next line.
            warmUp->finish();
            warmUp.reset();
        }
        // Left to its destructor.
        { WarmUp unfinished; }
    }

    // Qt Test pairs this with the test of the same name without the suffix. Each row gives an
    // action's object name, its caption with the access key marked by an ampersand, its shortcut,
    // and whether it has an icon.
    void menusAsDesigned_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("picture");
        QTest::newRow("new") << "Item_NewCV" << "&New CV" << "Ctrl+N" << true;
        QTest::newRow("open") << "Item_OpenCV" << "&Open CV..." << "Ctrl+O" << true;
        QTest::newRow("save") << "Item_SaveCV" << "&Save CV" << "Ctrl+S" << true;
        // An empty string stands for no shortcut, which is what an empty key sequence gives as
        // text.
        QTest::newRow("save as") << "Item_SaveCVAs" << "Save CV &As..." << "" << true;
        QTest::newRow("export json") << "Item_ExportJson" << "&Export as JSON Resume..." << "" << false;
        QTest::newRow("import json") << "Item_ImportJson" << "&Import JSON Resume..." << "" << false;
        QTest::newRow("export pdf") << "Item_ExportPdf" << "Export &PDF..." << "" << false;
        QTest::newRow("open recent") << "Item_OpenRecent" << "Open &Recent" << "" << false;
        QTest::newRow("print") << "Item_Print" << "Prin&t..." << "Ctrl+P" << false;
        QTest::newRow("exit") << "Item_Exit" << "E&xit" << "" << true;
        QTest::newRow("undo") << "Item_Undo" << "&Undo" << "Ctrl+Z" << true;
        QTest::newRow("cut") << "Item_Cut" << "Cu&t" << "Ctrl+X" << true;
        QTest::newRow("copy") << "Item_Copy" << "&Copy" << "Ctrl+C" << true;
        QTest::newRow("paste") << "Item_Paste" << "&Paste" << "Ctrl+V" << true;
        QTest::newRow("delete") << "Item_Delete" << "&Delete" << "Del" << true;
        QTest::newRow("select all") << "Item_SelectAll" << "Select A&ll" << "Ctrl+A" << true;
        QTest::newRow("start screen") << "Item_StartScreen" << "&Start Screen" << "Shift+F1" << false;
        QTest::newRow("profile") << "Item_Profile" << "&Objective/Profile" << "Shift+F2" << false;
        QTest::newRow("personal") << "Item_PersonalDetails" << "&Personal Details" << "Shift+F3" << false;
        QTest::newRow("education") << "Item_Education" << "&Education Details" << "Shift+F4" << false;
        QTest::newRow("experience") << "Item_Experience" << "&Work Experience" << "Shift+F5" << false;
        QTest::newRow("interests") << "Item_Interests" << "&Interests" << "Shift+F6" << false;
        QTest::newRow("references") << "Item_References" << "&References" << "Shift+F7" << false;
        QTest::newRow("preview") << "Item_Preview" << "CV Pre&view" << "F9" << false;
        QTest::newRow("top toolbar") << "Item_TopToolbar" << "&Top Toolbar" << "" << false;
        QTest::newRow("bottom toolbar") << "Item_BotToolbar" << "&Bottom Toolbar" << "" << false;
        QTest::newRow("help") << "Item_Help" << "&Help?" << "F1" << true;
        QTest::newRow("examples") << "Examples_item" << "&Examples..." << "" << true;
        QTest::newRow("about") << "Item_About" << "&About RSQ..." << "" << true;
        // The popup actions are separate objects from the menu's: they have no icons, and the
        // select-all one differs in its access key and has no shortcut.
        QTest::newRow("undo popup") << "Undo_popup" << "&Undo" << "Ctrl+Z" << false;
        QTest::newRow("delete popup") << "Delete_popup" << "&Delete" << "Del" << false;
        QTest::newRow("select all popup") << "SelectAll_popup" << "Select &All" << "" << false;
    }
    void menusAsDesigned()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, picture);
        // Found by object name, so renaming an action breaks its row. The check that follows stops
        // the test before a null pointer is used.
        auto *action = Main_screen->findChild<QAction *>(item);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        // toString() gives the portable form by default, so the expected text does not depend on
        // the platform or its language.
        QCOMPARE(action->shortcut().toString(), shortcut);
        QCOMPARE(!action->icon().isNull(), picture);
    }

    void fileMenuInOrder()
    {
        QStringList names;
        // A separator is an action too, so it appears in the list under its own object name.
        for (QAction *item : Main_screen->File_menu->actions())
            names << item->objectName();
        QCOMPARE(names, QStringList({"Item_NewCV", "Item_OpenCV", "Item_OpenRecent", "Item_SaveCV", "Item_SaveCVAs",
                                     "Item_ExportJson", "Item_ImportJson", "Item_ExportPdf", "Item_Print", "Seperator1",
                                     "Item_Exit"}));
    }

    void sectionButtonsAsDesigned()
    {
        QCOMPARE(Main_screen->Profile_cross->toolTip(), QString("Jump To Objective And Profile Section"));
        QCOMPARE(Main_screen->Profile_tick->toolTip(), QString("Jump To Objective And Profile Section"));
        QCOMPARE(Main_screen->Education_tick->toolTip(), QString("Jump To Education Section"));
        // The left edges are 113 apart, the button width of 110 plus a gap of 3: 6 + 113 = 119,
        // and so on up to 6 + 5 × 113 = 571.
        const int lefts[] = {6, 119, 232, 345, 458, 571};
        for (int i = 0; i < SectionCount; ++i) {
            // A section's cross and tick are held to the same rectangle, so swapping one for the
            // other does not shift the row.
            for (GlyphButton *b : {Main_screen->crossButton(Section(i)), Main_screen->tickButton(Section(i))}) {
                QCOMPARE(b->geometry(), QRect(lefts[i], 5, 110, 25));
                QCOMPARE(b->glyphPosition(), GlyphButton::GlyphRight);
                QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
                QVERIFY(!b->accessibleDescription().isEmpty());
            }
        }
        QCOMPARE(Main_screen->Cross_bitmap.size(), QSize(17, 14));
        QCOMPARE(Main_screen->Tick_bitmap.size(), QSize(19, 19));
        QCOMPARE(Main_screen->BuildCv_button->geometry(), QRect(392, 4, 80, 25));
        QCOMPARE(Main_screen->fileCommands().SaveFile_Dialog.Title, QString("Save The  RSQ Zodidur File"));
        QCOMPARE(Main_screen->fileCommands().OpenFile_Dialog.Title, QString("Open RSQ Zodidur Files (*.RSQ)"));
        // Filters are separated by two semicolons, the form Qt's file dialogs take.
        QCOMPARE(Main_screen->fileCommands().SaveFile_Dialog.Filter,
                 QString("RSQ Zodidur Files (*.RSQ);;Text Files (*.TXT);;All Files (*.*)"));
        QVERIFY(Main_screen->fileCommands().SaveFile_Dialog.OverwritePrompt);
    }

    void toolbarSwitches()
    {
        // Taken before any switching, as the reference for both rounds: hiding a bar must neither
        // move the page nor resize the window.
        const QRect pageGeometry = Profile_unit->geometry();
        const QSize windowSize = Main_screen->size();
        Main_screen->Profile_cross->setEnabled(false); // a button's own state survives the hiding
        // Round 0 hides both bars and round 1 brings them back. Each check runs in both rounds, so
        // the menu ticks must follow the bars in both directions.
        for (int round = 0; round < 2; ++round) {
            Main_screen->Item_TopToolbar->trigger();
            QCOMPARE(Main_screen->Top_toolbar->isHidden(), round == 0);
            Main_screen->Item_BotToolbar->trigger();
            QCOMPARE(Main_screen->Bottom_toolbar->isHidden(), round == 0);
            QCOMPARE(Main_screen->Item_TopToolbar->isChecked(), !Main_screen->Top_toolbar->isHidden());
            QCOMPARE(Main_screen->Item_BotToolbar->isChecked(), !Main_screen->Bottom_toolbar->isHidden());
            QCOMPARE(Profile_unit->geometry(), pageGeometry);
            QCOMPARE(Main_screen->size(), windowSize);
            // Hiding the bar does not set the button's own hidden flag, so the cross still counts
            // as not hidden in round 0, and the tick must not turn up when the bar returns.
            QVERIFY(!Main_screen->Profile_cross->isHidden());
            QVERIFY(!Main_screen->Profile_cross->isEnabled());
            QVERIFY(Main_screen->Profile_tick->isHidden());
        }
    }

    void aboutLocksAndBothWaysUnlock()
    {
        Main_screen->Item_About->trigger();
        QVERIFY(About_dialog->isVisible());
        // The main window is locked by being disabled, so isEnabled() is the test for locked and
        // unlocked throughout.
        QVERIFY(!Main_screen->isEnabled());
        // The locked window still paints, its pictures greyed.
        const QImage greyed = Start_unit->Title_image->grab().toImage();
        QCOMPARE(greyed.size(), QSize(641, 49));
        // At start-up the same grab equals the picture; here it has to differ, which shows that
        // the disabled look was painted.
        QVERIFY(greyed != Start_unit->Title_image->picture().toImage().convertToFormat(greyed.format()));
        QVERIFY(About_dialog->isEnabled());
        QVERIFY(About_dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        // Escape must leave the dialog open, and with it the main window locked.
        QTest::keyClick(About_dialog, Qt::Key_Escape);
        QVERIFY(About_dialog->isVisible());
        QTest::keyClick(About_dialog, Qt::Key_Return); // Enter acts as OK
        QVERIFY(About_dialog->isHidden());
        QVERIFY(Main_screen->isEnabled());

        // The dialog is reused rather than made anew, so the pointer is the same on the second
        // opening.
        TAbout_dialog *first = About_dialog;
        Main_screen->Item_AboutClick();
        QCOMPARE(About_dialog, first);
        QVERIFY(!Main_screen->isEnabled());
        About_dialog->close(); // the close box
        QVERIFY(About_dialog->isHidden());
        QVERIFY(Main_screen->isEnabled());

        Main_screen->Item_AboutClick();
        QTest::mouseClick(About_dialog->OK_button, Qt::LeftButton);
        QVERIFY(About_dialog->isHidden());
        QVERIFY(Main_screen->isEnabled());
    }

    void showingAPageRestoresItsFocus()
    {
        Start_unit->Start_writing_button->click();
        // On its first showing the page puts the focus in Objective_memo. The focus is then moved
        // to Profile_memo, so that coming back can be told apart from a first visit.
        QCOMPARE(QApplication::focusWidget(), Profile_unit->field(FieldId::Objective_memo));
        Profile_unit->field(FieldId::Profile_memo)->setFocus();
        Main_screen->Item_StartScreenClick();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Start_unit->Start_writing_button));
        Main_screen->Profile_crossClick();
        QCOMPARE(QApplication::focusWidget(), Profile_unit->field(FieldId::Profile_memo));
        // Showing the active page again does nothing at all, not even a move of the focus.
        Profile_unit->Next_button->setFocus();
        // Cleared after the focus has been moved, so whatever is recorded from here on comes from
        // the repeated ShowPage() call.
        app.pageEvents.clear();
        Main_screen->ShowPage(Profile_unit);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Profile_unit->Next_button));
        QCOMPARE(app.pageEvents, QStringList());
    }

    void pageEventsOfAPageChange()
    {
        QTest::mouseClick(Start_unit->Start_writing_button, Qt::LeftButton);
        // In the record a minus marks a page being left and a plus a page being entered. The old
        // page is left before the new one is entered.
        QCOMPARE(app.pageEvents, QStringList({"-Start_unit", "+Profile_unit"}));
        QVERIFY(Main_screen->Item_StartScreen->isEnabled());
        QVERIFY(!Main_screen->Item_Profile->isEnabled());
        app.pageEvents.clear();
        // The key goes to the main window and works through the shortcut of the Education menu
        // item, Shift+F4.
        QTest::keyClick(Main_screen, Qt::Key_F4, Qt::ShiftModifier);
        QCOMPARE(app.pageEvents, QStringList({"-Profile_unit", "+Education_unit"}));
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Education_unit));
    }

    void pageEventsOfAToolbarButton()
    {
        Main_screen->ShowPage(Profile_unit);
        app.pageEvents.clear();
        QTest::mouseClick(Main_screen->Example_button, Qt::LeftButton);
        // The button makes the page lose its active state without any other page being entered,
        // hence a minus with no plus.
        QCOMPARE(app.pageEvents, QStringList({"-Profile_unit"}));
        QVERIFY(Main_screen->Profile_cross->isEnabled());
        QCOMPARE(app.desktop.log.last(), "open " + app.startDir.path() + "/Help/CV Examples1.htm");
        // The page stays the active page; going to another section only activates that one.
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Profile_unit));
        QTest::mouseClick(Main_screen->Details_cross, Qt::LeftButton);
        // The record was not cleared after the first click, so its minus is the one from the
        // Example button. The second click adds only the plus; a second minus would mean the page
        // had been left twice.
        QCOMPARE(app.pageEvents, QStringList({"-Profile_unit", "+Personal_unit"}));
    }

    void pageEventsOfAMessageBox()
    {
        Main_screen->ShowPage(Profile_unit);
        app.pageEvents.clear();
        // A real desktop is used here because the scripted one of the fixture would not put up a
        // box that takes the focus.
        QtDesktop real;
        real.setOwner(Main_screen);
        // Once the box has the focus, Esc closes it.
        QTimer closer;
        QStringList seen;
        // messageDlg() blocks in its own event loop, so the answer has to come from a timer
        // started beforehand. It fires every 10 milliseconds and does nothing until the focus is
        // inside the box.
        connect(&closer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && QApplication::focusWidget() && QApplication::focusWidget()->window() == box) {
                // Copied while the box is still open, because by the time messageDlg() returns the
                // page may already have been entered again.
                seen = app.pageEvents;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        });
        closer.start(10);
        QCOMPARE(real.messageDlg("Question?", mtWarning, mbYesNo), mrNo);
        QCOMPARE(seen, QStringList({"-Profile_unit"}));
        // The window may become active again only after messageDlg() has returned, so the plus is
        // waited for.
        QTRY_COMPARE(app.pageEvents, QStringList({"-Profile_unit", "+Profile_unit"}));
    }

    // A question asked while About is open goes above About, never beneath it; Escape and the close
    // box press Cancel (Later) where the box has one.
    void questionsGoAboveTheWindowOnTop_data()
    {
        QTest::addColumn<bool>("aboutOpen");
        // Button sets and results travel through the table as plain integers; the test casts the
        // set back to MessageButtons.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("onEscape");
        QTest::newRow("save question over About") << true << int(mbYesNoCancel) << int(mrCancel);
        QTest::newRow("recovery question over About") << true << int(mbRecovery) << int(mrCancel);
        QTest::newRow("changed-on-disk question over About") << true << int(mbOverwrite) << int(mrCancel);
        // This box has no Cancel button, so Escape gives No.
        QTest::newRow("Yes/No box over About") << true << int(mbYesNo) << int(mrNo);
        QTest::newRow("save question, main window alone") << false << int(mbYesNoCancel) << int(mrCancel);
    }
    void questionsGoAboveTheWindowOnTop()
    {
        QFETCH(bool, aboutOpen);
        QFETCH(int, buttons);
        QFETCH(int, onEscape);
        if (aboutOpen) {
            Main_screen->Item_About->trigger();
            QTRY_VERIFY(About_dialog->isVisible());
            // The question is asked only once About is really in front, either as the modal widget
            // or as the active window; asked sooner, the box might be given another parent.
            QTRY_VERIFY(QApplication::activeModalWidget() == About_dialog || QApplication::activeWindow() == About_dialog);
        }
        QtDesktop real;
        real.setOwner(Main_screen);
        QTimer closer;
        QWidget *parent = nullptr;
        connect(&closer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && QApplication::focusWidget() && QApplication::focusWidget()->window() == box) {
                // Noted while the box is open, since it can no longer be looked up once
                // messageDlg() has returned.
                parent = box->parentWidget();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        });
        closer.start(10);
        QCOMPARE(int(real.messageDlg("Question?", mtWarning, MessageButtons(buttons))), onEscape);
        // The owner is the main window in both cases, yet with About open the box must belong to
        // About. The casts give both branches of the conditional a common type.
        QCOMPARE(parent, aboutOpen ? static_cast<QWidget *>(About_dialog) : static_cast<QWidget *>(Main_screen));
        if (aboutOpen)
            QTest::mouseClick(About_dialog->OK_button, Qt::LeftButton);
    }

    void pageEventsOfTheAboutDialog()
    {
        Main_screen->ShowPage(Profile_unit);
        Profile_unit->field(FieldId::Profile_memo)->setFocus();
        app.pageEvents.clear();
        Main_screen->Item_About->trigger();
        // Opening About leaves the page just as a message box does. The change of active window
        // arrives through the event loop, so both comparisons wait for it.
        QTRY_COMPARE(app.pageEvents, QStringList({"-Profile_unit"}));
        QTest::mouseClick(About_dialog->OK_button, Qt::LeftButton);
        QTRY_COMPARE(app.pageEvents, QStringList({"-Profile_unit", "+Profile_unit"}));
        // Closing About returns the focus to the field that had it, not to the first field of the
        // page.
        QCOMPARE(QApplication::focusWidget(), Profile_unit->field(FieldId::Profile_memo));
    }

    void closingEndsWithoutAQuestionAfterStartUp()
    {
        Main_screen->Item_Exit->trigger();
        QVERIFY(Main_screen->isHidden());
        // An empty log means that neither a question nor any other desktop request was recorded.
        // Joining the entries puts them in the failure message.
        QCOMPARE(app.desktop.log.join("|"), QString());
    }
};

// Supplies main() with a QApplication, which must exist before any widget is made. The moc output
// is included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
