// The functional diversity pieces against computations written here: Gower
// distances worked by hand, community-weighted means and Rao's Q from their
// definitions, and FDis from the distances alone through the identity
//   z_j^2 = sum_k p_k d_jk^2 - 1/2 sum_k sum_l p_k p_l d_kl^2,
// the squared distance of species j to the weighted centroid in any
// (pseudo-)Euclidean embedding of d, with the correction constants checked
// by their defining property on a Jacobi eigenanalysis of our own.
#include "traitdiversity7/FunctionalDiversity.h"

#include "calc/EigenSym.h"
#include "calc/GowerDistance.h"
#include "calc/WorkerPool.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace td = traitdiversity;

namespace {

// 5 species: length (Q), mass (Q), diet (C: codes 1, 2).
constexpr int P = 5, T = 3, N = 4;
const std::vector<double> kTraits = {
    // length
    1.0, 3.0, 2.0, 6.0, 4.0,
    // mass
    10.0, 12.0, 30.0, 18.0, 20.0,
    // diet
    1.0, 2.0, 1.0, 2.0, 2.0};
const std::string kTypes = "QQC";
// 4 sample units x 5 species, column by column.
const std::vector<float> kAbund = {
    // sp1 .. sp5
    3, 0, 1, 2, 1, 4, 0, 2, 0, 2, 5, 2, 2, 0, 1, 0, 4, 1, 0, 2};

double at(const std::vector<double>& m, int i, int j, int n) {
    return m[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
}

std::vector<double> shares(int i) {
    std::vector<double> p(P);
    double total = 0;
    for (int j = 0; j < P; ++j)
        total += kAbund[static_cast<std::size_t>(i + j * N)];
    for (int j = 0; j < P; ++j)
        p[static_cast<std::size_t>(j)] =
            total > 0 ? kAbund[static_cast<std::size_t>(i + j * N)] / total : 0.0;
    return p;
}

// Eigenvalues of a symmetric matrix by cyclic Jacobi rotations.
std::vector<double> jacobiEigenvalues(std::vector<double> a, int n) {
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                off += a[i + j * n] * a[i + j * n];
        if (off < 1e-26)
            break;
        for (int pq = 0; pq < n; ++pq)
            for (int q = pq + 1; q < n; ++q) {
                const int p = pq;
                if (std::fabs(a[p + q * n]) < 1e-300)
                    continue;
                const double theta = (a[q + q * n] - a[p + p * n]) / (2 * a[p + q * n]);
                const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k + p * n], akq = a[k + q * n];
                    a[k + p * n] = c * akp - s * akq;
                    a[k + q * n] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p + k * n], aqk = a[q + k * n];
                    a[p + k * n] = c * apk - s * aqk;
                    a[q + k * n] = s * apk + c * aqk;
                }
            }
    }
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = a[i + i * n];
    std::sort(v.begin(), v.end());
    return v;
}

// -1/2 J (d^2) J for the off-diagonal transform f, of n species.
template <typename F> std::vector<double> centred(const std::vector<double>& d, F f, int n = P) {
    const std::size_t nn = static_cast<std::size_t>(n);
    std::vector<double> a(nn * nn), b(nn * nn);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double v = i == j ? 0 : f(at(d, i, j, n));
            a[i + j * nn] = -0.5 * v * v;
        }
    std::vector<double> r(nn, 0);
    double g = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            r[i] += a[i + j * nn] / n;
        g += r[i] / n;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b[i + j * nn] = a[i + j * nn] - r[i] - r[j] + g;
    return b;
}

// FDis of unit i from distances alone (the identity in the banner).
template <typename F> double fdisFromDistances(const std::vector<double>& d, int i, F f) {
    const std::vector<double> p = shares(i);
    auto dd = [&](int j, int k) { return j == k ? 0.0 : f(at(d, j, k, P)); };
    double half = 0;
    for (int k = 0; k < P; ++k)
        for (int l = 0; l < P; ++l)
            half += p[k] * p[l] * dd(k, l) * dd(k, l);
    half *= 0.5;
    double out = 0;
    for (int j = 0; j < P; ++j) {
        if (p[j] == 0)
            continue;
        double z2 = -half;
        for (int k = 0; k < P; ++k)
            z2 += p[k] * dd(j, k) * dd(j, k);
        out += p[j] * std::sqrt(std::max(z2, 0.0));
    }
    return out;
}

