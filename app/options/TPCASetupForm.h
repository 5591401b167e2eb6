// Set-up of principal components analysis: the cross-products matrix, what
// to list, the randomization test, the scores of the main matrix's columns
// and the two optional output files.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TPcaOptions;
}

class TPCASetupForm : public RecordSetupDialog<tavrel::app::TPcaOptions> {
    Q_OBJECT
  public:
    explicit TPCASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           AnalysisCommandsHost& host, QWidget* parent = nullptr);

    void ApplyEnableRules();

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadChoices(const tavrel::app::TPcaOptions& values) override;

  private:
    RadioGroup* crossProducts_;
    QCheckBox* randomizationTest_;
    // Each in a group box of its own.
    FileChoice* predictionsFile_;
    FileChoice* randomizationFile_;
};
