// Steps of a user on the picture pickers of the preferences dialogs: the
// button opens its pop-up, a click on a cell chooses it (the mouse button
// comes up on it), which takes the pick.
#pragma once

#include "graphs/common/OrderPickerGrid.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/SymbolPickerGrid.h"
#include "graphs/common/WeightPickerList.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace testsupport {

inline void clickAt(QWidget* w, QPoint p) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Opens the pop-up of picker entry `index` and clicks the cell of `value`
// (a weight 1..9, a symbol code, a size 0..17 or a colour index 0..31).
inline void pick(graphs::PreferencePickers& pickers, int index, int value) {
    using Kind = graphs::PreferencePickers::Kind;
    pickers.entry(index).button->click();
    switch (pickers.entry(index).kind) {
    case Kind::Weight: {
        graphs::WeightPickerList* list = pickers.weights();
        clickAt(list->viewport(), list->visualItemRect(list->item(value - 1)).center());
        break;
    }
    case Kind::Color:
        clickAt(pickers.colours(), QPoint((value % 16) * graphs::OrderPickerGrid::kCell + 5,
                                          (value / 16) * graphs::OrderPickerGrid::kCell + 5));
        break;
    case Kind::Symbol:
    case Kind::Size: {
        graphs::SymbolPickerGrid* grid = pickers.symbols();
        const int row = pickers.entry(index).kind == Kind::Symbol ? value % 32 : value;
        const int column = pickers.entry(index).kind == Kind::Symbol ? value / 32 : 0;
        grid->scrollToItem(grid->item(row, column));
        clickAt(grid->viewport(), grid->visualItemRect(grid->item(row, column)).center());
        break;
    }
    }
}

} // namespace testsupport
