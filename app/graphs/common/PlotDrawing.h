// The drawing routines every graph window shares: plot symbols, arrow heads,
// dashed curves, convex hulls, and the abort test of long drawing loops.
#pragma once

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/PlotPrimitives.h"

#include <array>

class QPainter;
class QPolygon;
class QColor;

namespace graphs {

struct GraphDrawState;
struct TGraphOptions;

// Draws symbol 0..31 centred on `centre` in `color` at size setting `size`.
// The pen is left at width 1, solid, in `color`, also for a symbol above 31,
// which draws nothing. Hollow shapes clear the brush, filled ones make it
// solid in the pen colour; line symbols leave it alone.
void DrawPlotSymbol(GdiCanvas& canvas, QPoint centre, int symbol, int size, TColor color);

// The arrow polygon: the caller puts the line's start point in element 0
// before DrawArrowHead, which overwrites all four.
std::array<QPoint, 4>& ArrowHeadPoints();
void DrawArrowHead(GdiCanvas& canvas, QPoint end, unsigned size, bool pointRight);

// The dash position carried along a curve; reset it before each new curve.
DashState& dashState();
// Continues a dashed line from (x1, y1), the pen position, to (x2, y2).
void DrawDashedLine(GdiCanvas& canvas, int x1, int y1, int x2, int y2, int style);

// True when the user pressed the abort button of the graph whose draw state
// is `state`. Lets pending events run first; while drawing a picture, copy
// or print it answers false at once.
bool UserAborted(const GraphDrawState& state);

// One group's convex hull in `colour`: filled (blended by the hull
// transparency, with a border in the colour or in `contrast` when asked) or
// drawn as an outline, at the hull line weight.
void DrawConvexHull(QPainter& painter, const QPolygon& polygon, const QColor& colour, const QColor& contrast,
                    const TGraphOptions& options);

} // namespace graphs
