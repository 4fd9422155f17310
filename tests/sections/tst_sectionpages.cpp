// The six section pages: fields, completeness, indicators, Build CV and Finish, memo lines,
// MaxLength and the characters a CV file can store.
#include "appfixture.h"
#include "bitbtn.h"
#include "mainscreen.h"
#include "pictures.h"
#include "sectionpage.h"
#include "startscreen.h"
#include "startup.h"
#include "textfields.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

TSectionPage *pageOf(Section s)
{
    return static_cast<TSectionPage *>(Main_screen->sectionPage(s));
}

TSectionPage *pageOf(FieldId id)
{
    return pageOf(fieldDef(id).section);
}

void fillSection(Section s, const QString &text = QStringLiteral(" "))
{
    for (FieldId id : sectionFields(s))
        Main_screen->document().setText(id, text);
}

bool showsTick(Section s)
{
    return !Main_screen->tickButton(s)->isHidden() && Main_screen->crossButton(s)->isHidden();
}

bool showsCross(Section s)
{
    return Main_screen->tickButton(s)->isHidden() && !Main_screen->crossButton(s)->isHidden();
}

// Types one character with its own text, as a keyboard layout that has it would.
void typeChars(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

bool isMonochrome(const QPixmap &p)
{
    return p.toImage() == monochrome(p).toImage();
}

// The lines a memo really shows, read from its own layout while it is on screen.
QStringList shownLines(QPlainTextEdit *memo)
{
    QStringList lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        QTextLayout *layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines << b.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
    }
    if (lines.size() > 0 && memo->toPlainText().endsWith('\n'))
        lines.removeLast();
    if (memo->toPlainText().isEmpty())
        lines.clear();
    return lines;
}

} // namespace

