// The keyboard on the pages: access keys of page buttons against the menus' access keys, Tab and
// Shift+Tab kept inside the active page, and names for assistive technology.
#include "appfixture.h"
#include "widgets/glyphbutton.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"

#include <QAccessible>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Each field gets a non-empty text first and the monitors run afterwards, so they judge the
// finished document. Tests that need Finish or Build CV enabled call this before they show a page
// or work out its Tab order.
void completeAll()
{
    for (const FieldDef &f : Fields)
        Main_screen->document().setText(f.id, QStringLiteral("x"));
    Main_screen->runCompleteMonitors();
}

// Looks only among the page area's direct children, so a widget of the same name deeper inside a
// page cannot be returned. The result is null for an unknown name, which is why some callers
// verify it before use.
WizardPage *pageNamed(const QString &name)
{
    return Main_screen->pageArea()->findChild<WizardPage *>(name, Qt::FindDirectChildrenOnly);
}

// The controls Tab visits on a page, in order.
QList<QWidget *> tabOrderOf(WizardPage *page)
{
    QList<QWidget *> order;
    // The start screen has no section fields, so its two stops are listed by hand. Returning here
    // also keeps it away from the cast below, which holds only for section pages.
    if (auto *start = qobject_cast<TStart_unit *>(page))
        return {start->Start_writing_button, start->Title_Memo};
    auto *section = static_cast<SectionPage *>(page);
    for (FieldId id : sectionFields(section->section()))
        order << section->field(id);
    // A section page without a Next button has Finish in that place, so one of the two pointers
    // must be set.
    QWidget *forward = section->Next_button ? section->Next_button : section->BuildCv_button;
    // Tab skips a disabled button, so the list depends on the state at the time of the call. Fill
    // the document first if Finish is to be in it: on the References page it is a stop only once
    // the fields are complete.
    if (forward->isEnabled())
        order << forward;
    order << section->Prev_button;
    return order;
}

} // namespace

