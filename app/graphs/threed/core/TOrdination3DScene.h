// The scene of the three-dimensional ordination graph: the data box fitted
// around the plotted points, its ticks, and the points, sticks, frame, tick
// marks and backdrop sent to a TSceneSink (compiled once into a display
// list, then replayed for every frame). It also lays out the anchors at
// which the window places tick labels and axis titles.
//
// Coordinates: a score becomes a box unit u = score x scale - offset, 0 at
// the axis minimum and 1000 at its maximum (axis 2 the other way round),
// then a GL unit (u - 500) / 500. Axis 1 is GL x, axis 3 GL y (up), axis 2
// GL z.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "base/core/TGraphRec.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/core/TSceneSink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

using GlPoint = std::array<float, 3>; // GL x, y, z

class Ordination3DJointPlot;

// What the scene is built from besides the options.
struct Ordination3DSceneInput {
    const std::vector<TGraphRec>* rows = nullptr;
    const std::vector<TGraphRec>* columns = nullptr; // null: no column file
    bool columnsAsPoints = true;                     // "species as points" (or both)
    std::function<TColor(int row)> rowColor;         // symbol colour of a row point
    std::function<bool(int row)> rowHidden;          // the row's category is hidden
    TColor columnColor = 0;
    TColor frameColor = 0;
    int quadrant = 0;      // corner of the upright axis (0..3)
    int labelQuadrant = 0; // walls of the backdrop (0..3)
    // The user's tick intervals of the three axes (empty: automatic) and
    // whether the box widens to whole intervals.
    std::array<std::string, 3> userTickIntervals{};
    int snapRangeToTicks = 0;
    // The user's intervals are in force: ticks are laid out for the marks
    // even without tick labels.
    bool customTicks = false;
    // "Proportion of max": ticks are laid out and labelled in percent of
    // the largest axis range.
    bool proportionOfMax = false;
    std::function<void(const std::string&)> showError;

    // The vector layers (drawn by Ordination3DVectorLayers). Joint-plot
    // vectors and column lines start at the plotted row centroid.
    std::array<float, 3> rowCentroid{};
    bool columnsAsLines = false; // "species as lines" (or both)
    TColor columnLineColor = 0;
    const Ordination3DJointPlot* jointPlot = nullptr; // null: no joint plot
    TColor jointPlotColor = 0;
    int jointPlotScaling = 100; // vector length in percent
    // Row-pattern vectors or the grid: runs of row indexes joined in order.
    const std::vector<std::vector<std::int32_t>>* rowPatternLines = nullptr;
    bool grid = false;
    // Manual series of row indexes.
    const std::vector<std::vector<std::int32_t>>* manualSeries = nullptr;
    // The vectors run from the origin of the scores to each point.
    bool pointsTranslated = false;
    std::function<TColor(int row)> vectorColor;
};

class TOrdination3DScene {
  public:
    static constexpr const char* NothingToPlotMessage =
        "Nothing to plot. Check Graph Options Label Points and/or Plot Points.";
    static constexpr int MaxTicks = 201;

    // Fits the box and sends the scene to `sink`. False, with nothing sent,
    // when no point list is to be plotted (NothingToPlotMessage applies).
    bool Build(const TOrdination3DOptions& options, const Ordination3DSceneInput& input, TSceneSink& sink);

    // The GL position of a point of plotted coordinates.
    GlPoint ToGl(const std::array<float, 3>& coordinates) const;
    // The plotted coordinates of a GL position (the inverse of ToGl); an
    // axis without a scale gives its minimum.
    std::array<float, 3> FromGl(const GlPoint& gl) const;
    // Half the edge of a symbol of size `size` (1..10) along GL x, y, z:
    // size x 0.005 GL units whenever the box has a width.
    GlPoint SymbolHalfSize(int size) const;

    std::array<float, 3> DataMin{}, DataMax{};
    GlPoint JointPlotOrigin{};
    std::array<float, 3> AxisScale{}; // score to box unit
    std::array<float, 3> AxisOffset{};
    // Box corners in box units: X (axis 1), Y (axis 2, Y0 the larger), Z.
    int X0 = 0, X1 = 0, Y0 = 0, Y1 = 0, Z0 = 0, Z1 = 0;

    // Ticks per axis; TickCount 0 means no ticks on that axis.
    std::array<int, 3> TickCount{};
    std::array<float, 3> TickInterval{};
    std::array<int, 3> TickDecimals{};
    std::array<bool, 3> LabelEveryTick{};
    std::array<std::vector<std::string>, 3> TickTexts; // ticks 0..TickCount, when every tick is labelled
    // Axis 1 min, axis 2 min, axis 1 max, axis 2 max, axis 3 min, axis 3 max.
    std::array<std::string, 6> EndTickTexts;

    // Tick-label anchors: axis 1 on the Y0 and Y1 edges, axis 2 on the X0 and
    // X1 edges, axis 3 on the upright edge; one per tick.
    std::array<std::vector<GlPoint>, 5> TickAnchors;
    bool TickAnchorsReady = false;
    // Axis 1 on the Y0 and Y1 edges, axis 2 on the X0 and X1 edges, axis 3.
    std::array<GlPoint, 5> AxisTitleAnchors{};
    bool AxisTitleAnchorsReady = false;

  private:
    void FitBox(const TOrdination3DOptions& options, const Ordination3DSceneInput& input, bool& any);
    void ComputeTicks(const TOrdination3DOptions& options, const Ordination3DSceneInput& input);
    void DrawPoints(const TOrdination3DOptions& options, const Ordination3DSceneInput& input,
                    TSceneSink& sink);
    void DrawFrame(const TOrdination3DOptions& options, const Ordination3DSceneInput& input,
                   TSceneSink& sink);
    float Gl(int boxUnit) const { return (static_cast<float>(boxUnit) - 500.0f) / 500.0f; }
};

// The point symbols of the scene, centred on `c` with half-sizes `h`:
// 0 wire cube, 1 solid cube, 2 wire pyramid, 3 solid pyramid, 4 star (the
// four body diagonals). Other shapes draw nothing.
void DrawSceneSymbol(TSceneSink& sink, int shape, const GlPoint& c, const GlPoint& h);

} // namespace graphs
