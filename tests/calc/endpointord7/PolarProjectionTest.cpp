#include "endpointord7/PolarProjection.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace endpointord;

std::vector<float> fullMatrix(int n, const std::vector<std::vector<double>>& lower) {
    std::vector<float> d(static_cast<std::size_t>(n * n), 0.0f);
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            d[i + j * n] = static_cast<float>(lower[i][j]);
            d[j + i * n] = static_cast<float>(lower[i][j]);
        }
    return d;
}

// Five points in the plane, (0,0) (4,0) (1,2) (3,1) (2,3), Euclidean
// distances. With the first two as endpoints the axis is the x axis: the
// scores are the x coordinates and the residual distances |dy|. Worked by
// hand: sum over pairs of dx^2 = 5*30 - 10^2 = 50, of dy^2 = 5*14 - 6^2 = 34.
TEST(PolarProjection, FiveRowHandCase) {
    const double xs[5] = {0, 4, 1, 3, 2}, ys[5] = {0, 0, 2, 1, 3};
    std::vector<std::vector<double>> lower(5, std::vector<double>(5));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < i; ++j)
            lower[i][j] = std::hypot(xs[i] - xs[j], ys[i] - ys[j]);
    std::vector<float> d = fullMatrix(5, lower);
    EXPECT_NEAR_REL(sumOfSquaredDistances(d.data(), 5), 84.0, 1e-6);

    std::vector<float> x;
    projectOnAxis(d.data(), 5, 0, 1, false, x); // x = (L^2 + a^2 - b^2) / 2L
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(x[i], xs[i], 1e-5) << i;

    const float rss = residualDistances(d.data(), 5, x, true); // sqrt(d^2 - dx^2)
    EXPECT_NEAR_REL(rss, 34.0, 1e-5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            EXPECT_NEAR(d[i + j * 5], std::fabs(ys[i] - ys[j]), 2e-3) << i << "," << j;
            EXPECT_EQ(d[i + j * 5], d[j + i * 5]);
        }
}

// Three rows, d(1,2) = 4, d(1,3) = 3, d(2,3) = 2, endpoints rows 1 and 2.
TEST(PolarProjection, CityBlockAndEuclideanGeometries) {
    const std::vector<std::vector<double>> lower = {{}, {4}, {3, 2}};
    std::vector<float> d = fullMatrix(3, lower), x;

    projectOnAxis(d.data(), 3, 0, 1, true, x); // (a + L - b) / 2
    EXPECT_FLOAT_EQ(x[0], 0.0f);
    EXPECT_FLOAT_EQ(x[1], 4.0f);
    EXPECT_FLOAT_EQ(x[2], 2.5f);
    std::vector<float> r = d;
    const float rssCity = residualDistances(r.data(), 3, x, false); // |d - |dx||
    EXPECT_FLOAT_EQ(r[1 + 0 * 3], 0.0f);
    EXPECT_FLOAT_EQ(r[2 + 0 * 3], 0.5f);
    EXPECT_FLOAT_EQ(r[2 + 1 * 3], 0.5f);
    EXPECT_FLOAT_EQ(rssCity, 0.5f);

    projectOnAxis(d.data(), 3, 0, 1, false, x); // (9 + 16 - 4) / 8
    EXPECT_FLOAT_EQ(x[2], 2.625f);
    r = d;
    const float rssEuclid = residualDistances(r.data(), 3, x, true);
    EXPECT_NEAR_REL(r[2 + 0 * 3], std::sqrt(9.0 - 2.625 * 2.625), 1e-6);
    EXPECT_NEAR_REL(r[2 + 1 * 3], std::sqrt(4.0 - 1.375 * 1.375), 1e-6);
    EXPECT_NEAR_REL(rssEuclid, 2 * 2.109375, 1e-6);
}

// A triangle that breaks the triangle inequality: the projected separation
// (2) exceeds the distance (1), and the residual is 0, not an error.
TEST(PolarProjection, SeparationBeyondTheDistanceLeavesZero) {
    const std::vector<std::vector<double>> lower = {{}, {4}, {1, 1}};
    std::vector<float> d = fullMatrix(3, lower), x;
    projectOnAxis(d.data(), 3, 0, 1, false, x);
    EXPECT_FLOAT_EQ(x[2], 2.0f);
    residualDistances(d.data(), 3, x, true);
    EXPECT_EQ(d[2 + 0 * 3], 0.0f);
    EXPECT_EQ(d[2 + 1 * 3], 0.0f);
    EXPECT_FALSE(std::isnan(d[2]));
}

} // namespace
