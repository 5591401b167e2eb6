// Analyses run from the main window's menus through the real calculation
// libraries, copied into the program folder with the test gauge: what a
// user sees in the result file when a predictor is a linear combination of
// the others or has no variance (CCA), the randomization test of CCA
// when row orders give the predictor back, and when a matrix given as
// distances is not symmetric
// (Mantel test), a polar ordination whose rule after the subjective axes is
// out of range, and the summaries of a PerMANOVA whose randomized runs
// can leave no residual variance, and PerMANOVA and indicator species
// analysis of the example data by Grazing through their set-up dialogs,
// and new rows placed into a calibration by NMS Scores.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "calc/FieldReader.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "main/project/TModifiedForm.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TBcordEndpointMethodForm.h"
#include "options/TBcordPickListForm.h"
#include "options/TGroupCWarningForm.h"
#include "options/TIndicatorSetupForm.h"
#include "options/TMRPPGroupNumbersForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupingMatrixForm.h"
#include "options/FileChoice.h"
#include "options/TNMSScoreForm.h"
#include "options/TPerMANOVAForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// A matrix file of numbers, row names and column names given.
void writeNumbers(const fs::path& file, const std::vector<std::string>& rowNames,
                  const std::vector<std::string>& columnNames, const std::vector<std::vector<double>>& rows,
                  const std::string& columnEntity) {
    app::QelMemoryMatrix m(static_cast<int>(rows.size()), static_cast<int>(columnNames.size()));
    m.rowEntity = "Plot";
    m.columnEntity = columnEntity;
    for (std::size_t c = 0; c < columnNames.size(); ++c)
        m.columnNames[c] = columnNames[c];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        m.rowNames[r] = rowNames[r];
        for (std::size_t c = 0; c < columnNames.size(); ++c)
            m.at(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c)).setNumber(rows[r][c]);
    }
    QuietProgress progress;
    const app::QelWriteResult result = app::QelMatrixWriter::write(file, m, progress);
    ASSERT_TRUE(result.ok()) << result.message;
}

class LibraryRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"constrord7.so", "matcorrtest7.so", "distvariance7.so",
                                              "endpointord7.so", "fidelval7.so", "placerows7.so"});
        // Every set-up, random-number and title dialog is accepted as it comes.
        modalAnswer = [](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        };
    }

    // The started program's folder holds the libraries and the gauge, and
    // the main window loads the gauge from there.
    TMainForm& startProgram() { return start(); }
    // NMS Scores of copies of calibration rows on an axis of `scale` times
    // 0..10.
    void placeCopiesOfCalibrationRows(double scale);

    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        item->trigger();
        settle();
    }
    // The first five dune meadows and their A1, Moisture, Manure and Use,
    // opened as the main and second matrices; Elymrepe, the same in all
    // five, only where asked for.
    void openFirstFiveDuneMeadows(bool withConstantSpecies) {
        const std::vector<std::string> plots = {"D1", "D2", "D3", "D4", "D5"};
        const fs::path community = userFiles() / "Dune5.qel";
        const fs::path predictors = userFiles() / "Env5.qel";
        std::vector<std::string> species = {"Achimill", "Agrostol", "Alopgeni", "Anthodor", "Bellpere",
                                            "Bromhord", "Cirsarve", "Elymrepe", "Lolipere", "Planlanc",
                                            "Poaprat",  "Poatriv",  "Rumeacet", "Sagiproc", "Scorautu",
                                            "Trifprat", "Trifrepe", "Bracruta"};
        std::vector<std::vector<double>> counts = {{1, 0, 0, 0, 0, 0, 0, 4, 7, 0, 4, 2, 0, 0, 0, 0, 0, 0},
                                                   {3, 0, 2, 0, 3, 4, 0, 4, 5, 0, 4, 7, 0, 0, 5, 0, 5, 0},
                                                   {0, 4, 7, 0, 2, 0, 0, 4, 6, 0, 5, 6, 0, 0, 2, 0, 2, 2},
                                                   {0, 8, 2, 0, 2, 3, 2, 4, 5, 0, 4, 5, 0, 5, 2, 0, 1, 2},
                                                   {2, 0, 0, 4, 2, 2, 0, 4, 2, 5, 2, 6, 5, 0, 3, 2, 2, 2}};
        if (!withConstantSpecies) {
            constexpr std::ptrdiff_t Elymrepe = 7;
            species.erase(species.begin() + Elymrepe);
            for (std::vector<double>& row : counts)
                row.erase(row.begin() + Elymrepe);
        }
        writeNumbers(community, plots, species, counts, "Species");
        writeNumbers(predictors, plots, {"A1", "Moisture", "Manure", "Use"},
                     {{2.8, 1, 4, 2}, {3.5, 1, 2, 2}, {4.3, 2, 4, 2}, {4.2, 2, 4, 2}, {6.3, 1, 2, 1}},
                     "Envt");
        startProgram();
        open(app::MainSlot, community);
        open(app::SecondSlot, predictors);
    }
    std::string resultText() const {
        return fs::exists(work() / "RESULT.TXT") ? testsupport::readFileBytes(work() / "RESULT.TXT") : "";
    }
    std::string errorText() const {
        return fs::exists(work() / "TAVREL.ERR") ? testsupport::readFileBytes(work() / "TAVREL.ERR") : "";
    }
};

