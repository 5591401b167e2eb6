// "Blocked MRPP (MRBP) Setup": Euclidean or squared Euclidean distance,
// commensuration, median alignment, exclusion and pairwise comparisons.
#pragma once

#include "options/OptionsDialog.h"

class TBMRPPGroupWeightForm : public OptionsDialog {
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
};
