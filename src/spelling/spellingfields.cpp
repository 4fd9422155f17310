/*
 * Marks misspelt words in line edits and plain-text edits and offers corrections in their menus.
 * attachSpelling gives a field a FieldSpeller as its child, which follows edits, caret moves and
 * focus and asks Spelling for the wrong words, leaving out the one still being typed. In a
 * plain-text edit the marks become formats set by a highlighter; in a line edit they are a list
 * painted by an overlay. The free functions find the speller again by its object name, to read the
 * marks, walk through them or fill a menu.
 */
#include "spelling/spellingfields.h"

#include "spelling/spelling.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <optional>

class FieldSpeller;

namespace {

const QColor MarkColour(Qt::red);

// A red wave under [x1, x2) at height y, as word processors draw it.
void drawWave(QPainter &p, qreal x1, qreal x2, qreal y)
{
    QPainterPath path(QPointF(x1, y));
    const qreal step = 2;
    bool up = true;
    // The last step is cut at x2, so the wave never runs past the word: from 10 to 15 the points
    // are 12, 14 and 15. An empty range draws nothing.
    for (qreal x = x1 + step; x < x2 + step; x += step, up = !up)
        path.lineTo(std::min(x, x2), up ? y - 1.5 : y);
    p.strokePath(path, QPen(MarkColour, 1));
}

// Being attached to the document, it is run by Qt again for the blocks an edit touches. Its
// formats belong to the block's layout and not to the text, so they make no undo step.
class MemoHighlighter : public QSyntaxHighlighter {
public:
    MemoHighlighter(FieldSpeller *speller, QTextDocument *doc) : QSyntaxHighlighter(doc), m_speller(speller) {}

protected:
    void highlightBlock(const QString &text) override;

private:
    FieldSpeller *m_speller;
};

// Paints the marks of a line edit over it: QLineEdit keeps no document to carry formats.
class LineMarks : public QWidget {
public:
    explicit LineMarks(QLineEdit *edit) : QWidget(edit), m_edit(edit)
    {
        // The overlay covers the whole edit; without this, clicks meant for the text would land on
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(edit->rect());
    }
    // Positions in the edit's text. Whoever changes them must call update() as well, as
    // recheckLine does.
    QList<WordRange> marks;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLineEdit *m_edit;
};

} // namespace

