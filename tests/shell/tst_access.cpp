// Keyboard and assistive technology: where the focus goes when a page is entered, F10 and the
// context-menu keys, the names the accessibility tree gives every control, the About dialog's
// frame, the memos' focus frame and the title lettering on a dark palette.
#include "shell/aboutdialog.h"
#include "appfixture.h"
#include "widgets/glyphbutton.h"
#include "widgets/caretmenu.h"
#include "shell/image.h"
#include "shell/mainscreen.h"
#include "pictures/pictures.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"
#include "widgets/textfields.h"
#include "widgets/contrast.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <algorithm>

namespace {

// Looks up a widget by object name. "Start_unit.Title_Memo" splits into the page and a control
// anywhere below it, while a name without a dot is searched for in the whole main window. An
// unknown page or control gives null, so callers check the result before using it.
QWidget *control(const QString &path)
{
    // "Page.control" or a main-window control.
    const QStringList parts = path.split('.');
    if (parts.size() == 1)
        return Main_screen->findChild<QWidget *>(path);
    // Pages are matched only among the direct children of the page area, so a widget deeper down
    // with the same object name can't be taken for a page.
    auto *page = Main_screen->pageArea()->findChild<QWidget *>(parts[0], Qt::FindDirectChildrenOnly);
    return page ? page->findChild<QWidget *>(parts[1]) : nullptr;
}

// Records the context-menu events a widget receives.
class MenuEvents : public QObject {
public:
    // The values are copied out because the event object is gone once it has been delivered, and
    // the test reads them after that.
    struct Seen {
        QContextMenuEvent::Reason reason;
        QPoint pos;
        QPoint globalPos;
    };
    QList<Seen> seen;

protected:
    // Returning false lets the event go on to the widget, so the field still opens its menu while
    // the event is being recorded.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu) {
            auto *e = static_cast<QContextMenuEvent *>(event);
            seen << Seen{e->reason(), e->pos(), e->globalPos()};
        }
        return false;
    }
};

// Popups can be stacked, a submenu over its menu for instance, so the one on top is closed until
// none is active.
void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// Every object in the accessibility tree under iface.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &out, int depth = 0)
{
    // A missing child ends its branch, and the depth limit stops a tree that refers back to itself
    // from recursing without end.
    if (!iface || depth > 20)
        return;
    // Parents come before their children in the list. The interfaces belong to Qt's accessibility
    // cache, so nobody here deletes them.
    out << iface;
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), out, depth + 1);
}

// The share of the picture's solid pixels, laid over background, that keep `minimum` contrast.
qreal shareReadable(const QImage &picture, const QColor &background, qreal minimum)
{
    // One known pixel format, with alpha kept apart from colour, whatever the picture came in.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int solid = 0, readable = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Soft edges and transparent areas are left out: their colour on screen is a blend
            // with the background, so their own colour says little about contrast.
            if (qAlpha(p) < 250)
                continue;
            ++solid;
            // Building a QColor from a QRgb drops the alpha, so nearly opaque pixels are judged as
            // fully opaque.
            if (contrastRatio(QColor(p), background) >= minimum)
                ++readable;
        }
    // With 200 solid pixels of which 150 reach the minimum, the result is 0.75. A picture without
    // solid pixels gives 0 rather than a division by zero, which fails a check for a high share.
    return solid ? qreal(readable) / solid : 0;
}

} // namespace

