// "Compact Format Setup": the kind of compact data (tree list, quantitative,
// presence list), aggregation, the species-file listing and the names of
// rows and columns. OK requires both names; they are stored trimmed and
// cut to 12 characters.
#pragma once

#include <QDialog>

namespace tavrel::app {
class OptionValues;
}

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class TImportDataTypeForm : public QDialog {
    Q_OBJECT
  public:
    // The settings are read from and written to `options`.
    TImportDataTypeForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

    QButtonGroup* DataTypeGroup = nullptr;
    QCheckBox* AggregateCheckBox = nullptr;
    QCheckBox* SpeciesListCheckBox = nullptr;
    QLineEdit* RowNameEdit = nullptr;
    QLineEdit* ColNameEdit = nullptr;

  private:
    tavrel::app::OptionValues& options_;
};
