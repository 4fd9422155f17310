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

// Where a window of its own that goes with the main window (the CV preview) is placed: beside the
// main window's frame, with a gap, on the right when it fits there, else on the left. Where it
// fits on neither side, it is narrowed to the room on the roomier side, but not below minWidth;
// only then does it cover part of the main window, against that side's screen edge. Its height
// is at most the available height, its top level with the main window's where it can be.
QRect placeBeside(const QRect &mainFrame, const QSize &wanted, const QRect &available, int gap = 8,
                  int minWidth = 480);
