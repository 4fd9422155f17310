#include "widgets/textfields.h"

#include "document/charrefs.h"
#include "document/codec.h"
#include "desktop/desktop.h"
#include "document/linelist.h"
#include "document/cvdocument.h"

#include <algorithm>
#include <limits>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QAccessible>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

// The code point at i and the code units it takes; an unpaired surrogate is a code point of its own.
char32_t codePointAt(QStringView text, qsizetype i, int &units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
}

// A character a field keeps: one the file's code page holds, or one that it carries as a
// character reference.
bool keeps(char32_t c)
{
    return (c <= 0xFFFF && Win1252::canStore(QChar(char16_t(c)))) || CharRefs::keepable(c);
}

} // namespace

qsizetype userLength(QStringView text)
{
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

bool fieldCanTake(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = codePointAt(text, i, units);
        if (!isLineBreak(text[i]) && !keeps(c))
            return false;
        i += units;
    }
    return true;
}

QString fitUserText(const QString &text, qsizetype room, bool singleLine, bool *whole)
{
    QString result;
    qsizetype used = 0;
    bool all = true;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isLineBreak(c)) {
            if (singleLine) {
                all = false;
                break;
            }
            i += (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
            if (used + 2 > room) {
                all = false;
                break;
            }
            result += QLatin1Char('\n');
            used += 2;
            continue;
        }
        int units = 1;
        const char32_t code = codePointAt(text, i, units);
        if (!keeps(code)) {
            all = false;
            i += units;
            continue;
        }
        if (used + 1 > room) {
            all = false;
            break;
        }
        result += QStringView(text).sliced(i, units);
        ++used;
        i += units;
    }
    if (whole)
        *whole = all;
    return result;
}

namespace {
QString &lastNotice()
{
    static QString notice;
    return notice;
}
} // namespace

QString cutNotice(const QWidget *field, int maxLength)
{
    QString name = field->property("fieldName").toString();
    if (name.isEmpty())
        name = field->accessibleName();
    if (name.isEmpty())
        name = field->objectName();
    return QStringLiteral("%1 holds at most %2 characters").arg(name).arg(maxLength);
}

QString lastAnnouncement() { return lastNotice(); }

void announceOnField(QWidget *field, const QString &words)
{
    lastNotice() = words;
    // Said to screen readers as a change of the focused field's description; the hint comes back
    // with the next change of the text.
    const QVariant kept = field->property("fieldHint");
    const QString hint = kept.isValid() ? kept.toString() : field->accessibleDescription();
    if (!kept.isValid())
        field->setProperty("fieldHint", hint);
    field->setAccessibleDescription(words + QStringLiteral(". ") + hint);
    // The change that brought the words (the part that fitted going in) keeps them.
    field->setProperty("cutNow", true);
    QTimer::singleShot(0, field, [field] { field->setProperty("cutNow", QVariant()); });
}

void tellCut(QWidget *field, int maxLength)
{
    const QString notice = cutNotice(field, maxLength);
    questionBeep();
    if (field->isVisible())
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), notice, field);
    announceOnField(field, notice);
}

namespace {

// Puts the field's own description back after a notice.
void forgetCut(QWidget *field)
{
    const QVariant hint = field->property("fieldHint");
    if (!hint.isValid() || field->property("cutNow").isValid())
        return;
    field->setAccessibleDescription(hint.toString());
    field->setProperty("fieldHint", QVariant());
}

// Whether fitting text into room cut it for want of room (not at a line break of a single line,
// nor a character no field keeps).
bool cutForRoom(const QString &text, const QString &fitted, bool singleLine)
{
    return fitUserText(text, std::numeric_limits<qsizetype>::max() / 4, singleLine) != fitted;
}

// A key that types text: its text is printable (control characters are editing keys).
bool typesText(const QKeyEvent *event)
{
    const QString t = event->text();
    if (t.isEmpty())
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    return t.at(0).isPrint() || t.at(0).isSurrogate();
}

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A key whose text holds a character that no field keeps: a control character outside the code
// page, or half a surrogate pair. Editing keys (Backspace, Tab, Enter, Esc) have texts that the
// code page holds. The key beeps and changes nothing.
bool refusesKey(QKeyEvent *event)
{
    if (event->text().isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) ||
        fieldCanTake(event->text()))
        return false;
    defaultBeep();
    event->accept();
    return true;
}

