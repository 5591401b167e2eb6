// The contour surface, its flexibility search and the overlay strips'
// envelope curves on vegan's dune meadows, against figures worked out in R
// from the same definitions (Gaussian kernel of the flexibility's width,
// weighted mean, weighted standard deviation): A1 over an NMS of dune
// (Sorensen, three axes; axes 1 and 2) and A1, Moisture and Manure along
// axis 1 of the CCA of dune on those three. The scores in the fixture are
// R's (metaMDS, set.seed(1); cca linear combinations, scaling 1).
//
// The surface the contours draw is the local mean plus the dialog's
// "Standard deviation" factor of local standard deviations; at a factor of
// 0 it is the Gaussian-weighted mean, which stays inside the data's range.
#include "graphs/common/core/KernelSmoother.h"
#include "graphs/ordination/core/ContourSurface.h"

#include "BuildPaths.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace graphs;

namespace {

struct DuneScores {
    std::vector<float> nms1, nms2, cca1, a1, moisture, manure;
};

DuneScores readScores() {
    DuneScores d;
    std::ifstream in(std::string(DUNE_SCORES_CSV));
    std::string line;
    std::getline(in, line); // plot,nms1,nms2,cca1,A1,Moisture,Manure
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string cell;
        std::vector<float> v;
        while (std::getline(cells, cell, ','))
            v.push_back(std::stof(cell));
        if (v.size() != 7)
            continue;
        d.nms1.push_back(v[1]);
        d.nms2.push_back(v[2]);
        d.cca1.push_back(v[3]);
        d.a1.push_back(v[4]);
        d.moisture.push_back(v[5]);
        d.manure.push_back(v[6]);
    }
    return d;
}

SurfaceData a1OverNms(const DuneScores& d) {
    SurfaceData s;
    s.x = d.nms1;
    s.y = d.nms2;
    s.z = d.a1;
    return s;
}

const float kAutoMinimumN = static_cast<float>(0.5 * std::sqrt(20.0));

} // namespace

// The dialog's table around the optimum, against R: at 5.0 the fit the
// issue's title showed (xR2 .128, R2 .338); 5.5 and 6.0 fit better across
// validation but their mean neighbourhood falls below 2 sqrt(20) = 8.94
// points, the least a fit must stand on; at 6.5 10 % of the points have
// no leave-one-out value and xR2 is not given. The optimum is the best xR2
// of the rows that stand on enough points.
TEST(DuneSurfaces, FlexibilitySearchOnA1MatchesRAndTakesTheBestAcceptableRow) {
    const DuneScores d = readScores();
    ASSERT_EQ(d.a1.size(), 20u);
    const ContourFit f = fitContourSurface(a1OverNms(d), true, 0, kAutoMinimumN, 20);
    ASSERT_TRUE(f.ok) << f.message;
    ASSERT_EQ(f.table.size(), 20u);
    struct Row {
        std::size_t k;
        double xr2, r2, missing, neighbourhood;
    } rows[] = {
        {9, 0.127945, 0.338049, 0, 9.40316},
        {10, 0.141160, 0.371276, 0, 8.50728},
        {11, 0.147824, 0.404021, 0, 7.56802},
        {12, NAN, 0.433697, 10, 6.60183},
    };
    for (const Row& r : rows) {
        const FlexibilityRow& t = f.table[r.k];
        SCOPED_TRACE(t.flexibility);
        EXPECT_FLOAT_EQ(t.flexibility, 0.5f * static_cast<float>(r.k + 1));
        if (std::isnan(r.xr2))
            EXPECT_TRUE(contourMissing(t.xr2));
        else
            EXPECT_NEAR(t.xr2, r.xr2, 2e-5);
        EXPECT_NEAR(t.r2, r.r2, 2e-5);
        EXPECT_NEAR(t.percentMissing, r.missing, 1e-4);
        EXPECT_NEAR(t.meanNeighbourhood, r.neighbourhood, 2e-4);
    }
    const double needed = 2 * std::sqrt(20.0);
    const FlexibilityRow* best = nullptr;
    for (const FlexibilityRow& t : f.table)
        if (!contourMissing(t.xr2) && t.meanNeighbourhood >= needed && (!best || t.xr2 > best->xr2))
            best = &t;
    ASSERT_NE(best, nullptr);
    EXPECT_FLOAT_EQ(best->flexibility, 5.0f);
    EXPECT_FLOAT_EQ(f.optimumFlexibility, best->flexibility);
    EXPECT_FLOAT_EQ(f.xr2, best->xr2);
    EXPECT_FLOAT_EQ(f.r2, best->r2);
}

