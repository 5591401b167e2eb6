// The texts painted over the rendered 3D picture: tick values, axis and graph titles, point and joint-plot
// labels, and the group legend.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstddef>

class QMenu;
class QMenuBar;
class QPainter;

namespace graphs {

class TKnob;
class TMy3DLabel;
class TMyLabel;
class TOrdination3DForm;

class Ordination3DTextPainter {
  public:
    explicit Ordination3DTextPainter(TOrdination3DForm& window) : w(window) {}

    void DrawLabels(QPainter& painter, QSize size);
    void DrawLegend(QPainter& painter, QSize size, bool blackAndWhite);

  private:
    TOrdination3DForm& w;
};

} // namespace graphs
