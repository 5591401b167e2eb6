// The numerical core of reciprocal averaging and DCA, against an exact
// correspondence analysis computed here (the singular values of the
// standardized residual matrix by LAPACK's dgesvd), hand-worked smoothing
// and down-weighting, and the gradient properties DCA is built for.
#include "detrendord7/Correspondence.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef TAVREL_HAVE_LAPACK
extern "C" void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
                        const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
                        double* work, const int* lwork, int* info);
#endif

namespace {

using detrendord::analyse;
using detrendord::CaResult;
using detrendord::CaSettings;
using detrendord::CaStopped;
using detrendord::CaWatch;

struct Matrix {
    int n = 0, m = 0;
    std::vector<float> v; // column by column
    float& at(int i, int j) { return v[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n]; }
};

// 12 samples by 8 species, integer abundances with a rough gradient and
// noise, every row and column occupied, two rare species.
Matrix community() {
    const int rows[12][8] = {{5, 3, 0, 0, 1, 0, 0, 0}, {4, 4, 1, 0, 0, 0, 2, 0}, {2, 5, 2, 0, 0, 1, 0, 0},
                             {1, 3, 4, 1, 0, 0, 0, 0}, {0, 2, 5, 2, 0, 0, 0, 1}, {0, 1, 4, 3, 1, 0, 0, 0},
                             {0, 0, 3, 5, 2, 0, 0, 0}, {0, 0, 1, 4, 4, 1, 0, 0}, {0, 1, 0, 2, 5, 2, 0, 0},
                             {0, 0, 0, 1, 4, 4, 0, 0}, {0, 0, 0, 0, 2, 5, 0, 0}, {1, 0, 0, 0, 1, 6, 0, 0}};
    Matrix x{12, 8, std::vector<float>(96)};
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 8; ++j)
            x.at(i, j) = static_cast<float>(rows[i][j]);
    return x;
}

// Samples at `positions` along one gradient; species with Gaussian responses
// of tolerance t, optima from `first` in steps of `step`.
Matrix gaussianGradient(const std::vector<double>& positions, double first, double last, double step,
                        double t) {
    std::vector<double> optima;
    for (double u = first; u <= last + 1e-9; u += step)
        optima.push_back(u);
    Matrix x{static_cast<int>(positions.size()), static_cast<int>(optima.size()), {}};
    x.v.assign(static_cast<std::size_t>(x.n) * x.m, 0.0f);
    for (int i = 0; i < x.n; ++i)
        for (int j = 0; j < x.m; ++j) {
            const double d =
                (positions[static_cast<std::size_t>(i)] - optima[static_cast<std::size_t>(j)]) / t;
            x.at(i, j) = static_cast<float>(100.0 * std::exp(-0.5 * d * d));
        }
    return x;
}

std::vector<double> evenly(double from, double to, int count) {
    std::vector<double> p;
    for (int i = 0; i < count; ++i)
        p.push_back(from + (to - from) * i / (count - 1));
    return p;
}

#ifdef TAVREL_HAVE_LAPACK
// Eigenvalues of correspondence analysis: squared singular values of
// S = (P - r c') / sqrt(r c'), P the matrix over its total. `w` weights columns.
std::vector<double> exactCa(Matrix x, const std::vector<double>& w) {
    double total = 0.0;
    std::vector<double> r(static_cast<std::size_t>(x.n), 0.0), c(static_cast<std::size_t>(x.m), 0.0);
    for (int i = 0; i < x.n; ++i)
        for (int j = 0; j < x.m; ++j) {
            const double v = x.at(i, j) * w[static_cast<std::size_t>(j)];
            r[static_cast<std::size_t>(i)] += v;
            c[static_cast<std::size_t>(j)] += v;
            total += v;
        }
    std::vector<double> s(static_cast<std::size_t>(x.n) * x.m);
    for (int i = 0; i < x.n; ++i)
        for (int j = 0; j < x.m; ++j) {
            const double ri = r[static_cast<std::size_t>(i)] / total,
                         cj = c[static_cast<std::size_t>(j)] / total;
            const double p = x.at(i, j) * w[static_cast<std::size_t>(j)] / total;
            s[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * x.n] =
                (p - ri * cj) / std::sqrt(ri * cj);
        }
    const int mn = std::min(x.n, x.m);
    std::vector<double> sv(static_cast<std::size_t>(mn)), work(1);
    int lwork = -1, info = 0, one = 1;
    dgesvd_("N", "N", &x.n, &x.m, s.data(), &x.n, sv.data(), nullptr, &one, nullptr, &one, work.data(),
            &lwork, &info);
    lwork = static_cast<int>(work[0]);
    work.resize(static_cast<std::size_t>(lwork));
    dgesvd_("N", "N", &x.n, &x.m, s.data(), &x.n, sv.data(), nullptr, &one, nullptr, &one, work.data(),
            &lwork, &info);
    EXPECT_EQ(info, 0);
    for (double& v : sv)
        v *= v;
    return sv;
}

