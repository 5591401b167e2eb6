/*
 * Turns points, options and window size into the pixel layout of a scatterplot. The steps depend
 * on each other: the data range is found, widened by jitter and rounded out by the ticks; the
 * texts are then measured to give the margins and the legend; what remains of the window sets the
 * scales, and the scales place the rest. Text sizes, random numbers and hidden categories come
 * through optional callbacks. The pixel functions give positions inside the graph's box, so the
 * hit tests add the box's left and top before comparing with a mouse position.
 */
#include "graphs/plots/core/ScatterplotLayout.h"

#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/TickIntervals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace graphs {

namespace {

constexpr int kCenteredXY = 2;

// Without a callback each text measures 0 by 0, and the layout still runs.
ScatterTextSize measured(const ScatterplotLayoutInput& in, int font, const std::string& text) {
    return in.measure ? in.measure(font, text) : ScatterTextSize{};
}

// Ticks of one axis: the user's interval when one is stored with a user
// range, else the table's choice (which rounds the ends out to whole
// intervals). Without tick labels the axis keeps 8 plain intervals.
void axisTicks(const ScatterplotLayoutInput& in, int axis, float& minimum, float& maximum, float& range,
               ScatterplotLayoutResult& r) {
    const TScatterplotOptions& o = *in.options;
    const auto a = static_cast<std::size_t>(axis);
    r.tickCount[a] = 8;
    r.decimals[a] = 0;
    r.tickInterval[a] = range / 8;
    if (!o.TickMarks || !o.TickLabels)
        return;
    if (in.userRange && in.userInterval[a] > 0) {
        r.tickInterval[a] = in.userInterval[a];
        // Cut to whole intervals, so a range of 10 with interval 3 gives 3. At least 1, because
        // the tick step is later found by dividing by this count.
        r.tickCount[a] = std::max(1, static_cast<int>(range / in.userInterval[a]));
        r.decimals[a] = in.userDecimals[a];
        // Every tick is labelled with a user interval.
        r.everyTickLabelled[a] = true;
        return;
    }
    // Held in locals, so that when the table finds no interval the 8 plain ones set above stay.
    float interval = 0;
    int count = 8, decimals = 0;
    r.everyTickLabelled[a] =
        CalcTickIntervals(minimum, maximum, range, interval, count, decimals, std::string(), 1);
    if (r.everyTickLabelled[a]) {
        r.tickInterval[a] = interval;
        r.tickCount[a] = std::max(1, count);
        r.decimals[a] = decimals;
    }
}

} // namespace

// Relies on the default rounding mode of nearbyint, in which 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

int ScatterplotLayoutResult::px(float v) const {
    return roundHalfEven(static_cast<double>(xScale) * v) - xOffset;
}

int ScatterplotLayoutResult::py(float v) const {
    // Pixel rows grow downwards, so a larger value is subtracted from the box's height.
    return height + yOffset - roundHalfEven(static_cast<double>(yScale) * v);
}

