/*
 * Splits the status bar among six panels and the client area among the matrix and text windows in
 * whole pixels, the last piece taking what rounding leaves. The text-aware panel layout starts
 * from the equal one and returns it when every text fits. The functions share no state.
 */
#include "main/core/MainWindowLayout.h"

#include <algorithm>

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

std::array<LayoutRect, 6> PanelLayout(int barWidth, int buttonWidth, const std::array<int, 6>& wanted) {
    std::array<LayoutRect, 6> r = PanelLayout(barWidth, buttonWidth);
    bool fits = true;
    for (int i = 0; i < 6; ++i)
        fits = fits && wanted[i] <= r[i].width;
    if (fits)
        return r;
    const int total = std::max(barWidth - buttonWidth - 4, 0);
    long long sum = 0;
    for (const int w : wanted)
        sum += std::max(w, 0);
    std::array<int, 6> width{};
    // With 600 pixels and texts of 200 and five times 50, 150 are left over, so each panel gains
    // 25.
    if (sum <= total) {
        const int extra = static_cast<int>((total - sum) / 6);
        for (int i = 0; i < 6; ++i)
            width[i] = std::max(wanted[i], 0) + extra;
    } else {
        // The largest cap c with the sum of min(wanted, c) within the bar.
        int low = 0, high = total;
        // Texts of 400, 300 and four times 50 in 600 pixels give a cap of 200. Rounding the
        // midpoint up lets low advance when high is low + 1; rounding down would loop forever.
        while (low < high) {
            const int cap = (low + high + 1) / 2;
            long long used = 0;
            for (const int w : wanted)
                used += std::min(std::max(w, 0), cap);
            if (used <= total)
                low = cap;
            else
                high = cap - 1;
        }
        for (int i = 0; i < 6; ++i)
            width[i] = std::min(std::max(wanted[i], 0), low);
    }
    int left = 0;
    for (int i = 0; i < 5; ++i) {
        r[i] = {left, 0, width[i], 0};
        left += width[i] + 1;
    }
    // left includes five 1-pixel gaps, so left - 5 is the width already given out.
    r[5] = {left, 0, std::max(total - (left - 5), 0), 0};
    return r;
}

std::array<LayoutRect, 3> MatrixLayout(int wc, int hc, bool traitsOpen) {
    const int n = traitsOpen ? 3 : 2;
    const int h = hc / n;
    const int w = wc / 2;
    std::array<LayoutRect, 3> r{};
    r[0] = {0, 0, w, h};
    r[1] = {0, h, w, n == 3 ? h : hc - h};
    // Filled in even with the traits matrix closed, when it is just the 0 or 1 pixel left by
    // halving.
    r[2] = {0, 2 * h, w, hc - 2 * h};
    return r;
}

std::array<LayoutRect, 2> TextLayout(int wc, int hc) {
    // Halved as in MatrixLayout, so the two sides meet without a gap.
    const int left = wc / 2;
    const int width = wc - left;
    const int h = hc / 2;
    return {LayoutRect{left, 0, width, h}, LayoutRect{left, h, width, hc - h}};
}

} // namespace tavrel::app
