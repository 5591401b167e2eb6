// The scrolling canvas of the two-way dendrogram and the ordered matrix. It
// holds no pixels beyond the viewport: a paint hands the exposed rectangle,
// in drawing coordinates, to the window's drawing routine, so a large matrix
// costs only the cells in view.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

class QPainter;

namespace graphs {

class HeatMapView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit HeatMapView(QWidget* parent = nullptr);

    // Paints `exposed` (drawing coordinates); the painter is translated.
    std::function<void(QPainter&, const QRect& exposed)> PaintRect;
    std::function<void(QPoint)> MouseMoved;
    std::function<void(QPoint, Qt::MouseButton, QPoint globalPos)> MousePressed;
    std::function<void(QPoint, Qt::MouseButton, QPoint globalPos)> MouseReleased;
    std::function<void(QPoint)> DoubleClicked;
    std::function<void()> Resized;
    // Paints over the drawing in viewport coordinates (labels lying on it).
    std::function<void(QPainter&)> PaintOverlay;
    // The drawing scrolled by (dx, dy): the new position less the old.
    std::function<void(int dx, int dy)> Scrolled;

    void setDrawingSize(QSize size);
    QSize drawingSize() const { return size_; }
    QPoint scroll() const;
    void setScroll(QPoint p);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QPoint toDrawing(QPoint viewportPoint) const { return viewportPoint + scroll(); }
    void updateBars();
    QSize size_;
    QPoint lastScroll_;
};

} // namespace graphs
