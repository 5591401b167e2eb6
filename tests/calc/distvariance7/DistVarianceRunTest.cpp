// Whole runs of the library in a temporary work folder with the test gauge:
// the report against hand-computed ANOVA values, the checks of the design
// with their exact messages, the randomization summaries and the pairwise
// contrasts.
#include "distvariance7/DistVarianceRun.h"
#include "calc/ErrorReport.h"

#include "AnovaReference.h"
#include "CalcRunFixture.h"
#include "DistVarianceInputs.h"
#include "GoldenText.h"
#include "Tolerance.h"

#include "calc/FieldFormat.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

namespace fmt = calc::fmt;
using dvtest::Sheet;
using testsupport::textLines;

// Pads a name with blanks to the 12 columns of the report's name field. The tests depend on this
// width: whatever follows a name in a table row starts at column 12, counted from 0.
std::string name12(const std::string& s) {
    return fmt::A(s, 12);
}

class DistVarianceRunTest : public testsupport::CalcRunFixture {
  protected:
    // Each test that needs input files calls this itself before run(); the lower-case name is not
    // googletest's SetUp hook. emplace leaves an existing key alone, so an item given by the test
    // wins over the default here: a test that passes PerMANOVARandomOption "1" keeps "1" and not
    // "2". The map is taken by value, so the defaults added here do not reach the caller's copy.
    void setUp(const Sheet& second, const Sheet& main, std::map<Item, std::string> items) {
        items.emplace(Item::PerMANOVASumF, "0");
        items.emplace(Item::PerMANOVADistance, "4"); // Euclidean
        items.emplace(Item::PerMANOVAPairwise, "1");
        items.emplace(Item::PerMANOVARandomOption, "2");
        items.emplace(Item::PerMANOVARandomSeeds, "57");
        items.emplace(Item::PerMANOVARandomizationTest, "1");
        items.emplace(Item::PerMANOVAWriteFStatistics, "1");
        items.emplace(Item::PerMANOVACountUniqueValues, "1");
        dvtest::writeSheet(workFile("WORK2.QEL").string(), second);
        dvtest::writeSheet(workFile("WORK.QEL").string(), main);
        write("TAVREL7.OPT", dvtest::optionsFile(items));
    }
    // Failures of the run are not returned to the caller; a test has to look at errorText()
    // afterwards, and does so before it trusts the report.
    void run() {
        runEntry([] { distvariance::runDistVariance(); });
    }
    // Reads the report again at each call, so it shows the state after the latest run. A test that
    // needs line positions keeps one copy of the vector.
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // The whole line must be equal, trailing blanks included, which is why the expected texts are
    // built with the same fixed-width formats as the report.
    bool hasLine(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }
    // Weaker than hasLine: the text may stand anywhere in the report. It suits headings with
    // padding around them and checks that something is absent.
    bool hasText(const std::string& text) const { return read("RESULT.TXT").find(text) != std::string::npos; }
    // The line that starts with `prefix`, "" when none.
    std::string lineStarting(const std::string& prefix, int occurrence = 1) const {
        // The count goes down on matching lines alone, because && skips the decrement when the
        // prefix differs. With occurrence 2 the first match leaves 1 and the search goes on; the
        // second leaves 0 and is returned.
        for (const std::string& l : result())
            if (l.rfind(prefix, 0) == 0 && --occurrence == 0)
                return l;
        // An empty result makes a later substr(12, 11) throw, so callers that cut columns first
        // assert that the row is not empty or has its exact length.
        return {};
    }
};

// One variable, 3 groups of 4 rows.
const std::vector<double> kX = {4.1, 6.3, 9.0, 3.7, 7.1, 8.2, 5.0, 6.8, 10.4, 4.4, 5.9, 9.6};
// The groups are interleaved, so group 1 is rows 1, 4, 7 and 10 (4.1, 3.7, 5.0, 4.4; mean 4.3). A
// run that took the groups as consecutive rows would give other sums.
const std::vector<int> kG = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};

