/*
 * Checks the exchange of matrix cells with .xlsx and .xls workbooks and CSV files. A test writes a
 * workbook into a temporary directory, builds one from raw parts or takes a stored fixture, then
 * reads a sheet into a SheetGrid. The grid's texts are compared directly, or importSheet turns the
 * grid into matrix bytes and decodes them. A writer must be opened, filled and committed before
 * its file is read, and a reader must open a file before readSheet. Sheet positions are zero-based
 * with the row first, whereas the matrix getter takes the column first.
 */
#include "MatrixBytes.h"

#include "matrix/core/QelWriter.h"
#include "workbook/core/CsvWorkbookConversion.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/WorkbookReader.h"
#include "workbook/core/WorkbookWriter.h"
#include "workbook/core/XlsReader.h"
#include "workbook/core/XlsxReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <tuple>

#include <zip.h>

#include <fstream>
#include <vector>
#include "BuildPaths.h"

namespace app = tavrel::app;
namespace fs = std::filesystem;
using workbooktest::Cells;
using workbooktest::MemorySink;

namespace {

// A 3 x 2 matrix in the full layout, one quantitative and one categorical
// column, as the matrix window gives its cells.
const std::vector<std::vector<std::string>> Matrix = {
    {"3", "Plots"},
    {"2", "Species"},
    {"", "Q", "C"},
    {"", "Acer", "Site"},
    {"P1", "1.5", "north"},
    {"P2", "0.25", "south"},
    {"101", "0.001", "north"},
};

// The getter holds a reference to m, so the table must outlive it. It answers false past the last
// row and past the end of a short row: row 0 of Matrix has two entries, so column 2 has no cell
// there. In that case text is left as it was.
app::MatrixCellGetter matrixCells(const std::vector<std::vector<std::string>>& m) {
    return [&m](std::int64_t column, std::int64_t row, std::string& text) {
        if (row >= static_cast<std::int64_t>(m.size()) || column >= static_cast<std::int64_t>(m[row].size()))
            return false;
        text = m[row][column];
        return true;
    };
}

// Expects a grid in the full layout, with counts, titles, types and names above the data. The
// decimal mark is a point whatever the export used, since numeric cells come out of the grid with
// one.
Cells importSheet(const app::SheetGrid& sheet) {
    MemorySink sink;
    app::QelWriter writer;
    EXPECT_TRUE(writer.begin(sink));
    EXPECT_EQ(app::WriteFullLayoutMatrix(sheet, writer, '.', nullptr), app::TransferOutcome::Done);
    writer.end();
    return workbooktest::decodeMatrix(sink.bytes);
}

std::string fixture(const char* name) {
    return std::string(TAVREL_TEST_DATA_DIR) + "/" + name;
}

// A zip container with the given parts.
std::string makeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& parts) {
    int error = 0;
    // Truncating matters because one test writes case after case to the same file name; parts of
    // the case before would otherwise remain in the container.
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, text] : parts) {
        // libzip reads a source's data only at zip_close, so each part needs a buffer that lives
        // past this loop. The last argument of zip_source_buffer hands the buffer to libzip, which
        // releases it with free, hence malloc. The extra byte keeps the request above zero for an
        // empty part.
        char* copy = static_cast<char*>(malloc(text.size() + 1));
        memcpy(copy, text.data(), text.size());
        zip_source_t* src = zip_source_buffer(z, copy, text.size(), 1);
        zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    return file.string();
}

// Targets are relative to xl/, so the sheet must be stored as xl/worksheets/sheet1.xml. The shared
// strings part may be named here and yet be absent, as in the test of cells without references,
// which still opens.
const char* WorkbookRels =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
// The r:id must match the worksheet's Id in WorkbookRels; that link leads from the sheet's name to
// its part.
const char* WorkbookXml =
    "<workbook><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

} // namespace

