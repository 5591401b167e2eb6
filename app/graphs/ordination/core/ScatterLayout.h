// The layout of the two-dimensional ordination graph's surface, worked out
// without any window: data extents, the minimum range, one-axis jitter,
// group centroids, ticks and tick texts, margins, the two scales (equal
// units on both axes unless "Min to max" scaling is chosen), the surface's
// place in the window, the place of the title, the axis titles and the group
// legend, and the pixels of every point. Text is measured through a callback
// so that the window's fonts decide the margins.
//
// Pixel mapping: a point with plotted scores (x, y) lands on pixel
//   px = round(hScale * x) - hOffset,  py = height + vOffset - round(vScale * y),
// rounding halves to even (the layout uses single precision throughout, as
// the graph files hold it).
#pragma once

#include "graphs/common/core/TGraphOptions.h"
#include "base/core/TGraphRec.h"
#include "graphs/ordination/core/ScatterOverlay.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

// Axis scaling choices of the toolbar.
enum AxisScalingKind { ScalingRaw = 0, ScalingProportionOfMax = 1, ScalingMinToMax = 2 };

struct TextExtent {
    int width = 0;
    int height = 0;
};

// The three columns the species list can be drawn as.
enum SpeciesAs { SpeciesAsPoints = 0, SpeciesAsLines = 1, SpeciesAsBoth = 2 };

struct ScatterLayoutInput {
    // Point lists (rows, columns); null when the list does not exist.
    std::array<std::vector<TGraphRec>*, 2> lists{};
    // Whether each list's labels exist (created only for at most 600 points).
    std::array<bool, 2> labelsExist{};
    // Width and height of the label of point `index` of list `list`.
    std::function<TextExtent(int list, int index)> labelExtent;
    // Measures a text in one of the 13 graph fonts.
    std::function<TextExtent(int font, const std::string& text)> measure;

    const TGraphOptions* options = nullptr;
    int axisScaling = ScalingProportionOfMax;
    int axisX = 0, axisY = 1;          // plotted axes, 0-based
    int axisMode = 0;                  // 0 two axes, 1 one axis horizontal, 2 vertical, 3 against rank
    std::array<float, 3> axisCentre{}; // the centre of each axis
    // "Tick Marks Every X Units" of the horizontal and the vertical axis;
    // empty where the axis keeps automatic ticks.
    std::array<std::string, 2> customTickInterval;
    char decimalSeparator = '.'; // of the user's locale: tick texts are read by people
    bool oneAxisJittered = false;
    std::function<float()> uniformRandom; // [0, 1) for the jitter
    int speciesAs = SpeciesAsPoints;
    bool quantitativeOverlay = false;

    // Groups: category of each row (null without an active grouping
    // variable) and the hidden categories.
    const std::vector<std::int32_t>* groupCodes = nullptr;
    std::function<bool(int category)> categoryHidden;
    std::vector<std::string> categoryNames; // of the active grouping variable
    // Legend position of each category: entry p shows category order[p].
    std::array<std::int32_t, 32> categoryOrder = TGraphOptions::identityOrder();
    std::string groupVariableName;

    std::string graphTitle;
    std::string axisTitleX, axisTitleY;

    int clientWidth = 0, clientHeight = 0, toolBarHeight = 30;

    // The overlays shown, asked in this order.
    std::vector<ScatterOverlay*> overlays;
};

// A movable item's computed box, relative to the window.
struct ItemPlace {
    int left = 0, top = 0, width = 0, height = 0;
    bool shown = false;
};

// A box of surface pixels; the right and bottom edges are exclusive.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct GroupCentroidPlace {
    float x = 0, y = 0;
    std::int32_t count = 0;
};

struct ScatterLayoutResult {
    bool ok = false; // false: nothing was plotted or labelled
    bool rowsTaken = false, columnsTaken = false;
    std::array<bool, 2> labelled{};

