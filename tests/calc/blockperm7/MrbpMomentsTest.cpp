// The MRBP statistic and its moments against the distribution of delta
// over every arrangement of the groups within the blocks, enumerated here;
// median alignment and commensuration from their definitions.
#include "blockperm7/MrbpMoments.h"

#include "calc/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using blockperm::BlockData;
using blockperm::DeltaMoments;

// The seed fixes the data, so a failing case can be repeated. The factor (k == 0) is 1 or 0, which
// puts the group effect into the first variable only, while the block effect goes into all
// variables.
BlockData randomData(int blocks, int groups, int p, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 3.0);
    BlockData d;
    d.blocks = blocks;
    d.groups = groups;
    d.p = p;
    d.x.resize(static_cast<std::size_t>(blocks * groups * p));
    for (int j = 0; j < blocks; ++j)
        for (int i = 0; i < groups; ++i)
            for (int k = 0; k < p; ++k)
                d.at(j, i, k) = u(gen) + 0.8 * i * (k == 0) + 0.5 * j; // a group effect and a block effect
    return d;
}

// Power 2 leaves out the root and gives the squared Euclidean distance; power 1 gives the
// Euclidean distance.
double distance(BlockData& d, int j, int s, int k, int t, int power) {
    double ss = 0;
    for (int v = 0; v < d.p; ++v)
        ss += (d.at(j, s, v) - d.at(k, t, v)) * (d.at(j, s, v) - d.at(k, t, v));
    return power == 2 ? ss : std::sqrt(ss);
}

// p is the share of arrangements whose delta is no greater than the observed one, since a small
// delta means that the rows of a group lie close together.
struct Enumerated {
    double observed = 0, mean = 0, variance = 0, skewness = 0, p = 0;
    long long arrangements = 0;
};

// Every arrangement: block j's row of group i is the one of group perm_j(i).
Enumerated enumerate(BlockData& d, int power) {
    const int b = d.blocks, g = d.groups;
    std::vector<int> base(static_cast<std::size_t>(g));
    for (int i = 0; i < g; ++i)
        base[static_cast<std::size_t>(i)] = i;
    // next_permutation goes through the orders from the sorted one upward and returns false after
    // the last. base must therefore start sorted, which also makes perms[0] the order of the data
    // as given.
    std::vector<std::vector<int>> perms;
    do
        perms.push_back(base);
    while (std::next_permutation(base.begin(), base.end()));
    // One over the number of distances in the sum: three groups in four blocks give 3 * 6 = 18.
    const double c = 1.0 / (g * b * (b - 1) / 2.0);
    const auto deltaOf = [&](const std::vector<std::size_t>& choice) {
        double s = 0;
        for (int i = 0; i < g; ++i)
            for (int j = 1; j < b; ++j)
                for (int k = 0; k < j; ++k)
                    s += distance(
                        d, j, perms[choice[static_cast<std::size_t>(j)]][static_cast<std::size_t>(i)], k,
                        perms[choice[static_cast<std::size_t>(k)]][static_cast<std::size_t>(i)], power);
        return c * s;
    };
    // All zeros select perms[0] in every block, so the first delta computed is the observed one.
    std::vector<std::size_t> choice(static_cast<std::size_t>(b), 0);
    Enumerated e;
    e.observed = deltaOf(choice);
    std::vector<double> all;
    // choice counts like an odometer with one digit for each block: a digit that reaches
    // perms.size() goes back to 0 and carries to the next. When the carry leaves the last block,
    // every combination has been seen once. The first block is permuted too, so each delta turns
    // up g! times, which changes neither the moments nor p.
    for (;;) {
        all.push_back(deltaOf(choice));
        std::size_t j = 0;
        while (j < choice.size() && ++choice[j] == perms.size())
            choice[j++] = 0;
        if (j == choice.size())
            break;
    }
    e.arrangements = static_cast<long long>(all.size());
    for (double x : all)
        e.mean += x;
    e.mean /= static_cast<double>(all.size());
    double m2 = 0, m3 = 0;
    for (double x : all) {
        m2 += (x - e.mean) * (x - e.mean);
        m3 += (x - e.mean) * (x - e.mean) * (x - e.mean);
        // The same distances added in another order can differ in the last digits. The margin
        // keeps such arrangements counted as equal to the observed one.
        e.p += x <= e.observed + 1e-12;
    }
    // The divisor is the full count, not one less, because these deltas are the whole distribution
    // and not a sample.
    e.variance = m2 / static_cast<double>(all.size());
    e.skewness = m3 / static_cast<double>(all.size()) / std::pow(e.variance, 1.5);
    e.p /= static_cast<double>(all.size());
    return e;
}

