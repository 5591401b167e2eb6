/*
 * Measures the texts of a two-way dendrogram and paints it: a tree for the rows, one for the
 * columns, their scales, the names and the coded cells between them. measure supplies sizes before
 * there is a layout, while paint and paintMarkedNode need a picture whose layout is already
 * computed. In the model and in the part arguments, 0 is the rows and 1 the columns; the column
 * tree is the same walk with the axes exchanged. Nothing is kept between calls: all state comes in
 * through the picture or the arguments.
 */
#include "graphs/dendrogram/TwoWayPainter.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/HeatMapPainter.h"
#include "matrix/core/MatrixSingles.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace graphs {

namespace {
QString latinLabel(const std::string& s) {
    // Each byte becomes one character, and the length is passed along, so a zero byte does not cut
    // the name short.
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
int twoWayBackground(const TDendrogramOptions& o) {
    // The graph colour goes through the check first, and the foreground and marker fill start from
    // the same checked value.
    return checkedBackground(o.GraphColor);
}
QColor twoWayForeground(const GraphState& s) {
    // The foreground is looked up for the current background, so lines and text follow when the
    // background option changes.
    return toQColor(foregroundColor(s.colorTables, twoWayBackground(s.dendrogramOptions)));
}

void paintTree(QPainter& p, const TwoWayPicture& pic, int part) {
    TwoWayPart& tp = pic.model.parts[static_cast<std::size_t>(part)];
    const TwoWayLayout& g = pic.layout;
    DendrogramNodeGeometry geo;
    // With a margin of 0 the walk gives depth as a plain distance from the leaves, which the
    // mapping below can subtract for either tree.
    geo.leftMargin = 0;
    geo.scaleLength = part == 0 ? g.LR : g.LC;
    geo.rowOffset = part == 0 ? g.rowTop : g.columnLeft;
    geo.lineSpacing = g.L;
    geo.halfHeight = g.halfLabelHeight;
    // The walk measures "depth" from the leaves and "along" down the rows
    // (or across the columns); the two parts map it onto the canvas.
    const int leaves = part == 0 ? g.rowLeavesX : g.columnLeavesY;
    const int region = part == 0 ? g.rowRegionTop : g.columnRegionLeft;
    // With leaves at 400, depth 120 and along 50, the row tree gets (280, 50) and the column tree
    // (50, 280). The row tree thus grows to the left of its leaves and the column tree upward.
    const auto at = [&](int depth, int along) {
        return part == 0 ? QPoint(leaves - depth, along) : QPoint(along, leaves - depth);
    };
    // At least 1, because a pen of width 0 is a hairline in Qt that does not scale with the
    // painter.
    p.setPen(QPen(twoWayForeground(pic.state),
                  std::max(1, static_cast<int>(pic.state.dendrogramOptions.TreeLines))));
    // A fusion is drawn as up to three lines: an arm from each of its two branches to the fusion
    // depth, and a bar joining the arms.
    tp.tree.walkFusions(geo, true, [&](std::size_t, const FusionSegment& s) {
        const bool aVisible = s.ya > region, bVisible = s.yb > region;
        if (aVisible)
            p.drawLine(at(s.xa, s.ya), at(s.x, s.ya));
        if (aVisible || bVisible) {
            // A branch scrolled out before the region loses its arm, and the bar is cut at the
            // edge. With the region at 100 and branches at 80 and 140, the bar runs from 100 to
            // 140; with both out, nothing is drawn.
            const int ya = aVisible ? s.ya : region, yb = bVisible ? s.yb : region;
            p.drawLine(at(s.x, ya), at(s.x, yb));
        }
        if (bVisible)
            p.drawLine(at(s.xb, s.yb), at(s.x, s.yb));
    });
}

void paintScales(QPainter& p, const TwoWayPicture& pic, bool output) {
    const TDendrogramOptions& o = pic.state.dendrogramOptions;
    const TwoWayLayout& g = pic.layout;
    const QFont axisFont = makeGraphFont(pic.state.dendrogramFonts[1]);
    const QFont tickFont = makeGraphFont(pic.state.dendrogramFonts[3]);
    const QFontMetrics afm(axisFont), tfm(tickFont);
    // Lines and ticks are one unit thicker in pictures and prints than on screen.
    const int s = o.ScaleLine + (output ? 1 : 0);
    const int k = o.WeightTicks + (output ? 1 : 0);
    // Half the tick width, used to centre each tick on its scale position.
    const int h = k / 2;
    // Offsets for the second scale. They remain 0 when the distance scale is off, so the
    // information scale then takes the first place instead of leaving a gap.
    int oy = 0, ox = 0;
    for (int scale = 0; scale < 2; ++scale) {
        const bool distance = scale == 0;
        if (distance ? !o.DistanceScaleTwoWay : !o.InformationScaleTwoWay)
            continue;
        const QString title = distance ? QStringLiteral("Distance (Objective Function)")
                                       : QStringLiteral("Information Remaining (%)");
        p.setFont(axisFont);
        p.setPen(twoWayForeground(pic.state));
        const int top = g.rowScaleTop + oy;
        p.drawText(QPoint(g.leftMargin + (g.LR - afm.horizontalAdvance(title)) / 2, top + afm.ascent()),
                   title);
        const int y1 = top + g.axisTitleHeight + g.tickLabelHeight + 4;
        // Both corners belong to the rectangle, hence the -1. With margin 20, length 400, k = 3
        // and h = 1 the bar covers x from 19 to 421, exactly from the outer edge of the first tick
        // to that of the last.
        p.fillRect(QRect(QPoint(g.leftMargin - h, y1), QPoint(g.leftMargin + g.LR + k - h - 1, y1 + s - 1)),
                   twoWayForeground(pic.state));
        const int x1 = g.columnScaleLeft + ox + g.tickLabelHeight + 4;
        // The upright bar follows the same rule: with leaves at 500, length 200, k = 3 and h = 1
        // it covers y from 298 to 500.
        p.fillRect(
            QRect(QPoint(x1, g.columnLeavesY + h - g.LC - k), QPoint(x1 + s - 1, g.columnLeavesY + h - 1)),
            twoWayForeground(pic.state));
        p.setFont(tickFont);
        const TwoWayPart& rows = pic.model.parts[0];
        const TwoWayPart& cols = pic.model.parts[1];
        for (int i = 0; i <= 8; ++i) {
            // Multiplying before dividing keeps rounding from adding up: for a length of 403, tick
            // 1 lies at 50 and tick 8 at the full 403.
            const int x = g.leftMargin + (g.LR * i) / 8 - h;
            p.fillRect(QRect(x, y1 - 4, k, 6), twoWayForeground(pic.state));
            const int y = g.columnLeavesY + h - (g.LC * i) / 8;
            p.fillRect(QRect(x1 - 4, y - k, 6, k), twoWayForeground(pic.state));
            // All nine ticks are drawn, but only the even ones get a label.
            if (i % 2 != 0)
                continue;
            QString rowText, colText;
            if (distance) {
                // The leaves of the row tree are at the right, so its labels fall from the maximum
                // to the minimum: with maximum 8 and range 8, tick 2 reads 6. The last tick takes
                // the stored minimum, free of rounding from the division.
                rowText = latinLabel(
                    GetDenFloat(i == 8 ? rows.minDistance
                                       : rows.maxDistance - static_cast<float>(i) * rows.range / 8.0f));
                // The column scale counts from the leaves upward, so it rises from the minimum and
                // ends on the stored maximum.
                colText = latinLabel(
                    GetDenFloat(i == 8 ? cols.maxDistance
                                       : cols.minDistance + static_cast<float>(i) * cols.range / 8.0f));
            } else {
                // Exact in whole numbers because i is even here: ticks 0, 2, 4, 6 and 8 give 0,
                // 25, 50, 75 and 100. The column scale is reversed, with 100 at the leaves.
                rowText = QString::number(i * 25 / 2);
                colText = QString::number(100 - i * 25 / 2);
            }
            p.drawText(
                QPoint(x + h - tfm.horizontalAdvance(rowText) / 2, top + g.axisTitleHeight + tfm.ascent()),
                rowText);
            p.save();
            // Turned by -90 degrees, text runs upward from its origin. Starting half its width
            // below the tick centres it: a label 20 wide starts 10 below y.
            p.translate(g.columnScaleLeft + ox, y + tfm.horizontalAdvance(colText) / 2);
            p.rotate(-90);
            p.drawText(QPoint(0, tfm.ascent()), colText);
            p.restore();
        }
        // Reached only if the first scale was drawn; moves the next one down by a title and a
        // scale band, and to the right by a band.
        oy = g.axisTitleHeight + g.scaleBandHeight + 6;
        ox = g.scaleBandHeight + 6;
    }
}
} // namespace

TwoWayMetrics TwoWayPainter::measure(const GraphState& state, const TwoWayDendrogram& model,
                                     const DendrogramRowStyle& style, QPaintDevice* device) {
    const FontsOf<TDendrogramOptions>& fonts = state.dendrogramFonts;
    TwoWayMetrics m;
    const QFontMetrics names(makeGraphFont(fonts[2]));
    m.maxLabelHeight = names.height();
    // Takes in the rows before the first visible one too, so the name band keeps its width when
    // the view scrolls.
    for (const DendrogramItemRecord& r : model.parts[0].tree.rows())
        m.maxRowNameWidth = std::max(m.maxRowNameWidth, names.horizontalAdvance(latinLabel(r.Name)));
    for (const DendrogramItemRecord& r : model.parts[1].tree.rows())
        m.maxColumnNameWidth = std::max(m.maxColumnNameWidth, names.horizontalAdvance(latinLabel(r.Name)));
    const QFontMetrics ticks(makeGraphFont(fonts[3]));
    m.tickLabelHeight = ticks.height();
    m.zeroWidth = ticks.horizontalAdvance(QStringLiteral("0"));
    m.hundredWidth = ticks.horizontalAdvance(QStringLiteral("100"));
    // The end labels are formatted by GetDenFloat just as paintScales formats them, so the widths
    // match the text that is drawn.
    m.largestRowDistanceWidth = ticks.horizontalAdvance(latinLabel(GetDenFloat(model.parts[0].maxDistance)));
    m.largestColumnDistanceWidth =
        ticks.horizontalAdvance(latinLabel(GetDenFloat(model.parts[1].maxDistance)));
    m.smallestRowDistanceWidth = ticks.horizontalAdvance(latinLabel(GetDenFloat(model.parts[0].minDistance)));
    const QFontMetrics axis(makeGraphFont(fonts[1]));
    m.distanceTitleWidth = axis.horizontalAdvance(QStringLiteral("Distance (Objective Function)"));
    m.informationTitleWidth = axis.horizontalAdvance(QStringLiteral("Information Remaining (%)"));
    m.distanceTitleHeight = m.informationTitleHeight = axis.height();
    m.titleHeight = QFontMetrics(makeGraphFont(fonts[0])).height();
    const TDendrogramOptions& o = state.dendrogramOptions;
    // The same test as in paint, so room for symbols is reserved exactly when they are drawn.
    m.symbols = o.SymbolCode && !style.itemSymbol.empty();
    if (HeatMapPainter::groupLegendShown(o, style)) {
        // Controlled by the font, a label height of 20 gives (20 - 2) / 3 - 2 = 4, while 14 gives
        // 2 and is raised to the minimum of 3.
        const int symbolSize =
            std::max(3, o.FontSizeControlled ? (m.maxLabelHeight - 2) / 3 - 2 : o.SymbolSize);
        // No drawing size exists at this stage, so a frame of 1048576 each way stands in for it
        // and only the width of the result is used.
        m.groupLegendWidth =
            DendrogramPainter::legendRect(device, HeatMapPainter::legendFrame(1 << 20, 1 << 20, symbolSize),
                                          o, state.dendrogramFonts, style)
                .width();
    }
    return m;
}

void TwoWayPainter::paint(QPainter& p, const TwoWayPicture& pic, bool bw, bool output, const QRect& clip) {
    const TDendrogramOptions& o = pic.state.dendrogramOptions;
    const TwoWayLayout& g = pic.layout;
    const QColor fore = twoWayForeground(pic.state);
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);
    // Scales come first, then names, trees and cells; what is painted later covers what it
    // overlaps.
    paintScales(p, pic, output);
    // Names.
    const QFont nameFont = makeGraphFont(pic.state.dendrogramFonts[2]);
    const QFontMetrics nfm(nameFont);
    p.setFont(nameFont);
    p.setPen(fore);
    const auto& rowRecords = pic.model.parts[0].tree.rows();
    const auto& columnRecords = pic.model.parts[1].tree.rows();
    if (o.SymbolCode && !pic.style.itemSymbol.empty()) {
        GdiCanvas canvas(p);
        // rowTop is the place of position 0, even when that row is scrolled out, so the position
        // is used as it is and only the start of the loop moves.
        for (std::size_t pos = static_cast<std::size_t>(pic.model.firstVisible[0]); pos < rowRecords.size();
             ++pos) {
            const int y = g.rowTop + g.L * static_cast<int>(pos);
            // Rows go downward, so the first one below the clip ends the loop; rows above it are
            // merely skipped.
            if (y > clip.bottom())
                break;
            if (y + g.L < clip.top())
                continue;
            // Styles are indexed by item, not by place in the tree, so the index comes from the
            // record. An item beyond the symbol list has no symbol and is passed over.
            const std::size_t item = static_cast<std::size_t>(rowRecords[pos].ItemIndex);
            if (item >= pic.style.itemSymbol.size())
                continue;
            // In black and white the group colour gives way to the foreground, and the groups
            // differ by symbol alone.
            const TColor colour =
                bw ? foregroundColor(pic.state.colorTables, twoWayBackground(pic.state.dendrogramOptions))
                   : pic.style.itemColor[item];
            DrawPlotSymbol(canvas, QPoint(g.rowLeavesX + g.symbolSize + 6, y + g.halfLabelHeight),
                           pic.style.itemSymbol[item], g.symbolSize, colour);
        }
        // The symbols are drawn through the same painter, so its pen and brush are set back before
        // the names follow.
        p.setPen(fore);
        p.setBrush(Qt::NoBrush);
    }
    if (o.RowLabels) {
        for (std::size_t pos = static_cast<std::size_t>(pic.model.firstVisible[0]); pos < rowRecords.size();
             ++pos) {
            const int y = g.rowTop + g.L * static_cast<int>(pos);
            if (y > clip.bottom())
                break;
            if (y + g.L < clip.top())
                continue;
            const std::size_t item = static_cast<std::size_t>(rowRecords[pos].ItemIndex);
            // An item without a group colour, as when no grouping is chosen, is written in the
            // foreground.
            p.setPen(!bw && item < pic.style.itemColor.size() ? toQColor(pic.style.itemColor[item]) : fore);
            p.drawText(QPoint(g.rowLeavesX + g.nameOffset, y + nfm.ascent()),
                       latinLabel(rowRecords[pos].Name));
        }
        // The last row name may have left its group colour in the pen; column names have no
        // grouping.
        p.setPen(fore);
        for (std::size_t pos = static_cast<std::size_t>(pic.model.firstVisible[1]);
             pos < columnRecords.size(); ++pos) {
            const int x = g.columnLeft + g.L * static_cast<int>(pos);
            if (x > clip.right())
                break;
            if (x + g.L < clip.left())
                continue;
            p.save();
            // Names start on a common line below the leaves and read upward. With leaves at 500
            // and a widest name of 80 the origin is at 586, and that name ends at 506, clear of
            // the tree.
            p.translate(x, g.columnLeavesY + g.maxColumnNameWidth + 6);
            p.rotate(-90);
            p.drawText(QPoint(0, nfm.ascent()), latinLabel(columnRecords[pos].Name));
            p.restore();
        }
    }
    // Both trees are drawn even without a matrix; only the cells depend on it.
    paintTree(p, pic, 0);
    paintTree(p, pic, 1);
    // Cells.
    if (pic.matrix) {
        const tavrel::app::MatrixSingles* m = pic.matrix;
        HeatMapGrid grid;
        grid.origin = QPoint(g.cellLeft, g.cellTop);
        grid.lineSpacing = g.L;
        // The grid starts at the first visible row and column, in step with the name loops above.
        grid.firstRow = pic.model.firstVisible[0];
        grid.rows = pic.model.parts[0].count();
        grid.firstColumn = pic.model.firstVisible[1];
        grid.columns = pic.model.parts[1].count();
        // Grid positions are turned into items before value is asked, so the matrix is read in its
        // own order. The functions refer to the picture and are valid while it is.
        grid.rowItem = [&pic](int i) { return pic.model.parts[0].itemAt(i); };
        grid.columnItem = [&pic](int j) { return pic.model.parts[1].itemAt(j); };
        grid.value = [m](int r, int c) { return m->value(r, c); };
        HeatMapPainter::paintCells(p, pic.state.colorTables, pic.coding, o, pic.state.dendrogramFonts,
                                   CodingVariant::TwoWay, bw, grid, clip);
    }
}

void TwoWayPainter::paintMarkedNode(QPainter& p, const TwoWayPicture& pic, int part, int node) {
    const FusionRecord& f =
        pic.model.parts[static_cast<std::size_t>(part)].tree.fusions()[static_cast<std::size_t>(node)];
    // The layout turns the node's stored place into canvas coordinates, exchanging the axes for
    // the column tree where needed by way of the part number.
    const TwoWayPoint c = pic.layout.nodeCentre(part, f.NodeX, f.NodeY);
    const int h = pic.layout.L / 2;
    // Width 0 gives a one pixel outline whatever the scale of the painter.
    p.setPen(QPen(twoWayForeground(pic.state), 0));
    // Filled with the background colour, so the tree lines that meet at the node do not show
    // through the marker.
    p.setBrush(toQColor(
        backgroundColor(pic.state.colorTables, twoWayBackground(pic.state.dendrogramOptions), false)));
    // With a spacing of 12, h is 6 and the corners lie 5 to each side of the centre, a circle 11
    // across that stays within one line of the tree.
    p.drawEllipse(QRect(QPoint(c.x - h + 1, c.y - h + 1), QPoint(c.x + h - 1, c.y + h - 1)));
}

} // namespace graphs
