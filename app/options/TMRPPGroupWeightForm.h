// "MRPP Setup": distance measure, weighting of groups, exclusion, pairwise
// comparisons and the rank transformation of the distances.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TMrppOptions;
}

class TMRPPGroupWeightForm : public RecordSetupDialog<tavrel::app::TMrppOptions> {
    Q_OBJECT
  public:
    TMRPPGroupWeightForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                         QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    RadioGroup* measure_;
};
