/*
 * Take and Restore copy the same fields in opposite directions between the shared graph state and
 * a plain value, so a setting added to one must be added to the other.
 */
#include "graphs/ordination/core/GraphPreferenceSnapshot.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

GraphPreferenceSnapshot GraphPreferenceSnapshot::Take(const GraphState& state) {
    GraphPreferenceSnapshot s;
    s.options = state.graphOptions;
    s.fonts = state.graphFonts;
    s.shades = state.colorTables.shade;
    const TGraphOptionExtras& e = state.graphOptionExtras;
    s.grayScaleOrder = e.GrayScaleOrder;
    s.startingShade = e.StartingShade;
    s.endingShade = e.EndingShade;
    s.shadeCount = e.Shades;
    s.groupVariableIndex = state.coding.groupVariableIndex;
    return s;
}

bool GraphPreferenceSnapshot::Restore(GraphState& state) const {
    state.graphOptions = options;
    state.graphFonts = fonts;
    state.colorTables.shade = shades;
    TGraphOptionExtras& e = state.graphOptionExtras;
    e.GrayScaleOrder = grayScaleOrder;
    e.StartingShade = startingShade;
    e.EndingShade = endingShade;
    e.Shades = shadeCount;
    GroupCodingState& g = state.coding;
    // Only the index is put back and nothing is recoded here, so a true result tells the caller
    // that the grouping moved. Without a group variable list the index stays as it is.
    const bool groupChanged = g.groupVariableList && g.groupVariableIndex != groupVariableIndex;
    if (groupChanged)
        g.groupVariableIndex = groupVariableIndex;
    return groupChanged;
}

} // namespace graphs
