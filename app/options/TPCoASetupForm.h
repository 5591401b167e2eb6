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

    RadioGroup* DistanceRadioGroup;
    QCheckBox* CalculateScoresForCheckBox;
    QCheckBox* ListSquaredDistanceMatrixCheckBox;
    QCheckBox* ListAdjustedDistanceMatrixCheckBox;
    QCheckBox* ListCenteredDistanceMatrixCheckBox;
    QCheckBox* ListRawEigenvectorsCheckBox;
    QCheckBox* ListScaledEigenvectorsCheckBox;
    QCheckBox* ListStatisticsCheckBox;
    QCheckBox* RandomizationTestCheckBox;
    QGroupBox* RandomizationResultsGroup;
    FileChoice* RandomizationFile;

    void ApplyEnableRules();

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadChoices(const tavrel::app::TPCoAOptions& values) override;
};
