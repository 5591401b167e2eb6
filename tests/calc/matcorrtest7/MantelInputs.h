// Input files of a Mantel run as the program leaves them in the work
// folder (options file, work matrices, graph files) and test-side
// double-precision references: Euclidean distances, Pearson's r of two lower
// triangles, the exact permutation distribution of Z by enumeration, and
// Student's t tail by numerical integration.
#pragma once

#include "OptionsFileBuilder.h"
#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace mantel_test {

using Rows = std::vector<std::vector<double>>;
// Lower triangle row by row: (1,0), (2,0), (2,1), (3,0), ...
using Triangle = std::vector<double>;

inline void writeMatrix(const std::string& file, const Rows& rows, const std::string& rowPrefix = "U",
                        const std::string& rowEntity = "Plot", const std::string& colEntity = "Species") {
    // The writer reports to the gauge: bind the one this test loaded, not the
    // entries a previous test left behind (a gauge without some entry still
    // binds UPDATE, all the writer calls).
    calc::BINDGAUGE();
    calc::cancelFlag() = 0;
    const std::int32_t n = static_cast<std::int32_t>(rows.size());
    const std::int32_t m = static_cast<std::int32_t>(rows.front().size());
    std::vector<float> values(static_cast<std::size_t>(n * m));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < m; ++j)
            values[static_cast<std::size_t>(i + j * n)] = static_cast<float>(rows[i][j]);
    std::vector<std::string> rn, cn;
    for (std::int32_t i = 0; i < n; ++i)
        rn.push_back(rowPrefix + std::to_string(i + 1));
    for (std::int32_t j = 0; j < m; ++j)
        cn.push_back("V" + std::to_string(j + 1));
    std::string types(static_cast<std::size_t>(m), 'Q'), re = rowEntity, ce = colEntity;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(calc::WRITESHEET(f, n, m, values.data(), rn, cn, types, re, ce, 0, 1, 1), 0);
    if (f) // the writer closes the file and clears the handle when it finishes it
        std::fclose(f);
}

// A full symmetric matrix with zero diagonal from a triangle.
inline Rows fullFrom(const Triangle& t, std::size_t n) {
    Rows m(n, std::vector<double>(n, 0.0));
    std::size_t k = 0;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j, ++k)
            m[i][j] = m[j][i] = t[k];
    return m;
}

inline Triangle euclidean(const Rows& x) {
    Triangle t;
    for (std::size_t i = 1; i < x.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            double s = 0;
            for (std::size_t k = 0; k < x[i].size(); ++k)
                s += (x[i][k] - x[j][k]) * (x[i][k] - x[j][k]);
            t.push_back(std::sqrt(s));
        }
    return t;
}

inline double pearson(const Triangle& a, const Triangle& b) {
    const double n = static_cast<double>(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        sab += (a[k] - ma) * (b[k] - mb);
        saa += (a[k] - ma) * (a[k] - ma);
        sbb += (b[k] - mb) * (b[k] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// Mean and population variance of Z = sum_{i>j} A(p(i),p(j)) B(i,j) over all
// n! relabellings p.
inline void enumerateZ(const Rows& a, const Rows& b, double& mean, double& variance) {
    const std::size_t n = a.size();
    std::vector<std::size_t> p(n);
    std::iota(p.begin(), p.end(), 0);
    double s = 0, ss = 0, count = 0;
    do {
        double z = 0;
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                z += a[p[i]][p[j]] * b[i][j];
        s += z;
        ss += z * z;
        count += 1;
    } while (std::next_permutation(p.begin(), p.end()));
    mean = s / count;
    variance = ss / count - mean * mean;
}

// Two-tailed P(|T| >= |t|) for Student's t by Simpson's rule on the density
// over [0, |t|].
inline double studentTwoTailed(double t, double df) {
    const double c = std::exp(std::lgamma((df + 1) / 2) - std::lgamma(df / 2)) / std::sqrt(df * M_PI);
    auto f = [&](double x) { return c * std::pow(1 + x * x / df, -(df + 1) / 2); };
    const int steps = 20000;
    const double a = std::fabs(t), hstep = a / steps;
    double s = f(0) + f(a);
    for (int k = 1; k < steps; ++k)
        s += f(k * hstep) * (k % 2 ? 4 : 2);
    return 1.0 - 2.0 * s * hstep / 3.0;
}

// Options for a Mantel run: every item at its lowest value except these.
inline std::string options(const std::map<Item, std::string>& items) {
    testsupport::OptionsFileBuilder b;
    b.set(Item::Description, {"Mantel test run"});
    for (const auto& [item, value] : items) {
        if (item == Item::MantelRandomSeeds)
            b.set(item, {value, "0"});
        else
            b.set(item, {value});
    }
    return b.build();
}

// A graph file in the layout the ordination engines write.
inline std::string graphFile(const Rows& scores, const std::string& title = "Scores") {
    std::string s = title + "\r\n";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%8d points\r\n", static_cast<int>(scores.size()));
    s += buf;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%-12s", ("P" + std::to_string(i + 1)).c_str());
        s += buf;
        for (double v : scores[i]) {
            std::snprintf(buf, sizeof buf, "%12.5f", v);
            s += buf;
        }
        s += "\r\n";
    }
    return s;
}

} // namespace mantel_test
