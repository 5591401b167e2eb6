/*
 * Measures the box plot's texts and draws the finished plot in one pass onto whatever painter it
 * is given. Options, fonts and colour tables come from the graph state, while positions come from
 * a layout computed beforehand, for which textSizes supplies the widths and heights. The order of
 * painting is what stacks the parts: background, boxes with their outliers, frame and ticks, group
 * labels, titles, then the legend on top. Nothing is stored between calls, so the same picture and
 * layout can be painted again on another device.
 */
#include "graphs/data/BoxplotPainter.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/data/core/BoxplotCategoryList.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The shade table is indexed directly, so k is held to 0..31 first; the colour branch hands k on
// unchanged, together with the background index.
TColor indexColour(const GraphState& s, int k, int background) {
    const TBoxplotOptions& o = s.boxplotOptions;
    if (o.GrayScale)
        return s.colorTables.shade[static_cast<std::size_t>(std::clamp(k, 0, 31))];
    return colorOfIndex(s.colorTables, k, background);
}

} // namespace

QFont BoxplotPainter::font(FontRole role) const {
    return makeGraphFont(state_.boxplotFonts[static_cast<std::size_t>(role)]);
}

// Measures with the same fonts that paint draws with later; with other fonts the labels would not
// fit the room the layout keeps for them. Without a legend, the legend's widths and row count keep
// their initial values.
BoxplotTextSizes BoxplotPainter::textSizes(const BoxplotCategoryList* legend,
                                           const QString& legendTitle) const {
    const QFontMetrics titleFm(font(TitleFont)), axisFm(font(AxisTitleFont)), tickFm(font(TickLabelFont)),
        legendFm(font(LegendFont));
    BoxplotTextSizes text;
    text.titleHeight = titleFm.height();
    text.axisTitleHeight = axisFm.height();
    text.tickHeight = tickFm.height();
    text.legendHeight = legendFm.height();
    // Both functions hold their own copy of the font metrics, because they are called after this
    // method has returned.
    text.tickWidth = [tickFm](const std::string& t) {
        return tickFm.horizontalAdvance(QString::fromStdString(t));
    };
    text.groupLabelWidth = [tickFm](const std::string& t) {
        return tickFm.horizontalAdvance(platform::fromFileText(t));
    };
    if (legend) {
        text.legendTitleWidth = legendFm.horizontalAdvance(legendTitle);
        // Hidden categories count neither for the width nor for the rows, just as paint skips them
        // with the same test. Three categories with one hidden add 2 to legendRows.
        for (int c = 0; c < legend->Count(); ++c)
            if (!IsCategoryHidden(state_.coding, c)) {
                text.legendLabelWidth =
                    std::max(text.legendLabelWidth, legendFm.horizontalAdvance(platform::fromFileText(
                                                        legend->Names[static_cast<std::size_t>(c)])));
                ++text.legendRows;
            }
    }
    return text;
}

