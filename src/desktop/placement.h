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

// Where a window of its own that goes with the main window (the CV preview) is placed, and where
// the main window then stands.
struct BesidePlacement {
    QRect window;    // the new window's frame
    QRect mainFrame; // the main window's frame, moved or where it was
};

// The new window goes beside the main window's frame, with a gap, on the right when it fits there,
// else on the left. Where it fits on neither side, it is narrowed to the room on the roomier side,
// but not below minWidth. Where even that room is short of minWidth but the screen holds both side
// by side, the main window moves towards the far edge, no further than the new window needs (up to
// its wanted width); only on a screen too narrow for both does the new window cover part of the
// main window, against that side's screen edge. Its height is at most the available height, its top
// level with the main window's where it can be.
BesidePlacement placeBeside(const QRect &mainFrame, const QSize &wanted, const QRect &available, int gap = 8,
                            int minWidth = 480);

// The main window's frame moved sideways, the least distance, so that it no longer overlaps the
// given window's frame (a gap apart) and stays wholly on the screen; unchanged where they do not
// overlap or where neither side has room for it.
QRect clearOf(const QRect &mainFrame, const QRect &window, const QRect &available, int gap = 8);

// A window's frame made to lie wholly on the screen's available area: no larger than the area,
// moved in the least along each direction; unchanged where it lies there already. A window that
// was placed on another, larger screen, or before the screen changed, is placed with it again.
QRect fitOnScreen(const QRect &frame, const QRect &available);
