// How a quantitative overlay variable sizes the row symbols: the size grows
// linearly from "Quantitative Min Symbol Size" at the variable's minimum to
// "Quantitative Max Symbol Size" at its maximum. A variable with a single
// value (range 0) draws every symbol at the minimum size. Sizes stay within
// the symbol-size field of a symbol code (0 to 31).
#pragma once

namespace graphs {

struct OverlaySymbolScale {
    float minimum = 0, maximum = 0, range = 0;
    int minSize = 0, maxSize = 17;

    int size(float value) const;
};

} // namespace graphs
