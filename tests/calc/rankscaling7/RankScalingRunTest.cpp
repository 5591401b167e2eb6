// The whole scaling analysis through its entry routine, in a private work
// folder with the test gauge: options and autopilot, the gauge calls, the
// stress file, the tables, the reproduction of the best run by the final
// run, rotation, cancel and the scratch files.
#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "NmsReference.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"

#include "rankscaling7/RankSort.h"
#include "rankscaling7/ScalingKernel.h"
#include "rankscaling7/ScalingRun.h"

#include "calc/ColumnScores.h"
#include "calc/Distances.h"
#include "calc/FieldFormat.h"
#include "calc/Random.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

#ifdef TAVREL_HAVE_LAPACK
extern "C" void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
                        const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
                        double* work, const int* lwork, int* info);
#endif

namespace {

// `part` in `whole` in order, with other items between.
template <typename T> bool isSubsequence(const std::vector<T>& part, const std::vector<T>& whole) {
    std::size_t i = 0;
    for (const T& item : whole)
        if (i < part.size() && item == part[i])
            ++i;
    return i == part.size();
}

// `log` is `base` with GAUGE calls added.
bool withExtraGaugeCalls(const std::vector<FakeGaugeEntry>& log, const std::vector<FakeGaugeEntry>& base) {
    std::size_t i = 0;
    for (const FakeGaugeEntry entry : log) {
        if (i < base.size() && entry == base[i])
            ++i;
        else if (entry != FAKEGAUGE_GAUGE)
            return false;
    }
    return i == base.size();
}

using testsupport::OptionsFileBuilder;
using testsupport::TestMatrix;
using testsupport::textLines;

// Options of a plain run (no autopilot), in file terms.
struct RunOptions {
    std::string title = "NMS test run";
    int measure = 4; // Euclidean
    bool fromFile = false;
    std::string startFile;
    int axes = 2;
    int maxIterations = 200;
    std::string step = "0.2";
    bool writeConfig = false, listStress = false, plotDistance = false, plotStress = false;
    bool writeDistances = false, writeStart = false;
    int rotation = 1; // 1 none, 2 varimax, 3 principal axes
    int seed = 1234;
    bool test = false;
    int randomRuns = 0;
    int realRuns = 1;
    std::string stable = "0.00001";
    int lastN = 10;
    bool stepDown = true, logList = false, autopilot = false, distanceMatrix = false;
    int speed = 2;
    int tieMode = 1;

    std::string file() const {
        auto flag = [](bool v) { return std::vector<std::string>{v ? "2" : "1"}; };
        auto num = [](long long v) { return std::vector<std::string>{std::to_string(v)}; };
        OptionsFileBuilder b;
        b.set(Item::Description, {title})
            .set(Item::NmsDistance, num(measure))
            .set(Item::Coordinates, flag(fromFile))
            .set(Item::Axes60, num(axes));
        b.set(Item::MaxIterations, num(maxIterations))
            .set(Item::Reduction, num(1))
            .set(Item::StepLength, {step})
            .set(Item::WriteDistance, flag(writeDistances))
            .set(Item::WriteCoordinates, flag(writeStart));
        b.set(Item::ListStress, flag(listStress))
            .set(Item::WriteConfiguration, flag(writeConfig))
            .set(Item::PlotDistance, flag(plotDistance))
            .set(Item::Rotation, num(rotation));
        b.set(Item::NMSRandomOption, num(2))
            .set(Item::NMSRandomSeeds, {std::to_string(seed), "0"})
            .set(Item::NMSRandomFile, {startFile})
            .set(Item::NmsRandomizationTest, num(test ? 2 : 1));
        b.set(Item::NmsRandomizationRuns, num(randomRuns))
            .set(Item::NMSGraphCol, flag(false))
            .set(Item::NMSRealRuns, num(realRuns))
            .set(Item::NMSStable, {stable});
        b.set(Item::NMSLastN, num(lastN))
            .set(Item::NMSStepDown, flag(stepDown))
            .set(Item::NMSLogList, flag(logList))
            .set(Item::NMSStress, flag(plotStress));
        b.set(Item::NMSSpeed, num(speed))
            .set(Item::NMSAutopilot, flag(autopilot))
            .set(Item::NmsTieHandling, num(tieMode))
            .set(Item::NMSMainMatrix, flag(distanceMatrix));
        return b.build(331);
    }
};

TestMatrix matrixOf(const std::vector<std::vector<float>>& rows) {
    TestMatrix t;
    for (std::size_t i = 0; i < rows.size(); ++i)
        t.rowNames.push_back("R" + std::to_string(i + 1));
    for (std::size_t j = 0; j < rows[0].size(); ++j)
        t.colNames.push_back("C" + std::to_string(j + 1));
    t.rows = rows;
    return t;
}

// Points of a plane with a little structure in a third column.
TestMatrix structuredMatrix(int n, std::uint32_t seed) {
    std::uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < n; ++i) {
        const float a = next() * 10.0f, b = next() * 10.0f;
        rows.push_back({a, b, 0.3f * a + 0.1f * next(), 5.0f + b - 0.2f * a + next()});
    }
    return matrixOf(rows);
}

// A line of a text that starts with (or contains) a marker.
std::string lineWith(const std::string& text, const std::string& marker) {
    for (const std::string& l : textLines(text))
        if (l.find(marker) != std::string::npos)
            return l;
    return {};
}

// The configuration table that follows a heading line: rows of a number, a
// name and k values.
std::vector<double> tableAfter(const std::string& text, const std::string& heading, int n, int k, int skip) {
    const std::vector<std::string> lines = textLines(text);
    std::vector<double> x(static_cast<std::size_t>(n * k), 0.0);
    for (std::size_t a = 0; a < lines.size(); ++a) {
        if (lines[a].find(heading) == std::string::npos)
            continue;
        for (int i = 0; i < n; ++i) {
            const std::string& row = lines[a + static_cast<std::size_t>(skip + i)];
            for (int l = 0; l < k; ++l)
                x[static_cast<std::size_t>(i + l * n)] =
                    std::stod(row.substr(21 + 11 * static_cast<std::size_t>(l), 11));
        }
        return x;
    }
    ADD_FAILURE() << "no table after " << heading;
    return x;
}

class RankScalingRunTest : public testsupport::CalcRunFixture {
  protected:
    void runWith(const RunOptions& o, const TestMatrix& m) {
        write("TAVREL7.OPT", o.file());
        testsupport::writeMatrixFile("WORK.QEL", m);
        gauge().reset();
        rankscaling::runRankScaling();
    }
    void expectScratchFilesGone() {
        EXPECT_FALSE(exists("MONTENMS.TMP"));
        EXPECT_FALSE(exists("DISSIM.TMP"));
    }
};

