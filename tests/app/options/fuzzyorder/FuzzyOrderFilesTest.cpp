// The predictor files of fuzzy set ordination: their exact bytes, the
// reading back of the order with its stopping rules, and the distance
// numbering the dialog stores.
#include "options/core/FuzzyOrderFiles.h"

#include <gtest/gtest.h>

using namespace tavrel::app;

namespace {
const std::vector<std::string> columns = {"Elevation", "Grazing", "Moisture", "SoilpH"};
const std::vector<std::string> types = {"Q", "C", "Q", "Q"};
} // namespace

TEST(FuzzyOrderFiles, BytesOfBothFiles) {
    // The user put SoilpH first and keeps two predictors.
    const std::vector<FuzzyPredictor> list = {{3, "SoilpH"}, {0, "Elevation"}, {2, "Moisture"}};
    EXPECT_EQ(FormatFuzzyOrder(2, list), "2\r\n3\tSoilpH\r\n0\tElevation\r\n2\tMoisture\r\n");
    // Every column of the matrix in matrix order, the categorical one too.
    EXPECT_EQ(FormatFuzzyKeep(2, list, columns),
              "1\tElevation\r\n0\tGrazing\r\n0\tMoisture\r\n1\tSoilpH\r\n");
    EXPECT_EQ(FormatFuzzyKeep(0, list, columns),
              "0\tElevation\r\n0\tGrazing\r\n0\tMoisture\r\n0\tSoilpH\r\n");
}

TEST(FuzzyOrderFiles, ReadingBackStopsAtTheFirstLineThatDoesNotFit) {
    const FuzzyOrderRead whole =
        ParseFuzzyOrder("2\r\n3\tSoilpH\r\n0\tElevation\r\n2\tMoisture\r\n", columns);
    EXPECT_EQ(whole.predictors, 2);
    ASSERT_EQ(whole.list.size(), 3u);
    EXPECT_EQ(whole.list[0].column, 3);
    EXPECT_EQ(whole.list[2].name, "Moisture");

    const struct {
        const char* what;
        const char* text;
        int predictors;
        std::size_t accepted;
    } cases[] = {
        {"a column since deleted", "3\n0\tElevation\n5\tNitrogen\n2\tMoisture\n", 3, 1},
        {"a line without a tab", "3\n0\tElevation\n2 Moisture\n", 3, 1},
        {"an index that is no number", "3\nx\tElevation\n", 3, 0},
        {"a first line that is no number", "three\n0\tElevation\n", -1, 0},
        {"an empty file", "", -1, 0},
    };
    for (const auto& c : cases) {
        const FuzzyOrderRead r = ParseFuzzyOrder(c.text, columns);
        EXPECT_EQ(r.predictors, c.predictors) << c.what;
        EXPECT_EQ(r.list.size(), c.accepted) << c.what;
    }
}

TEST(FuzzyOrderFiles, ResetListsTheQuantitativeColumnsAndTheDistancesMapToTheElevenMeasures) {
    const std::vector<FuzzyPredictor> reset = QuantitativePredictors(columns, types);
    ASSERT_EQ(reset.size(), 3u);
    EXPECT_EQ(reset[1].column, 2);
    EXPECT_EQ(reset[1].name, "Moisture");
    EXPECT_EQ(DefaultFuzzyPredictors(5), 3);
    EXPECT_EQ(DefaultFuzzyPredictors(2), 2);
    EXPECT_EQ(FuzzyDistanceNames()[3], "Correlation");
    EXPECT_EQ(FuzzyDistanceMeasure(3), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FuzzyDistanceMeasure(i), i);
}
