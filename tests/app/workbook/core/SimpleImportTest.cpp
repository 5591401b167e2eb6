#include "MatrixBytes.h"

#include "matrix/core/QelWriter.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/SimpleImport.h"
#include "tavrel/CsvFields.h"

#include <gtest/gtest.h>

namespace app = tavrel::app;
using workbooktest::MemorySink;

namespace {

workbooktest::Cells runCsvImport(const std::vector<std::string>& lines, char separator, char decimal,
                                 bool generate = false, const std::string& prefix = "") {
    app::SimpleImportPlan plan;
    plan.chosen = app::CsvFileVariables(lines, separator, generate);
    plan.thousandsPoints = true;
    plan.headerLine = 0;
    plan.firstDataLine = 1;
    plan.lastDataLine = static_cast<std::int64_t>(lines.size()) - 1;
    plan.generateNames = generate;
    plan.prefix = prefix;
    plan.rowsName = "Plots";
    plan.colsName = "Species";
    MemorySink sink;
    app::QelWriter writer;
    EXPECT_TRUE(writer.begin(sink));
    EXPECT_EQ(app::WriteSimpleImport(plan, lines, separator, true, decimal, writer, nullptr),
              app::TransferOutcome::Done);
    writer.end();
    return workbooktest::decodeMatrix(sink.bytes);
}

} // namespace

TEST(SimpleImport, HeaderWithOrWithoutRowTitleGivesTheSameVariables) {
    for (const char* header : {"Plot,sp1,sp2", ",sp1,sp2"}) {
        const auto cells = runCsvImport({header, "P1,1,2"}, ',', '.');
        const workbooktest::Cells expected = {
            {{0, 0}, "1"},  {{0, 1}, "Plots"}, {{1, 0}, "2"},   {{1, 1}, "Species"},
            {{2, 1}, "Q"},  {{2, 2}, "Q"},     {{3, 1}, "sp1"}, {{3, 2}, "sp2"},
            {{4, 0}, "P1"}, {{4, 1}, "1"},     {{4, 2}, "2"},
        };
        EXPECT_EQ(cells, expected) << header;
    }
}

TEST(SimpleImport, SemicolonListAndCommaDecimals) {
    const auto cells = runCsvImport({"Plot;sp1", "P1;2,5"}, ';', ',');
    EXPECT_EQ((cells.at({4, 1})), "2.5");
    EXPECT_EQ((cells.at({3, 1})), "sp1");
}

TEST(SimpleImport, GeneratedRowNames) {
    EXPECT_EQ(app::GeneratedRowName("Plot", 1), "Plot00000001");
    EXPECT_EQ(app::GeneratedRowName("S", 1), "S00000000001");
    EXPECT_EQ(app::GeneratedRowName("S", 2), "S00000000002");
    EXPECT_EQ(app::GeneratedRowName("Q", 120), "Q00000000120");
    EXPECT_EQ(app::GeneratedRowName("Plot", 1000), "Plot00001000");
    EXPECT_EQ(app::GeneratedRowName("LongPrefix12", 7), "LongPrefix127");
    const auto cells = runCsvImport({",a", "x,1", "y,2"}, ',', '.', true, "Plot");
    EXPECT_EQ((cells.at({4, 0})), "Plot00000001");
    EXPECT_EQ((cells.at({5, 0})), "Plot00000002");
    EXPECT_EQ(app::DecimalDigits(150), 3);
    EXPECT_EQ(app::DecimalDigits(9), 1);
}

TEST(SimpleImport, PiecesHonourQuotesAndTrim) {
    EXPECT_EQ(tavrel::SplitCsvFields(" a , \"b,c\" ,\"say \"\"hi\"\"\",", ',', true),
              (std::vector<std::string>{"a", "b,c", "say \"hi\"", ""}));
    EXPECT_EQ(tavrel::SplitCsvFields("a\t\tb", '\t', false), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(tavrel::SplitCsvFields("\"a,b", ',', false), (std::vector<std::string>{"\"a", "b"}));
}

TEST(SimpleImport, SheetHeaderVariablesKeepTheirColumns) {
    const std::vector<std::string> header = {"", "sp1", "", "sp3", "sp4", "sp5"};
    const auto vars = app::SheetHeaderVariables(header, 1, 4);
    ASSERT_EQ(vars.size(), 3u);
    EXPECT_EQ(vars[0].name, "sp1");
    EXPECT_EQ(vars[0].piece, 1);
    EXPECT_EQ(vars[2].name, "sp4");
    EXPECT_EQ(vars[2].piece, 4);
}

TEST(SimpleImport, CategoricalVariableGroupsNamesWithoutRegardToCase) {
    const std::vector<std::string> lines = {"Plot,Tree", "P1,oak", "P2,Pine", "P3,OAK"};
    app::SimpleImportPlan plan;
    plan.chosen = {{"Tree", 1, "C"}};
    plan.firstDataLine = 1;
    plan.lastDataLine = 3;
    plan.rowsName = "R";
    plan.colsName = "C";
    MemorySink sink;
    app::QelWriter writer;
    ASSERT_TRUE(writer.begin(sink));
    ASSERT_EQ(app::WriteSimpleImport(plan, lines, ',', true, '.', writer, nullptr),
              app::TransferOutcome::Done);
    ASSERT_NE(writer.categoryList(1), nullptr);
    EXPECT_EQ(writer.categoryList(1)->size(), 2u);
    writer.end();
}

TEST(SimpleImport, SheetLinesAndBlankLines) {
    app::SheetGrid grid;
    grid.addCell(0, 1, "sp1");
    grid.addCell(2, 0, "P1");
    grid.addCell(2, 2, "a\tb");
    grid.finish();
    std::vector<std::string> lines = app::SheetLines(grid);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\tsp1\t");
    EXPECT_EQ(lines[1], "\t\t");
    EXPECT_EQ(lines[2], "P1\t\ta b");
    app::RemoveBlankLines(lines);
    EXPECT_EQ(lines.size(), 2u);
}