TEST(Correspondence, ReciprocalAveragingGivesTheExactEigenvalues) {
    Matrix x = community();
    for (const bool downweight : {false, true}) {
        SCOPED_TRACE(downweight ? "downweighted" : "as recorded");
        CaSettings s;
        s.detrended = false;
        s.downweight = downweight;
        CaResult r;
        ASSERT_EQ(analyse(x.v.data(), x.n, x.m, s, r), 0);
        const std::vector<double> w =
            downweight ? detrendord::downweights(x.v.data(), x.n, x.m) : std::vector<double>(8, 1.0);
        const std::vector<double> exact = exactCa(x, w);
        ASSERT_EQ(r.axes, 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR_REL(r.eigenvalues[static_cast<std::size_t>(k)], exact[static_cast<std::size_t>(k)],
                            1e-6);
        double inertia = 0.0;
        for (double e : exact)
            inertia += e;
        EXPECT_NEAR_REL(r.inertia, inertia, 1e-9);
    }
}

// More species than samples: the sample side of the cross-products is used.
TEST(Correspondence, WideMatricesGiveTheSameExactEigenvalues) {
    Matrix tall = community();
    Matrix wide{8, 12, std::vector<float>(96)};
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 8; ++j)
            wide.at(j, i) = tall.at(i, j);
    CaSettings s;
    s.detrended = false;
    CaResult r;
    ASSERT_EQ(analyse(wide.v.data(), wide.n, wide.m, s, r), 0);
    const std::vector<double> exact = exactCa(wide, std::vector<double>(12, 1.0));
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR_REL(r.eigenvalues[static_cast<std::size_t>(k)], exact[static_cast<std::size_t>(k)], 1e-6);
}
#endif

// Weighted averaging both ways: sample scores are the weighted averages of
// species scores, and with no detrending the first DCA eigenvalue is RA's.
TEST(Correspondence, DcaAxisOneIsTheFirstReciprocalAveragingAxis) {
    Matrix x = community();
    CaSettings ra;
    ra.detrended = false;
    CaResult rr, dr;
    ASSERT_EQ(analyse(x.v.data(), x.n, x.m, ra, rr), 0);
    ASSERT_EQ(analyse(x.v.data(), x.n, x.m, CaSettings{}, dr), 0);
    EXPECT_NEAR_REL(dr.eigenvalues[0], rr.eigenvalues[0], 1e-6);
    // Later DCA eigenvalues are no larger than the first.
    for (int k = 1; k < dr.axes; ++k)
        EXPECT_LE(dr.eigenvalues[static_cast<std::size_t>(k)], dr.eigenvalues[0] + 1e-12);
    // Sample scores are the abundance-weighted averages of species scores.
    for (const CaResult* r : {&rr, &dr})
        for (int k = 0; k < r->axes; ++k)
            for (int i = 0; i < x.n; ++i) {
                double num = 0.0, den = 0.0;
                for (int j = 0; j < x.m; ++j) {
                    num += x.at(i, j) * r->colScores[static_cast<std::size_t>(j + k * x.m)];
                    den += x.at(i, j);
                }
                EXPECT_NEAR(r->rowScores[static_cast<std::size_t>(i + k * x.n)], num / den, 1e-9);
            }
}

TEST(Correspondence, OneGradientKeepsItsOrderOnAxisOne) {
    const std::vector<double> positions = evenly(0.0, 6.0, 25);
    Matrix x = gaussianGradient(positions, -2.0, 8.0, 0.5, 1.0);
    CaResult r;
    ASSERT_EQ(analyse(x.v.data(), x.n, x.m, CaSettings{}, r), 0);
    const double* s = r.rowScores.data();
    const bool rising = s[x.n - 1] > s[0];
    for (int i = 1; i < x.n; ++i) {
        if (rising) {
            EXPECT_GT(s[i], s[i - 1]) << i;
        } else {
            EXPECT_LT(s[i], s[i - 1]) << i;
        }
    }
    // Rescaled: the lowest sample score is 0 and the length is the highest.
    EXPECT_NEAR(*std::min_element(s, s + x.n), 0.0, 1e-12);
    EXPECT_NEAR(*std::max_element(s, s + x.n), r.lengths[0], 1e-12);
    EXPECT_TRUE(r.rescaled[0]);
}

