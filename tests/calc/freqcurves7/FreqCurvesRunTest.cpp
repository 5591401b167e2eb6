// Whole frequency-distribution runs in a temporary work folder with the
// test gauge: the distributions file byte for byte where its layout is the
// contract, the curves against test-side densities and probability masses,
// and the failures a user can meet.
#include "freqcurves7/FittedDistributions.h"
#include "freqcurves7/FreqDistRun.h"
#include "freqcurves7/VarStats.h"

#include "CalcRunFixture.h"
#include "FreqCurvesInputs.h"
#include "GoldenText.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using freq_test::Column;
using freq_test::DistribFile;
using testsupport::textLines;

constexpr double Pi = 3.14159265358979323846;
// Stored in cells that have no value. It is a float constant because the tests compare it for
// exact equality with floats read from the file.
constexpr float Missing = -99.9999f;

// Standard normal density. Callers with a width or standard deviation s pass (x - m) / s and
// divide the result by s themselves.
double phi(double z) {
    return std::exp(-0.5 * z * z) / std::sqrt(2.0 * Pi);
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}

// Divides by n - 1, so it needs at least two values.
double sampleVariance(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0;
    for (double x : v)
        s += (x - m) * (x - m);
    return s / static_cast<double>(v.size() - 1);
}

// Kernel density at x: the mean of normal densities of width h centred on the values. Each term is
// held at 1e-18 or more before averaging; a value 10 widths away would otherwise add about 8e-23 /
// h. The relative comparisons therefore have a nonzero reference even far from the data.
double kde(const std::vector<double>& v, double x, double h) {
    double s = 0;
    for (double xi : v)
        s += std::max(phi((x - xi) / h) / h, 1e-18);
    return s / static_cast<double>(v.size());
}

// Thirty positive, right-skewed values without heavy ties.
std::vector<double> skewed() {
    // The first value, 0.5 + 0.07 + 0.9 = 1.47, is the smallest and the last, 0.5 + 63 + 1.8 =
    // 65.3, the largest, although the values between are not sorted (3.83 is followed by 1.62).
    // The cross-validation test takes its range from front() and back() and depends on this.
    std::vector<double> v;
    for (int i = 1; i <= 30; ++i)
        v.push_back(0.5 + 0.07 * i * i + (i % 4) * 0.9);
    return v;
}

// Expands (value, count) pairs into single observations in table order: {{0, 3}, {1, 5}} gives
// three zeros and then five ones.
std::vector<double> fromCounts(const std::vector<std::pair<double, int>>& counts) {
    std::vector<double> v;
    for (const auto& [x, k] : counts)
        v.insert(v.end(), static_cast<std::size_t>(k), x);
    return v;
}

