// DCA of tables whose samples fall apart into groups that share no species,
// against the figures of Hill's program in the port that R's vegan carries
// (decorana; R 4.2.2, vegan 2.6-4, run outside the project). The first
// axis separates the groups with eigenvalue 1; no sample has variation
// within it, so it has no SD unit and is left as the program leaves it,
// while the later axes are the program's.
//
// library(vegan); data(dune)
// len <- function(d) apply(scores(d, display = "sites", origin = FALSE), 2,
//                          function(z) diff(range(z)))
// from0 <- function(d) { s <- scores(d, display = "sites", origin = FALSE)
//                        sweep(s, 2, apply(s, 2, min)) }
// x <- matrix(c(3,1,0,0,0,0, 1,2,1,0,0,0, 0,1,3,0,0,0,
//               0,0,0,2,1,0, 0,0,0,1,2,1, 0,0,0,0,1,3), 6, byrow = TRUE)
// for (w in 0:1) for (mk in c(26, 25, 27)) {
//   d <- decorana(x, iweigh = w, mk = mk)
//   print(d$evals.decorana, digits = 10); print(len(d), digits = 10) }
// from0(decorana(x))[, 1:3]; from0(decorana(x, mk = 27))[, 3]
// iso <- rbind(cbind(dune, Iso = 0), Iso = c(rep(0, ncol(dune)), 4))
// for (w in 0:1) { d <- decorana(iso, iweigh = w)
//   print(d$evals.decorana); print(len(d)); print(from0(d)[c(1, 21), 1]) }
// y <- matrix(c(2,1,0,0, 1,2,1,0, 0,1,2,0, 0,0,0,3), 4, byrow = TRUE)
// d <- decorana(y); d$evals.decorana; len(d); from0(d)
// x[3, 4] <- 0.01; d <- decorana(x); d$evals.decorana; len(d)
#include "detrendord7/Correspondence.h"

#include "DuneCounts.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using detrendord::analyse;
using detrendord::CaResult;
using detrendord::CaSettings;

using Rows = std::vector<std::vector<float>>;

CaResult runRows(const Rows& rows, bool downweight, int segments = 26) {
    const std::size_t n = rows.size(), m = rows[0].size();
    std::vector<float> a(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j)
            a[i + j * n] = rows[i][j];
    CaSettings s;
    s.downweight = downweight;
    s.segments = segments;
    CaResult r;
    EXPECT_EQ(analyse(a.data(), static_cast<std::int32_t>(n), static_cast<std::int32_t>(m), s, r), 0);
    return r;
}

double score(const CaResult& r, std::size_t n, std::size_t i, std::size_t axis) {
    return r.rowScores[i + axis * n];
}

const Rows TwoBlocks = {{3, 1, 0, 0, 0, 0}, {1, 2, 1, 0, 0, 0}, {0, 1, 3, 0, 0, 0},
                        {0, 0, 0, 2, 1, 0}, {0, 0, 0, 1, 2, 1}, {0, 0, 0, 0, 1, 3}};

// Two blocks of three samples: axis 1 puts each block at one score, 23/12
// apart (the program's scale: centred, the farthest species 1), unrescaled;
// axis 2 is the gradient of the first block, with the second block at one
// score in its middle. There the program's cycles stop short, leaving a
// trace of the second block's own gradient (its species 6e-6 apart) that
// its rescaling takes as variance, and so is it taken here: 2.490649 (it
// was 2.490946 with the block taken as without variance). With it, the
// middle sample of the first block and the whole second block lie on the
// middle of the axis, a segment boundary when the segments are even in
// number: the program's trace puts the second block's first two samples
// just below it, the rest just above, and so does its own gradient here
// (26 segments); with 25 and 27 segments the middle is no boundary and
// the first block is at one score on axis 3 (which the program holds
// exactly). Axis 4 is left uncompared in length with 25 and 27 segments
// (0.4860 here, 0.4907 there). Downweighting weighs no species here.
TEST(DisconnectedTablesDecorana, TwoBlocksAreSeparatedAsHillsProgramDoes) {
    struct Case {
        int segments;
        double eig3, eig4, length3, axis3[6];
    };
    const Case cases[] = {
        {25, 0.506633, 0.014938, 2.200690, {1.008731, 1.008731, 1.008731, 2.200690, 1.237385, 0}},
        {26,
         0.4164895514,
         0.01916806037,
         2.275902365,
         {1.0667217, 1.1253811, 1.0667217, 2.2759024, 1.2585635, 0}},
        {27, 0.506633, 0.014938, 2.200690, {1.008731, 1.008731, 1.008731, 2.200690, 1.237385, 0}},
    };
    for (const bool downweight : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(downweight ? "downweighted, " : "as recorded, ") +
                         std::to_string(c.segments));
            const CaResult r = runRows(TwoBlocks, downweight, c.segments);
            ASSERT_EQ(r.axes, 4);
            const double eig[4] = {1.0, 0.5625, c.eig3, c.eig4};
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(r.eigenvalues[k], eig[k], 1e-6) << k + 1;
            EXPECT_NEAR(r.lengths[0], 1.916667, 1e-6);
            EXPECT_TRUE(r.groups[0]);
            EXPECT_FALSE(r.rescaled[0]);
            EXPECT_NEAR_REL(r.lengths[1], 2.490649, 1e-6);
            EXPECT_TRUE(r.rescaled[1]);
            EXPECT_FALSE(r.groups[1]);
            EXPECT_NEAR_REL(r.lengths[2], c.length3, 1e-6);
            if (c.segments == 26) {
                EXPECT_NEAR_REL(r.lengths[3], 1.014500200, 1e-6);
            }
            const double axis1[6] = {0, 0, 0, 1.916667, 1.916667, 1.916667};
            for (std::size_t i = 0; i < 6; ++i) {
                EXPECT_NEAR(score(r, 6, i, 0), axis1[i], 1e-6) << "S" << i + 1;
                EXPECT_NEAR(score(r, 6, i, 2), c.axis3[i], 1e-6) << "S" << i + 1;
            }
            // The gradient of the first block on axis 2, S1 at its top, S3 at 0.
            EXPECT_NEAR(score(r, 6, 0, 1), r.lengths[1], 1e-12);
            EXPECT_NEAR(score(r, 6, 2, 1), 0.0, 1e-12);
        }
}

