// The constrained-ordination run end to end: input checks, failures with
// their messages, the randomization test and the report layout.
#include "ConstrOrdInputs.h"
#include "DuneCounts.h"
#include "calc/ErrorReport.h"

#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using cotest::Matrix;

// Runs constrained ordination on small tables and judges it by the files it leaves: the report
// RESULT.TXT, the error file TAVREL.ERR, the graph files and the log CCA-RDA.LOG. A test builds a
// main matrix and a predictor matrix, passes them with option lines to the fixture's run, and then
// reads figures or headings back from the report. Successive runs share the same file names, so
// whatever is to be compared has to be read before the next run starts. Later tests compare thread
// counts through the gauge's records, and whole reports with golden files.
class ConstrOrdRunTest : public cotest::ConstrOrdRunFixture {
  protected:
    // Gives the text from the first occurrence of a heading to the end of the report, not just to
    // the next heading. An absent heading gives an empty string, so comparing with "" tests
    // whether the heading was printed.
    std::string section(const std::string& first) const {
        const std::string text = read("RESULT.TXT");
        const std::size_t at = text.find(first);
        return at == std::string::npos ? std::string() : text.substr(at);
    }
};

TEST_F(ConstrOrdRunTest, EmptyRowsAreListedByNameAndFailTheRun) {
    Matrix y = cotest::gradientCommunity();
    // Zero-based rows 3 and 11 are the ones named P4 and P12 in the messages.
    for (std::size_t i : {3u, 11u})
        std::fill(y.rows[i].begin(), y.rows[i].end(), 0.0);
    run(y, cotest::gradientPredictors(), {});
    ASSERT_TRUE(exists("TAVREL.ERR"));
    // The name is padded to twelve characters, so the trailing blanks belong to the expected line.
    EXPECT_TRUE(hasLine("Empty row not allowed in main matrix: P4          "));
    EXPECT_TRUE(hasLine("Empty row not allowed in main matrix: P12         "));
    EXPECT_TRUE(hasLine("Suggestion: select Modify | Delete Rows, then rerun."));
    // A refused run must not leave its log behind.
    EXPECT_FALSE(exists("CCA-RDA.LOG"));
}

TEST_F(ConstrOrdRunTest, EmptyColumnsAreListedByNameAndFailTheRun) {
    Matrix y = cotest::gradientCommunity();
    // Index 5 is the sixth species, sp6.
    for (auto& row : y.rows)
        row[5] = 0.0;
    run(y, cotest::gradientPredictors(), {});
    ASSERT_TRUE(exists("TAVREL.ERR"));
    EXPECT_TRUE(hasLine("Empty column not allowed in main matrix: sp6         "));
    EXPECT_TRUE(hasLine("Suggestion: select Modify | Delete Columns, then rerun."));
}

// A predictor that is a linear combination of the others adds no
// constraint: it is named, left out, and the analysis is the one of the
// others, for both methods.
TEST_F(ConstrOrdRunTest, CollinearPredictorsAreLeftOut) {
    // The third column, rock, becomes an exact combination of the first two, so three predictors
    // span only two dimensions.
    Matrix z = cotest::gradientPredictors();
    for (auto& row : z.rows)
        row[2] = 2.0 * row[0] - 3.0 * row[1];
    // The reference has the same first two predictors without rock; names and values have to be
    // shortened together.
    Matrix two = cotest::gradientPredictors();
    two.colNames.pop_back();
    for (auto& row : two.rows)
        row.pop_back();
    // Option value 0 selects CCA and 1 selects RDA.
    for (const char* method : {"0", "1"}) {
        SCOPED_TRACE(method);
        run(cotest::gradientCommunity(), two, {{Item::CCA, {method}}});
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        // Row labels fill 32 characters: the ten of "Eigenvalue" and 22 blanks. The figures are
        // taken now because the next run writes its own RESULT.TXT.
        const std::vector<double> alone = axisRow("Eigenvalue" + std::string(22, ' '));
        run(cotest::gradientCommunity(), z, {{Item::CCA, {method}}});
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        EXPECT_TRUE(hasLine("rock is a linear combination of the other predictors and was left out."));
        // Equality is exact on the printed figures: leaving the predictor out must give the very
        // analysis of the other two, not one close to it.
        EXPECT_EQ(axisRow("Eigenvalue" + std::string(22, ' ')), alone);
        EXPECT_NE(section("AXIS SUMMARY STATISTICS"), "");
    }
}

