// The fitted surface of the contour and hill-top overlays: grid nodes
// checked against values worked by hand from the kernel formula, the fit at
// the points against a plain leave-one-out Nadaraya-Watson loop written
// here, and the cases that must end with a message.
#include "graphs/ordination/core/ContourSurface.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace graphs;

namespace {

// Four points on the corners of the unit square with the values 0, 2, 4, 6.
SurfaceData square() {
    SurfaceData d;
    d.x = {0, 1, 0, 1};
    d.y = {0, 0, 1, 1};
    d.z = {0, 2, 4, 6};
    return d;
}

// R2, xR2 and mean weight sum of a plain double-precision Nadaraya-Watson
// fit at the points, a point counting where its weight sum (without itself
// for the leave-one-out value) exceeds minN.
struct ReferenceFit {
    double r2, xr2, neighbourhood;
};

ReferenceFit referenceFit(const SurfaceData& d, double flex, double minN) {
    auto range = [](const std::vector<float>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return static_cast<double>(*hi - *lo);
    };
    const double sx = 0.75 * range(d.x) * (1 - (2 * flex - 1) / 20.0);
    const double sy = 0.75 * range(d.y) * (1 - (2 * flex - 1) / 20.0);
    const std::size_t n = d.size();
    std::vector<double> fit(n, NAN), loo(n, NAN);
    double neighbourhood = 0;
    int fitted = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double w = 0, wz = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double k =
                std::exp(-std::pow((d.x[j] - d.x[i]) / sx, 2) / 2 - std::pow((d.y[j] - d.y[i]) / sy, 2) / 2);
            w += k;
            wz += k * d.z[j];
        }
        if (w > minN) {
            fit[i] = wz / w;
            neighbourhood += w;
            ++fitted;
        }
        if (w - 1 > minN)
            loo[i] = (wz - d.z[i]) / (w - 1);
    }
    auto r2 = [&](const std::vector<double>& v) {
        double mean = 0, ssTot = 0, ssRes = 0;
        int count = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (!std::isnan(v[i]))
                mean += d.z[i], ++count;
        mean /= count;
        for (std::size_t i = 0; i < n; ++i)
            if (!std::isnan(v[i])) {
                ssTot += (d.z[i] - mean) * (d.z[i] - mean);
                ssRes += (v[i] - d.z[i]) * (v[i] - d.z[i]);
            }
        return 1 - ssRes / ssTot;
    };
    return {r2(fit), r2(loo), neighbourhood / fitted};
}

} // namespace

// Flexibility 0.5 on a range of 1: width 0.75. At node (0, 0) the weights
// are 1, e, e and e^2 with e = exp(-(1/0.75)^2 / 2) = 0.4111122; the weight
// sum is 1.9912379 and the mean (2e + 4e + 6e^2) / W = 1.7480350. With two
// weighted standard deviations added the node is 5.8121282.
TEST(ContourSurface, GridNodesAreTheKernelMeanWorkedByHand) {
    struct Case {
        int a, b;
        float sd;
        double expected;
    };
    const Case cases[] = {
        {0, 0, 0, 1.7480350},   {99, 99, 0, 4.2519650}, {0, 99, 0, 3.4173217},
        {33, 66, 0, 3.1470737}, {0, 0, 2, 5.8121282},   {33, 66, 2, 7.5705776},
    };
    for (const Case& c : cases) {
        ContourGrid g;
        std::string message;
        ASSERT_TRUE(calcContourGrid(square(), 0.5f, 0.0f, c.sd, g, message)) << message;
        EXPECT_NEAR_REL(g.at(c.a, c.b), c.expected, 2e-6) << c.a << "," << c.b << " sd " << c.sd;
        EXPECT_EQ(g.validCount, 10000);
        EXPECT_EQ(g.variableMinimum, 0.0f);
        EXPECT_EQ(g.variableMaximum, 6.0f);
    }
}

// At flexibility 10 the width is 0.0375: only the nodes on a point keep a
// weight sum near 1, the next node already falls to 0.964. With a minimum
// of 0.99 four corner points give four valid nodes; three give three and
// the grid is refused with the message.
TEST(ContourSurface, AGridNeedsFourValidNodes) {
    ContourGrid g;
    std::string message;
    ASSERT_TRUE(calcContourGrid(square(), 10.0f, 0.99f, 0.0f, g, message)) << message;
    EXPECT_EQ(g.validCount, 4);
    EXPECT_FLOAT_EQ(g.minimum, 0.0f);
    EXPECT_FLOAT_EQ(g.maximum, 6.0f);

    SurfaceData three;
    three.x = {0, 1, 0};
    three.y = {0, 0, 1};
    three.z = {0, 2, 4};
    EXPECT_FALSE(calcContourGrid(three, 10.0f, 0.99f, 0.0f, g, message));
    EXPECT_EQ(message, "Data too sparse to contour at Flexibility = 10.0\rand Minimum N to Plot = 0.99");
    EXPECT_TRUE(g.nodes.empty());
}

