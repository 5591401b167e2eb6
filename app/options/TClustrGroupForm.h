// The group-membership variable that cluster analysis adds to the second
// matrix: the level at which the dendrogram is cut, the new column's name,
// and whether the groupings of every higher level are written too.
#pragma once

#include "options/OptionsDialog.h"

class TClustrGroupForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TClustrGroupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                              QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    long long rows_;
    QLineEdit* level_;
    QLineEdit* name_;
    QCheckBox* higherLevels_;
};
