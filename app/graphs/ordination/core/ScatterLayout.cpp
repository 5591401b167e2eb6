/*
 * Computes the pixel geometry of an ordination scatter plot and moves boxes inside a frame or
 * clear of one another. The layout runs once from top to bottom: it collects the data extents,
 * lets overlays, jitter and ticks widen them, measures texts to find the margins, divides the
 * pixels that remain by the data ranges to get the scales, and then places titles and legends.
 * Later steps read what earlier ones left in the result, so their order matters. The mapping from
 * scores to pixels gives final values only once scales, offsets and surface height are set. The
 * points are written to through the input's list pointers.
 */
#include "graphs/ordination/core/ScatterLayout.h"

#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/TickIntervals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace graphs {

namespace {

// Start value for the extents: minima begin at plus this and maxima at minus this, so the first
// ordinary point replaces both. If no point is taken the minimum stays above the maximum, which is
// how the layout detects an empty plot.
constexpr float kHugeExtent = 3.4e38f;

// The size is the remainder of the code divided by 32, so code 70 gives size 6.
int symbolSize(std::int32_t code) {
    return code % 32;
}

// Fixed text of tick k with the axis's decimals.
std::string tickValueText(float min, float interval, int k, int decimals, char decimalSep) {
    // The value is multiplied out from the start instead of added up tick by tick, so rounding
    // errors do not pile up along the axis.
    return TickLabelText(true, decimals, min + static_cast<float>(k) * interval, decimalSep);
}

} // namespace

// Follows the current floating-point rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
// The mapping, the offsets and the surface size go through this one function, so their roundings
// agree.
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

int ScatterLayoutResult::px(float x) const {
    return roundEven(static_cast<double>(hScale * x)) - hOffset;
}
// Scores grow upward while pixels grow downward, so the scaled score is subtracted from the
// surface height. The height must therefore be final before this is called.
int ScatterLayoutResult::py(float y) const {
    return height + vOffset - roundEven(static_cast<double>(vScale * y));
}

// Outer ticks stand outside the frame on the left and at the bottom only, so the other two edges
// lose just the frame's own weight. With a left band of 40, outer ticks of 4 and a frame of 1 the
// inside starts at 45.
PixelBox ScatterLayoutResult::insideFrame(int frameWeight) const {
    return {leftBand + outerTick + frameWeight, titleHeight + contourLegendHeight + frameWeight,
            width - frameWeight, height - bottomBand - outerTick - frameWeight};
}

// The far edge is applied first and the near edge last, so the near edge wins when the box does
// not fit. In a frame from 0 to 100, a box 30 wide at 90 moves to 70, while one 120 wide first
// gets -20 and then 0.
void moveInside(const PixelBox& box, int width, int height, int& left, int& top) {
    left = std::max(std::min(left, box.right - width), box.left);
    top = std::max(std::min(top, box.bottom - height), box.top);
}

namespace {

// The comparisons are strict, so boxes that merely share an edge do not cover each other.
// moveClear depends on this: its candidate places touch the taken box they come from.
bool covers(const PixelBox& a, int left, int top, int width, int height) {
    return left < a.right && a.left < left + width && top < a.bottom && a.top < top + height;
}

bool coversAny(const std::vector<PixelBox>& taken, int left, int top, int width, int height) {
    for (const PixelBox& t : taken)
        if (covers(t, left, top, width, height))
            return true;
    return false;
}

} // namespace

void moveClear(const std::vector<PixelBox>& taken, const PixelBox& box, int width, int height, int& left,
               int& top) {
    if (!coversAny(taken, left, top, width, height))
        return;
    // A negative value means that no free place has been found yet.
    long best = -1;
    int bestLeft = left, bestTop = top;
    for (const PixelBox& t : taken) {
        // Each candidate changes one coordinate only, so the box slides straight up, down, left or
        // right until it touches the taken box.
        const int places[4][2] = {
            {left, t.top - height}, {left, t.bottom}, {t.left - width, top}, {t.right, top}};
        for (const auto& p : places) {
            if (p[0] < box.left || p[1] < box.top || p[0] + width > box.right || p[1] + height > box.bottom)
                continue;
            // A place beside one taken box may still lie on another, so it is tested against the
            // whole list.
            if (coversAny(taken, p[0], p[1], width, height))
                continue;
            const long distance =
                std::labs(static_cast<long>(p[0] - left)) + std::labs(static_cast<long>(p[1] - top));
            // Only a strictly shorter move replaces the best one. At equal distance the earlier
            // candidate stays, in the order of the list and then above, below, left, right.
            if (best < 0 || distance < best) {
                best = distance;
                bestLeft = p[0];
                bestTop = p[1];
            }
        }
    }
    // Without a usable place these still hold the starting corner, so the box does not move.
    left = bestLeft;
    top = bestTop;
}

