// Set-up of placing new rows into an existing NMS ordination: the
// calibration data and scores, the method, the poor-fit flag, the distance
// shared with the NMS set-up, and where the new scores are written.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TNmsScoresOptions;
}

class TNMSScoreForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TNMSScoreForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           AnalysisCommandsHost& host, QWidget* parent = nullptr);

    void ApplyEnableRules();
    // The calibration files' row counts compared; false (after the message)
    // when they differ. Runs only when both are selected.
    bool RowCountsMatch();

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TNmsScoresOptions& values, std::uint16_t distance,
                     std::uint16_t ties);

    FieldBindings<tavrel::app::TNmsScoresOptions> fields_;
    FileChoice* calibrationData_;
    FileChoice* calibrationScores_;
    QLineEdit* limit_;
    RadioGroup* distance_;
    RadioGroup* ties_;
    FileChoice* graph_;
    FileChoice* text_;
    FileChoice* spreadsheet_;
    QCheckBox* headerRows_;
};