TEST(SpreadsheetLayer, FullExportWritesA1ToC7AndImportsBackIdentical) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "Plots.xlsx";
    {
        // The inner scope destroys the writer before the reader opens the file.
        app::WorkbookWriter writer;
        ASSERT_TRUE(writer.open(file.string(), "Plots"));
        // The arguments 3 and 2 are the numbers of rows and columns; false asks for the full
        // layout, with the four heading rows.
        ASSERT_EQ(app::WriteMatrixSheet(matrixCells(Matrix), 3, 2, false, '.', writer, nullptr),
                  app::TransferOutcome::Done);
        ASSERT_TRUE(writer.commit()) << writer.error();
    }
    app::XlsxReader reader;
    ASSERT_TRUE(reader.openFile(file.string())) << reader.error();
    ASSERT_EQ(reader.sheetNames(), std::vector<std::string>{"Plots"});
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.readSheet(0, sheet)) << reader.error();
    EXPECT_EQ(sheet.lastRow(), 6);    // row 7
    EXPECT_EQ(sheet.lastColumn(), 2); // column C
    // Count and data cells that are numbers are numbers in the sheet; a
    // row name that reads as a number stays a text.
    EXPECT_EQ(sheet.text(6, 0), "101");
    const Cells cells = importSheet(sheet);
    for (std::size_t r = 0; r < Matrix.size(); ++r)
        for (std::size_t c = 0; c < Matrix[r].size(); ++c) {
            if (Matrix[r][c].empty())
                continue;
            const auto it = cells.find({r, c});
            ASSERT_NE(it, cells.end()) << r << "," << c;
            EXPECT_EQ(it->second, Matrix[r][c]) << r << "," << c;
        }
    // Two filled cells in each of the four heading rows and three in each of the three data rows
    // make 8 + 9 = 17. As every filled cell was found above, the count shows that the blank ones
    // were not stored.
    EXPECT_EQ(cells.size(), 17u);
}

TEST(SpreadsheetLayer, SimpleExportWritesNamesAndDataOnly) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "Simple.xlsx";
    app::WorkbookWriter writer;
    ASSERT_TRUE(writer.open(file.string(), "Simple"));
    // With true, the counts, titles and types are left out: column names go to row 0 and data
    // starts at row 1. Matrix row 6, the last one, therefore lands in sheet row 3.
    ASSERT_EQ(app::WriteMatrixSheet(matrixCells(Matrix), 3, 2, true, '.', writer, nullptr),
              app::TransferOutcome::Done);
    ASSERT_TRUE(writer.commit());
    app::WorkbookReader reader;
    ASSERT_TRUE(reader.open(file.string()));
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.readSheet(0, sheet));
    EXPECT_EQ(sheet.lastRow(), 3); // A1:C4
    EXPECT_EQ(sheet.lastColumn(), 2);
    EXPECT_EQ(sheet.text(0, 1), "Acer");
    EXPECT_EQ(sheet.text(1, 0), "P1");
    EXPECT_EQ(sheet.text(3, 2), "north");
}

TEST(SpreadsheetLayer, CommaLocaleDataCellsBecomeNumbersWhileNamesStay) {
    // The same text "2,5" stands as a row name and as a data value, so the test shows that the
    // position of a cell, not its look, decides whether it is converted.
    const std::vector<std::vector<std::string>> m = {
        {"1", "R"}, {"1", "C"}, {"", "Q"}, {"", "sp"}, {"2,5", "2,5"}};
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "c.xlsx";
    app::WorkbookWriter writer;
    ASSERT_TRUE(writer.open(file.string(), "c"));
    ASSERT_EQ(app::WriteMatrixSheet(matrixCells(m), 1, 1, false, ',', writer, nullptr),
              app::TransferOutcome::Done);
    ASSERT_TRUE(writer.commit());
    app::XlsxReader reader;
    app::SheetGrid sheet;
    // The && keeps readSheet from running on a reader that failed to open.
    ASSERT_TRUE(reader.openFile(file.string()) && reader.readSheet(0, sheet));
    EXPECT_EQ(sheet.text(4, 0), "2,5");
    EXPECT_EQ(sheet.text(4, 1), "2.5");
}

