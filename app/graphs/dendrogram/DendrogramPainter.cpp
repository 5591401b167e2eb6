/*
 * Draws a dendrogram with its scales, row labels, symbols and group legend, for the screen or for
 * one page of a print. Everything is computed in the coordinates of the whole drawing, and a
 * printed page shifts the painter up by the top of its band. paint draws the header, then the rows
 * and tree lines that reach the band, and last the legend. legendRect and paintLegend take the
 * legend's box from the same legendGeometry, so the reported and the painted box agree when
 * device, layout and settings are the same.
 */
#include "graphs/dendrogram/DendrogramPainter.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace graphs {

namespace {

// Indexes into the dendrogram fonts; the legend uses entry 4 directly.
enum FontIndex { TitleFont = 0, AxisFont = 1, RowFont = 2, TickFont = 3 };

// Takes the top of the text, while drawText wants the baseline, hence the added ascent.
void centredText(QPainter& p, const QFont& font, int centreX, int top, const QString& text) {
    const QFontMetrics fm(font, p.device());
    p.setFont(font);
    p.drawText(centreX - fm.horizontalAdvance(text) / 2, top + fm.ascent(), text);
}

} // namespace

namespace {

// Measurements in pixels shared by placing and painting the legend. blockWidth covers the labels
// and the gaps between them, and symbolSpace covers the symbols.
struct LegendGeometry {
    QRect box;
    int frame = 0, radius = 0, rowHeight = 0, titleHeight = 0, titleWidth = 0, blockWidth = 0,
        symbolSpace = 0;
    // Indexed by category number, not by position in the legend.
    std::vector<int> widths;
    int labelHeight = 0;
};

bool legendShown(const TDendrogramOptions& o, const DendrogramRowStyle& style) {
    return o.ShowLegend && (o.SymbolCode || o.ColorCode) && !style.categories.empty();
}

LegendGeometry legendGeometry(QPaintDevice* device, const DendrogramLayout& l, const TDendrogramOptions& o,
                              const FontsOf<TDendrogramOptions>& fonts, const DendrogramRowStyle& style) {
    LegendGeometry g;
    const QFontMetrics fm(makeGraphFont(fonts[4]), device);
    g.frame = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
    g.radius = o.SymbolCode ? std::max(3, l.symbolRadius) : 0;
    const QString title = QString::fromLatin1(style.legendTitle.c_str());
    g.titleHeight = fm.height();
    g.titleWidth = fm.horizontalAdvance(title);
    g.labelHeight = fm.height();
    // A row fits the symbol with some air or the text, whichever is higher: radius 5 gives 2 * 6 +
    // 6 = 18, which wins over a font height of 15.
    g.rowHeight = std::max(2 * (g.radius + 1) + 6, g.titleHeight);
    int totalWidth = 0, totalHeight = 0;
    const int count = static_cast<int>(style.categories.size());
    for (int i = 0; i < count; ++i) {
        const int w =
            fm.horizontalAdvance(QString::fromLatin1(style.categories[static_cast<std::size_t>(i)].c_str()));
        g.widths.push_back(w);
        // Orientation 0 stacks the entries, so heights add up and the widest label counts.
        // Otherwise they stand side by side and widths add up, with the same gaps of 18 or 6
        // pixels that paintLegend steps over.
        if (o.LegendOrientation == 0) {
            totalHeight += g.rowHeight;
            totalWidth = std::max(totalWidth, w);
        } else {
            totalWidth += w + (i > 0 ? (o.SymbolCode ? 18 : 6) : 0);
            totalHeight = std::max({totalHeight, g.labelHeight, g.rowHeight});
        }
    }
    g.symbolSpace = o.SymbolCode ? 2 * (g.radius + 1) : 0;
    // Side by side each entry has its own symbol, while stacked entries share one symbol column.
    if (o.LegendOrientation != 0)
        g.symbolSpace *= count;
    g.blockWidth = totalWidth;
    // For three stacked entries with radius 5, font height 15, frame 1, widest label 40 and title
    // 50, the width is 1 + 12 + max(50, 12 + 40 + 6) = 71 and the height 14 + 54 + 15 + 6 = 89.
    const int width = g.frame + 12 + std::max(g.titleWidth, g.symbolSpace + totalWidth + 6);
    const int height = 2 * (g.frame + 6) + totalHeight + g.titleHeight + 6;
    // The default place is the top right corner of the tree area, 6 pixels in from the edges.
    g.box = QRect(l.width - width - 6, l.treeTop + 6, width, height);
    // A legend the user dragged stays where it was put while it lies
    // within the drawing.
    if (style.legendMoved && style.legendTopLeft.x() >= 0 && style.legendTopLeft.x() <= l.width - width &&
        style.legendTopLeft.y() >= 0 && style.legendTopLeft.y() <= l.height - height)
        g.box.moveTopLeft(style.legendTopLeft);
    return g;
}

} // namespace

