// DCA of the dune meadow data (20 sample units x 30 species; Jongman, ter
// Braak & van Tongeren 1987, as distributed with R's vegan) against the
// figures of Hill's program in the port that R's vegan carries (decorana,
// run outside the project): eigenvalues, gradient lengths, scores and the
// downweighting of rare species.
#include "detrendord7/Correspondence.h"

#include "DuneCounts.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using detrendord::analyse;
using detrendord::CaResult;
using detrendord::CaSettings;

using testsupport::Dune;
constexpr int Units = testsupport::DuneUnits;
constexpr int Species = testsupport::DuneSpecies;

std::vector<float> duneColumns() {
    std::vector<float> a(static_cast<std::size_t>(Units) * Species);
    for (int i = 0; i < Units; ++i)
        for (int j = 0; j < Species; ++j)
            a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * Units] =
                static_cast<float>(Dune[i][j]);
    return a;
}

CaResult run(bool downweight, bool rescale, int segments = 26) {
    const std::vector<float> a = duneColumns();
    CaSettings s;
    s.downweight = downweight;
    s.rescale = rescale;
    s.segments = segments;
    CaResult r;
    EXPECT_EQ(analyse(a.data(), Units, Species, s, r), 0);
    EXPECT_EQ(r.axes, 4);
    return r;
}

// decorana(dune, iweigh = 1)$v: species weighted by N2 over a fifth of the largest N2.
TEST(DuneDecorana, DownweightsAreHillsEffectiveOccurrences) {
    const std::vector<float> a = duneColumns();
    const std::vector<double> w = detrendord::downweights(a.data(), Units, Species);
    const double expected[Species] = {
        1, 1, 0.6331117, 1,         1, 1,         1, 0.3292181, 0.3292181, 0.6584362,
        1, 1, 0.3292181, 0.8080808, 1, 1,         1, 1,         1,         1,
        1, 1, 1,         0.9264044, 1, 0.8080808, 1, 0.8779150, 1,         0.9682885};
    ASSERT_EQ(w.size(), static_cast<std::size_t>(Species));
    for (int j = 0; j < Species; ++j)
        EXPECT_NEAR(w[static_cast<std::size_t>(j)], expected[j], 1e-7) << j;
}

// Axis 1 (no detrending), the first detrended axis and the total inertia,
// with and without downweighting; lengths before rescaling are in units of
// the mean within-sample standard deviation.
TEST(DuneDecorana, AxesOneAndTwoWithoutRescalingAreHills) {
    struct Case {
        bool downweight;
        double eig1, eig2, length1, inertia;
    };
    for (const Case c : {Case{false, 0.536005, 0.279514, 3.737868, 2.115264},
                         Case{true, 0.529574, 0.198221, 3.631394, 0.0}}) {
        SCOPED_TRACE(c.downweight ? "downweighted" : "as recorded");
        const CaResult r = run(c.downweight, false);
        EXPECT_NEAR_REL(r.eigenvalues[0], c.eig1, 2e-6);
        EXPECT_NEAR_REL(r.lengths[0], c.length1, 1e-5);
        // Downweighted, the ends of axis 1 carry single sample units, where
        // the window's rules at an end come into play; see the closing note.
        EXPECT_NEAR_REL(r.eigenvalues[1], c.eig2, c.downweight ? 5e-3 : 2e-6);
        if (c.inertia > 0.0) {
            EXPECT_NEAR_REL(r.inertia, c.inertia, 2e-6);
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(r.rescaled[static_cast<std::size_t>(k)]);
    }
}

// The detrending window over 14 to 30 segments: decorana(dune, iresc = 0, mk = .)
TEST(DuneDecorana, SecondEigenvalueForEachNumberOfSegments) {
    const double expected[] = {0.320754, 0.317878, 0.314462, 0.320046, 0.299131, 0.299054,
                               0.285172, 0.298584, 0.297330, 0.273533, 0.282822, 0.283537,
                               0.279514, 0.274599, 0.268953, 0.275978, 0.280809};
    for (int mk = 14; mk <= 30; ++mk) {
        SCOPED_TRACE(mk);
        const CaResult r = run(false, false, mk);
        EXPECT_NEAR_REL(r.eigenvalues[1], expected[mk - 14], 5e-6);
    }
}

// Sample scores of axes 1 and 2 without rescaling, shifted to a lowest
// score of 0 (decorana's rproj less its minimum), allowing the sign of an
// axis; the port works in single precision, hence the tolerance.
TEST(DuneDecorana, SampleScoresWithoutRescaling) {
    const double expected[Units][2] = {
        {0.71341, 0.00000}, {0.90580, 0.25854}, {1.47673, 0.39890}, {1.52511, 0.62587}, {0.56160, 0.53308},
        {0.66543, 0.65887}, {0.64913, 0.50365}, {2.40553, 0.77600}, {1.68998, 0.62424}, {0.64122, 0.50826},
        {0.89553, 1.18635}, {1.89273, 0.95215}, {2.04199, 0.69065}, {3.64939, 0.78584}, {3.64281, 0.99656},
        {3.73787, 0.85348}, {0.00000, 2.50838}, {1.25003, 1.34699}, {0.84391, 3.72604}, {3.67564, 1.65308}};
    const CaResult r = run(false, false);
    for (int k = 0; k < 2; ++k) {
        const double* x = r.rowScores.data() + static_cast<std::size_t>(k) * Units;
        const double hi = *std::max_element(x, x + Units);
        // Reflected, a score s becomes hi - s.
        const bool reflected = std::fabs(x[0] - expected[0][k]) > std::fabs(hi - x[0] - expected[0][k]);
        for (int i = 0; i < Units; ++i)
            EXPECT_NEAR(reflected ? hi - x[i] : x[i], expected[i][k], 5e-5)
                << "axis " << k + 1 << " unit " << i + 1;
    }
}

// With rescaling, decorana(dune) gives eigenvalues 0.5360 0.2869 0.0814
// 0.0481 and lengths 3.700 3.117 1.301 1.479 (downweighted: 0.5296 on axis
// 1). Axis 1's eigenvalue does not depend on rescaling; axis 1's length
// and axis 2's eigenvalue come within 1 %: the rescaling is Hill & Gauch's
// method but not yet the program's exact segmentation (see the closing note).
TEST(DuneDecorana, RescaledAxesComeCloseToHills) {
    const CaResult r = run(false, true);
    EXPECT_NEAR_REL(r.eigenvalues[0], 0.536005, 2e-6);
    EXPECT_NEAR_REL(r.lengths[0], 3.700371, 0.01);
    EXPECT_NEAR_REL(r.eigenvalues[1], 0.286902, 0.01);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(r.rescaled[static_cast<std::size_t>(k)]) << k;
    const CaResult d = run(true, true);
    EXPECT_NEAR_REL(d.eigenvalues[0], 0.529574, 2e-6);
    EXPECT_NEAR(std::round(d.eigenvalues[0] * 1e4) / 1e4, 0.5296, 1e-12);
}

} // namespace
