// The "Delete corresponding" box of the deletion dialogs: shown when
// columns of the main matrix are deleted with the traits matrix open (the
// traits rows go too), or, where offered, rows of the traits matrix with
// the main matrix open (the main columns go too). Ticked, it asks that the
// main columns and traits rows match and makes the command act on both.
#pragma once

#include <QCheckBox>

#include <functional>

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class DeleteCorresponding : public QCheckBox {
    Q_OBJECT
  public:
    // `target` is the matrix whose lines go (0 main, 1 second, 2 traits,
    // 3 main and second); `traitsRowsOffered` is false for "fewer than N".
    DeleteCorresponding(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int target,
                        int rowCol, bool traitsRowsOffered, QWidget* parent);

    // On OK: when shown and ticked, `mainAndTraitsMatch` must pass, and
    // MatrixOption becomes 4 (main and traits). False keeps the dialog open.
    bool Passes(const std::function<bool()>& mainAndTraitsMatch);

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
