#include "graphs/common/core/GroupCodingBackup.h"

namespace graphs {

GroupCodingBackup::GroupCodingBackup()
    : symbols_(GraphOptions().LegendSymbolOrder), colours_(GraphOptions().LegendColorOrder),
      shades_(GraphOptions().LegendOneColorOrder), shadeTable_(colorTables().shade),
      extras_(GraphOptionExtras()) {}

void GroupCodingBackup::Restore() const {
    TGraphOptions& g = GraphOptions();
    g.LegendSymbolOrder = symbols_;
    g.LegendColorOrder = colours_;
    g.LegendOneColorOrder = shades_;
    colorTables().shade = shadeTable_;
    // Only the shading settings belong to the group dialogs; the other
    // extras are the ordination graph's and are left as they are now.
    TGraphOptionExtras& x = GraphOptionExtras();
    x.GrayScaleIndex = extras_.GrayScaleIndex;
    x.GrayScaleOrder = extras_.GrayScaleOrder;
    x.StartingShade = extras_.StartingShade;
    x.EndingShade = extras_.EndingShade;
    x.Shades = extras_.Shades;
    x.ShadesForLines = extras_.ShadesForLines;
}

} // namespace graphs