TEST_F(RankScalingRunTest, TwoRowsAreTooSmall) {
    runWith(RunOptions{}, matrixOf({{1, 2}, {3, 4}}));
    EXPECT_NE(errorText().find("Error reading main matrix."), std::string::npos) << errorText();
    EXPECT_NE(errorText().find("Matrix too small."), std::string::npos) << errorText();
    expectScratchFilesGone();
}

TEST_F(RankScalingRunTest, EmbeddableStartStopsAtZeroStressWithTheGoldenReport) {
    // The corners of a square as data and as the starting configuration:
    // distances reproduce the dissimilarities, stress is 0 at iteration 1.
    // Normalised corners are +-1/sqrt(2); two tie blocks (4 sides, 2
    // diagonals) hold all 6 pairs; every measure of fit is 1.
    const TestMatrix square = matrixOf({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    write("START.GPH", "Square\r\n       4 points\r\nA                0.00000     0.00000\r\n"
                       "B                2.00000     0.00000\r\nC                2.00000     2.00000\r\n"
                       "D                0.00000     2.00000\r\n");
    RunOptions o;
    o.title = "Square";
    o.fromFile = true;
    o.startFile = "START.GPH";
    o.stepDown = false;
    o.writeConfig = true;
    runWith(o, square);
    ASSERT_EQ(errorText(), "");
    const std::string golden =
        testsupport::readFileBytes(std::filesystem::path(TAVREL_TEST_DATA_DIR) / "square-result.txt");
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), golden));
    EXPECT_EQ(read("TEMP.STR"), "No scree plot is possible without step down in dimensionality.\r\n");
    EXPECT_EQ(gauge().calls(FAKEGAUGE_INITNMS), 0);
    EXPECT_EQ(gauge().calls(FAKEGAUGE_SAVENMS), 0);
    EXPECT_EQ(gauge().calls(FAKEGAUGE_UPDATENMS), 0);
    EXPECT_GE(gauge().calls(FAKEGAUGE_GAUGE), 1);
    EXPECT_NE(read("GRAPHROW.GPH").find("A               -0.70711    -0.70711"), std::string::npos)
        << read("GRAPHROW.GPH");
    expectScratchFilesGone();
}

struct TieModeCase {
    int tieMode;
};

class ReportedStress : public RankScalingRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReportedStress, EqualsAPavRecomputationOnTheFinalConfiguration) {
    // Integer-valued data give tied Sorensen dissimilarities.
    const TestMatrix m = matrixOf({{3, 0, 1, 4},
                                   {2, 1, 1, 3},
                                   {0, 4, 2, 0},
                                   {1, 3, 3, 1},
                                   {4, 0, 0, 5},
                                   {0, 5, 1, 1},
                                   {2, 2, 2, 2},
                                   {3, 1, 0, 2},
                                   {1, 1, 4, 0}});
    RunOptions o;
    o.measure = 1;
    o.tieMode = GetParam();
    o.stepDown = false;
    o.writeConfig = true;
    o.maxIterations = 500;
    o.stable = "0.000001";
    runWith(o, m);
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    const std::string stressLine = lineWith(text, "= final stress for");
    ASSERT_FALSE(stressLine.empty()) << text;
    const double reported = std::stod(stressLine.substr(0, 14));
    const double iterations = std::stod(lineWith(text, "= number of iterations").substr(6, 8));
    ASSERT_LT(iterations, 500.0);
    const int n = 9;
    const std::vector<double> x = tableAfter(text, "Final configuration (ordination scores)", n, 2, 3);
    // Sorensen dissimilarities of the data, worked in double.
    std::vector<float> delta;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            double num = 0, den = 0;
            for (int c = 0; c < 4; ++c) {
                num += std::fabs(m.rows[i][c] - m.rows[j][c]);
                den += m.rows[i][c] + m.rows[j][c];
            }
            delta.push_back(static_cast<float>(num / den));
        }
    EXPECT_NEAR(reported, 100.0 * nmsref::stress(x, n, 2, delta, o.tieMode), 0.01) << stressLine;
    EXPECT_NE(lineWith(text, "= Number of elements involved in ties."), "");
}

INSTANTIATE_TEST_SUITE_P(TieModes, ReportedStress, ::testing::Values(1, 2));

// The minimum column of the Monte Carlo table, by dimensionality.
std::vector<double> lowestStresses(const std::string& text, int maxDims) {
    const std::vector<std::string> lines = textLines(text);
    std::vector<double> best;
    for (std::size_t a = 0; a < lines.size(); ++a)
        if (lines[a] == "STRESS IN RELATION TO DIMENSIONALITY (Number of Axes)")
            for (int k = 1; k <= maxDims; ++k)
                best.push_back(std::stod(lines[a + 6 + static_cast<std::size_t>(k)].substr(4, 9)));
    return best;
}

TEST_F(RankScalingRunTest, SavedStartingConfigurationsReproduceTheBestRunOfEachDimensionality) {
    // Unstructured data keep every stress well above 0, so a reproduction
    // is a real check. The lower dimensionalities continue from the
    // configuration just reached whenever the run above saved one.
    std::vector<std::vector<float>> rows;
    std::uint32_t s = 77;
    for (int i = 0; i < 12; ++i) {
        std::vector<float> row;
        for (int j = 0; j < 6; ++j) {
            s = s * 1664525u + 1013904223u;
            row.push_back(static_cast<float>(s >> 8) / static_cast<float>(1u << 24));
        }
        rows.push_back(row);
    }
    const TestMatrix m = matrixOf(rows);
    RunOptions o;
    o.realRuns = 6;
    o.axes = 3;
    o.logList = true;
    o.maxIterations = 500;
    runWith(o, m);
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    const std::vector<double> best = lowestStresses(text, 3);
    ASSERT_EQ(best.size(), 3u) << text;
    // The run log marks the best run of every dimensionality with its file.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NE(text.find(std::to_string(k) + "  CONFIG" + std::to_string(k) + ".GPH "), std::string::npos)
            << k;
    EXPECT_EQ(gauge().calls(FAKEGAUGE_SAVENMS), 1);
    ASSERT_EQ(gauge().nmsInits().size(), 1u);
    EXPECT_EQ(gauge().nmsInits()[0].realRuns, 18);
    EXPECT_EQ(gauge().nmsInits()[0].randomizedRuns, 0);
    expectScratchFilesGone();

    for (int k = 1; k <= 3; ++k) {
        ASSERT_GT(best[static_cast<std::size_t>(k - 1)], 1.0) << k;
        const std::string saved = "SAVED" + std::to_string(k) + ".GPH";
        write(saved, read("CONFIG" + std::to_string(k) + ".GPH"));
        RunOptions single = o;
        single.realRuns = 1;
        single.axes = k;
        single.stepDown = false;
        single.fromFile = true;
        single.startFile = saved;
        single.logList = false;
        runWith(single, m);
        ASSERT_EQ(errorText(), "") << k;
        const std::string again = read("RESULT.TXT");
        const double stress = std::stod(lineWith(again, "= final stress for").substr(0, 14));
        EXPECT_NEAR(stress, best[static_cast<std::size_t>(k - 1)], 0.0005) << "dimensionality " << k;
    }
}