TEST(SpreadsheetLayer, FailedExportLeavesTheOldFileAlone) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "keep.xlsx";
    std::ofstream(file) << "old contents";
    {
        app::WorkbookWriter writer;
        ASSERT_TRUE(writer.open(file.string(), "keep"));
        ASSERT_TRUE(writer.writeText(0, 0, "x"));
        // A sheet has 1,048,576 rows, so this zero-based index is the first one past the end. The
        // refused write also makes the later commit fail, even though "x" was accepted before it.
        EXPECT_FALSE(writer.writeText(1048576, 0, "beyond"));
        EXPECT_FALSE(writer.commit());
    }
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "old contents");
    // The old file must be the only entry once the writer is gone, so an abandoned export leaves
    // no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SpreadsheetLayer, WorkbookOfAnotherProgramImports) {
    app::XlsxReader reader;
    ASSERT_TRUE(reader.openFile(fixture("other_program.xlsx"))) << reader.error();
    // The chart sheet holds no cells and is not offered.
    ASSERT_EQ(reader.sheetNames(), (std::vector<std::string>{"Plots 2024", "Notes"}));
    app::SheetGrid notes;
    // The index counts the sheets in sheetNames(), from which the chart sheet is already missing.
    ASSERT_TRUE(reader.readSheet(1, notes));
    EXPECT_EQ(notes.text(1, 1), "\xC4hre"); // Windows-1252, phonetic run left out
    EXPECT_EQ(notes.text(1, 2), "TRUE");

    app::SheetGrid sheet;
    ASSERT_TRUE(reader.readSheet(0, sheet)) << reader.error();
    const Cells cells = importSheet(sheet);
    const Cells expected = {
        {{0, 0}, "3"},     {{0, 1}, "Plots"}, {{1, 0}, "2"},    {{1, 1}, "Species"}, {{2, 1}, "Q"},
        {{2, 2}, "C"},     {{3, 1}, "Acer"},  {{3, 2}, "Site"}, {{4, 0}, "P1"},      {{4, 1}, "1.5"},
        {{4, 2}, "north"}, {{5, 0}, "P2"},    {{5, 1}, "0.25"}, {{5, 2}, "south"},   {{6, 0}, "P3"},
        {{6, 1}, "0.001"}, {{6, 2}, "north"},
    };
    // Comparing whole maps also catches surplus cells, which looking up one cell after another
    // would miss.
    EXPECT_EQ(cells, expected);
}

// The cells a workbook shows as dates or times are known by their cell
// format (not the cell-style formats): built-in and own date formats and
// time formats count; decimals, colours and quoted letters do not.
TEST(SpreadsheetLayer, CellsShownAsDatesAreNotedWithTheNumbersTheyHold) {
    app::XlsxReader reader;
    ASSERT_TRUE(reader.openFile(fixture("dated.xlsx"))) << reader.error();
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.readSheet(0, sheet)) << reader.error();
    // The text of a date cell is the number it holds, not the date shown on screen.
    EXPECT_EQ(sheet.text(1, 1), "43968");
    // Fatal on a mismatch, because the loop below indexes dates() by the expected count.
    ASSERT_EQ(sheet.dateCount(), 3u);
    // The whole part of a serial counts days and the fraction is the time of day: 43969.5 is noon,
    // and 0.25 alone is six in the morning. Both fractions are exact in binary, so the comparison
    // below needs no tolerance.
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> expected = {
        {1, 1, 43968.0}, {2, 1, 43969.5}, {3, 1, 0.25}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sheet.dates()[i].row, std::get<0>(expected[i]));
        EXPECT_EQ(sheet.dates()[i].column, std::get<1>(expected[i]));
        EXPECT_EQ(sheet.dates()[i].serial, std::get<2>(expected[i]));
    }
    // The flag tells which of the two Excel day counts the serials use; the same number means
    // different days under each.
    EXPECT_FALSE(sheet.date1904());
    // A workbook of another program whose styles show no dates has none.
    app::XlsxReader other;
    ASSERT_TRUE(other.openFile(fixture("other_program.xlsx"))) << other.error();
    app::SheetGrid plain;
    ASSERT_TRUE(other.readSheet(0, plain));
    EXPECT_EQ(plain.dateCount(), 0u);
}

