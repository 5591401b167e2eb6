// "Bray-Curtis Setup": polar ordination's distance measure, endpoint
// selection method, projection and residual geometry, number of axes, the
// residual matrix to list and the scores of the columns.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TBcordOptions;
}

class TBcordSetupForm : public RecordSetupDialog<tavrel::app::TBcordOptions> {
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
    void LoadChoices(const tavrel::app::TBcordOptions& values) override;
};
