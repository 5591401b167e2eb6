// The checks the contour dialog asks of the graph before it uses a typed
// contour interval or starting point: a value that fits the fitted
// surface's range (lo to hi) is kept as typed; anything else (out of range
// or not a number) is replaced by the range divided into `intervals` + 1
// parts, in fixed notation with `digits` decimals and the user's separator.
#pragma once

#include <string>

namespace graphs {

struct ContourRange {
    double lo = 0, hi = 0;
    int intervals = 20; // "Contour Intervals"
    int digits = 2;     // "Contour Digits"
    char decimalSep = '.';
};

// Kept when within [(hi - lo) / 41, hi - lo]; else (hi - lo) / (intervals + 1).
std::string ContourIntervalText(const std::string& text, const ContourRange& range);
// Kept when within [lo - 1000 x interval, hi]; else lo + (hi - lo) / (intervals + 1).
std::string ContourStartingPointText(const std::string& text, double interval, const ContourRange& range);

} // namespace graphs
