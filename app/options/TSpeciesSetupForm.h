// Set-up of species-area curves: how the standard deviations are
// resampled, and whether distance-based curves are drawn with which
// measure.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class QCheckBox;
class QLabel;
class QLineEdit;
class RadioGroup;
namespace tavrel::app {
struct TSpeciesAreaOptions;
}

class TSpeciesSetupForm : public SetupDialog {
    Q_OBJECT
  public:
    TSpeciesSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                      QWidget* parent = nullptr);

    RadioGroup* ResamplingMethodRadioGroup;
    QLabel* ReplicatesLabel;
    QLineEdit* ReplicatesPerSample;
    QCheckBox* IncludeDistanceCurvesCheckBox;
    RadioGroup* DistanceRadioGroup;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TSpeciesAreaOptions& values);
    void ApplyEnableRules();

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
