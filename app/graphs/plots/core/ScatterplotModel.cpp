/*
 * Looks up the plotted variables and the grouping by a stored index, checked against its list
 * first so that an index out of range gives empty text or null, and resets the state of a showing.
 */
#include "graphs/plots/core/ScatterplotModel.h"

#include "graphs/common/core/TScatterplotOptions.h"

namespace graphs {

std::string ScatterplotModel::VariableText(int axis) const {
    const std::vector<ScatterVariable>& list = axis == 0 ? Lists.x : Lists.y;
    const int index = PreviousItemIndex[static_cast<std::size_t>(axis)];
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(index)].text;
}

const ScatterGroupColumn* ScatterplotModel::GroupVariable() const {
    if (GroupVariableIndex < 0 || GroupVariableIndex >= static_cast<int>(GroupVariables.size()))
        return nullptr;
    return &GroupVariables[static_cast<std::size_t>(GroupVariableIndex)];
}

bool ScatterplotModel::LegendShown(const TScatterplotOptions& o) const {
    return !Categories.empty() && o.ShowLegend && (o.ColorCode || o.SymbolCode);
}

// PlotRange, the tick intervals and the grouping keep their values; only the switches and the axis
// order go back.
void ScatterplotModel::StartShowing() {
    UserRange = false;
    HullsOn = false;
    ShadesAsked = false;
    AxisSlot = {0, 1};
    XJitterOn = YJitterOn = false;
}

} // namespace graphs
