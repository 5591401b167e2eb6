// The small routines of constrained ordination against hand-worked values.
#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "Tolerance.h"

#include "calc/FieldFormat.h"
#include "calc/TextFile.h"
#include "constrord7/PredictorPrep.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Calls the small preparation and reporting routines directly on tiny arrays and checks the status
// code, the values changed in place and the text written. SetUp opens a results file and a log for
// writing, and both are handed to the routines as they run. Results are read back through
// outLines(), which closes the results file, so a test asks for its lines after its last write.
// Tables are stored column by column, with the n values of one variable next to each other.
class PredictorPrepTest : public testsupport::CalcRunFixture {
  protected:
    void SetUp() override {
        CalcRunFixture::SetUp();
        ASSERT_TRUE(out.open("OUT.TXT", calc::TextFile::Mode::Write));
        ASSERT_TRUE(log.open("LOG.TXT", calc::TextFile::Mode::Write));
    }
    // Closing first makes sure that buffered text is on disk before the file is read. The stream
    // stays closed afterwards, so a test that writes more has to open it again.
    std::vector<std::string> outLines() {
        out.close();
        return testsupport::textLines(read("OUT.TXT"));
    }
    calc::TextFile out, log;
};

// x = 1,2,3,4 and y = 2,1,4,3 with weights .1,.2,.3,.4: mx = 3, my = 2.8,
// Sxy = .1(-2)(-.8)+.2(-1)(-1.8)+0+.4(1)(.2) = .6, Sxx = 1, Syy = 1.16.
// Unweighted: r = 0.6 (Sxy = 3, Sxx = Syy = 5).
TEST_F(PredictorPrepTest, WeightedAndUnweightedCorrelation) {
    const float x[] = {1, 2, 3, 4}, y[] = {2, 1, 4, 3}, w[] = {0.1f, 0.2f, 0.3f, 0.4f};
    float r = 0;
    std::int32_t st = 0;
    constrord::WCORR(x, y, r, 4, w, 1, out, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(r, 0.6 / std::sqrt(1.16), 1e-6);
    // With the weight flag at 0 the weight pointer is passed as null.
    constrord::WCORR(x, y, r, 4, nullptr, 0, out, st);
    EXPECT_NEAR(r, 0.6, 1e-6);
    // A constant column has a zero sum of squares, so the denominator of r is zero and the status
    // becomes 26 instead of r being computed.
    const float c[] = {2, 2, 2, 2};
    constrord::WCORR(x, c, r, 4, nullptr, 0, out, st);
    EXPECT_EQ(st, 26);
    EXPECT_EQ(outLines().back(), " Error in subroutine WCORR, attempt to divide by zero.");
}

TEST_F(PredictorPrepTest, StandardizedScoresHaveWeightedMeanZeroAndUnitVariance) {
    // The scores are overwritten in place: less the weighted mean 3 and divided by sd 1 they
    // become -2, -1, 0, 1.
    float x[] = {1, 2, 3, 4};
    const float w[] = {0.1f, 0.2f, 0.3f, 0.4f};
    float sd = 0;
    std::int32_t st = 0;
    ASSERT_EQ(constrord::STDSCORES(x, w, 4, sd, out, st), 0);
    EXPECT_NEAR(sd, 1.0, 1e-6); // weighted variance 1 (hand-worked above)
    EXPECT_NEAR(x[0], -2.0, 1e-6);
    EXPECT_NEAR(x[3], 1.0, 1e-6);
    float flat[] = {3, 3, 3, 3};
    const float even[] = {0.25f, 0.25f, 0.25f, 0.25f};
    EXPECT_EQ(constrord::STDSCORES(flat, even, 4, sd, out, st), 26);
    EXPECT_TRUE(exists("TAVREL.ERR"));
}

// Progress lines at iterations 1..10, then every tenth call; only in run 1.
TEST_F(PredictorPrepTest, ConvergenceReportSchedule) {
    // The counter is carried from call to call by reference, so it must outlive the loop and start
    // at zero.
    std::int32_t counter = 0, more = 0;
    for (int it = 1; it <= 30; ++it) {
        // A residual of 1.0 is far above the tolerance 1e-13 and the limit of 999 iterations is
        // not reached, so every call must ask for more.
        constrord::CONVCHECK(1.0, 1e-13f, it, 999, 1, counter, more, out, log);
        EXPECT_EQ(more, 1);
    }
    constrord::CONVCHECK(1.0, 1e-13f, 5, 999, 2, counter, more, out, log);
    const auto lines = outLines();
    // Ten lines for iterations 1 to 10, then one each for 20 and 30; the call for run 2 adds none.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Residual =   0.10E+01 at iteration    1");
    EXPECT_EQ(lines[10], "Residual =   0.10E+01 at iteration   20");
    EXPECT_EQ(lines[11], "Residual =   0.10E+01 at iteration   30");
}

TEST_F(PredictorPrepTest, ConvergenceStopsAtToleranceOrLimit) {
    // Starts at 1 so that the 0 expected below must have been set by the call.
    std::int32_t counter = 0, more = 1;
    constrord::CONVCHECK(0.0, 1e-13f, 7, 999, 1, counter, more, out, log);
    EXPECT_EQ(more, 0);
    // The limit is inclusive: at iteration 999 of 999 the search stops although the residual 1e-3
    // is still above the tolerance.
    constrord::CONVCHECK(1e-3, 1e-13f, 999, 999, 1, counter, more, out, log);
    EXPECT_EQ(more, 0);
    const auto lines = outLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].rfind("Solution reached tolerance of ", 0), 0u);
    EXPECT_EQ(lines[2], "Solution did not reach tolerance after  999 iterations.");
}