QClipboard::Mode clipboardFor(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Paste) ? QClipboard::Clipboard : QClipboard::Selection;
}

// A drop of text into either field: text the field cannot keep is refused with a beep, text that
// fits whole is dropped as the base class drops it, and text that fits only in part goes in as a
// copy of that part, so the source keeps all of it. roomFor tells the room the drop has, given
// whether it moves text within the field: such a move frees what it moves.
// A file from a file manager comes with its path as text too: a field never takes it as typing.
bool holdsLocalFiles(const QMimeData *data)
{
    if (!data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

template <typename Field, typename RoomFor, typename BaseDrop>
void dropUserText(Field *field, QDropEvent *event, bool singleLine, RoomFor roomFor, BaseDrop baseDrop)
{
    if (holdsLocalFiles(event->mimeData())) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    if (field->isReadOnly() || !event->mimeData()->hasText()) {
        baseDrop(event);
        return;
    }
    const QString text = event->mimeData()->text();
    if (!fieldCanTake(text)) {
        defaultBeep();
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    const bool ownMove = event->source() == field && event->dropAction() == Qt::MoveAction;
    bool whole = false;
    const QString fitted = fitUserText(text, std::max<qsizetype>(0, roomFor(ownMove)), singleLine, &whole);
    if (whole) {
        baseDrop(event);
        return;
    }
    if (cutForRoom(text, fitted, singleLine))
        tellCut(field, field->MaxLength());
    if (fitted.isEmpty()) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    QMimeData part;
    part.setText(fitted);
    QDropEvent copy(event->position(), Qt::CopyAction, &part, event->buttons(), event->modifiers());
    baseDrop(&copy);
    event->setDropAction(copy.isAccepted() ? Qt::CopyAction : Qt::IgnoreAction);
    event->setAccepted(copy.isAccepted());
}

} // namespace

// Paths into a line edit that bypass its own handling (the platform's context menu, for one) still
// pass its validator. It sees the text after the change: the part inserted ends at the cursor, and
// it is cut as the user's input is (at its first line break, to the characters a field keeps and to
// the room MaxLength leaves), so every path gives what Edit > Paste gives.
class TEdit::Fitter : public QValidator {
public:
    explicit Fitter(TEdit *edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString &input, int &pos) const override
    {
        const QString &old = m_edit->m_accepted;
        if (m_edit->m_placing || input == old)
            return Acceptable;
        // The change replaced old[from, to) by input[from, pos).
        const qsizetype to = old.size() - (input.size() - pos);
        qsizetype from = 0;
        const qsizetype most = std::min<qsizetype>(pos, to);
        while (from < most && input.at(from) == old.at(from))
            ++from;
        // Anything else (an undo, say) goes back to text the field held before.
        if (to < from || QStringView(input).sliced(pos) != QStringView(old).sliced(to))
            return Acceptable;
        const QString inserted = input.mid(from, pos - from);
        const qsizetype kept = userLength(QStringView(old).first(from)) + userLength(QStringView(old).sliced(to));
        const QString fitted = fitUserText(inserted, std::max<qsizetype>(0, m_edit->m_maxLength - kept), true);
        if (fitted == inserted)
            return Acceptable;
        if (cutForRoom(inserted, fitted, true))
            tellCut(m_edit, m_edit->m_maxLength);
        input = input.left(from) + fitted + input.mid(pos);
        pos = int(from + fitted.size());
        return Acceptable;
    }

private:
    TEdit *m_edit;
};

// --- TEdit --------------------------------------------------------------------------------------

TEdit::TEdit(int maxLength, QWidget *parent) : QLineEdit(parent), m_maxLength(maxLength)
{
    // The line edit counts code units and the field counts characters: its own limit is only a
    // bound that the field's never reaches.
    setMaxLength(unitLimit());
    setValidator(new Fitter(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_accepted = text; });
    connect(this, &QLineEdit::textEdited, this, [this] { forgetCut(this); });
    connect(this, &QLineEdit::textEdited, this, &TEdit::followLength);
}

int TEdit::unitLimit() const { return 2 * m_maxLength; }

void TEdit::placeText(const QString &text)
{
    // The line edit cuts text at its limit, so an over-long text placed by the program lifts the
    // limit to its own length; the user can then delete from it but not type more.
    const int limit = qMax(unitLimit(), int(text.size()));
    if (maxLength() != limit)
        setMaxLength(limit);
    m_placing = true;
    setText(text);
    m_placing = false;
}

void TEdit::followLength()
{
    if (maxLength() > unitLimit() && text().size() < maxLength())
        setMaxLength(qMax(unitLimit(), int(text().size())));
}

qsizetype TEdit::room() const
{
    return std::max<qsizetype>(0, m_maxLength - userLength(text()) + userLength(selectedText()));
}

void TEdit::insertUserText(const QString &text)
{
    if (!fieldCanTake(text)) {
        defaultBeep();
        return;
    }
    const QString fitted = fitUserText(text, room(), true);
    if (cutForRoom(text, fitted, true))
        tellCut(this, m_maxLength);
    insert(fitted);
    followLength();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (refusesKey(event))
        return;
    // Shift+Insert pastes past the Edit commands; it pastes as they do.
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        insertUserText(QGuiApplication::clipboard()->text(clipboardFor(event)));
        event->accept();
        return;
    }
    if (typesText(event) && !isReadOnly()) {
        insertUserText(event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!fieldCanTake(commit))
        defaultBeep();
    const QString fitted = fieldCanTake(commit) ? fitUserText(commit, room(), true) : QString();
    if (fieldCanTake(commit) && cutForRoom(commit, fitted, true))
        tellCut(this, m_maxLength);
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(fitted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::dropEvent(QDropEvent *event)
{
    dropUserText(
        this, event, true,
        [this](bool ownMove) { return m_maxLength - userLength(text()) + (ownMove ? userLength(selectedText()) : 0); },
        [this](QDropEvent *drop) { QLineEdit::dropEvent(drop); });
    followLength();
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click pastes the selection past the Edit commands; it pastes as they do.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insertUserText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *)
{
    // The selection stays when the focus leaves, as in a memo, so that the Edit commands can
    // still act on it after a toolbar button took the focus. The line edit keeps it only when a
    // pop-up takes the focus; selecting again afterwards would show the caret in a field without
    // the focus.
    QFocusEvent keeping(QEvent::FocusOut, Qt::PopupFocusReason);
    QLineEdit::focusOutEvent(&keeping);
}

// --- TMemo --------------------------------------------------------------------------------------

TMemo::TMemo(int maxLength, bool scrollBar, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that is always there keeps the wrap width the same whatever the text.
    setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_wrap.valid = false; });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (hasFocus())
            forgetCut(this);
    });
}