class TestAccess : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    // QtTest calls init and cleanup around every data row as well as every test, so no row sees
    // the text, focus or page that an earlier one left.
    void init() { app.start(); }
    void cleanup()
    {
        // Cleanup also runs after a failed check, when a menu may still be open. It is closed
        // while the application's windows still exist.
        closePopups();
        app.stop();
    }

    // The page entered gives the focus to the field that had it last, never to Back or Next, also
    // when the user went there with Tab: the next Space typed must not move to another page.
    void focusReturnsToTheFieldLastUsed_data()
    {
        QTest::addColumn<QString>("leaveBy");  // how Next is used: "mouse", "accesskey", "tab+space", "tab+return"
        QTest::addColumn<QString>("returnBy"); // how the user comes back: "mouse", "accesskey", "toolbar"
        QTest::addColumn<QString>("focusBack"); // where the focus is on the page returned to
        // A click on Next or its access key leaves Objective_memo as the last field used. The Tab
        // rows pass through Profile_memo on the way to the button, so they expect that one
        // instead.
        QTest::newRow("Next clicked, Back clicked") << "mouse" << "mouse" << "Objective_memo";
        QTest::newRow("Alt+N, Alt+B") << "accesskey" << "accesskey" << "Objective_memo";
        QTest::newRow("Alt+N, section button") << "accesskey" << "toolbar" << "Objective_memo";
        QTest::newRow("Tab to Next and Space, Alt+B") << "tab+space" << "accesskey" << "Profile_memo";
        QTest::newRow("Tab to Next and Return, Back clicked") << "tab+return" << "mouse" << "Profile_memo";
        QTest::newRow("Tab to Next and Space, section button") << "tab+space" << "toolbar" << "Profile_memo";
    }
    void focusReturnsToTheFieldLastUsed()
    {
        QFETCH(QString, leaveBy);
        QFETCH(QString, returnBy);
        QFETCH(QString, focusBack);
        Main_screen->ShowPage(Profile_unit);
        auto *objective = Profile_unit->memo(FieldId::Objective_memo);
        auto *profile = Profile_unit->memo(FieldId::Profile_memo);
        // The first field must have the focus at the start, since the keys below are sent to named
        // widgets and each branch counts on beginning here.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(objective));
        if (leaveBy == "mouse") {
            QTest::mouseClick(Profile_unit->Next_button, Qt::LeftButton);
        } else if (leaveBy == "accesskey") {
            QTest::keyClick(objective, Qt::Key_N, Qt::AltModifier);
        } else {
            // Tab must move on from a memo rather than type a tab character: the first goes from
            // Objective_memo to Profile_memo, the second to Next.
            QTest::keyClick(objective, Qt::Key_Tab);
            QTest::keyClick(profile, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Profile_unit->Next_button));
            QTest::keyClick(Profile_unit->Next_button, leaveBy == "tab+space" ? Qt::Key_Space : Qt::Key_Return);
        }
        // The retrying comparison keeps the event loop running, so a page change that follows the
        // click or key a little later is still seen. The cast gives both sides the same type,
        // which QCOMPARE needs.
        QTRY_COMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Personal_unit));
        QCOMPARE(QApplication::focusWidget(), Personal_unit->field(FieldId::Name_edit));

        if (returnBy == "mouse")
            QTest::mouseClick(Personal_unit->Prev_button, Qt::LeftButton);
        else if (returnBy == "accesskey")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        else
            QTest::mouseClick(Main_screen->Profile_cross, Qt::LeftButton);
        QTRY_COMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Profile_unit));
        QCOMPARE(QApplication::focusWidget()->objectName(), focusBack);

        // Typing, spaces included, goes into the field and stays on the page.
        QTest::keyClicks(QApplication::focusWidget(), "John Smith");
        // The space in the text is what matters: with the focus on a button it would press that
        // button, and the checks on the text and on the active page would fail.
        QCOMPARE((focusBack == "Objective_memo" ? objective : profile)->text(), QString("John Smith"));
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Profile_unit));
        // Nothing typed may have reached the page that was left.
        QCOMPARE(Personal_unit->edit(FieldId::Name_edit)->text(), QString());
    }

    // The field used last is where the focus returns, whichever way a button took the focus
    // after it; without a field used, the first field.
    void focusReturnTable_data()
    {
        QTest::addColumn<QStringList>("steps"); // "field", "click:Next", "tab:Back", "tab:field"
        QTest::addColumn<QString>("expected");
        QTest::newRow("first time: first field") << QStringList() << "Name_edit";
        QTest::newRow("field") << QStringList{"field"} << "Phone_edit";
        QTest::newRow("field, Back by mouse") << QStringList{"field", "mouse:Prev_button"} << "Phone_edit";
        QTest::newRow("Back by Tab") << QStringList{"field", "tab:Prev_button"} << "Phone_edit";
        QTest::newRow("Next by Shift+Tab") << QStringList{"field", "backtab:Next_button"} << "Phone_edit";
        QTest::newRow("Tab to Back, then clicked into a field")
            << QStringList{"tab:Prev_button", "mouse:Phone_edit"} << "Phone_edit";
        // No step here reaches a field, so the answer is the same as in the first row, whichever
        // buttons had the focus.
        QTest::newRow("Tab to Back, then its access key") << QStringList{"tab:Prev_button", "shortcut:Next_button"}
                                                          << "Name_edit";
        // A field reached with Tab counts as used just as one that was clicked; only buttons are
        // passed over.
        QTest::newRow("field, then Tab to Back") << QStringList{"tab:Marital_edit", "tab:Prev_button"}
                                                 << "Marital_edit";
    }
    void focusReturnTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        Main_screen->ShowPage(Personal_unit);
        for (const QString &step : steps) {
            if (step == "field") {
                Personal_unit->field(FieldId::Phone_edit)->setFocus(Qt::MouseFocusReason);
                continue;
            }
            // A step is a focus reason and an object name: "backtab:Next_button" gives "backtab"
            // and "Next_button". The bare word "field" has been dealt with above.
            const QString how = step.section(':', 0, 0);
            QWidget *w = Personal_unit->findChild<QWidget *>(step.section(':', 1));
            // A mistyped object name in a row stops the test here instead of crashing on the next
            // line.
            QVERIFY(w);
            // The reason is handed over directly instead of being produced by real keys, so a row
            // can put any reason on any control. A word other than the three named counts as a
            // shortcut.
            w->setFocus(how == "tab"       ? Qt::TabFocusReason
                        : how == "backtab" ? Qt::BacktabFocusReason
                        : how == "mouse"   ? Qt::MouseFocusReason
                                           : Qt::ShortcutFocusReason);
        }
        // Going by way of another page makes Personal_unit be entered anew, which is the moment
        // the focus is chosen.
        Main_screen->ShowPage(Start_unit);
        Main_screen->ShowPage(Personal_unit);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }

    void f10OpensTheFirstMenu_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("start screen button") << "Start_unit.Start_writing_button";
        QTest::newRow("memo") << "Profile_unit.Objective_memo";
        QTest::newRow("edit") << "Personal_unit.Name_edit";
    }
    void f10OpensTheFirstMenu()
    {
        QFETCH(QString, focus);
        QWidget *w = control(focus);
        QVERIFY(w);
        // The cast is unchecked, so a row may only name a control whose direct parent is its page.
        Main_screen->ShowPage(static_cast<WizardPage *>(w->parentWidget()));
        // This comes after ShowPage, because entering a page sets the focus itself and would undo
        // an earlier choice.
        w->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(w, Qt::Key_F10);
        QTRY_VERIFY(Main_screen->File_menu->isVisible());
        // Being visible is not enough: the File menu must also be the popup that receives the next
        // keys.
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(Main_screen->File_menu));
    }

    // The Menu key and Shift+F10 send the field a keyboard context-menu event at its caret; the
    // field opens its menu there.
    void contextMenuKeysOpenTheFieldsMenuAtTheCaret_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sharedMenu"); // the Edit pop-up menu, or the platform's own
        // The columns hold plain integers, so keys and modifiers are stored as int and cast back
        // when the key is sent.
        const int shift = int(Qt::ShiftModifier), none = int(Qt::NoModifier);
        QTest::newRow("edit, Shift+F10") << "Personal_unit.Name_edit" << int(Qt::Key_F10) << shift << true;
        QTest::newRow("edit, Menu") << "Personal_unit.Phone_edit" << int(Qt::Key_Menu) << none << true;
        QTest::newRow("memo, Shift+F10") << "Profile_unit.Profile_memo" << int(Qt::Key_F10) << shift << true;
        QTest::newRow("memo, Menu") << "Experience_unit.Job2_memo" << int(Qt::Key_Menu) << none << true;
        // This row and the next Education_unit one expect a menu other than the shared one.
        QTest::newRow("own menu, edit") << "Education_unit.Subject_edit" << int(Qt::Key_Menu) << none << false;
        QTest::newRow("own menu, memo") << "Education_unit.Studied_memo" << int(Qt::Key_F10) << shift << false;
        QTest::newRow("welcome text") << "Start_unit.Title_Memo" << int(Qt::Key_Menu) << none << true;
    }
    void contextMenuKeysOpenTheFieldsMenuAtTheCaret()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sharedMenu);
        QWidget *w = control(field);
        QVERIFY(w);
        Main_screen->ShowPage(static_cast<WizardPage *>(w->parentWidget()));
        w->setFocus(Qt::MouseFocusReason);
        if (auto *edit = qobject_cast<TEdit *>(w)) {
            typeText(edit, "Some text");
            // The caret stands after "Some", away from both ends, so a menu placed at the start or
            // end of the text would be noticed.
            edit->setCursorPosition(4);
        } else if (auto *memo = qobject_cast<TMemo *>(w)) {
            typeText(memo, "First line\nsecond");
        } else {
            // A widget that is neither kind of field gets no text; the keys only move its caret
            // away from the start.
            QTest::keyClick(w, Qt::Key_Down);
            QTest::keyClick(w, Qt::Key_End);
        }
        // The filter goes on after the text has been entered, so it records only what the key
        // under test causes.
        MenuEvents events;
        w->installEventFilter(&events);
        // Measured before the key is sent, while the field has the focus and no menu is open.
        const QRect caret = caretRectangle(w);
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        w->removeEventFilter(&events);

        // Exactly one event: a key handled twice, once by the field and once by the platform,
        // would show up as two. It also guards the reads of the first entry below.
        QCOMPARE(events.seen.size(), 1);
        QCOMPARE(events.seen[0].reason, QContextMenuEvent::Keyboard);
        // This position is in the widget's own coordinates, as is the caret rectangle; the next
        // check covers the screen position.
        QVERIFY(caret.contains(events.seen[0].pos));
        QCOMPARE(events.seen[0].globalPos, contextMenuGlobalPos(w, events.seen[0].pos));
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The comparison works both ways: a row with false fails if the shared menu opens, just as
        // a row with true fails if another one does.
        QCOMPARE(menu == Main_screen->PopupMenu, sharedMenu);
        // The menu opens at the caret.
        QVERIFY((menu->pos() - events.seen[0].globalPos).manhattanLength() <= 2);
        // The keys typed nothing.
        if (auto *edit = qobject_cast<TEdit *>(w))
            QCOMPARE(edit->text(), QString("Some text"));
    }

    // Fields that share a label are named with their group; the rest by their label.
    void accessibleNamesOfTheFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        // A shared label gets its group in front, as "Full Name" does here, because both referees
        // have a field with that label.
        QTest::newRow("1") << "References_unit.Name1_edit" << "Academic Referee: Full Name";
        QTest::newRow("2") << "References_unit.Address1_memo" << "Academic Referee: Address";
        QTest::newRow("3") << "References_unit.Name2_edit" << "Employment Referee: Full Name";
        QTest::newRow("4") << "References_unit.Address2_memo" << "Employment Referee: Address";
        QTest::newRow("5") << "Experience_unit.Name1_edit" << "Most Recent Employment: Company Name";
        QTest::newRow("6") << "Experience_unit.Name2_edit" << "Prior Employment: Company Name";
        QTest::newRow("7") << "Experience_unit.Date2_edit" << "Prior Employment: Date From - To";
        QTest::newRow("8") << "Experience_unit.JobTitle1_edit" << "Most Recent Employment: Job Title";
        QTest::newRow("9") << "Experience_unit.Job2_memo" << "Prior Employment: Job Description";
        QTest::newRow("10") << "Experience_unit.Other_memo" << "Other Employment";
        QTest::newRow("11") << "Education_unit.Uni_edit" << "Higher Education: Institution";
        QTest::newRow("12") << "Education_unit.School_edit" << "Standard Education: Institution";
        // No group in front: the bare label is expected here, unlike the two Institution fields
        // above.
        QTest::newRow("13") << "Education_unit.Degree_edit" << "Degree Type";
        // The parts of the date share one label and are told apart by the word in brackets.
        QTest::newRow("14") << "Personal_unit.DOB_day_edit" << "Date Of Birth (day)";
        QTest::newRow("15") << "Personal_unit.DOB_month_edit" << "Date Of Birth (month)";
        QTest::newRow("16") << "Personal_unit.Name_edit" << "Full Name";
        QTest::newRow("17") << "Start_unit.Title_Memo" << "Welcome To Resmora";
    }
    void accessibleNamesOfTheFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QWidget *w = control(field);
        QVERIFY(w);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    // The whole tree of each page: every object that can take the focus has a name, no two
    // fields share one, and nothing reads as a text of bare dashes.
    void accessibilityTreeOfEachPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("Start_unit") << "Start_unit";
        // The rows come from the table of sections, so a section added there is tested without a
        // change here. The start page has its own row above.
        for (const SectionDef &s : Sections)
            QTest::newRow(s.formName) << s.formName;
    }
    void accessibilityTreeOfEachPage()
    {
        QFETCH(QString, page);
        auto *shown = Main_screen->pageArea()->findChild<WizardPage *>(page, Qt::FindDirectChildrenOnly);
        QVERIFY(shown);
        // The page has to be showing, since objects on a hidden page report themselves invisible
        // and would skip the check for bare dashes.
        Main_screen->ShowPage(shown);
        QList<QAccessibleInterface *> all;
        collect(QAccessible::queryAccessibleInterface(shown), all);
        // An almost empty tree would let the loop below pass without having looked at anything.
        QVERIFY(all.size() > 3);
        QStringList fieldNames;
        int focusable = 0;
        for (QAccessibleInterface *iface : all) {
            const QString name = iface->text(QAccessible::Name);
            // An accessible object need not have a QObject behind it. The object name serves only
            // to make a failure message readable.
            const QString what = iface->object() ? iface->object()->objectName() : QString();
            if (iface->state().focusable) {
                ++focusable;
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(page + ": " + what));
            }
            if (iface->role() == QAccessible::EditableText)
                fieldNames << name;
            // Name and value are joined and must hold a letter or digit: "-----" fails, "Full
            // Name" passes, and an object with no text at all is allowed.
            if (!iface->state().invisible) {
                const QString text = name + iface->text(QAccessible::Value);
                QVERIFY2(text.isEmpty() || text.contains(QRegularExpression("[A-Za-z0-9]")),
                         qPrintable(page + ": " + what + " reads \"" + text + "\""));
            }
        }
        // The loop checks only what it finds, so these two lines make sure it found focusable
        // objects and fields.
        QVERIFY(focusable >= 2);
        QVERIFY(!fieldNames.isEmpty());
        // Three names of which two are equal shrink to two, and the sizes differ.
        QStringList unique = fieldNames;
        unique.removeDuplicates();
        QCOMPARE(unique.size(), fieldNames.size());
    }

    // An indicator button tells its section's state by name, following it.
    void indicatorsTellTheirState()
    {
        // The name is asked for afresh on every call, so a later call shows a change of state.
        auto nameOf = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(nameOf(Main_screen->References_cross), QString("References: incomplete"));
        QCOMPARE(nameOf(Main_screen->References_tick), QString("References: complete"));
        auto *page = static_cast<SectionPage *>(References_unit);
        // The fields are filled through the document instead of by typing, and Complete_monitor is
        // then called to bring the indicators up to date. The order matters: it has to find the
        // fields filled.
        for (FieldId id : sectionFields(Section::References))
            Main_screen->document().setText(id, "x");
        page->Complete_monitor();
        // The button showing is the one whose name says the state.
        QVERIFY(Main_screen->References_cross->isHidden());
        // isHidden tells whether the button itself was hidden, whereas isVisible would also depend
        // on the windows around it being shown.
        QVERIFY(!Main_screen->References_tick->isHidden());
        QVERIFY(nameOf(Main_screen->References_tick).endsWith(": complete"));
    }

    void aboutHasACloseBoxOnlyAndTheProgramsIcon()
    {
        const Qt::WindowFlags flags = About_dialog->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // With this hint the title bar has only the buttons asked for, instead of the platform's
        // default set.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        QVERIFY(!About_dialog->windowIcon().isNull());
        // Icons can't be compared directly, so both are rendered at the same size and their pixels
        // compared.
        QCOMPARE(About_dialog->windowIcon().pixmap(32).toImage(), applicationIcon().pixmap(32).toImage());
        Main_screen->Item_AboutClick();
        // The native window exists only once the dialog has been shown. Its flags are checked as
        // well, because the dialog could be shown with others than it was created with.
        QVERIFY(About_dialog->windowHandle());
        const Qt::WindowFlags shown = About_dialog->windowHandle()->flags();
        QVERIFY(!(shown & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        About_dialog->OK_buttonClick();
    }

    // A memo draws the frame a one-line field draws, with its focus frame.
    void memosDrawTheFocusFrame()
    {
        Main_screen->ShowPage(Personal_unit);
        auto *memo = Personal_unit->memo(FieldId::Address_memo);
        auto *edit = Personal_unit->edit(FieldId::Name_edit);
        // Gives the focus to the widget and, for the plain state, moves it on to Phone_edit, which
        // is neither of the two fields compared. The sample is the leftmost pixel at half height,
        // clear of the corners.
        auto leftEdge = [](QWidget *w, bool focused) {
            w->setFocus(Qt::MouseFocusReason);
            if (!focused)
                Personal_unit->field(FieldId::Phone_edit)->setFocus(Qt::MouseFocusReason);
            const QImage image = w->grab().toImage();
            // The outline, which the style draws in the highlight colour around a focused field.
            return image.pixel(0, image.height() / 2);
        };
        const auto memoFocused = leftEdge(memo, true), memoPlain = leftEdge(memo, false);
        const auto editFocused = leftEdge(edit, true), editPlain = leftEdge(edit, false);
        // Without this check the two below would also pass if neither field changed its outline on
        // focus.
        QVERIFY(memoFocused != memoPlain);
        QCOMPARE(memoFocused, editFocused);
        QCOMPARE(memoPlain, editPlain);
    }

    // On a dark face the title lettering is lightened until it can be read; on a light one it
    // stays as drawn.
    void titleReadableOnADarkPalette_data()
    {
        QTest::addColumn<QColor>("face");
        QTest::addColumn<bool>("dark");
        QTest::newRow("GTK dark grey") << QColor(0x35, 0x35, 0x35) << true;
        QTest::newRow("near black") << QColor(0x1e, 0x1e, 0x1e) << true;
        QTest::newRow("mid grey") << QColor(0x5a, 0x5a, 0x5a) << true;
        // The one light row, where the lettering must come out unchanged.
        QTest::newRow("light grey") << QColor(0xef, 0xef, 0xef) << false;
    }
    void titleReadableOnADarkPalette()
    {
        QFETCH(QColor, face);
        QFETCH(bool, dark);
        Picture *title = Start_unit->Title_image;
        // Works on a copy of the palette and changes only the window colour, so the lettering has
        // nothing else to react to.
        QPalette pal = title->palette();
        pal.setColor(QPalette::Window, face);
        title->setPalette(pal);
        const QImage drawn = title->picture().toImage();
        const QImage shown = title->grab().toImage();
        if (dark) {
            // This check keeps the test honest: if the original lettering were readable on this
            // face, the next check would prove nothing.
            QVERIFY(shareReadable(drawn, face, 3.0) < 0.9); // as drawn it could not be read
            // Nearly all solid pixels must reach the ratio; one in a hundred may fall short.
            QVERIFY(shareReadable(shown, face, 3.0) >= 0.99);
        } else {
            // QImage counts images of different formats as unequal, so the original is converted
            // first and only the pixels decide.
            QCOMPARE(shown, drawn.convertToFormat(shown.format()));
        }
    }
};

// Supplies a main function that creates the application object before any test runs. The moc file
// is included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
