// The box plot window's drawing area: paints the graph through the window's
// drawing routine and passes its clicks on (an outlier's name and value on
// a left click, the free text labels' menu on a right click, the legend's
// symbols and colours on a double click).
#pragma once

#include <QWidget>

#include <functional>

namespace graphs {

class BoxplotPaintBox : public QWidget {
  public:
    struct Handlers {
        std::function<void(QPainter&, QSize)> paint;
        std::function<void(QPoint at, QPoint global)> leftPress;
        std::function<void(QPoint at, QPoint global)> rightRelease;
        std::function<void(QPoint at)> doubleClick;
    };
    BoxplotPaintBox(Handlers handlers, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    Handlers handlers_;
};

} // namespace graphs
