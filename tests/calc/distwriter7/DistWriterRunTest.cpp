// Whole runs of the distance-matrix writer as the program starts them:
// options file and work matrix in the work folder, the outputs read back.
#include "distwriter7/DistWriterRun.h"

#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "Tolerance.h"
#include "calc/MatrixReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using testsupport::TestMatrix;

// Several expected values in the tests below are worked from these rows, so a changed number here
// breaks them. The row totals are 4, 4, 5 and 6.
TestMatrix fourPlots() {
    TestMatrix t;
    t.rowNames = {"P1", "P2", "P3", "P4"};
    t.colNames = {"A", "B", "C"};
    t.rows = {{1, 0, 3}, {0, 2, 2}, {4, 1, 0}, {2, 3, 1}};
    return t;
}

// Expects b to be at least as long as a. P1 and P2 give sqrt(1 + 4 + 1) = sqrt(6).
double euclid(const std::vector<float>& a, const std::vector<float>& b) {
    double s = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        s += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(s);
}

// Begins with one empty field, so a line always yields one field more than it has commas, and a
// trailing comma adds an empty last field. Quotes get no special treatment.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line)
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

class DistWriterRun : public testsupport::CalcRunFixture {
  protected:
    tavrel::app::OptionValues options = tavrel::app::OptionValues::factory();
    void SetUp() override {
        // An override replaces the base SetUp, so the base has to be called here, before anything
        // else is set.
        CalcRunFixture::SetUp();
        // Option 0 goes with WORK.QEL, the default of run(); the trait test pairs option 2 with
        // WORK3.QEL.
        options.MatrixOption = 0;
        options.DistanceMatrixOptions.WriteTo = 1; // spreadsheet file
        options.DistanceMatrixOptions.IncludeTavrelHeader = 1;
        options.DistanceMatrixOptions.SpreadsheetFileType = 1; // CSV
        options.DistanceMatrixOptions.DistanceMatrixFormat = 0;
        options.DistanceMatrixOptions.DistanceCorrelation = 0;
        options.DistanceMatrixOptions.List = 0;
        options.DistanceMeasureOptions.Main = 3; // Euclidean
        options.WriteSpreadsheetFile = "dist.csv";
    }
    // Writes the options afresh on each call, so a test can change a field between two runs and
    // have it take effect.
    void run(const char* work = "WORK.QEL", const TestMatrix& t = fourPlots()) {
        // The program deletes the outputs of an earlier run before each run.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        testsupport::writeMatrixFile(work, t);
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(tavrel::app::WriteOptionsFile(options, "TAVREL7.OPT", '.').ok);
        runEntry([] { distwriter::runDistWriter(); });
    }
};

TEST_F(DistWriterRun, FullCsvWithHeaderRowsHoldsTheEuclideanDistances) {
    run();
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> lines = testsupport::textLines(read("dist.csv"));
    // Four header rows, then one row for each of the four plots.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "4,Plot,,,");
    EXPECT_EQ(lines[2], ",Q,Q,Q,Q");
    EXPECT_EQ(lines[3], ",P1,P2,P3,P4");
    const TestMatrix t = fourPlots();
    for (std::size_t i = 0; i < 4; ++i) {
        const std::vector<std::string> f = fields(lines[4 + i]);
        // The name, four distances and a sixth field that the test leaves unchecked.
        ASSERT_EQ(f.size(), 6u) << lines[4 + i];
        EXPECT_EQ(f[0], t.rowNames[i]);
        // Runs over all four columns, so the zero diagonal and both halves of the matrix are
        // compared.
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_TRUE(testsupport::nearRel(std::stod(f[1 + j]), euclid(t.rows[i], t.rows[j]), 1e-5, 1e-6))
                << i << "," << j;
    }
    EXPECT_NE(read("RESULT.TXT").find("Full matrix, with header rows, written to dist.csv"),
              std::string::npos);
}

