// The structure of a simple CSV file before its matrix is offered, the
// separators found beside thousands separators, the layout found on each
// sheet, and the copy the conversion module reads.
#include "workbook/core/CsvImportText.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/ModuleCsvText.h"
#include "workbook/core/SimpleImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app = tavrel::app;

namespace {

std::vector<std::string> pieces(const std::vector<app::SimpleVariable>& vars) {
    std::vector<std::string> out;
    for (const app::SimpleVariable& v : vars)
        out.push_back(v.name + "@" + std::to_string(v.piece));
    return out;
}

} // namespace

TEST(CsvStructure, HeaderNamesTheFieldsItStandsAbove) {
    struct Case {
        std::vector<std::string> lines;
        bool generated;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{",A,B,C", "P1,1,,3"}, false, {"A@1", "B@2", "C@3"}},
        {{"Plot,A,B,C", "P1,1,,3"}, false, {"A@1", "B@2", "C@3"}},
        // R's write.table: one field fewer than the rows.
        {{"A,B,C", "P1,1,2,3"}, false, {"A@1", "B@2", "C@3"}},
        // ... also when the first row lacks its last value.
        {{"A,B,C", "P1,1,2,", "P2,1,2,3"}, false, {"A@1", "B@2", "C@3"}},
        // A separator after the last value is no extra field.
        {{"Plot,A,B,C", "P1,1,2,3,"}, false, {"A@1", "B@2", "C@3"}},
        {{",A,,C", "P1,1,2,3"}, false, {"A@1", "C@3"}},
        // One row longer than the others is a long row, not R's header.
        {{"Plot,A,B", "P1,1,2", "P2,3,4,5", "P3,6,7"}, false, {"A@1", "B@2"}},
        // ... also when it ties with a short row: every row must be one longer.
        {{"Plot,Sp1,Sp2,Sp3", "P1,1,2.5", "P2,3,0.125,7,99", "P3,0,4,1.75"},
         false,
         {"Sp1@1", "Sp2@2", "Sp3@3"}},
        {{"A,B,C", "1,2,3"}, true, {"A@0", "B@1", "C@2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pieces(app::CsvFileVariables(c.lines, ',', c.generated)), c.expected) << c.lines[0];
}

TEST(CsvStructure, GapsThatWouldMisalignTheMatrixAreNamedByLineAndCell) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::int64_t> numbers;
        bool generated;
        std::string problem;
    };
    const Case cases[] = {
        {{",A,B", "P1,1,", "P2,,3"}, {1, 2, 3}, false, ""},
        {{",A,,C", "P1,1,,3", "P2,1,2,3"},
         {1, 2, 4},
         false,
         "Line 1, cell 3: the column has no name, but line 4 holds a value in it."},
        // An unnamed column with nothing in it (a trailing separator) is left out.
        {{",A,B,", "P1,1,2,"}, {1, 2}, false, ""},
        {{",A", "P1,1", " ,2"}, {1, 2, 5}, false, "Line 5, cell 1: the row has no name."},
        {{"A,B", ",1,2"}, {1, 2}, true, ""},
        {{"A,,B", "1,2,3"},
         {1, 2},
         true,
         "Line 1, cell 2: the column has no name, but line 2 holds a value in it."},
        // R's header: its first cell names the second field of the rows.
        {{"A,,C", "P1,1,2,3"},
         {1, 2},
         false,
         "Line 1, cell 2: the column has no name, but line 2 holds a value in it."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::CsvStructureProblem(c.lines, c.numbers, ',', c.generated), c.problem) << c.lines[0];
}

TEST(CsvStructure, SheetBlockGapsAreNamedByTheSheetsOwnLineAndCell) {
    // Kept lines of a sheet whose row 2 was blank: sheet rows 1, 3, 4, 5.
    const std::vector<std::int64_t> sheetRows{1, 3, 4, 5};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::int32_t firstColumn, lastColumn;
        bool generated;
        std::string problem;
    };
    const Case cases[] = {
        {"no gap", {"Plot\tA\tB", "P1\t1\t2", "P2\t3\t", "P3\t\t4"}, 1, 2, false, ""},
        {"a name merged over two columns",
         {"Plot\tTrees\t\tSp3", "P1\t1\t\t0", "P2\t3\t0.1\t7", "\t0\t4\t1"},
         1,
         3,
         false,
         "Line 1, cell 3: the column has no name, but line 4 holds a value in it."},
        {"a row name merged over two rows",
         {"Plot\tA\tB", "P1\t1\t2", "P2\t3\t4", "\t5\t6"},
         1,
         2,
         false,
         "Line 5, cell 1: the row has no name."},
        {"generated names need none", {"\tA\tB", "\t1\t2", "\t3\t4", "\t5\t6"}, 1, 2, true, ""},
        {"a column right of the block's end is not read",
         {"Plot\tA\t", "P1\t1\tnote", "P2\t3\t", "P3\t5\t"},
         1,
         1,
         false,
         ""},
        {"values beyond the header line's end",
         {"Plot\tA", "P1\t1\t9", "P2\t3", "P3\t5"},
         1,
         2,
         false,
         "Line 1, cell 3: the column has no name, but line 3 holds a value in it."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            app::SheetBlockProblem(c.lines, sheetRows, 0, 1, 3, c.firstColumn, c.lastColumn, c.generated, 0),
            c.problem)
            << c.what;
}

TEST(CsvStructure, SheetRowsTypedAreReadOnTheLinesKept) {
    // A title in row 1, rows 2 and 3 blank, the block in rows 4 to 7 with
    // row 6 blank (0-based sheet rows 0, 3, 4, 6).
    const std::vector<std::int64_t> sheetRows{1, 4, 5, 7};
    EXPECT_EQ(app::LineAtOrBelowSheetRow(sheetRows, 3), 1);
    EXPECT_EQ(app::LineAtOrBelowSheetRow(sheetRows, 1), 1); // a blank row: the block starts below
    EXPECT_EQ(app::LineAtOrBelowSheetRow(sheetRows, 7), 4); // none
    EXPECT_EQ(app::LineAtOrAboveSheetRow(sheetRows, 6), 3);
    EXPECT_EQ(app::LineAtOrAboveSheetRow(sheetRows, 5), 2); // a blank row: the block ends above
    EXPECT_EQ(app::LineAtOrAboveSheetRow(sheetRows, 20), 3);
    EXPECT_EQ(app::SheetRowOfLine(sheetRows, 2), 4);
}

TEST(CsvStructure, QuotedLineBreaksJoinTheirLinesOrAreRefusedWhenNeverClosed) {
    std::vector<std::string> lines = {"Plot,\"Carex", "nigra\",\"B \"\"x\"\"\"", "P1,1,2", "P2,\"3", "\",4"};
    std::vector<std::int64_t> numbers = {1, 2, 3, 5, 6};
    std::string problem;
    ASSERT_TRUE(app::JoinQuotedLineBreaks(lines, numbers, ',', problem));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Plot,\"Carex nigra\",\"B \"\"x\"\"\"", "P1,1,2", "P2,\"3 \",4"}));
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 3, 5}));

    lines = {"Plot,A", "P1,1", "P2, \"2,3", "P3,4"};
    numbers = {1, 2, 3, 4};
    EXPECT_FALSE(app::JoinQuotedLineBreaks(lines, numbers, ',', problem));
    EXPECT_EQ(problem, "Line 3, cell 2: the quoted field is not closed before the end of the file.");
    // A quote inside a field that did not begin with one opens nothing.
    lines = {"Plot,A", "P1 \"x,1"};
    numbers = {1, 2};
    EXPECT_TRUE(app::JoinQuotedLineBreaks(lines, numbers, ',', problem));
    EXPECT_EQ(lines.size(), 2u);
}

