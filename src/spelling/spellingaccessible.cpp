// Screen readers hear of the marks as they hear of them in browsers and office suites: a marked
// word carries the text attribute "invalid:spelling". Qt's own accessible interfaces of the line
// edit and the plain-text edit are kept for everything else (text, caret, painted lines, fonts);
// ours stands in front of them and adds the attribute.
#include "spelling/spellingfields.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// True while the factory below asks Qt for the field's own interface. That query comes back to the
// factory, which must then answer null; without the flag it would call itself without end.
bool creatingInner = false;

// Stands between Qt's interface and the screen reader. Calls go to the inner interface unchanged,
// save interface_cast, which offers this object for text, and attributes, which adds the marks.
class SpellingAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    SpellingAccessible(QWidget *field, QAccessibleInterface *inner) : m_field(field), m_inner(inner) {}
    // The inner interface lives in QAccessible's cache, so it is removed there by id, which also
    // deletes it; a plain delete would leave a dead pointer in the cache.
    ~SpellingAccessible() override
    {
        // Qt's interface was registered for the field before ours; it goes with ours.
        if (QAccessible::Id id = QAccessible::uniqueId(m_inner))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return m_inner->isValid(); }
    QObject *object() const override { return m_inner->object(); }
    QWindow *window() const override { return m_inner->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_inner->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_inner->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QAccessible::State state() const override { return m_inner->state(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the result is a void pointer: with two base classes, the text
        // base need not lie at the address of this.
        if (type == QAccessible::TextInterface && innerText())
            return static_cast<QAccessibleTextInterface *>(this);
        return m_inner->interface_cast(type);
    }

    // The text interface: Qt's, with the marks added to the attributes.
    void selection(int n, int *start, int *end) const override { innerText()->selection(n, start, end); }
    int selectionCount() const override { return innerText()->selectionCount(); }
    void addSelection(int start, int end) override { innerText()->addSelection(start, end); }
    void removeSelection(int n) override { innerText()->removeSelection(n); }
    void setSelection(int n, int start, int end) override { innerText()->setSelection(n, start, end); }
    int cursorPosition() const override { return innerText()->cursorPosition(); }
    void setCursorPosition(int position) override { innerText()->setCursorPosition(position); }
    QString text(int start, int end) const override { return innerText()->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return innerText()->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return innerText()->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return innerText()->textAtOffset(offset, type, start, end);
    }
    int characterCount() const override { return innerText()->characterCount(); }
    QRect characterRect(int offset) const override { return innerText()->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return innerText()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { innerText()->scrollToSubstring(start, end); }

    // Besides the attributes, reports the run around offset over which they stay the same. With 11
    // characters, no run from Qt and one mark at 2 to 6: offset 0 gives the run 0 to 2, offset 3
    // gives 2 to 6 with the spelling attribute, offset 8 gives 6 to 11.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // Both start at offset, so an inner call that names no run leaves an empty one, which the
        // test below recognises.
        int s = offset, e = offset;
        QString result = innerText()->attributes(offset, &s, &e);
        const int length = characterCount();
        // Qt's line edit names no run: the run is then the whole text, cut at the marks below.
        if (e <= s) {
            s = 0;
            e = length;
        }
        for (const WordRange &mark : spellingMarks(m_field)) {
            const int ms = int(mark.start), me = int(mark.start + mark.length);
            if (offset >= ms && offset < me) {
                // The run is cut to the overlap with Qt's own: where a font changes inside a
                // marked word, the run must still end at that change.
                s = std::max(s, ms);
                e = std::min(e, me);
                result += QStringLiteral("invalid:spelling;");
                break;
            }
            // Ends are exclusive, so a mark ending exactly at offset counts as lying before it.
            if (me <= offset)
                s = std::max(s, me);
            else if (ms > offset)
                e = std::min(e, ms);
        }
        *startOffset = s;
        *endOffset = e;
        return result;
    }

private:
    QAccessibleTextInterface *innerText() const { return m_inner->textInterface(); }

    QWidget *m_field;
    QAccessibleInterface *m_inner;
};

// Qt asks with the object's class name and then with those of its base classes. Only the object's
// own class is accepted, so a subclass of QLineEdit is wrapped at the first question.
QAccessibleInterface *spellingAccessibleFactory(const QString &className, QObject *object)
{
    if (creatingInner || !object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (!qobject_cast<QLineEdit *>(object) && !qobject_cast<QPlainTextEdit *>(object))
        return nullptr;
    // Qt's interface for the field, made by the factories after this one.
    creatingInner = true;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    creatingInner = false;
    // The text methods of the wrapper use the inner text interface without a check, so a field
    // that has none is not wrapped.
    if (!inner || !inner->textInterface())
        return nullptr;
    return new SpellingAccessible(static_cast<QWidget *>(object), inner);
}

} // namespace

void installSpellingAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt asks the factory installed last first, which puts this one ahead of those already there.
    QAccessible::installFactory(spellingAccessibleFactory);
}
