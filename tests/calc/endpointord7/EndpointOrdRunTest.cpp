// Whole runs of the polar ordination engine in a temporary work folder with
// the test gauge.
#include "endpointord7/EndpointOrdRun.h"
#include "calc/ErrorReport.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "calc/MatrixReader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using testsupport::TestMatrix;
using testsupport::textLines;

// Five points in the plane as a 5 x 2 matrix; with Euclidean distances the
// axis through P1 (0,0) and P2 (4,0) is the x axis and the axis through P1
// and P5 (2,3), drawn from the residuals |dy|, is the y axis.
TestMatrix fivePoints(float offset = 0.0f) {
    TestMatrix t;
    t.rowNames = {"P1", "P2", "P3", "P4", "P5"};
    t.colNames = {"East", "North"};
    t.rows = {{0, 0}, {4, 0}, {1, 2}, {3, 1}, {2, 3}};
    for (auto& r : t.rows)
        for (float& v : r)
            v += offset;
    return t;
}

class PolarRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(const TestMatrix& m, const std::map<Item, std::string>& items) {
        testsupport::writeMatrixFile(workFile("WORK.QEL").string(), m);
        write("TAVREL7.OPT", testsupport::optionsFileWith(items));
    }
    void run() {
        runEntry([] { endpointord::runEndpointOrd(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    bool resultHas(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }
    static std::vector<std::vector<double>> graphScores(const std::string& text) {
        std::vector<std::vector<double>> out;
        const auto lines = textLines(text);
        for (std::size_t i = 2; i < lines.size(); ++i) {
            std::vector<double> row;
            for (std::size_t p = 12; p + 12 <= lines[i].size(); p += 12)
                row.push_back(std::stod(lines[i].substr(p, 12)));
            out.push_back(row);
        }
        return out;
    }
};

const std::map<Item, std::string> SubjectiveItems = {
    {Item::Description, "Subjective"}, {Item::BcordDistance, "4"},      {Item::BcordEndPoint, "4"},
    {Item::AxisProjection, "1"},       {Item::ResidualDistances, "1"},  {Item::Axes91, "3"},
    {Item::ListResidual, "1"},         {Item::ListDistance, "1"},       {Item::BcordMinimizing, "1"},
    {Item::BcordNSEPA, "2"},           {Item::BcordNonSubjective, "1"}, {Item::BcordGraphCol, "1"}};

// Worked by hand: SS0 = 50 + 34 = 84; axis 1 keeps sum dx^2 = 50 of it
// (59.52%), axis 2 the remaining 34 (40.48%); the residuals then vanish and
// axis 3 (rule 1 on a zero matrix) has nothing left.
TEST_F(PolarRunTest, SubjectiveEndpointsOnTheFiveRowHandCase) {
    setUp(fivePoints(), SubjectiveItems);
    write("CHOICES.TMP", "P1\r\nP2\r\nP1\r\nP5\r\n");
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("      Endpoint selection for axes after 2 = Original          "));
    EXPECT_TRUE(resultHas("     Endpoints for axis 1: P1            P2          "));
    EXPECT_TRUE(resultHas("     Endpoints for axis 2: P1            P5          "));
    EXPECT_TRUE(resultHas("     Axis 1 extracted  59.52% of the original distance matrix"));
    EXPECT_TRUE(resultHas("     Axis 2 extracted  40.48% of the original distance matrix"));
    EXPECT_TRUE(resultHas("     Cumulative: 100.00%"));
    EXPECT_TRUE(resultHas("All of the possible information has been extracted."));
    EXPECT_TRUE(resultHas("************ Bray-Curtis ordination completed ************"));

    // SS0 in the report (exponent form 11.6).
    const auto lines = result();
    bool sawSs0 = false;
    for (const std::string& l : lines)
        if (l.rfind("     in original matrix = ", 0) == 0) {
            EXPECT_NEAR(std::stod(l.substr(26)), 84.0, 1e-4);
            sawSs0 = true;
        }
    EXPECT_TRUE(sawSs0);

    // Scores x = (L^2 + a^2 - b^2) / 2L: the x coordinates, then the y ones.
    const auto scores = graphScores(read("GRAPHROW.GPH"));
    EXPECT_EQ(textLines(read("GRAPHROW.GPH"))[1], "       5 points");
    const double xs[5] = {0, 4, 1, 3, 2}, ys[5] = {0, 0, 2, 1, 3};
    ASSERT_EQ(scores.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(scores[i].size(), 2u);
        EXPECT_NEAR(scores[i][0], xs[i], 1e-5);
        EXPECT_NEAR(scores[i][1], ys[i], 1e-4);
    }

    // The residual matrix after axis 1 is |dy| (exponent form 11.4, six to a line).
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "          RESIDUAL DISTANCE MATRIX FOR AXIS 1")
        ++i;
    ASSERT_LT(i + 11, lines.size());
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(lines[i + 2 + 2 * r], "P" + std::to_string(r + 1) + std::string(10, ' '));
        const std::string& values = lines[i + 3 + 2 * r];
        ASSERT_EQ(values.size(), static_cast<std::size_t>(12 * (r + 1)));
        for (int c = 0; c <= r; ++c)
            EXPECT_NEAR(std::stod(values.substr(12 * c, 11)), std::fabs(ys[r] - ys[c]), 1e-3)
                << r << "," << c;
    }
}

