/*
 * Draws the plot from back to front: background, frame, ticks and their labels, curves, symbols
 * with their point labels, titles and legend, so that later parts cover earlier ones. Positions
 * come from the layout in whole pixels, with y growing downwards. Curves, symbols and legend
 * entries take their colours from one function, which keeps a series and its legend entry alike.
 * The painter keeps no state between calls.
 */
#include "graphs/plots/DistributionsPainter.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "base/Locale.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

int distRound(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Category-coded colour and symbol of a series in the multiple mode.
TColor seriesColor(const GraphState& s, int series, int uncodedIndex, bool coded, bool bw) {
    const TDistributionsPlotOptions& o = s.distributionsPlotOptions;
    const int background = checkedBackground(o.GraphColor);
    // In black and white every series gets the same foreground colour, so only the symbols can
    // tell them apart.
    if (bw)
        return foregroundColor(s.colorTables, background);
    // Series past the last category share its colour; without the clamp they would index beyond
    // the order tables.
    const int c = std::clamp(series, 0, kCategoryCount - 1);
    const TGraphOptions& g = s.graphOptions;
    if (o.GrayScale) {
        // The order table turns a series number into a shade number, while uncodedIndex already is
        // one. The result is clamped again because it indexes the shade table directly.
        const int shade = coded ? g.LegendOneColorOrder[static_cast<std::size_t>(c)] : uncodedIndex;
        return s.colorTables.shade[static_cast<std::size_t>(std::clamp(shade, 0, kCategoryCount - 1))];
    }
    return colorOfIndex(s.colorTables, coded ? g.LegendColorOrder[static_cast<std::size_t>(c)] : uncodedIndex,
                        background);
}

// Each label keeps its tick number k, since not every tick need have one; the caller multiplies k
// by the tick spacing to find the place.
std::vector<std::pair<int, QString>> distTickLabels(double minimum, double maximum, float interval, int count,
                                                    bool each, int decimals, int step) {
    std::vector<std::pair<int, QString>> out;
    for (auto& [k, text] : DistributionsTickLabels(minimum, maximum, interval, count, each, decimals, step,
                                                   tavrel::app::LocaleDecimalSeparator()))
        out.emplace_back(k, QString::fromStdString(text));
    return out;
}

} // namespace

bool DistributionsPicture::shown(const TDistributionPoint& p) const {
    if (p.Missing)
        return false;
    // A missing point stays hidden even without a user range, because that test comes first.
    if (!userRange)
        return true;
    // Limits and values are indexed by the same slot, so swapping the axes does not change which
    // points are shown. Both limits are inclusive: with a range of 0 to 10, a value of 10 is
    // drawn.
    const float x = p.Value[xSlot], y = p.Value[ySlot];
    return x >= minimum[xSlot] && x <= maximum[xSlot] && y >= minimum[ySlot] && y <= maximum[ySlot];
}