// Empty when no legend is shown. Text widths depend on the device, so pass the one that is painted
// on.
QRect DendrogramPainter::legendRect(QPaintDevice* device, const DendrogramLayout& l,
                                    const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                    const DendrogramRowStyle& style) {
    if (!legendShown(o, style))
        return {};
    return legendGeometry(device, l, o, fonts, style).box;
}

void DendrogramPainter::paintLegend(QPainter& p, const ColorTables& tables, const DendrogramLayout& l,
                                    const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                    const DendrogramRowStyle& style, const DendrogramPaintRequest& r) {
    if (!legendShown(o, style))
        return;
    const LegendGeometry g = legendGeometry(p.device(), l, o, fonts, style);
    // A printed page shows the legend only when its top lies on that page.
    if (r.printedPage && !(g.box.top() >= r.bandTop && g.box.top() < r.bandBottom))
        return;
    const int background = checkedBackground(o.GraphColor);
    const QColor fore = toQColor(foregroundColor(tables, background));
    const QRect b = g.box;
    if (!o.TransparentLegends)
        p.fillRect(b, toQColor(backgroundColor(tables, background, r.blackAndWhite)));
    if (o.ShowLegendFrame) {
        // Thicker lines grow inwards, so the box keeps its size. QRect's right and bottom are the
        // last pixel inside, which is why 1 is added before subtracting the thickness.
        const int f = g.frame + (r.thickerLines ? 1 : 0);
        p.fillRect(b.left(), b.top(), f, b.height(), fore);
        p.fillRect(b.right() + 1 - f, b.top(), f, b.height(), fore);
        p.fillRect(b.left() + f, b.top(), b.width() - 2 * f, f, fore);
        p.fillRect(b.left() + f, b.bottom() + 1 - f, b.width() - 2 * f, f, fore);
    }
    const QFont font = makeGraphFont(fonts[4]);
    const QFontMetrics fm(font, p.device());
    p.setFont(font);
    p.setPen(fore);
    const int titleTop = b.top() + g.frame + 6;
    p.drawText(b.left() + (b.width() - g.titleWidth) / 2, titleTop + fm.ascent(),
               QString::fromLatin1(style.legendTitle.c_str()));
    int y = titleTop + g.titleHeight + 6;
    // Centres the label in a higher row: height 15 in a row of 18 moves down by 1 pixel.
    if (g.titleHeight < g.rowHeight)
        y += (g.rowHeight - g.titleHeight) / 2;
    // Centres symbols and labels together in the box. In x the label start is meant, and each
    // symbol is drawn with its centre radius + 6 pixels to the left of it.
    const int offset = (b.width() - g.symbolSpace - g.blockWidth) / 2 + g.radius + 1;
    int x = o.SymbolCode ? b.left() + offset + g.radius + 4 : b.left() + (b.width() - g.blockWidth) / 2;
    GdiCanvas canvas(p);
    const int count = static_cast<int>(style.categories.size());
    for (int n = 0; n < count; ++n) {
        // Entries follow the legend order. A missing or out-of-range number falls back to the
        // position itself, so the category lists are not read outside their bounds.
        int k = n < static_cast<int>(style.legendOrder.size())
                    ? style.legendOrder[static_cast<std::size_t>(n)]
                    : n;
        if (k < 0 || k >= count)
            k = n;
        const auto c = static_cast<std::size_t>(k);
        const TColor colour = r.blackAndWhite ? foregroundColor(tables, background) : style.categoryColor[c];
        if (o.SymbolCode)
            DrawPlotSymbol(canvas, QPoint(x - g.radius - 6, y + g.labelHeight / 2), style.categorySymbol[c],
                           g.radius, colour);
        p.setFont(font);
        // The symbol carries the group colour if there is one; without symbols the label text has
        // to show it.
        p.setPen(o.SymbolCode ? fore : toQColor(colour));
        p.drawText(x, y + fm.ascent(), QString::fromLatin1(style.categories[c].c_str()));
        if (o.LegendOrientation == 0)
            y += g.rowHeight;
        else
            x += (o.SymbolCode ? 2 * (g.radius + 1) : 0) + g.widths[c] + 6 + (o.SymbolCode ? 12 : 0);
    }
}

