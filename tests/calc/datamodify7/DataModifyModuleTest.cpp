// The data-modification module as the runner calls it: options file, work
// matrix and choices in the current folder, the test gauge loaded, then
// the entry; the result comes back as TEMP.QEL or as TAVREL.ERR.
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "calc/MatrixReader.h"
#include "calc/SheetWriter.h"
#include "tavrel/QelFormat.h"

#include "EngineInputFiles.h"
#include "FakeGauge.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <set>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace fs = std::filesystem;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// The entry takes no arguments and returns nothing, so each test talks to it through files with
// fixed names in the current folder. A fresh temporary folder per test keeps those files apart.
// The usual order is matrix, choices, options, entry, then the check for TAVREL.ERR before any
// result is read.
class DataModifyModule : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = fs::current_path();
        fs::current_path(dir.path());
        // The gauge has to be loaded before the entry runs; checking it first reports its own
        // error instead of a failure somewhere inside the module.
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        const std::string path = std::string(TAVREL_PROGRAM_DIR) + "/datamodify7.so";
        // RTLD_NOW resolves the module's undefined symbols at load, so a missing one fails here
        // with dlerror's text and not in the middle of a run.
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        entry = reinterpret_cast<void (*)()>(dlsym(module, "DATAMODIFY7"));
        ASSERT_NE(entry, nullptr);
    }
    void TearDown() override {
        // gtest calls TearDown even after a fatal failure in SetUp, so module may still be null
        // here.
        if (module)
            dlclose(module);
        fs::current_path(saved);
    }

    // WORK.QEL (or the named work matrix) with rows SU1 = (1, 3, 0) and
    // SU2 = (2, 0, 6).
    void writeWork(const char* name = "WORK.QEL") {
        std::FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        // Values are stored column by column: A = (1, 2), B = (3, 0), C = (0, 6). Read across,
        // that gives the rows (1, 3, 0) and (2, 0, 6).
        const float values[] = {1, 2, 3, 0, 0, 6};
        std::vector<std::string> rows = {"SU1", "SU2"}, columns = {"A", "B", "C"};
        std::string rowEntity = "Plots", colEntity = "Species";
        // The last argument is 1 and the file is not touched again here. Tests that add category
        // records after the cells pass 0, go on writing to the same FILE and close it themselves.
        ASSERT_EQ(calc::WRITESHEET(file, 2, 3, values, rows, columns, "QQQ", rowEntity, colEntity, 0, 1, 1),
                  0);
    }

    // RowCol is given as the program holds it, counted from 0: 0 means rows and 1 means columns.
    // The tests that use optionsFileWith give the value in file terms, where rows are 1 and
    // columns 2. Everything not set here keeps its factory value.
    void writeOptions(std::uint16_t trans, std::uint16_t rowColHeld) {
        tavrel::app::OptionValues values = tavrel::app::OptionValues::factory();
        values.TransOption = trans;
        values.RelativizeOptions.RowCol = rowColHeld;
        values.MatrixOption = 0;
        ASSERT_TRUE(tavrel::app::WriteOptionsFile(values, "TAVREL7.OPT", '.').ok);
    }

    // Members are destroyed in reverse order after TearDown has run. By then the module is closed
    // and the current folder is back at saved, so dir is no longer the current folder when it
    // goes.
    fs::path saved;
    testsupport::TempDir dir;
    testsupport::FakeGauge gauge;
    void* module = nullptr;
    void (*entry)() = nullptr;
};

} // namespace

TEST_F(DataModifyModule, HellingerByRowsLeavesTempQel) {
    writeWork();
    writeOptions(17, 0);
    entry();
    // The entry reports failure only through this file, so its absence is checked before the
    // matrix is read. The streamed text is evaluated only when the check fails, so the missing
    // file is not read on success.
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
    ASSERT_EQ(m.nent, 2);
    ASSERT_EQ(m.natt, 3);
    // sqrt(x / row total): totals 4 and 8
    const double expected[2][3] = {{0.5, 0.8660254, 0}, {0.5, 0, 0.8660254}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.at(i, j), expected[i][j], 1e-6);
    // Only the first three characters are compared, so anything that follows the name in the text
    // read back does not matter.
    EXPECT_EQ(m.rowNames[1].substr(0, 3), "SU2");
    const std::string report = readFileBytes("RESULT.TXT");
    EXPECT_NE(report.find("Hellinger by rows."), std::string::npos);
    EXPECT_NE(report.find("written to TEMP.QEL"), std::string::npos);
}

