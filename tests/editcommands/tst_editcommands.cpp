// The Edit commands: their states at each idle moment, their handlers, the keys that belong to
// them, and the pop-up menu that most fields carry.
#include "appfixture.h"
#include "widgets/glyphbutton.h"
#include "document/cvdocument.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"
#include "widgets/textfields.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

// "Personal_unit/Name_edit": control names repeat across pages, so a control is named with its page.
QWidget *control(const QString &path)
{
    // The path needs its slash, because parts[1] is read without a check once the page is found.
    // An unknown page or control gives null.
    const QStringList parts = path.split(QLatin1Char('/'));
    // Pages are looked for only among the direct children of the page area, so a deeper widget of
    // the same name cannot be taken for one.
    auto *page = Main_screen->pageArea()->findChild<WizardPage *>(parts[0], Qt::FindDirectChildrenOnly);
    return page ? page->findChild<QWidget *>(parts[1]) : nullptr;
}

WizardPage *pageOf(QWidget *w)
{
    // Climbs the parents, starting with w itself, and ends either on a page or on null; that is
    // why the plain cast after the loop is enough.
    while (w && !qobject_cast<WizardPage *>(w))
        w = w->parentWidget();
    return static_cast<WizardPage *>(w);
}

void focusOn(QWidget *w)
{
    // The page comes first, because a widget on a hidden page cannot take the focus.
    Main_screen->ShowPage(pageOf(w));
    // With the mouse as reason a line edit keeps its cursor and selection; arriving by Tab would
    // select all of its text.
    w->setFocus(Qt::MouseFocusReason);
    // A failure here is recorded but returns only from this helper, so the calling test goes on.
    QCOMPARE(QApplication::focusWidget(), w);
}

QString textOf(QWidget *w)
{
    // Tries the line edit, then the program's own memo, and treats what is left as a plain text
    // edit, as the welcome text is. Other kinds of widget must not be passed in.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *memo = qobject_cast<TMemo *>(w))
        return memo->text();
    return static_cast<QPlainTextEdit *>(w)->toPlainText();
}

// A null text leaves the field as it is (the welcome text is never placed).
void place(QWidget *w, const QString &text)
{
    // Null and empty differ: an empty text is placed and clears the field.
    if (text.isNull())
        return;
    // Placing is not typing: placed text leaves nothing to undo, which several rows below rely on.
    if (auto *edit = qobject_cast<TEdit *>(w))
        edit->placeText(text);
    else
        qobject_cast<TMemo *>(w)->placeText(text);
}

// A length of -1 selects nothing and puts the cursor at start.
void select(QWidget *w, int start, int length)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (length < 0)
            edit->setCursorPosition(start);
        else
            edit->setSelection(start, length);
        return;
    }
    auto *memo = static_cast<QPlainTextEdit *>(w);
    // textCursor() returns a copy, so the moves take effect only once setTextCursor hands it back.
    // The first setPosition moves anchor and cursor together; the second, keeping the anchor,
    // stretches the selection.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(start);
    if (length >= 0)
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

QString selectedOf(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->selectedText();
    // Qt separates the lines of a selection with U+2029. Turning that into a line feed lets the
    // tables write "b\nc".
    return static_cast<QPlainTextEdit *>(w)->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                                                   QLatin1Char('\n'));
}

// "<picture>" and "<link>" put data that is not plain text on the clipboard; a null text empties it.
void setClipboard(const QString &content)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Tested with isNull, so a null text clears the clipboard while an empty one would be set as
    // text.
    if (content.isNull()) {
        clipboard->clear();
    } else if (content == QLatin1String("<picture>")) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
    } else if (content == QLatin1String("<link>")) {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/cv.rsq"))});
        // The clipboard takes ownership of the data, so it is not deleted here.
        clipboard->setMimeData(data);
    } else {
        clipboard->setText(content);
    }
}

// The enabled commands by name, in menu order; an Edit menu item and its pop-up twin that
// disagree are reported as such.
QString enabledCommands()
{
    // Every command exists twice, as an Edit menu item and as a pop-up item, and the two have to
    // be switched together.
    const struct {
        const char *name;
        QAction *menu, *popup;
    } pairs[] = {{"undo", Main_screen->Item_Undo, Main_screen->Undo_popup},
                 {"cut", Main_screen->Item_Cut, Main_screen->Cut_popup},
                 {"copy", Main_screen->Item_Copy, Main_screen->Copy_popup},
                 {"paste", Main_screen->Item_Paste, Main_screen->Paste_popup},
                 {"delete", Main_screen->Item_Delete, Main_screen->Delete_popup},
                 {"selectall", Main_screen->Item_SelectAll, Main_screen->SelectAll_popup}};
    QStringList names;
    for (const auto &pair : pairs) {
        // A pair that disagrees adds a name no table expects, so the comparison fails and its
        // message tells which command is at fault.
        if (pair.menu->isEnabled() != pair.popup->isEnabled())
            names << QLatin1String(pair.name) + QLatin1String("(menu and pop-up differ)");
        else if (pair.menu->isEnabled())
            names << QLatin1String(pair.name);
    }
    // Gives, for example, "cut copy delete", and an empty string when every command is off.
    return names.join(QLatin1Char(' '));
}

