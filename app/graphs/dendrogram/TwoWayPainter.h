// The drawing of the two-way dendrogram: the distance and information
// scales, the row and column names with the rows' group colours and
// symbols, the two trees and the coded cells, onto any QPainter (screen,
// picture, printer) in the drawing's own pixels. The window adds the
// outlines, the legends and the labels the user moves.
#pragma once

#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/core/MatrixCoding.h"
#include "graphs/dendrogram/core/TwoWayDendrogram.h"
#include "graphs/dendrogram/core/TwoWayLayout.h"

#include <QRect>

class QPainter;
class QPaintDevice;

namespace tavrel::app {
class MatrixSingles;
}

namespace graphs {

struct GraphState;

// What one drawing shows. The trees keep their node places from the walk.
struct TwoWayPicture {
    const GraphState& state; // the options and fonts drawn with
    TwoWayDendrogram& model;
    const TwoWayLayout& layout;
    const DendrogramRowStyle& style;
    const MatrixCoding& coding;
    const tavrel::app::MatrixSingles* matrix = nullptr; // null: no cells
};

class TwoWayPainter {
  public:
    // The sizes of the texts the layout needs, in the graph fonts; the
    // group legend is measured on `device`.
    static TwoWayMetrics measure(const GraphState& state, const TwoWayDendrogram& model,
                                 const DendrogramRowStyle& style, QPaintDevice* device);
    // Scales, names, trees and the cells meeting `clip`.
    static void paint(QPainter& p, const TwoWayPicture& picture, bool blackAndWhite, bool output,
                      const QRect& clip);
    // The circle on the node the pointer is over (screen only).
    static void paintMarkedNode(QPainter& p, const TwoWayPicture& picture, int part, int node);
};

} // namespace graphs