TEST_F(DistWriterRun, ListFormsHoldTheirPairs) {
    struct Case {
        // Format 1 labels pairs by number: list 0 gives the whole lower triangle row by row, list
        // 1 only each row with the one before it. Format 2 with list 2 gives separate pairs, by
        // name.
        std::uint16_t format, list;
        std::vector<std::string> firstFields; // "row column" of each line
    } cases[] = {
        {1, 0, {"2 1", "3 1", "3 2", "4 1", "4 2", "4 3"}},
        {1, 1, {"2 1", "3 2", "4 3"}},
        {2, 2, {"P2 P1", "P4 P3"}},
    };
    // Without header rows, line p of the file is pair p.
    options.DistanceMatrixOptions.IncludeTavrelHeader = 0;
    for (const Case& c : cases) {
        options.DistanceMatrixOptions.DistanceMatrixFormat = c.format;
        options.DistanceMatrixOptions.List = c.list;
        // Each case writes dist.csv again, so the line counts of 6, 3 and 2 also show that no
        // lines of the case before are left behind.
        run();
        ASSERT_EQ(errorText(), "");
        const std::vector<std::string> lines = testsupport::textLines(read("dist.csv"));
        ASSERT_EQ(lines.size(), c.firstFields.size());
        for (std::size_t p = 0; p < lines.size(); ++p) {
            const std::vector<std::string> f = fields(lines[p]);
            ASSERT_EQ(f.size(), 3u);
            EXPECT_EQ(f[0] + " " + f[1], c.firstFields[p]);
        }
    }
}

TEST_F(DistWriterRun, QelOutputIsTheFullSymmetricMatrix) {
    options.WriteSpreadsheetFile = "dist.qel";
    options.DistanceMatrixOptions.SpreadsheetFileType = 0;
    // Main still holds the Euclidean code from SetUp. The diagonal of 1 checked below shows that
    // correlation takes its place, as a distance would give 0 there.
    options.DistanceMatrixOptions.DistanceCorrelation = 1; // correlation
    run();
    ASSERT_EQ(errorText(), "");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("dist.qel", 1, 1, 0, 1, 0, m), 0);
    ASSERT_EQ(m.nent, 4);
    ASSERT_EQ(m.natt, 4);
    // Columns carry the plot names too. Only the first two characters are compared, so any padding
    // after them does not matter.
    EXPECT_EQ(m.colNames[2].substr(0, 2), "P3");
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.at(i, i), 1.0f);
        for (std::int32_t j = 0; j < 4; ++j)
            EXPECT_EQ(m.at(i, j), m.at(j, i));
    }
    // P1 (1, 0, 3) against P2 (0, 2, 2): deviations (-1, -4, 5)/3 and
    // (-4, 2, 2)/3, r = 6 / sqrt(42 * 24).
    EXPECT_NEAR(m.at(1, 0), 6.0 / std::sqrt(42.0 * 24.0), 1e-6);
}

TEST_F(DistWriterRun, ResultFileOnlyListsTheMatrixInTheReport) {
    options.DistanceMatrixOptions.WriteTo = 0;
    // Main counts the measures from 0 while distanceTriangle counts them from 1: 0 here is code 1
    // there, 3 is code 4 and 9 is code 10.
    options.DistanceMeasureOptions.Main = 0; // Sorensen
    options.WriteSpreadsheetFile.clear();
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_FALSE(exists("dist.csv"));
    const std::string result = read("RESULT.TXT");
    EXPECT_NE(result.find("Distance measure: Sorensen (Bray-Curtis)"), std::string::npos) << result;
    // P1 and P2: (1 + 2 + 1) / (4 + 4) = 0.5.
    EXPECT_NE(result.find("P2              0.500000    0.000000"), std::string::npos) << result;
}

