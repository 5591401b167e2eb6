// The distributions plot's geometry for one paint area: the ranges of the
// two axes and their ticks, the plot area inside the frame and its scales,
// the crossing of a "Centered XY" frame, and the legend's box. Text sizes
// come from the caller, measured in the fonts of the device being painted.
#pragma once

#include "graphs/plots/core/DistributionsFileReader.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace graphs {

struct TDistributionsPlotOptions;

// Why there is nothing to plot.
enum class DistributionsNothing { None, NothingChosen, TooManyMissing, RangeExcludes };

struct DistributionsGeometry {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int plotLeft = 0, plotBottom = 0, plotWidth = 0, plotHeight = 0;
    double xScale = 0, yScale = 0;
    int xTickCount = 8, yTickCount = 8;
    float xInterval = 0, yInterval = 0;
    int xDecimals = 0, yDecimals = 0;
    bool xEachTick = false, yEachTick = false;
    // Every xLabelStep-th (yLabelStep-th) tick carries its text: 2 with
    // "Label Every Other Tick" and 5 or more intervals, more where
    // neighbouring texts would touch.
    int xLabelStep = 1, yLabelStep = 1;
    int centreX = 0, centreY = 0;
    // The legend's box; zero width and height when no legend is shown.
    int legendLeft = 0, legendTop = 0, legendWidth = 0, legendHeight = 0;
    DistributionsNothing nothing = DistributionsNothing::None;

    // The pixel column of x value v and the pixel row of y value v.
    int x(double v) const;
    int y(double v) const;
    // Something to draw: a plot area and a reason-free layout.
    bool drawable() const { return nothing == DistributionsNothing::None && plotWidth > 0 && plotHeight > 0; }
};

// What the layout reads besides the options.
// The points drawn: the slots across and up, and the user's plot range
// (points outside it are not drawn).
struct DistributionsShownPoints {
    const std::vector<TDistributionPoint>* points = nullptr;
    int xSlot = 0, ySlot = 1;
    bool userRange = false;
    float minimum[2] = {0, 0}, maximum[2] = {0, 0};
};

struct DistributionsLayoutInput : DistributionsShownPoints {
    // The user's tick intervals (0: computed) and decimals.
    float userTickInterval[2] = {0, 0};
    int tickDecimals[2] = {0, 0};
    float meanValue[2] = {0, 0}; // where a centred frame crosses
    // Several distributions overlaid (a legend may show), with this many entries.
    bool coded = false;
    int legendEntries = 0;
    // A legend the user dragged keeps each coordinate while it still fits along it.
    bool legendMoved = false;
    int legendLeft = 0, legendTop = 0;
    char decimalSeparator = '.';
};

// Text sizes in the fonts of the device.
struct DistributionsTextSizes {
    int titleHeight = 0, axisTitleHeight = 0, tickHeight = 0, legendHeight = 0;
    std::function<int(const std::string&)> tickWidth;
    // The legend's title and its widest entry.
    int legendTitleWidth = 0, legendEntryWidth = 0;
};

// The labelled ticks of an axis: the first always; with each tick labelled
// every `step`-th tick, else the last one too.
std::vector<std::pair<int, std::string>> DistributionsTickLabels(double minimum, double maximum,
                                                                 float interval, int count, bool each,
                                                                 int decimals, int step,
                                                                 char decimalSeparator);

// Lays the distributions plot out in a width x height area.
DistributionsGeometry LayOutDistributions(const TDistributionsPlotOptions& o,
                                          const DistributionsLayoutInput& in,
                                          const DistributionsTextSizes& text, int width, int height);

} // namespace graphs