class TestSectionPages : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    void init() { app.start(); }
    void cleanup() { app.stop(); }

    void fieldsCarryTheirNamesLabelsAndHints()
    {
        for (const FieldDef &f : Fields) {
            QWidget *w = pageOf(f.id)->field(f.id);
            QCOMPARE(w->objectName(), QString(f.control));
            QCOMPARE(w->toolTip(), QString(f.hint));
            QCOMPARE(w->geometry(), QRect(f.left, f.top, f.width, f.height));
            QCOMPARE(w->contextMenuPolicy(), f.popupMenu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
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

    void assistiveTechnologyReadsLabelsHintsAndStates()
    {
        for (const FieldDef &f : Fields) {
            if (!f.label)
                continue;
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(pageOf(f.id)->field(f.id));
            QVERIFY(field);
            QCOMPARE(field->text(QAccessible::Name), QString(f.label));
            QCOMPARE(field->text(QAccessible::Description), QString(f.hint));
        }
        QAccessibleInterface *cross = QAccessible::queryAccessibleInterface(Main_screen->Profile_cross);
        QCOMPARE(cross->text(QAccessible::Name), QString("Objective/Profile"));
        QVERIFY(cross->text(QAccessible::Description).contains("incomplete"));
        QAccessibleInterface *tick = QAccessible::queryAccessibleInterface(Main_screen->Profile_tick);
        QVERIFY(tick->text(QAccessible::Description).contains("complete"));
        QVERIFY(!tick->text(QAccessible::Description).contains("incomplete"));
        QAccessibleInterface *next = QAccessible::queryAccessibleInterface(Profile_unit->Next_button);
        QCOMPARE(next->text(QAccessible::Name), QString("Next"));
    }

    void pagesLayOutWithoutOverlap_data()
    {
        QTest::addColumn<int>("section");
        for (const SectionDef &s : Sections)
            QTest::newRow(s.formName) << int(s.section);
    }
    void pagesLayOutWithoutOverlap()
    {
        QFETCH(int, section);
        TSectionPage *page = pageOf(Section(section));
        Main_screen->ShowPage(page);
        QList<QWidget *> items;
        for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QFrame *>(w) && !qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractScrollArea *>(w))
                continue; // rule lines
            if (w->objectName() == "DOB_dash_label")
                continue; // drawn over the gaps between the date edits on purpose
            items << w;
            QVERIFY2(w->geometry().top() >= 48 && w->geometry().bottom() <= 401, qPrintable(w->objectName()));
            if (auto *label = qobject_cast<QLabel *>(w))
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        }
        for (int i = 0; i < items.size(); ++i)
            for (int j = i + 1; j < items.size(); ++j)
                QVERIFY2(!items[i]->geometry().intersects(items[j]->geometry()),
                         qPrintable(items[i]->objectName() + " overlaps " + items[j]->objectName()));
    }

    void dashesLieInTheGapsOfTheDate()
    {
        auto *dash = Personal_unit->findChild<QLabel *>("DOB_dash_label");
        QCOMPARE(dash->text(), QString("    -            -"));
        const QFontMetrics fm(dash->font());
        const int first = dash->x() + fm.horizontalAdvance("    ") + fm.horizontalAdvance('-') / 2;
        const int second = dash->x() + fm.horizontalAdvance("    -            ") + fm.horizontalAdvance('-') / 2;
        QVERIFY(first > 150 && first < 168);
        QVERIFY(second > 198 && second < 224);
    }

    void tabOrderIsFieldsThenNextThenBack()
    {
        for (const SectionDef &s : Sections) {
            TSectionPage *page = pageOf(s.section);
            QList<QWidget *> expected;
            for (FieldId id : sectionFields(s.section))
                expected << page->field(id);
            expected << (page->Next_button ? page->Next_button : page->BuildCv_button) << page->Prev_button;
            QCOMPARE(page->firstControl(), expected.first());
            for (int i = 0; i + 1 < expected.size(); ++i) {
                QWidget *next = expected[i]->nextInFocusChain();
                while (!(next->focusPolicy() & Qt::TabFocus))
                    next = next->nextInFocusChain();
                QCOMPARE(next, expected[i + 1]);
            }
        }
    }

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
        TSectionPage *page = pageOf(s);
        Main_screen->ShowPage(page);
        // Only spaces count as text.
        fillSection(s, "  ");
        QVERIFY(showsTick(s));
        Main_screen->document().clear(id);
        QVERIFY(showsCross(s));
        // One typed character shows the tick at once, before the page is left.
        page->field(id)->setFocus();
        QTest::keyClicks(page->field(id), "x");
        QVERIFY(showsTick(s));
        QCOMPARE(CVState, csModified);
    }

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
        QVERIFY(!isMonochrome(Main_screen->Profile_cross->Glyph()));
        QVERIFY(Main_screen->Item_Profile->isEnabled());
        // Its page active: disabled, monochrome, View item disabled; completing it there shows the
        // tick, still disabled and monochrome.
        Main_screen->Profile_crossClick();
        for (TBitBtn *b : {Main_screen->Profile_cross, Main_screen->Profile_tick}) {
            QVERIFY(!b->isEnabled());
            QVERIFY(isMonochrome(b->Glyph()));
        }
        QVERIFY(!Main_screen->Item_Profile->isEnabled());
        fillSection(Section::Profile);
        QVERIFY(showsTick(Section::Profile));
        QVERIFY(!Main_screen->Profile_tick->isEnabled());
        QVERIFY(isMonochrome(Main_screen->Profile_tick->Glyph()));
        // Complete, its page left.
        QTest::mouseClick(Profile_unit->Next_button, Qt::LeftButton);
        QVERIFY(showsTick(Section::Profile));
        QVERIFY(Main_screen->Profile_tick->isEnabled());
        QCOMPARE(Main_screen->Profile_tick->Glyph().toImage(), Main_screen->Tick_bitmap.toImage());
        QCOMPARE(Main_screen->Profile_cross->Glyph().toImage(), Main_screen->Cross_bitmap.toImage());
        QVERIFY(Main_screen->Item_Profile->isEnabled());
        QVERIFY(!Main_screen->Item_PersonalDetails->isEnabled());
    }

    void buildCvFollowsTheSixTicks()
    {
        for (Section s : {Section::Profile, Section::Personal, Section::Education, Section::Experience,
                          Section::Interests})
            fillSection(s, "x");
        Main_screen->Item_TopToolbarClick(); // the rule works with the top toolbar hidden too
        Main_screen->References_crossClick();
        QVERIFY2(!Main_screen->BuildCv_button->isEnabled(), "main");
        QVERIFY(!References_unit->BuildCv_button->isEnabled());
        for (FieldId id : {FieldId::References_Name1_edit, FieldId::Address1_memo, FieldId::Address2_memo})
            Main_screen->document().setText(id, "x");
        QVERIFY(!Main_screen->BuildCv_button->isEnabled());
        QWidget *last = References_unit->field(FieldId::References_Name2_edit);
        last->setFocus();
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
        QTest::keyClick(interests, Qt::Key_A, Qt::ControlModifier);
        idle();
        QTest::keyClick(interests, Qt::Key_Delete);
        QVERIFY(!Main_screen->BuildCv_button->isEnabled());
        QVERIFY(References_unit->BuildCv_button->isEnabled());
        Main_screen->References_crossClick();
        QVERIFY(!References_unit->BuildCv_button->isEnabled());
        Main_screen->document().setText(FieldId::Positions_memo, "x");
        Main_screen->Interests_crossClick();
        Main_screen->References_crossClick();
        QVERIFY(References_unit->BuildCv_button->isEnabled());
    }

    void toolbarPressLeavesThePageAndTheSectionCommandOnlyBacksUp()
    {
        Main_screen->Profile_crossClick();
        QTest::keyClicks(Profile_unit->field(FieldId::Objective_memo), "typed");
        QTest::mouseClick(Main_screen->CVHelp_button, Qt::LeftButton);
        QVERIFY(Main_screen->Profile_cross->isEnabled());
        QVERIFY(!isMonochrome(Main_screen->Profile_cross->Glyph()));
        QVERIFY(Main_screen->Item_Profile->isEnabled());
        app.pageEvents.clear();
        QTest::mouseClick(Main_screen->Profile_cross, Qt::LeftButton);
        QCOMPARE(Main_screen->activePage(), static_cast<TPage *>(Profile_unit));
        QCOMPARE(app.pageEvents, QStringList());
        QCOMPARE(CVState, csBackedUp);
        QVERIFY(QFile::exists(app.startDir.filePath("~RSQBackup.RSQ")));
    }

    void backAndNextLeadToTheirPages()
    {
        Main_screen->Profile_crossClick();
        QTest::mouseClick(Profile_unit->Prev_button, Qt::LeftButton);
        QCOMPARE(Main_screen->activePage(), static_cast<TPage *>(Start_unit));
        const QList<TPage *> order{Profile_unit, Personal_unit, Education_unit, Experience_unit, Interests_unit,
                                   References_unit};
        Main_screen->Profile_crossClick();
        for (int i = 0; i + 1 < order.size(); ++i) {
            QTest::mouseClick(static_cast<TSectionPage *>(order[i])->Next_button, Qt::LeftButton);
            QCOMPARE(Main_screen->activePage(), order[i + 1]);
        }
        for (int i = order.size() - 1; i > 0; --i) {
            QTest::mouseClick(static_cast<TSectionPage *>(order[i])->Prev_button, Qt::LeftButton);
            QCOMPARE(Main_screen->activePage(), order[i - 1]);
        }
        QCOMPARE(References_unit->BuildCv_button->text(), QString("&Finish"));
        QCOMPARE(Profile_unit->Prev_button->toolTip(), QString("Move Back To The Start Screen"));
        QCOMPARE(Personal_unit->Prev_button->toolTip(), QString("Move To Previous CV Section"));
    }

    void memoLinesOnAHiddenPage_data()
    {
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
        QCOMPARE(hidden.join(""), QString(text).remove('\n'));
    }

    void linesPlacedAtOnceAsOneByOne_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("lines");
        for (const QString &before : {QString(), QStringLiteral("a"), QStringLiteral("a\n"), QStringLiteral("a\n\n")}) {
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
        QTest::keyClicks(day, "123");
        QCOMPARE(day->text(), QString("12"));

        // Pasting inserts what fits.
        TEdit *phone = Personal_unit->edit(FieldId::Phone_edit);
        phone->setFocus();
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
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, "x");
        QCOMPARE(name->text(), QString(59, 'n'));

        Main_screen->document().setText(FieldId::Address_memo, QString(100, 'm'));
        TMemo *address = Personal_unit->memo(FieldId::Address_memo);
        QCOMPARE(address->text(), QString(100, 'm'));
        address->setFocus();
        address->moveCursor(QTextCursor::End);
        QTest::keyClicks(address, "x");
        QCOMPARE(address->text(), QString(100, 'm'));
    }

    void onlyStorableCharactersEnterAField()
    {
        Main_screen->Details_crossClick();
        TEdit *name = Personal_unit->edit(FieldId::Name_edit);
        name->setFocus();
        typeChars(name, QString::fromUtf8("Zo\u0142\u00eb \u20ac"));
        QCOMPARE(name->text(), QString::fromUtf8("Zo\u00eb \u20ac"));
        TMemo *address = Personal_unit->memo(FieldId::Address_memo);
        address->setFocus();
        QGuiApplication::clipboard()->setText(QString::fromUtf8("a\u0142b\u2014c"));
        idle();
        QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(address->text(), QString::fromUtf8("ab\u2014c"));
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\u4e2d"));
        idle();
        QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(address->text(), QString::fromUtf8("ab\u2014c"));
    }

    void theEditsOwnContextMenuPasteKeepsOneStorableLine()
    {
        // Subject_edit keeps the platform's own context menu, whose Paste bypasses the commands.
        Main_screen->Education_crossClick();
        QLineEdit *subject = Education_unit->edit(FieldId::Subject_edit);
        QGuiApplication::clipboard()->setText(QString::fromUtf8("Astro\r\nPhys\u0142ics\n"));
        subject->paste();
        QCOMPARE(subject->text(), QString("AstroPhysics"));
    }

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

QTEST_MAIN(TestSectionPages)
#include "tst_sectionpages.moc"
