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

    // Names the axis whose endpoints are chosen: "Axis 2".
    void SetAxis(int axis);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    std::vector<tavrel::app::ChoiceItem>& endpoints_;
    QListWidget* rows_;
    QLabel* axis_;
};