// Counts the presses of one key that reach a control past the application's filters.
class KeySpy : public QObject {
public:
    // A filter on the widget itself runs after the application's filters, and a key taken as a
    // shortcut does not arrive as a key press. So what is counted here is what the control would
    // really handle.
    KeySpy(QWidget *target, int key) : m_key(key) { target->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++presses;
        // Lets the event go on to the control, so that watching does not change the outcome.
        return false;
    }

private:
    int m_key;
};

// An int because the modifier columns of the tables are ints.
constexpr int Ctrl = int(Qt::ControlModifier);

} // namespace

class TestEditCommands : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    // Qt Test calls init and cleanup around each data row, not just each function, so every row
    // begins with a newly started program.
    void init() { app.start(); }
    void cleanup() { app.stop(); }

    void statesFollowTheFocusedField_data()
    {
        // The test applies the columns from left to right: text is placed, more is typed, the
        // selection is made, the clipboard is filled, and the enabled commands are then read.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");   // placed
        QTest::addColumn<QString>("typed");  // then typed at the end
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("enabled");
        // One single-line and one multi-line field; most rows come in pairs that ask the same of
        // both.
        const QString edit("Personal_unit/Name_edit"), memo("Profile_unit/Objective_memo");
        QTest::newRow("empty edit, clipboard holds text") << edit << "" << "" << 0 << -1 << "clip" << "paste";
        QTest::newRow("empty edit, clipboard empty") << edit << "" << "" << 0 << -1 << QString() << "";
        QTest::newRow("empty edit, clipboard holds a picture") << edit << "" << "" << 0 << -1 << "<picture>" << "";
        QTest::newRow("empty edit, clipboard holds only a link") << edit << "" << "" << 0 << -1 << "<link>" << "";
        QTest::newRow("empty memo, clipboard holds text") << memo << "" << "" << 0 << -1 << "clip" << "paste";
        QTest::newRow("empty memo, clipboard empty") << memo << "" << "" << 0 << -1 << QString() << "";
        // All 8 characters of "Jane Doe" are selected, so Select All has nothing left to add and
        // is off.
        QTest::newRow("edit, whole text selected")
            << edit << "Jane Doe" << "" << 0 << 8 << QString() << "cut copy delete";
        // Selects only "Doe", 3 characters from position 5, so Select All stays on.
        QTest::newRow("edit, part selected")
            << edit << "Jane Doe" << "" << 5 << 3 << QString() << "cut copy delete selectall";
        QTest::newRow("edit, nothing selected") << edit << "Jane Doe" << "" << 3 << -1 << QString() << "selectall";
        // Blanks count as text: they can be cut, copied and deleted like other characters.
        QTest::newRow("edit, only spaces, all selected") << edit << "  " << "" << 0 << 2 << "clip"
                                                         << "cut copy paste delete";
        // The line break counts as one character: 3 + 1 + 3 = 7.
        QTest::newRow("memo, whole text selected")
            << memo << "one\ntwo" << "" << 0 << 7 << QString() << "cut copy delete";
        // The text is 4 characters long with its line break. Selecting 3 leaves the break out, so
        // Select All is still on.
        QTest::newRow("memo, all but a final line break selected")
            << memo << "one\n" << "" << 0 << 3 << QString() << "cut copy delete selectall";
        QTest::newRow("memo, nothing selected") << memo << "one\ntwo" << "" << 2 << -1 << QString() << "selectall";
        // A single line break already makes the memo non-empty, so Select All is on.
        QTest::newRow("memo holding a lone line break") << memo << "\n" << "" << 1 << -1 << QString() << "selectall";
        // Undo is on because this text was typed; the rows with only placed text do not list it.
        QTest::newRow("edit, typed") << edit << "" << "ab" << 0 << -1 << QString() << "undo selectall";
        // "ab" is typed after the placed "x", so the 3 selected characters are the whole text.
        QTest::newRow("memo, typed, all selected")
            << memo << "x" << "ab" << 0 << 3 << "clip" << "undo cut copy paste delete";
        QTest::newRow("Subject_edit, part selected") << "Education_unit/Subject_edit" << "Maths" << "" << 0 << 2
                                                     << "clip" << "cut copy paste delete selectall";
        QTest::newRow("Studied_memo, all selected")
            << "Education_unit/Studied_memo" << "Optics\nLasers" << "" << 0 << 13 << QString() << "cut copy delete";
    }
    void statesFollowTheFocusedField()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, clipboard);
        QFETCH(QString, enabled);
        QWidget *w = control(field);
        QVERIFY(w);
        place(w, text);
        focusOn(w);
        if (!typed.isEmpty()) {
            // Typing goes in at the cursor, so it is moved behind the placed text first.
            select(w, text.size(), -1);
            QTest::keyClicks(w, typed);
        }
        select(w, selStart, selLength);
        setClipboard(clipboard);
        // The states are worked out at an idle moment, so this has to follow the selection and the
        // clipboard change; before it the commands still show the older situation.
        idle();
        QCOMPARE(Main_screen->CurrentEdit.data(), w);
        // Only a plain-text format counts; a copied file offers its link as text too.
        QCOMPARE(enabledCommands(), enabled);
    }

    // Where the focus is not on a text field, or is on the welcome text, every command is off
    // and CurrentEdit still names the last text field.
    void allOffAwayFromTextFields_data()
    {
        QTest::addColumn<QString>("field"); // focused and all selected first, if any
        QTest::addColumn<QString>("then");  // focused next, if any
        QTest::addColumn<QString>("current");
        // No text field has had the focus yet, so CurrentEdit is expected to be null.
        QTest::newRow("start button after start-up") << "" << "" << "";
        // The welcome text does become CurrentEdit, yet with everything selected not even Copy is
        // on.
        QTest::newRow("welcome text, all selected") << "Start_unit/Title_Memo" << "" << "Start_unit/Title_Memo";
        // Moving on to a button must not clear CurrentEdit.
        QTest::newRow("start button after the welcome text")
            << "Start_unit/Title_Memo" << "Start_unit/Start_writing_button" << "Start_unit/Title_Memo";
        QTest::newRow("Next after an edit")
            << "Personal_unit/Name_edit" << "Personal_unit/Next_button" << "Personal_unit/Name_edit";
        QTest::newRow("Back after a memo")
            << "Profile_unit/Objective_memo" << "Profile_unit/Prev_button" << "Profile_unit/Objective_memo";
        QTest::newRow("Back after an edit") << "References_unit/Name2_edit" << "References_unit/Prev_button"
                                            << "References_unit/Name2_edit";
    }
    void allOffAwayFromTextFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, then);
        QFETCH(QString, current);
        setClipboard("clip");
        if (!field.isEmpty()) {
            QWidget *w = control(field);
            // The null string keeps the welcome text as it is; the other fields get a text, so
            // that there is something to select.
            place(w, field.startsWith("Start_unit") ? QString() : QString("Jane"));
            focusOn(w);
            select(w, 0, textOf(w).size());
            // An idle moment while the field has the focus is what records it in CurrentEdit; the
            // check below confirms that before the focus moves on.
            idle();
            QCOMPARE(Main_screen->CurrentEdit.data(), w);
        }
        if (!then.isEmpty()) {
            focusOn(control(then));
            idle();
        }
        QCOMPARE(enabledCommands(), QString());
        // An empty name in the table means that CurrentEdit must be null.
        QCOMPARE(Main_screen->CurrentEdit.data(), current.isEmpty() ? nullptr : control(current));
    }

    // The six keys go to the commands and never to the field; other editing keys stay the field's.
    void keysInAField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text"); // placed; null: the field as it is
        // Typed at the end of the text before the selection is made, to give Undo something to
        // take back.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Whether the key press reaches the field at all. It has to be false for the six command
        // keys even when their command is off.
        QTest::addColumn<bool>("fieldSeesKey");
        QTest::addColumn<QString>("expText"); // null: unchanged
        QTest::addColumn<QString>("expClipboard");
        QTest::addColumn<QString>("expSelected");
        const QString edit("Personal_unit/Name_edit"), memo("Profile_unit/Objective_memo");
        const QString welcome("Start_unit/Title_Memo"), subject("Education_unit/Subject_edit"),
            studied("Education_unit/Studied_memo");
        const int del = Qt::Key_Delete;
        // Null, and so read as "text unchanged"; an empty string in that column would demand an
        // empty field.
        const QString same;
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

        // Left to itself the field would delete "b", the character after the cursor. The disabled
        // command has to swallow the key instead.
        row("Del, edit, nothing selected") << edit << "abcd" << "" << 1 << -1 << "clip"
            << del << 0 << false << same << "clip" << "";
        row("Del, memo, nothing selected") << memo << "ab\ncd" << "" << 1 << -1 << "clip"
            << del << 0 << false << same << "clip" << "";
        // Here the field's own Del would join the two lines.
        row("Del, memo, at a line's end") << memo << "ab\ncd" << "" << 2 << -1 << "clip"
            << del << 0 << false << same << "clip" << "";
        // Positions 1 and 2 of "abcd" are "bc", so "ad" remains; Delete does not touch the
        // clipboard.
        row("Del, edit, selection") << edit << "abcd" << "" << 1 << 2 << "clip"
            << del << 0 << false << "ad" << "clip" << "";
        // Three characters from position 1 are "b", the line break and "c", which leaves "ad" on a
        // single line.
        row("Del, memo, selection over a line break") << memo << "ab\ncd" << "" << 1 << 3 << "clip"
            << del << 0 << false << "ad" << "clip" << "";
        // Del on the keypad arrives with an extra modifier and must still be recognised.
        row("keypad Del, edit, selection") << edit << "abcd" << "" << 1 << 2 << "clip"
            << del << int(Qt::KeypadModifier) << false << "ad" << "clip" << "";
        row("Ctrl+A, edit") << edit << "abcd" << "" << 1 << -1 << "clip"
            << int(Qt::Key_A) << Ctrl << false << same << "clip" << "abcd";
        row("Ctrl+A, memo") << memo << "ab\ncd" << "" << 1 << -1 << "clip"
            << int(Qt::Key_A) << Ctrl << false << same << "clip" << "ab\ncd";
        // Select All is off when everything is selected, but the key is swallowed all the same.
        row("Ctrl+A, all selected already") << memo << "ab\ncd" << "" << 0 << 5 << "clip"
            << int(Qt::Key_A) << Ctrl << false << same << "clip" << "ab\ncd";
        row("Ctrl+C, edit, part selected") << edit << "abcd" << "" << 1 << 2 << "clip"
            << int(Qt::Key_C) << Ctrl << false << same << "bc" << "bc";
        row("Ctrl+C, memo, over a line break") << memo << "ab\ncd" << "" << 1 << 3 << "clip"
            << int(Qt::Key_C) << Ctrl << false << same << "b\nc" << "b\nc";
        // Copying with no selection must not overwrite what the clipboard holds.
        row("Ctrl+C, nothing selected") << edit << "abcd" << "" << 1 << -1 << "clip"
            << int(Qt::Key_C) << Ctrl << false << same << "clip" << "";
        row("Ctrl+X, edit") << edit << "abcd" << "" << 1 << 2 << "clip"
            << int(Qt::Key_X) << Ctrl << false << "ad" << "bc" << "";
        row("Ctrl+X, memo") << memo << "ab\ncd" << "" << 1 << 3 << "clip"
            << int(Qt::Key_X) << Ctrl << false << "ad" << "b\nc" << "";
        row("Ctrl+X, nothing selected") << memo << "ab\ncd" << "" << 1 << -1 << "clip"
            << int(Qt::Key_X) << Ctrl << false << same << "clip" << "";
        // "XY" replaces the selected "bc", and afterwards nothing is selected.
        row("Ctrl+V, edit, over the selection") << edit << "abcd" << "" << 1 << 2 << "XY"
            << int(Qt::Key_V) << Ctrl << false << "aXYd" << "XY" << "";
        row("Ctrl+V, memo, over the selection") << memo << "ab\ncd" << "" << 1 << 3 << "X\nY"
            << int(Qt::Key_V) << Ctrl << false << "aX\nYd" << "X\nY" << "";
        // A single-line field takes the text only up to the first line break; the clipboard itself
        // keeps both lines.
        row("Ctrl+V, edit, cut at a line break") << edit << "" << "" << 0 << -1 << "one\ntwo"
            << int(Qt::Key_V) << Ctrl << false << "one" << "one\ntwo" << "";
        // The field has room for 2 characters, so "1234" is pasted as "12".
        row("Ctrl+V, within MaxLength") << "Personal_unit/DOB_day_edit" << "" << "" << 0 << -1 << "1234"
            << int(Qt::Key_V) << Ctrl << false << "12" << "1234" << "";
        // With nothing to paste, the selected "bc" must survive and stay selected rather than be
        // replaced by nothing.
        row("Ctrl+V, clipboard empty") << edit << "abcd" << "" << 1 << 2 << QString()
            << int(Qt::Key_V) << Ctrl << false << same << "" << "bc";
        // The expected clipboard is empty because only its text is compared, and a picture has
        // none.
        row("Ctrl+V, clipboard holds a picture") << edit << "abcd" << "" << 1 << 2 << "<picture>"
            << int(Qt::Key_V) << Ctrl << false << same << "" << "bc";
        // The field holds "abcdx" when the key comes, and undoing the typing leaves "abcd".
        row("Ctrl+Z, edit, after typing") << edit << "abcd" << "x" << 0 << -1 << "clip"
            << int(Qt::Key_Z) << Ctrl << false << "abcd" << "clip" << "";
        row("Ctrl+Z, memo, after typing") << memo << "ab\ncd" << "x" << 0 << -1 << "clip"
            << int(Qt::Key_Z) << Ctrl << false << "ab\ncd" << "clip" << "";
        // Placed text cannot be undone, or Ctrl+Z would empty a field that the program itself
        // filled.
        row("Ctrl+Z, placed text only") << edit << "abcd" << "" << 1 << -1 << "clip"
            << int(Qt::Key_Z) << Ctrl << false << same << "clip" << "";
        // The text is null, so the welcome text stays, and its first 10 characters are selected.
        // Copying is off there, so the clipboard keeps "clip".
        row("Ctrl+C, welcome text selected") << welcome << QString() << "" << 0 << 10 << "clip"
            << int(Qt::Key_C) << Ctrl << false << same << "clip" << "To start c";
        row("Ctrl+X, welcome text selected") << welcome << QString() << "" << 0 << 10 << "clip"
            << int(Qt::Key_X) << Ctrl << false << same << "clip" << "To start c";
        row("Del, welcome text selected") << welcome << QString() << "" << 0 << 10 << "clip"
            << del << 0 << false << same << "clip" << "To start c";
        row("Ctrl+A, welcome text") << welcome << QString() << "" << 0 << 10 << "clip"
            << int(Qt::Key_A) << Ctrl << false << same << "clip" << "To start c";
        // Subject_edit does not carry the shared pop-up menu, yet the keys have to work there as
        // well, through the Edit menu.
        row("Ctrl+X, Subject_edit") << subject << "Maths" << "" << 0 << 2 << "clip"
            << int(Qt::Key_X) << Ctrl << false << "ths" << "Ma" << "";
        row("Del, Subject_edit, nothing selected") << subject << "Maths" << "" << 0 << -1 << "clip"
            << del << 0 << false << same << "clip" << "";
        row("Del, Studied_memo, nothing selected") << studied << "Optics" << "" << 0 << -1 << "clip"
            << del << 0 << false << same << "clip" << "";
        row("Ctrl+A, Studied_memo") << studied << "Optics\nLasers" << "" << 3 << -1 << "clip"
            << int(Qt::Key_A) << Ctrl << false << same << "clip" << "Optics\nLasers";
        // From here on the keys are not commands, so the field must see each press once. Backspace
        // at position 2 removes "b".
        row("Backspace, edit") << edit << "abcd" << "" << 2 << -1 << "clip"
            << int(Qt::Key_Backspace) << 0 << true << "acd" << "clip" << "";
        // Position 3 is the start of "cd", so Backspace removes the line break before it.
        row("Backspace, memo, joins lines") << memo << "ab\ncd" << "" << 3 << -1 << "clip"
            << int(Qt::Key_Backspace) << 0 << true << "abcd" << "clip" << "";
        row("Shift+End, edit") << edit << "abcd" << "" << 1 << -1 << "clip"
            << int(Qt::Key_End) << int(Qt::ShiftModifier) << true << same << "clip" << "bcd";
        // Nothing has been undone, so the text stays as it is. The point is that the added Shift
        // keeps the key away from the Undo command and lets the field have it.
        row("Ctrl+Shift+Z, edit, redoes") << edit << "abcd" << "" << 1 << 2 << "clip"
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << true << same << "clip" << "bc";
    }
    void keysInAField()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, clipboard);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, fieldSeesKey);
        QFETCH(QString, expText);
        QFETCH(QString, expClipboard);
        QFETCH(QString, expSelected);
        QWidget *w = control(field);
        QVERIFY(w);
        place(w, text);
        focusOn(w);
        if (!typed.isEmpty()) {
            // Measured on the field rather than on the text column, which is null for the welcome
            // text.
            select(w, textOf(w).size(), -1);
            QTest::keyClicks(w, typed);
        }
        select(w, selStart, selLength);
        setClipboard(clipboard);
        // Taken after the typing, so "unchanged" includes the typed characters.
        const QString before = textOf(w);
        // Brings the commands' states up to date before the key; otherwise the key would meet the
        // states of an earlier selection.
        idle();
        // Installed only now, so the set-up above cannot add to the count.
        KeySpy spy(w, key);
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(spy.presses, fieldSeesKey ? 1 : 0);
        QCOMPARE(textOf(w), expText.isNull() ? before : expText);
        QCOMPARE(QGuiApplication::clipboard()->text(), expClipboard);
        QCOMPARE(selectedOf(w), expSelected);
    }

    // On a button the six keys are swallowed by the disabled commands: CurrentEdit is left alone.
    void keysOnAButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Del is the one key of the six that is used without Ctrl.
        const std::pair<const char *, int> keys[] = {{"Ctrl+Z", Qt::Key_Z}, {"Ctrl+X", Qt::Key_X},
                                                     {"Ctrl+C", Qt::Key_C}, {"Ctrl+V", Qt::Key_V},
                                                     {"Ctrl+A", Qt::Key_A}, {"Del", Qt::Key_Delete}};
        // Two buttons and six keys make 12 rows. The first button is on the memo's own page, the
        // second on another page, so the focus change there also switches the page.
        for (const QString button : {"Profile_unit/Next_button", "Start_unit/Start_writing_button"}) {
            for (const auto &[name, key] : keys)
                QTest::newRow(qPrintable(QLatin1String(name) + " on " + button))
                    << button << key << (key == Qt::Key_Delete ? 0 : Ctrl);
        }
    }
    void keysOnAButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // A field with part of its text selected and a change to undo had the focus first.
        TMemo *memo = Profile_unit->memo(FieldId::Objective_memo);
        memo->placeText("one\ntwo");
        focusOn(memo);
        // The "x" goes in at the start, making "xone\ntwo", and leaves a change that Ctrl+Z could
        // take back.
        QTest::keyClicks(memo, "x");
        // Selects "one", behind the typed "x". Together with the clipboard text this gives each of
        // the six keys something it could wrongly act on.
        select(memo, 1, 3);
        setClipboard("clip");
        idle();
        QWidget *b = control(button);
        focusOn(b);
        // Lets the commands notice that the focus has moved to a button and switch off.
        idle();
        WizardPage *page = Main_screen->activePage();
        KeySpy spy(b, key);
        QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Neither the button nor the memo may react: the text, the selection, the clipboard, the
        // page and the focus are all compared below.
        QCOMPARE(spy.presses, 0);
        QCOMPARE(memo->text(), QString("xone\ntwo"));
        QCOMPARE(selectedOf(memo), QString("one"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("clip"));
        QCOMPARE(Main_screen->activePage(), page);
        QCOMPARE(QApplication::focusWidget(), b);
    }

    // A toolbar button takes the focus out of the page, but the page still names its field.
    void toolbarButtonKeepsTheLastField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("memo") << "Personal_unit/Address_memo";
        QTest::newRow("edit") << "Personal_unit/Name_edit";
    }
    void toolbarButtonKeepsTheLastField()
    {
        QFETCH(QString, field);
        QWidget *w = control(field);
        place(w, "Jane Doe");
        focusOn(w);
        // Selects "Jane" out of "Jane Doe", so that Select All is on as well. Undo is off, because
        // the text was only placed.
        select(w, 0, 4);
        setClipboard("clip");
        idle();
        const QString states = enabledCommands();
        QCOMPARE(states, QString("cut copy paste delete selectall"));

        QPushButton *button = Main_screen->CVHelp_button;
        // Unlike the page buttons of the previous test, a toolbar button has to leave the commands
        // working on the last field.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), button);
        idle();
        QCOMPARE(Main_screen->CurrentEdit.data(), w);
        QCOMPARE(enabledCommands(), states);

        // The key is sent to the button, but the copied text comes from the field that CurrentEdit
        // still names.
        QTest::keyClick(button, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Jane"));
        // Reset so that the check below can show that this deletion marks the CV as modified.
        Main_screen->document().CVState = csSaved;
        QTest::keyClick(button, Qt::Key_Delete);
        QCOMPARE(textOf(w), QString(" Doe"));
        QCOMPARE(Main_screen->document().CVState, csModified);
        // Undo was off until the deletion; it needs an idle moment to be switched on before Ctrl+Z
        // can work.
        idle();
        QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(w), QString("Jane Doe"));
        // The commands changed the field without taking the focus back to it or turning the page.
        QCOMPARE(QApplication::focusWidget(), button);
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Personal_unit));
    }

    // What the commands change is changed as by typing: completeness and MarkModified follow.
    void commandChangesAreOrdinaryChanges_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("expText");
        QTest::addColumn<TCVState>("expState");
        // Each command is run through both of its items, as the menu and the pop-up have separate
        // actions.
        for (const char *item : {"Item_Cut", "Cut_popup", "Item_Delete", "Delete_popup"})
            QTest::addRow("%s empties the field", item) << item << "x" << "" << true << "" << csModified;
        for (const char *item : {"Item_Paste", "Paste_popup"})
            QTest::addRow("%s fills the field", item) << item << "" << "" << false << "pasted" << csModified;
        // The field ends up empty as it began, yet the state is csModified: taking back a change
        // is itself a change.
        for (const char *item : {"Item_Undo", "Undo_popup"})
            QTest::addRow("%s takes back typing", item) << item << "" << "t" << false << "" << csModified;
        // Copying and selecting leave the text alone, so the state must stay csSaved.
        for (const char *item : {"Item_Copy", "Copy_popup"})
            QTest::addRow("%s changes nothing", item) << item << "x" << "" << true << "x" << csSaved;
        for (const char *item : {"Item_SelectAll", "SelectAll_popup"})
            QTest::addRow("%s changes nothing", item) << item << "x" << "" << false << "x" << csSaved;
    }
    void commandChangesAreOrdinaryChanges()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, selectAll);
        QFETCH(QString, expText);
        QFETCH(TCVState, expState);
        // Gives the other field a text, so that the tick and cross checked at the end depend on
        // the Interests memo alone.
        Main_screen->document().setText(FieldId::Positions_memo, "y");
        TMemo *memo = Interests_unit->memo(FieldId::Interests_memo);
        memo->placeText(text);
        focusOn(memo);
        QTest::keyClicks(memo, typed);
        if (selectAll)
            memo->selectAll();
        setClipboard("pasted");
        // Comes after the typing, which marks the CV as modified itself and would otherwise hide
        // what the command does.
        Main_screen->document().CVState = csSaved;
        idle();
        auto *action = Main_screen->findChild<QAction *>(item);
        // Triggering a disabled action does nothing, so a wrong state is reported here and not as
        // a puzzling text further down.
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(memo->text(), expText);
        QCOMPARE(Main_screen->document().CVState, expState);
        // Tick and cross are opposites, and a field counts as complete as soon as it holds any
        // text.
        const bool complete = !expText.isEmpty();
        QCOMPARE(Main_screen->Interests_tick->isHidden(), !complete);
        QCOMPARE(Main_screen->Interests_cross->isHidden(), complete);
    }

    // Text placed beyond MaxLength may be cut down; pasting then fills only up to MaxLength.
    void cutFromOverlongTextThenPaste()
    {
        TEdit *name = Personal_unit->edit(FieldId::Name_edit);
        // Placing is not bound by MaxLength, so the field really holds 60 characters.
        name->placeText(QString(60, 'n'));
        focusOn(name);
        name->setSelection(0, 30);
        idle();
        QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(name->text(), QString(30, 'n'));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString(30, 'n'));
        // Moves the cursor to the end without selecting, so that the paste adds to the text
        // instead of replacing part of it.
        name->end(false);
        setClipboard(QString(30, 'p'));
        idle();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        // After the cut 30 characters remain, and only 10 of the 30 pasted ones fit, 40 in all.
        QCOMPARE(name->text(), QString(30, 'n') + QString(10, 'p'));
    }

    void handlersWithoutAFieldDoNothing()
    {
        setClipboard("clip");
        // The condition this test rests on: no text field has had the focus since start-up, so the
        // handlers find a null CurrentEdit.
        QVERIFY(!Main_screen->CurrentEdit);
        Main_screen->Undo_Item();
        Main_screen->CutToClipboard_Item();
        Main_screen->CopyToClipboard_Item();
        Main_screen->PasteFromClipboard_Item();
        Main_screen->Delete_Item();
        Main_screen->SelectAll_Item();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("clip"));
        QCOMPARE(Main_screen->document().CVState, csInitial);
        // Goes through the whole field table, so a handler that wrote into some field would be
        // noticed wherever it did so.
        for (const FieldDef &f : Fields)
            QVERIFY2(Main_screen->document().isEmpty(f.id), f.control);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Start_unit->Start_writing_button));
    }

    // Called directly, not through the disabled items, the handlers still leave the welcome text whole.
    void welcomeTextNeverChanges()
    {
        QPlainTextEdit *memo = Start_unit->Title_Memo;
        const QString welcome = memo->toPlainText();
        focusOn(memo);
        // With everything selected, a Delete, Cut or Paste that took effect would replace or
        // remove the whole text.
        memo->selectAll();
        setClipboard("clip");
        idle();
        // Here, unlike in the test above, the handlers do have a field to work on, so they have to
        // refuse it themselves.
        QCOMPARE(Main_screen->CurrentEdit.data(), memo);
        Main_screen->Delete_Item();
        Main_screen->CutToClipboard_Item();
        Main_screen->PasteFromClipboard_Item();
        Main_screen->Undo_Item();
        QCOMPARE(memo->toPlainText(), welcome);
    }

    // The pop-up's items take the key first where the field carries the pop-up menu.
    void keyGoesToTheMenuOfTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("item");
        QTest::newRow("Ctrl+C, edit with the pop-up") << "Personal_unit/Name_edit" << int(Qt::Key_C) << "Copy_popup";
        QTest::newRow("Ctrl+X, memo with the pop-up") << "Profile_unit/Objective_memo" << int(Qt::Key_X) << "Cut_popup";
        QTest::newRow("Ctrl+V, edit with the pop-up") << "Personal_unit/Name_edit" << int(Qt::Key_V) << "Paste_popup";
        QTest::newRow("Del, memo with the pop-up") << "Profile_unit/Objective_memo" << int(Qt::Key_Delete)
                                                   << "Delete_popup";
        QTest::newRow("Ctrl+Z, edit with the pop-up") << "Personal_unit/Name_edit" << int(Qt::Key_Z) << "Undo_popup";
        // The key exists only on the Edit menu's item, so that one answers even in a field with
        // the pop-up.
        QTest::newRow("Ctrl+A, the pop-up has no key for it") << "Personal_unit/Name_edit" << int(Qt::Key_A)
                                                              << "Item_SelectAll";
        // The last three rows use the two fields without the shared pop-up, where the Edit menu's
        // items have to answer.
        QTest::newRow("Ctrl+C, Subject_edit") << "Education_unit/Subject_edit" << int(Qt::Key_C) << "Item_Copy";
        QTest::newRow("Del, Studied_memo") << "Education_unit/Studied_memo" << int(Qt::Key_Delete) << "Item_Delete";
        QTest::newRow("Ctrl+A, Studied_memo") << "Education_unit/Studied_memo" << int(Qt::Key_A) << "Item_SelectAll";
    }
    void keyGoesToTheMenuOfTheField()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, item);
        QWidget *w = control(field);
        place(w, "abcd");
        focusOn(w);
        // The typed letter enables Undo, the partial selection Cut, Copy, Delete and Select All,
        // and the clipboard text Paste. With all six on, whichever key the row sends finds its
        // command ready.
        QTest::keyClicks(w, "e");
        select(w, 1, 2);
        setClipboard("clip");
        idle();
        QStringList triggered;
        // Listens to both menus at once, so the list shows which of the two twins was triggered.
        for (QAction *a : Main_screen->Edit_menu->actions() + Main_screen->PopupMenu->actions())
            connect(a, &QAction::triggered, this, [&triggered, a] { triggered << a->objectName(); });
        QTest::keyClick(w, Qt::Key(key), key == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier);
        // Comparing the whole list also catches a key that triggers both twins, since that would
        // give two names.
        QCOMPARE(triggered, QStringList(item));
    }

    // A right click opens the shared pop-up menu on every field but two, which keep the platform's own.
    void contextMenus_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("sharedPopup");
        // Takes the rows from the field table, so a field added there is checked without further
        // work.
        for (const FieldDef &f : Fields) {
            const QString path = QLatin1String(sectionDef(f.section).formName) + '/' + QLatin1String(f.control);
            const bool own = path == "Education_unit/Subject_edit" || path == "Education_unit/Studied_memo";
            QTest::newRow(qPrintable(path)) << path << !own;
        }
        // Added by hand, since the loop over the document's fields does not supply it.
        QTest::newRow("Start_unit/Title_Memo") << "Start_unit/Title_Memo" << true;
    }
    void contextMenus()
    {
        QFETCH(QString, field);
        QFETCH(bool, sharedPopup);
        QWidget *w = control(field);
        focusOn(w);
        auto *scrollArea = qobject_cast<QAbstractScrollArea *>(w);
        // A scroll area gets its mouse events through its viewport, so a right click on a memo has
        // to be sent there; a line edit takes it directly.
        QWidget *target = scrollArea ? scrollArea->viewport() : w;
        const QPoint pos(5, 5);
        QContextMenuEvent click(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
        QApplication::sendEvent(target, &click);
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The platform's own menu is a QMenu too, so only comparing the pointers tells which one
        // opened.
        QCOMPARE(menu == Main_screen->PopupMenu, sharedPopup);
        menu->close();
        // Waits until the pop-up is really gone, so that the program is not shut down, nor the
        // next row started, with a menu still open.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
};

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