ScatterplotLayoutResult layoutScatterplot(const ScatterplotLayoutInput& in) {
    ScatterplotLayoutResult r;
    const TScatterplotOptions& o = *in.options;
    const ScatterPoints& pts = *in.points;
    const std::size_t n = pts.size();
    const auto xs = static_cast<std::size_t>(in.xSlot), ys = static_cast<std::size_t>(in.ySlot);
    const std::vector<float>& fx = pts.values[xs];
    const std::vector<float>& fy = pts.values[ys];
    const bool labels = in.labelsInEffect, points = o.PlotPointsRow;
    // Group codes count only when there is one for each point; otherwise the plot is laid out
    // ungrouped.
    const bool grouped = in.groupCodes && in.groupCodes->size() == n;
    // Centroids, their labels and hulls need groups, so without groups they do not save the plot
    // from being empty.
    if (!labels && !points && !(grouped && (o.GroupCentroids || o.GroupCentroidLabels || in.hullsOn))) {
        r.message = "Nothing to plot. Check Graph Options Label Points and/or Plot Points and/or Plot Lines.";
        return r;
    }

    // Range pass over the file values of the points in range.
    float xmin = std::numeric_limits<float>::max(), xmax = -std::numeric_limits<float>::max();
    float ymin = xmin, ymax = xmax;
    r.inRange.assign(n, 1);
    r.labelShift.assign(n, 0);
    // The mean is taken over all points, including those the user's range leaves out.
    const double xMean = pts.mean[xs];
    std::size_t counted = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = fx[i], y = fy[i];
        // A point outside on either axis is dropped entirely, so it widens neither axis and its
        // label takes no room.
        if (in.userRange && (x < in.plotRange[xs].minimum || x > in.plotRange[xs].maximum ||
                             y < in.plotRange[ys].minimum || y > in.plotRange[ys].maximum)) {
            r.inRange[i] = 0;
            continue;
        }
        ++counted;
        const ScatterTextSize label = labels && in.labelSize ? in.labelSize(i) : ScatterTextSize{};
        if (labels)
            r.labelHeight = std::max(r.labelHeight, label.height);
        // The labels that stick out are those of the points at the final
        // extremes: a point that was the rightmost only for a while needs
        // no room at the right end.
        if (x > xmax)
            r.labelWidthRight = labels ? label.width : 0;
        else if (x == xmax && labels)
            r.labelWidthRight = std::max(r.labelWidthRight, label.width);
        // Updated only now, because the tests above compare x with the maximum of the points
        // before it.
        xmax = std::max(xmax, x);
        // A label left of the mean goes to the left of its point, so it is shifted by its own
        // width and may need room at the left end instead of the right.
        if (labels && o.QuadrantLabeling && x < xMean) {
            r.labelShift[i] = label.width;
            if (x < xmin)
                r.labelWidthLeft = label.width;
            else if (x == xmin)
                r.labelWidthLeft = std::max(r.labelWidthLeft, label.width);
        } else if (x < xmin) {
            // A new leftmost point whose label goes to the right cancels the room an earlier one
            // asked for.
            r.labelWidthLeft = 0;
        }
        xmin = std::min(xmin, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    // A single point spans no range. Fewer than two points end here without a user range too.
    if (counted < 2) {
        r.message = "Nothing to plot. User-defined graph range excludes values.";
        return r;
    }
    // The points kept lie inside the user's range, so this makes the axes span all of it: points
    // from 3 to 7 in a range of 0 to 10 give 0 to 10.
    if (in.userRange) {
        xmin = std::min(xmin, in.plotRange[xs].minimum);
        xmax = std::max(xmax, in.plotRange[xs].maximum);
        ymin = std::min(ymin, in.plotRange[ys].minimum);
        ymax = std::max(ymax, in.plotRange[ys].maximum);
    }
    // Equal values would give a range of 0, hence a scale of 0 and no plot.
    float xrange = widenSmallRange(xmin, xmax), yrange = widenSmallRange(ymin, ymax);

    // Jitter: a share of the axis range, drawn anew at every layout.
    r.plotted[xs] = fx;
    // Jitter changes only these copies; the centroids below use the file values.
    r.plotted[ys] = fy;
    const auto jitter = [&](bool on, std::size_t slot, int percent, float range, float otherRange, float& lo,
                            float& hi) {
        if (!on)
            return;
        // The full width of the spread: 5 percent of a range of 200 is 10, so a point moves by at
        // most 5 either way.
        float amount = static_cast<float>(percent) * range / 100.0f;
        if (amount == 0)
            amount = static_cast<float>(percent) * otherRange / 100.0f;
        // The axis grows by the largest possible shift at each end, so no point leaves it. A
        // user's range stays fixed, and points pushed out of it are dropped below.
        if (!in.userRange) {
            lo -= amount / 2;
            hi += amount / 2;
        }
        std::vector<float>& p = r.plotted[slot];
        for (std::size_t i = 0; i < n; ++i) {
            // Without a random source the middle value 0.5 gives no shift.
            const float u = in.uniform ? in.uniform() : 0.5f;
            p[i] += (u - 0.5f) * amount;
            if (in.userRange && (p[i] < in.plotRange[slot].minimum || p[i] > in.plotRange[slot].maximum))
                r.inRange[i] = 0;
        }
    };
    // Both calls get the ranges from before any jitter; xrange and yrange are renewed only
    // afterwards, so the order of the axes does not affect the amounts.
    jitter(in.xJitter, xs, o.XJitteringPercent, xrange, yrange, xmin, xmax);
    jitter(in.yJitter, ys, o.YJitteringPercent, yrange, xrange, ymin, ymax);
    if (in.xJitter)
        xrange = xmax - xmin;
    if (in.yJitter)
        yrange = ymax - ymin;

    // Centroids of the categories, over all their points.
    if (grouped && (o.GroupCentroids || o.GroupCentroidLabels)) {
        r.centroids.assign(in.categoryNames.size(), {});
        std::vector<double> sx(r.centroids.size(), 0), sy(r.centroids.size(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            // The cast turns a negative code into a huge number, so the one test below skips it as
            // well as codes past the last category.
            const auto c = static_cast<std::size_t>((*in.groupCodes)[i]);
            if (c >= r.centroids.size())
                continue;
            sx[c] += fx[i];
            sy[c] += fy[i];
            ++r.centroids[c].count;
        }
        for (std::size_t c = 0; c < r.centroids.size(); ++c) {
            ScatterCentroid& k = r.centroids[c];
            if (k.count > 0) {
                k.x = static_cast<float>(sx[c] / k.count);
                k.y = static_cast<float>(sy[c] / k.count);
            }
            // A centroid is tested by its own position. It can lie inside the range although some
            // of its points do not, and a category without points is not shown.
            k.inRange = k.count > 0 && (!in.userRange ||
                                        (k.x >= in.plotRange[xs].minimum && k.x <= in.plotRange[xs].maximum &&
                                         k.y >= in.plotRange[ys].minimum && k.y <= in.plotRange[ys].maximum));
        }
    }

    // Has to follow the jitter and precede the margins and scales, since it may move the ends of
    // the axes outwards.
    axisTicks(in, 0, xmin, xmax, xrange, r);
    axisTicks(in, 1, ymin, ymax, yrange, r);
    r.xMinimum = xmin;
    r.xMaximum = xmax;
    r.yMinimum = ymin;
    r.yMaximum = ymax;
    r.xRange = xrange;
    r.yRange = yrange;

    // Room around the plot.
    const bool centered = o.FrameType == kCenteredXY;
    const int wf = o.WeightFrame;
    int availW = in.clientWidth - 12;
    const int availH = in.clientHeight - in.toolBarHeight - 12;
    r.rightPad = r.labelWidthRight + r.labelWidthLeft + 2 * wf;
    r.topPad = 2 * wf + r.labelHeight;
    // The remainder by 32 serves as half the symbol's size in pixels; the legend below allows
    // twice that for a symbol.
    const int rowSize = o.SymbolsRow % 32;
    r.symbolPad = points ? rowSize : 0;
    if (o.GroupCentroids)
        r.symbolPad = std::max(r.symbolPad, o.GroupCentroidsSymbol % 32);
    if (r.symbolPad > 0) {
        if (points && !labels)
            r.rightPad += 2 * r.symbolPad + 2;
        else
            r.rightPad += r.symbolPad + 1;
        r.topPad += 2 * r.symbolPad + 2;
    }
    // Type 0 draws ticks inwards, 1 outwards and 2 both ways, 4 pixels each. A centred frame
    // reserves no room for them.
    if (o.TickMarks && !centered) {
        r.innerTick = o.TickType == 0 || o.TickType == 2 ? 4 : 0;
        r.outerTick = o.TickType == 1 || o.TickType == 2 ? 4 : 0;
    }
    int bottomLabelSpace = 0, leftLabelSpace = 0;
    const bool tickLabels = o.TickMarks && o.TickLabels;
    if (tickLabels) {
        // The order is x minimum, y minimum, x maximum, y maximum; the indexes into sizes below
        // rely on it.
        r.endTexts = {TickLabelText(r.everyTickLabelled[0], r.decimals[0], xmin),
                      TickLabelText(r.everyTickLabelled[1], r.decimals[1], ymin),
                      TickLabelText(r.everyTickLabelled[0], r.decimals[0], xmax),
                      TickLabelText(r.everyTickLabelled[1], r.decimals[1], ymax)};
        std::array<ScatterTextSize, 4> sizes;
        for (std::size_t k = 0; k < 4; ++k)
            sizes[k] = measured(in, ScatterFontTickLabels, r.endTexts[k]);
        if (!centered) {
            bottomLabelSpace = sizes[0].height + 12;
            leftLabelSpace = std::max(sizes[1].width, sizes[3].width);
        }
        for (int a = 0; a < 2; ++a) {
            const auto k = static_cast<std::size_t>(a);
            if (!r.everyTickLabelled[k])
                continue;
            const float lo = a == 0 ? xmin : ymin;
            // One more text than intervals: from 0 with interval 2 and 5 intervals come 0, 2, 4,
            // 6, 8 and 10.
            for (int t = 0; t <= r.tickCount[k]; ++t) {
                // Multiplying from the start keeps rounding errors from piling up, as repeated
                // adding would.
                const std::string text =
                    TickLabelText(true, r.decimals[k], lo + static_cast<float>(t) * r.tickInterval[k]);
                r.tickTexts[k].push_back(text);
                // A text between the ends can be the widest, so the y axis measures them all. The
                // x axis needs only a height, taken from its first text.
                if (a == 1 && !centered)
                    leftLabelSpace =
                        std::max(leftLabelSpace, measured(in, ScatterFontTickLabels, text).width);
            }
        }
        if (!centered)
            leftLabelSpace += 12;
        // The last x text is centred on the axis end, so half of it sticks out. Only what exceeds
        // the room already there is added: a width of 60 with 20 pixels free adds 10.
        const int beyondRight = r.symbolPad + r.labelWidthRight + wf + 6;
        if (sizes[2].width / 2 > beyondRight)
            r.rightPad += sizes[2].width / 2 - beyondRight;
        const int beyondTop = r.symbolPad + r.labelHeight + wf + 6;
        if (sizes[3].height / 2 > beyondTop)
            r.topPad += sizes[3].height / 2 - beyondTop;
    }
    const ScatterTextSize xTitle = measured(in, ScatterFontAxisTitles, in.axisTitleX);
    const ScatterTextSize yTitle = measured(in, ScatterFontAxisTitles, in.axisTitleY);
    // The extra 6 pixels stand in for the gap that tick texts would bring: a title 14 high takes
    // 20 with them and 26 without.
    if (o.AxisTitles && !centered) {
        r.leftMargin = yTitle.height + 6 + (leftLabelSpace == 0 ? 6 : 0);
        r.bottomMargin = xTitle.height + 6 + (bottomLabelSpace == 0 ? 6 : 0);
    }
    const ScatterTextSize title = measured(in, ScatterFontGraphTitle, in.title);
    r.topMargin = o.GraphTitle ? title.height + 12 : 0;
    r.leftMargin += leftLabelSpace;
    r.bottomMargin += bottomLabelSpace;

    // Legend.
    r.legendShown = o.ShowLegend && (o.SymbolCode || o.ColorCode) && grouped && !in.categoryNames.empty();
    int legendSpace = 0;
    if (r.legendShown) {
        const int w = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
        const int s = rowSize;
        const ScatterTextSize lt = measured(in, ScatterFontLegendLabels, in.groupVariableName);
        // High enough for the text or the symbol, whichever is larger.
        r.legendRow = std::max(lt.height, 2 * s + 8);
        int heightSum = lt.height + 6, widest = 0;
        for (std::size_t c = 0; c < in.categoryNames.size(); ++c) {
            // A hidden category takes no row and does not widen the box.
            if (in.categoryHidden && in.categoryHidden(static_cast<int>(c)))
                continue;
            heightSum += r.legendRow;
            widest = std::max(widest, measured(in, ScatterFontLegendLabels, in.categoryNames[c]).width);
        }
        const int textW = widest + 3, symbolColumn = 2 * s + 2;
        // The box fits the wider of the heading and the rows. With s = 4, a widest name of 50 and
        // a frame of 1, the symbol column is 10 and the text 53, so a heading of 40 gives 1 + 10 +
        // 53 + 18 = 82, and one of 100 gives 100 + 1 + 12 = 113.
        r.legend.width =
            symbolColumn + textW + 6 < lt.width ? lt.width + w + 12 : w + symbolColumn + textW + 18;
        r.legend.height = 2 * w + heightSum + 12;
        r.legendFrame = w;
        // The rows are centred in the box as a block. In a box 82 wide, (82 - 10 - 53) / 2 + 4 + 1
        // is 9 + 5 = 14.
        r.legendSymbolCentre = (r.legend.width - symbolColumn - textW) / 2 + s + 1;
        legendSpace = r.legend.width + 12;
        // The legend stands beside the plot, so the plot gives up that width before the scale is
        // set.
        availW -= legendSpace;
    }

    // Scales, offsets and the graph's box.
    const int ticks = r.outerTick + r.innerTick;
    // In a small window this can be zero or negative, which makes the scale so too and leaves ok
    // false.
    const int plotW = availW - r.rightPad - r.leftMargin - ticks - 12;
    const int plotH = availH - (r.topPad + r.bottomMargin + r.topMargin + ticks + 12);
    r.xScale = xrange > 0 ? static_cast<float>(plotW) / xrange : 0;
    r.yScale = yrange > 0 ? static_cast<float>(plotH) / yrange : 0;
    // Chosen so that px(xmin) equals the sum of the room on the left. With a left margin of 30,
    // symbols of 4, a frame of 1 and no ticks or left labels, the minimum falls on pixel 30 + 4 +
    // 1 + 6 = 41.
    r.xOffset = roundHalfEven(static_cast<double>(xmin) * r.xScale) - ticks - r.leftMargin - r.symbolPad -
                wf - r.labelWidthLeft - 6;
    // Likewise py(ymin) lies above the box's bottom edge by the room reserved below.
    r.yOffset =
        roundHalfEven(static_cast<double>(ymin) * r.yScale) - ticks - r.bottomMargin - r.symbolPad - wf - 6;
    r.width = roundHalfEven(static_cast<double>(xrange) * r.xScale) + r.rightPad + ticks + r.leftMargin + 12;
    r.height = roundHalfEven(static_cast<double>(yrange) * r.yScale) + r.topPad + r.topMargin + ticks +
               r.bottomMargin + 12;
    r.graphWidth = r.width + legendSpace;
    r.graphHeight = r.height;
    // The plot and its legend are centred in the window as one block.
    r.left = (in.clientWidth - r.graphWidth) / 2;
    r.top = in.toolBarHeight + 6;

    // Tick geometry.
    r.tickStep = {xrange * r.xScale / static_cast<float>(r.tickCount[0]),
                  yrange * r.yScale / static_cast<float>(r.tickCount[1])};
    for (std::size_t a = 0; a < 2; ++a) {
        if (!tickLabels || !r.everyTickLabelled[a] || r.tickTexts[a].empty())
            continue;
        std::vector<int> extents;
        for (const std::string& text : r.tickTexts[a]) {
            const ScatterTextSize size = measured(in, ScatterFontTickLabels, text);
            // Neighbours on the x axis touch by their widths, those on the y axis by their
            // heights.
            extents.push_back(a == 0 ? size.width : size.height);
        }
        r.labelStep[a] = TickLabelStep(extents, static_cast<double>(r.tickStep[a]), o.LabelEveryOtherTick);
    }
    // px and py read the scales, the offsets and the height, so they cannot be used before this
    // point.
    r.xAxisStart = r.px(xmin);
    r.yAxisStart = r.py(ymin);
    r.xMeanPixel = r.px(static_cast<float>(pts.mean[xs]));
    r.yMeanPixel = r.py(static_cast<float>(pts.mean[ys]));

    // Places of the legend and the titles, relative to the client area.
    if (r.legendShown) {
        r.legend.left = r.left + r.width + 6;
        r.legend.top = r.top + r.topMargin;
    }
    // Centred over the part right of the left margin, not over the whole box. With left 50, margin
    // 40, outer tick 4, width 540 and a title of 100, it starts at 94 + 200 = 294.
    r.title = {r.left + r.leftMargin + r.outerTick + (r.width - r.leftMargin - title.width) / 2,
               in.toolBarHeight + 12, title.width, title.height};
    // The vertical title is turned: as wide as its text is high.
    r.yTitle.width = yTitle.height;
    r.yTitle.height = yTitle.width + 3;
    r.xTitle.width = xTitle.width;
    r.xTitle.height = xTitle.height;
    // The titles of a centred frame sit beside the crossing axes: x above the right end of its
    // axis, y to the right of the top of its axis.
    if (centered) {
        r.xTitle.left = r.left + r.width - xTitle.width;
        r.xTitle.top = r.top + r.yMeanPixel - wf - 6 - xTitle.height;
        r.yTitle.left = r.left + r.xMeanPixel + wf + 6;
        r.yTitle.top = r.top + r.topMargin;
    } else {
        r.xTitle.left = r.left + (r.width - r.leftMargin - xTitle.width - 4) / 2 + r.leftMargin + 4;
        r.xTitle.top = r.top + r.height - 6 - xTitle.height;
        r.yTitle.left = r.left + 6;
        r.yTitle.top = r.top + r.topMargin + (r.height - r.topMargin - r.bottomMargin - r.yTitle.height) / 2;
    }
    // A window too small for any plot area draws nothing, without a message.
    r.ok = r.xScale > 0 && r.yScale > 0;
    return r;
}

// Finds the points drawn within a square around a pixel, in ascending order. It uses the jittered
// positions, so a hit matches what is seen. Pass only a layout with ok set, since the plotted
// values are filled in after the early returns.
std::vector<std::size_t> scatterPointsNear(const ScatterplotLayoutResult& layout, int xSlot, int ySlot, int x,
                                           int y, int reach, const std::function<bool(std::size_t)>& skip) {
    std::vector<std::size_t> near;
    const std::vector<float>& across = layout.plotted[static_cast<std::size_t>(xSlot)];
    const std::vector<float>& up = layout.plotted[static_cast<std::size_t>(ySlot)];
    for (std::size_t i = 0; i < layout.inRange.size(); ++i) {
        if (!layout.inRange[i] || (skip && skip(i)))
            continue;
        const int dx = layout.left + layout.px(across[i]) - x;
        const int dy = layout.top + layout.py(up[i]) - y;
        // Each direction is tested alone, so with a reach of 3 a point 3 across and 3 up still
        // counts.
        if (std::abs(dx) <= reach && std::abs(dy) <= reach)
            near.push_back(i);
    }
    return near;
}

std::vector<std::size_t> scatterCentroidsNear(const ScatterplotLayoutResult& layout, int x, int y,
                                              int reach) {
    std::vector<std::size_t> near;
    for (std::size_t k = 0; k < layout.centroids.size(); ++k) {
        const ScatterCentroid& c = layout.centroids[k];
        // The range flag also keeps out categories without points, whose position was not
        // computed.
        if (c.inRange && std::abs(layout.left + layout.px(c.x) - x) <= reach &&
            std::abs(layout.top + layout.py(c.y) - y) <= reach)
            near.push_back(k);
    }
    return near;
}

// Follows the same rule as the layout's own shifts: a value equal to the mean counts as right of
// it and is not shifted.
int scatterLabelShift(bool quadrantLabeling, float value, float mean, int width) {
    return quadrantLabeling && value < mean ? width : 0;
}

// The label's bottom edge lies lift pixels above y, and dx and dy move the finished box. For x
// 100, y 80, lift 5, shift 40, height 12 and no move, the corner is at 60, 63.
ScatterPlace scatterLabelPlace(int x, int y, int lift, int shift, int width, int height, int dx, int dy) {
    return {x - shift + dx, y - lift - height + dy, width, height};
}

} // namespace graphs
