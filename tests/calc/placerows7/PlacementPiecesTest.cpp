// Column alignment, new-row dissimilarities, file kinds and the trial text
// of the placement engine.
#include "placerows7/GridSearch.h"
#include "placerows7/NewRowDissimilarity.h"

#include "calc/Distances.h"
#include "calc/TextFile.h"

#include "CalcRunFixture.h"
#include "TempDir.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace placerows {
namespace {

TEST(FileKind, FollowsTheLetterTwoBeforeTheEnd) {
    const struct {
        const char* path;
        std::int32_t kind;
    } cases[] = {
        {"scores.qel", 1}, {"SCORES.QEL", 1}, {"TEMP.CSV", 0}, {"a.csv   ", 0}, {"abc", 999},
        {"a.xls", 2},      {"a.wk1", 7},      {"x.dat", 999},  {"a.qe", 999},   {"", 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FILEKIND(c.path), c.kind) << c.path;
}

TEST(TrialText, RightAlignsTheNumberInElevenColumns) {
    EXPECT_EQ(TRIALTEXT(7), "          7=trial number");
    EXPECT_EQ(TRIALTEXT(27051), "      27051=trial number");
    EXPECT_EQ(TRIALTEXT(27051).size(), 24u);
}

std::string name12(const std::string& s) {
    return s + std::string(12 - s.size(), ' ');
}

TEST(ColumnAlignment, MatchesByNameAndListsAbsentColumns) {
    const std::vector<std::string> calib = {name12("ACRU"), name12("BEPA"), name12("PIST")};
    const std::vector<std::string> fresh = {name12("PIST"), name12("acru"), name12("ACRU"), name12("XXXX"),
                                            name12("PIST")};
    ColumnAlignment a;
    std::int32_t comparisons = 0;
    ASSERT_EQ(alignColumns(fresh, calib, a,
                           [&] {
                               ++comparisons;
                               return 0;
                           }),
              0);
    EXPECT_EQ(a.calibrationColumn, (std::vector<std::int32_t>{3, 0, 1, 0, 3}));
    EXPECT_EQ(a.absent, (std::vector<std::int32_t>{1, 3}));
    // 3 + 3 + 1 + 3 + 3: each search stops at the first equal name.
    EXPECT_EQ(comparisons, 13);

    // Two new columns on one calibration column: the later value is used.
    const float values[5] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    PlacedRow row;
    placeNewRow(values, 5, a, 3, row);
    EXPECT_EQ(row.y, (std::vector<float>{3.0f, 0.0f, 5.0f}));
    EXPECT_DOUBLE_EQ(row.total, 15.0);
    EXPECT_DOUBLE_EQ(row.sumSquares, 55.0);
    EXPECT_DOUBLE_EQ(row.overlap, 34.0);
}

TEST(ColumnAlignment, RowsSharingNothingAreRecognised) {
    ColumnAlignment a;
    a.calibrationColumn = {1, 0};
    a.absent = {1};
    PlacedRow row;
    const float onlyAbsent[2] = {0.0f, 4.0f};
    placeNewRow(onlyAbsent, 2, a, 1, row);
    EXPECT_TRUE(row.sharesNothing());
    const float zeros[2] = {0.0f, 0.0f};
    placeNewRow(zeros, 2, a, 1, row);
    EXPECT_TRUE(row.sharesNothing());
    const float some[2] = {1.0f, 0.0f};
    placeNewRow(some, 2, a, 1, row);
    EXPECT_FALSE(row.sharesNothing());
}

// A calibration of three rows over two columns plus the new-row slot.
class NewRowDissimilarityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A refusal writes TAVREL.ERR into the current folder: the private
        // folder is current for the test, never the folder ctest runs in.
        cwd_ = std::make_unique<testsupport::CurrentFolder>(dir_.path());
        file_ = std::make_unique<calc::TextFile>();
        ASSERT_TRUE(file_->open((dir_.path() / "RESULT.TXT").string(), calc::TextFile::Mode::Write));
    }
    // Rows (4,1), (2,3), (0,5); slot row last.
    std::vector<float> calib_ = {4, 2, 0, 0, 1, 3, 5, 0};
    std::vector<double> total_ = {5, 5, 5}, squares_ = {17, 13, 25};
    CalibrationSide side() {
        CalibrationSide s;
        s.x = calib_.data();
        s.n = 3;
        s.m = 2;
        s.total = total_.data();
        s.sumSquares = squares_.data();
        s.types = "QQ";
        return s;
    }
    std::int32_t run(std::int32_t code, const std::vector<float>& values, const ColumnAlignment& a,
                     float* out, const CalibrationSide& s) {
        PlacedRow row;
        placeNewRow(values.data(), static_cast<std::int32_t>(values.size()), a, s.m, row);
        return newRowDissimilarities(code, s, row, values.data(), a, 1, name12("NEW"), *file_, out,
                                     [] { return 0; });
    }
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::CurrentFolder> cwd_;
    std::unique_ptr<calc::TextFile> file_;
};