// h = min(n - 1, m2, m - 1) for CCA: n = 10, m2 = 12 predictors (some
// categorical removed first), m = 5 species.
TEST_F(PredictorPrepTest, CanonicalAxesPossibleAndCategoricalExclusion) {
    constrord::Predictors p;
    p.n = 10;
    p.m2 = 3;
    p.types = "QCQ";
    p.names = {"a           ", "cat         ", "b           "};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 10; ++i)
            p.z.push_back(static_cast<float>((i * (j + 2)) % 7 + j));
    std::vector<float> w(10, 0.1f), sd, means;
    std::int32_t naxes = 0, h = 0, st = 0;
    ASSERT_EQ(constrord::ENVADJUST(p, 0, 1, 5, true, w.data(), 3, naxes, h, sd, means, out, log, st), 0);
    EXPECT_EQ(p.m2, 2);
    // Removing the categorical column moves the later ones down, so the third predictor now has
    // index 1 in the names and its values start at z[10].
    EXPECT_EQ(p.names[1], "b           ");
    // min(10 - 1, 2, 5 - 1) = 2, which also cuts the three axes asked for down to two.
    EXPECT_EQ(h, 2);
    EXPECT_EQ(naxes, 2);
    // Standardized with the weights: mean 0, variance 1.
    double mean = 0, var = 0;
    // The weights sum to 1, so the weighted sums are the mean and the variance without a division.
    for (int i = 0; i < 10; ++i) {
        mean += 0.1 * p.z[10 + i];
        var += 0.1 * p.z[10 + i] * p.z[10 + i];
    }
    EXPECT_NEAR(mean, 0.0, 1e-6);
    EXPECT_NEAR(var, 1.0, 1e-5);

    // Here the species set the limit: min(9, predictors kept, 4) = 4, so all three axes asked for
    // are available. Some columns depend on others, for example v4 = v2 + v3 - v1, but this does
    // not lower h while at least four are kept.
    constrord::Predictors many;
    many.n = 10;
    many.m2 = 8;
    many.types = std::string(8, 'Q');
    for (int j = 0; j < 8; ++j) {
        many.names.push_back("v" + std::to_string(j));
        for (int i = 0; i < 10; ++i)
            many.z.push_back(static_cast<float>((i * (j + 3)) % 11));
    }
    ASSERT_EQ(constrord::ENVADJUST(many, 0, 1, 5, true, w.data(), 3, naxes, h, sd, means, out, log, st), 0);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(naxes, 3);
}

