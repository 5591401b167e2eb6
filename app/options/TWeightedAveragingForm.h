// Weighted averaging set-up: which open matrix holds the weights for the
// main matrix's columns. It fills no option value; the command reads the
// chosen index (0 second matrix, 1 traits matrix).
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
struct SlotTable;
}

class RadioGroup;

class TWeightedAveragingForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TWeightedAveragingForm(tavrel::app::SlotTable& table, QWidget* parent = nullptr);

    // The matrix chosen: 0 second, 1 traits.
    int WeightsMatrix() const;

  private:
    RadioGroup* weights_;
};
