#pragma once
// A page of the main window: the start screen or a section page. The main window shows one page
// at a time and tells a page when the focus enters it (activation) and leaves it (deactivation).
#include <QPointer>
#include <QWidget>

class WizardPage : public QWidget {
    Q_OBJECT
public:
    explicit WizardPage(QWidget *parent = nullptr);

    virtual void FormActivate() {}
    virtual void FormDeactivate() {}

    // The control that had the focus when the page was last left, or none yet.
    QWidget *lastFocus() const { return m_lastFocus; }
    void setLastFocus(QWidget *w) { m_lastFocus = w; }
    // Told each time a control of the page takes the focus. The page returns there when it is
    // entered again if it is a field; a button, however it took the focus (Tab included), is left
    // behind, so that the next Space or Return typed on the page never presses it.
    void focusEntered(QWidget *w);
    // The controls that can take the focus, in Tab order.
    QList<QWidget *> tabControls() const;
    // The first control in Tab order that can take the focus.
    QWidget *firstControl() const;
    // Where the focus goes when the page is shown.
    QWidget *focusTarget() const;

    QString caption() const { return windowTitle(); }

protected:
    // Tab and Shift+Tab go round the page's own controls and never leave it: the toolbars are
    // reached with the mouse and their keys, as the page were a window of its own.
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<QWidget> m_lastFocus;
    QPointer<QWidget> m_returnFocus;
};
