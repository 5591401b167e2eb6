/*
 * Turns the points and options of a distributions plot into pixel positions for a window of a
 * given size. LayOutDistributions first finds the data range and the tick intervals, then adds up
 * the margins that labels, titles, symbols and legend need, and gives the rest to the plot area.
 * The scales follow from that area, and only then can the centre point and the label steps be
 * worked out. The x and y methods map data values to pixels using the stored origin and scales, so
 * they mean nothing before the layout is complete. When there is nothing to plot, the result
 * carries a reason and the layout stops early.
 */
#include "graphs/plots/core/DistributionsGeometry.h"

#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TickIntervals.h"

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

int rnd(double v) {
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

int DistributionsGeometry::x(double v) const {
    // With plotLeft 50, xMin 0 and 4 pixels per unit, the value 10 lands at 90.
    return plotLeft + rnd((v - xMin) * xScale);
}

int DistributionsGeometry::y(double v) const {
    // Pixel rows count downwards, so larger values are subtracted from the bottom edge.
    return plotBottom - rnd((v - yMin) * yScale);
}

std::vector<std::pair<int, std::string>> DistributionsTickLabels(double minimum, double maximum,
                                                                 float interval, int count, bool each,
                                                                 int decimals, int step,
                                                                 char decimalSeparator) {
    std::vector<std::pair<int, std::string>> out;
    // Each entry pairs a tick number with its text, and tick 0 is labelled in both modes.
    out.emplace_back(0, TickLabelText(each, decimals, static_cast<float>(minimum), decimalSeparator));
    if (each) {
        // A step below 1 would keep the loop from advancing. With count 5 and step 2 the labelled
        // ticks are 0, 2 and 4, so the last tick can go without a label.
        step = std::max(1, step);
        for (int k = step; k <= count; k += step) {
            out.emplace_back(k, TickLabelText(true, decimals, static_cast<float>(minimum + k * interval),
                                              decimalSeparator));
        }
    } else {
        // When single ticks aren't labelled, only the two ends of the axis get a text.
        out.emplace_back(count,
                         TickLabelText(false, decimals, static_cast<float>(maximum), decimalSeparator));
    }
    return out;
}

DistributionsGeometry LayOutDistributions(const TDistributionsPlotOptions& o,
                                          const DistributionsLayoutInput& in,
                                          const DistributionsTextSizes& text, int width, int height) {
    DistributionsGeometry l;
    if (!o.DistributionsLabels && !o.DistributionsPoints && !o.DistributionsLines) {
        l.nothing = DistributionsNothing::NothingChosen;
        return l;
    }
    const int xs = in.xSlot, ys = in.ySlot;
    // The limits start reversed so that the first point in range replaces them. The test for two
    // points in range returns before unreplaced values could be used.
    float xmin = 3.4e38f, xmax = -3.4e38f, ymin = 3.4e38f, ymax = -3.4e38f;
    int nonMissing = 0, inRange = 0;
    if (in.points) {
        for (const TDistributionPoint& p : *in.points) {
            if (p.Missing)
                continue;
            // Counted before the range test, so that too few valid points and a range that shuts
            // them out give different reasons.
            ++nonMissing;
            const float x = p.Value[xs], y = p.Value[ys];
            // The limits are inclusive, and a point must lie inside on both axes to count.
            const bool inside = !in.userRange || (x >= in.minimum[xs] && x <= in.maximum[xs] &&
                                                  y >= in.minimum[ys] && y <= in.maximum[ys]);
            if (!inside)
                continue;
            ++inRange;
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    }
    if (nonMissing < 2) {
        l.nothing = DistributionsNothing::TooManyMissing;
        return l;
    }
    if (inRange < 2) {
        l.nothing = DistributionsNothing::RangeExcludes;
        return l;
    }
    // The points counted lie inside the user's limits, so this stretches the range to exactly
    // those limits: points from 2 to 7 in a range of 0 to 10 give 0 to 10.
    if (in.userRange) {
        xmin = std::min(xmin, in.minimum[xs]);
        xmax = std::max(xmax, in.maximum[xs]);
        ymin = std::min(ymin, in.minimum[ys]);
        ymax = std::max(ymax, in.maximum[ys]);
    }
    widenSmallRange(xmin, xmax);
    widenSmallRange(ymin, ymax);
    // Taken after the widening, because the intervals and scales are based on these differences.
    // An eighth of the range is the starting interval: a range of 40 gives 5.
    float xr = xmax - xmin, yr = ymax - ymin;
    l.xInterval = xr / 8;
    l.yInterval = yr / 8;
    if (o.TickMarks && o.TickLabels) {
        const auto axis = [&](int slot, float& mn, float& mx, float& range, float& interval, int& count,
                              int& dec, bool& each) {
            // An interval of 0 means that the user set none, and the automatic choice applies. A
            // range of 10 with interval 3 gives a count of 3, for the ticks at 3, 6 and 9 beyond
            // the first.
            if (in.userRange && in.userTickInterval[slot] != 0) {
                interval = in.userTickInterval[slot];
                count = static_cast<int>(std::floor(range / interval));
                dec = in.tickDecimals[slot];
                each = true;
            } else {
                dec = 0;
                each = CalcTickIntervals(mn, mx, range, interval, count, dec, std::string(), 1);
            }
        };
        axis(xs, xmin, xmax, xr, l.xInterval, l.xTickCount, l.xDecimals, l.xEachTick);
        axis(ys, ymin, ymax, yr, l.yInterval, l.yTickCount, l.yDecimals, l.yEachTick);
    }
    // Stored after the tick step, which takes the limits by reference, so that the scales and
    // labels use the same values.
    l.xMin = xmin;
    l.xMax = xmax;
    l.yMin = ymin;
    l.yMax = ymax;
    const bool centred = o.FrameType == 2;
    const int wf = o.WeightFrame;
    // The remainder by 32 serves as a distance in pixels: 70 gives 6, which adds 2 * 7 = 14 to the
    // right and top margins. Without points no room is kept.
    const int s = o.DistributionsPoints ? o.Symbols % 32 : 0;
    int rightMargin = 2 * wf, topMargin = 2 * wf;
    if (s > 0) {
        rightMargin += 2 * (s + 1);
        topMargin += 2 * (s + 1);
    }
    int outer = 0, inner = 0;
    // Type 0 puts the ticks inside the frame, 1 outside and 2 on both sides. Only the outer part
    // takes space from the surroundings of the frame.
    if (o.TickMarks && !centred) {
        if (o.TickType == 0 || o.TickType == 2)
            inner = 4;
        if (o.TickType == 1 || o.TickType == 2)
            outer = 4;
    }
    int bottomLabel = 0, leftLabel = 0;
    const bool labelled = o.TickMarks && o.TickLabels;
    if (labelled) {
        const auto width = [&](const std::string& t) { return text.tickWidth ? text.tickWidth(t) : 0; };
        bottomLabel = text.tickHeight + (centred ? 0 : 12);
        int widest = 0;
        // Measured with step 1, so texts that are later left out count too. The real step depends
        // on the plot size, which in turn depends on this width.
        for (const auto& t : DistributionsTickLabels(ymin, ymax, l.yInterval, l.yTickCount, l.yEachTick,
                                                     l.yDecimals, 1, in.decimalSeparator))
            widest = std::max(widest, width(t.second));
        leftLabel = centred ? 0 : widest + 12;
        const int lastX = width(TickLabelText(l.xEachTick, l.xDecimals, xmax, in.decimalSeparator));
        // Half of the last x label may stick out past the end of the axis, and the gap of s + wf +
        // 6 already absorbs part of it. With s 6, wf 1 and margin 16, a text 60 wide needs 30 - 13
        // + 16 = 33, while one 20 wide needs 13 and the margin stays 16.
        rightMargin = std::max(rightMargin, lastX / 2 - s - wf - 6 + rightMargin);
        topMargin = std::max(topMargin, text.tickHeight / 2);
    }
    int leftSpace = 0, bottomSpace = 0;
    if (o.AxisTitles && !centred) {
        // Without tick labels the title gets 6 more pixels of distance: a height of 14 takes 20
        // with labels and 26 without.
        leftSpace = text.axisTitleHeight + 6 + (labelled ? 0 : 6);
        bottomSpace = text.axisTitleHeight + 6 + (labelled ? 0 : 6);
    }
    const int topSpace = o.GraphTitle ? text.titleHeight + 12 : 0;
    leftSpace += leftLabel;
    bottomSpace += bottomLabel;
    // The legend of the overlaid distributions, at the top right unless dragged.
    int legendSpace = 0;
    if (in.coded && o.ShowLegend && (o.SymbolCode || o.ColorCode)) {
        const int fw = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
        const int sl = o.Symbols % 32;
        const int entryH = std::max(text.legendHeight, 2 * sl + 8);
        const int textW = text.legendEntryWidth + 3;
        const int symbolColumn = 2 * sl + 2;
        // The wider of title and entries decides. With sl 6, entry width 40 and frame weight 1,
        // the entries need 14 + 43 + 6 = 63. A title of 50 gives 1 + 14 + 43 + 18 = 76, and a
        // title of 80 gives 80 + 1 + 12 = 93.
        const int w = symbolColumn + textW + 6 < text.legendTitleWidth ? text.legendTitleWidth + fw + 12
                                                                       : fw + symbolColumn + textW + 18;
        const int h = 2 * fw + text.legendHeight + 6 + in.legendEntries * entryH + 12;
        // This strip at the right is kept free even when the legend has been dragged elsewhere, so
        // dragging doesn't change the plot's size.
        legendSpace = w + 6;
        int left = width - 6 - w, top = 6 + topSpace;
        // Each coordinate is checked by itself, and one that would push the legend out of the
        // window falls back to its default. In a window 400 wide, a legend of 76 accepts 0 to 324
        // and otherwise sits at 318.
        if (in.legendMoved) {
            if (in.legendLeft >= 0 && in.legendLeft <= width - w)
                left = in.legendLeft;
            if (in.legendTop >= 0 && in.legendTop <= height - h)
                top = in.legendTop;
        }
        l.legendLeft = left;
        l.legendTop = top;
        l.legendWidth = w;
        l.legendHeight = h;
    }
    const int frameLeft = 6 + leftSpace + outer, frameTop = 6 + topSpace;
    const int frameRight = width - 6 - legendSpace, frameBottom = height - 6 - bottomSpace - outer;
    // The plot starts inside the frame, past its line, the inner ticks, the symbol and a gap of 6:
    // a frame at 60 with wf 1, inner 4 and s 6 gives 77.
    l.plotLeft = frameLeft + wf + inner + s + 6;
    l.plotBottom = frameBottom - wf - inner - s - 6;
    l.plotWidth = frameRight - rightMargin - l.plotLeft;
    l.plotHeight = l.plotBottom - (frameTop + topMargin);
    // Pixels per data unit: 320 pixels for a range of 40 give 8. A range of zero gives scale 0,
    // which puts each value on the plot's edge instead of dividing by zero.
    l.xScale = xr > 0 ? l.plotWidth / static_cast<double>(xr) : 0;
    l.yScale = yr > 0 ? l.plotHeight / static_cast<double>(yr) : 0;
    // These calls read the origin, minimum and scales, so they must follow the assignments above.
    l.centreX = l.x(in.meanValue[xs]);
    l.centreY = l.y(in.meanValue[ys]);
    // Labelled ticks: every other one when asked, and fewer still where
    // neighbouring texts would touch (across by their widths, up by their
    // heights).
    if (labelled) {
        const auto step = [&](double mn, double mx, float interval, int count, bool each, int decimals,
                              bool across, int length) {
            // With only the end labels there is nothing to thin out, and a count of 0 must not
            // reach the division below.
            if (!each || count <= 0)
                return 1;
            std::vector<int> extents;
            for (const auto& t :
                 DistributionsTickLabels(mn, mx, interval, count, each, decimals, 1, in.decimalSeparator))
                extents.push_back(across ? (text.tickWidth ? text.tickWidth(t.second) : 0) : text.tickHeight);
            // The second argument is the distance between ticks: 320 pixels for 8 intervals leave
            // 40 for each text.
            return TickLabelStep(extents, static_cast<double>(length) / count, o.LabelEveryOtherTick);
        };
        l.xLabelStep =
            step(xmin, xmax, l.xInterval, l.xTickCount, l.xEachTick, l.xDecimals, true, l.plotWidth);
        l.yLabelStep =
            step(ymin, ymax, l.yInterval, l.yTickCount, l.yEachTick, l.yDecimals, false, l.plotHeight);
    }
    return l;
}

} // namespace graphs
