#include "textfields.h"

#include "codec.h"

#include <algorithm>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>

QString fitUserText(const QString &text, qsizetype room, bool singleLine)
{
    QString result;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator
            || c == QChar::LineSeparator) {
            if (singleLine)
                break;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (used + 2 > room)
                break;
            result += QLatin1Char('\n');
            used += 2;
            continue;
        }
        if (!Win1252::canStore(c))
            continue;
        if (used + 1 > room)
            break;
        result += c;
        ++used;
    }
    return result;
}

namespace {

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

// Paths into a line edit that bypass its key handling (the platform's own context menu, a
// middle-click paste, a drop) still pass its validator, which keeps only storable characters and
// no line break: an edit holds one line, and a break inside it would split its line in the file.
bool keepsInEdit(QChar c)
{
    return Win1252::canStore(c) && c != QLatin1Char('\r') && c != QLatin1Char('\n');
}

class StorableValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        if (std::all_of(input.cbegin(), input.cend(), keepsInEdit))
            return Acceptable;
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (!keepsInEdit(input.at(i)))
                continue;
            kept += input.at(i);
            if (i < pos)
                ++keptBeforeCursor;
        }
        input = kept;
        pos = keptBeforeCursor;
        return Acceptable;
    }
};

} // namespace

// --- TEdit --------------------------------------------------------------------------------------

TEdit::TEdit(int maxLength, QWidget *parent) : QLineEdit(parent), m_maxLength(maxLength)
{
    setMaxLength(maxLength);
    setValidator(new StorableValidator(this));
    connect(this, &QLineEdit::textEdited, this, &TEdit::followLength);
}

void TEdit::placeText(const QString &text)
{
    // The line edit cuts text at its limit, so an over-long text placed by the program lifts the
    // limit to its own length; the user can then delete from it but not type more.
    const int limit = qMax(m_maxLength, int(text.size()));
    if (maxLength() != limit)
        setMaxLength(limit);
    setText(text);
}

void TEdit::followLength()
{
    if (maxLength() > m_maxLength && text().size() < maxLength())
        setMaxLength(qMax(m_maxLength, int(text().size())));
}

void TEdit::insertUserText(const QString &text)
{
    const qsizetype room = maxLength() - this->text().size() + selectedText().size();
    insert(fitUserText(text, room, true));
    followLength();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (typesText(event) && !Win1252::canStore(event->text())) {
        const QString storable = Win1252::storable(event->text());
        if (!storable.isEmpty())
            insertUserText(storable);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!Win1252::canStore(event->commitString())) {
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(Win1252::storable(event->commitString()), event->replacementStart(),
                                 event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
        return;
    }
    QLineEdit::inputMethodEvent(event);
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
    return (doc->characterCount() - 1) + (doc->blockCount() - 1);
}

qreal TMemo::wrapWidth() const
{
    int width = this->width() - 2 * frameWidth();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= verticalScrollBar()->sizeHint().width();
    const QMargins margins = viewportMargins();
    width -= margins.left() + margins.right();
    // The plain-text layout keeps the document margin on both sides and room for the cursor.
    return width - 2 * document()->documentMargin() - cursorWidth();
}

QStringList TMemo::displayedLines() const
{
    QStringList result;
    if (document()->isEmpty())
        return result;
    const qreal width = wrapWidth();
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    const QFont font = document()->defaultFont();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString blockText = block.text();
        // The empty block after a final line break is no line of its own.
        if (blockText.isEmpty() && !block.next().isValid() && block != document()->begin())
            break;
        if (blockText.isEmpty()) {
            result << QString();
            continue;
        }
        QTextLayout layout(blockText, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            result << blockText.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return result;
}

void TMemo::placeText(const QString &text)
{
    setPlainText(text);
}

void TMemo::appendLine(const QString &line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Adding a line leaves the memo's text ending with a line break, as the file reader expects.
    if (!document()->isEmpty() && !document()->lastBlock().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    cursor.insertBlock();
}

qsizetype TMemo::room() const
{
    const QTextCursor cursor = textCursor();
    const QString selected = cursor.selectedText();
    const qsizetype selectedCount = selected.size() + selected.count(QChar::ParagraphSeparator);
    return m_maxLength - (countedLength() - selectedCount);
}

void TMemo::insertUserText(const QString &text)
{
    const QString fitted = fitUserText(text, room(), false);
    if (fitted.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(fitted);
    setTextCursor(cursor);
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    if (isEnterKey(event) && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Enter always starts a new paragraph (never a soft line separator), if there is room.
        if (room() >= 2)
            insertUserText(QStringLiteral("\n"));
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
    const QString commit = fitUserText(event->commitString(), room() + event->replacementLength(), false);
    if (commit != event->commitString()) {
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
