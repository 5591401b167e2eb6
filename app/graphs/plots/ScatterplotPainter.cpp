/*
 * Draws a scatterplot from a finished layout and a description of the picture, for the screen, for
 * picture files and for prints. paint fills the background and then lays centroids, hulls, points,
 * frame and ticks over each other, later ones covering earlier ones. For a screen picture it stops
 * there, because titles, legend and labels are drawn over the stored image; otherwise it goes on
 * with them and calls paintLegend. The legend takes its colours and symbols from the two helper
 * functions, the points from lambdas of the same names inside paint, so a change to one has to be
 * made in the other for the legend to match the points.
 */
#include "graphs/plots/ScatterplotPainter.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/HullMembership.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>

namespace graphs {

namespace {

// The colour of category k in the legend. Black and white comes before everything else; then the
// row colour is used when there is no coding by colour, no grouping or a negative k; only then
// does the category's own entry count.
TColor categoryColour(const GraphState& s, const ScatterplotPicture& picture, int k, bool bw) {
    const TScatterplotOptions& o = s.scatterplotOptions;
    const int background = checkedBackground(o.GraphColor);
    const bool grouped = picture.grouped();
    if (bw)
        return foregroundColor(s.colorTables, background);
    const TGraphOptions& g = s.graphOptions;
    // An entry outside 0 to 31 falls back to the index itself: with order[3] = 7 category 3 uses
    // 7, with order[3] = 40 it uses 3. An index beyond the table, such as 35, gives 0. The result
    // can thus index the 32 shades.
    const auto orderOf = [](const OrderArray& order, int i) {
        const int v = i >= 0 && i < 32 ? order[static_cast<std::size_t>(i)] : 0;
        return v >= 0 && v < 32 ? v : i;
    };
    if (!o.ColorCode || !grouped || k < 0) {
        // The row number is clamped before it is used as an index, so 40 takes shade 31.
        if (o.GrayScale)
            return s.colorTables.shade[static_cast<std::size_t>(std::clamp<int>(o.ColorSymbolsRow, 0, 31))];
        return colorOfIndex(s.colorTables, o.ColorSymbolsRow, background);
    }
    if (o.GrayScale)
        return s.colorTables.shade[static_cast<std::size_t>(orderOf(g.LegendOneColorOrder, k))];
    return colorOfIndex(s.colorTables, orderOf(g.LegendColorOrder, k), background);
}

// SymbolsRow holds two numbers, symbol * 32 + size: 70 means symbol 2 in size 6. Without coding by
// symbol, or for a k outside the order table, the row's symbol is used; an order entry out of
// range falls back to k.
int categorySymbol(const GraphState& s, const ScatterplotPicture& picture, int k) {
    const TScatterplotOptions& o = s.scatterplotOptions;
    const bool grouped = picture.grouped();
    if (!o.SymbolCode || !grouped || k < 0 || k >= 32)
        return o.SymbolsRow / 32;
    const int v = s.graphOptions.LegendSymbolOrder[static_cast<std::size_t>(k)];
    return v >= 0 && v < 32 ? v : k;
}

} // namespace

// The role is used directly as an index into the fonts, so it has to be one of the ScatterFont
// values.
QFont ScatterplotPainter::font(int role) const {
    return makeGraphFont(state_.scatterplotFonts[static_cast<std::size_t>(role)]);
}

// When the picture is grouped, groupCodes needs a code for each of the pointCount points, in the
// same order as the layout's plotted and inRange arrays, because one index is used for all of
// them.
void ScatterplotPainter::paint(QPainter& painter, const ScatterplotPicture& picture,
                               const ScatterplotLayoutResult* layout, QSize size, bool bw) const {
    const TScatterplotOptions& o = state_.scatterplotOptions;
    const int background = checkedBackground(o.GraphColor);
    const TColor fg = foregroundColor(state_.colorTables, background);
    GdiCanvas canvas(painter);
    canvas.fillRect(0, 0, size.width(), size.height(), backgroundColor(state_.colorTables, background, bw));
    // Without a layout only the background is drawn, which still leaves a fully painted area.
    if (!layout)
        return;
    const ScatterplotLayoutResult& c = *layout;
    const bool grouped = picture.grouped();
    // Gives the reference below something to bind to without copying the codes. It is empty, so
    // groupCodes may be indexed only after grouped has been tested.
    static const std::vector<std::int32_t> ungrouped;
    const std::vector<std::int32_t>& groupCodes = grouped ? *picture.groupCodes : ungrouped;
    // A category's colour and symbol: its own entries of the shared order
    // tables when coding by category, else the row colour and symbol.
    const TGraphOptions& g = state_.graphOptions;
    // Follows the same fallback as the legend's helper, so that a category gets the same entry in
    // both places.
    const auto orderOf = [](const OrderArray& order, int k) {
        const int v = k >= 0 && k < 32 ? order[static_cast<std::size_t>(k)] : 0;
        return v >= 0 && v < 32 ? v : k;
    };
    const auto rowColour = [&] {
        if (bw)
            return fg;
        if (o.GrayScale)
            return state_.colorTables
                .shade[static_cast<std::size_t>(std::clamp<int>(o.ColorSymbolsRow, 0, 31))];
        return colorOfIndex(state_.colorTables, o.ColorSymbolsRow, background);
    };
    const auto categoryColour = [&](int k) {
        if (bw)
            return fg;
        if (!o.ColorCode || !grouped)
            return rowColour();
        if (o.GrayScale)
            return state_.colorTables.shade[static_cast<std::size_t>(orderOf(g.LegendOneColorOrder, k))];
        return colorOfIndex(state_.colorTables, orderOf(g.LegendColorOrder, k), background);
    };
    // The size always comes from the row, even when the symbol is the category's own.
    const int rowSymbol = o.SymbolsRow / 32, symbolSize = o.SymbolsRow % 32;
    const auto categorySymbol = [&](int k) {
        return o.SymbolCode && grouped ? orderOf(g.LegendSymbolOrder, k) : rowSymbol;
    };
    // The layout's px and py count from its own corner, so left and top are added to get a
    // position in the picture.
    const auto pixel = [&](float x, float y) { return QPoint(c.left + c.px(x), c.top + c.py(y)); };
    // Coordinates are read through these slots, since the values drawn along X need not be in the
    // first plotted array.
    const auto xs = static_cast<std::size_t>(picture.axisSlot[0]),
               ys = static_cast<std::size_t>(picture.axisSlot[1]);
    const QColor text = toQColor(fg);

    // Centroids, each in its category's colour and symbol, with its name
    // above it.
    if (grouped && (o.GroupCentroids || o.GroupCentroidLabels)) {
        // Inside this block size is the symbol size and hides the picture's size.
        const int size = o.GroupCentroidsSymbol % 32;
        for (std::size_t k = 0; k < c.centroids.size(); ++k) {
            const ScatterCentroid& ct = c.centroids[k];
            // The centroid of a single point lies on that point, so it is left out when the points
            // or their labels are shown anyway.
            if (!ct.inRange || IsCategoryHidden(state_.coding, static_cast<int>(k)) ||
                (ct.count == 1 && (o.LabelPointsRow || o.PlotPointsRow)))
                continue;
            const QPoint at = pixel(ct.x, ct.y);
            if (o.GroupCentroids)
                DrawPlotSymbol(canvas, at, o.GroupCentroidsSymbol / 32, size,
                               categoryColour(static_cast<int>(k)));
            // The label is a movable label: on the screen it paints
            // itself; pictures and prints draw it where it lies.
            if (o.GroupCentroidLabels && !picture.screen && picture.centroidLabels &&
                k < picture.centroidLabels->size() && (*picture.centroidLabels)[k] &&
                (*picture.centroidLabels)[k]->Visible)
                (*picture.centroidLabels)[k]->paint(painter);
        }
    }

    // Hulls, before the points.
    if (picture.hullsOn && grouped) {
        // Computed over all categories at once; the hidden ones are passed over only in the loop
        // below.
        const GroupHulls hulls =
            computeGroupHulls(groupCodes, c.plotted[xs].data(), c.plotted[ys].data(), picture.pointCount);
        for (std::size_t k = 0; k < picture.categories->size() && k < hulls.hulls.size(); ++k) {
            const auto& hull = hulls.hulls[k];
            if (IsCategoryHidden(state_.coding, static_cast<int>(k)) ||
                IsConvexHullHidden(state_.coding, static_cast<int>(k)) || !hullDrawable(hull))
                continue;
            QPolygon polygon;
            // The last entry of a hull is left out: five entries give a polygon of four corners.
            for (std::size_t v = 0; v + 1 < hull.size(); ++v) {
                const auto i = static_cast<std::size_t>(hull[v]);
                polygon << pixel(c.plotted[xs][i], c.plotted[ys][i]);
            }
            const QColor colour = toQColor(categoryColour(static_cast<int>(k)));
            DrawConvexHull(painter, polygon, colour, text, g);
        }
    }

    // Points. In one style, a symbol drawn again on the same pixel changes
    // nothing, so each pixel is drawn once: many points on few pixels cost
    // little.
    if (o.PlotPointsRow) {
        const TColor single = rowColour();
        std::vector<std::uint8_t> drawn;
        // One byte per pixel, needed only without groups. With groups, points on one pixel may
        // differ in colour or symbol, so each is drawn. A negative width or height counts as 0, as
        // it would otherwise turn into a huge unsigned size.
        if (!grouped)
            drawn.assign(static_cast<std::size_t>(std::max(0, size.width())) *
                             static_cast<std::size_t>(std::max(0, size.height())),
                         0);
        for (std::size_t i = 0; i < picture.pointCount; ++i) {
            if (!c.inRange[i] || (grouped && IsCategoryHidden(state_.coding, groupCodes[i])))
                continue;
            const QPoint at = pixel(c.plotted[xs][i], c.plotted[ys][i]);
            if (grouped) {
                const int k = groupCodes[i];
                DrawPlotSymbol(canvas, at, categorySymbol(k), symbolSize, categoryColour(k));
                continue;
            }
            // A point outside the picture has no byte in the table, so it skips this test and is
            // drawn regardless; part of its symbol may still reach into the picture.
            if (at.x() >= 0 && at.y() >= 0 && at.x() < size.width() && at.y() < size.height()) {
                // The bytes lie row by row: in a picture 400 pixels wide, the pixel x = 5, y = 2
                // is entry 2 * 400 + 5 = 805.
                std::uint8_t& seen =
                    drawn[static_cast<std::size_t>(at.y()) * static_cast<std::size_t>(size.width()) +
                          static_cast<std::size_t>(at.x())];
                if (seen)
                    continue;
                seen = 1;
            }
            DrawPlotSymbol(canvas, at, rowSymbol, symbolSize, single);
        }
    }

    // Frame and ticks, as filled bars in the foreground colour.
    const int o1 = c.outerTick, i1 = c.innerTick, w = std::max<int>(1, o.WeightFrame);
    const int L = c.left, T = c.top;
    const int H = c.height, W = c.width, B = c.bottomMargin, top = c.topMargin, left = c.leftMargin;
    // Takes two corners counted from the layout's corner, so a bar w thick runs from x to x + w.
    const auto bar = [&](int x0, int y0, int x1, int y1) {
        canvas.fillRect(L + x0, T + y0, L + x1, T + y1, fg);
    };
    // This type has no box, but two bars crossing at the means. Each is centred on its mean: with
    // w = 3 it runs from mean - 1 to mean + 2.
    if (o.FrameType == 2) {
        bar(c.xMeanPixel - w / 2, top, c.xMeanPixel - w / 2 + w, H - B);
        bar(left + w, c.yMeanPixel - w / 2, W, c.yMeanPixel - w / 2 + w);
    } else {
        // The left and bottom bars are moved inwards by the outer tick length, which leaves room
        // for the ticks inside the margins.
        bar(left + o1, top, left + o1 + w, H - B - o1);
        // Starts one pixel inside the left bar, so that no gap shows at the corner.
        bar(left + o1 + w - 1, H - B - o1 - w, W, H - B - o1);
        // Only type 0 closes the frame with a top and a right bar.
        if (o.FrameType == 0) {
            bar(left + o1 + w - 1, top, W, top + w);
            bar(W - w, top + w - 1, W - w + w, H - B - o1 - w + 1);
        }
    }
    if (o.TickMarks) {
        const int t = std::max<int>(1, o.WeightTicks);
        const bool centered = o.FrameType == 2;
        const int xBarY = centered ? c.yMeanPixel + w / 2 : H - B - o1; // outer side of the x bar
        const int yBarX = centered ? c.xMeanPixel - w / 2 : left + o1;  // outer side of the y bar
        // On the crossing bars ticks reach four pixels to either side, whatever tick lengths the
        // layout holds.
        const int outer = centered ? 4 : o1, inner = centered ? 4 : i1;
        painter.setFont(font(ScatterFontTickLabels));
        const QFontMetrics fm(painter.font());
        painter.setPen(text);
        for (int a = 0; a < 2; ++a) {
            const auto k = static_cast<std::size_t>(a);
            const bool every = c.everyTickLabelled[k];
            const int count = c.tickCount[k];
            // count is the number of steps, so there is one tick more, the one at the start of the
            // axis.
            for (int n = 0; n <= count; ++n) {
                // Multiplied out and rounded only when drawn, so errors do not add up: with a step
                // of 33.4 the third tick lies at 100, not at 3 * 33 = 99.
                const double along = static_cast<double>(c.tickStep[k]) * n;
                // Stays empty for a tick without a label. With every tick labelled, labelStep
                // thins the texts out, so a step of 2 labels ticks 0, 2 and 4, and the lower limit
                // of 1 avoids a remainder by zero. Otherwise only the two ends get a text;
                // endTexts holds the starts of X and Y at 0 and 1 and their ends at 2 and 3.
                QString label;
                if (o.TickLabels) {
                    if (every && n < static_cast<int>(c.tickTexts[k].size()) &&
                        n % std::max(1, c.labelStep[k]) == 0)
                        label = platform::fromFileText(c.tickTexts[k][static_cast<std::size_t>(n)]);
                    else if (!every && (n == 0 || n == count))
                        label = platform::fromFileText(c.endTexts[n == 0 ? k : k + 2]);
                }
                if (a == 0) {
                    const int x = c.xAxisStart + roundHalfEven(along);
                    // Centred on the tick's position: with t = 3 the mark covers x - 1 to x + 2.
                    bar(x - t / 2, xBarY - inner - w, x - t / 2 + t, xBarY + outer);
                    if (!label.isEmpty())
                        painter.drawText(L + x - fm.horizontalAdvance(label) / 2,
                                         T + xBarY + outer + 6 + fm.ascent(), label);
                } else {
                    // Pixels count downwards while the axis grows upwards, so the distance is
                    // subtracted: a start at 300 and a distance of 100 give 200.
                    const int y = c.yAxisStart - roundHalfEven(along);
                    bar(yBarX - outer, y - t / 2, yBarX + w + inner, y - t / 2 + t);
                    // The text ends six pixels before the tick. Its baseline is lowered to centre
                    // it on the tick: an ascent of 12 and a descent of 4 put it 4 pixels below y,
                    // so the text spans y - 8 to y + 8.
                    if (!label.isEmpty())
                        painter.drawText(L + yBarX - outer - 6 - fm.horizontalAdvance(label),
                                         T + y + (fm.ascent() - fm.descent()) / 2, label);
                }
            }
        }
    }

    // Titles and legend: on the screen they are drawn over the image.
    if (picture.screen)
        return;
    painter.setPen(text);
    if (o.GraphTitle) {
        painter.setFont(font(ScatterFontGraphTitle));
        // The stored place is the top left corner of the text, while drawText wants the baseline,
        // hence the ascent added below.
        const QPoint at = picture.titleAt;
        painter.drawText(at.x(), at.y() + QFontMetrics(painter.font()).ascent(), picture.title);
    }
    if (o.AxisTitles) {
        painter.setFont(font(ScatterFontAxisTitles));
        const QFontMetrics fm(painter.font());
        const QPoint x = picture.xTitleAt, y = picture.yTitleAt;
        painter.drawText(x.x(), x.y() + fm.ascent(), picture.xTitle);
        painter.save();
        // Moves the origin to the lower end of the title before turning, so the text runs upwards
        // from there. After the turn the letters rise to the left, so the ascent is added to x.
        // The save and restore around it keep the turn away from what is drawn next.
        painter.translate(y.x() + fm.ascent(), y.y() + c.yTitle.height);
        painter.rotate(-90);
        painter.drawText(0, 0, picture.yTitle);
        painter.restore();
    }
    if (c.legendShown)
        paintLegend(painter, picture, c, bw);
    // An entry of the point labels may be null and is skipped.
    if (picture.pointLabels)
        for (const auto& label : *picture.pointLabels)
            if (label && label->Visible)
                label->paint(painter);
    // The list of text labels may be missing, but its entries are used without a null check, so
    // each must hold a label.
    if (picture.textLabels)
        for (const auto& label : *picture.textLabels)
            if (label->Visible)
                label->paint(painter);
}

// Can be called without paint, as the screen needs when it draws the legend over the stored image,
// so it tests legendShown again and sets up its own canvas and colours.
void ScatterplotPainter::paintLegend(QPainter& painter, const ScatterplotPicture& picture,
                                     const ScatterplotLayoutResult& c, bool bw) const {
    if (!c.legendShown || !picture.categories)
        return;
    const TScatterplotOptions& o = state_.scatterplotOptions;
    const int background = checkedBackground(o.GraphColor);
    const TColor fg = foregroundColor(state_.colorTables, background);
    GdiCanvas canvas(painter);
    ScatterPlace box = c.legend;
    // A dragged legend takes only its position from the picture; its size stays that of the
    // layout.
    if (picture.legendMoved) {
        box.left = picture.legendAt.x();
        box.top = picture.legendAt.y();
    }
    if (!o.TransparentLegends)
        canvas.fillRect(box.left, box.top, box.left + box.width, box.top + box.height,
                        backgroundColor(state_.colorTables, background, bw));
    // The frame is four filled bars laid inside the box, so it does not make the legend larger.
    const int lw = c.legendFrame;
    if (o.ShowLegendFrame && lw > 0) {
        canvas.fillRect(box.left, box.top, box.left + box.width, box.top + lw, fg);
        canvas.fillRect(box.left, box.top + box.height - lw, box.left + box.width, box.top + box.height, fg);
        canvas.fillRect(box.left, box.top, box.left + lw, box.top + box.height, fg);
        canvas.fillRect(box.left + box.width - lw, box.top, box.left + box.width, box.top + box.height, fg);
    }
    // Keeps the font and pen set here from reaching what the caller draws afterwards.
    painter.save();
    painter.setFont(font(ScatterFontLegendLabels));
    const QFontMetrics fm(painter.font());
    const QColor text = toQColor(fg);
    painter.setPen(text);
    const QString& title = picture.legendTitle;
    const int titleTop = box.top + lw + 6;
    // Centred in the box: a title 80 wide in a box of 120 starts 20 pixels in.
    painter.drawText(box.left + (box.width - fm.horizontalAdvance(title)) / 2, titleTop + fm.ascent(), title);
    // With the box at 10, a frame of 1 and a font height of 15, the title starts at 17 and the
    // first row at 17 + 15 + 6 = 38.
    int rowTop = titleTop + fm.height() + 6;
    const int symbolSize = o.SymbolsRow % 32;
    const OrderArray& order = state_.coding.categoryOrder;
    for (int position = 0; position < 32; ++position) {
        // The table goes from position to category, so the rows follow the user's order and not
        // the category numbers. Entries that name no existing category are skipped, and hidden
        // ones leave no gap, because rowTop moves on only after a row is drawn.
        const int k = order[static_cast<std::size_t>(position)];
        if (k < 0 || k >= static_cast<int>(picture.categories->size()) || IsCategoryHidden(state_.coding, k))
            continue;
        const int centreY = rowTop + c.legendRow / 2;
        DrawPlotSymbol(canvas, QPoint(box.left + c.legendSymbolCentre, centreY),
                       categorySymbol(state_, picture, k), symbolSize,
                       categoryColour(state_, picture, k, bw));
        // Set again for each row, so the text's colour does not depend on the pen that drawing the
        // symbol leaves behind.
        painter.setPen(text);
        painter.drawText(box.left + c.legendSymbolCentre + symbolSize + 7,
                         centreY + (fm.ascent() - fm.descent()) / 2,
                         platform::fromFileText((*picture.categories)[static_cast<std::size_t>(k)]));
        rowTop += c.legendRow;
    }
    painter.restore();
}

} // namespace graphs
