// How the matrix windows show numbers (category and decimal digits) and how
// wide their cells are. Every change applies at once; OK keeps the changes
// (and marks the project modified when anything differs), any other close
// puts back the format and each slot's own former cell width.
#pragma once

#include "options/SetupDialog.h"

#include <array>
#include <functional>

namespace tavrel::app {
struct CellNumberFormatting;
struct SlotTable;
} // namespace tavrel::app

class QGroupBox;
class QSlider;
class QSpinBox;
class RadioGroup;

class TNumberForm : public SetupDialog {
    Q_OBJECT
  public:
    // `projectModified` is called on OK when something changed.
    TNumberForm(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& format,
                std::function<void()> projectModified, QWidget* parent = nullptr);

    void AllDefaults();
    void done(int result) override;

  private:
    void applyCategory(int category);
    RadioGroup* category_;
    QGroupBox* digitsFrame_;
    QSpinBox* digits_;
    QSlider* width_;
    tavrel::app::SlotTable& table_;
    tavrel::app::CellNumberFormatting& format_;
    int savedFormat_;
    int savedDigits_;
    std::array<int, 3> savedWidths_{};
    std::function<void()> projectModified_;
    bool restoring_ = false;
};
