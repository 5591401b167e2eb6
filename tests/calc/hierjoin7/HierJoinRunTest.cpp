// Whole runs of the clustering library in a temporary work folder with the
// test gauge, checked against an independent clustering, hand-worked
// dendrograms and the file layouts.
#include "hierjoin7/HierJoinRun.h"
#include "calc/ErrorReport.h"
#include "hierjoin7/ClosestPair.h"
#include "hierjoin7/FusionCycle.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "LinkageReference.h"
#include "QelBuilder.h"
#include "Tolerance.h"

#include "calc/MatrixReader.h"
#include "calc/ValueLabels.h"
#include "tavrel/DendrogramFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using tavrel::dendro::DendrogramKind;
using testsupport::TestMatrix;
using testsupport::textLines;

// Twelve plots by four species: every method's fusions are separated from
// the runner-up pair by at least 0.28 % (checked below), far more than single
// precision can move them.
const std::vector<std::vector<double>> TwelveByFour = {
    {49.3, 39.9, 17.5, 45.2}, {1.1, 88.4, 27.8, 64.8},  {12.5, 85.4, 65.5, 26.4}, {47.2, 97.8, 50.3, 88.7},
    {12.8, 58.0, 28.2, 12.2}, {1.6, 37.6, 29.9, 34.9},  {74.9, 54.5, 15.1, 12.4}, {82.8, 34.8, 0.2, 29.0},
    {79.0, 22.1, 80.0, 70.9}, {85.8, 47.9, 98.0, 27.9}, {55.4, 68.8, 57.9, 89.2}, {90.7, 69.8, 30.5, 1.0}};

// Names follow position: rows P1, P2 and so on, columns Sp1, Sp2 and so on, which is why a failing
// second column is reported as Sp2 further down. The column count comes from the first row, so the
// table must have at least one row and each row the same length. Rows are built from an iterator
// range because the matrix may hold another number type than double.
TestMatrix tableMatrix(const std::vector<std::vector<double>>& rows) {
    TestMatrix t;
    for (std::size_t i = 0; i < rows.size(); ++i)
        t.rowNames.push_back(std::string("P").append(std::to_string(i + 1)));
    for (std::size_t j = 0; j < rows[0].size(); ++j)
        t.colNames.push_back(std::string("Sp").append(std::to_string(j + 1)));
    for (const auto& r : rows)
        t.rows.emplace_back(r.begin(), r.end());
    return t;
}

// Rows as single-precision values, as the library holds them, back in double.
std::vector<std::vector<double>> asStored(const std::vector<std::vector<double>>& rows) {
    // The reference clustering and the library must start from the same numbers. A figure such as
    // 49.3 has no exact single-precision value, so each one goes through float and back, and what
    // remains between the two results is arithmetic rather than input rounding.
    std::vector<std::vector<double>> out = rows;
    for (auto& r : out)
        for (double& v : r)
            v = static_cast<double>(static_cast<float>(v));
    return out;
}

// Squared deviations from each column's mean, summed over the columns. For one column 0, 1, 3 the
// mean is 4/3 and the sum is (16 + 1 + 25)/9 = 4.67. This is what Ward's objective must reach once
// one group holds every row. The table needs at least one row.
double totalSumOfSquares(const std::vector<std::vector<double>>& rows) {
    double tss = 0;
    for (std::size_t v = 0; v < rows[0].size(); ++v) {
        double mean = 0;
        for (const auto& r : rows)
            mean += r[v];
        mean /= static_cast<double>(rows.size());
        for (const auto& r : rows)
            tss += (r[v] - mean) * (r[v] - mean);
    }
    return tss;
}

// The options shared by the runs in these tests, with the distance measure and the linkage method
// as the two that vary most. The values are strings because they go into the options file as text.
std::map<Item, std::string> items(int measure, int method, std::map<Item, std::string> extra = {}) {
    std::map<Item, std::string> m = {{Item::Description, "Cluster test"},
                                     {Item::ClustrDistance, std::to_string(measure)},
                                     {Item::ClustrMethod, std::to_string(method)},
                                     {Item::DendrogramWidth, "1"},
                                     {Item::DendrogramSpacing, "1"},
                                     {Item::ClustrInfo, "2"},
                                     {Item::DendrogramLog, "1"},
                                     {Item::PrintDistanceMatrix, "1"},
                                     {Item::AddGroup, "1"},
                                     {Item::GroupLevel, "2"},
                                     {Item::GroupName, "Clus"},
                                     {Item::LevelCheck, "1"},
                                     {Item::ClustrBetaValue, "-0.25"},
                                     {Item::ClusterTwoWay, "1"},
                                     {Item::CrudeDen, "1"},
                                     {Item::ColumnRel, "5"},
                                     {Item::MainDistanceMatrix, "1"},
                                     {Item::MainDistancesSquared, "1"}};
    // Assignment through the key lets an entry of extra replace the default; a plain insert would
    // keep the default and the test would silently run with the wrong option.
    for (const auto& [k, v] : extra)
        m[k] = v;
    return m;
}

