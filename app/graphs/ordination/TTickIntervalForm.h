// "Tick Marks Every X Units": fixed tick increments per axis instead of the
// automatic ones, and the tick mark and tick label switches. The caller
// loads the owner's values, shows the dialog and, after OK, stores them
// back; the dialog checks the increments.
#pragma once

#include "base/FieldBindings.h"

#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;

namespace graphs {

// What the dialog edits.
struct TickChoices {
    int method = 0;                    // 0 "Auto", 1 "User defined"
    int spacing = 0;                   // 0 "Evenly distributed", 1 "Range / Ticks"
    std::array<QString, 3> increments; // X, Y and Z, as typed (without blanks around)
    bool marks = false, labels = false, everyOther = false;
};

class TTickIntervalForm : public QDialog {
    Q_OBJECT
  public:
    // `threeAxes`: the owner is the three-dimensional graph (a Z edit; every
    // tick of its box is labelled or none, so no "Label every other tick").
    explicit TTickIntervalForm(bool threeAxes, QWidget* parent = nullptr);

    void load(const TickChoices& choices);
    TickChoices chosen() const;
    void accept() override;

  private:
    bool threeAxes_;
    FieldBindings<TickChoices> fields_;
    std::array<QLineEdit*, 3> increments_{};
};

} // namespace graphs
