// What the ordered-matrix heat map draws besides the window's outlines,
// legends and movable labels: the row names with the rows' group colours
// and symbols, the column names standing up, and the coded cells, in the
// ranked order of the axis chosen.
#pragma once

#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/core/MatrixCoding.h"
#include "graphs/dendrogram/core/OrderedMatrixLayout.h"

#include <QRect>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace tavrel::app {
class MatrixSingles;
}

namespace graphs {

struct GraphState;

struct OrderedMatrixPicture {
    const GraphState& state; // the options and fonts drawn with
    const OrderedMatrixLayout& layout;
    const std::vector<std::string>& rowNames;    // by item
    const std::vector<std::string>& columnNames; // by item
    const DendrogramRowStyle& style;
    const MatrixCoding& coding;
    const tavrel::app::MatrixSingles* matrix = nullptr; // null: no cells
    int rows = 0, columns = 0;
    std::function<int(int)> rowItem, columnItem; // grid position -> item
    int symbolSize = 3;                          // the group symbols' size
};

class OrderedMatrixPainter {
  public:
    // The names, group symbols and cells meeting `clip`.
    static void paint(QPainter& p, const OrderedMatrixPicture& picture, bool blackAndWhite,
                      const QRect& clip);
};

} // namespace graphs
