// The direction of the other relativizations (and which are species for
// Beals smoothing); caption, help and formula come from the command.
#pragma once

#include "modify/ModifyOptionsDialog.h"

class TRelOptionsForm : public ModifyOptionsDialog {
    Q_OBJECT
  public:
    explicit TRelOptionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                             QWidget* parent = nullptr);

    void SetFormula(const QString& formula);
    // Beals smoothing asks instead which are the species, the rows when
    // `speciesRows`.
    void AskWhichAreSpecies(bool speciesRows);
};
