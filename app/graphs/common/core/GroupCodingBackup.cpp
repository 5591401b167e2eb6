#include "graphs/common/core/GroupCodingBackup.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

GroupCodingBackup::GroupCodingBackup(GraphState& state)
    : state_(state), symbols_(state.graphOptions.LegendSymbolOrder),
      colours_(state.graphOptions.LegendColorOrder), shades_(state.graphOptions.LegendOneColorOrder),
      shadeTable_(state.colorTables.shade), extras_(state.graphOptionExtras) {}

void GroupCodingBackup::Restore() const {
    TGraphOptions& g = state_.graphOptions;
    g.LegendSymbolOrder = symbols_;
    g.LegendColorOrder = colours_;
    g.LegendOneColorOrder = shades_;
    state_.colorTables.shade = shadeTable_;
    // Only the shading settings belong to the group dialogs; the other
    // extras are the ordination graph's and are left as they are now.
    TGraphOptionExtras& x = state_.graphOptionExtras;
    x.GrayScaleIndex = extras_.GrayScaleIndex;
    x.GrayScaleOrder = extras_.GrayScaleOrder;
    x.StartingShade = extras_.StartingShade;
    x.EndingShade = extras_.EndingShade;
    x.Shades = extras_.Shades;
    x.ShadesForLines = extras_.ShadesForLines;
}

} // namespace graphs
