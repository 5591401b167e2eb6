#include "graphs/common/core/ShadeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace graphs {

TColor shadeColor(int baseColor, int v) {
    const TColor c = static_cast<TColor>(std::clamp(v, 0, 255));
    switch (baseColor) {
    case 1: return 0xFFu | (c << 8) | (c << 16);   // (255, v, v)
    case 2: return c | (0xFFu << 8) | (c << 16);   // (v, 255, v)
    case 3: return c | (c << 8) | (0xFFu << 16);   // (v, v, 255)
    default: return c | (c << 8) | (c << 16);      // (v, v, v)
    }
}

void FillShadeTable(int baseColor, int order, int starting, std::array<TColor, kCategoryCount>& table,
                    int shades, int ending) {
    shades = std::clamp(shades, 2, kCategoryCount);
    const double step = std::abs(starting - ending) / static_cast<double>(shades - 1);
    for (int i = 0; i < kCategoryCount; ++i) {
        const int k = i % shades;
        const double v = order == 1 ? starting - k * step : starting + k * step;
        table[i] = shadeColor(baseColor, static_cast<int>(std::nearbyint(v)));
    }
}

} // namespace graphs
