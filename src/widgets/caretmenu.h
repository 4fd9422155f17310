#pragma once
// The context menu of a text field asked for from the keyboard (the Menu key, Shift+F10).
#include <QPoint>
#include <QRect>

class QWidget;

// Sends the field the context-menu event that a right click at its caret would send, with the
// reason Keyboard: the position in the same coordinates as a click's (a memo's are its
// viewport's), so that whatever the field does with a click's menu it does here at the caret.
void openContextMenuAtCaret(QWidget *field);
// Where a position of a field's context-menu event lies on the screen.
QPoint contextMenuGlobalPos(const QWidget *field, QPoint pos);
// The caret of a text field, in the coordinates of its context-menu events.
QRect caretRectangle(const QWidget *field);
// A field that shows the platform's own menu of text fields (built when it is asked for, with the
// spelling items in it) rather than the window's shared pop-up menu.
void markPlatformMenu(QWidget *field);
bool hasPlatformMenu(const QWidget *field);
