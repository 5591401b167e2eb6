// Whole runs of the fourth-corner engine on comma-separated work files:
// the table in the result file, the graph files of RLQ, the same files for
// one and eight threads, and the settings file's lines.
#include "traitenvlink/TraitEnvLinkRun.h"

#include "calc/GraphFile.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "RlqReport.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

const char* kMain = "6,Plot\r\n5,Species\r\n,Q,Q,Q,Q,Q\r\n,sp1,sp2,sp3,sp4,sp5\r\n"
                    "P1,4,0,1,2,0\r\nP2,3,1,0,0,2\r\nP3,0,5,2,1,0\r\nP4,1,2,3,0,4\r\nP5,0,0,4,3,1\r\n"
                    "P6,2,1,0,5,3\r\n";
const char* kEnv = "6,Plot\r\n3,Variable\r\n,Q,Q,C\r\n,Elev,Moist,Soil\r\n"
                   "P1,100,0.2,1\r\nP2,220,0.5,2\r\nP3,310,0.9,3\r\nP4,150,0.4,1\r\nP5,400,0.7,2\r\n"
                   "P6,260,0.3,3\r\n";
const char* kTraits = "5,Species\r\n3,Trait\r\n,Q,Q,C\r\n,Height,Seed,Form\r\n"
                      "sp1,1.5,12,1\r\nsp2,0.4,30,2\r\nsp3,2.2,8,1\r\nsp4,0.9,22,2\r\nsp5,3.1,5,2\r\n";

std::string settings(int model, int adjustment, int runs = 99) {
    return "/data/Traits.qel\r\nWORK3.CSV\r\nForthCornerRandomSource 1 = time, 2 = seed; 1\r\n2\r\n"
           "ForthCornerRandomSeeds 1, 9999\r\n321\r\nForthCornerRandomizationRuns 11, 15999; 999\r\n" +
           std::to_string(runs) + "\r\nForthCornerRandomModel 1, 2, 3, 4, 5, 6; 3\r\n" +
           std::to_string(model) + "\r\nPAdjustmentTypeofProblem 1, 2, 3; 3\r\n" +
           std::to_string(adjustment) + "\r\n";
}

class TraitEnvLinkRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(int model, int adjustment) {
        write("WORK.CSV", kMain);
        write("WORK2.CSV", kEnv);
        write("WORK3.CSV", kTraits);
        write("Traitenvlink.opt", settings(model, adjustment));
        write("TAVREL7.OPT", testsupport::optionsFileWith({{Item::Description, "Fourth corner test"}}));
    }
    std::string table() const {
        const std::string r = read("RESULT.TXT");
        const std::size_t at = r.find("FOURTH-CORNER STATISTICS");
        return at == std::string::npos ? r : r.substr(at, r.find("RLQ ANALYSIS") - at);
    }
};

TEST_F(TraitEnvLinkRunTest, EveryModelReportsEveryPairAndWritesTheGraphs) {
    for (int model = 1; model <= 6; ++model) {
        setUp(model, 3);
        runEntry([] { traitenvlink::runTraitEnvLink(1); });
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::string t = table();
        for (const char* pair : {"Height       Elev         r", "Form         Elev         eta^2",
                                 "Height       Soil         eta^2", "Form         Soil         Chi^2"})
            EXPECT_NE(t.find(pair), std::string::npos) << pair << "\n" << t;
        const std::string r = read("RESULT.TXT");
        EXPECT_NE(r.find("       321 = Seed for random number generator."), std::string::npos);
        EXPECT_NE(r.find("Benjamini and Hochberg"), std::string::npos);
        std::string title;
        std::vector<float> scores(6 * 6);
        std::vector<std::string> names(6);
        std::int32_t n = 6, status = 0;
        ASSERT_EQ(
            calc::READGRAPHPATH(workFile("GRAPHROW.GPH").string(), title, 3, n, scores.data(), names, status),
            0);
        EXPECT_EQ(n, 6);
        n = 6;
        ASSERT_EQ(
            calc::READGRAPHPATH(workFile("GRAPHCOL.GPH").string(), title, 3, n, scores.data(), names, status),
            0);
        EXPECT_EQ(n, 5);
        EXPECT_FALSE(exists("GRAPHROW.GPH.part~"));
    }
    EXPECT_NE(read("RESULT.TXT").find("model 6: the larger p of models 2 and 4"), std::string::npos);
}

TEST_F(TraitEnvLinkRunTest, SameFilesForOneAndEightThreads) {
    setUp(3, 2);
    runEntry([] { traitenvlink::runTraitEnvLink(1); });
    const std::string one = table(), row = read("GRAPHROW.GPH"), col = read("GRAPHCOL.GPH");
    runEntry([] { traitenvlink::runTraitEnvLink(8); });
    EXPECT_EQ(table(), one);
    EXPECT_EQ(read("GRAPHROW.GPH"), row);
    EXPECT_EQ(read("GRAPHCOL.GPH"), col);
}