QString TMemo::text() const
{
    // The raw text keeps non-breaking spaces, which the plain-text conversion would turn into blanks.
    QString t = document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t;
}

qsizetype TMemo::countedLength() const
{
    const QTextDocument *doc = document();
    // Characters as the user sees them: a surrogate pair is one.
    const QString raw = doc->toRawText();
    return (userLength(raw) - (doc->blockCount() - 1)) + 2 * (doc->blockCount() - 1);
}

qreal TMemo::wrapWidth() const
{
    int width = this->width() - 2 * frameWidth();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= verticalScrollBar()->sizeHint().width();
    const QMargins margins = viewportMargins();
    width -= margins.left() + margins.right();
    // The painted layout takes the document margin off both sides of the viewport, and nothing
    // for the cursor: the lines read here are the lines painted.
    return width - 2 * document()->documentMargin();
}

namespace {
// The lines a paragraph takes at the width, as the memo paints it.
QStringList wrapAt(const QString &paragraph, const QFont &font, const QTextOption &option, qreal width)
{
    QStringList lines;
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}
} // namespace

bool TMemo::wrapsBetween(const QString &line, const QString &next) const
{
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    const QStringList lines = wrapAt(line + next, document()->defaultFont(), option, wrapWidth());
    return lines.size() > 1 && lines.first() == line;
}