// The chosen column C holds 0 and 6, and 6 lies outside the arcsine's range. The whole error text
// is compared, line end included, and the missing TEMP.QEL shows that a refused run leaves no
// partial result.
TEST_F(DataModifyModule, FailureLeavesTheErrorFileAndNoMatrix) {
    writeWork();
    // The choices file holds one name per line, each ended by CRLF.
    writeFileBytes("CHOICES.TMP", "C\r\n");
    writeOptions(3, 0); // arcsine of 6
    entry();
    EXPECT_EQ(readFileBytes("TAVREL.ERR"), "Values too large for arcsine transform.\r\n");
    EXPECT_FALSE(fs::exists("TEMP.QEL"));
}

TEST_F(DataModifyModule, CategoryNamesFollowTheirColumn) {
    // Columns A (Q), G (C: 1 wet, 2 dry), B (Q); rows SU1 = (1, 1, 3), SU2 = (2, 2, 0).
    {
        std::FILE* file = std::fopen("WORK.QEL", "wb");
        ASSERT_NE(file, nullptr);
        // Column by column again: A = (1, 2), G = (1, 2), B = (3, 0). The values of G are category
        // codes, whose names come from the records written after the cells.
        const float values[] = {1, 2, 1, 2, 3, 0};
        std::vector<std::string> rows = {"SU1", "SU2"}, columns = {"A", "G", "B"};
        std::string rowEntity = "Plots", colEntity = "Variables";
        ASSERT_EQ(calc::WRITESHEET(file, 2, 3, values, rows, columns, "QCQ", rowEntity, colEntity, 0, 1, 0),
                  0);
        char record[64];
        // Category records name their column by position counted from 1, so G is column 2.
        // putCategory fills the buffer and returns the number of bytes used, which is what fwrite
        // must write.
        for (const auto& [code, name] : {std::pair<std::uint32_t, const char*>{1, "wet"}, {2, "dry"}})
            std::fwrite(record, 1, tavrel::qel::putCategory(record, 2, code, name), file);
        // These four bytes close the file after the last category record. The output is checked to
        // end with the same four.
        const char eof[4] = {1, 0, 0, 0};
        std::fwrite(eof, 1, 4, file);
        std::fclose(file);
    }
    writeFileBytes("CHOICES.TMP", "A\r\n");
    // Deleting A moves G from column 2 to column 1, so its records must be renumbered as well as
    // kept. A record still saying 2 would give the names wet and dry to the quantitative column B.
    writeOptions(21, 1); // delete the listed column A
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
    EXPECT_EQ(m.natt, 2);
    EXPECT_EQ(m.types, "CQ");
    // The category records now name column 1.
    const std::string bytes = readFileBytes("TEMP.QEL");
    char expected[64];
    // The expected record is built by the same function that wrote the input, now with column 1.
    // It is searched for by length because a record may contain zero bytes.
    const std::size_t n = tavrel::qel::putCategory(expected, 1, 2, "dry");
    EXPECT_NE(bytes.find(std::string(expected, n)), std::string::npos);
    // The length 4 is needed: built from the literal alone, the string would stop at the first
    // zero byte and hold one character.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x01\x00\x00\x00", 4));
}

