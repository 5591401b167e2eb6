// The scatterplot window's drawing area: the graph kept in an image, the
// legend and the labels drawn over it, a left click showing the points
// under the mouse and a right click toggling their labels.
#pragma once

#include "graphs/plots/TScatterplotForm.h"

#include <QImage>
#include <QWidget>

namespace graphs {

class ScatterplotPaintBox : public QWidget {
  public:
    ScatterplotPaintBox(const TScatterplotForm& form, QWidget* parent);

    // The graph changed: the next paint draws it anew.
    void invalidate();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    const TScatterplotForm& form_;
    QImage cache_;
    TScatterplotForm::Layout layout_;
    bool cacheValid_ = false;
};

} // namespace graphs
