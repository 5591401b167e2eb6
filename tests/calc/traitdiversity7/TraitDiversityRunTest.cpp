// Whole runs of the functional diversity engine in a temporary work folder:
// every output written and renamed into place, the table in the result
// file, the refusal of Euclidean distances with a categorical trait, and
// the same files for one and eight threads.
#include "traitdiversity7/TraitDiversityRun.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::TestMatrix;

// Plots in rows, species in columns, in the same species order as the rows of traits(). P1 adds up
// to 10, and the P1 line expected in EveryOutputIsWritten is worked from this row, so a change
// here means working out those figures again.
TestMatrix community() {
    TestMatrix t;
    t.rowNames = {"P1", "P2", "P3", "P4"};
    t.colNames = {"sp1", "sp2", "sp3", "sp4", "sp5"};
    t.rows = {{3, 1, 0, 2, 4}, {0, 4, 2, 0, 1}, {1, 0, 5, 1, 0}, {2, 2, 2, 0, 2}};
    return t;
}
// The flag changes only the type letter of Diet. Its values stay 1 and 2, read as class codes
// under "QQC" and as plain numbers under "QQQ".
TestMatrix traits(bool categorical) {
    TestMatrix t;
    t.rowNames = {"sp1", "sp2", "sp3", "sp4", "sp5"};
    t.colNames = {"Length", "Mass", "Diet"};
    // With P1's abundances 3 1 0 2 4, Length gives (3 + 3 + 0 + 12 + 16) / 10 = 3.4 and Mass gives
    // (30 + 12 + 0 + 36 + 80) / 10 = 15.8, the two means the P1 report line starts from.
    t.rows = {{1, 10, 1}, {3, 12, 2}, {2, 30, 1}, {6, 18, 2}, {4, 20, 2}};
    t.types = categorical ? "QQC" : "QQQ";
    t.rowEntity = "Species";
    t.colEntity = "Trait";
    return t;
}

class TraitDiversityRunTest : public testsupport::CalcRunFixture {
  protected:
    // Not GoogleTest's own SetUp: nothing calls it by itself, so each test must call it before
    // runEntry, with the trait types and options it wants.
    void setUp(bool categorical, std::map<Item, std::string> items) {
        testsupport::writeMatrixFile(workFile("WORK.QEL").string(), community());
        testsupport::writeMatrixFile(workFile("WORK3.QEL").string(), traits(categorical));
        write("TAVREL7.OPT", testsupport::optionsFileWith(items));
    }
    // Base set of options, from which single tests change one item. The output files are given as
    // full paths in the work folder, so that exists() and read() find them there.
    std::map<Item, std::string> everyOutput() const {
        return {{Item::TraitsDMeas, "2"},
                {Item::ListTraitDist, "1"},
                {Item::ListCSVTraitDist, "1"},
                {Item::TraitDistFile, workFile("Dist.csv").string()},
                {Item::ListCWM, "1"},
                {Item::CWMOutfile, workFile("Cwm.qel").string()},
                {Item::DoQ, "1"},
                {Item::DoQseparate, "1"},
                {Item::DoQseparateOutfile, workFile("RaoQ.csv").string()},
                {Item::DoBasicDiv, "1"},
                {Item::DoFDis, "1"},
                {Item::FDisPCoA, "1"},
                {Item::ListPCoAMatrix, "1"},
                {Item::PCoAOutfile, workFile("PCoA.csv").string()},
                {Item::NonEuclidAdj, "2"}};
    }
};

