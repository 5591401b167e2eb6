// The layout of the scatterplot, free of widgets: which points are in
// range, the jitter, the group centroids, the ticks and their texts, the
// margins that the titles, tick labels, point labels and symbols need, the
// two scales and offsets, the size of the graph and the places of the
// titles and the legend. Text is measured through a callback, so the
// window's fonts decide the margins.
//
// Pixel mapping, relative to the graph's own box: a value pair (x, y) lands
// on px = R(xScale * x) - xOffset, py = height + yOffset - R(yScale * y),
// R rounding halves to the even neighbour.
#pragma once

#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/core/ScatterplotData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

struct ScatterTextSize {
    int width = 0, height = 0;
};

// The fonts the layout measures with, by their index in the window's fonts.
enum ScatterplotFont {
    ScatterFontGraphTitle = 0,
    ScatterFontRowLabels,
    ScatterFontAxisTitles,
    ScatterFontTickLabels,
    ScatterFontLegendLabels,
    ScatterFontTextLabels,
    ScatterFontGroupCentroids
};

struct ScatterplotLayoutInput {
    const TScatterplotOptions* options = nullptr;
    const ScatterPoints* points = nullptr; // file values by slot
    int xSlot = 0, ySlot = 1;              // the slot drawn across and up
    bool userRange = false;
    std::array<ScatterAxisRange, 2> plotRange{}; // by slot
    std::array<float, 2> userInterval{0, 0};     // across, up; 0: none
    std::array<int, 2> userDecimals{0, 0};
    bool xJitter = false, yJitter = false;
    std::function<float()> uniform; // [0, 1), for the jitter
    bool labelsInEffect = false;
    std::function<ScatterTextSize(std::size_t point)> labelSize;
    std::function<ScatterTextSize(int font, const std::string& text)> measure;
    std::string title, axisTitleX, axisTitleY;
    // Groups: category of each point (empty: none).
    const std::vector<std::int32_t>* groupCodes = nullptr;
    std::vector<std::string> categoryNames;
    std::function<bool(int category)> categoryHidden;
    std::string groupVariableName;
    bool hullsOn = false;
    int clientWidth = 0, clientHeight = 0, toolBarHeight = 0;
};

struct ScatterCentroid {
    float x = 0, y = 0; // means of the file values, across and up
    std::int32_t count = 0;
    bool inRange = false;
};

struct ScatterPlace {
    int left = 0, top = 0, width = 0, height = 0;
};

struct ScatterplotLayoutResult {
    bool ok = false;
    std::string message; // why nothing is plotted
    std::vector<std::uint8_t> inRange;
    std::array<std::vector<float>, 2> plotted; // by slot: file values plus jitter
    std::vector<int> labelShift;
    float xMinimum = 0, xMaximum = 0, yMinimum = 0, yMaximum = 0, xRange = 0, yRange = 0;
    float xScale = 0, yScale = 0;
    int xOffset = 0, yOffset = 0;
    std::array<int, 2> tickCount{8, 8};
    std::array<float, 2> tickInterval{0, 0};
    std::array<int, 2> decimals{0, 0};
    std::array<bool, 2> everyTickLabelled{false, false};
    std::array<float, 2> tickStep{0, 0};
    // Every labelStep-th tick text is drawn: 2 with "Label every other
    // tick", more where neighbouring texts would touch.
    std::array<int, 2> labelStep{1, 1};
    int xAxisStart = 0, yAxisStart = 0, xMeanPixel = 0, yMeanPixel = 0;
    int topMargin = 0, bottomMargin = 0, leftMargin = 0;
    int outerTick = 0, innerTick = 0, symbolPad = 0, rightPad = 0, topPad = 0;
    int labelWidthRight = 0, labelWidthLeft = 0, labelHeight = 0;
    std::array<std::string, 4> endTexts;               // x min, y min, x max, y max
    std::array<std::vector<std::string>, 2> tickTexts; // every tick, when labelled so
    int width = 0, height = 0;                         // the graph's own box
    int left = 0, top = 0;                             // its place in the client area
    int graphWidth = 0, graphHeight = 0;               // with the legend
    bool legendShown = false;
    ScatterPlace legend; // relative to the client area
    int legendFrame = 0, legendRow = 0, legendSymbolCentre = 0;
    ScatterPlace title, xTitle, yTitle; // relative to the client area
    std::vector<ScatterCentroid> centroids;

    int px(float v) const;
    int py(float v) const;
};

// Rounds to the nearest integer, halves to the even neighbour.
int roundHalfEven(double v);

ScatterplotLayoutResult layoutScatterplot(const ScatterplotLayoutInput& in);

// The points in range drawn within `reach` pixels across and up of
// (x, y) (client pixels), in point order; `skip`, when set, leaves points
// out (hidden categories).
std::vector<std::size_t> scatterPointsNear(const ScatterplotLayoutResult& layout, int xSlot, int ySlot, int x,
                                           int y, int reach,
                                           const std::function<bool(std::size_t)>& skip = {});
// The group centroids in range drawn within `reach` pixels across and up
// of (x, y) (client pixels), by category.
std::vector<std::size_t> scatterCentroidsNear(const ScatterplotLayoutResult& layout, int x, int y, int reach);

// How far left of its anchor a point's or centroid's label starts: with
// quadrant labelling, a value left of the mean puts the whole label left of
// it (`width`); otherwise it starts at the anchor.
int scatterLabelShift(bool quadrantLabeling, float value, float mean, int width);
// The corner of a label `width` x `height`: its bottom `lift` pixels above
// the anchor (x, y), its left edge `shift` pixels left of it, moved by
// where the user dragged it (dx, dy).
ScatterPlace scatterLabelPlace(int x, int y, int lift, int shift, int width, int height, int dx, int dy);

} // namespace graphs
