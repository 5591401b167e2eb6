/*
 * Checks the signed association between pairs of species, from a table of joint presences up to a
 * class for each pair. A matrix of floats becomes a presence set, which yields four counts per
 * pair: both present, only the first, only the second, neither. From these come a signed value and
 * a flag telling whether it may be used, and thresholds then turn the values into classes.
 * Expected results are worked by hand or counted row by row.
 */
#include "graphs/ordination/core/PlexusAssociation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace graphs;

TEST(PlexusAssociation, HandWorkedTables) {
    struct Case {
        const char* name;
        PlexusCounts n;
        int filter;
        double value;
        bool valid;
    };
    // 3,1,1,5 of 10: expected 1.6, 2.4, 2.4, 3.6. Plain chi-square
    // 1.96 * (1/1.6 + 2/2.4 + 1/3.6) = 3.402777..., sqrt(X / 10) = 7/12;
    // with Yates 0.81 * (same) = 1.40625, sqrt(X / 10) = 0.375.
    const Case cases[] = {
        {"20 rows, perfect positive", {10, 0, 0, 10}, 0, 1.0, true},
        {"20 rows, perfect positive, Yates always",
         {10, 0, 0, 10},
         2,
         std::sqrt(4 * 4.5 * 4.5 / 5 / 20),
         true},
        {"present everywhere", {20, 0, 0, 0}, 0, 0.0, false},
        {"never together (only the sign is fixed)", {0, 6, 6, 8}, 1, 0.0, false},
        {"small counts, plain", {3, 1, 1, 5}, 0, 7.0 / 12.0, false},
        {"small counts, Yates when small", {3, 1, 1, 5}, 1, 0.375, true},
        {"small counts, Yates always", {3, 1, 1, 5}, 2, 0.375, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a call that leaves it unset fails.
        bool valid = !c.valid;
        const double v = plexusAssociation(c.n, c.filter, valid);
        EXPECT_EQ(valid, c.valid) << c.name;
        // A count of zero for both present marks the case where only the sign is checked, not the
        // value.
        if (c.n.a > 0) {
            EXPECT_NEAR(v, c.value, 1e-12) << c.name;
        } else {
            EXPECT_LT(v, 0.0) << c.name;
        }
    }
}

TEST(PlexusAssociation, BitSetCountsAgreeWithRowByRowCounts) {
    std::mt19937 rng(7);
    std::bernoulli_distribution present(0.4);
    const std::size_t rows = 131, cols = 9; // rows across three words, the last one partial
    std::vector<float> m(rows * cols);
    // Negative zero must count as absent too, which a test on the raw bits would get wrong.
    for (float& v : m)
        v = present(rng) ? 1.5f : (present(rng) ? 0.0f : -0.0f);
    const PlexusPresence p(m.data(), rows, cols);
    for (std::size_t i = 0; i < cols; ++i)
        for (std::size_t j = 0; j < cols; ++j) {
            PlexusCounts ref;
            for (std::size_t r = 0; r < rows; ++r) {
                const bool x = m[r * cols + i] > 0, y = m[r * cols + j] > 0;
                // The conditional yields the chosen counter itself, so the increment lands in
                // exactly one of the four.
                ++(x && y ? ref.a : x ? ref.b : y ? ref.c : ref.d);
            }
            const PlexusCounts got = p.counts(i, j);
            EXPECT_EQ(got.a, ref.a);
            EXPECT_EQ(got.b, ref.b);
            EXPECT_EQ(got.c, ref.c);
            EXPECT_EQ(got.d, ref.d);
        }
}

TEST(PlexusAssociation, ClassesOfPairs) {
    // 20 rows: species 0 and 1 together in rows 0-9 (perfect), species 2 in
    // the other rows (perfect negative with both).
    const std::size_t rows = 20, cols = 3;
    std::vector<float> m(rows * cols, 0.0f);
    for (std::size_t r = 0; r < rows; ++r) {
        m[r * cols + 0] = r < 10 ? 1.0f : 0.0f;
        m[r * cols + 1] = r < 10 ? 2.0f : 0.0f;
        m[r * cols + 2] = r < 10 ? 0.0f : 3.0f;
    }
    const PlexusPresence p(m.data(), rows, cols);
    // The result is a 3 x 3 table by rows, filled only above the diagonal: index 1 is pair (0, 1),
    // whose +1 exceeds 0.5 and gives 2. The mirrored pair at index 3, the diagonal and the
    // negative pairs stay 0.
    const auto classes = plexusClasses(p, 0, 0.3, 0.5);
    EXPECT_EQ(classes, (std::vector<std::uint8_t>{0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(plexusClasses(p, 0, 0.3, 1.0)[1], 1); // +1 is not above a strong threshold of 1
}
