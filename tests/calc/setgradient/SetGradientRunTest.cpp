// Whole runs of setgradient on small work files: the memberships, r and the
// increments of the multidimensional axes against a computation written
// here from the definitions, the same files from the same seed, and bad or
// missing inputs ending in the error file.
#include "setgradient/SetGradientRun.h"

#include "calc/GraphFile.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

// Six plots with made-up abundances and environment values feed two paths that meet in the tests.
// On one, the CSV builders turn the tables into work files, setUp writes them, runSetGradient
// reads them, and figures and graphAxes pick numbers out of the report and the graph file. On the
// other, the same tables go through brayCurtis, rescaled, apparentOf, residuals and distanceFit to
// give the expected numbers. The helpers share the constant tables, so a changed cell moves both
// sides together. The work files have to be in place before run is called.
constexpr int N = 6;
// Rows are plots and columns are sp1 to sp4. Every row has a positive total, which keeps the
// denominator in brayCurtis above zero.
const double kCommunity[N][4] = {{4, 0, 1, 2}, {3, 1, 0, 0}, {0, 5, 2, 1},
                                 {1, 2, 3, 0}, {0, 0, 4, 3}, {2, 1, 0, 5}};
// Columns: Elev, Moist, Soil (categorical), pH, Flat (constant).
const double kEnv[N][5] = {{100, 0.2, 1, 5.5, 1}, {220, 0.5, 2, 6.1, 1}, {310, 0.9, 3, 5.0, 1},
                           {150, 0.4, 1, 7.2, 1}, {400, 0.7, 2, 6.6, 1}, {260, 0.3, 3, 4.9, 1}};
// Same order as the columns of kEnv, so one index picks both a variable's values and the name its
// report line carries.
const char* kRunColumns[5] = {"Elev", "Moist", "Soil", "pH", "Flat"};

// Sorensen (Bray-Curtis) distance of two rows, from its definition.
double brayCurtis(int a, int b) {
    // P2 against P1: the differences 1 + 1 + 1 + 2 make 5 and the totals 4 + 7 make 11, so the
    // distance is 5/11, about 0.4545. A plot against itself gives 0.
    double diff = 0, sum = 0;
    for (int k = 0; k < 4; ++k) {
        diff += std::fabs(kCommunity[a][k] - kCommunity[b][k]);
        sum += kCommunity[a][k] + kCommunity[b][k];
    }
    return diff / sum;
}

