// The N of "delete rows or columns with fewer than N non-zero values".
#pragma once

#include "options/OptionsDialog.h"

#include <functional>

class DeleteCorresponding;

class TDeleteNForm : public OptionsDialog {
    Q_OBJECT
  public:
    // `largestN`: the values an item has (the column count for rows, the
    // row count for columns).
    TDeleteNForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int target, int rowCol,
                 int largestN, std::function<bool()> mainAndTraitsMatch, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;

  private:
    QLineEdit* n_;
    DeleteCorresponding* corresponding_;
    int largestN_;
    std::function<bool()> mainAndTraitsMatch_;
};
