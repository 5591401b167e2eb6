// The table of 32 one-colour shades that the graph windows use to colour
// groups: runs of `shades` intensities from a first to a last intensity,
// repeated until the table is full.
#pragma once

#include <array>
#include <cstdint>

namespace tavrel::app {

enum class ShadeKind { Gray = 0, Red = 1, Green = 2, Blue = 3 };

struct ShadeColor {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const ShadeColor&) const = default;
};

using ShadeTable = std::array<ShadeColor, 32>;

// The number of shades used when a stored value is below 2 (one shade has
// no step between intensities).
inline constexpr int FactoryShadeCount = 8; // the "Shades" factory value

// Fills all 32 entries. direction 0 counts up from `first`, 1 down; `shades`
// below 2 takes FactoryShadeCount.
void FillShadeTable(ShadeKind kind, int direction, int first, int last, int shades, ShadeTable& table);

} // namespace tavrel::app
