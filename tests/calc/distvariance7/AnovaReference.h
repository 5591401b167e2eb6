// Test-side reference computations, written from the textbook definitions
// and independent of the engine: the balanced one-, two-way, nested and
// randomized-block ANOVA tables of one variable (Sokal & Rohlf 1995,
// Biometry, ch. 8, 11, 13), and the permutational MANOVA sums of squares
// straight from the distance definitions (Anderson 2001, eqs. 1-4) on a full
// matrix of squared distances.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace dvref {

struct Table {
    double ss[3] = {0, 0, 0};
    double ssResidual = 0, ssTotal = 0;
};

inline double mean(const std::vector<double>& x) {
    double s = 0;
    for (double v : x)
        s += v;
    return s / static_cast<double>(x.size());
}

// Mean of x over the rows whose key equals k.
template <typename Key>
std::map<Key, std::pair<double, int>> groupMeans(const std::vector<double>& x, const std::vector<Key>& key) {
    std::map<Key, std::pair<double, int>> g;
    for (std::size_t i = 0; i < x.size(); ++i) {
        g[key[i]].first += x[i];
        g[key[i]].second += 1;
    }
    for (auto& [k, v] : g)
        v.first /= v.second;
    return g;
}

// One-way ANOVA: SS between groups (sum n_g (mean_g - mean)^2) and within.
inline Table oneWay(const std::vector<double>& x, const std::vector<int>& g) {
    Table t;
    const double m = mean(x);
    const auto gm = groupMeans(x, g);
    for (std::size_t i = 0; i < x.size(); ++i) {
        t.ssTotal += (x[i] - m) * (x[i] - m);
        const double d = x[i] - gm.at(g[i]).first;
        t.ssResidual += d * d;
    }
    for (const auto& [k, v] : gm)
        t.ss[0] += v.second * (v.first - m) * (v.first - m);
    return t;
}

// Balanced two-way factorial: A, B, AxB and the within-cell residual.
inline Table twoWay(const std::vector<double>& x, const std::vector<int>& a, const std::vector<int>& b) {
    Table t;
    const double m = mean(x);
    const auto am = groupMeans(x, a), bm = groupMeans(x, b);
    std::vector<std::pair<int, int>> cell;
    for (std::size_t i = 0; i < x.size(); ++i)
        cell.emplace_back(a[i], b[i]);
    const auto cm = groupMeans(x, cell);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double ea = am.at(a[i]).first - m, eb = bm.at(b[i]).first - m;
        const double c = cm.at(cell[i]).first;
        t.ss[0] += ea * ea;
        t.ss[1] += eb * eb;
        const double inter = c - am.at(a[i]).first - bm.at(b[i]).first + m;
        t.ss[2] += inter * inter;
        t.ssResidual += (x[i] - c) * (x[i] - c);
        t.ssTotal += (x[i] - m) * (x[i] - m);
    }
    return t;
}

// Nested: A, B within A (cells), residual within cells.
inline Table nested(const std::vector<double>& x, const std::vector<int>& a, const std::vector<int>& b) {
    Table t;
    const double m = mean(x);
    const auto am = groupMeans(x, a);
    std::vector<std::pair<int, int>> cell;
    for (std::size_t i = 0; i < x.size(); ++i)
        cell.emplace_back(a[i], b[i]);
    const auto cm = groupMeans(x, cell);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double ea = am.at(a[i]).first - m;
        const double c = cm.at(cell[i]).first;
        t.ss[0] += ea * ea;
        t.ss[1] += (c - am.at(a[i]).first) * (c - am.at(a[i]).first);
        t.ssResidual += (x[i] - c) * (x[i] - c);
        t.ssTotal += (x[i] - m) * (x[i] - m);
    }
    return t;
}

// Randomized complete blocks (one row per block and group): blocks, groups
// and the residual (the block x group interaction).
inline Table blocks(const std::vector<double>& x, const std::vector<int>& blk, const std::vector<int>& grp) {
    Table t;
    const double m = mean(x);
    const auto bm = groupMeans(x, blk), gm = groupMeans(x, grp);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double eb = bm.at(blk[i]).first - m, eg = gm.at(grp[i]).first - m;
        t.ss[0] += eb * eb;
        t.ss[1] += eg * eg;
        const double r = x[i] - bm.at(blk[i]).first - gm.at(grp[i]).first + m;
        t.ssResidual += r * r;
        t.ssTotal += (x[i] - m) * (x[i] - m);
    }
    return t;
}

// Permutational MANOVA sums straight from the definitions on a full n x n
// matrix of squared distances D (row-major): SS_T = sum_{i<j} D / n and the
// within-group sum over pairs sharing every listed label, divided by s.
inline double withinSS(const std::vector<std::vector<double>>& d, const std::vector<std::vector<int>>& labels,
                       double s) {
    const std::size_t n = d.size();
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            bool same = true;
            for (const auto& l : labels)
                same = same && l[i] == l[j];
            if (same)
                sum += d[i][j];
        }
    return sum / s;
}

inline double totalSS(const std::vector<std::vector<double>>& d) {
    return withinSS(d, {}, static_cast<double>(d.size()));
}

} // namespace dvref