// Scores: four entries to a line, so five rows take two lines.
TEST_F(PolarRunTest, ScoreLinesHoldFourRows) {
    setUp(fivePoints(), SubjectiveItems);
    write("CHOICES.TMP", "P1\r\nP2\r\nP1\r\nP5\r\n");
    run();
    const auto lines = result();
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "     Ordination scores on axis 1")
        ++i;
    ASSERT_LT(i + 4, lines.size());
    EXPECT_EQ(lines[i + 1].size(), 120u);
    EXPECT_EQ(lines[i + 2], std::string(" ------ ----------- --------  ") + " ------ ----------- --------  " +
                                " ------ ----------- --------  " + " ------ ----------- --------  ");
    EXPECT_EQ(lines[i + 3].size(), 120u);
    EXPECT_EQ(lines[i + 4], "      5 P5             2.000  ");
}

struct ChoicesCase {
    const char* name;
    const char* choices; // nullptr: no file
    const char* message;
};

TEST_F(PolarRunTest, ChoicesFileProblems) {
    const ChoicesCase cases[] = {
        {"missing file", nullptr, "Cannot find or open file CHOICES.TMP"},
        {"unknown name", "P1\r\nP9\r\nP1\r\nP5\r\n", "Variable name in CHOICES.TMP doesn`t match data."},
        {"case matters", "p1\r\nP2\r\nP1\r\nP5\r\n", "Variable name in CHOICES.TMP doesn`t match data."},
        {"names for one axis only", "P1\r\nP2\r\n", "Variable name in CHOICES.TMP doesn`t match data."},
    };
    for (const ChoicesCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(workFile("CHOICES.TMP"));
        std::filesystem::remove(workFile("TAVREL.ERR"));
        setUp(fivePoints(), SubjectiveItems);
        if (c.choices)
            write("CHOICES.TMP", c.choices);
        run();
        EXPECT_NE(errorText().find(c.message), std::string::npos) << errorText();
        EXPECT_FALSE(resultHas("************ Bray-Curtis ordination completed ************"));
        EXPECT_EQ(testsupport::maskDateAndTime(result().back()), "<date and time>");
    }
    // Names for one axis only (the last case): axis 1 is written before
    // axis 2 fails.
    EXPECT_TRUE(resultHas("     Endpoints for axis 1: P1            P2          "));
}

TEST_F(PolarRunTest, SameSubjectiveEndpointTwiceStopsTheAxes) {
    setUp(fivePoints(), SubjectiveItems);
    write("CHOICES.TMP", "P1\r\nP2\r\nP3\r\nP3\r\n");
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("All of the possible information has been extracted."));
    EXPECT_FALSE(resultHas("     Endpoints for axis 2: P3            P3          "));
    EXPECT_EQ(graphScores(read("GRAPHROW.GPH"))[0].size(), 1u);
}

// Identical rows give a zero distance matrix: rule 1 stops at once, rule 2
// fails with 324, rule 3 finds no candidate without an error file.
TEST_F(PolarRunTest, NoInformationByRule) {
    TestMatrix same;
    same.rowNames = {"A", "B", "C"};
    same.colNames = {"X", "Y"};
    same.rows = {{1, 2}, {1, 2}, {1, 2}};
    struct Case {
        const char* rule;
        const char* line;
        const char* error; // "" none
    } cases[] = {
        {"1", "All of the possible information has been extracted.", ""},
        {"2", "Error finding endpoints for axis  1", "No variation is present in the distance matrix."},
        {"3", "Error finding endpoints for axis  1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rule ") + c.rule);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        std::filesystem::remove(workFile("GRAPHROW.GPH"));
        setUp(same, {{Item::BcordDistance, "4"}, {Item::BcordEndPoint, c.rule}, {Item::BcordGraphCol, "1"}});
        run();
        EXPECT_TRUE(resultHas(c.line));
        if (*c.error) {
            EXPECT_NE(errorText().find(c.error), std::string::npos);
        } else {
            EXPECT_EQ(errorText(), "");
        }
    }
}

