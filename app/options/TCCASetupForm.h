// "CCA Setup": standardization and scaling of the scores, which row scores
// the graph shows, the correlations with the second matrix and the
// randomization test with its null hypothesis.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class QCheckBox;
class RadioGroup;
namespace tavrel::app {
struct TCcaOptions;
}

class TCCASetupForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TCCASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           QWidget* parent = nullptr);

    RadioGroup* StandardizedByRadioGroup;
    RadioGroup* ScalingScoresRadioGroup;
    RadioGroup* ScoreGraphRadioGroup;
    QCheckBox* CorrelationCheckBox;
    QCheckBox* RandomizationTestCheckBox;
    RadioGroup* NullHypothesisRadioGroup;

  protected:
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TCcaOptions& values);

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
