/*
 * Computes scaled picture sizes and formats them as display text, cutting sizes to whole pixels
 * before any conversion to inches or centimetres.
 */
#include "graphs/common/core/OutputTexts.h"

#include <algorithm>
#include <cstdio>

namespace graphs {

PictureSize PictureSizeAt(int width, int height, int margin, int percent) {
    // Widening to 64 bits first keeps the product from overflowing int: 800 wide with margin 10 at
    // 200 % gives 820 x 200 / 100 = 1640.
    const long long w = (static_cast<long long>(width) + 2LL * margin) * percent / 100;
    const long long h = (static_cast<long long>(height) + 2LL * margin) * percent / 100;
    const long long cap = 1LL << 30;
    return {static_cast<int>(std::clamp(w, 1LL, cap)), static_cast<int>(std::clamp(h, 1LL, cap))};
}

std::string ResolutionText(int percent, int screenPpi) {
    return " " + std::to_string(percent) + "% " + std::to_string(percent / 100 * screenPpi) + " PPI";
}

std::string FormatTwoDecimals(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

std::string GraphSizeText(int width, int height, int percent, int unit, int screenPpi) {
    const long long w = static_cast<long long>(width) * percent / 100;
    const long long h = static_cast<long long>(height) * percent / 100;
    if (unit == 2)
        return " " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    // A screen resolution of zero or less counts as 96, which avoids dividing by zero.
    const double ppi = screenPpi > 0 ? screenPpi : 96;
    double x = static_cast<double>(w) / ppi, y = static_cast<double>(h) / ppi;
    // 0.3937 is inches per centimetre: 960 pixels at 96 PPI are 10 inches, shown as 25.40 cm.
    if (unit == 1)
        return " " + FormatTwoDecimals(x / 0.3937) + " x " + FormatTwoDecimals(y / 0.3937) + " cm";
    return " " + FormatTwoDecimals(x) + " x " + FormatTwoDecimals(y) + " inches";
}

} // namespace graphs