TEST_F(DistWriterRun, FuzzySetOrdinationDirectRunWritesDisCsvAndNoReport) {
    options.WriteSpreadsheetFile = "DIS.csv";
    options.Suppress = 1;
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(exists("DIS.csv"));
    EXPECT_FALSE(exists("RESULT.TXT"));
    // Suppressing the report leaves the matrix file as in the first test: four header rows and
    // four plots.
    EXPECT_EQ(testsupport::textLines(read("DIS.csv")).size(), 8u);
}

TEST_F(DistWriterRun, CategoricalColumnsNeedAGowerMeasure) {
    TestMatrix t = fourPlots();
    // One letter per column: the third becomes categorical, its values 3, 2, 0, 1 now serving as
    // category codes.
    t.types = "QQC";
    run("WORK.QEL", t);
    EXPECT_NE(errorText().find("Selected distance measure is not compatible with categorical variables."),
              std::string::npos);
    options.DistanceMeasureOptions.Main = 9; // Gower
    // The same matrix passes once the measure is Gower. The empty error text belongs to this run
    // alone, because run() removes the earlier TAVREL.ERR.
    run("WORK.QEL", t);
    EXPECT_EQ(errorText(), "");
}

TEST_F(DistWriterRun, TraitsGowerUsesTheWeightsFileAndRefusesABadOne) {
    TestMatrix t;
    t.rowNames = {"sp1", "sp2", "sp3"};
    t.colNames = {"Height", "Mass"};
    t.rows = {{1, 10}, {3, 10}, {2, 30}};
    t.rowEntity = "Species";
    t.colEntity = "Trait";
    options.MatrixOption = 2;
    // With the trait matrix the measure is taken from Traits; Main keeps its Euclidean setting.
    options.DistanceMeasureOptions.Traits = 9; // Gower
    options.Weight = 1;
    options.Trait = "w.csv";
    options.DistanceMatrixOptions.DistanceMatrixFormat = 1;
    options.DistanceMatrixOptions.IncludeTavrelHeader = 0;
    // Has to exist before run(). The ranges in the matrix are 2 for Height and 20 for Mass, and
    // the weights add up to 4.
    write("w.csv", "Height,3\nMass,1\n");
    run("WORK3.QEL", t);
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> lines = testsupport::textLines(read("dist.csv"));
    ASSERT_EQ(lines.size(), 3u);
    // sp2 / sp1: (3 * 2/2 + 1 * 0) / 4; sp3 / sp1: (3 * 1/2 + 1 * 1) / 4.
    EXPECT_NEAR(std::stod(fields(lines[0])[2]), 0.75, 1e-6);
    EXPECT_NEAR(std::stod(fields(lines[1])[2]), 0.625, 1e-6);
    EXPECT_NE(read("RESULT.TXT").find("Gower, weighted traits"), std::string::npos);

    // Marker text: if it survives the second run, the refused weights file stopped the program
    // before it touched the output.
    write("dist.csv", "earlier");
    write("w.csv", "Height,3\nMass\n");
    run("WORK3.QEL", t);
    EXPECT_EQ(errorText(),
              "Error reading trait weights file.\r\nLine 2: expecting a trait name and a weight.\r\n");
    EXPECT_EQ(read("dist.csv"), "earlier");
}

TEST_F(DistWriterRun, AFailedWriteLeavesTheOldFileWholeAndNamesIt) {
    write("dist.csv", "earlier");
    // A directory cannot be opened as a file, so occupying this name makes the write fail while
    // dist.csv itself stays writable.
    std::filesystem::create_directory(workFile("dist.csv.part~"));
    run();
    EXPECT_NE(errorText().find("Error writing distance matrix spreadsheet."), std::string::npos)
        << errorText();
    EXPECT_EQ(read("dist.csv"), "earlier");
    // The report is still written after the failure, and it names the file.
    EXPECT_NE(read("RESULT.TXT").find("Could not write dist.csv"), std::string::npos);
}

} // namespace