TEST_F(PolarRunTest, CategoricalColumnsNeedAGowerMeasure) {
    TestMatrix t = fivePoints(1.0f);
    t.types = "QC";
    for (auto& r : t.rows)
        r[1] = r[1] > 2 ? 2.0f : 1.0f;
    setUp(t, {{Item::BcordDistance, "4"}, {Item::BcordEndPoint, "1"}, {Item::BcordGraphCol, "1"}});
    run();
    EXPECT_NE(errorText().find("Categorical"), std::string::npos) << errorText();

    std::filesystem::remove(workFile("TAVREL.ERR"));
    setUp(t, {{Item::BcordDistance, "10"}, {Item::BcordEndPoint, "1"}, {Item::BcordGraphCol, "1"}});
    run();
    EXPECT_EQ(errorText(), "");
}

TEST_F(PolarRunTest, MinimumDeviationEchoAndStatistic) {
    setUp(fivePoints(), {{Item::BcordDistance, "4"},
                         {Item::BcordEndPoint, "3"},
                         {Item::BcordMinimizing, "2"},
                         {Item::AxisProjection, "2"},
                         {Item::ResidualDistances, "2"},
                         {Item::Axes91, "1"},
                         {Item::BcordGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = result();
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "      Distance minimized = City-block        ")
        ++i;
    ASSERT_LT(i + 2, lines.size());
    EXPECT_EQ(lines[i + 1], "");
    EXPECT_EQ(lines[i + 2], "      Projection geometry = City-block        ");
    EXPECT_TRUE(resultHas("      Calculation of residuals = City-block        "));
    bool statistic = false;
    for (const std::string& l : lines)
        statistic = statistic || l.rfind("          Sum of the distances to this axis = ", 0) == 0;
    EXPECT_TRUE(statistic);
    EXPECT_FALSE(resultHas("      Endpoint selection for axes after 2 = Original          "));
}

TEST_F(PolarRunTest, CancelAtTheFirstGaugeCall) {
    setUp(fivePoints(), {{Item::BcordDistance, "4"}, {Item::BcordEndPoint, "1"}, {Item::BcordGraphCol, "1"}});
    gauge().reset(1);
    run();
    EXPECT_NE(errorText().find("Program interrupted by user."), std::string::npos);
    EXPECT_FALSE(exists("GRAPHROW.GPH"));
    EXPECT_EQ(testsupport::maskDateAndTime(result().back()), "<date and time>");
}

// Subjective endpoints for the first axis handing over to a later rule that
// is not one of 1 to 3: another rule 4 would look for names past those given
// (CHOICES.TMP holds names for one axis only), so the options are refused
// with error 60 before any axis, and the result file stays readable.
TEST_F(PolarRunTest, LaterRuleOutOfRangeIsRefusedOnTheExampleCommunity) {
    std::filesystem::copy_file(std::filesystem::path(TAVREL_EXAMPLES_DIR) / "Community.qel",
                               workFile("WORK.QEL"));
    calc::CalcMatrix community;
    ASSERT_EQ(calc::READMATRIX(workFile("WORK.QEL").string(), 1, 1, 0, 1, 0, community), 0);
    ASSERT_GE(community.nent, 3);
    write("CHOICES.TMP", community.rowNames[0] + "\r\n" + community.rowNames[2] + "\r\n");
    struct Case {
        const char* later;
        const char* subjectiveAxes;
        bool refused;
    };
    const Case cases[] = {
        {"4", "1", true},                     // the case that read past the names
        {"5", "1", true},  {"0", "1", true},  // no rule at all for axes 2 and 3
        {"1", "1", false}, {"4", "3", false}, // every axis subjective: item 96 is not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("item 96 = ") + c.later + ", item 95 = " + c.subjectiveAxes);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        std::filesystem::remove(workFile("RESULT.TXT"));
        write("TAVREL7.OPT", testsupport::optionsFileWith({{Item::BcordDistance, "1"},
                                                           {Item::BcordEndPoint, "4"},
                                                           {Item::Axes91, "3"},
                                                           {Item::BcordNSEPA, c.subjectiveAxes},
                                                           {Item::BcordNonSubjective, c.later}}));
        if (std::string(c.subjectiveAxes) == "3")
            write("CHOICES.TMP", community.rowNames[0] + "\r\n" + community.rowNames[2] + "\r\n" +
                                     community.rowNames[1] + "\r\n" + community.rowNames[2] + "\r\n" +
                                     community.rowNames[0] + "\r\n" + community.rowNames[1] + "\r\n");
        run();
        const auto lines = result();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[1], std::string(27, '*') + " Bray-Curtis Ordination " + std::string(27, '*'));
        EXPECT_EQ(testsupport::maskDateAndTime(lines.back()), "<date and time>");
        if (c.refused) {
            EXPECT_EQ(errorText(), "Options from Tavrel options file not recognized\r\n");
            for (const std::string& l : lines)
                EXPECT_NE(l.rfind("     Endpoints for axis", 0), 0u) << l;
            EXPECT_FALSE(exists("GRAPHROW.GPH"));
        } else {
            EXPECT_EQ(errorText(), "");
            EXPECT_TRUE(resultHas("************ Bray-Curtis ordination completed ************"));
        }
    }
}

// One complete report, date lines masked.
TEST_F(PolarRunTest, GoldenReport) {
    setUp(fivePoints(1.0f), {{Item::Description, "Golden polar ordination"},
                             {Item::BcordDistance, "4"},
                             {Item::BcordEndPoint, "2"},
                             {Item::AxisProjection, "1"},
                             {Item::ResidualDistances, "1"},
                             {Item::Axes91, "2"},
                             {Item::ListResidual, "2"},
                             {Item::ListDistance, "2"},
                             {Item::BcordGraphCol, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    if (std::getenv("TAVREL_DUMP_GOLDEN"))
        std::ofstream(std::getenv("TAVREL_DUMP_GOLDEN"), std::ios::binary) << read("RESULT.TXT");
    std::ifstream golden(std::string(TAVREL_TEST_DATA_DIR) + "/polar_golden_result.txt", std::ios::binary);
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), expected.str()));
    EXPECT_TRUE(exists("GRAPHCOL.GPH"));
}

} // namespace

