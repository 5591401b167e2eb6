// The variables dialog of the simple imports: one grid column per
// candidate variable with its include mark, its type (Q or C) and its
// name. A click toggles; a Shift-click copies the last clicked column's
// value of that row over the columns between.
#pragma once

#include "workbook/core/SimpleImport.h"

#include <QDialog>

#include <vector>

class QTableWidget;

class TExcelSimpleContentsForm : public QDialog {
    Q_OBJECT
  public:
    TExcelSimpleContentsForm(const QString& slotName, std::vector<tavrel::app::SimpleVariable> candidates,
                             QWidget* parent = nullptr);

    void done(int result) override;

    // The included variables, left to right, with their types.
    std::vector<tavrel::app::SimpleVariable> chosen() const;

    // A press on variable column `column` (1-based) in `row` (0 include,
    // 1 type), with or without Shift.
    void pressCell(int row, int column, bool shift);
    void checkAll(bool on);
    void allTypes(const QString& type);
    bool included(int column) const;
    QString type(int column) const;

  private:
    void setInclude(int column, bool on);
    void setType(int column, const QString& type);

    std::vector<tavrel::app::SimpleVariable> candidates_;
    QTableWidget* grid_ = nullptr;
    int lastClickedColumn_ = 1;
};
