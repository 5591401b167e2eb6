// A samples x species table of counts kept as a comma-separated file: a
// header of species names after an empty first field, then one line per
// sample, its name and its counts.
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct CountTable {
    std::vector<std::string> samples, species;
    std::vector<std::vector<double>> counts; // by sample

    // Column by column in single precision, as the analysis takes them.
    std::vector<float> columns() const {
        const std::size_t n = samples.size(), m = species.size();
        std::vector<float> a(n * m);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < m; ++j)
                a[i + j * n] = static_cast<float>(counts[i][j]);
        return a;
    }
};

// Empty (no samples) when the file cannot be read.
inline CountTable readCountTable(const std::string& path) {
    CountTable t;
    std::ifstream in(path);
    std::string line;
    auto fields = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream s(text);
        for (std::string f; std::getline(s, f, ',');)
            out.push_back(f);
        return out;
    };
    if (!std::getline(in, line))
        return t;
    std::vector<std::string> head = fields(line);
    t.species.assign(head.begin() + (head.empty() ? 0 : 1), head.end());
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> f = fields(line);
        if (f.size() != t.species.size() + 1)
            return CountTable{};
        t.samples.push_back(f[0]);
        std::vector<double> row;
        for (std::size_t j = 1; j < f.size(); ++j)
            row.push_back(std::stod(f[j]));
        t.counts.push_back(std::move(row));
    }
    return t;
}

} // namespace testsupport
