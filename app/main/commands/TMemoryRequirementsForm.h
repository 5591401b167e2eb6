// The memory requirements estimate: how much memory each calculation needs
// for the matrix sizes in the edits (taken from the open main and second
// matrices) and whether it will run with the memory available. Every edit
// recomputes the whole table.
#pragma once

#include "main/core/MemoryEstimate.h"

#include <QDialog>

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class TMemoryRequirementsForm : public QDialog {
    Q_OBJECT
  public:
    // `programFolder` (with a trailing '/') holds the modules whose sizes
    // enter the formulas; the sizes start from the matrices of `slotTable` and
    // the randomization runs come from `options`.
    TMemoryRequirementsForm(const QString& programFolder, tavrel::app::SlotTable& slotTable,
                            const tavrel::app::OptionValues& options, QWidget* parent = nullptr);

    // Recomputes the table; false when an edit is out of range (it then
    // has the focus and nothing changed).
    bool Evaluate();

  private:
    tavrel::app::MemoryInputs inputs_;
    const tavrel::app::OptionValues& options_;
    bool updating_ = false;
};