// One field's spelling: which of its words are marked, and whether the word at the caret is still
// being typed.
class FieldSpeller : public QObject {
    Q_OBJECT
public:
    // One of m_edit and m_memo is set, by the field's class, and the rest of the class chooses its
    // path by testing them. As a child of the field, the speller is deleted with it.
    FieldSpeller(QWidget *field, SpellingFieldHooks hooks)
        : QObject(field), m_edit(qobject_cast<QLineEdit *>(field)), m_memo(qobject_cast<QPlainTextEdit *>(field)),
          m_hooks(std::move(hooks))
    {
        // addSpellingItems and spellingMarks look the speller up by this name, so it must change
        // in all three places or in none.
        setObjectName(QStringLiteral("Spelling"));
        field->installEventFilter(this);
        // However the caret leaves the field (another field, a page shown, the window left), the
        // word it was typing is judged.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
            if (old == parent())
                stopTyping();
        });
        Spelling &spelling = Spelling::instance();
        connect(&spelling, &Spelling::marksChanged, this, &FieldSpeller::recheckAll);
        if (m_memo) {
            // In a scroll area mouse events arrive at the viewport, and the filter needs the
            // context menu event to learn what opened the menu.
            m_memo->viewport()->installEventFilter(this);
            // Before the highlighter's own connection, so that the block is checked knowing the edit.
            connect(m_memo->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
                if (removed || added)
                    edited(m_memo->textCursor().position());
            });
            connect(m_memo, &QPlainTextEdit::cursorPositionChanged, this,
                    [this] { caretMoved(m_memo->textCursor().position()); });
            m_highlighter = new MemoHighlighter(this, m_memo->document());
        } else if (m_edit) {
            m_marks = new LineMarks(m_edit);
            connect(m_edit, &QLineEdit::textChanged, this, [this] {
                // edited comes first: the check that follows asks typingCaret, which must already
                // know that a word is being typed.
                edited(m_edit->cursorPosition());
                recheckLine();
            });
            connect(m_edit, &QLineEdit::cursorPositionChanged, this, [this](int, int now) { caretMoved(now); });
        }
    }

    // The caret position to leave out in a text starting at offset, or -1.
    qsizetype typingCaret(qsizetype offset, qsizetype length) const
    {
        if (!m_typing)
            return -1;
        const qsizetype caret = m_memo ? m_memo->textCursor().position() : m_edit->cursorPosition();
        // Both ends count, since a caret just behind the last letter is still at the word. For a
        // text of 5 characters at offset 20, caret 25 gives 5 and caret 26 gives -1.
        return caret >= offset && caret <= offset + length ? caret - offset : -1;
    }

    // Needed when the verdicts may have changed without any edit, as after marksChanged.
    void recheckAll()
    {
        if (m_highlighter) {
            // Re-highlighting ends an edit block of the document, which reports a change of
            // contents: the field's textChanged must not hear of it.
            const QSignalBlocker quiet(m_memo->document());
            m_highlighter->rehighlight();
        } else
            recheckLine();
    }

    void recheckLine()
    {
        const QString text = m_edit->text();
        m_marks->marks = Spelling::instance().misspelled(text, typingCaret(0, text.size()));
        m_marks->update();
    }

    // The marked word at a position of the field's text, if it is marked.
    std::optional<WordRange> markedWordAt(qsizetype pos) const
    {
        // Judges the text afresh instead of reading the painted marks. For a plain-text edit only
        // the block around pos is checked: with a block at 20 and pos 23, the search is for 3, and
        // a word found at 2 is returned as 22.
        qsizetype offset = 0;
        QString text;
        if (m_memo) {
            const QTextBlock block = m_memo->document()->findBlock(int(pos));
            offset = block.position();
            text = block.text();
        } else {
            text = m_edit->text();
        }
        const qsizetype at = pos - offset;
        // The end is included, so that a caret just behind a word still finds it.
        for (const WordRange &r : Spelling::instance().misspelled(text, typingCaret(offset, text.size())))
            if (at >= r.start && at <= r.start + r.length)
                return WordRange{r.start + offset, r.length};
        return std::nullopt;
    }

    QString fieldText() const { return m_memo ? m_memo->toPlainText() : m_edit->text(); }

    // The insert hook replaces whatever is selected, so the word has to be selected first.
    void replace(WordRange word, const QString &with)
    {
        if (m_memo) {
            QTextCursor c = m_memo->textCursor();
            c.setPosition(int(word.start));
            c.setPosition(int(word.start + word.length), QTextCursor::KeepAnchor);
            // textCursor() returned a copy; the selection reaches the field only when it is set
            // back.
            m_memo->setTextCursor(c);
        } else {
            m_edit->setSelection(int(word.start), int(word.length));
        }
        m_hooks.insert(with);
    }

    QList<WordRange> lineMarks() const { return m_marks->marks; }

    // With no hook the answer is 0, and the menu then offers only suggestions no longer than the
    // wrong word.
    qsizetype room() const { return m_hooks.room ? m_hooks.room() : 0; }

    // Written by the event filter before the menu is built; addSpellingItems reads it and sets it
    // back to Mouse.
    QContextMenuEvent::Reason menuReason = QContextMenuEvent::Mouse;
    QLineEdit *const m_edit;
    QPlainTextEdit *const m_memo;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ContextMenu:
            menuReason = static_cast<QContextMenuEvent *>(event)->reason();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            // The filter also sits on the viewport, whose events say nothing about the caret
            // leaving the field. Hearing of one departure twice does no harm, as stopTyping
            // returns at once when nothing is being typed.
            if (watched == parent())
                stopTyping();
            break;
        case QEvent::Resize:
            if (m_marks && watched == m_edit)
                m_marks->setGeometry(m_edit->rect());
            break;
        default:
            break;
        }
        // The filter only observes; returning true would keep the event from the field.
        return false;
    }

