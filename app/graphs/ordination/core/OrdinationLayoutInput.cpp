/*
 * Gathers the axis model and the window's choices into one layout input, and holds two small rules
 * for opening the graph and sizing its picture. The point lists are handed over by address, so
 * `points` must outlive the input.
 */
#include "graphs/ordination/core/OrdinationLayoutInput.h"

#include <algorithm>

namespace graphs {

ScatterLayoutInput ordinationLayoutInput(GraphPoints& points, const AxisModel& axes,
                                         const OrdinationLayoutChoices& choices) {
    ScatterLayoutInput in;
    in.lists[0] = points.sets[0].points.empty() ? nullptr : &points.sets[0].points;
    in.lists[1] = points.hasColumns && !points.sets[1].points.empty() ? &points.sets[1].points : nullptr;
    in.labelsExist = choices.labelsExist;
    in.options = choices.options;
    in.axisScaling = choices.axisScaling;
    // The axis model numbers axes from 1, the layout from 0.
    in.axisX = axes.horizontalAxis() - 1;
    in.axisY = axes.verticalAxis() - 1;
    in.axisMode = axes.mode();
    in.axisCentre = axes.centre();
    // Translated steps start at the origin.
    if (choices.translated)
        in.axisCentre = {0.0f, 0.0f, 0.0f};
    in.decimalSeparator = choices.decimalSeparator;
    if (choices.customTicks)
        in.customTickInterval = {choices.xIncrement, choices.yIncrement};
    in.oneAxisJittered = axes.jittered();
    in.speciesAs = choices.speciesAs;
    in.quantitativeOverlay = choices.quantitativeOverlay;
    // Names, title and order of the categories go in only together with the codes.
    if (choices.groupCodes) {
        in.groupCodes = choices.groupCodes;
        in.categoryNames = choices.categoryNames;
        in.groupVariableName = choices.groupVariableName;
        in.categoryOrder = choices.categoryOrder;
    }
    in.graphTitle = choices.graphTitle;
    in.axisTitleX = axes.horizontalTitle();
    in.axisTitleY = axes.verticalTitle();
    in.clientWidth = choices.clientWidth;
    in.clientHeight = choices.clientHeight;
    in.toolBarHeight = choices.toolBarHeight;
    return in;
}

int speciesAsOnOpening(const GraphPoints& points) {
    return points.hasColumns && points.sets[1].linesDeclared ? SpeciesAsLines : SpeciesAsPoints;
}

int pictureWidth(int graphWidth, int graphLeft, const std::vector<LegendExtent>& legends) {
    // One candidate per legend: 0 when it is not shown, negative when the
    // user dragged it past the graph's right edge. The smallest keeps every
    // shown legend inside the picture.
    int unused = 0;
    bool first = true;
    for (const LegendExtent& l : legends) {
        // With a graph 500 wide at left 10, a legend 60 wide at 420 gives min(66, 30) = 30, so the
        // picture is 470 wide.
        const int candidate = l.shown ? std::min(l.width + 6, graphWidth + graphLeft - l.left - l.width) : 0;
        // The first candidate is taken as it is; starting the minimum from 0 would never let a
        // legend narrow the picture.
        unused = first ? candidate : std::min(unused, candidate);
        first = false;
    }
    return graphWidth - unused;
}

} // namespace graphs
