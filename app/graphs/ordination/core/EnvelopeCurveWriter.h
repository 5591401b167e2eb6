// The lines of "Save Envelope Curves": for one axis, a header with the
// variables' names and 100 lines of the curve positions and the curves'
// values, fixed width (13 columns a field) or comma-separated. A row whose
// largest value is below 0.01 or above 1000 is written in scientific form
// ("0.0000E+00"), else with four decimals; the decimal separator is the
// user's (the file is read by people and spreadsheets of their locale).
#pragma once

#include "graphs/common/core/KernelSmoother.h"

#include <string>
#include <vector>

namespace graphs {

class EnvelopeCurveWriter {
  public:
    // `axis` 1..3; one curve per name, all on the same positions.
    static std::vector<std::string> lines(int axis, const std::vector<std::string>& names,
                                          const std::vector<EnvelopeCurve>& curves, bool csv,
                                          char decimalSeparator);
    // One number as the row's format asks.
    static std::string number(float value, bool scientific, char decimalSeparator);
};

} // namespace graphs
