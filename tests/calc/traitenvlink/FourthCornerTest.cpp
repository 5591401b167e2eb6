// The fourth-corner statistics against the inflated table built here (one
// record per unit x species, weighted by the abundance), the permutation
// models' invariants, the combined model as the larger p of the row and
// column models, the p adjustments against their definitions, the same
// results on any number of threads, and RLQ against an eigenanalysis of
// our own.
#include "traitenvlink/FourthCorner.h"

#include "calc/Random.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace tl = traitenvlink;

namespace {

// 6 units x 5 species; R: Elev (Q), Moist (Q), Soil (C, 3 classes); Q:
// Height (Q), Seed (Q), Form (C, 2 classes).
tl::Tables fixture() {
    tl::Tables t;
    t.n = 6;
    t.p = 5;
    t.e = 3;
    t.t = 3;
    const double l[6][5] = {{4, 0, 1, 2, 0}, {3, 1, 0, 0, 2}, {0, 5, 2, 1, 0},
                            {1, 2, 3, 0, 4}, {0, 0, 4, 3, 1}, {2, 1, 0, 5, 3}};
    // The species loop is the outer one, so L is stored column by column: unit i and species j
    // stand at i + j * 6. For example l[2][1] = 5 lands at index 8.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i)
            t.L.push_back(l[i][j]);
    // One block of six unit values per variable, so variable k of unit i is at i + k * 6. Q below
    // has blocks of five species values in the same way.
    t.R = {100, 220, 310, 150, 400, 260, // Elev
           0.2, 0.5, 0.9, 0.4, 0.7, 0.3, // Moist
           1,   2,   3,   1,   2,   3};  // Soil
    // One letter per block of R, in the same order: Q for a quantitative variable, C for class
    // codes held as doubles.
    t.rTypes = "QQC";
    t.Q = {1.5, 0.4, 2.2, 0.9, 3.1, // Height
           12,  30,  8,   22,  5,   // Seed
           1,   2,   1,   2,   2};  // Form
    t.qTypes = "QQC";
    return t;
}

// One occurrence in the inflated table: w is the abundance, x the environmental value of the unit
// and y the trait value of the species.
struct Record {
    double w, x, y;
};
// The inflated table of env k and trait l.
std::vector<Record> inflated(const tl::Tables& t, int k, int l) {
    // Cells of zero abundance are dropped, which leaves 20 records of the 30 cells, with weights
    // adding up to 50. They would add nothing to the sums, but a class made only of such cells
    // would give eta2 and chi2 a zero divisor.
    std::vector<Record> out;
    for (int i = 0; i < t.n; ++i)
        for (int j = 0; j < t.p; ++j)
            if (const double w = t.L[i + j * t.n]; w > 0)
                out.push_back({w, t.R[i + k * t.n], t.Q[j + l * t.p]});
    return out;
}

// The weighted means must be complete before the second pass takes deviations from them. The sums
// are not divided by the total weight, because it cancels in the quotient. A constant x or y would
// give 0 / 0.
double weightedR(const std::vector<Record>& r) {
    double w = 0, mx = 0, my = 0;
    for (const Record& e : r) {
        w += e.w;
        mx += e.w * e.x;
        my += e.w * e.y;
    }
    mx /= w;
    my /= w;
    double sxy = 0, sxx = 0, syy = 0;
    for (const Record& e : r) {
        sxy += e.w * (e.x - mx) * (e.y - my);
        sxx += e.w * (e.x - mx) * (e.x - mx);
        syy += e.w * (e.y - my) * (e.y - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

// eta^2 of y by the groups of g.
double eta2(const std::vector<Record>& r, bool groupsInX) {
    // The share of the weighted variation that lies between groups. With unit weights and groups
    // {1, 3} and {5, 7}, the mean is 4 and the group means are 2 and 6, so between = 8 + 8 = 16,
    // total = 20 and the result is 0.8.
    double w = 0, m = 0;
    for (const Record& e : r) {
        w += e.w;
        m += e.w * (groupsInX ? e.y : e.x);
    }
    m /= w;
    double total = 0, between = 0;
    std::vector<double> groups;
    for (const Record& e : r)
        groups.push_back(groupsInX ? e.x : e.y);
    // std::unique removes only neighbouring duplicates, so the sort has to come first. The group
    // values are copies of the records' own values, which is why the exact comparison below finds
    // them.
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    for (double g : groups) {
        double gw = 0, gm = 0;
        for (const Record& e : r)
            if ((groupsInX ? e.x : e.y) == g) {
                gw += e.w;
                gm += e.w * (groupsInX ? e.y : e.x);
            }
        gm /= gw;
        between += gw * (gm - m) * (gm - m);
    }
    for (const Record& e : r) {
        const double v = groupsInX ? e.y : e.x;
        total += e.w * (v - m) * (v - m);
    }
    return between / total;
}

// Pearson's chi-square on summed abundances. For Soil 1 and Form 1 the observed weight is 9, the
// margins are 17 and 20 of 50, so 6.8 is expected and the cell adds 2.2 * 2.2 / 6.8 = 0.712.
double chi2(const std::vector<Record>& r) {
    double n = 0;
    std::vector<double> xs, ys;
    for (const Record& e : r) {
        n += e.w;
        xs.push_back(e.x);
        ys.push_back(e.y);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    double out = 0;
    // Runs over every combination of classes, not just those that occur: an empty cell still adds
    // its expected weight.
    for (double a : xs)
        for (double b : ys) {
            double o = 0, ra = 0, cb = 0;
            for (const Record& e : r) {
                if (e.x == a && e.y == b)
                    o += e.w;
                if (e.x == a)
                    ra += e.w;
                if (e.y == b)
                    cb += e.w;
            }
            // Above zero for each cell, since each class was taken from a record of positive
            // weight.
            const double ex = ra * cb / n;
            out += (o - ex) * (o - ex) / ex;
        }
    return out;
}

TEST(FourthCorner, ObservedStatisticsOfTheInflatedTable) {
    const tl::Tables t = fixture();
    const tl::FourthCorner fc(t);
    std::vector<double> s(static_cast<std::size_t>(fc.pairs()));
    tl::FourthCorner::Scratch scratch;
    // The abundances are handed over apart from the tables; giving t.L unchanged yields the
    // observed statistics.
    fc.compute(t.L.data(), s.data(), scratch);
    // Results are ordered by variable, then trait, at k * 3 + l. The types of the pair choose the
    // statistic: r for two quantitative ones, eta^2 for one categorical, chi-square for two.
    for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(fc.statistic(k * 3 + l), tl::Statistic::Correlation);
            EXPECT_NEAR_REL(s[k * 3 + l], weightedR(inflated(t, k, l)), 1e-10) << k << " " << l;
        }
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(fc.statistic(k * 3 + 2), tl::Statistic::CorrelationRatio);
        // Form supplies the groups here and the environmental variable is averaged within them; in
        // the Soil loop below the roles are swapped, hence the other flag.
        EXPECT_NEAR_REL(s[k * 3 + 2], eta2(inflated(t, k, 2), false), 1e-10);
    }
    for (int l = 0; l < 2; ++l)
        EXPECT_NEAR_REL(s[2 * 3 + l], eta2(inflated(t, 2, l), true), 1e-10);
    EXPECT_EQ(fc.statistic(8), tl::Statistic::ChiSquare);
    EXPECT_NEAR_REL(s[8], chi2(inflated(t, 2, 2)), 1e-10);
}

double columnSum(const std::vector<double>& l, int n, int j) {
    // Relies on the column-by-column storage, where column j is one unbroken run of n values. The
    // 0.0 matters: an integer start would make accumulate add in integers.
    return std::accumulate(l.begin() + j * n, l.begin() + (j + 1) * n, 0.0);
}

TEST(FourthCorner, PermutationModelsKeepTheirMargins) {
    const tl::Tables t = fixture();
    std::int32_t seed = -77, s1 = 0, s2 = 0, s3 = 0;
    // Must come before the draws, which would otherwise be handed three zeros as the generator's
    // state.
    calc::UNIFRAND(seed, s1, s2, s3);
    std::vector<std::int32_t> work;
    std::vector<double> l(t.L.size());
    auto sorted = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (tl::Model m : {tl::Model::Row, tl::Model::Column, tl::Model::WithinColumns, tl::Model::WithinRows,
                        tl::Model::Lottery}) {
        tl::Draw draw;
        tl::drawPermutations(m, t.n, t.p, s1, s2, s3, draw, work);
        tl::permuted(m, t.L.data(), t.n, t.p, draw, l.data());
        // Holds for all five models: values may move to other cells, but none is lost, repeated or
        // altered. For Lottery it is the one check made, as that model keeps neither margin.
        EXPECT_EQ(sorted(l), sorted(t.L));
        // Moving whole rows, or shuffling inside each column, leaves each column's values
        // together, so its sum stays. The abundances are whole numbers, whose sums are exact in
        // double, so plain equality is right.
        if (m == tl::Model::Row || m == tl::Model::WithinColumns)
            for (int j = 0; j < t.p; ++j) {
                EXPECT_EQ(columnSum(l, t.n, j), columnSum(t.L, t.n, j));
            }
        // The mirror case: whole columns moved, or values shuffled inside a row, keep the unit
        // totals.
        if (m == tl::Model::Column || m == tl::Model::WithinRows)
            for (int i = 0; i < t.n; ++i) {
                double a = 0, b = 0;
                for (int j = 0; j < t.p; ++j) {
                    a += l[i + j * t.n];
                    b += t.L[i + j * t.n];
                }
                EXPECT_EQ(a, b);
            }
    }
}

TEST(FourthCorner, CombinedIsTheLargerPOfRowAndColumnModels) {
    const tl::Tables t = fixture();
    tl::TestResult row, column, combined;
    // The three calls must share the seed and the number of runs. The combined p is compared
    // exactly with the larger separate one, which needs the same permutations behind both.
    ASSERT_TRUE(tl::fourthCornerTest(t, tl::Model::Row, 199, 4321, 1, row, nullptr));
    ASSERT_TRUE(tl::fourthCornerTest(t, tl::Model::Column, 199, 4321, 1, column, nullptr));
    ASSERT_TRUE(tl::fourthCornerTest(t, tl::Model::Combined, 199, 4321, 1, combined, nullptr));
    bool differ = false;
    for (std::size_t k = 0; k < row.p.size(); ++k) {
        EXPECT_EQ(combined.p[k], std::max(row.p[k], column.p[k])) << k;
        // The observed table counts as one of the 200 outcomes, so p cannot fall below 1 / 200 =
        // 0.005, let alone reach zero.
        EXPECT_GE(row.p[k], 1.0 / 200);
        EXPECT_LE(row.p[k], 1.0);
        differ = differ || row.p[k] != column.p[k];
    }
    // If both models gave equal p values everywhere, the maximum would prove nothing about which
    // model was used; at least one pair has to differ.
    EXPECT_TRUE(differ);
}

TEST(FourthCorner, SameResultsForOneAndEightThreads) {
    const tl::Tables t = fixture();
    for (tl::Model m :
         {tl::Model::WithinColumns, tl::Model::WithinRows, tl::Model::Lottery, tl::Model::Combined}) {
        tl::TestResult one, eight;
        ASSERT_TRUE(tl::fourthCornerTest(t, m, 99, 17, 1, one, nullptr));
        ASSERT_TRUE(tl::fourthCornerTest(t, m, 99, 17, 8, eight, nullptr));
        // Exact equality of whole vectors, with no tolerance: the draws and counts may not depend
        // on how the runs are shared among threads.
        EXPECT_EQ(one.p, eight.p);
        EXPECT_EQ(one.observed, eight.observed);
    }
}

TEST(FourthCorner, ProgressCanStopTheTest) {
    const tl::Tables t = fixture();
    tl::TestResult r;
    int calls = 0;
    EXPECT_FALSE(
        tl::fourthCornerTest(t, tl::Model::Row, 50, 3, 2, r, [&](std::int32_t k, std::int32_t total) {
            ++calls;
            EXPECT_EQ(total, 50);
            // Returning false asks for the stop. It is true for k = 1 to 9 and false at 10, so
            // exactly ten calls are expected, with none after the refusal even on two threads. The
            // plain int counter relies on calls that do not overlap.
            return k < 10;
        }));
    EXPECT_EQ(calls, 10);
}

TEST(PAdjust, AgainstTheirDefinitions) {
    // Deliberately not in ascending order, so a method that sorts must also put its results back
    // into the order of the input.
    const std::vector<double> p = {0.01, 0.04, 0.03, 0.005};
    const std::vector<double> bonferroni = tl::adjustP(p, 0);
    const std::vector<double> expectedB = {0.04, 0.16, 0.12, 0.02};
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_NEAR_REL(bonferroni[i], expectedB[i], 1e-12);
    // Holm: sorted .005 .01 .03 .04 times 4 3 2 1 = .02 .03 .06 .04, running max.
    const std::vector<double> holm = tl::adjustP(p, 1);
    // In input order: 0.01 ranks second and gets 0.03, 0.04 ranks last and is raised from 0.04 to
    // the 0.06 before it, 0.03 gets 0.06 and 0.005 gets 0.02.
    const std::vector<double> expectedH = {0.03, 0.06, 0.06, 0.02};
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_NEAR_REL(holm[i], expectedH[i], 1e-12);
    // BH: sorted times 4/1 4/2 4/3 4/4 = .02 .02 .04 .04, running min from the top.
    const std::vector<double> bh = tl::adjustP(p, 2);
    const std::vector<double> expectedBH = {0.02, 0.04, 0.04, 0.02};
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_NEAR_REL(bh[i], expectedBH[i], 1e-12);
    // Capped at 1.
    EXPECT_EQ(tl::adjustP({0.5, 0.9}, 0), (std::vector<double>{1.0, 1.0}));
    // 0.5 * 2 / 1 = 1.0 and 0.9 * 2 / 2 = 0.9; the running minimum from the top then pulls the
    // first down to 0.9.
    EXPECT_EQ(tl::adjustP({0.5, 0.9}, 2), (std::vector<double>{0.9, 0.9}));
}

TEST(Rlq, FirstEigenvalueIsTheLargestSquaredSingularValueOfTheCrossTable) {
    tl::Tables t = fixture();
    // Drops Soil and Form, the last block on each side, leaving 2 x 6 values in R and 2 x 5 in Q.
    // The hand calculation below covers quantitative variables only.
    t.e = 2;
    t.t = 2;
    t.R.resize(12);
    t.Q.resize(10);
    tl::Rlq r;
    ASSERT_EQ(tl::rlq(t, 3, r), 0);
    // Three axes are asked for, but two variables on each side allow only two.
    ASSERT_EQ(r.axes, 2);
    // H = R~' P Q~ with weighted standardization, by hand.
    double total = std::accumulate(t.L.begin(), t.L.end(), 0.0);
    std::vector<double> w(6, 0), c(5, 0);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j) {
            // Row and column weights of the table as proportions, each set adding up to 1: w[0] =
            // 7 / 50 = 0.14 and c[0] = 10 / 50 = 0.2.
            w[i] += t.L[i + j * 6] / total;
            c[j] += t.L[i + j * 6] / total;
        }
    // Because the weights add up to 1, the weighted sums are already the mean and the variance,
    // with no further division.
    auto stdz = [](const double* x, const std::vector<double>& wt) {
        double m = 0, v = 0;
        for (std::size_t i = 0; i < wt.size(); ++i)
            m += wt[i] * x[i];
        for (std::size_t i = 0; i < wt.size(); ++i)
            v += wt[i] * (x[i] - m) * (x[i] - m);
        std::vector<double> z(wt.size());
        for (std::size_t i = 0; i < wt.size(); ++i)
            z[i] = (x[i] - m) / std::sqrt(v);
        return z;
    };
    double h[2][2] = {};
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            // Units are standardized with the row weights and species with the column weights.
            // Both then have weighted mean zero, so the sum below is the weighted correlation
            // without a centring term.
            const std::vector<double> ra = stdz(t.R.data() + a * 6, w), qb = stdz(t.Q.data() + b * 5, c);
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 5; ++j)
                    h[a][b] += ra[i] * t.L[i + j * 6] / total * qb[j];
        }
    // Eigenvalues of H'H (2 x 2) in closed form.
    const double p11 = h[0][0] * h[0][0] + h[1][0] * h[1][0], p22 = h[0][1] * h[0][1] + h[1][1] * h[1][1];
    const double p12 = h[0][0] * h[0][1] + h[1][0] * h[1][1];
    // For the symmetric matrix with p11 = 5, p22 = 2 and p12 = 2, mid is 3.5 and rad is sqrt(2.25
    // + 4) = 2.5, giving the eigenvalues 6 and 1.
    const double mid = (p11 + p22) / 2, rad = std::sqrt((p11 - p22) * (p11 - p22) / 4 + p12 * p12);
    EXPECT_NEAR_REL(r.eigenvalues[0], mid + rad, 1e-5);
    // Looser than for the first one, as the same absolute rounding is a larger share of a smaller
    // value.
    EXPECT_NEAR_REL(r.eigenvalues[1], mid - rad, 1e-4);
    // The unit scores on axis 1 have weighted variance 1 along u (unit length).
    double m = 0, v = 0;
    for (int i = 0; i < 6; ++i)
        m += w[i] * r.unitScores[i];
    for (int i = 0; i < 6; ++i)
        v += w[i] * (r.unitScores[i] - m) * (r.unitScores[i] - m);
    // The scores combine columns centred with the weights w, so their mean under those weights has
    // to vanish.
    EXPECT_NEAR(m, 0.0, 1e-12);
    EXPECT_GT(v, 0.0);
}

