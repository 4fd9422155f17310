// The six section pages: fields, completeness, indicators, Build CV and Finish, memo lines,
// MaxLength and the characters a CV file can store.
#include "appfixture.h"
#include "cvfile/cvformat.h"
#include "widgets/glyphbutton.h"
#include "widgets/caretmenu.h"
#include "shell/mainscreen.h"
#include "pictures/pictures.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"
#include "widgets/textfields.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// Drives the six section pages through their real widgets with keys, clicks, input-method commits,
// pastes and drops, then checks the document, the indicators, the spoken texts and the layout.
// Main_screen and the page pointers are globals, so the fixture starts the program before each
// test and stops it afterwards, and these helpers may be used only in between. Text goes in either
// through the document, as the program places it, or through a widget, as a user enters it, and
// the two follow different rules for length. Memo tests compare the lines the document reports
// with those the widget's own layout shows.
SectionPage *pageOf(Section s)
{
    return static_cast<SectionPage *>(Main_screen->sectionPage(s));
}

// Finds the page through the section in the field's definition, so a test can reach a widget from
// its id alone.
SectionPage *pageOf(FieldId id)
{
    return pageOf(fieldDef(id).section);
}

// The default is a single space because spaces already count as text, which makes it the smallest
// filling that completes a section. The text is placed through the document, so no length limit
// cuts it.
void fillSection(Section s, const QString &text = QStringLiteral(" "))
{
    for (FieldId id : sectionFields(s))
        Main_screen->document().setText(id, text);
}

// Asks isHidden and not isVisible, because isHidden looks at the button's own state. The answer
// therefore holds while the toolbar around the button is hidden, as it is in the Build CV test.
bool showsTick(Section s)
{
    return !Main_screen->tickButton(s)->isHidden() && Main_screen->crossButton(s)->isHidden();
}

// Not simply the opposite of showsTick: if both buttons were shown or both hidden, the two
// functions would both give false and either check would fail.
bool showsCross(Section s)
{
    return Main_screen->tickButton(s)->isHidden() && !Main_screen->crossButton(s)->isHidden();
}

// Drops text on a field as a drag from elsewhere does: it enters the field, is accepted, and
// drops. Returns the action the drop ended with, Qt::IgnoreAction for a refused one.
Qt::DropAction dropOn(QWidget *field, const QString &text, Qt::DropActions actions)
{
    // A memo is a scroll area and takes its drags through the viewport, so that is where the
    // events must be sent; a single-line edit takes them itself.
    QWidget *target = field;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        target = memo->viewport();
    QMimeData data;
    data.setText(text);
    const QPointF at(5, 5);
    // Shift asks for a move where one is possible, as a drag of a selection does by default.
    const Qt::KeyboardModifiers keys = (actions & Qt::MoveAction) ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &enter);
    // A field that refuses the drag as it enters gets no drop in a real drag either, so the
    // function ends here.
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &drop);
    // The action matters to the source of a drag: after a move it deletes what was dragged, after
    // a copy it keeps it.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Enters text as path names it: "input method" commits it, "Ctrl+V" and "Shift+Insert" paste it
// from the clipboard.
void commitOrPaste(QWidget *field, const QString &path, const QString &text)
{
    // The commit arrives as one event with the whole text, without any key presses, so the field
    // has to apply its limits in a place of its own.
    if (path == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    idle();
    if (path == "Ctrl+V")
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
}

// Memo texts of the kinds people type: sentences, addresses, and, when asked, words too long for
// any memo's width; now and then a hard line break.
QString randomMemoText(QRandomGenerator &rng, bool longWords)
{
    static const QStringList words = QStringLiteral(
        "stock service Dr management walking for a the and of customers Street Road King Exampleton "
        "hard-working reliable team deliveries ordering rota till cash served covers 80 5DD YO10 "
        "communication skills I enjoy working with colleagues alike punctual record steady Sample "
        "University Department Chemistry treasurer club photography spreadsheets word processing "
        "responsible trained new staff opened and closed the shop kept accounts Mr Mrs Ltd. Flat 3, "
        "Hull, Leeds, York, e.g. (hons) [B] * \u00E9t\u00E9 na\u00EFve \u0141\u00F3d\u017A")
                                         .split(u' ');
    QString text;
    // The aim is 20 to 199 characters. The loop stops once that is reached, so the last piece may
    // carry the text past it.
    const int length = 20 + rng.bounded(180);
    while (text.size() < length) {
        const int kind = rng.bounded(20);
        // About one piece in twenty, and only when asked, is an unbroken run of 25 to 84 random
        // letters. When long words are not wanted, kind 0 falls through to an ordinary word.
        if (longWords && kind == 0) {
            QString word;
            for (int n = 25 + rng.bounded(60); n > 0; --n)
                word += QChar(u'a' + rng.bounded(26));
            text += word;
        } else if (kind == 1 && !text.isEmpty()) {
            text += QStringLiteral("%1 %2, ").arg(rng.bounded(1, 200)).arg(words.at(rng.bounded(words.size())));
            // This piece already ends in a comma and a space, so the separator below is skipped.
            continue;
        } else {
            text += words.at(rng.bounded(words.size()));
        }
        // Of twelve outcomes one ends the sentence with a hard line break, one gives a comma and
        // the other ten a plain space.
        const int after = rng.bounded(12);
        text += after == 0 ? QStringLiteral(".\n") : after == 1 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    return text;
}

QList<FieldId> memosOf(Section s)
{
    QList<FieldId> memos;
    for (FieldId id : sectionFields(s))
        if (isMemo(id))
            memos << id;
    return memos;
}

// Compares the picture with its own monochrome version: one that is already monochrome must come
// out of the conversion unchanged, pixel for pixel.
bool isMonochrome(const QPixmap &p)
{
    return p.toImage() == monochrome(p).toImage();
}

// The lines a memo really shows, read from its own layout while it is on screen. The memo lays out
// a block when it is first asked for its size, as painting does.
QStringList shownLines(QPlainTextEdit *memo)
{
    QStringList lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        // Called for its effect and not for its result: it makes the memo lay out the block,
        // without which the line count below could be 0 or out of date.
        memo->document()->documentLayout()->blockBoundingRect(b);
        QTextLayout *layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines << b.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
    }
    // A final line break leaves an empty block behind it that the document does not count as a
    // line: "one\ntwo\n" has three blocks but two lines.
    if (lines.size() > 0 && memo->toPlainText().endsWith('\n'))
        lines.removeLast();
    // An empty memo still has one block with one empty line in its layout, while the document
    // reports no lines at all for it.
    if (memo->toPlainText().isEmpty())
        lines.clear();
    return lines;
}

} // namespace