TEST(SpreadsheetLayer, HostileOrDamagedWorkbooksAreRefusedWithAReason) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> parts;
        // False where openFile itself must refuse the container; true where the fault shows only
        // once the sheet is read.
        bool opens;
    };
    const std::string sheetHead = "<worksheet><sheetData>";
    // The limits are missed by the smallest step. XFE is column 24 * 676 + 6 * 26 + 5 = 16385, one
    // past the last column XFD, and row 1048577 is one past the last row. The shared string table
    // holds a single entry while the cell asks for index 5. The truncated sheet breaks off after a
    // complete value, so the reader has already met some content when it fails.
    const std::vector<Case> cases = {
        {"doctype",
         {{"xl/_rels/workbook.xml.rels", WorkbookRels},
          {"xl/workbook.xml", std::string("<!DOCTYPE w [<!ENTITY a \"aaaa\">]>") + WorkbookXml}},
         false},
        {"no workbook", {{"readme.txt", "hello"}}, false},
        {"shared string out of range",
         {{"xl/_rels/workbook.xml.rels", WorkbookRels},
          {"xl/workbook.xml", WorkbookXml},
          {"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"},
          {"xl/worksheets/sheet1.xml",
           sheetHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData></worksheet>"}},
         true},
        {"cell beyond the sheet",
         {{"xl/_rels/workbook.xml.rels", WorkbookRels},
          {"xl/workbook.xml", WorkbookXml},
          {"xl/worksheets/sheet1.xml",
           sheetHead + "<row><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"}},
         true},
        {"row beyond the sheet",
         {{"xl/_rels/workbook.xml.rels", WorkbookRels},
          {"xl/workbook.xml", WorkbookXml},
          {"xl/worksheets/sheet1.xml",
           sheetHead + "<row r=\"1048577\"><c><v>1</v></c></row></sheetData></worksheet>"}},
         true},
        {"truncated xml",
         {{"xl/_rels/workbook.xml.rels", WorkbookRels},
          {"xl/workbook.xml", WorkbookXml},
          {"xl/worksheets/sheet1.xml", sheetHead + "<row><c><v>1</v>"}},
         true},
        {"missing sheet part",
         {{"xl/_rels/workbook.xml.rels", WorkbookRels}, {"xl/workbook.xml", WorkbookXml}},
         true},
    };
    for (const Case& c : cases) {
        const std::string file = makeZip(dir.path() / "bad.xlsx", c.parts);
        app::XlsxReader reader;
        const bool opened = reader.openFile(file);
        ASSERT_EQ(opened, c.opens) << c.name << ": " << reader.error();
        if (opened) {
            app::SheetGrid sheet;
            EXPECT_FALSE(reader.readSheet(0, sheet)) << c.name;
            // A failed read must hand back an empty grid, not the cells gathered before the fault.
            EXPECT_TRUE(sheet.empty()) << c.name;
        }
        // Runs for both kinds of case, so the reason may come from openFile or from readSheet.
        EXPECT_FALSE(reader.error().empty()) << c.name;
    }
    // Not a zip container at all.
    std::ofstream(dir.path() / "text.xlsx") << "Plot,sp1\n";
    // A line of CSV under an .xlsx name must be refused by both readers.
    app::XlsxReader reader;
    EXPECT_FALSE(reader.openFile((dir.path() / "text.xlsx").string()));
    app::XlsReader xls;
    EXPECT_FALSE(xls.openFile((dir.path() / "text.xlsx").string()));
    EXPECT_FALSE(xls.error().empty());
}

// A damaged .xls on which libfreexl over-reads a stack buffer (found by the
// fuzz target). Where the over-read is caught (under AddressSanitizer) the
// sandboxed child dies at its report and the workbook is damaged; without
// the sanitizer the library's own checks turn the file down. Either way
// this process goes on and no sheet comes back.
TEST(SpreadsheetLayer, XlsThatBringsTheLibraryDownLeavesTheProgramRunning) {
    app::XlsReader xls;
    EXPECT_FALSE(xls.openFile(fixture("freexl_stack_overrun.xls")));
    EXPECT_TRUE(xls.sheetNames().empty());
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVREL_OVERREADS_CAUGHT
#endif
#endif
#ifdef TAVREL_OVERREADS_CAUGHT
    // A compiler without __has_feature takes the other branch even when the sanitizer is on, which
    // is why that branch accepts either message and does not check how the child ended.
    EXPECT_EQ(xls.error(), "the workbook is damaged");
    EXPECT_EQ(xls.childEnd(), app::ReadingSandbox::End::Killed);
#else
    EXPECT_TRUE(xls.error() == "the workbook is damaged" || xls.error() == "not an Excel 97-2003 workbook")
        << xls.error();
#endif
}

TEST(SpreadsheetLayer, CellsWithoutReferencesFollowTheirNeighbours) {
    testsupport::TempDir dir;
    // A row or cell without a reference takes the place after the one before it, or the first
    // place if there is none. The first row is thus row 0, r="3" jumps to index 2 and leaves row 1
    // empty, and the cell after C3 falls in column 3. The x: prefix checks that elements are
    // recognised whatever their namespace prefix, and the inline string needs no shared table.
    const std::string file =
        makeZip(dir.path() / "noref.xlsx",
                {{"xl/_rels/workbook.xml.rels", WorkbookRels},
                 {"xl/workbook.xml", WorkbookXml},
                 {"xl/worksheets/sheet1.xml",
                  "<x:worksheet xmlns:x=\"urn:x\"><x:sheetData><x:row><x:c><x:v>1</x:v></x:c><x:c "
                  "t=\"inlineStr\"><x:is><x:t>b</x:t></x:is></x:c></x:row>"
                  "<x:row r=\"3\"><x:c "
                  "r=\"C3\"><x:v>7</x:v></x:c><x:c><x:v>8</x:v></x:c></x:row></x:sheetData></x:worksheet>"}});
    app::XlsxReader reader;
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.openFile(file)) << reader.error();
    ASSERT_TRUE(reader.readSheet(0, sheet)) << reader.error();
    EXPECT_EQ(sheet.text(0, 0), "1");
    EXPECT_EQ(sheet.text(0, 1), "b");
    EXPECT_EQ(sheet.text(2, 2), "7");
    EXPECT_EQ(sheet.text(2, 3), "8");
    EXPECT_EQ(sheet.lastRow(), 2);
    EXPECT_EQ(sheet.lastColumn(), 3);
}

