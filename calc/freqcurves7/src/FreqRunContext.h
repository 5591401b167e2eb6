// What the two paths of a frequency distributions run share: the sorted
// variable, its statistics, the run's choices and the curve table they fill.
#pragma once

#include "calc/TextFile.h"
#include "freqcurves7/VarStats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace freqcurves {

struct FreqRunContext {
    explicit FreqRunContext(calc::TextFile& file) : out(file) {}

    calc::TextFile& out;
    float* x = nullptr; // sorted ascending
    std::int32_t n = 0;
    VarStatsResult stats;
    float range = 0.0f;
    std::string varName; // 12 characters
    std::int32_t steps = 0;
    bool userConstant = false;
    float constant = 0.0f;
    float fixedPercent = 0.0f;

    // Filled by the path: R rows of x and t curve values (row-major), and
    // the t curve names as they go into the distributions file.
    std::int32_t rows = 0;
    std::int32_t curves = 0;
    std::vector<float> gridX;
    std::vector<float> table;
    std::vector<std::string> curveNames;
};

std::int32_t continuousPath(FreqRunContext& run);
std::int32_t discretePath(FreqRunContext& run);

// The expected work of the continuous path for `n` values and `steps`
// curve steps, in the steps of summing one pair of values: the search for
// the smoothing width (over all pairs of the values it validates on, for
// each trial width), then the curves (all values for each of four widths
// at each row). The two parts of `parts` get the two figures.
void continuousWork(std::int32_t n, std::int32_t steps, double parts[2]);

// The distribution table of the result file.
void writeTableHeading(calc::TextFile& out, const std::string& varName, bool discrete,
                       const std::vector<std::string>& names);
void writeTableRow(calc::TextFile& out, std::int32_t index, float x, const float* values, std::int32_t count);

// "Gw.d text" lines and free lines (one blank, then the items).
void writeValueLine(calc::TextFile& out, float value, const std::string& text);
void writeFreeLine(calc::TextFile& out, const std::string& text);
std::string freeNumber(double value);

} // namespace freqcurves
