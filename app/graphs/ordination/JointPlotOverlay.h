// The joint plot (biplot) on the ordination graph's surface: the records
// of the variables with their labels, the room the vectors take in the
// layout, and the drawing of the shown vectors with their labels, arrow
// heads and centre cross through the surface's one drawing routine (screen
// and every picture and print).
#pragma once

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/ordination/core/JointPlotList.h"
#include "graphs/ordination/core/ScatterLayout.h"
#include "graphs/ordination/core/ScatterOverlay.h"

#include <memory>
#include <vector>

namespace graphs {

struct GraphState;

class JointPlotOverlay : public ScatterOverlay {
  public:
    // The vectors take their scale, colour and weight from `state`.
    explicit JointPlotOverlay(const GraphState& state) : state_(state) {}

    JointPlotList List;
    // One label per record, in record order.
    std::vector<std::unique_ptr<TMyLabel>> Labels;
    int AxisX = 0, AxisY = 1, AxisPair = 1;
    // Half the longer side of the data area, in pixels (at each layout).
    float VectorLength = 0;

    // Biplot tips widen the extents so that every shown tip is on the plot.
    void addExtents(const ScatterLayoutInput& in, float& minX, float& minY, float& maxX,
                    float& maxY) const override;
    void place(const ScatterLayoutInput& in, ScatterLayoutResult& result) override;

    // The end pixel of record i (surface pixels, without the output shift).
    QPoint vectorEnd(const ScatterLayoutResult& layout, std::size_t i) const;
    // Draws the shown vectors; on screen places and shows the labels, on
    // output writes them. `labelOrigin` is the surface's corner in window
    // coordinates (labels live in the window).
    void draw(GdiCanvas& canvas, const ScatterLayoutResult& layout, bool blackAndWhite, int shift,
              bool toOutput, QPoint labelOrigin);

  private:
    const GraphState& state_;
};

} // namespace graphs
