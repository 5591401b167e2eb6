/*
 * Joins the widget to its window: painting goes to the form first and the movable labels second,
 * so they lie on top.
 */
#include "graphs/plots/DistributionsPaintBox.h"

#include "graphs/common/LabelDragController.h"
#include "graphs/plots/TDistributionsPlotForm.h"

#include <QMouseEvent>
#include <QPainter>

namespace graphs {

DistributionsPaintBox::DistributionsPaintBox(TDistributionsPlotForm& form, QWidget* parent)
    : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("DistributionsPlotPaintBox"));
    setMinimumSize(200, 150);
    // Qt no longer clears the background before paintEvent, so the form's drawing must cover the
    // whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DistributionsPaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    form_.PaintAndDraw(p, size(), false);
    LabelDragController::instance().paintLabels(this, p);
}

void DistributionsPaintBox::mousePressEvent(QMouseEvent* e) {
    form_.PointPressed(e->pos(), e->button() == Qt::LeftButton, e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

} // namespace graphs