// The fit at every point and its leave-one-out value against a direct
// loop; R2 and xR2 from those values by 1 - SSres / SStot.
TEST(ContourSurface, SpecifiedFitMatchesALeaveOneOutReference) {
    SurfaceData d;
    for (int i = 0; i < 30; ++i) {
        const double t = i * 0.7;
        d.x.push_back(static_cast<float>(std::cos(t) * (1 + i % 5)));
        d.y.push_back(static_cast<float>(std::sin(1.3 * t) * (2 + i % 3)));
        d.z.push_back(static_cast<float>(d.x.back() * 0.8 + d.y.back() * d.y.back() * 0.3 + (i % 4)));
    }
    const float flex = 4.0f, minN = 1.5f;
    const ContourFit f = fitContourSurface(d, false, flex, minN, d.size());
    ASSERT_TRUE(f.ok) << f.message;

    auto range = [](const std::vector<float>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return *hi - *lo;
    };
    const double sx = 0.75 * range(d.x) * (1 - (2 * flex - 1) / 20.0);
    const double sy = 0.75 * range(d.y) * (1 - (2 * flex - 1) / 20.0);
    const std::size_t n = d.size();
    double mean = 0;
    for (float z : d.z)
        mean += z;
    mean /= static_cast<double>(n);
    double ssTot = 0, ssFit = 0, ssLoo = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double w = 0, wz = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double k = std::exp(-std::pow((d.x[j] - d.x[i]) / sx, 2) / 2) *
                             std::exp(-std::pow((d.y[j] - d.y[i]) / sy, 2) / 2);
            w += k;
            wz += k * d.z[j];
        }
        ASSERT_GT(w - 1, minN) << "every point keeps both values in this data";
        const double fit = wz / w, loo = (wz - d.z[i]) / (w - 1);
        EXPECT_NEAR(f.fitted[i], fit, 2e-5 * (1 + std::fabs(fit))) << i;
        EXPECT_NEAR(f.leaveOneOut[i], loo, 2e-5 * (1 + std::fabs(loo))) << i;
        ssTot += (d.z[i] - mean) * (d.z[i] - mean);
        ssFit += (fit - d.z[i]) * (fit - d.z[i]);
        ssLoo += (loo - d.z[i]) * (loo - d.z[i]);
    }
    EXPECT_NEAR(f.r2, 1 - ssFit / ssTot, 1e-5);
    EXPECT_NEAR(f.xr2, 1 - ssLoo / ssTot, 1e-5);
    EXPECT_LT(f.xr2, f.r2);
}

// The cases the fit and the grid must end with a message, never a fault.
TEST(ContourSurface, UnfittableCasesEndWithTheirMessage) {
    ContourGrid g;
    std::string message;

    SurfaceData constant = square();
    constant.z = {3, 3, 3, 3};
    ContourFit f = fitContourSurface(constant, false, 5.0f, 0.0f, 4);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.message, "Response variable has zero variance; attempt to divide by zero.");

    // Every weight sum is at most 1 + 3 x 0.97...: none exceeds 10.
    f = fitContourSurface(square(), false, 5.0f, 10.0f, 4);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.message, "Sample size = 0 in Correlation function.");

    f = fitContourSurface(square(), true, 0.0f, 10.0f, 4);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.message, "No acceptable flexibility found; we recommend trying a lower minimum N to plot.");
    EXPECT_EQ(f.flexibility, 10.0f);
    EXPECT_EQ(f.table.size(), 20u);

    // All points on one vertical line: the horizontal kernel width is 0.
    SurfaceData line = square();
    line.x = {2, 2, 2, 2};
    f = fitContourSurface(line, true, 0.0f, 0.0f, 4);
    EXPECT_FALSE(f.ok);
    EXPECT_NE(f.message.find("kernel width is 0"), std::string::npos);
    EXPECT_FALSE(calcContourGrid(line, 5.0f, 0.0f, 0.0f, g, message));
    EXPECT_NE(message.find("kernel width is 0"), std::string::npos);

    EXPECT_FALSE(calcContourGrid(square(), 0.0f, 0.0f, 0.0f, g, message));
    EXPECT_EQ(message, "Flexibility is zero.");

    // A variable from a matrix with another row count.
    EXPECT_EQ(surfaceDataProblem(square(), 5),
              "The variable's matrix has 5 rows, but the graph has 4 points.");
    EXPECT_TRUE(surfaceDataProblem(square(), 4).empty());

    // A cancel from the progress.
    EXPECT_FALSE(calcContourGrid(square(), 5.0f, 0.0f, 0.0f, g, message, [](int) { return false; }));
    EXPECT_EQ(message, "User aborted");
}

