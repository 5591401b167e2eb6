// Draws coded matrix cells and the matrix-coding legend, for both the
// two-way dendrogram and the ordered matrix. Only the cells that meet the
// clip rectangle are visited, and each costs one binary search in the
// sorted copies.
#pragma once

#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/core/DendrogramLayout.h"
#include "graphs/dendrogram/core/MatrixCoding.h"

#include <QRect>
#include <QString>
#include <algorithm>
#include <functional>

class QPainter;

namespace graphs {

struct HeatMapGrid {
    QPoint origin;                                            // top-left of the cell at grid place (0, 0)
    int lineSpacing = 12;                                     // cell pitch
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0; // grid places drawn
    std::function<int(int)> rowItem, columnItem;              // grid place -> matrix index
    std::function<float(int, int)> value;                     // matrix cell
};

class HeatMapPainter {
  public:
    // The numbers in the cells take the names font of `fonts`, the coding
    // legend its legend font.
    // `tables`: the colours of the background and the black-and-white ink.
    static void paintCells(QPainter& p, const ColorTables& tables, const MatrixCoding& coding,
                           const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                           CodingVariant variant, bool blackAndWhite, const HeatMapGrid& grid,
                           const QRect& clip);
    // The legend's size for the current coding; `symbolSize` is half the
    // presence symbol or strip height.
    static QSize legendSize(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                            int symbolSize);
    static void paintLegend(QPainter& p, const ColorTables& tables, const QRect& box,
                            const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                            int symbolSize, bool blackAndWhite, bool output);
    // The coding legend's symbol size for a cell pitch of `lineSpacing`.
    static int codingSymbolSize(int lineSpacing) { return std::max(3, (lineSpacing - 1) / 2 - 2); }

    // The group legend of the rows is drawn by the dendrogram's routine;
    // these stand in for that window's layout so the box lands where it is
    // put, and tell whether the options show it at all.
    static DendrogramLayout legendFrame(int width, int height, int symbolSize);
    static bool groupLegendShown(const TDendrogramOptions& o, const DendrogramRowStyle& style);
};

} // namespace graphs
