// Where the main window puts its status panels and its child windows:
// integer geometry, window-free.
#pragma once

#include <array>

namespace tavrel::app {

struct LayoutRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const LayoutRect&) const = default;
};

// Left edges and widths of the six slot panels on a status bar `barWidth`
// wide with the Append button `buttonWidth` wide at its right: the first
// five panels are (W - B - 4) div 6 wide with a 1-pixel gap, the sixth takes
// the rest, W - 5 * panel - B - 4.
std::array<LayoutRect, 6> PanelLayout(int barWidth, int buttonWidth);

// The three matrix windows in the left half of a Wc x Hc client area: in
// halves (main, second) or, with the traits matrix open, in thirds.
std::array<LayoutRect, 3> MatrixLayout(int clientWidth, int clientHeight, bool traitsOpen);

// The right half: the graph window above, the result window below.
std::array<LayoutRect, 2> TextLayout(int clientWidth, int clientHeight);

} // namespace tavrel::app
