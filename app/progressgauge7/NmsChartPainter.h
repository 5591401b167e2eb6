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
#include <vector>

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
    // `width` made of one piece in each of `colours` (the colours its lines
    // are drawn in), then `text`; `x` moves past the entry.
    static void paintLegendEntry(QPainter& painter, double& x, const std::vector<QColor>& colours,
                                 qreal width, const QString& text);
    // The colour of the real-data line drawn `index`-th (from 0), and how
    // many real-data lines `model` holds.
    static QColor realRunColour(std::size_t index);
    static std::size_t realLines(const NmsChartModel& model);
    // The text of an entry: "Real data: run 3 of 50", the runs' count left
    // out while it is not known (0).
    static QString legendText(const QString& data, std::int32_t seen, std::int32_t announced);

  private:
    static QFont legendFont(const QPainter& painter);
    static QFont titleFont(const QPainter& painter);
};

} // namespace progressgauge