TEST_F(NewRowDissimilarityTest, HandWorkedValuesWithAnAbsentColumn) {
    // New row: columns 1, 2 and an absent column holding 3: (1, 3 | 3).
    ColumnAlignment a;
    a.calibrationColumn = {1, 2, 0};
    a.absent = {2};
    const std::vector<float> x = {1.0f, 3.0f, 3.0f};
    float d[3];
    // Sorensen: (|1-4| + |3-1| + 3) / (7 + 5) = 8/12; the absent 3 is in the
    // numerator whatever the calibration row.
    ASSERT_EQ(run(1, x, a, d, side()), 0);
    EXPECT_NEAR_REL(d[0], 8.0 / 12.0, 1e-6);
    EXPECT_NEAR_REL(d[1], (1.0 + 0.0 + 3.0) / 12.0, 1e-6);
    EXPECT_NEAR_REL(d[2], (1.0 + 2.0 + 3.0) / 12.0, 1e-6);
    // Squared Euclidean: 9 + 4 + 9; the absent column adds 9.
    ASSERT_EQ(run(8, x, a, d, side()), 0);
    EXPECT_FLOAT_EQ(d[0], 22.0f);
    EXPECT_FLOAT_EQ(d[1], 1.0f + 0.0f + 9.0f);
    EXPECT_FLOAT_EQ(d[2], 1.0f + 4.0f + 9.0f);
    ASSERT_EQ(run(4, x, a, d, side()), 0);
    EXPECT_NEAR_REL(d[0], std::sqrt(22.0), 1e-6);
    // Jaccard: W = min(1,4) + min(3,1) = 2; 1 - 2/(7 + 5 - 2).
    ASSERT_EQ(run(3, x, a, d, side()), 0);
    EXPECT_NEAR_REL(d[0], 0.8, 1e-6);
    // Relative Sorensen: 1/2 (|1/7 - 4/5| + |3/7 - 1/5| + 3/7).
    ASSERT_EQ(run(2, x, a, d, side()), 0);
    EXPECT_NEAR_REL(d[0], 0.5 * (23.0 / 35.0 + 8.0 / 35.0 + 15.0 / 35.0), 1e-6);
}

TEST_F(NewRowDissimilarityTest, AgreesWithTheDistanceRoutineWithoutAbsentColumns) {
    // Without absent columns a new row must sit on the scale of the
    // calibration dissimilarities: compare with the packed distance routine
    // run on the calibration rows plus the new row, for every measure (the
    // column statistics and, for Morisita-Horn, the divided rows taken from
    // that same call).
    const std::vector<float> x = {1.0f, 3.0f};
    ColumnAlignment a;
    a.calibrationColumn = {1, 2};
    for (std::int32_t code = 1; code <= 11; ++code) {
        std::vector<float> full = {4, 2, 0, x[0], 1, 3, 5, x[1]};
        std::vector<float> packed(6);
        std::string name;
        std::int32_t request = code == 7 ? 1 : (code >= 10 ? 2 : 0);
        std::vector<double> stats(2);
        ASSERT_EQ(calc::DISTMATRIX(code, full.data(), 4, 2, packed.data(), 0, {name12("A"), name12("B")},
                                   name, "QQ", request, stats.data()),
                  0);
        CalibrationSide s = side();
        s.colStats = stats.data();
        if (code == 9) {
            s.x = full.data();
            prepareMorisita(s);
        }
        float d[3];
        ASSERT_EQ(run(code, x, a, d, s), 0) << code;
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR_REL(d[r], packed[3 + r], 1e-5) << "code " << code << " row " << r;
    }
}

TEST_F(NewRowDissimilarityTest, CorrelationOfAnIdenticalRowIsZeroNotNaN) {
    // r of a row with itself may round past 1; the distance must stay 0.
    calib_ = {0.1f, 0.2f, 0.7f, 0, 0.3f, 0.1f, 0.9f, 0, 0.7f, 0.3f, 0.2f, 0};
    total_ = {1.1, 0.6, 1.8};
    squares_ = {0.01 + 0.09 + 0.49, 0.04 + 0.01 + 0.09, 0.49 + 0.81 + 0.04};
    // Recompute in the data's own precision.
    for (int d = 0; d < 3; ++d) {
        total_[d] = squares_[d] = 0.0;
        for (int j = 0; j < 3; ++j) {
            const float v = calib_[static_cast<std::size_t>(d + 4 * j)];
            total_[d] += v;
            squares_[d] += static_cast<double>(v * v);
        }
    }
    CalibrationSide s = side();
    s.m = 3;
    s.types = "QQQ";
    ColumnAlignment a;
    a.calibrationColumn = {1, 2, 3};
    float d[3];
    ASSERT_EQ(run(6, {0.1f, 0.3f, 0.7f}, a, d, s), 0);
    EXPECT_FALSE(std::isnan(d[0]));
    EXPECT_NEAR(d[0], 0.0f, 1e-3f);
    for (float v : d)
        EXPECT_LE(v, 1.0f);
}

TEST_F(NewRowDissimilarityTest, CorrelationCountsAbsentColumnsOnce) {
    // With an absent column the correlation is Pearson's r over the three
    // columns, the calibration rows holding 0 in the absent one.
    ColumnAlignment a;
    a.calibrationColumn = {1, 2, 0};
    a.absent = {2};
    const std::vector<float> x = {1.0f, 3.0f, 2.0f};
    float d[3];
    ASSERT_EQ(run(6, x, a, d, side()), 0);
    // Row 1 over three columns: (4, 1, 0) against (1, 3, 2).
    const double mx = 2.0, my = 5.0 / 3.0;
    const double sxy = (1 - mx) * (4 - my) + (3 - mx) * (1 - my) + (2 - mx) * (0 - my);
    const double sxx = 1 + 1 + 0, syy = (4 - my) * (4 - my) + (1 - my) * (1 - my) + my * my;
    const double r = sxy / std::sqrt(sxx * syy);
    EXPECT_NEAR_REL(d[0], std::sqrt((1.0 - r) / 2.0), 1e-5);
}

TEST_F(NewRowDissimilarityTest, RelativeSorensenRefusesAZeroTotal) {
    ColumnAlignment a;
    a.calibrationColumn = {1, 2};
    float d[3];
    // Values sum to 0 but are not all 0.
    EXPECT_EQ(run(2, {1.0f, -1.0f}, a, d, side()), 77);
    file_->close();
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "RESULT.TXT"));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "TAVREL.ERR"));
}