// Ten significant digits keep the rounding of distances written to DIS.csv far below the 1e-6
// tolerance of the comparisons; the stream's default of six would not.
std::string number(double v) {
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// Four header lines come before the data: the row count, the column count, one type letter per
// column and the column names. The counts have to agree with the lines that follow.
std::string mainCsv() {
    std::string t = std::to_string(N) + ",Plot\r\n4,Species\r\n,Q,Q,Q,Q\r\n,sp1,sp2,sp3,sp4\r\n";
    for (int i = 0; i < N; ++i) {
        t += "P" + std::to_string(i + 1);
        for (double v : kCommunity[i])
            t += "," + number(v);
        t += "\r\n";
    }
    return t;
}

// Soil is typed C and the other columns Q. The case that keeps Soil relies on that letter to be
// refused as categorical.
std::string secondCsv() {
    std::string t = std::to_string(N) + ",Plot\r\n5,Variable\r\n,Q,Q,C,Q,Q\r\n,Elev,Moist,Soil,pH,Flat\r\n";
    for (int i = 0; i < N; ++i) {
        t += "P" + std::to_string(i + 1);
        for (double v : kEnv[i])
            t += "," + number(v);
        t += "\r\n";
    }
    return t;
}

// As the distance writer leaves it: full matrix with the header rows.
std::string distanceCsv(int rows = N) {
    // The row count must not exceed N, because each cell comes from brayCurtis, which indexes
    // kCommunity directly. Passing 5 gives a well-formed matrix that is one plot short of the main
    // matrix. Every data row ends with a comma before its line break.
    std::string t = std::to_string(rows) + ",Plot\r\n" + std::to_string(rows) + ",Plot\r\n";
    for (int j = 0; j < rows; ++j)
        t += ",Q";
    t += "\r\n";
    for (int j = 0; j < rows; ++j)
        t += ",P" + std::to_string(j + 1);
    t += "\r\n";
    for (int i = 0; i < rows; ++i) {
        t += "P" + std::to_string(i + 1) + ",";
        for (int j = 0; j < rows; ++j)
            t += number(brayCurtis(i, j)) + ",";
        t += "\r\n";
    }
    return t;
}

// Each setting is a label line followed by its value line. The random source is fixed at 2, the
// seed, so that the seed passed in takes effect and runs can be repeated.
std::string settings(bool test, int runs = 99, int seed = 321) {
    return "SetgradientDistanceMeasure\r\nSorensen (Bray-Curtis)\r\nSetgradientRandomSource 1 = time, 2 = "
           "seed; 1\r\n"
           "2\r\nSetgradientRandomSeeds 1, 9999\r\n" +
           std::to_string(seed) + "\r\nSetgradientRandomizationRuns 11, 15999; 99\r\n" +
           std::to_string(runs) + "\r\nRandomization Test 0 = no, 1 = yes; 0\r\n" + (test ? "1" : "0") +
           "\r\n";
}

// --- the computation from the definitions ------------------------------

std::vector<double> variable(int c) {
    std::vector<double> x(N);
    for (int i = 0; i < N; ++i)
        x[i] = kEnv[i][c];
    return x;
}

// Maps the smallest value to 0 and the largest to 1. Elev runs from 100 to 400, so 220 becomes 120
// / 300 = 0.4. The input must hold at least two different values: a constant column such as Flat
// would divide zero by zero.
std::vector<double> rescaled(const std::vector<double>& x) {
    double lo = x[0], hi = x[0];
    for (double v : x) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    std::vector<double> mu;
    for (double v : x)
        mu.push_back((v - lo) / (hi - lo));
    return mu;
}

// A plot's apparent membership is the mean of the other plots' memberships, weighted by
// similarity, 1 minus the distance. The plot itself is left out, since its weight of 1 would pull
// the result toward the value being estimated. Each plot shares a species with some other plot, so
// the weights never add up to zero.
std::vector<double> apparentOf(const std::vector<double>& mu) {
    std::vector<double> a(N);
    for (int i = 0; i < N; ++i) {
        double num = 0, den = 0;
        for (int j = 0; j < N; ++j)
            if (j != i) {
                num += (1 - brayCurtis(i, j)) * mu[j];
                den += 1 - brayCurtis(i, j);
            }
        a[i] = num / den;
    }
    return a;
}

// Pearson's r from raw sums. Both series must vary, or a factor under the root is zero.
double correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
        sxy += x[i] * y[i];
    }
    return (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
}