void DendrogramPainter::paint(QPainter& p, const ColorTables& tables, DendrogramTree& tree,
                              const DendrogramLayout& l, const TDendrogramOptions& o,
                              const FontsOf<TDendrogramOptions>& fonts, const DendrogramRowStyle& style,
                              const DendrogramPaintRequest& r) {
    const int background = checkedBackground(o.GraphColor);
    const QColor fore = toQColor(foregroundColor(tables, background));
    // A band starting at 800 prints a row at 850 at page position 50. On the screen nothing is
    // shifted here.
    const int shift = r.printedPage ? r.bandTop : 0;
    // At least 1, because the visible rows are found by dividing by it. The tree gets the same
    // value below, so its lines meet the rows.
    const int spacing = std::clamp<int>(o.LineSpacing, 1, 200);
    p.save();
    p.translate(0, -shift);
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);

    // Header: only on the first page of a print.
    if (!r.printedPage || r.bandTop == 0) {
        int y = 6;
        if (o.ClusterTitle) {
            const QFont titleFont = makeGraphFont(fonts[TitleFont]);
            const QFontMetrics fm(titleFont, p.device());
            // The title text is drawn only for output, but its height is added below in either
            // case, so the scales keep the same place.
            if (r.output && !r.title.isEmpty()) {
                if (r.titlePlaced) {
                    p.setFont(titleFont);
                    p.drawText(r.titleTopLeft.x(), r.titleTopLeft.y() + fm.ascent(), r.title);
                } else {
                    centredText(p, titleFont, l.width / 2, y, r.title);
                }
            }
            y += fm.height() + 12;
        }
        const QFont axisFont = makeGraphFont(fonts[AxisFont]);
        const QFont tickFont = makeGraphFont(fonts[TickFont]);
        // Height taken by the distance scale. The information scale is drawn this much lower, or
        // moves up into its place when there is no distance scale.
        const int block = o.DistanceScale ? l.headerHeight + l.tickBlock + 6 : 0;
        const int b = o.ScaleLine + (r.thickerLines ? 1 : 0);
        const int c = o.WeightTicks + (r.thickerLines ? 1 : 0);
        const int t = c / 2;
        const int lineTop = y + l.headerHeight + l.tickLabelHeight + 4;
        std::array<QString, 5> labels;
        // Draws one scale, `dy` pixels below the first. It captures `labels` by reference, so the
        // texts must be filled in before each call.
        auto drawScale = [&](int dy) {
            // Starts half a tick early and is one tick longer than the scale, so the line reaches
            // the outer edges of the first and last tick.
            p.fillRect(l.leftMargin - t, lineTop + dy, l.scaleLength + c, b, fore);
            for (int i = 0; i <= 8; ++i) {
                // Each tick is computed from the left margin, so rounding does not add up: a
                // length of 100 puts the ticks at 0, 12, 25, 37, 50 and so on. Every second tick
                // gets one of the five labels.
                const int tx = l.leftMargin + (i * l.scaleLength) / 8 - t;
                p.fillRect(tx, lineTop + dy - 4, c, 5, fore);
                if (i % 2 == 0)
                    centredText(p, tickFont, tx, y + l.headerHeight + dy,
                                labels[static_cast<std::size_t>(i / 2)]);
            }
        };
        if (o.DistanceScale) {
            centredText(p, axisFont, l.width / 2, y, QStringLiteral("Distance (Objective Function)"));
            const auto text = distanceTickLabels(tree.scaleDivisor(), tree.largestDistance());
            for (std::size_t i = 0; i < 5; ++i)
                labels[i] = QString::fromStdString(text[i]);
            drawScale(0);
        }
        if (o.InformationScale) {
            centredText(p, axisFont, l.width / 2, y + block, QStringLiteral("Information Remaining (%)"));
            const char* const info[5] = {"100", "75", "50", "25", "0"};
            for (std::size_t i = 0; i < 5; ++i)
                labels[i] = QString::fromLatin1(info[i]);
            drawScale(block);
        }
    }

    // Rows: only those in the band.
    const QFont rowFont = makeGraphFont(fonts[RowFont]);
    const QFontMetrics rowMetrics(rowFont, p.device());
    p.setFont(rowFont);
    // Black and white output ignores group colours but keeps the symbols.
    const bool coded = !style.itemColor.empty() && !r.blackAndWhite;
    const bool symbols = l.symbols && !style.itemSymbol.empty();
    const int symbolSpace = symbols ? 2 * l.symbolRadius + 6 : 0;
    const int rows = tree.rowCount();
    // A generous first guess at the visible rows, so that long trees are not walked in full; the
    // test in the loop decides. With band 1000 to 2000, row offset 100, spacing 10 and font height
    // 15, rows 88 to 191 are tried.
    const int firstVisible = std::max(0, (r.bandTop - l.rowOffset - rowMetrics.height()) / spacing);
    const int lastVisible = std::min(rows - 1, (r.bandBottom - l.rowOffset) / spacing + 1);
    GdiCanvas canvas(p);
    for (int i = firstVisible; i <= lastVisible; ++i) {
        const int textTop = l.rowOffset + i * spacing;
        const int nodeY = textTop + l.halfHeight;
        if (nodeY < l.treeTop)
            continue;
        // Keeps a row whose middle lies below the top of the band and whose text starts above its
        // bottom. A row that starts just before a page break with its middle after it is drawn for
        // both pages.
        if (!(r.bandTop - l.halfHeight < textTop && textTop < r.bandBottom))
            continue;
        const DendrogramItemRecord& row = tree.rows()[static_cast<std::size_t>(i)];
        // Rows stand in tree order while the style lists are in item order, so the lookup goes
        // through ItemIndex and not through i.
        const auto item = static_cast<std::size_t>(row.ItemIndex);
        const QColor colour = coded && item < style.itemColor.size() ? toQColor(style.itemColor[item]) : fore;
        if (o.RowLabels) {
            p.setPen(colour);
            p.drawText(symbolSpace + 6, textTop + rowMetrics.ascent(), QString::fromLatin1(row.Name.c_str()));
        }
        if (symbols && item < style.itemSymbol.size())
            DrawPlotSymbol(canvas, QPoint(l.symbolRadius + 6, nodeY), style.itemSymbol[item], l.symbolRadius,
                           coded ? style.itemColor[item] : foregroundColor(tables, background));
    }

    // Tree: every fusion is walked (node positions need all of them) but
    // only lines that reach into the band are drawn.
    QPen pen(fore);
    pen.setWidth(std::max<int>(1, o.TreeLines));
    // Flat caps keep thick lines from running past their ends.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const int top = std::max(l.treeTop, r.bandTop);
    const int bottom = r.bandBottom;
    // A fusion is two horizontal lines from its branches to the common x, and one vertical line
    // joining them there.
    tree.walkFusions(l.geometry(spacing), r.storeNodes, [&](std::size_t, const FusionSegment& s) {
        // The lower bound counts and the upper does not, so a horizontal line exactly on a page
        // break belongs to the later page only.
        if (s.ya >= top && s.ya < bottom)
            p.drawLine(s.xa, s.ya, s.x, s.ya);
        if (s.yb >= top && s.yb < bottom)
            p.drawLine(s.xb, s.yb, s.x, s.yb);
        int y1 = std::min(s.ya, s.yb), y2 = std::max(s.ya, s.yb);
        // The vertical line is cut to the band: from 700 to 1000 with a band of 800 to 1600 it is
        // drawn from 800 to 1000. If no part lies inside, y1 ends up above y2 and nothing is
        // drawn.
        y1 = std::max(y1, top);
        y2 = std::min(y2, bottom - 1);
        if (y1 <= y2)
            p.drawLine(s.x, y1, s.x, y2);
    });
    // Painted last so that it covers the tree lines, and before restore because its box is in
    // coordinates of the whole drawing too.
    paintLegend(p, tables, l, o, fonts, style, r);
    p.restore();
}

} // namespace graphs
