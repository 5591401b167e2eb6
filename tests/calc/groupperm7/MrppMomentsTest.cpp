// The MRPP statistic and its moments against the distribution of delta
// over every assignment of the rows to groups of the observed sizes,
// enumerated here, for every group weighting.
#include "groupperm7/MrppMoments.h"

#include "calc/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using groupperm::DeltaMoments;

// Checks the MRPP engine by brute force: deltaOf computes the statistic straight from its
// definition, and enumerate applies it to each distinct arrangement of the labels to get exact
// moments and an exact p. The engine helper turns the same labels into group sizes and weights and
// calls mrppMoments, so that both sides start from one distance triangle and one label list.
// Triangles are stored row by row below the diagonal, and labels count from 0. Further tests cover
// the weights, equal distances, threading and stopping, without enumeration.
struct Enumerated {
    double mean = 0, variance = 0, skewness = 0, p = 0;
    long long arrangements = 0;
};

// delta of one arrangement from its definition: the weighted mean distance
// within groups, C_i from the weighting option written out again here.
double deltaOf(const std::vector<float>& tri, const std::vector<int>& label, int groups, int option) {
    // Needs labels in 0 .. groups-1 and at least two rows in each group, since a group's distance
    // sum is divided by its number of pairs.
    const int n = static_cast<int>(label.size());
    std::vector<double> sum(static_cast<std::size_t>(groups)), size(static_cast<std::size_t>(groups));
    for (int i = 0; i < n; ++i)
        size[static_cast<std::size_t>(label[static_cast<std::size_t>(i)])] += 1;
    // Pair (i, j) with j < i sits at i * (i - 1) / 2 + j, so (3, 1) is entry 4; only pairs sharing
    // a label add to a sum.
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j)
            if (label[static_cast<std::size_t>(i)] == label[static_cast<std::size_t>(j)])
                sum[static_cast<std::size_t>(label[static_cast<std::size_t>(i)])] +=
                    tri[static_cast<std::size_t>(i * (i - 1) / 2 + j)];
    double total = 0, delta = 0;
    std::vector<double> c(static_cast<std::size_t>(groups));
    for (int k = 0; k < groups; ++k) {
        const double m = size[static_cast<std::size_t>(k)];
        // For sizes 2, 3, 5 the raw weights are 2, 3, 5 under option 1; 1, 2, 4 under 2; 1, 1, 1
        // under 3; and 2, 6, 20 otherwise. They are divided by their total below, so only their
        // ratios matter.
        c[static_cast<std::size_t>(k)] = option == 1   ? m
                                         : option == 2 ? m - 1
                                         : option == 3 ? 1
                                                       : m * (m - 1);
        total += c[static_cast<std::size_t>(k)];
    }
    for (int k = 0; k < groups; ++k) {
        const double m = size[static_cast<std::size_t>(k)];
        delta +=
            c[static_cast<std::size_t>(k)] / total * sum[static_cast<std::size_t>(k)] / (m * (m - 1) / 2);
    }
    return delta;
}

Enumerated enumerate(const std::vector<float>& tri, const std::vector<int>& observed, int groups,
                     int option) {
    std::vector<int> label = observed;
    // next_permutation stops after the last ordering, so starting from the unsorted observed
    // labels would miss the earlier ones. Equal labels are not told apart: groups of 2, 3, 4 give
    // 9! / (2! 3! 4!) = 1260 arrangements.
    std::sort(label.begin(), label.end());
    const double obs = deltaOf(tri, observed, groups, option);
    std::vector<double> all;
    do
        all.push_back(deltaOf(tri, label, groups, option));
    while (std::next_permutation(label.begin(), label.end()));
    Enumerated e;
    e.arrangements = static_cast<long long>(all.size());
    for (double d : all)
        e.mean += d;
    e.mean /= static_cast<double>(all.size());
    double m2 = 0, m3 = 0;
    for (double d : all) {
        m2 += (d - e.mean) * (d - e.mean);
        m3 += (d - e.mean) * (d - e.mean) * (d - e.mean);
        // The slack keeps ties in the count when rounding differs, as when two equal-sized groups
        // swap labels and their terms are added in the other order.
        e.p += d <= obs + 1e-12 ? 1 : 0;
    }
    // Divides by the full count, not one less, because the arrangements are the whole distribution
    // and not a sample from it.
    e.variance = m2 / static_cast<double>(all.size());
    e.skewness = m3 / static_cast<double>(all.size()) / std::pow(e.variance, 1.5);
    e.p /= static_cast<double>(all.size());
    return e;
}

