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
//   d <- decorana(x, iweigh = w, mk = mk); print(d$evals.decorana); print(len(d)) }
// from0(decorana(x))[, 1:2]; from0(decorana(x, mk = 27))[, 3]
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
// its rescaling takes as variance: 2.490649 against 2.490946 here, where
// the block holds one score. With it, the middle sample of the first
// block and the whole second block lie on the middle of the axis, a
// segment boundary when the segments are even in number, and the
// program's rounding scatters them on both sides (26 segments: 0.416490,
// 0.019168); here they lie just above it, as with 25 and 27 segments in
// the program, where the middle is no boundary: decorana's 0.506633,
// 0.014938, and axis 3 2.200690 SD long, the first block at one score in
// it (which the program holds exactly). Axis 4 is left uncompared in
// length (0.4860 here, 0.4907 there). Downweighting weighs no species here.
TEST(DisconnectedTablesDecorana, TwoBlocksAreSeparatedAsHillsProgramDoes) {
    for (const bool downweight : {false, true})
        for (const int segments : {25, 26, 27}) {
            SCOPED_TRACE(std::string(downweight ? "downweighted, " : "as recorded, ") +
                         std::to_string(segments));
            const CaResult r = runRows(TwoBlocks, downweight, segments);
            ASSERT_EQ(r.axes, 4);
            const double eig[4] = {1.0, 0.5625, 0.506633, 0.014938};
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(r.eigenvalues[k], eig[k], 1e-6) << k + 1;
            EXPECT_NEAR(r.lengths[0], 1.916667, 1e-6);
            EXPECT_TRUE(r.groups[0]);
            EXPECT_FALSE(r.rescaled[0]);
            EXPECT_NEAR_REL(r.lengths[1], 2.490649, 2e-4);
            EXPECT_TRUE(r.rescaled[1]);
            EXPECT_FALSE(r.groups[1]);
            EXPECT_NEAR_REL(r.lengths[2], 2.200690, 1e-6);
            const double axis1[6] = {0, 0, 0, 1.916667, 1.916667, 1.916667};
            const double axis3[6] = {1.008731, 1.008731, 1.008731, 2.200690, 1.237385, 0};
            for (std::size_t i = 0; i < 6; ++i) {
                EXPECT_NEAR(score(r, 6, i, 0), axis1[i], 1e-6) << "S" << i + 1;
                EXPECT_NEAR(score(r, 6, i, 2), axis3[i], 1e-6) << "S" << i + 1;
            }
            // The gradient of the first block on axis 2, S1 at its top, S3 at 0.
            EXPECT_NEAR(score(r, 6, 0, 1), r.lengths[1], 1e-12);
            EXPECT_NEAR(score(r, 6, 2, 1), 0.0, 1e-12);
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

} // namespace
