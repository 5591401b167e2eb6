#include "main/core/MainWindowLayout.h"

namespace tavrel::app {

std::array<LayoutRect, 6> PanelLayout(int barWidth, int buttonWidth) {
    std::array<LayoutRect, 6> r{};
    const int panel = (barWidth - buttonWidth - 4) / 6;
    int left = 0;
    for (int i = 0; i < 5; ++i) {
        r[i] = {left, 0, panel, 0};
        left += panel + 1;
    }
    r[5] = {left, 0, barWidth - 5 * panel - buttonWidth - 4, 0};
    return r;
}

std::array<LayoutRect, 3> MatrixLayout(int wc, int hc, bool traitsOpen) {
    const int n = traitsOpen ? 3 : 2;
    const int h = hc / n;
    const int w = wc / 2;
    std::array<LayoutRect, 3> r{};
    r[0] = {0, 0, w, h};
    r[1] = {0, h, w, n == 3 ? h : hc - h};
    r[2] = {0, 2 * h, w, hc - 2 * h};
    return r;
}

std::array<LayoutRect, 2> TextLayout(int wc, int hc) {
    const int left = wc / 2;
    const int width = wc - left;
    const int h = hc / 2;
    return {LayoutRect{left, 0, width, h}, LayoutRect{left, h, width, hc - h}};
}

} // namespace tavrel::app
