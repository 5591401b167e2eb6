#include "graphs/plots/ScatterplotPaintBox.h"

#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/plots/ScatterplotLabels.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace graphs {

ScatterplotPaintBox::ScatterplotPaintBox(const TScatterplotForm& form, QWidget* parent)
    : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("ScatterplotPaintBox"));
    setMinimumSize(240, 180);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScatterplotPaintBox::invalidate() {
    cacheValid_ = false;
    update();
}

void ScatterplotPaintBox::mousePressEvent(QMouseEvent* event) {
    auto& form = const_cast<TScatterplotForm&>(form_);
    if (event->button() == Qt::LeftButton)
        form.Labels().ShowPointsHint(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        form.Labels().ToggleLabelsAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void ScatterplotPaintBox::resizeEvent(QResizeEvent* event) {
    // Every layout draws new jitter.
    auto& form = const_cast<TScatterplotForm&>(form_);
    form.Redraw();
    QWidget::resizeEvent(event);
    if (form.SizePanel() && form.isVisible() && form.Model().Loaded && form.Model().Points.size() > 0)
        form.SizePanel()->Resizing(form.PictureSize());
}

// The graph is kept in an image, so that uncovering or moving the window
// repaints at once however many points there are.
void ScatterplotPaintBox::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (!cacheValid_ || cache_.size() != size() * ratio) {
        cache_ = QImage(size() * ratio, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(ratio);
        QPainter c(&cache_);
        form_.PaintAndDraw(c, size(), false, true);
        cacheValid_ = true;
        auto& form = const_cast<TScatterplotForm&>(form_);
        // One layout per drawing: dragging a label over the image needs no
        // new pass over the points.
        layout_ = form.ComputeLayout(size());
        form.Labels().PlaceLabels(layout_);
    }
    QPainter p(this);
    p.drawImage(event->rect(), cache_,
                QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
    // The legend and the labels are drawn over the image, so dragging one
    // needs no redraw of the points.
    form_.LegendPaintAndDraw(p, layout_, false);
    LabelDragController::instance().paintLabels(this, p);
}

} // namespace graphs
