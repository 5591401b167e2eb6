// "Bray-Curtis Subjective Endpoints": two rows of the main matrix chosen as
// the endpoints of one axis; OK appends them, marked chosen, to the
// endpoints list that becomes CHOICES.TMP.
#pragma once

#include "base/core/ChoiceItem.h"
#include "options/SetupDialog.h"

#include <vector>

namespace tavrel::app {
struct SlotTable;
}

class QLabel;
class QListWidget;

class TBcordPickListForm : public SetupDialog {
    Q_OBJECT
  public:
    TBcordPickListForm(tavrel::app::SlotTable& table, std::vector<tavrel::app::ChoiceItem>& endpoints,
                       QWidget* parent = nullptr);

    QListWidget* BcordListBox;
    QLabel* RowLabel;
    QLabel* AxisLabel;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    std::vector<tavrel::app::ChoiceItem>& endpoints_;
};
