// The contour values file: the grid laid out as on the graph, missing
// nodes empty, as CSV and as an .xlsx workbook read back through the
// program's own reader.
#include "graphs/ordination/core/ContourValuesWriter.h"
#include "workbook/core/SheetGrid.h"
#include "workbook/core/WorkbookReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace graphs;

namespace {

// Node (a, b) holds a + 1000 b; the lower-left node is missing.
ContourGrid grid() {
    ContourGrid g;
    g.nodes.resize(100 * 100);
    for (int a = 0; a < 100; ++a)
        for (int b = 0; b < 100; ++b)
            g.nodes[static_cast<std::size_t>(a * 100 + b)] = static_cast<float>(a + 1000 * b);
    g.nodes[0] = kContourMissing;
    g.validCount = 9999;
    return g;
}

} // namespace

TEST(ContourValuesWriter, CsvShowsTheTopNodeFirstAndLeavesMissingNodesEmpty) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "grid.csv";
    std::string error;
    ASSERT_TRUE(writeContourValues(grid(), path.string(), error)) << error;
    std::istringstream in(testsupport::readFileBytes(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(',')), "99000");
    EXPECT_EQ(lines[0].substr(lines[0].rfind(',') + 1), "99099\r");
    // Row 99 is vertical node 0; its first cell (node 0, 0) is empty.
    EXPECT_EQ(lines[99].substr(0, 3), ",1,");

    ContourGrid none;
    EXPECT_FALSE(writeContourValues(none, (dir.path() / "none.csv").string(), error));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.csv"));
}

TEST(ContourValuesWriter, WorkbookHoldsTheSameCells) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "grid.xlsx";
    std::string error;
    ASSERT_TRUE(writeContourValues(grid(), path.string(), error)) << error;
    tavrel::app::SheetGrid sheet;
    tavrel::app::WorkbookReader reader;
    ASSERT_TRUE(reader.open(path.string())) << reader.error();
    ASSERT_EQ(reader.sheetNames().size(), 1u);
    EXPECT_EQ(reader.sheetNames()[0], "grid");
    ASSERT_TRUE(reader.readSheet(0, sheet)) << reader.error();
    EXPECT_EQ(sheet.text(0, 0), "99000");
    EXPECT_EQ(sheet.text(0, 99), "99099");
    EXPECT_EQ(sheet.text(99, 0), "");
    EXPECT_EQ(sheet.text(99, 1), "1");
    EXPECT_EQ(sheet.text(40, 70), "59070");
}
