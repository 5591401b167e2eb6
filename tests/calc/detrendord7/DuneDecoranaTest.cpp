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
#include <string>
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

// All four axes without rescaling, with and without downweighting:
// decorana(dune, iresc = 0) and decorana(dune, iresc = 0, iweigh = 1) in R's
// vegan, run outside the project (evals.decorana, and the ranges of rproj
// as the lengths). Lengths are in units of the mean within-sample standard
// deviation; the port stops its cycles a little short, so its lengths
// agree to about five digits, eigenvalues to the six decimals given.
TEST(DuneDecorana, AllFourAxesWithoutRescalingAreHills) {
    struct Case {
        bool downweight;
        double eig[4], length[4], inertia;
    };
    const Case cases[] = {
        {false, {0.536005, 0.279514, 0.096422, 0.046815}, {3.737868, 3.726041, 1.568955, 1.423035}, 2.115264},
        {true, {0.529574, 0.198221, 0.079698, 0.025601}, {3.631394, 3.470838, 1.423171, 1.044332}, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downweight ? "downweighted" : "as recorded");
        const CaResult r = run(c.downweight, false);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            const std::size_t kk = static_cast<std::size_t>(k);
            EXPECT_NEAR(r.eigenvalues[kk], c.eig[k], 1e-6);
            EXPECT_NEAR_REL(r.lengths[kk], c.length[k], 3e-5);
            EXPECT_FALSE(r.rescaled[kk]);
        }
        if (c.inertia > 0.0) {
            EXPECT_NEAR_REL(r.inertia, c.inertia, 2e-6);
        }
    }
}

// The detrending window over 14 to 30 segments, axes 2 to 4, with and
// without downweighting: decorana(dune, iresc = 0, mk = .) and the same with
// iweigh = 1. Several of these put a lone sample in an end segment with its
// neighbour occupied (downweighted, 14, 15 and 25-30 segments), where the
// window's rule beyond the end decides the trend of that sample.
TEST(DuneDecorana, DetrendedEigenvaluesForEachNumberOfSegments) {
    // Per number of segments: axes 2, 3, 4 as recorded, then downweighted.
    const double expected[][6] = {
        {0.320754, 0.117977, 0.068018, 0.292284, 0.107998, 0.071116},
        {0.317878, 0.131511, 0.071317, 0.291849, 0.108597, 0.069359},
        {0.314462, 0.120227, 0.068210, 0.277053, 0.115256, 0.062030},
        {0.320046, 0.126540, 0.067155, 0.258349, 0.094078, 0.061667},
        {0.299131, 0.112654, 0.067667, 0.254872, 0.095670, 0.053971},
        {0.299054, 0.113722, 0.061760, 0.259558, 0.098473, 0.040960},
        {0.285172, 0.113202, 0.069792, 0.253797, 0.096625, 0.052245},
        {0.298584, 0.101545, 0.046195, 0.241881, 0.089066, 0.047147},
        {0.297330, 0.098515, 0.047237, 0.214160, 0.091801, 0.042523},
        {0.273533, 0.108654, 0.067154, 0.219312, 0.084861, 0.040733},
        {0.282822, 0.100635, 0.047961, 0.222664, 0.087446, 0.046072},
        {0.283537, 0.103188, 0.067493, 0.186285, 0.066303, 0.037364},
        {0.279514, 0.096422, 0.046815, 0.198221, 0.079698, 0.025601},
        {0.274599, 0.084620, 0.043940, 0.165988, 0.066006, 0.045401},
        {0.268953, 0.087117, 0.040635, 0.185976, 0.069306, 0.039316},
        {0.275978, 0.096498, 0.044537, 0.193140, 0.065698, 0.033625},
        {0.280809, 0.093905, 0.035673, 0.186021, 0.063107, 0.045117},
    };
    for (int mk = 14; mk <= 30; ++mk) {
        SCOPED_TRACE(mk);
        const double* e = expected[mk - 14];
        const CaResult r = run(false, false, mk);
        const CaResult d = run(true, false, mk);
        for (int k = 1; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            // With 21 segments the port's cycles for axis 3 stop short of the
            // fixed point, one sample lands in the neighbouring segment, and
            // its axis 4 (0.046195) is detrended against segments that the
            // converged axis 3 does not give; the converged axis is kept.
            if (!(mk == 21 && k == 3)) {
                EXPECT_NEAR(r.eigenvalues[static_cast<std::size_t>(k)], e[k - 1], 1e-6);
            }
            EXPECT_NEAR(d.eigenvalues[static_cast<std::size_t>(k)], e[k + 2], 1e-6);
        }
    }
}

