#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marginsum {

// The whole run of the module: options, RESULT.TXT, the chosen summary.
void runMarginSum();

// Outlier scores of items from their average distances: (average - mean) /
// sd, all 0 when sd is 0.
std::vector<double> outlierScores(const std::vector<float>& averages, double mean, double sd);

// The text frequency distribution of scores in classes of half a standard
// deviation, [lower, lower + 0.5), from the class of the smallest score to
// that of the largest; one line per class with its count and a bar of
// asterisks (at most 50).
std::vector<std::string> frequencyLines(const std::vector<double>& scores);

} // namespace marginsum
