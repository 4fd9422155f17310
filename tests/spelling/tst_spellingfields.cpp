// The spelling marks in the running windows: as the user types, in the memos and the one-line
// fields, the pop-up menu's suggestions, the Edit menu's items, and the marks being paint only.
#include "appfixture.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "spelling/spelling.h"
#include "spelling/spellingfields.h"
#include "shell/startup.h"
#include "widgets/textfields.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the marked words themselves, in the order spellingMarks() reports them; nothing is sorted
// here, so the lists the tests compare also fix that order. The widget must be a QLineEdit or a
// QPlainTextEdit, because the second cast is used without a test for null.
QStringList markedWords(QWidget *w)
{
    const QString text = qobject_cast<QLineEdit *>(w) ? qobject_cast<QLineEdit *>(w)->text()
                                                      : qobject_cast<QPlainTextEdit *>(w)->toPlainText();
    QStringList words;
    for (const WordRange &r : spellingMarks(w))
        words << text.mid(r.start, r.length);
    return words;
}

// A file that can't be opened gives the same empty array as an empty one, so a comparison of two
// files proves something only once one of them is known to have content.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Separators become "-", so a compared list fixes where the dividing lines stand as well as the
// wording.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *a : actions)
        result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

} // namespace

// Each test starts the application over a chosen dictionary folder, types into a real field and
// reads the marks back through spellingMarks(). Most of the texts turn on where the caret is: a
// word still touched by the caret that typed it is not marked, so a trailing space, a lost focus
// or a further word is what brings the mark out.
class TestSpellingFields : public QObject {
    Q_OBJECT
    AppFixture app;
    // One folder serves the whole run, so the word list in it outlives a single test unless init()
    // removes it.
    QTemporaryDir m_dir;

    // The Spelling instance is put in place before the application starts, so the windows are
    // built with this folder's dictionaries and this test's word list, and load() follows once
    // they exist. Call it before any of the field helpers below, which go through the running
    // windows.
    void startWith(const QString &folder)
    {
        Spelling::setInstance(std::make_unique<Spelling>(QStringList{folder}, m_dir.filePath("words.txt"), false));
        app.start();
        Spelling::instance().load();
    }

    TMemo *objective() const { return Profile_unit->memo(FieldId::Objective_memo); }
    // Reaches the field through the page of its own section, so it works for memos and one-line
    // fields alike. The cast to SectionPage is unchecked and holds only for ids whose section has
    // such a page.
    QWidget *field(FieldId id) const
    {
        return static_cast<SectionPage *>(Main_screen->sectionPage(fieldDef(id).section))->field(id);
    }
    static QString textOf(QWidget *w)
    {
        auto *line = qobject_cast<QLineEdit *>(w);
        return line ? line->text() : qobject_cast<TMemo *>(w)->text();
    }
    // The memo is cast to QPlainTextEdit here because the selection comes from its text cursor; a
    // line edit answers directly.
    static QString selectedOf(QWidget *w)
    {
        auto *line = qobject_cast<QLineEdit *>(w);
        return line ? line->selectedText() : qobject_cast<QPlainTextEdit *>(w)->textCursor().selectedText();
    }
    // Where a right click lands on the character at pos, in the coordinates of the widget that gets it.
    static QPoint pointAt(QWidget *w, int pos)
    {
        if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            // textCursor() returns a copy, so moving it leaves the visible caret alone.
            // cursorRect() is in viewport coordinates and marks the gap before the character; the
            // two pixels to the right put the point on the character itself.
            QTextCursor c = memo->textCursor();
            c.setPosition(pos);
            return memo->cursorRect(c).center() + QPoint(2, 0);
        }
        auto *e = qobject_cast<QLineEdit *>(w);
        const int y = e->height() / 2;
        // The point is found by trying each x from the left until the field reports the wanted
        // position. cursorPositionAt() rounds to the nearest gap between characters, so the first
        // match for 5 in "the teh team" lies on the right half of the "t", still inside "teh". If
        // no x matches, the left edge is returned.
        for (int x = 0; x < e->width(); ++x)
            if (e->cursorPositionAt(QPoint(x, y)) == pos)
                return QPoint(x, y);
        return QPoint(0, y);
    }
    // Looks the control up by its object name among the descendants of the page area, and gives
    // null when there is no TEdit of that name.
    TEdit *edit(FieldId id) const
    {
        return Main_screen->pageArea()->findChild<TEdit *>(QLatin1String(fieldDef(id).control));
    }
    // The page is shown first because a widget on a hidden page can't take the focus. The field
    // has to be a direct child of its WizardPage. A failed QCOMPARE here returns from this helper
    // only; the calling test is marked as failed but runs on.
    void focusOn(QWidget *w)
    {
        Main_screen->ShowPage(qobject_cast<WizardPage *>(w->parentWidget()));
        w->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), w);
    }

