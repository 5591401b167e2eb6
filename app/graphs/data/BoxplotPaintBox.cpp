#include "graphs/data/BoxplotPaintBox.h"

#include "graphs/common/LabelDragController.h"
#include "graphs/data/FreeTextLabels.h"
#include "graphs/data/TBoxplotGraphForm.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace graphs {

BoxplotPaintBox::BoxplotPaintBox(TBoxplotGraphForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("BoxplotPaintBox"));
    setMinimumSize(200, 150);
    setMouseTracking(false);
}

void BoxplotPaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    form_.PaintAndDraw(p, size(), false);
    LabelDragController::instance().paintLabels(this, p);
}

void BoxplotPaintBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && !form_.BusyFlag) {
        const QString hint = form_.OutlierHint(e->position().toPoint());
        form_.LastOutlierHint = hint;
        if (!hint.isEmpty())
            QToolTip::showText(e->globalPosition().toPoint(), hint, this);
    }
    QWidget::mousePressEvent(e);
}

void BoxplotPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton && form_.TextLabels)
        if (TMyLabel* l = form_.TextLabels->At(e->position().toPoint()))
            form_.TextLabels->PopupMenu(l, e->globalPosition().toPoint(), [this] { update(); });
    QWidget::mouseReleaseEvent(e);
}

void BoxplotPaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
    form_.LegendDoubleClick(e->position().toPoint());
}

} // namespace graphs
