// The block dialog of the simple workbook import: the sheet in a grid, and
// where the column names start, where the row names start (or a prefix
// for generated names) and where the block ends. A cell dragged from the
// grid onto one of the three cell edits puts its reference there.
#pragma once

#include "options/core/SettingsRecords.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableWidget;

class TExcelSimpleFormatForm : public QDialog {
    Q_OBJECT
  public:
    // `lines`: the sheet's non-blank rows, TAB-separated; the last row and
    // column are zero-based.
    TExcelSimpleFormatForm(const QString& slotName, tavrel::app::ProgramSettings& settings,
                           const std::vector<std::string>& lines, std::int64_t lastRow,
                           std::int64_t lastColumn, QWidget* parent = nullptr);

    void done(int result) override;

    // The end cell accepted on OK.
    const std::string& endCell() const { return endCell_; }

    QButtonGroup* RowNamesSourceRadioGroup() const { return source_; }
    QLineEdit* RowNamesPrefixEdit() const { return prefix_; }
    QLineEdit* RowsNameEdit() const { return rows_; }
    QLineEdit* ColsNameEdit() const { return cols_; }
    QLineEdit* RowNamesCellEdit() const { return rowNamesCell_; }
    QLineEdit* ColNamesCellEdit() const { return colNamesCell_; }
    QLineEdit* RowColEndEdit() const { return end_; }
    QTableWidget* MatrixStringGrid() const { return grid_; }

  private:
    void controlClick();
    void colourCells();
    bool checks();
    bool parseChecked(QLineEdit* edit, std::int32_t& column, std::int32_t& row);

    tavrel::app::ProgramSettings& settings_;
    const std::vector<std::string>& lines_; // the caller's, for the dialog's life
    std::int64_t lastRow_;
    std::int64_t lastColumn_;
    std::string endCell_;
    QTableWidget* grid_ = nullptr;
    QLabel* cellLabel_ = nullptr;
    QButtonGroup* source_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLabel* rowNumberLabel_ = nullptr;
    QLabel* rowNamesLabel_ = nullptr;
    QLineEdit* rows_ = nullptr;
    QLineEdit* cols_ = nullptr;
    QLineEdit* rowNamesCell_ = nullptr;
    QLineEdit* colNamesCell_ = nullptr;
    QLineEdit* end_ = nullptr;
};
