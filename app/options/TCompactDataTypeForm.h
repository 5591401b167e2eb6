// Set-up of the summary of a compact-format data file: the data file and
// its species file (each shown read-only), the kind of data, how sample
// units are entered, the names of rows and columns, and which summaries
// the compact-data module writes.
#pragma once

#include "options/OptionsDialog.h"

class QPlainTextEdit;

class TCompactDataTypeForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TCompactDataTypeForm(tavrel::app::OptionValues& options, AnalysisCommandsHost& host,
                                  QWidget* parent = nullptr);

    FileChoice* Compact;
    QPlainTextEdit* CompactRichEdit;
    FileChoice* Species;
    QPlainTextEdit* SpeciesRichEdit;
    RadioGroup* DataTypeRadioGroup;
    QCheckBox* AggregateCheckBox;
    QCheckBox* SpeciesListCheckBox;
    QLineEdit* RowNameEdit;
    QLineEdit* ColNameEdit;
    QCheckBox* StatisticalCheckBox;
    QCheckBox* BreakpointsCheckBox;
    QCheckBox* VerificationCheckBox;
    QCheckBox* TreeListCheckBox;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;
};
