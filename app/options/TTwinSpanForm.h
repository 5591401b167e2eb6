// Set-up of two-way indicator species analysis: the pseudospecies cut
// levels (three fixed sets or up to nine of the user's own, ascending), and
// the limits on indicators, division levels, group size and table size.
#pragma once

#include "options/OptionsDialog.h"

#include <array>

namespace tavrel::app {
struct TTwinspanOptions;
}

class TTwinSpanForm : public OptionsDialog {
    Q_OBJECT
  public:
    TTwinSpanForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent = nullptr);

    // The library divides no deeper than this.
    static constexpr int MaxDivisions = 12;
    static constexpr int UserDefined = 3;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    bool CutLevelsPass();

    char decimal_;
    FieldBindings<tavrel::app::TTwinspanOptions> fields_;
    RadioGroup* cutLevels_;
    // Edit1 to Edit9, in the dialog's order.
    std::array<QLineEdit*, 9> cutLevelEdits_;
    // The limits' entries in the order they are checked, with their ranges.
    struct Limit {
        QLineEdit* edit;
        int low, high;
    };
    std::array<Limit, 4> limits_;
};
