/*
 * Maps an overlay value linearly to a symbol size: minimum 2, range 8 and sizes 1 to 17 turn 6
 * into 9.
 */
#include "graphs/ordination/core/OverlaySymbolScale.h"

#include "graphs/ordination/core/ScatterLayout.h"

#include <algorithm>

namespace graphs {

int OverlaySymbolScale::size(float value) const {
    const float k = range == 0.0f ? 0.0f : static_cast<float>(maxSize - minSize) / range;
    const int s = roundEven(static_cast<double>(k * (value - minimum))) + minSize;
    return std::clamp(s, 0, 31);
}

} // namespace graphs
