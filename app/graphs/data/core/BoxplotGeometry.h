// The box plot's geometry for one paint area: the value axis and its ticks,
// the plot rectangle inside the frame, the box widths and centres, the
// outlier symbol and jitter sizes, and the legend's place. Text sizes come
// from the caller, measured in the fonts of the device being painted.
#pragma once

#include "graphs/data/core/BoxplotLayout.h"

#include <functional>
#include <string>
#include <vector>

namespace graphs {

struct TBoxplotOptions;

// A pixel rectangle: `right()` and `bottom()` are its last column and row.
struct BoxplotRect {
    int x = 0, y = 0, w = 0, h = 0;
    int left() const { return x; }
    int top() const { return y; }
    int width() const { return w; }
    int height() const { return h; }
    int right() const { return x + w - 1; }
    int bottom() const { return y + h - 1; }
    bool isEmpty() const { return w <= 0 || h <= 0; }
};

// A group's label under the plot, centred under its group of boxes. Where
// neighbouring labels would run together every other one stands in a
// second row (`row` 1), and a label still wider than the room between its
// neighbours in its row is shortened, ending in an ellipsis.
struct BoxplotGroupLabel {
    std::size_t box = 0; // the box that carries it, the last of its group
    int x = 0;           // its centre
    int row = 0;
    std::string text; // as shown, in the file encoding
};

struct BoxplotGeometry {
    bool valid = false;
    int graphWidth = 0, graphHeight = 0; // size of the whole graph
    BoxplotRect plot;                    // the value area (inside the frame)
    float axisMinimum = 0, axisMaximum = 0;
    double scale = 0; // pixels per value unit
    std::vector<float> ticks;
    std::vector<std::string> tickTexts;
    // Every labelStep-th tick carries its text: 2 with "Label Every Other
    // Tick" and 5 or more intervals, more where neighbouring texts would
    // touch.
    int labelStep = 1;
    BoxWidthFit fit;
    std::vector<int> centres;
    int symbolSize = 0;
    int jitterX = 0, jitterY = 0;
    BoxplotRect legend; // empty when no legend is shown
    // Whether the legend still stands where the user dragged it.
    bool legendMoved = false;
    int titleTop = 0, groupLabelTop = 0;
    std::vector<BoxplotGroupLabel> groupLabels;
    int groupLabelRows = 0;

    // The pixel row of value v.
    int yOf(double v) const;
};

// What the layout reads besides the options.
struct BoxplotLayoutInput {
    const std::vector<TBoxPlotValuesRec>* boxes = nullptr;
    int groupBoundaries = 0;
    float axisMinimum = 0, axisMaximum = 0;
    // A range the user set, with its tick interval (0: computed) and decimals.
    bool userRange = false;
    float userTickInterval = 0;
    int userTickDecimals = 0;
    bool xJitter = false, yJitter = false;
    bool grouped = false;
    bool legendShown = false;
    // A legend the user dragged stays while it lies left of its own place
    // and within the graph's height.
    bool legendMoved = false;
    int legendLeft = 0, legendTop = 0;
};

// Text sizes in the fonts of the device.
struct BoxplotTextSizes {
    int titleHeight = 0, axisTitleHeight = 0, tickHeight = 0, legendHeight = 0;
    std::function<int(const std::string&)> tickWidth;
    // A group label's width in the tick labels' font (file encoding).
    std::function<int(const std::string&)> groupLabelWidth;
    // The legend's title and its widest shown label, and its shown rows.
    int legendTitleWidth = 0, legendLabelWidth = 0, legendRows = 0;
};

// Lays the box plot out in a width x height area; not valid when the plot
// would be smaller than 4 pixels either way.
BoxplotGeometry LayOutBoxplot(const TBoxplotOptions& o, const BoxplotLayoutInput& in,
                              const BoxplotTextSizes& text, int width, int height);

} // namespace graphs
