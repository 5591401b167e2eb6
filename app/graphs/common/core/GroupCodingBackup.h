// What the group dialogs opened from a preferences dialog change by
// themselves ("Symbols and Colors" and "Color Shading"): the group symbol,
// colour and shade orders, the one-colour shade table and the shading
// settings. Taken when the dialog opens so that Cancel can put them back.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TGraphOptions.h"

namespace graphs {

struct GraphState;

class GroupCodingBackup {
  public:
    // Takes the values the state holds now.
    explicit GroupCodingBackup(GraphState& state);
    // Puts them back into that state.
    void Restore() const;

  private:
    GraphState& state_;
    decltype(TGraphOptions::LegendSymbolOrder) symbols_;
    decltype(TGraphOptions::LegendColorOrder) colours_;
    decltype(TGraphOptions::LegendOneColorOrder) shades_;
    decltype(ColorTables::shade) shadeTable_;
    TGraphOptionExtras extras_;
};

} // namespace graphs
