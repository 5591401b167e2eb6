// Everything the ordination graph's preferences dialog can change, taken
// when the dialog opens so that Cancel can undo earlier Applies: the whole
// option record (the legend orders that the order dialogs change
// included), the 13 graph fonts, the shade table with its four shading
// settings, and the grouping variable in use.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TGraphOptions.h"

#include <array>

namespace graphs {

struct GraphState;

struct GraphPreferenceSnapshot {
    TGraphOptions options;
    GraphFontArray fonts;
    std::array<TColor, kCategoryCount> shades{};
    std::int32_t grayScaleOrder = 0, startingShade = 0, endingShade = 0, shadeCount = 0;
    int groupVariableIndex = 0;

    static GraphPreferenceSnapshot Take(const GraphState& state);
    // Puts every setting back; true when the grouping variable changed back.
    bool Restore(GraphState& state) const;
    friend bool operator==(const GraphPreferenceSnapshot&, const GraphPreferenceSnapshot&) = default;
};

} // namespace graphs
