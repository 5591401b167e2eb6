// "MRPP Setup": distance measure, weighting of groups, exclusion, pairwise
// comparisons and the rank transformation of the distances.
#pragma once

#include "options/SetupDialog.h"

class QCheckBox;
class RadioGroup;
namespace tavrel::app {
struct TMrppOptions;
}

class TMRPPGroupWeightForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TMRPPGroupWeightForm(QWidget* parent = nullptr);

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
};
