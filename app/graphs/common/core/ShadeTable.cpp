#include "graphs/common/core/ShadeTable.h"

#include "matrix/core/ShadeTable.h"

#include <algorithm>

namespace graphs {

TColor shadeColor(int baseColor, int v) {
    const TColor c = static_cast<TColor>(std::clamp(v, 0, 255));
    switch (baseColor) {
    case 1:
        return 0xFFu | (c << 8) | (c << 16); // (255, v, v)
    case 2:
        return c | (0xFFu << 8) | (c << 16); // (v, 255, v)
    case 3:
        return c | (c << 8) | (0xFFu << 16); // (v, v, 255)
    default:
        return c | (c << 8) | (c << 16); // (v, v, v)
    }
}

void FillShadeTable(int baseColor, int order, int starting, std::array<TColor, kCategoryCount>& table,
                    int shades, int ending) {
    // One ramp rule for the whole program: the slot records' table builder.
    static_assert(kCategoryCount == std::tuple_size_v<tavrel::app::ShadeTable>);
    tavrel::app::ShadeTable ramp{};
    const auto kind = static_cast<tavrel::app::ShadeKind>(std::clamp(baseColor, 0, 3));
    tavrel::app::FillShadeTable(kind, order, starting, ending, shades, ramp);
    for (int i = 0; i < kCategoryCount; ++i)
        table[i] = TColor(ramp[i].red) | (TColor(ramp[i].green) << 8) | (TColor(ramp[i].blue) << 16);
}

} // namespace graphs