TEST_F(NewRowDissimilarityTest, GowerUsesTheCalibrationRanges) {
    ColumnAlignment a;
    a.calibrationColumn = {1, 2};
    CalibrationSide s = side();
    std::vector<double> ranges = {4.0, 4.0};
    s.colStats = ranges.data();
    float d[3];
    ASSERT_EQ(run(10, {1.0f, 3.0f}, a, d, s), 0);
    EXPECT_NEAR_REL(d[0], (3.0 / 4.0 + 2.0 / 4.0) / 2.0, 1e-6);
    s.types = "CQ";
    ASSERT_EQ(run(11, {1.0f, 3.0f}, a, d, s), 0);
    EXPECT_NEAR_REL(d[0], (1.0 + 2.0 / 4.0) / 2.0, 1e-6);
}

} // namespace
} // namespace placerows

namespace placerows {
namespace {

// Stress of one trial against an independent double-precision reference:
// distances of the n + 1 points (scale and centring leave stress alone),
// taken in the order of the dissimilarities, tie blocks sorted by distance
// (primary) or pooled (secondary), fitted by pool-adjacent-violators.
double referenceStress(const std::vector<std::vector<double>>& points, const std::vector<float>& dissim,
                       const std::vector<std::pair<int, int>>& pairs, int tieMode) {
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return dissim[a] < dissim[b]; });
    std::vector<double> d;
    for (std::size_t o : order) {
        double s = 0.0;
        for (std::size_t a = 0; a < points.size(); ++a) {
            const double e = points[a][static_cast<std::size_t>(pairs[o].first)] -
                             points[a][static_cast<std::size_t>(pairs[o].second)];
            s += e * e;
        }
        d.push_back(std::sqrt(s));
    }
    // Blocks to start from: tie blocks pooled (secondary) or single
    // positions with each tie block's distances sorted (primary).
    struct Block {
        double sum;
        int size;
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < d.size();) {
        std::size_t j = i;
        while (j + 1 < d.size() && dissim[order[j + 1]] == dissim[order[i]])
            ++j;
        if (tieMode == 1)
            std::sort(d.begin() + static_cast<std::ptrdiff_t>(i),
                      d.begin() + static_cast<std::ptrdiff_t>(j + 1));
        if (tieMode == 2) {
            double s = 0.0;
            for (std::size_t t = i; t <= j; ++t)
                s += d[t];
            blocks.push_back({s, static_cast<int>(j - i + 1)});
        } else {
            for (std::size_t t = i; t <= j; ++t)
                blocks.push_back({d[t], 1});
        }
        i = j + 1;
    }
    std::vector<Block> stack;
    for (const Block& b : blocks) {
        stack.push_back(b);
        while (stack.size() > 1 && stack[stack.size() - 2].sum / stack[stack.size() - 2].size >=
                                       stack.back().sum / stack.back().size) {
            Block top = stack.back();
            stack.pop_back();
            stack.back().sum += top.sum;
            stack.back().size += top.size;
        }
    }
    double e = 0.0, total = 0.0;
    std::size_t at = 0;
    for (const Block& b : stack)
        for (int t = 0; t < b.size; ++t, ++at) {
            const double r = d[at] - b.sum / b.size;
            e += r * r;
            total += d[at] * d[at];
        }
    return 100.0 * std::sqrt(e / total);
}

TEST(TrialEvaluator, StressMatchesAnIndependentIsotonicFit) {
    // Six calibration points on two axes and the trial point 7.
    const std::vector<float> scores = {0, 1, 3, 7, 8, 4.5f, /* axis 2 */ 2, 0, 5, 1, 4, 3};
    const int n = 6;
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::int32_t> ids;
    for (int i = 2; i <= n + 1; ++i)
        for (int j = 1; j < i; ++j) {
            pairs.emplace_back(i - 1, j - 1);
            ids.push_back((n + 1) * i + j);
        }
    // Dissimilarities with ties (values repeat every seven pairs).
    std::vector<float> dissim;
    for (std::size_t p = 0; p < pairs.size(); ++p)
        dissim.push_back(static_cast<float>((p * 5) % 7) + 0.5f * static_cast<float>(p % 2));
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return dissim[a] < dissim[b]; });
    std::vector<float> sortedDissim;
    std::vector<std::int32_t> sortedIds;
    for (std::size_t o : order) {
        sortedDissim.push_back(dissim[o]);
        sortedIds.push_back(ids[o]);
    }
    const struct {
        int axes;
        float c[2];
        int tieMode;
    } cases[] = {
        {1, {2.0f, 0}, 1}, {1, {9.5f, 0}, 1}, {1, {2.0f, 0}, 2}, {2, {4.0f, 2.5f}, 1}, {2, {-1.0f, 6.0f}, 2}};
    for (const auto& c : cases) {
        TrialSetting s;
        s.scores = scores.data();
        s.ld = n;
        s.n = n;
        s.pairs = static_cast<std::int32_t>(pairs.size());
        s.tieMode = c.tieMode;
        s.sortedIds = sortedIds.data();
        s.sortedDissimilarities = sortedDissim.data();
        TrialEvaluator e;
        e.allocate(n, s.pairs);
        e.beginRow(s);
        const std::int32_t axes[2] = {0, 1};
        float stress = -1.0f;
        ASSERT_EQ(e.evaluate(s, axes, c.axes, c.c, stress), 0);
        std::vector<std::vector<double>> points(static_cast<std::size_t>(c.axes));
        for (int a = 0; a < c.axes; ++a) {
            for (int i = 0; i < n; ++i)
                points[static_cast<std::size_t>(a)].push_back(scores[static_cast<std::size_t>(a * n + i)]);
            points[static_cast<std::size_t>(a)].push_back(c.c[a]);
        }
        const double expected = referenceStress(points, dissim, pairs, c.tieMode);
        EXPECT_GT(expected, 1.0);
        EXPECT_NEAR_REL(stress, expected, 1e-4) << c.axes << " axes, tie mode " << c.tieMode;
        // A second evaluation with the identifiers the first one reordered
        // gives the same stress.
        float again = -1.0f;
        ASSERT_EQ(e.evaluate(s, axes, c.axes, c.c, again), 0);
        EXPECT_EQ(again, stress);
    }
}