// Residuals of y regressed on the columns with an intercept, through the
// normal equations solved by Gauss-Jordan elimination.
std::vector<double> residuals(const std::vector<double>& y, const std::vector<std::vector<double>>& xs) {
    // One unknown for the intercept plus one for each regressor column.
    const std::size_t p = xs.size() + 1;
    // Column 0 is the constant 1 of the intercept, so regressor k sits at xs[k - 1].
    auto col = [&](std::size_t k, int i) { return k == 0 ? 1.0 : xs[k - 1][static_cast<std::size_t>(i)]; };
    // An augmented matrix: the first p columns hold the cross products of the regressors, and
    // column p holds their products with y.
    std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0.0));
    for (std::size_t r = 0; r < p; ++r) {
        for (std::size_t c = 0; c < p; ++c)
            for (int i = 0; i < N; ++i)
                a[r][c] += col(r, i) * col(c, i);
        for (int i = 0; i < N; ++i)
            a[r][p] += col(r, i) * y[static_cast<std::size_t>(i)];
    }
    // No rows are exchanged, so each pivot must be nonzero when its turn comes. That holds as long
    // as the axes and the intercept are linearly independent.
    for (std::size_t r = 0; r < p; ++r) {
        // Copied by value because the loop below overwrites a[r][r] with 1; dividing by the live
        // element would leave the later cells of the row unscaled.
        const double pivot = a[r][r];
        for (double& v : a[r])
            v /= pivot;
        for (std::size_t o = 0; o < p; ++o)
            if (o != r) {
                // Also a copy: the element becomes zero partway through the row update, while the
                // remaining cells still need the factor.
                const double f = a[o][r];
                for (std::size_t c = 0; c <= p; ++c)
                    a[o][c] -= f * a[r][c];
            }
    }
    // After the elimination column p holds the coefficients, and subtracting each fitted term from
    // a copy of y leaves the residuals.
    std::vector<double> e(y);
    for (int i = 0; i < N; ++i)
        for (std::size_t k = 0; k < p; ++k)
            e[static_cast<std::size_t>(i)] -= a[k][p] * col(k, i);
    return e;
}

// r between ordination distances on the axes and community distances.
double distanceFit(const std::vector<std::vector<double>>& axes) {
    // Each unordered pair of plots enters once, 15 pairs for six plots, with both vectors filled
    // in the same order so that correlation matches them pair by pair.
    std::vector<double> x, y;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < i; ++j) {
            // Squared differences are summed over all the axes given, so the result is the
            // Euclidean distance in the ordination space built so far.
            double s = 0;
            for (const auto& a : axes)
                s += (a[i] - a[j]) * (a[i] - a[j]);
            x.push_back(std::sqrt(s));
            y.push_back(brayCurtis(i, j));
        }
    return correlation(x, y);
}

// --- the runs ----------------------------------------------------------------