TEST_F(RankScalingRunTest, FinalRunRepeatsTheBestRunInTheRecommendedDimensionality) {
    RunOptions o;
    o.realRuns = 5;
    o.axes = 3;
    runWith(o, structuredMatrix(12, 5));
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    const std::string conclusion = lineWith(text, "-dimensional solution is recommended.");
    ASSERT_FALSE(conclusion.empty()) << text;
    const int d = std::stoi(conclusion.substr(14, 2));
    const double final = std::stod(lineWith(text, "= final stress for").substr(0, 14));
    EXPECT_NEAR(final, lowestStresses(text, 3)[static_cast<std::size_t>(d - 1)], 0.0005);
    EXPECT_NE(
        text.find("Selected file CONFIG" + std::to_string(d) + ".GPH  for the starting configuration for"),
        std::string::npos);
    // The final run's echo: one real run, none randomized, start from file.
    const std::size_t finalEcho = text.find("Selected file");
    EXPECT_NE(text.find(" 9.          1 = Number of runs with real data", finalEcho), std::string::npos);
    EXPECT_NE(text.find(" 4.  FROM FILE = Starting coordinates", finalEcho), std::string::npos);
    EXPECT_NE(text.find(" 2.          " + std::to_string(d) + " = Number of axes", finalEcho),
              std::string::npos);
    EXPECT_NE(text.find(" 5.          " + std::to_string(d) + " = Reduction", finalEcho), std::string::npos);
    EXPECT_EQ(text.find("= Seed for random number generator.", finalEcho), std::string::npos);
}

TEST_F(RankScalingRunTest, AutopilotMediumOverridesTheOptionsFile) {
    RunOptions o;
    o.autopilot = true;
    o.speed = 2;
    o.axes = 1;
    o.maxIterations = 7;
    o.realRuns = 3;
    runWith(o, structuredMatrix(8, 11));
    ASSERT_EQ(errorText(), "");
    const auto inits = gauge().nmsInits();
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].maxIterations, 200);
    EXPECT_EQ(inits[0].realRuns, 200);
    EXPECT_EQ(inits[0].randomizedRuns, 200);
    const std::vector<std::string> str = textLines(read("TEMP.STR"));
    ASSERT_EQ(str.size(), 8u);
    EXPECT_EQ(str[0], "Stress");
    EXPECT_EQ(str[1], "Both");
    EXPECT_EQ(str[2], "NMS test run" + std::string(68, ' '));
    EXPECT_EQ(str[3], "   4");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(str[4 + static_cast<std::size_t>(k)].size(), 54u);
    // The chart points go up to the last dimension run of the main pass,
    // and their progress, of the whole analysis (the storage and the data's
    // copy, 400 dimension runs and a final run), only goes forward.
    const auto points = gauge().nmsPoints();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back().run, 1);
    EXPECT_GE(points.back().permille, 995);
    EXPECT_LT(points.back().permille, 1000);
    EXPECT_LE(points.front().permille, 5);
    for (std::size_t i = 1; i < points.size(); ++i)
        ASSERT_GE(points[i].permille, points[i - 1].permille) << i;
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(text.find("13.     MEDIUM = Speed vs. thoroughness"), std::string::npos);
    EXPECT_NE(text.find(" 9.         50 = Number of runs with real data"), std::string::npos);
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(exists("CONFIG" + std::to_string(k) + ".GPH")) << k;
    EXPECT_TRUE(exists("STCFGNMS.TMP"));
    expectScratchFilesGone();
}

TEST_F(RankScalingRunTest, StressFileIsByteExactWhenEveryRunReachesZero) {
    // Three rows embed exactly on a line and in the plane: every dimension
    // run stops at stress 0.
    RunOptions o;
    o.title = "Three";
    o.realRuns = 3;
    o.test = true;
    o.randomRuns = 4;
    o.axes = 2;
    runWith(o, matrixOf({{0, 1}, {3, 0}, {7, 2}}));
    ASSERT_EQ(errorText(), "");
    const std::string zeros = "    0.000    0.000    0.000";
    EXPECT_EQ(read("TEMP.STR"), "Stress\r\nBoth\r\nThree" + std::string(75, ' ') + "\r\n   2\r\n" + zeros +
                                    zeros + "\r\n" + zeros + zeros + "\r\n");
    // Every randomized stress (0) is at most the real one (0): n = 4, p = 1.
    EXPECT_NE(read("RESULT.TXT")
                  .find("   1    0.000    0.000    0.000    0.000    0.000    0.000    1.0000      4"),
              std::string::npos)
        << read("RESULT.TXT");
}

TEST_F(RankScalingRunTest, WithoutStepDownOnlyTheHighestDimensionalityIsScaled) {
    RunOptions o;
    o.stepDown = false;
    o.realRuns = 10;
    o.axes = 3;
    o.maxIterations = 40;
    runWith(o, structuredMatrix(7, 3));
    ASSERT_EQ(errorText(), "");
    const auto inits = gauge().nmsInits();
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].maxIterations, 40);
    EXPECT_EQ(inits[0].realRuns, 10);
    EXPECT_EQ(inits[0].randomizedRuns, 0);
    const std::vector<std::string> str = textLines(read("TEMP.STR"));
    ASSERT_EQ(str.size(), 2u);
    EXPECT_EQ(str[0], "No scree plot is possible without step down in dimensionality.");
    EXPECT_EQ(str[1].size(), 27u);
    for (const auto& p : gauge().nmsPoints())
        ASSERT_EQ(p.dimensions, 3);
}

TEST_F(RankScalingRunTest, WritesTheDistanceMatrixStartingCoordinatesAndIterationListing) {
    // Euclidean distances of (0,1), (3,0), (7,2): sqrt 10, sqrt 50, sqrt 20.
    RunOptions o;
    o.stepDown = false;
    o.listStress = true;
    o.maxIterations = 12;
    o.stable = "0.0";
    o.writeDistances = true;
    o.writeStart = true;
    runWith(o, matrixOf({{0, 1}, {3, 0}, {7, 2}}));
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> lines = textLines(read("RESULT.TXT"));
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != std::string(20, ' ') + "DISTANCE MATRIX")
        ++at;
    ASSERT_LT(at + 5, lines.size());
    EXPECT_EQ(lines[at + 1], std::string(9, ' ') + "Not including diagonal and redundant elements.");
    EXPECT_EQ(lines[at + 2], std::string(13, ' ') + " R1           " + " R2           ");
    EXPECT_EQ(lines[at + 3], "R2              0.316228E+01 ");
    EXPECT_EQ(lines[at + 4], "R3              0.707107E+01    0.447214E+01 ");
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(
        text.find(
            " Coordinates of starting configuration\r\n    Plot                Axis\r\n     No.  Name    "
            "          1          2\r\n       1 R1          "),
        std::string::npos);

    // One dimension for seven rows leaves stress above 0: all twelve
    // iterations are listed, from the tenth on with the instability.
    o.writeDistances = o.writeStart = false;
    o.axes = 1;
    runWith(o, structuredMatrix(7, 3));
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> listing = textLines(read("RESULT.TXT"));
    std::size_t head = 0;
    while (head < listing.size() && listing[head] != "  Step    Stress Instability  StepLength    Mag(G)")
        ++head;
    ASSERT_LT(head + 12, listing.size());
    for (std::size_t i = 1; i <= 12; ++i) {
        const std::string& l = listing[head + i];
        ASSERT_EQ(l.size(), 54u) << l;
        EXPECT_EQ(std::stoi(l.substr(0, 6)), static_cast<int>(i));
        EXPECT_EQ(l.substr(16, 12) == std::string(12, ' '), i < 10) << l;
    }
}

