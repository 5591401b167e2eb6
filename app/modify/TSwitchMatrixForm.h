// The new order of the main, second and traits matrices: the file names
// are dragged onto one another's rows, a drop exchanging the two.
#pragma once

#include "options/SetupDialog.h"

#include <array>

class QTableWidget;

class TSwitchMatrixForm : public SetupDialog {
    Q_OBJECT
  public:
    // Entries 0-2 hold the file names of the main, second and traits slots;
    // OK leaves the new order in entries 3-5.
    TSwitchMatrixForm(std::array<QString, 6>& names, QWidget* parent = nullptr);

    // What a drop of row `from` onto row `to` does.
    void ExchangeRows(int from, int to);

  protected:
    void Store() override;

  private:
    std::array<QString, 6>& names_;
    QTableWidget* grid_;
};
