// Whole dataconvert7 runs in a temporary work folder with the test gauge:
// every format exported from a matrix file and imported back, names such as
// "-5" and "+sp" and names holding commas and quotes included, compact
// files read back by listdigest7, hand-written files of each format, and
// the failures a user can meet.
#include "dataconvert7/ConvertRun.h"
#include "listdigest7/DigestRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"
#include "calc/CategoryRecords.h"
#include "calc/MatrixReader.h"
#include "calc/SheetWriter.h"
#include "tavrel/QelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::textLines;

// Serves both as the source that writeMatrix stores and as the expectation that expectSame checks.
// rows[i][j] is row i, column j, so rows must match rowNames in length and each inner vector must
// match colNames.
struct Matrix {
    std::vector<std::vector<float>> rows;
    std::vector<std::string> rowNames, colNames;
    // One letter per column, in the order of colNames. expectSame does not compare it, so matrices
    // used purely as expectations may leave it empty.
    std::string types;
    std::string rowEntity = "Plot", colEntity = "Species";
};

// Names that are data: signs, a comma, a quote, a blank; an empty row and
// an empty last column; values from 1e-7 to 12345.67.
Matrix fixture() {
    Matrix m;
    m.rowNames = {"-5", "+sp", "Plot, 3", "Q\"x", "Plot 5"};
    m.colNames = {"ACRU", "-5", "+sp", "B e", "Z"};
    // The zeros are spread so that whole lines of them exist: row "Plot 5" and column "Z" hold
    // nothing else. A format that drops zero cells loses track of both, which is what several
    // tests below turn on.
    m.rows = {{1, 0.1f, 0, 3, 0},
              {0, 2.5f, 1e-7f, 0, 0},
              {12345.67f, 0, -3.25f, 4, 0},
              {7, 8, 9, 10, 0},
              {0, 0, 0, 0, 0}};
    m.types = "QQQQQ";
    return m;
}

// Names the compact format carries (no blank in a species name).
Matrix compactFixture() {
    Matrix m = fixture();
    // Only "B e" changes, to "Be". The signed names stay, so the compact format still has to tell
    // the species "-5" from a number.
    m.colNames = {"ACRU", "-5", "+sp", "Be", "Z"};
    // "Q\"x" gives way to "Plot 4"; the comma and the blank in "Plot, 3" stay, since a blank is a
    // problem in species names but not in plot names.
    m.rowNames = {"-5", "+sp", "Plot, 3", "Plot 4", "Plot 5"};
    return m;
}

// The cells of a matrix file as written: labels and numbers by (row,
// column).
struct QelCells {
    // Keys are zero-based. A cell that the file does not hold has no entry, so count() tells a
    // missing value from a stored 0, and at() throws when an expected cell is absent.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> labels;
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> numbers;
};

// Walks the raw records of a matrix file rather than using READMATRIX, so a test can see full
// doubles and absent cells, neither of which the float matrix of readBack shows. Each record is a
// two-byte code, a two-byte body length and the body. A later record for the same cell replaces
// the earlier one.
QelCells qelCells(const std::string& bytes) {
    namespace qel = tavrel::qel;
    QelCells cells;
    std::size_t at = 0;
    // Four bytes are the smallest record, a header with an empty body; a shorter tail ends the
    // walk. The length is then checked against the end before the body is read, so a record that
    // is cut off is ignored.
    while (at + 4 <= bytes.size()) {
        const std::uint16_t op = qel::getU16(bytes.data() + at);
        const std::uint16_t len = qel::getU16(bytes.data() + at + 2);
        const char* p = bytes.data() + at + 4;
        if (at + 4 + len > bytes.size())
            break;
        // The body starts with the column and then the row, four bytes each, while the key is
        // (row, column); hence p + 4 comes before p. A number follows at byte 8. A label has one
        // more byte between the coordinates and its text, or after it, that is not part of the
        // name: the label "Q" has length 10, and 10 - 9 leaves one character.
        if (op == qel::OpNumber)
            cells.numbers[{qel::getU32(p + 4), qel::getU32(p)}] = qel::getF64(p + 8);
        else if (op == qel::OpLabel && len >= 9)
            cells.labels[{qel::getU32(p + 4), qel::getU32(p)}] = std::string(p + 8, len - 9);
        // Steps over the body of other record kinds too, so codes that are not handled here do not
        // upset the walk.
        at += 4 + len;
    }
    return cells;
}

