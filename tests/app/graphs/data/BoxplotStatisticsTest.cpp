// Box statistics: percentiles against the defining examples and against
// Hyndman and Fan's definition 2 worked out here, mean-based levels against
// hand-worked values, and the outlier fences.
#include "graphs/data/core/BoxplotStatistics.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using graphs::TBoxArray;
using graphs::TBoxPlotValuesRec;

namespace {

// Values x1 < x2 < ... < xn given in a scrambled row order, so that the
// sort matters: xi = i² + 0.5.
TBoxArray scrambled(int n) {
    TBoxArray a;
    for (int i = n; i >= 1; --i) {
        a.push_back({static_cast<double>(i) * i + 0.5, static_cast<std::int32_t>(n - i)});
    }
    std::rotate(a.begin(), a.begin() + n / 2, a.end());
    return a;
}

double x(int i) {
    return static_cast<double>(i) * i + 0.5;
}

// Definition 2 of Hyndman and Fan (1996): with np = j + g, the (j+1)-th
// value when g > 0, the mean of the j-th and (j+1)-th when g = 0; np is
// taken in single precision.
double hf2(const std::vector<double>& s, float p) {
    const int n = static_cast<int>(s.size());
    const float np = static_cast<float>(n) * p;
    const int j = static_cast<int>(std::floor(np));
    auto at = [&](int k) { return s[static_cast<std::size_t>(std::clamp(k, 1, n) - 1)]; };
    if (np - static_cast<float>(j) > 0)
        return at(j + 1);
    return (at(j) + at(j + 1)) / 2;
}

struct SpecExample {
    int n;
    float p;
    double expected;
};

} // namespace

TEST(BoxPercentile, MatchesDefiningExamplesAndDefinitionTwo) {
    const SpecExample examples[] = {
        {1, 0.05f, x(1)},
        {1, 0.5f, x(1)},
        {1, 0.95f, x(1)},
        {2, 0.05f, x(1)},
        {2, 0.25f, x(1)},
        {2, 0.5f, (x(1) + x(2)) / 2},
        {2, 0.75f, x(2)},
        {2, 0.95f, x(2)},
        {4, 0.25f, (x(1) + x(2)) / 2},
        {4, 0.75f, (x(3) + x(4)) / 2},
        {10, 0.05f, x(1)},
        {10, 0.25f, x(3)},
        {10, 0.5f, (x(5) + x(6)) / 2},
        {10, 0.75f, x(8)},
        {10, 0.95f, x(10)},
        {20, 0.05f, (x(1) + x(2)) / 2},
        {20, 0.95f, (x(19) + x(20)) / 2},
    };
    for (const SpecExample& e : examples) {
        TBoxArray a = scrambled(e.n);
        graphs::SortBoxValues(a);
        EXPECT_FLOAT_EQ(graphs::BoxPercentile(a.data(), a.size(), e.p), static_cast<float>(e.expected))
            << "n=" << e.n << " p=" << e.p;
    }
    for (int n : {1, 2, 4, 10, 20}) {
        TBoxArray a = scrambled(n);
        graphs::SortBoxValues(a);
        std::vector<double> s;
        for (int i = 1; i <= n; ++i)
            s.push_back(x(i));
        for (float p : {0.05f, 0.25f, 0.5f, 0.75f, 0.95f})
            EXPECT_FLOAT_EQ(graphs::BoxPercentile(a.data(), a.size(), p), static_cast<float>(hf2(s, p)))
                << "n=" << n << " p=" << p;
    }
}

TEST(BoxStatistics, PercentileBoxOfTwoValues) {
    TBoxArray a{{7.0, 0}, {3.0, 1}};
    graphs::SortBoxValues(a);
    TBoxPlotValuesRec b;
    graphs::ComputeBoxStatistics(b, a, 0, 1.5, {"r0", "r1"});
    EXPECT_EQ(b.Count, 2);
    EXPECT_FLOAT_EQ(b.Bottom, 3);
    EXPECT_FLOAT_EQ(b.Lower, 3);
    EXPECT_FLOAT_EQ(b.Middle, 5);
    EXPECT_FLOAT_EQ(b.Upper, 7);
    EXPECT_FLOAT_EQ(b.Top, 7);
    EXPECT_FLOAT_EQ(b.Spread, 4);
    EXPECT_TRUE(b.Outliers.empty());
}

