/*
 * Shows a window onto a drawing of a given size and leaves its content to callbacks. The scroll
 * bars hold the position: painting translates by it, and mouse points have it added, so the
 * drawing and mouse callbacks work in drawing coordinates while the overlay callback gets viewport
 * ones. Unset callbacks are skipped.
 */
#include "graphs/dendrogram/HeatMapView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace graphs {

HeatMapView::HeatMapView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Things lying on the viewport move with the drawing.
            const QPoint now = scroll();
            // Both bars share lastScroll_, so a setScroll that changes both axes reports two
            // moves, one for each bar, and their sum is the whole shift.
            const QPoint d = now - lastScroll_;
            lastScroll_ = now;
            if (!d.isNull() && Scrolled)
                Scrolled(d.x(), d.y());
            viewport()->update();
        });
}

void HeatMapView::updateBars() {
    QScrollBar* v = verticalScrollBar();
    // A drawing 1000 high in a viewport of 400 scrolls from 0 to 600; one that fits gets range 0.
    // Shrinking the range can pull the value in, which then reports a scroll like any other.
    v->setRange(0, std::max(0, size_.height() - viewport()->height()));
    v->setPageStep(viewport()->height());
    v->setSingleStep(12);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, size_.width() - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(12);
}

void HeatMapView::setDrawingSize(QSize size) {
    size_ = size;
    updateBars();
    viewport()->update();
}

QPoint HeatMapView::scroll() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// The bars clamp the values to their ranges, so the drawing size has to be set before a position
// that depends on it.
void HeatMapView::setScroll(QPoint p) {
    horizontalScrollBar()->setValue(p.x());
    verticalScrollBar()->setValue(p.y());
}

void HeatMapView::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const QPoint s = scroll();
    p.translate(-s);
    // Set after the translation, so the clip is in drawing coordinates; the overlay below needs
    // its own clip once the transform is reset.
    p.setClipRect(e->rect().translated(s));
    if (PaintRect)
        PaintRect(p, e->rect().translated(s));
    if (PaintOverlay) {
        p.resetTransform();
        p.setClipRect(e->rect());
        PaintOverlay(p);
    }
}

void HeatMapView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The ranges are brought up to date before Resized runs, so its handler reads a valid scroll
    // position.
    updateBars();
    if (Resized)
        Resized();
}

void HeatMapView::mouseMoveEvent(QMouseEvent* e) {
    if (MouseMoved)
        MouseMoved(toDrawing(e->position().toPoint()));
}
void HeatMapView::mousePressEvent(QMouseEvent* e) {
    if (MousePressed)
        MousePressed(toDrawing(e->position().toPoint()), e->button(), e->globalPosition().toPoint());
}
void HeatMapView::mouseReleaseEvent(QMouseEvent* e) {
    if (MouseReleased)
        MouseReleased(toDrawing(e->position().toPoint()), e->button(), e->globalPosition().toPoint());
}
void HeatMapView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (DoubleClicked)
        DoubleClicked(toDrawing(e->position().toPoint()));
}

} // namespace graphs