// The grid at flexibility 5 against R's nodes: with a standard-deviation
// factor of 0 the Gaussian-weighted mean, 4.05 to 6.45, inside A1's 2.8 to
// 11.5; with the factory factor of 2 the mean plus two local standard
// deviations, 6.45 to 12.56, the legend the issue saw.
TEST(DuneSurfaces, ContourGridIsTheWeightedMeanPlusTheChosenStandardDeviations) {
    const DuneScores d = readScores();
    struct Case {
        float factor;
        double minimum, maximum;
    } cases[] = {{0.0f, 4.050134, 6.453365}, {2.0f, 6.452926, 12.560487}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        ContourGrid g;
        std::string message;
        ASSERT_TRUE(calcContourGrid(a1OverNms(d), 5.0f, kAutoMinimumN, c.factor, g, message)) << message;
        EXPECT_EQ(g.validCount, 10000);
        EXPECT_NEAR_REL(g.minimum, c.minimum, 1e-5);
        EXPECT_NEAR_REL(g.maximum, c.maximum, 1e-5);
        EXPECT_FLOAT_EQ(g.variableMinimum, 2.8f);
        EXPECT_FLOAT_EQ(g.variableMaximum, 11.5f);
        if (c.factor == 0.0f) {
            EXPECT_GE(g.minimum, g.variableMinimum);
            EXPECT_LE(g.maximum, g.variableMaximum);
        }
    }
}

// The envelope curves of the strips along CCA axis 1 (flexibility 8.2,
// minimum weight sqrt(20) / 2) at four of the 100 positions, against R:
// with 0 standard deviations the Gaussian-weighted mean, inside each
// variable's range; with the factory 2 the mean plus two local standard
// deviations (Manure 3.95 at the left end, as the issue read).
TEST(DuneSurfaces, EnvelopeCurvesAreTheWeightedMeanPlusTheChosenStandardDeviations) {
    const DuneScores d = readScores();
    const auto [lo, hi] = std::minmax_element(d.cca1.begin(), d.cca1.end());
    const float range = *hi - *lo;
    const float h = KernelWidth(8.2f, range);
    const double w0 = std::sqrt(20.0) / 2;
    struct Case {
        const std::vector<float>* values;
        const char* name;
        int at;
        double mean, meanPlus2Sd;
    } cases[] = {
        {&d.manure, "Manure", 0, 1.09868, 3.95033},
        {&d.manure, "Manure", 30, 1.55998, 4.28664},
        {&d.manure, "Manure", 60, 1.89736, 4.91548},
        {&d.manure, "Manure", 99, 1.98067, 4.69471},
        {&d.moisture, "Moisture", 0, 4.97183, 5.30427},
        {&d.moisture, "Moisture", 99, 1.23525, 2.11222},
        {&d.a1, "A1", 0, 8.03350, 13.73747},
        {&d.a1, "A1", 60, 4.25730, 6.12548},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.at));
        const EnvelopeCurve mean =
            ComputeEnvelopeCurve(d.cca1.data(), c.values->data(), 20, *lo, range, h, w0, 0.0);
        const EnvelopeCurve upper =
            ComputeEnvelopeCurve(d.cca1.data(), c.values->data(), 20, *lo, range, h, w0, 2.0);
        const auto at = static_cast<std::size_t>(c.at);
        ASSERT_TRUE(mean[at].has);
        ASSERT_TRUE(upper[at].has);
        EXPECT_NEAR_REL(mean[at].value, c.mean, 2e-5);
        EXPECT_NEAR_REL(upper[at].value, c.meanPlus2Sd, 2e-5);
        const auto [vlo, vhi] = std::minmax_element(c.values->begin(), c.values->end());
        for (const EnvelopePoint& p : mean)
            if (p.has) {
                EXPECT_GE(p.value, *vlo);
                EXPECT_LE(p.value, *vhi);
            }
    }
}
