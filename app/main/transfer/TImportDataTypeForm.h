// "Compact Format Setup": the kind of compact data (tree list, quantitative,
// presence list), aggregation, the species-file listing and the names of
// rows and columns. OK requires both names; they are stored trimmed and
// cut to 12 characters.
#pragma once

#include "base/FieldBindings.h"
#include "main/transfer/TransferSettingsDialog.h"

namespace tavrel::app {
struct TImportOptions;
}

class TImportDataTypeForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TImportDataTypeForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

  private:
    QLineEdit* rowName_;
    QLineEdit* colName_;
    FieldBindings<tavrel::app::TImportOptions> fields_;
};