TEST(GowerDistance, MixedTraitsWorkedByHand) {
    std::vector<double> d(P * P);
    calc::gowerDistances(kTraits.data(), P, T, kTypes, d.data());
    // length range 5, mass range 20.
    // sp1-sp2: |1-3|/5 + |10-12|/20 + diet differs = 0.4 + 0.1 + 1, / 3
    EXPECT_NEAR_REL(at(d, 0, 1, P), 1.5 / 3, 1e-12);
    // sp1-sp3: 0.2 + 1.0 + 0
    EXPECT_NEAR_REL(at(d, 0, 2, P), 1.2 / 3, 1e-12);
    // sp4-sp5: 0.4 + 0.1 + 0
    EXPECT_NEAR_REL(at(d, 3, 4, P), 0.5 / 3, 1e-12);
    for (int i = 0; i < P; ++i) {
        EXPECT_EQ(at(d, i, i, P), 0.0);
        for (int j = 0; j < P; ++j) {
            EXPECT_EQ(at(d, i, j, P), at(d, j, i, P));
            EXPECT_LE(at(d, i, j, P), 1.0);
        }
    }
    // The diet term alone is 0/1.
    std::vector<double> diet(P * P);
    calc::gowerVariableDistances(kTraits.data(), P, 2, kTypes, diet.data());
    EXPECT_EQ(at(diet, 0, 1, P), 1.0);
    EXPECT_EQ(at(diet, 0, 2, P), 0.0);
}

TEST(FunctionalDiversity, EuclideanOnRangeStandardizedTraits) {
    std::vector<double> d;
    td::speciesDistances(kTraits.data(), P, 2, "QQ", td::TraitDistance::Euclidean, td::Standardize::Range, d);
    EXPECT_NEAR_REL(at(d, 0, 1, P), std::hypot(0.4, 0.1), 1e-12);
    td::speciesDistances(kTraits.data(), P, 2, "QQ", td::TraitDistance::Euclidean, td::Standardize::None, d);
    EXPECT_NEAR_REL(at(d, 0, 2, P), std::hypot(1.0, 20.0), 1e-12);
    // standard deviates: length mean 3.2, sd sqrt(14.8/4)
    td::speciesDistances(kTraits.data(), P, 1, "Q", td::TraitDistance::Euclidean, td::Standardize::Deviates,
                         d);
    EXPECT_NEAR_REL(at(d, 0, 3, P), 5.0 / std::sqrt(14.8 / 4), 1e-12);
}

TEST(FunctionalDiversity, CommunityWeightedMeans) {
    std::vector<double> cwm(N * 2);
    td::communityWeightedMeans(kAbund.data(), N, P, kTraits.data(), 2, cwm.data());
    for (int i = 0; i < N; ++i) {
        const std::vector<double> p = shares(i);
        for (int k = 0; k < 2; ++k) {
            double expected = 0;
            for (int j = 0; j < P; ++j)
                expected += p[j] * kTraits[static_cast<std::size_t>(j + k * P)];
            EXPECT_NEAR_REL(cwm[static_cast<std::size_t>(i + k * N)], expected, 1e-12) << i << " " << k;
        }
    }
    // Unit 1: (3*1 + 1*3 + 2*6 + 4*4) / 10 = 3.4
    EXPECT_NEAR_REL(cwm[0], 3.4, 1e-12);
}

TEST(FunctionalDiversity, RaoQAllTraitsAndEachTrait) {
    std::vector<double> d(P * P);
    calc::gowerDistances(kTraits.data(), P, T, kTypes, d.data());
    std::vector<double> q(N);
    td::raoQ(kAbund.data(), N, P, d.data(), q.data());
    std::vector<double> sumOfParts(N, 0.0);
    for (int k = 0; k < T; ++k) {
        std::vector<double> dk;
        td::singleTraitDistances(kTraits.data(), P, T, k, kTypes, td::TraitDistance::Gower,
                                 td::Standardize::Range, dk);
        std::vector<double> qk(N);
        td::raoQ(kAbund.data(), N, P, dk.data(), qk.data());
        for (int i = 0; i < N; ++i) {
            const std::vector<double> p = shares(i);
            double expected = 0;
            for (int j = 0; j < P; ++j)
                for (int l = 0; l < P; ++l)
                    expected += at(dk, j, l, P) * p[j] * p[l];
            EXPECT_NEAR_REL(qk[i], expected, 1e-12);
            sumOfParts[i] += qk[i] / T;
        }
    }
    for (int i = 0; i < N; ++i) {
        const std::vector<double> p = shares(i);
        double expected = 0;
        for (int j = 0; j < P; ++j)
            for (int l = 0; l < P; ++l)
                expected += at(d, j, l, P) * p[j] * p[l];
        EXPECT_NEAR_REL(q[i], expected, 1e-12);
        // Gower's Q is the mean of the traits' Q.
        EXPECT_NEAR_REL(q[i], sumOfParts[i], 1e-12);
    }
    // Unit 3: shares 1/7, 0, 5/7, 1/7, 0 over sp1, sp3, sp4 by hand:
    // Q = 2 (p1 p3 d13 + p1 p4 d14 + p3 p4 d34)
    const double d13 = 1.2 / 3, d14 = (1.0 + 0.4 + 1.0) / 3, d34 = (0.8 + 0.6 + 1.0) / 3;
    EXPECT_NEAR_REL(q[2], 2 * (5.0 / 49 * d13 + 1.0 / 49 * d14 + 5.0 / 49 * d34), 1e-12);
}

