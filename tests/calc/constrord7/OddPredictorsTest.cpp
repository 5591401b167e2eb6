// Constrained ordination of small tables whose predictors are odd (as many
// as the rows allow, constant, close to collinear), of responses with an
// axis far smaller than the first or none beside it, and the
// randomization test of a predictor that many row orders give back: every
// figure against R (vegan 2.6-4) or the exact permutation distribution.
// R was given the values as the engine reads them (rounded to single
// precision: readBin(writeBin(x, raw(), size = 4), "double", size = 4)).
#include "ConstrOrdInputs.h"
#include "DuneCounts.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <sstream>

using tavrel::options::Item;

namespace oddpredictors {

using cotest::Matrix;

// Eight plots by five species.
const std::vector<std::vector<double>> OddEightRows = {{2, 3, 1, 1, 0}, {0, 8, 5, 0, 1}, {3, 2, 3, 0, 1},
                                                       {3, 3, 5, 0, 5}, {2, 0, 5, 2, 5}, {2, 0, 0, 0, 0},
                                                       {0, 0, 3, 8, 3}, {0, 8, 5, 2, 8}};
// Five predictors of the first six plots.
const std::vector<std::vector<double>> OddSixPredictors = {
    {2.36, 1.03, 3.96, 1.55, 0.67}, {4.02, 9.18, 8.0, 7.65, 2.22}, {5.37, 2.77, 1.73, 1.06, 2.14},
    {9.27, 8.29, 8.07, 8.0, 1.93},  {3.1, 6.27, 7.32, 8.55, 8.8},  {0.87, 6.06, 6.72, 5.06, 1.78}};
constexpr double OddDuneA1[testsupport::DuneUnits] = {2.8, 3.5, 4.3, 4.2, 6.3,  4.3, 2.8, 4.2, 3.7, 3.3,
                                                      3.5, 5.8, 6.0, 9.3, 11.5, 5.7, 4.0, 4.6, 3.7, 3.5};
constexpr double OddDuneMoisture[testsupport::DuneUnits] = {1, 1, 2, 2, 1, 1, 1, 5, 4, 2,
                                                            1, 4, 5, 5, 5, 5, 2, 1, 5, 5};

std::string plot(std::size_t i) {
    return "R" + std::to_string(i + 1);
}

Matrix community(std::size_t rows) {
    Matrix y;
    y.colNames = {"Sp1", "Sp2", "Sp3", "Sp4", "Sp5"};
    for (std::size_t i = 0; i < rows; ++i) {
        y.rowNames.push_back(plot(i));
        y.rows.push_back(OddEightRows[i]);
    }
    return y;
}

Matrix predictors(const std::vector<std::string>& names, const std::vector<std::vector<double>>& rows) {
    Matrix z;
    z.colEntity = "Envt";
    z.colNames = names;
    z.rows = rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        z.rowNames.push_back(plot(i));
    return z;
}

// The dune meadow counts (one column scaled) and predictors of the plots.
Matrix dune(double achimillScale) {
    Matrix y;
    y.colNames.assign(testsupport::DuneSpeciesNames,
                      testsupport::DuneSpeciesNames + testsupport::DuneSpecies);
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        y.rowNames.push_back("D" + std::to_string(i + 1));
        y.rows.emplace_back();
        for (int count : testsupport::Dune[i])
            y.rows.back().push_back(count);
        y.rows.back()[0] *= achimillScale;
    }
    return y;
}

Matrix dunePredictors(const std::vector<std::string>& names,
                      const std::function<std::vector<double>(int)>& row) {
    Matrix z;
    z.colEntity = "Envt";
    z.colNames = names;
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        z.rowNames.push_back("D" + std::to_string(i + 1));
        z.rows.push_back(row(i));
    }
    return z;
}

double single(double v) {
    return static_cast<float>(v);
}

// R's figure as the report's general fields print it: six digits.
double sixDigits(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return std::stod(text);
}

const std::string EigenvalueLabel = "Eigenvalue" + std::string(22, ' ');

