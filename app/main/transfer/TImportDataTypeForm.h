// "Compact Format Setup": the kind of compact data (tree list, quantitative,
// presence list), aggregation, the species-file listing and the names of
// rows and columns. OK requires both names; they are stored trimmed and
// cut to 12 characters.
#pragma once

#include "main/transfer/TransferSettingsDialog.h"

class TImportDataTypeForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TImportDataTypeForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

    QButtonGroup* DataTypeGroup = nullptr;
    QCheckBox* AggregateCheckBox = nullptr;
    QCheckBox* SpeciesListCheckBox = nullptr;
    QLineEdit* RowNameEdit = nullptr;
    QLineEdit* ColNameEdit = nullptr;
};
