/*
 * Plain rectangle arithmetic that works out where window frames go and moves no window itself. The
 * functions take frames and the screen's available area and return new frames, keeping nothing
 * between calls. placeBeside leaves it to clearOf to shift the main frame when that has to give
 * way. QRect's right() and bottom() name the last pixel inside, hence the + 1 where the edge
 * beyond it is meant.
 */
#include "desktop/placement.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Each direction is judged alone: a 1200 x 700 frame on a 1000 x 800 area at 0,0 goes to 0,50.
int placeAlong(int size, int start, int length)
{
    return size <= length ? start + (length - size) / 2 : start;
}

} // namespace

QPoint placeWindow(const QSize &frame, const QRect &available)
{
    return {placeAlong(frame.width(), available.left(), available.width()),
            placeAlong(frame.height(), available.top(), available.height())};
}

BesidePlacement placeBeside(const QRect &mainFrame, const QSize &wanted, const QRect &available, int gap, int minWidth)
{
    const int height = std::min(wanted.height(), available.height());
    const int top = std::clamp(mainFrame.top(), available.top(), available.bottom() + 1 - height);
    const int roomRight = available.right() - (mainFrame.right() + gap);
    const int roomLeft = (mainFrame.left() - gap) - available.left();
    const bool right = wanted.width() <= roomRight || (wanted.width() > roomLeft && roomRight >= roomLeft);
    const int room = right ? roomRight : roomLeft;
    // With 1920 available, a 1200 wide main frame at 400, 900 wanted and the default gap and
    // minWidth, the left side has 392: the window takes 0 to 711 and the main frame moves to 720.
    if (room < minWidth && mainFrame.width() + gap + minWidth <= available.width()) {
        // Side by side once the main window moves over: the new window against the screen's edge,
        // as wide as wanted where the screen allows, the main window beside it.
        const int width = std::min(wanted.width(), available.width() - mainFrame.width() - gap);
        const QRect window(right ? available.right() + 1 - width : available.left(), top, width, height);
        return {window, clearOf(mainFrame, window, available, gap)};
    }
    const int width = std::min({wanted.width(), std::max(room, minWidth), available.width()});
    int left = right ? mainFrame.right() + 1 + gap : mainFrame.left() - gap - width;
    // Narrower than minWidth would be: against the screen's edge, over the main window.
    left = std::clamp(left, available.left(), available.right() + 1 - width);
    return {{left, top, width, height}, mainFrame};
}

QRect clearOf(const QRect &mainFrame, const QRect &window, const QRect &available, int gap)
{
    if (!mainFrame.intersects(window))
        return mainFrame;
    QRect best = mainFrame;
    int bestShift = std::numeric_limits<int>::max();
    // On equal shifts the first candidate stays, the place left of the window.
    for (const int left : {window.left() - gap - mainFrame.width(), window.right() + 1 + gap}) {
        const int shift = std::abs(left - mainFrame.left());
        if (left >= available.left() && left + mainFrame.width() - 1 <= available.right() && shift < bestShift) {
            best.moveLeft(left);
            bestShift = shift;
        }
    }
    return best;
}

QRect fitOnScreen(const QRect &frame, const QRect &available)
{
    // Cut before the position is clamped: a frame larger than the area would give clamp an upper
    // bound below its lower one.
    const QSize size = frame.size().boundedTo(available.size());
    const int left = std::clamp(frame.left(), available.left(), available.right() + 1 - size.width());
    const int top = std::clamp(frame.top(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}