QStringList TMemo::displayedLines() const
{
    if (document()->isEmpty()) {
        m_wrap = {};
        return {};
    }
    if (!m_placed.text.isNull() && m_placed.text == text())
        return m_placed.lines;
    const qreal width = wrapWidth();
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    const QFont font = document()->defaultFont();
    const bool sameWrap = m_wrap.width == width && m_wrap.wrapMode == int(option.wrapMode()) && m_wrap.font == font;
    if (m_wrap.valid && sameWrap)
        return m_wrap.lines;
    // Paragraphs whose text is unchanged keep their lines; only the others are laid out again.
    QHash<QString, QStringList> old;
    if (sameWrap)
        old.swap(m_wrap.paragraphs);
    QHash<QString, QStringList> paragraphs;
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString blockText = block.text();
        // The empty block after a final line break is no line of its own.
        if (blockText.isEmpty() && !block.next().isValid() && block != document()->begin())
            break;
        if (blockText.isEmpty()) {
            result << QString();
            continue;
        }
        auto known = paragraphs.constFind(blockText);
        if (known == paragraphs.cend()) {
            QStringList lines = old.take(blockText);
            if (lines.isEmpty())
                lines = wrapAt(blockText, font, option, width);
            known = paragraphs.insert(blockText, lines);
        }
        result << *known;
    }
    m_wrap.valid = true;
    m_wrap.width = width;
    m_wrap.font = font;
    m_wrap.wrapMode = int(option.wrapMode());
    m_wrap.lines = result;
    m_wrap.paragraphs = std::move(paragraphs);
    return result;
}

// Text the program places is no edit of the user's: it leaves no step to undo, and the undo
// history starts empty after it.
class TMemo::Placing {
public:
    explicit Placing(QTextDocument *doc) : m_doc(doc) { m_doc->setUndoRedoEnabled(false); }
    ~Placing() { m_doc->setUndoRedoEnabled(true); }

private:
    QTextDocument *m_doc;
};

void TMemo::placeText(const QString &text)
{
    m_placed = {};
    Placing placing(document());
    setPlainText(text);
}