// The example data: a CCA of Community on Elevation, Moisture and SoilpH
// plus their first two summed gives the eigenvalues of the three alone.
TEST_F(ConstrOrdRunTest, SumOfTwoExampleVariablesIsLeftOutOfTheCca) {
    calc::CalcMatrix env;
    // A return value of 0 means the matrix was read; the assertion stops the test before an unread
    // env is used.
    ASSERT_EQ(calc::READMATRIX(std::string(TAVREL_EXAMPLES_DIR) + "Environment.qel", 2, 1, 0, 1, 0, env), 0);
    // Columns 0 to 2 are read below, so fewer than three would go out of range.
    ASSERT_GE(env.natt, 3);
    Matrix three, four;
    three.colEntity = four.colEntity = "Envt";
    for (std::int32_t i = 0; i < env.nent; ++i) {
        three.rowNames.push_back(env.rowNames[static_cast<std::size_t>(i)]);
        three.rows.push_back({env.at(i, 0), env.at(i, 1), env.at(i, 2)});
        // The fourth value is the sum of the first two, which makes the added column exactly
        // collinear before it is written to the file.
        four.rows.push_back({env.at(i, 0), env.at(i, 1), env.at(i, 2), env.at(i, 0) + env.at(i, 1)});
    }
    four.rowNames = three.rowNames;
    // Trailing blanks are cut from the names as read, so that the new matrix gets the bare names.
    for (int j = 0; j < 3; ++j)
        three.colNames.push_back(
            std::string(calc::fmt::trimRight(env.colNames[static_cast<std::size_t>(j)])));
    four.colNames = three.colNames;
    four.colNames.push_back("ElevPlusMois");

    // Takes the place of the fixture's run because the main matrix here is a ready file. Both
    // matrices and the options have to be in place before runEntry starts the analysis. The lambda
    // is called twice, and without overwrite_existing the second copy would fail on the WORK.QEL
    // of the first.
    const auto cca = [&](const Matrix& predictors) {
        std::filesystem::copy_file(std::string(TAVREL_EXAMPLES_DIR) + "Community.qel", workFile("WORK.QEL"),
                                   std::filesystem::copy_options::overwrite_existing);
        write("TAVREL7.OPT", cotest::options({{Item::CCA, {"0"}}}));
        cotest::writeMatrix("WORK2.QEL", predictors);
        runEntry([] { constrord::runConstrOrd(); });
    };
    cca(three);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    // Eigenvalues, correlations and site scores of the three-predictor run are kept here, before
    // the second run replaces the files they come from.
    const std::vector<double> alone = axisRow("Eigenvalue" + std::string(22, ' '));
    const std::vector<double> correlations = axisRow("Pearson Correlation, Spp-Envt*  ");
    const auto sites = graphScores("GRAPHROW.GPH");
    cca(four);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_TRUE(hasLine("ElevPlusMois is a linear combination of the other predictors and was left out."));
    EXPECT_EQ(axisRow("Eigenvalue" + std::string(22, ' ')), alone);
    EXPECT_EQ(axisRow("Pearson Correlation, Spp-Envt*  "), correlations);
    // Site scores must agree too: equal eigenvalues alone would not show that the plots kept their
    // positions.
    EXPECT_EQ(graphScores("GRAPHROW.GPH"), sites);
    // Guards the comparisons above, which two rows of zeros would also pass.
    EXPECT_GT(alone[0], 0.0);
    EXPECT_GT(correlations[2], 0.0); // three canonical axes
}