// The run selects this library's version of the message table, also when
// it fails at once (here without an options file).
TEST_F(PolarRunTest, RunUsesItsVersionOfTheMessageTable) {
    calc::setErrTableVersion(calc::ErrTableVersion::Without327);
    std::filesystem::remove(workFile("TAVREL7.OPT"));
    runEntry([] { endpointord::runEndpointOrd(); });
    EXPECT_TRUE(exists("TAVREL.ERR")); // the run failed at its start
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Full);
}

// The distances and the three axes by variance-regression (each a search
// over the rows for the second endpoint) share one bar that only moves
// forward: an axis moves it over its own share and no further.
TEST_F(PolarRunTest, TheDistancesAndTheAxesShowOneBarThatOnlyMovesForward) {
    TestMatrix t;
    t.colNames = {"X", "Y", "Z"};
    for (int i = 0; i < 20; ++i) {
        t.rowNames.push_back("R" + std::to_string(i + 1));
        const float a = 0.3f * static_cast<float>(i);
        t.rows.push_back(
            {std::cos(a) * (1.0f + 0.1f * i), std::sin(a) * 2.0f, 0.05f * static_cast<float>(i * i)});
    }
    setUp(t, {{Item::BcordDistance, "4"}, {Item::BcordEndPoint, "2"}, {Item::Axes91, "3"}});
    gauge().reset(0);
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<int> shown = gauge().permilles();
    // Each axis's search steps once a row (20 values), after the distances.
    ASSERT_GE(shown.size(), 3u * 20u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The distances weigh n^2 m / 2 (m = 3), each axis six sweeps of n^2.
    const std::size_t thirdAxis = shown.size() - 20, firstAxisEnd = shown.size() - 41;
    EXPECT_GT(shown[firstAxisEnd], 300);
    EXPECT_LT(shown[firstAxisEnd], 400);
    EXPECT_GT(shown[thirdAxis], 600);
    EXPECT_GE(shown.back(), 990);
}
