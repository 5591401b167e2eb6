// "Go To Cell": a column chosen by its spreadsheet letters or its name, a
// row by its spreadsheet number or its name. The window checks the entry
// against the grid's size and gives the grid cell to move to.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"
#include <QStringList>

class QLineEdit;
class QListView;

class TGoToCellForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr help::Topic HelpContext = help::GoToCell;

    // `gridRows` and `gridColumns`: the grid's size (the header rows and the
    // name column included).
    TGoToCellForm(const QString& slotName, const QStringList& columnNames, const QStringList& rowNames,
                  int gridRows, int gridColumns, QWidget* parent = nullptr);

    // The grid cell chosen (valid after OK).
    int Row() const { return row_; }
    int Column() const { return column_; }

    // Checks the entries; closes with OK only when they pass.
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* colEdit_;
    QListView* colNames_;
    QLineEdit* rowEdit_;
    QListView* rowNames_;
    int gridRows_;
    int gridColumns_;
    int row_ = -1;
    int column_ = -1;
};