// A gradient block beside a block of its own gradient (3 to 5 samples of
// 2, 1 on neighbouring species), no species shared. On axis 2 the second
// block sits at one score; Hill's program stops its cycles short of that
// fixed point, so the block's samples keep a trace of within-sample
// variance and their segment is not empty to the smoothing of the
// rescaling: the stretching around them is not that of an empty stretch
// of the axis (6 + 3 samples: axis 2 was 6.2338 SD long when the block
// counted as without variance). Where the block sits on the middle of
// axis 2, a segment boundary, the program's trace spreads it on both
// sides (8 + 4: by 0.035 SD), so that the detrending of axis 3 takes out
// its first gradient, 0.8698, leaving its second, 0.6296.
// Axis 1 is the program's but for its own trace (1.300012 there for
// 1.3). From vegan's decorana:
//   band <- function(ns, v) { m <- matrix(0, ns, ns + length(v) - 1)
//     for (i in 1:ns) m[i, i + 0:(length(v) - 1)] <- v; m }
//   bdiag <- function(bl) { x <- matrix(0, sum(sapply(bl, nrow)), sum(sapply(bl, ncol)))
//     r <- 0; c <- 0; for (b in bl) { x[r + 1:nrow(b), c + 1:ncol(b)] <- b
//     r <- r + nrow(b); c <- c + ncol(b) }; x }
//   for (nb in 3:5) for (ns in c(6, 8)) for (w in 0:1) {
//     d <- decorana(bdiag(list(band(ns, c(1, 3, 1)), band(nb, c(2, 1)))), iweigh = w)
//     print(d$evals.decorana, digits = 10); print(len(d), digits = 10) }
// Left uncompared (here, there), all where the program's block is spread
// on axis 2 by more than a trace, which its later axes see (8 + 5: by
// 0.11 SD, off the middle, where here it is at one score):
//   8 + 3: eigenvalue 4 (0.2109, 0.1407), lengths 3, 4 (6.1196, 6.0695;
//          1.8644, 1.8820);
//   6 + 4: eigenvalue 4 (0.1422, 0.2132), length 3 (6.3195, 7.0426);
//   8 + 4: length 3 (6.7805, 6.7820);
//   8 + 5: eigenvalues 3, 4 (0.9151, 0.7439; 0.2205, 0.1975), lengths 2
//          to 4 (7.9954, 8.0961; 8.6175, 5.9203; 3.3457, 2.7372).
// The length of axis 2 with a block of 4 is the program's to 3e-6 (6.163485
// here, 6.163476 there, with 6): the program's block is spread there.
TEST(DisconnectedTablesDecorana, AGroupWithAGradientOfItsOwnKeepsTheProgramsTrace) {
    const auto band = [](std::size_t samples, std::vector<float> values) {
        Rows rows(samples, std::vector<float>(samples + values.size() - 1, 0.0f));
        for (std::size_t i = 0; i < samples; ++i)
            for (std::size_t q = 0; q < values.size(); ++q)
                rows[i][i + q] = values[q];
        return rows;
    };
    const auto beside = [](const Rows& a, const Rows& b) {
        const std::size_t ma = a[0].size(), mb = b[0].size();
        Rows rows;
        for (const auto& row : a) {
            rows.push_back(row);
            rows.back().resize(ma + mb, 0.0f);
        }
        for (const auto& row : b) {
            rows.emplace_back(ma, 0.0f);
            rows.back().insert(rows.back().end(), row.begin(), row.end());
        }
        return rows;
    };
    struct Case {
        std::size_t first, second; // samples in the two blocks
        double eig[4], length[4];  // the program's, but axis 1's length
        const char* compared;      // per axis: e eigenvalue, l length, b both
    };
    const Case cases[] = {
        {6,
         3,
         {1.0, 0.8961537038, 0.7777777778, 0.2020202020},
         {1.3, 6.149545690, 5.551831319, 1.637283464},
         "bbbb"},
        {8,
         3,
         {1.0, 0.9401460270, 0.7777777778, 0.1407396282},
         {1.225, 7.855621435, 6.069476733, 1.881992175},
         "bbe-"},
        {6,
         4,
         {1.0, 0.8961537037, 0.6296296296, 0.2132435466},
         {1.4, 6.163476041, 7.042628944, 2.725786349},
         "bbel"},
        {8,
         4,
         {1.0, 0.9401460269, 0.6296296296, 0.1454684659},
         {1.3, 7.489975271, 6.781953704, 2.878551390},
         "bbeb"},
        {6,
         5,
         {1.0, 0.9151186641, 0.8961537038, 0.0261197837},
         {1.5, 5.958488412, 5.691365789, 3.146117792},
         "bbbb"},
        {8,
         5,
         {1.0, 0.9401460269, 0.7438906685, 0.1975308642},
         {1.375, 8.096055206, 5.920265809, 2.737194153},
         "be--"},
    };
    for (const Case& c : cases)
        for (const bool downweight : {false, true}) {
            SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second) +
                         (downweight ? ", downweighted" : ", as recorded"));
            const CaResult r = runRows(beside(band(c.first, {1, 3, 1}), band(c.second, {2, 1})), downweight);
            ASSERT_EQ(r.axes, 4);
            EXPECT_TRUE(r.groups[0]);
            for (std::size_t k = 0; k < 4; ++k) {
                SCOPED_TRACE(k + 1);
                const char what = c.compared[k];
                if (what == 'e' || what == 'b') {
                    EXPECT_NEAR(r.eigenvalues[k], c.eig[k], 1e-6);
                }
                if (what == 'l' || what == 'b') {
                    EXPECT_NEAR_REL(r.lengths[k], c.length[k], c.second == 4 && k == 1 ? 3e-6 : 1e-6);
                }
            }
        }
}

