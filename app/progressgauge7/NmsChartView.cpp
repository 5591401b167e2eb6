/*
 * Draws the caller's chart model as it stands at each repaint, keeping no copy.
 */
#include "NmsChartView.h"

#include "NmsChartPainter.h"

#include <QPainter>

namespace progressgauge {

// Only a reference is stored, so the model must outlive this widget.
NmsChartView::NmsChartView(const NmsChartModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("NmsChart"));
    // Half of 520 by 360: 260 by 180.
    setMinimumSize(NmsChartPainter::pictureSize() / 2);
}

QSize NmsChartView::sizeHint() const {
    return NmsChartPainter::pictureSize();
}

void NmsChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    NmsChartPainter::paint(painter, size(), model_);
}

} // namespace progressgauge
