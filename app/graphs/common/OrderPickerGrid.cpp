/*
 * Shows a pop-up grid of 32 cells and reports the one picked. popUp clears an earlier cancel,
 * selects the starting cell and shows the widget with the focus; mouse presses and arrow keys then
 * move current_ through setCurrentCell, which holds it in 0..31 and repaints. A mouse release or
 * the loss of focus goes to take() of the base class, which hides the grid and passes current_ to
 * onPicked.
 */
#include "graphs/common/OrderPickerGrid.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace graphs {

OrderPickerGrid::OrderPickerGrid(QWidget* parent) : PopUpPicker(parent) {
    // The extra pixel leaves room for the selection frame of the last column and row: with kCell
    // 22 the widget is 353 by 45, the very limits paintEvent passes for cell 31.
    setFixedSize(16 * kCell + 1, 2 * kCell + 1);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void OrderPickerGrid::setCurrentCell(int cell) {
    current_ = std::clamp(cell, 0, 31);
    update();
}

void OrderPickerGrid::popUp(const QRect& anchor, bool toLeft, int cell) {
    startPick();
    setCurrentCell(cell);
    const int x = toLeft ? anchor.left() - width() - 2 : anchor.right() + 3;
    move(x, anchor.top());
    show();
    raise();
    setFocus();
}

void OrderPickerGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    GdiCanvas canvas(p);
    for (int cell = 0; cell < 32; ++cell) {
        const int x = (cell % 16) * kCell, y = (cell / 16) * kCell;
        const TColor c = cellColor ? cellColor(cell) : 0;
        if (mode_ == Mode::Colors) {
            canvas.fillRect(x, y, x + kCell, y + kCell, c);
        } else {
            canvas.fillRect(x, y, x + kCell, y + kCell, ground);
            DrawPlotSymbol(canvas, QPoint(x + kCell / 2, y + kCell / 2), cell, 4, c);
        }
    }
    const int x = (current_ % 16) * kCell, y = (current_ / 16) * kCell;
    TColor frame;
    // The frame must stand out from what it surrounds, so over a white colour cell it turns black.
    if (mode_ == Mode::Colors)
        frame = (cellColor && cellColor(current_) == 0xFFFFFF) ? 0x000000 : 0xFFFFFF;
    else
        frame = whiteGround ? 0x000000 : 0xFFFFFF;
    canvas.setPen(frame);
    canvas.setBrushClear();
    canvas.rectangle(x, y, x + kCell + 1, y + kCell + 1);
}

void OrderPickerGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Each axis is clamped before the two are combined, so a drag or press at the edge stays in
    // its row: x = 352 gives column 16, held to 15.
    setCurrentCell(std::clamp(p.x() / kCell, 0, 15) + 16 * std::clamp(p.y() / kCell, 0, 1));
}

// Unlike the list pickers, the plain widget has no selection of its own
// to finish on the release and the focus change, so neither goes to it.
void OrderPickerGrid::mouseReleaseEvent(QMouseEvent*) {
    take();
}

void OrderPickerGrid::otherKeyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
        setCurrentCell(current_ - 1);
        return;
    case Qt::Key_Right:
        setCurrentCell(current_ + 1);
        return;
    case Qt::Key_Up:
        setCurrentCell(current_ - 16);
        return;
    case Qt::Key_Down:
        setCurrentCell(current_ + 16);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void OrderPickerGrid::focusOutEvent(QFocusEvent*) {
    take();
}

} // namespace graphs
