#include "graphs/threed/core/Ordination3DPreferenceSnapshot.h"

#include "graphs/common/core/GroupCoding.h"

namespace graphs {

Ordination3DPreferenceSnapshot Ordination3DPreferenceSnapshot::Take() {
    Ordination3DPreferenceSnapshot s;
    s.options = Ordination3DOptions();
    s.fonts = Ordination3DFonts();
    const TGraphOptions& g = GraphOptions();
    s.symbolOrder = g.LegendSymbolOrder;
    s.colorOrder = g.LegendColorOrder;
    s.oneColorOrder = g.LegendOneColorOrder;
    s.shades = colorTables().shade;
    s.shading = GraphOptionExtras();
    s.groupVariableIndex = groupCoding().groupVariableIndex;
    return s;
}

void Ordination3DPreferenceSnapshot::Restore() const {
    Ordination3DOptions() = options;
    Ordination3DFonts() = fonts;
    TGraphOptions& g = GraphOptions();
    g.LegendSymbolOrder = symbolOrder;
    g.LegendColorOrder = colorOrder;
    g.LegendOneColorOrder = oneColorOrder;
    colorTables().shade = shades;
    TGraphOptionExtras& e = GraphOptionExtras();
    e.GrayScaleIndex = shading.GrayScaleIndex;
    e.GrayScaleOrder = shading.GrayScaleOrder;
    e.StartingShade = shading.StartingShade;
    e.EndingShade = shading.EndingShade;
    e.Shades = shading.Shades;
    e.ShadesForLines = shading.ShadesForLines;
    groupCoding().groupVariableIndex = groupVariableIndex;
}

} // namespace graphs