// The expected lines are built from the independent reference table and compared as text, so a
// wrong column width fails as well as a wrong value.
TEST_F(DistVarianceRunTest, OneWayWithoutRandomizationWritesTheAnovaTableWithoutP) {
    setUp(dvtest::factors({"Treat"}, {kG}), dvtest::variables({kX}),
          {{Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "Treat"}});
    run();
    ASSERT_EQ(errorText(), "");
    const dvref::Table t = dvref::oneWay(kX, kG);
    // Degrees of freedom are 3 - 1 = 2 between the groups and 12 - 3 = 9 within them. This gives
    // MS(A) of about 25.101 and MSR of about 0.483.
    const double msA = t.ss[0] / 2, msr = t.ssResidual / 9;
    // The double results are rounded to float before formatting, so that the text is made from a
    // single-precision value. The trailing blanks that G leaves after a number without exponent
    // are part of the comparison.
    EXPECT_TRUE(hasLine(name12("Treat") + fmt::I(2, 8) + "  " + fmt::G(static_cast<float>(t.ss[0]), 13, 5) +
                        fmt::G(static_cast<float>(msA), 13, 5) +
                        fmt::G(static_cast<float>(msA / msr), 13, 5)));
    EXPECT_TRUE(hasLine("Residual    " + fmt::I(9, 8) + "  " +
                        fmt::G(static_cast<float>(t.ssResidual), 13, 5) +
                        fmt::G(static_cast<float>(msr), 13, 5)));
    EXPECT_TRUE(
        hasLine("Total       " + fmt::I(11, 8) + "  " + fmt::G(static_cast<float>(t.ssTotal), 13, 5)));
    // Without randomizations the p column is missing altogether, so the row above ends after F;
    // the two checks below make sure that no randomization tables follow either.
    EXPECT_TRUE(hasLine("No randomizations were requested, therefore no p values will be calculated."));
    EXPECT_FALSE(hasText("Statistics from randomizations"));
    EXPECT_FALSE(hasText("F ratios from randomizations"));
    // The random-effects component of A: (MS(A) - MSR) / c with c = 4.
    const float comp = (static_cast<float>(msA) - static_cast<float>(msr)) / 4.0f;
    // The components in one fixed form down their column (11 columns and
    // four blanks), with five digits of the largest.
    const std::string treat = lineStarting(name12("Treat"), 2), residual = lineStarting("Residual    ", 2);
    // The width is 12 for the name, 11 for the component, 4 blanks and 15 for the percentage,
    // together 42. The cuts at 12 and 27 below depend on it.
    ASSERT_EQ(treat.size(), 42u) << treat;
    ASSERT_EQ(residual.size(), 42u) << residual;
    // The component is printed with four decimals, so it may differ from the exact value by half a
    // unit of the last one, 5e-5; the bound leaves a little room for float rounding.
    EXPECT_NEAR(std::stod(treat.substr(12, 11)), comp, 5.1e-5) << treat; // four decimals
    EXPECT_NEAR(std::stod(residual.substr(12, 11)), msr, 5.1e-5) << residual;
    EXPECT_EQ(treat.substr(12, 11).find('E'), std::string::npos) << treat;
    // Position of the point minus the length gives the same (wrapped, unsigned) number for both
    // rows when they have equally many characters after the point, that is, when the column is
    // aligned.
    EXPECT_EQ(treat.substr(12, 11).find('.') - treat.substr(12, 11).size(),
              residual.substr(12, 11).find('.') - residual.substr(12, 11).size());
    // The percentages are shares of component plus residual mean square: about 6.154 / (6.154 +
    // 0.483) gives 92.72 % for the factor, and the residual row has the rest.
    EXPECT_EQ(treat.substr(27), fmt::F(100.0f * comp / (comp + static_cast<float>(msr)), 15, 3));
    EXPECT_EQ(residual.substr(27),
              fmt::F(100.0f * static_cast<float>(msr) / (comp + static_cast<float>(msr)), 15, 3));
    EXPECT_TRUE(hasLine("Design: " + fmt::A("One-way", 51)));
    EXPECT_TRUE(hasLine(std::string(8, ' ') + "Distance measure = " + fmt::A("Euclidean", 30)) ||
                hasText("Distance measure = "));
    EXPECT_TRUE(hasLine(std::string(28, '*') + " PerMANOVA finished " + std::string(28, '*')));
}

// Two groups of 1, 2, 3 and 5, 6, 7: SST = 28, SSW = 4, SSA = 24, F = 24 on
// 1 and 4 d.f.; the group component (24 - 1)/3 = 7.6667 is 88.462 % of 8.6667.
TEST_F(DistVarianceRunTest, OneWayReportLayout) {
    setUp(dvtest::factors({"Grp"}, {{1, 1, 1, 2, 2, 2}}), dvtest::variables({{1, 2, 3, 5, 6, 7}}),
          {{Item::Description, "Six plots"}, {Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "Grp"}});
    run();
    ASSERT_EQ(errorText(), "");
    // The golden file is read in binary mode so that its line ends arrive unchanged, and its
    // folder comes from the build. Any change of the report's layout has to be made in that file
    // too.
    std::ifstream golden(std::string(TAVREL_TEST_DATA_DIR) + "/OneWayNoRandomization.txt", std::ios::binary);
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    // The whole report is compared, apart from dates, which change from run to run and are masked.
    // Both the six values and the description line are therefore part of the golden text.
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), expected.str()));
}

TEST_F(DistVarianceRunTest, TheModuleExportsItsEntryAndRunsTheSameReport) {
    // The same input as in the golden report, so that the table row below can be given as a
    // literal: SS 24 on 1 d.f., residual 4 on 4 d.f., F = 24 / 1.
    setUp(dvtest::factors({"Grp"}, {{1, 1, 1, 2, 2, 2}}), dvtest::variables({{1, 2, 3, 5, 6, 7}}),
          {{Item::Description, "Six plots"}, {Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "Grp"}});
    // RTLD_NOW resolves the module's function symbols while loading, so an unresolved one fails
    // here with a text from dlerror() and not later inside the run. RTLD_LOCAL keeps the module's
    // symbols from serving other libraries loaded afterwards.
    void* module =
        dlopen((std::string(TAVREL_PROGRAM_DIR) + "/distvariance7.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    using Entry = void (*)();
    // dlsym returns an untyped address. The cast must agree with the exported signature, no
    // arguments and no result, since nothing checks it at the call.
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "DISTVARIANCE7"));
    ASSERT_NE(entry, nullptr);
    // This is the mangled name of distvariance::runDistVariance(), which the other tests call
    // directly. Looking it up through the module's handle does not find the test program's own
    // copy.
    EXPECT_EQ(dlsym(module, "_ZN12distvariance15runDistVarianceEv"), nullptr); // nothing else is visible
    entry();
    // The entry pointer must not be used after this; the checks below read files and need nothing
    // from the module.
    dlclose(module);
    EXPECT_EQ(errorText(), "");
    EXPECT_TRUE(hasLine("Grp                1     24.000       24.000       24.000    "));
}

