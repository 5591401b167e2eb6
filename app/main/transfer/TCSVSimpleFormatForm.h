// The format dialog of the simple CSV import: the field separator and
// decimal mark (as found in the file, for the user to change), where the
// row names come from (the file, or generated with a prefix) and the names
// of the row and column entities.
#pragma once

#include "main/transfer/TransferDialogParts.h"
#include "options/core/SettingsRecords.h"
#include "workbook/core/CsvImportText.h"

#include <QDialog>

#include <cstdint>

class QComboBox;

class TCSVSimpleFormatForm : public QDialog {
    Q_OBJECT
  public:
    // `lastRow`: the number of data lines; `found`: the separators the
    // file itself uses.
    TCSVSimpleFormatForm(const QString& slotName, tavrel::app::ProgramSettings& settings,
                         std::int64_t lastRow, tavrel::app::CsvSeparators found, QWidget* parent = nullptr);

    void done(int result) override;

    // The separators chosen (after OK).
    tavrel::app::CsvSeparators separators() const;

  private:
    void sourceChanged();
    bool checks();

    tavrel::app::ProgramSettings& settings_;
    std::int64_t lastRow_;
    transfer_dialogs::RowNamesSource source_{};
    transfer_dialogs::EntityNameEdits names_{};
    QComboBox* field_ = nullptr;
    QComboBox* decimal_ = nullptr;
};
