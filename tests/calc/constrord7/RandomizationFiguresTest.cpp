// The randomization test's tables against the analyses of the shuffled
// tables one by one: the seed's shuffles are drawn here as the test draws
// them, each shuffled table is analysed without a test (the full analysis
// of the real data, by the iteration for CCA and by the m x m covariance
// eigenanalysis for RDA), and the report's means, minima, maxima, p and n
// must be those of these analyses.
#include "ConstrOrdInputs.h"

#include "calc/ColumnScores.h"
#include "calc/Random.h"

#include <algorithm>
#include <sstream>

using tavrel::options::Item;

namespace {

using cotest::Matrix;

// One axis line of a randomization table: real value, mean, minimum,
// maximum, and for axis 1 p and n.
struct AxisLine {
    double real = 0, mean = 0, min = 0, max = 0, p = -1;
    int n = -1;
};

class RandomizationFiguresTest : public cotest::ConstrOrdRunFixture {
  protected:
    // The axis lines of the table under `heading` (after its seven header
    // lines), up to its closing rule.
    std::vector<AxisLine> table(const std::string& heading) const {
        const std::vector<std::string> lines = resultLines();
        std::vector<AxisLine> found;
        auto at = std::find(lines.begin(), lines.end(), heading);
        if (at == lines.end() || lines.end() - at < 8) {
            ADD_FAILURE() << "no table " << heading;
            return found;
        }
        for (auto l = at + 7; l != lines.end() && l->rfind("---", 0) != 0; ++l) {
            std::istringstream in(*l);
            int axis = 0;
            AxisLine a;
            in >> axis >> a.real >> a.mean >> a.min >> a.max;
            if (axis == 1)
                in >> a.p >> a.n;
            found.push_back(a);
        }
        return found;
    }
};

// Figures of one analysis without a test.
struct Figures {
    std::vector<double> eig, corr;
    double sum = 0; // RDA: sum of all canonical eigenvalues
};

struct Case {
    const char* what;
    const char* method; // 0 CCA, 1 RDA, 2 distance-based RDA
    int hypothesis;     // 1 rows of the predictors, 2 within the columns of the community
    int seed;
    int runs;
};

TEST_F(RandomizationFiguresTest, TablesAreThoseOfTheShuffledTablesAnalysedOneByOne) {
    const Case cases[] = {
        {"CCA, rows of the predictors", "0", 1, 77, 25},
        {"CCA, within the columns", "0", 2, 41, 15},
        {"RDA", "1", 1, 5, 25},
        {"distance-based RDA", "2", 1, 9, 15},
    };
    // A weak relationship, so that shuffled tables come near the real one
    // (here every one reaches it): the nuisance variable and two of little
    // effect.
    Matrix z = cotest::gradientPredictors();
    for (std::size_t i = 0; i < z.rows.size(); ++i)
        z.rows[i] = {z.rows[i][2], static_cast<double>((i * 11) % 7), static_cast<double>((i * 3) % 4)};
    z.colNames = {"rock", "slope", "aspect"};
    const Matrix y = cotest::gradientCommunity();
    const std::size_t n = y.n();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool rda = std::string(c.method) != "0";
        std::map<Item, std::vector<std::string>> test, plain;
        if (rda) {
            test = {{Item::CCA, {c.method}},
                    {Item::dbRDA, {"1"}},
                    {Item::RdaRandomizationTest, {"2"}},
                    {Item::RdaRandomOption, {"2"}},
                    {Item::RdaRandomSeeds, {std::to_string(c.seed), "0"}},
                    {Item::RdaRandomizationRuns, {std::to_string(c.runs)}}};
            plain = {{Item::CCA, {c.method}}, {Item::dbRDA, {"1"}}, {Item::RdaRandomizationTest, {"1"}}};
        } else {
            test = {{Item::CcaRandomizationTest, {"2"}},
                    {Item::CcaHypothesis, {std::to_string(c.hypothesis)}},
                    {Item::CcaRandomOption, {"2"}},
                    {Item::CcaRandomSeeds, {std::to_string(c.seed), "0"}},
                    {Item::CcaRandomizationRuns, {std::to_string(c.runs)}}};
            plain = {{Item::CcaRandomizationTest, {"1"}}};
        }
        const std::string eigLabel = "Eigenvalue" + std::string(22, ' ');
        const std::string corrLabel =
            rda ? "Pearson Corr., Response-Pred.*  " : "Pearson Correlation, Spp-Envt*  ";
        const auto analyse = [&](const Matrix& yy, const Matrix& zz) {
            run(yy, zz, plain);
            EXPECT_FALSE(exists("TAVREL.ERR")) << errorText();
            Figures f;
            f.eig = axisRow(eigLabel);
            f.corr = axisRow(corrLabel);
            if (rda)
                f.sum = valueBefore(" = sum of all canonical eigenvalues");
            return f;
        };
        const Figures real = analyse(y, z);

        // The shuffles in the order the test draws them, each applied to
        // the table as the one before left it.
        calc::RANDSTATE.initialised = false;
        std::int32_t s1 = 0, s2 = 0, s3 = 0, start = -c.seed, st = 0;
        calc::UNIFRAND(start, s1, s2, s3);
        // All are drawn before any is analysed: an analysis restarts the
        // generator.
        Matrix yy = y, zz = z;
        std::vector<std::pair<Matrix, Matrix>> tables;
        for (int r = 2; r <= c.runs; ++r) {
            if (c.hypothesis == 1) {
                std::vector<float> order(n);
                for (std::size_t i = 0; i < n; ++i)
                    order[i] = static_cast<float>(i);
                calc::SHUFFLECOLS(order.data(), static_cast<std::int32_t>(n), 1, s1, s2, s3, 1, st);
                Matrix before = zz;
                for (std::size_t i = 0; i < n; ++i)
                    zz.rows[i] = before.rows[static_cast<std::size_t>(order[i])];
            } else {
                for (bool empty = true; empty;) {
                    std::vector<float> v(n * y.m());
                    for (std::size_t i = 0; i < n; ++i)
                        for (std::size_t j = 0; j < y.m(); ++j)
                            v[i + j * n] = static_cast<float>(yy.rows[i][j]);
                    calc::SHUFFLECOLS(v.data(), static_cast<std::int32_t>(n),
                                      static_cast<std::int32_t>(y.m()), s1, s2, s3, 1, st);
                    empty = false;
                    for (std::size_t i = 0; i < n; ++i) {
                        double total = 0;
                        for (std::size_t j = 0; j < y.m(); ++j)
                            total += yy.rows[i][j] = v[i + j * n];
                        empty = empty || total == 0;
                    }
                }
            }
            tables.emplace_back(yy, zz);
        }
        std::vector<Figures> shuffled;
        for (const auto& [ty, tz] : tables)
            shuffled.push_back(analyse(ty, tz));

        run(y, z, test);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::vector<AxisLine> eig =
            table("RANDOMIZATION TEST RESULTS -- EIGENVALUES FOR INDIVIDUAL AXES");
        const std::vector<AxisLine> corr = table(
            rda ? "RANDOMIZATION TEST RESULTS -- CORRELATION BETWEEN FITTED SCORES AND SCORES IN RESPONSE "
                  "VARIABLE SPACE"
                : "RANDOMIZATION TEST RESULTS -- SPECIES-ENVIRONMENT CORRELATIONS");
        ASSERT_EQ(eig.size(), 3u);
        ASSERT_EQ(corr.size(), 3u);
        const auto compare = [&](const std::vector<AxisLine>& lines, bool ofEig) {
            for (std::size_t q = 0; q < 3; ++q) {
                SCOPED_TRACE(std::string(ofEig ? "eigenvalue" : "correlation") + " of axis " +
                             std::to_string(q + 1));
                const double realValue = ofEig ? real.eig[q] : real.corr[q];
                double sum = 0, mn = 1e300, mx = -1e300;
                int count = 0;
                for (const Figures& f : shuffled) {
                    const double v = ofEig ? f.eig[q] : f.corr[q];
                    sum += v;
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                    // Both printed to three decimals: a tie would leave n
                    // undecided.
                    if (q == 0) {
                        ASSERT_NE(v, realValue) << "choose another seed";
                    }
                    if (v >= realValue)
                        ++count;
                }
                const AxisLine& a = lines[q];
                EXPECT_NEAR(a.real, realValue, 6e-4);
                EXPECT_NEAR(a.mean, sum / static_cast<double>(shuffled.size()), 6e-4);
                EXPECT_NEAR(a.min, mn, 1.1e-3);
                EXPECT_NEAR(a.max, mx, 1.1e-3);
                if (q == 0) {
                    EXPECT_EQ(a.n, count);
                    EXPECT_NEAR(a.p, (1.0 + count) / c.runs, 1e-4);
                }
            }
        };
        compare(eig, true);
        compare(corr, false);
        if (rda) {
            double sum = 0, mn = 1e300, mx = -1e300;
            for (const Figures& f : shuffled) {
                sum += f.sum;
                mn = std::min(mn, f.sum);
                mx = std::max(mx, f.sum);
            }
            const double scale = real.sum * 1e-5;
            EXPECT_NEAR(valueBefore(" = Mean of sum of all canonical eigenvalues from randomizations"),
                        sum / static_cast<double>(shuffled.size()), scale);
            EXPECT_NEAR(valueBefore(" = Minimum sum of all canonical eigenvalues from randomizations"), mn,
                        scale);
            EXPECT_NEAR(valueBefore(" = Maximum sum of all canonical eigenvalues from randomizations"), mx,
                        scale);
        }
    }
}

} // namespace
