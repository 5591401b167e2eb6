// "List (Database) Format" of an import: the method, whether field names
// come from the first line, the names of rows and columns, the delimiters
// and quote characters. "Read field names from first line" applies only
// to a species spreadsheet, and the names of rows and columns are asked
// unless they come from the first line; OK then requires both.
#pragma once

#include "main/transfer/TransferSettingsDialog.h"

class TImportDatabaseForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TImportDatabaseForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

    // The enabling rule of the first-line box and the contents group.
    void UpdateEnabling();

    QButtonGroup* MethodRadioGroup = nullptr;
    QCheckBox* FirstLineCheckBox = nullptr;
    QGroupBox* ContentsGroup = nullptr;
    QLineEdit* RowsEdit = nullptr;
    QLineEdit* ColsEdit = nullptr;
    QCheckBox* TabCheckBox = nullptr;
    QCheckBox* CommaCheckBox = nullptr;
    QCheckBox* SemicolonCheckBox = nullptr;
    QCheckBox* SpaceCheckBox = nullptr;
    QCheckBox* DoubleQuotesCheckBox = nullptr;
    QCheckBox* SingleQuotesCheckBox = nullptr;
};