TEST(TrialEvaluator, NewPairsMergedIntoTheCalibrationRankingMatchTheReference) {
    // Seven calibration points on one axis and the trial point 7 (0-based).
    // The calibration pairs carry dissimilarities with runs of ties; the
    // new point's pairs come in apart and must join those runs where they
    // equal them (0.5 and 2.5 below), form runs of their own (4.25 twice)
    // or stand alone, as if all pairs had been ranked together.
    const std::vector<float> scores = {0, 1, 3, 7, 8, 4.5f, 2.2f};
    const int n = 7;
    std::vector<std::pair<int, int>> pairs;
    std::vector<float> dissim;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            pairs.emplace_back(i, j);
            dissim.push_back(0.5f * static_cast<float>((i * 3 + j * 5) % 6));
        }
    const std::vector<float> newDissim = {2.5f, 4.25f, 0.5f, 9.0f, 4.25f, 0.1f, 2.5f};
    for (int d = 0; d < n; ++d) {
        pairs.emplace_back(n, d);
        dissim.push_back(newDissim[static_cast<std::size_t>(d)]);
    }
    const std::size_t fixed = pairs.size() - static_cast<std::size_t>(n);
    std::vector<std::size_t> calOrder(fixed);
    for (std::size_t i = 0; i < fixed; ++i)
        calOrder[i] = i;
    std::stable_sort(calOrder.begin(), calOrder.end(),
                     [&](std::size_t a, std::size_t b) { return dissim[a] < dissim[b]; });
    std::vector<PairRow> calPairs;
    std::vector<float> calValues;
    for (std::size_t o : calOrder) {
        calPairs.push_back(
            PairRow{static_cast<std::uint16_t>(pairs[o].first), static_cast<std::uint16_t>(pairs[o].second)});
        calValues.push_back(dissim[o]);
    }
    std::vector<std::uint64_t> runs;
    markRuns(calValues.data(), static_cast<std::int32_t>(fixed), runs);
    // The new pairs in ascending order, each after every calibration pair of
    // lower or equal dissimilarity.
    std::vector<int> newOrder = {0, 1, 2, 3, 4, 5, 6};
    std::stable_sort(newOrder.begin(), newOrder.end(), [&](int a, int b) {
        return newDissim[static_cast<std::size_t>(a)] < newDissim[static_cast<std::size_t>(b)];
    });
    std::vector<std::int32_t> point, before;
    std::vector<std::uint8_t> tied;
    for (std::size_t k = 0; k < newOrder.size(); ++k) {
        const float v = newDissim[static_cast<std::size_t>(newOrder[k])];
        const auto at = static_cast<std::int32_t>(std::upper_bound(calValues.begin(), calValues.end(), v) -
                                                  calValues.begin());
        const bool afterNew = k > 0 && before.back() == at;
        const float previous = afterNew ? newDissim[static_cast<std::size_t>(newOrder[k - 1])]
                                        : (at > 0 ? calValues[static_cast<std::size_t>(at - 1)] : -1.0f);
        point.push_back(newOrder[k]);
        before.push_back(at);
        tied.push_back(previous == v ? 1 : 0);
    }
    Ranking rk;
    rk.pairs = calPairs.data();
    rk.count = static_cast<std::int32_t>(fixed);
    rk.runStarts = runs.data();
    rk.extraPoint = point.data();
    rk.extraBefore = before.data();
    rk.extraTied = tied.data();
    rk.extraCount = n;
    rk.longestRun = longestRunOf(runs, rk.count) + n;
    EXPECT_EQ(std::count(tied.begin(), tied.end(), 1), 4); // 0.5, both 2.5 and the second 4.25
    for (int tieMode : {1, 2}) {
        for (float c : {-1.0f, 2.0f, 5.5f}) {
            TrialSetting s;
            s.scores = scores.data();
            s.ld = n;
            s.n = n;
            s.pairs = static_cast<std::int32_t>(pairs.size());
            s.tieMode = tieMode;
            s.ranking = &rk;
            TrialEvaluator e;
            e.allocate(n, s.pairs);
            e.beginRow(s);
            const std::int32_t axes[1] = {0};
            float stress = -1.0f;
            ASSERT_EQ(e.evaluate(s, axes, 1, &c, stress), 0);
            std::vector<std::vector<double>> points(1);
            for (int i = 0; i < n; ++i)
                points[0].push_back(scores[static_cast<std::size_t>(i)]);
            points[0].push_back(c);
            EXPECT_NEAR_REL(stress, referenceStress(points, dissim, pairs, tieMode), 1e-4)
                << "tie mode " << tieMode << ", trial " << c;
        }
    }
}

// The pairs i > j of n calibration points ranked by value(i, j) (equal
// values in pair order), with their runs of equal values marked.
struct RankedCalibration {
    std::vector<PairRow> pairs;
    std::vector<float> values;
    std::vector<std::uint64_t> runs;
};
template <typename Value> RankedCalibration rankedCalibration(int n, Value value) {
    std::vector<PairRow> pairs;
    std::vector<float> values;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            pairs.push_back(PairRow{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)});
            values.push_back(value(i, j));
        }
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    RankedCalibration ranked;
    for (std::size_t o : order) {
        ranked.pairs.push_back(pairs[o]);
        ranked.values.push_back(values[o]);
    }
    markRuns(ranked.values.data(), static_cast<std::int32_t>(ranked.values.size()), ranked.runs);
    return ranked;
}