// The search keeps the first best xR2 among flexibilities whose
// neighbourhood is large enough, and the final fit reports that row.
TEST(ContourSurface, SearchPicksTheBestAcceptableFlexibility) {
    SurfaceData d;
    for (int i = 0; i < 40; ++i) {
        d.x.push_back(static_cast<float>(i % 8));
        d.y.push_back(static_cast<float>(i / 8));
        d.z.push_back(static_cast<float>((i % 8) * (i % 8) + 2 * (i / 8)));
    }
    const ContourFit f = fitContourSurface(d, true, 0.0f, 2.0f, d.size());
    ASSERT_TRUE(f.ok) << f.message;
    ASSERT_EQ(f.table.size(), 20u);
    const double needed = std::min(2 * std::sqrt(40.0), 20.0);
    float best = kContourMissing;
    float bestFlex = 0;
    for (std::size_t k = 0; k < 20; ++k) {
        const FlexibilityRow& r = f.table[k];
        EXPECT_FLOAT_EQ(r.flexibility, 0.5f * static_cast<float>(k + 1));
        if (!contourMissing(r.xr2) && r.meanNeighbourhood >= needed && r.xr2 > best)
            best = r.xr2, bestFlex = r.flexibility;
    }
    EXPECT_EQ(f.optimumFlexibility, bestFlex);
    EXPECT_EQ(f.flexibility, bestFlex);
    EXPECT_EQ(f.xr2, best);
}

TEST(ContourSurface, OneDecimalFormatDropsTheLeadingZero) {
    EXPECT_EQ(formatOneDecimal(8.2), "8.2");
    EXPECT_EQ(formatOneDecimal(0.5), ".5");
    EXPECT_EQ(formatOneDecimal(10), "10.0");
}

// The search shares one sweep over the point pairs among its 20
// flexibilities; every row must still be the plain fit at its flexibility,
// and the final values those of a single fit at the optimum.
TEST(ContourSurface, SearchRowsMatchPlainFitsAtEachFlexibility) {
    SurfaceData d;
    for (int i = 0; i < 256; ++i) {
        const float x = static_cast<float>(i % 16) + 0.3f * static_cast<float>(std::sin(i * 1.7));
        const float y = static_cast<float>(i / 16) + 0.3f * static_cast<float>(std::cos(i * 2.3));
        d.x.push_back(x);
        d.y.push_back(y);
        d.z.push_back(std::sin(x * 0.4f) * 5 + y * 0.5f + static_cast<float>(i % 3));
    }
    const float minN = 0.3f;
    const ContourFit f = fitContourSurface(d, true, 0.0f, minN, d.size());
    ASSERT_TRUE(f.ok) << f.message;
    ASSERT_EQ(f.table.size(), 20u);
    for (std::size_t k = 0; k < 20; ++k) {
        const FlexibilityRow& row = f.table[k];
        const ReferenceFit ref = referenceFit(d, row.flexibility, minN);
        EXPECT_NEAR(row.r2, ref.r2, 1e-5) << row.flexibility;
        EXPECT_NEAR(row.xr2, ref.xr2, 1e-5) << row.flexibility;
        EXPECT_NEAR(row.meanNeighbourhood, ref.neighbourhood, 1e-5 * ref.neighbourhood) << row.flexibility;
    }
    const ContourFit single = fitContourSurface(d, false, f.optimumFlexibility, minN, d.size());
    ASSERT_TRUE(single.ok) << single.message;
    ASSERT_EQ(single.fitted.size(), f.fitted.size());
    for (std::size_t i = 0; i < f.fitted.size(); ++i) {
        EXPECT_NEAR(f.fitted[i], single.fitted[i], 1e-5f * (1 + std::fabs(single.fitted[i]))) << i;
        EXPECT_NEAR(f.leaveOneOut[i], single.leaveOneOut[i], 1e-5f * (1 + std::fabs(single.leaveOneOut[i])))
            << i;
    }
    EXPECT_NEAR(f.r2, single.r2, 1e-5);
    EXPECT_NEAR(f.xr2, single.xr2, 1e-5);
}
