/*
 * Fills the caller's vector in one of two ways: list 0 looks up each point separately, any other
 * value copies a single style to all entries. Both set every field, so a reused vector keeps
 * nothing from its previous contents.
 */
#include "graphs/ordination/core/PointStyle.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"

namespace graphs {

void makePointStyles(const GraphState& state, int list, std::size_t count, bool blackAndWhite,
                     std::vector<PointStyle>& out) {
    const TGraphOptions& o = state.graphOptions;
    out.resize(count);
    if (list == 0) {
        const int size = o.SymbolsRow % 32;
        for (std::size_t i = 0; i < count; ++i) {
            const int point = static_cast<int>(i);
            PointStyle& s = out[i];
            s.symbol = GetPointSymbol(state, point);
            s.size = size;
            s.color = GetPointGroupColor(state, point, blackAndWhite);
            s.hidden = IsRowCategoryHidden(state.coding, point);
            s.hitRadius = size;
        }
        return;
    }
    PointStyle column;
    // One setting holds both parts as symbol * 32 + size: 101 gives symbol 3 and size 5.
    column.symbol = o.SymbolsCol / 32;
    column.size = o.SymbolsCol % 32;
    column.color = GetCategoryColor(state, o.ColorSymbolsCol, blackAndWhite);
    column.hitRadius = column.size;
    std::fill(out.begin(), out.end(), column);
}

} // namespace graphs
