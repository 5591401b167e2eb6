// The box plot window's drawing area: paints the graph through the window's
// drawing routine, shows an outlier's name and value on a left click, the
// free text labels' menu on a right click, and opens the legend's symbols
// and colours on a double click.
#pragma once

#include <QWidget>

namespace graphs {

class TBoxplotGraphForm;

class BoxplotPaintBox : public QWidget {
  public:
    BoxplotPaintBox(TBoxplotGraphForm& form, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    TBoxplotGraphForm& form_;
};

} // namespace graphs