    float minX = 0, minY = 0, maxX = 0, maxY = 0, rangeX = 0, rangeY = 0;
    float hScale = 0, vScale = 0;
    int hOffset = 0, vOffset = 0;
    int left = 0, top = 0, width = 0, height = 0; // the surface, relative to the window
    int graphWidth = 0, graphHeight = 0;          // surface with legends and strips

    int titleHeight = 0, contourLegendHeight = 0, bottomBand = 0, leftBand = 0;
    OverlayBands overlayBands; // the room all overlays took together
    int outerTick = 0, innerTick = 0;
    int symbolReserve = 0;
    int horizontalReserve = 0, verticalReserve = 0;
    int leftOverhang = 0, rightOverhang = 0, bottomOverhang = 0, tallestLabel = 0;
    int leftTickMargin = 0, bottomTickMargin = 0;

    std::array<std::string, 4> tickTexts; // min X, min Y, max X, max Y
    std::array<int, 4> tickTextWidths{};
    std::array<int, 2> tickTextHeights{}; // min Y, max Y
    std::array<int, 2> tickCount{8, 8};
    std::array<float, 2> tickInterval{};
    std::array<int, 2> tickDecimals{};
    std::array<bool, 2> ticksComputed{};
    // Why a typed increment was replaced by the automatic one ("Too many
    // intervals" for more than 200 ticks); empty where it was taken.
    std::array<std::string, 2> incrementRefusal{};
    // Every labelStep-th tick carries its text (from the minimum): 2 with
    // "Label Every Other Tick", more where neighbouring texts would touch.
    std::array<int, 2> labelStep{1, 1};
    std::array<float, 2> tickSpacing{};
    int pixelOfMinX = 0, pixelOfMinY = 0;
    int centrePixelX = 0, centrePixelY = 0;
    // Texts of the ticks after the first, per axis (k = 1..count).
    std::array<std::vector<std::string>, 2> tickValueTexts;
    std::array<std::vector<int>, 2> tickValueWidths;

    ItemPlace title, axisTitleX, axisTitleY;
    int verticalTitleTextLength = 0;

    // Group legend: box, entries' label boxes (one per category; hidden
    // categories not shown), title box.
    ItemPlace legend, legendTitle;
    std::vector<ItemPlace> legendEntries;
    int legendFrame = 0, legendSymbolSize = 0, legendLineHeight = 0, legendIndent = 0;
    // The legend an overlay asked to stack with the group legend, placed
    // under it or beside it (or where the group legend would stand).
    ItemPlace stackedLegend;
    bool stackedBelow = false;

    std::array<GroupCentroidPlace, 32> centroids{};
    int centroidCount = 0;

    int px(float x) const;
    int py(float y) const;
    // The surface inside the plot frame drawn with lines `frameWeight`
    // wide: below the title and the contour legend, right of the left band
    // and above the bottom band (without the output shift).
    PixelBox insideFrame(int frameWeight) const;
};

// Moves a `width` x `height` box whose corner is (`left`, `top`) the least
// distance that puts it whole inside `box`; a box too large for it keeps
// its left or top edge on the box's.
void moveInside(const PixelBox& box, int width, int height, int& left, int& top);

// Moves a `width` x `height` box at (`left`, `top`), already inside
// `box`, off every box of `taken` it would cover: of the places just above,
// below, left or right of a taken box that lie whole inside `box` and
// cover none of `taken`, the nearest to where it stood. A box that covers
// nothing, or has no such place, stays.
void moveClear(const std::vector<PixelBox>& taken, const PixelBox& box, int width, int height, int& left,
               int& top);

// The whole layout. The label offsets of the points (TGraphRec's
// LabelLeftOffset and LabelDownOffset) are written; in one-axis jitter the
// plotted coordinate of the other axis is replaced.
ScatterLayoutResult layoutScatterPlot(const ScatterLayoutInput& in);

// True when tick k (0 = the minimum) carries a text: every tick, except
// that with "Label Every Other Tick" and 5 or more ticks only even ones.
bool tickLabelled(int k, int tickCount, bool everyOther);

// Round to nearest, halves to even.
int roundEven(double v);

} // namespace graphs