class TestSectionPages : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    // Runs before each test and again before each data row, so no text, focus or active page is
    // carried from one row to the next.
    void init() { app.start(); }
    void cleanup() { app.stop(); }

    // Goes through the field table and compares each widget with its definition, so a new field is
    // covered as soon as it is in the table.
    void fieldsCarryTheirNamesLabelsAndHints()
    {
        for (const FieldDef &f : Fields) {
            QWidget *w = pageOf(f.id)->field(f.id);
            QCOMPARE(w->objectName(), QString(f.control));
            QCOMPARE(w->toolTip(), QString(f.hint));
            QCOMPARE(w->geometry(), QRect(f.left, f.top, f.width, f.height));
            // Every field builds its menu itself (to add the spelling items); the two without the
            // shared pop-up build the platform's own.
            QCOMPARE(w->contextMenuPolicy(), Qt::CustomContextMenu);
            QCOMPARE(hasPlatformMenu(w), !f.popupMenu);
            // Some fields have no label of their own. Where there is one, it is found by the
            // control's name with "_label" added, and it must be the field's buddy so that its
            // shortcut leads there.
            if (f.label) {
                auto *label = pageOf(f.id)->findChild<QLabel *>(QString(f.control) + "_label");
                QVERIFY(label);
                QCOMPARE(label->text(), QString(f.label));
                QCOMPARE(label->buddy(), w);
            }
            if (f.kind == FieldKind::Memo)
                QCOMPARE(static_cast<TMemo *>(w)->verticalScrollBarPolicy(),
                         f.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        }
        QCOMPARE(fieldDef(FieldId::Alevels_edit).hint,
                 "Enter your A-Level subjects and grades using the \"Subject [grade]\" format. E.g. Physics [B].");
    }

    // Reads the texts through the accessibility interface instead of the widget's properties,
    // because that is what a screen reader is given.
    void assistiveTechnologyReadsLabelsHintsAndStates()
    {
        for (const FieldDef &f : Fields) {
            if (!f.label)
                continue;
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(pageOf(f.id)->field(f.id));
            QVERIFY(field);
            // The label, unless it is shared and the name says the field's group as well.
            QCOMPARE(field->text(QAccessible::Name), accessibleNameOf(f));
            if (!f.accessibleName)
                QCOMPARE(field->text(QAccessible::Name), QString(f.label));
            QCOMPARE(field->text(QAccessible::Description), QString(f.hint));
        }
        QAccessibleInterface *cross = QAccessible::queryAccessibleInterface(Main_screen->Profile_cross);
        QCOMPARE(cross->text(QAccessible::Name), QString("Objective/Profile: incomplete"));
        QVERIFY(cross->text(QAccessible::Description).contains("incomplete"));
        QAccessibleInterface *tick = QAccessible::queryAccessibleInterface(Main_screen->Profile_tick);
        // "incomplete" contains "complete", so this check alone would pass for the wrong state
        // too; the next one rules that out.
        QVERIFY(tick->text(QAccessible::Description).contains("complete"));
        QVERIFY(!tick->text(QAccessible::Description).contains("incomplete"));
        QAccessibleInterface *next = QAccessible::queryAccessibleInterface(Profile_unit->Next_button);
        QCOMPARE(next->text(QAccessible::Name), QString("Next"));
    }

    // One row per section, named after its form, so that a failure tells which page it happened
    // on.
    void pagesLayOutWithoutOverlap_data()
    {
        QTest::addColumn<int>("section");
        for (const SectionDef &s : Sections)
            QTest::newRow(s.formName) << int(s.section);
    }
    void pagesLayOutWithoutOverlap()
    {
        QFETCH(int, section);
        SectionPage *page = pageOf(Section(section));
        Main_screen->ShowPage(page);
        QList<QWidget *> items;
        for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Labels and scroll areas are frames too, by inheritance, so they have to be excepted
            // here or the labels and memos would go unchecked.
            if (qobject_cast<QFrame *>(w) && !qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractScrollArea *>(w))
                continue; // rule lines
            items << w;
            // The page's items must stay in the band from 48 to 401. QRect's bottom is the last
            // row inside, so an item at top 48 with height 354 just fits.
            QVERIFY2(w->geometry().top() >= 48 && w->geometry().bottom() <= 401, qPrintable(w->objectName()));
            // A label narrower than its size hint would have its text cut off, which the
            // comparison of rectangles alone would not show.
            if (auto *label = qobject_cast<QLabel *>(w))
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        }
        // Each pair is looked at once. Rectangles that merely touch do not intersect, so
        // neighbours may stand edge to edge.
        for (int i = 0; i < items.size(); ++i)
            for (int j = i + 1; j < items.size(); ++j)
                QVERIFY2(!items[i]->geometry().intersects(items[j]->geometry()),
                         qPrintable(items[i]->objectName() + " overlaps " + items[j]->objectName()));
    }

    // The two dashes belong between the day, month and year boxes; the ranges are the gaps in page
    // coordinates, about 150 to 168 and 198 to 224.
    void dashesLieInTheGapsOfTheDate()
    {
        const QList<int> centres = Personal_unit->dashCentres();
        QCOMPARE(centres.size(), 2);
        QVERIFY(centres[0] > 150 && centres[0] < 168);
        QVERIFY(centres[1] > 198 && centres[1] < 224);
        // Painted on the page: no text of dashes for assistive technology to read.
        for (auto *label : Personal_unit->findChildren<QLabel *>())
            QVERIFY(!label->text().contains("    -"));
    }

    void tabOrderIsFieldsThenNextThenBack()
    {
        for (const SectionDef &s : Sections) {
            SectionPage *page = pageOf(s.section);
            QList<QWidget *> expected;
            for (FieldId id : sectionFields(s.section))
                expected << page->field(id);
            // The last page has no Next button and offers its Build CV button in that place, so
            // the order ends with whichever of the two exists and then Back.
            expected << (page->Next_button ? page->Next_button : page->BuildCv_button) << page->Prev_button;
            QCOMPARE(page->firstControl(), expected.first());
            for (int i = 0; i + 1 < expected.size(); ++i) {
                QWidget *next = expected[i]->nextInFocusChain();
                // The focus chain also holds widgets that Tab does not stop at, such as labels.
                // They are passed over until one accepts Tab, which is where a user would land.
                while (!(next->focusPolicy() & Qt::TabFocus))
                    next = next->nextInFocusChain();
                QCOMPARE(next, expected[i + 1]);
            }
        }
    }

    // One row per field, named by form and control, so each field is shown on its own to be
    // required for its section.
    void completenessPerField_data()
    {
        QTest::addColumn<int>("field");
        for (const FieldDef &f : Fields)
            QTest::newRow(qPrintable(QString(sectionDef(f.section).formName) + "." + f.control)) << int(f.id);
    }
    void completenessPerField()
    {
        QFETCH(int, field);
        const FieldId id = FieldId(field);
        const Section s = fieldDef(id).section;
        SectionPage *page = pageOf(s);
        Main_screen->ShowPage(page);
        // Only spaces count as text.
        fillSection(s, "  ");
        QVERIFY(showsTick(s));
        // The section was complete a moment ago, so the cross can only come from this one field
        // being empty.
        Main_screen->document().clear(id);
        QVERIFY(showsCross(s));
        // One typed character shows the tick at once, before the page is left.
        page->field(id)->setFocus();
        // A single key press is enough, and nothing leaves the field in between: the tick has to
        // follow the change of the text, not the loss of focus.
        QTest::keyClicks(page->field(id), "x");
        QVERIFY(showsTick(s));
        QCOMPARE(Main_screen->document().CVState, csModified);
    }

    // An applicant without UK exams marks them "-": the section is complete, which the field
    // being typed in says, and the cross names the fields that are still empty.
    void notApplicableCompletesASectionAndIsTold()
    {
        const Section s = Section::Education;
        SectionPage *page = pageOf(s);
        Main_screen->ShowPage(page);
        QCOMPARE(page->accessibleName(), QString("Education Details"));
        QCOMPARE(Main_screen->pageArea()->accessibleName(), QString("Education Details"));
        fillSection(s, "x");
        // These three fields are emptied after the whole section was filled, so the cross's list
        // of empty fields is known exactly, and the names follow the order of the fields.
        for (FieldId id : {FieldId::GCSE_edit, FieldId::Maths_edit, FieldId::English_edit})
            Main_screen->document().clear(id);
        QVERIFY(showsCross(s));
        GlyphButton *cross = Main_screen->crossButton(s);
        const QString names = "Empty fields: Number Of GCSEs, Maths Grade, English Grade(s)";
        QCOMPARE(cross->toolTip(), QString("Jump To Education Section\n") + names);
        QCOMPARE(cross->accessibleDescription(), QString("Section incomplete. Jump To Education Section\n") + names);
        for (FieldId id : {FieldId::GCSE_edit, FieldId::Maths_edit}) {
            page->field(id)->setFocus();
            QTest::keyClicks(page->field(id), "-");
        }
        // With one field left the wording changes to the singular "Empty field".
        QCOMPARE(cross->toolTip(), QString("Jump To Education Section\nEmpty field: English Grade(s)"));
        QWidget *english = page->field(FieldId::English_edit);
        // Read before the last field is filled, because the section's state is later put in front
        // of it: "Education Details: complete. " and then this hint.
        const QString hint = english->accessibleDescription();
        english->setFocus();
        QTest::keyClicks(english, "-");
        QVERIFY(showsTick(s));
        QCOMPARE(lastAnnouncement(), QString("Education Details: complete"));
        QCOMPARE(english->accessibleDescription(), "Education Details: complete. " + hint);
        idle();
        // Taking the dash away again empties the field, so the same announcement and description
        // must come with the opposite state.
        QTest::keyClick(english, Qt::Key_Backspace);
        QVERIFY(showsCross(s));
        QCOMPARE(lastAnnouncement(), QString("Education Details: incomplete"));
        QCOMPARE(english->accessibleDescription(), "Education Details: incomplete. " + hint);
        // The next page is named as the focus goes into it.
        QTest::mouseClick(page->Next_button, Qt::LeftButton);
        QCOMPARE(Main_screen->pageArea()->accessibleName(), QString("Work Experience"));
    }

    // A break typed into an empty memo gives the text "\n", which counts as one empty line. That
    // is enough to complete the section, although nothing can be seen in the memo.
    void aLoneLineBreakFillsAMemo()
    {
        Main_screen->ShowPage(Profile_unit);
        Main_screen->document().setText(FieldId::Profile_memo, "p");
        Profile_unit->field(FieldId::Objective_memo)->setFocus();
        QTest::keyClick(Profile_unit->field(FieldId::Objective_memo), Qt::Key_Return);
        QCOMPARE(Main_screen->document().text(FieldId::Objective_memo), QString("\n"));
        QCOMPARE(Main_screen->document().lines(FieldId::Objective_memo), QStringList{""});
        QVERIFY(showsTick(Section::Profile));
    }

    void presentationOfASection()
    {
        // Incomplete, its page not active.
        QVERIFY(showsCross(Section::Profile));
        QVERIFY(Main_screen->Profile_cross->isEnabled());
        QVERIFY(!isMonochrome(Main_screen->Profile_cross->glyph()));
        QVERIFY(Main_screen->Item_Profile->isEnabled());
        // Its page active: disabled, monochrome, View item disabled; completing it there shows the
        // tick, still disabled and monochrome.
        Main_screen->Profile_crossClick();
        // Both buttons are checked although only one is shown, since the other appears as soon as
        // the section's state changes and must look right at that moment.
        for (GlyphButton *b : {Main_screen->Profile_cross, Main_screen->Profile_tick}) {
            QVERIFY(!b->isEnabled());
            QVERIFY(isMonochrome(b->glyph()));
        }
        QVERIFY(!Main_screen->Item_Profile->isEnabled());
        fillSection(Section::Profile);
        QVERIFY(showsTick(Section::Profile));
        QVERIFY(!Main_screen->Profile_tick->isEnabled());
        QVERIFY(isMonochrome(Main_screen->Profile_tick->glyph()));
        // Complete, its page left.
        QTest::mouseClick(Profile_unit->Next_button, Qt::LeftButton);
        QVERIFY(showsTick(Section::Profile));
        QVERIFY(Main_screen->Profile_tick->isEnabled());
        // Away from the page both buttons carry the original pictures again, the hidden cross
        // included.
        QCOMPARE(Main_screen->Profile_tick->glyph().toImage(), Main_screen->Tick_bitmap.toImage());
        QCOMPARE(Main_screen->Profile_cross->glyph().toImage(), Main_screen->Cross_bitmap.toImage());
        QVERIFY(Main_screen->Item_Profile->isEnabled());
        QVERIFY(!Main_screen->Item_PersonalDetails->isEnabled());
    }

    void buildCvFollowsTheSixTicks()
    {
        // Five sections are completed at once. The sixth is then filled by hand, so the moment
        // Build CV becomes available can be pinned to one key press.
        for (Section s : {Section::Profile, Section::Personal, Section::Education, Section::Experience,
                          Section::Interests})
            fillSection(s, "x");
        Main_screen->Item_TopToolbarClick(); // the rule works with the top toolbar hidden too
        Main_screen->References_crossClick();
        QVERIFY2(!Main_screen->BuildCv_button->isEnabled(), "main");
        QVERIFY(!References_unit->BuildCv_button->isEnabled());
        // Three of the last page's four fields are filled by the program; the fourth stays empty,
        // so both buttons must still be disabled.
        for (FieldId id : {FieldId::References_Name1_edit, FieldId::Address1_memo, FieldId::Address2_memo})
            Main_screen->document().setText(id, "x");
        QVERIFY(!Main_screen->BuildCv_button->isEnabled());
        QWidget *last = References_unit->field(FieldId::References_Name2_edit);
        last->setFocus();
        // One letter completes the sixth section, and both buttons follow at once because the
        // References page is the active one.
        QTest::keyClicks(last, "D");
        QVERIFY(Main_screen->BuildCv_button->isEnabled());
        QVERIFY(References_unit->BuildCv_button->isEnabled());
        QTest::keyClick(last, Qt::Key_Backspace);
        QVERIFY(!Main_screen->BuildCv_button->isEnabled());
        QVERIFY(!References_unit->BuildCv_button->isEnabled());
        // Emptying a field of another section disables Build CV at once too; Finish, on a page
        // that is not active, is brought up to date when its page becomes active.
        QTest::keyClicks(last, "D");
        Main_screen->Interests_crossClick();
        auto *interests = Interests_unit->field(FieldId::Positions_memo);
        interests->setFocus();
        idle();
        // Selecting everything and deleting it empties the memo as a user would, so the change
        // runs through the widget and not through the document.
        QTest::keyClick(interests, Qt::Key_A, Qt::ControlModifier);
        idle();
        QTest::keyClick(interests, Qt::Key_Delete);
        QVERIFY(!Main_screen->BuildCv_button->isEnabled());
        QVERIFY(References_unit->BuildCv_button->isEnabled());
        Main_screen->References_crossClick();
        QVERIFY(!References_unit->BuildCv_button->isEnabled());
        Main_screen->document().setText(FieldId::Positions_memo, "x");
        // The References page is active already, and its Finish button is brought up to date when
        // the page becomes active. It therefore has to be left and entered again before the last
        // check.
        Main_screen->Interests_crossClick();
        Main_screen->References_crossClick();
        QVERIFY(References_unit->BuildCv_button->isEnabled());
    }

    // The active section's button is disabled and cannot be clicked. Pressing another toolbar
    // button leaves the page and enables it again, while the page stays on screen; clicking it
    // then backs up the CV without showing the page anew.
    void toolbarPressLeavesThePageAndTheSectionCommandOnlyBacksUp()
    {
        Main_screen->Profile_crossClick();
        // Typing first leaves the CV changed, so that the backup later has something to store.
        QTest::keyClicks(Profile_unit->field(FieldId::Objective_memo), "typed");
        QTest::mouseClick(Main_screen->CVHelp_button, Qt::LeftButton);
        QVERIFY(Main_screen->Profile_cross->isEnabled());
        QVERIFY(!isMonochrome(Main_screen->Profile_cross->glyph()));
        QVERIFY(Main_screen->Item_Profile->isEnabled());
        // Emptied just before the click, so the list afterwards holds only what the click caused;
        // it must stay empty.
        app.pageEvents.clear();
        QTest::mouseClick(Main_screen->Profile_cross, Qt::LeftButton);
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Profile_unit));
        QCOMPARE(app.pageEvents, QStringList());
        QCOMPARE(Main_screen->document().CVState, csBackedUp);
        QVERIFY(QFile::exists(app.startDir.filePath("~RSQBackup.RSQ")));
    }

    // Walks the pages in both directions through their own buttons. Back on the first page leads
    // to the start screen, which is not in the list and is therefore checked on its own.
    void backAndNextLeadToTheirPages()
    {
        Main_screen->Profile_crossClick();
        QTest::mouseClick(Profile_unit->Prev_button, Qt::LeftButton);
        QCOMPARE(Main_screen->activePage(), static_cast<WizardPage *>(Start_unit));
        const QList<WizardPage *> order{Profile_unit, Personal_unit, Education_unit, Experience_unit, Interests_unit,
                                   References_unit};
        Main_screen->Profile_crossClick();
        // Stops one page before the end, because the last page has no Next button to click.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QTest::mouseClick(static_cast<SectionPage *>(order[i])->Next_button, Qt::LeftButton);
            QCOMPARE(Main_screen->activePage(), order[i + 1]);
        }
        for (int i = order.size() - 1; i > 0; --i) {
            QTest::mouseClick(static_cast<SectionPage *>(order[i])->Prev_button, Qt::LeftButton);
            QCOMPARE(Main_screen->activePage(), order[i - 1]);
        }
        QCOMPARE(References_unit->BuildCv_button->text(), QString("&Finish"));
        QCOMPARE(Profile_unit->Prev_button->toolTip(), QString("Move Back To The Start Screen"));
        QCOMPARE(Personal_unit->Prev_button->toolTip(), QString("Move To Previous CV Section"));
    }

    void memoLinesOnAHiddenPage_data()
    {
        // A count of -1 means the number of lines depends on the font and the width; the test then
        // asks only for more than one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("wrapped paragraph")
            << QString("Reliable and hard-working, with good communication skills and a steady record of "
                       "punctual attendance, I enjoy working with customers and colleagues alike.")
            << -1;
        QTest::newRow("final line break") << QString("one\ntwo\n") << 2;
        QTest::newRow("lone line break") << QString("\n") << 1;
        QTest::newRow("two final breaks") << QString("one\n\n") << 2;
        QTest::newRow("empty line between") << QString("one\n\nthree") << 3;
        QTest::newRow("empty memo") << QString() << 0;
    }
    void memoLinesOnAHiddenPage()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        // The lines are first read while the page has not been shown, so they cannot come from a
        // layout made for painting. The same reading after ShowPage must agree.
        QVERIFY(!Profile_unit->isVisible());
        Main_screen->document().setText(FieldId::Profile_memo, text);
        const QStringList hidden = Main_screen->document().lines(FieldId::Profile_memo);
        if (count >= 0)
            QCOMPARE(hidden.size(), count);
        else
            QVERIFY(hidden.size() > 1);
        Main_screen->ShowPage(Profile_unit);
        QApplication::processEvents();
        QCOMPARE(Main_screen->document().lines(FieldId::Profile_memo), hidden);
        QCOMPARE(shownLines(Profile_unit->memo(FieldId::Profile_memo)), hidden);
        // Joining the lines gives back the text without its hard breaks, so wrapping neither drops
        // nor adds a character, not even the space at the end of a wrapped line.
        QCOMPARE(hidden.join(""), QString(text).remove('\n'));
    }

    void memoLinesAreThePaintedLines()
    {
        // Many texts in every memo: the lines read while the page is hidden, and again once it is
        // shown, are the lines the memo's own layout paints.
        QRandomGenerator rng(20261215);
        // Counts the texts that were really compared, so that a loop that ran over nothing cannot
        // pass.
        int memos = 0;
        for (int si = 0; si < SectionCount; ++si) {
            const Section s = Section(si);
            SectionPage *page = pageOf(s);
            QList<std::tuple<FieldId, QString, QStringList>> seen;
            QVERIFY(!page->isVisible());
            for (FieldId id : memosOf(s))
                for (int n = 0; n < 100; ++n) {
                    // One text in four may contain words wider than the memo, which have to be
                    // broken inside the word.
                    const QString text = randomMemoText(rng, n % 4 == 0);
                    Main_screen->document().setText(id, text);
                    // The lines are kept together with their text, because the next round
                    // overwrites the memo and the comparison comes only after the page is shown.
                    seen.append({id, text, Main_screen->document().lines(id)});
                }
            Main_screen->ShowPage(page);
            QApplication::processEvents();
            QVERIFY(page->isVisible());
            for (const auto &[id, text, hidden] : std::as_const(seen)) {
                TMemo *memo = page->memo(id);
                // The memo holds only the last of its hundred texts, so each is placed again
                // before its painted lines are read.
                Main_screen->document().setText(id, text);
                const QStringList shown = Main_screen->document().lines(id);
                QCOMPARE(shown, hidden);
                QCOMPARE(shownLines(memo), shown);
                ++memos;
            }
        }
        // Twelve memos with a hundred texts each. The number has to change when a memo is added to
        // a section or taken away.
        QCOMPARE(memos, 1200);
    }

    // The lines are kept between reads: every change of the text, the width or the font shows in
    // the next read, which is again the painted layout.
    void memoLinesFollowEveryChange_data()
    {
        // One row per kind of change. The names are also what the test compares to choose its
        // action, so a new name here needs its own branch there.
        QTest::addColumn<QString>("change");
        for (const char *change : {"type in a paragraph", "break a paragraph", "join paragraphs", "place text",
                                   "same text twice", "narrower", "wider", "larger font", "undo"})
            QTest::newRow(change) << change;
    }
    void memoLinesFollowEveryChange()
    {
        QFETCH(QString, change);
        Main_screen->ShowPage(Profile_unit);
        QApplication::processEvents();
        TMemo *memo = Profile_unit->memo(FieldId::Profile_memo);
        const QString paragraph = "Reliable and hard-working, with good communication skills and a steady record.";
        Main_screen->document().setText(FieldId::Profile_memo, paragraph + "\n" + paragraph + "\nShort.\n" + paragraph);
        memo->setFocus();
        // This reading comes before the change on purpose: it fills the kept lines, so a change
        // that failed to discard them would show up as old lines in the second reading.
        const QStringList before = Main_screen->document().lines(FieldId::Profile_memo);
        QCOMPARE(shownLines(memo), before);
        QTextCursor cursor(memo->document());
        // The first paragraph ends at position size and the second begins at size + 1, so this is
        // four characters into the second one.
        cursor.setPosition(int(paragraph.size()) + 5);
        memo->setTextCursor(cursor);
        if (change == "type in a paragraph" || change == "undo")
            QTest::keyClicks(memo, " extra words that move the wrap");
        else if (change == "break a paragraph")
            QTest::keyClick(memo, Qt::Key_Return);
        else if (change == "join paragraphs") {
            // At the very start of the second paragraph Backspace removes the break before it and
            // joins the two.
            cursor.setPosition(int(paragraph.size()) + 1);
            memo->setTextCursor(cursor);
            QTest::keyClick(memo, Qt::Key_Backspace);
        } else if (change == "place text")
            memo->placeText("Other.\n" + paragraph);
        else if (change == "same text twice")
            memo->placeText(paragraph + "\n" + paragraph);
        else if (change == "narrower" || change == "wider")
            memo->resize(memo->width() + (change == "wider" ? 60 : -60), memo->height());
        else if (change == "larger font") {
            QFont font = memo->document()->defaultFont();
            // A font set in points reports a pixel size of -1, so it is enlarged through whichever
            // unit it was set in.
            if (font.pixelSize() > 0)
                font.setPixelSize(font.pixelSize() * 3 / 2);
            else
                font.setPointSizeF(font.pointSizeF() * 1.5);
            memo->document()->setDefaultFont(font);
        }
        // The words were typed by the branch above; undoing them must bring back exactly the lines
        // of the first reading.
        if (change == "undo")
            memo->undo();
        QApplication::processEvents();
        const QStringList after = Main_screen->document().lines(FieldId::Profile_memo);
        QCOMPARE(shownLines(memo), after);
        // Checked for every kind of change: the lines, joined, still hold the whole text.
        QCOMPARE(after.join(""), memo->toPlainText().remove('\n'));
        if (change != "undo")
            QVERIFY(after != before);
        else
            QCOMPARE(after, before);
    }

    // The memo's paragraphs are the ones typed: the box's wraps, at a space or after a hyphen, are
    // no breaks, also when the saved lines come back from a file one line each.
    void memoParagraphsAreTheTypedOnes()
    {
        Main_screen->ShowPage(Profile_unit);
        QApplication::processEvents();
        CVDocument &doc = Main_screen->document();
        // The text is full of hyphenated words and long enough to wrap several times, so that some
        // wraps fall after a hyphen and others at a space.
        QString paragraph = "A well-organised and long-standing member of a self-managed team";
        for (int i = 0; i < 6; ++i)
            paragraph += ", well-known and long-standing";
        paragraph += ".";
        doc.setText(FieldId::Profile_memo, paragraph + "\nShort.");
        const QStringList typed = {paragraph, "Short."};
        QCOMPARE(doc.paragraphs(FieldId::Profile_memo), typed);
        const QStringList lines = doc.lines(FieldId::Profile_memo);
        QVERIFY(lines.size() > 3);
        // Makes sure that the layout really wrapped after a hyphen, without which the test would
        // prove nothing. The last two lines are left out, since they end paragraphs and do not
        // wrap.
        bool atHyphen = false;
        for (const QString &line : lines.mid(0, lines.size() - 2))
            atHyphen = atHyphen || line.endsWith('-');
        QVERIFY2(atHyphen, qPrintable(lines.join('|')));
        // From here the wrapped lines are put back one at a time, as reading a file does, and the
        // paragraphs must be recognised again from them.
        doc.clear(FieldId::Profile_memo);
        for (const QString &line : lines)
            doc.appendLine(FieldId::Profile_memo, line);
        QCOMPARE(doc.paragraphs(FieldId::Profile_memo), typed);
        // A break the writer typed after a hyphen stays.
        doc.setText(FieldId::Profile_memo, "Self-\nmanaged");
        QCOMPARE(doc.paragraphs(FieldId::Profile_memo), QStringList({"Self-", "managed"}));
    }

    void openThenSaveIsTheSameFile_data()
    {
        QTest::addColumn<bool>("longWords");
        QTest::newRow("words that fit") << false;
        QTest::newRow("words longer than the width") << true;
    }
    void openThenSaveIsTheSameFile()
    {
        // A file the program wrote, opened and saved again without a change, is the same bytes
        // wherever every word fits its memo's width. A word wider than the memo is broken inside,
        // where the glyphs just fit; alone on its own line after the reading, the same piece may
        // break one letter earlier. Then only such a break moves, no character changes, and from
        // the next save on the file stays the same.
        QFETCH(bool, longWords);
        QRandomGenerator rng(longWords ? 41 : 40);
        CVDocument &doc = Main_screen->document();
        // Saves into memory and gives the bytes a file would hold, so two saves can be compared
        // without touching the disk.
        const auto save = [&doc] {
            LineBuffer b;
            StoreCV(doc, b);
            return b.toBytes();
        };
        // Each field is emptied before the reading, so text left from before cannot stand in for
        // something the reading missed.
        const auto reopen = [&doc](const QByteArray &bytes) {
            for (const FieldDef &f : Fields)
                doc.clear(f.id);
            LineBuffer read;
            read.loadFromBytes(bytes);
            RestoreCV(read, doc);
        };
        int moved = 0;
        for (int round = 0; round < 50; ++round) {
            QMap<FieldId, QString> characters;
            for (const FieldDef &f : Fields) {
                doc.setText(f.id, f.kind == FieldKind::Memo ? randomMemoText(rng, longWords) : QStringLiteral("x"));
                // The characters without any breaks, taken before the first save; with over-long
                // words this is what must survive even when a break moves.
                characters[f.id] = doc.lines(f.id).join(QString());
            }
            const QByteArray written = save();
            reopen(written);
            const QByteArray again = save();
            if (!longWords) {
                // The strict case: without over-long words the second save has to match the first
                // byte for byte.
                QCOMPARE(again, written);
                continue;
            }
            for (const FieldDef &f : Fields)
                QCOMPARE(doc.lines(f.id).join(QString()), characters[f.id]);
            // Adds one for each file whose second save differs. The number is only reported at the
            // end and no limit is set on it.
            moved += again != written;
            reopen(again);
            // The second save is read and stored once more, and from here on nothing may move any
            // further.
            QCOMPARE(save(), again);
        }
        if (longWords)
            qInfo("%d of 50 files with over-long words had a break moved on the second save", moved);
    }

    void linesPlacedAtOnceAsOneByOne_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("lines");
        // The four starting texts are an empty memo, one without a final break, one with it and
        // one with two. They differ in whether the first added line needs a break before it.
        for (const QString &before : {QString(), QStringLiteral("a"), QStringLiteral("a\n"), QStringLiteral("a\n\n")}) {
            // The line break becomes a bar, so that it can be seen in the row's name.
            const QByteArray name = before.toUtf8().replace('\n', "|");
            QTest::addRow("before \"%s\", one line", name.constData()) << before << QStringList{"x"};
            QTest::addRow("before \"%s\", empty lines around", name.constData()) << before << QStringList{"", "y", ""};
            QTest::addRow("before \"%s\", none", name.constData()) << before << QStringList{};
        }
    }
    void linesPlacedAtOnceAsOneByOne()
    {
        // A file's memo lines are placed in one insertion; the memo ends as if each had been
        // added on its own.
        QFETCH(QString, before);
        QFETCH(QStringList, lines);
        CVDocument &doc = Main_screen->document();
        const FieldId id = FieldId::Job1_memo;
        doc.setText(id, before);
        for (const QString &line : lines)
            doc.appendLine(id, line);
        const QString oneByOne = doc.text(id);
        const QStringList oneByOneLines = doc.lines(id);
        // The memo is set back to the same starting text, so both ways begin from an equal state.
        doc.setText(id, before);
        doc.appendLines(id, LineList(lines));
        QCOMPARE(doc.text(id), oneByOne);
        QCOMPARE(doc.lines(id), oneByOneLines);
    }

    void maxLengthBindsTheUserOnly()
    {
        Main_screen->Details_crossClick();
        TEdit *day = Personal_unit->edit(FieldId::DOB_day_edit);
        day->setFocus();
        // The day field takes two characters, so the third key is refused and the first two stay.
        QTest::keyClicks(day, "123");
        QCOMPARE(day->text(), QString("12"));

        // Pasting inserts what fits.
        TEdit *phone = Personal_unit->edit(FieldId::Phone_edit);
        phone->setFocus();
        // Ten digits are in place and the field holds 15, so five of the eight pasted letters go
        // in.
        QTest::keyClicks(phone, "0123456789");
        QGuiApplication::clipboard()->setText("ABCDEFGH");
        idle();
        QVERIFY(Main_screen->CurrentEdit == phone);
        QVERIFY(Main_screen->Item_Paste->isEnabled());
        QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(phone->text(), QString("0123456789ABCDE"));

        // A memo counts a line break as two characters.
        Main_screen->Profile_crossClick();
        TMemo *objective = Profile_unit->memo(FieldId::Objective_memo);
        objective->setFocus();
        // The limit is 190. After 187 letters a break brings the count to 189; a second one would
        // make 191 and is refused. Then "b" fits as the 190th and "c" does not.
        QTest::keyClicks(objective, QString(187, 'a'));
        QTest::keyClick(objective, Qt::Key_Return);
        QCOMPARE(objective->countedLength(), 189);
        QTest::keyClick(objective, Qt::Key_Return); // no room for a break
        QTest::keyClicks(objective, "bc");
        QCOMPARE(objective->text(), QString(187, 'a') + "\nb");
        QCOMPARE(objective->countedLength(), 190);

        // Text the program places is kept whole; the user may delete from it but not type more.
        const QString longText(60, 'n');
        Main_screen->document().setText(FieldId::Name_edit, longText);
        TEdit *name = Personal_unit->edit(FieldId::Name_edit);
        QCOMPARE(name->text(), longText);
        Main_screen->Details_crossClick();
        name->setFocus();
        name->end(false);
        QTest::keyClicks(name, "x");
        QCOMPARE(name->text(), longText);
        // One character is deleted, but 59 are still more than the field allows, so the next key
        // is refused as well.
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, "x");
        QCOMPARE(name->text(), QString(59, 'n'));

        // The same rule for a memo: 100 characters placed by the program stay, although a user
        // could enter only 80.
        Main_screen->document().setText(FieldId::Address_memo, QString(100, 'm'));
        TMemo *address = Personal_unit->memo(FieldId::Address_memo);
        QCOMPARE(address->text(), QString(100, 'm'));
        address->setFocus();
        address->moveCursor(QTextCursor::End);
        QTest::keyClicks(address, "x");
        QCOMPARE(address->text(), QString(100, 'm'));
    }

    void everyLetterEntersAField_data()
    {
        // Five ways into a field, each for an edit and a memo, since the two widget classes take
        // their input separately.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("memo");
        for (const char *path : {"typing", "input method", "Ctrl+V", "Shift+Insert", "drop"}) {
            QTest::addRow("%s into an edit", path) << QString(path) << false;
            QTest::addRow("%s into a memo", path) << QString(path) << true;
        }
    }
    void everyLetterEntersAField()
    {
        QFETCH(QString, path);
        QFETCH(bool, memo);
        // Mixes accented Latin, Greek and Chinese letters with an emoji, so the text fits no
        // single code page and includes a character of two code units.
        const QString text = QString::fromUcs4(U"\u0141ukasz Dvo\u0159\u00E1k \u015Eahin \u0391\u03B8\u03AE\u03BD\u03B1 "
                                               U"\u5317\u4EAC \U0001F600");
        Main_screen->Details_crossClick();
        QWidget *field = memo ? static_cast<QWidget *>(Personal_unit->memo(FieldId::Computer_memo))
                              : Personal_unit->edit(FieldId::Name_edit);
        field->setFocus();
        if (path == "typing") {
            // A keyboard layout with these letters sends each as the text of one key; the emoji's
            // two code units come as one key's text.
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A high surrogate is sent together with its partner as one key's text. The index
                // is then moved on by the extra unit, so the partner is not sent again alone.
                const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, units));
                QApplication::sendEvent(field, &press);
                i += units - 1;
            }
        } else if (path == "drop") {
            QCOMPARE(dropOn(field, text, Qt::CopyAction), Qt::CopyAction);
        } else {
            commitOrPaste(field, path, text);
        }
        QCOMPARE(Main_screen->document().text(memo ? FieldId::Computer_memo : FieldId::Name_edit), text);
        // No default beep may be heard, since that sound marks a character the field cannot keep.
        QVERIFY(!app.desktop.log.contains("beep default"));
    }

    void aCharacterNoFieldKeepsBeepsAndChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("text");
        const QString nel = QStringLiteral("ab\u0085c");            // a control character outside the code page
        const QString half = QStringLiteral("ab") + QChar(0xD83D); // half of a surrogate pair
        for (const char *path : {"typing", "input method", "Ctrl+V", "Shift+Insert", "drop"}) {
            QTest::addRow("%s, control, edit", path) << QString(path) << false << nel;
            QTest::addRow("%s, control, memo", path) << QString(path) << true << nel;
            QTest::addRow("%s, half pair, edit", path) << QString(path) << false << half;
            QTest::addRow("%s, half pair, memo", path) << QString(path) << true << half;
        }
    }
    void aCharacterNoFieldKeepsBeepsAndChangesNothing()
    {
        QFETCH(QString, path);
        QFETCH(bool, memo);
        QFETCH(QString, text);
        const FieldId id = memo ? FieldId::Computer_memo : FieldId::Name_edit;
        // Placed by the program before anything is entered, so the test can tell that a refused
        // entry leaves the old text alone instead of clearing it.
        Main_screen->document().setText(id, QStringLiteral("kept"));
        Main_screen->Details_crossClick();
        QWidget *field = Personal_unit->field(id);
        field->setFocus();
        // The log is emptied after the page is shown and the field has the focus, so what it holds
        // at the end comes from the entry itself.
        app.desktop.log.clear();
        if (path == "typing") {
            // Only the character at index 2 is sent, the unacceptable one in both texts. Typed key
            // by key, the letters before it would go in rightly.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(2, 1));
            QApplication::sendEvent(field, &press);
        } else if (path == "drop") {
            // The drag offers a move as well, so a refusal has to come back as no action at all,
            // which keeps the source from deleting its text.
            QCOMPARE(dropOn(field, text, Qt::CopyAction | Qt::MoveAction), Qt::IgnoreAction);
        } else {
            commitOrPaste(field, path, text);
        }
        QCOMPARE(Main_screen->document().text(id), QStringLiteral("kept"));
        // Exactly one beep, and none of the text goes in: a paste with one bad character is
        // refused as a whole, not stripped of it.
        QCOMPARE(app.desktop.log, QStringList{"beep default"});
    }

    // A limited field that cuts what is typed, pasted or dropped says so at once: the notice, the
    // question sound, and the notice in what screen readers hear of the field; nothing else.
    void aCutIsTold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("notice");
        // Holds the text entered, the part that stays and the notice. The second string is the
        // start of the first, cut at the field's limit: "verheiratet" keeps 8 of its 11 letters.
        struct Case {
            FieldId id;
            const char *text, *kept, *notice;
        };
        const Case cases[] = {
            {FieldId::Phone_edit, "+49 151 23456789", "+49 151 2345678", "Phone No. holds at most 15 characters"},
            {FieldId::Marital_edit, "verheiratet", "verheira", "Marital Status holds at most 8 characters"},
            {FieldId::Address_memo,
             "Flat 3, 12 Long Street Road, Exampleton, Countyshire, EX1 2YZ, e-mail jo.sample@example.org",
             "Flat 3, 12 Long Street Road, Exampleton, Countyshire, EX1 2YZ, e-mail jo.sample@",
             "Address holds at most 80 characters"},
        };
        for (const char *path : {"typing", "Ctrl+V", "Shift+Insert", "input method", "drop"})
            for (const Case &c : cases)
                QTest::addRow("%s, %s", path, fieldDef(c.id).control)
                    << QString(path) << int(c.id) << QString(c.text) << QString(c.kept) << QString(c.notice);
        // A memo that is full: Enter has no room for its line break.
        const QString full(389, u'x');
        QTest::addRow("Enter, Other_memo") << "Enter" << int(FieldId::Other_memo) << full
                                           << full.left(fieldDef(FieldId::Other_memo).maxLength)
                                           << "Other Employment holds at most "
                                                  + QString::number(fieldDef(FieldId::Other_memo).maxLength)
                                                  + " characters";
    }
    void aCutIsTold()
    {
        QFETCH(QString, path);
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, notice);
        const FieldId field = FieldId(id);
        const Section section = fieldDef(field).section;
        Main_screen->ShowPage(Main_screen->sectionPage(section));
        QWidget *w = static_cast<SectionPage *>(Main_screen->sectionPage(section))->field(field);
        w->setFocus();
        // Taken before the cut, because the notice is put in front of it for a while and the test
        // later checks that it returns unchanged.
        const QString hint = w->accessibleDescription();
        app.desktop.log.clear();
        if (path == "typing") {
            typeText(w, text);
        } else if (path == "drop") {
            QCOMPARE(dropOn(w, text, Qt::CopyAction), Qt::CopyAction);
        } else if (path == "Enter") {
            // The memo is filled exactly to its limit by the program, and Ctrl+End takes the
            // cursor to the end. Return then needs two characters and finds no room.
            Main_screen->document().setText(field, kept);
            QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Return);
        } else {
            commitOrPaste(w, path, text);
        }
        idle();
        QCOMPARE(Main_screen->document().text(field), kept);
        QCOMPARE(lastAnnouncement(), notice);
        // Typing tells at each key that does not go in; every other path once.
        QVERIFY(!app.desktop.log.isEmpty());
        // Turned into a set, because typing can sound more than once: after "verheira" each of the
        // three refused letters gives its own sound. No other entry may be in the log.
        QCOMPARE(QSet<QString>(app.desktop.log.begin(), app.desktop.log.end()), QSet<QString>{"beep question"});
        if (path != "typing")
            QCOMPARE(app.desktop.log.size(), 1);
        QCOMPARE(w->accessibleDescription(), notice + ". " + hint);
        // The next change of the text brings the hint back.
        QTest::keyClick(w, Qt::Key_Backspace);
        idle();
        QCOMPARE(w->accessibleDescription(), hint);
    }

    void maxLengthCountsCharactersAsSeen()
    {
        // A character that takes two code units is still one character.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        Main_screen->Details_crossClick();
        TEdit *day = Personal_unit->edit(FieldId::DOB_day_edit);
        day->setFocus();
        // Three emojis for a field of two characters: two go in, though they take four code units,
        // and the third is refused.
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, smile);
            QApplication::sendEvent(day, &press);
        }
        QCOMPARE(day->text(), smile + smile);
        TEdit *phone = Personal_unit->edit(FieldId::Phone_edit);
        phone->setFocus();
        // Twenty letters are followed by an emoji in a field of 15, so the cut falls among the
        // single-unit letters.
        QGuiApplication::clipboard()->setText(QString(20, u'\u0141') + smile);
        idle();
        QTest::keyClick(phone, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(phone->text(), QString(15, u'\u0141'));

        Main_screen->Profile_crossClick();
        TMemo *objective = Profile_unit->memo(FieldId::Objective_memo);
        objective->setFocus();
        QString many;
        // 200 emojis are 400 code units. The limit of 190 characters keeps 380 of them, which is
        // why the expected text is cut at 380 and no pair is split.
        for (int i = 0; i < 200; ++i)
            many += smile;
        QGuiApplication::clipboard()->setText(many);
        idle();
        QTest::keyClick(objective, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(objective->countedLength(), 190);
        QCOMPARE(objective->text(), many.left(380));
    }

    void pasteGivesTheFirstLineOnEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Edit > Paste") << "menu";
        QTest::newRow("pop-up menu") << "popup";
        QTest::newRow("Shift+Insert") << "Shift+Insert";
        QTest::newRow("standard context menu") << "context";
    }
    void pasteGivesTheFirstLineOnEveryPath()
    {
        QFETCH(QString, path);
        // Subject_edit keeps the platform's own context menu, whose Paste bypasses the commands.
        Main_screen->Education_crossClick();
        TEdit *subject = Education_unit->edit(FieldId::Subject_edit);
        subject->setFocus();
        QTest::keyClicks(subject, "ab");
        // The cursor stands between the two letters, so the result "aPhysicsb" shows both where
        // the text went in and that its carriage return was left out along with the later lines.
        subject->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("Physics\r\nChemistry\nBiology"));
        idle();
        if (path == "Ctrl+V") {
            QTest::keyClick(subject, Qt::Key_V, Qt::ControlModifier);
        } else if (path == "menu") {
            Main_screen->Item_Paste->trigger();
        } else if (path == "popup") {
            Main_screen->Paste_popup->trigger();
        } else if (path == "Shift+Insert") {
            QTest::keyClick(subject, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            // Set up before the event is sent, so it runs from whatever event loop is active once
            // the menu is open, even if showing the menu does not return until it closes.
            QTimer::singleShot(0, [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                // Only the start of the item's text is compared, because a shortcut may follow the
                // word.
                for (QAction *action : menu->actions())
                    if (action->text().startsWith("&Paste"))
                        action->trigger();
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), subject->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(subject, &event);
            // Waits until the menu has closed before the text is compared.
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        QCOMPARE(subject->text(), QString("aPhysicsb"));
    }

    void aMoveDropTakesFromItsSourceOnlyWhatWentIn_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<int>("room");
        QTest::addColumn<Qt::DropAction>("result");
        QTest::addColumn<int>("inserted");
        // 34 characters dropped; where only part of them fits, the drop is a copy, so the source,
        // which deletes its selection after a move, keeps all of it.
        QTest::newRow("memo with room for 6") << true << 6 << Qt::CopyAction << 6;
        QTest::newRow("memo with room for all") << true << 40 << Qt::MoveAction << 34;
        QTest::newRow("full memo") << true << 0 << Qt::IgnoreAction << 0;
        QTest::newRow("edit with room for 6") << false << 6 << Qt::CopyAction << 6;
        QTest::newRow("edit with room for all") << false << 40 << Qt::MoveAction << 34;
        QTest::newRow("full edit") << false << 0 << Qt::IgnoreAction << 0;
    }
    void aMoveDropTakesFromItsSourceOnlyWhatWentIn()
    {
        QFETCH(bool, memo);
        QFETCH(int, room);
        QFETCH(Qt::DropAction, result);
        QFETCH(int, inserted);
        const FieldId id = memo ? FieldId::Address1_memo : FieldId::Alevels_edit;
        const int max = fieldDef(id).maxLength;
        // Fills the field up to the wanted room: with room 6 it holds max - 6 characters, the drop
        // adds 6 and the field ends exactly at its limit.
        Main_screen->document().setText(id, QString(max - room, u'x'));
        const QString dragged = QStringLiteral("12 Sample Road, Exampleton, AB1 2C");
        // The rows count on 34 characters, so a change of this text is caught here rather than as
        // a puzzling length further down.
        QCOMPARE(dragged.size(), 34);
        // Copy and move are both offered, so the action that comes back is the field's own choice.
        QCOMPARE(dropOn(pageOf(id)->field(id), dragged, Qt::CopyAction | Qt::MoveAction), result);
        QCOMPARE(Main_screen->document().text(id).size(), max - room + inserted);
    }

    void placedTextLeavesNothingToUndo()
    {
        // Open, New and a restore place text: every field's undo history starts empty after it.
        LineBuffer Save_memo;
        QVERIFY(Save_memo.LoadFromFile(FIXTURES_DIR "/cvfile/example.rsq"));
        // The first round clears the fields and restores a file into them; the second only clears
        // them, so text removed by the program is covered as well as text it placed.
        for (int round = 0; round < 2; ++round) {
            for (const FieldDef &f : Fields)
                Main_screen->document().clear(f.id);
            if (round == 0)
                RestoreCV(Save_memo, Main_screen->document());
            for (const FieldDef &f : Fields) {
                QWidget *w = pageOf(f.id)->field(f.id);
                // The two widget classes keep their undo history in different places, a memo in
                // its document and an edit in the widget itself.
                const bool undo = f.kind == FieldKind::Memo ? static_cast<TMemo *>(w)->document()->isUndoAvailable()
                                                            : static_cast<TEdit *>(w)->isUndoAvailable();
                QVERIFY2(!undo, f.control);
            }
        }
        // Typing after it is undone as before.
        Main_screen->Profile_crossClick();
        TMemo *objective = Profile_unit->memo(FieldId::Objective_memo);
        objective->setFocus();
        // Typed through the widget, so it does enter the history, and undoing it leads back to the
        // empty memo and not to any text placed earlier.
        QTest::keyClicks(objective, "x");
        idle();
        QVERIFY(Main_screen->Item_Undo->isEnabled());
        Main_screen->Item_Undo->trigger();
        QCOMPARE(objective->text(), QString());
    }

    // Return puts a break into the memo, while Tab adds nothing and moves the focus to the next
    // field, so the keyboard cannot be caught in a memo.
    void tabLeavesAMemoAndEnterStaysInIt()
    {
        Main_screen->Profile_crossClick();
        TMemo *objective = Profile_unit->memo(FieldId::Objective_memo);
        objective->setFocus();
        QTest::keyClicks(objective, "a");
        QTest::keyClick(objective, Qt::Key_Return);
        QTest::keyClick(objective, Qt::Key_Tab);
        QCOMPARE(objective->text(), QString("a\n"));
        QCOMPARE(QApplication::focusWidget(), Profile_unit->field(FieldId::Profile_memo));
    }
};

// Runs on a full widget application, which the pages, the clipboard and the focus checks need.
QTEST_MAIN(TestSectionPages)
#include "tst_sectionpages.moc"