// A predictor that the earlier ones determine exactly is named and left
// out in run 1, with what belongs to it (sd, mean), and the number of axes
// is taken from the predictors kept; a near relation is not exact and stays.
TEST_F(PredictorPrepTest, LinearCombinationsOfEarlierPredictorsAreLeftOut) {
    // One set of predictor columns in input order, with the names expected to remain and those
    // expected to be reported as left out. The order matters, because of two related columns the
    // earlier one stays.
    struct Case {
        const char* what;
        bool cca;
        std::vector<std::vector<float>> columns;
        std::vector<std::string> kept;
        std::vector<std::string> leftOut;
    };
    const std::vector<float> a = {1, 4, 2, 8, 5, 7, 3, 6}, b = {3, 1, 4, 1, 5, 9, 2, 6},
                             c = {2, 7, 1, 8, 2, 8, 1, 8};
    std::vector<float> sum(8), sand(8), silt(8), clay(8), almost(8), twice(8);
    for (int i = 0; i < 8; ++i) {
        sum[i] = a[i] + b[i];
        sand[i] = 10.0f * a[i];
        silt[i] = 5.0f * b[i];
        // This relation includes the constant 100, so clay is a combination of sand and silt only
        // once the columns are centred.
        clay[i] = 100.0f - sand[i] - silt[i];
        // Changing one row, from 9 to 9.05, is enough to break the exact relation.
        almost[i] = sum[i] + (i == 3 ? 0.05f : 0.0f);
        twice[i] = 2.0f * a[i];
    }
    const Case cases[] = {
        {"A, B, A + B (CCA)", true, {a, b, sum}, {"A", "B"}, {"A+B"}},
        {"A, B, A + B (RDA)", false, {a, b, sum}, {"A", "B"}, {"A+B"}},
        {"percentages summing to 100, then another", true, {sand, silt, clay, c}, {"A", "B", "D"}, {"A+B"}},
        {"a multiple, and a sum", false, {a, twice, b, sum}, {"A", "B"}, {"2A", "A+B"}},
        {"nearly a sum", true, {a, b, almost}, {"A", "B", "A+B"}, {}},
    };
    // Row k labels the columns of cases[k], so the two tables must be kept in the same order and
    // each row as long as its set of columns.
    const std::vector<std::vector<std::string>> names = {{"A", "B", "A+B"},
                                                         {"A", "B", "A+B"},
                                                         {"A", "B", "A+B", "D"},
                                                         {"A", "2A", "B", "A+B"},
                                                         {"A", "B", "A+B"}};
    std::vector<float> w = {0.05f, 0.1f, 0.15f, 0.1f, 0.2f, 0.1f, 0.2f, 0.1f};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& cs = cases[k];
        SCOPED_TRACE(cs.what);
        constrord::Predictors p;
        p.n = 8;
        p.m2 = static_cast<std::int32_t>(cs.columns.size());
        p.types = std::string(cs.columns.size(), 'Q');
        for (std::size_t j = 0; j < cs.columns.size(); ++j) {
            // Names are padded to 12 characters, as in the other tests, and trimmed again before
            // they are compared.
            p.names.push_back(calc::fmt::A(names[k][j], 12));
            p.z.insert(p.z.end(), cs.columns[j].begin(), cs.columns[j].end());
        }
        // outLines() closed the file at the end of the previous case, so it has to be opened again
        // before this case writes.
        ASSERT_TRUE(out.open("OUT.TXT", calc::TextFile::Mode::Write));
        std::vector<float> sd, means;
        std::int32_t naxes = 0, h = 0, st = 0;
        ASSERT_EQ(constrord::ENVADJUST(p, 0, 1, 6, cs.cca, w.data(), 3, naxes, h, sd, means, out, log, st),
                  0);
        std::vector<std::string> kept;
        for (const std::string& nm : p.names)
            kept.push_back(std::string(calc::fmt::trimRight(nm)));
        EXPECT_EQ(kept, cs.kept);
        EXPECT_EQ(p.m2, static_cast<std::int32_t>(cs.kept.size()));
        EXPECT_EQ(p.z.size(), cs.kept.size() * 8);
        EXPECT_EQ(sd.size(), cs.kept.size());
        EXPECT_EQ(means.size(), cs.kept.size());
        // The limits are n - 1 = 7, the predictors kept, and m - 1 = 5 for CCA or m = 6 for RDA.
        // The percentages case keeps three, giving min(7, 3, 5) = 3.
        EXPECT_EQ(h, std::min<std::int32_t>(7, std::min<std::int32_t>(p.m2, cs.cca ? 5 : 6)));
        EXPECT_EQ(naxes, std::min(3, h));
        const std::vector<std::string> lines = outLines();
        for (const std::string& gone : cs.leftOut)
            EXPECT_NE(std::find(lines.begin(), lines.end(),
                                gone + " is a linear combination of the other predictors and was left out."),
                      lines.end())
                << gone;
        // Counting the notes catches a predictor reported without reason, which the search by name
        // would miss; the near relation must give none.
        std::size_t notes = 0;
        for (const std::string& l : lines)
            notes += l.find("linear combination") != std::string::npos;
        EXPECT_EQ(notes, cs.leftOut.size());
        // The kept columns are those of the names, prepared as before.
        if (!cs.cca)
            for (std::size_t j = 0; j < cs.kept.size(); ++j) {
                // Checked for RDA only, where the plain sum of a centred column is zero. CCA
                // centres with the unequal weights w, so its plain sum need not vanish.
                double mean = 0;
                for (int i = 0; i < 8; ++i)
                    mean += p.z[j * 8 + i];
                EXPECT_NEAR(mean, 0.0, 1e-4) << j;
            }
    }
}

