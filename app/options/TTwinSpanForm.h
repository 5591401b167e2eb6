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

    RadioGroup* CutLevelsRadioGroup;
    // Edit1 to Edit9, in the dialog's order.
    std::array<QLineEdit*, 9> CutLevelEdits;
    QLineEdit* IndicatorsEdit;
    QLineEdit* DivisionsEdit;
    QLineEdit* GroupSizeEdit;
    QLineEdit* SpeciesEdit;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TTwinspanOptions& values);
    bool CutLevelsPass();

    char decimal_;
};
