// How one point of the ordination graph is shown: its symbol, size and
// colour, whether its category hides it, and how near a click must come to
// hit it. The drawing's point cache, the click test and the point labels
// all read these, so a point is hit exactly where and as large as it is
// drawn, and a hidden point is neither drawn, hit nor labelled.
#pragma once

#include "graphs/common/core/ColorTables.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace graphs {

struct PointStyle {
    int symbol = 0; // 0..31
    int size = 0;   // the size setting (half-size size + 1)
    TColor color{};
    bool hidden = false; // its category is hidden
    int hitRadius = 0;   // a click within this + 1 pixels hits it
};

struct GraphState;

// The styles of the `count` points of list 0 (rows: group symbol and
// colour, hidden categories) or list 1 (columns: one symbol and colour).
void makePointStyles(const GraphState& state, int list, std::size_t count, bool blackAndWhite,
                     std::vector<PointStyle>& out);

} // namespace graphs
