// The format dialog of the simple CSV import: the field separator and
// decimal mark (as found in the file, for the user to change), where the
// row names come from (the file, or generated with a prefix) and the names
// of the row and column entities.
#pragma once

#include "options/core/SettingsRecords.h"
#include "workbook/core/CsvImportText.h"

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

class TCSVSimpleFormatForm : public QDialog {
    Q_OBJECT
  public:
    // `lastRow`: the number of data lines; `found`: the separators the
    // file itself uses.
    TCSVSimpleFormatForm(const QString& slotName, tavrel::app::ProgramSettings& settings,
                         std::int64_t lastRow, tavrel::app::CsvSeparators found, QWidget* parent = nullptr);

    void done(int result) override;

    QButtonGroup* RowNamesSourceRadioGroup() const { return source_; }
    QLineEdit* RowNamesPrefixEdit() const { return prefix_; }
    QLineEdit* RowsNameEdit() const { return rows_; }
    QLineEdit* ColsNameEdit() const { return cols_; }
    QComboBox* FieldSeparatorCombo() const { return field_; }
    QComboBox* DecimalMarkCombo() const { return decimal_; }
    // The separators chosen (after OK).
    tavrel::app::CsvSeparators separators() const;

  private:
    void sourceChanged();
    bool checks();

    tavrel::app::ProgramSettings& settings_;
    std::int64_t lastRow_;
    QButtonGroup* source_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLabel* rowNumberLabel_ = nullptr;
    QLineEdit* rows_ = nullptr;
    QLineEdit* cols_ = nullptr;
    QComboBox* field_ = nullptr;
    QComboBox* decimal_ = nullptr;
};