TEST_F(ConstrOrdRunTest, InputChecks) {
    // Each case breaks one rule on size. Two rows with one predictor still have fewer predictors
    // than rows, so the row count itself is at fault; 20 rows against 19 do not pair up; four
    // predictors on four rows are one more than the rows allow.
    const struct {
        const char* what;
        std::size_t mainRows;
        std::size_t secondRows;
        std::size_t secondCols;
    } cases[] = {{"two rows", 2, 2, 1}, {"row counts differ", 20, 19, 3}, {"too many predictors", 4, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
        y.rows.resize(c.mainRows);
        y.rowNames.resize(c.mainRows);
        z.rows.resize(c.secondRows);
        z.rowNames.resize(c.secondRows);
        z.colNames = {"a", "b", "c", "d"};
        z.colNames.resize(c.secondCols);
        // Each row is first given four values and then cut to the columns of the case. Row 3, for
        // example, is 3, 9 % 7 = 2, 0 and 1, of which the one-predictor case would keep the 3.
        for (std::size_t i = 0; i < z.rows.size(); ++i)
            z.rows[i] = {double(i), double(i * i % 7), double(i % 3), double(i % 2)};
        for (auto& row : z.rows)
            row.resize(c.secondCols);
        run(y, z, {});
        EXPECT_TRUE(exists("TAVREL.ERR"));
        EXPECT_FALSE(exists("CCA-RDA.LOG"));
        // The refusal comes before the report gets as far as its list of options.
        EXPECT_EQ(section("OPTIONS SELECTED"), "");
    }
}

TEST_F(ConstrOrdRunTest, CategoricalPredictorsAreExcludedInOrder) {
    Matrix z = cotest::gradientPredictors();
    z.colNames = {"elev", "soil", "moist", "rock"};
    // One letter per column, in column order: the C marks soil as categorical, and the Q columns
    // stay in the analysis.
    z.types = "QCQQ";
    // Puts soil in as the second column, alternating between 1 and 2, so that the excluded column
    // lies between two that are kept.
    for (std::size_t i = 0; i < z.rows.size(); ++i)
        z.rows[i].insert(z.rows[i].begin() + 1, double(1 + i % 2));
    run(cotest::gradientCommunity(), z, {});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_TRUE(hasLine("The following CATEGORICAL VARIABLES ARE EXCLUDED from the analysis:"));
    EXPECT_TRUE(hasLine("  soil        "));
    const std::string inter = section("INTER-SET CORRELATIONS");
    // Numbering closes up after the exclusion: moist is the third column of the input but
    // predictor 2 in the table, and rock moves from 4 to 3. An index into the input columns would
    // give the wrong name here.
    EXPECT_NE(inter.find("       1 elev"), std::string::npos);
    EXPECT_NE(inter.find("       2 moist"), std::string::npos);
    EXPECT_NE(inter.find("       3 rock"), std::string::npos);
}

// Two predictors: CCA still extracts an unconstrained third axis with
// correlations of zero, and says so.
TEST_F(ConstrOrdRunTest, CcaWithTwoPredictorsHasAnUnconstrainedThirdAxis) {
    // Names and values are both cut to two columns, which leaves two constrained axes for a report
    // that lists three.
    Matrix z = cotest::gradientPredictors();
    z.colNames.resize(2);
    for (auto& row : z.rows)
        row.resize(2);
    run(cotest::gradientCommunity(), z, {});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_TRUE(hasLine("Number of canonical axes: 2"));
    EXPECT_TRUE(hasLine("NOTE:  Only the first 2 axes have canonical coefficients."));
    const std::vector<double> rho = axisRow("Pearson Correlation, Spp-Envt*  ");
    EXPECT_GT(rho[0], 0.5);
    // The third axis is not tied to the predictors, so its correlation is exactly zero, while its
    // eigenvalue below is still positive because variation is left over.
    EXPECT_EQ(rho[2], 0.0);
    EXPECT_GT(axisRow("Eigenvalue" + std::string(22, ' '))[2], 0.0);
}

TEST_F(ConstrOrdRunTest, GraphFilesHoldSitesColumnsThenBiplotLines) {
    run(cotest::gradientCommunity(), cotest::gradientPredictors(),
        {{Item::CCA, {"1"}}, {Item::RdaSiteScores, {"1"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    std::size_t count = 0;
    // graphScores returns the entries it finds and hands back the number on the file's count line
    // through the pointer, so the two can be checked apart.
    EXPECT_EQ(graphScores("GRAPHROW.GPH", &count).size(), 20u);
    EXPECT_EQ(count, 20u);
    const auto cols = graphScores("GRAPHCOL.GPH", &count);
    EXPECT_EQ(count, 8u);        // the count line counts the species only
    EXPECT_EQ(cols.size(), 11u); // then one biplot line per predictor
    const std::vector<std::string> lines = testsupport::textLines(read("GRAPHCOL.GPH"));
    EXPECT_EQ(lines[1], "       8 lines ");
    EXPECT_EQ(lines[10].substr(0, 12), "elev        ");
    EXPECT_EQ(lines[0].substr(0, 16), "constrained test");
}

TEST_F(ConstrOrdRunTest, SameSeedGivesIdenticalRandomizationSections) {
    // Three ways of randomizing, each with a fixed seed: two hypotheses for CCA and one test for
    // RDA.
    const struct {
        const char* what;
        std::map<Item, std::vector<std::string>> items;
        const char* heading;
    } cases[] = {
        {"CCA rows",
         {{Item::CcaRandomizationTest, {"2"}},
          {Item::CcaHypothesis, {"1"}},
          {Item::CcaRandomOption, {"2"}},
          {Item::CcaRandomSeeds, {"77", "0"}},
          {Item::CcaRandomizationRuns, {"20"}}},
         "RANDOMIZATION TEST RESULTS -- EIGENVALUES FOR INDIVIDUAL AXES"},
        {"CCA within columns",
         {{Item::CcaRandomizationTest, {"2"}},
          {Item::CcaHypothesis, {"2"}},
          {Item::CcaRandomOption, {"2"}},
          {Item::CcaRandomSeeds, {"77", "0"}},
          {Item::CcaRandomizationRuns, {"20"}}},
         "RANDOMIZATION TEST RESULTS -- EIGENVALUES FOR INDIVIDUAL AXES"},
        {"RDA",
         {{Item::CCA, {"1"}},
          {Item::RdaRandomizationTest, {"2"}},
          {Item::RdaRandomOption, {"2"}},
          {Item::RdaRandomSeeds, {"5", "0"}},
          {Item::RdaRandomizationRuns, {"50"}}},
         "RANDOMIZATION TEST RESULTS -- OVERALL RELATIONSHIP BETWEEN PREDICTOR AND RESPONSE MATRICES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(cotest::gradientCommunity(), cotest::gradientPredictors(), c.items);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::string first = section(c.heading);
        // Without this check, two reports that both lack the section would compare as equal.
        ASSERT_NE(first, "");
        run(cotest::gradientCommunity(), cotest::gradientPredictors(), c.items);
        // As section runs to the end of the report, everything printed after the heading has to
        // repeat as well.
        EXPECT_EQ(section(c.heading), first);
        EXPECT_FALSE(exists("CCA-RDA.LOG"));
    }
}

// The randomized runs go to worker threads: one thread or eight give the
// same report, graph files and gauge calls, also when the run is cancelled
// in the middle of the randomizations.
TEST_F(ConstrOrdRunTest, SameFilesAndGaugeCallsForOneAndEightThreads) {
    const struct {
        const char* what;
        std::map<Item, std::vector<std::string>> items;
    } cases[] = {
        {"CCA, Monte Carlo test on rows",
         {{Item::CcaRandomizationTest, {"2"}},
          {Item::CcaHypothesis, {"1"}},
          {Item::CcaRandomOption, {"2"}},
          {Item::CcaRandomSeeds, {"77", "0"}},
          {Item::CcaRandomizationRuns, {"30"}}}},
        {"CCA, Monte Carlo test within columns",
         {{Item::CcaRandomizationTest, {"2"}},
          {Item::CcaHypothesis, {"2"}},
          {Item::CcaRandomOption, {"2"}},
          {Item::CcaRandomSeeds, {"41", "0"}},
          {Item::CcaRandomizationRuns, {"30"}}}},
        {"RDA with permutations",
         {{Item::CCA, {"1"}},
          {Item::RdaRandomizationTest, {"2"}},
          {Item::RdaRandomOption, {"2"}},
          {Item::RdaRandomSeeds, {"5", "0"}},
          {Item::RdaRandomizationRuns, {"40"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 0: runs to the end; otherwise cancelled at that gauge call, late in
        // the randomizations.
        std::int32_t cancelAt = 0;
        // The first attempt runs to the end and counts the gauge calls; the second uses that count
        // to cancel late. The order matters, since cancelAt is only known after the first.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(cancelAt);
            std::map<std::string, std::string> files[2];
            std::vector<std::string> texts[2];
            std::vector<int> permilles[2];
            std::vector<FakeGaugeEntry> calls[2];
            std::string errors[2];
            const int threads[2] = {1, 8};
            for (int v = 0; v < 2; ++v) {
                // Files of an earlier run are removed so that exists and read speak only of this
                // one, above all when it is cancelled before it writes them.
                for (const char* name : {"RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH", "TAVREL.ERR"})
                    std::filesystem::remove(workFile(name));
                // The gauge is reset before each run, with the call at which to cancel; its
                // records are copied after the run, before the next reset.
                gauge().reset(cancelAt);
                run(cotest::gradientCommunity(), cotest::gradientPredictors(), c.items, threads[v]);
                // A file that was not written counts as empty text, so both thread counts must
                // also agree on which files they leave.
                for (const char* name : {"RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH"})
                    files[v][name] = exists(name) ? read(name) : std::string();
                errors[v] = errorText();
                texts[v] = gauge().texts();
                permilles[v] = gauge().permilles();
                calls[v] = gauge().callLog();
            }
            if (cancelAt == 0) {
                // An uncancelled run must have no error text, and a cancelled one must have some;
                // otherwise the cancellation was never reached.
                ASSERT_EQ(errors[0], "");
            } else {
                EXPECT_NE(errors[0], "");
            }
            EXPECT_EQ(errors[1], errors[0]);
            // Even the cancelled run has to leave a report, so the comparison below is never
            // between two empty texts.
            ASSERT_NE(files[0]["RESULT.TXT"], "");
            EXPECT_TRUE(testsupport::sameTextMaskingDates(files[1]["RESULT.TXT"], files[0]["RESULT.TXT"]));
            EXPECT_EQ(files[1]["GRAPHROW.GPH"], files[0]["GRAPHROW.GPH"]);
            EXPECT_EQ(files[1]["GRAPHCOL.GPH"], files[0]["GRAPHCOL.GPH"]);
            EXPECT_EQ(texts[1], texts[0]);
            EXPECT_EQ(permilles[1], permilles[0]);
            EXPECT_EQ(calls[1], calls[0]);
            if (cancelAt == 0) {
                EXPECT_NE(files[0]["RESULT.TXT"].find("RANDOMIZATION TEST RESULTS"), std::string::npos);
                const std::int32_t all = static_cast<std::int32_t>(calls[0].size());
                // Four fifths of the way through, in whole numbers: 100 calls give 100 - 20 = 80.
                cancelAt = all - all / 5;
            }
        }
    }
}

// The gradients are strong: no randomization reaches the real first
// eigenvalue, so n = 0 and p is the smallest possible, 1/(N+1).
TEST_F(ConstrOrdRunTest, StrongRelationshipGivesTheSmallestP) {
    // The number of runs entered includes the real data: 20 means N = 19 randomizations, hence p =
    // 1/20 = 0.05.
    run(cotest::gradientCommunity(), cotest::gradientPredictors(),
        {{Item::CCA, {"1"}},
         {Item::RdaRandomizationTest, {"2"}},
         {Item::RdaRandomOption, {"2"}},
         {Item::RdaRandomSeeds, {"9", "0"}},
         {Item::RdaRandomizationRuns, {"20"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_NEAR(valueBefore(" = p (type 1 error)"), 1.0 / 20.0, 1e-6);
    const std::string eig = section("  Axis     Eigenvalue");
    ASSERT_NE(eig, "");
    const std::vector<std::string> lines = testsupport::textLines(eig);
    // Axis 1 line: p in F10.4 then n in I7.
    EXPECT_EQ(lines[2].substr(lines[2].size() - 17), "    0.0500      0");
}

TEST_F(ConstrOrdRunTest, NoTestMeansNoRandomizationSection) {
    // A number of runs is given although the test option is 1, which means no test: the count
    // alone must not start one.
    run(cotest::gradientCommunity(), cotest::gradientPredictors(),
        {{Item::CcaRandomizationTest, {"1"}}, {Item::CcaRandomizationRuns, {"99"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_EQ(section("RANDOMIZATION TEST RESULTS"), "");
    EXPECT_TRUE(hasLine("     No randomization test"));
}

// Small fixtures whose whole report is the contract.
Matrix smallCommunity() {
    // Seven plots by four species, with no empty row or column, since the run would refuse either.
    // Changing a value here changes both golden reports.
    Matrix y;
    y.colNames = {"acer", "betu", "carx", "dryo"};
    y.rows = {{5, 1, 0, 2}, {4, 2, 1, 0}, {2, 3, 1, 1}, {1, 4, 3, 0},
              {0, 3, 5, 1}, {1, 1, 6, 4}, {0, 0, 4, 6}};
    for (std::size_t i = 0; i < y.rows.size(); ++i)
        y.rowNames.push_back("S" + std::to_string(i + 1));
    return y;
}

// Two predictors for the same seven plots, with row names S1 to S7 as in the community.
Matrix smallPredictors() {
    Matrix z;
    z.colEntity = "Envt";
    z.colNames = {"ph", "depth"};
    z.rows = {{4.1, 10}, {4.5, 14}, {5.0, 9}, {5.6, 20}, {6.1, 18}, {6.3, 30}, {7.0, 25}};
    for (std::size_t i = 0; i < z.rows.size(); ++i)
        z.rowNames.push_back("S" + std::to_string(i + 1));
    return z;
}

// Compares a report with a stored one, apart from dates. With the environment variable set, the
// report is also written to that directory, before the check for a missing golden file, so a new
// golden file can be produced even though the test then fails. FAIL leaves only this function, not
// the test that called it.
void compareGolden(const std::string& actual, const std::string& file) {
    const std::string path = std::string(TAVREL_TEST_DATA_DIR) + "/" + file;
    // Binary mode keeps the line endings as stored, so they take part in the comparison.
    std::ifstream in(path, std::ios::binary);
    if (const char* dir = std::getenv("CONSTRORD_WRITE_GOLDEN")) {
        // Regenerating the golden files (reviewed by hand before use).
        std::ofstream(std::string(dir) + "/" + file, std::ios::binary) << actual;
    }
    if (!in)
        FAIL() << "missing golden file " << path;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(testsupport::sameTextMaskingDates(actual, expected));
}

// The dune meadow counts in small units (times 1e-5 and 1e-9) on the
// thickness of the A1 horizon: an RDA axis in squared units of 1e-10 or
// 1e-18 is no empty axis. Each run explains the share of the variance that
// the counts themselves give, from R:
//   library(vegan); data(dune); data(dune.env)
//   r <- rda(dune ~ A1, dune.env); 100 * r$CCA$eig / r$tot.chi
constexpr double DuneA1Percent = 9.646233074;
// One thickness per meadow, in the row order of the Dune counts; the tests pair the two by index.
constexpr double DuneA1[testsupport::DuneUnits] = {2.8, 3.5, 4.3, 4.2, 6.3,  4.3, 2.8, 4.2, 3.7, 3.3,
                                                   3.5, 5.8, 6.0, 9.3, 11.5, 5.7, 4.0, 4.6, 3.7, 3.5};

TEST_F(ConstrOrdRunTest, RdaOfDataInSmallUnitsKeepsItsAxis) {
    // Scaling the counts multiplies the axis and the total variance by the same square, so their
    // ratio, the percentage, is the same for all three scales.
    for (const double scale : {1.0, 1e-5, 1e-9}) {
        SCOPED_TRACE(scale);
        Matrix y, z;
        z.colEntity = "Envt";
        z.colNames = {"A1"};
        y.colNames.assign(testsupport::DuneSpeciesNames,
                          testsupport::DuneSpeciesNames + testsupport::DuneSpecies);
        for (int i = 0; i < testsupport::DuneUnits; ++i) {
            const std::string name = "D" + std::to_string(i + 1);
            y.rowNames.push_back(name);
            z.rowNames.push_back(name);
            y.rows.emplace_back();
            for (int count : testsupport::Dune[i])
                y.rows.back().push_back(count * scale);
            z.rows.push_back({DuneA1[i]});
        }
        run(y, z, {{Item::CCA, {"1"}}});
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << read("RESULT.TXT");
        // The small axis must not be taken for a zero one, which would show up as this message.
        EXPECT_EQ(read("RESULT.TXT").find("Zero eigenvalue found"), std::string::npos);
        EXPECT_NEAR(axisRow("     % of variance explained    ")[0], DuneA1Percent, 0.05);
    }
}

// The raw-data totals of CCA's final scores are single-precision sums:
// dune in small and large units printed them as ".1800000064E-04" and
// "17999998976.000", digits a single does not hold. They print with seven
// digits at most and three at least, and equal the rows' sums.
TEST_F(ConstrOrdRunTest, RawDataTotalsShowTheDigitsTheirSinglesHold) {
    for (const double scale : {1e-6, 1e9}) {
        SCOPED_TRACE(scale);
        Matrix y, z;
        z.colEntity = "Envt";
        z.colNames = {"A1"};
        y.colNames.assign(testsupport::DuneSpeciesNames,
                          testsupport::DuneSpeciesNames + testsupport::DuneSpecies);
        std::vector<double> totals;
        for (int i = 0; i < testsupport::DuneUnits; ++i) {
            const std::string name = "D" + std::to_string(i + 1);
            y.rowNames.push_back(name);
            z.rowNames.push_back(name);
            y.rows.emplace_back();
            // The counts are added as integers and scaled once, so the expected total carries no
            // rounding from repeated addition.
            int sum = 0;
            for (int count : testsupport::Dune[i]) {
                y.rows.back().push_back(count * scale);
                sum += count;
            }
            totals.push_back(sum * scale);
            z.rows.push_back({DuneA1[i]});
        }
        run(y, z, {{Item::CcaScaledBy, {"1"}}, {Item::CcaScalingScores, {"2"}}});
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::vector<std::string> lines = testsupport::textLines(read("RESULT.TXT"));
        std::size_t at = 0;
        // rfind with position 0 tests for a prefix. If the heading is missing, at stops at
        // lines.size() and the assertion below fails instead of reading past the end.
        while (at < lines.size() && lines[at].rfind("FINAL SCORES and raw data totals", 0) != 0)
            ++at;
        ASSERT_LT(at + 5 + totals.size(), lines.size());
        for (std::size_t i = 0; i < totals.size(); ++i) {
            // The first row of scores stands five lines below the heading, and the total fills the
            // last 16 characters of its line.
            const std::string& l = lines[at + 5 + i];
            ASSERT_GE(l.size(), 16u) << l;
            const std::string field = l.substr(l.size() - 16);
            // The tolerance is relative, one part in a million, because the totals of the two
            // scales lie fifteen powers of ten apart.
            EXPECT_NEAR(std::stod(field), totals[i], 1e-6 * totals[i]) << field;
            // Only the mantissa is counted. Cutting up to the first nonzero digit drops blanks,
            // leading zeros and a leading point, so ".1800E-04" leaves "1800", four digits. A
            // field without an E is kept whole: "17999998976.000" would count 14 and fail.
            std::string digits = field.substr(0, field.find('E'));
            digits.erase(0, digits.find_first_of("123456789"));
            int shown = 0;
            for (char c : digits)
                shown += c >= '0' && c <= '9' ? 1 : 0;
            EXPECT_LE(shown, 7) << field;
            EXPECT_GE(shown, 3) << field;
        }
    }
}

TEST_F(ConstrOrdRunTest, GoldenCcaReport) {
    // CCA is the method when no CCA item is given; the report of this run is compared as a whole.
    run(smallCommunity(), smallPredictors(),
        {{Item::CcaScaledBy, {"1"}}, {Item::CcaScalingScores, {"2"}}, {Item::CcaScoreGraph, {"1"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    compareGolden(read("RESULT.TXT"), "cca_golden_result.txt");
}

TEST_F(ConstrOrdRunTest, GoldenRdaReport) {
    // The RDA report is taken with its optional regression, R-squared and correlation items set,
    // so that their layout is covered too.
    run(smallCommunity(), smallPredictors(),
        {{Item::CCA, {"1"}},
         {Item::RdaScaling, {"1"}},
         {Item::RdaStandardization, {"1"}},
         {Item::RdaUnstandardizedRegression, {"2"}},
         {Item::RdaRawRSquared, {"2"}},
         {Item::RdaCorrelation, {"2"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    compareGolden(read("RESULT.TXT"), "rda_golden_result.txt");
}

} // namespace

// The run selects this library's version of the message table, also when
// it fails at once (here without an options file).
TEST_F(ConstrOrdRunTest, RunUsesItsVersionOfTheMessageTable) {
    // Starts from a different version, so that the final check can pass only if the run itself
    // changed the setting.
    calc::setErrTableVersion(calc::ErrTableVersion::Full);
    // With no options file the run fails at its start, which shows that the table is selected
    // before the options are needed.
    std::filesystem::remove(workFile("TAVREL7.OPT"));
    runEntry([] { constrord::runConstrOrd(); });
    EXPECT_TRUE(exists("TAVREL.ERR")); // the run failed at its start
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Without327);
}