TEST(FunctionalDiversity, RaoQIsTheSameOnManyThreads) {
    std::vector<double> d(P * P);
    calc::gowerDistances(kTraits.data(), P, T, kTypes, d.data());
    std::vector<double> one(N), many(N);
    td::raoQ(kAbund.data(), N, P, d.data(), one.data());
    calc::WorkerPool pool(8);
    td::raoQ(kAbund.data(), N, P, d.data(), many.data(), &pool);
    EXPECT_EQ(one, many);
}

TEST(FunctionalDiversity, FDisInTraitSpaceEqualsPrincipalCoordinatesOfEuclideanDistances) {
    const std::vector<double> z = td::standardized(kTraits.data(), P, 2, "QQ", td::Standardize::Range);
    std::vector<double> direct(N), pcoa(N);
    td::functionalDispersion(kAbund.data(), N, P, z.data(), 2, 2, direct.data());
    std::vector<double> d;
    td::speciesDistances(kTraits.data(), P, 2, "QQ", td::TraitDistance::Euclidean, td::Standardize::Range, d);
    td::PrincipalCoordinates pc;
    ASSERT_EQ(td::principalCoordinates(d, P, td::Correction::None, true, pc), 0);
    EXPECT_EQ(pc.negative, 0);
    EXPECT_EQ(pc.positive, 2);
    ASSERT_EQ(pc.coords.size(), static_cast<std::size_t>(2 * P));
    td::functionalDispersion(kAbund.data(), N, P, pc.coords.data(), pc.positive, pc.positive, pcoa.data());
    std::vector<double> centred(N);
    td::centredDispersion(kAbund.data(), N, P, pc.centred.data(), centred.data());
    for (int i = 0; i < N; ++i) {
        // By hand in trait space: centroid, then weighted distances.
        const std::vector<double> p = shares(i);
        double c0 = 0, c1 = 0;
        for (int j = 0; j < P; ++j) {
            c0 += p[j] * z[j];
            c1 += p[j] * z[j + P];
        }
        double expected = 0;
        for (int j = 0; j < P; ++j)
            expected += p[j] * std::hypot(z[j] - c0, z[j + P] - c1);
        EXPECT_NEAR_REL(direct[i], expected, 1e-12);
        EXPECT_NEAR_REL(pcoa[i], expected, 1e-6);
        EXPECT_NEAR_REL(centred[i], expected, 1e-9);
    }
}