TEST_F(DataModifyModule, CategoryRecordsOutsideTheMatrixOrItsCodesAreIgnored) {
    // Column G (C) has two categories; records for columns the matrix does
    // not have, and a code beyond the column's records, would otherwise size
    // the lists (gigabytes for a few kilobytes of file) or overflow the
    // column number when written back.
    {
        std::FILE* file = std::fopen("WORK.QEL", "wb");
        ASSERT_NE(file, nullptr);
        const float values[] = {1, 2, 1, 2, 3, 0};
        std::vector<std::string> rows = {"SU1", "SU2"}, columns = {"A", "G", "B"};
        std::string rowEntity = "Plots", colEntity = "Variables";
        ASSERT_EQ(calc::WRITESHEET(file, 2, 3, values, rows, columns, "QCQ", rowEntity, colEntity, 0, 1, 0),
                  0);
        char record[64];
        // The first two records are valid. The others are, in turn, a code far beyond G's two
        // categories, a column one past the three in the matrix, the largest signed 32-bit number,
        // the first value that turns negative when read as signed, and the largest unsigned value,
        // which reads as -1.
        const struct {
            std::uint32_t column, code;
            const char* name;
        } records[] = {
            {2, 1, "wet"},           {2, 2, "dry"},          {2, 65535, "far"},         {4, 1, "none"},
            {0x7FFFFFFF, 1, "edge"}, {0x80000000, 1, "neg"}, {0xFFFFFFFF, 65535, "max"}};
        for (const auto& r : records)
            std::fwrite(record, 1, tavrel::qel::putCategory(record, r.column, r.code, r.name), file);
        const char eof[4] = {1, 0, 0, 0};
        std::fwrite(eof, 1, 4, file);
        std::fclose(file);
    }
    writeFileBytes("CHOICES.TMP", "A\r\n");
    writeOptions(21, 1); // delete the listed column A
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    // What follows the cells: exactly G's two categories, now in column 1.
    std::string expected;
    char record[64];
    expected.append(record, tavrel::qel::putCategory(record, 1, 1, "wet"));
    expected.append(record, tavrel::qel::putCategory(record, 1, 2, "dry"));
    expected.append("\x01\x00\x00\x00", 4);
    const std::string bytes = readFileBytes("TEMP.QEL");
    // The sizes are unsigned, so without this check a short file would make the subtraction below
    // wrap and substr throw.
    ASSERT_GE(bytes.size(), expected.size());
    // Comparing the whole tail, and not searching for single records, also catches a stray record:
    // one written between or after G's two would shift the bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
}

TEST_F(DataModifyModule, QuantitativeToCategoricalWritesNewCategories) {
    writeWork(); // A = (1, 2)
    writeFileBytes("CHOICES.TMP", "A\r\n");
    // The choice names column A although RowCol is held at 0, rows: the conversion takes the
    // listed columns all the same.
    writeOptions(27, 0);
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
    EXPECT_EQ(m.types, "CQQ");
    const std::string bytes = readFileBytes("TEMP.QEL");
    // The values 1 and 2 of A become codes 1 and 2, each named by its number as text. WORK.QEL had
    // no category records, so both must come from the conversion.
    for (const auto& [code, name] : {std::pair<std::uint32_t, const char*>{1, "1"}, {2, "2"}}) {
        char record[64];
        const std::size_t n = tavrel::qel::putCategory(record, 1, code, name);
        EXPECT_NE(bytes.find(std::string(record, n)), std::string::npos) << name;
    }
}

namespace {

// Every parameter the module reads, each set through the options file as the
// program writes it (values in file terms), so that an item read as the
// wrong kind shows up as a wrong matrix rather than passing unnoticed.
struct OptionsCase {
    const char* what;
    std::map<Item, std::string> items;
    // An empty string means that no choices file is written for the case.
    const char* choices;
    const char* input;  // work matrix the run must read
    const char* output; // matrix it must leave
    // The matrix row by row. Its size also gives the row and column counts the output must have.
    std::vector<std::vector<double>> expected;
    // The text is searched for with CRLF added, so it must reach the end of its line. Null skips
    // the check.
    const char* reportLine; // a line RESULT.TXT must hold
};

} // namespace

