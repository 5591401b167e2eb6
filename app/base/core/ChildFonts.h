// The fonts of the matrix and text windows on the screen and on the
// printer, and whether the Fonts dialog offers only fixed-pitch fonts.
#pragma once

#include <string>

namespace tavrel::app {

struct TChildFont {
    std::string name;
    int size = 10;
    int style = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out

    bool operator==(const TChildFont&) const = default;
};

struct TChildFontSet {
    TChildFont screenMatrices{"Courier New", 10, 0};
    TChildFont screenText{"Courier New", 10, 0};
    TChildFont printerMatrices{"Courier New", 8, 0};
    TChildFont printerText{"Courier New", 8, 0};
    bool fixedPitch = true;

    bool operator==(const TChildFontSet&) const = default;
};

// Default size of matrix cells in pixels.
inline constexpr int DefaultCellWidth = 105;
inline constexpr int DefaultCellHeight = 20;

} // namespace tavrel::app