// Removes blanks only, not tabs or line ends. For "  S1 " the first kept position is 2 and the
// last is 3, so two characters are taken; a string of blanks gives "" because no start is found.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The usual course of a test is writeMatrix to WORK.QEL, exportAs to a text file, importAs from
// it, then readBack and expectSame. Each export or import writes a new options file and does one
// complete run, so the error text should be checked before the next call replaces it.
class DataConvertRunTest : public testsupport::CalcRunFixture {
  protected:
    // Flattens the matrix column by column, the order WRITESHEET is given: with 5 rows, cell (2,
    // 1) lands at 1 * 5 + 2 = 7. Swapping the two loops would transpose the values without
    // changing their count.
    void writeMatrix(const std::string& file, const Matrix& m) {
        std::vector<float> values;
        for (std::size_t j = 0; j < m.colNames.size(); ++j)
            for (std::size_t i = 0; i < m.rowNames.size(); ++i)
                values.push_back(m.rows[i][j]);
        std::vector<std::string> rn = m.rowNames, cn = m.colNames;
        std::string re = m.rowEntity, ce = m.colEntity;
        std::FILE* f = std::fopen(workFile(file).c_str(), "wb");
        // An ASSERT in a helper leaves only the helper; the calling test carries on and would then
        // fail at its own checks.
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(calc::WRITESHEET(f, static_cast<std::int32_t>(rn.size()),
                                   static_cast<std::int32_t>(cn.size()), values.data(), rn, cn, m.types, re,
                                   ce, 0, 1, 1),
                  0);
    }
    // Starts from an empty builder each time, so no setting carries over from the previous run of
    // the same test. The description set here is the title that the condensed export writes as its
    // first line.
    void options(const std::map<Item, std::string>& items) {
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"Conversion trial"});
        for (const auto& [item, value] : items)
            b.set(item, {value});
        write("TAVREL7.OPT", b.build());
    }
    // Clears what one run could leave for the next: the cancel flag, the gauge's record and the
    // error file. RESULT.TXT is left in place, which the test of the suppressed run depends on.
    void run() {
        calc::cancelFlag() = 0;
        gauge().reset(0);
        // A successful run need not touch this file, so an error from an earlier case in a loop
        // would otherwise be taken for one of this run.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        runEntry([] { dataconvert::runDataConvert(); });
    }
    // The kinds used here are 2 compact, 3 condensed, 4 list, 5 spreadsheet CSV and 6 simple CSV.
    // The map is taken by value and the fixed items are put in last, so an entry in extra cannot
    // override them.
    void exportAs(int kind, const std::string& file, std::map<Item, std::string> extra = {}) {
        extra[Item::ImportExportOption] = "2";
        extra[Item::FileType] = std::to_string(kind);
        extra[Item::ExportName] = workFile(file).string();
        // The source is the same for every export: a test must have written WORK.QEL before it
        // calls this.
        extra[Item::ImportExportWorkFile] = workFile("WORK.QEL").string();
        extra[Item::MatrixOption] = "1";
        options(extra);
        run();
    }
    // The slot decides which matrix file the import fills: the tests read slot 1 back from
    // TEMP.QEL, slot 2 from TEMP2.QEL and slot 3 from TEMP3.QEL.
    void importAs(int kind, const std::string& file, std::map<Item, std::string> extra = {}, int slot = 1) {
        extra[Item::ImportExportOption] = "1";
        extra[Item::FileType] = std::to_string(kind);
        extra[Item::ImportName] = workFile(file).string();
        extra[Item::MatrixOption] = std::to_string(slot);
        options(extra);
        run();
    }
    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function that returns void.
    // After a failed read the test goes on with whatever m holds, and the size checks in
    // expectSame stop it there.
    calc::CalcMatrix readBack(const std::string& file) {
        calc::CalcMatrix m;
        EXPECT_EQ(calc::READMATRIX(workFile(file).string(), 1, 1, 0, 0, 0, m), 0) << file;
        return m;
    }
    // The matrix read back equals the fixture within `tolerance` (0: exactly).
    void expectSame(const calc::CalcMatrix& got, const Matrix& want, double tolerance, bool entities = true) {
        // The sizes are fatal checks because the loops below run to the sizes of got while
        // indexing want; a larger matrix would read past the end of the expectation.
        ASSERT_EQ(got.nent, static_cast<std::int32_t>(want.rowNames.size()));
        ASSERT_EQ(got.natt, static_cast<std::int32_t>(want.colNames.size()));
        // The tests of the condensed format pass false, as their files carry no names for the two
        // entities.
        if (entities) {
            EXPECT_EQ(trim(got.rowEntity), want.rowEntity);
            EXPECT_EQ(trim(got.colEntity), want.colEntity);
        }
        for (std::int32_t i = 0; i < got.nent; ++i)
            EXPECT_EQ(trim(got.rowNames[static_cast<std::size_t>(i)]),
                      want.rowNames[static_cast<std::size_t>(i)]);
        for (std::int32_t j = 0; j < got.natt; ++j)
            EXPECT_EQ(trim(got.colNames[static_cast<std::size_t>(j)]),
                      want.colNames[static_cast<std::size_t>(j)]);
        for (std::int32_t i = 0; i < got.nent; ++i)
            for (std::int32_t j = 0; j < got.natt; ++j) {
                const float w = want.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                // With tolerance 0 the floats must be equal, which asks that the text written for
                // each value reads back to the same single. Otherwise the tolerance is absolute,
                // not relative to the size of the value.
                if (tolerance == 0.0) {
                    EXPECT_EQ(got.at(i, j), w) << i << "," << j;
                } else {
                    EXPECT_NEAR(got.at(i, j), w, tolerance) << i << "," << j;
                }
            }
    }
    // Gives the report of the last run that wrote one, since run() does not delete the file.
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
};

