#include "placement.h"

#include <algorithm>

namespace {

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
    QRect main = mainFrame;
    if (room < minWidth && mainFrame.width() + gap + minWidth <= available.width()) {
        // Side by side once the main window moves over: as far as the new window's wanted width
        // needs, and no further than the screen's edge.
        const int width = std::min(wanted.width(), available.width() - mainFrame.width() - gap);
        const int shift = width - room;
        main.moveLeft(right ? mainFrame.left() - shift : mainFrame.left() + shift);
        const int left = right ? main.right() + 1 + gap : main.left() - gap - width;
        return {{left, top, width, height}, main};
    }
    const int width = std::min({wanted.width(), std::max(room, minWidth), available.width()});
    int left = right ? mainFrame.right() + 1 + gap : mainFrame.left() - gap - width;
    // Narrower than minWidth would be: against the screen's edge, over the main window.
    left = std::clamp(left, available.left(), available.right() + 1 - width);
    return {{left, top, width, height}, main};
}
