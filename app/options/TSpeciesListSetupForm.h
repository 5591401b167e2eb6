// Set-up of species lists of the main matrix: what each list holds, whether
// sample units are aggregated or broken down by a grouping variable, and
// the compact species file that gives the full names, shown read-only.
#pragma once

#include "options/OptionsDialog.h"

class QPlainTextEdit;
namespace tavrel::app {
struct TSpeciesListOptions;
}

class TSpeciesListSetupForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TSpeciesListSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                   AnalysisCommandsHost& host, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    void LoadSpeciesFile();

    FieldBindings<tavrel::app::TSpeciesListOptions> fields_;
    FileChoice* species_;
    QPlainTextEdit* speciesText_;
};
