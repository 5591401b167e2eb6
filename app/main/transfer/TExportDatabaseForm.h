// "List (Database) Format" of an export, also the compact export's
// "Compact Data Format": how numbers are written, the delimiter, quoted
// strings, zeros left out and one line a row. The compact form hides the
// delimiter, quoted strings and omit-zeros controls and moves the
// single-line box up; the list form hides the single-line box. "Write
// Numbers As" is enabled exactly when one line a row is not ticked.
#pragma once

#include "main/transfer/TransferSettingsDialog.h"

class TExportDatabaseForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TExportDatabaseForm(tavrel::app::OptionValues& options, bool compact, QWidget* parent = nullptr);
    void accept() override;

    QGroupBox* NumbersRadioGroup = nullptr;
    QButtonGroup* Numbers = nullptr;
    QGroupBox* DelimiterRadioGroup = nullptr;
    QButtonGroup* Delimiter = nullptr;
    QCheckBox* QuotedStringsCheckBox = nullptr;
    QCheckBox* OmitZerosCheckBox = nullptr;
    QCheckBox* SingleLineCheckBox = nullptr;
};
