/*
 * Places the boxes across the plot width and trims value spans to an axis range, with plain
 * arithmetic and no state kept between calls. FitBoxWidths shrinks the sizes until the margin
 * computed from them is no longer negative, and its result then feeds BoxCentres, so the centres
 * follow the shrunk sizes and not the requested ones. ClipToRange stands apart and works on
 * values, not pixels.
 */
#include "graphs/data/core/BoxplotLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace graphs {

const char* const kBoxWidthWarning = "Preferences Box Width, Box Spacing, and Group Spacing are too large\r"
                                     "to graph.  Temporary adjustments were made in attempt to accommodate.";

namespace {

// In the default rounding mode halves go to the even neighbour: -0.5 becomes 0, so an overrun of
// one pixel still counts as fitting.
int layoutRound(double v) {
    return static_cast<int>(std::nearbyint(v));
}

int margin(int plotWidth, int boxes, int pairs, int bounds, int w, int s, int g, int frame) {
    const double used = static_cast<double>(boxes) * (w + frame) + static_cast<double>(s) * pairs +
                        static_cast<double>(g) * bounds + 12.0;
    return layoutRound((plotWidth - used) / 2);
}

} // namespace

BoxWidthFit FitBoxWidths(int plotWidth, int boxes, int sameGroupPairs, int groupBoundaries, int w, int s,
                         int g, int weightBoxFrame) {
    BoxWidthFit f{w, s, g, 0, false};
    int m = margin(plotWidth, boxes, sameGroupPairs, groupBoundaries, w, s, g, weightBoxFrame);
    const double total = static_cast<double>(w) + s + g;
    const double shareW = total > 0 ? w / total : 0, shareS = total > 0 ? s / total : 0,
                 shareG = total > 0 ? g / total : 0;
    constexpr double eps = 1e-7;
    while (m < 0) {
        if (f.BoxWidth <= 2 && f.BoxSpacing <= 0 && f.GroupSpacing <= 0)
            break;
        bool changed = false;
        // Shares use the current sizes, so a decrement earlier in a pass raises the shares tested
        // after it. From 20, 5, 10 the first pass gives 19, 4, 9; in the second, spacing holds
        // 4/31, below its starting 5/35, and is left alone, giving 18, 4, 8.
        auto share = [&](int v) {
            const double t = static_cast<double>(f.BoxWidth) + f.BoxSpacing + f.GroupSpacing;
            return t > 0 ? v / t : 0.0;
        };
        if (f.BoxWidth > 2 && share(f.BoxWidth) >= shareW - eps) {
            --f.BoxWidth;
            changed = true;
        }
        if (f.BoxSpacing > 0 && share(f.BoxSpacing) >= shareS - eps) {
            --f.BoxSpacing;
            changed = true;
        }
        if (f.GroupSpacing > 0 && share(f.GroupSpacing) >= shareG - eps) {
            --f.GroupSpacing;
            changed = true;
        }
        // Without this exit a pass that shrinks nothing would repeat forever, as the margin would
        // stay the same.
        if (!changed)
            break;
        f.Shrunk = true;
        m = margin(plotWidth, boxes, sameGroupPairs, groupBoundaries, f.BoxWidth, f.BoxSpacing,
                   f.GroupSpacing, weightBoxFrame);
    }
    f.LeftMargin = std::max(0, m);
    return f;
}

std::vector<int> BoxCentres(const std::vector<TBoxPlotValuesRec>& boxes, const BoxWidthFit& fit,
                            int weightBoxFrame, double x0) {
    std::vector<int> out;
    out.reserve(boxes.size());
    double x = x0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Only neighbours are compared, so the boxes of a group must stand together in the list.
        // The sum keeps the fraction of x0 and each centre is cut separately: 10.5 with steps of
        // 25 gives 10, 35, 60.
        if (i > 0) {
            x += fit.BoxWidth + weightBoxFrame;
            x += boxes[i].GroupCategory == boxes[i - 1].GroupCategory ? fit.BoxSpacing : fit.GroupSpacing;
        }
        out.push_back(static_cast<int>(x));
    }
    return out;
}

bool ClipToRange(float& a, float& b, float minimum, float maximum) {
    if (a > b)
        std::swap(a, b);
    // A span that just touches a limit counts as inside. NaN needs its own test because the
    // comparisons with it are false and would let it through.
    if (std::isnan(a) || std::isnan(b) || b < minimum || a > maximum)
        return false;
    a = std::max(a, minimum);
    b = std::min(b, maximum);
    return true;
}

} // namespace graphs
