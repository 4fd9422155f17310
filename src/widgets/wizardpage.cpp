/*
 * Keeps the keyboard focus inside one page. Tab steps in a ring through the controls that
 * tabControls() collects afresh from Qt's focus chain at each call. focusEntered() notes each
 * control that takes the focus, and focusTarget() goes back to the last one that was no button
 * while it is enabled and visible, else to the first control.
 */
#include "widgets/wizardpage.h"

#include <QAbstractButton>
#include <QApplication>

WizardPage::WizardPage(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

QList<QWidget *> WizardPage::tabControls() const
{
    QList<QWidget *> controls;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()
            && w->isVisibleTo(const_cast<WizardPage *>(this)))
            controls << w;
    }
    return controls;
}

QWidget *WizardPage::firstControl() const
{
    const QList<QWidget *> controls = tabControls();
    return controls.isEmpty() ? nullptr : controls.first();
}

bool WizardPage::focusNextPrevChild(bool next)
{
    const QList<QWidget *> controls = tabControls();
    if (controls.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = controls.size();
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    // With 3 controls, Shift+Tab at index 0 gives (0 + 2) % 3 = 2; adding count - 1 avoids a
    // negative index.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void WizardPage::focusEntered(QWidget *w)
{
    m_lastFocus = w;
    if (!qobject_cast<QAbstractButton *>(w))
        m_returnFocus = w;
}

QWidget *WizardPage::focusTarget() const
{
    QWidget *last = m_returnFocus;
    if (last && last->isEnabled() && last->isVisibleTo(const_cast<WizardPage *>(this)))
        return last;
    return firstControl();
}
