// Packing and discrepancy against hand-worked matrices, and the null
// matrices' margins.
#include "packtest7/MatrixPacking.h"

#include "calc/Random.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using packtest::Packing;
using Rows = std::vector<std::vector<float>>;

std::vector<float> columnMajor(const Rows& x) {
    std::vector<float> v;
    for (std::size_t j = 0; j < x.front().size(); ++j)
        for (const auto& row : x)
            v.push_back(row[j]);
    return v;
}

TEST(MatrixPacking, ThreeByThreeExample) {
    // Rows (1,1,0), (1,0,1), (1,0,0): keys 3.5, 1.25, 1.5, columns pack as 1 3 2;
    // the first packed row of total 2 reads (1,0,1) or the other (1,1,0)
    // misses its second cell: d = 1.
    const std::vector<float> x = columnMajor({{1, 1, 0}, {1, 0, 1}, {1, 0, 0}});
    Packing w(3, 3);
    std::vector<float> packed(9);
    ASSERT_EQ(packtest::PACKDISCREP(x.data(), packed.data(), w), 0);
    EXPECT_EQ(w.discrepancy, 1.0f);
    EXPECT_EQ(w.columnOrder, (std::vector<std::int32_t>{0, 2, 1}));
    EXPECT_FLOAT_EQ(w.columnKeys[0], 3.5f);
    EXPECT_FLOAT_EQ(w.columnKeys[1], 1.25f);
    EXPECT_FLOAT_EQ(w.columnKeys[2], 1.5f);
    EXPECT_EQ(w.rowOrder[2], 2); // the poorest row last
    EXPECT_EQ(w.packedRowTotals, (std::vector<std::int32_t>{2, 2, 1}));
    EXPECT_EQ(w.packedColumnTotals, (std::vector<std::int32_t>{3, 1, 1}));
    // The packed matrix holds the input cells in packed order.
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(packed[static_cast<std::size_t>(k + 3 * m)],
                      x[static_cast<std::size_t>(w.rowOrder[static_cast<std::size_t>(k)] +
                                                 3 * w.columnOrder[static_cast<std::size_t>(m)])]);
}

TEST(MatrixPacking, DiscrepancyOfHandWorkedMatrices) {
    struct Case {
        const char* what;
        Rows x;
        float d;
    };
    const Case cases[] = {
        {"perfectly nested, rows and columns shuffled",
         {{0, 1, 0, 1}, {1, 1, 1, 1}, {0, 1, 0, 0}, {0, 1, 1, 1}},
         0},
        {"full", {{2, 1}, {5, 3}}, 0},
        // Column totals 2, 2, 1, 1; keys split the ties by mean presence row:
        // A 2 + 1.5/5, B 2 + 3.5/5, C 1 + 1/5, D 1 + 4/5: order B A D C.
        // Rows by total: R1 (A,C) 2, R4 (B,D) 2, R2 (A) 1, R3 (B) 1 (ties
        // keep the heapsort's order, which cannot change d here):
        // R1 over B A: one absence; R4 over B A: one absence; R2 over B: one;
        // R3 over B: none.
        {"gaps", {{1, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 1}}, 3},
        // Negative and zero cells are absences.
        {"absences below zero", {{3, -1, 1}, {2, 1, 0}, {1, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        const auto n = static_cast<std::int32_t>(c.x.size()),
                   p = static_cast<std::int32_t>(c.x.front().size());
        const std::vector<float> x = columnMajor(c.x);
        Packing w(n, p);
        ASSERT_EQ(packtest::PACKDISCREP(x.data(), nullptr, w), 0) << c.what;
        EXPECT_EQ(w.discrepancy, c.d) << c.what;
    }
}

TEST(MatrixPacking, DiscrepancyCountsTheDefinitionOnRandomMatrices) {
    // d straight from its definition, row by row through the packing the
    // routine reports: the absences among each packed row's first t cells.
    std::uint32_t state = 99;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % 1000u;
    };
    for (const auto& [n, p, density] :
         {std::tuple{40, 25, 300u}, std::tuple{7, 90, 550u}, std::tuple{200, 3, 800u}}) {
        Rows r(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(p)));
        for (auto& row : r)
            for (float& v : row)
                v = next() < density ? 1.0f + static_cast<float>(next() % 5) : 0.0f;
        const std::vector<float> x = columnMajor(r);
        Packing w(n, p);
        ASSERT_EQ(packtest::PACKDISCREP(x.data(), nullptr, w), 0);
        long d = 0;
        for (int k = 0; k < n; ++k) {
            const int i = w.rowOrder[static_cast<std::size_t>(k)];
            for (int m = 0; m < w.packedRowTotals[static_cast<std::size_t>(k)]; ++m)
                d += !(r[static_cast<std::size_t>(i)]
                        [static_cast<std::size_t>(w.columnOrder[static_cast<std::size_t>(m)])] > 0.0f);
        }
        EXPECT_EQ(w.discrepancy, static_cast<float>(d)) << n << " x " << p;
    }
}

TEST(MatrixPacking, TooFewNonEmptyRowsOrColumns) {
    const Rows cases[] = {
        {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, // one row
        {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, // one column
        {{0, 0}, {0, 0}},                  // empty
    };
    for (const Rows& r : cases) {
        const std::vector<float> x = columnMajor(r);
        Packing w(static_cast<std::int32_t>(r.size()), static_cast<std::int32_t>(r.front().size()));
        EXPECT_EQ(packtest::PACKDISCREP(x.data(), nullptr, w), 5);
    }
}

TEST(NullMatrix, FullAndEmptyColumnsWhateverTheDraws) {
    calc::RANDSTATE.initialised = false;
    std::int32_t seed = -123, s1 = 0, s2 = 0, s3 = 0;
    calc::UNIFRAND(seed, s1, s2, s3);
    const std::int32_t n = 50, p = 3;
    const std::int32_t totals[p] = {n, 0, 25};
    std::vector<float> x(static_cast<std::size_t>(n * p), 7.0f);
    double presentThird = 0;
    for (int draw = 0; draw < 200; ++draw) {
        packtest::NULLMATRIX(x.data(), n, p, totals, seed, s1, s2, s3);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(x[static_cast<std::size_t>(i)], 1.0f);
            ASSERT_EQ(x[static_cast<std::size_t>(n + i)], 0.0f);
            const float v = x[static_cast<std::size_t>(2 * n + i)];
            ASSERT_TRUE(v == 0.0f || v == 1.0f);
            presentThird += v;
        }
    }
    // Each cell of the third column is present with probability 1/2:
    // 10,000 cells, standard deviation 50.
    EXPECT_NEAR(presentThird, 5000.0, 250.0);
}

} // namespace
