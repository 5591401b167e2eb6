// The values of one arrangement against values computed from their
// definitions: indicator values (relative abundance x relative frequency),
// the phi coefficient with equal group sizes, phi's failures and the choice
// of each column's maximum.
#include "fidelval7/IndicatorValues.h"

#include "IsaInputs.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fidelval::ArrangementValues;
using fidelval::SparseColumns;

// Eight plots in three groups (3, 3, 2 rows), five species:
//   S1 only in group 2, everywhere there, equal abundances: perfect indicator;
//   S2 uneven abundances and frequencies across groups;
//   S3 in one row of each group;
//   S4 empty (left out, flag 1);
//   S5 abundant in group 1 but present everywhere.
const isa_test::Rows X = {
    {0, 5, 0, 0, 9}, {0, 1, 2, 0, 7}, {0, 0, 0, 0, 8}, //
    {3, 2, 0, 0, 1}, {3, 0, 1, 0, 1}, {3, 0, 0, 0, 1}, //
    {0, 4, 4, 0, 2}, {0, 0, 0, 0, 1},
};
const std::vector<int> Group0 = {0, 0, 0, 1, 1, 1, 2, 2};

std::vector<float> columnMajor(const isa_test::Rows& x) {
    std::vector<float> v;
    for (std::size_t j = 0; j < x.front().size(); ++j)
        for (const auto& row : x)
            v.push_back(static_cast<float>(row[j]));
    return v;
}

TEST(IndicatorValues, MethodOneEqualsRelativeAbundanceTimesRelativeFrequency) {
    const std::vector<float> x = columnMajor(X);
    const std::vector<std::int8_t> flags = {0, 0, 0, 1, 0};
    const SparseColumns cols(x.data(), 8, 5, flags.data());
    EXPECT_EQ(cols.presences(3), 0);
    EXPECT_EQ(cols.presences(1), 4);
    std::vector<std::int32_t> group;
    for (int g : Group0)
        group.push_back(g + 1);
    ArrangementValues values(1, 8, {3, 3, 2}, 1.0 / 3.0);
    const auto reference = isa_test::referenceIndicatorValues(X, Group0, 3);
    for (std::int32_t j : {0, 1, 2, 4}) {
        float v[3], ra[3], rf[3];
        ASSERT_EQ(values.column(cols, j, group.data(), v, ra, rf), 0);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string("column ").append(std::to_string(j)) +
                         std::string(" group ").append(std::to_string(k)));
            EXPECT_NEAR(v[k], reference[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)], 1e-4);
            EXPECT_NEAR(v[k], ra[k] * rf[k] / 100.0, 1e-4);
        }
    }
    // Hand-worked: S2 group means 2, 2/3, 2 (sum 14/3); frequencies 2/3, 1/3, 1/2.
    float v[3];
    ASSERT_EQ(values.column(cols, 1, group.data(), v), 0);
    EXPECT_NEAR_REL(v[0], 100.0 * (6.0 / 14.0) * (2.0 / 3.0), 1e-6);
    EXPECT_NEAR_REL(v[1], 100.0 * (2.0 / 14.0) * (1.0 / 3.0), 1e-6);
    EXPECT_NEAR_REL(v[2], 100.0 * (6.0 / 14.0) * 0.5, 1e-6);
    // The perfect indicator: 100 in its group, 0 elsewhere.
    ASSERT_EQ(values.column(cols, 0, group.data(), v), 0);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[1], 100.0f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
}

TEST(IndicatorValues, PhiWithEqualGroupsIsTheTwoByTwoPhi) {
    // Ten plots in two groups of five; presence patterns of four species.
    const isa_test::Rows x = {
        {1, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0},
        {0, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 1},
    };
    const std::vector<float> v0 = columnMajor(x);
    const SparseColumns cols(v0.data(), 10, 4, nullptr);
    const std::vector<std::int32_t> group = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    ArrangementValues values(2, 10, {5, 5}, 0.5);
    for (std::int32_t j = 0; j < 4; ++j) {
        double in = 0, out = 0;
        for (int i = 0; i < 10; ++i)
            (i < 5 ? in : out) += x[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        float phi[2];
        ASSERT_EQ(values.column(cols, j, group.data(), phi), 0);
        EXPECT_NEAR(phi[0], isa_test::phi2x2(in, 5 - in, out, 5 - out), 1e-6) << "column " << j;
        EXPECT_NEAR(phi[1], isa_test::phi2x2(out, 5 - out, in, 5 - in), 1e-6) << "column " << j;
    }
}

TEST(IndicatorValues, PhiStandardizesUnequalGroups) {
    // Tichy & Chytry: with N = 10 and a group of 2 rows standardized to
    // Np = 5, a species in both rows of the group and in 2 of the 8 others
    // counts a = 5 and c = 5 + 2 * 5/8 = 6.25.
    const isa_test::Rows x = {{1}, {1}, {1}, {1}, {0}, {0}, {0}, {0}, {0}, {0}};
    const std::vector<float> v0 = columnMajor(x);
    const SparseColumns cols(v0.data(), 10, 1, nullptr);
    const std::vector<std::int32_t> group = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    ArrangementValues values(2, 10, {2, 8}, 0.5);
    float phi[2];
    ASSERT_EQ(values.column(cols, 0, group.data(), phi), 0);
    const double a = 5, c = 6.25, n = 10, np = 5;
    EXPECT_NEAR_REL(phi[0], (a * n - c * np) / std::sqrt(c * np * (n - c) * (n - np)), 1e-6);
}

TEST(IndicatorValues, PhiFailures) {
    struct Case {
        double n, np, a, c;
        std::int32_t status;
    };
    const Case cases[] = {
        {10, 0, 0, 3, 262},   // s = 0
        {10, 10, 10, 3, 262}, // s = 1
        {10, 5, 5, 0, 262},   // species nowhere
        {10, 5, 5, 12, 261},  // more occurrences than rows: negative radicand
        {10, 5, 3, 4, 0},
    };
    for (const Case& k : cases) {
        float phi = -7.0f;
        std::int32_t status = 0;
        fidelval::PHICOEF(k.n, k.np, k.a, k.c, phi, status);
        EXPECT_EQ(status, k.status) << k.np << " " << k.c;
        if (k.status != 0) {
            EXPECT_EQ(phi, -7.0f);
        }
    }
    float phi = 0;
    std::int32_t status = 0;
    fidelval::PHICOEF(10, 5, 3, 4, phi, status);
    EXPECT_NEAR_REL(phi, (30.0 - 20.0) / std::sqrt(4.0 * 5 * 6 * 5), 1e-6);
}

TEST(IndicatorValues, MaximumKeepsTheFirstOfTiesAndStartsFromZero) {
    struct Case {
        std::vector<float> v;
        float max;
        std::int32_t group;
    };
    const Case cases[] = {
        {{10, 30, 30, 5}, 30, 1},
        {{25, 25, 25, 25}, 25, 0},
        {{-0.2f, -0.1f, -0.3f}, 0, 0},
        {{0, 0, 0.5f}, 0.5f, 2},
    };
    for (const Case& c : cases) {
        std::int32_t g = -1;
        EXPECT_EQ(fidelval::columnMaximum(c.v.data(), static_cast<std::int32_t>(c.v.size()), g), c.max);
        EXPECT_EQ(g, c.group);
    }
}

} // namespace