TEST(BoxStatistics, ValuesOnTheFenceAreNotOutliers) {
    // Ten values: quartiles x3 = 10 and x8 = 20, IQR 10; with cutoff 1 the
    // fences are 0 and 30.
    struct Case {
        double first, last;
        std::vector<std::string> outliers;
    } cases[] = {
        {0.0, 30.0, {}},
        {-0.5, 30.0, {"a"}},
        {0.0, 30.5, {"j"}},
        {-1.0, 31.0, {"a", "j"}},
    };
    const std::vector<std::string> names{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    for (const Case& c : cases) {
        TBoxArray a{{c.first, 0}, {4, 1},  {10, 2}, {11, 3}, {12, 4},
                    {13, 5},      {14, 6}, {20, 7}, {26, 8}, {c.last, 9}};
        std::reverse(a.begin(), a.end());
        graphs::SortBoxValues(a);
        TBoxPlotValuesRec b;
        graphs::ComputeBoxStatistics(b, a, 0, 1.0, names);
        EXPECT_FLOAT_EQ(b.Spread, 10);
        std::vector<std::string> got;
        for (const auto& o : b.Outliers)
            got.push_back(o.Name);
        EXPECT_EQ(got, c.outliers) << c.first << " " << c.last;
    }
}

TEST(BoxStatistics, MeanBasedLevelsAndFences) {
    // 2 4 4 4 5 5 7 9: mean 5, Σ(x − m)² = 32, s = √(32/7), se = s / √8.
    const std::vector<double> v{2, 4, 4, 4, 5, 5, 7, 9};
    TBoxArray a;
    for (std::size_t i = 0; i < v.size(); ++i)
        a.push_back({v[i], static_cast<std::int32_t>(i)});
    graphs::SortBoxValues(a);
    const double s = std::sqrt(32.0 / 7.0), se = s / std::sqrt(8.0);
    for (int measure : {1, 2}) {
        TBoxPlotValuesRec b;
        const double k = measure == 1 ? s : se;
        graphs::ComputeBoxStatistics(b, a, measure, 1.5, {});
        EXPECT_NEAR_REL(b.Middle, 5.0, 1e-6);
        EXPECT_NEAR_REL(b.Upper, 5 + k, 1e-6);
        EXPECT_NEAR_REL(b.Top, 5 + 2 * k, 1e-6);
        EXPECT_NEAR_REL(b.Lower, 5 - k, 1e-6);
        EXPECT_NEAR_REL(b.Bottom, 5 - 2 * k, 1e-6);
        EXPECT_NEAR_REL(b.Spread, s, 1e-6); // the deviation also for standard errors
        // Fences 5 ± 1.5 s = 1.79 .. 8.21: only 9 lies beyond.
        ASSERT_EQ(b.Outliers.size(), 1u);
        EXPECT_EQ(b.Outliers[0].Value, 9);
    }
    // One value: no deviation, never its own outlier.
    TBoxArray one{{4.0, 0}};
    TBoxPlotValuesRec b;
    graphs::ComputeBoxStatistics(b, one, 1, 0.0, {"x"});
    EXPECT_FLOAT_EQ(b.Middle, 4);
    EXPECT_TRUE(std::isnan(b.Top));
    EXPECT_TRUE(std::isnan(b.Spread));
    EXPECT_TRUE(b.Outliers.empty());
}

TEST(BoxStatistics, EqualOutliersKeepRowOrderAndLargeValuesKeepTheirSpread) {
    TBoxArray a{{100, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {100, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}};
    graphs::SortBoxValues(a);
    TBoxPlotValuesRec b;
    graphs::ComputeBoxStatistics(b, a, 0, 1.5, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"});
    ASSERT_EQ(b.Outliers.size(), 2u);
    EXPECT_EQ(b.Outliers[0].Name, "r0");
    EXPECT_EQ(b.Outliers[1].Name, "r5");
    // 1e8 + {1, 2, 3}: s = 1 exactly; the one-pass sum of squares would
    // lose it entirely in double precision.
    TBoxArray big{{1e8 + 1, 0}, {1e8 + 2, 1}, {1e8 + 3, 2}};
    TBoxPlotValuesRec c;
    graphs::ComputeBoxStatistics(c, big, 1, 2.0, {});
    EXPECT_NEAR_REL(c.Spread, 1.0, 1e-9);
}

TEST(BoxStatistics, CutoffTextsReadEitherDecimalSeparator) {
    EXPECT_DOUBLE_EQ(graphs::CutoffValue("1.50"), 1.5);
    EXPECT_DOUBLE_EQ(graphs::CutoffValue("2,25"), 2.25);
    EXPECT_DOUBLE_EQ(graphs::CutoffValue(" 3"), 3.0);
    EXPECT_DOUBLE_EQ(graphs::CutoffValue("abc"), 0.0);
    EXPECT_DOUBLE_EQ(graphs::CutoffValue(""), 0.0);
}

TEST(BoxStatistics, PercentileWhiskersEndInsideTheOutlierFences) {
    // n = 5: Bottom x1, Lower x2, Upper x4, Top x5. Worked by hand with the
    // factory cutoff 1.5: HF of dune's A1 has IQR 0.6 and fences 2.8 and
    // 5.2, so 6.3 is an outlier and the whisker stops at 4.3; mirrored, the
    // lower whisker stops at 6.6 (fences 5.7 and 8.1, 3.5 out); with no
    // value beyond a fence the whiskers are the 5th and 95th percentiles.
    struct Case {
        std::vector<double> values;
        float whiskerBottom, whiskerTop;
    } cases[] = {
        {{2.8, 3.7, 4.2, 4.3, 6.3}, 2.8f, 4.3f},
        {{3.5, 6.6, 6.7, 7.2, 8.0}, 6.6f, 8.0f},
        {{3.3, 3.5, 3.5}, 3.3f, 3.5f},
        {{3.5, 3.7, 4.0, 4.6, 9.3, 11.5}, 3.5f, 11.5f},
    };
    for (const Case& c : cases) {
        TBoxArray a;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            a.push_back({c.values[i], static_cast<std::int32_t>(i)});
        TBoxPlotValuesRec b;
        graphs::ComputeBoxStatistics(b, a, 0, 1.5, {});
        EXPECT_FLOAT_EQ(b.WhiskerBottom, c.whiskerBottom) << c.values.front();
        EXPECT_FLOAT_EQ(b.WhiskerTop, c.whiskerTop) << c.values.front();
        // The percentiles the values file reports stay as they are.
        EXPECT_FLOAT_EQ(b.Bottom, static_cast<float>(c.values.front()));
        EXPECT_FLOAT_EQ(b.Top, static_cast<float>(c.values.back()));
    }
}