private:
    // The word at the caret is being typed until the caret leaves it.
    void edited(qsizetype caret)
    {
        // Text set while the field lacks focus is not being typed, so no word of it is spared.
        if (!m_memo && !m_edit->hasFocus())
            return;
        if (m_memo && !m_memo->hasFocus())
            return;
        m_typing = true;
        m_typedAt = caret;
    }

    // In "one two" with the last edit at 7, a caret at 5 is still in the same word; at 3 the space
    // lies between and the word is judged.
    void caretMoved(qsizetype caret)
    {
        if (!m_typing)
            return;
        bool same;
        if (m_memo) {
            const QTextBlock block = m_memo->document()->findBlock(int(m_typedAt));
            // The block is compared first, because offsets within a block mean nothing for a caret
            // in another paragraph.
            same = block.contains(int(caret))
                   && sameWord(block.text(), m_typedAt - block.position(), caret - block.position());
        } else {
            same = sameWord(m_edit->text(), m_typedAt, caret);
        }
        if (same) {
            m_typedAt = caret;
            return;
        }
        stopTyping();
    }

    void stopTyping()
    {
        if (!m_typing)
            return;
        // Cleared before the recheck, which would otherwise leave the word out again through
        // typingCaret.
        m_typing = false;
        if (m_memo) {
            const QTextBlock block = m_memo->document()->findBlock(int(m_typedAt));
            // The remembered position may lie beyond the end of a text that has since become
            // shorter.
            if (block.isValid()) {
                const QSignalBlocker quiet(m_memo->document());
                m_highlighter->rehighlightBlock(block);
            }
        } else {
            recheckLine();
        }
    }

    SpellingFieldHooks m_hooks;
    MemoHighlighter *m_highlighter = nullptr;
    // Set for a line edit, as m_highlighter is for a plain-text edit; the other stays null.
    // Neither is deleted here, since their Qt parents own them.
    LineMarks *m_marks = nullptr;
    bool m_typing = false;
    // Has a meaning only while m_typing is true.
    qsizetype m_typedAt = 0;
};

namespace {

void MemoHighlighter::highlightBlock(const QString &text)
{
    const QTextBlock block = currentBlock();
    const QList<WordRange> wrong =
        Spelling::instance().misspelled(text, m_speller->typingCaret(block.position(), text.size()));
    // Nothing needs clearing: Qt drops the block's earlier formats before each call.
    if (wrong.isEmpty())
        return;
    QTextCharFormat mark;
    // spellingMarks knows the marks by this underline style, so both must use the same one.
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.setUnderlineColor(MarkColour);
    for (const WordRange &r : wrong)
        setFormat(int(r.start), int(r.length), mark);
}

void LineMarks::paintEvent(QPaintEvent *)
{
    if (marks.isEmpty())
        return;
    const QString text = m_edit->text();
    // The edit does not give out its own layout, so the line is laid out again with the same text
    // and font to learn where each word starts and ends.
    QTextLayout layout(text, m_edit->font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // Where the line edit puts its text: its caret rectangle is 5 pixels left of the caret's x
    // in its own layout, which scrolls and stands inside the frame and margins.
    const QRect caretRect = m_edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the caret rectangle at 40 and the caret at 32 in this layout, dx is 13, so a word
    // starting at 10 gets its wave from 23.
    const qreal dx = caretRect.x() + 5 - qRound(line.cursorToX(m_edit->cursorPosition()));
    const qreal y = caretRect.y() + line.ascent() + 2.5;
    QPainter p(this);
    // A scrolled text reaches beyond the visible part; its waves must not cover the frame or the
    // margins.
    p.setClipRect(m_edit->contentsRect().marginsRemoved(m_edit->textMargins()));
    for (const WordRange &r : marks)
        drawWave(p, dx + line.cursorToX(int(r.start)), dx + line.cursorToX(int(r.start + r.length)), y);
}

} // namespace

void attachSpelling(QWidget *field, SpellingFieldHooks hooks)
{
    // Comes before the speller, so that the factory is in place before a screen reader asks about
    // this field.
    installSpellingAccessibility();
    new FieldSpeller(field, std::move(hooks));
}

// from counts only in the starting field. With from at 10 and marks there at 4 and 12, the answer
// is the one at 12; with only the one at 4, the search goes on to the first mark of a later field.
// It does not wrap around, and a null field in the result means that none was found.
MisspellingPlace nextMisspelling(const QList<QWidget *> &fields, QWidget *start, qsizetype from)
{
    qsizetype first = fields.indexOf(start);
    if (first < 0) {
        first = 0;
        from = -1;
    }
    for (qsizetype n = first; n < fields.size(); ++n)
        for (const WordRange &r : spellingMarks(fields[n]))
            if (n > first || r.start >= from)
                return {fields[n], r};
    return {};
}

void selectWord(QWidget *field, WordRange word)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor c = memo->textCursor();
        c.setPosition(int(word.start));
        c.setPosition(int(word.start + word.length), QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setSelection(int(word.start), int(word.length));
    }
}