void DistributionsPainter::paint(QPainter& painter, const DistributionsPicture& picture,
                                 const DistributionsLayout* layout, QSize size, bool bw,
                                 bool printing) const {
    const TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    const FontsOf<TDistributionsPlotOptions>& fonts = state_.distributionsPlotFonts;
    const int background = checkedBackground(o.GraphColor);
    const TColor fore = foregroundColor(state_.colorTables, background);
    GdiCanvas c(painter);
    c.fillRect(0, 0, size.width(), size.height(), backgroundColor(state_.colorTables, background, bw));
    // Without a layout or points the cleared background is the whole picture.
    if (!layout || !picture.points)
        return;
    const DistributionsLayout& l = *layout;
    const std::vector<TDistributionPoint>& points = *picture.points;
    const int xSlot = picture.xSlot, ySlot = picture.ySlot;
    const bool coded = picture.coded;
    const bool centred = o.FrameType == 2;
    const int wf = o.WeightFrame + (printing ? 1 : 0);
    // Symbols packs two settings, the shape times 32 plus the size: 70 means shape 2 and size 6.
    // With points switched off the size becomes 0, which also narrows the frame's margin.
    const int s = o.DistributionsPoints ? o.Symbols % 32 : 0;
    const int shape = std::clamp(o.Symbols / 32, 0, 31);
    // Coding by colour needs both an overlay of several distributions and the option; otherwise
    // all series use the one chosen colour.
    const auto pointColor = [&](int series) {
        return seriesColor(state_, series, o.ColorSymbols, coded && o.ColorCode, bw);
    };
    const auto lineColor = [&](int series) {
        return seriesColor(state_, series, o.ColorDistributionsLines, coded && o.ColorCode, bw);
    };
    const auto symbolOf = [&](int series) {
        return coded && o.SymbolCode ? state_.graphOptions.LegendSymbolOrder[static_cast<std::size_t>(
                                           std::clamp(series, 0, kCategoryCount - 1))] %
                                           32
                                     : shape;
    };

    // Frame: box, standard axes, or two lines crossing at the means.
    const int frameLeft = l.plotLeft - s - 6 - wf, frameBottom = l.plotBottom + s + 6 + wf;
    // The frame stands outside the plot area by the symbol size, 6 pixels and its own thickness,
    // leaving room for symbols at the edge. With s 4, wf 1 and plotLeft 50, frameLeft is 39.
    const int frameRight = l.plotLeft + l.plotWidth + s + 6 + wf,
              frameTop = l.plotBottom - l.plotHeight - s - 6 - wf;
    int tickIn = 0, tickOut = 0;
    if (o.TickMarks) {
        // Type 0 points inwards, 1 outwards and 2 both ways; crossing axes have ticks on both
        // sides whatever the type.
        tickIn = o.TickType == 0 || o.TickType == 2 || centred ? 4 : 0;
        tickOut = o.TickType == 1 || o.TickType == 2 || centred ? 4 : 0;
    }
    int axisX = frameLeft, axisY = frameBottom; // where the ticks run
    if (centred) {
        axisX = l.centreX;
        axisY = l.centreY;
        // Starting wf / 2 before the centre keeps the line centred: a width of 3 covers the centre
        // and one pixel either side.
        c.fillRect(l.centreX - wf / 2, frameTop, l.centreX - wf / 2 + wf, frameBottom, fore);
        c.fillRect(frameLeft, l.centreY - wf / 2, frameRight, l.centreY - wf / 2 + wf, fore);
    } else {
        c.fillRect(frameLeft, frameTop, frameLeft + wf, frameBottom, fore);
        c.fillRect(frameLeft, frameBottom - wf, frameRight, frameBottom, fore);
        // Left and bottom lines are drawn for both uncentred styles; type 0 adds top and right to
        // close the box.
        if (o.FrameType == 0) {
            c.fillRect(frameLeft, frameTop, frameRight, frameTop + wf, fore);
            c.fillRect(frameRight - wf, frameTop, frameRight, frameBottom, fore);
        }
    }
    // Ticks and their labels.
    if (o.TickMarks) {
        const int tw = o.WeightTicks + (printing ? 1 : 0);
        // Spacing is in pixels: a range of 10 at scale 40 with 5 intervals gives 80. It stays a
        // double so that rounding errors do not add up along the axis, and a count of 0 avoids the
        // division.
        const double xSpacing = l.xTickCount > 0 ? (l.xMax - l.xMin) * l.xScale / l.xTickCount : 0;
        const double ySpacing = l.yTickCount > 0 ? (l.yMax - l.yMin) * l.yScale / l.yTickCount : 0;
        // The ticks are measured from the middle of the axis line, which lies wf / 2 inside the
        // frame's outer edge.
        const int xBase = centred ? axisY : frameBottom - wf / 2;
        const int yBase = centred ? axisX : frameLeft + wf / 2;
        // The count is of intervals, so the inclusive bound draws one tick more than that.
        for (int k = 0; k <= l.xTickCount; ++k) {
            const int x = l.plotLeft + distRound(k * xSpacing);
            c.fillRect(x - tw / 2, xBase - wf / 2 - tickIn, x - tw / 2 + tw, xBase + wf - wf / 2 + tickOut,
                       fore);
        }
        for (int k = 0; k <= l.yTickCount; ++k) {
            const int y = l.plotBottom - distRound(k * ySpacing);
            // Inwards is to the right here but upwards on the horizontal axis, so tickIn and
            // tickOut change ends.
            c.fillRect(yBase - wf / 2 - tickOut, y - tw / 2, yBase + wf - wf / 2 + tickIn, y - tw / 2 + tw,
                       fore);
        }
        // Labels depend on tick marks too: with marks off, this is not reached.
        if (o.TickLabels) {
            const QFont f = makeGraphFont(fonts[3]);
            const QFontMetrics fm(f);
            c.setFont(f);
            c.setTextColor(fore);
            c.setTextBackground(false);
            for (const auto& [k, text] : distTickLabels(l.xMin, l.xMax, l.xInterval, l.xTickCount,
                                                        l.xEachTick, l.xDecimals, l.xLabelStep)) {
                const int x = l.plotLeft + distRound(k * xSpacing);
                c.textOut(x - fm.horizontalAdvance(text) / 2, xBase + wf + tickOut + 6, text);
            }
            for (const auto& [k, text] : distTickLabels(l.yMin, l.yMax, l.yInterval, l.yTickCount,
                                                        l.yEachTick, l.yDecimals, l.yLabelStep)) {
                const int y = l.plotBottom - distRound(k * ySpacing);
                c.textOut(yBase - wf - tickOut - 6 - fm.horizontalAdvance(text), y - fm.height() / 2, text);
            }
        }
    }
    // Curves: a series is one line over its points, stepping over missing
    // and out-of-range rows rather than breaking at them.
    if (o.DistributionsLines) {
        c.setPen(lineColor(0), std::max<int>(1, o.WeightLines));
        // No series is numbered -1, so the first point starts a series.
        int series = -1;
        bool started = false;
        for (const TDistributionPoint& p : points) {
            // Points of one series must stand together: in the order 0, 0, 1, 0 the last point
            // would begin a new line. The change is noticed before the hidden test, so a series
            // whose first point is hidden still starts afresh.
            if (p.Series != series) {
                series = p.Series;
                started = false;
                c.setPen(lineColor(series), std::max<int>(1, o.WeightLines));
            }
            if (!picture.shown(p))
                continue;
            const int x = l.x(p.Value[xSlot]), y = l.y(p.Value[ySlot]);
            if (started)
                c.lineTo(x, y);
            c.moveTo(x, y);
            started = true;
        }
    }
    // Point symbols; off the screen each point's label (placed by the
    // window) right after its symbol.
    for (const TDistributionPoint& p : points) {
        if (!picture.shown(p))
            continue;
        const int x = l.x(p.Value[xSlot]), y = l.y(p.Value[ySlot]);
        if (o.DistributionsPoints)
            DrawPlotSymbol(c, QPoint(x, y), symbolOf(p.Series), s, pointColor(p.Series));
        // The index comes from the point's address, because pointLabels runs parallel to all
        // points, hidden ones included; counting drawn points would shift the labels. The size
        // test allows an empty list.
        const std::size_t index = static_cast<std::size_t>(&p - points.data());
        if (index < picture.pointLabels.size() && picture.pointLabels[index])
            picture.pointLabels[index]->paint(painter);
    }
    // Titles: on the screen the labels paint themselves over the drawing.
    if (picture.titles)
        picture.titles->DrawOnOutput(painter, toQColor(fore));
    // Legend of the overlaid distributions.
    if (!l.legend.isEmpty()) {
        const QRect& box = l.legend;
        // Without a frame the thickness is 0, and the contents move outwards by that much.
        const int fw = o.ShowLegendFrame ? o.WeightLegendFrame + (printing ? 1 : 0) : 0;
        if (!o.TransparentLegends)
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height(),
                       backgroundColor(state_.colorTables, background, bw));
        if (fw > 0) {
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + fw, fore);
            c.fillRect(box.left(), box.top() + box.height() - fw, box.left() + box.width(),
                       box.top() + box.height(), fore);
            c.fillRect(box.left(), box.top(), box.left() + fw, box.top() + box.height(), fore);
            c.fillRect(box.left() + box.width() - fw, box.top(), box.left() + box.width(),
                       box.top() + box.height(), fore);
        }
        const QFont f = makeGraphFont(fonts[4]);
        const QFontMetrics fm(f);
        c.setFont(f);
        c.setTextColor(fore);
        c.textOut(box.left() + (box.width() - fm.horizontalAdvance(picture.legendTitle)) / 2,
                  box.top() + fw + 6, picture.legendTitle);
        // The size is taken from the option again because s is 0 when points are off, while the
        // line sample below still needs a width.
        const int sl = o.Symbols % 32;
        // A row fits the taller of text and symbol: font height 15 and size 6 give max(15, 20) =
        // 20.
        const int entryH = std::max(fm.height(), 2 * sl + 8);
        int yEntry = box.top() + fw + 6 + fm.height() + 6;
        // Entries run from top to bottom in the given order, but colour and symbol follow the
        // series number, so reordering the legend does not recolour the curves.
        for (const auto& [series, text] : picture.legendEntries) {
            const int cx = box.left() + fw + 6 + sl + 1, cy = yEntry + entryH / 2;
            if (o.DistributionsPoints) {
                DrawPlotSymbol(c, QPoint(cx, cy), symbolOf(series), sl, pointColor(series));
            } else {
                const int lw = o.WeightLines;
                c.fillRect(cx - sl - 1, cy - lw / 2 - 1, cx + sl + 2, cy + lw, lineColor(series));
            }
            c.setTextColor(fore);
            c.textOut(cx + sl + 7, cy - fm.height() / 2, text);
            yEntry += entryH;
        }
    }
}

} // namespace graphs
