// Inputs of the two-way indicator species analysis tests: the options file
// with the analysis items, small matrices, and an independent description of
// a group's pseudospecies for checking the ordination.
#pragma once

#include "EngineInputFiles.h"
#include "OptionsFileBuilder.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace twinspan_test {

struct Settings {
    int cutOption = 1;
    std::vector<std::string> userLevels = std::vector<std::string>(9, "0.");
    int minGroupSize = 5;
    int indicators = 5;
    int species = 200;
    int levels = 6;
};

inline std::string optionsFile(const Settings& s) {
    testsupport::OptionsFileBuilder b;
    b.set(Item::Description, {"TWINSPAN test run"});
    b.set(Item::TwinSpanCutLevel, {std::to_string(s.cutOption)});
    b.set(Item::NineUserCutLevels, s.userLevels);
    b.set(Item::GroupSize, {std::to_string(s.minGroupSize)});
    b.set(Item::Indicators, {std::to_string(s.indicators)});
    b.set(Item::Species, {std::to_string(s.species)});
    b.set(Item::Divisions, {std::to_string(s.levels)});
    return b.build();
}

inline std::string padName(const std::string& prefix, int k) {
    return prefix + std::to_string(k);
}

// n samples along a gradient of m species: species j peaks at sample
// position j (n-1)/(m-1) with a Gaussian response of given width and
// maximum abundance; values are rounded to whole numbers.
inline testsupport::TestMatrix gradientMatrix(int n, int m, double width, double peak) {
    testsupport::TestMatrix t;
    for (int i = 0; i < n; ++i)
        t.rowNames.push_back(padName("Plot", i + 1));
    for (int j = 0; j < m; ++j)
        t.colNames.push_back(padName("Sp", j + 1));
    for (int i = 0; i < n; ++i) {
        std::vector<float> row;
        for (int j = 0; j < m; ++j) {
            const double centre = m > 1 ? static_cast<double>(j) * (n - 1) / (m - 1) : 0.0;
            const double d = (i - centre) / width;
            row.push_back(static_cast<float>(std::floor(peak * std::exp(-d * d) + 0.5)));
        }
        t.rows.push_back(row);
    }
    return t;
}

// Default cut levels of the analysis, as a test-side count of the levels
// a value reaches.
inline int defaultLevelsReached(double v) {
    static const double cuts[5] = {0.0, 2.0, 5.0, 10.0, 20.0};
    if (!(v > 0.0))
        return 0;
    int c = 0;
    while (c < 5 && v >= cuts[c])
        ++c;
    return c;
}

} // namespace twinspan_test
