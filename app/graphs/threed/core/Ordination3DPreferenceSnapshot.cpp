/*
 * Copies the dialog's settings out of the graph state with Take and writes them back with Restore;
 * a setting added to one must be added to the other, or restoring would not bring it back.
 */
#include "graphs/threed/core/Ordination3DPreferenceSnapshot.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

Ordination3DPreferenceSnapshot Ordination3DPreferenceSnapshot::Take(const GraphState& state) {
    Ordination3DPreferenceSnapshot s;
    s.options = state.ordination3DOptions;
    s.fonts = state.ordination3DFonts;
    const TGraphOptions& g = state.graphOptions;
    s.symbolOrder = g.LegendSymbolOrder;
    s.colorOrder = g.LegendColorOrder;
    s.oneColorOrder = g.LegendOneColorOrder;
    s.shades = state.colorTables.shade;
    s.shading = state.graphOptionExtras;
    s.groupVariableIndex = state.coding.groupVariableIndex;
    return s;
}

void Ordination3DPreferenceSnapshot::Restore(GraphState& state) const {
    state.ordination3DOptions = options;
    state.ordination3DFonts = fonts;
    TGraphOptions& g = state.graphOptions;
    g.LegendSymbolOrder = symbolOrder;
    g.LegendColorOrder = colorOrder;
    g.LegendOneColorOrder = oneColorOrder;
    state.colorTables.shade = shades;
    // Take copies the whole extras record, but only these shading fields go back, so changes made
    // to other extras in the meantime survive.
    TGraphOptionExtras& e = state.graphOptionExtras;
    e.GrayScaleIndex = shading.GrayScaleIndex;
    e.GrayScaleOrder = shading.GrayScaleOrder;
    e.StartingShade = shading.StartingShade;
    e.EndingShade = shading.EndingShade;
    e.Shades = shading.Shades;
    e.ShadesForLines = shading.ShadesForLines;
    // Only the index is put back; group codes derived from it are not rebuilt here.
    state.coding.groupVariableIndex = groupVariableIndex;
}

} // namespace graphs
