// "Blocked MRPP (MRBP) Setup": Euclidean or squared Euclidean distance,
// commensuration, median alignment, exclusion and pairwise comparisons.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TBlockedMrppOptions;
struct TMrppOptions;
} // namespace tavrel::app

class TBMRPPGroupWeightForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TBMRPPGroupWeightForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

    // The list index of a held distance (3 Euclidean, 7 squared Euclidean)
    // and back.
    static int DistanceIndex(int held);
    static int HeldDistance(int index);

  protected:
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(bool defaults);

    FieldBindings<tavrel::app::TBlockedMrppOptions> blocked_;
    // Exclusion and pairwise comparisons are shared with MRPP.
    FieldBindings<tavrel::app::TMrppOptions> mrpp_;
};
