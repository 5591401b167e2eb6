// Set-up of principal coordinates analysis: the distance measure, what to
// list, the randomization test and its optional results file.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class AnalysisCommandsHost;
class FileChoice;
class QCheckBox;
class QGroupBox;
class RadioGroup;
namespace tavrel::app {
struct TPCoAOptions;
}

class TPCoASetupForm : public SetupDialog {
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
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TPCoAOptions& values);

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