// The area is filled before the layout is checked, so an invalid layout leaves a plain background.
void BoxplotPainter::paint(QPainter& painter, const BoxplotPicture& pic, const BoxplotGeometry& l, QSize area,
                           bool bw) const {
    const TBoxplotOptions& o = state_.boxplotOptions;
    const int g = checkedBackground(o.GraphColor);
    painter.fillRect(QRect(QPoint(0, 0), area), toQColor(backgroundColor(state_.colorTables, g, bw)));
    if (!l.valid)
        return;
    const std::vector<TBoxPlotValuesRec>& boxes = *pic.boxes;
    GdiCanvas canvas(painter);
    const TColor fg = foregroundColor(state_.colorTables, g);
    const QColor fgq = toQColor(fg);
    // The mask wraps category numbers at 32, so category 33 takes the colour of entry 1. Without
    // colour coding by group, the outlier colour is used.
    auto categoryColour = [&](int c) -> TColor {
        if (bw)
            return fg;
        if (o.ColorCode && pic.grouped) {
            const TGraphOptions& go = state_.graphOptions;
            const auto k = static_cast<std::size_t>(c & 31);
            return o.GrayScale
                       ? state_.colorTables.shade[static_cast<std::size_t>(go.LegendOneColorOrder[k] & 31)]
                       : colorOfIndex(state_.colorTables, go.LegendColorOrder[k], g);
        }
        return indexColour(state_, o.OutlierColor, g);
    };
    // The right and bottom edges are exclusive: 10 to 13 paints columns 10, 11 and 12. The corners
    // may come in either order, and equal ones paint nothing.
    auto fill = [&](int x1, int y1, int x2, int y2, TColor c) {
        if (x2 < x1)
            std::swap(x1, x2);
        if (y2 < y1)
            std::swap(y1, y2);
        painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), toQColor(c));
    };
    // A line is split around its centre pixel: width 3 gives lo 1 and hi 2, so it covers y - 1 to
    // y + 1. A width of 0 still draws one pixel.
    const int lw = std::max<int>(1, o.WeightBoxFrame);
    const int lo = lw / 2, hi = lw - lo;
    // Half the box width; the sides of a box run at x - e and x + e.
    const int e = roundEven(l.fit.BoxWidth / 2.0);
    const float mn = l.axisMinimum, mxv = l.axisMaximum;
    // A horizontal bar at value v from x1 to x2, skipped outside the range.
    auto hbar = [&](float v, int x1, int x2, TColor c) {
        if (std::isnan(v) || !InRange(v, mn, mxv))
            return;
        const int y = l.yOf(v);
        fill(x1, y - lo, x2, y + hi, c);
    };
    // A vertical bar at x between two values, clipped to the range.
    auto vbar = [&](int x, float a, float b, TColor c) {
        // Clipping works on the lambda's own copies of a and b, so the values in the box record
        // stay intact.
        if (!ClipToRange(a, b, mn, mxv))
            return;
        // Larger values lie higher, so b gives the top; the added 1 takes in the pixel row of a.
        fill(x - lo, l.yOf(b), x + hi, l.yOf(a) + 1, c);
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TBoxPlotValuesRec& b = boxes[i];
        const int x = l.centres[i];
        // Half the length of a whisker cap. With e 12 and a line one pixel wide (hi 1) it is 16
        // when extended, which reaches past the sides of the box, and 7 otherwise.
        const int cap = o.ExtendedWhiskerCaps ? e + hi + 3 : e / 2 + hi;
        if (o.Whiskers) {
            if (o.WhiskerCaps) {
                hbar(b.WhiskerTop, x - cap, x + cap + 1, fg);
                hbar(b.WhiskerBottom, x - cap, x + cap + 1, fg);
            }
            vbar(x, b.Upper, b.WhiskerTop, fg);
            vbar(x, b.WhiskerBottom, b.Lower, fg);
        }
        // A box that lacks its upper or lower edge is not drawn, but its median and outliers are
        // still tested on their own below.
        if (!std::isnan(b.Upper) && !std::isnan(b.Lower)) {
            if (!o.BoxClear) {
                float a = b.Lower, c = b.Upper;
                if (ClipToRange(a, c, mn, mxv)) {
                    const TColor boxFill = o.ColorCode && pic.grouped ? categoryColour(b.LegendCategory)
                                                                      : indexColour(state_, o.BoxColor, g);
                    // The fill must go down before the frame: it starts just inside the left line
                    // but runs one column under the right one, which the bar drawn later covers.
                    fill(x - e + hi, l.yOf(c) + hi, x + e - lo + 1, l.yOf(a) - lo + 1, boxFill);
                }
            }
            hbar(b.Upper, x - e - lo, x + e + hi + 1, fg);
            hbar(b.Lower, x - e - lo, x + e + hi + 1, fg);
            vbar(x - e, b.Lower, b.Upper, fg);
            vbar(x + e, b.Lower, b.Upper, fg);
            if (o.WhiskerThroughBox)
                vbar(x, b.Lower, b.Upper, fg);
        }
        if (o.MedianLine) {
            // The extended median sticks out of the box on both sides, by 4 pixels for a line one
            // pixel wide.
            const int ext = o.ExtendedMedianLine ? hi + 3 : 0;
            hbar(b.Middle, x - e - ext, x + e + ext + 1, fg);
        }
        if (o.ShowOutliers)
            for (const TOutlierRec& out : b.Outliers) {
                if (!InRange(static_cast<float>(out.Value), mn, mxv))
                    continue;
                const int c = b.LegendCategory;
                const TColor colour = bw ? fg
                                         : (o.ColorCode && o.OutlierColorSameAsGroup && pic.grouped
                                                ? categoryColour(c)
                                                : indexColour(state_, o.OutlierColor, g));
                // The symbol is the quotient by 32, so a SymbolsRow of 69 means symbol 2. With
                // symbol coding and a legend, the category's own symbol replaces it.
                int symbol = o.SymbolsRow / 32;
                if (o.SymbolCode && pic.legendShown)
                    symbol = state_.graphOptions.LegendSymbolOrder[static_cast<std::size_t>(c & 31)];
                // A stored place of (0, 0) counts as not set; the outlier then goes to the centre
                // line of its box at the height of its value.
                const QPoint at = pic.outlierPlaces && (out.X || out.Y) ? QPoint(out.X, out.Y)
                                                                        : QPoint(x, l.yOf(out.Value));
                DrawPlotSymbol(canvas, at, symbol, l.symbolSize, colour);
            }
    }
    // Frame and ticks.
    const int wf = o.WeightFrame;
    // The frame stands off the plot by the symbol size and the jitter, so that a displaced symbol
    // at the edge stays clear of it. With wf 1, symbol size 4 and no jitter, the sides move out by
    // 6 pixels and the top and bottom by 5.
    const QRect f =
        toQRect(l.plot).adjusted(-(wf + l.symbolSize + 1 + l.jitterX), -(l.symbolSize + 1 + l.jitterY),
                                 wf + l.symbolSize + 1 + l.jitterX, l.symbolSize + 1 + l.jitterY);
    // Type 2 is a cross through the middle and the mean value. The other types draw the left and
    // bottom lines, and type 0 closes the box with the top and right ones.
    if (o.FrameType == 2) {
        const int cx = f.left() + f.width() / 2;
        fill(cx, f.top(), cx + wf, f.bottom(), fg);
        const int cy = l.yOf(pic.meanValue);
        fill(f.left(), cy, f.right(), cy + wf, fg);
    } else {
        fill(f.left() - wf, f.top(), f.left(), f.bottom() + wf, fg);
        fill(f.left() - wf, f.bottom(), f.right() + wf, f.bottom() + wf, fg);
        if (o.FrameType == 0) {
            fill(f.left() - wf, f.top() - wf, f.right() + wf, f.top(), fg);
            fill(f.right(), f.top() - wf, f.right() + wf, f.bottom() + wf, fg);
        }
    }
    const int axisX = o.FrameType == 2 ? f.left() + f.width() / 2 : f.left() - wf;
    // Tick type 0 points inwards, 1 outwards and other types both ways, 4 pixels each. The cross
    // frame gets 0 for both, so no tick sticks out of its arm.
    const int out = o.TickMarks && o.FrameType != 2 && o.TickType != 0 ? 4 : 0;
    const int in = o.TickMarks && o.FrameType != 2 && o.TickType != 1 ? 4 : 0;
    painter.setFont(font(TickLabelFont));
    painter.setPen(fgq);
    const QFontMetrics tfm(painter.font());
    if (o.TickMarks) {
        const int t = std::max<int>(1, o.WeightTicks);
        for (std::size_t k = 0; k < l.ticks.size(); ++k) {
            // The slack of a millionth lets through an end tick that misses the limit by float
            // rounding; at a limit of 100 it is 0.0001.
            if (!InRange(l.ticks[k], mn - 1e-6f * std::abs(mn), mxv + 1e-6f * std::abs(mxv)))
                continue;
            const int y = l.yOf(l.ticks[k]);
            fill(axisX - out, y - t / 2, axisX + wf + in, y - t / 2 + t, fg);
            // A label step of 3 labels ticks 0, 3 and 6; the floor of 1 prevents a division by
            // zero.
            const bool labelled = k % static_cast<std::size_t>(std::max(1, l.labelStep)) == 0;
            if (o.TickLabels && labelled) {
                const QString text = QString::fromStdString(l.tickTexts[k]);
                painter.drawText(QRect(axisX - out - 6 - 400, y - tfm.height() / 2, 400, tfm.height()),
                                 Qt::AlignRight | Qt::AlignVCenter, text);
            }
        }
    }
    // Group labels under the boxes.
    if (pic.grouped && o.TickMarks && o.TickLabels) {
        // In this loop g is a label and hides the background index g that the legend code uses
        // again further down.
        for (const BoxplotGroupLabel& g : l.groupLabels) {
            fill(g.x - 1, f.bottom(), g.x + 1, f.bottom() + wf + out, fg);
            painter.drawText(QRect(g.x - 200, l.groupLabelTop + g.row * tfm.height(), 400, tfm.height()),
                             Qt::AlignHCenter | Qt::AlignTop, platform::fromFileText(g.text));
        }
    }
    if (pic.titles)
        pic.titles->DrawOnOutput(painter, fgq);
    // Legend.
    if (!pic.legendShown || l.legend.isEmpty())
        return;
    const QRect legendBox = toQRect(l.legend);
    if (!o.TransparentLegends)
        painter.fillRect(legendBox, toQColor(backgroundColor(state_.colorTables, g, bw)));
    const int fw = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
    if (fw) {
        const QRect r = legendBox;
        // QRect's right and bottom are the last pixels inside, hence the added 1 for the exclusive
        // edges of fill.
        fill(r.left(), r.top(), r.right() + 1, r.top() + fw, fg);
        fill(r.left(), r.bottom() + 1 - fw, r.right() + 1, r.bottom() + 1, fg);
        fill(r.left(), r.top(), r.left() + fw, r.bottom() + 1, fg);
        fill(r.right() + 1 - fw, r.top(), r.right() + 1, r.bottom() + 1, fg);
    }
    painter.setFont(font(LegendFont));
    painter.setPen(fgq);
    const QFontMetrics lfm(painter.font());
    painter.drawText(QRect(legendBox.left(), legendBox.top() + fw + 6, legendBox.width(), lfm.height()),
                     Qt::AlignHCenter, pic.legendTitle);
    const int zz = std::max(l.symbolSize, 4);
    // A row must hold both its text and its symbol: with zz 4 and a font 15 pixels high it is 16
    // high.
    const int rowHeight = std::max(lfm.height(), 2 * zz + 8);
    int y = legendBox.top() + fw + 6 + lfm.height() + 6;
    const int cx = legendBox.left() + fw + 9 + zz;
    const BoxplotCategoryList& legend = *pic.legend;
    for (int k = 0; k < legend.Count(); ++k) {
        // Row position k is mapped to a category here. The order has 32 entries, so the legend
        // must not have more categories than that. Numbers out of range and hidden categories are
        // passed over without using up a row.
        const int c = (*pic.legendOrder)[static_cast<std::size_t>(k)];
        if (c < 0 || c >= legend.Count() || IsCategoryHidden(state_.coding, c))
            continue;
        const int cy = y + rowHeight / 2;
        if (o.SymbolCode)
            DrawPlotSymbol(canvas, QPoint(cx, cy),
                           state_.graphOptions.LegendSymbolOrder[static_cast<std::size_t>(c & 31)], zz,
                           categoryColour(c));
        else
            fill(cx - zz, cy - zz, cx + zz + 1, cy + zz + 1,
                 o.BoxClear ? backgroundColor(state_.colorTables, g, bw) : categoryColour(c));
        // Set again for each row, so that the text does not depend on the state the symbol drawing
        // left in the shared painter.
        painter.setPen(fgq);
        painter.setFont(font(LegendFont));
        painter.drawText(QRect(cx + zz + 7, y, 400, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         platform::fromFileText(legend.Names[static_cast<std::size_t>(c)]));
        y += rowHeight;
    }
}

} // namespace graphs
