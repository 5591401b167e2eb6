// Set-up of species-area curves: how the standard deviations are
// resampled, and whether distance-based curves are drawn with which
// measure.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TSpeciesAreaOptions;
}

class TSpeciesSetupForm : public RecordSetupDialog<tavrel::app::TSpeciesAreaOptions> {
    Q_OBJECT
  public:
    TSpeciesSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                      QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadChoices(const tavrel::app::TSpeciesAreaOptions& values) override;

  private:
    void ApplyEnableRules();

    RadioGroup* resampling_;
    QLabel* replicatesLabel_;
    QLineEdit* replicates_;
    RadioGroup* distance_;
};
