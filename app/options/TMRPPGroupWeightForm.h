// "MRPP Setup": distance measure, weighting of groups, exclusion, pairwise
// comparisons and the rank transformation of the distances.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class QCheckBox;
class RadioGroup;
namespace tavrel::app {
struct TMrppOptions;
}

class TMRPPGroupWeightForm : public SetupDialog {
    Q_OBJECT
  public:
    TMRPPGroupWeightForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                         QWidget* parent = nullptr);

    RadioGroup* DistanceRadioGroup;
    RadioGroup* OptionRadioGroup;
    QCheckBox* ExcludeCheckBox;
    QCheckBox* PairwiseCheckBox;
    QCheckBox* TransformCheckBox;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TMrppOptions& values);

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
