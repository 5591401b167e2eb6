// Draws the stress chart: the one drawing routine for the gauge window and
// the saved pictures.
#pragma once

#include "NmsChartModel.h"

#include <QImage>
#include <QSize>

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
    // gives the same picture at twice the width and height.
    static QImage render(const NmsChartModel& model, const QSize& size, int scale);
};

} // namespace progressgauge
