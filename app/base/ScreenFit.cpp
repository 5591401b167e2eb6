#include "base/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ScreenFit {

QSize Bounded(QSize wanted, QSize frame, const QRect& area, int scrollBar) {
    if (area.isEmpty())
        return wanted;
    const int roomWidth = area.width() - frame.width();
    const int roomHeight = area.height() - frame.height();
    QSize size = wanted;
    if (size.height() > roomHeight) {
        size.setHeight(roomHeight);
        size.setWidth(size.width() + scrollBar);
    }
    size.setWidth(std::min(size.width(), roomWidth));
    return size;
}

namespace {

// Moves `window` so that `place` (its frame at the wanted position) lies
// inside `area`; the top-left corner wins where it cannot fit.
void keepInside(QWidget& window, QRect place, const QRect& area) {
    if (place.right() > area.right())
        place.moveRight(area.right());
    if (place.bottom() > area.bottom())
        place.moveBottom(area.bottom());
    if (place.left() < area.left())
        place.moveLeft(area.left());
    if (place.top() < area.top())
        place.moveTop(area.top());
    if (place.topLeft() != window.pos())
        window.move(place.topLeft());
}

} // namespace

void FitBeforeShowing(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The window system's frame is known once a window shows: the parent's
    // stands in for the dialog's own.
    QSize frame;
    if (const QWidget* parent = window.parentWidget(); parent && parent->window()->isVisible()) {
        const QWidget* top = parent->window();
        frame = top->frameGeometry().size() - top->geometry().size();
    }
    if (!window.testAttribute(Qt::WA_Resized)) {
        const QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
        const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
        window.resize(Bounded(wanted, frame, area, bar));
    }
    // A dialog not placed by anyone is centred over its parent, inside the
    // area, as it shows; one placed already is kept inside the area, so
    // that the buttons at its bottom stay on the screen.
    if (!window.testAttribute(Qt::WA_Moved))
        return;
    keepInside(window, QRect(window.pos(), window.size() + frame), area);
}

void PlaceInside(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place = window.frameGeometry();
    if (const QWidget* parent = window.parentWidget(); parent && parent->window()->isVisible())
        place.moveCenter(parent->window()->frameGeometry().center());
    keepInside(window, place, screen->availableGeometry());
}

} // namespace ScreenFit