TEST(CsvStructure, SeparatorOnlyRowsTakeTheirLineNumbersAlong) {
    std::vector<std::string> lines = {"Plot;A", ";;", "P1;1", " ; ", "P2;2"};
    std::vector<std::int64_t> numbers = {1, 2, 3, 5, 6};
    EXPECT_EQ(app::RemoveSeparatorOnlyLines(lines, ';', &numbers), 2);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 3, 6}));
    EXPECT_EQ(lines, (std::vector<std::string>{"Plot;A", "P1;1", "P2;2"}));
    EXPECT_EQ(app::NonBlankLineNumbers({"a", " ", "", "b"}), (std::vector<std::int64_t>{1, 4}));
}

TEST(CsvStructure, ThousandsSeparatorsDoNotMakeThePointTheDecimalMark) {
    const app::CsvSeparators english{',', '.'};
    EXPECT_EQ(app::DetectCsvSeparators({"Plot;A;B", "P1;1,5;12.000", "P3;0,5;1.500"}, english).decimal, ',');
    EXPECT_EQ(app::DetectCsvSeparators({"Plot;A;B", "P1;1,5;2.5"}, english).decimal, '.');
    EXPECT_EQ(app::DetectCsvSeparators({"Plot;A", "P1;0.125"}, app::CsvSeparators{';', ','}).decimal, '.');
}

