/*
 * Turns scrolling, painting and mouse events into calls on the window's callbacks. Painting shifts
 * the painter up by the scroll position, hands over the exposed band, then drops the shift for the
 * overlay; mouse points get the opposite shift, so the callbacks work in drawing coordinates. A
 * callback left unset is skipped.
 */
#include "graphs/dendrogram/DendrogramView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace graphs {

DendrogramView::DendrogramView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The bar reports the new value alone, so the previous one is kept: going from 100 to 130
        // gives Scrolled 30.
        const int dy = value - lastScroll_;
        lastScroll_ = value;
        if (dy != 0 && Scrolled)
            Scrolled(dy);
        viewport()->update();
    });
}

void DendrogramView::setDrawingHeight(int height) {
    height_ = height;
    QScrollBar* bar = verticalScrollBar();
    // A drawing of 900 pixels in a viewport of 400 scrolls from 0 to 500. One that fits gives the
    // range 0 to 0, which also brings the position back to 0.
    bar->setRange(0, std::max(0, height - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(12);
    viewport()->update();
}

int DendrogramView::scrollY() const {
    return verticalScrollBar()->value();
}
void DendrogramView::setScrollY(int y) {
    verticalScrollBar()->setValue(y);
}

QPoint DendrogramView::toDrawing(QPoint p) const {
    return QPoint(p.x(), p.y() + scrollY());
}

void DendrogramView::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const int y = scrollY();
    p.translate(0, -y);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added for the exclusive end
    // PaintBand expects.
    if (PaintBand)
        PaintBand(p, y + e->rect().top(), y + e->rect().bottom() + 1);
    if (PaintOverlay) {
        p.resetTransform();
        PaintOverlay(p);
    }
}

void DendrogramView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    if (Resized)
        Resized();
    // The scroll range depends on the viewport's height. It is set after Resized, so a height that
    // callback has just stored is the one used.
    setDrawingHeight(height_);
}

void DendrogramView::mouseMoveEvent(QMouseEvent* e) {
    if (MouseMoved)
        MouseMoved(toDrawing(e->position().toPoint()));
}
void DendrogramView::mousePressEvent(QMouseEvent* e) {
    if (MousePressed)
        MousePressed(toDrawing(e->position().toPoint()), e->button());
}
void DendrogramView::mouseReleaseEvent(QMouseEvent* e) {
    if (MouseReleased)
        MouseReleased(toDrawing(e->position().toPoint()), e->button());
}
void DendrogramView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (DoubleClicked)
        DoubleClicked(toDrawing(e->position().toPoint()));
}

} // namespace graphs
