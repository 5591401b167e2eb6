// Where a graph window appears and what of its place the settings file
// keeps: a stored size replaces the designed one only when it is positive,
// a window without a stored top or left is centred on the screen, and a
// maximized or minimized window keeps its last normal geometry.
#pragma once

#include "base/core/FloatingPlace.h"

class QWidget;

namespace graphs {

void ApplyWindowPlace(QWidget& window, const tavrel::app::FloatingPlace& place);
void StoreWindowPlace(const QWidget& window, tavrel::app::FloatingPlace& place);

} // namespace graphs