void TMemo::appendLine(const QString &line)
{
    m_placed = {};
    Placing placing(document());
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Adding a line leaves the memo's text ending with a line break, as the file reader expects.
    if (!document()->isEmpty() && !document()->lastBlock().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    cursor.insertBlock();
}

void TMemo::appendLines(const LineList &lines)
{
    if (lines.isEmpty())
        return;
    const bool wasEmpty = document()->isEmpty();
    const QStringList saved = lines.toStringList();
    // A file keeps the lines the box showed, wrapped ones included: they are placed as the
    // paragraphs that were typed, so that editing reflows them as it reflows typed text. Only
    // lines that each fit the box are a box's lines; others (an import's paragraphs, a word wider
    // than the box broken inside) are placed as they are.
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    const QFont font = document()->defaultFont();
    const qreal width = wrapWidth();
    const bool boxLines = wasEmpty && std::all_of(saved.begin(), saved.end(), [&](const QString &line) {
        return line.isEmpty() || wrapAt(line, font, option, width).size() <= 1;
    });
    const QStringList placed = boxLines ? joinWrappedLines(saved, [this](const QString &line, const QString &next) {
        return wrapsBetween(line, next);
    }) : saved;
    Placing placing(document());
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!wasEmpty && !document()->lastBlock().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(placed.join(QLatin1Char('\n')));
    cursor.insertBlock();
    m_placed = {};
    if (!wasEmpty)
        return;
    // The caret waits at the start, not on the empty line after the final break.
    setTextCursor(QTextCursor(document()));
    // Until it is edited, the memo gives back the lines it was given, whatever its width now:
    // saving an unchanged CV writes the bytes that were read.
    if (boxLines) {
        m_placed.lines = saved;
        m_placed.text = text();
    }
}

qsizetype TMemo::room() const
{
    return roomFreeing(textCursor().selectedText());
}

qsizetype TMemo::roomFreeing(const QString &replaced) const
{
    const qsizetype replacedCount = userLength(replaced) + replaced.count(QChar::ParagraphSeparator);
    return m_maxLength - (countedLength() - replacedCount);
}

void TMemo::insertUserText(const QString &text)
{
    if (!fieldCanTake(text)) {
        defaultBeep();
        return;
    }
    const QString fitted = fitUserText(text, room(), false);
    if (cutForRoom(text, fitted, false))
        tellCut(this, m_maxLength);
    if (fitted.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(fitted);
    setTextCursor(cursor);
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    if (refusesKey(event))
        return;
    if (isEnterKey(event) && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Enter always starts a new paragraph (never a soft line separator), if there is room.
        if (room() >= 2)
            insertUserText(QStringLiteral("\n"));
        else
            tellCut(this, m_maxLength);
        event->accept();
        return;
    }
    if (typesText(event)) {
        insertUserText(event->text());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (!fieldCanTake(event->commitString())) {
        defaultBeep();
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&filtered);
        return;
    }
    const QString commit = fitUserText(event->commitString(), room() + event->replacementLength(), false);
    if (commit != event->commitString()) {
        tellCut(this, m_maxLength);
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(commit, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TMemo::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertUserText(source->text());
}

void TMemo::dropEvent(QDropEvent *event)
{
    dropUserText(
        this, event, false,
        [this](bool ownMove) { return roomFreeing(ownMove ? textCursor().selectedText() : QString()); },
        [this](QDropEvent *drop) { QPlainTextEdit::dropEvent(drop); });
}

qreal TMemo::cutLineAtTop() const
{
    const QTextBlock first = firstVisibleBlock();
    const QPointF offset = contentOffset();
    for (QTextBlock block : {first.previous(), first}) {
        if (!block.isValid() || !block.layout())
            continue;
        // The viewport's top edge in the block's own coordinates; its lines lie in order, so the
        // one that reaches over the edge is found by halving, even in a very long paragraph.
        const qreal edge = -blockBoundingGeometry(block).translated(offset).top();
        const QTextLayout *layout = block.layout();
        int low = 0, high = layout->lineCount();
        while (low < high) {
            const int middle = (low + high) / 2;
            const QTextLine line = layout->lineAt(middle);
            if (line.y() + line.height() <= edge)
                low = middle + 1;
            else
                high = middle;
        }
        if (low < layout->lineCount()) {
            const QTextLine line = layout->lineAt(low);
            if (line.y() < edge)
                return line.y() + line.height() - edge;
        }
    }
    return 0;
}

void TMemo::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    // Scrolled down inside a wrapped paragraph, the plain-text layout puts the top line a little
    // below the edge and shows a sliver of the line above it. The memo shows whole lines only.
    const qreal cut = cutLineAtTop();
    if (cut > 0) {
        QPainter painter(viewport());
        painter.fillRect(QRectF(0, 0, viewport()->width(), cut),
                         viewport()->palette().brush(viewport()->backgroundRole()));
    }
}