TEST(TrialEvaluator, FourTrialsAtOnceGiveEachTrialsOwnStress) {
    // 100 calibration points on three axes. Most calibration pairs share
    // one dissimilarity (a run longer than the four-trial buffer, so it
    // goes lane by lane); the rest fall into short runs. Some new pairs
    // join calibration runs, some tie with each other, some stand alone.
    const int n = 100;
    std::vector<float> scores(static_cast<std::size_t>(3 * n));
    for (std::size_t i = 0; i < scores.size(); ++i)
        scores[i] = static_cast<float>((i * 37) % 101) / 7.0f + static_cast<float>(i % 3);
    const RankedCalibration calibration = rankedCalibration(
        n, [](int i, int j) { return i < 95 && j > 2 ? 10.0f : static_cast<float>((i * 7 + j * 3) % 13); });
    const std::vector<PairRow>& pairs = calibration.pairs;
    const std::vector<float>& values = calibration.values;
    const std::vector<std::uint64_t>& runs = calibration.runs;
    // New dissimilarities 0, 0.5, 1, ... in ascending order: whole numbers
    // below 13 tie with calibration runs, 10 with the long one, the halves
    // stand alone and the values above 12 repeat in pairs.
    std::vector<std::int32_t> point, before;
    std::vector<std::uint8_t> tied;
    float previous = -1.0f;
    for (int d = 0; d < n; ++d) {
        const float v = d < 40 ? 0.5f * static_cast<float>(d) : 20.0f + static_cast<float>((d - 40) / 2);
        const auto at =
            static_cast<std::int32_t>(std::upper_bound(values.begin(), values.end(), v) - values.begin());
        const bool afterNew = d > 0 && before.back() == at;
        const float last = afterNew ? previous : (at > 0 ? values[static_cast<std::size_t>(at - 1)] : -1.0f);
        point.push_back((d * 31) % n);
        before.push_back(at);
        tied.push_back(last == v ? 1 : 0);
        previous = v;
    }
    Ranking rk;
    rk.pairs = pairs.data();
    rk.count = static_cast<std::int32_t>(pairs.size());
    rk.runStarts = runs.data();
    rk.extraPoint = point.data();
    rk.extraBefore = before.data();
    rk.extraTied = tied.data();
    rk.extraCount = n;
    rk.longestRun = longestRunOf(runs, rk.count) + n;
    ASSERT_GT(longestRunOf(runs, rk.count), 4096);
    const std::int32_t axes[3] = {2, 0, 1};
    const float positions[] = {-3.0f, 4.0f, 1.5f, 20.0f, 7.25f, -0.5f, 9.0f, 3.0f, 12.0f, 0.0f, 5.5f, 2.0f};
    for (int tieMode : {1, 2}) {
        TrialSetting s;
        s.scores = scores.data();
        s.ld = n;
        s.n = n;
        s.pairs = rk.count + n;
        s.tieMode = tieMode;
        s.ranking = &rk;
        TrialEvaluator alone, together;
        alone.allocate(n, s.pairs);
        together.allocate(n, s.pairs);
        alone.beginRow(s);
        together.beginRow(s);
        for (std::int32_t kk = 1; kk <= 3; ++kk)
            for (std::int32_t lanes = 1; lanes <= 4; ++lanes) {
                float stresses[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
                std::int32_t statuses[4] = {-1, -1, -1, -1};
                together.evaluateFour(s, axes, kk, positions, lanes, stresses, statuses);
                for (std::int32_t t = 0; t < lanes; ++t) {
                    float expected = -1.0f;
                    ASSERT_EQ(alone.evaluate(s, axes, kk, positions + t * kk, expected), 0);
                    EXPECT_EQ(statuses[t], 0);
                    EXPECT_EQ(stresses[t], expected)
                        << "tie mode " << tieMode << ", " << kk << " axes, lane " << t << " of " << lanes;
                    EXPECT_GT(expected, 1.0f);
                }
            }
    }
}

TEST(TrialEvaluator, RisingAndTiedDistancesGiveEachTrialsOwnStress) {
    // Calibration points on a few whole-number places of each axis, so that
    // many pairs lie at exactly the same distance, and runs of 1 to 60 equal
    // dissimilarities ordered by distance as a pass orders them: in most
    // runs a lane's distances rise strictly or hold ties, both with later
    // merges back across the blocks they opened. Every lane of the
    // four-trial evaluation must equal the trial evaluated alone.
    const int n = 90;
    std::vector<float> scores(static_cast<std::size_t>(3 * n));
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < n; ++i)
            scores[static_cast<std::size_t>(a * n + i)] =
                a == 0 ? static_cast<float>((i * 7) % 10) : static_cast<float>((i * 13 + a) % 23) * 0.37f;
    std::vector<PairRow> pairs;
    std::vector<float> values;
    std::vector<std::pair<float, PairRow>> all;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            // Dissimilarity grows with the distance on the first axis, with
            // noise; the hash gives runs of many lengths.
            const float d =
                std::fabs(scores[static_cast<std::size_t>(i)] - scores[static_cast<std::size_t>(j)]);
            const int noise = (i * 131 + j * 71) % 9;
            all.emplace_back(
                static_cast<float>(static_cast<int>(d) * 6 + noise + ((i + j) % 5 == 0 ? 40 : 0)),
                PairRow{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)});
        }
    std::stable_sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [v, pr] : all) {
        values.push_back(v);
        pairs.push_back(pr);
    }
    std::vector<std::uint64_t> runs;
    const auto count = static_cast<std::int32_t>(values.size());
    markRuns(values.data(), count, runs);
    ASSERT_LT(longestRunOf(runs, count), 1024);
    std::vector<std::int32_t> point(static_cast<std::size_t>(n)), before(static_cast<std::size_t>(n));
    std::vector<std::uint8_t> tied(static_cast<std::size_t>(n), 0);
    for (int d = 0; d < n; ++d) {
        point[static_cast<std::size_t>(d)] = (d * 37) % n;
        before[static_cast<std::size_t>(d)] = static_cast<std::int32_t>(
            std::upper_bound(values.begin(), values.end(), static_cast<float>(d) + 0.5f) - values.begin());
    }
    for (std::int32_t kk = 1; kk <= 3; ++kk) {
        const std::int32_t axes[3] = {0, 1, 2};
        std::vector<PairRow> ordered = pairs;
        orderRunsByDistance(ordered.data(), count, runs.data(), scores.data(), n, axes, kk);
        Ranking rk;
        rk.pairs = ordered.data();
        rk.count = count;
        rk.runStarts = runs.data();
        rk.extraPoint = point.data();
        rk.extraBefore = before.data();
        rk.extraTied = tied.data();
        rk.extraCount = n;
        rk.longestRun = longestRunOf(runs, count);
        TrialSetting s;
        s.scores = scores.data();
        s.ld = n;
        s.n = n;
        s.pairs = count + n;
        s.ranking = &rk;
        TrialEvaluator alone, together;
        alone.allocate(n, s.pairs);
        together.allocate(n, s.pairs);
        alone.beginRow(s);
        together.beginRow(s);
        for (int first = 0; first < 40; first += 4) {
            float c[12];
            for (int t = 0; t < 4; ++t)
                for (int a = 0; a < kk; ++a)
                    c[t * kk + a] =
                        -2.0f + 0.3f * static_cast<float>(first + t) + 0.11f * static_cast<float>(a);
            float stresses[4];
            std::int32_t statuses[4];
            together.evaluateFour(s, axes, kk, c, 4, stresses, statuses);
            for (int t = 0; t < 4; ++t) {
                float expected = -1.0f;
                ASSERT_EQ(alone.evaluate(s, axes, kk, c + t * kk, expected), 0);
                EXPECT_EQ(statuses[t], 0);
                EXPECT_EQ(stresses[t], expected) << kk << " axes, trial " << first + t;
            }
        }
    }
}

