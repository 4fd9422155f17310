#pragma once
// Where the main window goes on its screen. A window of fixed size may be larger than a small
// screen, or than a screen at a high scale factor: its title bar, menus and close box must stay
// reachable all the same.
#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner for a window frame of the given size: centred in the available area when
// it fits, so wholly inside it; along a direction where it does not fit, at the area's start, so
// that its top-left corner is visible.
QPoint placeWindow(const QSize &frame, const QRect &available);