class SetGradientRunTest : public testsupport::CalcRunFixture {
  protected:
    // Not the framework's SetUp, which has already made the work folder by now. All seven input
    // files are rewritten on each call, so a test can call it again to undo what it spoiled. The
    // order text starts with the number of axes, then gives a zero-based column index and name per
    // line; the keep text gives a 0 or 1 and a name for each column of the second matrix.
    void setUp(const std::string& order, const std::string& keep, bool test = false) {
        write("WORK.CSV", mainCsv());
        write("WORK2.CSV", secondCsv());
        write("DIS.csv", distanceCsv());
        write("Setgradient.opt", settings(test));
        write("FuzzyOrder.txt", order);
        write("FuzzyKeep.txt", keep);
        write("TAVREL7.OPT", testsupport::optionsFileWith({{Item::Description, "Fuzzy test"}}));
    }
    void run() {
        runEntry([] { setgradient::runSetGradient(); });
    }
    // The numbers after `label` on the report line that starts with it.
    std::vector<double> figures(const std::string& label) const {
        // The label is searched for after a line break, so text in the middle of a line does not
        // match, and the first matching line wins. Labels must carry the same padding as the
        // report. Reading stops at the first word that is not a number.
        const std::string r = read("RESULT.TXT");
        const std::size_t at = r.find("\n" + label);
        if (at == std::string::npos) {
            // A failure here does not stop the caller, which gets an empty vector; asserting the
            // size before indexing ends the test cleanly.
            ADD_FAILURE() << "no line " << label << "\n" << r;
            return {};
        }
        std::istringstream line(
            r.substr(at + 1 + label.size(), r.find('\n', at + 1) - at - 1 - label.size()));
        std::vector<double> v;
        for (double x; line >> x;)
            v.push_back(x);
        return v;
    }
    std::vector<std::vector<double>> graphAxes(int axes) {
        std::string title;
        std::int32_t n = N, status = 0;
        // Room for six axes of N scores; the tests ask for three at most.
        std::vector<float> scores(N * 6, 0.0f);
        std::vector<std::string> names(N);
        calc::READGRAPHPATH("GRAPHROW.GPH", title, axes, n, scores.data(), names, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(n, N);
        // Only the first two characters are compared, so whatever follows the name in the graph
        // file does not matter.
        EXPECT_EQ(names[0].substr(0, 2), "P1");
        std::vector<std::vector<double>> out(static_cast<std::size_t>(axes));
        // The scores lie axis by axis: plot i on axis a is at a * N + i, so the second axis starts
        // at index 6.
        for (int a = 0; a < axes; ++a)
            for (int i = 0; i < N; ++i)
                out[static_cast<std::size_t>(a)].push_back(scores[static_cast<std::size_t>(a * N + i)]);
        return out;
    }
};

TEST_F(SetGradientRunTest, OneVariableAgainstTheDefinition) {
    setUp("1\r\n0\tElev\r\n1\tMoist\r\n3\tpH\r\n4\tFlat\r\n",
          "1\tElev\r\n0\tMoist\r\n0\tSoil\r\n1\tpH\r\n0\tFlat\r\n");
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << read("RESULT.TXT");
    // Elev and pH, the two columns flagged 1 in the keep file.
    for (int c : {0, 3}) {
        const std::vector<double> mu = rescaled(variable(c));
        const std::vector<double> expected = apparentOf(mu);
        // The name is padded to twelve characters, as the report prints it: "pH" gets ten blanks.
        const std::vector<double> r =
            figures(std::string(kRunColumns[c]) + std::string(12 - std::string(kRunColumns[c]).size(), ' '));
        // A single figure, r, because the randomization test is off; with it on a p value follows.
        ASSERT_EQ(r.size(), 1u) << kRunColumns[c];
        EXPECT_NEAR(r[0], correlation(mu, expected), 1e-6) << kRunColumns[c];
        if (c == 0) {
            // One axis: Elev's apparent memberships are the graph's scores.
            const auto axes = graphAxes(1);
            // The graph scores come back as floats, hence a wider tolerance than for the printed
            // figures.
            for (int i = 0; i < N; ++i)
                EXPECT_NEAR(axes[0][static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 1e-5)
                    << i;
            // In the axis table a line starts with the axis number, and its second figure is the
            // fit to the community distances; the first is the membership correlation.
            EXPECT_NEAR(figures("   1 Elev        ")[1], distanceFit({expected}), 1e-6);
        }
    }
    EXPECT_NE(read("RESULT.TXT").find("Fuzzy set ordination completed"), std::string::npos);
}

TEST_F(SetGradientRunTest, MultidimensionalAxesAndTheirIncrements) {
    for (int count : {2, 3}) {
        // The order file puts Moist before Elev, unlike the matrix, so the axes are shown to
        // follow the file and not the column order.
        setUp(std::to_string(count) + "\r\n1\tMoist\r\n0\tElev\r\n3\tpH\r\n4\tFlat\r\n",
              "1\tElev\r\n1\tMoist\r\n0\tSoil\r\n1\tpH\r\n0\tFlat\r\n");
        run();
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << read("RESULT.TXT");
        // Indices of Moist, Elev and pH, matching the order file written above.
        const int columns[3] = {1, 0, 3};
        std::vector<std::vector<double>> axes;
        double before = 0;
        for (int k = 0; k < count; ++k) {
            std::vector<double> y = variable(columns[k]);
            // Later variables are first cleared of what the earlier axes explain. The regressors
            // are the apparent memberships of those axes, not the raw variables.
            if (k > 0)
                y = residuals(y, axes);
            const std::vector<double> mu = rescaled(y);
            axes.push_back(apparentOf(mu));
            // Taken over all axes so far, so it is the cumulative fit.
            const double fit = distanceFit(axes);
            const std::string name = kRunColumns[columns[k]];
            const std::vector<double> row = figures(std::string(3, ' ') + std::to_string(k + 1) + " " + name +
                                                    std::string(12 - name.size(), ' '));
            ASSERT_EQ(row.size(), 3u) << count << " " << name;
            EXPECT_NEAR(row[0], correlation(mu, axes.back()), 1e-6) << name;
            EXPECT_NEAR(row[1], fit, 1e-6) << name;
            // The third figure is the gain over the previous axis. With before starting at 0, the
            // first axis's increment equals its whole fit.
            EXPECT_NEAR(row[2], fit - before, 1e-6) << name;
            before = fit;
        }
        const auto graph = graphAxes(count);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < N; ++i)
                EXPECT_NEAR(graph[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)],
                            axes[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)], 1e-5);
    }
}

