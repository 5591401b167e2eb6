// One item painted over the ordination graph in window coordinates: the
// group legend today, and the boxes that overlays add (their legends, the
// strips of an overlay variable beside the plot). The surface keeps them in
// one list: the screen and every output canvas paint them from it, and the
// window hands each to the label controller, which hit-tests and drags it
// with the labels that move along with it.
#pragma once

#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"

#include <QPoint>
#include <functional>
#include <vector>

class QPainter;

namespace graphs {

struct ScreenItem {
    // Place, size, visibility and the double-click handler of the item; the
    // item is painted only while its box is visible.
    TLegendPlot* box = nullptr;
    // Paints the item with its corner at `corner` of the painter.
    std::function<void(QPainter&, bool blackAndWhite, QPoint corner)> paint;
    // Labels that move with the item when it is dragged.
    std::function<std::vector<TMyLabel*>()> companions;
};

} // namespace graphs