TEST_F(DataConvertRunTest, CommaSeparatedRoundTripIsExactAndQuotesAsRfc4180Says) {
    const Matrix m = fixture();
    writeMatrix("WORK.QEL", m);
    exportAs(5, "out.csv");
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> lines = textLines(read("out.csv"));
    // Four heading lines (row count and entity, column count and entity, types, names) and five
    // rows.
    ASSERT_EQ(lines.size(), 9u);
    // The line is padded to the width of the table: one name column and five values make six
    // fields, hence five commas.
    EXPECT_EQ(lines[0], "5,Plot,,,,");
    EXPECT_EQ(lines[1], "5,Species,,,,");
    EXPECT_EQ(lines[2], ",Q,Q,Q,Q,Q");
    EXPECT_EQ(lines[3], ",ACRU,-5,+sp,B e,Z");
    // The file holds what a library wrote: single-precision values, each
    // the double it equals (0.1f is 0.100000001490116119384765625); each
    // goes out as the shortest text that reads back to that single value,
    // and the import below gives the same singles.
    EXPECT_EQ(lines[4], "-5,1,0.1,0,3,0");
    EXPECT_EQ(lines[5], "+sp,0,2.5,1e-07,0,0");
    // A name with a comma has to be quoted or it would split into two fields. In the next line the
    // quote inside the name is doubled as well.
    EXPECT_EQ(lines[6], "\"Plot, 3\",12345.67,0,-3.25,4,0");
    EXPECT_EQ(lines[7], "\"Q\"\"x\",7,8,9,10,0");
    // Checked on the raw text because textLines gives the lines without their ends.
    EXPECT_NE(read("out.csv").find("\r\n"), std::string::npos);

    importAs(5, "out.csv");
    ASSERT_EQ(errorText(), "");
    expectSame(readBack("TEMP.QEL"), m, 0.0);
}

TEST_F(DataConvertRunTest, SimpleCommaSeparatedRoundTripTakesTheGivenEntityNames) {
    const Matrix m = fixture();
    writeMatrix("WORK.QEL", m);
    exportAs(6, "simple.csv");
    ASSERT_EQ(errorText(), "");
    // This format begins directly with the column names and has no place for entity names or
    // types, so the import has to be told "Plot" and "Species" for the entity check to hold.
    EXPECT_EQ(textLines(read("simple.csv"))[0], ",ACRU,-5,+sp,B e,Z");
    importAs(6, "simple.csv", {{Item::ImportRowName, "Plot"}, {Item::ImportColName, "Species"}}, 2);
    ASSERT_EQ(errorText(), "");
    expectSame(readBack("TEMP2.QEL"), m, 0.0);
}

TEST_F(DataConvertRunTest, CondensedRoundTripKeepsEightCharacterNamesAndThreeDecimals) {
    const Matrix m = fixture();
    writeMatrix("WORK.QEL", m);
    exportAs(3, "deco.txt");
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> lines = textLines(read("deco.txt"));
    EXPECT_EQ(trim(lines[0]), "Conversion trial");
    // A Fortran format: the sample number in five columns, then up to five pairs of a species
    // number in five columns and a value in ten with three decimals. The records checked below
    // follow these widths.
    EXPECT_EQ(lines[1], "(I5,5(I5,F10.3))");
    // The empty last column still shows (sample 1, species 5, value 0).
    EXPECT_EQ(lines[3], "    1    1     1.000    2     0.100    4     3.000    5     0.000");
    // Whole numbers and fractions, negative and large, in the same fields.
    EXPECT_EQ(lines[5], "    3    1 12345.670    3    -3.250    4     4.000");
    // Row 4 has four nonzero values and fills four of the five pairs; its zero in the last column
    // is left out, whereas row 1 keeps its zero there so that the species count is not lost.
    EXPECT_EQ(lines[6], "    4    1     7.000    2     8.000    3     9.000    4    10.000");
    importAs(3, "deco.txt", {}, 3);
    ASSERT_EQ(errorText(), "");
    // Half a unit of the third decimal is the most that rounding can change a value: 1e-7 is
    // written as 0.000 and comes back as 0, well within 0.0005.
    expectSame(readBack("TEMP3.QEL"), m, 0.0005, false);
}

