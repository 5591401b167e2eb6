#include "princaxes7/PredictionEquation.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using princaxes::appendTerm;
using princaxes::predictionTerm;

TEST(PredictionEquation, TermsOfTheCorrelationFormReadAsAFormula) {
    std::string term, line;
    ASSERT_TRUE(predictionTerm(1, true, 0.12345678, "Soil pH", 5.2f, 0.75f, term));
    EXPECT_EQ(term.size(), 80u);
    EXPECT_EQ(term.substr(0, 4), "  ((");
    appendTerm(line, term, true);
    EXPECT_EQ(line, "((0.12345678) * (Soil pH - (5.200000)) / 0.750000)");

    ASSERT_TRUE(predictionTerm(1, false, -0.5, "Depth", -1.25f, 2.0f, term));
    EXPECT_EQ(term.substr(0, 4), "+ ((");
    appendTerm(line, term, false);
    EXPECT_EQ(line, "((0.12345678) * (Soil pH - (5.200000)) / 0.750000)"
                    " + ((-0.50000000) * (Depth - (-1.250000)) / 2.000000)");
}

TEST(PredictionEquation, CovarianceFormHasNoDivision) {
    std::string term, line;
    ASSERT_TRUE(predictionTerm(2, true, 0.25, "N  total", 12.5f, 0.0f, term));
    appendTerm(line, term, true);
    // A blank that follows a blank goes, even inside a name.
    EXPECT_EQ(line, "((0.25000000) * (N total - (12.500000)))");
}

// A figure too wide for its fixed field keeps its value with fewer
// decimals; only a value that is no number leaves the term unformed.
TEST(PredictionEquation, AWideNumberKeepsItsValue) {
    std::string term;
    ASSERT_TRUE(predictionTerm(2, true, 0.5, "Big", 1.0e10f, 0.0f, term));
    EXPECT_NE(term.find(" 10000000000.000)"), std::string::npos) << term;
    ASSERT_TRUE(predictionTerm(1, true, 0.5, "Big", 1.0f, 2.0e9f, term));
    EXPECT_NE(term.find(" 2000000000.0000)"), std::string::npos) << term;
    EXPECT_TRUE(predictionTerm(1, true, -0.99999999, "Ok", -999999.0f, 999999.0f, term));
    EXPECT_FALSE(predictionTerm(2, true, 0.5, "Odd", std::numeric_limits<float>::quiet_NaN(), 0.0f, term));
}

} // namespace
