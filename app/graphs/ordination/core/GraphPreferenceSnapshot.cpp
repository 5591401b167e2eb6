#include "graphs/ordination/core/GraphPreferenceSnapshot.h"

#include "graphs/common/core/GroupCoding.h"

namespace graphs {

GraphPreferenceSnapshot GraphPreferenceSnapshot::Take() {
    GraphPreferenceSnapshot s;
    s.options = GraphOptions();
    s.fonts = GraphFonts();
    s.shades = colorTables().shade;
    const TGraphOptionExtras& e = GraphOptionExtras();
    s.grayScaleOrder = e.GrayScaleOrder;
    s.startingShade = e.StartingShade;
    s.endingShade = e.EndingShade;
    s.shadeCount = e.Shades;
    s.groupVariableIndex = groupCoding().groupVariableIndex;
    return s;
}

bool GraphPreferenceSnapshot::Restore() const {
    GraphOptions() = options;
    GraphFonts() = fonts;
    colorTables().shade = shades;
    TGraphOptionExtras& e = GraphOptionExtras();
    e.GrayScaleOrder = grayScaleOrder;
    e.StartingShade = startingShade;
    e.EndingShade = endingShade;
    e.Shades = shadeCount;
    GroupCodingState& g = groupCoding();
    const bool groupChanged = g.groupVariableList && g.groupVariableIndex != groupVariableIndex;
    if (groupChanged)
        g.groupVariableIndex = groupVariableIndex;
    return groupChanged;
}

} // namespace graphs
