// The block dialog of the simple workbook import: the sheet in a grid, and
// where the column names start, where the row names start (or a prefix
// for generated names) and where the block ends. A cell dragged from the
// grid onto one of the three cell edits puts its reference there.
#pragma once

#include "main/transfer/TransferDialogParts.h"
#include "options/core/SettingsRecords.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;

class TExcelSimpleFormatForm : public QDialog {
    Q_OBJECT
  public:
    // `lines`: the sheet's non-blank rows, TAB-separated; `sheetRows`: the
    // sheet's own (1-based) row of each. The grid numbers its rows, and the
    // cell edits take and give references, as the spreadsheet does; the
    // last row and column are the sheet's, zero-based.
    TExcelSimpleFormatForm(const QString& slotName, tavrel::app::ProgramSettings& settings,
                           const std::vector<std::string>& lines, const std::vector<std::int64_t>& sheetRows,
                           std::int64_t lastRow, std::int64_t lastColumn, QWidget* parent = nullptr);

    void done(int result) override;

    // The end cell accepted on OK.
    const std::string& endCell() const { return endCell_; }

  private:
    void controlClick();
    void colourCells();
    bool checks();
    bool parseChecked(QLineEdit* edit, std::int32_t& column, std::int32_t& row);

    tavrel::app::ProgramSettings& settings_;
    const std::vector<std::string>& lines_; // the caller's, for the dialog's life
    const std::vector<std::int64_t>& sheetRows_;
    std::int64_t lastRow_;
    std::int64_t lastColumn_;
    std::string endCell_;
    QTableWidget* grid_ = nullptr;
    transfer_dialogs::RowNamesSource source_{};
    transfer_dialogs::EntityNameEdits names_{};
    QLabel* rowNamesLabel_ = nullptr;
    QLineEdit* rowNamesCell_ = nullptr;
    QLineEdit* colNamesCell_ = nullptr;
    QLineEdit* end_ = nullptr;
};
