#include "graphs/data/core/BoxplotGeometry.h"

#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TickIntervals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace graphs {

namespace {

int boxRound(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The ticks of the value axis; a computed tick interval may widen the axis
// to round values unless the user set the range.
void layOutTicks(const TBoxplotOptions& o, const BoxplotLayoutInput& in, BoxplotGeometry& l) {
    float range = l.axisMaximum - l.axisMinimum;
    float interval = 0;
    int count = 8, decimals = 0;
    bool computed = false;
    if (o.TickMarks && o.TickLabels) {
        if (in.userRange && in.userTickInterval > 0) {
            interval = in.userTickInterval;
            count = static_cast<int>(range / interval);
            decimals = in.userTickDecimals;
            computed = true;
        } else if (range > 0) {
            float mn = l.axisMinimum, mx = l.axisMaximum;
            computed = CalcTickIntervals(mn, mx, range, interval, count, decimals, std::string(), 0);
            if (computed && !in.userRange) {
                l.axisMinimum = mn;
                l.axisMaximum = mx;
            }
        }
    }
    if (computed && interval > 0) {
        for (int k = 0; k <= count; ++k)
            l.ticks.push_back(l.axisMinimum + static_cast<float>(k) * interval);
        for (float t : l.ticks)
            l.tickTexts.push_back(TickLabelText(true, decimals, t));
    } else {
        l.ticks = {l.axisMinimum, l.axisMaximum};
        l.tickTexts = {TickLabelText(false, 0, l.axisMinimum), TickLabelText(false, 0, l.axisMaximum)};
    }
}

// The smallest room between labels in a row.
constexpr int kGroupLabelGap = 6;

// `text` cut at the end, with an ellipsis, to at most `width` pixels;
// empty when not even one letter fits.
std::string shortened(const std::string& text, int width,
                      const std::function<int(const std::string&)>& measure) {
    if (measure(text) <= width)
        return text;
    static const std::string ellipsis = "\x85"; // "..." as one character
    for (std::size_t n = text.size(); n-- > 1;) {
        std::string cut = text.substr(0, n) + ellipsis;
        if (measure(cut) <= width)
            return cut;
    }
    return std::string();
}

// The group labels under `centres`: one row while no two run together, else
// every other label in a second row, each shortened to the room its row
// leaves it.
void layOutGroupLabels(const std::vector<TBoxPlotValuesRec>& boxes, const std::vector<int>& centres,
                       const BoxplotTextSizes& text, BoxplotGeometry& l) {
    std::size_t first = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0 && boxes[i].GroupCategory != boxes[i - 1].GroupCategory)
            first = i;
        if (boxes[i].HasGroupLabel)
            l.groupLabels.push_back(
                {i, first == i ? centres[i] : (centres[first] + centres[i]) / 2, 0, boxes[i].GroupName});
    }
    std::vector<BoxplotGroupLabel>& labels = l.groupLabels;
    if (labels.empty())
        return;
    const auto measure = text.groupLabelWidth
                             ? text.groupLabelWidth
                             : std::function<int(const std::string&)>(
                                   [](const std::string& t) { return static_cast<int>(t.size()); });
    std::vector<int> widths;
    for (const BoxplotGroupLabel& g : labels)
        widths.push_back(measure(g.text));
    // Centred labels k and j clear each other when half of each and the
    // gap fit between their centres.
    const auto clear = [&](std::size_t k, std::size_t j, int wk, int wj) {
        return (wk + 1) / 2 + (wj + 1) / 2 + kGroupLabelGap <= std::abs(labels[j].x - labels[k].x);
    };
    bool oneRow = true;
    for (std::size_t k = 1; k < labels.size() && oneRow; ++k)
        oneRow = clear(k - 1, k, widths[k - 1], widths[k]);
    l.groupLabelRows = oneRow ? 1 : 2;
    if (oneRow)
        return;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        labels[k].row = static_cast<int>(k % 2);
        // No wider than the distance to the nearer neighbour in its row less
        // the gap: two such labels, each half on the other's side, clear.
        int room = std::numeric_limits<int>::max();
        if (k >= 2)
            room = std::min(room, std::abs(labels[k].x - labels[k - 2].x) - kGroupLabelGap - 1);
        if (k + 2 < labels.size())
            room = std::min(room, std::abs(labels[k + 2].x - labels[k].x) - kGroupLabelGap - 1);
        if (widths[k] > room)
            labels[k].text = shortened(labels[k].text, std::max(room, 0), measure);
    }
}

} // namespace

int BoxplotGeometry::yOf(double v) const {
    return plot.top() + plot.height() - boxRound((v - axisMinimum) * scale);
}

