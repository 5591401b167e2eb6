// A legend box of a graph window: painted by its window, dragged as a whole
// with its title and entry labels, double-clicked to open the symbol and
// colour order.
#pragma once

#include "graphs/common/TMyLabel.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace graphs {

struct GraphState;

class TLegendPlot {
  public:
    TLegendPlot() = default;
    TLegendPlot(const TLegendPlot&) = delete;
    TLegendPlot& operator=(const TLegendPlot&) = delete;

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    int SymbolSize = 0; // symbol size setting of the entries
    int SymbolX = 0;    // centre of the symbol column, relative to the legend
    bool Moved = false;
    TMyLabel* TitleLabel = nullptr;
    const QString Hint =
        QStringLiteral("Drag legend to reposition\nDouble click to change symbols or colors");

    // The window's double-click handler (opens its order dialog).
    std::function<void()> onDoubleClick;

    QRect bounds() const { return QRect(Left, Top, Width, Height); }
    void moveBy(int dx, int dy) {
        Left += dx;
        Top += dy;
    }

    // The group legend of the two-dimensional graph, drawn with the options,
    // coding and fonts of `state`: background (unless transparent), frame,
    // and per shown category its symbol; on an output canvas also the title
    // and entry texts. `origin` is where the legend's
    // corner lands on the canvas: its own position on screen, the caller's
    // computed place on an output canvas.
    void PaintAndDraw(const GraphState& state, QPainter& painter, bool blackAndWhite, QPoint origin) const;
    // On screen: PaintAndDraw at the legend's own position in colour.
    void PaintBoxPaint(const GraphState& state, QPainter& painter) const {
        PaintAndDraw(state, painter, false, QPoint(Left, Top));
    }
};

// The entry labels of the group legend of the window being shown, one per
// shown category (the category number in the label's Tag; null for a
// category without a label). Windows fill and clear it.
std::vector<TMyLabel*>& ColorCodeLabels();

} // namespace graphs
