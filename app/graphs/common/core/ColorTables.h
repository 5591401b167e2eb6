// Colour tables shared by every graph window: backgrounds, the contrasting
// foreground of black-and-white output, the 32 group colours and the 32
// one-colour shades. Colours are 0x00BBGGRR values (red in the low byte), the
// form the option files store.
#pragma once

#include <array>
#include <cstdint>

namespace graphs {

using TColor = std::uint32_t;

constexpr int kBackgroundCount = 4; // 0 white, 1 silver, 2 black, 3 navy
constexpr int kCategoryCount = 32;

struct ColorTables {
    std::array<TColor, kBackgroundCount> background;
    std::array<TColor, kBackgroundCount> backgroundBW;
    std::array<TColor, kBackgroundCount> foregroundBW;
    // Per background: [0] colour of category 31, [1] colour of category 30.
    std::array<std::array<TColor, 2>, kBackgroundCount> backgroundPair;
    std::array<TColor, kCategoryCount> category;
    std::array<TColor, kCategoryCount> shade;

    static ColorTables factory();
};

// A background setting read from a file may be anything; out of range means
// the factory white background.
int checkedBackground(int setting);

// The colour index rule: index k below 30 is the category colour; 30 and 31
// follow the background so the last two categories always contrast with it.
// An index outside 0..31 falls back to index 0.
TColor colorOfIndex(const ColorTables& tables, int index, int background);

TColor backgroundColor(const ColorTables& tables, int background, bool blackAndWhite);
TColor foregroundColor(const ColorTables& tables, int background);

} // namespace graphs