TEST_F(SetGradientRunTest, TheSameSeedGivesTheSameFilesOnAnyThreadsAndPIsARandomizationP) {
    setUp("2\r\n0\tElev\r\n1\tMoist\r\n3\tpH\r\n4\tFlat\r\n",
          "1\tElev\r\n1\tMoist\r\n0\tSoil\r\n1\tpH\r\n0\tFlat\r\n", true);
    // The single-threaded run sets the reference. Repeating it with one thread shows that the seed
    // fixes the result, and with four that sharing out the work does not change it.
    runEntry([] { setgradient::runSetGradient(1); });
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::string first = read("RESULT.TXT"), graph = read("GRAPHROW.GPH");
    for (int threads : {1, 4}) {
        runEntry([threads] { setgradient::runSetGradient(threads); });
        EXPECT_EQ(read("RESULT.TXT"), first) << threads;
        EXPECT_EQ(read("GRAPHROW.GPH"), graph) << threads;
    }
    EXPECT_NE(first.find("       321 = Seed for random number generator."), std::string::npos) << first;
    EXPECT_NE(first.find("        99 = number of randomizations"), std::string::npos);
    for (const char* name : {"Elev        ", "Moist       ", "pH          "}) {
        const std::vector<double> row = figures(name);
        ASSERT_EQ(row.size(), 2u) << name;
        // With 99 randomizations p is a whole number of hundredths. The observed value counts as
        // one of the hundred, so p cannot fall below 0.01, and a p of 0.07 would mean six random
        // values at least as large.
        const double count = row[1] * 100.0; // (1 + at least as large) out of 100
        EXPECT_GE(row[1], 0.01) << name;
        EXPECT_LE(row[1], 1.0) << name;
        EXPECT_NEAR(count, std::round(count), 1e-6) << name;
    }
}

