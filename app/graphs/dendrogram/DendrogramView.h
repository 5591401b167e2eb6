// The scrolling canvas of the dendrogram window. It holds no pixels of its
// own beyond the viewport: the drawing is as tall as its rows need, and a
// paint draws only the band in view, translated by the scroll position.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

class QPainter;

namespace graphs {

class DendrogramView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit DendrogramView(QWidget* parent = nullptr);

    // Paints the band [top, bottom) of the drawing; the painter is already
    // translated to drawing coordinates.
    std::function<void(QPainter&, int top, int bottom)> PaintBand;
    std::function<void(QPoint)> MouseMoved; // drawing coordinates
    std::function<void(QPoint, Qt::MouseButton)> MousePressed;
    std::function<void(QPoint, Qt::MouseButton)> MouseReleased;
    std::function<void(QPoint)> DoubleClicked;
    std::function<void()> Resized;
    // Paints over the band in viewport coordinates (labels lying on it).
    std::function<void(QPainter&)> PaintOverlay;
    // The drawing scrolled by `dy` pixels (new position less the old).
    std::function<void(int dy)> Scrolled;

    void setDrawingHeight(int height);
    int scrollY() const;
    void setScrollY(int y);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QPoint toDrawing(QPoint viewportPoint) const;
    int height_ = 0;
    int lastScroll_ = 0;
};

} // namespace graphs
