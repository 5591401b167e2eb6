/*
 * Draws the elements the graph windows share: symbols, arrow heads and dashed lines on a
 * GdiCanvas, hulls on a QPainter. The positions come from geometry helpers such as plotSymbolShape
 * and dashedLineSteps, and the code here turns them into pen, brush and line calls. The arrow
 * points and the dash state are single static objects shared by all callers, so one arrow or curve
 * must be finished before the next begins.
 */
#include "graphs/common/PlotDrawing.h"

#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/PlotSymbolGeometry.h"
#include "graphs/common/core/TGraphOptions.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>

namespace graphs {

void DrawPlotSymbol(GdiCanvas& canvas, QPoint centre, int symbol, int size, TColor color) {
    canvas.setPen(color, 1, Qt::SolidLine);
    if (symbol < 0 || symbol >= kSymbolCount)
        return;
    const PlotSymbolShape s = plotSymbolShape(symbol, size, centre.x(), centre.y());
    if (s.kind == PlotSymbolShape::Kind::Lines) {
        for (const auto& [a, b] : s.segments) {
            canvas.moveTo(a.x, a.y);
            canvas.lineTo(b.x, b.y);
            // GDI's LineTo leaves out the end point, so that pixel is set separately and the
            // stroke covers both ends.
            canvas.setPixel(b.x, b.y, color);
        }
        return;
    }
    if (s.filled)
        canvas.setBrushColor(color);
    else
        canvas.setBrushClear();
    switch (s.kind) {
    case PlotSymbolShape::Kind::Polygon:
        canvas.polygon(s.points);
        break;
    case PlotSymbolShape::Kind::Ellipse:
        // The two points are inclusive corners, while GDI takes the right and bottom limits as
        // exclusive: corners 10 and 14 are passed as 10 and 15.
        canvas.ellipse(s.points[0].x, s.points[0].y, s.points[1].x + 1, s.points[1].y + 1);
        break;
    case PlotSymbolShape::Kind::Rectangle:
        canvas.rectangle(s.points[0].x, s.points[0].y, s.points[1].x + 1, s.points[1].y + 1);
        break;
    default:
        break;
    }
}

std::array<QPoint, 4>& ArrowHeadPoints() {
    static std::array<QPoint, 4> points{};
    return points;
}

void DrawArrowHead(GdiCanvas& canvas, QPoint end, unsigned size, bool pointRight) {
    auto& pts = ArrowHeadPoints();
    // Element 0 is read here and overwritten just below, so the caller must set it again before
    // every arrow head.
    const auto head = arrowHeadPoints({pts[0].x(), pts[0].y()}, {end.x(), end.y()}, size, pointRight);
    std::vector<Pixel> corners(head.begin(), head.end());
    for (std::size_t i = 0; i < 4; ++i)
        pts[i] = QPoint(head[i].x, head[i].y);
    // Colour and style are kept, but the pen stays at width 1 and the brush solid after the
    // return.
    canvas.setPen(canvas.penColor(), 1, canvas.penStyle());
    canvas.setBrushColor(canvas.penColor());
    canvas.polygon(corners);
}

DashState& dashState() {
    static DashState state;
    return state;
}

void DrawDashedLine(GdiCanvas& canvas, int x1, int y1, int x2, int y2, int style) {
    const Qt::PenStyle saved = canvas.penStyle();
    for (const DashStep& step : dashedLineSteps(dashState(), x1, y1, x2, y2, style, canvas.penWidth())) {
        if (step.draw) {
            canvas.setPenStyle(Qt::SolidLine);
            canvas.lineTo(step.x, step.y);
        } else {
            canvas.moveTo(step.x, step.y);
        }
    }
    // A line ending inside a dash leaves the pen solid; one ending in a gap gives back the style
    // found on entry.
    canvas.setPenStyle(dashState().drawing ? Qt::SolidLine : (saved == Qt::NoPen ? Qt::NoPen : saved));
}

bool UserAborted(const GraphDrawState& state) {
    if (state.drawingToOutput)
        return false;
    QCoreApplication::processEvents();
    // Read after the events have run, so a click handled in this very call already counts.
    return state.gaugeAbortState == 1;
}

void DrawConvexHull(QPainter& painter, const QPolygon& polygon, const QColor& colour, const QColor& contrast,
                    const TGraphOptions& options) {
    // Qt draws a pen of width 0 one pixel wide at any scale, so the weight is at least 1.
    const int weight = std::max<int>(1, options.WeightConvexHulls);
    painter.save();
    if (options.ConvexHullsFilled) {
        // Blended over what lies beneath: opacity 255 - transparency.
        QColor fill = colour;
        fill.setAlpha(255 - std::clamp(options.HullTransparency, 0, 255));
        // The fill has no outline; the border is a second pass, so it keeps its full colour over
        // the blended area.
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(polygon);
        if (options.HullBorders) {
            painter.setPen(QPen(options.HullBorderColor == 1 ? contrast : colour, weight));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(polygon);
        }
    } else {
        painter.setPen(QPen(colour, weight));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(polygon);
    }
    painter.restore();
}

} // namespace graphs
