/*
 * Moves a window's size, position and state between a FloatingPlace record and the live widget:
 * ApplyWindowPlace puts back what StoreWindowPlace recorded, with state 2 for maximized, 1 for
 * minimized and 0 for normal.
 */
#include "base/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace graphs {

void ApplyWindowPlace(QWidget& window, const tavrel::app::FloatingPlace& place) {
    // The size must be set before the centring below, which reads the window's width and height.
    if (place.width > 0 && place.height > 0)
        window.resize(place.width, place.height);
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // In an area with top 0 and height 1000, a window 400 high gets top 300.
    const int top = place.top ? *place.top : area.top() + (area.height() - window.height()) / 2;
    const int left = place.left ? *place.left : area.left() + (area.width() - window.width()) / 2;
    window.move(left, top);
    if (place.state == 2)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    else if (place.state == 1)
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
}

void StoreWindowPlace(const QWidget& window, tavrel::app::FloatingPlace& place) {
    // Only the state is written here, so the size and position already in `place` survive.
    if (window.isMaximized()) {
        place.state = 2;
    } else if (window.isMinimized()) {
        place.state = 1;
    } else {
        place.state = 0;
        place.width = window.width();
        place.height = window.height();
        place.top = window.y();
        place.left = window.x();
    }
}

} // namespace graphs
