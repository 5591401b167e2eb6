// The one drawing routine of the dendrogram: title, the distance and the
// information scales, row labels with their group colours and symbols, and
// the tree. It paints onto any QPainter (screen, picture, printer, preview)
// in the drawing's own pixels, and skips what lies outside the band asked
// for, so a tall tree costs only the rows in view. The two-way dendrogram
// draws its trees with it too.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/core/DendrogramLayout.h"
#include "graphs/dendrogram/core/DendrogramTree.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <climits>
#include <vector>

class QPainter;
class QPaintDevice;

namespace graphs {

// The group coding of the rows: colours and plot symbols per item (empty
// when the rows are not coded).
struct DendrogramRowStyle {
    std::vector<TColor> itemColor;
    std::vector<int> itemSymbol;
    // The group legend: the variable, its categories in sorted order with
    // their colours and symbols, and the order the legend lists them in.
    std::string legendTitle;
    std::vector<std::string> categories;
    std::vector<TColor> categoryColor;
    std::vector<int> categorySymbol;
    std::vector<int> legendOrder;
    // Where the user dragged the legend's top-left corner (drawing
    // coordinates); used while it lies within the drawing.
    bool legendMoved = false;
    QPoint legendTopLeft;
};

struct DendrogramPaintRequest {
    bool blackAndWhite = false;
    bool output = false;      // a picture, copy, print or preview
    bool printedPage = false; // a printed or previewed page: the band rules apply
    bool thickerLines = false;
    bool storeNodes = false;   // screen drawings keep node positions for the mouse
    int bandTop = INT_MIN / 2; // only this band of the drawing is wanted
    int bandBottom = INT_MAX / 2;
    QString title; // drawn when the title is on (output canvases)
    // The title's top-left corner in drawing coordinates (a title the user
    // dragged); unset: centred at the top.
    bool titlePlaced = false;
    QPoint titleTopLeft;
};

class DendrogramPainter {
  public:
    // `tables`: the colours of the background and the black-and-white ink.
    static void paint(QPainter& painter, const ColorTables& tables, DendrogramTree& tree,
                      const DendrogramLayout& layout, const TDendrogramOptions& options,
                      const FontsOf<TDendrogramOptions>& fonts, const DendrogramRowStyle& style,
                      const DendrogramPaintRequest& request);
    // The group legend box at the top right of the tree; its rectangle in
    // drawing coordinates (empty when no legend is shown).
    static QRect legendRect(QPaintDevice* device, const DendrogramLayout& layout,
                            const TDendrogramOptions& options, const FontsOf<TDendrogramOptions>& fonts,
                            const DendrogramRowStyle& style);
    static void paintLegend(QPainter& painter, const ColorTables& tables, const DendrogramLayout& layout,
                            const TDendrogramOptions& options, const FontsOf<TDendrogramOptions>& fonts,
                            const DendrogramRowStyle& style, const DendrogramPaintRequest& request);
};

} // namespace graphs