TEST_F(DataConvertRunTest, CondensedExportRefusesNamesBeyondEightCharacters) {
    Matrix m = fixture();
    // Nine characters, one more than the field holds; the other names of the fixture fit.
    m.rowNames[0] = "NineChars";
    writeMatrix("WORK.QEL", m);
    // Puts a file at the target beforehand, to show that the names are checked before the output
    // is replaced.
    write("deco.txt", "old contents");
    exportAs(3, "deco.txt");
    EXPECT_NE(errorText().find("NineChars"), std::string::npos);
    EXPECT_EQ(read("deco.txt"), "old contents"); // the old file is left as it was
}

TEST_F(DataConvertRunTest, ListRoundTripInEachDelimiterAndNumberStyle) {
    const Matrix m = fixture();
    writeMatrix("WORK.QEL", m);
    // Pairs the export's settings with the boxes an import needs to read the result. In those
    // boxes "2" means ticked and "1" not ticked.
    struct Case {
        const char* delimiter; // ExpDbsDelimiter as the file holds it
        const char* quoted;
        std::map<Item, std::string> read; // the import's delimiter and quote boxes
    };
    // The delimiters are tab, comma and blank in turn. The last is the hardest on the names: "B
    // e", "Plot 5" and "Plot, 3" hold the delimiter itself and must still come back as one field
    // each, which is why the double quote is ticked in every case.
    const std::vector<Case> cases = {
        {"1",
         "1",
         {{Item::ImpDbsTab, "2"},
          {Item::ImpDbsComma, "1"},
          {Item::ImpDbsSpace, "1"},
          {Item::ImpDbsSemicolon, "1"},
          {Item::ImpDbsDoubleQuotes, "2"},
          {Item::ImpDbsSingleQuotes, "1"}}},
        {"2",
         "2",
         {{Item::ImpDbsTab, "1"},
          {Item::ImpDbsComma, "2"},
          {Item::ImpDbsSpace, "1"},
          {Item::ImpDbsSemicolon, "1"},
          {Item::ImpDbsDoubleQuotes, "2"},
          {Item::ImpDbsSingleQuotes, "1"}}},
        {"3",
         "1",
         {{Item::ImpDbsTab, "1"},
          {Item::ImpDbsComma, "1"},
          {Item::ImpDbsSpace, "2"},
          {Item::ImpDbsSemicolon, "1"},
          {Item::ImpDbsDoubleQuotes, "2"},
          {Item::ImpDbsSingleQuotes, "1"}}},
    };
    for (const Case& c : cases) {
        // Fractions are kept and zeros are written out. If zeros were omitted, "Plot 5" and "Z"
        // would appear in no record and the matrix read back would be too small.
        exportAs(4, "list.txt",
                 {{Item::ExpDbsNumbers, "2"},
                  {Item::ExpDbsDelimiter, c.delimiter},
                  {Item::ExpDbsQuotedStrings, c.quoted},
                  {Item::ExpDbsOmitZeros, "1"}});
        ASSERT_EQ(errorText(), "") << c.delimiter;
        std::map<Item, std::string> imp = c.read;
        imp[Item::ImpDbsMethod] = "1";
        // The first line is a heading, not a record; the entity names that expectSame checks come
        // from it, as no others are given.
        imp[Item::ImpDbsFirstLine] = "2";
        importAs(4, "list.txt", imp);
        ASSERT_EQ(errorText(), "") << c.delimiter;
        expectSame(readBack("TEMP.QEL"), m, 0.0);
    }
    // Whole numbers and zeros left out: values rounded, zero cells gone.
    exportAs(4, "list.txt",
             {{Item::ExpDbsNumbers, "1"},
              {Item::ExpDbsDelimiter, "2"},
              {Item::ExpDbsQuotedStrings, "1"},
              {Item::ExpDbsOmitZeros, "2"}});
    // Row "-5" holds 1, 0.1, 0, 3, 0, so it gives three records: the two true zeros go, judged by
    // the value before rounding.
    const std::vector<std::string> lines = textLines(read("list.txt"));
    EXPECT_EQ(lines[0], "Plot,Species,Value");
    EXPECT_EQ(lines[1], "-5,ACRU,1");
    EXPECT_EQ(lines[2], "-5,-5,0");  // 0.1 rounds to 0 but is not a zero cell
    EXPECT_EQ(lines[3], "-5,B e,3"); // "+sp" holds 0 here
}