BoxplotGeometry LayOutBoxplot(const TBoxplotOptions& o, const BoxplotLayoutInput& in,
                              const BoxplotTextSizes& text, int width, int height) {
    BoxplotGeometry l;
    l.legendMoved = in.legendMoved;
    l.axisMinimum = in.axisMinimum;
    l.axisMaximum = in.axisMaximum;
    layOutTicks(o, in, l);
    const float range = l.axisMaximum - l.axisMinimum;
    const int z = o.ShowOutliers ? o.SymbolsRow % 32 : 0;
    l.symbolSize = z;
    auto amplitude = [z](int percent) {
        int j = boxRound(z * 20 * percent * 0.01);
        return j == 0 ? boxRound(percent * 50 * 0.01) : j;
    };
    if (o.ShowOutliers) {
        if (in.xJitter)
            l.jitterX = amplitude(o.XJitteringPercent);
        if (in.yJitter)
            l.jitterY = amplitude(o.YJitteringPercent);
    }
    const int wf = o.WeightFrame;
    const int mx = 2 * wf + (z > 0 ? z + 1 : 0) + l.jitterX;
    const int my = 2 * wf + (z > 0 ? z + 1 : 0) + l.jitterY;
    const int tickLen = o.TickMarks && o.FrameType != 2 ? (o.TickType == 2 ? 8 : 4) : 0;
    int tickColumn = 0;
    if (o.TickMarks && o.TickLabels) {
        for (const std::string& t : l.tickTexts)
            tickColumn = std::max(tickColumn, text.tickWidth(t));
        tickColumn += 12;
    }
    const int groupRoom = in.grouped && o.TickMarks && o.TickLabels ? text.tickHeight + 12 : 0;
    const int leftTitle = o.AxisTitles && o.FrameType != 2 ? text.axisTitleHeight + 6 : 0;
    const int bottomTitle = o.AxisTitles && in.grouped && o.FrameType != 2 ? text.axisTitleHeight + 6 : 0;
    const int titleSpace = o.GraphTitle ? text.titleHeight + 12 : 0;
    // The legend column at the right.
    int legendWidth = 0, legendHeight = 0;
    if (in.legendShown) {
        const int fw = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
        const int symbolColumn = 2 * std::max(z, 4) + 2;
        const int rowHeight = std::max(text.legendHeight, 2 * std::max(z, 4) + 8);
        legendWidth =
            std::max(text.legendTitleWidth + fw + 12, fw + symbolColumn + text.legendLabelWidth + 3 + 18);
        legendHeight = 2 * fw + text.legendHeight + 6 + text.legendRows * rowHeight + 12;
    }
    const int left = 6 + leftTitle + tickColumn + tickLen + wf;
    const int right = 6 + (legendWidth ? legendWidth + 12 : 0);
    const int top = 6 + titleSpace + my;
    const int bottom = 6 + bottomTitle + groupRoom + tickLen + wf + my;
    l.plot = BoxplotRect{left + mx, top, width - left - right - 2 * mx, height - top - bottom};
    if (l.plot.width() < 4 || l.plot.height() < 4)
        return l;
    l.scale = range > 0 ? l.plot.height() / static_cast<double>(range) : 0;
    if (legendWidth) {
        l.legend = BoxplotRect{width - right + 12, top - my, legendWidth, legendHeight};
        if (in.legendMoved && in.legendLeft >= 0 && in.legendLeft <= l.legend.left() && in.legendTop >= 0 &&
            in.legendTop <= height - legendHeight) {
            l.legend.x = in.legendLeft;
            l.legend.y = in.legendTop;
        } else {
            l.legendMoved = false;
        }
    }
    // Boxes across the plot width.
    const std::vector<TBoxPlotValuesRec>& boxes = *in.boxes;
    int pairs = 0;
    for (std::size_t i = 1; i < boxes.size(); ++i)
        if (boxes[i].GroupCategory == boxes[i - 1].GroupCategory)
            ++pairs;
    l.fit = FitBoxWidths(l.plot.width(), static_cast<int>(boxes.size()), pairs, in.groupBoundaries,
                         o.BoxWidth, o.BoxSpacing, o.GroupSpacing, o.WeightBoxFrame);
    const double x0 = l.plot.left() + l.fit.LeftMargin + 6 + l.fit.BoxWidth / 2.0 + o.WeightBoxFrame / 2;
    l.centres = BoxCentres(boxes, l.fit, o.WeightBoxFrame, x0);
    if (groupRoom > 0) {
        layOutGroupLabels(boxes, l.centres, text, l);
        // A second row of labels takes its room from the plot.
        if (l.groupLabelRows > 1) {
            l.plot.h -= text.tickHeight;
            if (l.plot.height() < 4)
                return l;
            l.scale = range > 0 ? l.plot.height() / static_cast<double>(range) : 0;
        }
    }
    // Labelled ticks: every other one when asked, and fewer still where the
    // texts stacked along the axis would touch.
    if (l.ticks.size() > 1)
        l.labelStep = TickLabelStep(std::vector<int>(l.ticks.size(), text.tickHeight),
                                    (l.ticks[1] - l.ticks[0]) * l.scale, o.LabelEveryOtherTick);
    l.groupLabelTop = l.plot.bottom() + my + wf + tickLen + 6;
    l.titleTop = 6;
    l.graphWidth = width;
    l.graphHeight = height;
    l.valid = true;
    return l;
}

} // namespace graphs