TEST(LevelEvaluator, RunsOrderedOnThreadsAsOnOne) {
    // 200 points, 19,900 pairs in 50 runs of ties: the runs are shared out
    // in pieces, and every run must come out as the one-thread ordering
    // leaves it, each run by distance.
    const int n = 200;
    std::vector<float> scores(static_cast<std::size_t>(2 * n));
    for (std::size_t i = 0; i < scores.size(); ++i)
        scores[i] = static_cast<float>((i * 53) % 97) * 0.25f;
    std::vector<std::pair<float, PairRow>> ranked;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j)
            ranked.emplace_back(static_cast<float>((i * 7 + j * 3) % 50),
                                PairRow{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<float> values;
    std::vector<PairRow> serial;
    for (const auto& r : ranked) {
        values.push_back(r.first);
        serial.push_back(r.second);
    }
    const auto count = static_cast<std::int32_t>(values.size());
    std::vector<std::uint64_t> runs;
    markRuns(values.data(), count, runs);
    std::vector<PairRow> threaded = serial;
    const std::int32_t axes[2] = {1, 0};
    orderRunsByDistance(serial.data(), count, runs.data(), scores.data(), n, axes, 2);
    LevelEvaluator pool(5);
    pool.orderRuns(threaded.data(), count, runs.data(), scores.data(), n, axes, 2);
    std::int32_t moved = 0;
    for (std::int32_t p = 0; p < count; ++p) {
        EXPECT_EQ(threaded[static_cast<std::size_t>(p)].q, serial[static_cast<std::size_t>(p)].q) << p;
        EXPECT_EQ(threaded[static_cast<std::size_t>(p)].r, serial[static_cast<std::size_t>(p)].r) << p;
        moved +=
            serial[static_cast<std::size_t>(p)].q != ranked[static_cast<std::size_t>(p)].second.q ? 1 : 0;
        if (p > 0 && values[static_cast<std::size_t>(p)] == values[static_cast<std::size_t>(p - 1)]) {
            auto d2 = [&](const PairRow& pr) {
                const double a =
                    scores[static_cast<std::size_t>(n + pr.q)] - scores[static_cast<std::size_t>(n + pr.r)];
                const double b = scores[pr.q] - scores[pr.r];
                return a * a + b * b;
            };
            EXPECT_LE(d2(serial[static_cast<std::size_t>(p - 1)]), d2(serial[static_cast<std::size_t>(p)]))
                << p;
        }
    }
    EXPECT_GT(moved, count / 2);
}

TEST(LevelEvaluator, ValuesRankedInPlaceAsAStableSort) {
    // Each data set against a stable sort of its positions by value, on one
    // and on several threads: the same positions in the same order, each
    // value moved bit for bit (-0 and +0 are equal, so they keep their
    // positions' order).
    struct Case {
        const char* name;
        std::int32_t count;
        float (*value)(std::uint32_t p, std::uint32_t h);
    };
    const Case cases[] = {
        {"empty", 0, [](std::uint32_t, std::uint32_t) { return 0.0f; }},
        {"one", 1, [](std::uint32_t, std::uint32_t) { return 2.5f; }},
        {"few", 7, [](std::uint32_t, std::uint32_t h) { return static_cast<float>(h % 3); }},
        {"few ties, signed zeros", 200000,
         [](std::uint32_t, std::uint32_t h) {
             const float pick[6] = {0.0f, -0.0f, 0.25f, 1.0f, -3.0f, 0.5f};
             return pick[h % 6];
         }},
        {"spread", 150001,
         [](std::uint32_t, std::uint32_t h) { return static_cast<float>(h % 1000003) * 1e-3f; }},
        {"mostly one value", 120000,
         [](std::uint32_t, std::uint32_t h) { return h % 10 == 0 ? static_cast<float>(h % 977) : 1.0f; }},
        {"descending", 70000, [](std::uint32_t p, std::uint32_t) { return -static_cast<float>(p); }},
        // Every 64th value spread widely, all others crowded between two
        // of them: a sample that strides in step with that pattern sees
        // only the spread ones, and one bucket gets nearly everything.
        {"crowded between two", 262144,
         [](std::uint32_t p, std::uint32_t) {
             return p % 64 == 0 ? static_cast<float>(p) : 1.0f + static_cast<float>(p % 4099) * 1e-6f;
         }},
    };
    for (const Case& c : cases) {
        std::vector<float> original(static_cast<std::size_t>(c.count));
        std::uint32_t h = 12345;
        for (std::int32_t p = 0; p < c.count; ++p) {
            h = h * 1664525u + 1013904223u;
            original[static_cast<std::size_t>(p)] = c.value(static_cast<std::uint32_t>(p), h >> 8);
        }
        std::vector<std::int32_t> expected(original.size());
        for (std::size_t p = 0; p < expected.size(); ++p)
            expected[p] = static_cast<std::int32_t>(p);
        std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
            return original[static_cast<std::size_t>(a)] < original[static_cast<std::size_t>(b)];
        });
        for (const std::int32_t threads : {1, 3, 8}) {
            std::vector<float> values = original;
            std::vector<PairRow> slots(original.size());
            LevelEvaluator pool(threads);
            pool.rankValues(values.data(), slots.data(), c.count);
            std::int32_t wrong = 0;
            for (std::size_t k = 0; k < slots.size(); ++k) {
                const std::int32_t from = slotPosition(slots[k]);
                if (from != expected[k] ||
                    std::memcmp(&values[k], &original[static_cast<std::size_t>(expected[k])],
                                sizeof(float)) != 0)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0) << c.name << ", " << threads << " threads";
        }
    }
}

