// "CCA Setup": standardization and scaling of the scores, which row scores
// the graph shows, the correlations with the second matrix and the
// randomization test with its null hypothesis.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TCcaOptions;
}

class TCCASetupForm : public RecordSetupDialog<tavrel::app::TCcaOptions> {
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
    void LoadChoices(const tavrel::app::TCcaOptions& values) override;
};
