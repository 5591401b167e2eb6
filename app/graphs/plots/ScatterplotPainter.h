// Paints the scatterplot onto any QPainter (screen, pictures, clipboard,
// printer, preview): the group centroids, the convex hulls, the points, the
// frame with its ticks and tick labels, and off the screen the titles, the
// legend and the movable labels.
#pragma once

#include "graphs/plots/core/ScatterplotLayout.h"

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace graphs {

class TMyLabel;
struct GraphState;

// What is painted besides the layout and the options.
struct ScatterplotPicture {
    std::size_t pointCount = 0;
    const std::vector<std::int32_t>* groupCodes = nullptr; // category of each point
    const std::vector<std::string>* categories = nullptr;
    std::array<int, 2> axisSlot{0, 1}; // the slot drawn across and up
    bool hullsOn = false;
    // On the screen the titles, the legend and the labels paint themselves
    // over the image; elsewhere the painter draws them where they lie.
    bool screen = false;
    QString title, xTitle, yTitle;
    QPoint titleAt, xTitleAt, yTitleAt; // top left corners, client pixels
    QString legendTitle;
    bool legendMoved = false;
    QPoint legendAt; // the dragged legend's top left corner
    const std::vector<std::unique_ptr<TMyLabel>>* centroidLabels = nullptr; // by category
    const std::vector<std::unique_ptr<TMyLabel>>* pointLabels = nullptr;
    const std::vector<std::unique_ptr<TMyLabel>>* textLabels = nullptr;

    bool grouped() const {
        return groupCodes && categories && groupCodes->size() == pointCount && !categories->empty();
    }
};

// Paints with the options, fonts and colours of the graph state it is given.
class ScatterplotPainter {
  public:
    explicit ScatterplotPainter(const GraphState& state) : state_(state) {}

    // The font of `role` (a ScatterplotFont) as the options set it.
    QFont font(int role) const;
    // Everything on a client area of `area` pixels; with no layout only
    // the background.
    void paint(QPainter& painter, const ScatterplotPicture& picture, const ScatterplotLayoutResult* layout,
               QSize area, bool blackAndWhite) const;
    // The legend: the grouping variable's name, then one row per category
    // shown, at the layout's place or where it was dragged.
    void paintLegend(QPainter& painter, const ScatterplotPicture& picture,
                     const ScatterplotLayoutResult& layout, bool blackAndWhite) const;

  private:
    const GraphState& state_;
};

} // namespace graphs
