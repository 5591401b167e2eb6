// Whole gleaning runs in a temporary work folder with the test gauge: the
// options name the analysis and the results file, RESULT.TXT gets the
// table, and anything that gives no figures ends with message 327.
#include "batchharvest7/HarvestRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using testsupport::textLines;

const std::string Fixture = std::string(TAVREL_TEST_DATA_DIR) + "/batch_results.txt";

// A test calls options() to write TAVREL7.OPT, then run(), and then reads what the harvest left in
// the work folder. Tests that expect a table look at errorText() first, so a refused run shows its
// message instead of a row of missing lines.
class HarvestRunTest : public testsupport::CalcRunFixture {
  protected:
    void options(const std::string& analysis, const std::string& from) {
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"Gleaning"});
        b.set(Item::GleanAnalysis, {analysis});
        b.set(Item::GleanStatisticsFrom, {from});
        write("TAVREL7.OPT", b.build());
    }
    void run() {
        // Several runs can share one folder, as in the loop over the failing cases. Without this
        // removal a message left by the run before would pass for one from this run.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        gauge().reset();
        runEntry([] { batchharvest::runHarvest(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // The whole line must be equal, so blanks, column widths and the rounding of figures all
    // count. Each call reads RESULT.TXT again.
    bool has(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }
};

TEST_F(HarvestRunTest, MantelRowIsWrittenUnderItsHeading) {
    options("Mant", Fixture);
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("Tavrel, 7.04                "));
    EXPECT_TRUE(has("Statistics gleaned from: " + Fixture));
    EXPECT_TRUE(has("Analysis: Mantel Test"));
    EXPECT_TRUE(has("       2 runs gleaned, one row a run."));
    EXPECT_TRUE(has("  Run  Batch command             r             p"));
    EXPECT_TRUE(has("    9  Groups             1.000000      0.025567"));
    EXPECT_TRUE(has("   13  Constrained        0.622328      0.030000"));
}

// The program writes the dialog's whole name; the library reads the item's
// four characters.
TEST_F(HarvestRunTest, TheDialogsFullNameIsReadByItsFirstFourCharacters) {
    options("Indicator Species Analysis", Fixture);
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("Analysis: Indicator Species Analysis"));
    // Each species takes two columns, IV and p, so the four species put eight figures into the one
    // row of run 8.
    EXPECT_TRUE(
        has("  Run  Batch command       ACRU IV        ACRU p       BEPA IV        BEPA p       CADE IV"
            "        CADE p       EVEN IV        EVEN p"));
    EXPECT_TRUE(
        has("    8  Groups                 95.2        0.0202          54.7        0.2222          68.9"
            "        0.0808          33.3        1.0000"));
}

TEST_F(HarvestRunTest, TwoPcaRunsGiveTwoRows) {
    options("PCA", Fixture);
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("       2 runs gleaned, one row a run."));
    int rows = 0;
    // rfind with position 0 matches only at the start of a line. The comparison adds 1 for a line
    // that starts with run 1 or run 11, and 0 for the others.
    for (const std::string& l : result())
        rows += l.rfind("    1  Ordinations ", 0) == 0 || l.rfind("   11  Groups ", 0) == 0;
    EXPECT_EQ(rows, 2);
}

TEST_F(HarvestRunTest, NothingToGleanIsMessage327) {
    write("empty.txt", "");
    write("foreign.csv", "a,b,c\r\n1,2,3\r\n");
    // The length is given because the text begins with a null byte; built from the pointer alone
    // the string would be empty.
    write("garbage.bin", std::string("\0\x01\x02Tavrel, \xff\xfe\r\n", 14));
    struct Case {
        const char* what;
        std::string analysis, from;
    };
    // Each case goes through the same options file and run. The last one names the good fixture,
    // so only the unknown analysis can bring the message there.
    const std::vector<Case> cases = {
        {"missing file", "PCA", workFile("absent.txt").string()},
        {"no file named", "PCA", ""},
        {"empty file", "PCA", workFile("empty.txt").string()},
        {"foreign file", "MRPP", workFile("foreign.csv").string()},
        {"damaged file", "NMS", workFile("garbage.bin").string()},
        {"analysis not in the file", "Indi", workFile("foreign.csv").string()},
        {"unknown analysis", "XYZ", Fixture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options(c.analysis, c.from);
        run();
        EXPECT_NE(errorText().find("File empty or not gleanable with selected options,"), std::string::npos)
            << errorText();
    }
}

TEST_F(HarvestRunTest, TheModuleExportsItsEntryOnly) {
    options("perM", Fixture);
    // RTLD_NOW resolves every function at loading, so an unresolved one fails here and not in the
    // middle of the run. RTLD_LOCAL keeps the module's symbols apart from those of the test
    // program.
    void* module =
        dlopen((std::string(TAVREL_PROGRAM_DIR) + "/batchharvest7.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    using Entry = void (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "BATCHHARVEST7"));
    ASSERT_NE(entry, nullptr);
    // This is the mangled name of batchharvest::runHarvest(). The lookup goes through the module's
    // handle, so the copy that the test program itself calls in run() is not found.
    EXPECT_EQ(dlsym(module, "_ZN12batchharvest10runHarvestEv"), nullptr);
    // The entry takes no arguments: it finds its work through the TAVREL7.OPT written above, just
    // as the direct call does.
    entry();
    dlclose(module);
    EXPECT_EQ(errorText(), "");
    // Three effects, each with F and p, make six columns. The small F of the interaction is
    // printed with an exponent in the same column width.
    EXPECT_TRUE(
        has("  Run  Batch command         Trt F         Trt p        Soil F        Soil p  Interaction F"
            "  Interaction p"));
    EXPECT_TRUE(
        has("   10  Groups               11.770      0.010000        2.5025      0.100000    0.84777E-02"
            "       1.000000"));
}

} // namespace
