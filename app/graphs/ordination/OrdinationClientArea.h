// The drawing area of the 2D ordination graph window: background, surface,
// legends and labels paint here, and the surface's mouse events arrive here.
#pragma once

#include <QWidget>

namespace graphs {

class TGraphMainForm;
class TScatterPlot;

class GraphClientArea : public QWidget {
  public:
    explicit GraphClientArea(TGraphMainForm* form);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    // Double clicks belong to the labels and legends (editing in place, the
    // order dialog); Qt's default would treat them as a second press, which
    // takes the focus from the edit box that has just opened.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    TScatterPlot* surfaceAt(QPoint p) const;
    TGraphMainForm* form_;
};

} // namespace graphs
