// Set-up of principal coordinates analysis: the distance measure, what to
// list, the randomization test and its optional results file.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TPCoAOptions;
}

class TPCoASetupForm : public RecordSetupDialog<tavrel::app::TPCoAOptions> {
    Q_OBJECT
  public:
    explicit TPCoASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                            AnalysisCommandsHost& host, QWidget* parent = nullptr);

    void ApplyEnableRules();

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadChoices(const tavrel::app::TPCoAOptions& values) override;

  private:
    RadioGroup* distance_;
    QCheckBox* randomizationTest_;
    // In a group box of its own.
    FileChoice* randomizationFile_;
};