int addSpellingItems(QMenu *menu, QWidget *field, const QPoint &pos)
{
    auto *speller = field->findChild<FieldSpeller *>(QStringLiteral("Spelling"), Qt::FindDirectChildrenOnly);
    Spelling &spelling = Spelling::instance();
    if (!speller || !spelling.isReady())
        return 0;
    const bool atCaret = speller->menuReason == QContextMenuEvent::Keyboard;
    // Set back at once, so that a keyboard opening does not decide the place for a later call.
    speller->menuReason = QContextMenuEvent::Mouse;
    qsizetype at;
    if (speller->m_memo)
        at = atCaret ? speller->m_memo->textCursor().position() : speller->m_memo->cursorForPosition(pos).position();
    else
        at = atCaret ? speller->m_edit->cursorPosition() : speller->m_edit->cursorPositionAt(pos);
    const std::optional<WordRange> word = speller->markedWordAt(at);
    if (!word)
        return 0;
    const QString wrong = speller->fieldText().mid(word->start, word->length);

    QList<QAction *> items;
    // The first line names the word, for the eye and for a screen reader reading the menu.
    const QString title = QStringLiteral("%1: not in the dictionary").arg(wrong);
    auto *heading = new QAction(title, menu);
    heading->setObjectName(QStringLiteral("Item_Misspelt"));
    heading->setEnabled(false);
    items << heading;
    // The wrong word gives its own characters back when replaced: with 1 character free and a word
    // of 7, a suggestion may have up to 8.
    const qsizetype room = speller->room() + word->length;
    for (const QString &s : spelling.suggestions(wrong, 5)) {
        if (s.size() > room)
            continue; // it would not fit in the field whole
        auto *item = new QAction(s, menu);
        // The word's range is copied into the connection, and with speller as its context the
        // connection ends when the field is deleted.
        QObject::connect(item, &QAction::triggered, speller, [speller, w = *word, s] { speller->replace(w, s); });
        items << item;
    }
    auto *add = new QAction(QStringLiteral("Add to Dictionary"), menu);
    add->setObjectName(QStringLiteral("Item_AddToDictionary"));
    QObject::connect(add, &QAction::triggered, &spelling, [wrong] { Spelling::instance().addToDictionary(wrong); });
    auto *ignore = new QAction(QStringLiteral("Ignore All"), menu);
    ignore->setObjectName(QStringLiteral("Item_IgnoreAll"));
    QObject::connect(ignore, &QAction::triggered, &spelling, [wrong] { Spelling::instance().ignoreAll(wrong); });
    items << add << ignore;
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    items << separator;

    // An empty menu gives null here, and insertActions then appends.
    QAction *first = menu->actions().value(0);
    menu->insertActions(first, items);
    // The menu opens with its first suggestion current, so Enter takes it and a screen reader
    // reads it first; without one, with nothing current as before.
    if (items.size() > 4) {
        QAction *suggestion = items.at(1);
        // Waits for the event loop, when the menu is showing. The contains test compares pointers
        // only, so a suggestion that has gone meanwhile is not touched.
        QTimer::singleShot(0, menu, [menu, suggestion] {
            if (menu->isVisible() && menu->actions().contains(suggestion))
                menu->setActiveAction(suggestion);
        });
    }
    const QString name = menu->accessibleName();
    menu->setAccessibleName(title);
    // Gone when the menu closes; deleted later, since a chosen item is triggered after that.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, items, name] {
        menu->setAccessibleName(name);
        for (QAction *a : items)
            a->deleteLater();
    }, Qt::SingleShotConnection);
    return int(items.size());
}

