// The sheet chooser of the workbook imports and of the workbook-to-CSV
// conversion: "Select ONE sheet".
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

class TExcelSheetForm : public QDialog {
    Q_OBJECT
  public:
    TExcelSheetForm(const QString& workbookName, const QStringList& sheets, QWidget* parent = nullptr);

    // Zero-based index of the chosen sheet.
    int sheetIndex() const;
    void setSheetIndex(int index);

  private:
    QListWidget* list_ = nullptr;
};