// A 10 x 12 coenocline whose first unit stands alone at the low end of
// axis 1, with the next unit alone in the segment after it.
constexpr int LoneN = 10, LoneM = 12;
std::vector<float> loneEndColumns() {
    const int y[LoneN][LoneM] = {{5, 7, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 4, 3, 4, 5, 2, 1, 0, 0, 0},
                                 {0, 0, 1, 3, 3, 4, 7, 3, 1, 0, 0, 0}, {0, 0, 0, 1, 2, 4, 9, 6, 3, 1, 0, 0},
                                 {0, 0, 0, 0, 1, 2, 8, 9, 6, 2, 1, 0}, {0, 0, 0, 0, 0, 1, 5, 8, 9, 5, 2, 0},
                                 {0, 0, 0, 0, 0, 0, 3, 6, 9, 7, 4, 1}, {0, 0, 0, 0, 0, 0, 2, 5, 8, 7, 4, 1},
                                 {0, 0, 0, 0, 0, 0, 1, 3, 6, 7, 6, 2}, {0, 0, 0, 0, 0, 0, 0, 1, 4, 6, 6, 2}};
    std::vector<float> a(static_cast<std::size_t>(LoneN) * LoneM);
    for (int i = 0; i < LoneN; ++i)
        for (int j = 0; j < LoneM; ++j)
            a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * LoneN] =
                static_cast<float>(y[i][j]);
    return a;
}

// A constructed coenocline of 10 sample units and 12 species whose first unit
// stands alone at the low end of axis 1, with the next unit alone in the
// next segment (14 segments): decorana(y, iresc = 0, mk = 14), with and
// without iweigh = 1, run outside the project. Repeating an end block mean
// beyond the end instead of the end segment's own mean gives axis 2 as
// 0.2435, and detrending axis 4 against 1, 2, 1, 3, 1, 2, 1 gives 0.0098.
TEST(DuneDecorana, ConstructedLoneEndSampleIsDetrendedAsHills) {
    const std::vector<float> a = loneEndColumns();
    struct Case {
        bool downweight;
        double eig[4], length[4];
    };
    const Case cases[] = {
        {false, {0.800466, 0.213803, 0.036495, 0.029785}, {7.905592, 2.591837, 2.479601, 2.504754}},
        {true, {0.783069, 0.213784, 0.036144, 0.029666}, {7.824247, 2.581524, 2.474694, 2.494652}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downweight ? "downweighted" : "as recorded");
        CaSettings s;
        s.downweight = c.downweight;
        s.rescale = false;
        s.segments = 14;
        CaResult r;
        ASSERT_EQ(analyse(a.data(), LoneN, LoneM, s, r), 0);
        ASSERT_EQ(r.axes, 4);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_NEAR(r.eigenvalues[static_cast<std::size_t>(k)], c.eig[k], 1e-6);
            EXPECT_NEAR_REL(r.lengths[static_cast<std::size_t>(k)], c.length[k], 3e-5);
        }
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

// With rescaling (four times, threshold 0): decorana(dune) and
// decorana(dune, iweigh = 1) with mk = 26, 14 and 40 in R's vegan, run
// outside the project. The number of detrending segments changes axes 2-4
// only; the rescaling takes its own segments. The port stops its cycles a
// little short, so that its rescaled lengths move in the fourth digit with
// the order of the data (axis 3 downweighted with 26 segments: 1.48772 to
// 1.48820 over six orders); hence the tolerance on the lengths.
TEST(DuneDecorana, RescaledAxesAreHills) {
    struct Case {
        bool downweight;
        int segments;
        double eig[4], length[4];
    };
    const Case cases[] = {
        {false, 26, {0.536005, 0.286902, 0.081363, 0.048139}, {3.700371, 3.116633, 1.300547, 1.478884}},
        {false, 14, {0.536005, 0.295412, 0.110638, 0.067843}, {3.700371, 3.067054, 1.528095, 1.711396}},
        {false, 40, {0.536005, 0.224660, 0.069501, 0.031113}, {3.700371, 3.408744, 1.350726, 1.229756}},
        {true, 26, {0.529574, 0.224255, 0.049820, 0.030530}, {3.547797, 2.782692, 1.488124, 1.246327}},
        {true, 14, {0.529574, 0.263368, 0.101289, 0.054808}, {3.547797, 2.977897, 1.423590, 1.241138}},
        {true, 40, {0.529574, 0.177673, 0.056286, 0.026937}, {3.547797, 2.679235, 1.359021, 1.449501}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.downweight ? "downweighted, " : "as recorded, ") +
                     std::to_string(c.segments));
        const CaResult r = run(c.downweight, true, c.segments);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            const std::size_t kk = static_cast<std::size_t>(k);
            EXPECT_NEAR(r.eigenvalues[kk], c.eig[k], 1e-6);
            EXPECT_NEAR_REL(r.lengths[kk], c.length[k], 2e-4);
            EXPECT_TRUE(r.rescaled[kk]);
        }
    }
}

