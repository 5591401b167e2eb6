// The two axis strips of a quantitative overlay variable: a horizontal
// strip under the graph plots the variable against the horizontal axis, a
// vertical strip left of it against the vertical axis. Each carries the
// rows' points, the envelope curve (kernel-smoothed mean plus k local
// standard deviations) and the regression line; the block beside them
// gives the variable's r and tau with both axes. The strips take their
// room in the layout as an overlay and are painted as screen items, so the
// screen and every picture show them.
#pragma once

#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/KernelSmoother.h"
#include "graphs/ordination/core/ScatterLayout.h"
#include "graphs/ordination/core/ScatterOverlay.h"

#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QPainter;

namespace graphs {

struct GraphState;

class TOverlayAxisPlot : public ScatterOverlay {
  public:
    // The strips take their settings, colours and fonts from `state`.
    explicit TOverlayAxisPlot(const GraphState& state) : state_(state) {}

    // What the strips show; the window fills it when the variable changes.
    std::vector<float> Values; // one per row
    float Minimum = 0, Maximum = 0, Range = 0;
    QString Name;
    std::array<float, 2> R{}, Tau{}; // with the plotted X and Y
    std::array<float, 2> Slope{}, Intercept{};
    int AxisX = 0, AxisY = 1;
    const std::vector<TGraphRec>* Rows = nullptr;

    // The boxes (window coordinates) of the horizontal (0) and the vertical
    // strip (1), placed at each layout.
    std::array<TLegendPlot, 2> Strips;
    std::array<EnvelopeCurve, 2> Envelopes{};
    float ValueScale = 0; // pixels per unit of the variable
    // The block beside the strips, each line a movable label: 0 the
    // variable's name, 1 empty, 2 the horizontal axis's caption, 3 "r =" and
    // 4 "tau =" with it, 5 the vertical axis's caption, 6 and 7 the same
    // with it. The window makes them and sets their texts.
    std::array<std::unique_ptr<TMyLabel>, 8> Labels;
    void HideLabels();

    // The value scale's ticks (with "Overlay Tick Marks"): the variable's
    // range widened to whole intervals, the interval, the number of
    // intervals and the decimals of their texts; `TicksComputed` false
    // when no interval fits (only the minimum and maximum are written).
    float ScaleMinimum = 0, ScaleRange = 0, TickInterval = 0;
    int TickCount = 0, TickDecimals = 0;
    bool TicksComputed = false;
    // The value at tick k (0 = the scale's minimum).
    float TickValue(int k) const { return ScaleMinimum + static_cast<float>(k) * TickInterval; }

    // The part of strip `which` (0 horizontal, 1 vertical) inside its
    // frame, in the strip's own coordinates: its points and curves stay
    // there.
    QRect frame(int which) const;
    // The tick texts of strip `which` with their places: every other tick's
    // with "Label Every Other Tick", fewer where neighbouring texts would
    // touch; one kept inside the strip at its ends is left out where it
    // stands nearer another tick than its own or within 4 pixels of the
    // text before it.
    struct TickText {
        QRect place;
        QString text;
    };
    std::vector<TickText> tickTexts(int which) const;
    // The pixel of value `v` across strip `which`.
    int valuePixel(int which, float v) const;

    OverlayBands bands(const ScatterLayoutInput& in) const override;
    void place(const ScatterLayoutInput& in, ScatterLayoutResult& result) override;
    // Paints strip `which` with its corner at `corner`.
    void paint(int which, QPainter& painter, bool blackAndWhite, QPoint corner) const;

  private:
    const GraphState& state_;
    int stripSize(const ScatterLayoutInput& in) const;
    ScatterLayoutResult layout_;
    int margin_ = 0;
};

} // namespace graphs