// RLQ with a categorical variable on each side (Soil, Form): the
// eigenvalues and the scores of the units and species on two axes are
// ade4's, whose rlq() with dudi.hillsmith() coding made them from the same
// tables (data/rlq-mixed/ade4-rlq.R). Axes are compared up to their sign.
TEST(Rlq, MixedVariablesAsTheHillAndSmithCodingOfAde4) {
    const tl::Tables t = fixture();
    tl::Rlq r;
    ASSERT_EQ(tl::rlq(t, 3, r), 0);
    const double eig[] = {0.4319703844136, 0.0081959751657, 0.0002428055645};
    ASSERT_GE(r.eigenvalues.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR_REL(r.eigenvalues[k], eig[k], 1e-5) << k;
    // Height, Seed and the two classes of Form span three dimensions once centred, so no fourth
    // eigenvalue can differ from zero. The tolerance is absolute because a relative one means
    // nothing against zero.
    for (std::size_t k = 3; k < r.eigenvalues.size(); ++k)
        EXPECT_NEAR(r.eigenvalues[k], 0.0, 1e-6) << k;
    ASSERT_GE(r.axes, 2);
    const double lR[2][6] = {
        {1.7223367773, 0.6656376725, -2.0868367315, 1.1613189663, -0.3427272630, -0.7478964712},
        {0.11781948072, -0.09949883896, -0.84150726355, -0.45934991132, -0.26837409035, 1.20407332846}};
    const double lQ[2][5] = {{0.7954418014, -2.2058372069, 1.4839952789, -1.3286109686, 1.1672884714},
                             {-0.9094650296, -0.3517307995, -0.5396433263, 0.1782978324, 1.5695384598}};
    for (int k = 0; k < 2; ++k) {
        // An eigenvector's sign is arbitrary, so each axis is turned to agree with the reference
        // at its first score. This needs first reference scores clearly away from zero, as the
        // four here are.
        const double su = r.unitScores[static_cast<std::size_t>(k) * 6] * lR[k][0] < 0 ? -1.0 : 1.0;
        const double sq = r.speciesScores[static_cast<std::size_t>(k) * 5] * lQ[k][0] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(su * r.unitScores[static_cast<std::size_t>(k * 6 + i)], lR[k][i], 2e-4)
                << k << "," << i;
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(sq * r.speciesScores[static_cast<std::size_t>(k * 5 + j)], lQ[k][j], 2e-4)
                << k << "," << j;
    }
}

} // namespace