TEST(CsvStructure, NamesThatAreAllNumbersAreQuestioned) {
    EXPECT_TRUE(app::AllNamesAreNumbers({{"1", 1, "Q"}, {"2,5", 2, "Q"}, {"-3", 3, "Q"}}));
    EXPECT_FALSE(app::AllNamesAreNumbers({{"1", 1, "Q"}, {"Poa", 2, "Q"}}));
    EXPECT_FALSE(app::AllNamesAreNumbers({}));
    EXPECT_EQ(app::NumberNamesQuestion({{"1", 1, "Q"}, {"2", 2, "Q"}}, "row 3").substr(0, 43),
              "Every column name in row 3 is a number (1, ");
}

TEST(CsvStructure, EachSheetsLayoutIsFoundFromTheSheet) {
    struct Case {
        std::vector<std::string> lines;
        std::int32_t namesRow, nameColumn;
    };
    const Case cases[] = {
        {{"Plot\tA\tB", "P1\t1\t2"}, 0, 0},
        {{"Survey 2024", "\tA\tB", "P1\t1\t2"}, 1, 0},
        {{"\t\tA\tB", "\tP1\t1\t2"}, 0, 1},
        {{"only"}, 0, 0},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        const app::SimpleSheetLayout layout = app::FindSimpleSheetLayout(c.lines);
        EXPECT_EQ(layout.namesRow, c.namesRow) << (c.lines.empty() ? "" : c.lines[0]);
        EXPECT_EQ(layout.nameColumn, c.nameColumn) << (c.lines.empty() ? "" : c.lines[0]);
    }
}

TEST(ModuleCsvText, TheModulesCopyHasCommasPointsAndTheFilesLines) {
    struct Case {
        std::string bytes;
        bool header;
        app::CsvSeparators fallback;
        std::string expected;
    };
    const Case cases[] = {
        {"2;Plots\r\n2;Species\r\n;Q;Q\r\n;sp1;\"a;b\"\r\nP1;1,5;12.000\r\n\r\nP2;0,1;\r\n",
         true,
         {',', '.'},
         "2,Plots\r\n2,Species\r\n,Q,Q\r\n,sp1,a;b\r\nP1,1.5,12000\r\n\r\nP2,0.1,\r\n"},
        // Commas and points pass as they are, whatever the desktop says.
        {"1,P\n1,S\n,Q\n,\"x, y\"\nr1,2.5\n",
         true,
         {';', ','},
         "1,P\r\n1,S\r\n,Q\r\n,\"x, y\"\r\nr1,2.5\r\n"},
        // UTF-8 becomes Windows-1252; a quoted line break stays in its quotes.
        {"\xEF\xBB\xBF,\"S\xC3\xB8r\nensen\"\nP1,3\n", false, {',', '.'}, ",\"S\xF8r\nensen\"\r\nP1,3\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::ModuleCsvText(c.bytes, c.header, c.fallback), c.expected) << c.bytes;
}