// Identical rows give r = 0 in exact arithmetic for every quantitative
// pair; the sums' rounding left figures such as -.21347274E-17, which now
// read as the zero they are.
TEST_F(TraitEnvLinkRunTest, ACorrelationZeroWithinRoundingReadsZero) {
    setUp(3, 3);
    write("WORK.CSV", "6,Plot\r\n5,Species\r\n,Q,Q,Q,Q,Q\r\n,sp1,sp2,sp3,sp4,sp5\r\n"
                      "P1,4,1,3,2,5\r\nP2,4,1,3,2,5\r\nP3,4,1,3,2,5\r\nP4,4,1,3,2,5\r\nP5,4,1,3,2,5\r\n"
                      "P6,4,1,3,2,5\r\n");
    runEntry([] { traitenvlink::runTraitEnvLink(1); });
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::string t = table();
    for (const char* pair : {"Height       Elev         r        ", "Seed         Moist        r        "}) {
        const std::size_t at = t.find(pair);
        ASSERT_NE(at, std::string::npos) << pair << "\n" << t;
        EXPECT_EQ(t.substr(at + std::string(pair).size(), 15), "       0.000000") << t;
    }
}

// The three tables are read and then tested on one bar that only moves
// forward: the reading does not fill it before the test starts it again.
TEST_F(TraitEnvLinkRunTest, TheReadingAndTheTestShowOneBarThatOnlyMovesForward) {
    setUp(3, 2);
    gauge().reset(0);
    runEntry([] { traitenvlink::runTraitEnvLink(1); });
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<int> shown = gauge().permilles();
    ASSERT_GE(shown.size(), 99u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1000);
}

TEST_F(TraitEnvLinkRunTest, RowsThatDoNotMatchAreRefused) {
    setUp(1, 1);
    write("WORK3.CSV", "4,Species\r\n1,Trait\r\n,Q\r\n,Height\r\nsp1,1\r\nsp2,2\r\nsp3,3\r\nsp4,4\r\n");
    runEntry([] { traitenvlink::runTraitEnvLink(1); });
    EXPECT_NE(errorText().find("Matrices are incompatible."), std::string::npos) << errorText();
}

// The three work matrices of data/rlq-mixed, a categorical variable in R
// (Soil) and one in Q (Form): the report gives ade4's RLQ eigenvalues of
// the same tables with Hill and Smith's coding (ade4-rlq.R there), to the
// report's five digits.
TEST_F(TraitEnvLinkRunTest, RlqEigenvaluesOfMixedTablesAreThoseOfAde4) {
    setUp(6, 3);
    for (const char* name : {"WORK.CSV", "WORK2.CSV", "WORK3.CSV"})
        write(name,
              testsupport::readFileBytes(std::filesystem::path(TAVREL_TEST_DATA_DIR) / "rlq-mixed" / name));
    runEntry([] { traitenvlink::runTraitEnvLink(1); });
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<double> eig = rlqEigenvalues(read("RESULT.TXT"));
    const double ade4[] = {0.4319703844136, 0.0081959751657, 0.0002428055645};
    ASSERT_GE(eig.size(), 3u) << read("RESULT.TXT");
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR_REL(eig[k], ade4[k], 5e-5) << k;
}

// Four coded trait columns (Form's two categories give two) carry a
// co-structure of rank three at most: the fourth eigenvalue is zero, which
// the single-precision eigenanalysis left as 0.16E-17 beside 0.2 and its
// share as .73569367E-15 per cent. Both read zero.
TEST_F(TraitEnvLinkRunTest, AnEigenvalueBeyondTheCoStructuresRankReadsZero) {
    setUp(3, 3);
    runEntry([] { traitenvlink::runTraitEnvLink(1); });
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::string r = read("RESULT.TXT");
    const std::size_t at = r.find("Axis    Eigenvalue   % of co-inertia\r\n");
    ASSERT_NE(at, std::string::npos) << r;
    const std::vector<std::string> lines = testsupport::textLines(r.substr(at));
    ASSERT_GE(lines.size(), 5u) << r;
    EXPECT_EQ(lines[4], "   4    0.0000             0.000") << r.substr(at, 400);
    EXPECT_EQ(lines[3], "   3   0.24281E-03        0.0551"); // ade4's third, 0.0002428
}

TEST(LinkSettings, LinesOfTheSettingsFile) {
    const traitenvlink::LinkSettings s = traitenvlink::parseLinkSettings(settings(4, 1, 500));
    EXPECT_EQ(s.source, 2);
    EXPECT_EQ(s.seed, 321);
    EXPECT_EQ(s.runs, 500);
    EXPECT_EQ(s.model, 4);
    EXPECT_EQ(s.adjustment, 1);
    const traitenvlink::LinkSettings d = traitenvlink::parseLinkSettings("x\nWORK3.CSV\nlabel\nzz\n");
    EXPECT_EQ(d.source, 1);
    EXPECT_EQ(d.runs, 999);
    EXPECT_EQ(d.model, 6);
    EXPECT_EQ(d.adjustment, 3);
    EXPECT_EQ(traitenvlink::parseLinkSettings(settings(9, 7, 20000)).runs, 999);
}

} // namespace
