/*
 * Draws the names, group symbols and coded cells of an ordered matrix onto the caller's painter.
 * Rows and columns are counted by grid position, and rowItem and columnItem turn a position into
 * the item whose name, colour or value is wanted. Names and symbols that miss the clip rectangle
 * are skipped here, while the cells go with the same clip to HeatMapPainter through a HeatMapGrid.
 * The painter's pen, brush and font are not put back at the end.
 */
#include "graphs/dendrogram/OrderedMatrixPainter.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/HeatMapPainter.h"
#include "matrix/core/MatrixSingles.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace graphs {

namespace {
QString latinName(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
int matrixBackground(const TDendrogramOptions& o) {
    return checkedBackground(o.GraphColor);
}
} // namespace

void OrderedMatrixPainter::paint(QPainter& p, const OrderedMatrixPicture& pic, bool bw, const QRect& clip) {
    const TDendrogramOptions& o = pic.state.dendrogramOptions;
    const int L = std::max(1, o.LineSpacing);
    const QColor fore =
        toQColor(foregroundColor(pic.state.colorTables, matrixBackground(pic.state.dendrogramOptions)));
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);
    const QFont nameFont = makeGraphFont(pic.state.dendrogramFonts[2]);
    const QFontMetrics nfm(nameFont);
    p.setFont(nameFont);
    const bool symbols = o.SymbolCode && !pic.style.itemSymbol.empty();
    if (o.RowLabels || symbols) {
        // With row names on, the symbols move left past the widest name: a width of 80 gives a gap
        // of 92, and without names it is 6.
        const int symbolGap = o.RowLabels ? pic.layout.maxRowNameWidth + 12 : 6;
        GdiCanvas canvas(p);
        for (int i = 0; i < pic.rows; ++i) {
            // Top of the text, centred on the row's middle: gridTop 100, spacing 12, row 2 and
            // halfHeight 7 give 100 + 24 + 6 - 7 = 123. drawText wants the baseline, hence the
            // ascent added below.
            const int y = pic.layout.gridTop + L * i + L / 2 - pic.layout.halfHeight;
            if (y > clip.bottom() || y + std::max(nfm.height(), L) < clip.top())
                continue;
            const auto item = static_cast<std::size_t>(pic.rowItem(i));
            const bool coded = item < pic.style.itemColor.size();
            const TColor colour =
                coded && !bw
                    ? pic.style.itemColor[item]
                    : foregroundColor(pic.state.colorTables, matrixBackground(pic.state.dendrogramOptions));
            // itemSymbol is indexed after a bounds test on itemColor, so it must be at least as
            // long as that list.
            if (symbols && coded)
                DrawPlotSymbol(canvas,
                               QPoint(pic.layout.gridLeft - pic.symbolSize - symbolGap - 1,
                                      pic.layout.gridTop + L * i + L / 2),
                               pic.style.itemSymbol[item], pic.symbolSize, colour);
            if (o.RowLabels) {
                // The symbol is drawn on the same painter through the canvas, so font, brush and
                // pen are set again before the name.
                p.setFont(nameFont);
                p.setBrush(Qt::NoBrush);
                p.setPen(toQColor(colour));
                p.drawText(QPoint(pic.layout.gridLeft - pic.layout.maxRowNameWidth - 6, y + nfm.ascent()),
                           latinName(pic.rowNames[item]));
            }
        }
        p.setPen(fore);
        p.setBrush(Qt::NoBrush);
        p.setFont(nameFont);
    }
    if (o.RowLabels) {
        for (int j = 0; j < pic.columns; ++j) {
            const int x = pic.layout.gridLeft + L * j + L / 2 - pic.layout.halfHeight;
            if (x > clip.right() || x + nfm.height() < clip.left())
                continue;
            p.save();
            // After the turn by -90 degrees the text runs upwards from 6 pixels above the grid,
            // and the ascent moves it right, across the column.
            p.translate(x, pic.layout.gridTop - 6);
            p.rotate(-90);
            p.drawText(QPoint(0, nfm.ascent()),
                       latinName(pic.columnNames[static_cast<std::size_t>(pic.columnItem(j))]));
            p.restore();
        }
    }
    if (pic.matrix) {
        const tavrel::app::MatrixSingles* m = pic.matrix;
        HeatMapGrid grid;
        grid.origin = QPoint(pic.layout.gridLeft, pic.layout.gridTop);
        grid.lineSpacing = L;
        grid.rows = pic.rows;
        grid.columns = pic.columns;
        grid.rowItem = pic.rowItem;
        grid.columnItem = pic.columnItem;
        grid.value = [m](int r, int c) { return m->value(r, c); };
        HeatMapPainter::paintCells(p, pic.state.colorTables, pic.coding, o, pic.state.dendrogramFonts,
                                   CodingVariant::OrderedMatrix, bw, grid, clip);
    }
}

} // namespace graphs
