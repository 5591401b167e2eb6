/*
 * Checks the text that an error code, a file code, a row number and a name turn into, mostly by
 * reading back the bytes of the TAVREL.ERR that each report leaves in the current folder. The
 * table version is state shared between calls: it is set directly or by BEGINRUN, and decides
 * whether the last entries yield any text. Two tests also ask the message functions directly, to
 * count the table's entries and to see how a long list is cut.
 */
#include "calc/ErrorReport.h"

#include "calc/EntryFrame.h"

#include "CalcRunFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Gives each test a current folder of its own, since the reports take no path and their file is
// looked for in dir_.
class ErrorReport : public ::testing::Test {
  protected:
    void SetUp() override { cwd_ = std::make_unique<testsupport::CurrentFolder>(dir_.path()); }
    // Runs after a failed assertion too, so a narrower table version chosen by one test does not
    // reach the next.
    void TearDown() override {
        calc::setErrTableVersion(calc::ErrTableVersion::Full);
        cwd_.reset();
    }
    std::string errFile() const { return testsupport::readFileBytes(dir_.file("TAVREL.ERR")); }
    bool errExists() const { return std::filesystem::exists(dir_.file("TAVREL.ERR")); }

    // Declared before cwd_ and so destroyed after it: the folder outlives the object that was
    // given its path.
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::CurrentFolder> cwd_;
};

} // namespace

TEST_F(ErrorReport, FileLinesRowAndErrorLines) {
    struct Case {
        std::int32_t code, file, row;
        const char* name;
        const char* expected;
    };
    // A row of 0 drops the row line, and a code of 0 leaves the file's line alone. The row's
    // meaning depends on the codes: "Row:" for file 1, "Item:" for file 6, a variable number for
    // code 26, the rejected option for code 312. Names are padded to 12 columns, so GRP is
    // followed by nine blanks and then the separating one.
    const Case cases[] = {
        {3, 1, 17, "", "Error reading main matrix.\r\n Row:      17\r\nData read error.\r\n"},
        {3, 1, 0, "", "Error reading main matrix.\r\nData read error.\r\n"},
        {50, 0, 0, "", "Program interrupted by user.\r\n"},
        {15, 6, 1, "",
         "Check for possible\r\n mixed or multiple version numbers of Tavrel.\r\nError reading Tavrel "
         "options "
         "file.\r\nItem:     1\r\n"},
        {26, 0, 0, "", "Zero variance in one or more variables;\r\nattempt to divide by zero.\r\n"},
        {26, 0, 5, "SPECIES_A",
         "Zero variance in one or more variables;\r\nattempt to divide by zero.\r\nVariable number       5   "
         "    "
         "Name: SPECIES_A   \r\n"},
        {0, 13, 0, "", "Error writing graph file.\r\n"},
        {42, 3, 0, "", "Error reading graph file.\r\nGraph file not found.\r\n"},
        {312, 0, 3, "", "Unrecognized option for retrieving value labels:          3\r\n"},
        {58, 0, 0, "", " Variable name in CHOICES.TMP doesn`t match data.\r\n"},
        {1795, 0, 0, "", "Could not get addresses for SAVENMS from progressgauge7.so\r\n"},
        {240, 0, 0, "", "Unknown node number in wizard.\r\n"},
        {244, 0, 0, "GRP", "GRP          has unbalanced group sizes.\r\n"},
        {125, 57, 0, "",
         "Error reading value labels file.\r\nError opening value labels file or file not found.\r\n"},
        {233, 17, 0, "",
         "Error reading model specification file.\r\nError in specifications for trial model.\r\n"},
        {0, 43, 0, "", "Error writing model specification file.\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calc::ERRREPORT(c.code, c.file, c.row, c.name), c.code);
        // The whole file is compared, so text left over from the case before would fail here.
        EXPECT_EQ(errFile(), c.expected) << "code " << c.code << " file " << c.file << " row " << c.row;
    }
}

TEST_F(ErrorReport, CodesWithoutEntryLeaveAnEmptyFile) {
    for (std::int32_t code : {0, 28, 400}) {
        calc::ERRREPORT(50, 0, 0); // a previous report is replaced
        calc::ERRREPORT(code, 0, 0);
        // Existence is checked apart from the content, to tell an empty file from none.
        EXPECT_TRUE(errExists());
        EXPECT_EQ(errFile(), "") << code;
    }
}

TEST_F(ErrorReport, TableVersionsDropTheirLastEntries) {
    calc::setErrTableVersion(calc::ErrTableVersion::Without326And327);
    calc::ERRREPORT(326, 0, 0);
    EXPECT_EQ(errFile(), "");
    calc::setErrTableVersion(calc::ErrTableVersion::Without327);
    // The same code as above, now with text: the version counts when the report is made.
    calc::ERRREPORT(326, 0, 0);
    EXPECT_EQ(errFile(), "Randomization created empty row(s) 1000 times. Matrix too sparse, giving up.\r\n");
    calc::ERRREPORT(327, 0, 0);
    EXPECT_EQ(errFile(), "");
}

// Each library names its table version when its run starts.
TEST_F(ErrorReport, BeginningARunSelectsTheTableVersion) {
    calc::BEGINRUN(calc::ErrTableVersion::Without326And327);
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Without326And327);
    calc::ERRREPORT(326, 0, 0);
    EXPECT_EQ(errFile(), "");
    calc::BEGINRUN(calc::ErrTableVersion::Without327);
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Without327);
    // Without an argument the run goes back to Full, whatever version the run before it chose.
    calc::BEGINRUN();
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Full);
    calc::ERRREPORT(327, 0, 0);
    EXPECT_EQ(errFile(), "File empty or not gleanable with selected options,\r\n");
}