// Species turnover of known length: Gaussian responses of tolerance t over
// a gradient of length L (species optima reaching well past the samples)
// give an axis of L / t standard deviations (within 3 %: the within-sample
// SD of species scores shrinks a little at the ends, where the species
// averaged in are cut off by the end of the samples).
TEST(Correspondence, TurnoverComesOutInStandardDeviationUnits) {
    struct Case {
        double length, tolerance;
    };
    for (const Case c : {Case{2.0, 1.0}, Case{4.0, 1.0}, Case{6.0, 1.0}, Case{6.0, 2.0}}) {
        SCOPED_TRACE(c.length / c.tolerance);
        const std::vector<double> positions = evenly(0.0, c.length, 41);
        Matrix x = gaussianGradient(positions, -4.0 * c.tolerance, c.length + 4.0 * c.tolerance,
                                    0.1 * c.tolerance, c.tolerance);
        CaResult r;
        ASSERT_EQ(analyse(x.v.data(), x.n, x.m, CaSettings{}, r), 0);
        EXPECT_NEAR(r.lengths[0], c.length / c.tolerance, 0.03 * c.length / c.tolerance);
    }
}

TEST(Correspondence, ShortAxesStayUnrescaled) {
    Matrix x = gaussianGradient(evenly(0.0, 1.0, 15), -3.0, 4.0, 0.25, 1.0);
    CaSettings s;
    s.threshold = 1.0; // longer than this axis in SD units
    CaResult r;
    ASSERT_EQ(analyse(x.v.data(), x.n, x.m, s, r), 0);
    ASSERT_LT(r.lengths[0], 1.0);
    EXPECT_FALSE(r.rescaled[0]);
    s.threshold = 0.0;
    ASSERT_EQ(analyse(x.v.data(), x.n, x.m, s, r), 0);
    EXPECT_TRUE(r.rescaled[0]);
}

// Worked by hand: passes of (1, 2, 1) / 4 (ends 3:1) until three passes
// have been made on values of which none is zero, the first two values
// left out of that test (as Hill's program does it, measured with decorana).
TEST(Correspondence, HillSmoothingByRunningAveragesOfThree) {
    struct Case {
        std::vector<double> z, expected;
    };
    const Case cases[] = {
        // Zeros at the last two places: two passes before the three.
        {{0.0, 0.0, 4.0, 0.0, 0.0}, {0.64453125, 0.859375, 0.9921875, 0.859375, 0.64453125}},
        // No zero after the first two values: three passes.
        {{0.0, 4.0, 4.0, 4.0}, {1.8125, 2.6875, 3.5625, 3.9375}},
        // The same values the other way round: the zero counts, four passes.
        {{4.0, 4.0, 4.0, 0.0}, {3.84375, 3.4375, 2.6875, 2.03125}},
        {{1.0, 2.0, 3.0}, {1.578125, 2.0, 2.421875}}};
    for (const Case& c : cases) {
        std::vector<double> z = c.z;
        detrendord::smoothSegments(z);
        ASSERT_EQ(z.size(), c.expected.size());
        for (std::size_t k = 0; k < z.size(); ++k)
            EXPECT_DOUBLE_EQ(z[k], c.expected[k]) << c.z.size() << " " << k;
    }
    // A long run of zeros calls for more passes until none is left.
    std::vector<double> sparse(12, 0.0);
    sparse[0] = 1.0;
    detrendord::smoothSegments(sparse);
    EXPECT_TRUE(std::none_of(sparse.begin(), sparse.end(), [](double v) { return v == 0.0; }));
}

// Hill's N2 = (sum y)^2 / sum y^2: 100 / 10 = 10 for ten ones, 1 for a
// single 7, 49 / 29 for a 2 and a 5, none for an empty column; a fifth of
// the largest is 2, and a species below it is weighted by N2 / 2.
TEST(Correspondence, RareSpeciesAreDownweightedByTheirEffectiveOccurrences) {
    Matrix x{10, 4, std::vector<float>(40, 0.0f)};
    for (int i = 0; i < 10; ++i)
        x.at(i, 0) = 1.0f;
    x.at(3, 1) = 7.0f;
    x.at(1, 2) = 2.0f;
    x.at(8, 2) = 5.0f;
    const std::vector<double> w = detrendord::downweights(x.v.data(), x.n, x.m);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_DOUBLE_EQ(w[0], 1.0);
    EXPECT_DOUBLE_EQ(w[1], 0.5);
    EXPECT_NEAR(w[2], 49.0 / 29.0 / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(w[3], 0.0);
}

// A watched analysis shows the axes it has found (a quarter of the bar an
// axis of four) and stops before its next axis when asked.
TEST(Correspondence, AWatchedAnalysisShowsItsAxesAndStopsWhenAsked) {
    const std::vector<double> positions = evenly(0.0, 6.0, 25);
    Matrix x = gaussianGradient(positions, -2.0, 8.0, 0.5, 1.0);
    CaWatch watch;
    CaSettings s;
    s.watch = &watch;
    CaResult r;
    ASSERT_EQ(analyse(x.v.data(), x.n, x.m, s, r), 0);
    EXPECT_EQ(r.axes, 4);
    EXPECT_EQ(watch.permille.load(), 1000);
    watch.permille = 0;
    watch.stop = true;
    EXPECT_EQ(analyse(x.v.data(), x.n, x.m, s, r), CaStopped);
    EXPECT_EQ(watch.permille.load(), 0);
}

} // namespace
