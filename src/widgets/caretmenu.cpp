/*
 * Opens a text field's context menu from the keyboard by sending it a made-up event at its caret,
 * and keeps a mark on a field, as a dynamic property, that says which kind of menu it shows.
 */
#include "widgets/caretmenu.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A scroll area's events come from its viewport.
const QWidget *eventSurface(const QWidget *field)
{
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->viewport();
    return field;
}

} // namespace

QRect caretRectangle(const QWidget *field)
{
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->cursorRect();
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

QPoint contextMenuGlobalPos(const QWidget *field, QPoint pos)
{
    return eventSurface(field)->mapToGlobal(pos);
}

void openContextMenuAtCaret(QWidget *field)
{
    const QPoint pos = caretRectangle(field).center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, contextMenuGlobalPos(field, pos),
                            QGuiApplication::keyboardModifiers());
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QCoreApplication::sendEvent(field, &event);
}

void markPlatformMenu(QWidget *field)
{
    field->setProperty("platformMenu", true);
}

bool hasPlatformMenu(const QWidget *field)
{
    // A field never marked has an invalid variant here, which reads as false.
    return field && field->property("platformMenu").toBool();
}
