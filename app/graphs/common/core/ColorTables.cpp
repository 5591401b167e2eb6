/*
 * Builds the factory colour tables and picks colours from them by group index and background
 * setting. The lookups pass the setting through checkedBackground first, so a bad value from a
 * file cannot index outside the four-entry arrays.
 */
#include "graphs/common/core/ColorTables.h"

namespace graphs {

ColorTables ColorTables::factory() {
    ColorTables t{};
    t.background = {0xFFFFFF, 0xC0C0C0, 0x000000, 0x800000};
    // Differs from the colour backgrounds in the last entry alone: navy becomes black.
    t.backgroundBW = {0xFFFFFF, 0xC0C0C0, 0x000000, 0x000000};
    t.foregroundBW = {0x000000, 0x000000, 0xEFEFEF, 0xFFFFFF};
    t.backgroundPair = {
        {{0x111111, 0x800000}, {0x111111, 0x800000}, {0xFFFFFF, 0x800000}, {0xEFEFEF, 0x111111}}};
    // colorOfIndex does not return the last two entries; it takes those categories from
    // backgroundPair.
    t.category = {0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xFF0000, 0x0080FF, 0x000080, 0x008080,
                  0x008000, 0x808000, 0x800080, 0x808080, 0xC0C0C0, 0x9900FF, 0x99FF99, 0x00FFFF,
                  0xFF0099, 0x99FFFF, 0x990000, 0xFF8080, 0x66FF99, 0x66FF00, 0x6600FF, 0x660099,
                  0x660000, 0x33FFFF, 0xCCFFFF, 0x33FF00, 0x3300FF, 0x330099, 0x800000, 0x000000};
    static constexpr TColor greys[8] = {0x666666, 0x767676, 0x868686, 0x969696,
                                        0xA6A6A6, 0xB6B6B6, 0xC6C6C6, 0xD6D6D6};
    // The eight greys repeat, so shade 8 equals shade 0 and shade 29 is greys[5], 0xB6B6B6.
    for (int i = 0; i < 30; ++i)
        t.shade[i] = greys[i % 8];
    t.shade[30] = 0xFFFFFF;
    t.shade[31] = 0x000000;
    return t;
}

int checkedBackground(int setting) {
    return setting >= 0 && setting < kBackgroundCount ? setting : 0;
}

TColor colorOfIndex(const ColorTables& t, int index, int background) {
    const int bg = checkedBackground(background);
    if (index < 0 || index >= kCategoryCount)
        index = 0;
    // The pair is stored in reverse: on black (2), index 30 gives 0x800000 and index 31 gives
    // 0xFFFFFF.
    if (index == 30)
        return t.backgroundPair[bg][1];
    if (index == 31)
        return t.backgroundPair[bg][0];
    return t.category[index];
}

TColor backgroundColor(const ColorTables& t, int background, bool blackAndWhite) {
    const int bg = checkedBackground(background);
    return blackAndWhite ? t.backgroundBW[bg] : t.background[bg];
}

TColor foregroundColor(const ColorTables& t, int background) {
    return t.foregroundBW[checkedBackground(background)];
}

} // namespace graphs