// Drives the real main window with simulated keys and checks where the focus lands, which button
// clicks or which page shows. Qt Test runs init() and cleanup() around every data row, so each row
// starts the application anew and none depends on another. A slot ending in _data supplies the
// rows for the slot of the same name, which reads them back with QFETCH; column names and types
// must agree in both. The fixture's desktop log and page events record what a key caused and are
// cleared just before the step being measured.
class TestKeyboard : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    void init() { app.start(); }
    void cleanup()
    {
        // A failed check returns from the test at once and can leave a menu open, so the popup is
        // closed here before the application stops.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        app.stop();
    }

    // F6 and Ctrl+Tab go from the page to the top toolbar, the bottom toolbar and back; the
    // arrows reach every button of a toolbar; Ctrl+Shift+Tab goes the other way round.
    void toolbarsByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::newRow("F6") << int(Qt::Key_F6) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    }
    void toolbarsByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        // With the document complete Build CV can take the focus. The arrows are expected to reach
        // each visible button, and a disabled one would be missed.
        completeAll();
        Main_screen->ShowPage(pageNamed("Education_unit"));
        // Remembered so that the end of the round can be checked against this very field, not
        // merely against the page.
        QWidget *field = QApplication::focusWidget();
        QVERIFY(field && pageNamed("Education_unit")->isAncestorOf(field));
        // Every key goes to whatever has the focus at that moment, so each step carries on from
        // where the last one ended.
        const auto press = [&](int k, Qt::KeyboardModifiers m) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
        };
        // Collects the buttons that Right passes through. A set ignores repeats, so presses beyond
        // the number of buttons do no harm, but a toolbar with more than 12 buttons would need a
        // higher limit. If the focus leaves the toolbar the result is empty, which makes the
        // caller's comparison fail; QVERIFY cannot be used here because it returns no value.
        const auto route = [&](QWidget *toolbar) {
            QSet<QWidget *> visited;
            for (int i = 0; i < 12; ++i) {
                QWidget *now = QApplication::focusWidget();
                if (!toolbar->isAncestorOf(now))
                    return QSet<QWidget *>();
                visited.insert(now);
                press(Qt::Key_Right, Qt::NoModifier);
            }
            return visited;
        };
        // Visibility is asked relative to the toolbar, so a button that is itself hidden is left
        // out of the set the arrows must match.
        const auto shown = [](QWidget *toolbar) {
            QSet<QWidget *> buttons;
            for (QAbstractButton *b : toolbar->findChildren<QAbstractButton *>())
                if (b->isVisibleTo(toolbar))
                    buttons.insert(b);
            return buttons;
        };

        press(key, Qt::KeyboardModifiers(mods));
        QCOMPARE(QApplication::focusWidget(), Main_screen->Profile_tick);
        const QSet<QWidget *> top = route(Main_screen->Top_toolbar);
        // The count demands one visible button per section; the comparison after it shows that
        // these are the very buttons on view.
        QCOMPARE(top.size(), SectionCount);
        QCOMPARE(top, shown(Main_screen->Top_toolbar));

        press(key, Qt::KeyboardModifiers(mods));
        QCOMPARE(QApplication::focusWidget(), Main_screen->CVHelp_button);
        const QSet<QWidget *> bottom = route(Main_screen->Bottom_toolbar);
        QVERIFY(bottom.contains(Main_screen->Example_button));
        QVERIFY(bottom.contains(Main_screen->BuildCv_button));
        QCOMPARE(bottom, shown(Main_screen->Bottom_toolbar));

        press(key, Qt::KeyboardModifiers(mods));
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(Main_screen->activePage(), pageNamed("Education_unit"));

        // The other way round, and a hidden toolbar is passed.
        press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Main_screen->CVHelp_button);
        // The focus is on the bottom toolbar now, and one step back would normally reach the top
        // one. With that hidden, the same keys must land in the field.
        Main_screen->Item_TopToolbar->trigger();
        press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), field);
        press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Main_screen->CVHelp_button);
    }

    // The current section's CV Help and Examples have keys of their own in the Help menu, which
    // do what the bottom toolbar's buttons do.
    void sectionHelpKeys()
    {
        const QList<QAction *> items = Main_screen->Help_menu->actions();
        QStringList names;
        for (QAction *a : items)
            names << a->objectName();
        // Separators are actions too, so this fixes their place as well as the order of the items.
        QCOMPARE(names, (QStringList{"Item_Help", "Examples_item", "Item_SectionHelp", "Item_SectionExamples",
                                     "Seperator5", "Item_About"}));
        QCOMPARE(Main_screen->Item_SectionHelp->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
        QCOMPARE(Main_screen->Item_SectionExamples->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
        // No other item of the window has either key.
        for (QAction *a : Main_screen->findChildren<QAction *>())
            if (a != Main_screen->Item_SectionHelp && a != Main_screen->Item_SectionExamples)
                QVERIFY2(a->shortcut() != Main_screen->Item_SectionHelp->shortcut()
                             && a->shortcut() != Main_screen->Item_SectionExamples->shortcut(),
                         qPrintable(a->objectName()));
        Main_screen->ShowPage(pageNamed("Experience_unit"));
        // Both buttons are cast to their common base because the elements of the braced list must
        // have one type.
        for (auto [button, item] : {std::pair{static_cast<QAbstractButton *>(Main_screen->CVHelp_button),
                                              Main_screen->Item_SectionHelp},
                                    std::pair{static_cast<QAbstractButton *>(Main_screen->Example_button),
                                              Main_screen->Item_SectionExamples}}) {
            app.desktop.log.clear();
            button->click();
            // A copy is kept, since the log is cleared again before the shortcut is tried.
            const QStringList byButton = app.desktop.log;
            QVERIFY(!byButton.isEmpty());
            // Shows the page again so that the shortcut starts from the same section as the button
            // did, with the focus set by the page change.
            Main_screen->ShowPage(pageNamed("Experience_unit"));
            app.desktop.log.clear();
            QTest::keySequence(QApplication::focusWidget(), item->shortcut());
            QCOMPARE(app.desktop.log, byButton);
        }
    }

    // A page button's underlined letter clicks it while it is enabled and showing; otherwise a
    // menu with that letter opens.
    void accessKeys_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("clicked"); // the page button that runs, or empty
        QTest::addColumn<QString>("menu");    // the menu that opens, or empty
        QTest::newRow("Finish enabled: Alt+F builds") << "References_unit" << true << int(Qt::Key_F)
                                                      << "BuildCv_button" << "";
        // The same key as the row above with the fields left empty: Finish is disabled, so the
        // letter falls through to the menu.
        QTest::newRow("Finish disabled: Alt+F opens File") << "References_unit" << false << int(Qt::Key_F) << ""
                                                           << "File_menu";
        QTest::newRow("no Finish on the page: Alt+F opens File") << "Interests_unit" << true << int(Qt::Key_F)
                                                                 << "" << "File_menu";
        QTest::newRow("start screen: Alt+F opens File") << "Start_unit" << true << int(Qt::Key_F) << ""
                                                        << "File_menu";
        QTest::newRow("Alt+N: Next") << "Profile_unit" << false << int(Qt::Key_N) << "Next_button" << "";
        QTest::newRow("Alt+B: Back") << "References_unit" << true << int(Qt::Key_B) << "Prev_button" << "";
        QTest::newRow("Alt+E: Edit menu") << "Profile_unit" << false << int(Qt::Key_E) << "" << "Edit_menu";
        QTest::newRow("Alt+V: View menu") << "References_unit" << true << int(Qt::Key_V) << "" << "View_menu";
    }
    void accessKeys()
    {
        QFETCH(QString, page);
        QFETCH(bool, complete);
        QFETCH(int, key);
        QFETCH(QString, clicked);
        QFETCH(QString, menu);
        // Done before the page is shown, so that its Finish button is already in its final state
        // when the key arrives.
        if (complete)
            completeAll();
        WizardPage *shown = pageNamed(page);
        QVERIFY(shown);
        Main_screen->ShowPage(shown);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == Main_screen);

        // Every button on the page is watched, not just the expected one, so that a key that
        // clicks the wrong button is caught too.
        QList<QSignalSpy *> spies;
        QSignalSpy *expectedSpy = nullptr;
        for (QAbstractButton *button : shown->findChildren<QAbstractButton *>()) {
            spies << new QSignalSpy(button, &QAbstractButton::clicked);
            if (button->objectName() == clicked)
                expectedSpy = spies.last();
        }
        QTest::keyClick(focus, Qt::Key(key), Qt::AltModifier);
        if (!clicked.isEmpty()) {
            QVERIFY(expectedSpy);
            // The click may come a little after the key, so this keeps the event loop running
            // until it is counted.
            QTRY_COMPARE(expectedSpy->count(), 1);
            QVERIFY(!QApplication::activePopupWidget());
        } else {
            auto *opened = Main_screen->findChild<QMenu *>(menu);
            QVERIFY(opened);
            QTRY_VERIFY(opened->isVisible());
            opened->close();
            QTest::qWait(150); // long enough for a delayed click to have come
        }
        // When a menu was expected there is no expected spy, and so no button at all may have
        // clicked.
        for (QSignalSpy *spy : spies)
            if (spy != expectedSpy)
                QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
        if (clicked == "BuildCv_button")
            QVERIFY(!app.desktop.log.isEmpty()); // the build ran and told its outcome
    }

    void tabStaysInThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("complete");
        QTest::newRow("start screen") << "Start_unit" << false;
        // Rows come from the section table, so a section added there is tested without a change
        // here.
        for (const SectionDef &s : Sections)
            QTest::newRow(s.formName) << s.formName << false;
        QTest::newRow("References with Finish enabled") << "References_unit" << true;
    }
    void tabStaysInThePage()
    {
        QFETCH(QString, page);
        QFETCH(bool, complete);
        if (complete)
            completeAll();
        WizardPage *shown = pageNamed(page);
        Main_screen->ShowPage(shown);
        // Worked out after the document is filled, because an enabled Finish adds a stop.
        const QList<QWidget *> order = tabOrderOf(shown);
        order.first()->setFocus(Qt::TabFocusReason);
        // Cleared only after the first control has the focus, so that arriving on the page is not
        // counted as an event.
        app.pageEvents.clear();
        // Twice round in each direction: the order wraps at both ends.
        for (int i = 1; i <= 2 * order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i % order.size()]);
        }
        // Both loops start from the first control. With three stops, Tab visits 1, 2, 0, 1, 2, 0,
        // and then i runs from 5 down to 0, so Shift+Tab visits 2, 1, 0, 2, 1, 0.
        for (int i = 2 * order.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i % order.size()]);
        }
        // The page never lost the focus.
        QCOMPARE(app.pageEvents, QStringList());
        QCOMPARE(Main_screen->focusPage(), shown);
    }

    // The toolbars take the focus from the mouse, and their buttons then answer Space.
    void toolbarButtonsByMouseAndSpace()
    {
        Main_screen->ShowPage(Profile_unit);
        app.pageEvents.clear();
        Main_screen->Details_cross->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Main_screen->Details_cross));
        QCOMPARE(app.pageEvents, QStringList({"-Profile_unit"}));
        QTest::keyClick(Main_screen->Details_cross, Qt::Key_Space);
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Personal_unit));
        // The log was not cleared in between, so it also shows that the old page lost the focus
        // just once.
        QCOMPARE(app.pageEvents, QStringList({"-Profile_unit", "+Personal_unit"}));

        // From a toolbar button Tab goes back into the page, never along the toolbar.
        QTest::mouseClick(Main_screen->CVHelp_button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Main_screen->CVHelp_button));
        QTest::keyClick(Main_screen->CVHelp_button, Qt::Key_Tab);
        QVERIFY(Personal_unit->isAncestorOf(QApplication::focusWidget()));
    }

    // Return and Enter press the focused button, as Space does; with Ctrl, Alt or Shift they do
    // not, and a held key presses once.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button"); // "Page.Name" on the page, "Main.Name" on a toolbar
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("pressed");
        // Enter on the keypad carries the keypad modifier, which must not count as one of the
        // modifiers that stop a press.
        const int none = int(Qt::NoModifier), keypad = int(Qt::KeypadModifier);
        const int ret = int(Qt::Key_Return), enter = int(Qt::Key_Enter);
        QTest::newRow("Back, Return") << "Personal_unit" << "Page.Prev_button" << ret << none << false << true;
        QTest::newRow("Back, Enter") << "Personal_unit" << "Page.Prev_button" << enter << keypad << false << true;
        QTest::newRow("Back on the first page, Return") << "Profile_unit" << "Page.Prev_button" << ret << none << false
                                                        << true;
        QTest::newRow("Next, Return") << "Education_unit" << "Page.Next_button" << ret << none << false << true;
        QTest::newRow("Next, Enter") << "Education_unit" << "Page.Next_button" << enter << keypad << false << true;
        QTest::newRow("Finish, Return") << "References_unit" << "Page.BuildCv_button" << ret << none << false << true;
        QTest::newRow("Finish, Enter") << "References_unit" << "Page.BuildCv_button" << enter << keypad << false
                                       << true;
        QTest::newRow("CV Help, Return") << "Interests_unit" << "Main.CVHelp_button" << ret << none << false << true;
        QTest::newRow("Examples, Enter") << "Interests_unit" << "Main.Example_button" << enter << keypad << false
                                         << true;
        QTest::newRow("Build CV, Return") << "Experience_unit" << "Main.BuildCv_button" << ret << none << false
                                          << true;
        QTest::newRow("section button, Return") << "Profile_unit" << "Main.Details_tick" << ret << none << false
                                                << true;
        QTest::newRow("start screen button, Return") << "Start_unit" << "Page.Start_writing_button" << ret << none
                                                     << false << true;
        QTest::newRow("Next, Ctrl+Return") << "Education_unit" << "Page.Next_button" << ret << int(Qt::ControlModifier)
                                           << false << false;
        QTest::newRow("Next, Shift+Enter") << "Education_unit" << "Page.Next_button" << enter
                                           << int(Qt::ShiftModifier | Qt::KeypadModifier) << false << false;
        // Only the repeated event is sent, without the first press before it, so no click at all
        // is expected.
        QTest::newRow("Next, Return held") << "Education_unit" << "Page.Next_button" << ret << none << true << false;
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, pressed);
        completeAll();
        WizardPage *shown = pageNamed(page);
        QVERIFY(shown);
        Main_screen->ShowPage(shown);
        // Drops the part before the dot: "Page.Next_button" gives "Next_button".
        const QString name = button.section('.', 1);
        // For a "Main." name the bottom toolbar is searched first and the top one only if nothing
        // is found, as with Details_tick.
        auto *target = button.startsWith("Page.") ? shown->findChild<QAbstractButton *>(name)
                       : Main_screen->Bottom_toolbar->findChild<QAbstractButton *>(name)
                           ? Main_screen->Bottom_toolbar->findChild<QAbstractButton *>(name)
                           : Main_screen->Top_toolbar->findChild<QAbstractButton *>(name);
        QVERIFY(target);
        QVERIFY(target->isEnabled() && target->isVisible());
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(target));
        QSignalSpy clicks(target, &QAbstractButton::clicked);
        const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
        // Built by hand because QTest::keyClick has no way to mark a key as auto-repeated.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text, autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text, autoRepeat);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        QTest::qWait(150); // long enough for a delayed click to have come
        // One click for the press and release together; a button that answered both would give
        // two.
        QCOMPARE(clicks.count(), pressed ? 1 : 0);
        // Next is also judged by its effect: from Education a press leads to Experience, and a
        // refused key leaves the page as it was.
        if (button == "Page.Next_button")
            QCOMPARE(Main_screen->activePage(), pressed ? pageNamed("Experience_unit") : shown);
    }

    void everyFieldHasAnAccessibleName()
    {
        QSet<QString> dateNames;
        for (const FieldDef &f : Fields) {
            auto *page = static_cast<SectionPage *>(Main_screen->sectionPage(f.section));
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(page->field(f.id));
            QVERIFY(field);
            const QString name = field->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), f.control);
            QCOMPARE(name, accessibleNameOf(f));
            // A field with a visible label and no separate accessible name must be announced by
            // exactly that label.
            if (f.label && !f.accessibleName)
                QCOMPARE(name, QString(f.label));
            if (f.section == Section::Personal && QString(f.control).startsWith("DOB_"))
                dateNames << name;
        }
        // Day, month and year are told apart.
        QCOMPARE(dateNames.size(), 3);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