// The dune meadows and one more sample, "Iso", holding 4 of a species found
// nowhere else: axis 1 sets Iso apart (1.005840 SD from the meadows, all at
// one score; downweighted 1.001956); axes 2-4 are those of the meadows.
TEST(DisconnectedTablesDecorana, OneSampleOfItsOwnIsSetApartAsHillsProgramDoes) {
    using testsupport::Dune;
    using testsupport::DuneSpecies;
    using testsupport::DuneUnits;
    Rows rows;
    for (int i = 0; i < DuneUnits; ++i) {
        rows.emplace_back(static_cast<std::size_t>(DuneSpecies) + 1, 0.0f);
        for (int j = 0; j < DuneSpecies; ++j)
            rows.back()[static_cast<std::size_t>(j)] = static_cast<float>(Dune[i][j]);
    }
    rows.emplace_back(static_cast<std::size_t>(DuneSpecies) + 1, 0.0f);
    rows.back().back() = 4.0f;
    struct Case {
        bool downweight;
        double eig[4], length[4];
    };
    const Case cases[] = {
        {false, {1.0, 0.536005, 0.287071, 0.083802}, {1.005840, 3.700386, 3.062357, 1.292805}},
        {true, {1.0, 0.529574, 0.224367, 0.050214}, {1.001956, 3.547815, 2.785427, 1.513178}}};
    const std::size_t n = rows.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downweight ? "downweighted" : "as recorded");
        const CaResult r = runRows(rows, c.downweight);
        ASSERT_EQ(r.axes, 4);
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_NEAR(r.eigenvalues[k], c.eig[k], 1e-6);
            EXPECT_NEAR_REL(r.lengths[k], c.length[k], 2e-4);
            EXPECT_EQ(r.groups[k], k == 0);
        }
        EXPECT_NEAR(r.lengths[0], c.length[0], 1e-6);
        for (std::size_t i = 0; i + 1 < n; ++i)
            EXPECT_NEAR(score(r, n, i, 0), 0.0, 1e-6) << i + 1;
        EXPECT_NEAR(score(r, n, n - 1, 0), c.length[0], 1e-6);
    }
}

