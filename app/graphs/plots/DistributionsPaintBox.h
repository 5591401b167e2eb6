// The distributions plot window's drawing area: paints the graph through the
// window's drawing routine with the movable labels over it, and passes
// presses on to the window (a point's hint, or its label shown or hidden).
#pragma once

#include <QWidget>

namespace graphs {

class TDistributionsPlotForm;

class DistributionsPaintBox : public QWidget {
  public:
    DistributionsPaintBox(TDistributionsPlotForm& form, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    TDistributionsPlotForm& form_;
};

} // namespace graphs