TEST_F(DataConvertRunTest, ListFormatSpreadsheetReadsATableWithGivenEntities) {
    write("table.txt", "Plot;ACRU;-5\r\n-5;1;2,5\r\n");
    importAs(4, "table.txt",
             {{Item::ImpDbsMethod, "2"},
              {Item::ImpDbsRows, "Stand"},
              {Item::ImpDbsCols, "Tree"},
              {Item::ImpDbsTab, "1"},
              {Item::ImpDbsComma, "1"},
              {Item::ImpDbsSpace, "1"},
              {Item::ImpDbsSemicolon, "2"},
              {Item::ImpDbsDoubleQuotes, "2"},
              {Item::ImpDbsSingleQuotes, "1"}});
    // "2,5" is no number with "." decimals: the line is named.
    EXPECT_NE(errorText().find("line 2"), std::string::npos);
    // The same table with a decimal point is accepted. The second row has nothing between its two
    // semicolons, and that cell reads back as 0.
    write("table.txt", "Plot;ACRU;-5\r\n-5;1;2.5\r\n+sp;;4\r\n");
    importAs(4, "table.txt",
             {{Item::ImpDbsMethod, "2"},
              {Item::ImpDbsRows, "Stand"},
              {Item::ImpDbsCols, "Tree"},
              {Item::ImpDbsTab, "1"},
              {Item::ImpDbsComma, "1"},
              {Item::ImpDbsSpace, "1"},
              {Item::ImpDbsSemicolon, "2"},
              {Item::ImpDbsDoubleQuotes, "2"},
              {Item::ImpDbsSingleQuotes, "1"}});
    ASSERT_EQ(errorText(), "");
    Matrix want;
    want.rowNames = {"-5", "+sp"};
    want.colNames = {"ACRU", "-5"};
    want.rows = {{1, 2.5f}, {0, 4}};
    // The entity given in the options wins over "Plot" in the corner of the table.
    want.rowEntity = "Stand";
    want.colEntity = "Tree";
    expectSame(readBack("TEMP.QEL"), want, 0.0);
}

TEST_F(DataConvertRunTest, CompactExportReadsBackThroughListdigest7InBothLayouts) {
    const Matrix m = compactFixture();
    writeMatrix("WORK.QEL", m);
    // Both layouts must lead to the same matrix; they differ in how the records are laid out over
    // lines, which the reader has to recognise by itself.
    for (const char* singleLine : {"1", "2"}) {
        exportAs(2, "data.txt",
                 {{Item::SpeciesFile, workFile("species.txt").string()},
                  {Item::ExpDbsNumbers, "2"},
                  {Item::ExpSingleLine, singleLine}});
        ASSERT_EQ(errorText(), "") << singleLine;
        // A set of options of its own is needed because importAs would run dataconvert7, while the
        // compact format is read by listdigest7. This run does not pass through run() either; the
        // export just before it has already cleared the error file and the cancel flag.
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"Compact back"});
        b.set(Item::ImportName, {workFile("data.txt").string()});
        b.set(Item::SpeciesFile, {workFile("species.txt").string()});
        b.set(Item::ImportRowName, {"Plot"});
        b.set(Item::ImportColName, {"Species"});
        b.set(Item::SummaryType, {"1"});
        b.set(Item::ImportDataType, {"2"});
        b.set(Item::ImportAggregate, {"1"});
        b.set(Item::MatrixOption, {"1"});
        write("TAVREL7.OPT", b.build());
        // Without this the second layout could pass on the matrix left by the first.
        std::filesystem::remove(workFile("TEMP.QEL"));
        runEntry([] { listdigest::runListDigest(); });
        ASSERT_EQ(errorText(), "") << singleLine;
        // The compact import keeps the species that occur: the empty last
        // column does not come back.
        Matrix want = m;
        // Only the column goes. The empty row "Plot 5" stays in the expectation, so the compact
        // file must carry plots that have no species.
        want.colNames.pop_back();
        for (auto& row : want.rows)
            row.pop_back();
        expectSame(readBack("TEMP.QEL"), want, 0.0);
    }
}

TEST_F(DataConvertRunTest, CompactExportRefusesASpeciesNameWithABlankAndTheSameFileTwice) {
    // The plain fixture has the species "B e". Neither of the two output files may be left behind,
    // not even the one that does not hold the bad name.
    writeMatrix("WORK.QEL", fixture());
    exportAs(2, "data.txt", {{Item::SpeciesFile, workFile("species.txt").string()}});
    EXPECT_NE(errorText().find("B e"), std::string::npos);
    EXPECT_FALSE(exists("data.txt"));
    EXPECT_FALSE(exists("species.txt"));
    writeMatrix("WORK.QEL", compactFixture());
    // Data and species names are sent to the same path, where one would overwrite the other; the
    // run must refuse before it creates the file.
    exportAs(2, "data.txt", {{Item::SpeciesFile, workFile("data.txt").string()}});
    EXPECT_NE(errorText(), "");
    EXPECT_FALSE(exists("data.txt"));
}

