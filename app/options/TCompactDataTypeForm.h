// Set-up of the summary of a compact-format data file: the data file and
// its species file (each shown read-only), the kind of data, how sample
// units are entered, the names of rows and columns, and which summaries
// the compact-data module writes.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TCompactImportOptions;
}

class TCompactDataTypeForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TCompactDataTypeForm(tavrel::app::OptionValues& options, AnalysisCommandsHost& host,
                                  QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    FileChoice* compact_;
    FileChoice* species_;
    QLineEdit* rowName_;
    QLineEdit* columnName_;
    FieldBindings<tavrel::app::TCompactImportOptions> fields_;
};