// The fusion arithmetic of the library, cycle by cycle, against the
// reference in double precision: same pairs, fusion distances and objective
// within 1e-5.
TEST(LinkageMethodsTest, AllEightMethodsMatchTheIndependentClusteringOnTheTwelveByFourFixture) {
    const auto rows = asStored(TwelveByFour);
    // A full n by n table stored row by row, counted from 0, while the library numbers its items
    // from 1.
    const std::vector<double> D2 = testref::squaredEuclidean(rows);
    const std::int32_t n = 12;
    for (std::int32_t method = 1; method <= 8; ++method) {
        const auto ref = testref::cluster(D2, n, method, -0.25);
        // A new state for each method: fusing rewrites the distances and groups, so the next
        // method could not start from what the last one left.
        hierjoin::ClusterState s;
        s.n = n;
        s.allocateDistances();
        // Each pair is set once, with the smaller number first. Pair (2,3) is read from position 1
        // * 12 + 2 = 14 of the reference table.
        for (std::int32_t a = 1; a <= n; ++a)
            for (std::int32_t b = a + 1; b <= n; ++b)
                s.set(a, b,
                      static_cast<float>(
                          D2[static_cast<std::size_t>(a - 1) * n + static_cast<std::size_t>(b - 1)]));
        // One entry more than there are items, so that item 12 can be addressed by its own number.
        s.rowTotals.assign(n + 1, 0.0f);
        s.startGroups();
        hierjoin::ClosestPairCache pairs;
        // The cache is set from the state, so the distances and the starting groups have to be in
        // place before this call.
        pairs.reset(s);
        // The objective lives outside the cycle loop because it accumulates: each fusion adds to
        // the value the previous cycles left, and the reference holds the same running sum.
        float beta = -0.25f, objective = 0.0f;
        // Twelve items need eleven fusions. Cycles count from 1 here, the reference list from 0.
        for (std::int32_t t = 1; t < n; ++t) {
            const testref::RefFusion& r = ref[static_cast<std::size_t>(t - 1)];
            // Checked before the pair is compared: with two pairs nearly equally close, rounding
            // could pick either, and the failure should then point at the table and not at the
            // linkage arithmetic.
            ASSERT_GT(r.gap, 1e-3) << "fixture too close to a tie, method " << method;
            hierjoin::Fusion f;
            // The 4 is the Euclidean measure, as in items(4, method). A nonzero return stops the
            // test, since the cycles after a failed one would compare a state that no longer
            // follows the reference.
            ASSERT_EQ(hierjoin::fuseClosest(s, pairs, 4, method, beta, objective, f), 0);
            EXPECT_EQ(f.i, r.i) << "method " << method << " cycle " << t;
            EXPECT_EQ(f.j, r.j) << "method " << method << " cycle " << t;
            EXPECT_NEAR_REL(f.d, r.d, 1e-5) << "method " << method << " cycle " << t;
            EXPECT_NEAR_REL(objective, r.objective, 1e-5) << "method " << method << " cycle " << t;
        }
        if (method == 6) { // Ward with Euclidean distances: the last objective is the total sum of squares
            EXPECT_NEAR_REL(objective, totalSumOfSquares(rows), 1e-5);
        }
    }
}

