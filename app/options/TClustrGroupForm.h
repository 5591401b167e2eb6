// The group-membership variable that cluster analysis adds to the second
// matrix: the level at which the dendrogram is cut, the new column's name,
// and whether the groupings of every higher level are written too.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class QCheckBox;
class QLabel;
class QLineEdit;

class TClustrGroupForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TClustrGroupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                              QWidget* parent = nullptr);

    QLineEdit* GroupLevelEdit;
    QLineEdit* GroupNameEdit;
    QCheckBox* HigherLevelCheckBox;
    QLabel* RowLabel;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    long long rows_;

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
