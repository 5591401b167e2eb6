// Everything the 3D graph's preferences dialog can change, taken when the
// dialog opens so that Cancel can undo earlier Applies: the option record,
// the fonts, the group colour, symbol and shade orders, the shade table
// with its shading settings, and the grouping variable.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"

#include <array>

namespace graphs {

struct GraphState;

struct Ordination3DPreferenceSnapshot {
    TOrdination3DOptions options;
    FontsOf<TOrdination3DOptions> fonts;
    OrderArray symbolOrder{}, colorOrder{}, oneColorOrder{};
    std::array<TColor, kCategoryCount> shades{};
    TGraphOptionExtras shading; // the shading settings among the extras
    int groupVariableIndex = 0;

    static Ordination3DPreferenceSnapshot Take(const GraphState& state);
    void Restore(GraphState& state) const;
    friend bool operator==(const Ordination3DPreferenceSnapshot&,
                           const Ordination3DPreferenceSnapshot&) = default;
};

} // namespace graphs