TEST(SpreadsheetLayer, CsvAndWorkbookConvertBothWays) {
    testsupport::TempDir dir;
    const fs::path csv = dir.path() / "scores.csv";
    // Binary mode keeps the \r\n line ends as written. The quoted "a;b" holds the separator, and
    // the blank third line must survive as an empty row.
    std::ofstream(csv, std::ios::binary) << "Plot;Axis 1;Note\r\nP1;0,5;\"a;b\"\r\n\r\nP2;-1,25;x\r\n";
    const fs::path book = dir.path() / "scores.xlsx";
    std::string error;
    ASSERT_TRUE(app::CsvToWorkbook(csv.string(), book.string(), ';', ',', error)) << error;
    app::WorkbookReader reader;
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.open(book.string()) && reader.readSheet(0, sheet));
    // The sheet is named after the CSV file without its extension.
    EXPECT_EQ(reader.sheetNames().front(), "scores");
    EXPECT_EQ(sheet.text(1, 1), "0.5");
    EXPECT_EQ(sheet.text(1, 2), "a;b");
    // P2 is in row 3 because the blank line keeps row 2.
    EXPECT_EQ(sheet.text(3, 1), "-1.25");
    const fs::path back = dir.path() / "back.csv";
    ASSERT_TRUE(app::SheetToCsv(sheet, back.string(), error)) << error;
    std::ifstream in(back, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The CSV comes back with commas between fields and decimal points, whatever the source used.
    // "a;b" loses its quotes, as a semicolon no longer separates anything, and the empty row is
    // written with all three fields, as ",,".
    EXPECT_EQ(text, "Plot,Axis 1,Note\r\nP1,0.5,a;b\r\n,,\r\nP2,-1.25,x\r\n");
}

TEST(SpreadsheetLayer, ExcelNinetySevenWorkbookImports) {
    app::WorkbookReader reader;
    // The same WorkbookReader class opened an .xlsx file above; here it is given the older binary
    // format.
    ASSERT_TRUE(reader.open(fixture("biff8.xls"))) << reader.error();
    ASSERT_EQ(reader.sheetNames(), (std::vector<std::string>{"Plots", "Other"}));
    app::SheetGrid other;
    ASSERT_TRUE(reader.readSheet(1, other));
    EXPECT_EQ(other.text(1, 1), "note");
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.readSheet(0, sheet)) << reader.error();
    EXPECT_EQ(sheet.lastRow(), 5);
    EXPECT_EQ(sheet.lastColumn(), 2);
    // The zero in {4, 2} must arrive as a cell of its own and not be taken for an empty one.
    const Cells expected = {
        {{0, 0}, "2"}, {{0, 1}, "Plots"}, {{1, 0}, "2"},     {{1, 1}, "Species"}, {{2, 1}, "Q"},
        {{2, 2}, "Q"}, {{3, 1}, "Acer"},  {{3, 2}, "Pinus"}, {{4, 0}, "P1"},      {{4, 1}, "1.5"},
        {{4, 2}, "0"}, {{5, 0}, "P2"},    {{5, 1}, "10"},    {{5, 2}, "0.25"},
    };
    EXPECT_EQ(importSheet(sheet), expected);
}