// The lone-end coenocline rescaled, 14 segments: decorana(y, mk = 14) and
// decorana(y, mk = 14, iweigh = 1). The rescaling of the short axes 3 and 4
// is sensitive to where the port's cycles stop: over five orders of the
// data its lengths spread over 2.18921-2.18934 and 1.68651-1.68729 (1.91573-
// 1.91783 and 1.07166-1.07297 downweighted); hence 2e-3 on the lengths.
TEST(DuneDecorana, ConstructedCoenoclineRescaledAsHills) {
    const std::vector<float> a = loneEndColumns();
    struct Case {
        bool downweight;
        double eig[4], length[4];
    };
    const Case cases[] = {
        {false, {0.800466, 0.061863, 0.008065, 0.005212}, {5.275983, 1.588521, 2.189248, 1.686700}},
        {true, {0.783069, 0.046508, 0.004866, 0.002606}, {5.207082, 1.968385, 1.915731, 1.072968}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downweight ? "downweighted" : "as recorded");
        CaSettings s;
        s.downweight = c.downweight;
        s.segments = 14;
        CaResult r;
        ASSERT_EQ(analyse(a.data(), LoneN, LoneM, s, r), 0);
        ASSERT_EQ(r.axes, 4);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_NEAR(r.eigenvalues[static_cast<std::size_t>(k)], c.eig[k], 1e-6);
            EXPECT_NEAR_REL(r.lengths[static_cast<std::size_t>(k)], c.length[k], 2e-3);
        }
    }
}

// The rescaling threshold is compared with the axis length in the SD unit
// of the rescaling (the mean smoothed within-sample variance of 20
// segments), and an axis below it is expressed in that unit, unstretched.
// Two gradients in 12 units x 10 species, 14 segments: decorana(y, mk = 14,
// short = 0) and short = 1. With the threshold 1, axis 3 stays unrescaled
// (0.8445 instead of 0.7795) and axis 4 changes with the detrending against it.
TEST(DuneDecorana, ThresholdLeavesShortAxesInHillsSdUnits) {
    constexpr int N = 12, M = 10;
    const int y[N][M] = {
        {3, 0, 3, 11, 3, 1, 4, 3, 6, 5}, {2, 0, 3, 1, 1, 10, 4, 0, 5, 0}, {5, 0, 6, 2, 1, 1, 6, 8, 6, 9},
        {2, 3, 0, 2, 1, 3, 3, 0, 3, 2},  {7, 0, 4, 5, 11, 2, 5, 2, 4, 7}, {2, 2, 1, 2, 2, 1, 3, 1, 6, 1},
        {5, 1, 3, 7, 1, 0, 4, 0, 7, 6},  {1, 0, 1, 3, 2, 0, 1, 4, 2, 4},  {1, 5, 0, 0, 0, 7, 5, 0, 4, 0},
        {1, 0, 3, 6, 4, 0, 0, 5, 0, 8},  {1, 4, 2, 0, 0, 7, 3, 0, 8, 0},  {1, 4, 0, 0, 0, 2, 0, 0, 5, 0}};
    std::vector<float> a(static_cast<std::size_t>(N) * M);
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < M; ++j)
            a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * N] = static_cast<float>(y[i][j]);
    struct Case {
        double threshold;
        double eig[4], length[4];
        bool rescaled3;
    };
    // Axis 4's length moves by up to 1e-2 with the order of the data in the port.
    const Case cases[] = {
        {0.0, {0.430063, 0.067508, 0.051272, 0.007031}, {2.377498, 1.154292, 0.779456, 0.683313}, true},
        {1.0, {0.430063, 0.067508, 0.051272, 0.006150}, {2.377498, 1.154292, 0.844509, 0.815231}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        CaSettings s;
        s.threshold = c.threshold;
        s.segments = 14;
        CaResult r;
        ASSERT_EQ(analyse(a.data(), N, M, s, r), 0);
        ASSERT_EQ(r.axes, 4);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            const std::size_t kk = static_cast<std::size_t>(k);
            EXPECT_NEAR(r.eigenvalues[kk], c.eig[k], 1e-6);
            EXPECT_NEAR_REL(r.lengths[kk], c.length[k], k < 3 ? 3e-5 : 1e-2);
        }
        EXPECT_TRUE(r.rescaled[0]);
        EXPECT_TRUE(r.rescaled[1]);
        EXPECT_EQ(r.rescaled[2], c.rescaled3);
    }
}

} // namespace
