// Keeps a dialog within the work area of its screen. A dialog whose
// contents scroll (pages in scroll areas) shows at the size its contents
// ask for when that fits, and otherwise at the most the work area allows,
// the window frame included, with a vertical scroll bar's width added when
// its height had to be cut; it is then placed inside the work area.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace ScreenFit {

// The inside size for a window that asks for `wanted`, whose frame adds
// `frame`, in `area`. When the height is cut, `scrollBar` is added to the
// width, as far as the area allows.
QSize Bounded(QSize wanted, QSize frame, const QRect& area, int scrollBar);

// Sizes `window` (not yet shown, not resized by anyone) to its size hint
// bounded by its screen's work area, and moves it inside that area when it
// was placed already (a dialog not placed is centred inside it as it
// shows). The frame is that of the window's parent window when it has one
// shown.
void FitBeforeShowing(QWidget& window);

// Moves a shown `window` whose size changed after it was placed (a viewer
// that takes the size of what it loaded): centred over its parent window
// when it has one, and inside its screen's work area, frame included, as
// far as its size allows (the top-left corner stays inside).
void PlaceInside(QWidget& window);

} // namespace ScreenFit