// Fixture for whole runs through files. A test calls setUp to write the matrix and the options,
// then run, and then looks at the error text, the report and the dendrogram file. The readers open
// the files anew at each call, so they show the latest run and have to come after it.
class HierJoinRunTest : public testsupport::CalcRunFixture {
  protected:
    // Not the framework's SetUp: it is called by hand, because each test has its own matrix and
    // options. It may be called again within one test, as the loop over the eight methods does, to
    // replace both files.
    void setUp(const TestMatrix& m, const std::map<Item, std::string>& opts) {
        testsupport::writeMatrixFile(workFile("WORK.QEL").string(), m);
        write("TAVREL7.OPT", testsupport::optionsFileWith(opts));
    }
    void run() {
        runEntry([] { hierjoin::runHierJoin(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // The whole line has to match, blanks included, which is why expected lines below carry their
    // trailing padding, as in the linkage method line.
    bool resultHas(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }
    // Gives the first line that begins with the prefix, or an empty string if there is none; tests
    // use the empty answer to show that a line was not written. Searching backwards from position
    // 0 can match only at the start of the line.
    std::string resultLineStarting(const std::string& prefix) const {
        for (const std::string& l : result())
            if (l.rfind(prefix, 0) == 0)
                return l;
        return {};
    }
    // A last line made up of date and time alone shows that the report was closed properly, also
    // after an error. An empty report gives false before its last line is asked for.
    bool endsWithDateLine() const {
        const auto lines = result();
        return !lines.empty() && testsupport::maskDateAndTime(lines.back()) == "<date and time>";
    }
    // The kind picks both the file name and the layout the parser expects, so the two cannot
    // disagree.
    tavrel::dendro::DendrogramReadResult dendrogram(DendrogramKind kind = DendrogramKind::OneWay) const {
        return tavrel::dendro::parseDendrogram(
            read(kind == DendrogramKind::OneWay ? "DENDPREP.DEN" : "DENDPREP.TWD"), kind);
    }
};

// The same reference as above, now compared through the files. The objective has five digits
// there: for a mantissa of 0.10000 the rounding can reach 0.000005, or 5e-5 of the value, so the
// tolerance of 6e-5 leaves 1e-5 for the single-precision arithmetic.
TEST_F(HierJoinRunTest, EveryMethodsDendrogramFileHoldsTheReferenceFusions) {
    const auto rows = asStored(TwelveByFour);
    const std::vector<double> D2 = testref::squaredEuclidean(rows);
    for (int method = 1; method <= 8; ++method) {
        setUp(tableMatrix(TwelveByFour), items(4, method));
        run();
        ASSERT_EQ(errorText(), "") << "method " << method;
        const auto r = dendrogram();
        // Stops here if the file cannot be parsed, since the fusions read below would mean
        // nothing.
        ASSERT_TRUE(r.ok) << r.error << " line " << r.errorLine;
        const auto ref = testref::cluster(D2, 12, method, -0.25);
        ASSERT_EQ(r.file.rows.fusions.size(), ref.size());
        for (std::size_t t = 0; t < ref.size(); ++t) {
            // The parser gives items counted from 0, the reference from 1.
            EXPECT_EQ(r.file.rows.fusions[t].survivor + 1, ref[t].i)
                << "method " << method << " cycle " << t + 1;
            EXPECT_EQ(r.file.rows.fusions[t].absorbed + 1, ref[t].j)
                << "method " << method << " cycle " << t + 1;
            // Five significant digits in the file.
            EXPECT_NEAR_REL(r.file.rows.fusions[t].objective, ref[t].objective, 6e-5);
        }
        EXPECT_EQ(r.file.rows.order.size(), 12u);
        // A group goes by the number of its smallest member, so plot 1 survives to the last fusion
        // and its leaf stands first.
        EXPECT_EQ(r.file.rows.order.front(), 0);
        // The report names the beta value for the flexible method; the -0.25 of the options is
        // printed with three decimals.
        if (method == 7) {
            EXPECT_TRUE(resultHas("Flexible beta value selected is -0.250"));
        }
    }
}

// The total is checked in two places of the report that must agree: the line that states it, and
// the level of the last fusion cycle.
TEST_F(HierJoinRunTest, WardWithEuclideanDistancesEndsAtTheTotalSumOfSquares) {
    setUp(tableMatrix(TwelveByFour), items(4, 6));
    run();
    ASSERT_EQ(errorText(), "");
    const double tss = totalSumOfSquares(asStored(TwelveByFour)); // 38301.158 by hand from the table
    const std::string tssLine = resultLineStarting("Total sum of squares:  ");
    // Needed before the number is cut out: the label is 23 characters long, and taking the text
    // from position 23 of an empty string would throw.
    ASSERT_FALSE(tssLine.empty());
    EXPECT_NEAR_REL(std::stod(tssLine.substr(23)), tss, 1e-6);
    EXPECT_TRUE(resultHas("Linkage method:    WARD`S METHOD     "));
    EXPECT_TRUE(resultHas("Distance measure:  Euclidean (Pythagorean)       "));
    // First cycle: 11 groups left and nearly all information remaining;
    // last cycle: 1 group and 0 % (the objective has reached TSS).
    const std::regex cycle(
        R"(^ +(\d+) +(\d+) Combined group +(\d+) into group +(\d+) at level (.{14})(.{10}) % info remaining$)");
    std::vector<std::string> lines = result();
    std::smatch m;
    std::vector<std::vector<std::string>> cycles;
    // Other report lines do not match the pattern and are passed over. The parts are copied into
    // strings because the next match overwrites m. In each entry, field 1 is the number of groups
    // left, field 2 the group absorbed, field 3 the group it joins, field 4 the level and field 5
    // the percentage.
    for (const std::string& l : lines)
        if (std::regex_match(l, m, cycle))
            cycles.push_back({m[1], m[2], m[3], m[4], m[5], m[6]});
    // Eleven cycles for twelve plots; the first and last entries are read only once the list is
    // known to be filled.
    ASSERT_EQ(cycles.size(), 11u);
    EXPECT_EQ(cycles.front()[1], "11");
    // Plots 7 and 12 are the closest pair: their squared distance is 249.64 + 234.09 + 237.16 +
    // 129.96 = 850.85, against 948.07 between plots 7 and 8.
    EXPECT_EQ(cycles.front()[2], "12");
    EXPECT_EQ(cycles.front()[3], "7");
    EXPECT_EQ(cycles.back()[1], "1");
    // With four digits a total of 38301.158 is written in steps of 10, as 38300, so the level may
    // be off by half a step, which is 5.
    EXPECT_NEAR(std::stod(cycles.back()[4]), tss, 0.5 * 10); // G14.4: four significant digits
    EXPECT_EQ(cycles.back()[5], "    0.0000");
}

TEST_F(HierJoinRunTest, PercentChainingIsWrittenFromFiveItemsOn) {
    // Gaps 1, 2, 3, 4 along a line: nearest neighbour adds one item at a
    // time to one growing group, a fully chained dendrogram.
    TestMatrix five;
    five.rowNames = {"A", "B", "C", "D", "E"};
    five.colNames = {"x"};
    five.rows = {{0}, {1}, {3}, {6}, {10}};
    setUp(five, items(4, 1));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Percent chaining = 100.00"));

    // The same line of points without its last one. The second run uses the same work folder, so
    // the missing line also shows that the report of the first run is not carried over.
    TestMatrix four = five;
    four.rowNames.pop_back();
    four.rows.pop_back();
    setUp(four, items(4, 1));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(resultLineStarting("Percent chaining"), "");
}

// Three items at 0, 1 and 3 with nearest neighbour: squared distances 1, 9
// and 4; (1,2) fuse at 1 (objective 0.5), the new group is 2 from C (squared
// 4), so (1,3) fuse with objective 0.5 + 2 = 2.5.
TEST_F(HierJoinRunTest, ThreeItemDendrogramFileHasElevenLinesAndReadsBack) {
    TestMatrix three;
    three.rowNames = {"A", "B", "C"};
    three.colNames = {"x"};
    three.rows = {{0}, {1}, {3}};
    setUp(three, items(4, 1));
    run();
    ASSERT_EQ(errorText(), "");
    // The title is padded to 80 characters (12 + 68) and the names to 12. The lines add up as two
    // of heading, one count, three names, two fusions and three for the leaf order, the last of
    // them negative. Item numbers in the file count from 1, but the parser returns them from 0.
    const std::string expected = "Dendprep\r\nCluster test" + std::string(68, ' ') +
                                 "\r\n           3\r\nA           \r\nB           \r\nC           \r\n"
                                 "           1           2 0.50000E+00\r\n"
                                 "           1           3 0.25000E+01\r\n"
                                 "           2\r\n           3\r\n          -3\r\n";
    EXPECT_EQ(read("DENDPREP.DEN"), expected);
    const auto r = dendrogram();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.rows.order, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(r.file.rows.fusions[0].survivor, 0);
    EXPECT_EQ(r.file.rows.fusions[0].absorbed, 1);
    EXPECT_TRUE(endsWithDateLine());
}

TEST_F(HierJoinRunTest, TheModuleExportsHIERJOIN7AndRunsAsTheProgramCallsIt) {
    TestMatrix three;
    three.rowNames = {"A", "B", "C"};
    three.colNames = {"x"};
    three.rows = {{0}, {1}, {3}};
    setUp(three, items(4, 1));
    // RTLD_NOW resolves the module's symbols at once, so an unresolved function fails here with a
    // message and not in the middle of the run.
    void* module = dlopen(HIERJOIN7_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    using Entry = void (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "HIERJOIN7"));
    ASSERT_NE(entry, nullptr);
    // This is the mangled name of hierjoin::runHierJoin(). The lookup has to come back empty,
    // which holds only while the module hides its C++ functions.
    EXPECT_EQ(dlsym(module, "_ZN8hierjoin11runHierJoinEv"), nullptr); // nothing else is exported
    entry();
    // Closed after the call, because the entry pointer is not valid once the module is unloaded.
    // The checks below need just the files it wrote.
    dlclose(module);
    EXPECT_EQ(errorText(), "");
    EXPECT_NE(read("DENDPREP.DEN").find("           1           3 0.25000E+01\r\n"), std::string::npos);
}

// The whole report of the three-item run with the long cycle report, the
// distance listing and the narrow text dendrogram, laid out by hand.
TEST_F(HierJoinRunTest, ThreeItemReportMatchesTheHandWrittenLayout) {
    TestMatrix three;
    three.rowNames = {"A", "B", "C"};
    three.colNames = {"x"};
    three.rows = {{0}, {1}, {3}};
    setUp(three, items(4, 1,
                       {{Item::Description, "Three on a line"},
                        {Item::ClustrInfo, "3"},
                        {Item::PrintDistanceMatrix, "2"},
                        {Item::CrudeDen, "2"},
                        {Item::Project, "/data/proj.tvp"},
                        {Item::Main312, "/data/three.qel"}}));
    run();
    ASSERT_EQ(errorText(), "");
    const std::string golden =
        testsupport::readFileBytes(std::string(TAVREL_TEST_DATA_DIR) + "/three_items_result.txt");
    // An empty expected text is reported on its own, so that it is not mistaken for a difference
    // in the report.
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), golden));
}

TEST_F(HierJoinRunTest, TextDendrogramOfThreeItemsIsDrawnAsWorkedByHand) {
    TestMatrix three;
    three.rowNames = {"A", "B", "C"};
    three.colNames = {"x"};
    three.rows = {{0}, {1}, {3}};
    setUp(three, items(4, 1, {{Item::CrudeDen, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    // Objective 0.5 and 2.5: the first fusion at position 1, the second at
    // 64; ticks every quarter of the range 2.
    const std::string ruler =
        std::string(14, ' ') + "|" + "-------+-------+-------+-------+-------+-------+-------+-------+";
    EXPECT_TRUE(resultHas(std::string(25, ' ') + "Distance (Objective Function)"));
    EXPECT_TRUE(
        resultHas("             0.500           1.000           1.500           2.000           2.500"));
    // The share of the range still ahead at each tick: at 1.0 it is (2.5 - 1.0) / 2 = 75 %.
    EXPECT_TRUE(
        resultHas("           100.000          75.000          50.000          25.000           0.000"));
    EXPECT_TRUE(resultHas(ruler));
    EXPECT_TRUE(resultHas("A             |" + std::string(62, '-') + "|"));
    // B carries no stem of its own group, only the two bars: the last fusion's bar passes this
    // line on its way from A down to C.
    EXPECT_TRUE(resultHas("B             |" + std::string(62, ' ') + "|"));
    // C joins nothing before the last fusion, so its line runs unbroken through positions 1 to 63.
    EXPECT_TRUE(resultHas("C             " + std::string(63, '-') + "|"));
    // The work folder must hold no PICT.TMP once the run has ended.
    EXPECT_FALSE(exists("PICT.TMP"));
}

TEST_F(HierJoinRunTest, WideDoubleSpacedDendrogramPrintsTheRightHalfAfterTheLeft) {
    TestMatrix three;
    three.rowNames = {"A", "B", "C"};
    three.colNames = {"x"};
    three.rows = {{0}, {1}, {3}};
    setUp(three,
          items(4, 1, {{Item::CrudeDen, "2"}, {Item::DendrogramWidth, "2"}, {Item::DendrogramSpacing, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = result();
    // Leaves on lines 1, 3, 5; the first fusion (position 1) joins lines 1
    // to 3, the last (position 128, right half) lines 2 to 5.
    std::size_t first = 0;
    // The first line with A's name is the first line of the drawing. Zero then means that no such
    // line was found, as the report opens with other text.
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind("A   ", 0) == 0) {
            first = k;
            break;
        }
    ASSERT_GT(first, 0u);
    // With double spacing the stem of the first group no longer falls on A's line, so only the bar
    // at position 1 is left here, followed by blanks up to position 64.
    EXPECT_EQ(lines[first], "A             |" + std::string(63, ' '));
    EXPECT_EQ(lines[first + 1], std::string(14, ' ') + "|" + std::string(63, '-'));
    EXPECT_EQ(lines[first + 1].substr(0, 15), std::string(14, ' ') + "|");
    EXPECT_EQ(lines[first + 2].substr(0, 14), "B             ");
    EXPECT_EQ(lines[first + 4].substr(0, 14), "C             ");
    // Right half: the ruler from position 64 in column 9, the last fusion in
    // column 73 on the lines from group (A,B) at line 2 down to C at line 5.
    std::size_t right = 0;
    // The search starts below the five lines of the left half.
    for (std::size_t k = first + 5; k < lines.size(); ++k)
        if (lines[k] == std::string(8, ' ') + "+" + std::string(15, '-') + "+" + std::string(15, '-') + "+" +
                            std::string(15, '-') + "+" + std::string(15, '-') + "+") {
            right = k; // the last of the ruler lines comes right before the drawing
        }
    ASSERT_GT(right, 0u);
    // The checks reach five lines past the ruler, so the report must hold at least that many.
    ASSERT_GE(lines.size(), right + 6);
    // Nothing of A's line is left in this half: its own branch ended at position 1, and the last
    // bar begins one line lower. The width is 9 blanks plus positions 65 to 128.
    EXPECT_EQ(lines[right + 1], std::string(73, ' '));
    // The stem of group (A,B) continues through positions 65 to 127 and meets the bar at position
    // 128, which is column 9 + 64 = 73.
    EXPECT_EQ(lines[right + 2], std::string(9, ' ') + std::string(63, '-') + "|");
    // B's line shows just the bar passing down to C.
    EXPECT_EQ(lines[right + 3], std::string(72, ' ') + "|");
    EXPECT_EQ(lines[right + 5], std::string(9, ' ') + std::string(63, '-') + "|");
    EXPECT_FALSE(exists("PICT.TMP"));
}

TEST_F(HierJoinRunTest, ScaleStartsFromTheFusionValuesEvenWhenTheyAreHuge) {
    // Objective values 5e11 and 2.5e12, above any fixed starting minimum:
    // the first fusion must still stand at position 1.
    TestMatrix three;
    three.rowNames = {"A", "B", "C"};
    three.colNames = {"x"};
    // The points 0, 1 and 3 multiplied by a million, which multiplies the objectives by 1e12. The
    // drawing depends on where a value lies within its range, so A's line must look as it does for
    // the small numbers.
    three.rows = {{0}, {1e6f}, {3e6f}};
    setUp(three, items(4, 1, {{Item::CrudeDen, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("A             |" + std::string(62, '-') + "|"));
}

TEST_F(HierJoinRunTest, ZeroRangeAndRefusedLogScaleDrawWithoutDividingByZero) {
    // Two identical items: one fusion at objective 0; log scale refused.
    TestMatrix two;
    two.rowNames = {"A", "B"};
    two.colNames = {"x", "y"};
    two.rows = {{2, 3}, {2, 3}};
    setUp(two, items(4, 4, {{Item::CrudeDen, "2"}, {Item::DendrogramLog, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Cannot log transform distance less than or equal to zero."));
    EXPECT_TRUE(resultHas("Dendrogram scaled normally."));
    // Lowest and highest fusion value are both 0, so there is no range to divide by. The single
    // fusion is drawn at position 64, the right edge.
    EXPECT_TRUE(resultHas("A             " + std::string(63, '-') + "|"));
    EXPECT_NE(read("DENDPREP.DEN").find("           1           2 0.00000E+00\r\n"), std::string::npos);
}

TEST_F(HierJoinRunTest, TwoWayFileHoldsRowsThenColumnsParts) {
    std::vector<std::vector<double>> rows;
    // The formulas give four different columns whose values are at least 1, so no column is empty
    // and each has a maximum above 0 to divide by.
    for (int i = 0; i < 10; ++i)
        rows.push_back({1.0 + i, 2.0 + (i * 7) % 5, 3.0 + (i * i) % 7, 10.0 - i});
    setUp(tableMatrix(rows), items(4, 4, {{Item::ClusterTwoWay, "2"}, {Item::ColumnRel, "1"}}));
    run();
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> lines = textLines(read("DENDPREP.TWD"));
    // Three heading lines, then count, names, fusions and order for the ten rows (30 lines), the
    // word Columns, and the same four parts for the four columns (12 lines): 46 in all.
    ASSERT_EQ(lines.size(), 3u + (1 + 10 + 9 + 10) + 1 + (1 + 4 + 3 + 4));
    EXPECT_EQ(lines[0], "Dendtwowayprep");
    EXPECT_EQ(lines[3 + 30], "Columns");
    const auto r = dendrogram(DendrogramKind::TwoWay);
    ASSERT_TRUE(r.ok) << r.error << " line " << r.errorLine;
    EXPECT_EQ(r.file.columns.names, (std::vector<std::string>{"Sp1", "Sp2", "Sp3", "Sp4"}));
    EXPECT_TRUE(r.file.outlines.empty());
    EXPECT_TRUE(
        resultHas(std::string(19, '*') + " Part 2.  Cluster Analysis of Columns " + std::string(19, '*')));
    EXPECT_TRUE(resultHas("Relativizing matrix by column maximum."));
    EXPECT_TRUE(
        resultHas(std::string(19, '*') + " Two-way clustering analysis completed " + std::string(19, '*')));
    // A two-way run writes its own file in place of the one-way file.
    EXPECT_FALSE(exists("DENDPREP.DEN"));
}

// One failing run. The preparation is kept as a function, so that it writes its files after the
// previous case has been cleared away; the error text has to match to the last line end.
struct ErrorCase {
    const char* what;
    std::function<void()> prepare;
    std::string errorText;
};

TEST_F(HierJoinRunTest, FailuresWriteTheErrorFileAndEndTheResultWithTheDateLine) {
    TestMatrix square;
    square.rowNames = {"A", "B", "C"};
    square.colNames = {"A", "B", "C"};
    square.rows = {{0, 1, 2}, {1, 0, 3}, {2, 3, 0}};
    TestMatrix asymmetric = square;
    // Row 1 now says 5 where row 2 says 1 for the same pair, so the two halves of the matrix
    // disagree.
    asymmetric.rows[0] = {0, 5, 9};
    TestMatrix notSquare = square;
    // The last column is taken out of the names and of each row alike, which leaves a consistent
    // table of three rows and two columns.
    notSquare.colNames.pop_back();
    for (auto& r : notSquare.rows)
        r.pop_back();
    TestMatrix zeroColumn = tableMatrix({{1, 0, 2}, {3, 0, 1}, {2, 0, 5}});

    // The functions refer to the matrices above by reference, which holds because they are called
    // within this test.
    const ErrorCase cases[] = {
        {"no main matrix", [this] { write("TAVREL7.OPT", testsupport::optionsFileWith(items(4, 6))); },
         "Error reading main matrix.\r\nCould not find or open input file.\r\n"},
        {"given matrix not square",
         [&] {
             setUp(notSquare, items(4, 6, {{Item::MainDistanceMatrix, "2"}}));
         },
         "Main matrix must be square, rows=cols, to be a distance matrix.\r\n"},
        {"given matrix not symmetrical",
         [&] {
             setUp(asymmetric, items(4, 6, {{Item::MainDistanceMatrix, "2"}}));
         },
         "Main matrix must be symmetrical to be a distance matrix.\r\n"},
        {"centroid with Jaccard on a given matrix",
         [&] {
             // The matrix itself is a valid distance matrix here; it is the combination that is
             // refused, since this method needs the data to work out its centroids.
             setUp(square, items(3, 5, {{Item::MainDistanceMatrix, "2"}}));
         },
         "Options from Tavrel options file not recognized\r\n"},
        {"column of zeros relativized by maximum",
         [&] {
             setUp(zeroColumn, items(4, 4, {{Item::ClusterTwoWay, "2"}, {Item::ColumnRel, "1"}}));
         },
         "Cannot relativize by max=0\r\nColumn number       2\r\n"},
        {"column of zeros not relativized",
         [&] {
             // The same empty column, but with no relativizing to stop at it first, so the run has
             // to refuse it by another route and with another message.
             setUp(zeroColumn, items(4, 4, {{Item::ClusterTwoWay, "2"}, {Item::ColumnRel, "5"}}));
         },
         "Delete empty columns from matrix, then rerun\r\nColumn number       2   Name: Sp2\r\n"},
        {"second matrix with other rows",
         [&] {
             setUp(square, items(4, 6, {{Item::AddGroup, "2"}}));
             // Two rows against the three of the main matrix.
             testsupport::writeMatrixFile(workFile("WORK2.QEL").string(), tableMatrix({{1}, {2}}));
         },
         "Second matrix is not compatible with main matrix\r\n"},
    };
    for (const ErrorCase& c : cases) {
        // Files of the case before must not leak into this one: the first case needs the main
        // matrix to be absent, and an old error file could pass for a new one. Removing a file
        // that does not exist is not an error.
        std::filesystem::remove(workFile("WORK.QEL"));
        std::filesystem::remove(workFile("WORK2.QEL"));
        std::filesystem::remove(workFile("TAVREL.ERR"));
        c.prepare();
        run();
        EXPECT_EQ(errorText(), c.errorText) << c.what;
        EXPECT_TRUE(endsWithDateLine()) << c.what;
    }
    // The centroid refusal explains itself in the result file.
    std::filesystem::remove(workFile("TAVREL.ERR"));
    setUp(square, items(3, 5, {{Item::MainDistanceMatrix, "2"}}));
    run();
    EXPECT_TRUE(resultHas("we cannot cluster from the distance matrix alone."));
}

TEST_F(HierJoinRunTest, CancelAtTheThirdGaugeCallIsError50AndLeavesAPartialDendrogram) {
    setUp(tableMatrix(TwelveByFour), items(4, 6));
    // Set after the input is written and before the run, so that the count covers the run's own
    // gauge calls.
    gauge().reset(3);
    run();
    EXPECT_EQ(errorText(), "Program interrupted by user.\r\n");
    EXPECT_TRUE(endsWithDateLine());
    const auto r = dendrogram();
    EXPECT_FALSE(r.ok); // header and names only: the reader refuses it
    // Two heading lines, the count and the twelve names. No fusion line has been written, which is
    // what makes the file incomplete.
    EXPECT_EQ(textLines(read("DENDPREP.DEN")).size(), 2u + 1u + 12u);
}

// Seven items on a line at 0, 1, 10, 12, 30, 33 and 70, nearest neighbour:
// (1,2), (3,4), (5,6) leave 4 groups {1,2} {3,4} {5,6} {7}; then (1,3)
// leaves 3 and (1,5) leaves 2.
TestMatrix sevenOnALine() {
    TestMatrix t;
    t.rowNames = {"A", "B", "C", "D", "E", "F", "G"};
    t.colNames = {"x"};
    t.rows = {{0}, {1}, {10}, {12}, {30}, {33}, {70}};
    t.rowEntity = "Quadrat";
    return t;
}

TEST_F(HierJoinRunTest, GroupVariablesForFourThreeAndTwoGroupsGoToANewSecondMatrix) {
    setUp(sevenOnALine(), items(4, 1,
                                {{Item::AddGroup, "2"},
                                 {Item::GroupLevel, "4"},
                                 {Item::GroupName, "Clus"},
                                 {Item::LevelCheck, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    // Starting at 4 groups and going down to 2 gives three variables.
    EXPECT_TRUE(resultHas(" adding 3  variables"));
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP2.QEL", 2, 1, 0, 1, 1, m), 0);
    ASSERT_EQ(m.nent, 7);
    ASSERT_EQ(m.natt, 3);
    EXPECT_EQ(m.types, "CCC");
    // With several variables the number of groups is added to the chosen name, and the result is
    // padded to 12 characters.
    EXPECT_EQ(m.colNames, (std::vector<std::string>{"Clus4       ", "Clus3       ", "Clus2       "}));
    EXPECT_EQ(m.rowEntity, "Quadrat     ");
    EXPECT_EQ(m.colEntity, "Groups      ");
    EXPECT_EQ(m.rowNames[6], "G           ");
    // One list per variable, for 4, 3 and 2 groups. Codes run from 1 in the order of the groups'
    // smallest members, without gaps, so {5,6} is code 3 among four groups and code 2 among three.
    const std::vector<std::vector<float>> codes = {
        {1, 1, 2, 2, 3, 3, 4}, {1, 1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 1, 1, 2}};
    for (std::int32_t c = 0; c < 3; ++c)
        for (std::int32_t r = 0; r < 7; ++r)
            EXPECT_EQ(m.at(r, c), codes[c][r]) << "column " << c + 1 << " row " << r + 1;
    // Labels: the group numbers (smallest member) by code.
    std::string label;
    // Code 3 of the first variable is the group {5,6}, whose number is 5. Labels are 20 characters
    // wide.
    calc::GETVALUELABEL(1, 3, label, 1);
    EXPECT_EQ(label, "5" + std::string(19, ' '));
    calc::GETVALUELABEL(1, 4, label, 1);
    EXPECT_EQ(label, "7" + std::string(19, ' '));
    calc::GETVALUELABEL(3, 2, label, 1);
    EXPECT_EQ(label, "7" + std::string(19, ' '));
}

TEST_F(HierJoinRunTest, GroupVariableFollowsAnExistingSecondMatrixAndItsLabels) {
    setUp(sevenOnALine(), items(4, 1,
                                {{Item::AddGroup, "2"},
                                 {Item::GroupLevel, "3"},
                                 {Item::GroupName, "Grp"},
                                 {Item::LevelCheck, "1"}}));
    // Second matrix: SOIL (categorical, two labelled categories) and pH.
    testsupport::QelBuilder b;
    // In this file row 2 holds the column types, row 3 the column names, and the data begin at row
    // 4 with the row name in column 0.
    b.header(7, 2, "Quadrat", "Env").label(1, 2, "C").label(2, 2, "Q").label(1, 3, "SOIL").label(2, 3, "pH");
    for (int r = 0; r < 7; ++r)
        b.label(0, 4 + r, std::string("R").append(std::to_string(r + 1)))
            .number(1, 4 + r, 1 + r % 2)
            .number(2, 4 + r, 5.5 + r);
    b.category(1, 1, "Sandy").category(1, 2, "Loamy").eof();
    write("WORK2.QEL", b.bytes);
    run();
    ASSERT_EQ(errorText(), "");
    // A single variable is added without the line that counts them.
    EXPECT_EQ(resultLineStarting(" adding"), "");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP2.QEL", 2, 1, 0, 1, 1, m), 0);
    ASSERT_EQ(m.natt, 3);
    EXPECT_EQ(m.types, "CQC");
    // With one variable the name is used as given, without a number of groups.
    EXPECT_EQ(m.colNames[2], "Grp         ");
    EXPECT_EQ(m.rowNames[0], "R1          "); // the second matrix's row names
    EXPECT_EQ(m.colEntity, "Env         ");
    // Row 4 of pH, 5.5 + 3: the old columns keep their place and values ahead of the new one.
    EXPECT_EQ(m.at(3, 1), 8.5f);
    // At three groups items 1 to 4 are code 1, items 5 and 6 code 2, and item 7 code 3.
    for (std::int32_t r = 0; r < 7; ++r)
        EXPECT_EQ(m.at(r, 2), r < 4 ? 1.0f : r < 6 ? 2.0f : 3.0f);
    std::string label;
    calc::GETVALUELABEL(1, 2, label, 1);
    EXPECT_EQ(label, "Loamy" + std::string(15, ' '));
    calc::GETVALUELABEL(3, 2, label, 1);
    EXPECT_EQ(label, "5" + std::string(19, ' '));
    // In the second matrix's own label file the new labels follow the old.
    const std::string labels = read("VALUELABEL2.BPM");
    // Two old labels and three new ones, 28 bytes each, with the text starting at byte 8 of a
    // record. The third record is therefore the first group's label, which is 1.
    ASSERT_EQ(labels.size(), 5u * 28u);
    EXPECT_EQ(labels.substr(8, 5), "Sandy");
    EXPECT_EQ(labels.substr(2 * 28 + 8, 1), "1");
}

// The columns the clustering does not compute go back exactly as the
// second matrix held them (meau's Bdo5, pH and Ammo figures), never through
// a single (2.3 would come back as 2.299999952316284).
TEST_F(HierJoinRunTest, GroupVariableKeepsTheSecondMatrixFiguresExactly) {
    setUp(sevenOnALine(),
          items(4, 1, {{Item::AddGroup, "2"}, {Item::GroupLevel, "3"}, {Item::GroupName, "Grp"}}));
    // Figures such as 123456789.123 and 1.23456789012 have more digits than a single can keep, so
    // a detour through one would show at once.
    const double figures[7][3] = {{2.3, 8.3, 0.12},  {1.7, 7.9, 0.05},        {0.1, 8.1, 1.23456789012},
                                  {3.05, 8.0, 1e-9}, {-2500021.40, 6.9, 0.3}, {123456789.123, 7.7, 0.7},
                                  {4.4, 8.35, 0.31}};
    testsupport::QelBuilder b;
    b.header(7, 3, "Quadrat", "Env").label(1, 2, "Q").label(2, 2, "Q").label(3, 2, "Q");
    b.label(1, 3, "Bdo5").label(2, 3, "pH").label(3, 3, "Ammo");
    for (int r = 0; r < 7; ++r) {
        b.label(0, 4 + r, std::string("R").append(std::to_string(r + 1)));
        for (int c = 0; c < 3; ++c)
            b.number(static_cast<std::uint32_t>(c + 1), static_cast<std::uint32_t>(4 + r), figures[r][c]);
    }
    b.eof();
    write("WORK2.QEL", b.bytes);
    run();
    ASSERT_EQ(errorText(), "");
    // Read into the exact matrix type and compared without a tolerance; reading into the type used
    // in the tests above could hide or cause the very difference looked for.
    calc::ExactMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP2.QEL", 2, 1, 0, 1, 1, m), 0);
    ASSERT_EQ(m.natt, 4);
    EXPECT_EQ(m.types, "QQQC");
    for (std::int32_t r = 0; r < 7; ++r)
        for (std::int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(m.at(r, c), figures[r][c]) << "row " << r + 1 << " column " << c + 1;
}

// Jaccard with centroid linkage: the new group's distances are Jaccard
// distances between the centroids. Rows (4,0,0) (4,2,0) (0,0,6) (0,0,7):
// Jaccard 1 - W/(Ta+Tb-W): d(1,2) = 1 - 4/6 = 1/3, d(3,4) = 1 - 6/7 = 1/7,
// all pairs across the two sets 1. Cycle 1 fuses (3,4) at (1/7)^2; the
// centroid (0,0,6.5) is at Jaccard 1 from items 1 and 2; cycle 2 fuses
// (1,2) at (1/3)^2; cycle 3: centroids (4,1,0) and (0,0,6.5) share nothing,
// distance 1. Objective: 1/98, + 1/18, + 1/2.
TEST_F(HierJoinRunTest, CentroidWithJaccardRecomputesJaccardBetweenCentroids) {
    TestMatrix t;
    t.rowNames = {"A", "B", "C", "D"};
    t.colNames = {"s1", "s2", "s3"};
    t.rows = {{4, 0, 0}, {4, 2, 0}, {0, 0, 6}, {0, 0, 7}};
    setUp(t, items(3, 5));
    run();
    ASSERT_EQ(errorText(), "");
    const auto r = dendrogram();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.rows.fusions.size(), 3u);
    // The file starts with items 3 and 4, though they come last in the table, because 1/7 is the
    // smallest distance.
    EXPECT_EQ(r.file.rows.fusions[0].survivor, 2);
    EXPECT_NEAR_REL(r.file.rows.fusions[0].objective, 1.0 / 98, 6e-5);
    EXPECT_EQ(r.file.rows.fusions[1].survivor, 0);
    EXPECT_NEAR_REL(r.file.rows.fusions[1].objective, 1.0 / 98 + 1.0 / 18, 6e-5);
    EXPECT_NEAR_REL(r.file.rows.fusions[2].objective, 1.0 / 98 + 1.0 / 18 + 0.5, 6e-5);
}

// A centroid that shares part of its values: rows (2,2) (2,0) (0,2). Jaccard:
// d(1,2) = 1 - 2/4 = 1/2 = d(1,3), d(2,3) = 1. Cycle 1 fuses (1,2) at 1/4;
// centroid (2,1) against (0,2): W = 1, d = 1 - 1/(3 + 2 - 1) = 3/4 (the
// Sorensen form would give 3/5). Objective 1/8, then 1/8 + 9/32.
TEST_F(HierJoinRunTest, CentroidJaccardDistanceIsNotTheSorensenForm) {
    TestMatrix t;
    t.rowNames = {"A", "B", "C"};
    t.colNames = {"s1", "s2"};
    // Items 2 and 3 are equally far from item 1, but the order in which the tie is resolved does
    // not matter: joining 1 and 3 gives the centroid (1,2), which is again at 3/4 from (2,0). The
    // Sorensen form would end at 0.125 + 0.18 = 0.305 and not at 0.40625.
    t.rows = {{2, 2}, {2, 0}, {0, 2}};
    setUp(t, items(3, 5));
    run();
    ASSERT_EQ(errorText(), "");
    const auto r = dendrogram();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NEAR_REL(r.file.rows.fusions[0].objective, 0.125, 6e-5);
    EXPECT_NEAR_REL(r.file.rows.fusions[1].objective, 0.125 + 9.0 / 32, 6e-5);
}

} // namespace

// The run selects this library's version of the message table, also when
// it fails at once (here without an options file).
TEST_F(HierJoinRunTest, RunUsesItsVersionOfTheMessageTable) {
    // Starts from the other version, so that the last check cannot pass on a value left by an
    // earlier test.
    calc::setErrTableVersion(calc::ErrTableVersion::Full);
    std::filesystem::remove(workFile("TAVREL7.OPT"));
    runEntry([] { hierjoin::runHierJoin(); });
    // Confirms that the run took the failing path; otherwise the check below would say nothing
    // about a run that ends at its start.
    EXPECT_TRUE(exists("TAVREL.ERR")); // the run failed at its start
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Without326And327);
}