TEST_F(DataConvertRunTest, HandWrittenSpreadsheetCsvWithLfEndsTrailingCommasAndEmptyCells) {
    // The heading says 3 rows but two follow. The names and both rows end in a surplus comma, " S1
    // " has outer blanks, and a blank line closes the file; none of this is an error as long as
    // the surplus fields are empty.
    write("sheet.csv", "3,Site\n2,Taxon\n,Q,C\n,\"Poa, annua\",Grazed,\n S1 ,4,,\nS2,+1.5E1,2,\n\n");
    importAs(5, "sheet.csv");
    ASSERT_EQ(errorText(), "");
    const QelCells got = qelCells(read("TEMP.QEL"));
    EXPECT_EQ(got.numbers.at({0, 0}), 2.0);
    EXPECT_EQ(got.numbers.at({1, 0}), 2.0);
    EXPECT_EQ(got.labels.at({2, 1}), "Q");
    EXPECT_EQ(got.labels.at({2, 2}), "C");
    EXPECT_EQ(got.labels.at({3, 1}), "Poa, annua");
    EXPECT_EQ(got.labels.at({4, 0}), "S1"); // the matrix file keeps no outer blanks
    EXPECT_EQ(got.numbers.at({4, 1}), 4.0);
    // The empty cell is a missing value, as the matrix file has it: no cell.
    EXPECT_EQ(got.numbers.count({4, 2}), 0u);
    EXPECT_EQ(got.numbers.at({5, 1}), 15.0);
    // The categorical column's number is a category named by it (code 1).
    EXPECT_EQ(got.numbers.at({5, 2}), 1.0);
    const calc::CategoryNames categories = calc::READCATEGORIES("TEMP.QEL", 2);
    // The key is the zero-based column, so 1 stands for Grazed, the second. The list holds the
    // category names in the order of their codes: "2" is the name and 1 its code.
    EXPECT_EQ(categories, (calc::CategoryNames{{1, {"2"}}}));
}

// Values keep the double precision the matrix file holds; a cell left
// empty, or one a short row does not reach, is missing rather than 0; a
// name written on two lines inside its quotes is one line.
TEST_F(DataConvertRunTest, CsvValuesKeepDoublePrecisionAndEmptyCellsAreMissing) {
    // The values are chosen to expose a pass through single precision: 123456789.123 would become
    // 123456792, and 1e-300 would become 0. The first row ends in an empty field, the second has
    // one in the middle, and the third stops after one value.
    write("exact.csv", "2,Plot\r\n3,Species\r\n,Q,Q,Q\r\n,\"Carex\r\nnigra\",b,c\r\n"
                       "P1,123456789.123,0.1,\r\nP2,1e-300,,2\r\nP3,5\r\n");
    importAs(5, "exact.csv");
    ASSERT_EQ(errorText(), "");
    // Read from the raw records, because a CalcMatrix holds floats and could show neither the
    // digits nor the gaps.
    const QelCells got = qelCells(read("TEMP.QEL"));
    EXPECT_EQ(got.labels.at({3, 1}), "Carex nigra");
    EXPECT_EQ(got.numbers.at({4, 1}), 123456789.123);
    EXPECT_EQ(got.numbers.at({4, 2}), 0.1);
    EXPECT_EQ(got.numbers.at({5, 1}), 1e-300);
    EXPECT_EQ(got.numbers.at({5, 3}), 2.0);
    for (const std::pair<std::uint32_t, std::uint32_t>& missing :
         {std::pair{4u, 3u}, std::pair{5u, 2u}, std::pair{6u, 2u}, std::pair{6u, 3u}})
        EXPECT_EQ(got.numbers.count(missing), 0u) << missing.first << "," << missing.second;
    EXPECT_EQ(got.numbers.at({6, 1}), 5.0);
}