// With every other tick asked for, 5 ticks give texts at 0, 2 and 4, while 4 ticks keep all their
// texts.
bool tickLabelled(int k, int tickCount, bool everyOther) {
    return !(everyOther && tickCount >= 5) || k % 2 == 0;
}

// The options must be set, as they are read before any check, and the measuring callback must be
// set whenever tick labels, titles or the legend are on. The input is const, yet the points behind
// its list pointers change: label offsets are rewritten on each call, and jitter draws new
// coordinates each time.
ScatterLayoutResult layoutScatterPlot(const ScatterLayoutInput& in) {
    ScatterLayoutResult r;
    const TGraphOptions& o = *in.options;
    std::vector<TGraphRec>* rows = in.lists[0];
    std::vector<TGraphRec>* cols = in.lists[1];
    if (!rows && !cols)
        return r;
    const int ax = in.axisX, ay = in.axisY;
    const int wf = o.WeightFrame;
    // A centred frame gets no tick lengths and no bands for axis titles; its titles are placed
    // beside the axis centre lines instead.
    const bool centred = o.FrameType == 2;

    // 1. Label flags and extents.
    r.labelled[0] = o.LabelPointsRow && in.labelsExist[0] && rows;
    r.labelled[1] = o.LabelPointsCol && in.labelsExist[1] && cols;
    float minX = kHugeExtent, minY = kHugeExtent, maxX = -kHugeExtent, maxY = -kHugeExtent;

    // 2. Which lists contribute.
    const bool groupActive = in.groupCodes != nullptr;
    // Rows count even when their symbols are hidden, as long as their labels or the group
    // centroids need the positions.
    r.rowsTaken = rows && (o.PlotPointsRow || r.labelled[0] ||
                           (groupActive && (o.GroupCentroids || o.GroupCentroidLabels)));
    r.columnsTaken = cols && !in.quantitativeOverlay && (o.PlotPointsCol || r.labelled[1]);

    // Makes one pass over a list and updates extents shared by both lists. Tests against the
    // minimum or maximum see the points met so far, so the overhangs depend on the order of the
    // points.
    auto takeList = [&](int list, std::vector<TGraphRec>& pts) {
        const bool labelled = r.labelled[list];
        const bool asLines = list == 1 && in.speciesAs != SpeciesAsPoints;
        const bool placeLeft = labelled && (o.QuadrantLabeling || asLines);
        for (size_t i = 0; i < pts.size(); ++i) {
            TGraphRec& p = pts[i];
            const float x = p.Coordinates[ax], y = p.Coordinates[ay];
            // The offsets live in the points themselves, so values from an earlier layout must be
            // cleared before new ones are set.
            p.LabelLeftOffset = 0;
            p.LabelDownOffset = 0;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            TextExtent e;
            if (labelled && in.labelExtent)
                e = in.labelExtent(list, static_cast<int>(i));
            // A point at a new or equal maximum replaces the overhang with its own label width: x
            // = 1 with width 20 followed by x = 3 with width 8 leaves 8.
            if (x >= maxX) {
                maxX = x;
                if (labelled)
                    r.rightOverhang = e.width;
            }
            if (!labelled)
                continue;
            r.tallestLabel = std::max(r.tallestLabel, e.height);
            // The label goes to the left only for points left of the axis centre. The minimum
            // already includes this point, so the inner test holds when it is the leftmost so far
            // or ties with it.
            if (placeLeft && x < in.axisCentre[ax]) {
                p.LabelLeftOffset = e.width;
                if (x <= minX)
                    r.leftOverhang = std::max(r.leftOverhang, e.width);
            }
            if (labelled && asLines && y < in.axisCentre[ay]) {
                // Uses the tallest label met so far, not this label's own height.
                p.LabelDownOffset = r.tallestLabel;
                r.bottomOverhang = r.tallestLabel;
            }
        }
    };
    if (r.rowsTaken)
        takeList(0, *rows);
    if (r.columnsTaken)
        takeList(1, *cols);

    // 3. Nothing contributed.
    if (minX > maxX || minY > maxY)
        return r;
    // Overlays are asked only after at least one point has counted, so they cannot make a plot on
    // their own. They come before the minimum range and the ticks so that both take the overlays'
    // extents into account.
    for (ScatterOverlay* overlay : in.overlays)
        overlay->addExtents(in, minX, minY, maxX, maxY);

    // 4. Minimum range, widened symmetrically about the middle (the helper
    // every graph window shares).
    float rangeX = widenSmallRange(minX, maxX);
    float rangeY = widenSmallRange(minY, maxY);

    // 5. One-axis jitter: spreads the points over a band of the other axis.
    if (in.oneAxisJittered && (in.axisMode == 1 || in.axisMode == 2) && in.uniformRandom) {
        // A horizontal axis is jittered vertically and a vertical one horizontally; the references
        // below let one piece of code serve both.
        const bool onY = in.axisMode == 1;
        float& lo = onY ? minY : minX;
        float& hi = onY ? maxY : maxX;
        float& range = onY ? rangeY : rangeX;
        // The band is a percentage of the range before it grows. With 10 percent of a range of 2
        // the band is 0.2, each end moves by 0.1 and the range becomes 2.2.
        const float p = static_cast<float>(o.JitteringPercent) * range / 100.0f;
        lo -= p / 2;
        hi += p / 2;
        range = hi - lo;
        const int axis = onY ? ay : ax;
        // The old coordinate is overwritten with a value from -p/2 up to p/2, in both lists
        // whether or not they are drawn.
        for (auto* list : {rows, cols})
            if (list)
                for (TGraphRec& pt : *list)
                    pt.Coordinates[axis] = (in.uniformRandom() - 0.5f) * p;
    }

    // 6. Group centroids: the mean plotted position of each category's rows.
    if (groupActive && rows && (o.GroupCentroids || o.GroupCentroidLabels)) {
        // Runs after the jitter, so the centroids are means of the positions as plotted. Sums are
        // kept in double precision, and codes outside 0 to 31 are skipped because the arrays hold
        // 32 categories.
        std::array<double, 32> sx{}, sy{};
        for (size_t i = 0; i < rows->size() && i < in.groupCodes->size(); ++i) {
            const int c = (*in.groupCodes)[i];
            if (c < 0 || c >= 32)
                continue;
            sx[c] += (*rows)[i].Coordinates[ax];
            sy[c] += (*rows)[i].Coordinates[ay];
            ++r.centroids[c].count;
            // This is the highest category in use plus one, not the number of filled ones:
            // categories 0 and 4 alone give 5, so readers must still check each count.
            r.centroidCount = std::max(r.centroidCount, c + 1);
        }
        for (int c = 0; c < 32; ++c)
            if (r.centroids[c].count > 0) {
                r.centroids[c].x = static_cast<float>(sx[c] / r.centroids[c].count);
                r.centroids[c].y = static_cast<float>(sy[c] / r.centroids[c].count);
            }
    }

    // 7. Ticks.
    const bool customInterval = !in.customTickInterval[0].empty() || !in.customTickInterval[1].empty();
    // A typed interval has ticks computed even when the tick labels are off. If this block is
    // skipped, the counts keep their defaults and the computed flags stay false.
    if (o.TickMarks && (o.TickLabels || customInterval)) {
        if (in.axisScaling == ScalingProportionOfMax && !customInterval) {
            // On a percent frame: the axis with the larger range runs 0..100.
            const float larger = std::max(rangeX, rangeY);
            // With ranges of 4 and 2 the percent frame runs to 100 on the first axis and to 50 on
            // the second. A larger range of zero gives 0 instead of a division by zero.
            float pmin[2] = {0, 0};
            float pmax[2] = {larger > 0 ? 100.0f * rangeX / larger : 0,
                             larger > 0 ? 100.0f * rangeY / larger : 0};
            // Kept from before the tick calculation, so that a change it makes to the percent ends
            // can be passed on to the data as a ratio.
            const float unwidened[2] = {pmax[0], pmax[1]};
            for (int a = 0; a < 2; ++a) {
                float range = pmax[a] - pmin[a];
                r.ticksComputed[a] =
                    CalcTickIntervals(pmin[a], pmax[a], range, r.tickInterval[a], r.tickCount[a],
                                      r.tickDecimals[a], {}, 1, in.decimalSeparator);
            }
            if (unwidened[0] != 0)
                maxX *= pmax[0] / unwidened[0];
            if (unwidened[1] != 0)
                maxY *= pmax[1] / unwidened[1];
            rangeX = maxX - minX;
            rangeY = maxY - minY;
        } else {
            // Here the calculation works on the data extents themselves, and the callback keeps
            // the reason when a typed increment is refused.
            r.ticksComputed[0] =
                CalcTickIntervals(minX, maxX, rangeX, r.tickInterval[0], r.tickCount[0], r.tickDecimals[0],
                                  in.customTickInterval[0], 1, in.decimalSeparator,
                                  [&r](const std::string& why) { r.incrementRefusal[0] = why; });
            r.ticksComputed[1] =
                CalcTickIntervals(minY, maxY, rangeY, r.tickInterval[1], r.tickCount[1], r.tickDecimals[1],
                                  in.customTickInterval[1], 1, in.decimalSeparator,
                                  [&r](const std::string& why) { r.incrementRefusal[1] = why; });
        }
    }

    // 8. Tick lengths.
    if (o.TickMarks && !centred) {
        // Type 0 draws ticks inward, type 1 outward and type 2 both ways.
        if (o.TickType == 0 || o.TickType == 2)
            r.innerTick = 4;
        if (o.TickType == 1 || o.TickType == 2)
            r.outerTick = 4;
    }
    const int ot = r.outerTick, it = r.innerTick;

    // 10. Symbol reserve and the reserves around the data.
    int s = 0;
    // The largest symbol of the drawn lists and the centroids decides the reserve. With the
    // quantitative overlay, rows count with the largest size it may draw.
    if (rows && o.PlotPointsRow)
        s = std::max(s, in.quantitativeOverlay ? static_cast<int>(o.QuantitativeMaxSymbolSize)
                                               : symbolSize(o.SymbolsRow));
    if (cols && o.PlotPointsCol)
        s = std::max(s, symbolSize(o.SymbolsCol));
    if (o.GroupCentroids)
        s = std::max(s, symbolSize(o.GroupCentroidsSymbol));
    r.symbolReserve = s;
    // The reserves must exist before the tick texts are handled, although that step has the lower
    // number, because it may still add to them.
    int hReserve = r.rightOverhang + r.leftOverhang + 2 * wf;
    int vReserve = r.tallestLabel + r.bottomOverhang + 2 * wf;
    if (s > 0) {
        // Any list without labels needs symbol room on both sides. For size 5 that is 12 pixels
        // across, against 6 when labels already hold room; the height gets 12 either way.
        const bool unlabelledList = (rows && !r.labelled[0]) || (cols && !r.labelled[1]);
        hReserve += unlabelledList ? 2 * s + 2 : s + 1;
        vReserve += 2 * s + 2;
    }

    // 9. Tick texts and the margins they need.
    if (o.TickMarks && o.TickLabels) {
        // Raw texts show data values; otherwise the texts are percentages of the larger range.
        const bool raw = in.axisScaling == ScalingRaw || customInterval;
        if (raw) {
            r.tickTexts[0] = TickLabelText(r.ticksComputed[0], r.tickDecimals[0], minX, in.decimalSeparator);
            r.tickTexts[1] = TickLabelText(r.ticksComputed[1], r.tickDecimals[1], minY, in.decimalSeparator);
            r.tickTexts[2] = TickLabelText(r.ticksComputed[0], r.tickDecimals[0], maxX, in.decimalSeparator);
            r.tickTexts[3] = TickLabelText(r.ticksComputed[1], r.tickDecimals[1], maxY, in.decimalSeparator);
        } else {
            const float larger = std::max(rangeX, rangeY);
            r.tickTexts[0] = "0";
            r.tickTexts[1] = "0";
            // With final ranges of 4 and 2 this is 50, so the horizontal axis ends at "100" and
            // the vertical one at the text for 50.
            const float other = larger > 0 ? 100.0f * std::min(rangeX, rangeY) / larger : 0;
            const bool xLarger = rangeX >= rangeY;
            r.tickTexts[2] =
                xLarger ? "100"
                        : TickLabelText(r.ticksComputed[0], r.tickDecimals[0], other, in.decimalSeparator);
            r.tickTexts[3] =
                xLarger ? TickLabelText(r.ticksComputed[1], r.tickDecimals[1], other, in.decimalSeparator)
                        : "100";
        }
        TextExtent e[4];
        for (int k = 0; k < 4; ++k) {
            e[k] = in.measure(FontTickLabels, r.tickTexts[k]);
            r.tickTextWidths[k] = e[k].width;
        }
        r.tickTextHeights = {e[1].height, e[3].height};
        // Entries 1 and 3 are the vertical axis's end texts and decide the left margin; entry 2 is
        // the horizontal maximum and decides the bottom one.
        r.bottomTickMargin = in.axisMode == 2 ? 0 : e[2].height + (centred ? 0 : 12);
        r.leftTickMargin = (in.axisMode == 1 || centred) ? 0 : std::max(e[1].width, e[3].width);
        // The frame of tick values starts where the percent frame or the data starts.
        for (int a = 0; a < 2; ++a) {
            if (!r.ticksComputed[a])
                continue;
            const float start = raw ? (a == 0 ? minX : minY) : 0.0f;
            // Starts at 1 because the text of the minimum is already among the end texts.
            for (int k = 1; k <= r.tickCount[a]; ++k) {
                std::string t =
                    tickValueText(start, r.tickInterval[a], k, r.tickDecimals[a], in.decimalSeparator);
                const TextExtent te = in.measure(FontTickLabels, t);
                r.tickValueTexts[a].push_back(std::move(t));
                r.tickValueWidths[a].push_back(te.width);
                // A text between the ends can be the widest, such as "0.25" between "0" and "1",
                // so each one may widen the margin.
                if (a == 1 && in.axisMode != 1 && !centred)
                    r.leftTickMargin = std::max(r.leftTickMargin, te.width);
            }
        }
        // The gap is added only after the loop, since the widths compared there are bare text
        // widths.
        if (!centred)
            r.leftTickMargin += 12;
        // Half of the last text reaches beyond its tick. A text 60 wide needs 30; with no
        // overhang, symbols of 5 and a frame of 1 there are 12 already, so 18 more are reserved.
        // The height is treated the same way below.
        const int halfX = r.tickTextWidths[2] / 2;
        if (halfX > r.rightOverhang + s + wf + 6)
            hReserve += halfX - (r.rightOverhang + s + wf + 6);
        const int halfY = e[3].height / 2;
        if (halfY > r.tallestLabel + s + wf + 6)
            vReserve += halfY - (r.tallestLabel + s + wf + 6);
    }
    r.horizontalReserve = hReserve;
    r.verticalReserve = vReserve;

    // 11. Axis titles and the graph title.
    TextExtent hTitle, vTitleText;
    if (o.AxisTitles && !centred) {
        hTitle = in.measure(FontAxisTitles, in.axisTitleX);
        vTitleText = in.measure(FontAxisTitles, in.axisTitleY);
        // The vertical title is turned on its side, so its text height is the width it takes up.
        const int vTitleWidth = vTitleText.height;
        if (in.axisMode != 1)
            r.leftBand = vTitleWidth + 6 + (r.leftTickMargin == 0 ? 6 : 0);
        if (in.axisMode != 2)
            r.bottomBand = hTitle.height + 6 + (r.bottomTickMargin == 0 ? 6 : 0);
    } else if (o.AxisTitles) {
        hTitle = in.measure(FontAxisTitles, in.axisTitleX);
        vTitleText = in.measure(FontAxisTitles, in.axisTitleY);
    }
    r.leftBand += r.leftTickMargin;
    r.bottomBand += r.bottomTickMargin;
    TextExtent titleText;
    if (o.GraphTitle) {
        titleText = in.measure(FontGraphTitle, in.graphTitle);
        // The title is later placed 6 pixels below the surface's top, which leaves the other 6
        // beneath it.
        r.titleHeight = titleText.height + 12;
    }
    r.verticalTitleTextLength = vTitleText.width;

    // 12. The group legend (contour and hill-top legends join here later).
    int availableWidth = in.clientWidth - 12;
    int availableHeight = in.clientHeight - in.toolBarHeight - 12;
    int legendsWidth = 0;
    const bool legendShown = o.ShowLegend && (o.SymbolCode || o.ColorCode) && groupActive;
    if (legendShown) {
        const int f = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
        const int sl =
            in.quantitativeOverlay ? static_cast<int>(o.QuantitativeMaxSymbolSize) : symbolSize(o.SymbolsRow);
        const TextExtent t = in.measure(FontLegendLabels, in.groupVariableName);
        // The symbol size acts as a half-width, so a line needs twice that plus 8: size 5 gives 18
        // pixels unless the text is taller.
        const int lineHeight = std::max(t.height, 2 * sl + 8);
        int widest = 0, visible = 0;
        std::vector<TextExtent> entries(in.categoryNames.size());
        for (size_t c = 0; c < in.categoryNames.size(); ++c) {
            entries[c] = in.measure(FontLegendLabels, in.categoryNames[c]);
            // Hidden categories are measured, so that entries stay indexed by category, but they
            // add neither a line nor width.
            if (in.categoryHidden && in.categoryHidden(static_cast<int>(c)))
                continue;
            ++visible;
            widest = std::max(widest, entries[c].width);
        }
        widest += 3;
        // With a frame of 1, title height 14, lines of 18 and three visible categories this is 2 +
        // 20 + 54 + 12 = 88.
        r.legend.height = 2 * f + (t.height + 6) + lineHeight * visible + 12;
        r.legend.width = 2 * f + 12 + std::max(t.width, (2 * sl + 2) + widest + 6);
        // Distance from the box's left edge to the symbol centres, with the symbol column and
        // labels centred as one block. For a box 92 wide, symbols of 5 and labels of 60 it is 10 +
        // 5 + 1 = 16.
        r.legendIndent = (r.legend.width - (2 * sl + 2) - widest) / 2 + sl + 1;
        r.legendFrame = f;
        r.legendSymbolSize = sl;
        r.legendLineHeight = lineHeight;
        r.legend.shown = true;
        r.legendTitle = {0, 0, t.width, t.height, true};
        r.legendEntries.resize(in.categoryNames.size());
        for (size_t c = 0; c < entries.size(); ++c)
            r.legendEntries[c] = {0, 0, entries[c].width, entries[c].height, false};
        legendsWidth = r.legend.width + 6;
        availableWidth -= legendsWidth;
    }

    // Room the overlays take: legends and strips beside the surface, a box
    // above the plot inside it.
    for (const ScatterOverlay* overlay : in.overlays) {
        const OverlayBands b = overlay->bands(in);
        r.overlayBands.right += b.right;
        r.overlayBands.left += b.left;
        r.overlayBands.top += b.top;
        r.overlayBands.bottom += b.bottom;
        // Only the first overlay that asks for a stacked legend gets one. It goes under the group
        // legend only if the window height below tool bar and title holds both.
        if (b.stackedWidth > 0 && !r.stackedLegend.shown) {
            // Under the group legend only the wider of the two takes room.
            r.stackedBelow =
                legendShown && !o.LegendsSideBySide &&
                in.clientHeight - in.toolBarHeight - r.titleHeight - 12 >= r.legend.height + b.stackedHeight;
            r.stackedLegend = {0, 0, b.stackedWidth, b.stackedHeight, true};
            // Below a group legend 92 wide, a stacked legend of 110 takes 18 more pixels and one
            // of 80 takes none. Placed beside it, 110 takes 116 with the gap.
            const int taken =
                r.stackedBelow ? std::max(0, b.stackedWidth - r.legend.width) : b.stackedWidth + 6;
            r.overlayBands.right += taken;
        }
    }
    // The right band now includes the stacked legend. The group legend has already been taken from
    // the available width, so only the overlays' share is subtracted next.
    legendsWidth += r.overlayBands.right;
    availableWidth -= r.overlayBands.right + r.overlayBands.left;
    availableHeight -= r.overlayBands.bottom;
    // Room on top lies inside the surface and so joins the height above the plot, whereas the
    // bottom band lies outside and reduces the window height instead.
    r.contourLegendHeight += r.overlayBands.top;

    // 14. Plot area.
    int plotWidth = availableWidth - (hReserve + r.leftBand + ot + it + 12);
    int plotHeight =
        availableHeight - (vReserve + r.bottomBand + r.titleHeight + r.contourLegendHeight + ot + it + 12);
    const bool minToMaxSquare = in.axisScaling == ScalingMinToMax && in.axisMode == 0;
    if (minToMaxSquare)
        plotWidth = plotHeight = std::min(plotWidth, plotHeight);

    // 15. Scales: equal units on both axes unless each axis fills its side.
    r.hScale = rangeX != 0 ? static_cast<float>(plotWidth) / rangeX : 0.0f;
    // A zero range gives scale 0 instead of a division by zero.
    r.vScale = rangeY != 0 ? static_cast<float>(plotHeight) / rangeY : 0.0f;
    // The smaller scale serves both axes so that both ranges fit. A plot area of 600 by 400 with
    // ranges 4 and 2 gives 150 and 200, so 150 is used and the plot needs only 300 in height.
    if (in.axisScaling != ScalingMinToMax && in.axisMode == 0)
        r.hScale = r.vScale = std::min(r.hScale, r.vScale);

    // 16. Offsets.
    r.hOffset =
        roundEven(static_cast<double>(minX * r.hScale)) - ot - it - r.leftBand - s - wf - r.leftOverhang - 6;
    // The offsets cancel the rounded position of the minimum, so the lowest score lands exactly
    // the bottom margins, symbol reserve, frame and 6 pixels above the surface's lower edge. A
    // margin added to the height but not here would shift the points against the frame.
    r.vOffset = roundEven(static_cast<double>(minY * r.vScale)) - r.bottomOverhang - ot - it - r.bottomBand -
                s - wf - 6;

    // 17. The surface's bounds.
    r.width = roundEven(static_cast<double>(rangeX * r.hScale)) + hReserve + ot + it + r.leftBand + 12;
    // The size is worked back from the final scales, so the surface shrinks around the plot when
    // equal units leave room unused.
    r.height = roundEven(static_cast<double>(rangeY * r.vScale)) + vReserve + r.titleHeight +
               r.contourLegendHeight + ot + it + r.bottomBand + 12;
    r.top = in.toolBarHeight + 6;
    // Centres strips, surface and legends as one block. In a window 1000 wide, a surface of 700
    // with legends of 98 starts at 101.
    r.left = (in.clientWidth - (r.overlayBands.left + r.width + legendsWidth)) / 2 + r.overlayBands.left;
    r.graphWidth = r.overlayBands.left + r.width + legendsWidth;
    int legendColumn = legendShown ? r.legend.height : 0;
    if (r.stackedLegend.shown)
        legendColumn = r.stackedBelow ? legendColumn + 6 + r.stackedLegend.height
                                      : std::max(legendColumn, r.stackedLegend.height);
    // The legend column starts below the title, so the title height is added before it is compared
    // with the surface.
    r.graphHeight =
        std::max(r.height, legendColumn > 0 ? legendColumn + r.titleHeight : 0) + r.overlayBands.bottom;

    r.minX = minX;
    r.minY = minY;
    r.maxX = maxX;
    r.maxY = maxY;
    r.rangeX = rangeX;
    r.rangeY = rangeY;

    // 18. Derived pixels.
    for (int a = 0; a < 2; ++a) {
        const float range = a == 0 ? rangeX : rangeY;
        const float scale = a == 0 ? r.hScale : r.vScale;
        // Pixels between neighbouring ticks: a range of 2 at scale 150 with 4 ticks gives 75.
        r.tickSpacing[a] = r.tickCount[a] > 0 ? range * scale / static_cast<float>(r.tickCount[a]) : 0.0f;
    }
    // Labelled ticks: every other one when asked, and fewer still where
    // neighbouring texts would touch.
    for (int a = 0; a < 2; ++a) {
        r.labelStep[a] = 1;
        if (!o.TickMarks || !o.TickLabels || !r.ticksComputed[a])
            continue;
        // One extent more than the tick count, because the minimum has a text too. Vertical
        // neighbours touch by height, which is the same for every entry, while horizontal ones
        // need their own widths.
        std::vector<int> extents(static_cast<std::size_t>(r.tickCount[a]) + 1,
                                 a == 0 ? 0 : r.tickTextHeights[0]);
        if (a == 0) {
            extents[0] = r.tickTextWidths[0];
            for (std::size_t k = 0; k < r.tickValueWidths[0].size() && k + 1 < extents.size(); ++k)
                extents[k + 1] = r.tickValueWidths[0][k];
        }
        r.labelStep[a] = TickLabelStep(extents, static_cast<double>(r.tickSpacing[a]), o.LabelEveryOtherTick);
    }
    // These calls need the scales, offsets and height set above, and give pixels relative to the
    // surface, not the window.
    r.pixelOfMinX = r.px(minX);
    r.pixelOfMinY = r.py(minY);
    r.centrePixelX = r.px(in.axisCentre[ax]);
    r.centrePixelY = r.py(in.axisCentre[ay]);

    // 19. Places of the movable items.
    const int vTitleWidth = vTitleText.height;
    // The title is centred over the part to the right of the vertical axis title, whose width is 0
    // when axis titles are off.
    if (o.GraphTitle)
        r.title = {r.left + vTitleWidth + ot + (r.width - vTitleWidth - titleText.width) / 2, r.top + 6,
                   titleText.width, titleText.height, true};
    if (o.AxisTitles) {
        if (centred) {
            // The horizontal title sits at the right end just above its centre line, the vertical
            // one at the top just right of its own. The centre pixels are relative to the surface,
            // so its corner is added to get window positions.
            r.axisTitleX = {r.left + r.width - hTitle.width, r.centrePixelY + r.top - hTitle.height - wf - 6,
                            hTitle.width, hTitle.height, in.axisMode != 2};
            r.axisTitleY = {r.centrePixelX + r.left + wf + 6, r.top + r.titleHeight + r.contourLegendHeight,
                            vTitleWidth, vTitleText.width + 3, in.axisMode != 1};
        } else {
            r.axisTitleX = {r.left + 4 + r.leftBand + (r.width - r.leftBand - hTitle.width - 4) / 2,
                            r.top + r.height - hTitle.height - 6, hTitle.width, hTitle.height,
                            in.axisMode != 2};
            // Height left for the plot between the upper and lower bands; the vertical title is
            // centred in it.
            const int room = r.height - r.titleHeight - r.contourLegendHeight - r.bottomBand;
            r.axisTitleY = {r.left + 6,
                            r.top + r.titleHeight + r.contourLegendHeight +
                                (room - (vTitleText.width + 3)) / 2,
                            vTitleWidth, vTitleText.width + 3, in.axisMode != 1};
        }
    }
    if (legendShown) {
        r.legend.left = r.left + r.width + 6;
        r.legend.top = r.top + r.titleHeight + r.contourLegendHeight;
        r.legendTitle.left = r.legend.left + (r.legend.width - r.legendTitle.width) / 2;
        r.legendTitle.top = r.legend.top + r.legendFrame + 6;
        int y = r.legendTitle.top + r.legendTitle.height + 6;
        // Centres the first text within its taller line: a title height of 14 and lines of 18 move
        // it down by 2.
        if (r.legendTitle.height < r.legendLineHeight)
            y += (r.legendLineHeight - r.legendTitle.height) / 2;
        for (int position = 0; position < 32; ++position) {
            // Walks the legend by position and looks up the category shown there. Skipped
            // categories do not advance y, so hidden ones leave no gap.
            const int c = in.categoryOrder[static_cast<size_t>(position)];
            if (c < 0 || c >= static_cast<int>(r.legendEntries.size()) ||
                (in.categoryHidden && in.categoryHidden(c)))
                continue;
            ItemPlace& e = r.legendEntries[static_cast<size_t>(c)];
            e.left = r.legend.left + r.legendIndent + r.legendSymbolSize + 7;
            e.top = y;
            e.shown = true;
            y += r.legendLineHeight;
        }
    }
    if (r.stackedLegend.shown) {
        ItemPlace& st = r.stackedLegend;
        st.left = r.left + r.width + 6;
        st.top = r.top + r.titleHeight + r.contourLegendHeight;
        // Without a group legend neither branch applies, and the stacked legend stands where the
        // group legend would have been.
        if (r.stackedBelow)
            st.top += r.legend.height + 6;
        else if (legendShown)
            st.left += r.legend.width + 6;
    }
    // Set before the overlays are placed, so that they receive a result already marked as valid,
    // with the layout's own items in position.
    r.ok = true;
    for (ScatterOverlay* overlay : in.overlays)
        overlay->place(in, r);
    return r;
}

} // namespace graphs