TEST_F(TraitDiversityRunTest, EveryOutputIsWritten) {
    setUp(true, everyOutput());
    runEntry([] { traitdiversity::runTraitDiversity(1); });
    EXPECT_FALSE(exists("TAVREL.ERR")) << errorText();
    for (const char* f : {"Dist.csv", "Cwm.qel", "RaoQ.csv", "PCoA.csv"})
        EXPECT_TRUE(exists(f)) << f;
    // A tilde marks a file not yet renamed to its final name. The search covers the whole path, so
    // the work folder's own path must be free of tildes too.
    for (const auto& entry : std::filesystem::directory_iterator(workFile("")))
        EXPECT_EQ(entry.path().string().find('~'), std::string::npos) << entry.path();
    const std::string report = read("RESULT.TXT");
    EXPECT_NE(report.find("FUNCTIONAL DIVERSITY OF Plot"), std::string::npos) << report;
    EXPECT_NE(report.find("Cailliez (1983)"), std::string::npos);
    // The phrase runs over a line end of the report, so wrapping that sentence elsewhere, or
    // writing bare line feeds, fails here.
    EXPECT_NE(report.find("neither\r\nsquared nor halved"), std::string::npos);
    EXPECT_NE(report.find("Categorical traits are left out of the CWM matrix."), std::string::npos);
    // Unit P1 (abundances 3 1 0 2 4 of 10): CWMs of Length and Mass 3.4
    // and 15.8 (Diet, categorical, left out), p = 3.4 / 19.2 and 15.8 /
    // 19.2: richness 2, H' = 0.466942, Simpson 1 - 0.708550 = 0.291450.
    EXPECT_NE(report.find("       1 P1                     2    0.466942    0.291450"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Richness, Shannon and Simpson from the CWM matrix (Plot x   2 traits):"),
              std::string::npos);
    // Diet is missing from the CWM matrix but still has its own Rao's Q, hence both names are
    // looked for.
    const std::string rao = read("RaoQ.csv");
    EXPECT_NE(rao.find("Length"), std::string::npos);
    EXPECT_NE(rao.find("Diet"), std::string::npos);
}

// The steps asked for (each file they write steps the gauge row by row,
// Rao's Q for each trait once a trait) share one bar that only moves
// forward: no step starts it again.
TEST_F(TraitDiversityRunTest, EveryOutputShowsOneBarThatOnlyMovesForward) {
    setUp(true, everyOutput());
    gauge().reset(0);
    runEntry([] { traitdiversity::runTraitDiversity(1); });
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<int> shown = gauge().permilles();
    // An empty or one-value list would count as sorted, so the length is settled first; it also
    // makes back() valid. Equal neighbours pass, a drop such as 400 to 0 does not.
    ASSERT_GE(shown.size(), 10u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.back(), 500);
}

TEST_F(TraitDiversityRunTest, EuclideanDistancesRefuseACategoricalTrait) {
    auto items = everyOutput();
    items[Item::TraitsDMeas] = "1";
    setUp(true, items);
    runEntry([] { traitdiversity::runTraitDiversity(1); });
    const std::string err = errorText();
    EXPECT_NE(err.find("Requested standardization of traits is not compatible with categorical variables"),
              std::string::npos)
        << err;
}

TEST_F(TraitDiversityRunTest, SameFilesForOneAndEightThreads) {
    auto items = everyOutput();
    items[Item::NonEuclidAdj] = "1";
    setUp(false, items);
    runEntry([] { traitdiversity::runTraitDiversity(1); });
    // Both runs write to the same names in one folder, so the first run's files must be in memory
    // before the second starts.
    const std::string rao1 = read("RaoQ.csv"), pcoa1 = read("PCoA.csv");
    std::string report1 = read("RESULT.TXT");
    runEntry([] { traitdiversity::runTraitDiversity(8); });
    EXPECT_EQ(read("RaoQ.csv"), rao1);
    EXPECT_EQ(read("PCoA.csv"), pcoa1);
    const std::string report8 = read("RESULT.TXT");
    // Compares from the table's heading on and ignores what stands before it. A report without the
    // heading makes substr throw, so two reports lacking the table cannot pass as equal.
    const auto table = [](const std::string& r) { return r.substr(r.find("FUNCTIONAL DIVERSITY OF Plot")); };
    EXPECT_EQ(table(report8).substr(0, 600), table(report1).substr(0, 600));
}

} // namespace
