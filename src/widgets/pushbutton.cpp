#include "widgets/pushbutton.h"

#include <QKeyEvent>

bool PushButton::pressesButton(const QKeyEvent *event)
{
    // The keypad's Enter comes with the keypad modifier; Ctrl, Alt or Shift with it mean another key.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (!pressesButton(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // Held down, the key presses once: a repeating Return must not walk through the pages.
    if (!event->isAutoRepeat())
        click();
}