TEST(FunctionalDiversity, FDisOfGowerDistancesWithoutAndWithCorrections) {
    std::vector<double> d(P * P);
    calc::gowerDistances(kTraits.data(), P, T, kTypes, d.data());
    const auto plain = [](double v) { return v; };
    // The fixture's Gower distances are not Euclidean.
    ASSERT_LT(jacobiEigenvalues(centred(d, plain), P).front(), -1e-6);

    td::PrincipalCoordinates none;
    ASSERT_EQ(td::principalCoordinates(d, P, td::Correction::None, false, none), 0);
    EXPECT_GT(none.negative, 0);
    std::vector<double> f(N);
    td::centredDispersion(kAbund.data(), N, P, none.centred.data(), f.data());
    for (int i = 0; i < N; ++i)
        EXPECT_NEAR_REL(f[i], fdisFromDistances(d, i, plain), 1e-6) << i;

    td::PrincipalCoordinates cailliez;
    std::vector<double> shown;
    ASSERT_EQ(td::principalCoordinates(d, P, td::Correction::Cailliez, true, cailliez,
                                       [&shown](double done) {
                                           shown.push_back(done);
                                           return false;
                                       }),
              0);
    // The search moves the bar forward only.
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(shown.front(), 0.0);
    EXPECT_LE(shown.back(), 1.0);
    const double c = cailliez.constant;
    ASSERT_GT(c, 0.0);
    // Cailliez's constant: the smallest that makes d + c Euclidean.
    const auto shifted = [c](double v) { return v + c; };
    EXPECT_GT(jacobiEigenvalues(centred(d, shifted), P).front(), -1e-9);
    const auto less = [c](double v) { return v + c * (1 - 1e-4); };
    EXPECT_LT(jacobiEigenvalues(centred(d, less), P).front(), -1e-12);
    EXPECT_EQ(cailliez.negative, 0);
    td::functionalDispersion(kAbund.data(), N, P, cailliez.coords.data(), cailliez.positive,
                             cailliez.positive, f.data());
    for (int i = 0; i < N; ++i)
        EXPECT_NEAR_REL(f[i], fdisFromDistances(d, i, shifted), 1e-6) << i;
    td::centredDispersion(kAbund.data(), N, P, cailliez.centred.data(), f.data());
    for (int i = 0; i < N; ++i)
        EXPECT_NEAR_REL(f[i], fdisFromDistances(d, i, shifted), 1e-6) << i;

    td::PrincipalCoordinates lingoes;
    ASSERT_EQ(td::principalCoordinates(d, P, td::Correction::Lingoes, false, lingoes), 0);
    const double smallest = jacobiEigenvalues(centred(d, plain), P).front();
    EXPECT_NEAR_REL(lingoes.constant, -smallest, 1e-6);
    const double l = lingoes.constant;
    const auto lingo = [l](double v) { return std::sqrt(v * v + 2 * l); };
    td::centredDispersion(kAbund.data(), N, P, lingoes.centred.data(), f.data());
    for (int i = 0; i < N; ++i)
        EXPECT_NEAR_REL(f[i], fdisFromDistances(d, i, lingo), 1e-6) << i;
}

// Cailliez's constant for 260 species (two quantitative and two categorical
// traits, Gower distances: not Euclidean), where the search takes many
// Lanczos steps and shares its products among threads: the smallest that
// makes d + c Euclidean by the dense eigenanalysis, the same to the bit on one thread and
// eight, the bar moving forward all through the search, and a Cancel
// given during the search taken there. Lingoes' constant likewise.
TEST(FunctionalDiversity, CorrectionConstantsOfManySpecies) {
    constexpr int Many = 260, Traits = 4;
    std::vector<double> x(static_cast<std::size_t>(Many * Traits));
    std::uint32_t state = 4242u;
    for (int k = 0; k < Traits; ++k)
        for (int j = 0; j < Many; ++j) {
            state = state * 1664525u + 1013904223u;
            const double u = static_cast<double>(state >> 8) / 16777216.0;
            x[static_cast<std::size_t>(j + k * Many)] = k < 2 ? 10 * u : 1 + static_cast<int>(3 * u);
        }
    std::vector<double> d(static_cast<std::size_t>(Many * Many));
    calc::gowerDistances(x.data(), Many, Traits, "QQCC", d.data());

    td::PrincipalCoordinates one, eight;
    std::vector<double> shown;
    ASSERT_EQ(td::principalCoordinates(
                  d, Many, td::Correction::Cailliez, false, one,
                  [&shown](double done) {
                      shown.push_back(done);
                      return false;
                  },
                  1),
              0);
    ASSERT_EQ(td::principalCoordinates(d, Many, td::Correction::Cailliez, false, eight, {}, 8), 0);
    EXPECT_EQ(one.constant, eight.constant);
    EXPECT_EQ(one.values, eight.values);
    const double c = one.constant;
    ASSERT_GT(c, 0.0);
    // Eigenvalues (ascending) by the dense routine, apart from the one the
    // search and its check use.
    const auto eigenvalues = [](std::vector<double> a) {
        std::vector<double> v(Many);
        std::int32_t status = 0, row = 0;
        calc::EIGENSYMDOUBLEUNREPORTED(Many, status, row, a.data(), v.data(), calc::EigenMode::ValuesOnly);
        EXPECT_EQ(status, 0);
        std::reverse(v.begin(), v.end());
        return v;
    };
    const std::vector<double> shifted = eigenvalues(centred(
        d, [c](double v) { return v + c; }, Many));
    EXPECT_GT(shifted.front(), -1e-9 * shifted.back());
    const std::vector<double> less = eigenvalues(centred(
        d, [c](double v) { return v + c * (1 - 1e-6); }, Many));
    EXPECT_LT(less.front(), -1e-12);

    // The search shows the first part of the bar, a step at a time.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    const auto inSearch = std::count_if(shown.begin(), shown.end(), [](double v) { return v < 0.25; });
    EXPECT_GE(inSearch, 20);
    // The constant found, one eigenanalysis checks it (up to 0.3 + 0.9 x 0.7
    // of the bar) and no Newton step on full analyses follows.
    EXPECT_LE(shown.back(), 0.93 + 1e-9);
    int calls = 0;
    double last = 0.0;
    td::PrincipalCoordinates stopped;
    EXPECT_EQ(td::principalCoordinates(d, Many, td::Correction::Cailliez, false, stopped,
                                       [&](double done) {
                                           last = done;
                                           return ++calls == 10;
                                       }),
              50);
    EXPECT_EQ(calls, 10);
    EXPECT_LT(last, 0.25);

    // Lingoes' constant, minus the smallest eigenvalue of the distances'
    // centred matrix, by the same search; with the coordinates, from the
    // one analysis that checks it.
    td::PrincipalCoordinates lingoes, lingoesEight;
    shown.clear();
    ASSERT_EQ(td::principalCoordinates(
                  d, Many, td::Correction::Lingoes, true, lingoes,
                  [&shown](double done) {
                      shown.push_back(done);
                      return false;
                  },
                  1),
              0);
    ASSERT_EQ(td::principalCoordinates(d, Many, td::Correction::Lingoes, true, lingoesEight, {}, 8), 0);
    EXPECT_EQ(lingoes.constant, lingoesEight.constant);
    EXPECT_EQ(lingoes.coords, lingoesEight.coords);
    const double smallest = eigenvalues(centred(
                                            d, [](double v) { return v; }, Many))
                                .front();
    ASSERT_LT(smallest, 0.0);
    EXPECT_NEAR_REL(lingoes.constant, -smallest, 1e-9);
    EXPECT_EQ(lingoes.coords.size(), static_cast<std::size_t>(Many * lingoes.positive));
    EXPECT_GE(std::count_if(shown.begin(), shown.end(), [](double v) { return v < 0.25; }), 20);
    EXPECT_LE(shown.back(), 0.93 + 1e-9);
}

