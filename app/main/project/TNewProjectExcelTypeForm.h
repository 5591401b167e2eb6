// "Excel Spreadsheet Format": asked for each workbook a new project
// imports, whether it has the program's header or only column names in its
// first row.
#pragma once

#include <QDialog>
#include "main/core/TransferFileTypes.h"

#include <optional>

class QRadioButton;

class TNewProjectExcelTypeForm : public QDialog {
    Q_OBJECT
  public:
    // `preselected`: none, or one of the two workbook types.
    TNewProjectExcelTypeForm(const QString& slotName, const QString& fileName,
                             std::optional<tavrel::app::TransferFileType> preselected,
                             QWidget* parent = nullptr);

    // The workbook type chosen (with header or simple), none before a choice.
    std::optional<tavrel::app::TransferFileType> type() const;
    void done(int result) override;

  private:
    QRadioButton* withHeader_;
    QRadioButton* simple_;
};