// A list whose records are delimited by semicolons or tabs writes numbers
// with a decimal comma: with every delimiter ticked (the defaults) the
// comma is then the decimal mark, points group thousands, and a record of
// more fields than the format holds is refused with its line.
TEST_F(DataConvertRunTest, ListWithEveryDelimiterTickedReadsDecimalCommasAndRefusesLongRecords) {
    const std::map<Item, std::string> everyDelimiter = {
        {Item::ImpDbsMethod, "1"},       {Item::ImpDbsFirstLine, "2"},   {Item::ImpDbsTab, "2"},
        {Item::ImpDbsComma, "2"},        {Item::ImpDbsSpace, "2"},       {Item::ImpDbsSemicolon, "2"},
        {Item::ImpDbsDoubleQuotes, "2"}, {Item::ImpDbsSingleQuotes, "1"}};
    struct Case {
        const char* what;
        std::string text;
        std::vector<double> values; // P1 Carex, P1 Juncus, P2 Carex, P2 Juncus
        const char* error;          // the line named, or null
    };
    // The decimal mark depends on the file. "1.234,5" is 1234.5, and "12.000" is 12000 beside
    // "0,25", but "1.500" is 1.5 in the file that has no decimal comma. In the last two cases the
    // line splits into four fields, at the comma of "3,5" or the blank of "Carex nigra", where a
    // record has three.
    const std::vector<Case> cases = {
        {"semicolons",
         "Plot;Species;Cover\r\nP1;Carex;3,5\r\nP1;Juncus;12\r\nP2;Carex;1.234,5\r\n",
         {3.5, 12, 1234.5, 0},
         nullptr},
        {"tabs",
         "Plot\tSpecies\tCover\nP1\tCarex\t0,25\nP2\tJuncus\t12.000\nP2\tCarex\t1\n",
         {0.25, 0, 1, 12000},
         nullptr},
        {"semicolons with points",
         "Plot;Species;Cover\nP1;Carex;0.5\nP2;Juncus;1.500\n",
         {0.5, 0, 0, 1.5},
         nullptr},
        {"comma list with a decimal comma", "Plot,Species,Cover\nP1,Carex,3\nP2,Carex,3,5\n", {}, "line 3"},
        {"name split by a blank", "Plot,Species,Cover\nP1,Carex nigra,3\n", {}, "line 2"},
    };
    for (const Case& c : cases) {
        write("list.txt", c.text);
        std::filesystem::remove(workFile("TEMP.QEL"));
        importAs(4, "list.txt", everyDelimiter);
        if (c.error) {
            // The message must name the line and speak of fields, so that a refusal for some other
            // reason on the same line does not pass.
            EXPECT_NE(errorText().find(c.error), std::string::npos) << c.what << ": " << errorText();
            EXPECT_NE(errorText().find("fields"), std::string::npos) << c.what << ": " << errorText();
            EXPECT_FALSE(exists("TEMP.QEL")) << c.what;
            continue;
        }
        ASSERT_EQ(errorText(), "") << c.what;
        const QelCells got = qelCells(read("TEMP.QEL"));
        EXPECT_EQ(got.labels.at({3, 1}), "Carex") << c.what;
        EXPECT_EQ(got.labels.at({3, 2}), "Juncus") << c.what;
        // at() needs the cell to exist, so a pair that the list does not mention must be stored as
        // 0. This differs from an empty cell in a CSV file, which leaves no cell at all.
        EXPECT_EQ(got.numbers.at({4, 1}), c.values[0]) << c.what;
        EXPECT_EQ(got.numbers.at({4, 2}), c.values[1]) << c.what;
        EXPECT_EQ(got.numbers.at({5, 1}), c.values[2]) << c.what;
        EXPECT_EQ(got.numbers.at({5, 2}), c.values[3]) << c.what;
    }
}

TEST_F(DataConvertRunTest, CsvImportErrorsNameTheLineAndWriteNoMatrix) {
    struct Case {
        const char* name;
        std::string text;
        const char* lineText;
    };
    // One fault per file. The quoted "1,5" is a single field and fails as a number, not as a
    // surplus value. The open quote is reported at the line where it starts. A file without rows
    // has no particular line to blame, so any mention of a line will do.
    const std::vector<Case> cases = {
        {"word in a value", "1,P\r\n1,S\r\n,Q\r\n,a\r\nr1,abc\r\n", "line 5"},
        {"decimal comma", "1,P\r\n1,S\r\n,Q,Q\r\n,a,b\r\nr1,\"1,5\",2\r\n", "line 5"},
        {"too many values", "1,P\r\n1,S\r\n,Q\r\n,a\r\nr1,1,2\r\n", "line 5"},
        {"bad type", "1,P\r\n1,S\r\n,X\r\n,a\r\nr1,1\r\n", "line 3"},
        {"open quote", "1,P\r\n1,S\r\n,Q\r\n,a\r\n\"r1,1\r\n", "line 5"},
        {"no rows", "1,P\r\n1,S\r\n,Q\r\n,a\r\n", "line"},
    };
    for (const Case& c : cases) {
        write("bad.csv", c.text);
        // Removed before each case so that the check for no matrix speaks of this import alone.
        std::filesystem::remove(workFile("TEMP.QEL"));
        importAs(5, "bad.csv");
        EXPECT_NE(errorText().find(c.lineText), std::string::npos) << c.name << ": " << errorText();
        EXPECT_FALSE(exists("TEMP.QEL")) << c.name;
    }
}

TEST_F(DataConvertRunTest, ClassicCondensedFileWithImpliedDecimals) {
    // Two pairs a record, values F4.1: "  25" is 2.5, " 3.0" stays 3.
    write("classic.txt",
          "Classic\r\n(I4,2(I4,F4.1))\r\n   1   1  25   3 3.0\r\n   1   2   5\r\n   2   3  10\r\n   0\r\n"
          "Sp1     Sp2     Sp3\r\nPlotA   PlotB\r\n");
    importAs(3, "classic.txt");
    ASSERT_EQ(errorText(), "");
    Matrix want;
    want.rowNames = {"PlotA", "PlotB"};
    want.colNames = {"Sp1", "Sp2", "Sp3"};
    // Sample 1 is spread over two records: species 1 and 3 in the first, and species 2 in the
    // second, where "   5" is 0.5. For sample 2, "  10" is 1.0. The record with sample 0 ends the
    // data, and the names follow in fields of eight characters.
    want.rows = {{2.5f, 0.5f, 3}, {0, 0, 1}};
    expectSame(readBack("TEMP.QEL"), want, 1e-6, false);
}