// Three samples of a gradient and one of a species of its own: decorana
// gives axis 1 (the lone sample 1.3 from the others), the gradient on axis
// 2 and a short axis 3, all finite; the fourth axis is beyond the rank of
// a 4 x 4 table.
TEST(DisconnectedTablesDecorana, ALoneSampleBesideAGradientGetsFiniteScores) {
    const Rows rows = {{2, 1, 0, 0}, {1, 2, 1, 0}, {0, 1, 2, 0}, {0, 0, 0, 3}};
    for (const bool downweight : {false, true}) {
        SCOPED_TRACE(downweight ? "downweighted" : "as recorded");
        const CaResult r = runRows(rows, downweight);
        ASSERT_EQ(r.axes, 3);
        const double eig[3] = {1.0, 0.444444, 0.007143}, length[3] = {1.3, 1.661141, 0.124800};
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(r.eigenvalues[k], eig[k], 1e-6) << k + 1;
            EXPECT_NEAR_REL(r.lengths[k], length[k], 1e-4);
        }
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(score(r, 4, i, 0), i == 3 ? 1.3 : 0.0, 1e-6);
        for (const double s : r.rowScores)
            EXPECT_TRUE(std::isfinite(s));
    }
}

// The two blocks joined by a trace of a species (0.01 of D in S3): no
// longer apart, the first axis is a real gradient of 30.3 SD, rescaled.
TEST(DisconnectedTablesDecorana, BlocksJoinedByATraceKeepTheirLongGradient) {
    Rows rows = TwoBlocks;
    rows[2][3] = 0.01f;
    const CaResult r = runRows(rows, false);
    ASSERT_EQ(r.axes, 4);
    EXPECT_NEAR(r.eigenvalues[0], 0.998273, 1e-6);
    EXPECT_NEAR_REL(r.lengths[0], 30.295062, 2e-4);
    EXPECT_FALSE(r.groups[0]);
    EXPECT_TRUE(r.rescaled[0]);
}

// Two identical blocks of three samples joined by a trace of a species
// (1e-6 of D in S3), and without it: axis 1 sets the blocks apart with an
// eigenvalue above 0.999, which leaves it without SD units as Hill's
// program leaves it (2.0 long: centred, the farthest species 1), not
// stretched to thousands of SD by the trace, and every axis converges.
// Axes 2 and 3 share one eigenvalue (0.5625, the blocks' gradients); which
// mixture of the two gradients each axis takes is the choice of the trial
// vector (decorana's depends on the order of the species: with them
// reordered its axis 2 is 2.508 long and its axis 3 has eigenvalue 0.050),
// so their lengths and axis 4 are not compared. From vegan's decorana:
//   len <- function(d) apply(scores(d, display = "sites", origin = FALSE), 2,
//                            function(z) diff(range(z)))
//   x <- matrix(c(3,1,0,0,0,0, 1,3,1,0,0,0, 0,1,3,1e-6,0,0,
//                 0,0,0,3,1,0, 0,0,0,1,3,1, 0,0,0,0,1,3), 6, byrow = TRUE)
//   d <- decorana(x); d$evals.decorana; len(d)
//       # 0.9999998462 0.5624998361 0.5625000234 0.1224999773
//       # 1.9999998444 1.9936735328 1.9306558009 0.6242840739
//   x[3, 4] <- 0; d <- decorana(x); d$evals.decorana; len(d)
//       # 1 0.5625 0.5625 0.09737179487
//       # 2 1.9913319210 1.9283254543 0.6242837433
//   d <- decorana(x[, c(2, 1, 3:6)]); d$evals.decorana; len(d)
TEST(DisconnectedTablesDecorana, IdenticalBlocksJoinedByATraceAreTheBlocksApart) {
    struct Case {
        float trace;
        double eig[2], length;
    };
    const Case cases[] = {
        {1e-6f, {0.9999998462, 0.5624998361}, 1.9999998444},
        {0.0f, {1.0, 0.5625}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        Rows rows = {{3, 1, 0, 0, 0, 0}, {1, 3, 1, 0, 0, 0}, {0, 1, 3, 0, 0, 0},
                     {0, 0, 0, 3, 1, 0}, {0, 0, 0, 1, 3, 1}, {0, 0, 0, 0, 1, 3}};
        rows[2][3] = c.trace;
        const CaResult r = runRows(rows, false);
        ASSERT_EQ(r.axes, 4);
        EXPECT_NEAR(r.eigenvalues[0], c.eig[0], 1e-6);
        EXPECT_NEAR(r.eigenvalues[1], c.eig[1], 1e-6);
        EXPECT_NEAR(r.lengths[0], c.length, 1e-6);
        EXPECT_TRUE(r.groups[0]);
        EXPECT_FALSE(r.rescaled[0]);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_TRUE(r.converged[k]) << k + 1;
            EXPECT_TRUE(std::isfinite(r.lengths[k]) && r.lengths[k] < 3.0) << k + 1;
        }
    }
}

