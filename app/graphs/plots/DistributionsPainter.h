// Paints the distributions plot onto any QPainter (screen, pictures,
// clipboard, printer, preview): the frame with its ticks and labels, the
// curves, the point symbols, the point labels and titles off the screen,
// and the legend of overlaid distributions. It only draws: the window lays
// the graph out and places the movable labels beforehand.
#pragma once

#include "graphs/plots/core/DistributionsFileReader.h"
#include "graphs/plots/core/DistributionsGeometry.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

namespace graphs {

class PlotTitleLabels;
struct GraphState;
class TMyLabel;

// The laid-out graph with the legend's box and the reason when there was
// nothing to plot ("" otherwise) in the toolkit's terms.
struct DistributionsLayout : DistributionsGeometry {
    QRect legend;
    QString nothingReason;
};

// What is painted besides the layout and the options.
struct DistributionsPicture : DistributionsShownPoints {
    // Several distributions overlaid (coded by colour and symbol).
    bool coded = false;
    QString legendTitle;
    std::vector<std::pair<int, QString>> legendEntries;
    // Off the screen the painter draws the point labels (parallel to
    // points, null where none shows) and the titles; on the screen (titles
    // null) the labels paint themselves over the drawing.
    std::vector<const TMyLabel*> pointLabels;
    const PlotTitleLabels* titles = nullptr;

    // A point is drawn unless it is missing or outside the user's range.
    bool shown(const TDistributionPoint& p) const;
};

// Paints with the options, fonts and colours of the graph state it is given.
class DistributionsPainter {
  public:
    explicit DistributionsPainter(const GraphState& state) : state_(state) {}

    // Paints the background, then, with a layout, the graph.
    void paint(QPainter& painter, const DistributionsPicture& picture, const DistributionsLayout* layout,
               QSize area, bool blackAndWhite, bool printing) const;

  private:
    const GraphState& state_;
};

} // namespace graphs
