// Whole Mantel runs in a temporary work folder with the test gauge: the
// report's numbers against test-side references, the randomization
// invariants, the partial test, and the failures a user can meet.
#include "matcorrtest7/MatCorrTestRun.h"

#include "CalcRunFixture.h"
#include "FakeGaugeApi.h"
#include "GoldenText.h"
#include "MantelInputs.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using mantel_test::Rows;
using mantel_test::Triangle;
using testsupport::textLines;

// Six plots in two variables each; the second set is a noisy copy of the
// first, so the association is positive but not perfect.
const Rows MainSix = {{0, 0}, {1, 3}, {4, 1}, {2, 5}, {6, 2}, {5, 6}};
const Rows SecondSix = {{1, 0}, {1, 4}, {3, 0}, {4, 4}, {6, 1}, {3, 6}};

Rows plane(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> d(0, 20);
    Rows r(n, std::vector<double>(2));
    for (auto& row : r)
        for (double& v : row)
            v = d(gen);
    return r;
}

class MantelRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(const Rows& main, const Rows& second, std::map<Item, std::string> items) {
        mantel_test::writeMatrix(workFile("WORK.QEL").string(), main);
        mantel_test::writeMatrix(workFile("WORK2.QEL").string(), second);
        write("TAVREL7.OPT", mantel_test::options(items));
    }
    void run() {
        gauge().reset();
        runEntry([] { matcorrtest::runMatCorrTest(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    bool resultHas(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }
    // The number in front of the first line that ends with the given text.
    double value(const std::string& suffix) const {
        for (const std::string& l : result())
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                return std::stod(l.substr(0, l.size() - suffix.size()));
        ADD_FAILURE() << "no line ending in '" << suffix << "'";
        return std::nan("");
    }
    std::size_t count(const std::string& line) const {
        std::size_t c = 0;
        for (const std::string& l : result())
            c += l == line;
        return c;
    }
};

const std::map<Item, std::string> Asymptotic = {{Item::MainMantelDistance, "4"},
                                                {Item::SecondMantelDistance, "4"},
                                                {Item::MantelRandomizationTest, "1"},
                                                {Item::MantelRandomOption, "2"},
                                                {Item::MantelRandomSeeds, "7"}};
const std::map<Item, std::string> Randomized = {
    {Item::MainMantelDistance, "4"},      {Item::SecondMantelDistance, "4"},
    {Item::MantelRandomizationTest, "2"}, {Item::MantelRandomizationRuns, "99"},
    {Item::MantelRandomOption, "2"},      {Item::MantelRandomSeeds, "4321"}};

std::map<Item, std::string> with(std::map<Item, std::string> base, const std::map<Item, std::string>& more) {
    for (const auto& [k, v] : more)
        base[k] = v;
    return base;
}

// r is Pearson's r of the two triangles of Euclidean distances; the expected
// value and variance of Z are those of the enumeration of all 720
// relabellings; t follows from them, and p is its two-tailed normal
// probability, 2 Phi(-|t|) = erfc(|t| / sqrt 2) (Abramowitz & Stegun
// 26.2.29), the t-distribution with infinite degrees of freedom that the
// report names.
TEST_F(MantelRunTest, AsymptoticTestMatchesEnumerationAtSixUnits) {
    setUp(MainSix, SecondSix, Asymptotic);
    run();
    ASSERT_EQ(errorText(), "");
    const Triangle y = mantel_test::euclidean(MainSix), x = mantel_test::euclidean(SecondSix);
    double z = 0;
    for (std::size_t k = 0; k < y.size(); ++k)
        z += x[k] * y[k];
    double mean = 0, variance = 0;
    mantel_test::enumerateZ(mantel_test::fullFrom(x, 6), mantel_test::fullFrom(y, 6), mean, variance);
    const double t = (z - mean) / std::sqrt(variance);

    EXPECT_NEAR(value(" = r = Standardized Mantel statistic"), mantel_test::pearson(x, y), 1.5e-6);
    EXPECT_NEAR_REL(value(" = Observed Z (sum of cross products)"), z, 2e-6);
    EXPECT_NEAR_REL(value(" = Expected Z"), mean, 2e-6);
    EXPECT_NEAR_REL(value(" = Variance of Z"), variance, 5e-6);
    EXPECT_NEAR_REL(value(" = Standard error of Z"), std::sqrt(variance), 2e-6);
    EXPECT_NEAR_REL(value(" = t"), t, 1e-5);
    EXPECT_NEAR_REL(value(" = p (type I error)"), std::erfc(std::fabs(t) / std::sqrt(2.0)), 1e-5);
    EXPECT_TRUE(resultHas("Method chosen is Mantel`s asymptotic approximation."));
    EXPECT_TRUE(resultHas("Distance measure for first matrix = Euclidean (Pythagorean)       "));
    EXPECT_TRUE(resultHas("MANTEL TEST RESULTS: Mantel`s asymptotic approximation method"));
    EXPECT_FALSE(resultHas("Warning: Your sample size is very small, resulting in a small"));
    const auto lines = result();
    EXPECT_TRUE(testsupport::maskDateAndTime(lines.back()) == "<date and time>");
}

// Strong associations put t far into the tail, where Student's t with a
// thousand degrees of freedom and the normal part by decades (at t = 6.5
// the former gives 1.7E-10, the normal 8.0E-11; at 14, 8.4E-41 against
// 1.6E-44). The p line is the normal tail of the t the report shows (R's
// 2 * pnorm(-|t|); the six digits of t leave about t^2 * 5E-07 of p), with
// a leading zero and six digits like the lines above it.
TEST_F(MantelRunTest, AsymptoticPIsTheNormalTailFarOut) {
    const struct {
        std::size_t n;
        unsigned seed;
        double noise;
    } cases[] = {{9, 3, 1.0}, {14, 5, 0.0}, {16, 11, 0.5}};
    for (const auto& c : cases) {
        const Rows main = plane(c.n, c.seed);
        Rows second = main;
        std::mt19937 gen(c.seed + 1);
        std::uniform_real_distribution<double> shift(-c.noise, c.noise);
        for (auto& row : second)
            for (double& v : row)
                v += shift(gen);
        setUp(main, second, Asymptotic);
        run();
        ASSERT_EQ(errorText(), "");
        const double t = value(" = t");
        const double p = value(" = p (type I error)");
        SCOPED_TRACE("t = " + std::to_string(t));
        EXPECT_NEAR_REL(p, std::erfc(std::fabs(t) / std::sqrt(2.0)), 1e-6 + t * t * 6e-7);
        const std::regex steady(" {3,}0\\.[0-9]{6}(E[-+][0-9]{2,3})? = p \\(type I error\\)");
        for (const std::string& l : result()) {
            if (l.find(" = p (type I error)") != std::string::npos) {
                EXPECT_TRUE(std::regex_match(l, steady)) << l;
            }
        }
    }
}

TEST_F(MantelRunTest, HeaderAndDataBlocksFollowTheReportLayout) {
    setUp(MainSix, SecondSix, Asymptotic);
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = result();
    ASSERT_GT(lines.size(), 20u);
    const std::vector<std::string> expected = {
        "",
        "",
        "********* Mantel test for association between two distance matrices *********",
        "Tavrel, 7.04                ",
        "<date and time>",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(testsupport::maskDateAndTime(lines[i]), expected[i]) << i;
    EXPECT_TRUE(resultHas("DATA MATRICES"));
    EXPECT_TRUE(resultHas("     Main matrix: "));
    EXPECT_TRUE(resultHas("                 6 Plot         (rows)"));
    EXPECT_TRUE(resultHas("                 2 Species      (columns)"));
    EXPECT_TRUE(resultHas("                   Distance matrix calculated from main matrix."));
    EXPECT_TRUE(resultHas("                   Distance matrix calculated from second matrix."));
    EXPECT_EQ(count(std::string(66, '-')), 2u);
    EXPECT_TRUE(resultHas(std::string(29, '*') + " Mantel test completed " + std::string(29, '*')));
}

TEST_F(MantelRunTest, RandomizationInvariants) {
    setUp(plane(8, 1), plane(8, 2), Randomized);
    run();
    ASSERT_EQ(errorText(), "");
    const double runs = value(" = Number of randomized runs");
    const double greater = value(" = Number of runs with Z > observed Z");
    const double equal = value(" = Number of runs with Z = observed Z");
    const double less = value(" = Number of runs with Z < observed Z");
    EXPECT_EQ(runs, 99);
    EXPECT_EQ(greater + equal + less, runs);
    const double r = value(" = r = Standardized Mantel statistic");
    const double p = value(" = p (type I error)");
    EXPECT_NEAR(p, (1 + (r >= 0 ? greater : less) + equal) / (1 + runs), 1e-6);
    EXPECT_GE(p, 1.0 / 100 - 1e-9);
    EXPECT_LE(value(" = Minimum Z from randomized runs"), value(" = Average Z from randomized runs"));
    EXPECT_GE(value(" = Maximum Z from randomized runs"), value(" = Average Z from randomized runs"));
    EXPECT_TRUE(resultHas("     Random number seed:          4321"));
    EXPECT_FALSE(resultHas("Warning: Your sample size is very small, resulting in a small"));

    // The same seed gives the same report.
    const std::string first = read("RESULT.TXT");
    run();
    EXPECT_EQ(read("RESULT.TXT"), first);
    EXPECT_EQ(gauge().texts().back(), "Randomization run   100 of    99");
}

// Every randomized Z of an exact copy is at most the observed Z, so the
// upper tail counts no run above it.
TEST_F(MantelRunTest, IdenticalMatricesLieInTheUpperTail) {
    const Rows m = plane(9, 3);
    setUp(m, m, Randomized);
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_NEAR(value(" = r = Standardized Mantel statistic"), 1.0, 1e-6);
    EXPECT_EQ(value(" = Number of runs with Z > observed Z"), 0);
    const double equal = value(" = Number of runs with Z = observed Z");
    EXPECT_NEAR(value(" = p (type I error)"), (1 + equal) / 100.0, 1e-6);
}

// A negative association takes its p from the lower tail: the second
// matrix holds 20 minus the first matrix's distances, so r = -1.
TEST_F(MantelRunTest, NegativeAssociationCountsTheLowerTail) {
    const std::size_t n = 8;
    Triangle y, x;
    for (std::size_t k = 0; k < n * (n - 1) / 2; ++k) {
        y.push_back(1 + (k * 7) % 13);
        x.push_back(20 - y.back());
    }
    setUp(mantel_test::fullFrom(y, n), mantel_test::fullFrom(x, n),
          with(Randomized, {{Item::MantelMainMatrix, "2"}, {Item::MantelSecondMatrix, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_NEAR(value(" = r = Standardized Mantel statistic"), -1.0, 1e-6);
    EXPECT_EQ(value(" = Number of runs with Z < observed Z"), 0);
    const double equal = value(" = Number of runs with Z = observed Z");
    EXPECT_NEAR(value(" = p (type I error)"), (1 + equal) / 100.0, 1e-6);
}

TEST_F(MantelRunTest, SmallSampleWarningFollowsRandomizationOnlyUpToSevenUnits) {
    struct Case {
        std::size_t n;
        bool randomized;
        bool warned;
    };
    for (const Case& c : {Case{7, true, true}, Case{8, true, false}, Case{5, false, false}}) {
        SCOPED_TRACE(c.n);
        setUp(plane(c.n, 5), plane(c.n, 6), c.randomized ? Randomized : Asymptotic);
        run();
        ASSERT_EQ(errorText(), "");
        EXPECT_EQ(resultHas("Warning: Your sample size is very small, resulting in a small"), c.warned);
    }
}

TEST_F(MantelRunTest, ClockSeedIsHundredTimesTheSecondsPlusHundredths) {
    setUp(plane(8, 1), plane(8, 2),
          with(Randomized, {{Item::MantelRandomOption, "1"}, {Item::MantelRandomizationRuns, "5"}}));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("     Random number seed:           300")); // fixed clock: 9:07:03.00
}

TEST_F(MantelRunTest, ListingsOfThirtyFiveUnitsWrapAfterTenColumns) {
    const std::size_t n = 35;
    setUp(plane(n, 8), plane(n, 9),
          with(Asymptotic, {{Item::MantelListFirst, "2"}, {Item::WriteMantelList, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = result();
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "LISTING OF FIRST DISTANCE MATRIX")
        ++at;
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at + 1], "");
    EXPECT_EQ(lines[at + 2], "");
    EXPECT_EQ(lines[at + 3], std::string(23, ' ') + " D I S T A N C E    M A T R I X");
    // Names: 10, 10, 10 and 5 a line; then each unit on 4 lines.
    const std::size_t names = at + 4;
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(lines[names + k].size(), 12u + 13u * (k < 3 ? 10u : 5u)) << k;
    EXPECT_EQ(lines[names].substr(0, 25), std::string(12, ' ') + " U1          ");
    const std::size_t rows = names + 4;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string& l = lines[rows + 4 * i + k];
            EXPECT_EQ(l.size(), 12u + 13u * (k < 3 ? 10u : 5u)) << i << " " << k;
            const std::string name = "U" + std::to_string(i + 1);
            EXPECT_EQ(l.substr(0, 12),
                      k == 0 ? name + std::string(12 - name.size(), ' ') : std::string(12, ' '));
        }
    // Row U1 begins with its own zero distance in general format.
    EXPECT_EQ(lines[rows].substr(12, 13), "    0.000    ");
    EXPECT_EQ(lines[rows + 4 * n], "");

    // The pair list: its heading and one line a pair, 595 in all.
    std::size_t head = 0;
    while (head < lines.size() && lines[head] != "     Row  Column           Matrix1           Matrix2")
        ++head;
    ASSERT_LT(head, lines.size());
    EXPECT_EQ(lines[head + 1].substr(0, 16), "       2       1");
    EXPECT_EQ(lines[head + 595].substr(0, 16), "      35      34");
    EXPECT_EQ(lines[head + 596], "");
}

// Distances of 1E+12 are held in single precision, about seven digits:
// the pair list printed "1125000151040.000" for a distance of
// 1124999987200 (from the data as singles), digits the single does not
// hold. Each figure keeps its field of 18 and shows seven digits, which
// are the distance's.
TEST_F(MantelRunTest, PairListShowsTheDigitsItsSinglesHold) {
    const Rows m = {{0, 0}, {6.75e11, 9e11}, {1e12, 0}, {0, 2.5e12}};
    setUp(m, plane(4, 5), with(Asymptotic, {{Item::WriteMantelList, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = result();
    std::size_t head = 0;
    while (head < lines.size() && lines[head] != "     Row  Column           Matrix1           Matrix2")
        ++head;
    ASSERT_LT(head + 6, lines.size());
    const auto single = [&](int i, int k) { return static_cast<double>(static_cast<float>(m[i][k])); };
    std::size_t line = head + 1;
    for (int i = 1; i < 4; ++i)
        for (int j = 0; j < i; ++j, ++line) {
            const std::string& l = lines[line];
            ASSERT_EQ(l.size(), 16u + 2 * 18) << l;
            const std::string field = l.substr(16, 18);
            const double exact = std::hypot(single(i, 0) - single(j, 0), single(i, 1) - single(j, 1));
            EXPECT_NEAR(std::stod(field), exact, 6e-7 * exact) << field;
            std::string digits = field.substr(0, field.find('E'));
            digits.erase(0, digits.find_first_of("123456789"));
            std::size_t shown = 0;
            for (char c : digits)
                shown += c >= '0' && c <= '9';
            EXPECT_LE(shown, 7u) << field;
        }
}

TEST_F(MantelRunTest, ShortListingKeepsOneLineARow) {
    const Rows m = {{0, 0}, {3, 4}, {6, 8}, {0, 1}};
    setUp(m, plane(4, 1), with(Asymptotic, {{Item::MantelListFirst, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    // Distances 5, 10, 1 from U1; values in G12.4.
    const std::string gap(4, ' ');
    EXPECT_TRUE(resultHas(std::string(12, ' ') + " U1          " + " U2          " + " U3          " +
                          " U4          "));
    EXPECT_TRUE(resultHas("U1          " + (" " + std::string(3, ' ') + "0.000" + gap) +
                          (" " + std::string(3, ' ') + "5.000" + gap) +
                          (" " + std::string(3, ' ') + "10.00" + gap) +
                          (" " + std::string(3, ' ') + "1.000" + gap)));
}

// Partial test: the partial statistic from the three standardized
// triangles; its tail is chosen by its own sign, here negative while the
// plain r is positive.
TEST_F(MantelRunTest, PartialTestTakesItsTailFromThePartialR) {
    const std::size_t n = 9;
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Triangle c(n * (n - 1) / 2), e(c.size()), y(c.size()), x(c.size());
    for (std::size_t k = 0; k < c.size(); ++k) {
        c[k] = std::round(100 * (1 + 4 * u(gen))) / 100;
        e[k] = std::round(100 * u(gen)) / 100;
        y[k] = c[k] + e[k];
        x[k] = c[k] + 1 - e[k];
    }
    mantel_test::writeMatrix(workFile("WORK.QEL").string(), mantel_test::fullFrom(y, n));
    mantel_test::writeMatrix(workFile("WORK2.QEL").string(), mantel_test::fullFrom(x, n));
    mantel_test::writeMatrix(workFile("control.qel").string(), mantel_test::fullFrom(c, n));
    write("TAVREL7.OPT",
          mantel_test::options(with(Randomized, {{Item::MantelMainMatrix, "2"},
                                                 {Item::MantelSecondMatrix, "2"},
                                                 {Item::MantelControlMatrix, "2"},
                                                 {Item::PartialMantel, "2"},
                                                 {Item::MantelRandomizationTest, "1"},
                                                 {Item::ControlMatrixFile, workFile("control.qel").string()},
                                                 {Item::Filename, "control.qel"}})));
    run();
    ASSERT_EQ(errorText(), "");
    // Asymptotic was chosen, yet the partial test is a randomization test.
    EXPECT_TRUE(resultHas("Method chosen is a randomization (Monte Carlo) test."));
    EXPECT_TRUE(resultHas("                   Control matrix contains distances."));
    auto rounded = [](const Triangle& t) {
        Triangle out;
        for (double v : t)
            out.push_back(static_cast<float>(v));
        return out;
    };
    const double rXY = mantel_test::pearson(rounded(x), rounded(y));
    const double rXC = mantel_test::pearson(rounded(x), rounded(c));
    const double rYC = mantel_test::pearson(rounded(y), rounded(c));
    const double partial = (rXY - rXC * rYC) / std::sqrt((1 - rXC * rXC) * (1 - rYC * rYC));
    ASSERT_GT(rXY, 0.0);
    ASSERT_LT(partial, 0.0);
    EXPECT_NEAR(value(" = r(XY) = Standardized Mantel statistic (second vs. main matrix)"), rXY, 2e-6);
    EXPECT_NEAR(value(" = r(XC) = Standardized Mantel statistic (second vs. control matrix)"), rXC, 2e-6);
    EXPECT_NEAR(value(" = r(YC) = Standardized Mantel statistic (main vs. control matrix)"), rYC, 2e-6);
    EXPECT_NEAR(value(" = r(XY|C) = Partial standardized Mantel statistic"), partial, 5e-6);
    const double less = value(" = Number of runs with r < observed r");
    const double equal = value(" = Number of runs with r = observed r");
    EXPECT_NEAR(value(" = p (type I error)"), (1 + less + equal) / 100.0, 1e-6);
    EXPECT_TRUE(resultHas("PARTIAL MANTEL TEST RESULTS: Randomization (Monte Carlo test) method"));
}

TEST_F(MantelRunTest, PartialTestOfIdenticalMatricesIsRefused) {
    const Rows m = plane(6, 4);
    setUp(m, m,
          with(Randomized, {{Item::PartialMantel, "2"},
                            {Item::ControlMantelDistance, "4"},
                            {Item::ControlMatrixFile, workFile("control.qel").string()}}));
    mantel_test::writeMatrix(workFile("control.qel").string(), plane(6, 5));
    run();
    EXPECT_EQ(
        textLines(errorText()),
        (std::vector<std::string>{"Two matrices are essentially identical. Check selection of file names."}));
    EXPECT_TRUE(resultHas("Two matrices are essentially identical."));
    EXPECT_TRUE(resultHas("Check selection of file names."));
    EXPECT_FALSE(resultHas("PARTIAL MANTEL TEST RESULTS: Randomization (Monte Carlo test) method"));
}

// A matrix said to hold distances must be square; an asymmetric one or one
// with values on its diagonal is used as given, with a note in the report.
TEST_F(MantelRunTest, GivenDistanceMatricesAreUsedAsGivenWithANote) {
    const Rows good = mantel_test::fullFrom({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5);
    Rows asymmetric = good;
    asymmetric[3][1] = 2.5;
    Rows diagonal = good;
    diagonal[2][2] = 0.5;
    struct Case {
        const char* what;
        Rows matrix;
        std::vector<std::string> notes;
    };
    for (const Case& c :
         {Case{"asymmetric",
               asymmetric,
               {"Note: the main matrix is not symmetric: row     4, column     2 differs from row     2, "
                "column     4.",
                "      It is used as given; Z is summed over its lower triangle."}},
          Case{"diagonal",
               diagonal,
               {"Note: the main matrix has nonzero values on its diagonal (first in row     3).",
                "      It is used as given."}},
          Case{"symmetric", good, {}}}) {
        SCOPED_TRACE(c.what);
        setUp(c.matrix, plane(5, 2), with(Asymptotic, {{Item::MantelMainMatrix, "2"}}));
        std::filesystem::remove(workFile("TAVREL.ERR"));
        run();
        EXPECT_EQ(errorText(), "");
        for (const std::string& note : c.notes)
            EXPECT_EQ(count(note), 1u) << note;
        if (c.notes.empty())
            for (const std::string& l : result()) {
                EXPECT_NE(l.rfind("Note:", 0), 0u) << l;
            }
        EXPECT_TRUE(resultHas("MANTEL TEST RESULTS: Mantel`s asymptotic approximation method"));
    }

    const Rows oblong(5, std::vector<double>(6, 1.0));
    setUp(oblong, plane(5, 2), with(Asymptotic, {{Item::MantelMainMatrix, "2"}}));
    std::filesystem::remove(workFile("TAVREL.ERR"));
    run();
    EXPECT_EQ(
        textLines(errorText()),
        (std::vector<std::string>{"Error reading main matrix.",
                                  " Number of rows must equal number of columns in a distance matrix."}));
    EXPECT_FALSE(resultHas("MANTEL TEST RESULTS: Mantel`s asymptotic approximation method"));
}

// Two asymmetric matrices (say, flows from row to column) of four units: Z
// is the sum over the lower triangle of X(i,j) Y(i,j), r is Pearson's r of
// all twelve off-diagonal pairs, and the randomized runs relabel rows and
// columns of X together, so every randomized Z is one of the 24 values of
// the enumeration (nothing is symmetrized on the way).
TEST_F(MantelRunTest, AsymmetricDistanceMatricesFollowTheirOwnElements) {
    const Rows y = {{0, 4, 1, 7}, {2, 0, 6, 3}, {8, 5, 0, 2}, {1, 9, 3, 0}};
    const Rows x = {{0, 1, 5, 2}, {3, 0, 2, 8}, {6, 4, 0, 1}, {2, 7, 9, 0}};
    setUp(y, x,
          with(Randomized, {{Item::MantelMainMatrix, "2"},
                            {Item::MantelSecondMatrix, "2"},
                            {Item::MantelRandomizationRuns, "999"}}));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(count("      It is used as given; Z is summed over its lower triangle."), 2u);

    const std::size_t n = 4;
    double z = 0;
    Triangle offX, offY;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i > j)
                z += x[i][j] * y[i][j];
            if (i != j) {
                offX.push_back(x[i][j]);
                offY.push_back(y[i][j]);
            }
        }
    EXPECT_NEAR_REL(value(" = Observed Z (sum of cross products)"), z, 1e-6);
    EXPECT_NEAR(value(" = r = Standardized Mantel statistic"), mantel_test::pearson(offX, offY), 1e-6);

    std::vector<std::size_t> p = {0, 1, 2, 3};
    double lowest = 1e300, highest = -1e300, sum = 0;
    int perms = 0;
    do {
        double zp = 0;
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                zp += x[p[i]][p[j]] * y[i][j];
        lowest = std::min(lowest, zp);
        highest = std::max(highest, zp);
        sum += zp;
        ++perms;
    } while (std::next_permutation(p.begin(), p.end()));
    // 999 uniform draws from 24 relabellings reach both extremes.
    EXPECT_NEAR_REL(value(" = Minimum Z from randomized runs"), lowest, 1e-6);
    EXPECT_NEAR_REL(value(" = Maximum Z from randomized runs"), highest, 1e-6);
    EXPECT_NEAR(value(" = Average Z from randomized runs"), sum / perms, 0.05 * (highest - lowest));
}

TEST_F(MantelRunTest, GivenDistancesGiveTheSameTestAsComputedOnes) {
    const Rows main = plane(7, 21), second = plane(7, 22);
    setUp(main, second, Asymptotic);
    run();
    ASSERT_EQ(errorText(), "");
    const double r = value(" = r = Standardized Mantel statistic"), t = value(" = t");
    setUp(mantel_test::fullFrom(mantel_test::euclidean(main), 7), second,
          with(Asymptotic, {{Item::MantelMainMatrix, "2"}}));
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("                   Main matrix contains distances."));
    EXPECT_NEAR(value(" = r = Standardized Mantel statistic"), r, 2e-6);
    EXPECT_NEAR_REL(value(" = t"), t, 1e-5);
}

TEST_F(MantelRunTest, TooFewUnitsAndUnequalRowCountsAreRefused) {
    setUp(plane(3, 1), plane(3, 2), Asymptotic);
    run();
    EXPECT_EQ(textLines(errorText()), (std::vector<std::string>{"Matrix too small."}));
    ASSERT_EQ(result().size(), 1u);
    EXPECT_EQ(testsupport::maskDateAndTime(result()[0]), "<date and time>");

    setUp(plane(10, 1), plane(11, 2), Asymptotic);
    run();
    EXPECT_EQ(textLines(errorText()),
              (std::vector<std::string>{"Matrices are incompatible. ",
                                        "You need the same number of rows in both matrices."}));
    const std::vector<std::string> block = {"", "Matrices are incompatible. You need the same number of",
                                            "rows in both matrices.", "     First matrix:       10",
                                            "     Second matrix:      11"};
    const auto lines = result();
    ASSERT_GE(lines.size(), block.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), block);
}

// Values the options reader keeps although they are out of range end the
// run with error 60 and a line naming the value.
TEST_F(MantelRunTest, UnrecognizedOptionValuesStopTheRun) {
    struct Case {
        std::map<Item, std::string> items;
        std::string line;
    };
    const Rows secondDistances = mantel_test::fullFrom(mantel_test::euclidean(SecondSix), 6);
    for (const Case& c : {Case{with(Asymptotic, {{Item::MantelRandomizationTest, "3"}}),
                               "           2 = montemant, option not recognized"},
                          Case{with(Asymptotic, {{Item::MantelMainMatrix, "3"}}),
                               "           3 = icalc, option not recognized"},
                          Case{with(Asymptotic, {{Item::MantelSecondMatrix, "3"}}),
                               "           3 = jcalc, option not recognized"},
                          Case{with(Randomized, {{Item::MantelRandomizationRuns, "0"}}),
                               "           0 = number of randomized runs, option not recognized"}}) {
        SCOPED_TRACE(c.line);
        // A second matrix that is not data is read as distances, so it must be square.
        const auto second = c.items.find(Item::MantelSecondMatrix);
        setUp(MainSix, second != c.items.end() && second->second == "3" ? secondDistances : SecondSix,
              c.items);
        run();
        EXPECT_EQ(textLines(errorText()),
                  (std::vector<std::string>{"Options from Tavrel options file not recognized"}));
        EXPECT_TRUE(resultHas(c.line));
        EXPECT_FALSE(resultHas(std::string(29, '*') + " Mantel test completed " + std::string(29, '*')));
    }
}

TEST_F(MantelRunTest, CancelDuringARandomizedRunEndsBeforeTheResults) {
    setUp(plane(12, 1), plane(12, 2), with(Randomized, {{Item::MantelRandomizationRuns, "999"}}));
    run();
    ASSERT_EQ(errorText(), "");
    // Find the call that announces run 40 (pass 41) and cancel there.
    const auto log = gauge().callLog();
    const auto texts = gauge().texts();
    int updates = 0, cancelAt = -1;
    for (std::size_t k = 0; k < log.size(); ++k)
        if (log[k] == FAKEGAUGE_UPDATE) {
            if (texts[static_cast<std::size_t>(updates)] == "Randomization run    41 of   999") {
                cancelAt = static_cast<int>(k) + 1;
                break;
            }
            ++updates;
        }
    ASSERT_GT(cancelAt, 0);
    setUp(plane(12, 1), plane(12, 2), with(Randomized, {{Item::MantelRandomizationRuns, "999"}}));
    gauge().reset(cancelAt);
    runEntry([] { matcorrtest::runMatCorrTest(); });
    EXPECT_EQ(textLines(errorText()), (std::vector<std::string>{"Program interrupted by user."}));
    EXPECT_TRUE(resultHas("Distance measure for second matrix = Euclidean (Pythagorean)       "));
    EXPECT_FALSE(resultHas("MANTEL TEST RESULTS: Randomization (Monte Carlo test) method"));
    EXPECT_EQ(testsupport::maskDateAndTime(result().back()), "<date and time>");
}

class MissingGaugeEntryTest : public testsupport::CalcRunFixture {
  protected:
    std::string gaugePath() const override { return testsupport::FakeGauge::withoutEntryPath("GAUGE"); }
};

// Without the gauge's second entry the run ends before RESULT.TXT is made.
TEST_F(MissingGaugeEntryTest, RunEndsBeforeTheResultFile) {
    mantel_test::writeMatrix(workFile("WORK.QEL").string(), MainSix);
    mantel_test::writeMatrix(workFile("WORK2.QEL").string(), SecondSix);
    write("TAVREL7.OPT", mantel_test::options(Asymptotic));
    std::filesystem::remove(workFile("TAVREL.ERR")); // left by binding for the writer
    runEntry([] { matcorrtest::runMatCorrTest(); });
    EXPECT_EQ(textLines(errorText()),
              (std::vector<std::string>{"Could not get addresses for GAUGE from progressgauge7.so"}));
    EXPECT_FALSE(exists("RESULT.TXT"));
}

} // namespace

// Identical matrices of many units give a t far beyond what a single's tail
// holds: the p line reads as its figure, below 1E-99 and with its exponent's
// letter, not as 0.
TEST_F(MantelRunTest, AsymptoticPBelowTenToTheMinusNinetyNineReadsAsItsFigure) {
    const Rows m = plane(60, 11);
    setUp(m, m, Asymptotic);
    run();
    ASSERT_EQ(errorText(), "");
    // t is 32.2687 as printed; R's 2 * pnorm(-t) over t +- 5E-05 runs from
    // 1.920219E-228 to 1.926431E-228.
    EXPECT_NEAR(value(" = t"), 32.2687, 1e-4);
    const double p = value(" = p (type I error)");
    EXPECT_GE(p, 1.920219e-228);
    EXPECT_LE(p, 1.926431e-228);
}
