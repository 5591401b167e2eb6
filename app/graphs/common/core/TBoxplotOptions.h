// The box plot's outlier settings, kept for the whole run and edited by the
// "Outliers Cutoff" dialog.
#pragma once

#include <cstdint>
#include <string>

namespace graphs {

struct TBoxplotOptions {
    std::int16_t measureOfSpread = 0; // 0 percentiles, 1 standard deviations, 2 standard errors
    bool showOutliers = false;
    std::string interquartileCutoff = "1.5"; // at most 8 characters
    std::string sdCutoff = "2";              // at most 8 characters
};

TBoxplotOptions& BoxplotOptions();

} // namespace graphs
