// The rows of the eigenvalue randomization table that PCA, PCoA, DCA and
// RA report: "Axis  real data ..." and one row per axis after it; the p
// and n columns start at column 61.
#pragma once

#include "EngineInputFiles.h"
#include "GoldenText.h"

#include <cstddef>
#include <string>

namespace testsupport {

// The row of axis k (1-based), or "" when the report has none.
inline std::string randomizationRow(const std::string& report, int k) {
    const auto lines = textLines(report);
    for (std::size_t at = 0; at < lines.size(); ++at)
        if (lines[at].rfind("Axis  real data", 0) == 0 && at + static_cast<std::size_t>(k) < lines.size())
            return lines[at + static_cast<std::size_t>(k)];
    return {};
}

// The p and n columns of a row of an axis that gets no p.
inline constexpr const char* UntestedAxisColumns = "        --      -";

// (X, Y) = (19,10), (10,19), (1,10), (10,1), twice, then `constants`
// columns of one value each. Every column shuffle keeps the sum of squares
// about the centroid, 648 = lambda1 + lambda2 of a rank-2 table, so every
// run has lambda1 >= 324 = the real lambda1: p = 1 exactly (R, cmdscale of
// dist() and prcomp on 199 such shuffles: 1.000).
inline TestMatrix squareTwice(int constants) {
    TestMatrix t;
    const float xy[4][2] = {{19, 10}, {10, 19}, {1, 10}, {10, 1}};
    t.colNames = {"X", "Y"};
    for (int c = 0; c < constants; ++c)
        t.colNames.push_back("C" + std::to_string(c + 1));
    for (int i = 0; i < 8; ++i) {
        t.rowNames.push_back("R" + std::to_string(i + 1));
        t.rows.push_back({xy[i % 4][0], xy[i % 4][1]});
        for (int c = 0; c < constants; ++c)
            t.rows.back().push_back(static_cast<float>(3 + 4 * c));
    }
    return t;
}

// An n x n table with `value` on the diagonal: every column shuffle leaves
// one non-zero cell in each column.
inline TestMatrix diagonalTable(int n, float value) {
    TestMatrix t;
    for (int i = 0; i < n; ++i) {
        t.rowNames.push_back("R" + std::to_string(i + 1));
        t.colNames.push_back("C" + std::to_string(i + 1));
        t.rows.push_back(std::vector<float>(static_cast<std::size_t>(n), 0.0f));
        t.rows.back()[static_cast<std::size_t>(i)] = value;
    }
    return t;
}

} // namespace testsupport
