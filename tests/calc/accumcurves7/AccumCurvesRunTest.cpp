// Whole species-area runs in a temporary work folder with the test gauge:
// the species-area file's layout, its values at the exact ends of the curve,
// and the failures a user can meet.
#include "accumcurves7/AccumCurvesRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "ScoreFileCheck.h"
#include "Tolerance.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::textLines;

struct Unit {
    std::vector<double> values;
};

class AccumCurvesRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(const std::vector<std::vector<double>>& units, const std::string& resampling = "1",
               const std::string& distanceCurves = "2", const std::string& measure = "1",
               const std::string& types = "") {
        calc::cancelFlag() = 0;
        const std::int32_t n = static_cast<std::int32_t>(units.size());
        const std::int32_t s = static_cast<std::int32_t>(units.front().size());
        std::vector<float> values(static_cast<std::size_t>(n) * s);
        for (std::int32_t i = 0; i < n; ++i)
            for (std::int32_t j = 0; j < s; ++j)
                values[static_cast<std::size_t>(j) * n + i] = static_cast<float>(units[i][j]);
        std::vector<std::string> rowNames, colNames;
        for (std::int32_t i = 0; i < n; ++i)
            rowNames.push_back("Plot" + std::to_string(i + 1));
        for (std::int32_t j = 0; j < s; ++j)
            colNames.push_back("Sp" + std::to_string(j + 1));
        std::string t = types.empty() ? std::string(static_cast<std::size_t>(s), 'Q') : types;
        std::string re = "Plot", ce = "Species";
        std::FILE* f = std::fopen(workFile("WORK.QEL").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(calc::WRITESHEET(f, n, s, values.data(), rowNames, colNames, t, re, ce, 0, 1, 1), 0);
        testsupport::OptionsFileBuilder b;
        b.set(Item::SpeciesAreaDistance, {measure})
            .set(Item::ResamplingMethod, {resampling})
            .set(Item::Replicates, {"40"})
            .set(Item::IncludeDistanceCurves, {distanceCurves});
        write("TAVREL7.OPT", b.build());
    }
    void run(std::int32_t cancelAt = 0) {
        gauge().reset(cancelAt);
        runEntry([] { accumcurves::runAccumCurves(); });
    }
    std::vector<std::string> spa() const { return textLines(read("SPPAREA.SPA")); }
    static double fieldAt(const std::string& line, std::size_t k) {
        return std::stod(line.substr(16 * k, 16));
    }
};

// Units U1 {A, B}, U2 {A}, U3 {C}, U4 {A, C}: richness 2, 1, 1, 2.
const std::vector<std::vector<double>> SmallCounts = {{5, 1, 0}, {2, 0, 0}, {0, 0, 4}, {1, 0, 3}};

TEST_F(AccumCurvesRunTest, FileLayoutAndExactEndsWithoutReplacement) {
    setUp(SmallCounts);
    run();
    EXPECT_FALSE(exists("TAVREL.ERR")) << errorText();
    const auto lines = spa();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Spparea");
    EXPECT_EQ(lines[1].rfind("Species-Area Curve", 0), 0u);
    EXPECT_EQ(lines[2], "           4");
    for (std::size_t i = 3; i < 7; ++i)
        EXPECT_EQ(lines[i].size(), 64u) << lines[i];
    // k = N: all three species, no spread, the whole profile itself.
    EXPECT_DOUBLE_EQ(fieldAt(lines[6], 0), 3.0);
    EXPECT_DOUBLE_EQ(fieldAt(lines[6], 1), 0.0);
    EXPECT_NEAR(fieldAt(lines[6], 2), 0.0, 1e-6);
    // k = 1 averages over single units; richness 1.5 expected, within reach of 40 replicates.
    EXPECT_NEAR(fieldAt(lines[3], 0), 1.5, 0.4);
    const auto result = textLines(read("RESULT.TXT"));
    EXPECT_NE(std::find(result.begin(), result.end(),
                        std::string(24, '*') + " Species-area calculations finished " + std::string(24, '*')),
              result.end());
}

// Two units (2, 0) and (0, 2) times a scale: each lies sqrt(2) times the
// scale from the whole mean profile (Euclidean distance, by hand), both
// together on it. The distances come from the data's singles: the file
// and the report show them with no more than a single's seven digits and
// three at least, in one form down the column.
TEST_F(AccumCurvesRunTest, DistanceMeansShowTheDigitsASingleHolds) {
    for (const double scale : {1e-9, 1e-6, 1.0, 1e6, 1e9}) {
        SCOPED_TRACE(scale);
        setUp({{2 * scale, 0}, {0, 2 * scale}}, "1", "2", "4");
        run();
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const auto lines = spa();
        ASSERT_EQ(lines.size(), 5u);
        const std::string atOne = lines[3].substr(32, 16);
        EXPECT_NEAR_REL(std::stod(atOne), std::sqrt(2.0) * scale, 5e-6) << atOne;
        EXPECT_LE(testsupport::significantDigits(atOne), 7) << atOne;
        EXPECT_GE(testsupport::significantDigits(atOne), 3) << atOne;
        EXPECT_EQ(fieldAt(lines[4], 2), 0.0) << lines[4];
        const std::string report = read("RESULT.TXT");
        EXPECT_NE(report.find("         1" + lines[3].substr(0, 32) + atOne), std::string::npos) << report;
    }
}

TEST_F(AccumCurvesRunTest, SpeciesOnlyFileWhenDistanceCurvesAreOff) {
    setUp(SmallCounts, "2", "1");
    run();
    const auto lines = spa();
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t i = 3; i < 7; ++i)
        EXPECT_EQ(lines[i].size(), 32u);
}

TEST_F(AccumCurvesRunTest, FailuresReportTheirMessage) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> units;
        std::string types;
        std::string firstErrorLine;
    };
    const std::vector<Case> cases = {
        {"one unit", {{1, 2}}, "", "Matrix too small."},
        {"empty unit", {{1, 2}, {0, 0}, {3, 0}}, "", "Delete empty rows"},
        {"negative value", {{1, 2}, {0, -1}}, "", "Negative numbers in data"},
        {"categorical column", {{1, 2}, {2, 1}}, "QC", "Categorical variables are not"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(workFile("TAVREL.ERR"));
        std::filesystem::remove(workFile("SPPAREA.SPA"));
        setUp(c.units, "1", "2", "1", c.types);
        run();
        const auto err = textLines(errorText());
        ASSERT_FALSE(err.empty()) << c.what;
        EXPECT_EQ(err.front().rfind(c.firstErrorLine, 0), 0u) << c.what << ": " << err.front();
        EXPECT_FALSE(exists("SPPAREA.SPA")) << c.what;
    }
}

TEST_F(AccumCurvesRunTest, CancelStopsTheRun) {
    setUp(SmallCounts);
    run(2);
    EXPECT_EQ(textLines(errorText()).front(), "Program interrupted by user.");
    EXPECT_FALSE(exists("SPPAREA.SPA"));
}

TEST(SpeciesAreaLines, ColumnsOfSixteenCharacters) {
    accumcurves::AccumulationResult r;
    r.speciesMean = {1.5, 3};
    r.speciesSd = {0.5, 0};
    const auto lines = accumcurves::speciesAreaLines("T", r);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "        1.500000        0.500000");
    EXPECT_EQ(lines[4], "        3.000000        0.000000");
}

} // namespace