QList<WordRange> spellingMarks(const QWidget *field)
{
    auto *speller = field->findChild<FieldSpeller *>(QStringLiteral("Spelling"), Qt::FindDirectChildrenOnly);
    if (!speller)
        return {};
    // A line edit's marks are kept as a list. Those of a plain-text edit are read back from the
    // block layouts, whose positions count from the block's start: a format at 3 in a block at 20
    // is a mark at 23.
    if (!speller->m_memo)
        return speller->lineMarks();
    QList<WordRange> marks;
    for (QTextBlock b = speller->m_memo->document()->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange &f : b.layout()->formats())
            if (f.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                marks.append({b.position() + f.start, f.length});
    return marks;
}

void addSpellingMenu(QMenu *editMenu, QAction *nextMisspelling)
{
    Spelling &spelling = Spelling::instance();
    editMenu->addSeparator()->setObjectName(QStringLiteral("SpellingSeparator"));
    if (nextMisspelling)
        editMenu->addAction(nextMisspelling);
    QAction *check = editMenu->addAction(QStringLiteral("Check &Spelling"));
    check->setObjectName(QStringLiteral("Item_CheckSpelling"));
    check->setCheckable(true);
    const bool installed = !spelling.dictionaries().isEmpty();
    check->setChecked(installed && spelling.checkSpelling());
    check->setEnabled(installed);
    // Connected after the first setChecked, so that a tick missing for want of a dictionary is not
    // stored as the user's choice.
    QObject::connect(check, &QAction::toggled, &spelling, [](bool on) { Spelling::instance().setCheckSpelling(on); });
    if (nextMisspelling) {
        nextMisspelling->setEnabled(check->isChecked());
        QObject::connect(check, &QAction::toggled, nextMisspelling, &QAction::setEnabled);
    }

    QMenu *languages = editMenu->addMenu(QStringLiteral("Spelling &Language"));
    languages->setObjectName(QStringLiteral("Item_SpellingLanguage"));
    languages->menuAction()->setObjectName(QStringLiteral("Item_SpellingLanguage"));
    const auto fill = [languages] {
        Spelling &spelling = Spelling::instance();
        languages->clear();
        // clear() removes the actions but not their group, which is a child of the menu; without
        // this each refill would leave one behind.
        for (QActionGroup *old : languages->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly))
            delete old;
        if (spelling.dictionaries().isEmpty()) {
            languages->addAction(QStringLiteral("No dictionaries installed"))->setEnabled(false);
            return;
        }
        auto *group = new QActionGroup(languages);
        for (const Dictionary &d : dictionaryChoices(spelling.dictionaries())) {
            QAction *item = languages->addAction(d.languageName());
            item->setData(d.code);
            item->setCheckable(true);
            item->setChecked(d.code == spelling.language());
            group->addAction(item);
            // triggered comes from the user's choice alone, while toggled would also fire from
            // setChecked and from the group unticking the old language.
            QObject::connect(item, &QAction::triggered, &spelling,
                             [code = d.code] { Spelling::instance().setLanguage(code); });
        }
    };
    fill();
    // A dictionary installed while the program runs is there the next time the menu opens.
    QObject::connect(editMenu, &QMenu::aboutToShow, languages, [check, nextMisspelling, fill] {
        Spelling &spelling = Spelling::instance();
        // Read before the rescan, which may change the list, to tell a first or a last dictionary
        // from a mere change among several.
        const bool had = !spelling.dictionaries().isEmpty();
        if (!spelling.rescanDictionaries())
            return;
        fill();
        const bool installed = !spelling.dictionaries().isEmpty();
        check->setEnabled(installed);
        if (installed != had) {
            // Keeps toggled from writing the setting. It also silences the link to the Next
            // Misspelling item, which is why that item is enabled by hand below.
            const QSignalBlocker quiet(check);
            check->setChecked(installed && spelling.checkSpelling());
            if (nextMisspelling)
                nextMisspelling->setEnabled(check->isChecked());
        }
    });
}

#include "spellingfields.moc"