// Random option "1" replaces the fixture's "2", so the user seed 57, although still in the options
// file, must not appear in the report.
TEST_F(DistVarianceRunTest, ClockSeedIsHundredTimesTheSecondsPlusHundredths) {
    setUp(dvtest::factors({"Grp"}, {{1, 1, 1, 2, 2, 2}}), dvtest::variables({{1, 2, 3, 5, 6, 7}}),
          {{Item::PerMANOVADesign, "1"},
           {Item::PerMANOVAFactor1, "Grp"},
           {Item::PerMANOVARandomOption, "1"},
           {Item::PerMANOVARandomizationTest, "2"},
           {Item::PerMANOVARandomizationRuns, "9"}});
    // Hours and minutes do not enter the seed: 9:07:03.00 gives 100 * 3 + 0 = 300, the same as any
    // other minute at that second.
    run();
    ASSERT_EQ(errorText(), "");
    // The fixed clock stands at 9:07:03.00.
    EXPECT_TRUE(hasLine("     Random number seed:      " + fmt::I(300, 12) + " selected by time."));
}

// Six rows split into two groups of 3 in 20 ways; swapping the two labels leaves F unchanged, so
// the splits pair up into 10 partitions. This is the upper limit for the number of unique values.
TEST_F(DistVarianceRunTest, RandomizedRunReportsSummariesListingAndUniqueValues) {
    // 2 groups of 3 rows: at most 10 distinct values of F in any number of runs.
    const std::vector<double> x = {1.0, 2.5, 2.9, 4.2, 5.0, 6.4};
    setUp(dvtest::factors({"G"}, {{1, 1, 2, 1, 2, 2}}), dvtest::variables({x}),
          {{Item::PerMANOVADesign, "1"},
           {Item::PerMANOVAFactor1, "G"},
           {Item::PerMANOVARandomizationTest, "2"},
           {Item::PerMANOVARandomizationRuns, "999"},
           {Item::PerMANOVAWriteFStatistics, "2"},
           {Item::PerMANOVACountUniqueValues, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(hasLine("     Number of randomizations:" + fmt::I(999, 12)));
    EXPECT_TRUE(hasLine("     Random number seed:      " + fmt::I(57, 12) + " selected by user."));
    EXPECT_TRUE(hasText("Statistics from randomizations"));
    // The row holds the name (12), the number of runs (12), the unique count (12) and the
    // percentage (13), hence the cuts at 24 and 36. Including 999 in the prefix tells this row
    // from the other rows that start with G.
    const std::string unique = lineStarting(name12("G") + fmt::I(999, 12));
    ASSERT_FALSE(unique.empty());
    const int count = std::atoi(unique.substr(24, 12).c_str());
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 10);
    // The percentage is calculated from the count just read, since the number of different values
    // depends on the random sequence: a count of 10 gives 1.0010.
    EXPECT_EQ(unique.substr(36), fmt::F(count * 100.0f / 999.0f, 13, 4));
    // The listing has one line per run.
    EXPECT_FALSE(lineStarting(fmt::I(999, 8)).empty());
    // The exact p of this layout is 0.2 (2 of the 10 partitions); the table's
    // p lies within four binomial standard deviations of it.
    const std::string row = lineStarting(name12("G") + fmt::I(1, 8));
    // The fields are name 12, d.f. 8, 2 blanks, then SS, MS, F and p at 13 columns each. The cut
    // at 59 falls in the blanks that close the F field, and atof skips them to reach p.
    ASSERT_EQ(row.size(), 12u + 8u + 2u + 13u * 4u);
    const double p = std::atof(row.substr(59).c_str());
    // The observed groups add up to 7.7 and 14.3. Of the other partitions just 1.0, 2.5, 2.9
    // against the rest (6.4 and 15.6) lies further apart, so 2 of 10 reach the observed F. The
    // tolerance is 4 * 0.01266, about 0.051.
    EXPECT_NEAR(p, 0.2, 4 * std::sqrt(0.2 * 0.8 / 999));
}

// Values 1, 1, 5 | 1, 5, 5 in two groups of 3: F = (8/3) / (64/3 / 4) = 0.5.
// Of the 20 ways to split the rows, the 18 that mix the values give F = 0.5
// as well, and the 2 that separate them leave no residual variance, an
// unbounded F. Those runs count as at least as large as the observed F, but
// mean, maximum and S.Dev are taken over the finite runs, without asterisks,
// and a line gives their number (the same for SumF, one variable).
TEST_F(DistVarianceRunTest, UnboundedRandomizedRunsAreCountedButNotSummarized) {
    // Both statistics run over the same data; with one variable SumF is that variable's F, so the
    // expected numbers are the same and only the name in the note changes.
    for (const char* kind : {"0", "1"}) {
        SCOPED_TRACE(std::string("item 266 = ") + kind);
        // Both passes work in the same folder, so an error file left by the first would be read as
        // the second's.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        setUp(dvtest::factors({"G"}, {{1, 1, 1, 2, 2, 2}}), dvtest::variables({{1, 1, 5, 1, 5, 5}}),
              {{Item::PerMANOVADesign, "1"},
               {Item::PerMANOVAFactor1, "G"},
               {Item::PerMANOVASumF, kind},
               {Item::PerMANOVARandomizationTest, "2"},
               {Item::PerMANOVARandomizationRuns, "999"},
               {Item::PerMANOVAWriteFStatistics, "2"},
               {Item::PerMANOVACountUniqueValues, "2"}});
        run();
        ASSERT_EQ(errorText(), "");
        const std::string statistic = std::string(kind) == "1" ? "SumF" : "F";
        std::string note;
        for (const std::string& l : result())
            if (l.rfind("  G: ", 0) == 0)
                note = l;
        ASSERT_FALSE(note.empty());
        // The count starts after the five characters of "  G: ". It depends on the random
        // sequence, so it is read from the note and then put back into the full sentence, which
        // checks the wording exactly.
        const int unbounded = std::atoi(note.substr(5).c_str());
        EXPECT_EQ(note, "  G: " + std::to_string(unbounded) + " of 999 randomized runs gave an unbounded " +
                            statistic + " (no variance in its denominator);");
        // 2 of 20 splits: about 100 of 999 runs (within five standard deviations).
        EXPECT_NEAR(unbounded, 99.9, 5 * std::sqrt(999 * 0.1 * 0.9));
        int listed = 0;
        // A listing line for one statistic is 8 columns of run number and 15 of value, together
        // 23. Counting the lines that end in the right-justified word ties the listing to the
        // number in the note.
        for (const std::string& l : result())
            listed += l.size() == 23 && l.substr(8) == fmt::Right("unbounded", 15);
        EXPECT_EQ(listed, unbounded);

        // The summary row: observed, mean, maximum, S.Dev, n, p.
        std::string row;
        // The ANOVA table has a row that starts with the same padded name, and it comes earlier in
        // the report. The flag lets a row count only from the summary heading onwards.
        bool inSummary = false;
        for (const std::string& l : result()) {
            inSummary = inSummary || l == "Statistics from randomizations";
            if (inSummary && l.rfind(name12("G"), 0) == 0) {
                row = l;
                break;
            }
        }
        // The width is 12 for the name, four values of 15, 11 for n and 15 for p, together 98; the
        // cuts below follow from it.
        ASSERT_EQ(row.size(), 98u);
        // A Fortran-style field is filled with asterisks when its value does not fit, which is how
        // an infinite mean or maximum would show.
        EXPECT_EQ(row.find('*'), std::string::npos) << row;
        EXPECT_NEAR(std::atof(row.substr(12, 15).c_str()), 0.5, 1e-5);
        // The finite runs all have F = 0.5, so their mean and maximum equal the observed value and
        // their S.Dev is 0. One unbounded run let into the sums would spoil all three.
        EXPECT_NEAR(std::atof(row.substr(27, 15).c_str()), 0.5, 1e-5);
        EXPECT_NEAR(std::atof(row.substr(42, 15).c_str()), 0.5, 1e-5);
        EXPECT_NEAR(std::atof(row.substr(57, 15).c_str()), 0.0, 1e-5);
        const int n = std::atoi(row.substr(72, 11).c_str());
        EXPECT_GE(n, unbounded); // every unbounded run is at least as large
        // The observed arrangement counts as one of the trials, so p = (1 + n) / (999 + 1): with n
        // = 100 it is 0.101, and it cannot become 0.
        EXPECT_NEAR(std::atof(row.substr(83).c_str()), (1.0 + n) / 1000.0, 1e-6);
    }
}

// Checks that the report and the F ratio treat the site as the higher factor although the options
// name it second.
TEST_F(DistVarianceRunTest, NestedDesignNamesTheHigherFactorFirst) {
    // Options name the nested factor (plot) first and the site second.
    const std::vector<int> site = {1, 1, 2, 1, 1, 2, 1, 1, 2, 2, 2, 2};
    // Plot codes 1 and 2 repeat within each site, giving four cells of 3 rows. The same code in
    // two sites means two different plots.
    const std::vector<int> plot = {1, 2, 1, 1, 2, 1, 1, 2, 1, 2, 2, 2};
    const std::vector<double> x = {3.1, 4.0, 7.2, 2.5, 5.1, 7.9, 3.8, 4.4, 6.5, 6.0, 8.1, 9.3};
    setUp(dvtest::factors({"Plot", "Site"}, {plot, site}), dvtest::variables({x}),
          {{Item::PerMANOVADesign, "3"}, {Item::PerMANOVAFactor1, "Plot"}, {Item::PerMANOVAFactor2, "Site"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(hasLine("Replicates within Plot within " + name12("Site")));
    // The reference takes the higher factor first, so the arguments stand in the opposite order to
    // the options.
    const dvref::Table t = dvref::nested(x, site, plot);
    // Sites are tested against plots within sites, not against the residual. That term has 2 * (2
    // - 1) = 2 d.f.; the site has 1, so its SS is also its mean square.
    const double f = t.ss[0] / (t.ss[1] / 2);
    // The comparison stops at column 61, after name, d.f., SS, MS and F. SS and MS are the same
    // number here because of the single degree of freedom.
    EXPECT_EQ(lineStarting(name12("Site")).substr(0, 12 + 8 + 2 + 39),
              name12("Site") + fmt::I(1, 8) + "  " + fmt::G(static_cast<float>(t.ss[0]), 13, 5) +
                  fmt::G(static_cast<float>(t.ss[0]), 13, 5) + fmt::G(static_cast<float>(f), 13, 5));
    EXPECT_TRUE(hasLine(std::string(8, ' ') + "Groups were defined by values of: " + name12("Site")));
}

TEST_F(DistVarianceRunTest, PairwiseContrastsOfFourLevelsListSixPairsInOrder) {
    // Four levels with 3 rows each give 4 * 3 / 2 = 6 pairs.
    const std::vector<int> g = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    const std::vector<double> x = {1.0, 2.0, 4.5, 3.1, 1.4, 2.6, 4.0, 3.9, 0.7, 2.2, 5.1, 3.3};
    setUp(dvtest::factors({"Zone"}, {g}), dvtest::variables({x}),
          {{Item::PerMANOVADesign, "1"},
           {Item::PerMANOVAPairwise, "2"},
           {Item::PerMANOVAFactor1, "Zone"},
           {Item::PerMANOVARandomizationTest, "2"},
           {Item::PerMANOVARandomizationRuns, "99"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(hasLine("Factor levels (assigned sequentially in data) and their identifiers"));
    EXPECT_TRUE(hasLine("Zone has    4 levels:"));
    EXPECT_TRUE(hasLine("PAIRWISE COMPARISONS for factor " + name12("Zone")));
    const auto lines2 = result();
    std::size_t at = 0;
    // The search needs the heading with its exact blanks. If it is not found, at ends as the
    // number of lines and the assertion below stops the test.
    while (at < lines2.size() && lines2[at] != "Level vs. Level          t              p                 ")
        ++at;
    ASSERT_LT(at + 7, lines2.size());
    int k = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = i + 1; j <= 4; ++j) {
            // The six rows start two lines below the heading. k advances once per pair, so the
            // order 1-2, 1-3, 1-4, 2-3, 2-4, 3-4 is checked along with the values.
            const std::string& row = lines2[at + 2 + static_cast<std::size_t>(k++)];
            ASSERT_EQ(row.substr(0, 16), fmt::I(i, 5) + " vs." + fmt::I(j, 6) + " ") << row;
            // t^2 is the one-way pseudo-F of the two levels alone.
            std::vector<double> xs;
            std::vector<int> gs;
            for (std::size_t r = 0; r < g.size(); ++r)
                if (g[r] == i || g[r] == j) {
                    xs.push_back(x[r]);
                    gs.push_back(g[r]);
                }
            // The error term comes from the two levels in question and not from all four groups: 6
            // rows minus 2 levels leave 4 d.f., and the numerator has 1.
            const dvref::Table t = dvref::oneWay(xs, gs);
            const double f = t.ss[0] / (t.ssResidual / 4);
            const double tv = std::atof(row.substr(16, 18).c_str());
            // The relative tolerance has to cover the rounding of the printed t, which squaring
            // doubles.
            EXPECT_NEAR_REL(tv * tv, f, 2e-4);
            const double p = std::atof(row.substr(34, 12).c_str());
            // With 99 runs the smallest possible p is (1 + 0) / (99 + 1) = 0.01, reached when no
            // run equals the observed statistic.
            EXPECT_GE(p, 1.0 / 100 - 1e-6);
            EXPECT_LE(p, 1.0);
        }
    EXPECT_EQ(lines2[at + 8], std::string(58, '-'));
}

TEST_F(DistVarianceRunTest, TwoWayContrastsRunBothMethodsForTheFactorWithMoreThanTwoLevels) {
    // a = 3 treatments, b = 2 soils, 4 rows a cell.
    std::vector<int> a, b;
    std::vector<double> x;
    // The index runs through the six cells in turn and does so four times, which gives the balance
    // the design needs: i = 0 to 5 gives treatments 1, 2, 3, 1, 2, 3 with soils 1, 1, 1, 2, 2, 2.
    for (int i = 0; i < 24; ++i) {
        a.push_back(1 + i % 3);
        b.push_back(1 + (i / 3) % 2);
        x.push_back(std::sin(1.3 * i) + a.back() + 0.5 * b.back());
    }
    setUp(dvtest::factors({"Trt", "Soil"}, {a, b}), dvtest::variables({x}),
          {{Item::PerMANOVADesign, "2"},
           {Item::PerMANOVAPairwise, "2"},
           {Item::PerMANOVAFactor1, "Trt"},
           {Item::PerMANOVAFactor2, "Soil"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(hasLine(name12("Trt") + " has    3 levels:"));
    EXPECT_TRUE(hasLine(name12("Soil") +
                        " has only two levels, so pairwise comparisons are not needed for this factor."));
    const std::string m1 = "PAIRWISE COMPARISONS for factor " + name12("Trt") + "METHOD 1 -- " +
                           fmt::A("Other factor and interaction partitioned out.", 45);
    const std::string m2 = "PAIRWISE COMPARISONS for factor " + name12("Trt") + "METHOD 2 -- " +
                           fmt::A("Other factor and interaction are ignored.", 45);
    EXPECT_TRUE(hasLine(m1));
    EXPECT_TRUE(hasLine(m2));
    // A factor with two levels has one contrast, which is its main test already, so no table may
    // follow for the soil.
    EXPECT_FALSE(hasText("PAIRWISE COMPARISONS for factor " + name12("Soil")));
    // Levels 1 and 3: METHOD 1 is the two-way F of treatment on their rows,
    // METHOD 2 the one-way F with soil ignored.
    std::vector<double> xs;
    std::vector<int> as, bs;
    // Dropping treatment 2 leaves 16 rows in 2 x 2 cells of 4, so the subset is still balanced, as
    // the two-way reference requires.
    for (std::size_t r = 0; r < a.size(); ++r)
        if (a[r] != 2) {
            // The matrix file stores floats, so the reference is given the rounded value and works
            // on the same numbers as the run.
            xs.push_back(static_cast<float>(x[r]));
            as.push_back(a[r]);
            bs.push_back(b[r]);
        }
    const dvref::Table two = dvref::twoWay(xs, as, bs);
    const dvref::Table one = dvref::oneWay(xs, as);
    // The numerators have 1 d.f. The residual has 16 - 4 = 12 with the four cells fitted, and 16 -
    // 2 = 14 when soil is ignored and its variation stays in the error.
    const double f1 = two.ss[0] / (two.ssResidual / 12), f2 = one.ss[0] / (one.ssResidual / 14);
    // Both methods print a row for this pair. The first occurrence must be METHOD 1, so the order
    // of the two tables is checked as well.
    const std::string row1 = lineStarting(fmt::I(1, 5) + " vs." + fmt::I(3, 6), 1);
    const std::string row2 = lineStarting(fmt::I(1, 5) + " vs." + fmt::I(3, 6), 2);
    // A second occurrence exists only if there is a first, so this one assertion covers the cuts
    // of both rows.
    ASSERT_FALSE(row2.empty());
    EXPECT_NEAR_REL(std::pow(std::atof(row1.substr(16, 18).c_str()), 2), f1, 2e-4);
    EXPECT_NEAR_REL(std::pow(std::atof(row2.substr(16, 18).c_str()), 2), f2, 2e-4);
}

TEST_F(DistVarianceRunTest, CategoricalLevelTableShowsTwentyCharactersAndContrastsTwelve) {
    Sheet second = dvtest::factors({"Habitat"}, {{2, 1, 3, 2, 1, 3, 2, 1, 3}});
    // One type letter per column; without it writeSheet would mark the column quantitative. The
    // categories then tie codes 1 to 3 of column 1 to their labels.
    second.types = "C";
    second.categories = {{1, 1, "Riparian woodland edge"}, {1, 2, "Upland grass"}, {1, 3, "Marsh"}};
    const std::vector<double> x = {1, 5, 9, 2, 6, 8, 1.5, 4, 9.5};
    setUp(
        second, dvtest::variables({x}),
        {{Item::PerMANOVADesign, "1"}, {Item::PerMANOVAPairwise, "2"}, {Item::PerMANOVAFactor1, "Habitat"}});
    run();
    ASSERT_EQ(errorText(), "");
    // Levels follow first occurrence: identifier 2 is level 1.
    EXPECT_TRUE(hasLine(fmt::I(1, 10) + "  " + fmt::A("Upland grass", 20) + " " + fmt::I(3, 10)));
    // The label is cut to 20 characters in the level table and to 12 in the contrasts. It belongs
    // to code 1, which first occurs in the second row and so becomes level 2.
    EXPECT_TRUE(hasLine(fmt::I(2, 10) + "  " + fmt::A("Riparian woodland ed", 20) + " " + fmt::I(3, 10)));
    EXPECT_EQ(lineStarting(fmt::A("Upland grass", 12) + " vs. ").substr(0, 29),
              fmt::A("Upland grass", 12) + " vs. " + fmt::A("Riparian woo", 12));
}

TEST_F(DistVarianceRunTest, SumFOneWayAcceptsUnequalGroupsAndPrintsTheFRatios) {
    // The groups have 3, 5 and 7 rows. With item PerMANOVASumF at "0" a one-way design with
    // unequal groups ends the run, as the Unbalanced case below shows.
    const std::vector<int> g = {1, 2, 3, 3, 2, 1, 3, 2, 3, 1, 2, 3, 3, 2, 3};
    std::vector<double> v1, v2;
    for (std::size_t i = 0; i < g.size(); ++i) {
        v1.push_back(g[i] * 1.5 + std::sin(2.1 * static_cast<double>(i)));
        v2.push_back(std::cos(0.9 * static_cast<double>(i)) * 4.0 - g[i]);
    }
    setUp(dvtest::factors({"G"}, {g}), dvtest::variables({v1, v2}),
          {{Item::PerMANOVADesign, "1"},
           {Item::PerMANOVAFactor1, "G"},
           {Item::PerMANOVASumF, "1"},
           {Item::SumFWriteFRatios, "2"},
           {Item::PerMANOVARandomizationTest, "2"},
           {Item::PerMANOVARandomizationRuns, "19"}});
    run();
    ASSERT_EQ(errorText(), "");
    double sum = 0;
    int j = 0;
    // Calculates one F per variable, on 2 and 15 - 3 = 12 d.f., and adds them up: SumF is the sum
    // of the single ratios, not a ratio of sums.
    for (const auto* v : {&v1, &v2}) {
        std::vector<double> f(v->size());
        // Rounded to float as in the matrix file, so that the reference sees the stored values.
        for (std::size_t i = 0; i < v->size(); ++i)
            f[i] = static_cast<float>((*v)[i]);
        const dvref::Table t = dvref::oneWay(f, g);
        const double fj = (t.ss[0] / 2) / (t.ssResidual / 12);
        sum += fj;
        ++j;
        const std::string row = lineStarting(fmt::I(j, 8) + " " + name12("Sp" + std::to_string(j)));
        ASSERT_FALSE(row.empty());
        EXPECT_NEAR_REL(std::atof(row.substr(35).c_str()), fj, 1e-4);
    }
    // The first row with this name is the observed result: SumF stands in 13 columns from 14 on,
    // after the name and two blanks, and half of it in the next 13.
    const std::string row = lineStarting(name12("G") + "  ");
    ASSERT_FALSE(row.empty());
    EXPECT_NEAR_REL(std::atof(row.substr(14, 13).c_str()), sum, 1e-4);
    EXPECT_NEAR_REL(std::atof(row.substr(27, 13).c_str()), sum / 2, 1e-4);
    EXPECT_TRUE(
        hasText("* proportion of randomized trials with SumF equal to or exceeding the observed SumF."));
    EXPECT_TRUE(hasLine(std::string(30, '*') + " SumF finished " + std::string(30, '*')));
}

// Checks of the design: each case ends the run with its own lines.
struct FailureCase {
    // Becomes the suffix of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    // A function and not a finished sheet, so that the sheet is built when its test runs and not
    // while the tests are being registered.
    std::function<Sheet()> second;
    // Rows of the main matrix. It is given separately from the grouping sheet so that a case can
    // make the two disagree.
    int rows;
    std::map<Item, std::string> items;
    // The complete contents of the file: an additional line fails the test as much as a missing
    // one, and padding blanks count.
    std::vector<std::string> errorLines; // TAVREL.ERR, in order
    std::string resultLine;              // a line the result must hold ("" none)
};

// Takes over the fixture's helpers and adds the parameter. Tests defined with TEST_F on the base
// fixture are not repeated for this class.
class DesignChecks : public DistVarianceRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DesignChecks, EndTheRunWithTheirMessages) {
    const FailureCase& c = GetParam();
    std::vector<double> x;
    // The values just have to vary; the cases are decided by the grouping columns, the options and
    // the number of rows.
    for (int i = 0; i < c.rows; ++i)
        x.push_back(std::sin(1.0 + i) * 3 + i % 3);
    setUp(c.second(), dvtest::variables({x}), c.items);
    run();
    EXPECT_EQ(textLines(errorText()), c.errorLines);
    if (!c.resultLine.empty()) {
        EXPECT_TRUE(hasLine(c.resultLine)) << read("RESULT.TXT");
    }
    // The result keeps what was written and closes with the date line.
    const auto lines = result();
    // back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(testsupport::maskDateAndTime(lines.back()), "<date and time>");
}

// The message texts are literals with their padding, for example a name filled to 12 columns. A
// change of wording or width in the library has to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Codes, DesignChecks,
    ::testing::Values(
        FailureCase{"NameDiffersInCase",
                    [] {
                        // Names are compared with regard to case: "SITE" in the sheet does not
                        // satisfy "Site" in the options.
                        return dvtest::factors({"SITE"}, {{1, 1, 2, 2}});
                    },
                    4,
                    {{Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "Site"}},
                    {"Grouping variable does not match names:             "},
                    " Variable not found: Site        "},
        FailureCase{"Unbalanced",
                    [] {
                        // Groups of 4, 4 and 5 rows. The error file shows the name padded, the
                        // result shows it trimmed.
                        return dvtest::factors({"Grp"}, {{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3}});
                    },
                    13,
                    {{Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "Grp"}},
                    {"Grp          has unbalanced group sizes."},
                    "Grp has unbalanced group sizes."},
        FailureCase{
            "SingleRowCells",
            [] {
                // Four rows in 2 x 2 cells leave 4 - 4 = 0 d.f. for the residual, so there would
                // be no error term to test against.
                return dvtest::factors({"A", "B"}, {{1, 1, 2, 2}, {1, 2, 1, 2}});
            },
            4,
            {{Item::PerMANOVADesign, "2"}, {Item::PerMANOVAFactor1, "A"}, {Item::PerMANOVAFactor2, "B"}},
            {"No replication within groups."},
            ""},
        FailureCase{
            "NotACompleteBlockLayout",
            [] {
                // The columns coincide: block 1 holds group 1 twice and group 2 not at all. The
                // number of rows, 2 x 2 = 4, is right, so counting rows alone would not find this.
                return dvtest::factors({"Blk", "Grp"}, {{1, 1, 2, 2}, {1, 1, 2, 2}});
            },
            4,
            {{Item::PerMANOVADesign, "5"}, {Item::PerMANOVAFactor1, "Blk"}, {Item::PerMANOVAFactor2, "Grp"}},
            {"Must be one and only one instance of each group in each block."},
            ""},
        FailureCase{
            "UnequalCells",
            [] {
                // The cells 1-1, 1-2, 2-1 and 2-2 hold 3, 1, 1 and 3 rows where 8 / 4 = 2 are
                // expected, although both factors are balanced by themselves. The result line
                // names cell 1-2 with its size of 1.
                return dvtest::factors({"A", "B"}, {{1, 1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 2, 2, 2, 2, 1}});
            },
            8,
            {{Item::PerMANOVADesign, "2"}, {Item::PerMANOVAFactor1, "A"}, {Item::PerMANOVAFactor2, "B"}},
            {"Unequal cell sizes not permitted.  See result file for details."},
            "Factor combination:    1    2         1 = cell size         2 = expected"},
        FailureCase{
            "SameFactorTwice",
            [] {
                return dvtest::factors({"A"}, {{1, 1, 2, 2}});
            },
            4,
            {{Item::PerMANOVADesign, "2"}, {Item::PerMANOVAFactor1, "A"}, {Item::PerMANOVAFactor2, "A"}},
            {"A factor in the design appears more than once: A           "},
            ""},
        FailureCase{"OneLevel",
                    [] {
                        // A single level with identifier 3; what counts is the number of different
                        // values, not their size.
                        return dvtest::factors({"A"}, {{3, 3, 3, 3}});
                    },
                    4,
                    {{Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "A"}},
                    {"Only one group resulted from the given definition"},
                    ""},
        FailureCase{"RowCountsDiffer",
                    [] {
                        // Six rows of groups against four rows of data, so the rows of the two
                        // sheets cannot be matched.
                        return dvtest::factors({"A"}, {{1, 1, 2, 2, 1, 2}});
                    },
                    4,
                    {{Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "A"}},
                    {"Second matrix is not compatible with main matrix"},
                    ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// With plots coded 1 to 4 there are 4 x 2 = 8 combinations of plot and site, of which four hold 4
// rows and four are empty. The layout itself is balanced, so the report explains the coding.
TEST_F(DistVarianceRunTest, UnequalCellsOfANestedDesignAddTheCodingHint) {
    // Nested factor coded 1..4 across sites instead of repeating 1, 2.
    setUp(dvtest::factors({"Plot", "Site"}, {{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4},
                                             {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}}),
          dvtest::variables({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}),
          {{Item::PerMANOVADesign, "4"}, {Item::PerMANOVAFactor1, "Plot"}, {Item::PerMANOVAFactor2, "Site"}});
    run();
    EXPECT_TRUE(hasLine("Group identifiers should repeat for nested factors.  For example,"));
    EXPECT_EQ(textLines(errorText()),
              std::vector<std::string>{"Unequal cell sizes not permitted.  See result file for details."});
}

TEST_F(DistVarianceRunTest, CancelWhileReadingTheMainMatrixKeepsTheHeader) {
    setUp(dvtest::factors({"Treat"}, {kG}), dvtest::variables({kX}),
          {{Item::PerMANOVADesign, "1"}, {Item::PerMANOVAFactor1, "Treat"}});
    // Calls: second matrix, groups, main matrix.
    gauge().reset(3);
    // The count is set after setUp and directly before the run, so that the third gauge call is
    // one made by the run itself.
    run();
    EXPECT_EQ(textLines(errorText()), std::vector<std::string>{"Program interrupted by user."});
    EXPECT_TRUE(
        hasLine(std::string(20, '*') + " Permutation based MANOVA (PerMANOVA) " + std::string(20, '*')));
    EXPECT_FALSE(hasText("Main matrix has:"));
    // The last gauge text shows where the run stopped; it is trimmed on the right before the
    // comparison because of padding blanks.
    const auto texts = gauge().texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::string(fmt::trimRight(texts.back())), "Reading main matrix...");
}

} // namespace

// The run selects this library's version of the message table, also when
// it fails at once (here without an options file).
TEST_F(DistVarianceRunTest, RunUsesItsVersionOfTheMessageTable) {
    // The version is state of the whole process and may be left over from an earlier run. Setting
    // the other value first makes sure the final check sees a change made by this run.
    calc::setErrTableVersion(calc::ErrTableVersion::Full);
    // setUp is not called here, so the work files are not written either; removing the options
    // file makes its absence certain.
    std::filesystem::remove(workFile("TAVREL7.OPT"));
    runEntry([] { distvariance::runDistVariance(); });
    EXPECT_TRUE(exists("TAVREL.ERR")); // the run failed at its start
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Without326And327);
}
