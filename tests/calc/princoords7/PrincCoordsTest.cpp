// Principal coordinates: the centred matrix and its eigenvalues against
// -1/2 J D^2 J built here with explicit centring matrices and LAPACK's
// dsyev; whole runs for the coordinates of a Euclidean configuration, the
// column scores and the randomization test.
#include "princoords7/CentredMatrix.h"
#include "calc/PartialEigen.h"
#include "princoords7/PrincCoordsRun.h"
#include "calc/ThreadTeam.h"
#include "princoords7/TopEigenvalues.h"

#include "CalcRunFixture.h"
#include "DuneCounts.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "RandomizationTable.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"

#include "calc/Distances.h"
#include "calc/EigenSym.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

#ifdef TAVREL_HAVE_LAPACK
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info);
#endif

namespace {

using testsupport::randomizationRow;
using testsupport::TestMatrix;
using testsupport::textLines;

// Integer abundances: every difference and sum is exact in single
// precision, so distances computed here in double and rounded once to
// single precision are the library's to the bit.
TestMatrix abundances() {
    TestMatrix t;
    const int rows[9][6] = {{12, 3, 0, 0, 5, 1}, {8, 6, 1, 0, 2, 0},  {3, 9, 4, 1, 0, 0},
                            {0, 5, 8, 3, 1, 2},  {0, 1, 6, 7, 0, 4},  {1, 0, 2, 9, 3, 6},
                            {0, 0, 1, 4, 8, 9},  {2, 0, 0, 1, 11, 5}, {7, 2, 0, 0, 9, 0}};
    for (int i = 0; i < 9; ++i) {
        t.rowNames.push_back("Site" + std::to_string(i + 1));
        t.rows.push_back({});
        for (int j = 0; j < 6; ++j)
            t.rows.back().push_back(static_cast<float>(rows[i][j]));
    }
    t.colNames = {"Acer", "Betula", "Carex", "Dryas", "Erica", "Fagus"};
    return t;
}

#ifdef TAVREL_HAVE_LAPACK
TEST(CentredMatrix, EigenvaluesAreThoseOfMinusHalfJD2J) {
    const TestMatrix t = abundances();
    const int n = static_cast<int>(t.rows.size());
    const std::size_t nn = static_cast<std::size_t>(n);
    // Sorensen (Bray-Curtis) distances here, then rounded to single precision.
    std::vector<double> d2(nn * nn, 0.0);
    for (std::size_t i = 0; i < nn; ++i)
        for (std::size_t j = 0; j < nn; ++j) {
            double diff = 0.0, sum = 0.0;
            for (std::size_t k = 0; k < t.colNames.size(); ++k) {
                diff += std::fabs(static_cast<double>(t.rows[i][k]) - t.rows[j][k]);
                sum += static_cast<double>(t.rows[i][k]) + t.rows[j][k];
            }
            const double d = static_cast<float>(diff / sum);
            d2[i + j * nn] = i == j ? 0.0 : d * d;
        }
    // -1/2 J D2 J with J = I - 11'/n, as matrix products.
    std::vector<double> J(nn * nn), tmp(nn * nn, 0.0), G(nn * nn, 0.0);
    for (std::size_t i = 0; i < nn; ++i)
        for (std::size_t j = 0; j < nn; ++j)
            J[i + j * nn] = (i == j ? 1.0 : 0.0) - 1.0 / n;
    for (std::size_t i = 0; i < nn; ++i)
        for (std::size_t j = 0; j < nn; ++j)
            for (std::size_t k = 0; k < nn; ++k)
                tmp[i + j * nn] += J[i + k * nn] * -0.5 * d2[k + j * nn];
    for (std::size_t i = 0; i < nn; ++i)
        for (std::size_t j = 0; j < nn; ++j)
            for (std::size_t k = 0; k < nn; ++k)
                G[i + j * nn] += tmp[i + k * nn] * J[k + j * nn];
    std::vector<double> expected(nn), work(1);
    int lwork = -1, info = 0;
    dsyev_("N", "L", &n, G.data(), &n, expected.data(), work.data(), &lwork, &info);
    lwork = static_cast<int>(work[0]);
    work.resize(static_cast<std::size_t>(lwork));
    dsyev_("N", "L", &n, G.data(), &n, expected.data(), work.data(), &lwork, &info);
    ASSERT_EQ(info, 0);
    std::reverse(expected.begin(), expected.end());

    // The library's path: packed distances, centring, eigenanalysis.
    std::vector<float> x = t.columnMajor(), packed(nn * (nn - 1) / 2);
    std::string name;
    std::int32_t request = 0;
    std::vector<double> stats(t.colNames.size());
    ASSERT_EQ(calc::DISTMATRIX(1, x.data(), n, static_cast<std::int32_t>(t.colNames.size()), packed.data(), 0,
                               t.colNames, name, std::string(t.colNames.size(), 'Q'), request, stats.data()),
              0);
    std::vector<double> g(nn * nn, 0.0), eig(nn);
    const double trace = princoords::centredMatrix(packed.data(), n, g.data());
    std::int32_t status = 0;
    ASSERT_EQ(calc::EIGENSYMDOUBLE(n, status, g.data(), eig.data(), 0), 0);
    double sum = 0.0;
    for (std::size_t k = 0; k < nn; ++k) {
        EXPECT_TRUE(testsupport::nearRel(eig[k], expected[k], 1e-8, expected[0])) << k;
        sum += expected[k];
    }
    EXPECT_LT(expected[nn - 1], -1e-6 * expected[0]); // Sorensen is not Euclidean here
    EXPECT_NEAR_REL(trace, sum, 1e-10);
}
#endif

class PcoaRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(const TestMatrix& m, std::map<Item, std::string> items) {
        items.emplace(Item::PCoARandomizationTest, "1");
        testsupport::writeMatrixFile(workFile("WORK.QEL").string(), m);
        write("TAVREL7.OPT", testsupport::optionsFileWith(items));
    }
    void run(int threads = 0) {
        runEntry([threads] { princoords::runPrincCoords(threads); });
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

// Points of a three-dimensional configuration: Euclidean distances come
// back from the coordinates, on three positive axes, to the five decimals
// of the graph file; both with the vectors of the first axes alone and
// with all of them listed (the full eigenanalysis).
TEST_F(PcoaRunTest, CoordinatesReproduceEuclideanDistances) {
    TestMatrix t;
    t.colNames = {"X", "Y", "Z"};
    t.rows = {{0, 0, 0}, {3, 1, 0}, {1, 4, 2}, {5, 2, 7}, {2, 6, 1}, {7, 7, 3}, {4, 0, 5}, {6, 3, 2}};
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        t.rowNames.push_back(std::string("P").append(std::to_string(i + 1)));
    for (const char* listed : {"1", "2"}) {
        SCOPED_TRACE(listed);
        setUp(t, {{Item::PCoADistance, "4"},
                  {Item::PCoACalculateScoresFor, "1"},
                  {Item::PCoAListScaledEigenvectors, listed},
                  {Item::Main312, "/data/plots.qel"}});
        run();
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const auto scores = graphScores(read("GRAPHROW.GPH"));
        ASSERT_EQ(scores.size(), t.rows.size());
        ASSERT_EQ(scores[0].size(), 3u);
        for (std::size_t i = 0; i < t.rows.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                double d = 0.0, e = 0.0;
                for (std::size_t k = 0; k < 3; ++k) {
                    d += (t.rows[i][k] - t.rows[j][k]) * (t.rows[i][k] - t.rows[j][k]);
                    e += (scores[i][k] - scores[j][k]) * (scores[i][k] - scores[j][k]);
                }
                EXPECT_NEAR(std::sqrt(e), std::sqrt(d), 5e-5) << i << "," << j;
            }
        EXPECT_FALSE(exists("GRAPHCOL.GPH")); // item 241 off
        EXPECT_NE(read("RESULT.TXT").find("Number of positive eigenvalues:       3"), std::string::npos);
        // The report names the matrix it analysed under the project line.
        EXPECT_NE(read("RESULT.TXT").find(" Project file: \r\n  Main matrix: /data/plots.qel\r\n"),
                  std::string::npos);
    }
}

TEST_F(PcoaRunTest, NegativeEigenvaluesAreListedWithTheirShare) {
    setUp(abundances(), {{Item::PCoADistance, "1"}, {Item::PCoACalculateScoresFor, "2"}});
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::string report = read("RESULT.TXT");
    EXPECT_NE(report.find("NEGATIVE EIGENVALUES"), std::string::npos);
    EXPECT_NE(report.find("Sum of negative eigenvalues:"), std::string::npos);
    const auto cols = textLines(read("GRAPHCOL.GPH"));
    EXPECT_EQ(cols.size(), 2u + 6u);
}

// Abundances along a gradient, many rows: large enough for the threaded
// passes of the eigenanalysis.
TestMatrix gradient(int rows, int cols) {
    TestMatrix t;
    std::uint32_t state = 3;
    for (int j = 0; j < cols; ++j)
        t.colNames.push_back(std::string("Sp").append(std::to_string(j + 1)));
    for (int i = 0; i < rows; ++i) {
        t.rowNames.push_back(std::string("R").append(std::to_string(i + 1)));
        t.rows.push_back({});
        for (int j = 0; j < cols; ++j) {
            state = state * 1664525u + 1013904223u;
            const double d = 6.0 * i / rows - 0.4 * j;
            t.rows.back().push_back(static_cast<float>(
                std::floor(9.0 * std::exp(-0.5 * d * d) * (state >> 8) / 16777216.0 + 0.7)));
        }
    }
    return t;
}

// The report with its eigenvalues, negative ones included, and the
// coordinates of the graph file are those of the full eigenanalysis, which
// a run takes when the scaled eigenvectors are listed; and the same for any
// number of threads. The two runs differ only by the listing itself.
TEST_F(PcoaRunTest, FirstAxesAsFromTheFullAnalysisForAnyNumberOfThreads) {
    std::map<std::string, std::string> first;
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        setUp(gradient(420, 15), {{Item::PCoADistance, "1"}, {Item::PCoACalculateScoresFor, "2"}});
        run(threads);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        for (const char* name : {"RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH"}) {
            if (threads == 1)
                first[name] = read(name);
            else
                EXPECT_EQ(read(name), first[name]) << name;
        }
    }
    const std::string partial = first["RESULT.TXT"];
    ASSERT_NE(partial.find("NEGATIVE EIGENVALUES"), std::string::npos);
    setUp(gradient(420, 15), {{Item::PCoADistance, "1"},
                              {Item::PCoACalculateScoresFor, "2"},
                              {Item::PCoAListScaledEigenvectors, "2"}});
    run(1);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_EQ(read("GRAPHROW.GPH"), first["GRAPHROW.GPH"]);
    EXPECT_EQ(read("GRAPHCOL.GPH"), first["GRAPHCOL.GPH"]);
    // The eigenvalue tables, the sums and the negative eigenvalues.
    const std::string full = read("RESULT.TXT");
    const auto from = [](const std::string& text, const char* start, const char* end) {
        const std::size_t a = text.find(start);
        return a == std::string::npos ? std::string() : text.substr(a, text.find(end, a) - a);
    };
    const std::string table = from(partial, "EIGENVALUES, FIRST", "COORDINATES (SCORES)");
    ASSERT_NE(table.find("Sum of negative eigenvalues:"), std::string::npos);
    EXPECT_EQ(from(full, "EIGENVALUES, FIRST", "SCALED EIGENVECTORS"), table);
}

// Passes on one thread or eight: the same report and eigenvalue file byte
// for byte; the file has the observed row first, then one row a run.
TEST_F(PcoaRunTest, RandomizationGivesTheSameFilesForOneAndEightThreads) {
    std::map<std::string, std::string> first;
    for (const int threads : {1, 8}) {
        setUp(abundances(), {{Item::PCoADistance, "1"},
                             {Item::PCoARandomizationTest, "2"},
                             {Item::PCoARandomOption, "2"},
                             {Item::PCoARandomSeeds, "91"},
                             {Item::PCoARandomizationRuns, "29"},
                             {Item::PCoAWriteRandomization, "2"},
                             {Item::PCoARandomizationFileName, "RandEigsPCoA.csv"}});
        run(threads);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        for (const char* name : {"RESULT.TXT", "RandEigsPCoA.csv", "GRAPHROW.GPH"}) {
            if (threads == 1)
                first[name] = read(name);
            else
                EXPECT_EQ(read(name), first[name]) << name;
        }
    }
    const auto csv = textLines(first["RandEigsPCoA.csv"]);
    ASSERT_EQ(csv.size(), 31u);
    EXPECT_EQ(csv[0].substr(0, 16), "Run,Eigval 1,Eig");
    EXPECT_EQ(csv[1].substr(0, 9), "Observed,");
    EXPECT_EQ(csv[30].substr(0, 9), "Run   29,");
}

// Twelve plots of eight species, P07 empty and the species "Zero" absent
// from every plot; within-column shuffles of these sparse columns leave
// one plot or more empty in most passes.
TestMatrix plotsWithAnEmptyPlot() {
    TestMatrix t;
    t.colNames = {"Sp1", "Sp2", "Sp3", "Sp4", "Sp5", "Zero", "Sp7", "Sp8"};
    t.rows = {{3, 0, 0, 1, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 1, 0}, {1, 0, 4, 0, 0, 0, 0, 0},
              {0, 0, 0, 2, 5, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 3}, {0, 0, 2, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 3, 0, 0, 2, 0},
              {0, 3, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 2, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 3, 0}};
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        t.rowNames.push_back((i < 9 ? "P0" : "P") + std::to_string(i + 1));
    return t;
}

// Each plot holds one species of its own: a shuffle almost never leaves
// every plot (or all but one) occupied.
TestMatrix onePlotPerSpecies() {
    TestMatrix t;
    for (int i = 0; i < 12; ++i) {
        t.rowNames.push_back("P" + std::to_string(i + 1));
        t.colNames.push_back("Sp" + std::to_string(i + 1));
        t.rows.push_back(std::vector<float>(12, 0.0f));
        t.rows.back()[static_cast<std::size_t>(i)] = static_cast<float>(i % 3 + 1);
    }
    return t;
}

std::map<Item, std::string> randomizedWith(const char* distance) {
    return {{Item::PCoADistance, distance},     {Item::PCoACalculateScoresFor, "2"},
            {Item::PCoARandomizationTest, "2"}, {Item::PCoARandomOption, "2"},
            {Item::PCoARandomSeeds, "37"},      {Item::PCoARandomizationRuns, "99"}};
}

// Sorensen takes the one empty plot of the real data (distance 1 to every
// other plot), so the randomization takes shuffles that leave one plot
// empty and draws again those that leave two, whose distance the measure
// does not define: the test runs to its end, the same on one thread or
// eight, with the warning of the empty species among the results.
TEST_F(PcoaRunTest, ShufflesWithTwoEmptyPlotsAreDrawnAgainUnderSorensen) {
    std::map<std::string, std::string> first;
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        setUp(plotsWithAnEmptyPlot(), randomizedWith("1"));
        run(threads);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::string report = read("RESULT.TXT");
        EXPECT_NE(report.find("Empty columns found.\r\nCannot calculate column scores."), std::string::npos)
            << report;
        EXPECT_NE(report.find("RANDOMIZATION RESULTS"), std::string::npos) << report;
        EXPECT_NE(report.find("PCoA completed"), std::string::npos);
        EXPECT_TRUE(exists("GRAPHROW.GPH"));
        for (const char* name : {"RESULT.TXT", "GRAPHROW.GPH"}) {
            const std::string text = read(name);
            const std::size_t dated = text.find("RANDOMIZATION RESULTS");
            if (threads == 1)
                first[name] = text.substr(dated == std::string::npos ? 0 : dated);
            else
                EXPECT_EQ(text.substr(dated == std::string::npos ? 0 : dated), first[name]) << name;
        }
    }
}