TEST_F(RankScalingRunTest, TooManyUndefinedShufflesAbandonTheTest) {
    // One non-zero cell in each column of eight rows but the first, which
    // has two: a shuffle leaves no row empty only when it puts the cells on
    // eight different rows (about one shuffle in a hundred), so some run
    // soon uses up its hundred redraws.
    RunOptions o;
    o.measure = 1;
    o.realRuns = 2;
    o.test = true;
    o.randomRuns = 400;
    o.maxIterations = 30;
    o.logList = true;
    std::vector<std::vector<float>> diagonal(8, std::vector<float>(8, 0.0f));
    for (std::size_t i = 0; i < 8; ++i)
        diagonal[i][i] = static_cast<float>(i + 1);
    diagonal[1][0] = 1.0f;
    runWith(o, matrixOf(diagonal));
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(text.find("Change of plan:\r\n   The number of unsuccessful reshufflings exceeds the maximum "
                        "allowed =  100"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Randomizing data resulted in undefined distances."), std::string::npos);
    const std::vector<std::string> str = textLines(read("TEMP.STR"));
    ASSERT_EQ(str.size(), 6u);
    EXPECT_EQ(str[1], "Real");
    EXPECT_EQ(str[4].size(), 27u);
    // The run log holds the real-data runs only.
    EXPECT_EQ(lineWith(text, "   3     1     0"), "");
    EXPECT_EQ(lineWith(text, "   3     0     0"), "");
    EXPECT_NE(lineWith(text, "   2     0     0      1"), "");
}

// Plots on a 6 x 6 grid, a species centred on each plot (5 there, 2 on the
// four plots beside it): a plain two-dimensional structure, and sparse
// enough that about three column shuffles in ten leave some plot empty.
TestMatrix gridCommunity() {
    constexpr int Side = 6;
    std::vector<std::vector<float>> rows(Side * Side, std::vector<float>(Side * Side, 0.0f));
    for (int plot = 0; plot < Side * Side; ++plot)
        for (int species = 0; species < Side * Side; ++species) {
            const int d = std::abs(plot % Side - species % Side) + std::abs(plot / Side - species / Side);
            rows[static_cast<std::size_t>(plot)][static_cast<std::size_t>(species)] = d == 0   ? 5.0f
                                                                                      : d == 1 ? 2.0f
                                                                                               : 0.0f;
        }
    return matrixOf(rows);
}

TEST_F(RankScalingRunTest, ShuffledTablesWithARowEmptiedAreDrawnAgainUnderSorensen) {
    // Under Sorensen an emptied row stands at distance 1 from every other
    // row, and the shuffled table scales with a stress near 0, below any
    // real configuration. Such tables are drawn again, and the report says
    // how often; the randomized stresses are those of tables like the real
    // one, none near 0, so the grid's structure beats every one of them.
    RunOptions o;
    o.measure = 1;
    o.realRuns = 5;
    o.test = true;
    o.randomRuns = 30;
    o.axes = 2;
    o.maxIterations = 100;
    runWith(o, gridCommunity());
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    const std::string note = lineWith(text, "Randomizing data left more rows empty than the real data have.");
    EXPECT_NE(note, "") << text;
    const std::size_t at = text.find("Randomizing data left more rows empty");
    const std::string count =
        at == std::string::npos
            ? std::string()
            : lineWith(text.substr(at), "Data were reshuffled for this reason a total of");
    EXPECT_GT(count.size() >= 53 ? std::stoi(count.substr(47, 6)) : 0, 0) << count;
    EXPECT_EQ(text.find("Randomizing data resulted in undefined distances."), std::string::npos);
    const std::vector<std::string> str = textLines(read("TEMP.STR"));
    ASSERT_EQ(str.size(), 6u);
    for (int k = 1; k <= 2; ++k) {
        const std::string& l = str[static_cast<std::size_t>(3 + k)];
        ASSERT_EQ(l.size(), 54u) << l;
        // The lowest randomized stress is that of a scattered table.
        EXPECT_GT(std::stod(l.substr(27, 9)), 5.0) << l;
    }
    // In two dimensions no randomized run reaches the real stress:
    // p = 1 / 31, n = 0.
    const std::size_t table = text.find("Axes  Minimum     Mean  Maximum");
    ASSERT_NE(table, std::string::npos);
    std::string twoAxes;
    for (const std::string& l : textLines(text.substr(table)))
        if (l.rfind("   2 ", 0) == 0) {
            twoAxes = l;
            break;
        }
    EXPECT_EQ(twoAxes.substr(twoAxes.size() < 17 ? 0 : twoAxes.size() - 17), "    0.0323      0") << twoAxes;
}

TEST_F(RankScalingRunTest, OutOfRangeAxesAndIterationsAreBroughtIntoRange) {
    RunOptions o;
    o.axes = 9;
    o.maxIterations = 900;
    o.stepDown = false;
    runWith(o, structuredMatrix(8, 2));
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(text.find(" 2.          6 = Number of axes (max. = 6)"), std::string::npos) << text;
    EXPECT_NE(text.find(" 3.        500 = Maximum number of iterations"), std::string::npos);
}

// A run of one iteration has one stress, whose standard deviation (the
// instability) is zero: the report says 0, never a rounding of the
// running sums (-6.4e-13), and never below zero.
TEST_F(RankScalingRunTest, InstabilityOfASingleIterationIsZero) {
    RunOptions o;
    o.maxIterations = 1;
    o.stepDown = false;
    for (std::uint32_t seed : {2u, 3u, 5u, 7u, 11u}) {
        SCOPED_TRACE(seed);
        runWith(o, structuredMatrix(9, seed));
        ASSERT_EQ(errorText(), "");
        const std::string line = lineWith(read("RESULT.TXT"), " = final instability");
        ASSERT_FALSE(line.empty()) << read("RESULT.TXT");
        EXPECT_EQ(std::stod(line.substr(0, line.find(" = "))), 0.0) << line;
    }
}

TEST_F(RankScalingRunTest, DistanceMatrixInputTurnsTheTestOff) {
    RunOptions o;
    o.distanceMatrix = true;
    o.test = true;
    o.randomRuns = 20;
    o.stepDown = false;
    runWith(o, matrixOf({{0, 1, 2, 3}, {1, 0, 1.5f, 2.5f}, {2, 1.5f, 0, 1}, {3, 2.5f, 1, 0}}));
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(text.find(" 1.  FROM FILE = Distance measure"), std::string::npos) << text;
    EXPECT_NE(text.find("10.          0 = Number of runs with randomized data"), std::string::npos);
}

struct FailureCase {
    const char* what;
    TestMatrix matrix;
    int measure;
    bool distanceMatrix;
    const char* message;
};

class RunFailures : public RankScalingRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunFailures, ReportTheirMessage) {
    const FailureCase& c = GetParam();
    RunOptions o;
    o.measure = c.measure;
    o.distanceMatrix = c.distanceMatrix;
    runWith(o, c.matrix);
    EXPECT_NE(errorText().find(c.message), std::string::npos) << c.what << ": " << errorText();
    EXPECT_EQ(read("TEMP.STR"), "") << c.what;
    expectScratchFilesGone();
}

TestMatrix withCategory(int measure) {
    TestMatrix t = matrixOf({{1, 1}, {2, 2}, {3, 1}, {4, 2}});
    t.types = "QC";
    (void)measure;
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunFailures,
    ::testing::Values(FailureCase{"categorical column with Sorensen", withCategory(1), 1, false,
                                  "Categorical variables are not compatible with this procedure"},
                      FailureCase{"distance matrix not square", matrixOf({{0, 1}, {1, 0}, {2, 3}}), 4, true,
                                  "Main matrix must be square, rows=cols, to be a distance matrix."},
                      FailureCase{"non-zero diagonal", matrixOf({{0, 1, 2}, {1, 5, 1}, {2, 1, 0}}), 4, true,
                                  "but the diagonal does not contain all zeros."}));

TEST_F(RankScalingRunTest, CategoricalColumnsAreAcceptedWithGower) {
    RunOptions o;
    o.measure = 10;
    o.stepDown = false;
    runWith(o, withCategory(10));
    EXPECT_EQ(errorText(), "");
}

TEST_F(RankScalingRunTest, CancelDuringARandomizedRunLeavesAnEmptyStressFile) {
    RunOptions o;
    o.realRuns = 2;
    o.test = true;
    o.randomRuns = 3;
    o.maxIterations = 30;
    const TestMatrix m = structuredMatrix(8, 17);
    runWith(o, m);
    ASSERT_EQ(errorText(), "");
    // Find the gauge call that announces the first randomized run.
    const auto log = gauge().callLog();
    const auto texts = gauge().texts();
    int counted = 0, textIndex = 0, cancelAt = 0;
    for (const auto entry : log) {
        if (entry == FAKEGAUGE_UPDATE || entry == FAKEGAUGE_GAUGE || entry == FAKEGAUGE_UPDATENMS)
            ++counted;
        if (entry == FAKEGAUGE_UPDATE) {
            if (texts[static_cast<std::size_t>(textIndex)].find("randomized") != std::string::npos) {
                cancelAt = counted + 5;
                break;
            }
            ++textIndex;
        }
    }
    ASSERT_GT(cancelAt, 0);
    std::filesystem::remove(workFile("TEMP.STR"));
    write("TAVREL7.OPT", o.file());
    gauge().reset(cancelAt);
    rankscaling::runRankScaling();
    EXPECT_NE(errorText().find("Program interrupted by user."), std::string::npos) << errorText();
    EXPECT_TRUE(exists("TEMP.STR"));
    EXPECT_EQ(read("TEMP.STR"), "");
    expectScratchFilesGone();
}

// Run 1 of several writes its ranked dissimilarities, one a line, for the
// runs after it (tens of millions of lines in a large run): between the
// ranking and the first dimension run the bar moves through the writing's
// share, never back, and a stop asked for while it writes ends the run
// there with the scratch files removed. Few iterations in one axis make
// the writing a large share of this small run.
TEST_F(RankScalingRunTest, RankedDissimilaritiesMoveTheBarAsTheyAreWritten) {
    RunOptions o;
    o.realRuns = 2;
    o.axes = 1;
    o.maxIterations = 3;
    o.stable = "0";
    const TestMatrix m = structuredMatrix(400, 29);
    runWith(o, m);
    ASSERT_EQ(errorText(), "");

    // Every bar value in the order shown, the status text it was shown
    // under, and its gauge call (counted as the cancel counts them).
    struct Shown {
        int permille;
        std::string status;
        int call;
    };
    std::vector<Shown> bar;
    const auto log = gauge().callLog();
    const auto texts = gauge().texts();
    const auto permilles = gauge().permilles();
    const auto points = gauge().nmsPoints();
    std::size_t ti = 0, pi = 0, ni = 0;
    std::string status;
    int counted = 0;
    for (const auto entry : log) {
        if (entry == FAKEGAUGE_UPDATE || entry == FAKEGAUGE_GAUGE || entry == FAKEGAUGE_UPDATENMS)
            ++counted;
        if (entry == FAKEGAUGE_UPDATE)
            status = texts.at(ti++);
        else if (entry == FAKEGAUGE_GAUGE)
            bar.push_back({permilles.at(pi++), status, counted});
        else if (entry == FAKEGAUGE_UPDATENMS)
            bar.push_back({points.at(ni++).permille, status, counted});
    }
    ASSERT_FALSE(bar.empty());
    for (std::size_t i = 1; i < bar.size(); ++i)
        ASSERT_GE(bar[i].permille, bar[i - 1].permille) << i << " " << bar[i].status;

    // The ranking ends within a few milliseconds here, before its pulses
    // would show anything: the values shown under its text come from the
    // writing.
    std::vector<Shown> writing;
    for (const Shown& b : bar)
        if (b.status == "Ranking distances...")
            writing.push_back(b);
    ASSERT_GE(writing.size(), 10u);
    std::vector<int> values;
    for (const Shown& b : writing)
        values.push_back(b.permille);
    values.erase(std::unique(values.begin(), values.end()), values.end());
    EXPECT_GE(values.size(), 10u);
    EXPECT_GT(writing.front().permille, 0);
    EXPECT_LT(writing.back().permille, points.front().permille);

    const int cancelAt = writing[writing.size() / 2].call;
    write("TAVREL7.OPT", o.file());
    gauge().reset(cancelAt);
    rankscaling::runRankScaling();
    EXPECT_NE(errorText().find("Program interrupted by user."), std::string::npos) << errorText();
    for (const std::string& text : gauge().texts())
        EXPECT_EQ(text.find("Finding"), std::string::npos) << text;
    expectScratchFilesGone();
}

TEST_F(RankScalingRunTest, PrincipalAxesRotationEqualsTheSvdOfTheCentredConfiguration) {
#ifndef TAVREL_HAVE_LAPACK
    GTEST_SKIP() << "LAPACK not available";
#else
    RunOptions o;
    o.rotation = 3;
    o.writeConfig = true;
    o.stepDown = false;
    const int n = 10, k = 2;
    runWith(o, structuredMatrix(n, 23));
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    const std::vector<double> x =
        tableAfter(text, "Final configuration (ordination scores) for this run", n, k, 3);
    const std::vector<double> rotated =
        tableAfter(text, "Configuration after rotation is listed below.", n, k, 5);
    // Reference: the centred configuration times the right singular vectors.
    std::vector<double> c = x;
    for (int l = 0; l < k; ++l) {
        double mean = 0;
        for (int i = 0; i < n; ++i)
            mean += c[static_cast<std::size_t>(i + l * n)];
        mean /= n;
        for (int i = 0; i < n; ++i)
            c[static_cast<std::size_t>(i + l * n)] -= mean;
    }
    std::vector<double> a = c, s(k), u(1), vt(static_cast<std::size_t>(k * k)), work(64);
    int m = n, nn = k, one = 1, lwork = 64, info = 0;
    dgesvd_("N", "A", &m, &nn, a.data(), &m, s.data(), u.data(), &one, vt.data(), &nn, work.data(), &lwork,
            &info);
    ASSERT_EQ(info, 0);
    ASSERT_GT(s[0], s[1]);
    for (int axis = 0; axis < k; ++axis) {
        std::vector<double> ref(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int l = 0; l < k; ++l)
                ref[static_cast<std::size_t>(i)] +=
                    c[static_cast<std::size_t>(i + l * n)] * vt[static_cast<std::size_t>(axis + l * k)];
        const double sign = ref[0] * rotated[static_cast<std::size_t>(axis * n)] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(rotated[static_cast<std::size_t>(i + axis * n)],
                        sign * ref[static_cast<std::size_t>(i)], 3e-4)
                << "axis " << axis + 1 << " row " << i + 1;
    }
#endif
}

// Sparse counts along two gradients: a Sorensen matrix of it has many tied
// dissimilarities, so tie order and the runs computed ahead both matter.
TestMatrix communityCounts(int n, int m, std::uint32_t seed) {
    std::uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<float> px(static_cast<std::size_t>(n)), py(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        px[static_cast<std::size_t>(i)] = next(), py[static_cast<std::size_t>(i)] = next();
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(n),
                                         std::vector<float>(static_cast<std::size_t>(m)));
    for (int j = 0; j < m; ++j) {
        const float cx = next(), cy = next();
        for (int i = 0; i < n; ++i) {
            const float dx = px[static_cast<std::size_t>(i)] - cx, dy = py[static_cast<std::size_t>(i)] - cy;
            rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                std::floor(6.0f * std::exp(-(dx * dx + dy * dy) / 0.1f) * next() * 2.0f) +
                (j == 0 ? 1.0f : 0.0f);
        }
    }
    return matrixOf(rows);
}

struct ThreadCase {
    const char* name;
    RunOptions options;
};
void PrintTo(const ThreadCase& c, std::ostream* os) {
    *os << c.name;
}

RunOptions threadCaseOptions(bool autopilot, int speed, int tieMode, int realRuns, int randomRuns,
                             int rotation) {
    RunOptions o;
    o.measure = 1; // Sorensen
    o.autopilot = autopilot;
    o.speed = speed;
    o.tieMode = tieMode;
    o.realRuns = realRuns;
    o.randomRuns = randomRuns;
    o.test = randomRuns > 0;
    o.axes = 3;
    o.maxIterations = 120;
    o.rotation = rotation;
    o.logList = true;
    o.writeConfig = true;
    return o;
}

class RunsComputedAhead : public RankScalingRunTest, public ::testing::WithParamInterface<ThreadCase> {
  protected:
    // Every output file and every gauge record of one analysis.
    struct Outputs {
        std::map<std::string, std::string> files;
        std::vector<FakeGaugeEntry> log;
        std::vector<std::string> texts;
        std::vector<int> permilles;
        std::vector<FakeGaugeNmsPoint> points;
    };
    Outputs analyse(const RunOptions& o, const TestMatrix& m, int workers) {
        for (const char* f : {"RESULT.TXT", "TEMP.STR", "GRAPHROW.GPH", "LOGLIST.TXT", "STCFGNMS.TMP",
                              "CONFIG1.GPH", "CONFIG2.GPH", "CONFIG3.GPH", "CONFIG4.GPH", "GRAPHCOL.GPH"})
            std::filesystem::remove(workFile(f));
        write("TAVREL7.OPT", o.file());
        testsupport::writeMatrixFile("WORK.QEL", m);
        gauge().reset();
        rankscaling::runRankScaling(workers);
        Outputs out;
        for (const char* f : {"TEMP.STR", "GRAPHROW.GPH", "LOGLIST.TXT", "STCFGNMS.TMP", "CONFIG1.GPH",
                              "CONFIG2.GPH", "CONFIG3.GPH", "CONFIG4.GPH", "GRAPHCOL.GPH"})
            out.files[f] = exists(f) ? read(f) : "<absent>";
        out.files["RESULT.TXT"] = read("RESULT.TXT");
        out.log = gauge().callLog();
        out.texts = gauge().texts();
        out.permilles = gauge().permilles();
        out.points = gauge().nmsPoints();
        return out;
    }
    void expectSameOutputs(const Outputs& threaded, const Outputs& serial);
};

TEST_P(RunsComputedAhead, SameBytesAndGaugeCallsAsOneThread) {
    const ThreadCase& c = GetParam();
    const TestMatrix m = communityCounts(36, 20, 29);
    const Outputs serial = analyse(c.options, m, 1);
    ASSERT_EQ(errorText(), "");
    ASSERT_NE(serial.files.at("TEMP.STR"), "");
    for (const int workers : {2, 8}) {
        SCOPED_TRACE(testing::Message() << workers << " threads");
        expectSameOutputs(analyse(c.options, m, workers), serial);
    }
}

void RunsComputedAhead::expectSameOutputs(const Outputs& threaded, const Outputs& serial) {
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(
        testsupport::sameTextMaskingDates(threaded.files.at("RESULT.TXT"), serial.files.at("RESULT.TXT")));
    for (const auto& [name, bytes] : serial.files) {
        if (name != "RESULT.TXT") {
            EXPECT_EQ(threaded.files.at(name), bytes) << name;
        }
    }
    // While the analysis waits for a run made on another thread, the window
    // is kept answering by GAUGE calls that come with the clock, not with
    // the data: beside those the calls are the same.
    EXPECT_TRUE(withExtraGaugeCalls(threaded.log, serial.log));
    EXPECT_EQ(threaded.texts, serial.texts);
    EXPECT_TRUE(isSubsequence(serial.permilles, threaded.permilles));
    // A point's bar value never falls below what a waiting pulse showed
    // before it (the bar only moves forward), so it may stand further on
    // than with one thread; run, iteration and stress are the same.
    ASSERT_EQ(threaded.points.size(), serial.points.size());
    for (std::size_t i = 0; i < serial.points.size(); ++i) {
        const FakeGaugeNmsPoint &a = threaded.points[i], &b = serial.points[i];
        ASSERT_TRUE(a.permille >= b.permille && a.run == b.run && a.iteration == b.iteration &&
                    a.dimensions == b.dimensions &&
                    std::memcmp(&a.stressTimes100, &b.stressTimes100, sizeof(float)) == 0)
            << "progress point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunsComputedAhead,
    ::testing::Values(ThreadCase{"QuickAutopilotPrimaryTies", threadCaseOptions(true, 1, 1, 1, 0, 1)},
                      ThreadCase{"MediumAutopilotPrimaryTies", threadCaseOptions(true, 2, 1, 1, 0, 1)},
                      ThreadCase{"RealAndRandomizedSecondaryTies", threadCaseOptions(false, 2, 2, 12, 12, 2)},
                      ThreadCase{"RealRunsNoTieTreatment", threadCaseOptions(false, 2, 0, 15, 0, 1)}),
    [](const ::testing::TestParamInfo<ThreadCase>& info) { return std::string(info.param.name); });

// The sequential definition of the main pass, made here from the kernel one
// dimension run at a time: the starts and shuffles drawn in run order from
// the seed, every dimension run from the ranking of its own
// dissimilarities, and a real-data run continuing in k - 1 axes from the
// configuration it reached in k axes only when that beat the runs before
// it. Gives the run log's lines, and counts the dimension runs whose result
// depends on the order of the tied pairs they start from.
struct SequentialPass {
    std::vector<std::string> logLines;
    int dependOnTieOrder = 0;
};

SequentialPass sequentialPass(const RunOptions& o, const TestMatrix& matrix) {
    using namespace rankscaling;
    const auto n = static_cast<std::int32_t>(matrix.rows.size());
    const auto m = static_cast<std::int32_t>(matrix.rows[0].size());
    const std::int32_t K = o.axes, R = o.realRuns, N = o.test ? o.randomRuns : 0;
    const std::int32_t pairs = n * (n - 1) / 2;
    std::vector<float> data(static_cast<std::size_t>(n * m));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < m; ++j)
            data[static_cast<std::size_t>(i + j * n)] =
                matrix.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    const std::vector<float> saved = data;
    calc::RANDSTATE.initialised = false;
    std::int32_t seed = -o.seed, s1 = 0, s2 = 0, s3 = 0;
    calc::UNIFRAND(seed, s1, s2, s3);
    auto draw = [&] {
        std::vector<float> x(static_cast<std::size_t>(n * K));
        for (float& v : x)
            v = 100.0f * calc::UNIFRAND(seed, s1, s2, s3);
        rankscaling::graphFileValues(x.data(), n, K);
        return x;
    };
    struct Run {
        std::vector<float> delta, start;
        std::vector<std::int32_t> ids;
    };
    auto ranked = [&](Run& run) {
        std::string name;
        std::int32_t request = 0;
        std::vector<double> stats(static_cast<std::size_t>(m));
        run.delta.assign(static_cast<std::size_t>(pairs), 0.0f);
        if (calc::DISTMATRIX(o.measure, data.data(), n, m, run.delta.data(), 0, matrix.colNames, name,
                             std::string(static_cast<std::size_t>(m), 'Q'), request, stats.data()) != 0)
            return false;
        std::vector<std::int32_t> index(static_cast<std::size_t>(pairs)), packed;
        for (std::int32_t i = 2; i <= n; ++i)
            for (std::int32_t j = 1; j < i; ++j)
                packed.push_back(i * n + j);
        RankSort().sort(run.delta.data(), index.data(), pairs);
        for (const std::int32_t q : index)
            run.ids.push_back(packed[static_cast<std::size_t>(q - 1)]);
        return true;
    };
    std::vector<Run> runs(static_cast<std::size_t>(R + N));
    Run real;
    EXPECT_TRUE(ranked(real));
    for (std::int32_t t = 1; t <= R; ++t) {
        runs[static_cast<std::size_t>(t - 1)] = real;
        runs[static_cast<std::size_t>(t - 1)].start = draw();
    }
    for (std::int32_t t = R + 1; t <= R + N; ++t) {
        data = saved;
        Run& run = runs[static_cast<std::size_t>(t - 1)];
        do {
            std::int32_t status = 0;
            calc::SHUFFLECOLS(data.data(), n, m, s1, s2, s3, 1, status);
        } while (!ranked(run));
        run.start = draw();
    }

    SequentialPass pass;
    DimensionWork work;
    work.allocate(n, 6, pairs);
    DimensionSettings settings;
    settings.maxIterations = o.maxIterations;
    settings.stepLength = std::stof(o.step);
    settings.stabilityCriterion = std::stof(o.stable);
    settings.lastN = o.lastN;
    settings.tieMode = o.tieMode;
    class Silent : public IterationObserver {
        std::int32_t beforeIteration(std::int32_t) override { return 0; }
        std::int32_t afterStress(std::int32_t, float) override { return 0; }
    } silent;
    calc::TextFile out;
    std::vector<float> lowest(static_cast<std::size_t>(K + 1), 999.0f);
    for (std::int32_t t = 1; t <= R + N; ++t) {
        const Run& run = runs[static_cast<std::size_t>(t - 1)];
        std::vector<float> x = run.start;
        for (std::int32_t k = K; k >= 1; --k) {
            std::vector<std::int32_t> ids = run.ids; // the ranking's own order, every time
            DimensionResult res;
            EXPECT_EQ(dimensionRun(x.data(), n, k, run.delta.data(), ids.data(), pairs, settings, work,
                                   silent, out, res),
                      0);
            pass.dependOnTieOrder += res.dependsOnTieOrder ? 1 : 0;
            const float stress100 = 100.0f * res.stress;
            pass.logLines.push_back(calc::fmt::I(t, 7) + calc::fmt::I(t > R ? 1 : 0, 2) + calc::fmt::I(0, 2) +
                                    calc::fmt::I(k, 2) + calc::fmt::E(stress100, 15, 7) +
                                    calc::fmt::I(res.iterations, 8) + calc::fmt::FS(res.instability, 13, 8));
            const bool best = t <= R && stress100 < lowest[static_cast<std::size_t>(k)];
            if (best) {
                lowest[static_cast<std::size_t>(k)] = stress100;
                rankscaling::graphFileValues(x.data(), n, k);
            } else {
                x = run.start;
            }
            x.resize(static_cast<std::size_t>(n * (k - 1)));
        }
    }
    return pass;
}

TEST_F(RankScalingRunTest, EveryRunEqualsItsSequentialDefinitionForAnyNumberOfThreads) {
    // A sparse community of 90 plots: long blocks of tied Sorensen
    // dissimilarities, in which random starts meet equal distances, so
    // some dimension runs depend on the order of the tied pairs they start
    // from. Real and randomized runs from 3 axes down, primary ties.
    const TestMatrix m = communityCounts(90, 14, 41);
    RunOptions o = threadCaseOptions(false, 2, 1, 8, 6, 1);
    o.maxIterations = 80;
    const SequentialPass expected = sequentialPass(o, m);
    ASSERT_EQ(expected.logLines.size(), 14u * 3u);
    EXPECT_GT(expected.dependOnTieOrder, 0);
    for (const int workers : {1, 2, 8}) {
        SCOPED_TRACE(testing::Message() << workers << " threads");
        write("TAVREL7.OPT", o.file());
        testsupport::writeMatrixFile("WORK.QEL", m);
        rankscaling::runRankScaling(workers);
        ASSERT_EQ(errorText(), "");
        EXPECT_EQ(textLines(read("LOGLIST.TXT")), expected.logLines);
    }
}

} // namespace

