// Whole runs of the principal components engine in a temporary work folder
// with the test gauge, checked against an independent double-precision
// eigenanalysis (LAPACK dsyev) of the same cross-products matrix, which is
// what R's prcomp computes through its singular value decomposition.
#include "princaxes7/PrincAxesRun.h"
#include "calc/ErrorReport.h"
#include "princaxes7/PcaStatistics.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "RandomizationTable.h"
#include "Tolerance.h"
#include "calc/ColumnScores.h"
#include "calc/EigenSym.h"
#include "calc/FieldReader.h"
#include "calc/Random.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

#ifdef TAVREL_HAVE_LAPACK
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info);
#endif

namespace {

using testsupport::TestMatrix;
using testsupport::textLines;

// 8 sample units by 4 variables with distinct eigenvalues in every form.
TestMatrix eightByFour() {
    TestMatrix t;
    t.rowNames = {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"};
    t.colNames = {"Elev", "Moist", "Sand", "Depth"};
    t.rows = {{2.0f, 5.1f, 0.3f, 12.0f}, {3.5f, 4.2f, 1.1f, 10.5f}, {1.2f, 6.3f, 0.7f, 14.1f},
              {4.8f, 3.0f, 2.2f, 9.0f},  {2.9f, 5.5f, 1.6f, 11.2f}, {5.5f, 2.1f, 2.9f, 8.3f},
              {0.8f, 7.2f, 0.2f, 15.0f}, {3.3f, 4.4f, 1.8f, 12.6f}};
    return t;
}

// n x m matrix with no constant column and no exact collinearity.
TestMatrix smoothMatrix(int n, int m) {
    TestMatrix t;
    for (int j = 0; j < m; ++j)
        t.colNames.push_back("V" + std::to_string(j + 1));
    for (int i = 0; i < n; ++i) {
        t.rowNames.push_back("S" + std::to_string(i + 1));
        std::vector<float> row;
        for (int j = 0; j < m; ++j)
            row.push_back(static_cast<float>(std::sin(0.9 * i + 0.37 * j * j) + 0.05 * j * (i % 4) + 2.0));
        t.rows.push_back(row);
    }
    return t;
}

struct Reference {
    std::vector<double> values;  // descending
    std::vector<double> vectors; // m x m, column k = axis k
    std::vector<double> scores;  // n x m
};

class PcaRunTest : public testsupport::CalcRunFixture {
  protected:
    // The program's initial options request a 999-run test and biplot
    // column scores; runs here ask for neither unless a test names them.
    void setUp(const TestMatrix& m, std::map<Item, std::string> items) {
        items.emplace(Item::PCARandomizationTest, "1");
        items.emplace(Item::PCAGraphCol, "1");
        testsupport::writeMatrixFile(workFile("WORK.QEL").string(), m);
        write("TAVREL7.OPT", testsupport::optionsFileWith(items));
    }
    void run() {
        runEntry([] { princaxes::runPrincAxes(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    bool resultHas(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }

    // Scores of a graph file: names in 12 columns, values in 12-column fields.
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

    // The rows of one listing block (name, then fields of 14 columns).
    std::vector<std::vector<double>> listing(const std::string& heading, std::size_t nameWidth) const {
        const auto lines = result();
        std::vector<std::vector<double>> out;
        std::size_t i = 0;
        while (i < lines.size() && lines[i] != heading)
            ++i;
        for (++i; i < lines.size() && !lines[i].empty(); ++i) {
            std::vector<double> row;
            for (std::size_t p = nameWidth; p + 14 <= lines[i].size(); p += 14)
                row.push_back(std::stod(lines[i].substr(p, 14)));
            out.push_back(row);
        }
        return out;
    }

#ifdef TAVREL_HAVE_LAPACK
    static Reference reference(const TestMatrix& t, int form) {
        const int n = static_cast<int>(t.rows.size()), m = static_cast<int>(t.colNames.size());
        std::vector<double> z(static_cast<std::size_t>(n * m));
        for (int j = 0; j < m; ++j) {
            double mean = 0, ss = 0;
            for (int i = 0; i < n; ++i)
                mean += t.rows[i][j];
            mean /= n;
            for (int i = 0; i < n; ++i)
                ss += (t.rows[i][j] - mean) * (t.rows[i][j] - mean);
            const double sd = std::sqrt(ss / (n - 1));
            for (int i = 0; i < n; ++i) {
                const double x = t.rows[i][j];
                z[i + j * n] = form == 3 ? x : form == 2 ? x - mean : (x - mean) / sd;
            }
        }
        std::vector<double> s(static_cast<std::size_t>(m * m));
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b) {
                double v = 0;
                for (int i = 0; i < n; ++i)
                    v += z[i + a * n] * z[i + b * n];
                s[a + b * m] = v / (n - 1);
            }
        std::vector<double> w(static_cast<std::size_t>(m)), work(static_cast<std::size_t>(64 * m));
        const int lwork = 64 * m;
        int info = 0;
        dsyev_("V", "L", &m, s.data(), &m, w.data(), work.data(), &lwork, &info);
        EXPECT_EQ(info, 0);
        Reference r;
        r.values.resize(m);
        r.vectors.resize(static_cast<std::size_t>(m * m));
        r.scores.assign(static_cast<std::size_t>(n * m), 0.0);
        for (int k = 0; k < m; ++k) {
            const int src = m - 1 - k; // dsyev: ascending
            r.values[k] = w[src];
            for (int j = 0; j < m; ++j)
                r.vectors[j + k * m] = s[j + src * m];
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < m; ++j)
                    r.scores[i + k * n] += z[i + j * n] * s[j + src * m];
        }
        return r;
    }
#endif
};

std::map<Item, std::string> referenceRunItems(int form) {
    return {{Item::Description, "Reference run"},
            {Item::PCAOption, std::to_string(form)},
            {Item::PCAListStatistics, "2"},
            {Item::PCARandomizationTest, "2"},
            {Item::PcaRandomizationRuns, "1"},
            {Item::PcaRandomOption, "2"},
            {Item::PcaRandomSeeds, "7"},
            {Item::PCAWriteRandomization, "2"},
            {Item::PCARandomizationFileName, "RandEigs.CSV"},
            {Item::PCAGraphCol, "1"}};
}

// The three forms against the independent computation: eigenvalues (the
// "Observed" row of RandEigs.CSV, six decimals), unit eigenvectors (the
// listing, five decimals) and row scores (GRAPHROW.GPH, five decimals),
// eigenvectors and scores up to the sign of each axis.
TEST_F(PcaRunTest, ThreeFormsMatchAnIndependentEigenanalysis) {
#ifndef TAVREL_HAVE_LAPACK
    GTEST_SKIP() << "LAPACK not available";
#else
    const TestMatrix data = eightByFour();
    for (int form = 1; form <= 3; ++form) {
        SCOPED_TRACE("form " + std::to_string(form));
        setUp(data, referenceRunItems(form));
        run();
        ASSERT_EQ(errorText(), "");
        const Reference ref = reference(data, form);

        const auto csv = textLines(read("RandEigs.CSV"));
        ASSERT_GE(csv.size(), 2u);
        ASSERT_EQ(csv[1].rfind("Observed,", 0), 0u);
        std::vector<double> eig;
        std::stringstream fields(csv[1].substr(9));
        for (std::string f; std::getline(fields, f, ',');)
            eig.push_back(std::stod(f));
        ASSERT_EQ(eig.size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(eig[k], ref.values[k], 1e-5) << "axis " << k + 1;

        const auto vectors =
            listing("All eigenvectors scaled to unit length, rows=variables, columns=axes", 12);
        const auto scores = graphScores(read("GRAPHROW.GPH"));
        ASSERT_EQ(vectors.size(), 4u);
        ASSERT_EQ(scores.size(), 8u);
        for (int k = 0; k < 4; ++k) {
            double dot = 0;
            for (int j = 0; j < 4; ++j)
                dot += vectors[j][k] * ref.vectors[j + k * 4];
            const double sign = dot < 0 ? -1.0 : 1.0;
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(sign * vectors[j][k], ref.vectors[j + k * 4], 1e-5) << "axis " << k + 1;
            for (int i = 0; i < 8; ++i)
                EXPECT_NEAR(sign * scores[i][k], ref.scores[i + k * 8], 1e-5) << "axis " << k + 1;
        }
        // V vectors: eigenvector times the root of the eigenvalue; for the
        // correlation form, the correlations of the variables with the scores.
        const auto v = listing("All eigenvectors scaled to its standard deviation- V vectors", 12);
        ASSERT_EQ(v.size(), 4u);
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(std::fabs(v[j][k]), std::fabs(ref.vectors[j + k * 4]) * std::sqrt(ref.values[k]),
                            2e-5);
    }
#endif
}

// The coefficients of the prediction equations carry eight decimals: the
// correlation-form equation reproduces a row's score from its raw values.
TEST_F(PcaRunTest, PredictionEquationsFileLayoutAndCoefficients) {
#ifndef TAVREL_HAVE_LAPACK
    GTEST_SKIP() << "LAPACK not available";
#else
    TestMatrix t;
    t.rowNames = {"a", "b", "c", "d"};
    t.colNames = {"Soil pH", "Depth"};
    t.rows = {{4.45f, 10.0f}, {5.2f, 14.0f}, {5.95f, 13.0f}, {5.2f, 7.0f}};
    setUp(t, {{Item::Description, "Equations"},
              {Item::PCAOption, "1"},
              {Item::PCAWriteEquations, "2"},
              {Item::PCAPredictionFileName, "Equations.txt"},
              {Item::PCAGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Opened file for prediction equations: "));
    EXPECT_TRUE(resultHas("Prediction equations written into text file."));
    const auto lines = textLines(read("Equations.txt"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "PREDICTION EQUATION FOR AXIS  1");
    EXPECT_EQ(lines[3], "PREDICTION EQUATION FOR AXIS  2");
    const Reference ref = reference(t, 1);
    for (int k = 0; k < 2; ++k) {
        const std::string& eq = lines[2 + 2 * k];
        const std::size_t plus = eq.find(") + ((");
        ASSERT_NE(plus, std::string::npos) << eq;
        const std::string first = eq.substr(0, plus + 1), second = eq.substr(plus + 4);
        const double c1 = std::stod(first.substr(2)), c2 = std::stod(second.substr(2));
        EXPECT_NE(first.find(") * (Soil pH - ("), std::string::npos) << first;
        EXPECT_NE(second.find(") * (Depth - (11.000000)) / "), std::string::npos) << second;
        const double sign = c1 * ref.vectors[0 + k * 2] < 0 ? -1.0 : 1.0;
        EXPECT_NEAR(sign * c1, ref.vectors[0 + k * 2], 1e-7);
        EXPECT_NEAR(sign * c2, ref.vectors[1 + k * 2], 1e-7);
    }
#endif
}

TEST_F(PcaRunTest, SoilPhTermOfTheCorrelationForm) {
    // Soil pH: 4.45, 5.2, 5.95, mean 5.2, sd sqrt(1.125 / 2) = 0.75.
    TestMatrix t;
    t.rowNames = {"a", "b", "c"};
    t.colNames = {"Soil pH", "Depth"};
    t.rows = {{4.45f, 10.0f}, {5.2f, 14.0f}, {5.95f, 9.0f}};
    setUp(t, {{Item::PCAOption, "1"},
              {Item::PCAWriteEquations, "2"},
              {Item::PCAPredictionFileName, "PCAPredictionEqn.txt"},
              {Item::PCAGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = textLines(read("PCAPredictionEqn.txt"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[2].find(") * (Soil pH - (5.200000)) / 0.750000) + (("), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].substr(0, 2), "((");
}

TEST_F(PcaRunTest, EquationsAreRefusedForNoncenteredAndWideMatrices) {
    setUp(eightByFour(), {{Item::PCAOption, "3"},
                          {Item::PCAWriteEquations, "2"},
                          {Item::PCAPredictionFileName, "PCAPredictionEqn.txt"},
                          {Item::PCAGraphCol, "1"}});
    run();
    EXPECT_TRUE(resultHas("Prediction equations not written, not available for noncentered PCA."));
    EXPECT_FALSE(exists("PCAPredictionEqn.txt"));

    setUp(smoothMatrix(5, 201), {{Item::PCAOption, "2"},
                                 {Item::PCAWriteEquations, "2"},
                                 {Item::PCAPredictionFileName, "PCAPredictionEqn.txt"},
                                 {Item::PCAGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas(
        "Prediction equations not written, not available for data sets with more than 200 variables."));
    EXPECT_FALSE(exists("PCAPredictionEqn.txt"));
}

// 25 variables, correlation form: the eigenvalues add up to the number of
// variables, ten axes are examined (or all 25 when listing is asked for),
// and the first broken-stick value is H(25) = 3.81596.
TEST_F(PcaRunTest, TwentyFiveVariablesCorrelationForm) {
    setUp(smoothMatrix(30, 25), {{Item::PCAOption, "1"}, {Item::PCAGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Sum of eigenvalues:       25."));
    EXPECT_TRUE(resultHas("VARIANCE EXTRACTED, FIRST 10 AXES"));
    const auto lines = result();
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "AXIS    Eigenvalue   % of Variance  Cum.% of Var.  Eigenvalue ")
        ++i;
    ASSERT_LT(i + 12, lines.size());
    EXPECT_EQ(lines[i + 2].substr(0, 3), "  1");
    EXPECT_EQ(lines[i + 2].substr(3 + 3 * 14), "         3.816");
    EXPECT_EQ(lines[i + 11].substr(0, 3), " 10");
    EXPECT_EQ(lines[i + 12], std::string(63, '-'));
    // Six axes in the graph file.
    EXPECT_EQ(graphScores(read("GRAPHROW.GPH")).front().size(), 6u);

    setUp(smoothMatrix(30, 25),
          {{Item::PCAOption, "1"}, {Item::PCAGraphCol, "1"}, {Item::PCAListStatistics, "2"}});
    run();
    EXPECT_TRUE(resultHas("VARIANCE EXTRACTED, FIRST 25 AXES"));
}

// RandEigs.CSV: a header of the corner and a6 column labels, then the
// observed row and one row per run, every line ending in a comma; the
// randomization table's p-values are (n + 1) / (N + 1).
TEST_F(PcaRunTest, RandomizationFileAndTable) {
    TestMatrix t = smoothMatrix(12, 3);
    setUp(t, {{Item::PCAOption, "2"},
              {Item::PCARandomizationTest, "2"},
              {Item::PcaRandomizationRuns, "9"},
              {Item::PcaRandomOption, "2"},
              {Item::PcaRandomSeeds, "23"},
              {Item::PCAWriteRandomization, "2"},
              {Item::PCARandomizationFileName, "RandEigs.CSV"},
              {Item::PCAGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto csv = textLines(read("RandEigs.CSV"));
    ASSERT_EQ(csv.size(), 11u);
    EXPECT_EQ(csv[0], "Run,Eigval 1,Eigval 2,Eigval 3,");
    EXPECT_EQ(csv[1].substr(0, 9), "Observed,");
    EXPECT_EQ(csv[2].substr(0, 9), "Run    1,");
    EXPECT_EQ(csv[10].substr(0, 9), "Run    9,");
    for (std::size_t r = 1; r < csv.size(); ++r) {
        const std::size_t comma = csv[r].find(',');
        EXPECT_EQ(csv[r].size(), comma + 1 + 3 * 15) << csv[r];
        EXPECT_EQ(csv[r].back(), ',');
    }
    // Shuffling within columns keeps each variable's variance, so every run's
    // eigenvalues add up to the observed total.
    auto rowSum = [&](std::size_t r) {
        double s = 0;
        std::stringstream f(csv[r].substr(csv[r].find(',') + 1));
        for (std::string v; std::getline(f, v, ',');)
            s += std::stod(v);
        return s;
    };
    for (std::size_t r = 2; r < csv.size(); ++r)
        EXPECT_NEAR(rowSum(r), rowSum(1), 2e-5);

    EXPECT_TRUE(resultHas("        23 = Seed for random number generator."));
    EXPECT_TRUE(resultHas("              9 = N = number of randomizations"));
    const auto lines = result();
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind("Axis  real data", 0) != 0)
        ++i;
    ASSERT_LT(i + 3, lines.size());
    std::vector<double> observed;
    {
        std::stringstream f(csv[1].substr(9));
        for (std::string v; std::getline(f, v, ',');)
            observed.push_back(std::stod(v));
    }
    for (int k = 1; k <= 3; ++k) {
        const std::string& row = lines[i + k];
        ASSERT_EQ(row.size(), 4u + 4 * 14 + 10 + 7) << row;
        // The first column is the real data's eigenvalue, not a run's.
        EXPECT_NEAR(std::stod(row.substr(4, 14)), observed[k - 1], 1e-6 + 1e-4 * observed[k - 1]);
        const double p = std::stod(row.substr(60, 10));
        const int count = std::stoi(row.substr(70));
        EXPECT_NEAR(p, (count + 1) / 10.0, 1e-6);
        EXPECT_GE(p, 0.1 - 1e-9);
    }
    EXPECT_TRUE(resultHas("APPLICATION OF STOPPING RULES"));

    // The same seed gives the same file.
    const std::string first = read("RandEigs.CSV");
    run();
    EXPECT_EQ(read("RandEigs.CSV"), first);
}

// The randomized eigenvalues against passes made one at a time here from
// the library's public pieces: centring as the run centres, one SHUFFLECOLS
// after another from the restarted generator, the cross-products and
// EIGENSYM. Evaluating passes in batches on worker threads must not move a
// single draw.
TEST_F(PcaRunTest, RandomizedEigenvaluesAreThoseOfOnePassAtATime) {
    const int n = 40, m = 7, runs = 37;
    const TestMatrix t = smoothMatrix(n, m);
    setUp(t, {{Item::PCAOption, "1"},
              {Item::PCARandomizationTest, "2"},
              {Item::PcaRandomizationRuns, std::to_string(runs)},
              {Item::PcaRandomOption, "2"},
              {Item::PcaRandomSeeds, "321"},
              {Item::PCAWriteRandomization, "2"},
              {Item::PCARandomizationFileName, "RandEigs.CSV"},
              {Item::PCAGraphCol, "1"}});
    runEntry([] { princaxes::runPrincAxes(8); });
    ASSERT_EQ(errorText(), "");
    const auto csv = textLines(read("RandEigs.CSV"));
    ASSERT_EQ(csv.size(), static_cast<std::size_t>(runs + 2));

    std::vector<float> a(static_cast<std::size_t>(n * m));
    std::vector<double> ss(static_cast<std::size_t>(m));
    for (int j = 0; j < m; ++j) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += t.rows[i][j];
        const float mean = static_cast<float>(sum / n);
        for (int i = 0; i < n; ++i) {
            const float d = t.rows[i][j] - mean;
            ss[j] += static_cast<double>(d) * d;
            a[i + j * n] = d;
        }
    }
    calc::RANDSTATE = calc::RandState{};
    std::int32_t s1 = 0, s2 = 0, s3 = 0, seed = -321;
    calc::UNIFRAND(seed, s1, s2, s3);
    std::vector<double> c(static_cast<std::size_t>(m * m));
    std::vector<float> eig(static_cast<std::size_t>(m));
    for (int r = 1; r <= runs; ++r) {
        std::int32_t status = 0;
        calc::SHUFFLECOLS(a.data(), n, m, s1, s2, s3, 1, status);
        princaxes::crossProducts(a.data(), n, m, princaxes::FormCorrelation, ss.data(), c.data());
        ASSERT_EQ(calc::EIGENSYM(m, status, c.data(), eig.data(), 0, calc::EigenMode::ValuesOnly), 0);
        std::stringstream f(csv[static_cast<std::size_t>(r + 1)].substr(9));
        std::size_t k = 0;
        for (std::string v; std::getline(f, v, ','); ++k)
            EXPECT_NEAR_REL(std::stod(v), eig[k], 1e-6) << "run " << r << ", axis " << k + 1;
        EXPECT_EQ(k, 6u);
    }
}

// Passes on one thread or many: the same files byte for byte and the same
// gauge calls in the same order.
TEST_F(PcaRunTest, SameFilesForOneAndEightThreads) {
    const TestMatrix t = smoothMatrix(60, 12);
    for (const char* form : {"1", "2", "3"}) {
        SCOPED_TRACE(form);
        std::map<std::string, std::string> files[2];
        std::vector<FakeGaugeEntry> logs[2];
        std::vector<std::string> texts[2];
        std::vector<int> permilles[2];
        const int threads[2] = {1, 8};
        for (int v = 0; v < 2; ++v) {
            setUp(t, {{Item::PCAOption, form},
                      {Item::PCARandomizationTest, "2"},
                      {Item::PcaRandomizationRuns, "45"},
                      {Item::PcaRandomOption, "2"},
                      {Item::PcaRandomSeeds, "99"},
                      {Item::PCAWriteRandomization, "2"},
                      {Item::PCARandomizationFileName, "RandEigs.CSV"},
                      {Item::PCAGraphCol, "2"}});
            gauge().reset(0);
            runEntry([&] { princaxes::runPrincAxes(threads[v]); });
            ASSERT_EQ(errorText(), "");
            for (const char* name : {"RESULT.TXT", "RandEigs.CSV", "GRAPHROW.GPH", "GRAPHCOL.GPH"})
                files[v][name] = read(name);
            logs[v] = gauge().callLog();
            texts[v] = gauge().texts();
            permilles[v] = gauge().permilles();
        }
        EXPECT_TRUE(testsupport::sameTextMaskingDates(files[1]["RESULT.TXT"], files[0]["RESULT.TXT"]));
        for (const char* name : {"RandEigs.CSV", "GRAPHROW.GPH", "GRAPHCOL.GPH"})
            EXPECT_EQ(files[1][name], files[0][name]) << name;
        EXPECT_FALSE(files[0]["RandEigs.CSV"].empty());
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_EQ(texts[1], texts[0]);
        EXPECT_EQ(permilles[1], permilles[0]);
    }
}

TEST_F(PcaRunTest, NoTestMeansNoRandomizationSections) {
    setUp(eightByFour(), {{Item::PCAOption, "1"},
                          {Item::PCARandomizationTest, "1"},
                          {Item::PCAWriteRandomization, "2"},
                          {Item::PCAGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Randomization test not requested."));
    EXPECT_FALSE(resultHas("RANDOMIZATION RESULTS"));
    EXPECT_FALSE(exists("RandEigs.CSV"));
    const auto lines = result();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], std::string(34, '*') + " PCA completed " + std::string(34, '*'));
}

TEST_F(PcaRunTest, ColumnScoreChoices) {
    setUp(eightByFour(), {{Item::PCAOption, "2"}, {Item::PCAGraphCol, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    auto col = textLines(read("GRAPHCOL.GPH"));
    ASSERT_EQ(col.size(), 6u);
    EXPECT_EQ(col[1], "       4 lines ");

    std::filesystem::remove(workFile("GRAPHCOL.GPH"));
    setUp(eightByFour(), {{Item::PCAOption, "2"}, {Item::PCAGraphCol, "3"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Writing weighted average scores on 4 axes for       4 Species     "));
    col = textLines(read("GRAPHCOL.GPH"));
    ASSERT_EQ(col.size(), 6u);
    EXPECT_EQ(col[1], "       4 points");
    // Weighted averages of the raw data, not of the centred data: Elev's
    // axis-1 score is sum(x_i s_i) / sum(x_i) over the row scores.
    const auto rows = graphScores(read("GRAPHROW.GPH"));
    const TestMatrix data = eightByFour();
    double num = 0, den = 0;
    for (int i = 0; i < 8; ++i) {
        num += data.rows[i][0] * rows[i][0];
        den += data.rows[i][0];
    }
    EXPECT_NEAR(std::stod(col[2].substr(12, 12)), num / den, 2e-5);

    std::filesystem::remove(workFile("GRAPHCOL.GPH"));
    setUp(eightByFour(), {{Item::PCAOption, "2"}, {Item::PCAGraphCol, "1"}});
    run();
    EXPECT_FALSE(exists("GRAPHCOL.GPH"));
}

struct FailureCase {
    const char* name;
    TestMatrix matrix;
    std::map<Item, std::string> items;
    const char* message;
};

TEST_F(PcaRunTest, FailuresLeaveTheirMessage) {
    TestMatrix oneRow = eightByFour();
    oneRow.rows.resize(1);
    oneRow.rowNames.resize(1);
    TestMatrix constant = eightByFour();
    constant.colNames[2] = "Flat";
    for (auto& r : constant.rows)
        r[2] = 3.0f;
    TestMatrix categorical = eightByFour();
    categorical.types = "QQCQ";
    for (auto& r : categorical.rows)
        r[2] = 1.0f;
    const FailureCase cases[] = {
        {"one row", oneRow, {{Item::PCAOption, "1"}}, "Matrix too small."},
        {"constant column", constant, {{Item::PCAOption, "1"}}, "Flat"},
        {"categorical column", categorical, {{Item::PCAOption, "2"}}, "Categorical"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        setUp(c.matrix, c.items);
        run();
        EXPECT_NE(errorText().find(c.message), std::string::npos) << errorText();
        const auto lines = result();
        ASSERT_FALSE(lines.empty());
        // The trailer's date line closes even a failed report.
        EXPECT_EQ(testsupport::maskDateAndTime(lines.back()), "<date and time>");
        EXPECT_FALSE(exists("GRAPHROW.GPH"));
    }
    // A constant column is no obstacle to the covariance and noncentred forms.
    for (const char* form : {"2", "3"}) {
        std::filesystem::remove(workFile("TAVREL.ERR"));
        setUp(constant, {{Item::PCAOption, form}, {Item::PCAGraphCol, "1"}});
        run();
        EXPECT_EQ(errorText(), "") << "form " << form;
    }
}

TEST_F(PcaRunTest, CancelDuringRandomizationKeepsTheRealDataReport) {
    const TestMatrix data = smoothMatrix(10, 4);
    setUp(data, {{Item::PCAOption, "1"}, {Item::PCAGraphCol, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    const int realCalls = static_cast<int>(gauge().callLog().size());

    setUp(data, {{Item::PCAOption, "1"},
                 {Item::PCAGraphCol, "1"},
                 {Item::PCARandomizationTest, "2"},
                 {Item::PcaRandomizationRuns, "50"},
                 {Item::PcaRandomOption, "2"},
                 {Item::PcaRandomSeeds, "5"}});
    gauge().reset(realCalls + 5);
    run();
    EXPECT_NE(errorText().find("Program interrupted by user."), std::string::npos);
    EXPECT_TRUE(resultHas("BEGINNING RANDOMIZATIONS"));
    EXPECT_FALSE(resultHas("RANDOMIZATION RESULTS"));
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(text.find("COORDINATES (SCORES) OF Plot"), std::string::npos);
    EXPECT_EQ(text.find("PCA completed"), std::string::npos);
}

// Eigenvalues of 10^10 and more do not fit the fixed columns of the
// eigenvalue table, which then falls back to the general format; the
// randomization file writes them in exponent form and the run completes.
TEST_F(PcaRunTest, HugeEigenvalues) {
    TestMatrix big = eightByFour();
    for (auto& r : big.rows)
        for (float& v : r)
            v *= 1.0e6f;
    setUp(big, {{Item::PCAOption, "2"},
                {Item::PCARandomizationTest, "2"},
                {Item::PcaRandomizationRuns, "1"},
                {Item::PCAWriteRandomization, "2"},
                {Item::PCARandomizationFileName, "RandEigs.CSV"}});
    run();
    const auto lines = result();
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "AXIS    Eigenvalue   % of Variance  Cum.% of Var.  Eigenvalue ")
        ++i;
    ASSERT_LT(i + 2, lines.size());
    const std::string& first = lines[i + 2];
    EXPECT_EQ(first.size(), 3u + 4 * 14) << first;
    EXPECT_NE(first.substr(3, 14).find('E'), std::string::npos) << first;
    EXPECT_EQ(first.find('*'), std::string::npos) << first;
    EXPECT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas(std::string(34, '*') + " PCA completed " + std::string(34, '*')));
    const std::string sheet = read("RandEigs.CSV");
    EXPECT_EQ(sheet.find('*'), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("E+1"), std::string::npos) << sheet;
}

// Thirty plots by four areas (m2), the same table in both tests below;
// `scale` turns them into other units.
TestMatrix areas(float scale) {
    TestMatrix t;
    t.colNames = {"Field", "Wood", "Marsh", "Pond"};
    for (int i = 0; i < 30; ++i) {
        t.rowNames.push_back("P" + std::to_string(i + 1));
        const double c[4] = {150000 + std::round(110000 * std::sin(0.9 * i)),
                             40000 + std::round(9000 * std::cos(1.7 * i) + 2000 * std::sin(0.9 * i)),
                             12000 + std::round(2500 * std::sin(2.3 * i + 1)),
                             3000 + std::round(700 * std::cos(0.4 * i + 2))};
        std::vector<float> row;
        for (double v : c)
            row.push_back(static_cast<float>(v) * scale);
        t.rows.push_back(row);
    }
    return t;
}

// Significant digits of a figure's text ("0.0244" three, ".6105170E+10" seven).
int significantDigits(std::string text) {
    const std::size_t e = text.find_first_of("EeDd");
    if (e != std::string::npos)
        text.resize(e);
    const std::size_t first = text.find_first_of("123456789");
    int n = 0;
    for (std::size_t k = first == std::string::npos ? text.size() : first; k < text.size(); ++k)
        n += text[k] >= '0' && text[k] <= '9' ? 1 : 0;
    return n;
}

// The eigenvalue column of the VARIANCE EXTRACTED table.
std::vector<std::string> eigenvalueFields(const std::vector<std::string>& lines) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "AXIS    Eigenvalue   % of Variance  Cum.% of Var.  Eigenvalue ")
        ++i;
    std::vector<std::string> out;
    for (i += 2; i < lines.size() && lines[i].rfind("---", 0) != 0; ++i)
        out.push_back(lines[i].substr(3, 14));
    return out;
}

// Covariances of areas in km2 (x 2E-06): axis 1's eigenvalue printed "0.024"
// with two digits, and the randomization spreadsheet wrote every run's
// axis-1 eigenvalue as "0.024421", six decimals that hid the runs' spread.
// R, eigen(cov(x)): 0.024420678904, 1.6938336e-04, 1.2941541e-05, 1.0529031e-06.
TEST_F(PcaRunTest, SmallEigenvaluesAndTheirRandomizationsKeepTheirDigits) {
    setUp(areas(2e-6f), {{Item::PCAOption, "2"},
                         {Item::PCARandomizationTest, "2"},
                         {Item::PcaRandomizationRuns, "19"},
                         {Item::PcaRandomOption, "2"},
                         {Item::PcaRandomSeeds, "7"},
                         {Item::PCAWriteRandomization, "2"},
                         {Item::PCARandomizationFileName, "RandEigs.CSV"}});
    run();
    ASSERT_EQ(errorText(), "");
    const double r[4] = {0.024420678904, 1.6938336e-04, 1.2941541e-05, 1.0529031e-06};
    const std::vector<std::string> fields = eigenvalueFields(result());
    ASSERT_EQ(fields.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_GE(significantDigits(fields[k]), 3) << fields[k];
        EXPECT_NEAR_REL(std::stod(fields[k]), r[k], 5e-3) << fields[k];
    }
    // Every run's figure with the seven digits a single holds: the runs
    // differ past the sixth decimal.
    const auto csv = textLines(read("RandEigs.CSV"));
    ASSERT_EQ(csv.size(), 21u);
    std::set<std::string> firstAxis;
    for (std::size_t row = 1; row < csv.size(); ++row) {
        const std::size_t comma = csv[row].find(',');
        EXPECT_EQ(csv[row].size(), comma + 1 + 4 * 15) << csv[row]; // fields of 14 and a comma
        const std::string field = csv[row].substr(comma + 1, 14);
        EXPECT_GE(significantDigits(field), 7) << field;
        firstAxis.insert(field);
    }
    EXPECT_GT(firstAxis.size(), 1u);
}

// Three distinct units, each twice, times a scale: the centred table is of
// rank two.
TestMatrix rankTwo(float scale) {
    TestMatrix t;
    t.colNames = {"Sp1", "Sp2", "Sp3", "Sp4"};
    const std::vector<std::vector<float>> distinct = {{1, 0, 2, 5}, {0, 3, 1, 1}, {4, 1, 0, 2}};
    for (int i = 0; i < 6; ++i) {
        t.rowNames.push_back("U" + std::to_string(i + 1));
        std::vector<float> row;
        for (const float v : distinct[static_cast<std::size_t>(i % 3)])
            row.push_back(v * scale);
        t.rows.push_back(row);
    }
    return t;
}

// Three distinct units, each twice, make the centred table of rank two:
// axes 3 and 4 have no variance at all, though the rotations leave them
// some 1E-16 of the trace (R's eigen(cov(x)) prints 5.6E-03 and -9.8E-04 at
// x 1E+06). They are zero in the report, with their percentages, and
// their scores in the graph file; R's first two: 5.41101009266E+12 and
// 4.18898990734E+12.
TEST_F(PcaRunTest, AxesARankDeficientTableLacksAreZero) {
    setUp(rankTwo(1e6f), {{Item::PCAOption, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> fields = eigenvalueFields(result());
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_NEAR_REL(std::stod(fields[0]), 5.41101009266e12, 1e-6);
    EXPECT_NEAR_REL(std::stod(fields[1]), 4.18898990734e12, 1e-6);
    EXPECT_EQ(std::stod(fields[2]), 0.0) << fields[2];
    EXPECT_EQ(std::stod(fields[3]), 0.0) << fields[3];
    EXPECT_EQ(fields[2].find('-'), std::string::npos);
    EXPECT_EQ(fields[3].find('-'), std::string::npos);
    const auto scores = graphScores(read("GRAPHROW.GPH"));
    ASSERT_EQ(scores.size(), 6u);
    for (const auto& row : scores)
        for (std::size_t k = 2; k < row.size(); ++k)
            EXPECT_EQ(row[k], 0.0) << "axis " << k + 1;
}

// Shuffling within columns keeps each column's variance, so every
// randomized run of a covariance PCA has the observed trace: for the
// rank-two table 3.4667 + 1.8667 + 0.8 + 3.4667 = 9.6 (by hand, R's
// sum(diag(cov(x)))), times the square of the scale. At tiny and huge
// scales alike each run's eigenvalues add up to it.
TEST_F(PcaRunTest, RandomizedRunsOfATinyOrHugeTableKeepItsTrace) {
    for (const float scale : {1e-12f, 1e-6f, 1.0f, 1e6f, 1e12f}) {
        SCOPED_TRACE(scale);
        setUp(rankTwo(scale), {{Item::PCAOption, "2"},
                               {Item::PCARandomizationTest, "2"},
                               {Item::PcaRandomizationRuns, "19"},
                               {Item::PcaRandomOption, "2"},
                               {Item::PcaRandomSeeds, "77"},
                               {Item::PCAWriteRandomization, "2"},
                               {Item::PCARandomizationFileName, "RandEigs.CSV"}});
        run();
        ASSERT_EQ(errorText(), "");
        const double trace = 9.6 * static_cast<double>(scale) * static_cast<double>(scale);
        const auto csv = textLines(read("RandEigs.CSV"));
        ASSERT_EQ(csv.size(), 21u);
        for (std::size_t row = 1; row < csv.size(); ++row) {
            std::stringstream fields(csv[row].substr(csv[row].find(',') + 1));
            double sum = 0.0;
            for (std::string field; std::getline(fields, field, ',');)
                sum += std::stod(field);
            EXPECT_NEAR_REL(sum, trace, 1e-5) << csv[row];
        }
    }
}

// The same table in m2: R's first eigenvalue is 6105169726.11; computed in
// single precision it printed as "6105169920.0", digits a single does not
// hold. It prints with seven, and they are R's.
TEST_F(PcaRunTest, LargeEigenvaluesShowTheDigitsTheyHold) {
    setUp(areas(1.0f), {{Item::PCAOption, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    const double r[4] = {6105169726.112343, 42345840.011896, 3235385.172636, 263225.781283};
    const std::vector<std::string> fields = eigenvalueFields(result());
    ASSERT_EQ(fields.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_LE(significantDigits(fields[k]), 7) << fields[k];
        EXPECT_NEAR_REL(std::stod(fields[k]), r[k], 1e-6) << fields[k];
    }
}

// Proportional columns make the cross-products matrix of rank 1; the zero
// eigenvalues come out a rounding error below zero, and their V vectors are
// rounding errors of zero, never a field of asterisks or not-a-number.
TEST_F(PcaRunTest, SingularMatrixKeepsVVectorsPrintable) {
    TestMatrix t = eightByFour();
    for (auto& r : t.rows) {
        r[1] = 0.3f * r[0];
        r[2] = 1.7f * r[0];
        r[3] = r[0] + r[1];
    }
    for (const char* form : {"1", "2", "3"}) {
        setUp(t, {{Item::PCAOption, form}});
        run();
        ASSERT_EQ(errorText(), "");
        const auto lines = result();
        std::size_t i = 0;
        while (i < lines.size() && lines[i].rfind("FIRST 4 EIGENVECTORS, each scaled", 0) != 0)
            ++i;
        ASSERT_LT(i + 13, lines.size());
        for (std::size_t k = i + 9; k < i + 13; ++k) {
            EXPECT_EQ(lines[k].size(), 12u + 4 * 12) << lines[k];
            for (std::size_t f = 1; f < 4; ++f) {
                const std::string field = lines[k].substr(12 + 12 * f, 12);
                double v = 1.0;
                EXPECT_TRUE(calc::fmt::readReal(field, 0, v) && std::fabs(v) < 1e-5) << lines[k];
            }
        }
    }
}

// One complete report, date lines masked: the layout is the contract.
TEST_F(PcaRunTest, GoldenReport) {
    TestMatrix t = eightByFour();
    setUp(t, {{Item::Description, "Golden PCA"},
              {Item::PCAOption, "1"},
              {Item::PCAPrint, "2"},
              {Item::PCAGraphCol, "2"},
              {Item::PCARandomizationTest, "2"},
              {Item::PcaRandomizationRuns, "19"},
              {Item::PcaRandomOption, "2"},
              {Item::PcaRandomSeeds, "101"}});
    run();
    ASSERT_EQ(errorText(), "");
    if (std::getenv("TAVREL_DUMP_GOLDEN"))
        std::ofstream(std::getenv("TAVREL_DUMP_GOLDEN"), std::ios::binary) << read("RESULT.TXT");
    std::ifstream golden(std::string(TAVREL_TEST_DATA_DIR) + "/pca_golden_result.txt", std::ios::binary);
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), expected.str()));
    // The cross-products matrix is printed once, not again in the randomized passes.
    const std::string text = read("RESULT.TXT");
    const std::size_t once = text.find("CROSS-PRODUCTS MATRIX");
    ASSERT_NE(once, std::string::npos);
    EXPECT_EQ(text.find("CROSS-PRODUCTS MATRIX", once + 1), std::string::npos);
}

// The built module exports its entry under its plain upper-case name only.
TEST(PrincAxes7Module, ExportsItsEntry) {
    void* handle = dlopen(PRINCAXES7_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, "PRINCAXES7"), nullptr);
    EXPECT_EQ(dlsym(handle, "_ZN9princaxes12runPrincAxesEv"), nullptr);
    dlclose(handle);
}

} // namespace

// The run selects this library's version of the message table, also when
// it fails at once (here without an options file).
TEST_F(PcaRunTest, RunUsesItsVersionOfTheMessageTable) {
    calc::setErrTableVersion(calc::ErrTableVersion::Full);
    std::filesystem::remove(workFile("TAVREL7.OPT"));
    runEntry([] { princaxes::runPrincAxes(); });
    EXPECT_TRUE(exists("TAVREL.ERR")); // the run failed at its start
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Without326And327);
}

// The real data's cross-products and eigenanalysis and the randomization
// passes share one bar: it only moves forward, the real data's phases fill
// its start (the passes are the larger part of the work) and the last pass
// brings it to the top.
TEST_F(PcaRunTest, ARunWithItsRandomizationsShowsOneBarThatOnlyMovesForward) {
    setUp(smoothMatrix(60, 12), {{Item::PCAOption, "1"},
                                 {Item::PCARandomizationTest, "2"},
                                 {Item::PcaRandomizationRuns, "45"},
                                 {Item::PcaRandomOption, "2"},
                                 {Item::PcaRandomSeeds, "99"}});
    gauge().reset(0);
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<int> shown = gauge().permilles();
    ASSERT_GT(shown.size(), 45u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LE(shown.front(), 1);
    EXPECT_EQ(shown.back(), 1000);
    // The passes move it once each over the rest of the bar.
    EXPECT_LT(shown[shown.size() - 46], 500);
}

// A randomized eigenvalue equal to the real one but for rounding counts as
// at least as large; an axis whose real eigenvalue is zero but for rounding
// gets no p. The square table (covariance): every shuffle keeps the trace
// 648/7 of a rank-2 table, so lambda1 >= 46.286 in every run, p = 1. The
// 6 x 6 diagonal (correlation): r = -1/5 between every two columns, so the
// eigenvalues are 1.2 five times and 0 once: axis 6 is not there.
TEST_F(PcaRunTest, TiesCountAndAxesThatAreNotThereGetNoP) {
    const TestMatrix diagonal = testsupport::diagonalTable(6, 5.0f);
    struct Case {
        TestMatrix data;
        const char* form;
        int axes, untestedFrom;
    };
    const Case cases[] = {{testsupport::squareTwice(0), "2", 2, 3}, {diagonal, "1", 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        setUp(c.data, {{Item::PCAOption, c.form},
                       {Item::PCARandomizationTest, "2"},
                       {Item::PcaRandomizationRuns, "199"},
                       {Item::PcaRandomOption, "2"},
                       {Item::PcaRandomSeeds, "42"}});
        run();
        ASSERT_EQ(errorText(), "");
        const std::string report = read("RESULT.TXT");
        if (c.form[0] == '2') {
            EXPECT_EQ(testsupport::randomizationRow(report, 1).substr(60), "  1.000000    199") << report;
        }
        for (int k = 1; k <= c.axes; ++k) {
            const std::string row = testsupport::randomizationRow(report, k);
            SCOPED_TRACE(row);
            if (k < c.untestedFrom) {
                EXPECT_NE(row.substr(60), testsupport::UntestedAxisColumns);
            } else {
                EXPECT_EQ(row.substr(4, 14), "    0.0000    ");
                EXPECT_EQ(row.substr(60), testsupport::UntestedAxisColumns);
            }
        }
        EXPECT_EQ(report.find("-- no p: the axis is not there") != std::string::npos,
                  c.untestedFrom <= c.axes)
            << report;
    }
}

namespace {

// Six rows, ten columns: more columns than rows, so the eigenanalysis runs
// on the rows' side.
TestMatrix sixByTen() {
    TestMatrix t;
    for (int j = 0; j < 10; ++j)
        t.colNames.push_back("Sp" + std::to_string(j + 1));
    for (int i = 0; i < 6; ++i)
        t.rowNames.push_back("Plot" + std::to_string(i + 1));
    t.rows = {{12, 0, 3, 7, 0, 25, 4, 0, 9, 1}, {5, 8, 0, 2, 14, 3, 0, 6, 0, 11},
              {0, 15, 6, 0, 9, 1, 12, 3, 4, 0}, {9, 2, 11, 5, 0, 7, 3, 18, 0, 6},
              {1, 0, 4, 13, 6, 0, 8, 2, 15, 3}, {7, 10, 0, 4, 2, 16, 0, 5, 7, 9}};
    return t;
}

std::vector<double> csvNumbers(const std::string& line) {
    std::vector<double> out;
    std::stringstream fields(line.substr(line.find(',') + 1));
    for (std::string f; std::getline(fields, f, ',');)
        out.push_back(std::stod(f));
    return out;
}

} // namespace

// A table wider than tall gives R's figures: eigenvalues, unit eigenvectors
// and scores of prcomp (R 4, prcomp(Y) and prcomp(Y, scale. = TRUE) on
// sixByTen, sdev^2, rotation and x; of the correlation form axis 1). The
// axis beyond the rank has a nil eigenvalue and still a unit eigenvector
// orthogonal to the others, with nil scores; the randomized passes find the
// eigenvalues the columns' side finds for the same shuffles.
TEST_F(PcaRunTest, WideTableMatchesPrcompAndTheColumnsSide) {
    const double covariance[6] = {146.119468662169, 84.3630030684107, 62.8159180992062,
                                  38.3781901813879, 10.8900866554925, 0.0};
    const double correlation[6] = {3.23341310033277, 2.97511636803168,  2.10512920551679,
                                   1.33809676402104, 0.348244562097717, 0.0};
    const double rotation[3][10] = {
        {0.3357132265822836, -0.2789789824789000, -0.0445006280378589, 0.1173134985552379,
         -0.3617998478122703, 0.7821261319938664, -0.1700564947733935, -0.0692179732141299,
         0.1278543741216076, -0.0323588868246941},
        {0.2203397167755700, 0.1491783155336710, 0.0958768439216247, -0.3066726105030508, -0.0247215181854616,
         0.0847706775791174, -0.3150202390057933, 0.5467124596572357, -0.5733773643072033,
         0.3021004675376158},
        {-0.0403777681500913, 0.5118138485247677, -0.4122106123219527, -0.3307792202070721,
         0.3061715876952657, 0.3218343979010698, -0.1006212018769335, -0.4803499849267147,
         -0.0863302631110960, 0.1070124734158459}};
    const double x[3][6] = {{19.66873373875102, -8.84748918458823, -13.70145075119623, 1.04638287244455,
                             -5.20493723152239, 7.03876055611128},
                            {-4.58514036213927, 6.82234117222202, -3.12943152979902, 11.73342802384530,
                             -14.02335140183461, 3.18215409770558},
                            {2.31008214523053, 6.15129272249648, 4.66078380736252, -12.20794626537523,
                             -7.51862016923405, 6.60440775951976}};
    // prcomp(Y, scale. = TRUE): rotation and x of axis 1.
    const double correlationRotation[10] = {
        0.4353876024248772, -0.4511983938557948, 0.0518350021662688, 0.3420654580192486, -0.4674896454314970,
        0.4199838679932777, -0.1895900059428643, 0.0106495672628320, 0.2244366889014642, -0.0761536019867524};
    const double correlationX[6] = {2.47639551225947, -1.63710948243480, -2.50644528638938,
                                    0.86697784010287, 0.38705973496162,  0.41312168150021};
    const int n = 6, m = 10, runs = 5;
    const TestMatrix t = sixByTen();
    for (int form : {2, 1}) {
        SCOPED_TRACE("form " + std::to_string(form));
        setUp(t, {{Item::PCAOption, std::to_string(form)},
                  {Item::PCARandomizationTest, "2"},
                  {Item::PcaRandomizationRuns, std::to_string(runs)},
                  {Item::PcaRandomOption, "2"},
                  {Item::PcaRandomSeeds, "55"},
                  {Item::PCAWriteRandomization, "2"},
                  {Item::PCARandomizationFileName, "RandEigs.CSV"},
                  {Item::PCAGraphCol, "1"}});
        run();
        ASSERT_EQ(errorText(), "");
        const double* expected = form == 2 ? covariance : correlation;
        const auto csv = textLines(read("RandEigs.CSV"));
        ASSERT_EQ(csv.size(), static_cast<std::size_t>(runs + 2));
        const std::vector<double> observed = csvNumbers(csv[1]);
        ASSERT_EQ(observed.size(), 6u);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR_REL(observed[k], expected[k], 1e-6) << "axis " << k + 1;
        EXPECT_NEAR(observed[5], 0.0, 1e-6 * expected[0]);

        // The randomized passes against the columns' side of the same
        // shuffles, drawn as the run draws them.
        std::vector<float> a(static_cast<std::size_t>(n * m));
        std::vector<double> ss(static_cast<std::size_t>(m));
        for (int j = 0; j < m; ++j) {
            double sum = 0;
            for (int i = 0; i < n; ++i)
                sum += t.rows[i][j];
            const float mean = static_cast<float>(sum / n);
            for (int i = 0; i < n; ++i) {
                const float d = t.rows[i][j] - mean;
                ss[j] += static_cast<double>(d) * d;
                a[i + j * n] = d;
            }
        }
        calc::RANDSTATE = calc::RandState{};
        std::int32_t s1 = 0, s2 = 0, s3 = 0, seed = -55;
        calc::UNIFRAND(seed, s1, s2, s3);
        std::vector<double> c(static_cast<std::size_t>(m * m));
        std::vector<float> eig(static_cast<std::size_t>(m));
        for (int r = 1; r <= runs; ++r) {
            std::int32_t status = 0;
            calc::SHUFFLECOLS(a.data(), n, m, s1, s2, s3, 1, status);
            princaxes::crossProducts(a.data(), n, m, form, ss.data(), c.data());
            ASSERT_EQ(calc::EIGENSYM(m, status, c.data(), eig.data(), 0, calc::EigenMode::ValuesOnly), 0);
            const std::vector<double> pass = csvNumbers(csv[static_cast<std::size_t>(r + 1)]);
            ASSERT_EQ(pass.size(), 6u);
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(pass[k], eig[k], 1e-6 * eig[0]) << "run " << r << ", axis " << k + 1;
        }
        // Unit eigenvectors (four decimals) and scores up to each axis's sign;
        // of the correlation form, the first axis.
        std::vector<std::vector<double>> vectors;
        const auto lines = result();
        for (const std::string& line : lines)
            if (vectors.size() < static_cast<std::size_t>(m) && line.rfind("Sp", 0) == 0 &&
                std::isdigit(static_cast<unsigned char>(line[2]))) {
                std::vector<double> row;
                for (std::size_t p = 12; p + 12 <= line.size(); p += 12)
                    row.push_back(std::stod(line.substr(p, 12)));
                vectors.push_back(row);
            }
        ASSERT_EQ(vectors.size(), static_cast<std::size_t>(m));
        ASSERT_EQ(vectors[0].size(), 6u);
        const auto scores = graphScores(read("GRAPHROW.GPH"));
        ASSERT_EQ(scores.size(), static_cast<std::size_t>(n));
        if (form == 1) {
            const double sign = vectors[5][0] * correlationRotation[5] < 0 ? -1.0 : 1.0;
            for (int j = 0; j < m; ++j)
                EXPECT_NEAR(sign * vectors[j][0], correlationRotation[j], 1e-4);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(sign * scores[i][0], correlationX[i], 1e-3);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const double sign = vectors[5][k] * rotation[k][5] < 0 ? -1.0 : 1.0;
            for (int j = 0; j < m; ++j)
                EXPECT_NEAR(sign * vectors[j][k], rotation[k][j], 1e-4) << "axis " << k + 1;
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(sign * scores[i][k], x[k][i], 1e-3) << "axis " << k + 1;
        }
        double length = 0.0;
        for (int j = 0; j < m; ++j)
            length += vectors[j][5] * vectors[j][5];
        EXPECT_NEAR(length, 1.0, 1e-3);
        for (int k = 0; k < 5; ++k) {
            double dot = 0.0;
            for (int j = 0; j < m; ++j)
                dot += vectors[j][5] * vectors[j][k];
            EXPECT_NEAR(dot, 0.0, 1e-3) << "axis " << k + 1;
        }
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(scores[i][5], 0.0, 1e-3);
    }
}
