// The frame of a memo: a scroll area's own frame shows no focus, so a memo draws the frame the
// style gives a one-line field, with its focus frame when the memo has the focus.
#include "widgets/textfields.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

bool TMemo::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && frameShape() == QFrame::StyledPanel) {
        QPainter painter(this);
        QStyleOptionFrame option;
        initStyleOption(&option);
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, this);
        return true;
    }
    return QPlainTextEdit::event(event);
}
