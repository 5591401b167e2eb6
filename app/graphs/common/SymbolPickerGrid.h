// The pop-up picture grids of the preferences dialogs for plot symbols:
// either every shape (32 columns) at every size (18 rows), or one shape at
// the 18 sizes. Each cell shows its symbol in black; the pick is taken as
// PopUpPicker describes.
#pragma once

#include "graphs/common/PopUpPicker.h"

#include <QTableWidget>

namespace graphs {

class SymbolPickerGrid : public PopUpPicker<QTableWidget> {
    Q_OBJECT
  public:
    enum class Mode { Symbols, Sizes };
    explicit SymbolPickerGrid(QWidget* parent = nullptr);

    // Shows the grid with its top-left at `at` (parent coordinates, kept
    // inside the parent), the cell of `value` current and scrolled into
    // view by pages of 8 columns and 6 rows. In symbol mode `value` is a
    // symbol code (shape x 32 + size); in size mode a size, and `shape` is
    // the shape the rows show.
    void popUp(QPoint at, Mode mode, int value, int shape = 0);
    Mode mode() const { return mode_; }
    // The value of the current cell, in the terms of the mode.
    int currentValue() const;

  protected:
    int pickedValue() const override;

  private:
    void fill(Mode mode, int shape);
    Mode mode_ = Mode::Symbols;
    int filledShape_ = -2; // the shape the size rows were drawn with
};

} // namespace graphs
