// "Matrix Parameters": the declared numbers of rows and columns of a matrix
// and the names of its row and column entities. On OK the four values go
// into the slot record; the caller then writes them into the grid.
#pragma once

#include <QDialog>
#include "matrix/core/SlotTable.h"
#include "help/core/HelpTopics.h"

class QLineEdit;

class TMatrixParamsForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr help::Topic HelpContext = help::MatrixParameters;

    // Opens with the slot's declared counts and entity names.
    TMatrixParamsForm(tavrel::app::SlotTable& slotTable, int slot, QWidget* parent = nullptr);

    // Checks the entries (and asks before reducing); on success stores the
    // values into the slot and closes with OK.
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* rows_;
    QLineEdit* rowName_;
    QLineEdit* columns_;
    QLineEdit* columnName_;
    tavrel::app::SlotTable& slotTable_;
    int slot_;
};
