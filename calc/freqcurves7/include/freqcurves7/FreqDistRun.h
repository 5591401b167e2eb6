// One run of freqcurves7: the distribution of one variable of a work
// matrix, as descriptive statistics, kernel density and fitted curves
// (continuous) or observed and expected class counts (discrete).
#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <string>

namespace freqcurves {

// The whole run as the entry routine makes it: presets and reads the
// options, writes RESULT.TXT and Distrib.gr and, on failure, TAVREL.ERR.
void runFreqCurves();

// The run proper after the options are read: binds the gauge, reads the
// matrix, computes, and writes the report to `out` and the curves to
// Distrib.gr. varName is 12 characters, title 80. Returns
// 0 or the error code already reported.
std::int32_t FREQDIST(calc::TextFile& out, std::int32_t matrixChoice, std::int32_t steps,
                      const std::string& varName, const std::string& title, bool discrete, bool userConstant,
                      float constant, float fixedPercent);

} // namespace freqcurves
