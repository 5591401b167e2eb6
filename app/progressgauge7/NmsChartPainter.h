// Draws the stress chart: the one drawing routine for the gauge window and
// the saved pictures.
#pragma once

#include "NmsChartModel.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

namespace progressgauge {

class NmsChartPainter {
  public:
    // Size of the saved chart at 100 %, in pixels.
    static QSize pictureSize() { return {520, 360}; }

    // Paints the chart to fill a `size` area at the painter's origin. Font
    // sizes are in pixels, so the picture looks the same on any screen.
    static void paint(QPainter& painter, const QSize& size, const NmsChartModel& model);

    // The chart laid out at `size` and drawn `scale` times larger: scale 2
    // gives the same picture at twice the width and height, and records
    // twice the screen's pixels per inch as its resolution.
    static QImage render(const NmsChartModel& model, const QSize& size, int scale);

    // One entry of the legend above the plot, from `x` on: a sample line of
    // `colour` and `width`, then `text`; `x` moves past the entry.
    static void paintLegendEntry(QPainter& painter, double& x, const QColor& colour, qreal width,
                                 const QString& text);
    // The text of an entry: "Real data: run 3 of 50", the runs' count left
    // out while it is not known (0).
    static QString legendText(const QString& data, std::int32_t seen, std::int32_t announced);

  private:
    static QFont legendFont(const QPainter& painter);
    static QFont titleFont(const QPainter& painter);
};

} // namespace progressgauge
