/*
 * Picks the colours of the 3D graph from the shared colour tables and the graph's own options.
 * GetOrdination3DColorCode and GetOrdination3DContastColor each choose between a table shade and a
 * palette colour resolved against the 3D background. Indexes into the shade table or an order
 * array are range-checked first, and the state is only read.
 */
#include "graphs/threed/core/Ordination3DColors.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TGraphOptions.h"

namespace graphs {

namespace {

TColor shade(const GraphState& state, int index) {
    if (index < 0 || index >= kCategoryCount)
        index = 0;
    return state.colorTables.shade[static_cast<std::size_t>(index)];
}

// An entry outside the category range falls back to the position itself, so that place acts as if
// unordered; a position out of range gives 0.
int colorOrderEntry(const OrderArray& order, int k) {
    if (k < 0 || k >= kCategoryCount)
        return 0;
    const int v = order[static_cast<std::size_t>(k)];
    return v >= 0 && v < kCategoryCount ? v : k;
}

} // namespace

TColor Ordination3DResolve(const ColorTables& tables, const TOrdination3DOptions& o, int index) {
    return colorOfIndex(tables, index, checkedBackground(o.ThreeDColor));
}

TColor GetOrdination3DColorCode(const GraphState& state, const TOrdination3DOptions& o, int category,
                                bool blackAndWhite) {
    if (blackAndWhite)
        return Ordination3DForeground(state.colorTables, o);
    // A category of -1 skips the coding and takes ColorSymbolsRow below, as a shade or a resolved
    // colour.
    if (o.ColorCode && category >= 0) {
        const TGraphOptions& g = state.graphOptions;
        if (o.GrayScale)
            return shade(state, colorOrderEntry(g.LegendOneColorOrder, category));
        return Ordination3DResolve(state.colorTables, o, colorOrderEntry(g.LegendColorOrder, category));
    }
    if (o.GrayScale)
        return shade(state, o.ColorSymbolsRow);
    return Ordination3DResolve(state.colorTables, o, o.ColorSymbolsRow);
}

TColor GetOrdination3DContastColor(const GraphState& state, const TOrdination3DOptions& o, int index,
                                   bool shadesForLines, bool grouped) {
    if (shadesForLines && o.GrayScale && grouped)
        return shade(state, index);
    return Ordination3DResolve(state.colorTables, o, index);
}

TColor Ordination3DBackground(const ColorTables& tables, const TOrdination3DOptions& o, bool blackAndWhite) {
    return backgroundColor(tables, checkedBackground(o.ThreeDColor), blackAndWhite);
}

TColor Ordination3DForeground(const ColorTables& tables, const TOrdination3DOptions& o) {
    return foregroundColor(tables, checkedBackground(o.ThreeDColor));
}

} // namespace graphs
