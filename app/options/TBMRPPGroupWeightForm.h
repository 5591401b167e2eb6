// "Blocked MRPP (MRBP) Setup": Euclidean or squared Euclidean distance,
// commensuration, median alignment, exclusion and pairwise comparisons.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class QCheckBox;
class RadioGroup;

class TBMRPPGroupWeightForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TBMRPPGroupWeightForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

    RadioGroup* DistanceRadioGroup;
    QCheckBox* AverageCheckBox;
    QCheckBox* MedianCheckBox;
    QCheckBox* ExcludeCheckBox;
    QCheckBox* PairwiseCheckBox;

    // The list index of a held distance (3 Euclidean, 7 squared Euclidean)
    // and back.
    static int DistanceIndex(int held);
    static int HeldDistance(int index);

  protected:
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(bool defaults);

  private:
    tavrel::app::OptionValues& options_;
};