private slots:
    // Runs before every test and every data row, so a word added in one can't count as right in
    // the next.
    void init() { QFile::remove(m_dir.filePath("words.txt")); }
    // Qt Test calls this even after a failed check. It undoes startWith() in reverse: the
    // application stops while its Spelling instance still exists, and only then is the instance
    // dropped.
    void cleanup()
    {
        app.stop();
        Spelling::setInstance(nullptr);
    }

    // A word is marked once the caret has left it, and the mark goes when the word is right.
    void memoMarksAsTyped()
    {
        startWith(FIXTURES_DIR "/spelling");
        TMemo *memo = objective();
        focusOn(memo);
        typeText(memo, "I am teh");
        idle();
        // The caret stands right after "teh", so the word may still be growing and has no mark
        // yet.
        QCOMPARE(markedWords(memo), QStringList());
        typeText(memo, " manger");
        idle();
        QCOMPARE(markedWords(memo), QStringList{"teh"});
        typeText(memo, "\nNASA B2B jo@exmaple.com www.exmaple.org");
        idle();
        // Finishing "manger" with a line break marks it. The second line adds nothing: capitals, a
        // word with a digit, a mail address and a web address are passed over, although "exmaple"
        // in them is no word.
        QCOMPARE(markedWords(memo), (QStringList{"teh", "manger"}));
        // Back into "teh" with the caret: a word already finished stays marked.
        QTextCursor c = memo->textCursor();
        c.setPosition(8);
        memo->setTextCursor(c);
        QCOMPARE(markedWords(memo), (QStringList{"teh", "manger"}));
        // Two backspaces leave "t" and typing "he" makes "the". The mark is expected to be gone at
        // once, with no idle() in between.
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Backspace);
        typeText(memo, "he");
        QCOMPARE(markedWords(memo), QStringList{"manger"});
        QCOMPARE(memo->text(), "I am the manger\nNASA B2B jo@exmaple.com www.exmaple.org");
        // Leaving a word being typed marks it, and tells no one that the text changed.
        typeText(memo, "x");
        // The spy is made after the "x" is typed, so it counts only what losing the focus sets
        // off.
        QSignalSpy changed(memo, &QPlainTextEdit::textChanged);
        const TCVState state = Main_screen->document().CVState;
        QCOMPARE(markedWords(memo), QStringList{"manger"});
        memo->clearFocus();
        // "thex" comes first because marks follow their place in the text, not the order in which
        // they were made.
        QCOMPARE(markedWords(memo), (QStringList{"thex", "manger"}));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(Main_screen->document().CVState, state);
    }

    void lineEditMarksAndUncheckedFields()
    {
        startWith(FIXTURES_DIR "/spelling");
        TEdit *title = edit(FieldId::JobTitle1_edit);
        focusOn(title);
        typeText(title, "Stores asistant");
        QCOMPARE(markedWords(title), QStringList());
        // The space takes the caret off "asistant", which alone brings the mark; "Stores" is spelt
        // right and gets none.
        typeText(title, " ");
        QCOMPARE(markedWords(title), QStringList{"asistant"});
        title->grab(); // the marks paint without complaint
        // Dates, numbers and grades are not checked.
        for (FieldId id : {FieldId::Phone_edit, FieldId::DOB_year_edit, FieldId::Date1_edit}) {
            // The definition is checked first, so the empty list below is tied to the field's own
            // setting. The space after "teh" matters: without it the word would be unmarked in a
            // checked field too.
            QVERIFY(!fieldDef(id).spellCheck);
            TEdit *e = edit(id);
            focusOn(e);
            typeText(e, "teh ");
            QCOMPARE(markedWords(e), QStringList());
        }
    }

    // Choosing a suggestion replaces the word, and Undo takes it back in one step.
    void suggestionAppliedAndUndone_data()
    {
        // The four rows cross the kind of field with the way the menu is called up, since memo and
        // line edit, mouse and keyboard each take a different path to the word.
        QTest::addColumn<bool>("memoField");
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("memo, mouse") << true << false;
        QTest::newRow("memo, keyboard") << true << true;
        QTest::newRow("line, mouse") << false << false;
        QTest::newRow("line, keyboard") << false << true;
    }
    void suggestionAppliedAndUndone()
    {
        QFETCH(bool, memoField);
        QFETCH(bool, keyboard);
        startWith(FIXTURES_DIR "/spelling");
        QWidget *w = memoField ? static_cast<QWidget *>(objective()) : edit(FieldId::JobTitle1_edit);
        focusOn(w);
        typeText(w, "the teh team ");
        const QString before = memoField ? objective()->text() : edit(FieldId::JobTitle1_edit)->text();
        QCOMPARE(markedWords(w), QStringList{"teh"});
        QMenu *popup = Main_screen->PopupMenu;
        // The menu's own actions are kept from before it opens, to count what was added and to
        // prove afterwards that the same objects are back, not just the same captions.
        const QList<QAction *> described = popup->actions();
        const QStringList describedCaptions = captions(described);

        // The caret on "teh" for the keyboard, the mouse on it otherwise with the caret elsewhere.
        QPoint at;
        if (memoField) {
            QTextCursor c = objective()->textCursor();
            c.setPosition(keyboard ? 5 : 0);
            objective()->setTextCursor(c);
            // A second cursor finds the rectangle at position 5, inside "teh" (4 to 6), while the
            // caret itself stays at 0 in the mouse rows. The menu must then go by the mouse and
            // not by the caret.
            QTextCursor onWord = c;
            onWord.setPosition(5);
            at = objective()->cursorRect(onWord).center();
        } else {
            TEdit *e = edit(FieldId::JobTitle1_edit);
            e->setCursorPosition(keyboard ? 5 : 0);
            at = QPoint(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), e->height() / 2);
            // With the caret at 0 the caret's rectangle is no help, so x is searched for. The loop
            // leaves it at the last pixel before the position turns to 5, which still lies within
            // "teh", as that begins at 4.
            if (!keyboard) {
                // Where the mouse is over the "e" of "teh".
                for (int x = 0; x < e->width() && e->cursorPositionAt(QPoint(x, at.y())) != 5; ++x)
                    at.setX(x);
            }
        }
        // A mouse event for a memo goes to its viewport, the widget that really lies under the
        // pointer; the keyboard one goes to the memo itself. A line edit has no viewport and gets
        // both.
        QWidget *receiver = memoField && !keyboard ? objective()->viewport() : w;
        QContextMenuEvent event(keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, at,
                                receiver->mapToGlobal(at));
        QApplication::sendEvent(receiver, &event);
        QTRY_VERIFY(popup->isVisible());
        const QStringList shown = captions(popup->actions());
        // The first line names the word, and so does the menu's name for a screen reader.
        QCOMPARE(shown.first(), "teh: not in the dictionary");
        QVERIFY(!popup->actions().first()->isEnabled());
        QCOMPARE(popup->accessibleName(), "teh: not in the dictionary");
        QCOMPARE(shown.mid(shown.size() - described.size()), describedCaptions);
        const int added = int(popup->actions().size() - described.size());
        // Four of the added items are fixed: the heading, the two commands and the separator. The
        // range 4 to 8 therefore allows no more than four suggestions.
        QVERIFY(added >= 4 && added <= 8);
        // The fixed three close the added block. With two suggestions, for example, added is 6:
        // the heading is at 0, the suggestions at 1 and 2, and these at 3 to 5.
        QCOMPARE(shown.mid(added - 3, 3), (QStringList{"Add to Dictionary", "Ignore All", "-"}));
        QVERIFY(shown.mid(0, added - 3).contains("the"));
        // The action is fetched while the menu still lists it, because the spelling items are
        // taken out again once the menu is done with.
        QAction *the = popup->actions().at(int(shown.indexOf("the")));
        popup->hide();
        the->trigger();
        // Objects given to deleteLater() go only when control returns to the event loop; sending
        // the deferred deletions by hand clears them before the menu is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(popup->actions(), described);
        QCOMPARE(popup->accessibleName(), QString());

        const QString after = memoField ? objective()->text() : edit(FieldId::JobTitle1_edit)->text();
        QCOMPARE(after, QString(before).replace("teh", "the"));
        QCOMPARE(markedWords(w), QStringList());
        // One Undo has to bring back the whole earlier text, so the replacement must be a single
        // undo step and not a deletion followed by an insertion.
        Main_screen->Item_Undo->trigger();
        QCOMPARE(memoField ? objective()->text() : edit(FieldId::JobTitle1_edit)->text(), before);
    }

    // A suggestion that would not fit in the field whole is not offered; an unmarked word has none.
    void suggestionsWithinMaxLength()
    {
        startWith(FIXTURES_DIR "/spelling");
        TEdit *marital = edit(FieldId::Marital_edit); // MaxLength 8
        focusOn(marital);
        typeText(marital, "tall teh");
        // "tall teh" fills all eight characters, so no space can be typed after "teh"; giving up
        // the focus is what finishes the word.
        marital->clearFocus();
        QCOMPARE(markedWords(marital), QStringList{"teh"});
        QMenu menu;
        menu.addAction("described");
        const int at = marital->height() / 2;
        int x = 0;
        // Position 6 is inside "teh", which begins at 5.
        while (x < marital->width() && marital->cursorPositionAt(QPoint(x, at)) != 6)
            ++x;
        QVERIFY(addSpellingItems(&menu, marital, QPoint(x, at)) > 0);
        const QStringList offered = captions(menu.actions());
        // "the" keeps the text at eight characters, while "tech" would make it nine, one over the
        // limit.
        QVERIFY(offered.contains("the"));
        QVERIFY(!offered.contains("tech"));
        QCOMPARE(addSpellingItems(&menu, marital, QPoint(1, at)), 0); // "tall" is right
    }

    void addAndIgnore()
    {
        startWith(FIXTURES_DIR "/spelling");
        TMemo *memo = objective();
        focusOn(memo);
        typeText(memo, "Resmora teh ");
        QCOMPARE(markedWords(memo), (QStringList{"Resmora", "teh"}));
        Spelling::instance().addToDictionary("Resmora");
        // The marks are read straight after the call, so a change to the word list has to reach
        // fields that are already marked without any further typing.
        QCOMPARE(markedWords(memo), QStringList{"teh"});
        Spelling::instance().ignoreAll("teh");
        QCOMPARE(markedWords(memo), QStringList());
        // Only the added word is in the file, one to a line; the ignored "teh" is not written to
        // it.
        QCOMPARE(readBytes(m_dir.filePath("words.txt")), QByteArray("Resmora\n"));
    }

    // The marks change neither the text, nor the file, nor the document's state.
    void textAndFileSameWithSpellingOnAndOff()
    {
        startWith(FIXTURES_DIR "/spelling");
        TMemo *memo = objective();
        focusOn(memo);
        // "recieve" ends the text with the caret on it and is finished only when the focus moves
        // to the job title below.
        typeText(memo, "I am teh manger\nof recieve");
        TEdit *title = edit(FieldId::JobTitle1_edit);
        focusOn(title);
        typeText(title, "Stores asistant");
        idle();
        // Without a mark here, the comparison of the two saved files would say nothing about
        // marks.
        QVERIFY(!spellingMarks(memo).isEmpty());
        const QString memoText = memo->text(), titleText = title->text();
        const QString on = app.startDir.filePath("on.rsq"), off = app.startDir.filePath("off.rsq");
        app.desktop.dialogAnswers = {on};
        Main_screen->Item_SaveCVAs->trigger();
        idle();
        // The state is read after the save, so turning the marks off is measured against a
        // document that has just been written.
        const TCVState state = Main_screen->document().CVState;

        QSignalSpy memoChanged(memo, &QPlainTextEdit::textChanged), titleChanged(title, &QLineEdit::textChanged);
        QAction *check = Main_screen->Edit_menu->findChild<QAction *>("Item_CheckSpelling");
        // findChild() sees only the menu's own children, and an action can be shown in a menu
        // without being its child; the list of actions is searched by name in that case.
        if (!check)
            for (QAction *a : Main_screen->Edit_menu->actions())
                if (a->objectName() == "Item_CheckSpelling")
                    check = a;
        QVERIFY(check && check->isChecked());
        check->trigger();
        QVERIFY(!Spelling::instance().checkSpelling());
        QCOMPARE(markedWords(memo), QStringList());
        QCOMPARE(markedWords(title), QStringList());
        QCOMPARE(memoChanged.size(), 0);
        QCOMPARE(titleChanged.size(), 0);
        QCOMPARE(Main_screen->document().CVState, state);
        QVERIFY(!memo->document()->isUndoAvailable() || memo->document()->availableUndoSteps() > 0);
        app.desktop.dialogAnswers = {off};
        Main_screen->Item_SaveCVAs->trigger();
        idle();
        QCOMPARE(memo->text(), memoText);
        QCOMPARE(title->text(), titleText);
        // readBytes() gives an empty array on failure, so two failed saves would compare as equal
        // without this check.
        QVERIFY(!readBytes(on).isEmpty());
        QCOMPARE(readBytes(off), readBytes(on));
        check->trigger();
        // Turning the checking on again marks the existing text at once, "recieve" included, with
        // nothing typed and no textChanged sent.
        QCOMPARE(markedWords(memo), (QStringList{"teh", "manger", "recieve"}));
        QCOMPARE(memoChanged.size(), 0);
    }

    void editMenu()
    {
        startWith(FIXTURES_DIR "/spelling");
        const QList<QAction *> items = Main_screen->Edit_menu->actions();
        QStringList names;
        for (const QAction *a : items)
            names << a->objectName();
        const qsizetype selectAll = names.indexOf("Item_SelectAll");
        // The list runs from Select All to the end of the menu, so it also proves that nothing
        // follows the language item. The offsets 2, 3 and 4 below count from the same place.
        QCOMPARE(names.mid(selectAll), (QStringList{"Item_SelectAll", "SpellingSeparator", "Item_NextMisspelling",
                                                    "Item_CheckSpelling", "Item_SpellingLanguage"}));
        QCOMPARE(items.at(selectAll + 2)->text(), "Next &Misspelling");
        QCOMPARE(items.at(selectAll + 2)->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(items.at(selectAll + 3)->text(), "Check &Spelling");
        QVERIFY(items.at(selectAll + 3)->isCheckable());
        QMenu *languages = items.at(selectAll + 4)->menu();
        QVERIFY(languages);
        QCOMPARE(items.at(selectAll + 4)->text(), "Spelling &Language");
        QCOMPARE(captions(languages->actions()), QStringList{"English (United Kingdom)"});
        QVERIFY(languages->actions().first()->isChecked());
    }

    // Subject and Subjects Studied keep the platform's menu, with the spelling items added to it,
    // from the mouse and from the Menu key alike.
    void platformMenus_data()
    {
        // The id travels through the table as an int and is turned back into a FieldId by the
        // test.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("keyboard");
        for (FieldId id : {FieldId::Subject_edit, FieldId::Studied_memo})
            for (bool keyboard : {false, true})
                QTest::addRow("%s, %s", fieldDef(id).control, keyboard ? "keyboard" : "mouse") << int(id) << keyboard;
    }
    void platformMenus()
    {
        QFETCH(int, id);
        QFETCH(bool, keyboard);
        startWith(FIXTURES_DIR "/spelling");
        QWidget *w = field(FieldId(id));
        focusOn(w);
        typeText(w, "the teh team ");
        QCOMPARE(markedWords(w), QStringList{"teh"});
        auto *memo = qobject_cast<QPlainTextEdit *>(w);
        if (keyboard) {
            if (memo) {
                QTextCursor c = memo->textCursor();
                c.setPosition(5);
                memo->setTextCursor(c);
            } else {
                qobject_cast<QLineEdit *>(w)->setCursorPosition(5);
            }
            // A press of the Menu key itself, not a context menu event built by hand, so the way
            // from the key to the menu is covered too.
            QTest::keyClick(w, Qt::Key_Menu);
        } else {
            QWidget *receiver = memo ? memo->viewport() : w;
            const QPoint at = pointAt(w, 5);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
            QApplication::sendEvent(receiver, &event);
        }
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // These fields must not fall back on the window's shared pop-up menu, so the menu is found
        // as whatever popup is active.
        QVERIFY(menu != Main_screen->PopupMenu);
        const QStringList shown = captions(menu->actions());
        QCOMPARE(shown.first(), "teh: not in the dictionary");
        QVERIFY(shown.contains("the"));
        QVERIFY(shown.contains("Add to Dictionary"));
        QVERIFY(shown.contains("Ignore All"));
        // It opens with its first suggestion current.
        QTRY_COMPARE(menu->activeAction(), menu->actions().at(1));
        // The platform's own items stay, all of them, after the spelling items.
        std::unique_ptr<QMenu> own(memo ? memo->createStandardContextMenu()
                                        : qobject_cast<QLineEdit *>(w)->createStandardContextMenu());
        const QStringList ownCaptions = captions(own->actions());
        QVERIFY(ownCaptions.size() >= 7);
        // The 2 steps over "Ignore All" and the separator after it; from there on the captions
        // must match a freshly made standard menu, item for item.
        QCOMPARE(shown.mid(shown.indexOf("Ignore All") + 2), ownCaptions);
        QAction *the = menu->actions().at(int(shown.indexOf("the")));
        menu->hide();
        the->trigger();
        // The text was typed with a closing space, which trimmed() takes off before the
        // comparison.
        QCOMPARE(textOf(w).trimmed(), "the the team");
        QCOMPARE(markedWords(w), QStringList());
    }

    // A marked word carries the text attribute "invalid:spelling" that screen readers announce as
    // misspelt, in memos and one-line fields; Qt's own text interface stays behind it.
    void marksToldToScreenReaders_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("memo") << int(FieldId::Objective_memo);
        QTest::newRow("one-line field") << int(FieldId::JobTitle1_edit);
    }
    void marksToldToScreenReaders()
    {
        QFETCH(int, id);
        startWith(FIXTURES_DIR "/spelling");
        QWidget *w = field(FieldId(id));
        focusOn(w);
        const QString typed = "I led teh team with tem ";
        typeText(w, typed);
        QCOMPARE(markedWords(w), (QStringList{"teh", "tem"}));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), w->accessibleName());
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), typed);
        QVERIFY(iface->editableTextInterface());

        // In this text "teh" begins at 6 and "tem" at 20; "team" doesn't match the second search.
        const int teh = int(typed.indexOf("teh")), tem = int(typed.indexOf("tem"));
        int start = -1, end = -1;
        // Asked at 7, in the middle of "teh", the run must come back as 6 to 9, with the end lying
        // one past the last letter.
        QVERIFY(text->attributes(teh + 1, &start, &end).contains("invalid:spelling;"));
        QCOMPARE(start, teh);
        QCOMPARE(end, teh + 3);
        // Between the marks: no attribute, and a run that stops short of them.
        QVERIFY(!text->attributes(teh + 5, &start, &end).contains("invalid"));
        // Offset 11 is in "team". Its run may begin anywhere from 9 to 11 and must end after 11
        // but by 20, so other formatting may split the plain text while no run reaches into a
        // mark.
        QVERIFY(start >= teh + 3 && start <= teh + 5);
        QVERIFY(end > teh + 5 && end <= tem);
        QVERIFY(!text->attributes(0, &start, &end).contains("invalid"));
        QCOMPARE(start, 0);
        QVERIFY(end <= teh);
        QVERIFY(text->attributes(tem, &start, &end).contains("invalid:spelling;"));
        QCOMPARE(start, tem);
        // A word taken as right loses it.
        Spelling::instance().ignoreAll("teh");
        // The same interface object is asked again, so the attributes must follow the present
        // marks and not those from when it was fetched.
        QVERIFY(!text->attributes(teh + 1, &start, &end).contains("invalid"));
    }

    // A word being typed is judged once the caret leaves it, however it leaves: for the Tab key,
    // another page, or another field.
    void wordJudgedWhenTheCaretLeaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "tab";
        QTest::newRow("page change") << "page";
        QTest::newRow("another field") << "field";
        QTest::newRow("window left") << "window";
    }
    void wordJudgedWhenTheCaretLeaves()
    {
        QFETCH(QString, how);
        startWith(FIXTURES_DIR "/spelling");
        auto *other = qobject_cast<TMemo *>(field(FieldId::Other_memo));
        focusOn(other);
        // There is no space after "teh", so the word is still unfinished when each row makes the
        // caret leave in its own way.
        typeText(other, "stores teh");
        QCOMPARE(markedWords(other), QStringList());
        if (how == "tab")
            QTest::keyClick(other, Qt::Key_Tab);
        else if (how == "page")
            Main_screen->Item_Interests->trigger();
        else if (how == "field")
            field(FieldId::Job1_memo)->setFocus(Qt::MouseFocusReason);
        else
            QApplication::setActiveWindow(nullptr);
        QTRY_COMPARE(markedWords(other), QStringList{"teh"});
    }

    // F7 goes from one marked word to the next through the six pages, offers its suggestions in a
    // menu the keyboard can use, and says when there are no more.
    void nextMisspellingThroughThePages()
    {
        startWith(FIXTURES_DIR "/spelling");
        // placeText() fills the three fields without giving them the focus, so the search starts
        // from the start page with no caret in any field to go on from.
        objective()->placeText("I led teh team");
        qobject_cast<TEdit *>(field(FieldId::Subject_edit))->placeText("sales managr");
        qobject_cast<TMemo *>(field(FieldId::Other_memo))->placeText("stores\nassistant with tem");
        idle();
        QVERIFY(Main_screen->activePage() == Main_screen->startPage());
        QAction *next = Main_screen->Item_NextMisspelling;
        QVERIFY(next->isEnabled());

        struct Stop { FieldId id; const char *word; };
        for (const Stop &stop : {Stop{FieldId::Objective_memo, "teh"}, Stop{FieldId::Subject_edit, "managr"},
                                 Stop{FieldId::Other_memo, "tem"}}) {
            next->trigger();
            QWidget *w = field(stop.id);
            QCOMPARE(Main_screen->activePage(), Main_screen->sectionPage(fieldDef(stop.id).section));
            // The window's focus stays with the field while the menu is open over it.
            QCOMPARE(Main_screen->focusWidget(), w);
            QCOMPARE(selectedOf(w), stop.word);
            QTRY_VERIFY(QApplication::activePopupWidget());
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QCOMPARE(menu->actions().first()->text(), QString(stop.word) + ": not in the dictionary");
            // Only the first word is mended. The other two menus are just closed, leaving "managr"
            // and "tem" marked for the second pass below.
            if (stop.id != FieldId::Objective_memo) {
                menu->hide();
                QTRY_VERIFY(!QApplication::activePopupWidget());
                continue;
            }
            // The first stop is mended from the keyboard: Down to the suggestion, then Return.
            QList<QAction *> enabled;
            for (QAction *a : menu->actions())
                if (a->isEnabled() && !a->isSeparator())
                    enabled << a;
            const qsizetype the = captions(enabled).indexOf("the");
            QVERIFY(the >= 0);
            // Down is pressed once more than the index, so a suggestion at index 0 takes one
            // press. The count relies on the menu opening here with no item current, and on the
            // disabled heading and the separators being left out of the list.
            for (qsizetype i = 0; i <= the; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(objective()->text(), "I led the team");
        }
        app.desktop.log.clear();
        next->trigger();
        // Two marked words remain on pages already passed, so the message speaks of the end of the
        // CV and of starting over, unlike the one at the end of this test.
        QCOMPARE(app.desktop.log, QStringList{"box information ok There are no more misspelled words to the end of "
                                              "the CV. Next Misspelling goes on from the first page."});
        QVERIFY(!QApplication::activePopupWidget());
        // After the end, the pass begins again at the first page.
        next->trigger();
        // "teh" in the objective has been mended, so the new pass stops first at the subject.
        QCOMPARE(Main_screen->focusWidget(), field(FieldId::Subject_edit));
        QCOMPARE(selectedOf(field(FieldId::Subject_edit)), "managr");
        QTRY_VERIFY(QApplication::activePopupWidget());
        QApplication::activePopupWidget()->hide();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // With every word mended or taken as right, the whole CV has none.
        Spelling::instance().ignoreAll("managr");
        Spelling::instance().ignoreAll("tem");
        app.desktop.log.clear();
        next->trigger();
        // With the last two words ignored no mark is left anywhere, and the message now covers the
        // whole CV.
        QCOMPARE(app.desktop.log, QStringList{"box information ok There are no more misspelled words in the CV."});
    }

    void noDictionaryInstalled()
    {
        QTemporaryDir empty;
        startWith(empty.path());
        const QList<QAction *> items = Main_screen->Edit_menu->actions();
        // The last two items are the check and the language, in the order editMenu() fixes.
        QAction *check = items.at(items.size() - 2), *language = items.last();
        QCOMPARE(check->objectName(), "Item_CheckSpelling");
        QVERIFY(!check->isEnabled());
        QVERIFY(!check->isChecked());
        // The language item stays enabled so that its submenu can still be opened to show the one
        // disabled line.
        QVERIFY(language->isEnabled());
        QCOMPARE(captions(language->menu()->actions()), QStringList{"No dictionaries installed"});
        QVERIFY(!language->menu()->actions().first()->isEnabled());
        TMemo *memo = objective();
        focusOn(memo);
        typeText(memo, "teh manger ");
        idle();
        QCOMPARE(markedWords(memo), QStringList());
        QCOMPARE(memo->text(), "teh manger ");
    }

    // A dictionary installed while the program runs is offered when the Edit menu opens next.
    void dictionaryInstalledWhileRunning()
    {
        QTemporaryDir folder;
        startWith(folder.path());
        const QList<QAction *> items = Main_screen->Edit_menu->actions();
        QAction *check = items.at(items.size() - 2), *language = items.last();
        QVERIFY(!check->isEnabled());
        // A dictionary is a pair of files, the affix rules and the word list, so both are copied.
        for (const char *ext : {".aff", ".dic"})
            QVERIFY(QFile::copy(FIXTURES_DIR "/spelling/en_GB" + QString(ext), folder.filePath("en_GB" + QString(ext))));
        // Sends the signal by name, which runs whatever is connected to the menu's opening without
        // showing a menu that would wait for input.
        QMetaObject::invokeMethod(Main_screen->Edit_menu, "aboutToShow");
        QVERIFY(check->isEnabled());
        QVERIFY(check->isChecked());
        QCOMPARE(captions(language->menu()->actions()), QStringList{"English (United Kingdom)"});
        QVERIFY(language->menu()->actions().first()->isChecked());
        QCOMPARE(Spelling::instance().language(), "en_GB");
        // Opening it again with nothing new changes nothing.
        QAction *item = language->menu()->actions().first();
        QMetaObject::invokeMethod(Main_screen->Edit_menu, "aboutToShow");
        // Comparing the action itself, not its caption, shows that the list was not built again.
        QCOMPARE(language->menu()->actions().first(), item);
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the code moc makes for it has to be included
// here, after the class is defined.
QTEST_MAIN(TestSpellingFields)
#include "tst_spellingfields.moc"
