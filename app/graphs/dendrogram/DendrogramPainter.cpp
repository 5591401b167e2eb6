#include "graphs/dendrogram/DendrogramPainter.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace graphs {

namespace {

enum FontIndex { TitleFont = 0, AxisFont = 1, RowFont = 2, TickFont = 3 };

void centredText(QPainter& p, const QFont& font, int centreX, int top, const QString& text) {
    const QFontMetrics fm(font, p.device());
    p.setFont(font);
    p.drawText(centreX - fm.horizontalAdvance(text) / 2, top + fm.ascent(), text);
}

} // namespace

void DendrogramPainter::paint(QPainter& p, DendrogramTree& tree, const DendrogramLayout& l,
                              const TDendrogramOptions& o, const DendrogramFontArray& fonts,
                              const DendrogramRowStyle& style, const DendrogramPaintRequest& r) {
    const int background = checkedBackground(o.GraphColor);
    const QColor fore = toQColor(foregroundColor(background));
    const int shift = r.printedPage ? r.bandTop : 0;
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
            if (r.output && !r.title.isEmpty())
                centredText(p, titleFont, l.width / 2, y, r.title);
            y += fm.height() + 12;
        }
        const QFont axisFont = makeGraphFont(fonts[AxisFont]);
        const QFont tickFont = makeGraphFont(fonts[TickFont]);
        const int block = o.DistanceScale ? l.headerHeight + l.tickBlock + 6 : 0;
        const int b = o.ScaleLine + (r.thickerLines ? 1 : 0);
        const int c = o.WeightTicks + (r.thickerLines ? 1 : 0);
        const int t = c / 2;
        const int lineTop = y + l.headerHeight + l.tickLabelHeight + 4;
        std::array<QString, 5> labels;
        auto drawScale = [&](int dy) {
            p.fillRect(l.leftMargin - t, lineTop + dy, l.scaleLength + c, b, fore);
            for (int i = 0; i <= 8; ++i) {
                const int tx = l.leftMargin + (i * l.scaleLength) / 8 - t;
                p.fillRect(tx, lineTop + dy - 4, c, 5, fore);
                if (i % 2 == 0)
                    centredText(p, tickFont, tx, y + l.headerHeight + dy, labels[static_cast<std::size_t>(i / 2)]);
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
    const bool coded = !style.itemColor.empty() && !r.blackAndWhite;
    const bool symbols = l.symbols && !style.itemSymbol.empty();
    const int symbolSpace = symbols ? 2 * l.symbolRadius + 6 : 0;
    const int rows = tree.rowCount();
    const int firstVisible = std::max(0, (r.bandTop - l.rowOffset - rowMetrics.height()) / spacing);
    const int lastVisible = std::min(rows - 1, (r.bandBottom - l.rowOffset) / spacing + 1);
    GdiCanvas canvas(p);
    for (int i = firstVisible; i <= lastVisible; ++i) {
        const int textTop = l.rowOffset + i * spacing;
        const int nodeY = textTop + l.halfHeight;
        if (nodeY < l.treeTop)
            continue;
        if (!(r.bandTop - l.halfHeight < textTop && textTop < r.bandBottom))
            continue;
        const DendrogramItemRecord& row = tree.rows()[static_cast<std::size_t>(i)];
        const auto item = static_cast<std::size_t>(row.ItemIndex);
        const QColor colour = coded && item < style.itemColor.size() ? toQColor(style.itemColor[item]) : fore;
        if (o.RowLabels) {
            p.setPen(colour);
            p.drawText(symbolSpace + 6, textTop + rowMetrics.ascent(), QString::fromLatin1(row.Name.c_str()));
        }
        if (symbols && item < style.itemSymbol.size())
            DrawPlotSymbol(canvas, QPoint(l.symbolRadius + 6, nodeY), style.itemSymbol[item], l.symbolRadius,
                           coded ? style.itemColor[item] : foregroundColor(background));
    }

    // Tree: every fusion is walked (node positions need all of them) but
    // only lines that reach into the band are drawn.
    QPen pen(fore);
    pen.setWidth(std::max<int>(1, o.TreeLines));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const int top = std::max(l.treeTop, r.bandTop);
    const int bottom = r.bandBottom;
    tree.walkFusions(l.geometry(spacing), r.storeNodes, [&](std::size_t, const FusionSegment& s) {
        if (s.ya >= top && s.ya < bottom)
            p.drawLine(s.xa, s.ya, s.x, s.ya);
        if (s.yb >= top && s.yb < bottom)
            p.drawLine(s.xb, s.yb, s.x, s.yb);
        int y1 = std::min(s.ya, s.yb), y2 = std::max(s.ya, s.yb);
        y1 = std::max(y1, top);
        y2 = std::min(y2, bottom - 1);
        if (y1 <= y2)
            p.drawLine(s.x, y1, s.x, y2);
    });
    p.restore();
}

} // namespace graphs
