// A contour label of the ordination graph, drawn at any angle. The user
// turns it by dragging with the right mouse button.
#pragma once

#include "graphs/common/TMyVerticalLabel.h"

namespace graphs {

struct GraphDrawState;

class TMyContourLabel : public TMyVerticalLabel {
  public:
    // `drawState`: the draw state of the graph the label sits on; it says
    // when the label is being dragged or turned on screen.
    explicit TMyContourLabel(const GraphDrawState& drawState) : drawState_(drawState) {}

    int Angle = 900; // tenths of a degree, counter-clockwise
    // The text starts XShift pixels left of the label's left edge and
    // YShift pixels below its top.
    int XShift = 0;
    int YShift = 0;

    // Turns by one step for a mouse movement (dx, dy) and fits shifts and
    // size to the new angle, measuring the text in `measureFont`.
    void turn(int step, int dx, int dy, const QFont& measureFont);
    // Fits shifts and size to the current angle.
    void fitAngle(const QFont& measureFont);

    // `highlighted`: drawn on an inverse background while it is dragged or
    // turned on screen. `foreground` replaces the font colour in
    // black-and-white output (when valid).
    void PaintAngled(QPainter& painter, QPoint origin = QPoint(), bool highlighted = false,
                     QColor foreground = QColor()) const;
    void paint(QPainter& painter, QPoint origin = QPoint()) const override;

  private:
    const GraphDrawState& drawState_;
};

} // namespace graphs
