#include "graphs/common/WeightPickerList.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace graphs {

WeightPickerList::WeightPickerList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("WeightsListBox"));
    setIconSize(QSize(48, 12));
    for (int w = 1; w <= 9; ++w)
        addItem(new QListWidgetItem(QIcon(Sample(w, QSize(48, 12), Qt::white)), QString::number(w)));
    setFixedSize(96, 9 * 18 + 4);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

QPixmap WeightPickerList::Sample(int weight, QSize size, const QColor& ground) {
    QPixmap p(size);
    p.fill(ground);
    QPainter painter(&p);
    const int w = std::clamp(weight, 1, 9);
    painter.fillRect(QRect(4, (size.height() - w) / 2, size.width() - 8, w), Qt::black);
    return p;
}

void WeightPickerList::popUp(QPoint at, int weight) {
    cancelled_ = false;
    setCurrentRow(std::clamp(weight, 1, 9) - 1);
    move(at);
    show();
    raise();
    setFocus();
}

void WeightPickerList::take() {
    if (!isVisible())
        return;
    hide();
    if (!cancelled_ && onPicked && currentRow() >= 0)
        onPicked(currentRow() + 1);
}

void WeightPickerList::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        // The cancel lasts until the key comes up, so the hide's focus
        // change does not store the pick.
        cancelled_ = true;
        hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        take();
        return;
    default:
        QListWidget::keyPressEvent(e);
    }
}

void WeightPickerList::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        cancelled_ = false;
    QListWidget::keyReleaseEvent(e);
}

void WeightPickerList::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    take();
}

void WeightPickerList::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    take();
}

} // namespace graphs