// What stops a run is named: an empty plot of the real data under a
// proportional measure by its own number. A run that fails after writing
// its scores leaves no graph file.
TEST_F(PcoaRunTest, AFailedRunNamesWhatStoppedItAndLeavesNoScores) {
    struct Case {
        const char* name;
        TestMatrix data;
        const char* distance;
        std::vector<std::string> error;
    };
    const Case cases[] = {
        {"empty plot, Relative Sorensen",
         plotsWithAnEmptyPlot(),
         "2",
         {"Delete empty rows from matrix, or choose another distance measure, if applicable then rerun.",
          "Row number       7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        setUp(c.data, randomizedWith(c.distance));
        run(1);
        const std::string error = errorText();
        for (const std::string& text : c.error)
            EXPECT_NE(error.find(text), std::string::npos) << error;
        EXPECT_EQ(error.find("Row number       6"), std::string::npos) << error;
        EXPECT_FALSE(exists("GRAPHROW.GPH"));
        EXPECT_FALSE(exists("GRAPHCOL.GPH"));
    }
}

// Shuffles that the measure cannot take over and over (one species in each
// plot: nearly every shuffle empties a plot) give up the randomization
// test, not the analysis: the eigenvalues and the scores of the real data
// stand, the report says the test was left out, and the run completes with
// its graph file and no error.
TEST_F(PcoaRunTest, AGivenUpTestLeavesTheAnalysisStanding) {
    for (const char* distance : {"1", "2"}) {
        SCOPED_TRACE(distance);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        std::filesystem::remove(workFile("GRAPHROW.GPH"));
        setUp(onePlotPerSpecies(), randomizedWith(distance));
        run(1);
        EXPECT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::string report = read("RESULT.TXT");
        EXPECT_NE(report.find("Randomization created empty rows 1000 times. Matrix too sparse for the "
                              "randomization test.\r\n   Unable to complete randomization test, so "
                              "proceeding without that."),
                  std::string::npos)
            << report;
        EXPECT_EQ(report.find("RANDOMIZATION RESULTS"), std::string::npos) << report;
        EXPECT_NE(report.find("PCoA completed"), std::string::npos) << report;
        EXPECT_TRUE(exists("GRAPHROW.GPH"));
    }
}

// Rows that a relative measure makes alike, one a multiple of another,
// are at distance 0 but for the rounding of their proportions: the run
// stops as it does for rows alike, with no eigenvalue of 1e-32 reported as
// 100 % of the variance and no scores. Rows that differ in the fourth digit
// of a proportion still make an axis.
TEST_F(PcoaRunTest, ProportionalRowsUnderARelativeMeasureHaveNoVariance) {
    auto multiples = [](const std::vector<float>& base, const std::vector<float>& factors) {
        TestMatrix t;
        for (std::size_t j = 0; j < base.size(); ++j)
            t.colNames.push_back("Sp" + std::to_string(j + 1));
        for (std::size_t i = 0; i < factors.size(); ++i) {
            t.rowNames.push_back("R" + std::to_string(i + 1));
            t.rows.push_back({});
            for (const float v : base)
                t.rows.back().push_back(v * factors[i]);
        }
        return t;
    };
    // The fifth sample unit of the dune meadow data.
    const std::vector<float> dune5{2, 0, 0, 0, 4, 2, 2, 0, 0, 0, 0, 4, 0, 0, 0,
                                   0, 2, 5, 2, 6, 0, 5, 0, 0, 3, 2, 2, 0, 2, 0};
    const TestMatrix oneTwoThree = multiples({1, 2, 3}, {1, 2, 3, 5, 7, 10});
    const TestMatrix thirds = multiples({1, 2, 3}, {1.0f, 1.0f / 3.0f, 1.0f / 7.0f});
    const TestMatrix duneMultiples = multiples(dune5, {1, 2, 3, 4, 5, 6, 8, 10});
    struct Case {
        const char* name;
        TestMatrix data;
        const char* distance;
    };
    const Case cases[] = {
        {"k (1, 2, 3), Relative Euclidean", oneTwoThree, "5"},
        {"thirds and sevenths, Relative Sorensen", thirds, "2"},
        {"dune unit 5 times 1..10, Relative Euclidean", duneMultiples, "5"},
        {"dune unit 5 times 1..10, Morisita-Horn", duneMultiples, "9"},
        {"k (1, 2, 3), Chi-squared", oneTwoThree, "7"},
        {"thirds and sevenths, Correlation", thirds, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        setUp(c.data, {{Item::PCoADistance, c.distance}});
        run(1);
        EXPECT_NE(errorText().find("No variance in the data"), std::string::npos) << read("RESULT.TXT");
        // The rows differ: neither the message nor the report says they
        // are the same; both give the reason, whether the distances are 0
        // exactly or but for rounding.
        EXPECT_EQ(errorText().find("every row is the same"), std::string::npos) << errorText();
        EXPECT_NE(errorText().find("the rows differ, but the measure"), std::string::npos) << errorText();
        EXPECT_NE(read("RESULT.TXT").find("the measure makes the rows alike."), std::string::npos)
            << read("RESULT.TXT");
        EXPECT_EQ(read("RESULT.TXT").find("EIGENVALUES"), std::string::npos) << read("RESULT.TXT");
        EXPECT_FALSE(exists("GRAPHROW.GPH"));
    }
    // The third row 3 x (1, 2, 3.001): its proportions differ from the
    // others' by some 1e-4, a distance of that order and one axis.
    TestMatrix near = multiples({1, 2, 3}, {1, 2, 3});
    near.rows[2][2] = 9.003f;
    std::filesystem::remove(workFile("TAVREL.ERR"));
    setUp(near, {{Item::PCoADistance, "5"}});
    run(1);
    EXPECT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_TRUE(exists("GRAPHROW.GPH"));
}

} // namespace

namespace {

// The Lanczos route of the randomization passes against the full
// eigenanalysis: the first ten eigenvalues of centred matrices of scattered
// points (distinct and clustered spectra) and of a random symmetric matrix.
TEST(TopEigenvalues, AgreeWithTheFullEigenanalysis) {
    struct Case {
        int n, dims;
    };
    std::uint32_t state = 7;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (const Case c : {Case{60, 3}, Case{200, 40}, Case{400, 400}, Case{12, 12}}) {
        SCOPED_TRACE(c.n);
        const std::size_t n = static_cast<std::size_t>(c.n);
        std::vector<double> pts(n * static_cast<std::size_t>(c.dims));
        for (double& p : pts)
            p = uniform();
        std::vector<float> packed(n * (n - 1) / 2);
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j) {
                double d = 0.0;
                for (int k = 0; k < c.dims; ++k) {
                    const double e = pts[i * static_cast<std::size_t>(c.dims) + static_cast<std::size_t>(k)] -
                                     pts[j * static_cast<std::size_t>(c.dims) + static_cast<std::size_t>(k)];
                    d += std::fabs(e); // city-block: not Euclidean, negative eigenvalues too
                }
                packed[i * (i - 1) / 2 + j] = static_cast<float>(d);
            }
        std::vector<double> g(n * n, 0.0), full(n), top(10);
        princoords::centredMatrix(packed.data(), c.n, g.data());
        std::vector<double> copy = g, work;
        ASSERT_TRUE(princoords::topEigenvalues(g.data(), c.n, std::min(10, c.n), top.data(), work));
        std::int32_t status = 0;
        ASSERT_EQ(calc::EIGENSYMDOUBLE(c.n, status, copy.data(), full.data(), 0, calc::EigenMode::ValuesOnly),
                  0);
        for (std::size_t k = 0; k < std::min<std::size_t>(10, n); ++k)
            EXPECT_TRUE(testsupport::nearRel(top[k], full[k], 1e-9, full[0])) << k;
    }
}

} // namespace

namespace {

// The passes' route: -1/2 J D^2 J applied from the packed distances gives
// the first eigenvalues of the centred matrix.
// Cases: distances of no pattern; Sorensen distances of a sparse random
// table, whose first eigenvalues crowd together as a shuffled table's do;
// Euclidean distances of points in a plane and its third dimension, a
// centred matrix of rank 3 whose other first eigenvalues are 0.
TEST(TopEigenvalues, FromThePackedDistancesAsFromTheCentredMatrix) {
    std::uint32_t state = 11;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    struct Case {
        const char* name;
        int n;
        std::function<float(std::size_t, std::size_t)> distance;
    };
    const int sparseRows = 500, sparseCols = 60;
    std::vector<double> table(static_cast<std::size_t>(sparseRows * sparseCols));
    for (double& v : table)
        v = uniform() < 0.08 ? std::floor(1.0 + 9.0 * uniform()) : 0.0;
    for (int i = 0; i < sparseRows; ++i)
        table[static_cast<std::size_t>(i * sparseCols)] += 1.0;
    auto sorensen = [&](std::size_t i, std::size_t j) {
        double diff = 0.0, sum = 0.0;
        for (std::size_t c = 0; c < static_cast<std::size_t>(sparseCols); ++c) {
            const double a = table[i * sparseCols + c], b = table[j * sparseCols + c];
            diff += std::fabs(a - b);
            sum += a + b;
        }
        return static_cast<float>(diff / sum);
    };
    std::vector<double> pts(3 * 300);
    for (double& p : pts)
        p = uniform();
    auto plane = [&](std::size_t i, std::size_t j) {
        double d = 0.0;
        for (std::size_t c = 0; c < 3; ++c)
            d += (pts[3 * i + c] - pts[3 * j + c]) * (pts[3 * i + c] - pts[3 * j + c]);
        return static_cast<float>(std::sqrt(d));
    };
    const Case cases[] = {
        {"no pattern", 150,
         [](std::size_t i, std::size_t j) {
             return static_cast<float>(std::fabs(std::sin(0.37 * static_cast<double>(i * i + 3 * j))) + 0.1);
         }},
        {"sparse table, Sorensen", sparseRows, sorensen},
        {"points in three dimensions", 300, plane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t nn = static_cast<std::size_t>(c.n);
        std::vector<float> packed(nn * (nn - 1) / 2);
        for (std::size_t i = 1; i < nn; ++i)
            for (std::size_t j = 0; j < i; ++j)
                packed[i * (i - 1) / 2 + j] = c.distance(i, j);
        std::vector<double> g(nn * nn, 0.0), full(nn), top(10), work;
        princoords::centredMatrix(packed.data(), c.n, g.data());
        ASSERT_TRUE(princoords::topCentredEigenvalues(packed.data(), c.n, 10, top.data(), work));
        // Every kernel level gives the same figures to the bit.
        for (const calc::DistKernels level : {calc::DistKernels::Avx2, calc::DistKernels::Portable}) {
            calc::limitDistanceKernels(level);
            std::vector<double> again(10);
            const bool done = princoords::topCentredEigenvalues(packed.data(), c.n, 10, again.data(), work);
            calc::limitDistanceKernels(calc::DistKernels::Avx512);
            ASSERT_TRUE(done);
            EXPECT_EQ(again, top) << "kernel level " << static_cast<int>(level);
        }
        std::int32_t status = 0;
        ASSERT_EQ(calc::EIGENSYMDOUBLE(c.n, status, g.data(), full.data(), 0, calc::EigenMode::ValuesOnly),
                  0);
        for (std::size_t k = 0; k < 10; ++k)
            EXPECT_TRUE(testsupport::nearRel(top[k], full[k], 1e-11, full[0]))
                << k << ": " << top[k] << " " << full[k];
    }
}

} // namespace

namespace {

// Packed distances (pair (i, j), j < i, at i(i-1)/2 + j) between points
// given row by row, Euclidean or city-block, rounded once to single
// precision as the library stores them.
std::vector<float> packedDistances(const std::vector<std::vector<double>>& pts, bool cityBlock) {
    const std::size_t n = pts.size();
    std::vector<float> packed(n * (n - 1) / 2);
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            double d = 0.0;
            for (std::size_t k = 0; k < pts[i].size(); ++k) {
                const double e = pts[i][k] - pts[j][k];
                d += cityBlock ? std::fabs(e) : e * e;
            }
            packed[i * (i - 1) / 2 + j] = static_cast<float>(cityBlock ? d : std::sqrt(d));
        }
    return packed;
}

std::vector<std::vector<double>> scattered(std::size_t n, std::size_t dims, std::uint32_t seed) {
    std::vector<std::vector<double>> pts(n, std::vector<double>(dims));
    for (auto& p : pts)
        for (double& x : p) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<double>(seed >> 8) / 16777216.0;
        }
    return pts;
}

struct PartialResult {
    std::vector<double> values, vectors;
    calc::PartialEigenStatus status = calc::PartialEigenStatus::Done;
};

PartialResult partialOf(const std::vector<float>& packed, int n, int k, int threads) {
    const std::size_t nn = static_cast<std::size_t>(n);
    std::vector<double> g(nn * nn, 0.0);
    princoords::centredMatrix(packed.data(), n, g.data());
    PartialResult r;
    r.values.assign(nn, 0.0);
    std::int32_t failedRow = 0;
    r.status = calc::partialEigen(
        g.data(), n, r.values.data(), [k](const double*) { return k; }, r.vectors, threads,
        [](std::int32_t) { return false; }, failedRow);
    return r;
}

// Eigenvalues by hand: every pair of n points at the same distance d gives
// -1/2 J D^2 J = d^2/2 (I - 11'/n), the eigenvalue d^2/2 n-1 times and 0;
// the corners of a unit square, centred at (1/2, 1/2), give X X' with X'X
// = diag(1, 1), so 1 twice; those of a unit cube 2 three times.
TEST(PartialEigen, TiedEigenvaluesFromHandWorkedConfigurations) {
    struct Case {
        const char* name;
        std::vector<float> packed;
        int n;
        std::vector<double> expected; // the largest eigenvalues; the rest are 0
    };
    std::vector<Case> cases;
    {
        const int n = 7;
        cases.push_back(
            {"equidistant", std::vector<float>(n * (n - 1) / 2, 0.5f), n, std::vector<double>(n - 1, 0.125)});
    }
    cases.push_back({"square", packedDistances({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, false), 4, {1.0, 1.0}});
    cases.push_back(
        {"cube",
         packedDistances(
             {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}, false),
         8,
         {2.0, 2.0, 2.0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t nn = static_cast<std::size_t>(c.n);
        const int k = static_cast<int>(std::min<std::size_t>(c.expected.size(), 6));
        const PartialResult r = partialOf(c.packed, c.n, k, 2);
        ASSERT_EQ(r.status, calc::PartialEigenStatus::Done);
        for (std::size_t i = 0; i < nn; ++i)
            EXPECT_NEAR(r.values[i], i < c.expected.size() ? c.expected[i] : 0.0, 1e-6) << i;
        // The vectors: orthonormal, each orthogonal to the constant vector of
        // eigenvalue 0, and eigenvectors: G x = lambda x, with G rebuilt.
        std::vector<double> g(nn * nn, 0.0);
        princoords::centredMatrix(c.packed.data(), c.n, g.data());
        for (int a = 0; a < k; ++a) {
            const double* x = r.vectors.data() + static_cast<std::size_t>(a) * nn;
            double sum = 0.0;
            for (std::size_t i = 0; i < nn; ++i)
                sum += x[i];
            EXPECT_NEAR(sum, 0.0, 1e-9) << a;
            for (int b = 0; b <= a; ++b) {
                const double* y = r.vectors.data() + static_cast<std::size_t>(b) * nn;
                double dot = 0.0;
                for (std::size_t i = 0; i < nn; ++i)
                    dot += x[i] * y[i];
                EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-10) << a << "," << b;
            }
            for (std::size_t i = 0; i < nn; ++i) {
                double gx = 0.0;
                for (std::size_t j = 0; j < nn; ++j)
                    gx += (i >= j ? g[i + j * nn] : g[j + i * nn]) * x[j];
                EXPECT_NEAR(gx, c.expected[static_cast<std::size_t>(a)] * x[i], 1e-6) << a << "," << i;
            }
        }
    }
}

// Against the full routine (all eigenvalues and vectors): the same
// eigenvalues, negative ones included, and the same vectors: one by one
// (with the full routine's vector given the same sign rule) where the
// eigenvalue is single, and the same space, U U', for a group of equal
// ones. Cases: Sorensen distances of the abundances (negative eigenvalues),
// city-block distances on a grid (ties and negative eigenvalues), scattered
// points by city-block distance (large enough for the threaded passes).
TEST(PartialEigen, SameEigenvaluesAndVectorsAsTheFullRoutine) {
    struct Case {
        const char* name;
        std::vector<float> packed;
        int n;
    };
    std::vector<Case> cases;
    {
        const TestMatrix t = abundances();
        const int n = static_cast<int>(t.rows.size());
        std::vector<float> x = t.columnMajor(), packed(static_cast<std::size_t>(n * (n - 1) / 2));
        std::string name;
        std::int32_t request = 0;
        std::vector<double> stats(t.colNames.size());
        ASSERT_EQ(calc::DISTMATRIX(1, x.data(), n, static_cast<std::int32_t>(t.colNames.size()),
                                   packed.data(), 0, t.colNames, name, std::string(t.colNames.size(), 'Q'),
                                   request, stats.data()),
                  0);
        cases.push_back({"Sorensen", packed, n});
    }
    {
        std::vector<std::vector<double>> grid;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                grid.push_back({static_cast<double>(a), static_cast<double>(b)});
        cases.push_back({"grid city-block", packedDistances(grid, true), 16});
    }
    cases.push_back({"scattered city-block", packedDistances(scattered(450, 5, 11), true), 450});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t nn = static_cast<std::size_t>(c.n);
        std::vector<double> full(nn * nn, 0.0), fullValues(nn);
        princoords::centredMatrix(c.packed.data(), c.n, full.data());
        std::int32_t status = 0;
        ASSERT_EQ(calc::EIGENSYMDOUBLE(c.n, status, full.data(), fullValues.data(), 0), 0);
        int positive = 0;
        for (double e : fullValues)
            positive += e > 1e-6 * fullValues[0] ? 1 : 0;
        const int k = std::min(positive, 6);
        const PartialResult r = partialOf(c.packed, c.n, k, 4);
        ASSERT_EQ(r.status, calc::PartialEigenStatus::Done);
        const double scale = std::max(std::fabs(fullValues.front()), std::fabs(fullValues.back()));
        ASSERT_LT(fullValues.back(), -1e-6 * scale); // not Euclidean
        for (std::size_t i = 0; i < nn; ++i)
            EXPECT_NEAR(r.values[i], fullValues[i], 1e-12 * scale) << i;
        auto fullVector = [&](int a) { return full.data() + (nn - 1 - static_cast<std::size_t>(a)) * nn; };
        bool sawTie = false;
        for (int a = 0; a < k;) {
            int b = a + 1; // [a, b): equal eigenvalues
            while (b < c.n &&
                   fullValues[static_cast<std::size_t>(a)] - fullValues[static_cast<std::size_t>(b)] <=
                       1e-9 * scale)
                ++b;
            if (b > k)
                break; // a group cut by the axes reported has no one basis to compare
            if (b == a + 1) {
                calc::orientVector(fullVector(a), c.n);
                const double* x = r.vectors.data() + static_cast<std::size_t>(a) * nn;
                for (std::size_t i = 0; i < nn; ++i)
                    EXPECT_NEAR(x[i], fullVector(a)[i], 1e-8) << a << "," << i;
            } else {
                sawTie = true;
                for (std::size_t i = 0; i < nn; ++i)
                    for (std::size_t j = 0; j < nn; ++j) {
                        double mine = 0.0, theirs = 0.0;
                        for (int t = a; t < b; ++t) {
                            const double* x = r.vectors.data() + static_cast<std::size_t>(t) * nn;
                            mine += x[i] * x[j];
                            theirs += fullVector(t)[i] * fullVector(t)[j];
                        }
                        EXPECT_NEAR(mine, theirs, 1e-8) << a << "," << i << "," << j;
                    }
            }
            a = b;
        }
        if (std::string(c.name) == "grid city-block") {
            EXPECT_TRUE(sawTie);
        }
    }
}

// The reduction spread over 1, 2 or 8 threads gives the same eigenvalues and
// vectors to the bit.
TEST(PartialEigen, SameFiguresForOneTwoAndEightThreads) {
    const int n = 700;
    const std::vector<float> packed = packedDistances(scattered(700, 8, 5), true);
    const PartialResult one = partialOf(packed, n, 6, 1);
    ASSERT_EQ(one.status, calc::PartialEigenStatus::Done);
    for (const int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        const PartialResult r = partialOf(packed, n, 6, threads);
        ASSERT_EQ(r.status, calc::PartialEigenStatus::Done);
        EXPECT_EQ(r.values, one.values);
        EXPECT_EQ(r.vectors, one.vectors);
    }
}

// Gower's matrix by its definition, G(i, j) = a(i, j) - a(i, .) - a(., j)
// + a(., .) with a = -d^2 / 2 and the dots means, against the library's on
// 1, 2 and 8 threads (the same figures to the bit; the upper triangle,
// filled with other figures before, set to 0), for enough points to be
// spread over the threads.
TEST(CentredMatrix, SameMatrixForAnyNumberOfThreadsAsItsDefinition) {
    const int n = 301;
    const std::size_t nn = static_cast<std::size_t>(n);
    const std::vector<float> packed = packedDistances(scattered(nn, 4, 23), true);
    auto a = [&](std::size_t i, std::size_t j) {
        if (i == j)
            return 0.0;
        const double d = packed[i > j ? i * (i - 1) / 2 + j : j * (j - 1) / 2 + i];
        return -0.5 * d * d;
    };
    std::vector<double> mean(nn, 0.0);
    double grand = 0.0;
    for (std::size_t i = 0; i < nn; ++i) {
        for (std::size_t j = 0; j < nn; ++j)
            mean[i] += a(i, j);
        mean[i] /= n;
        grand += mean[i] / n;
    }
    const double sentinel = 12345.0;
    std::vector<double> first;
    double firstTrace = 0.0;
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        std::vector<double> g(nn * nn, sentinel);
        const double trace = princoords::centredMatrix(packed.data(), n, g.data(), threads);
        double expectedTrace = 0.0;
        for (std::size_t j = 0; j < nn; ++j)
            for (std::size_t i = 0; i < nn; ++i) {
                if (i < j) {
                    ASSERT_EQ(g[i + j * nn], 0.0) << i << "," << j;
                    continue;
                }
                const double expected = a(i, j) - mean[i] - mean[j] + grand;
                ASSERT_NEAR(g[i + j * nn], expected, 1e-12 * std::fabs(grand)) << i << "," << j;
                if (i == j)
                    expectedTrace += expected;
            }
        EXPECT_NEAR(trace, expectedTrace, 1e-12 * std::fabs(expectedTrace));
        if (threads == 1) {
            first = g;
            firstTrace = trace;
        } else {
            EXPECT_EQ(g, first);
            EXPECT_EQ(trace, firstTrace);
        }
    }
}

// Every share of a pass runs once, and only after the whole pass before it:
// with one share, with fewer shares than cores and with more (threads then
// wait for a core, and their shares go to others).
TEST(ThreadTeam, EveryShareRunsOnceAPassAfterThePassBefore) {
    for (const std::size_t shares : {1u, 3u, 8u, 13u}) {
        SCOPED_TRACE(shares);
        calc::ThreadTeam team(shares);
        ASSERT_EQ(team.shares(), shares);
        std::vector<int> runs(shares, 0);
        std::vector<std::atomic<int>> stamp(shares);
        std::atomic<int> late{0};
        const int passes = 3000;
        for (int pass = 1; pass <= passes; ++pass)
            team.run([&](std::size_t s) {
                ++runs[s];
                // The next share has run this pass or the one before, no earlier.
                if (stamp[(s + 1) % shares].load() < pass - 1)
                    ++late;
                stamp[s].store(pass);
            });
        EXPECT_EQ(late, 0);
        for (std::size_t s = 0; s < shares; ++s)
            EXPECT_EQ(runs[s], passes) << s;
    }
}

TEST(PartialEigen, SignRuleMakesTheLargestComponentPositive) {
    struct Case {
        std::vector<double> in, out;
    };
    const Case cases[] = {
        {{0.1, -0.9, 0.3}, {-0.1, 0.9, -0.3}},
        {{0.1, 0.9, 0.3}, {0.1, 0.9, 0.3}},
        {{-0.5, 0.5, 0.0}, {0.5, -0.5, 0.0}}, // equal magnitudes: the first row decides
        {{0.0, 0.0}, {0.0, 0.0}},
    };
    for (const Case& c : cases) {
        std::vector<double> x = c.in;
        calc::orientVector(x.data(), static_cast<std::int32_t>(x.size()));
        EXPECT_EQ(x, c.out);
    }
}

// The distances, the eigenanalysis and the randomization passes share one
// bar that only moves forward and ends at the top.
TEST_F(PcoaRunTest, ARunWithItsRandomizationsShowsOneBarThatOnlyMovesForward) {
    setUp(abundances(), {{Item::PCoADistance, "1"},
                         {Item::PCoARandomizationTest, "2"},
                         {Item::PCoARandomOption, "2"},
                         {Item::PCoARandomSeeds, "91"},
                         {Item::PCoARandomizationRuns, "29"}});
    gauge().reset(0);
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<int> shown = gauge().permilles();
    ASSERT_GT(shown.size(), 29u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1000);
}

} // namespace