TEST_F(DataConvertRunTest, SuppressedRunLeavesTheResultFileAlone) {
    writeMatrix("WORK.QEL", fixture());
    // Stands in for a report already written by the caller; the run must export the file and leave
    // this text untouched.
    write("RESULT.TXT", "the add-in's report\r\n");
    exportAs(5, "WORK.CSV", {{Item::Suppress, "1"}});
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(read("RESULT.TXT"), "the add-in's report\r\n");
    EXPECT_TRUE(exists("WORK.CSV"));
}

} // namespace

TEST_F(DataConvertRunTest, NamesAndCategoriesTheCutJoinsAreKeptApartAndListedInTheReport) {
    // The two Carex names agree in their first 12 characters and the first two bank names in their
    // first 20, the lengths to which names and categories are cut. The third bank name differs
    // from the first only in case.
    write("long.csv", "3,Site\n4,Taxon\n,Q,Q,Q,C\n,Carex elytroides A,Carex elytroides B,Poa,Bank\n"
                      "S1,1,2,3,upstream of the weir (left bank)\n"
                      "S2,4,5,6,upstream of the weir (right bank)\n"
                      "S3,7,8,9,Upstream of the weir (LEFT bank)\n");
    importAs(5, "long.csv");
    ASSERT_EQ(errorText(), "");
    const calc::CalcMatrix got = readBack("TEMP.QEL");
    ASSERT_EQ(got.natt, 4);
    EXPECT_EQ(trim(got.colNames[0]), "Carex elytro");
    // The suffix counts within the limit: "Carex elyt" gives up two letters so that "~2" still
    // ends at 12 characters.
    EXPECT_EQ(trim(got.colNames[1]), "Carex elyt~2");
    // The third site is the first's category (names equal but for case).
    EXPECT_EQ(got.at(0, 3), 1.0f);
    EXPECT_EQ(got.at(1, 3), 2.0f);
    // The comparison is made on the full names. After the cut all three would look alike, and the
    // right bank would wrongly join the left.
    EXPECT_EQ(got.at(2, 3), 1.0f);
    EXPECT_EQ(calc::READCATEGORIES("TEMP.QEL", 4),
              (calc::CategoryNames{{3, {"upstream of the weir", "upstream of the we~2"}}}));
    const std::vector<std::string> report = result();
    // Gives the position of a line in the report, or the report's length if it is not there; a
    // result below end therefore means that the line was found.
    const auto at = [&](const std::string& line) {
        return std::find(report.begin(), report.end(), line) - report.begin();
    };
    const auto end = static_cast<std::ptrdiff_t>(report.size());
    EXPECT_LT(at("   Carex elytroides A  ->  Carex elytro"), end);
    EXPECT_LT(at("   Carex elytroides B  ->  Carex elyt~2  (made unique)"), end);
    const std::ptrdiff_t title = at("Categories cut to 20 characters:");
    ASSERT_LT(title, end);
    // Comparing with title + 1 and title + 2 also fixes the order: the cut names follow their
    // heading directly, in the order of the file.
    EXPECT_EQ(at("   upstream of the weir (left bank)  ->  upstream of the weir"), title + 1);
    EXPECT_EQ(at("   upstream of the weir (right bank)  ->  upstream of the we~2  (made unique)"), title + 2);
    // Two species and two categories. "Poa" and "Bank" were not cut, and the third site adds no
    // category of its own, so none of them may be listed.
    EXPECT_EQ(std::count_if(report.begin(), report.end(),
                            [](const std::string& line) { return line.find("  ->  ") != std::string::npos; }),
              4);
}

// A CSV import reads the lines, then writes the matrix file: one bar that
// never goes back and ends at the top.
TEST_F(DataConvertRunTest, CsvImportShowsOneBarThatOnlyMovesForward) {
    Matrix m;
    m.types = "QQQ";
    m.colNames = {"A", "B", "C"};
    // Enough rows for the bar to move in many steps; the values themselves do not matter here.
    for (int i = 0; i < 60; ++i) {
        m.rowNames.push_back("R" + std::to_string(i + 1));
        m.rows.push_back({static_cast<float>(i), static_cast<float>(i % 7), 1.5f});
    }
    writeMatrix("WORK.QEL", m);
    exportAs(5, "many.csv");
    ASSERT_EQ(errorText(), "");
    importAs(5, "many.csv");
    ASSERT_EQ(errorText(), "");
    // run() resets the gauge at its start, so these are the steps of the import and not those of
    // the export before it.
    const std::vector<int> shown = gauge().permilles();
    // More calls than the 60 rows, so the bar is seen to move during the work and not just at its
    // ends. It also ensures that back() below has an element.
    ASSERT_GT(shown.size(), 60u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i], shown[i - 1]) << "call " << i;
    // The gauge counts in thousandths, so 1000 is the full bar.
    EXPECT_EQ(shown.back(), 1000);
}
