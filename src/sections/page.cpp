/*
 * Picks the control that gets the keyboard focus: the remembered one while it is usable, else the
 * first in tab order.
 */
#include "page.h"

TPage::TPage(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

QWidget *TPage::firstControl() const
{
    // The focus chain is a ring through the whole window, so controls outside the page are
    // skipped.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()
            && w->isVisibleTo(const_cast<TPage *>(this)))
            return w;
    }
    return nullptr;
}

QWidget *TPage::focusTarget() const
{
    QWidget *last = m_lastFocus;
    if (last && last->isEnabled() && last->isVisibleTo(const_cast<TPage *>(this)))
        return last;
    return firstControl();
}
