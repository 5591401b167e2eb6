/*
 * Shows plot symbols as icons in a pop-up table, with shapes across and sizes down, or a single
 * column with the sizes of one shape. popUp() fills the table if its cells don't already fit the
 * request, sizes and places it, and makes the cell of the given value current. currentValue() and
 * pickedValue() turn the current cell back into a value by mode_, which therefore has to match the
 * cells.
 */
#include "graphs/common/SymbolPickerGrid.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/PreferencePickerGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace graphs {

namespace {

// Side of a cell in pixels; icons are 4 less, 36. The size of the pop-up is computed from it, so
// the sections are fixed at this side.
constexpr int kCellSide = 40;

QIcon symbolIcon(int shape, int size) {
    QPixmap pixmap(kCellSide - 4, kCellSide - 4);
    // A new pixmap has undefined contents; a transparent one lets the cell's background show
    // around the symbol.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    GdiCanvas canvas(p);
    DrawPlotSymbol(canvas, QPoint(pixmap.width() / 2, pixmap.height() / 2), shape, size, 0x000000);
    return QIcon(pixmap);
}

} // namespace

SymbolPickerGrid::SymbolPickerGrid(QWidget* parent) : PopUpPicker(parent) {
    setObjectName(QStringLiteral("SymbolsDrawGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(kCellSide);
    verticalHeader()->setDefaultSectionSize(kCellSide);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(kCellSide - 4, kCellSide - 4));
    setFocusPolicy(Qt::StrongFocus);
    // The cells scroll by whole cells, so a page of 8 by 6 shows exactly.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A child not hidden explicitly would appear together with its dialog.
    hide();
}

// Drawing the icons for a whole table is costly enough to skip when the cells still fit. The tests
// compare with the previous mode_, so it is updated last.
void SymbolPickerGrid::fill(Mode mode, int shape) {
    if (mode == Mode::Symbols) {
        if (mode_ == Mode::Symbols && rowCount() == PreferencePickerGrid::SymbolRows)
            return;
        clear();
        setColumnCount(PreferencePickerGrid::SymbolColumns);
        setRowCount(PreferencePickerGrid::SymbolRows);
        for (int c = 0; c < PreferencePickerGrid::SymbolColumns; ++c)
            for (int r = 0; r < PreferencePickerGrid::SymbolRows; ++r) {
                auto* item = new QTableWidgetItem;
                item->setIcon(symbolIcon(c, r));
                // The table takes ownership of the item; clear() deletes the earlier ones.
                setItem(r, c, item);
            }
        // No shape is -1, so the next call for sizes rebuilds the table.
        filledShape_ = -1;
    } else {
        if (mode_ == Mode::Sizes && filledShape_ == shape && rowCount() == PreferencePickerGrid::SizeRows)
            return;
        clear();
        setColumnCount(1);
        setRowCount(PreferencePickerGrid::SizeRows);
        for (int r = 0; r < PreferencePickerGrid::SizeRows; ++r) {
            auto* item = new QTableWidgetItem;
            item->setIcon(symbolIcon(shape, r));
            setItem(r, 0, item);
        }
        filledShape_ = shape;
    }
    mode_ = mode;
}

void SymbolPickerGrid::popUp(QPoint at, Mode mode, int value, int shape) {
    startPick();
    // The shape is clamped here because fill() uses it as given.
    fill(mode, std::clamp(shape, 0, PreferencePickerGrid::SymbolColumns - 1));
    const PickerCell cell =
        mode == Mode::Symbols ? PreferencePickerGrid::Symbol(value) : PreferencePickerGrid::Size(value);
    // A table with fewer columns than a page shrinks to them and needs no horizontal bar: the size
    // list is one cell, 40 pixels, wide plus the frame and the vertical bar.
    const int columns = std::min(columnCount(), PreferencePickerGrid::VisibleColumns);
    const int frame = 2 * frameWidth();
    setHorizontalScrollBarPolicy(columnCount() > columns ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    resize(columns * kCellSide + frame + verticalScrollBar()->sizeHint().width(),
           PreferencePickerGrid::VisibleRows * kCellSide + frame +
               (columnCount() > columns ? horizontalScrollBar()->sizeHint().height() : 0));
    // Kept inside the dialog, which is what clips it.
    QPoint place = at;
    if (QWidget* p = parentWidget()) {
        // The inner max keeps the upper limit from going below 0, which std::clamp requires. In a
        // dialog 500 wide a picker 340 wide asked for at 200 moves to 160; in one 300 wide it goes
        // to 0.
        place.setX(std::clamp(place.x(), 0, std::max(0, p->width() - width())));
        place.setY(std::clamp(place.y(), 0, std::max(0, p->height() - height())));
    }
    move(place);
    show();
    raise();
    setCurrentCell(cell.row, cell.column);
    // Comes after show() and setCurrentCell(): the bars have their proper range once the table is
    // laid out, and making a cell current can scroll the table. The bars count in cells here, so
    // the first column and row are set directly.
    horizontalScrollBar()->setValue(cell.firstColumn);
    verticalScrollBar()->setValue(cell.firstRow);
    // With the focus the keys reach the picker, and losing it can end the pick.
    setFocus();
}

int SymbolPickerGrid::currentValue() const {
    // Without a current cell both are -1 and count as 0, the first cell.
    const int r = std::max(0, currentRow()), c = std::max(0, currentColumn());
    // In the size list the row is the value itself: row 5 is size 5.
    return mode_ == Mode::Symbols ? PreferencePickerGrid::SymbolCode(c, r) : r;
}

// Unlike currentValue(), tells a missing current cell apart, as -1, from the first cell.
int SymbolPickerGrid::pickedValue() const {
    return currentRow() >= 0 ? currentValue() : -1;
}

} // namespace graphs
