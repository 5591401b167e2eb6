// The Lanczos search for the smallest eigenpair on the centred vectors,
// against a matrix built from a spectrum chosen by hand and against the
// dense eigenanalysis of a larger double-centred matrix, whose ones
// direction is first lifted above the rest.
#include "calc/EigenSym.h"
#include "calc/PartialEigen.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Matrix = std::vector<double>; // column by column

std::function<void(const double*, double*)> productOf(const Matrix& a, int n) {
    return [&a, n](const double* x, double* y) {
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int i = 0; i < n; ++i)
                s += a[static_cast<std::size_t>(i + j * n)] * x[i];
            y[j] = s;
        }
    };
}

const auto never = [] { return false; };
// Runs until the residual is at rounding level.
const auto settledOnly = [](double, double residual, double largest) {
    return residual <= 1e-13 * std::max(std::fabs(largest), 1.0);
};

double cosine(const std::vector<double>& x, const std::vector<double>& y) {
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        xy += x[i] * y[i];
        xx += x[i] * x[i];
        yy += y[i] * y[i];
    }
    return xy / std::sqrt(xx * yy);
}

// B = 3 u1 u1' + 1 u2 u2' + 5 u3 u3' with the orthonormal centred
// u1 = (1, -1, 0, 0)/sqrt 2, u2 = (0, 0, 1, -1)/sqrt 2, u3 = (1, 1, -1, -1)/2:
// on the centred vectors the smallest eigenvalue is 1 (vector u2), although
// B's smallest is the 0 of the ones.
TEST(SmallestCentredEigenpair, HandBuiltSpectrumSkipsTheOnes) {
    constexpr int n = 4;
    const double r = 1.0 / std::sqrt(2.0);
    const std::vector<double> u1 = {r, -r, 0, 0}, u2 = {0, 0, r, -r}, u3 = {0.5, 0.5, -0.5, -0.5};
    Matrix b(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b[static_cast<std::size_t>(i + j * n)] =
                3 * u1[i] * u1[j] + 1 * u2[i] * u2[j] + 5 * u3[i] * u3[j];
    // Started from the ones (no centred part), from nothing, and from a
    // vector near u1.
    for (const std::vector<double>& start :
         {std::vector<double>(n, 1.0), std::vector<double>{}, std::vector<double>{0.7, -0.7, 0.1, 0.0}}) {
        std::vector<double> y = start;
        calc::CentredEigenpair pair;
        ASSERT_EQ(calc::smallestCentredEigenpair(productOf(b, n), n, y, 10, 100, settledOnly, never, pair),
                  calc::SmallestEigenStatus::Settled);
        EXPECT_NEAR(pair.value, 1.0, 1e-12);
        EXPECT_NEAR(pair.largest, 5.0, 1e-12);
        EXPECT_NEAR(std::fabs(cosine(y, u2)), 1.0, 1e-12);
    }
}

// Gower's centred matrix of -1/2 d^2 for non-Euclidean distances of 60
// points (|x_i - x_j| raised to 1.5 over three coordinates); its smallest
// eigenvalue on the centred vectors is negative. Reference: the dense
// analysis of B + 1000 J/n, which moves the ones direction to 1000 and
// leaves the others.
TEST(SmallestCentredEigenpair, MatchesTheDenseAnalysisOfADoubleCentredMatrix) {
    constexpr int n = 60;
    std::vector<double> x(3 * n);
    std::uint32_t state = 12345u;
    for (double& v : x) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<double>(state >> 8) / 16777216.0;
    }
    Matrix e(n * n, 0.0), b(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += std::pow(std::fabs(x[static_cast<std::size_t>(i * 3 + k)] -
                                        x[static_cast<std::size_t>(j * 3 + k)]),
                              1.5);
            e[static_cast<std::size_t>(i + j * n)] = -0.5 * s * s;
        }
    std::vector<double> row(n, 0.0);
    double grand = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            row[i] += e[static_cast<std::size_t>(i + j * n)] / n;
        grand += row[i] / n;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b[static_cast<std::size_t>(i + j * n)] =
                e[static_cast<std::size_t>(i + j * n)] - row[i] - row[j] + grand;
    Matrix lifted = b;
    for (double& v : lifted)
        v += 1000.0 / n;
    std::vector<double> values(n);
    std::int32_t status = 0, failed = 0;
    calc::EIGENSYMDOUBLEUNREPORTED(n, status, failed, lifted.data(), values.data(),
                                   calc::EigenMode::ValuesAndVectors);
    ASSERT_EQ(status, 0);
    // Descending: the smallest last, its vector in the first column.
    const double smallest = values[n - 1];
    ASSERT_LT(smallest, -1e-3);
    const std::vector<double> reference(lifted.begin(), lifted.begin() + n);

    std::vector<double> y;
    calc::CentredEigenpair pair;
    ASSERT_EQ(calc::smallestCentredEigenpair(productOf(b, n), n, y, 40, 400, settledOnly, never, pair),
              calc::SmallestEigenStatus::Settled);
    EXPECT_NEAR_REL(pair.value, smallest, 1e-10);
    EXPECT_NEAR(std::fabs(cosine(y, reference)), 1.0, 1e-8);
    double sum = 0.0;
    for (double v : y)
        sum += v;
    EXPECT_NEAR(sum, 0.0, 1e-12);

    // From its own vector it settles at once; a small basis restarts and
    // still gets there; a stop is taken before the next product.
    const int steps = pair.steps;
    ASSERT_EQ(calc::smallestCentredEigenpair(productOf(b, n), n, y, 40, 400, settledOnly, never, pair),
              calc::SmallestEigenStatus::Settled);
    EXPECT_LT(pair.steps, steps);
    EXPECT_NEAR_REL(pair.value, smallest, 1e-10);
    y.clear();
    ASSERT_EQ(calc::smallestCentredEigenpair(productOf(b, n), n, y, 8, 2000, settledOnly, never, pair),
              calc::SmallestEigenStatus::Settled);
    EXPECT_NEAR_REL(pair.value, smallest, 1e-10);
    int calls = 0;
    y.clear();
    EXPECT_EQ(calc::smallestCentredEigenpair(
                  productOf(b, n), n, y, 40, 400, settledOnly, [&calls] { return ++calls == 5; }, pair),
              calc::SmallestEigenStatus::Cancelled);
    EXPECT_EQ(calls, 5);
    // Too few steps in all: unsettled, with the best vector so far.
    y.clear();
    EXPECT_EQ(calc::smallestCentredEigenpair(productOf(b, n), n, y, 40, 3, settledOnly, never, pair),
              calc::SmallestEigenStatus::Unsettled);
    EXPECT_EQ(y.size(), static_cast<std::size_t>(n));
    EXPECT_GE(pair.value, smallest);
}

} // namespace