TEST_F(ErrorReport, TableHoldsEveryEntryAndNothingInItsGaps) {
    int files = 0;
    for (int code = -5; code <= 70; ++code)
        if (!calc::fileCodeMessage(code, 0).empty())
            ++files;
    EXPECT_EQ(files, 50); // 62: the trait weights file
    int errors = 0;
    // The range starts below zero and ends well past the highest code used here, 1795, so a stray
    // entry at either side changes the count.
    for (int code = -20; code <= 2000; ++code)
        if (!calc::errorCodeMessage(code, 1, "NAME").empty())
            ++errors;
    EXPECT_EQ(errors, 277); // 350-355: the trait weights file; 356-361: a value out of range,
                            // no variance, a score that is no number, rows a measure makes alike,
                            // a value that is no finite number, a reader's own refusal
    for (int gap :
         {23, 24, 28, 29, 53, 56, 78, 79, 88, 89, 92, 94, 103, 109, 129, 162, 274, 300, 328, 1790, 1796})
        EXPECT_TRUE(calc::errorCodeMessage(gap, 1, "").empty()) << gap;
    // The totals alone would miss one entry lost and another gained; a named gap catches the gain.
    for (int gap : {25, 30, 34, 39, 63})
        EXPECT_TRUE(calc::fileCodeMessage(gap, 1).empty()) << gap;
}

// Empty rows and columns are named all, each by its number and its name as
// the matrix gives it; a long list ends with the count of the rest.
TEST_F(ErrorReport, EmptyRowsAndColumnsAreNamedAll) {
    // Row numbers count from 1, so row 2 takes names[1]. Trailing blanks are cut, and the blank
    // name of row 3 drops the "Name:" part altogether.
    const std::vector<std::string> names = {"Plot 1      ", "Plot 2      ", "            ", "Bare4       "};
    EXPECT_EQ(calc::EMPTYREPORT(77, {2, 3, 4}, &names), 77);
    EXPECT_EQ(errFile(),
              "Delete empty rows from matrix, or choose another distance measure, if applicable then "
              "rerun.\r\n"
              "Row number       2   Name: Plot 2\r\n"
              "Row number       3\r\n"
              "Row number       4   Name: Bare4\r\n");
    EXPECT_EQ(calc::EMPTYREPORT(76, {6}), 76);
    EXPECT_EQ(errFile(), "Delete empty columns from matrix, then rerun\r\nColumn number       6\r\n");

    std::vector<std::int32_t> many(45);
    for (std::size_t k = 0; k < many.size(); ++k)
        many[k] = static_cast<std::int32_t>(k + 1);
    // With 45 columns the list stops at 40: one heading, 40 numbered lines and the closing count
    // of the other 5. The heading is lines[0], so lines[40] is column 40.
    const std::vector<std::string> lines = calc::emptyMessage(76, many);
    ASSERT_EQ(lines.size(), 1u + 40u + 1u);
    EXPECT_EQ(lines[40], "Column number      40");
    EXPECT_EQ(lines.back(), "... and 5 more empty columns (45 in all)");
}