TEST_F(PredictorPrepTest, AllCategoricalPredictorsFail) {
    constrord::Predictors p;
    p.n = 4;
    p.m2 = 1;
    p.types = "C";
    p.names = {"soil        "};
    p.z = {1, 2, 1, 2};
    std::vector<float> w(4, 0.25f), sd, means;
    std::int32_t naxes = 0, h = 0, st = 0;
    // Dropping the only predictor leaves nothing to ordinate on, which is reported as status 115.
    EXPECT_EQ(constrord::ENVADJUST(p, 0, 1, 5, false, w.data(), 3, naxes, h, sd, means, out, log, st), 115);
}

TEST_F(PredictorPrepTest, ResponseStandardizationAndTotalVariance) {
    // Two columns of four values: the first varies, the second is constant. The first call is told
    // of one variable and so works on the first column alone.
    float x[] = {1, 3, 5, 7, 2, 2, 2, 2};
    std::vector<float> means, var;
    std::vector<std::string> names = {"one         ", "flat        "};
    std::int32_t st = 0;
    ASSERT_EQ(constrord::RESPVARCHECK(x, 4, 1, means, 1, names, out, st), 0);
    EXPECT_FLOAT_EQ(means[0], 4.0f);
    // Centred 1,3,5,7 has sum of squares 20, sd sqrt(20/3).
    EXPECT_NEAR(x[0], -3.0 / std::sqrt(20.0 / 3.0), 1e-6);
    double total = 0;
    // Depends on the call before having standardized x in place: the variance of that column is
    // now 1, and with one variable so is the total.
    ASSERT_EQ(constrord::TOTALVAR(x, 4, 1, var, total, 1, out, st), 0);
    EXPECT_NEAR(total, 1.0, 1e-6);
    // x + 4 is the start of the constant column, and its name is passed as a list of one so that
    // the message names the right variable.
    EXPECT_EQ(constrord::RESPVARCHECK(x + 4, 4, 1, means, 1, {names[1]}, out, st), 26);
    const auto lines = outLines();
    EXPECT_EQ(lines[0].rfind("Total variance: ", 0), 0u);
    EXPECT_EQ(lines[1], " Error: no variance in response variable flat        ");
}

} // namespace