class OddPredictorsTest : public cotest::ConstrOrdRunFixture {
  protected:
    std::string report() const { return read("RESULT.TXT"); }
    bool mentions(const std::string& text) const { return report().find(text) != std::string::npos; }
    // p and n on axis 1 of the table under a heading.
    std::pair<double, int> axisOneTest(const std::string& heading) const {
        const std::string text = report();
        const std::size_t at = text.find(heading);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no " << heading;
            return {0.0, 0};
        }
        const std::vector<std::string> lines = testsupport::textLines(text.substr(at));
        std::istringstream in(lines.at(7));
        double axis = 0, real = 0, mean = 0, mn = 0, mx = 0, p = 0;
        int count = 0;
        in >> axis >> real >> mean >> mn >> mx >> p >> count;
        return {p, count};
    }
};

const std::map<Item, std::vector<std::string>> Rda = {{Item::CCA, {"1"}}};
const std::map<Item, std::vector<std::string>> Cca = {{Item::CCA, {"0"}}};
const std::map<Item, std::vector<std::string>> EuclideanDbRda = {{Item::CCA, {"2"}}, {Item::dbRDA, {"4"}}};

std::map<Item, std::vector<std::string>> with(std::map<Item, std::vector<std::string>> items,
                                              const std::map<Item, std::vector<std::string>>& more) {
    for (const auto& [item, lines] : more)
        items[item] = lines;
    return items;
}

