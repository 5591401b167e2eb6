// The model side of laying out the 2D ordination graph, free of widgets:
// the layout input built from the process-wide points, the axis model and
// the window's choices (text measuring, label sizes, jitter and overlays are
// added by the window, which owns fonts and overlays), how a showing starts
// once the graph files are read, and the width a picture of the graph takes
// with its legends.
#pragma once

#include "base/core/GraphFileReader.h"
#include "graphs/ordination/core/AxisModel.h"
#include "graphs/ordination/core/ScatterLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

// The choices of the window that enter the layout.
struct OrdinationLayoutChoices {
    const TGraphOptions* options = nullptr;
    int axisScaling = ScalingProportionOfMax;
    // Successional vectors translated to the origin: the axes centre on 0.
    bool translated = false;
    char decimalSeparator = '.';
    // "Tick Marks Every X Units" in force, and the increments as typed.
    bool customTicks = false;
    std::string xIncrement, yIncrement;
    int speciesAs = SpeciesAsPoints;
    bool quantitativeOverlay = false;
    std::array<bool, 2> labelsExist{};
    // The grouping in force; without codes the points are not grouped.
    const std::vector<std::int32_t>* groupCodes = nullptr;
    std::vector<std::string> categoryNames;
    std::string groupVariableName;
    std::array<std::int32_t, 32> categoryOrder = TGraphOptions::identityOrder();
    std::string graphTitle;
    int clientWidth = 0, clientHeight = 0, toolBarHeight = 30;
};

// The layout input of the points in `points` (the layout writes their label
// offsets) on the axes of `axes`. An empty list, and the column list of a
// file without columns, enter as null.
ScatterLayoutInput ordinationLayoutInput(GraphPoints& points, const AxisModel& axes,
                                         const OrdinationLayoutChoices& choices);

// How the species list is drawn when a showing starts: as lines when the
// column file declares "lines", else as points.
int speciesAsOnOpening(const GraphPoints& points);

// A legend shown beside the graph, relative to the window.
struct LegendExtent {
    bool shown = false;
    int left = 0, width = 0;
};

// The width of the graph's picture: the graph's own width less the
// smallest room a legend gives back. A shown legend gives back what it
// leaves unused at the graph's right, at most its width and a 6-pixel
// margin (negative when dragged past the edge, which widens the picture);
// a legend not shown gives back 0.
int pictureWidth(int graphWidth, int graphLeft, const std::vector<LegendExtent>& legends);

} // namespace graphs
