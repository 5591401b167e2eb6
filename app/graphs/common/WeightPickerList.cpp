/*
 * Fills a list of fixed size with nine weights and shows it with the current one selected. Row and
 * weight differ by one throughout, so the items must stay in ascending order without gaps.
 */
#include "graphs/common/WeightPickerList.h"

#include <QPainter>
#include <algorithm>

namespace graphs {

WeightPickerList::WeightPickerList(QWidget* parent) : PopUpPicker(parent) {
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
    // Weight 3 in a 48 by 12 sample gives a bar 40 wide starting at y = (12 - 3) / 2 = 4, rounded
    // down.
    painter.fillRect(QRect(4, (size.height() - w) / 2, size.width() - 8, w), Qt::black);
    return p;
}

void WeightPickerList::popUp(QPoint at, int weight) {
    startPick();
    setCurrentRow(std::clamp(weight, 1, 9) - 1);
    move(at);
    show();
    raise();
    setFocus();
}

void WeightPickerList::popUpBeside(const QWidget& button, int weight) {
    const QWidget* dialog = parentWidget();
    const QRect beside(button.mapTo(dialog, QPoint(0, 0)), button.size());
    QPoint at(beside.right() + 2, beside.top());
    if (at.x() + width() > dialog->width())
        at.setX(std::max(0, beside.left() - width() - 2));
    // The inner max keeps the upper bound from going negative when the dialog is shorter than the
    // list; std::clamp needs its bounds in order.
    at.setY(std::clamp(at.y(), 0, std::max(0, dialog->height() - height())));
    popUp(at, weight);
}

int WeightPickerList::pickedValue() const {
    return currentRow() >= 0 ? currentRow() + 1 : -1;
}

} // namespace graphs