// One binary predictor, four plots of each kind: 4!4! of the 8! row orders
// give the predictor back and as many give its mirror, with the real
// eigenvalue. Over all 40,320 row orders 8,064 reach the real eigenvalue
// 0.1661997928 (cca(Y ~ G) on each), p = 0.2000. With 9,999 randomizations
// the estimate lies within 0.016 (four standard errors) of it; leaving out
// the row orders that tie gave 0.164.
TEST_F(OddPredictorsTest, CcaCountsTheRowOrdersThatGiveThePredictorBack) {
    const Matrix g = predictors({"G"}, {{0}, {0}, {0}, {0}, {1}, {1}, {1}, {1}});
    run(community(8), g,
        {{Item::CcaRandomizationTest, {"2"}},
         {Item::CcaHypothesis, {"1"}},
         {Item::CcaRandomOption, {"2"}},
         {Item::CcaRandomSeeds, {"42", "0"}},
         {Item::CcaRandomizationRuns, {"10000"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_NEAR(axisRow(EigenvalueLabel)[0], 0.1661997928, 5e-4);
    const auto [p, n] = axisOneTest("RANDOMIZATION TEST RESULTS -- EIGENVALUES FOR INDIVIDUAL AXES");
    EXPECT_NEAR(p, 0.2, 0.016) << n;
}

// Five predictors of six plots leave no residual degrees of freedom: every
// row order explains all the variation. R's anova.cca declines ("No
// residual component") and RsquareAdj gives NA; rda(Y ~ E1..E5) explains
// all 21.1333 (eigenvalues 10.6345, 9.16578, 0.856243), cca 0.279054,
// 0.195971, 0.0822390 of 0.564753.
TEST_F(OddPredictorsTest, SaturatedModelsHaveNoTestAndNoPercentageBeyondItsRange) {
    const Matrix z = predictors({"E1", "E2", "E3", "E4", "E5"}, OddSixPredictors);
    const std::map<Item, std::vector<std::string>> test = {{Item::CcaRandomizationTest, {"2"}},
                                                           {Item::CcaRandomizationRuns, {"40"}},
                                                           {Item::RdaRandomizationTest, {"2"}},
                                                           {Item::RdaRandomizationRuns, {"40"}}};
    const struct {
        const char* what;
        std::map<Item, std::vector<std::string>> items;
        std::vector<double> eigenvalues;
    } cases[] = {{"RDA", with(Rda, test), {10.6344970352, 9.1657830541, 0.8562431039}},
                 {"dbRDA", with(EuclideanDbRda, test), {10.6344970352, 9.1657830541, 0.8562431039}},
                 {"CCA", with(Cca, test), {0.279054051784, 0.195971395702, 0.082238956410}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(community(6), z, c.items);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::vector<double> eig = axisRow(EigenvalueLabel);
        for (std::size_t p = 0; p < 3; ++p)
            EXPECT_NEAR(eig[p], c.eigenvalues[p], 1.5e-3) << p;
        EXPECT_TRUE(hasLine("No randomization test is possible: the   5 predictors leave no residual"));
        EXPECT_FALSE(mentions("p (type 1 error)"));
        EXPECT_FALSE(mentions("RANDOMIZATION TEST RESULTS -- EIGENVALUES"));
        for (const double pct : axisRow("     Cumulative % explained     "))
            EXPECT_LE(pct, 100.0);
        EXPECT_EQ(valueBefore(" = unadjusted percentage of variance in main matrix explained by predictors"),
                  100.0);
        EXPECT_TRUE(mentions("      undefined = ADJUSTED percentage"));
    }
}

// The first five dune meadows on A1, Moisture, Manure and Use: four
// predictors of five plots, saturated. CCA says what RDA says (all of the
// inertia explained, the adjusted share undefined) and lists all four
// canonical axes, where it listed three (88.0 % of the inertia) and no
// percentage line; RDA likewise lists its fourth axis, where its
// cumulative share stopped at 87.6 % of a variance explained in full.
// From vegan (the species of the five plots; Elymrepe, constant over
// them, left out):
//   data(dune); data(dune.env); Y <- dune[1:5, ]; Y <- Y[, colSums(Y) > 0]
//   E <- data.frame(A1 = dune.env$A1,
//                   Moisture = as.numeric(as.character(dune.env$Moisture)),
//                   Manure = as.numeric(as.character(dune.env$Manure)),
//                   Use = as.numeric(dune.env$Use))[1:5, ]
//   cc <- cca(Y ~ ., data = E); cc$CCA$eig; cc$tot.chi
// 0.3851423292 0.1985089713 0.1104735512 0.09425024471 of 0.7883750964;
//   Y <- Y[, names(Y) != "Elymrepe"]; r <- rda(Y ~ ., data = E)
//   r$CCA$eig; r$tot.chi
// 27.180495115 14.996719331 13.260750091 7.862035462 of 63.3.
TEST_F(OddPredictorsTest, ASaturatedModelExplainsAllAndListsEveryCanonicalAxis) {
    const struct {
        const char* what;
        const std::map<Item, std::vector<std::string>>& items;
        const char* leftOut;
        double total;
        double eig[4];
        double cumulative[4];
        double tolerance;
    } cases[] = {{"CCA",
                  Cca,
                  "",
                  0.7883750964,
                  {0.3851423292, 0.1985089713, 0.1104735512, 0.09425024471},
                  {48.85268, 74.03218, 88.04500, 100.0},
                  6e-4},
                 {"RDA",
                  Rda,
                  "Elymrepe",
                  63.3,
                  {27.180495115, 14.996719331, 13.260750091, 7.862035462},
                  {42.939171, 66.630671, 87.579723, 100.0},
                  1.5e-3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix y;
        std::vector<std::size_t> present;
        for (int j = 0; j < testsupport::DuneSpecies; ++j) {
            bool any = false;
            for (int i = 0; i < 5; ++i)
                any = any || testsupport::Dune[i][j] > 0;
            if (any && std::string(testsupport::DuneSpeciesNames[j]) != c.leftOut) {
                present.push_back(static_cast<std::size_t>(j));
                y.colNames.emplace_back(testsupport::DuneSpeciesNames[j]);
            }
        }
        for (int i = 0; i < 5; ++i) {
            y.rowNames.push_back("D" + std::to_string(i + 1));
            y.rows.emplace_back();
            for (const std::size_t j : present)
                y.rows.back().push_back(testsupport::Dune[i][j]);
        }
        const std::vector<std::vector<double>> env = {
            {2.8, 1, 4, 2}, {3.5, 1, 2, 2}, {4.3, 2, 4, 2}, {4.2, 2, 4, 2}, {6.3, 1, 2, 1}};
        Matrix z = predictors({"A1", "Moisture", "Manure", "Use"}, env);
        z.rowNames = y.rowNames;
        run(y, z, c.items);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << report();
        EXPECT_TRUE(hasLine(std::string(14, ' ') + "4 = number of canonical axes")) << report();
        EXPECT_EQ(valueBefore(" = sum of all canonical eigenvalues"), sixDigits(c.total));
        EXPECT_EQ(valueBefore(" = unadjusted percentage of variance in main matrix explained by predictors"),
                  100.0);
        EXPECT_TRUE(mentions("      undefined = ADJUSTED percentage of variance in main matrix explained by "
                             "predictors (no residual degrees of freedom)"));
        EXPECT_TRUE(hasLine("Number of canonical axes: 3 of     4 possible."));
        // The line of all four axes and the cumulative shares under it, which
        // end at all of the variation.
        const std::string text = report();
        const std::size_t at = text.find("\nAll  4 canonical axes" + std::string(11, ' '));
        ASSERT_NE(at, std::string::npos) << text;
        const auto figures = [&text](std::size_t from) {
            std::istringstream in(text.substr(from + 32, text.find('\n', from) - from - 32));
            return std::vector<double>{std::istream_iterator<double>(in), std::istream_iterator<double>()};
        };
        const std::vector<double> all = figures(at + 1);
        const std::vector<double> shares = figures(text.find("\n     Cumulative % explained     ", at) + 1);
        ASSERT_EQ(all.size(), 4u) << text;
        ASSERT_EQ(shares.size(), 4u) << text;
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_NEAR(all[p], c.eig[p], c.tolerance) << p;
            EXPECT_NEAR(shares[p], c.cumulative[p], 0.051) << p;
        }
    }
}

// A predictor with the same value in every plot has no variance and is
// refused (status 26) by the first check of the analysis that meets it:
// CCA's standardization of the predictors, or the correlation tables when
// they are asked for; RDA without the tables meets it in its regressions
// (a centred column of zeros). 0.1, 3.3, 7 and 2019, held in single
// precision, lose their (weighted) mean in double precision without a
// trace: no variance, and CCA must not run on with an axis of the rounding
// (eigenvalue .19E-07, a coefficient of .73E+10).
// Every method names the constant predictor, as the user named it.
TEST_F(OddPredictorsTest, AConstantPredictorIsRefusedAsWithoutVariance) {
    const std::map<Item, std::vector<std::string>> tables = {{Item::CcaCorr, {"2"}},
                                                             {Item::RdaCorrelation, {"2"}}};
    const std::string zeroVariance =
        "Zero variance in one or more variables;\r\nattempt to divide by zero.\r\n"
        "Variable number       3       Name: Const       \r\n";
    const struct {
        const char* what;
        std::map<Item, std::vector<std::string>> items;
        std::string line;  // in the result file
        std::string error; // in the error file
    } methods[] = {{"CCA", Cca, "", zeroVariance},
                   {"CCA, tables", with(Cca, tables), "", zeroVariance},
                   {"RDA, tables", with(Rda, tables), "", zeroVariance},
                   {"dbRDA, tables", with(EuclideanDbRda, tables), "", zeroVariance},
                   {"RDA", Rda, "", zeroVariance}};
    for (const double value : {7.0, 0.1, 3.3, 2019.0})
        for (const auto& m : methods) {
            SCOPED_TRACE(std::string(m.what) + " " + std::to_string(value));
            std::vector<std::vector<double>> rows;
            for (const auto& r : OddSixPredictors)
                rows.push_back({r[0], r[1], value});
            std::remove("TAVREL.ERR"); // left by the case before
            run(community(6), predictors({"E1", "E2", "Const"}, rows), m.items);
            ASSERT_TRUE(exists("TAVREL.ERR")) << report();
            EXPECT_NE(errorText().find(m.error), std::string::npos) << errorText();
            if (!m.line.empty()) {
                EXPECT_TRUE(hasLine(m.line)) << report();
            }
            EXPECT_FALSE(mentions("AXIS SUMMARY STATISTICS"));
            EXPECT_FALSE(mentions("Operation completed"));
        }
}

// A categorical column of one category (the plots of one habitat) is no
// predictor: it is excluded as every categorical column is, and the run
// goes on with the others, whatever method or tables are asked for.
TEST_F(OddPredictorsTest, AConstantCategoricalColumnIsExcludedNotRefused) {
    const std::map<Item, std::vector<std::string>> tables = {{Item::CcaCorr, {"2"}},
                                                             {Item::RdaCorrelation, {"2"}}};
    const struct {
        const char* what;
        std::map<Item, std::vector<std::string>> items;
    } methods[] = {{"CCA", Cca},
                   {"CCA, tables", with(Cca, tables)},
                   {"RDA", Rda},
                   {"RDA, tables", with(Rda, tables)},
                   {"dbRDA, tables", with(EuclideanDbRda, tables)}};
    std::vector<std::vector<double>> rows;
    for (const auto& r : OddSixPredictors)
        rows.push_back({r[0], 1.0, r[1]});
    Matrix z = predictors({"E1", "Habitat", "E2"}, rows);
    z.types = "QCQ";
    for (const auto& m : methods) {
        SCOPED_TRACE(m.what);
        std::remove("TAVREL.ERR"); // left by the case before
        run(community(6), z, m.items);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        EXPECT_TRUE(hasLine("The following CATEGORICAL VARIABLES ARE EXCLUDED from the analysis:"))
            << report();
        EXPECT_TRUE(mentions("AXIS SUMMARY STATISTICS"));
    }
}

// A predictor that is all but constant, 7 and 7 + k units of its last
// place (2^-21) in turn, beside X: R keeps it at every k (vegan's cca and
// rda hand qr the centred predictors), and so do CCA and RDA alike, with
// R's two canonical axes, where CCA refused it as without variance up to
// k = 12 and both left it out as a combination from k = 16.
//   Y <- data.frame(Sp1 = c(5,4,3,2,1,0,2,3), Sp2 = c(0,1,2,3,4,5,2,1),
//                   Sp3 = c(2,3,2,1,0,1,4,5), Sp4 = c(1,0,2,3,2,4,1,0))
//   X <- c(1, 2, 3.5, 4, 5.5, 6, 2.5, 3)
//   for (k in c(1, 4, 12, 16, 100)) { C <- rep(c(7, 7 + k * 2^-21), 4)
//     print(cca(Y ~ X + C)$CCA$eig, digits = 10)
//     print(rda(Y ~ X + C)$CCA$eig, digits = 10) }
// gives 0.3376478143 0.005721582422 and 7.034098274 0.1655457312 at every k.
TEST_F(OddPredictorsTest, APredictorNearlyConstantIsKeptByCcaAndRdaAsRKeepsIt) {
    Matrix y;
    y.colNames = {"Sp1", "Sp2", "Sp3", "Sp4"};
    const double counts[8][4] = {{5, 0, 2, 1}, {4, 1, 3, 0}, {3, 2, 2, 2}, {2, 3, 1, 3},
                                 {1, 4, 0, 2}, {0, 5, 1, 4}, {2, 2, 4, 1}, {3, 1, 5, 0}};
    for (std::size_t i = 0; i < 8; ++i) {
        y.rowNames.push_back(plot(i));
        y.rows.emplace_back(std::begin(counts[i]), std::end(counts[i]));
    }
    const double x[8] = {1, 2, 3.5, 4, 5.5, 6, 2.5, 3};
    const struct {
        const char* what;
        std::map<Item, std::vector<std::string>> items;
        double eig[2];
        const char* correlation;
    } methods[] = {{"CCA", Cca, {0.337647814312, 0.005721582422}, "Pearson Correlation, Spp-Envt*  "},
                   {"RDA", Rda, {7.0340982743, 0.1655457312}, "Pearson Corr., Response-Pred.*  "}};
    for (const int k : {1, 4, 12, 16, 100})
        for (const auto& m : methods) {
            SCOPED_TRACE(std::string(m.what) + ", k = " + std::to_string(k));
            std::vector<std::vector<double>> rows;
            for (std::size_t i = 0; i < 8; ++i)
                rows.push_back({x[i], 7.0 + (i % 2 == 1 ? k * std::ldexp(1.0, -21) : 0.0)});
            std::remove("TAVREL.ERR");
            run(y, predictors({"X", "C"}, rows), m.items);
            ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << report();
            EXPECT_FALSE(mentions("is a linear combination of the other predictors")) << report();
            const std::vector<double> eig = axisRow(EigenvalueLabel);
            EXPECT_NEAR(eig[0], m.eig[0], 6e-4);
            EXPECT_NEAR(eig[1], m.eig[1], 6e-4);
            // C makes the second axis canonical: its correlation is no 0.000.
            EXPECT_GT(axisRow(m.correlation)[1], 0.2);
            if (std::string(m.what) == "RDA") {
                EXPECT_EQ(valueBefore(" = sum of all canonical eigenvalues"), sixDigits(7.1996440055));
            }
        }
}

// dbRDA of rows all alike: every distance is 0 and there is no principal
// coordinate to constrain. The refusal says so of the data, not of an
// internal axis ("PCoA1") the user never made.
TEST_F(OddPredictorsTest, DbRdaOfRowsAllAlikeSaysTheDataHaveNoVariance) {
    Matrix alike = community(6);
    for (auto& row : alike.rows)
        row = alike.rows.front();
    std::vector<std::vector<double>> rows;
    for (const auto& r : OddSixPredictors)
        rows.push_back({r[0], r[1]});
    run(alike, predictors({"E1", "E2"}, rows), EuclideanDbRda);
    ASSERT_TRUE(exists("TAVREL.ERR")) << report();
    EXPECT_NE(errorText().find("No variance in the data"), std::string::npos) << errorText();
    EXPECT_EQ(errorText().find("PCoA"), std::string::npos) << errorText();
}

// Predictors close to collinear but not collinear are kept, and give R's
// figures. Six plots on E1, E2 and E3 = E1 + E2 except in the first plot
// (+0.02; variance inflation of E3 756,300): rda's eigenvalues 7.115043,
// 2.302542, 0.3477299 (sum 9.765315), cca's 0.09970224, 0.08897161,
// 0.006333108. The dune meadows on A1, Moisture and A1 + Moisture/10 plus
// at most 0.002 (variance inflation 2,524,815): rda 19.37190, 3.372973,
// 1.523773 (sum 24.26865, R squared 28.84877 %, adjusted 15.50792 %), cca
// 0.4290636, 0.1124705, 0.05854517.
TEST_F(OddPredictorsTest, PredictorsCloseToCollinearAreKeptWithRsFigures) {
    std::vector<std::vector<double>> six;
    for (std::size_t i = 0; i < OddSixPredictors.size(); ++i) {
        const double e1 = single(OddSixPredictors[i][0]), e2 = single(OddSixPredictors[i][1]);
        six.push_back({e1, e2, single(e1 + e2 + (i == 0 ? 0.02 : 0.0))});
    }
    const Matrix z6 = predictors({"E1", "E2", "E3"}, six);
    const Matrix zd = dunePredictors({"A1", "Moisture", "Sum"}, [](int i) {
        const double a1 = single(OddDuneA1[i]);
        const double noise = single(0.001 * ((i * 7) % 5 - 2));
        return std::vector<double>{a1, OddDuneMoisture[i], single(a1 + OddDuneMoisture[i] / 10.0 + noise)};
    });
    struct Case {
        const char* what;
        Matrix y, z;
        std::map<Item, std::vector<std::string>> items;
        std::vector<double> eigenvalues;
        double sum;
    };
    const Case cases[] = {
        {"six plots, RDA", community(6), z6, Rda, {7.115043338, 2.302542103, 0.3477299065}, 9.765315348},
        {"six plots, CCA", community(6), z6, Cca, {0.0997022377, 0.08897160907, 0.006333107869}, 0.0},
        {"dune, RDA", dune(1.0), zd, Rda, {19.3719031, 3.372972551, 1.52377301}, 24.26864866},
        {"dune, CCA", dune(1.0), zd, Cca, {0.4290635569, 0.112470452, 0.05854516828}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.y, c.z, c.items);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << report();
        EXPECT_FALSE(mentions("is a linear combination of the other predictors")) << report();
        const std::vector<double> eig = axisRow(EigenvalueLabel);
        for (std::size_t p = 0; p < 3; ++p)
            EXPECT_NEAR(eig[p], c.eigenvalues[p], 6e-4) << p;
        if (c.sum > 0.0) {
            EXPECT_EQ(valueBefore(" = sum of all canonical eigenvalues"), sixDigits(c.sum));
        }
    }
    run(dune(1.0), zd, Rda);
    // Fixed fields of six decimals: R's figures to their last digit.
    EXPECT_NEAR(valueBefore(" = unadjusted percentage of variance in main matrix explained by predictors"),
                28.84877058, 1.5e-6);
    EXPECT_NEAR(valueBefore(" = ADJUSTED percentage of variance in main matrix explained by predictors"),
                15.50791506, 1.5e-6);
}

// Achillea's counts times 1e5 in the dune meadows on A1 and Moisture: the
// second canonical axis, 2.398461 (the singular values of R's lm fits:
// svd of the centred fitted(lm(dune ~ A1 + Moisture))), is five billion
// times smaller than the first, 5.108369e9, and real. Responses that are
// multiples of one column (t, 2t, 3t) have one canonical axis (rda gives
// no second axis): the second is zero within that rounding, and a zero
// axis ends the run (101).
TEST_F(OddPredictorsTest, AnAxisIsZeroOnlyWithinTheRoundingBesideTheFirst) {
    const Matrix z = dunePredictors({"A1", "Moisture"}, [](int i) {
        return std::vector<double>{OddDuneA1[i], OddDuneMoisture[i]};
    });
    run(dune(1e5), z, Rda);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << report();
    EXPECT_FALSE(mentions("Zero eigenvalue found"));
    EXPECT_EQ(valueBefore(" = sum of all canonical eigenvalues"), sixDigits(5.108369016e9 + 2.398461236));
    EXPECT_NEAR(axisRow(EigenvalueLabel)[1], 2.398461236, 6e-4);

    Matrix y;
    y.colNames = {"t", "2t", "3t"};
    const double t[] = {2, 5, 3, 7, 4, 6};
    for (std::size_t i = 0; i < 6; ++i) {
        y.rowNames.push_back(plot(i));
        y.rows.push_back({t[i], 2 * t[i], 3 * t[i]});
    }
    std::vector<std::vector<double>> rows;
    for (const auto& r : OddSixPredictors)
        rows.push_back({r[0], r[1]});
    run(y, predictors({"E1", "E2"}, rows), Rda);
    ASSERT_TRUE(exists("TAVREL.ERR"));
    EXPECT_TRUE(mentions("Zero eigenvalue found:")) << errorText() << report();
    EXPECT_TRUE(mentions("for canonical axis 2"));
    EXPECT_FALSE(mentions("Operation completed"));
}

} // namespace oddpredictors

namespace oddpredictors {

// One count of a billion (Achillea in the first meadow) on A1 and
// Moisture: the first canonical axis, 3.763619013e15, holds the billion,
// and the second, 3.962799339 (R: svd of the centred
// fitted(lm(Y ~ A1 + Moisture))), is a thousand billion times smaller and
// real. rda explains 7.527238037 % of the total variance 4.999999992e16
// with the first.
TEST_F(OddPredictorsTest, ACountOfABillionKeepsTheSmallAxisBesideIt) {
    Matrix y = dune(1.0);
    y.rows[0][0] = 1e9;
    const Matrix z = dunePredictors({"A1", "Moisture"}, [](int i) {
        return std::vector<double>{OddDuneA1[i], OddDuneMoisture[i]};
    });
    run(y, z, Rda);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText() << report();
    EXPECT_FALSE(mentions("Zero eigenvalue found"));
    // The axis table prints three digits of the first and four of the second.
    const std::vector<double> eig = axisRow(EigenvalueLabel);
    EXPECT_NEAR(eig.at(0) / 3.763619013e15, 1.0, 1e-3);
    EXPECT_NEAR(eig.at(1), 3.962799339, 6e-4);
    EXPECT_EQ(valueBefore(" = sum of all canonical eigenvalues"), sixDigits(3.763619013e15 + 3.962799339));
    EXPECT_NEAR(valueBefore(" = unadjusted percentage of variance in main matrix explained by predictors"),
                7.527238037, 1.5e-6);
}

} // namespace oddpredictors