// Tests call setUp to write the matrix and options, then run, and only then read the report or the
// distributions file. setUp replaces the two input files but removes no output, so a test that
// runs twice must delete old results itself.
class FreqCurvesRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(const std::vector<Column>& columns, const std::string& variable, int type,
               std::map<Item, std::string> more = {}) {
        freq_test::writeMatrix(workFile("WORK.QEL").string(), columns);
        write("TAVREL7.OPT", freq_test::options(variable, type, std::move(more)));
    }
    void run(std::int32_t cancelAt = 0) {
        // The gauge is reset before each run so that its state cannot carry over. The default 0 is
        // used for runs that should finish; the cancel test passes 1.
        gauge().reset(cancelAt);
        runEntry([] { freqcurves::runFreqCurves(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // Compares entire lines, so leading and trailing blanks in the expected text count.
    bool resultHas(const std::string& line) const {
        const auto r = result();
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    // Reads a reported number by the label after it: for a line "  12.50 = mean" and suffix " =
    // mean" it returns 12.5. The first line with that ending wins, so the suffix must be specific
    // enough to single out one line.
    double value(const std::string& suffix) const {
        for (const std::string& l : result())
            if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                return std::stod(l.substr(0, l.size() - suffix.size()));
        // Records a failure without leaving the test. The NaN returned next also fails a
        // comparison that uses it, so an absent line cannot pass as a number.
        ADD_FAILURE() << "no line ending in '" << suffix << "'";
        return std::nan("");
    }
    bool completed() const {
        return resultHas(std::string(29, '*') + " Distributions completed " + std::string(29, '*'));
    }
};

TEST_F(FreqCurvesRunTest, ContinuousFileLayoutAndCurves) {
    const std::vector<double> v = skewed();
    // The constant column comes first so that the run has to find ACRU by name; taking the first
    // column would give values that are all 1.
    setUp({{"Other", std::vector<double>(v.size(), 1.0)}, {"ACRU", v}}, "ACRU", 1);
    run();
    ASSERT_EQ(errorText(), "");
    ASSERT_TRUE(completed());

    const DistribFile f(read("Distrib.gr"));
    // 195 header bytes + 14 * 7 for names and types + 101 rows * 41 bytes = 4434.
    ASSERT_EQ(f.bytes.size(), 4434u);
    EXPECT_EQ(f.bytes.substr(0, 22), "    Tavrel Graphs v.11");
    EXPECT_EQ(f.bytes.substr(22, 14), std::string(14, '\0'));
    EXPECT_EQ(f.bytes.substr(36, 2), std::string("\x04\x00", 2));
    EXPECT_EQ(f.bytes.substr(38, 80), "Distribution test" + std::string(63, ' '));
    EXPECT_EQ(f.bytes[118], '\0');
    EXPECT_EQ(f.bytes.substr(127, 4), "\xF3\xFF\xC7\xC2");
    EXPECT_EQ(f.bytes.substr(143, 52), std::string(52, '\0'));
    // 100 curve steps give 101 grid points, since both the minimum and the maximum are included.
    EXPECT_EQ(f.rows, 101);
    EXPECT_EQ(f.columns, 7);
    EXPECT_EQ(f.axisTitle, "Density     ");
    const std::vector<std::string> names = {"ACRU        ", "Kernel 1    ", "Kernel 2    ", "Kernel 3    ",
                                            "Kernel 4    ", "Normal      ", "Lognormal   "};
    EXPECT_EQ(f.names, names);
    // The thirteenth byte of each name field closes the name with a zero.
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(f.bytes[195 + 13 * k + 12], '\0');
    // Type letters start right after the seven names: 195 + 13 * 7 = 286.
    EXPECT_EQ(f.bytes.substr(286, 7), "QQQQQQQ");
    EXPECT_EQ(f.rowLabels.front(), "           1");
    EXPECT_EQ(f.rowLabels.back(), "         101");
    ASSERT_EQ(f.data.size(), 101u);

    const double m = mean(v), s = std::sqrt(sampleVariance(v));
    const double lo = *std::min_element(v.begin(), v.end()), hi = *std::max_element(v.begin(), v.end());
    const double h2 = std::pow(4.0 / (3.0 * 30), 0.2) * s; // Silverman 1986, eq. 3.28
    // Kernel 4 uses a fixed share of the range, here the 15 percent set by FixedPercent in the
    // default options.
    const double h4 = 0.15 * (hi - lo);
    std::vector<double> logs;
    for (double x : v)
        logs.push_back(std::log10(x)); // all positive: no constant
    const double lm = mean(logs), ls = std::sqrt(sampleVariance(logs));
    for (std::size_t r = 0; r < f.data.size(); ++r) {
        const auto& row = f.data[r];
        const double x = row[0];
        // The tolerance scales with the range because x is stored as a float and the grid is
        // stepped over that range.
        EXPECT_NEAR(x, lo + static_cast<double>(r) * (hi - lo) / 100.0, 1e-5 * (hi - lo)) << r;
        // Column k holds kernel k, so only kernels 2 and 4 are checked here. Kernel 1 needs the
        // cross-validated width, which the next test works out.
        EXPECT_NEAR_REL(row[2], kde(v, x, h2), 1e-4);
        EXPECT_NEAR_REL(row[4], kde(v, x, h4), 1e-4);
        EXPECT_NEAR_REL(row[5], phi((x - m) / s) / s, 1e-5);
        // This is the density of log10(x) on the log scale. It is not divided by x, so it is not
        // the density of x itself.
        EXPECT_NEAR_REL(row[6], phi((std::log10(x) - lm) / ls) / ls, 1e-4);
    }

    // The report: statistics and widths (G12.4, four significant digits).
    EXPECT_NEAR_REL(value(" = mean"), m, 5e-4);
    EXPECT_NEAR_REL(value(" = variance"), s * s, 5e-4);
    // The report gives four significant digits, so its rounding alone can shift a value by up to
    // 5e-4 relative; the tolerance leaves room for that.
    EXPECT_NEAR_REL(value(" = H, normal optimal smoothing parameter (kernel method 2)"), h2, 1e-3);
    // The familiar factor 1.06 is a rounding of (4/3)^0.2 = 1.0592. That differs by about 7e-4,
    // which together with the report's rounding calls for the wider tolerance.
    EXPECT_NEAR_REL(value(" = H, normal optimal smoothing parameter (kernel method 2)"),
                    1.06 * s * std::pow(30.0, -0.2), 2e-3);
    EXPECT_TRUE(resultHas("        Auto = constant for lognormal distribution"));
    EXPECT_TRUE(
        resultHas("Step   ACRU            Kernel 1        Kernel 2        Kernel 3        Kernel 4    "
                  "    Normal          Lognormal   "));
    const auto lines = result();
    // The report numbers its steps from 0, while the row labels in the distributions file start at
    // 1.
    EXPECT_TRUE(std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("  0    ", 0) == 0; }) != lines.end());
}

TEST_F(FreqCurvesRunTest, CrossValidationPicksTheBestTrialWidth) {
    const std::vector<double> v = skewed();
    setUp({{"ACRU", v}}, "ACRU", 1);
    run();
    ASSERT_EQ(errorText(), "");
    // Uses the first and last values as minimum and maximum, which holds for skewed(): 65.3 - 1.47
    // = 63.83. The narrowest trial width is then 0.6383 and the widest is the full range.
    const double range = v.back() - v.front();
    // Test-side least-squares cross-validation score over the 100 trial widths.
    double best = 1e300, bestH = 0;
    for (int a = 1; a <= 100; ++a) {
        const double h = a * range / 100.0;
        // Sums the kernel over ordered pairs, so each pair of values counts twice. Pairs of a
        // value with itself are left out; they would reward ever narrower widths.
        double pairs = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = 0; j < v.size(); ++j)
                if (i != j)
                    pairs += phi((v[i] - v[j]) / h) / h;
        // The 29 is n - 1 for the thirty values of skewed(), so a change to the sample size has to
        // be made here too.
        const double score = phi(0) / (h * std::sqrt(2.0)) - pairs / (29.0 * 29.0);
        // The strict comparison keeps the narrower width when two scores are equal.
        if (score < best) {
            best = score;
            bestH = h;
        }
    }
    EXPECT_NEAR_REL(value(" = H, from cross validation method (kernel method 1)"), bestH, 1e-3);
    const DistribFile f(read("Distrib.gr"));
    ASSERT_EQ(f.data.size(), 101u);
    // Rebuilds the first kernel column from the width found here. This checks that the curve in
    // the file was drawn with that width and not merely that the width was reported.
    for (const auto& row : f.data)
        EXPECT_NEAR_REL(row[1], kde(v, row[0], bestH), 1e-4);
}

TEST_F(FreqCurvesRunTest, HeavyTiesAtTheMedianRenameKernel3InTheFileOnly) {
    // Thirteen of the twenty values equal 5, so the median is 5 and more than half of the absolute
    // deviations from it are 0. Their median is then 0 as well, which leaves kernel 3 without a
    // usable width.
    std::vector<double> v(13, 5.0);
    for (double x : {1.0, 2.0, 3.0, 8.0, 9.0, 12.0, 20.0})
        v.push_back(x);
    setUp({{"TIES", v}}, "TIES", 1, {{Item::CurveSteps, "10"}});
    run();
    ASSERT_EQ(errorText(), "");
    const DistribFile f(read("Distrib.gr"));
    EXPECT_EQ(f.bytes.size(), 195u + 98u + 11u * 41u);
    // Only the name of kernel 3 gives way to MISSING in the file; the report's column header,
    // checked further down, still says Kernel 3.
    EXPECT_EQ(f.names[3], "MISSING     ");
    EXPECT_EQ(f.names[1], "Kernel 1    ");
    for (const auto& row : f.data)
        EXPECT_EQ(row[3], Missing);
    EXPECT_EQ(f.data.front()[0], 1.0f); // steps 10: 11 rows from the minimum
    EXPECT_NEAR(f.data.back()[0], 20.0f, 1e-4);
    EXPECT_TRUE(resultHas(std::string(15, ' ') +
                          "Because median difference is zero, median estimator cannot be used."));
    EXPECT_TRUE(
        resultHas("Step   TIES            Kernel 1        Kernel 2        Kernel 3        Kernel 4    "
                  "    Normal          Lognormal   "));
    // The width line is still printed for the unusable estimator, with the value 0.
    EXPECT_NEAR(value(" = H, median absolute deviation method (kernel method 3)"), 0.0, 1e-12);
}

TEST_F(FreqCurvesRunTest, DiscreteOverdispersedPoissonAndNegativeBinomial) {
    // 31 counts with mean 99/31 = 3.19 and variance about 5.43. A variance above the mean selects
    // the negative binomial and leaves the binomial column without values.
    const std::vector<double> v =
        fromCounts({{0, 3}, {1, 5}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {7, 1}, {8, 1}, {9, 1}});
    setUp({{"COUNT", v}}, "COUNT", 2);
    run();
    ASSERT_EQ(errorText(), "");
    ASSERT_TRUE(completed());
    const DistribFile f(read("Distrib.gr"));
    // Five columns and ten classes: 195 + 14 * 5 + 10 * (13 + 4 * 5) = 595.
    ASSERT_EQ(f.bytes.size(), 595u);
    EXPECT_EQ(f.rows, 10);
    EXPECT_EQ(f.columns, 5);
    EXPECT_EQ(f.axisTitle, "Frequency   ");
    EXPECT_EQ(f.names, (std::vector<std::string>{"COUNT       ", "Observed    ", "Poisson     ",
                                                 "MISSING     ", "NegBinomial "}));
    EXPECT_EQ(f.bytes.substr(260, 5), "QQQQQ");

    const double n = static_cast<double>(v.size()), m = mean(v), var = sampleVariance(v);
    ASSERT_GT(var, m);
    // Maximum-likelihood k, solved test-side in double by bisection.
    const auto score = [&](double k) {
        double s = 0;
        for (int x = 0; x < 9; ++x) {
            double above = 0;
            for (double y : v)
                above += y > x ? 1 : 0;
            s += above / (k + x);
        }
        return n * std::log(1.0 + m / k) - s;
    };
    // The bracket spans seven powers of ten, so it is halved at the geometric mean, which treats
    // small and large k evenly. The score is positive above the root, so a positive value pulls
    // the upper end down.
    double lo = 1e-3, hi = 1e4;
    for (int i = 0; i < 200; ++i) {
        const double mid = std::sqrt(lo * hi);
        (score(mid) > 0 ? hi : lo) = mid;
    }
    // The comparison uses a k of at least 1; a smaller root would be raised to 1 before the
    // expectations are worked out.
    const double k = std::max(1.0, lo);
    // With p = m / k, 1 + p equals (k + m) / k, so the mass below is the usual negative binomial
    // written with p^x / (1 + p)^(x + k).
    const double p = m / k;
    EXPECT_NEAR_REL(value(" = k = shape parameter (= dispersion parameter)"), k, 1e-3);

    const std::vector<int> observed = {3, 5, 6, 5, 4, 3, 2, 1, 1, 1};
    for (int x = 0; x < 10; ++x) {
        const auto& row = f.data[static_cast<std::size_t>(x)];
        EXPECT_EQ(row[0], static_cast<float>(x));
        EXPECT_EQ(row[1], static_cast<float>(observed[static_cast<std::size_t>(x)]));
        // Works through logarithms so that the power and the factorial are combined before
        // anything is exponentiated.
        const double poisson = n * std::exp(-m + x * std::log(m) - std::lgamma(x + 1.0));
        EXPECT_NEAR_REL(row[2], poisson, 1e-5) << x;
        EXPECT_EQ(row[3], Missing);
        // Exact mass with lgamma; k here is the test's own bisection, the
        // run's search stops at |f| < 1e-5, so the two k differ slightly.
        const double exact = n * std::exp(std::lgamma(x + k) - std::lgamma(x + 1.0) - std::lgamma(k) +
                                          x * std::log(p) - (x + k) * std::log(1.0 + p));
        EXPECT_NEAR_REL(row[4], exact, 2e-3) << x;
    }
    EXPECT_TRUE(resultHas("Maximum likelihood estimate of k succeeded."));
    EXPECT_TRUE(resultHas("Values are observed or expected counts from various models."));
    EXPECT_TRUE(resultHas("    Discrete = distribution type"));
}

TEST_F(FreqCurvesRunTest, NegativeBinomialNearKOneSumsToTheCount) {
    // Twenty strongly aggregated counts: k comes out just above 1, where
    // Stirling's log-factorials once inflated every expectation about
    // fourfold (the column summed to nearly 3 n).
    const std::vector<double> v =
        fromCounts({{0, 6}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {7, 1}, {9, 1}, {12, 1}});
    setUp({{"COUNT", v}}, "COUNT", 2);
    run();
    ASSERT_EQ(errorText(), "");
    ASSERT_TRUE(completed());
    const DistribFile f(read("Distrib.gr"));
    // Classes run from 0 to 12 without gaps, so the unobserved counts 6, 8, 10 and 11 have rows
    // too.
    ASSERT_EQ(f.rows, 13);

    // The run's own m and k (the likelihood search is tested on its own).
    std::vector<float> x(v.begin(), v.end());
    freqcurves::VarStatsResult st;
    ASSERT_EQ(freqcurves::VARSTATS(x.data(), static_cast<std::int32_t>(x.size()), st, nullptr), 0);
    const freqcurves::DiscreteClasses classes = freqcurves::tabulateClasses(x.data(), 20, 13);
    // Moment estimate used as the starting point: 2.65^2 / (10.98 - 2.65), about 0.84. It needs a
    // variance above the mean, or the divisor is zero or negative.
    const float k0 = st.mean * st.mean / (st.sd * st.sd - st.mean);
    const freqcurves::NegBinomialSearch search =
        freqcurves::negBinomialMaxLikelihood(classes, 20, st.mean, k0);
    ASSERT_TRUE(search.succeeded);
    const double k = std::max(1.0f, search.k), m = st.mean, n = 20.0;
    // Confirms that the data still give a k near 1, the region this test is about. Changed counts
    // that moved k away would otherwise pass without testing it.
    ASSERT_LT(k, 1.6);
    EXPECT_NEAR_REL(value(" = k = shape parameter (= dispersion parameter)"), k, 1e-3);

    double sum = 0.0, p = std::pow(k / (k + m), k), total = 0.0;
    for (int c = 0; c < 13; ++c) {
        // Plain gamma functions and powers are enough here: k + c stays below 14, far from where
        // tgamma overflows a double.
        const double direct = n * std::tgamma(k + c) / (std::tgamma(k) * std::tgamma(c + 1.0)) *
                              std::pow(k / (k + m), k) * std::pow(m / (k + m), c);
        EXPECT_NEAR_REL(f.data[static_cast<std::size_t>(c)][4], direct, 1e-5) << c;
        sum += f.data[static_cast<std::size_t>(c)][4];
    }
    // Expectations beyond the last class, by the recurrence of the mass.
    for (int c = 0; c < 20000; ++c) {
        if (c >= 13)
            total += p;
        p *= (k + c) / (c + 1.0) * m / (k + m);
    }
    // Tabulated expectations and the tail must together give back all 20 observations; the tail is
    // a probability, hence the factor n.
    EXPECT_NEAR_REL(sum + n * total, n, 1e-5);
}

TEST_F(FreqCurvesRunTest, DiscreteUnderdispersedBinomial) {
    const std::vector<double> v = fromCounts({{0, 1}, {1, 3}, {2, 6}, {3, 6}, {4, 3}, {5, 1}});
    setUp({{"COUNT", v}}, "COUNT", 2);
    run();
    ASSERT_EQ(errorText(), "");
    const DistribFile f(read("Distrib.gr"));
    ASSERT_EQ(f.rows, 6);
    EXPECT_EQ(f.names[3], "Binomial    ");
    EXPECT_EQ(f.names[4], "MISSING     ");
    // mean 2.5, variance 29/19: Nest = m^2/(m - v) = 6.417, N = 6, p = m / Nest.
    const double n = 20, m = 2.5, var = 29.0 / 19.0;
    // p comes from the unrounded estimate, 2.5 / 6.42 = 0.389, while the coefficients and
    // exponents below use the whole number N = 6.
    const double nest = m * m / (m - var), p = m / nest;
    // Coefficients for x = 0 to 5 only. The file has a row for each class up to the largest value,
    // 5, so x = 6 has no row.
    const double choose6[] = {1, 6, 15, 20, 15, 6};
    for (int x = 0; x < 6; ++x) {
        const auto& row = f.data[static_cast<std::size_t>(x)];
        EXPECT_NEAR_REL(row[3], n * choose6[x] * std::pow(p, x) * std::pow(1 - p, 6 - x), 1e-5) << x;
        EXPECT_EQ(row[4], Missing);
    }
    EXPECT_NEAR_REL(value(" = p = probability of the event"), p, 1e-3);
    EXPECT_FALSE(resultHas("Negative binomial parameters:"));
}

TEST_F(FreqCurvesRunTest, BinomialCoefficientBeyondThirtyTwoBits) {
    // Values 0..40, mean 20 and small variance: N = 40 and C(40, 20) =
    // 137846528820 exceeds 32 bits.
    std::vector<double> v = fromCounts({{19, 40}, {20, 40}, {21, 40}});
    // The lone 0 and 40 keep the mean at 20 and stretch the classes to 0..40. The variance is 880
    // / 121 = 7.27, still below the mean, so the binomial is the model fitted.
    v.push_back(0);
    v.push_back(40);
    setUp({{"COUNT", v}}, "COUNT", 2);
    run();
    ASSERT_EQ(errorText(), "");
    const DistribFile f(read("Distrib.gr"));
    ASSERT_EQ(f.rows, 41);
    const double n = static_cast<double>(v.size()), m = mean(v), var = sampleVariance(v);
    // Gives 400 / (20 - 7.27), about 31.4. N cannot be below the largest observed value, so 40 is
    // used instead and p becomes 20 / 40 = 0.5.
    const double nest = m * m / (m - var);
    ASSERT_LT(nest, 40.0); // N = the maximum, 40
    const double p = m / 40.0;
    // Built from log-gammas to avoid forming 40! directly; rounding in the check below restores
    // the whole number that the coefficient must be.
    const double c = std::exp(std::lgamma(41.0) - 2 * std::lgamma(21.0));
    EXPECT_NEAR_REL(f.data[20][3], n * std::round(c) * std::pow(p, 20) * std::pow(1 - p, 20), 1e-4);
}

TEST_F(FreqCurvesRunTest, DiscreteSpecialCases) {
    {
        // Mean equal to the variance: only the observed and Poisson columns.
        setUp({{"V", {0, 1, 2}}}, "V", 2);
        run();
        ASSERT_EQ(errorText(), "");
        const DistribFile f(read("Distrib.gr"));
        EXPECT_EQ(f.names, (std::vector<std::string>{"V           ", "Observed    ", "Poisson     ",
                                                     "MISSING     ", "MISSING     "}));
        EXPECT_FALSE(resultHas("Binomial parameters:"));
        EXPECT_FALSE(resultHas("Negative binomial parameters:"));
    }
    {
        // A negative minimum: observed counts only.
        setUp({{"V", {-1, 0, 0, 2, 3}}}, "V", 2);
        run();
        ASSERT_EQ(errorText(), "");
        const DistribFile f(read("Distrib.gr"));
        EXPECT_EQ(f.names, (std::vector<std::string>{"V           ", "Observed    ", "MISSING     ",
                                                     "MISSING     ", "MISSING     "}));
        // Classes run from the minimum -1 to 3, which makes five rows. Row 1 is therefore the
        // value 0, observed twice.
        ASSERT_EQ(f.rows, 5);
        EXPECT_EQ(f.data[1][0], 0.0f);
        EXPECT_EQ(f.data[1][1], 2.0f);
        for (const auto& row : f.data)
            for (int c = 2; c < 5; ++c)
                EXPECT_EQ(row[static_cast<std::size_t>(c)], Missing);
        EXPECT_TRUE(resultHas("Data contain negative numbers, so cannot calculate expected values."));
    }
}

TEST_F(FreqCurvesRunTest, TooManyCurveStepsFailsWithoutAFile) {
    setUp({{"ACRU", skewed()}}, "ACRU", 1, {{Item::CurveSteps, "1000"}});
    write("Distrib.gr", "stale");
    std::filesystem::remove(workFile("Distrib.gr"));
    run();
    // The failure must show in the error text, the error file and the report alike, with neither a
    // distributions file nor the completion line.
    EXPECT_NE(errorText(), "");
    EXPECT_TRUE(exists("TAVREL.ERR"));
    EXPECT_FALSE(exists("Distrib.gr"));
    EXPECT_TRUE(resultHas("Error, too many curve steps:"));
    EXPECT_FALSE(completed());
    // The discrete type ignores the steps.
    setUp({{"ACRU", {0, 1, 1, 2}}}, "ACRU", 2, {{Item::CurveSteps, "1000"}});
    // setUp leaves the first run's error file in place, so it has to go before the second run or
    // the check that none exists would fail on the old one.
    std::filesystem::remove(workFile("TAVREL.ERR"));
    run();
    EXPECT_FALSE(exists("TAVREL.ERR"));
    EXPECT_TRUE(completed());
}

TEST_F(FreqCurvesRunTest, FailuresReportTheirMessage) {
    struct Case {
        const char* what;
        std::vector<Column> columns;
        std::string variable;
        int type;
        std::map<Item, std::string> more;
        std::string firstErrorLine; // "" = an empty error file
    };
    const std::vector<Case> cases = {
        {"name differs in case", {{"ACRU", {1, 2, 3}}}, "acru", 1, {}, "Selected response variable acru"},
        {"categorical",
         {{"SOIL", {1, 2, 1}, 'C'}},
         "SOIL",
         1,
         {},
         "Cannot perform this calculation on a categorical"},
        {"one row", {{"ACRU", {4}}}, "ACRU", 1, {}, "Matrix too small."},
        {"matrix choice 4", {{"ACRU", {1, 2, 3}}}, "ACRU", 1, {{Item::MatrixOption, "4"}}, ""},
        {"too many classes", {{"ACRU", {0, 2000}}}, "ACRU", 2, {}, "Too many bins (categories)"},
        {"second matrix missing",
         {{"ACRU", {1, 2, 3}}},
         "ACRU",
         1,
         {{Item::MatrixOption, "2"}},
         "Error reading second matrix."},
    };
    for (const Case& c : cases) {
        // Results of the previous case are removed so that an error file found after the run
        // belongs to this case.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        std::filesystem::remove(workFile("Distrib.gr"));
        setUp(c.columns, c.variable, c.type, c.more);
        run();
        // Existence is checked apart from the text, because the error text is also empty after a
        // successful run and one case expects an empty error file.
        ASSERT_TRUE(exists("TAVREL.ERR")) << c.what;
        const auto err = textLines(errorText());
        if (c.firstErrorLine.empty()) {
            EXPECT_TRUE(err.empty()) << c.what;
        } else {
            // Only the start of the first line is compared, so the message may go on with further
            // text.
            EXPECT_TRUE(!err.empty() && err.front().rfind(c.firstErrorLine, 0) == 0)
                << c.what << ": " << errorText();
        }
        EXPECT_FALSE(completed()) << c.what;
    }
}

TEST_F(FreqCurvesRunTest, CancelWhileReadingLeavesNoDistributionsFile) {
    setUp({{"ACRU", skewed()}}, "ACRU", 1);
    run(1);
    EXPECT_EQ(textLines(errorText()).front(), "Program interrupted by user.");
    // An interrupted run must not leave a distributions file behind, not even a partial one.
    EXPECT_FALSE(exists("Distrib.gr"));
}

TEST_F(FreqCurvesRunTest, LargeVariableUsesARandomSample) {
    // 37 and 101 share no factor, so the remainders pass through 0 to 100 before repeating, and
    // the 0.01 i term separates the repeats. The values are therefore spread out and free of ties.
    std::vector<double> v;
    for (int i = 0; i < 1000; ++i)
        v.push_back(std::fmod(i * 37.0, 101.0) + 0.01 * i);
    setUp({{"BIG", v}}, "BIG", 1, {{Item::CurveSteps, "20"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Estimating smoothing parameter based on random sample."));
    // The sample size is itself random, so only a range can be tested. The limits lie about six
    // standard deviations from 500, which makes a chance failure very unlikely.
    const double m = value(" = size of random sample");
    EXPECT_GT(m, 400); // binomial(1000, 0.5): 500 +- 16
    EXPECT_LT(m, 600);
    // Sampling affects only the smoothing estimate; the curves still have 20 steps and so 21 rows.
    EXPECT_EQ(DistribFile(read("Distrib.gr")).rows, 21);
}

TEST_F(FreqCurvesRunTest, AllZeroVariableStillRuns) {
    setUp({{"ZERO", {0, 0, 0, 0}}}, "ZERO", 1, {{Item::CurveSteps, "10"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Variable is empty"));
    const DistribFile f(read("Distrib.gr"));
    // With zeros only there is no positive value to derive a constant from, so the lognormal has
    // no curve and its name is replaced.
    EXPECT_EQ(f.names[6], "MISSING     ");
    for (const auto& row : f.data) {
        EXPECT_EQ(row[0], 0.0f);
        EXPECT_EQ(row[1], Missing);
        // The normal column holds 0 and not the marker for absent values: the standard deviation
        // is 0, so the density formula would divide by zero.
        EXPECT_EQ(row[5], 0.0f);
    }
}

TEST_F(FreqCurvesRunTest, AllEqualValuesHaveNoWidths) {
    setUp({{"SAME", {5, 5, 5, 5, 5}}}, "SAME", 1, {{Item::CurveSteps, "10"}});
    run();
    ASSERT_EQ(errorText(), "");
    const DistribFile f(read("Distrib.gr"));
    ASSERT_EQ(f.rows, 11);
    // Kernel 3 loses its name because the median deviation is 0. The other kernels have no values
    // either, as the loop below shows, yet they are not renamed.
    EXPECT_EQ(f.names[3], "MISSING     ");
    EXPECT_EQ(f.names[1], "Kernel 1    "); // a zero width keeps its name
    for (const auto& row : f.data) {
        EXPECT_EQ(row[0], 5.0f); // a zero grid step
        for (const int c : {1, 2, 3, 4})
            EXPECT_EQ(row[static_cast<std::size_t>(c)], Missing) << c;
        EXPECT_EQ(row[5], 0.0f);
    }
}

} // namespace