TEST(MrbpMoments, MomentsEqualTheEnumerationOverAllArrangementsWithinBlocks) {
    struct Case {
        int blocks, groups, p;
        unsigned seed;
        bool align, commensurate;
    };
    const Case cases[] = {
        {4, 3, 2, 1, true, false},  // 6^4 arrangements
        {4, 3, 1, 2, false, true},  // one variable
        {3, 4, 3, 3, true, true},   // 24^3
        {5, 2, 2, 4, false, false}, // two groups: 2^5
    };
    calc::WorkerPool pool(3);
    for (const Case& c : cases)
        for (int power = 1; power <= 2; ++power) {
            BlockData d = randomData(c.blocks, c.groups, c.p, c.seed);
            // Both steps change d in place and come before enumerate(), so the enumeration and the
            // formulas work on the same numbers.
            if (c.align)
                blockperm::alignMedians(d);
            if (c.commensurate)
                blockperm::commensurate(d, power);
            const Enumerated e = enumerate(d, power);
            DeltaMoments m;
            // The Euclidean runs get no pool and the squared ones get three workers, so both ways
            // of calling are held to the enumeration.
            ASSERT_TRUE(blockperm::mrbpMoments(d, power, power == 2 ? &pool : nullptr, {}, m));
            const std::string what = std::to_string(c.groups) + " groups in " + std::to_string(c.blocks) +
                                     " blocks, " + (power == 1 ? "Euclidean" : "squared Euclidean");
            EXPECT_NEAR(m.delta, e.observed, 1e-12) << what;
            EXPECT_NEAR(m.mean, e.mean, 1e-9) << what;
            EXPECT_NEAR(m.variance, e.variance, 1e-9 * std::max(1.0, e.variance)) << what;
            EXPECT_NEAR(m.skewness, e.skewness, 1e-9 * std::max(1.0, std::fabs(e.skewness))) << what;
            EXPECT_NEAR(m.a, 1.0 - m.delta / m.mean, 1e-15) << what;
            // The two p values are printed and not compared: the Pearson type III curve only
            // approximates the enumerated distribution.
            std::printf(
                "MRBP %s: %lld arrangements, p enumerated %.6f, Pearson type III %.6f (T %.4f, skewness "
                "%.4f)\n",
                what.c_str(), e.arrangements, e.p, m.p, m.t, m.skewness);
        }
}

TEST(MrbpMoments, MedianAlignmentCentresEveryVariableWithinItsBlock) {
    BlockData d = randomData(3, 4, 2, 8);
    const double before = d.at(1, 2, 1);
    std::vector<double> v = {d.at(1, 0, 1), d.at(1, 1, 1), d.at(1, 2, 1), d.at(1, 3, 1)};
    std::sort(v.begin(), v.end());
    blockperm::alignMedians(d);
    // With four rows the median is the mean of the two middle values, v[1] and v[2]. They had to
    // be taken before the alignment, which overwrites d.
    EXPECT_NEAR(d.at(1, 2, 1), before - 0.5 * (v[1] + v[2]), 1e-12);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 2; ++k) {
            std::vector<double> w;
            for (int i = 0; i < 4; ++i)
                w.push_back(d.at(j, i, k));
            std::sort(w.begin(), w.end());
            // After alignment the median of each block is 0, so its two middle values cancel out.
            EXPECT_NEAR(w[1] + w[2], 0.0, 1e-12);
        }
}

TEST(MrbpMoments, CommensurationGivesEveryVariableAMeanDistanceOfOne) {
    for (int power = 1; power <= 2; ++power) {
        BlockData d = randomData(3, 3, 2, 5);
        // The second variable becomes a thousand times larger, so the means come out as 1 only if
        // each variable has its own divisor.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                d.at(j, i, 1) *= 1000.0; // another unit
        blockperm::commensurate(d, power);
        for (int k = 0; k < 2; ++k) {
            double s = 0, n = 0;
            // Three blocks of three rows give nine rows and 9 * 8 / 2 = 36 pairs, across blocks as
            // well as within them. x holds the two variables of a row side by side, hence a * 2 +
            // k.
            for (int a = 0; a < 9; ++a)
                for (int b = 0; b < a; ++b) {
                    s += std::pow(std::fabs(d.x[static_cast<std::size_t>(a * 2 + k)] -
                                            d.x[static_cast<std::size_t>(b * 2 + k)]),
                                  power);
                    ++n;
                }
            EXPECT_NEAR(s / n, 1.0, 1e-12) << "power " << power << " variable " << k;
        }
    }
}

TEST(MrbpMoments, ProgressCanStopTheRun) {
    const BlockData d = randomData(20, 3, 2, 6);
    DeltaMoments m;
    // The callback refuses at its first call. The function must return false then, and m is not
    // read.
    EXPECT_FALSE(blockperm::mrbpMoments(
        d, 1, nullptr, [](double) { return false; }, m));
}

} // namespace
