// Set-up of species lists of the main matrix: what each list holds, whether
// sample units are aggregated or broken down by a grouping variable, and
// the compact species file that gives the full names, shown read-only.
#pragma once

#include "options/OptionsDialog.h"

class QPlainTextEdit;

class TSpeciesListSetupForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TSpeciesListSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                   AnalysisCommandsHost& host, QWidget* parent = nullptr);

    QCheckBox* AggregateUnitsCheckBox;
    QCheckBox* SpeciesNumbersCheckBox;
    QCheckBox* SpeciesNamesCheckBox;
    QCheckBox* FullNamesCheckBox;
    QCheckBox* AbundanceValuesCheckBox;
    QCheckBox* BreakDownCheckBox;
    FileChoice* Species;
    QPlainTextEdit* SpeciesRichEdit;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    void LoadSpeciesFile();
};
