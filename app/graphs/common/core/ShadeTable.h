// The one-colour shading ramp of the group categories.
#pragma once

#include "graphs/common/core/ColorTables.h"

#include <array>

namespace graphs {

// Fills the 32 entries with a ramp of `shades` intensities from `starting`
// in steps of |starting - ending| / (shades - 1), upwards for order 0 and
// downwards for order 1, each rounded to an integer, and
// starts again at `starting` after every `shades` entries. Base colour 0
// gives greys (v,v,v), 1 reds (255,v,v), 2 greens (v,255,v), 3 blues
// (v,v,255). Intensities are clamped to 0..255 and fewer than two shades
// take the factory count, so a bad stored value cannot divide by zero.
void FillShadeTable(int baseColor, int order, int starting, std::array<TColor, kCategoryCount>& table,
                    int shades, int ending);

// The colour of intensity v in a base colour.
TColor shadeColor(int baseColor, int v);

} // namespace graphs