TEST_F(SetGradientRunTest, BadOrMissingInputsEndInTheErrorFile) {
    struct Case {
        const char* what;
        // Runs after setUp has written good files, so each case differs from a working run by its
        // one fault.
        std::function<void()> spoil;
        const char* message;
    };
    const std::string order = "1\r\n0\tElev\r\n1\tMoist\r\n3\tpH\r\n4\tFlat\r\n";
    const std::string keep = "1\tElev\r\n0\tMoist\r\n0\tSoil\r\n0\tpH\r\n0\tFlat\r\n";
    const Case cases[] = {
        {"no DIS.csv", [this] { std::filesystem::remove(workFile("DIS.csv")); },
         "Could not find or open input file."},
        {"no WORK2.CSV", [this] { std::filesystem::remove(workFile("WORK2.CSV")); },
         "Error reading second matrix."},
        {"no FuzzyOrder.txt", [this] { std::filesystem::remove(workFile("FuzzyOrder.txt")); },
         "Error reading model specification file."},
        {"no FuzzyKeep.txt", [this] { std::filesystem::remove(workFile("FuzzyKeep.txt")); },
         "Error reading model specification file."},
        {"an unknown variable", [this] { write("FuzzyOrder.txt", "1\r\n0\tWind\r\n"); },
         "Line 2: \"Wind\" is not that column of the second matrix."},
        {"a keep file of another matrix", [this] { write("FuzzyKeep.txt", "1\tA\r\n1\tB\r\n"); },
         "Line 1: \"A\" is not the next column of the second matrix."},
        {"distances of five units", [this] { write("DIS.csv", distanceCsv(5)); },
         "Matrices are incompatible."},
        {"a distance above 1",
         [this] {
             // The line break in the search skips the heading line, where P2 also occurs, and
             // finds the data row. Five characters on is the first digit of its distance to P1, so
             // 0.4545454545 becomes 7.4545454545. The mirror cell in row P1 stays as it was.
             std::string d = distanceCsv();
             d.replace(d.find("\r\nP2,") + 5, 1, "7");
             write("DIS.csv", d);
         },
         "the distance between P2 and P1 is not a symmetric value from 0 to 1."},
        // The cell is named by its row and column, not by the line of the
        // work file (whose header lines are no rows of the user's).
        {"a damaged main matrix",
         [this] { write("WORK.CSV", "6,Plot\r\n2,Sp\r\n,Q,Q\r\n,a,b\r\nP1,x,y\r\n"); },
         "Error reading main matrix.\r\nRow \"P1\", column \"a\": \"x\" is not a number.\r\n"},
        {"a constant variable",
         [this] { write("FuzzyKeep.txt", "0\tElev\r\n0\tMoist\r\n0\tSoil\r\n0\tpH\r\n1\tFlat\r\n"); },
         "Empty variables; attempt to divide by zero."},
        {"a categorical variable",
         [this] { write("FuzzyKeep.txt", "0\tElev\r\n0\tMoist\r\n1\tSoil\r\n0\tpH\r\n0\tFlat\r\n"); },
         "Categorical variables are not compatible"},
    };
    for (const Case& c : cases) {
        setUp(order, keep);
        // Without this, a case that raised no error could pass on the file left by the case before
        // it.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        c.spoil();
        run();
        ASSERT_TRUE(exists("TAVREL.ERR")) << c.what << "\n" << read("RESULT.TXT");
        EXPECT_NE(errorText().find(c.message), std::string::npos) << c.what << ": " << errorText();
        // The closing line must be absent, so a failed run cannot be taken for a finished one.
        EXPECT_EQ(read("RESULT.TXT").find("Fuzzy set ordination completed"), std::string::npos) << c.what;
    }
}

} // namespace

namespace {

// The files are read, each variable is ordinated and tested, and the axes
// are fitted on one bar that only moves forward: no phase starts it again.
TEST_F(SetGradientRunTest, TheReadingTheVariablesAndTheAxesShowOneBarThatOnlyMovesForward) {
    setUp("2\r\n0\tElev\r\n1\tMoist\r\n3\tpH\r\n4\tFlat\r\n",
          "1\tElev\r\n1\tMoist\r\n0\tSoil\r\n1\tpH\r\n0\tFlat\r\n", true);
    // Zero lets the run go to its end; the cancel test passes a positive number here.
    gauge().reset(0);
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<int> shown = gauge().permilles();
    // A sorted check on one or two readings would prove little, so at least three are required.
    // Equal neighbours are allowed.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.back(), 900);
}

TEST_F(SetGradientRunTest, ACancelDuringTheRandomizationsEndsTheRun) {
    // The randomization test is switched on so that there is a long phase to interrupt.
    setUp("1\r\n0\tElev\r\n1\tMoist\r\n3\tpH\r\n4\tFlat\r\n",
          "1\tElev\r\n0\tMoist\r\n0\tSoil\r\n1\tpH\r\n0\tFlat\r\n", true);
    // Three different values, so that the run is not tried with just one interruption. None may
    // leave a graph file or the completion line.
    for (int call : {1, 3, 6}) {
        gauge().reset(call);
        run();
        ASSERT_TRUE(exists("TAVREL.ERR")) << call;
        EXPECT_NE(errorText().find("Program interrupted by user."), std::string::npos) << call << errorText();
        EXPECT_FALSE(exists("GRAPHROW.GPH")) << call;
        EXPECT_EQ(read("RESULT.TXT").find("Fuzzy set ordination completed"), std::string::npos) << call;
    }
}

} // namespace
