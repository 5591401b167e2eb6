// The window-free parts of the box plot's layout: fitting the boxes into the
// plot width, the box centres, and keeping whiskers and boxes within the
// value range of the axis.
#pragma once

#include "graphs/data/core/BoxplotStatistics.h"

#include <vector>

namespace graphs {

// The hint line added when the boxes had to be narrowed.
extern const char* const kBoxWidthWarning;

struct BoxWidthFit {
    int BoxWidth = 0, BoxSpacing = 0, GroupSpacing = 0;
    int LeftMargin = 0; // room left of the first box, never negative
    bool Shrunk = false;
};

// Fits `boxes` boxes of width w (plus the box frame weight) with spacing s
// between boxes of one group (`sameGroupPairs` places) and g between groups
// (`groupBoundaries` places) into `plotWidth`. While they do not fit, w, s
// and g each lose a pixel in turn, keeping near their starting shares,
// never below 2, 0 and 0. The caller's option values are not changed.
BoxWidthFit FitBoxWidths(int plotWidth, int boxes, int sameGroupPairs, int groupBoundaries, int w, int s,
                         int g, int weightBoxFrame);

// The horizontal centres of the boxes in list order: the first at `x0`,
// each next one box (and frame) further plus the box or group spacing.
std::vector<int> BoxCentres(const std::vector<TBoxPlotValuesRec>& boxes, const BoxWidthFit& fit,
                            int weightBoxFrame, double x0);

// Clips the value span [a, b] (either order) to [minimum, maximum]; false
// when nothing of it lies within.
bool ClipToRange(float& a, float& b, float minimum, float maximum);
inline bool InRange(float v, float minimum, float maximum) {
    return v >= minimum && v <= maximum;
}

} // namespace graphs
