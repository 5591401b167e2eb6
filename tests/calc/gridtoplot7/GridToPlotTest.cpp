// Matrix To Graph: a matrix written as a graph file and read back through the
// graph-file reader.
#include "gridtoplot7/GridToPlot.h"

#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "calc/GraphFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::TestMatrix;

// Most tests here go through files: run() puts a matrix and an options file in the work folder and
// starts the entry point, and the test then judges the outcome from the error text, scores.gph and
// RESULT.TXT. The empty-matrix test calls writeMatrixGraph directly.
class GridToPlot : public testsupport::CalcRunFixture {
  protected:
    // The file name and matrixHeld go in pairs: WORK.QEL with 0 or WORK2.QEL with 1. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test carries on with its own checks.
    void run(const TestMatrix& t, const char* work = "WORK.QEL", std::uint16_t matrixHeld = 0) {
        testsupport::writeMatrixFile(work, t);
        tavrel::app::OptionValues options = tavrel::app::OptionValues::factory();
        options.MatrixOption = matrixHeld;
        options.Matrix = (workFile("scores.gph")).string();
        options.Description = "Site coordinates";
        ASSERT_TRUE(tavrel::app::WriteOptionsFile(options, "TAVREL7.OPT", '.').ok);
        runEntry([] { gridtoplot::runGridToPlot(); });
    }
};

// Values grow by 1 along a row and by 10 down a column, so up to ten columns no two cells are
// equal; row 2, column 1 holds 20 + 1 - 4.25 = 16.75.
TestMatrix wide(int columns) {
    TestMatrix t;
    t.rowNames = {"S1", "S2", "S3"};
    for (int j = 0; j < columns; ++j)
        t.colNames.push_back("X" + std::to_string(j + 1));
    for (int i = 0; i < 3; ++i) {
        std::vector<float> row;
        for (int j = 0; j < columns; ++j)
            row.push_back(static_cast<float>(i * 10 + j) - 4.25f);
        t.rows.push_back(row);
    }
    return t;
}

TEST_F(GridToPlot, TheGraphFileReadsBackAsTheMatrix) {
    TestMatrix t;
    t.rowNames = {"North", "South", "East", "West"};
    t.colNames = {"X", "Y"};
    t.rows = {{1.5f, -2.25f}, {0.0f, 3.125f}, {-10.5f, 0.5f}, {123.45678f, -0.00001f}};
    run(t, "WORK2.QEL", 1);
    ASSERT_EQ(errorText(), "");
    // Room for 8 items on 2 axes, stored axis by axis: item i on axis j is at i + j * 8, so item 3
    // on axis 1 is at 11. n goes in as the capacity, 8, and comes back as the number of items
    // read.
    float scores[8 * 2] = {};
    std::vector<std::string> names(8);
    std::string title;
    std::int32_t n = 8, status = 0;
    ASSERT_EQ(calc::READGRAPHPATH(workFile("scores.gph").string(), title, 2, n, scores, names, status), 0);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(title.substr(0, 16), "Site coordinates");
    for (int i = 0; i < 4; ++i) {
        // Only the leading characters are compared, so padding after a name does no harm.
        EXPECT_EQ(
            names[static_cast<std::size_t>(i)].substr(0, t.rowNames[static_cast<std::size_t>(i)].size()),
            t.rowNames[static_cast<std::size_t>(i)]);
        for (int j = 0; j < 2; ++j) {
            // Graph files hold the seven significant digits of a single.
            const float typed = t.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // The absolute part serves values near zero, the relative part large ones: 123.45678
            // is allowed about 6.7e-5.
            EXPECT_NEAR(scores[i + j * 8], typed, 5e-6 + 5e-7 * std::fabs(typed)) << i << "," << j;
        }
    }
    EXPECT_NE(read("RESULT.TXT").find("Matrix To Graph"), std::string::npos);
}

TEST_F(GridToPlot, MoreColumnsThanAGraphHoldsKeepsTheFirstSixAndSaysSo) {
    run(wide(8));
    ASSERT_EQ(errorText(), "");
    const std::string graph = read("scores.gph");
    // Steps over two line ends, so first is the start of the third line, which holds the first
    // item: a 12-character name and six 12-character scores.
    const std::size_t first = graph.find("\r\n", graph.find("\r\n") + 2) + 2;
    const std::string item = graph.substr(first, graph.find("\r\n", first) - first);
    EXPECT_EQ(item.size(), 12u + 6u * 12u) << item;
    const std::string result = read("RESULT.TXT");
    EXPECT_NE(result.find("The main matrix has 8 columns; a graph file holds 6 axes,"), std::string::npos)
        << result;
    EXPECT_NE(result.find("so only the first 6 columns were written."), std::string::npos);
}

TEST_F(GridToPlot, CategoricalColumnsAreRefused) {
    TestMatrix t = wide(2);
    t.types = "QC";
    // Put there beforehand to show that a refused run leaves an existing graph file as it was.
    write("scores.gph", "older graph");
    run(t);
    EXPECT_EQ(errorText(), "Cannot export categorical variables to graph file.\r\n");
    EXPECT_EQ(read("scores.gph"), "older graph");
}

TEST_F(GridToPlot, NothingToConvertIsRefused) {
    calc::ExactMatrix empty;
    EXPECT_EQ(gridtoplot::writeMatrixGraph(empty, workFile("x.gph").string(), "t"), 323);
    EXPECT_EQ(errorText(), "Found nothing to convert to graph file.\r\n");
}

TEST_F(GridToPlot, AFailedWriteLeavesTheOldGraphFileWhole) {
    write("scores.gph", "older graph");
    // A directory under the temporary file's name keeps that file from being created, which forces
    // the write error.
    std::filesystem::create_directory(workFile("scores.gph.part~"));
    run(wide(2));
    EXPECT_NE(errorText().find("Error writing temporary file."), std::string::npos) << errorText();
    EXPECT_EQ(read("scores.gph"), "older graph");
}

} // namespace