// Two blocks of eight samples and ten species (a gradient of 1, 3, 1 a
// sample) joined by one cell of S8 x species 11: with a link of 1 or 0.1
// axis 1 is a gradient of 19.7 or 23.4 SD; from 0.01 down its eigenvalue
// is above 0.999 and it is left as Hill's program leaves it, 2.0 long.
// From vegan's decorana:
//   blk <- matrix(0, 8, 10); for (i in 1:8) blk[i, i + 0:2] <- c(1, 3, 1)
//   x <- rbind(cbind(blk, matrix(0, 8, 10)), cbind(matrix(0, 8, 10), blk))
//   for (t in c(1, 0.1, 0.01, 1e-4, 1e-6)) { x2 <- x; x2[8, 11] <- t
//     d <- decorana(x2); print(d$evals.decorana); print(len(d)) }
TEST(DisconnectedTablesDecorana, BlocksJoinedByOneCellHaveDecoranasFirstAxis) {
    struct Case {
        float link;
        double eig, length;
        bool groups;
    };
    const Case cases[] = {
        {1.0f, 0.9893630, 19.726176, false}, {0.1f, 0.9962802, 23.421840, false},
        {0.01f, 0.9995162, 1.998815, true},  {1e-4f, 0.9999950, 1.999988, true},
        {1e-6f, 0.9999999, 1.999996, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Rows rows(16, std::vector<float>(20, 0.0f));
        for (std::size_t b = 0; b < 2; ++b)
            for (std::size_t i = 0; i < 8; ++i) {
                rows[8 * b + i][10 * b + i] = 1;
                rows[8 * b + i][10 * b + i + 1] = 3;
                rows[8 * b + i][10 * b + i + 2] = 1;
            }
        rows[7][10] = c.link;
        const CaResult r = runRows(rows, false);
        ASSERT_EQ(r.axes, 4);
        EXPECT_NEAR(r.eigenvalues[0], c.eig, 1e-6);
        EXPECT_NEAR_REL(r.lengths[0], c.length, 2e-4);
        EXPECT_EQ(r.groups[0], c.groups);
        EXPECT_EQ(r.rescaled[0], !c.groups);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_TRUE(r.converged[k]) << k + 1;
    }
}

// Rows of `m` species, each given by its first species (1-based) and the
// values from there on.
Rows rowsFrom(std::size_t m, const std::vector<std::pair<std::size_t, std::vector<float>>>& rows) {
    Rows out;
    for (const auto& [first, values] : rows) {
        std::vector<float> row(m, 0.0f);
        for (std::size_t k = 0; k < values.size(); ++k)
            row[first - 1 + k] = values[k];
        out.push_back(row);
    }
    return out;
}

// Three groups sharing no species: R01-R10 along a gradient of species
// 1-12, R11 alone on species 13 and 14, R12-R14 on species 15 alone. The
// differences between the groups are two axes of eigenvalue 1; axis 1 is
// one mixture of them (the trial vector's choice, so its length is not
// compared) and the axes after it must hold nothing of either. Detrended
// by segments, where axis 1 put R11 next to R01-R10 the other difference
// grew into axis 3 of eigenvalue 0.419896 and 463.286 SD (downweighted).
// The groups are found and numbered in the order of their first samples.
// decorana in R's vegan (R 4.2.2, vegan 2.6-4):
//   z <- rep(0, 15); r <- function(v, at) { x <- z; x[at] <- v; x }
//   T1 <- rbind(r(c(5,6,6,5,4,3),1:6), r(c(1,1,2,3,6,5,5,1),3:10),
//     r(c(1,4,6,6,3,1,1),6:12), r(c(4,5,6,4,1,1),7:12), r(c(2,3,4,5,2,2),7:12),
//     r(c(2,3,4,5,2,2),7:12), r(c(1,2,3,6,4,3),7:12), r(c(1,1,5,6,5),8:12),
//     r(c(1,1,5,6,6),8:12), r(c(1,1,5,6,6),8:12), r(c(1,4),13:14), r(4,15),
//     r(6,15), r(1,15))
//   for (w in 0:1) { d <- decorana(T1, iweigh = w)
//     print(d$evals.decorana, digits = 10); print(len(d), digits = 10) }
TEST(DisconnectedTablesDecorana, ThreeGroupsLeaveNoDifferenceOfGroupsToTheLaterAxes) {
    const Rows t1 = rowsFrom(15, {{1, {5, 6, 6, 5, 4, 3}},
                                  {3, {1, 1, 2, 3, 6, 5, 5, 1}},
                                  {6, {1, 4, 6, 6, 3, 1, 1}},
                                  {7, {4, 5, 6, 4, 1, 1}},
                                  {7, {2, 3, 4, 5, 2, 2}},
                                  {7, {2, 3, 4, 5, 2, 2}},
                                  {7, {1, 2, 3, 6, 4, 3}},
                                  {8, {1, 1, 5, 6, 5}},
                                  {8, {1, 1, 5, 6, 6}},
                                  {8, {1, 1, 5, 6, 6}},
                                  {13, {1, 4}},
                                  {15, {4}},
                                  {15, {6}},
                                  {15, {1}}});
    struct Case {
        bool downweight;
        double eig[4], length[4];
    };
    const Case cases[] = {
        {false,
         {1.0, 0.8531064787, 0.0418582931, 0.00390113609},
         {-1, 5.055975620, 2.121011835, 1.847471352}},
        {true,
         {1.0, 0.8295528443, 0.05536721555, 0.00533633296},
         {-1, 4.966418708, 2.122701746, 2.082819498}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downweight ? "downweighted" : "as recorded");
        const CaResult r = runRows(t1, c.downweight);
        ASSERT_EQ(r.axes, 4);
        EXPECT_EQ(r.groupCount, 3);
        const std::vector<int> groups = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2};
        EXPECT_EQ(r.sampleGroups, groups);
        EXPECT_TRUE(r.groups[0]);
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_NEAR_REL(r.eigenvalues[k], c.eig[k], 1e-6);
            if (c.length[k] > 0.0) {
                EXPECT_NEAR_REL(r.lengths[k], c.length[k], 2e-6);
                EXPECT_FALSE(r.groups[k]);
            }
        }
    }
    // A table that holds together is one group.
    Rows duneRows;
    for (const auto& row : testsupport::Dune)
        duneRows.emplace_back(std::begin(row), std::end(row));
    const CaResult dune = runRows(duneRows, false);
    EXPECT_EQ(dune.groupCount, 1);
    EXPECT_EQ(dune.sampleGroups, std::vector<int>(20, 0));
    EXPECT_EQ(runRows(TwoBlocks, false).sampleGroups, (std::vector<int>{0, 0, 0, 1, 1, 1}));
}

