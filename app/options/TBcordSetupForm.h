// "Bray-Curtis Setup": polar ordination's distance measure, endpoint
// selection method, projection and residual geometry, number of axes, the
// residual matrix to list and the scores of the columns.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class QCheckBox;
class QLineEdit;
class RadioGroup;
namespace tavrel::app {
struct TBcordOptions;
}

class TBcordSetupForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TBcordSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             QWidget* parent = nullptr);

    RadioGroup* DistanceRadioGroup;
    RadioGroup* EndPointRadioGroup;
    RadioGroup* AxisProjectionRadioGroup;
    RadioGroup* ResidualDistancesRadioGroup;
    QLineEdit* AxesEdit;
    QLineEdit* ListAxesEdit;
    QCheckBox* ListDistanceCheckBox;
    QCheckBox* GraphColCheckBox;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TBcordOptions& values);

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