TEST(LevelEvaluator, EachRowsLevelsFollowItsOwnResultsOnAnyThreads) {
    // Nine new rows into eight calibration points, each row with its own
    // dissimilarities (tied with calibration runs, with each other, or
    // alone). A row's next level is centred on its own best trial so far,
    // so a row that got a wrong stress or an other row's results would
    // move elsewhere. Row 2 is not searched; row 4 stops after level 2;
    // row 6 has every calibration score 0, so its trial at 0 fails at
    // level 1 and its search ends there; row 7 runs levels of 7 trials,
    // row 8 levels of one. Every call's results must be those of the
    // trials evaluated one by one, in level order, on any number of
    // threads, and the rows must be opened in order on the calling thread.
    const int n = 8;
    const std::vector<float> scores = {0, 1, 3, 7, 8, 4.5f, 2.2f, 6};
    const std::vector<float> zeros(static_cast<std::size_t>(n), 0.0f);
    const RankedCalibration calibration =
        rankedCalibration(n, [](int i, int j) { return 0.5f * static_cast<float>((i * 3 + j * 5) % 6); });
    const std::vector<PairRow>& rankedPairs = calibration.pairs;
    const std::vector<float>& rankedValues = calibration.values;
    const std::vector<std::uint64_t>& runs = calibration.runs;
    const auto fixed = static_cast<std::int32_t>(rankedPairs.size());

    constexpr int Rows = 9;
    struct Row {
        std::vector<std::int32_t> point, before;
        std::vector<std::uint8_t> tied;
        Ranking ranking;
        TrialSetting setting;
    };
    std::vector<Row> rows(Rows);
    for (int g = 0; g < Rows; ++g) {
        Row& row = rows[static_cast<std::size_t>(g)];
        std::vector<float> values;
        for (int d = 0; d < n; ++d)
            values.push_back(0.5f * static_cast<float>((d * (g + 2) + g) % 7) + (d == g % n ? 0.25f : 0.0f));
        std::vector<int> newOrder(static_cast<std::size_t>(n));
        for (int d = 0; d < n; ++d)
            newOrder[static_cast<std::size_t>(d)] = d;
        std::stable_sort(newOrder.begin(), newOrder.end(), [&](int a, int b) {
            return values[static_cast<std::size_t>(a)] < values[static_cast<std::size_t>(b)];
        });
        for (std::size_t k = 0; k < newOrder.size(); ++k) {
            const float v = values[static_cast<std::size_t>(newOrder[k])];
            const auto at = static_cast<std::int32_t>(
                std::upper_bound(rankedValues.begin(), rankedValues.end(), v) - rankedValues.begin());
            const bool afterNew = k > 0 && row.before.back() == at;
            const float previous = afterNew
                                       ? values[static_cast<std::size_t>(newOrder[k - 1])]
                                       : (at > 0 ? rankedValues[static_cast<std::size_t>(at - 1)] : -1.0f);
            row.point.push_back(newOrder[k]);
            row.before.push_back(at);
            row.tied.push_back(previous == v ? 1 : 0);
        }
        Ranking& rk = row.ranking;
        rk.pairs = rankedPairs.data();
        rk.count = fixed;
        rk.runStarts = runs.data();
        rk.extraPoint = row.point.data();
        rk.extraBefore = row.before.data();
        rk.extraTied = row.tied.data();
        rk.extraCount = n;
        rk.longestRun = longestRunOf(runs, fixed) + n;
        TrialSetting& s = row.setting;
        s.scores = g == 6 ? zeros.data() : scores.data();
        s.ld = n;
        s.n = n;
        s.pairs = fixed + n;
        s.tieMode = g % 3 == 1 ? 2 : 1;
        s.ranking = &rk;
    }

    // The search rule: a grid of 29 from -2 by 0.5 (0 is on it), then
    // around the first best trial so far with a fifth of the step.
    struct Path {
        float best = 1.0e30f, at = 0.0f, step = 0.5f;
    };
    auto plan = [](int g, int done, Path& path, float* positions) -> std::int32_t {
        if (g == 2 || done == 3 || (g == 4 && done == 2))
            return 0;
        if (done == 0) {
            for (int i = 0; i < 29; ++i)
                positions[i] = -2.0f + 0.5f * static_cast<float>(i);
            return 29;
        }
        const std::int32_t count = g == 7 ? 7 : (g == 8 ? 1 : 11);
        path.step /= 5.0f;
        for (int i = 0; i < count; ++i)
            positions[i] = path.at + path.step * static_cast<float>(i - count / 2);
        return count;
    };
    struct Call {
        int level;
        std::vector<float> stresses;
        std::vector<std::int32_t> statuses;
        bool operator==(const Call&) const = default;
    };
    // Takes a level's results; false when a trial failed.
    auto take = [](Path& path, std::int32_t count, const float* positions, const float* stresses,
                   const std::int32_t* statuses, Call& call) {
        call.statuses.assign(statuses, statuses + count);
        for (std::int32_t i = 0; i < count; ++i) // a failed trial has no stress
            call.stresses.push_back(statuses[i] == 0 ? stresses[i] : 0.0f);
        for (std::int32_t i = 0; i < count; ++i) {
            if (statuses[i] != 0)
                return false;
            if (path.best > stresses[i]) {
                path.best = stresses[i];
                path.at = positions[i];
            }
        }
        return true;
    };

    // One trial after another with the plain evaluator.
    const std::int32_t axes[1] = {0};
    std::vector<std::vector<Call>> expected(Rows);
    for (int g = 0; g < Rows; ++g) {
        const TrialSetting& s = rows[static_cast<std::size_t>(g)].setting;
        TrialEvaluator e;
        e.allocate(n, s.pairs);
        e.beginRow(s);
        Path path;
        float positions[29];
        for (int done = 0;; ++done) {
            const std::int32_t count = plan(g, done, path, positions);
            if (count == 0)
                break;
            float stresses[29];
            std::int32_t statuses[29];
            for (std::int32_t i = 0; i < count; ++i)
                statuses[i] = e.evaluate(s, axes, 1, positions + i, stresses[i]);
            Call call{done + 1, {}, {}};
            const bool fine = take(path, count, positions, stresses, statuses, call);
            expected[static_cast<std::size_t>(g)].push_back(call);
            if (!fine)
                break;
        }
    }
    ASSERT_EQ(expected[2].size(), 0u);
    ASSERT_EQ(expected[4].size(), 2u);
    ASSERT_EQ(expected[6].size(), 1u);
    EXPECT_EQ(expected[6][0].statuses[4], 26);
    EXPECT_EQ(expected[0].size(), 3u);

    std::vector<const TrialSetting*> settings;
    for (const Row& row : rows)
        settings.push_back(&row.setting);
    for (int threads : {1, 2, 3, 5, 8}) {
        LevelEvaluator evaluator(threads);
        evaluator.allocate(n, fixed + n);
        for (const Row& row : rows)
            evaluator.beginRow(row.setting);
        std::vector<Path> paths(Rows);
        std::vector<std::vector<Call>> got(Rows);
        std::vector<std::int32_t> counts(Rows, 0);
        std::vector<std::vector<float>> lastPositions(Rows);
        std::vector<std::atomic<int>> inside(Rows);
        std::atomic<int> overlaps{0};
        std::vector<int> opened; // level 0 only, on this thread
        const std::thread::id caller = std::this_thread::get_id();
        evaluator.evaluateLevels(settings.data(), Rows, axes, 1, 29,
                                 [&](std::int32_t g, std::int32_t done, const float* stresses,
                                     const std::int32_t* statuses, float* positions) -> std::int32_t {
                                     const auto r = static_cast<std::size_t>(g);
                                     if (inside[r].fetch_add(1) != 0)
                                         ++overlaps;
                                     std::int32_t count = 0;
                                     bool fine = true;
                                     if (done == 0) {
                                         EXPECT_EQ(std::this_thread::get_id(), caller);
                                         opened.push_back(g);
                                     } else {
                                         Call call{done, {}, {}};
                                         fine = take(paths[r], counts[r], lastPositions[r].data(), stresses,
                                                     statuses, call);
                                         got[r].push_back(call);
                                     }
                                     if (fine) {
                                         count = plan(g, done, paths[r], positions);
                                         lastPositions[r].assign(positions, positions + count);
                                         counts[r] = count;
                                     }
                                     inside[r].fetch_sub(1);
                                     return count;
                                 });
        EXPECT_EQ(overlaps.load(), 0) << threads << " threads";
        EXPECT_EQ(opened, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        for (int g = 0; g < Rows; ++g)
            EXPECT_EQ(got[static_cast<std::size_t>(g)], expected[static_cast<std::size_t>(g)])
                << "row " << g << ", " << threads << " threads";
    }
}

TEST(LevelEvaluator, ThreadsReturnEachTrialAtItsIndex) {
    const std::vector<float> scores = {0, 1, 3, 7, 8, 4.5f};
    const int n = 6;
    std::vector<std::int32_t> ids;
    std::vector<float> dissim;
    for (int i = 2; i <= n + 1; ++i)
        for (int j = 1; j < i; ++j) {
            ids.push_back((n + 1) * i + j);
            dissim.push_back(static_cast<float>(ids.size()));
        }
    TrialSetting s;
    s.scores = scores.data();
    s.ld = n;
    s.n = n;
    s.pairs = static_cast<std::int32_t>(ids.size());
    s.sortedIds = ids.data();
    s.sortedDissimilarities = dissim.data();
    std::vector<float> positions;
    for (int i = 0; i < 29; ++i)
        positions.push_back(-2.0f + 0.5f * static_cast<float>(i));
    std::vector<float> one(29), many(29);
    std::vector<std::int32_t> st(29);
    const std::int32_t axes[1] = {0};
    LevelEvaluator single(1), parallel(5);
    single.allocate(n, s.pairs);
    parallel.allocate(n, s.pairs);
    single.beginRow(s);
    parallel.beginRow(s);
    single.evaluate(s, axes, 1, positions.data(), 29, one.data(), st.data());
    parallel.evaluate(s, axes, 1, positions.data(), 29, many.data(), st.data());
    EXPECT_EQ(one, many);
}

} // namespace
} // namespace placerows