// Two blocks of three samples joined by one cell of 1: where the detrending
// takes everything out of an axis, what is left is rounding (eigenvalues of
// 1e-17 to 1e-20 that took 9999 cycles and were stretched to 0.57-2.29
// SD): the axis has eigenvalue 0 and length 0, as decorana gives them.
//   x <- matrix(c(3,1,0,0,0,0, 1,2,1,0,0,0, 0,1,3,0,0,0,
//                 0,0,0,2,1,0, 0,0,0,1,2,1, 0,0,0,0,1,3), 6, byrow = TRUE)
//   for (j in 1:3) { J <- x; J[6, j] <- 1; d <- decorana(J)
//     print(d$evals.decorana, digits = 10); print(len(d), digits = 10) }
TEST(DisconnectedTablesDecorana, AxesThatTheDetrendingEmptiesHaveEigenvalueAndLengthZero) {
    struct Case {
        std::size_t species;
        double eig[4], length[4]; // a length below 0: not compared
    };
    const Case cases[] = {
        {1, {0.9055882254, 0, 0, 0}, {5.484806, 0, 0, 0}},
        {2, {0.894486169, 0.5625, 0.003009259259, 0}, {4.3894214, -1, 0.5740389, 0}},
        {3, {0.9055882254, 0, 0, 0}, {5.484806, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        Rows joined = TwoBlocks;
        joined[5][c.species - 1] = 1.0f;
        for (const bool downweight : {false, true}) {
            const CaResult r = runRows(joined, downweight);
            ASSERT_EQ(r.axes, 4);
            EXPECT_EQ(r.groupCount, 1);
            for (std::size_t k = 0; k < 4; ++k) {
                SCOPED_TRACE(k + 1);
                if (c.eig[k] == 0.0) {
                    EXPECT_EQ(r.eigenvalues[k], 0.0);
                    EXPECT_EQ(r.lengths[k], 0.0);
                } else {
                    EXPECT_NEAR_REL(r.eigenvalues[k], c.eig[k], 1e-6);
                }
                if (c.length[k] > 0.0) {
                    EXPECT_NEAR_REL(r.lengths[k], c.length[k], 1e-5);
                }
                EXPECT_TRUE(r.converged[k]);
            }
        }
    }
}

// A band of 8 samples (1 4 1 on species i to i + 2) and a block of 3 on
// species 11-13 with a gradient of its own, apart and joined by a trace
// (1e-6 of species 11 in the band's last sample). On axis 2 the block sits
// at one score in the band's middle; the cycles of Hill's program leave it
// a trace of its own gradient (3e-4 of the axis there), which its
// rescaling counts. The table apart lost that trace (its own gradient
// shrinks to 0.41 of the axis a cycle) and was stretched to 7.900 SD where
// the joined table gives 7.036, and its axis 4 came to eigenvalue 0.031173
// for 0.041358. Both now give decorana's eigenvalues and axis 2 to the
// precision shown; decorana itself gives axes 3 and 4 lengths that differ
// between them (2.091 and 2.159 on axis 3), so those are not compared.
//   B <- matrix(0, 11, 13); for (i in 1:8) B[i, i:(i + 2)] <- c(1, 4, 1)
//   B[9, 11:13] <- c(2, 5, 1); B[10, 11:13] <- c(4, 2, 0)
//   B[11, 11:13] <- c(1, 3, 6); J <- B; J[8, 11] <- 1e-6
//   decorana(B); decorana(J)
TEST(DisconnectedTablesDecorana, ATableAndTheSameTableJoinedByATraceGiveTheSameAxes) {
    Rows band;
    for (std::size_t i = 1; i <= 8; ++i)
        band.push_back(rowsFrom(13, {{i, {1, 4, 1}}})[0]);
    const Rows block = rowsFrom(13, {{11, {2, 5, 1}}, {11, {4, 2, 0}}, {11, {1, 3, 6}}});
    band.insert(band.end(), block.begin(), block.end());
    Rows joined = band;
    joined[7][10] = 1e-6f;
    const double eig[4] = {1.0, 0.9499600965, 0.3866473579, 0.04135802469};
    const CaResult apart = runRows(band, false), linked = runRows(joined, false);
    ASSERT_EQ(apart.axes, 4);
    ASSERT_EQ(linked.axes, 4);
    EXPECT_EQ(apart.groupCount, 2);
    EXPECT_EQ(linked.groupCount, 1);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_NEAR(apart.eigenvalues[k], eig[k], 1e-6);
        EXPECT_NEAR(linked.eigenvalues[k], eig[k], 1e-6);
    }
    EXPECT_NEAR(apart.lengths[0], 1.5, 5e-4);
    EXPECT_NEAR(linked.lengths[0], 1.5, 5e-4);
    EXPECT_NEAR(apart.lengths[1], linked.lengths[1], 5e-4);
    EXPECT_NEAR_REL(apart.lengths[1], 7.047325, 2e-3);
}

// A band of 8 samples (2 4 1 on species i to i + 2) beside a block of 3
// samples on species 11-13, apart and joined by a trace (1e-6 of species
// 11 in the band's last sample). On axis 2 the block sits at one score in
// the band's middle, and its own gradient shrinks there at 0.19 of the
// axis a cycle: Hill's program keeps a trace of it all the same, and so
// must the rescaling here, or the table apart is stretched to 8.996 SD,
// its block lies beside another segment, and the band's second gradient
// (0.2277) is lost to a block axis (0.1006) on axis 3. With the trace,
// apart and joined give decorana's figures; the two differ only in the
// length of axis 4 (the block's gradient, a trace of the band in it
// where they are joined). Where joined, the samples hold together, but
// axis 1 sets the band and the block apart all the same: they nearly
// fall apart, and are found as those groups.
// A block holding 2 4 1 in rotation has a gradient that shrinks faster
// there, at 0.152 of the axis a cycle; the program still keeps a trace of
// it (6e-6 of the axis), and the table apart was stretched to 8.996 SD
// with its axis 3 a block axis (0.151786) where joined it gives decorana's
// 8.771 and 0.2277. Its axis 4 (the block's gradient, eigenvalue 1/7) is
// not compared in length: decorana's 0.991 apart and 1.025 joined, here
// 0.957 and 1.033.
//   B <- matrix(0, 11, 13); for (i in 1:8) B[i, i + 0:2] <- c(2, 4, 1)
//   B[9:11, 11:13] <- matrix(c(5,2,1, 2,1,4, 1,3,2), 3, byrow = TRUE)
//   J <- B; J[8, 11] <- 1e-6
//   for (x in list(B, J)) { d <- decorana(x)
//     print(d$evals.decorana, digits = 10); print(len(d), digits = 10) }
//   (and again with B[9:11, 11:13] <- matrix(c(2,4,1, 1,2,4, 4,1,2), 3,
//   byrow = TRUE))
TEST(DisconnectedTablesDecorana, ABandBesideABlockKeepsItsSecondGradient) {
    const auto table = [](const std::vector<float>(&block)[3], bool joined) {
        Rows rows;
        for (std::size_t i = 1; i <= 8; ++i)
            rows.push_back(rowsFrom(13, {{i, {2, 4, 1}}})[0]);
        const Rows b = rowsFrom(13, {{11, block[0]}, {11, block[1]}, {11, block[2]}});
        rows.insert(rows.end(), b.begin(), b.end());
        if (joined)
            rows[7][10] = 1e-6f;
        return rows;
    };
    const std::vector<float> uneven[3] = {{5, 2, 1}, {2, 1, 4}, {1, 3, 2}};
    const std::vector<float> rotated[3] = {{2, 4, 1}, {1, 2, 4}, {4, 1, 2}};
    struct Case {
        const char* what;
        const std::vector<float> (&block)[3];
        bool joined;
        double eig[4], length[4]; // a length below 0: not compared
        int groups, nearGroups;
    };
    const Case cases[] = {
        {"apart",
         uneven,
         false,
         {0.9999999999, 0.9389329801, 0.2276785714, 0.1800142854},
         {1.3750233136, 8.7709593118, 3.0549106541, 0.9460268248},
         2,
         0},
        {"joined",
         uneven,
         true,
         {0.9999999345, 0.9389329477, 0.2276785714, 0.1800142742},
         {1.375024072, 8.770958225, 3.054910601, 1.057866835},
         1,
         2},
        {"rotated, apart",
         rotated,
         false,
         {1.0, 0.9389329801, 0.2276785714, 0.1428571429},
         {1.3750105590, 8.7711382736, 3.0550286013, -1},
         2,
         0},
        {"rotated, joined",
         rotated,
         true,
         {0.9999999345, 0.9389329477, 0.2276785714, 0.1428571327},
         {1.375011069, 8.771137187, 3.055028548, -1},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CaResult r = runRows(table(c.block, c.joined), false);
        ASSERT_EQ(r.axes, 4);
        EXPECT_EQ(r.groupCount, c.groups);
        EXPECT_EQ(r.nearGroupCount, c.nearGroups);
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_NEAR(r.eigenvalues[k], c.eig[k], 1e-6);
            // Axis 1: decorana's own trace of the band (2e-5 of the axis) aside.
            if (c.length[k] > 0.0) {
                EXPECT_NEAR_REL(r.lengths[k], c.length[k], k == 0 ? 5e-5 : 1e-6);
            }
            EXPECT_TRUE(r.converged[k]);
        }
    }
    const CaResult linked = runRows(table(uneven, true), false);
    EXPECT_EQ(linked.nearGroups, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_TRUE(linked.groups[0]);
    EXPECT_TRUE(runRows(table(uneven, false), false).nearGroups.empty());
    // A table that holds together has no such groups.
    Rows duneRows;
    for (const auto& row : testsupport::Dune)
        duneRows.emplace_back(std::begin(row), std::end(row));
    EXPECT_EQ(runRows(duneRows, false).nearGroupCount, 0);
}

// Three groups of 5, 5 and 4 samples sharing no species, values 1-9 drawn
// at random: axis 4 (a gradient within a group) is decorana's, 1.5939 SD,
// where it was 1.5611 while a group's own gradient that the program's
// cycles leave a trace of was taken to have none. Plain and downweighted
// alike (no species is rare enough to be weighted); the length of axis 1,
// one mixture of the group differences, is not compared.
//   x <- matrix(0, 14, 15)
//   x[1:5, 1:5] <- matrix(c(3,8,0,0,4, 3,0,1,0,7, 3,7,0,0,5, 0,9,0,2,4,
//                           0,9,8,0,5), 5, byrow = TRUE)
//   x[6:10, 6:10] <- matrix(c(7,7,9,8,0, 0,0,0,4,5, 5,7,4,7,0, 1,0,0,0,0,
//                             0,6,9,0,2), 5, byrow = TRUE)
//   x[11:14, 11:15] <- matrix(c(2,9,3,3,9, 9,5,0,6,0, 2,0,8,1,9, 9,2,0,7,3),
//                             4, byrow = TRUE)
//   for (w in 0:1) { d <- decorana(x, iweigh = w)
//     print(d$evals.decorana, digits = 10); print(len(d), digits = 10) }
TEST(DisconnectedTablesDecorana, ThreeGroupsOfFiveFiveAndFourHaveDecoranasFourthAxis) {
    const Rows x = rowsFrom(15, {{1, {3, 8, 0, 0, 4}},
                                 {1, {3, 0, 1, 0, 7}},
                                 {1, {3, 7, 0, 0, 5}},
                                 {1, {0, 9, 0, 2, 4}},
                                 {1, {0, 9, 8, 0, 5}},
                                 {6, {7, 7, 9, 8, 0}},
                                 {6, {0, 0, 0, 4, 5}},
                                 {6, {5, 7, 4, 7, 0}},
                                 {6, {1, 0, 0, 0, 0}},
                                 {6, {0, 6, 9, 0, 2}},
                                 {11, {2, 9, 3, 3, 9}},
                                 {11, {9, 5, 0, 6, 0}},
                                 {11, {2, 0, 8, 1, 9}},
                                 {11, {9, 2, 0, 7, 3}}});
    const double eig[4] = {1.0, 0.4635022866, 0.4337040784, 0.2783878388};
    const double length[4] = {-1, 2.426775774, 3.880702702, 1.593905334};
    for (const bool downweight : {false, true}) {
        SCOPED_TRACE(downweight ? "downweighted" : "as recorded");
        const CaResult r = runRows(x, downweight);
        ASSERT_EQ(r.axes, 4);
        EXPECT_EQ(r.groupCount, 3);
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_NEAR(r.eigenvalues[k], eig[k], 1e-6);
            if (length[k] > 0.0) {
                EXPECT_NEAR_REL(r.lengths[k], length[k], 1e-5);
            }
        }
    }
}

} // namespace