// One, two and three species, and species all alike: nothing to correct
// (any two or three distances are Euclidean, Lingoes' too), every count of
// axes at most p - 1, the search ends at once.
TEST(FunctionalDiversity, FewOrAlikeSpeciesNeedNoCorrection) {
    const std::vector<std::vector<double>> cases = {
        {0.0},
        {0.0, 0.7, 0.7, 0.0},
        {0.0, 0.2, 0.9, 0.2, 0.0, 0.8, 0.9, 0.8, 0.0},
        std::vector<double>(16, 0.0),
    };
    for (const std::vector<double>& d : cases) {
        const int p = static_cast<int>(std::lround(std::sqrt(static_cast<double>(d.size()))));
        for (const td::Correction c :
             {td::Correction::None, td::Correction::Cailliez, td::Correction::Lingoes}) {
            td::PrincipalCoordinates pc;
            ASSERT_EQ(td::principalCoordinates(d, p, c, true, pc), 0) << p;
            EXPECT_EQ(pc.constant, 0.0) << p;
            EXPECT_EQ(pc.negative, 0) << p;
            EXPECT_LE(pc.positive, std::max(p - 1, 0)) << p;
            EXPECT_EQ(pc.coords.size(), static_cast<std::size_t>(p * pc.positive)) << p;
        }
    }
}

TEST(FunctionalDiversity, RichnessShannonSimpson) {
    std::vector<double> r(N), h(N), s(N);
    const std::vector<double> values(kAbund.begin(), kAbund.end());
    td::basicDiversity(values.data(), N, P, r.data(), h.data(), s.data());
    // Unit 1: 3, 1, 0, 2, 4 of 10.
    EXPECT_EQ(r[0], 4.0);
    const double p[] = {0.3, 0.1, 0.2, 0.4};
    double hh = 0, ss = 0;
    for (double v : p) {
        hh -= v * std::log(v);
        ss += v * v;
    }
    EXPECT_NEAR_REL(h[0], hh, 1e-12);
    EXPECT_NEAR_REL(s[0], 1 - ss, 1e-12);
}

} // namespace
