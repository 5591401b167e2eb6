/*
 * Checks how delimited text lines become matrix cells. The import tests build a SimpleImportPlan,
 * run WriteSimpleImport through a QelWriter into a memory sink, and end the writer; where cells
 * are compared, the sink's bytes are then decoded to a map keyed by {row, column}. In that map
 * rows 0 to 3 hold the counts, titles, column types and names, and data starts at row 4 with row
 * names in column 0. The remaining tests call the splitting, naming and grid helpers directly.
 */
#include "MatrixBytes.h"

#include "matrix/core/QelWriter.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/SimpleImport.h"
#include "tavrel/CsvFields.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace app = tavrel::app;
using workbooktest::MemorySink;

namespace {

// Takes lines[0] as the header and every later line as data. It uses EXPECT and not ASSERT because
// a function that returns a value cannot hold gtest's fatal assertions. The writer is ended before
// the sink is decoded.
workbooktest::Cells runCsvImport(const std::vector<std::string>& lines, char separator, char decimal,
                                 bool generate = false, const std::string& prefix = "") {
    app::SimpleImportPlan plan;
    plan.chosen = app::CsvFileVariables(lines, separator, generate);
    // Lets "1.234,5" read as 1234.5 when the decimal mark is a comma; the large-file test relies
    // on it.
    plan.thousandsPoints = true;
    plan.headerLine = 0;
    plan.firstDataLine = 1;
    // The cast comes before the subtraction, so an empty list would give -1 and not a huge
    // unsigned number.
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
    // The title above the row names may be present or empty. Either way cell {0, 1} holds
    // plan.rowsName, "Plots", and not the file's "Plot".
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
    // The number is padded with zeros until the whole name has 12 characters: "Plot" leaves room
    // for 8 digits, "S" for 11. A prefix that already fills 12 gets the bare number, so
    // "LongPrefix12" and 7 give 13 characters.
    EXPECT_EQ(app::GeneratedRowName("Plot", 1), "Plot00000001");
    EXPECT_EQ(app::GeneratedRowName("S", 1), "S00000000001");
    EXPECT_EQ(app::GeneratedRowName("S", 2), "S00000000002");
    EXPECT_EQ(app::GeneratedRowName("Q", 120), "Q00000000120");
    EXPECT_EQ(app::GeneratedRowName("Plot", 1000), "Plot00001000");
    EXPECT_EQ(app::GeneratedRowName("LongPrefix12", 7), "LongPrefix127");
    // With generated names the file's own "x" and "y" do not reach column 0.
    const auto cells = runCsvImport({",a", "x,1", "y,2"}, ',', '.', true, "Plot");
    EXPECT_EQ((cells.at({4, 0})), "Plot00000001");
    EXPECT_EQ((cells.at({5, 0})), "Plot00000002");
    EXPECT_EQ(app::DecimalDigits(150), 3);
    EXPECT_EQ(app::DecimalDigits(9), 1);
}

TEST(SimpleImport, PiecesHonourQuotesAndTrim) {
    // With trimming on, blanks around a field go, a separator inside quotes stays, a doubled quote
    // becomes one, and the closing comma yields a last empty field.
    EXPECT_EQ(tavrel::SplitCsvFields(" a , \"b,c\" ,\"say \"\"hi\"\"\",", ',', true),
              (std::vector<std::string>{"a", "b,c", "say \"hi\"", ""}));
    EXPECT_EQ(tavrel::SplitCsvFields("a\t\tb", '\t', false), (std::vector<std::string>{"a", "", "b"}));
    // A quote that is never closed counts as an ordinary character, so the comma after it still
    // separates.
    EXPECT_EQ(tavrel::SplitCsvFields("\"a,b", ',', false), (std::vector<std::string>{"\"a", "b"}));
}

TEST(SimpleImport, SheetHeaderVariablesKeepTheirColumns) {
    const std::vector<std::string> header = {"", "sp1", "", "sp3", "sp4", "sp5"};
    // The range 1 to 4 includes both ends, which leaves out "sp5". The empty heading at 2 is
    // skipped, yet piece keeps the original column: the third variable found still points to
    // column 4.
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
    // "oak" and "OAK" share one category, so three data lines give two.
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
    // Each line is as wide as the widest row of the grid: the cell in column 2 makes three fields,
    // hence two tabs even for the empty row 1. A tab inside a cell becomes a blank, since it would
    // otherwise split the field.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\tsp1\t");
    EXPECT_EQ(lines[1], "\t\t");
    EXPECT_EQ(lines[2], "P1\t\ta b");
    // A line of nothing but separators counts as blank.
    app::RemoveBlankLines(lines);
    EXPECT_EQ(lines.size(), 2u);
}

// A file large enough to be read in several blocks on several threads
// gives every cell where a cell-by-cell reading puts it: numbers (with
// decimal commas and thousands points), texts (as text cells keep them),
// empty cells and lone decimal marks left out, row names from the file.
TEST(SimpleImport, LargeFileReadOnSeveralThreadsKeepsEveryCellInPlace) {
    constexpr int Rows = 14000, Columns = 20;
    const auto cell = [](int r, int c) -> std::string {
        // Chooses the kind of cell from its position; the expected values below repeat this
        // expression, so both must change together. Row 1, column 1 gives 10 % 9 = 1, a lone
        // comma. Within a row only three kinds occur; the r * 7 term brings in the others from row
        // to row.
        switch ((r * 7 + c * 3) % 9) {
        case 0:
            return "";
        case 1:
            return ",";
        case 2:
            return "a rather long text in row " + std::to_string(r);
        case 3:
            return std::to_string(r) + "," + std::to_string(c);
        case 4:
            return "1.234,5";
        case 5:
            return " -" + std::to_string(c) + " ";
        default:
            return std::to_string(r * Columns + c);
        }
    };
    std::vector<std::string> lines(1, "Plot");
    for (int c = 1; c <= Columns; ++c)
        lines[0] += ";V" + std::to_string(c);
    for (int r = 1; r <= Rows; ++r) {
        std::string line = "P" + std::to_string(r);
        for (int c = 1; c <= Columns; ++c)
            line += ";" + cell(r, c);
        lines.push_back(line);
    }
    const workbooktest::Cells cells = runCsvImport(lines, ';', ',');
    workbooktest::Cells expected;
    for (int r = 1; r <= Rows; ++r) {
        // Data row 1 lands in matrix row 4, below the four heading rows.
        expected[{r + 3, 0}] = "P" + std::to_string(r);
        for (int c = 1; c <= Columns; ++c) {
            const std::string text = cell(r, c);
            switch ((r * 7 + c * 3) % 9) {
            case 0:
            case 1:
                break;
            case 2:
                expected[{r + 3, c}] = text.substr(0, 12); // a text cell keeps 12 characters
                break;
            case 3:
                // The expected number is parsed with a point in place of the comma: row 3, column
                // 3 holds "3,3" in the file and must come back as 3.3.
                expected[{r + 3, c}] = workbooktest::numberText(
                    std::strtod((std::to_string(r) + "." + std::to_string(c)).c_str(), nullptr));
                break;
            case 4:
                expected[{r + 3, c}] = workbooktest::numberText(1234.5);
                break;
            case 5:
                expected[{r + 3, c}] = workbooktest::numberText(-c);
                break;
            default:
                expected[{r + 3, c}] = workbooktest::numberText(r * Columns + c);
                break;
            }
        }
    }
    std::size_t compared = 0;
    for (const auto& [at, text] : expected) {
        const auto found = cells.find(at);
        // Stops at the first missing cell, which guards the dereference below and avoids up to
        // 280,000 further failures.
        ASSERT_NE(found, cells.end()) << at.first << "," << at.second;
        EXPECT_EQ(found->second, text) << at.first << "," << at.second;
        ++compared;
    }
    // Nothing beyond: the header's 4 rows of the block and the data cells.
    std::size_t data = 0;
    for (const auto& [at, text] : cells)
        if (at.first > 3)
            ++data;
    // All expected cells were found above, so equal counts prove that no empty cell or lone comma
    // was stored.
    EXPECT_EQ(data, compared);
}
