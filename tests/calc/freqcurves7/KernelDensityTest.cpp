// Kernel estimates and widths against hand-worked values, and the windowed
// estimate against the plain sum over every value.
#include "freqcurves7/KernelDensity.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace freqcurves;

TEST(FreqNormDens, MatchesTheStandardNormalDensity) {
    struct Case {
        float x, m, s;
        double expected;
    };
    // phi(0) = 1/sqrt(2 pi), phi(1) = e^-0.5/sqrt(2 pi); a width of 2 halves it.
    const Case cases[] = {{0, 0, 1, 0.3989423},
                          {1, 0, 1, 0.2419707},
                          {-1, 0, 1, 0.2419707},
                          {3, 1, 2, 0.1209854},
                          {0.5f, 0, 0.5f, 0.4839414}};
    for (const Case& c : cases)
        EXPECT_NEAR_REL(NORMDENS(c.x, c.m, c.s), c.expected, 2e-6) << c.x << " " << c.m << " " << c.s;
    EXPECT_EQ(NORMDENS(5, 1, 0), 0.0f); // no spread: 0, not a division by zero
}

TEST(FreqGetWeight, AveragesTheKernelsAndKeepsTheFloor) {
    const float values[] = {0.0f, 1.0f};
    float result = 0;
    std::int32_t status = 7;
    // (phi(0) + phi(1)) / 2
    GETWEIGHT(2, 0.0f, values, 1.0f, result, MissingValue, KernelFloor, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR_REL(result, 0.3204565, 2e-6);
    // Far from every value each term is the floor.
    GETWEIGHT(2, 500.0f, values, 1.0f, result, MissingValue, KernelFloor, status);
    EXPECT_NEAR_REL(result, 1e-18, 1e-6);
    for (const float h : {0.0f, -1.0f}) {
        GETWEIGHT(2, 0.0f, values, h, result, MissingValue, KernelFloor, status);
        EXPECT_EQ(result, MissingValue);
        EXPECT_EQ(status, 0);
    }
}

TEST(FreqKernelDensity, WindowedSumEqualsThePlainSum) {
    std::mt19937 gen(11);
    std::lognormal_distribution<float> d(1.0f, 1.2f);
    std::vector<float> v(3000);
    for (float& x : v)
        x = d(gen);
    for (int i = 0; i < 40; ++i)
        v[static_cast<std::size_t>(i)] = 2.5f; // ties
    std::sort(v.begin(), v.end());
    const KernelDensity kd(v.data(), static_cast<std::int32_t>(v.size()));
    const float widths[] = {1e-3f, 0.05f, 0.7f, 6.0f, 400.0f, 1e20f};
    const float points[] = {-50.0f, 0.0f, 0.3f, 2.5f, 7.0f, 40.0f, 1e4f};
    for (const float h : widths)
        for (const float x : points) {
            float plain = 0;
            std::int32_t status = 0;
            GETWEIGHT(static_cast<std::int32_t>(v.size()), x, v.data(), h, plain, MissingValue, KernelFloor,
                      status);
            EXPECT_NEAR_REL(kd.at(x, h), plain, 1e-6) << "h=" << h << " x=" << x;
        }
    EXPECT_EQ(kd.at(1.0f, 0.0f), MissingValue);
}

TEST(FreqKernelDensity, GridRowsOnWorkerThreadsEqualThePlainSum) {
    // Enough values for the rows to be shared among threads.
    std::mt19937 gen(5);
    std::normal_distribution<float> d(10.0f, 3.0f);
    std::vector<float> v(60000);
    for (float& x : v)
        x = d(gen);
    std::sort(v.begin(), v.end());
    const KernelDensity kd(v.data(), static_cast<std::int32_t>(v.size()));
    std::vector<float> grid;
    for (int i = 0; i <= 20; ++i)
        grid.push_back(v.front() + static_cast<float>(i) * (v.back() - v.front()) / 20.0f);
    const float widths[4] = {0.5f, 2.0f, 0.0f, 9.0f};
    std::vector<float> table(grid.size() * 6, 1.0f);
    kernelRows(kd, grid.data(), widths, 0, static_cast<std::int32_t>(grid.size()), table.data(), 6);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            float plain = 0;
            std::int32_t status = 0;
            GETWEIGHT(static_cast<std::int32_t>(v.size()), grid[i], v.data(), widths[k], plain, MissingValue,
                      KernelFloor, status);
            EXPECT_NEAR_REL(table[i * 6 + static_cast<std::size_t>(k)], plain, 1e-6) << i << " " << k;
        }
        EXPECT_EQ(table[i * 6 + 4], 1.0f); // other columns untouched
    }
}

TEST(FreqWidths, NormalOptimalWidthIsSilvermansRule) {
    // s (4/(3n))^(1/5): 2 (4/300)^0.2 = 0.8433692, 1.06 s n^-1/5 to 0.1 %.
    EXPECT_NEAR_REL(normalOptimalWidth(2.0f, 100), 0.8433692, 2e-6);
    for (const std::int32_t n : {2, 30, 1000, 2000000}) {
        const double textbook = 1.06 * 3.0 * std::pow(static_cast<double>(n), -0.2);
        EXPECT_NEAR_REL(normalOptimalWidth(3.0f, n), textbook, 1e-3) << n;
    }
}

TEST(FreqCrossValidation, ScoreOfTwoPointsByHand) {
    // U = 1/(sqrt2 sqrt(2 pi)) = 0.2820948; S = 2 phi(1) = 0.4839414; (k-1)^2 = 1.
    const float v[] = {0.0f, 1.0f};
    const CrossValidation cv(v, 2);
    EXPECT_NEAR(cv.score(1.0f), 0.2820948 - 0.4839414, 2e-6);
    // Three points 0, 1, 3 at h = 2: U = 1/(2 sqrt2 sqrt(2 pi)) = 0.1410474;
    // S = 2 (phi(0.5) + phi(1.5) + phi(1)) / 2 = 0.3520653 + 0.1295176 +
    // 0.2419707 = 0.7235536; score = U - S / 4.
    const float w[] = {0.0f, 1.0f, 3.0f};
    const CrossValidation cv3(w, 3);
    EXPECT_NEAR(cv3.score(2.0f), 0.1410474 - 0.7235536 / 4.0, 2e-6);
}

} // namespace