std::vector<float> randomTriangle(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(0.1f, 2.0f);
    std::vector<float> t(static_cast<std::size_t>(n * (n - 1) / 2));
    for (float& x : t)
        x = u(gen);
    return t;
}

// Euclidean distances of points in the plane, so that the groups differ.
std::vector<float> pointTriangle(const std::vector<std::pair<double, double>>& pts) {
    // Pushing j = 0 .. i-1 for each i yields the order deltaOf indexes: pair (2, 1) becomes entry
    // 2.
    std::vector<float> t;
    for (std::size_t i = 1; i < pts.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            t.push_back(
                static_cast<float>(std::hypot(pts[i].first - pts[j].first, pts[i].second - pts[j].second)));
    return t;
}

DeltaMoments engine(const std::vector<float>& tri, const std::vector<int>& label, int groups, int option,
                    calc::WorkerPool* pool = nullptr) {
    std::vector<std::int32_t> sizes(static_cast<std::size_t>(groups), 0);
    for (int l : label)
        ++sizes[static_cast<std::size_t>(l)];
    const std::vector<std::int32_t> group(label.begin(), label.end());
    DeltaMoments m;
    // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value; after a failure the caller still receives m.
    EXPECT_TRUE(groupperm::mrppMoments(tri.data(), static_cast<std::int32_t>(label.size()), group.data(),
                                       sizes, groupperm::groupWeights(sizes, option), pool, {}, m));
    return m;
}

// The triangle must hold n * (n - 1) / 2 distances for n labels, and the labels must use each
// number from 0 to the highest, as the group count is taken from the maximum.
struct Design {
    const char* name;
    std::vector<int> label;
    std::vector<float> triangle;
};

TEST(MrppMoments, MomentsEqualTheEnumeratedDistributionForEveryWeighting) {
    const std::vector<Design> designs = {
        {"9 rows in groups of 2, 3, 4", {0, 1, 2, 2, 1, 0, 2, 1, 2}, randomTriangle(9, 7)},
        {"8 rows in two groups of 4",
         {0, 0, 0, 0, 1, 1, 1, 1},
         pointTriangle({{0, 0}, {1, 0.3}, {0.4, 1}, {0.8, 0.9}, {2.5, 2}, {3, 2.6}, {2.2, 3.1}, {3.4, 1.9}})},
        {"10 rows in groups of 2, 2, 3, 3", {0, 0, 1, 1, 2, 2, 2, 3, 3, 3}, randomTriangle(10, 11)},
        {"6 rows in three pairs", {0, 1, 2, 0, 1, 2}, randomTriangle(6, 3)},
    };
    calc::WorkerPool pool(3);
    for (const Design& d : designs) {
        const int groups = *std::max_element(d.label.begin(), d.label.end()) + 1;
        for (int option = 1; option <= 4; ++option) {
            const Enumerated e = enumerate(d.triangle, d.label, groups, option);
            // Weighting 2 runs on the pool and the others without one, so both ways are held
            // against the enumeration.
            const DeltaMoments m = engine(d.triangle, d.label, groups, option, option == 2 ? &pool : nullptr);
            const std::string what = std::string(d.name) + ", weighting " + std::to_string(option);
            EXPECT_NEAR(m.delta, deltaOf(d.triangle, d.label, groups, option), 1e-12) << what;
            EXPECT_NEAR(m.mean, e.mean, 1e-9) << what;
            // The tolerance is absolute for variances up to 1 and relative above that.
            EXPECT_NEAR(m.variance, e.variance, 1e-9 * std::max(1.0, e.variance)) << what;
            EXPECT_NEAR(m.skewness, e.skewness, 1e-9 * std::max(1.0, std::fabs(e.skewness))) << what;
            EXPECT_NEAR(m.a, 1.0 - m.delta / m.mean, 1e-15) << what;
            EXPECT_NEAR(m.t, (m.delta - m.mean) / std::sqrt(m.variance), 1e-12) << what;
            // The two p values are printed, not compared: Pearson type III only approximates the
            // enumerated distribution.
            std::printf(
                "%s: %lld arrangements, p enumerated %.6f, Pearson type III %.6f (T %.4f, skewness %.4f)\n",
                what.c_str(), e.arrangements, e.p, m.p, m.t, m.skewness);
        }
    }
}

// Each pair is equally likely to fall within a given group, and the weights sum to 1, so the
// expectation is the plain mean of the distances whatever the weighting.
TEST(MrppMoments, ExpectedDeltaIsTheMeanOfAllDistances) {
    const std::vector<float> tri = randomTriangle(12, 5);
    const std::vector<int> label = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    double mean = 0;
    for (float x : tri)
        mean += x;
    mean /= static_cast<double>(tri.size());
    for (int option = 1; option <= 4; ++option)
        EXPECT_NEAR(engine(tri, label, 3, option).mean, mean, 1e-12);
}

TEST(MrppMoments, WeightsFollowTheirDefinitions) {
    const std::vector<std::int32_t> sizes = {2, 3, 5};
    const auto w1 = groupperm::groupWeights(sizes, 1), w2 = groupperm::groupWeights(sizes, 2),
               w3 = groupperm::groupWeights(sizes, 3), w4 = groupperm::groupWeights(sizes, 4);
    // The expected values by hand: 5 / 10, then 1 / (1 + 2 + 4), then one of three equal shares,
    // then 3 * 2 / (2 + 6 + 20).
    EXPECT_DOUBLE_EQ(w1[2], 0.5);
    EXPECT_DOUBLE_EQ(w2[0], 1.0 / 7.0);
    EXPECT_DOUBLE_EQ(w3[1], 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(w4[1], 6.0 / 28.0);
}

TEST(MrppMoments, AllDistancesEqualLeaveNothingToTest) {
    // Six rows have 15 pairs. With all distances at 2 every arrangement has the same delta, so the
    // variance is 0 and T would be 0 / 0; the test expects T = 0 and p = 1 instead.
    const std::vector<float> tri(15, 2.0f);
    const DeltaMoments m = engine(tri, {0, 0, 0, 1, 1, 1}, 2, 1);
    EXPECT_DOUBLE_EQ(m.delta, 2.0);
    EXPECT_DOUBLE_EQ(m.a, 0.0);
    EXPECT_EQ(m.p, 1.0);
    EXPECT_EQ(m.t, 0.0);
}

TEST(MrppMoments, ThreadsAndChunksDoNotChangeTheResult) {
    const int n = 60;
    const std::vector<float> tri = randomTriangle(n, 9);
    std::vector<int> label(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        label[static_cast<std::size_t>(i)] = i % 4;
    calc::WorkerPool pool(4);
    const DeltaMoments a = engine(tri, label, 4, 1), b = engine(tri, label, 4, 1, &pool);
    // Compared exactly, without a tolerance: even a last-bit difference from adding in another
    // order would fail.
    EXPECT_EQ(a.variance, b.variance);
    EXPECT_EQ(a.skewness, b.skewness);
}

TEST(MrppMoments, ProgressCanStopTheRun) {
    const std::vector<float> tri = randomTriangle(30, 2);
    std::vector<std::int32_t> group(30), sizes = {15, 15};
    for (int i = 0; i < 30; ++i)
        group[static_cast<std::size_t>(i)] = i % 2;
    DeltaMoments m;
    int calls = 0;
    // The callback agrees on its first call and refuses on its second. The run must then return
    // false, and a count of exactly 2 shows that it was not asked again.
    EXPECT_FALSE(groupperm::mrppMoments(
        tri.data(), 30, group.data(), sizes, groupperm::groupWeights(sizes, 1), nullptr,
        [&](double) { return ++calls < 2; }, m));
    EXPECT_EQ(calls, 2);
}

} // namespace
