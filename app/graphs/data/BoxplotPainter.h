// Paints the box plot onto any QPainter (screen, pictures, clipboard,
// printer, preview): the boxes with their whiskers, medians and outliers,
// the frame with its ticks and labels, the group labels, the titles off the
// screen, and the legend.
#pragma once

#include "graphs/data/core/BoxplotGeometry.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace graphs {

struct BoxplotCategoryList;
class PlotTitleLabels;
struct GraphState;

inline QRect toQRect(const BoxplotRect& r) {
    return QRect(r.left(), r.top(), r.width(), r.height());
}

// What is painted besides the geometry and the options.
struct BoxplotPicture {
    const std::vector<TBoxPlotValuesRec>* boxes = nullptr;
    bool grouped = false;
    bool legendShown = false;
    float meanValue = 0; // where the cross frame's horizontal arm runs
    // Outliers at their jittered places (the screen) rather than at their values.
    bool outlierPlaces = false;
    const BoxplotCategoryList* legend = nullptr;
    QString legendTitle;
    const std::array<int, 32>* legendOrder = nullptr;
    // The titles, drawn by the painter off the screen (null on the screen,
    // where the title labels paint themselves).
    const PlotTitleLabels* titles = nullptr;
};

// Paints with the options, fonts and colours of the graph state it is given.
class BoxplotPainter {
  public:
    explicit BoxplotPainter(const GraphState& state) : state_(state) {}

    enum FontRole { TitleFont, AxisTitleFont, TickLabelFont, LegendFont, TextLabelFont };
    QFont font(FontRole role) const;
    // The text sizes the layout needs, in these fonts; with a legend, its
    // title and its shown (not hidden) labels.
    BoxplotTextSizes textSizes(const BoxplotCategoryList* legend, const QString& legendTitle) const;

    void paint(QPainter& painter, const BoxplotPicture& picture, const BoxplotGeometry& layout, QSize area,
               bool blackAndWhite) const;

  private:
    const GraphState& state_;
};

} // namespace graphs