// A randomized eigenvalue equal to the real one but for rounding counts as
// at least as large, with constant columns beside or without; axes whose
// real eigenvalue is zero but for rounding get no p, their real value
// printed as the eigenvalue table prints it (0).
TEST_F(PcoaRunTest, TiesCountAndAxesThatAreNotThereGetNoP) {
    struct Case {
        TestMatrix data;
        const char* distance;
        int realAxes; // axes with a p
        int listed;
    };
    TestMatrix dune3;
    dune3.colNames.assign(testsupport::DuneSpeciesNames,
                          testsupport::DuneSpeciesNames + testsupport::DuneSpecies);
    for (int i = 0; i < 3; ++i) {
        dune3.rowNames.push_back("D" + std::to_string(i + 1));
        dune3.rows.emplace_back(testsupport::Dune[i], testsupport::Dune[i] + testsupport::DuneSpecies);
    }
    const Case cases[] = {{testsupport::squareTwice(0), "4", 2, 8},
                          {testsupport::squareTwice(2), "4", 2, 8},
                          {dune3, "1", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.colNames.size());
        setUp(c.data, {{Item::PCoADistance, c.distance},
                       {Item::PCoARandomizationTest, "2"},
                       {Item::PCoARandomOption, "2"},
                       {Item::PCoARandomSeeds, "42"},
                       {Item::PCoARandomizationRuns, "199"}});
        run(1);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::string report = read("RESULT.TXT");
        if (c.distance[0] == '4') {
            const std::string first = randomizationRow(report, 1);
            EXPECT_EQ(first.substr(0, 14), "   1    324.00") << first;
            EXPECT_EQ(first.substr(60), "  1.000000    199") << first;
        }
        for (int k = 1; k <= c.listed; ++k) {
            const std::string row = randomizationRow(report, k);
            SCOPED_TRACE(row);
            ASSERT_FALSE(row.empty()) << report;
            if (k <= c.realAxes) {
                EXPECT_NE(row.substr(60, 10).find('.'), std::string::npos);
            } else {
                EXPECT_EQ(row.substr(4, 14), "    0.0000    ");
                EXPECT_EQ(row.substr(60), testsupport::UntestedAxisColumns);
            }
        }
        EXPECT_NE(report.find("-- no p: the axis is not there"), std::string::npos);
    }
}