// Values as these cases use them in the file: RowCol 1 is rows and 2 columns; Operator 1
// multiplies and 2 adds; item 255 is 1 for log(x) and 2 for log(x + 1); item 256 is 1 for base 10
// and 2 for base e; MatrixOption 2 is the second matrix and 3 the traits matrix.
TEST_F(DataModifyModule, EveryParameterIsTakenFromTheOptionsFile) {
    // All cases start from rows (1, 3, 0) and (2, 0, 6). Power 0.5 on C turns 6 into 2.4494897.
    // With p = 2 by rows the divisors are sqrt(10) and sqrt(40), so 1 and 2 both become 0.3162278.
    // Column maxima 2, 3 and 6 give 0.5 and 1 in A. SU2 times 2.5 is (5, 0, 15), and B plus -1 is
    // (2, -1). ln(6 + 1) is 1.9459101 and log10(2) is 0.30103.
    const OptionsCase cases[] = {
        {"power p (item 3)",
         {{Item::TransOption, "1"}, {Item::PowerPValue, "0.5"}},
         "C\r\n",
         "WORK.QEL",
         "TEMP.QEL",
         {{1, 3, 0}, {2, 0, 2.4494897}},
         "Power transformation"},
        {"general relativization p (item 4) by rows",
         {{Item::TransOption, "7"}, {Item::RelPValue, "2"}, {Item::RowCol, "1"}},
         "",
         "WORK.QEL",
         "TEMP.QEL",
         {{0.3162278, 0.9486833, 0}, {0.3162278, 0, 0.9486833}},
         "   p = 2"},
        {"RowCol columns (item 5)",
         {{Item::TransOption, "8"}, {Item::RowCol, "2"}},
         "",
         "WORK.QEL",
         "TEMP.QEL",
         {{0.5, 1, 0}, {1, 0, 1}},
         nullptr},
        {"Operator multiply, Constant (items 7, 8)",
         {{Item::TransOption, "22"}, {Item::RowCol, "1"}, {Item::Operator, "1"}, {Item::Constant, "2.5"}},
         "SU2\r\n",
         "WORK.QEL",
         "TEMP.QEL",
         {{1, 3, 0}, {5, 0, 15}},
         nullptr},
        {"Operator add, Constant (items 7, 8)",
         {{Item::TransOption, "22"}, {Item::RowCol, "2"}, {Item::Operator, "2"}, {Item::Constant, "-1"}},
         "B\r\n",
         "WORK.QEL",
         "TEMP.QEL",
         {{1, 2, 0}, {2, -1, 6}},
         nullptr},
        {"Log form log(x + 1), base e (items 255, 256)",
         {{Item::TransOption, "2"}, {Item::Log255, "2"}, {Item::Log256, "2"}},
         "C\r\n",
         "WORK.QEL",
         "TEMP.QEL",
         {{1, 3, 0}, {2, 0, 1.9459101}},
         "   Form: log(x + 1), base e"},
        {"Log form log(x), base 10 (items 255, 256)",
         {{Item::TransOption, "2"}, {Item::Log255, "1"}, {Item::Log256, "1"}},
         "A\r\n",
         "WORK.QEL",
         "TEMP.QEL",
         {{0, 3, 0}, {0.30103, 0, 6}},
         "   Form: log(x), base 10"},
        {"MatrixOption second matrix (item 175)",
         {{Item::TransOption, "18"}, {Item::MatrixOption, "2"}},
         "",
         "WORK2.QEL",
         "TEMP2.QEL",
         {{1, 2}, {3, 0}, {0, 6}},
         "Matrix transposed."},
        {"MatrixOption traits matrix (item 175)",
         {{Item::TransOption, "18"}, {Item::MatrixOption, "3"}},
         "",
         "WORK3.QEL",
         "TEMP3.QEL",
         {{1, 2}, {3, 0}, {0, 6}},
         "Matrix transposed."},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so a matrix, report or choices file left by an earlier case
        // could make a later one pass or change its result. fs::remove merely returns false for a
        // file that does not exist.
        for (const char* stale : {"WORK.QEL", "WORK2.QEL", "WORK3.QEL", "TEMP.QEL", "TEMP2.QEL", "TEMP3.QEL",
                                  "RESULT.TXT", "TAVREL.ERR", "CHOICES.TMP"})
            fs::remove(stale);
        // Only the case's own work matrix exists during the run. If MatrixOption were ignored, the
        // module would find no WORK.QEL and the case would fail.
        writeWork(c.input);
        if (*c.choices)
            writeFileBytes("CHOICES.TMP", c.choices);
        writeFileBytes("TAVREL7.OPT", testsupport::optionsFileWith(c.items));
        entry();
        // ASSERT leaves the whole test, so the cases after a failing one are not run. SCOPED_TRACE
        // names the case in the message.
        ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
        calc::CalcMatrix m;
        ASSERT_EQ(calc::READMATRIX(c.output, 1, 1, 0, 1, 0, m), 0);
        ASSERT_EQ(m.nent, static_cast<std::int32_t>(c.expected.size()));
        ASSERT_EQ(m.natt, static_cast<std::int32_t>(c.expected[0].size()));
        for (std::int32_t i = 0; i < m.nent; ++i)
            for (std::int32_t j = 0; j < m.natt; ++j)
                EXPECT_NEAR(m.at(i, j), c.expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)],
                            1e-5)
                    << i << "," << j;
        if (c.reportLine) {
            // The added line end makes a prefix fail: "   p = 2" is not satisfied by a line
            // reading "   p = 2.5".
            EXPECT_NE(readFileBytes("RESULT.TXT").find(std::string(c.reportLine) + "\r\n"), std::string::npos)
                << readFileBytes("RESULT.TXT");
        }
    }
}

