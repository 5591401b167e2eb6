/*
 * Fills the shade table by stepping one intensity through runs and placing it in the channels that
 * the kind leaves variable.
 */
#include "matrix/core/ShadeTable.h"

#include <algorithm>
#include <cmath>

namespace tavrel::app {
namespace {

// Rounds before limiting, so 300 becomes 255 and -5 becomes 0.
std::uint8_t clampByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

void FillShadeTable(ShadeKind kind, int direction, int first, int last, int shades, ShadeTable& table) {
    // With fewer than two shades the step would divide by zero.
    if (shades < 2)
        shades = FactoryShadeCount;
    // A run of n shades has n - 1 steps: 200 to 60 in 8 shades steps by 20. The sign comes from
    // direction alone, not from which end is larger.
    const float step = static_cast<float>(std::abs(first - last)) / static_cast<float>(shades - 1);
    const float signedStep = direction == 1 ? -step : step;
    float v = static_cast<float>(first);
    int inRun = 0;
    for (ShadeColor& c : table) {
        const std::uint8_t x = clampByte(v);
        switch (kind) {
        case ShadeKind::Gray:
            c = {x, x, x};
            break;
        case ShadeKind::Red:
            c = {255, x, x};
            break;
        case ShadeKind::Green:
            c = {x, 255, x};
            break;
        case ShadeKind::Blue:
            c = {x, x, 255};
            break;
        }
        // Restarting from first also keeps rounding errors from building up across runs.
        if (++inRun == shades) {
            inRun = 0;
            v = static_cast<float>(first);
        } else {
            v += signedStep;
        }
    }
}

} // namespace tavrel::app