namespace {

// ade4's mafragh flora (97 quadrats x 56 species, cover classes 0-6),
// written from R by write.csv(mafragh$flo) with the quadrats named Q1..Q97.
// A table of the test data folder.
TestMatrix csvTable(const char* name) {
    return testsupport::readCsvTable(std::string(RANKSCALING7_TEST_DATA) + "/" + name);
}

TestMatrix mafragh() {
    return csvTable("mafragh.csv");
}

} // namespace

// Autopilot "quick and dirty" on mafragh, Sorensen, ties not penalized,
// with twenty seeds from the clock, one test each. Some shuffles set a
// quadrat apart from all others; NMS then fuses the rest into a clump far
// from it, a stress near 10 in every dimensionality that the real data's
// 12.5 in two dimensions cannot reach (7 of these 20 seeds concluded that
// no useful ordination was found). Judged as degenerate, such runs leave
// the test to the others (stress 17 to 40): every seed keeps a solution
// (two-dimensional but for one, whose second axis gains less than 5), and
// where the report counts degenerate runs, no other run reached the real
// stress.
class MafraghAutopilot : public RankScalingRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(MafraghAutopilot, KeepsASolutionWhateverTheClockSeed) {
    const TestMatrix m = mafragh();
    ASSERT_EQ(m.rows.size(), 97u);
    ASSERT_EQ(m.colNames.size(), 56u);
    RunOptions o;
    o.autopilot = true;
    o.speed = 1;
    o.measure = 1;
    o.tieMode = 1;
    const int s = GetParam();
    calc::LocalDateTime clock;
    clock.year = 2026;
    clock.second = s * 3 % 60;
    clock.hundredths = s * 37 % 100;
    calc::setFixedClock(clock);
    runWith(o, m);
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    EXPECT_EQ(text.find("a useful NMS ordination was not found"), std::string::npos) << text;
    EXPECT_NE(text.find("-dimensional solution is recommended."), std::string::npos) << text;
    const bool noted = !lineWith(text, " of the randomized runs ended in a degenerate solution").empty();
    if (noted) {
        const std::string row = lineWith(text, "   2   ");
        EXPECT_NE(row.find("    0.0476      0"), std::string::npos) << text;
        // No randomized run that counts reached the real stress, so the
        // lowest of them lies above it: the randomized minimum leaves the
        // degenerate runs out as n does.
        ASSERT_GE(row.size(), 40u) << text;
        EXPECT_GT(std::stod(row.substr(31, 9)), std::stod(row.substr(4, 9))) << row;
    }
    if (s == 9) { // its randomized run 22 ends at stress 10.03-10.10
        EXPECT_TRUE(noted) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(ClockSeeds, MafraghAutopilot, ::testing::Range(0, 20));

// Each of 15 species in 3 of 20 plots (every plot holds one or more): most
// column shuffles leave a plot empty, which Sorensen sets apart from all
// others, so runs are drawn again, a few times each. The limit of redraws
// holds for each run, so a long test runs to its end.
TEST_F(RankScalingRunTest, RedrawLimitHoldsForEachRandomizedRun) {
    std::vector<std::vector<float>> rows(20, std::vector<float>(15, 0.0f));
    for (int j = 0; j < 15; ++j)
        for (int c = 0; c < 3; ++c)
            rows[static_cast<std::size_t>((j * 3 + c * 7) % 20)][static_cast<std::size_t>(j)] =
                static_cast<float>(1 + (j + c) % 4);
    for (const auto& r : rows)
        ASSERT_GT(*std::max_element(r.begin(), r.end()), 0.0f);
    RunOptions o;
    o.measure = 1;
    o.test = true;
    o.randomRuns = 60;
    o.realRuns = 2;
    o.maxIterations = 50;
    runWith(o, matrixOf(rows));
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    EXPECT_EQ(text.find("Unable to complete randomization test"), std::string::npos) << text;
    EXPECT_NE(text.find("Monte Carlo test,   60 runs"), std::string::npos) << text;
    const std::string redraws = lineWith(text, "Data were reshuffled for this reason a total of");
    ASSERT_FALSE(redraws.empty()) << text;
    EXPECT_GT(std::stoi(redraws.substr(redraws.size() - 12)), 100) << redraws;
}

// Twenty plots in three groups that share no species (42 counts, 15
// species: every pair between groups is tied at the largest Sorensen
// dissimilarity), scaled as the user did: ties not penalized, 2 axes down
// to 1, 10 real runs of at most 100 iterations, 60 randomized runs, seed
// 4321. The real runs fuse the plots into a few clumps with a stress near
// 0 that does not fall from one axis to two: a degenerate solution. The
// report says so, lists the groups, and recommends no dimensionality.
TEST_F(RankScalingRunTest, DegenerateRealSolutionIsReportedAndNotRecommended) {
    const TestMatrix m = csvTable("three_groups.csv");
    ASSERT_EQ(m.rows.size(), 20u);
    RunOptions o;
    o.measure = 1;
    o.tieMode = 1;
    o.axes = 2;
    o.realRuns = 10;
    o.maxIterations = 100;
    o.test = true;
    o.randomRuns = 60;
    o.seed = 4321;
    runWith(o, m);
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(text.find("The solution of the real data is degenerate: in 1 dimension its points are"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("The 20 Plot fall apart into 3 groups that share no Species:"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  Group 1 (7): P1 P2 P3 P4 P5 P6 P7\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Group 2 (7): P8 P9 P10 P11 P12 P13 P14\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Group 3 (6): P15 P16 P17 P18 P19 P20\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Conclusion:  no dimensionality is recommended from a degenerate solution."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("-dimensional solution is recommended."), std::string::npos) << text;
    EXPECT_EQ(text.find("for the starting configuration for"), std::string::npos) << text;
}
