/*
 * Draws the plot and forwards mouse input through the handlers given at construction, keeping no
 * plot state of its own. The handlers are called without a test, so the owner has to supply them.
 */
#include "graphs/data/BoxplotPaintBox.h"

#include "graphs/common/LabelDragController.h"

#include <QMouseEvent>
#include <QPainter>

namespace graphs {

BoxplotPaintBox::BoxplotPaintBox(Handlers handlers, QWidget* parent)
    : QWidget(parent), handlers_(std::move(handlers)) {
    setObjectName(QStringLiteral("BoxplotPaintBox"));
    setMinimumSize(200, 150);
    setMouseTracking(false);
}

void BoxplotPaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    handlers_.paint(p, size());
    // Labels are painted after the plot so that they lie on top of it.
    LabelDragController::instance().paintLabels(this, p);
}

void BoxplotPaintBox::mousePressEvent(QMouseEvent* e) {
    // The left button acts on press, the right one on release.
    if (e->button() == Qt::LeftButton)
        handlers_.leftPress(e->position().toPoint(), e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

void BoxplotPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        handlers_.rightRelease(e->position().toPoint(), e->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(e);
}

void BoxplotPaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base class is not called, as its default would run mousePressEvent() again.
    handlers_.doubleClick(e->position().toPoint());
}

} // namespace graphs
