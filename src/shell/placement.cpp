#include "placement.h"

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