// Ordination | CCA on the example community with Elevation, Moisture and
// SoilpH and a fourth column that is Elevation + Moisture: the run goes on
// without the fourth and the report names it.
TEST_F(LibraryRuns, CcaLeavesOutAPredictorThatIsTheSumOfTwoOthers) {
    calc::CalcMatrix env;
    ASSERT_EQ(calc::READMATRIX(std::string(TAVREL_EXAMPLES_DIR) + "Environment.qel", 2, 1, 0, 1, 0, env), 0);
    std::vector<std::string> rowNames;
    std::vector<std::vector<double>> rows;
    for (std::int32_t i = 0; i < env.nent; ++i) {
        rowNames.push_back(std::string(env.rowNames[static_cast<std::size_t>(i)].c_str(),
                                       env.rowNames[static_cast<std::size_t>(i)].find_last_not_of(' ') + 1));
        rows.push_back({env.at(i, 0), env.at(i, 1), env.at(i, 2), env.at(i, 0) + env.at(i, 1)});
    }
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    const fs::path predictors = userFiles() / "Predictors.qel";
    writeNumbers(predictors, rowNames, {"Elevation", "Moisture", "SoilpH", "ElevPlusMois"}, rows, "Envt");

    startProgram();
    open(app::MainSlot, community);
    open(app::SecondSlot, predictors);
    fakeUi.messages.clear();
    run("CCA");

    EXPECT_EQ(errorText(), "");
    const std::string report = resultText();
    EXPECT_NE(
        report.find("\r\nElevPlusMois is a linear combination of the other predictors and was left out.\r\n"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("AXIS SUMMARY STATISTICS"), std::string::npos);
    EXPECT_EQ(report.find("singular"), std::string::npos);
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// Ordination | CCA of the example community on Elevation, Moisture and
// SoilpH (Grazing is categorical and left out) with a randomization test of
// 20 runs, seed 123, rows of the second matrix shuffled: the report's
// tables hold the figures of the real data and of the 19 shuffled tables.
// The expected values are vegan's (R 4, vegan 2.6-4: cca(Y ~ Elevation +
// Moisture + SoilpH), eigenvals and spenvcor) for the real rows and for the
// 19 row orders this seed draws.
TEST_F(LibraryRuns, CcaRandomizationTestReportsTheFiguresOfEveryShuffledTable) {
    startProgram();
    open(app::MainSlot, fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel");
    open(app::SecondSlot, fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel");
    app::TCcaOptions& o = tavrel::app::Session::current().options().CcaOptions;
    o.CcaRandomizationTest = 1;
    o.CcaHypothesis = 0;   // shuffle the rows of the second matrix
    o.CcaRandomOption = 1; // the seed below, not the clock
    o.CcaRandomSeeds = "123";
    o.CcaRandomizationRuns = "20";
    run("CCA");

    ASSERT_EQ(errorText(), "");
    const std::string report = resultText();
    // The axis lines of a table: axis, real value, mean, minimum, maximum
    // (and p and n on axis 1).
    const auto axisLines = [&](const std::string& heading) {
        std::vector<std::vector<double>> lines;
        std::size_t at = report.find(heading);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no " << heading << "\n" << report;
            return lines;
        }
        std::istringstream in(report.substr(at));
        std::string line;
        for (int skip = 0; skip < 7 && std::getline(in, line); ++skip) {
        }
        while (std::getline(in, line) && line.rfind("---", 0) != 0) {
            std::istringstream values(line);
            std::vector<double> v;
            for (double x; values >> x;)
                v.push_back(x);
            lines.push_back(v);
        }
        return lines;
    };
    const std::vector<std::vector<double>> expectedEig = {
        {1, 0.5835767, 0.1306599, 0.0435779, 0.3501650, 0.05, 0},
        {2, 0.2555308, 0.0445906, 0.0071633, 0.0827751},
        {3, 0.0061161, 0.0086735, 0.0026162, 0.0154921}};
    const std::vector<std::vector<double>> expectedCorr = {
        {1, 0.9822416, 0.5295594, 0.3407752, 0.7595374, 0.05, 0},
        {2, 0.9246796, 0.3981377, 0.2274947, 0.5126575},
        {3, 0.2825557, 0.2834454, 0.1323387, 0.4092117}};
    const auto compare = [](const std::vector<std::vector<double>>& seen,
                            const std::vector<std::vector<double>>& expected) {
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t q = 0; q < seen.size(); ++q) {
            ASSERT_EQ(seen[q].size(), expected[q].size()) << "axis " << q + 1;
            for (std::size_t c = 0; c < seen[q].size(); ++c)
                EXPECT_NEAR(seen[q][c], expected[q][c], c == 0 || c >= 5 ? 1e-9 : 1e-3)
                    << "axis " << q + 1 << ", column " << c + 1;
        }
    };
    compare(axisLines("RANDOMIZATION TEST RESULTS -- EIGENVALUES FOR INDIVIDUAL AXES"), expectedEig);
    compare(axisLines("RANDOMIZATION TEST RESULTS -- SPECIES-ENVIRONMENT CORRELATIONS"), expectedCorr);
}

// Ordination | CCA of eight plots on a predictor that is 0 in four and 1 in
// four, with 999 randomizations (seed 42) of the rows: the row orders that
// give the predictor (or its mirror) back reach the real eigenvalue and are
// counted. The exact p over all 40,320 row orders is 0.2000 (R: cca on each
// order, 8,064 at or above 0.1661998); counting them, this seed gives
// 186 of 999 at or above it (p 0.187), where leaving them out gave 0.156.
TEST_F(LibraryRuns, CcaTestCountsTheRowOrdersThatGiveThePredictorBack) {
    const std::vector<std::vector<double>> counts = {{2, 3, 1, 1, 0}, {0, 8, 5, 0, 1}, {3, 2, 3, 0, 1},
                                                     {3, 3, 5, 0, 5}, {2, 0, 5, 2, 5}, {2, 0, 0, 0, 0},
                                                     {0, 0, 3, 8, 3}, {0, 8, 5, 2, 8}};
    const std::vector<std::string> plots = {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"};
    const fs::path community = userFiles() / "Eight.qel";
    const fs::path predictor = userFiles() / "G.qel";
    writeNumbers(community, plots, {"Sp1", "Sp2", "Sp3", "Sp4", "Sp5"}, counts, "Species");
    writeNumbers(predictor, plots, {"G"}, {{0}, {0}, {0}, {0}, {1}, {1}, {1}, {1}}, "Envt");
    startProgram();
    open(app::MainSlot, community);
    open(app::SecondSlot, predictor);
    app::TCcaOptions& o = tavrel::app::Session::current().options().CcaOptions;
    o.CcaRandomizationTest = 1;
    o.CcaHypothesis = 0;   // shuffle the rows of the second matrix
    o.CcaRandomOption = 1; // the seed below, not the clock
    o.CcaRandomSeeds = "42";
    o.CcaRandomizationRuns = "1000";
    run("CCA");

    ASSERT_EQ(errorText(), "");
    const std::string report = resultText();
    const std::size_t at = report.find("RANDOMIZATION TEST RESULTS -- EIGENVALUES FOR INDIVIDUAL AXES");
    ASSERT_NE(at, std::string::npos) << report;
    std::istringstream in(report.substr(at));
    std::string line;
    for (int skip = 0; skip < 8 && std::getline(in, line); ++skip) {
    }
    std::istringstream values(line);
    double axis = 0, real = 0, mean = 0, mn = 0, mx = 0, p = 0;
    values >> axis >> real >> mean >> mn >> mx >> p;
    EXPECT_NEAR(real, 0.1661998, 5e-4) << line;
    // Three standard errors of an estimate of 0.2 from 999 runs.
    EXPECT_NEAR(p, 0.2, 0.038) << line;
}

// Ordination | CCA of six plots on E1, E2 and Const = 7 in every plot: a
// predictor without variance, refused with the zero-variance message when
// the predictors are standardized (the correlation tables not asked for).
// CCA once ran on with an axis of .19E-07 and a coefficient of .73E+10.
TEST_F(LibraryRuns, CcaRefusesAPredictorWithoutVariance) {
    const std::vector<std::vector<double>> counts = {{2, 3, 1, 1, 0}, {0, 8, 5, 0, 1}, {3, 2, 3, 0, 1},
                                                     {3, 3, 5, 0, 5}, {2, 0, 5, 2, 5}, {2, 0, 0, 0, 0}};
    const std::vector<std::string> plots = {"R1", "R2", "R3", "R4", "R5", "R6"};
    const fs::path community = userFiles() / "Six.qel";
    const fs::path predictors = userFiles() / "E.qel";
    writeNumbers(community, plots, {"Sp1", "Sp2", "Sp3", "Sp4", "Sp5"}, counts, "Species");
    writeNumbers(
        predictors, plots, {"E1", "E2", "Const"},
        {{2.36, 1.03, 7}, {4.02, 9.18, 7}, {5.37, 2.77, 7}, {9.27, 8.29, 7}, {3.1, 6.27, 7}, {0.87, 6.06, 7}},
        "Envt");
    startProgram();
    open(app::MainSlot, community);
    open(app::SecondSlot, predictors);
    app::TCcaOptions& o = tavrel::app::Session::current().options().CcaOptions;
    o.CcaRandomizationTest = 0;
    o.CcaCorr = 0; // no correlation tables: they would meet the constant column first
    run("CCA");

    EXPECT_NE(errorText().find("Zero variance in one or more variables;"), std::string::npos) << errorText();
    const std::string report = resultText();
    EXPECT_NE(report.find("\r\nError: Standard deviation of the site scores is zero.\r\n"), std::string::npos)
        << report;
    EXPECT_EQ(report.find("AXIS SUMMARY STATISTICS"), std::string::npos) << report;
}

// Ordination | CCA of eight plots on X and C, where C is 7 and 7 plus a
// unit of its last place (2^-21) in turn: R keeps C, and so does CCA now
// (as RDA did), with R's two canonical axes (0.338, 0.00572), where it
// refused C as without variance. The R lines are beside the library's own
// checks (OddPredictorsTest.cpp).
TEST_F(LibraryRuns, CcaKeepsANearlyConstantPredictorAsRDoes) {
    const std::vector<std::string> plots = {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"};
    const fs::path community = userFiles() / "Eight.qel";
    const fs::path predictors = userFiles() / "XC.qel";
    writeNumbers(community, plots, {"Sp1", "Sp2", "Sp3", "Sp4"},
                 {{5, 0, 2, 1},
                  {4, 1, 3, 0},
                  {3, 2, 2, 2},
                  {2, 3, 1, 3},
                  {1, 4, 0, 2},
                  {0, 5, 1, 4},
                  {2, 2, 4, 1},
                  {3, 1, 5, 0}},
                 "Species");
    const double x[8] = {1, 2, 3.5, 4, 5.5, 6, 2.5, 3}, c = 7.0 + std::ldexp(1.0, -21);
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < 8; ++i)
        rows.push_back({x[i], i % 2 == 1 ? c : 7.0});
    writeNumbers(predictors, plots, {"X", "C"}, rows, "Envt");
    startProgram();
    open(app::MainSlot, community);
    open(app::SecondSlot, predictors);
    tavrel::app::Session::current().options().CcaOptions.CcaRandomizationTest = 0;
    run("CCA");
    EXPECT_EQ(errorText(), "");
    const std::string report = resultText();
    EXPECT_NE(report.find("\r\nEigenvalue                          0.338 .572E-02"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\nNumber of canonical axes: 2\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("is a linear combination of the other predictors"), std::string::npos) << report;
    EXPECT_EQ(report.find("Zero variance"), std::string::npos) << report;
}

// Ordination | CCA of the first five dune meadows on A1, Moisture, Manure
// and Use: saturated, it says, as RDA does, that it explains all the
// inertia and that the adjusted share is undefined, and lists all four
// canonical axes (vegan's cca: 0.385, 0.199, 0.110, 0.0943, the first three
// 88.0 % of the inertia; the R lines are beside the library's own checks,
// OddPredictorsTest.cpp).
TEST_F(LibraryRuns, ASaturatedCcaSaysItExplainsAllAndListsEveryAxis) {
    openFirstFiveDuneMeadows(true);
    app::TCcaOptions& o = tavrel::app::Session::current().options().CcaOptions;
    o.CcaRandomizationTest = 0;
    run("CCA");
    EXPECT_EQ(errorText(), "");
    const std::string report = resultText();
    for (const char* line :
         {"\r\n     100.000000 = unadjusted percentage of variance in main matrix explained by "
          "predictors\r\n",
          "\r\n      undefined = ADJUSTED percentage of variance in main matrix explained by predictors (no "
          "residual degrees of freedom)\r\n",
          "\r\nNumber of canonical axes: 3 of     4 possible.\r\n",
          "\r\nAll  4 canonical axes               0.385    0.199    0.110   0.0943\r\n",
          "\r\n     Cumulative % explained          48.9     74.0     88.0    100.0\r\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << report;
}

// Ordination | RDA of the same five meadows: saturated, it lists its
// fourth canonical axis too, so that the cumulative share ends at all of
// the variance, where it stopped at 87.6 % (vegan's rda: 27.180, 14.997,
// 13.261, 7.862 of 63.3, Elymrepe, the same in every plot, left out; the
// R lines are beside the library's own checks, OddPredictorsTest.cpp).
TEST_F(LibraryRuns, ASaturatedRdaListsEveryCanonicalAxis) {
    openFirstFiveDuneMeadows(false);
    tavrel::app::Session::current().options().RdaOptions.RdaRandomizationTest = 0;
    run("RDA");
    EXPECT_EQ(errorText(), "");
    const std::string report = resultText();
    for (const char* line :
         {"\r\n     100.000000 = unadjusted percentage of variance in main matrix explained by "
          "predictors\r\n",
          "\r\nNumber of canonical axes: 3 of     4 possible.\r\n",
          "\r\nAll  4 canonical axes              27.180   14.997   13.261    7.862\r\n",
          "\r\n     Cumulative % explained          42.9     66.6     87.6    100.0\r\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << report;
}

// Groups | Mantel Test with both matrices given as distances, the first not
// symmetric: the test runs on it as given and the report says so.
TEST_F(LibraryRuns, MantelTestOfAnAsymmetricDistanceMatrixNotesItAndRuns) {
    const std::vector<std::string> names = {"U1", "U2", "U3", "U4", "U5"};
    const std::vector<std::vector<double>> flows = {
        {0, 4, 1, 7, 2}, {2, 0, 6, 3, 5}, {8, 5, 0, 2, 1}, {1, 9, 3, 0, 4}, {3, 2, 7, 6, 0}};
    const std::vector<std::vector<double>> distances = {
        {0, 3, 5, 2, 4}, {3, 0, 6, 1, 2}, {5, 6, 0, 7, 3}, {2, 1, 7, 0, 5}, {4, 2, 3, 5, 0}};
    writeNumbers(userFiles() / "Flows.qel", names, names, flows, "Plot");
    writeNumbers(userFiles() / "Distances.qel", names, names, distances, "Plot");

    startProgram();
    open(app::MainSlot, userFiles() / "Flows.qel");
    open(app::SecondSlot, userFiles() / "Distances.qel");
    app::TMantelTestOptions& o = tavrel::app::Session::current().options().MantelTestOptions;
    o.MantelMainMatrix = 1;   // the main matrix holds distances
    o.MantelSecondMatrix = 1; // so does the second
    o.MantelRandomizationTest = 0;
    o.PartialMantel = 0;
    fakeUi.messages.clear();
    run("MantelTest");

    EXPECT_EQ(errorText(), "");
    const std::string report = resultText();
    EXPECT_NE(
        report.find("Note: the main matrix is not symmetric: row     2, column     1 differs from row     1, "
                    "column     2."),
        std::string::npos)
        << report;
    EXPECT_EQ(report.find("Note: the second matrix"), std::string::npos);
    EXPECT_NE(report.find("MANTEL TEST RESULTS: Mantel`s asymptotic approximation method"),
              std::string::npos);
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// Groups | PerMANOVA of 1, 1, 5 | 1, 5, 5: the 2 of 20 splits that separate
// the values leave no residual variance. The summary row has no asterisks
// and a line gives the number of such runs.
TEST_F(LibraryRuns, PerManovaSummarizesTheFiniteRandomizedRuns) {
    const std::vector<std::string> names = {"P1", "P2", "P3", "P4", "P5", "P6"};
    writeNumbers(userFiles() / "Cover.qel", names, {"Sp1"}, {{1}, {1}, {5}, {1}, {5}, {5}}, "Species");
    writeNumbers(userFiles() / "Groups.qel", names, {"G"}, {{1}, {1}, {1}, {2}, {2}, {2}}, "Factor");

    startProgram();
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    app::TPerMANOVAOptions& o = tavrel::app::Session::current().options().PerMANOVAOptions;
    o.PerMANOVADesign = 0;   // one-way
    o.PerMANOVADistance = 3; // Euclidean
    o.PerMANOVAFactor1 = "G";
    o.PerMANOVARandomizationTest = 1;
    o.PerMANOVARandomizationRuns = "999";
    o.PerMANOVARandomOption = 1;
    o.PerMANOVARandomSeeds = "57";
    fakeUi.messages.clear();
    run("PerMANOVA");

    EXPECT_EQ(errorText(), "");
    const std::string report = resultText();
    const std::size_t summary = report.find("Statistics from randomizations");
    ASSERT_NE(summary, std::string::npos) << report;
    const std::size_t row = report.find("\r\nG   ", summary);
    ASSERT_NE(row, std::string::npos) << report;
    const std::string line = report.substr(row + 2, report.find("\r\n", row + 2) - row - 2);
    EXPECT_EQ(line.find('*'), std::string::npos) << line;
    EXPECT_NE(report.find(" randomized runs gave an unbounded F (no variance in its denominator);"),
              std::string::npos)
        << report;
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// Ordination | Bray-Curtis on the example community with subjective
// endpoints for axis 1 and, for axes 2 and 3, a rule 4 that the options
// file may hold but that cannot follow the subjective axes: the library
// refuses it with error 60, the program shows the message and keeps
// running, and the result file is readable.
TEST_F(LibraryRuns, PolarOrdinationRefusesARuleOutOfRangeAfterTheSubjectiveAxes) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    startProgram();
    open(app::MainSlot, community);
    app::OptionValues& ov = tavrel::app::Session::current().options();
    ov.BcordOptions.BcordEndPoint = 3; // subjective ends
    ov.BcordOptions.Axes = "3";
    ov.BcordNSEPA = "1";
    ov.BcordNonSubjective = 3; // rule 4 again, out of its range 1..3
    // The set-up dialogs pass the held values on; the rule's own dialog
    // cannot show rule 4 and is closed without storing, as when the value
    // comes from a batch's options. Axis 1 gets the first two rows.
    modalAnswer = [](QDialog& dialog) {
        if (dynamic_cast<TBcordEndpointMethodForm*>(&dialog)) {
            dialog.QDialog::done(QDialog::Accepted);
            return dialog.result();
        }
        if (auto* pick = dynamic_cast<TBcordPickListForm*>(&dialog)) {
            ControlOf<QListWidget>(*pick, "BcordListBox")->item(0)->setSelected(true);
            ControlOf<QListWidget>(*pick, "BcordListBox")->item(1)->setSelected(true);
        }
        dialog.accept();
        return dialog.result();
    };
    fakeUi.messages.clear();
    run("BrayCurtis");

    // The options file the library read holds the case.
    const std::string options = testsupport::readFileBytes(work() / "TAVREL7.OPT");
    const auto valueOf = [&](const std::string& label) {
        const std::size_t at = options.find("\r\n" + label + " ");
        if (at == std::string::npos)
            return std::string("?");
        const std::size_t value = options.find("\r\n", at + 2) + 2;
        return options.substr(value, options.find("\r\n", value) - value);
    };
    EXPECT_EQ(valueOf("BcordEndPoint"), "4");
    EXPECT_EQ(valueOf("BcordNSEPA"), "1");
    EXPECT_EQ(valueOf("BcordNonSubjective"), "4");

    EXPECT_EQ(errorText(), "Options from Tavrel options file not recognized\r\n");
    const std::string report = resultText();
    EXPECT_NE(report.find(" Bray-Curtis Ordination "), std::string::npos) << report;
    EXPECT_EQ(report.find("Endpoints for axis"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    bool shown = false;
    for (const auto& m : fakeUi.messages)
        shown = shown || m.text.contains(QStringLiteral("Options from Tavrel options file not recognized"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(form->isVisible());
}

// Selects the entry `name` of a list as a user clicks it.
void pick(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.front());
}

// Groups | PerMANOVA and Groups | Indicator Species Analysis on the example
// community, grouped by the environment matrix's Grazing, chosen in the
// set-up dialogs as a user does: both run to their results without an
// error file. Grazing holds 15 grazed and 15 ungrazed units, so the
// one-way design is balanced.
TEST_F(LibraryRuns, PerManovaAndIndicatorSpeciesByGrazingRunFromTheirDialogs) {
    const fs::path community = userFiles() / "Community.qel";
    const fs::path environment = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    startProgram();
    open(app::MainSlot, community);
    open(app::SecondSlot, environment);
    // Stored choices that no longer fit: the dialogs are what sets them.
    app::OptionValues& ov = tavrel::app::Session::current().options();
    ov.PerMANOVAOptions.PerMANOVAFactor1 = "Elevation";
    ov.MRPPVarName = "";
    ov.MRPPGroupingMatrix = 0;
    ov.PerMANOVAOptions.PerMANOVARandomizationRuns = "99";
    ov.PerMANOVAOptions.PerMANOVARandomOption = 1;
    ov.PerMANOVAOptions.PerMANOVARandomSeeds = "17";
    ov.IndicatorOptions.IndicatorRandomizationRuns = "99";
    ov.IndicatorOptions.IndicatorRandomOption = 1;
    ov.IndicatorOptions.IndicatorRandomSeeds = "17";
    QStringList shown;
    modalAnswer = [&shown](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* f = dynamic_cast<TPerMANOVAForm*>(&dialog)) {
            ControlOf<RadioGroup>(*f, "DistanceRadioGroup")->setIndex(0);
            ControlOf<RadioGroup>(*f, "DesignRadioGroup")->setIndex(0);
            ControlOf<QCheckBox>(*f, "RandomizationTestCheckBox")->setChecked(true);
            pick(ControlOf<QListWidget>(*f, "Factor1VariableListBox"), QStringLiteral("Grazing"));
        } else if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog)) {
            ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
        } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
            pick(ControlOf<QListWidget>(*v, "VariableListBox"), QStringLiteral("Grazing"));
        } else if (auto* i = dynamic_cast<TIndicatorSetupForm*>(&dialog)) {
            ControlOf<RadioGroup>(*i, "AnalysisRadioGroup")->setIndex(0);
            ControlOf<QCheckBox>(*i, "ExcludeCheckBox")->setChecked(false);
            ControlOf<QCheckBox>(*i, "RandomizationTestCheckBox")->setChecked(true);
        } else if (auto* modified = dynamic_cast<TModifiedForm*>(&dialog)) {
            // The PerMANOVA results give way to the next run's.
            ControlOf<QPushButton>(*modified, "DiscardButton")->click();
            return dialog.result();
        }
        dialog.accept();
        return dialog.result();
    };
    fakeUi.messages.clear();
    run("PerMANOVA");
    EXPECT_EQ(errorText(), "");
    std::string report = resultText();
    EXPECT_NE(report.find("Grazing"), std::string::npos) << report;
    EXPECT_EQ(report.find("unbalanced"), std::string::npos) << report;
    EXPECT_NE(report.find("Statistics from randomizations"), std::string::npos) << report;
    EXPECT_EQ(tavrel::app::Session::current().options().PerMANOVAOptions.PerMANOVAFactor1, "Grazing");

    run("IndicatorSpeciesAnalysis");
    EXPECT_EQ(errorText(), "");
    report = resultText();
    EXPECT_NE(report.find("Groups were defined by values of: Grazing"), std::string::npos) << report;
    EXPECT_NE(report.find("Indicator values finished"), std::string::npos) << shown.join('|').toStdString();
    EXPECT_EQ(shown.filter(QStringLiteral("Grouping Variable")),
              QStringList{QStringLiteral("Second Matrix Indicator Species Analysis Grouping Variable")});
    EXPECT_TRUE(shown.contains(QStringLiteral("Indicator Species Analysis Grouping Matrix")));
    EXPECT_TRUE(shown.contains(QStringLiteral("PerMANOVA Setup")));
    // Grazing is categorical: no incompatibility warning.
    EXPECT_TRUE(shown.filter(QStringLiteral("Incompatibility")).isEmpty());
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// Groups | PerMANOVA by a factor with three and two replicates: the
// one-way design refuses it by name.
TEST_F(LibraryRuns, PerManovaRefusesAnUnbalancedFactorByName) {
    const std::vector<std::string> names = {"P1", "P2", "P3", "P4", "P5"};
    writeNumbers(userFiles() / "Cover.qel", names, {"Sp1", "Sp2"}, {{1, 2}, {1, 3}, {5, 1}, {1, 4}, {5, 5}},
                 "Species");
    writeNumbers(userFiles() / "Groups.qel", names, {"Treatment"}, {{1}, {1}, {1}, {2}, {2}}, "Factor");
    startProgram();
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    app::OptionValues& ov = tavrel::app::Session::current().options();
    ov.PerMANOVAOptions.PerMANOVADesign = 0;
    ov.PerMANOVAOptions.PerMANOVADistance = 3;
    ov.PerMANOVAOptions.PerMANOVAFactor1 = "Treatment";
    ov.PerMANOVAOptions.PerMANOVARandomizationTest = 0;
    run("PerMANOVA");
    EXPECT_NE((errorText() + resultText()).find("Treatment has unbalanced group sizes."), std::string::npos)
        << errorText() << resultText();
}

// Groups | Indicator Species Analysis with group 3 of three excluded in
// the exclusion dialog: GROUPS2.TMP names it and the library analyses the
// four rows of the other two groups.
TEST_F(LibraryRuns, IndicatorSpeciesLeavesOutTheRowsOfAnExcludedGroup) {
    const std::vector<std::string> names = {"P1", "P2", "P3", "P4", "P5", "P6"};
    writeNumbers(userFiles() / "Cover.qel", names, {"Sp1", "Sp2"},
                 {{5, 0}, {4, 1}, {0, 6}, {1, 5}, {2, 2}, {3, 3}}, "Species");
    writeNumbers(userFiles() / "Groups.qel", names, {"G"}, {{1}, {1}, {2}, {2}, {3.5}, {3}}, "Factor");
    startProgram();
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    app::OptionValues& ov = tavrel::app::Session::current().options();
    ov.IndicatorOptions.IndicatorRandomizationTest = 0;
    QStringList shown, labels;
    modalAnswer = [&shown, &labels](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog)) {
            ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
        } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
            pick(ControlOf<QListWidget>(*v, "VariableListBox"), QStringLiteral("G"));
        } else if (auto* i = dynamic_cast<TIndicatorSetupForm*>(&dialog)) {
            ControlOf<RadioGroup>(*i, "AnalysisRadioGroup")->setIndex(0);
            ControlOf<QCheckBox>(*i, "ExcludeCheckBox")->setChecked(true);
        } else if (auto* x = dynamic_cast<TMRPPGroupNumbersForm*>(&dialog)) {
            // Each group shows the cell of its first row, as the matrix
            // window shows it.
            EXPECT_EQ(ControlOf<QTableWidget>(*x, "GroupsStringGrid")->rowCount(), 3);
            labels.clear();
            for (int row = 0; row < ControlOf<QTableWidget>(*x, "GroupsStringGrid")->rowCount(); ++row)
                labels << ControlOf<QTableWidget>(*x, "GroupsStringGrid")->item(row, 1)->text();
            x->SetMark(2, true);
        } else if (dynamic_cast<TGroupCWarningForm*>(&dialog)) {
            // 3.5 is no class number: the user goes on with it as 3.
        }
        dialog.accept();
        return dialog.result();
    };
    run("IndicatorSpeciesAnalysis");

    EXPECT_TRUE(shown.contains(QStringLiteral("Indicator Species Analysis Incompatibility Warning")))
        << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Indicator Species Analysis Exclude Groups")));
    EXPECT_EQ(labels, (QStringList{"1", "2", "3.5"}));
    EXPECT_EQ(testsupport::readFileBytes(work() / "GROUPS2.TMP"),
              (userFiles() / "Groups.qel").string() + "\r\nG\r\n3\r\n");
    EXPECT_EQ(errorText(), "");
    const std::string report = resultText();
    EXPECT_NE(report.find("Input data has:       4 Plot"), std::string::npos) << report;
    EXPECT_NE(report.find("Indicator values finished"), std::string::npos) << report;
}

// Ordination | NMS Scores, one axis at a time, of a dozen new rows that copy
// calibration rows: the one calibration column is the one axis's scores
// (divided by `scale`) plus 1, so under Euclidean distance each copy's best
// place is its own row's score (within the finest grid step, R/500). The
// report and the graph and text score files name each copy's score.
void LibraryRuns::placeCopiesOfCalibrationRows(double scale) {
    const int n = 30, copies = 12;
    std::vector<std::string> names, copyNames;
    std::vector<std::vector<double>> values, copyValues;
    std::vector<float> scores(static_cast<std::size_t>(n) * 3, 0.0f);
    std::vector<std::string> scoreNames;
    unsigned state = 4321u;
    for (int i = 0; i < n; ++i) {
        names.push_back("C" + std::to_string(i + 1));
        scoreNames.push_back(names.back() + std::string(12 - names.back().size(), ' '));
        std::vector<double> row;
        state = state * 1103515245u + 12345u;
        float x = static_cast<float>((state >> 8) % 10000u) / 1000.0f;
        if (i < 2)
            x = i == 0 ? 0.0f : 10.0f; // both ends of the axis
        scores[static_cast<std::size_t>(i)] = static_cast<float>(x * scale);
        row.push_back(static_cast<double>(x) + 1.0);
        values.push_back(row);
    }
    for (int c = 0; c < copies; ++c) {
        copyNames.push_back("copy" + std::to_string(c + 3));
        copyValues.push_back(values[static_cast<std::size_t>(c + 2)]);
    }
    const fs::path files = userFiles();
    writeNumbers(files / "Calib.qel", names, {"sp1"}, values, "Species");
    writeNumbers(files / "New.qel", copyNames, {"sp1"}, copyValues, "Species");
    std::int32_t status = 0;
    ASSERT_EQ(calc::WRITEGRAPH((files / "Calib.gph").string(), "calibration", 3, 3, n, scores.data(),
                               scoreNames, 0, status),
              0);

    startProgram();
    open(app::MainSlot, files / "New.qel");
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = qobject_cast<TNMSScoreForm*>(&dialog)) {
            // Both calibration files chosen through their browse buttons.
            fakeUi.fileAnswers.push_back(QString::fromStdString((files / "Calib.qel").string()));
            ControlOf<FileChoice>(*setup, "CalibrationDataFile")->browseButton()->click();
            fakeUi.fileAnswers.push_back(QString::fromStdString((files / "Calib.gph").string()));
            ControlOf<FileChoice>(*setup, "CalibrationScoresFile")->browseButton()->click();
            // The scores go to a graph file and a text file too.
            for (const auto& [control, file] :
                 {std::pair{"GraphFile", "PLACED.GPH"}, {"TextFile", "PLACED.TXT"}}) {
                auto* choice = ControlOf<FileChoice>(*setup, control);
                choice->checkBox()->setChecked(true);
                fakeUi.fileAnswers.push_back(QString::fromStdString((files / file).string()));
                choice->browseButton()->click();
            }
            ControlOf<RadioGroup>(*setup, "MethodRadioGroup")->setIndex(1);   // one axis at a time
            ControlOf<RadioGroup>(*setup, "DistanceRadioGroup")->setIndex(3); // Euclidean
            ControlOf<QLineEdit>(*setup, "LimitEdit")->setText(QStringLiteral("5"));
        }
        dialog.accept();
        return dialog.result();
    };
    fakeUi.messages.clear();
    run("NMSScores");

    ASSERT_EQ(errorText(), "");
    const std::string report = resultText();
    const std::size_t table = report.find("BEST-FIT SCORES ON EACH AXIS");
    ASSERT_NE(table, std::string::npos) << report << fakeUi.lastMessage().toStdString();
    const double step = 0.02 * std::fabs(scale);
    for (int c = 0; c < copies; ++c) {
        const std::string name = copyNames[static_cast<std::size_t>(c)];
        SCOPED_TRACE(name);
        const double own = scores[static_cast<std::size_t>(c + 2)];
        const std::size_t at = report.find("\r\n" + name + " ", table);
        ASSERT_NE(at, std::string::npos);
        // The name, then the score, the fit and the flag, each apart from
        // the next.
        std::istringstream line(report.substr(at + 2, report.find("\r\n", at + 2) - at - 2));
        std::vector<std::string> t;
        for (std::string w; line >> w;)
            t.push_back(w);
        ASSERT_EQ(t.size(), 4u) << line.str();
        EXPECT_EQ(line.str().find('*'), std::string::npos) << line.str();
        std::size_t used = 0;
        // Two digits at least in the report's eight columns.
        EXPECT_NEAR(std::stod(t[1], &used), own, std::max(step, 0.05 * std::fabs(own))) << line.str();
        EXPECT_EQ(used, t[1].size()) << line.str();
        EXPECT_LT(std::stod(t[2], &used), 1.0) << line.str(); // the stress of the fit
        EXPECT_EQ(used, t[2].size()) << line.str();

        // The score files: the name in 12 characters and the score in the
        // 12 columns after it, as the graph readers take it.
        for (const char* file : {"PLACED.GPH", "PLACED.TXT"}) {
            const std::string text = "\r\n" + testsupport::readFileBytes(files / file);
            const std::size_t row = text.find("\r\n" + name + " ");
            ASSERT_NE(row, std::string::npos) << file << "\n" << text;
            const std::string field = text.substr(row + 2 + 12, 12);
            EXPECT_EQ(field.find('*'), std::string::npos) << file << ": " << field;
            double v = 0;
            EXPECT_TRUE(calc::fmt::readReal(field, 5, v) && std::fabs(v - own) <= step)
                << file << ": " << field;
        }
    }
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

TEST_F(LibraryRuns, NmsScoresPlaceCopiesOfCalibrationRowsOnTheirScores) {
    placeCopiesOfCalibrationRows(1.0);
}

// The same on an axis of scores down to -10^6: every score reaches the
// report and the score files.
TEST_F(LibraryRuns, NmsScoresOfAWideAxisReachTheReportAndTheScoreFiles) {
    placeCopiesOfCalibrationRows(-1e5);
}

// And on an axis of scores of some 10^-7, which the calibration graph file
// holds with their digits: the placement reads an axis, not an empty one,
// and writes the placed scores with theirs.
TEST_F(LibraryRuns, NmsScoresOfANarrowAxisReadTheCalibrationScores) {
    placeCopiesOfCalibrationRows(1e-7);
}

} // namespace
