#pragma once
// A push button that Return and Enter press while it has the focus, as Space does, and as buttons
// do on every desktop. Qt leaves Return to the default button of a dialog, and the main window has
// none, so a focused Back, Next or Build CV button took Return without doing anything.
#include <QPushButton>

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr) : QPushButton(parent) {}
    explicit PushButton(const QString &text, QWidget *parent = nullptr) : QPushButton(text, parent) {}

    // Whether the key presses a focused button.
    static bool pressesButton(const QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
