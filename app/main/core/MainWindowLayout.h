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

// The same bar with each panel at least as wide as its text (`wanted`, in
// pixels) where the bar allows: with every text fitting its equal share,
// the equal layout above; otherwise each panel gets its text's width and the
// room left is shared equally, or, on a bar too narrow for all, panels are
// cut from the widest down so that the short texts stay whole.
std::array<LayoutRect, 6> PanelLayout(int barWidth, int buttonWidth, const std::array<int, 6>& wanted);

// The three matrix windows in the left half of a Wc x Hc client area: in
// halves (main, second) or, with the traits matrix open, in thirds.
std::array<LayoutRect, 3> MatrixLayout(int clientWidth, int clientHeight, bool traitsOpen);

// The right half: the graph window above, the result window below.
std::array<LayoutRect, 2> TextLayout(int clientWidth, int clientHeight);

} // namespace tavrel::app