TEST_F(DataModifyModule, DeletionByMinimumCountReadsNFromTheOptionsFile) {
    // Columns with 0, 3, 5 and 8 non-zero values in eight rows; N = 5 (item
    // 6, held as a whole number) drops the first two.
    {
        std::FILE* file = std::fopen("WORK.QEL", "wb");
        ASSERT_NE(file, nullptr);
        std::vector<float> values;
        // Each pass of the outer loop appends one column of eight values. For 3 that is 1, 2, 3
        // and five zeros, so the non-zero count is the number in the list.
        for (const int nonzero : {0, 3, 5, 8})
            for (int i = 0; i < 8; ++i)
                values.push_back(i < nonzero ? static_cast<float>(i + 1) : 0.0f);
        std::vector<std::string> rows, columns = {"None", "Three", "Five", "Eight"};
        for (int i = 1; i <= 8; ++i)
            rows.push_back("SU" + std::to_string(i));
        std::string rowEntity = "Plots", colEntity = "Species";
        ASSERT_EQ(
            calc::WRITESHEET(file, 8, 4, values.data(), rows, columns, "QQQQ", rowEntity, colEntity, 0, 1, 1),
            0);
    }
    writeFileBytes("TAVREL7.OPT", testsupport::optionsFileWith(
                                      {{Item::TransOption, "20"}, {Item::RowCol, "2"}, {Item::NValue, "5"}}));
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
    // "Fewer than 5" is strict: the column with exactly five non-zero values stays, while those
    // with none and three go.
    ASSERT_EQ(m.natt, 2);
    EXPECT_EQ(m.nent, 8);
    EXPECT_EQ(m.colNames[0].substr(0, 4), "Five");
    EXPECT_EQ(m.colNames[1].substr(0, 5), "Eight");
    // The fifth row of Five is its last non-zero value, 5, which shows that the cells moved along
    // with the name.
    EXPECT_EQ(m.at(4, 0), 5.0f);
    const std::string report = readFileBytes("RESULT.TXT");
    EXPECT_NE(report.find("Deleted columns with fewer than 5 nonzero values.\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("   2 columns deleted.\r\n"), std::string::npos) << report;
}

TEST_F(DataModifyModule, SuppressAndAppendComeFromTheOptionsFile) {
    // Suppress (item 286) held 1: the matrix but no report.
    writeWork();
    // The three runs below build on this one report file, so their order matters: the first must
    // leave it untouched, the second must add to it and the third must replace it.
    writeFileBytes("RESULT.TXT", "earlier run\r\n");
    writeFileBytes("TAVREL7.OPT",
                   testsupport::optionsFileWith({{Item::TransOption, "18"}, {Item::Suppress, "1"}}));
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    EXPECT_TRUE(fs::exists("TEMP.QEL"));
    // Equality with the whole seeded text shows that the suppressed run neither added to the
    // report nor emptied it.
    EXPECT_EQ(readFileBytes("RESULT.TXT"), "earlier run\r\n");

    // AppendToResults (item 304) held 1: the report follows what was there.
    writeFileBytes("TAVREL7.OPT",
                   testsupport::optionsFileWith({{Item::TransOption, "18"}, {Item::AppendToResults, "1"}}));
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    std::string report = readFileBytes("RESULT.TXT");
    // rfind with position 0 can match only at the start, so the earlier text must still open the
    // file.
    EXPECT_EQ(report.rfind("earlier run\r\n", 0), 0u) << report;
    EXPECT_NE(report.find("Matrix transposed."), std::string::npos);

    // Neither: a fresh report replaces the old one.
    writeFileBytes("TAVREL7.OPT", testsupport::optionsFileWith({{Item::TransOption, "18"}}));
    // No options carry over from the run before, because the options file is written anew without
    // AppendToResults.
    entry();
    report = readFileBytes("RESULT.TXT");
    EXPECT_EQ(report.find("earlier run"), std::string::npos);
    EXPECT_NE(report.find("Matrix transposed."), std::string::npos);
}

namespace {

// A matrix file of `rows` rows R1.. and the named columns, cell (i, j) =
// 10 i + j (1-based i), or the given values column by column.
void writeMatrixFile(const char* name, std::int32_t rows, std::vector<std::string> columns,
                     std::vector<float> values = {}, const char* rowPrefix = "R") {
    // The column count comes from the list of names. Given values must therefore hold rows times
    // that many cells, column by column.
    const auto natt = static_cast<std::int32_t>(columns.size());
    // Generated cells tell their own origin: with columns A and B, R1 has 10 and 11, and R30 has
    // 300 and 301. Later checks use this to see which row and column a cell came from.
    if (values.empty())
        for (std::int32_t j = 0; j < natt; ++j)
            for (std::int32_t i = 0; i < rows; ++i)
                values.push_back(static_cast<float>(10 * (i + 1) + j));
    std::vector<std::string> rowNames;
    for (std::int32_t i = 0; i < rows; ++i)
        rowNames.push_back(rowPrefix + std::to_string(i + 1));
    std::string rowEntity = "Plots", colEntity = "Species";
    std::FILE* file = std::fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(calc::WRITESHEET(file, rows, natt, values.data(), rowNames, columns, std::string(natt, 'Q'),
                               rowEntity, colEntity, 0, 1, 1),
              0);
}

template <class Set> void writeOptionsWith(Set set) {
    // Each call starts from factory values, so nothing set for an earlier run in the same test
    // remains. The set function changes only the fields the run is about.
    tavrel::app::OptionValues values = tavrel::app::OptionValues::factory();
    set(values);
    ASSERT_TRUE(tavrel::app::WriteOptionsFile(values, "TAVREL7.OPT", '.').ok);
}

calc::CalcMatrix readBack(const char* name) {
    calc::CalcMatrix m;
    // A fatal ASSERT cannot be used in a function that returns a value, so this is an EXPECT.
    // After a failed read the caller still gets m.
    EXPECT_EQ(calc::READMATRIX(name, 1, 1, 0, 1, 0, m), 0) << name;
    return m;
}

} // namespace

TEST_F(DataModifyModule, DeletingRowsOfMainAndSecondLeavesBothTempFiles) {
    writeMatrixFile("WORK.QEL", 4, {"A", "B"});
    writeMatrixFile("WORK2.QEL", 4, {"Elev"});
    // The names are listed once, but the same rows must leave both matrices.
    writeFileBytes("CHOICES.TMP", "R2\r\nR4\r\n");
    writeOptionsWith([](tavrel::app::OptionValues& v) {
        v.TransOption = 21;
        v.RelativizeOptions.RowCol = 0;
        v.MatrixOption = 3; // main and second
    });
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    const calc::CalcMatrix main = readBack("TEMP.QEL"), second = readBack("TEMP2.QEL");
    ASSERT_EQ(main.nent, 2);
    ASSERT_EQ(second.nent, 2);
    // Column by column: A keeps 10 and 30 from R1 and R3, and B keeps 11 and 31. Elev in the
    // second matrix keeps the same two rows.
    EXPECT_EQ(main.values, (std::vector<float>{10, 30, 11, 31}));
    EXPECT_EQ(second.values, (std::vector<float>{10, 30}));
    EXPECT_EQ(second.rowNames[1].substr(0, 2), "R3");
    EXPECT_NE(readFileBytes("RESULT.TXT").find("written to TEMP2.QEL"), std::string::npos);
}

TEST_F(DataModifyModule, DeletingMainColumnsTakesTheTraitsRowsAlong) {
    // Main 2 x 3 (species A, B, C); traits 3 species x 1 trait.
    writeMatrixFile("WORK.QEL", 2, {"A", "B", "C"}, {1, 0, 0, 0, 5, 6});
    // The empty prefix names the traits rows 1, 2 and 3, not A, B and C. The rows therefore follow
    // the main matrix's columns by position, not by name.
    writeMatrixFile("WORK3.QEL", 3, {"Height"}, {7, 8, 9}, "");
    // The non-zero counts of A, B and C are 1, 0 and 2. With N = 2 only C stays, so only the third
    // traits row, with height 9, may stay.
    writeOptionsWith([](tavrel::app::OptionValues& v) {
        v.TransOption = 20; // fewer than 2 non-zero values
        v.NValue = "2";
        v.RelativizeOptions.RowCol = 1;
        v.MatrixOption = 4; // main and traits
    });
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    const calc::CalcMatrix main = readBack("TEMP.QEL"), traits = readBack("TEMP3.QEL");
    EXPECT_EQ(main.natt, 1);
    EXPECT_EQ(main.colNames[0].substr(0, 1), "C");
    ASSERT_EQ(traits.nent, 1);
    EXPECT_EQ(traits.values, (std::vector<float>{9}));
    // Main and traits were chosen, so no file for the second matrix may appear.
    EXPECT_FALSE(fs::exists("TEMP2.QEL"));
}

TEST_F(DataModifyModule, AppendingThreeRowsToThirtyWithMissingValues) {
    writeMatrixFile("WORK.QEL", 30, {"A", "B"});
    // The appended rows have B and a new column N, not A.
    writeMatrixFile("Extra.qel", 3, {"B", "N"}, {}, "X");
    // With missing values allowed, the result has the columns of both matrices: A and B from the
    // main one, then N. A cell whose matrix lacks the column is filled with -9.
    writeOptionsWith([](tavrel::app::OptionValues& v) {
        v.TransOption = 24;
        v.MatrixOption = 0;
        v.AppendAugmentOptions.AppendMatrixFile = "Extra.qel";
        v.Filename = "Extra.qel";
        v.AppendAugmentOptions.AllowMissing = 1;
        v.AppendAugmentOptions.QuantitativeMissing = 1;
        v.AppendAugmentOptions.QuantitativeValue = "-9";
    });
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    const calc::CalcMatrix m = readBack("TEMP.QEL");
    ASSERT_EQ(m.nent, 33);
    ASSERT_EQ(m.natt, 3);
    EXPECT_EQ(m.at(29, 0), 300.0f); // R30, A
    EXPECT_EQ(m.at(30, 0), -9.0f);  // X1 lacks A
    // B is the second column of the main matrix but the first of Extra.qel. The value 10 shows
    // that columns are matched by name; matching by position would bring 11.
    EXPECT_EQ(m.at(30, 1), 10.0f);  // X1, B
    EXPECT_EQ(m.at(32, 2), 31.0f);  // X3, N (second column of Extra)
    EXPECT_EQ(m.at(0, 2), -9.0f);   // R1 lacks N
    EXPECT_EQ(m.rowNames[32].substr(0, 2), "X3");

    // Without missing values allowed the names must match.
    writeOptionsWith([](tavrel::app::OptionValues& v) {
        v.TransOption = 24;
        v.AppendAugmentOptions.AppendMatrixFile = "Extra.qel";
        v.AppendAugmentOptions.AllowMissing = 0;
    });
    // The first run left a TEMP.QEL. It has to go before the refused run, or its absence
    // afterwards could not be checked.
    fs::remove("TEMP.QEL");
    entry();
    EXPECT_EQ(readFileBytes("TAVREL.ERR"),
              "Column names of the two matrices do not match. Allow missing values to append anyway.\r\n");
    EXPECT_FALSE(fs::exists("TEMP.QEL"));
}

TEST_F(DataModifyModule, StratifiedSampleOfMainAndSecond) {
    // Ten rows; the second matrix's column Group holds 1, 2, 1, 2, ... so
    // each group has five rows.
    writeMatrixFile("WORK.QEL", 10, {"A"});
    writeMatrixFile("WORK2.QEL", 10, {"Group"}, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    // Three rows are to be kept from each value of Group, which is a column of the second matrix
    // and not of the main one. Two groups give six rows, and with option 3 the same rows must be
    // taken from both matrices.
    writeOptionsWith([](tavrel::app::OptionValues& v) {
        v.TransOption = 19;
        v.MatrixOption = 3;
        v.RandomSampleOptions.SimpleOrStratified = 1;
        v.RandomSampleOptions.RowsStatified = "3";
        v.RandomSampleOptions.StratificationVariable = "Group";
    });
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    const calc::CalcMatrix main = readBack("TEMP.QEL"), second = readBack("TEMP2.QEL");
    ASSERT_EQ(main.nent, 6);
    ASSERT_EQ(second.nent, 6);
    // Which rows are drawn is left open. The checks cover what must hold for any draw: three rows
    // per group, no row twice, and the same rows in both outputs.
    std::map<float, int> perGroup;
    std::set<std::string> names;
    for (std::int32_t i = 0; i < 6; ++i) {
        ++perGroup[second.at(i, 0)];
        names.insert(main.rowNames[static_cast<std::size_t>(i)]);
        // The same rows in both: row Rk has A = 10 k and group 1 + (k+1) % 2.
        const int k = static_cast<int>(main.at(i, 0)) / 10;
        // For example, a drawn R4 has A = 40, so k is 4, which is even, and its group must be 2.
        EXPECT_EQ(second.at(i, 0), static_cast<float>(k % 2 == 1 ? 1 : 2));
        EXPECT_EQ(main.rowNames[static_cast<std::size_t>(i)], second.rowNames[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(perGroup, (std::map<float, int>{{1.0f, 3}, {2.0f, 3}}));
    EXPECT_EQ(names.size(), 6u) << "without replacement";

    // Six from groups of five cannot be drawn without replacement.
    writeOptionsWith([](tavrel::app::OptionValues& v) {
        // Only the main matrix is sampled this time, but Group is still found, because WORK2.QEL
        // remains in the folder. Each group has five rows, so asking for six must be refused.
        v.TransOption = 19;
        v.MatrixOption = 0;
        v.RandomSampleOptions.SimpleOrStratified = 1;
        v.RandomSampleOptions.RowsStatified = "6";
        v.RandomSampleOptions.StratificationVariable = "Group";
    });
    entry();
    EXPECT_EQ(readFileBytes("TAVREL.ERR"),
              "A group has fewer rows than the number to keep from each group.\r\n");
}

// The power transformation of figures typed with one or two decimals: each
// becomes the power of the user's figure in double (0.9 squared reads
// 0.81 to the fifteen digits the matrix window shows; 9.3 squared 86.49),
// never the square of a single (0.8099999, 86.49001), and the column left
// out keeps its figures exactly. p = 0.3 is the p the user typed, not its
// single (R: c(0.9, 9.3, 2.1)^0.3).
TEST_F(DataModifyModule, PowerTransformationOfTheUsersFiguresShowsNoSingleNoise) {
    std::FILE* file = std::fopen("WORK.QEL", "wb");
    ASSERT_NE(file, nullptr);
    // The values are passed as double, where the other tests pass float. A float array would round
    // 0.9 before the module saw it, and the check could not tell where the error arose.
    const double values[] = {0.9, 9.3, 2.1, 0.12, 2.3, 8.3};
    std::vector<std::string> rows = {"SU1", "SU2", "SU3"}, columns = {"A", "B"};
    std::string rowEntity = "Plots", colEntity = "Species";
    ASSERT_EQ(calc::WRITESHEET(file, 3, 2, values, rows, columns, "QQ", rowEntity, colEntity, 0, 1, 1), 0);
    writeFileBytes("CHOICES.TMP", "A\r\n");
    const struct {
        const char* p;
        double expected[3];
        const char* shown[3];
    } cases[] = {{"2", {0.81, 86.49, 4.41}, {"0.81", "86.49", "4.41"}},
                 {"0.3",
                  {0.9688861611972633, 1.9522924940869435, 1.2492972627406829},
                  {"0.968886161197263", "1.95229249408694", "1.24929726274068"}}};
    // Both cases read the same WORK.QEL. The second expects powers of the original figures, so the
    // module must not have written its result back into the work matrix.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("p = ") + c.p);
        tavrel::app::OptionValues v = tavrel::app::OptionValues::factory();
        v.TransOption = 1;
        v.PowerPValue = c.p;
        v.MatrixOption = 0;
        ASSERT_TRUE(tavrel::app::WriteOptionsFile(v, "TAVREL7.OPT", '.').ok);
        entry();
        ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
        // ExactMatrix lets the checks below compare in double precision.
        calc::ExactMatrix m;
        ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
        ASSERT_EQ(m.natt, 2);
        for (std::int32_t i = 0; i < 3; ++i) {
            // The relative bound of 4e-16 is less than two machine epsilons of a double, so it
            // allows differences in the last bits only. An error of single precision, around 1e-8
            // relative, would be far outside it.
            EXPECT_NEAR(m.at(i, 0), c.expected[i], 4e-16 * c.expected[i]) << "row " << i + 1;
            char shown[32];
            std::snprintf(shown, sizeof shown, "%.15g", m.at(i, 0));
            EXPECT_STREQ(shown, c.shown[i]) << "row " << i + 1;
            // Column B was not chosen, so exact equality is required. values[3 + i] is its row i,
            // since the first three entries belong to A.
            EXPECT_EQ(m.at(i, 1), values[3 + i]) << "row " << i + 1;
        }
    }
}
