#include "base/core/TipPlacement.h"

#include <algorithm>

namespace tavrel::app {

namespace {

constexpr int Gap = 2;

// `place` moved sideways into `screen` where it sticks out; false when it
// does not fit on the screen at all.
bool onScreen(QRect& place, const QRect& screen) {
    if (place.width() > screen.width() || place.top() < screen.top() || place.bottom() > screen.bottom())
        return false;
    if (place.right() > screen.right())
        place.moveRight(screen.right());
    if (place.left() < screen.left())
        place.moveLeft(screen.left());
    return true;
}

} // namespace

QRect PlaceTipBeside(const QRect& box, const QSize& size, const std::vector<QRect>& controls,
                     const QRect& window, const QRect& screen) {
    const int besideBox = box.top() + (box.height() - size.height()) / 2;
    const QRect candidates[] = {
        QRect(QPoint(box.left(), box.bottom() + 1 + Gap), size),
        QRect(QPoint(box.right() + 1 + Gap, besideBox), size),
        QRect(QPoint(box.left(), box.top() - Gap - size.height()), size),
        QRect(QPoint(box.left() - Gap - size.width(), besideBox), size),
        QRect(QPoint(box.left(), window.bottom() + 1 + Gap), size),
        QRect(QPoint(box.left(), window.top() - Gap - size.height()), size),
        QRect(QPoint(window.right() + 1 + Gap, besideBox), size),
        QRect(QPoint(window.left() - Gap - size.width(), besideBox), size),
    };
    for (QRect place : candidates) {
        if (!onScreen(place, screen) || place.intersects(box))
            continue;
        if (std::none_of(controls.begin(), controls.end(),
                         [&place](const QRect& control) { return place.intersects(control); }))
            return place;
    }
    return candidates[4];
}

} // namespace tavrel::app
