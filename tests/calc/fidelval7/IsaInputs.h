// Inputs of an indicator species run as the program leaves them in the work
// folder, and the test-side reference: indicator values computed straight
// from their definition (Dufrene & Legendre 1997) and the phi coefficient
// of a 2 x 2 table.
#pragma once

#include "QelBuilder.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace isa_test {

using Rows = std::vector<std::vector<double>>;

struct Column {
    std::string name;
    char type = 'Q';
};

// A matrix file with the given columns; row names are R1, R2, ...
inline std::string matrixFile(const std::vector<Column>& columns, const Rows& rows,
                              const std::map<int, std::string>& categories = {},
                              const std::string& rowEntity = "plots",
                              const std::string& colEntity = "species") {
    testsupport::QelBuilder b;
    b.header(static_cast<double>(rows.size()), static_cast<double>(columns.size()), rowEntity, colEntity);
    // Records in row order, as the program writes them.
    for (std::size_t j = 0; j < columns.size(); ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 2, std::string(1, columns[j].type));
    for (std::size_t j = 0; j < columns.size(); ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 3, columns[j].name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i + 4);
        b.label(0, r, std::string("R").append(std::to_string(i + 1)));
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] != 0.0)
                b.number(static_cast<std::uint32_t>(j + 1), r, rows[i][j]);
    }
    for (const auto& [code, name] : categories)
        b.category(1, static_cast<std::uint32_t>(code), name);
    b.eof();
    return b.bytes;
}

// Indicator value (0..100) of every column in every group, from the
// definition: IV = 100 RA RF, RA = mean in group / sum of group means,
// RF = share of the group's rows where the column is above 0.
inline std::vector<std::vector<double>> referenceIndicatorValues(const Rows& x, const std::vector<int>& group,
                                                                 int groups) {
    const std::size_t p = x.front().size();
    std::vector<std::vector<double>> iv(p, std::vector<double>(static_cast<std::size_t>(groups)));
    for (std::size_t j = 0; j < p; ++j) {
        std::vector<double> sum(static_cast<std::size_t>(groups)), n(sum.size()), present(sum.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            const auto g = static_cast<std::size_t>(group[i]);
            sum[g] += x[i][j];
            n[g] += 1;
            present[g] += x[i][j] > 0;
        }
        double means = 0;
        for (std::size_t g = 0; g < sum.size(); ++g)
            means += sum[g] / n[g];
        for (std::size_t g = 0; g < sum.size(); ++g)
            iv[j][g] = means > 0 ? 100.0 * (sum[g] / n[g]) / means * (present[g] / n[g]) : 0.0;
    }
    return iv;
}

// phi of the 2 x 2 table of presence against membership:
// (ad - bc) / sqrt((a+b)(c+d)(a+c)(b+d)).
inline double phi2x2(double inGroupPresent, double inGroupAbsent, double outPresent, double outAbsent) {
    const double a = inGroupPresent, b = inGroupAbsent, c = outPresent, d = outAbsent;
    return (a * d - b * c) / std::sqrt((a + b) * (c + d) * (a + c) * (b + d));
}

} // namespace isa_test
