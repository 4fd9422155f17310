#pragma once
// How a field shows a selection while another field has the focus. The selection stays, since the
// Edit commands act on the page's last field, but it must not look like the focused field's.
#include <QColor>

class QPalette;
class QWidget;

struct SelectionColours {
    QColor background;
    QColor text;
};

// The palette's inactive highlight where it differs from the active one; otherwise a highlight
// faded towards the field's background, with text that stays readable on it.
SelectionColours inactiveSelection(const QPalette &palette);

// Shows the field's selection in the inactive colours whenever the field has no focus.
void showInactiveSelection(QWidget *field);
