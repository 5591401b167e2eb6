// The widget-free side of the matrix errors window and the repair: cell
// references, the error list, the repaired copy of each method read back
// through the scanner, and the result-file texts.
#include "matrix/core/CellNumberFormat.h"
#include "session/core/Session.h"
#include "matrix/core/CellReference.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/MatrixErrorListing.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/RepairMatrixWriter.h"
#include "matrix/core/RepairReport.h"
#include "matrix/core/TChildParams.h"

#include "RepairFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>

using namespace tavrel::app;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

// Keeps what the code under test reports about its progress. An empty text means that start was
// not called, which is how a test sees that no gauge was shown.
class RecordingProgress final : public ProgressSink {
  public:
    int cancelAtStep = -1; // cancel at this call of step (1-based); -1 never
    std::string text;
    int steps = 0;
    bool finished = false;
    bool start(const std::string& t) override {
        text = t;
        return true;
    }
    // The count is raised before the comparison, so the first call is step 1 and -1 can never
    // match. Returning false asks the caller to stop.
    bool step(int) override { return ++steps != cancelAtStep; }
    void finish() override { finished = true; }
};

// Columns count from 0 in letters that have no zero digit: 25 is Z, 26 is AA, 701 is ZZ and 702 is
// AAA. Rows also count from 0 and are shown one higher, so column 1 and row 4 give B5.
TEST(CellReference, LettersAndRowNumbers) {
    const struct {
        int column, row;
        const char* expected;
    } cases[] = {{0, 0, "A1"},   {1, 4, "B5"},   {25, 9, "Z10"},  {26, 0, "AA1"},
                 {51, 1, "AZ2"}, {52, 2, "BA3"}, {701, 0, "ZZ1"}, {702, 0, "AAA1"}};
    for (const auto& c : cases)
        EXPECT_EQ(CellReference(c.column, c.row), c.expected) << c.column << "," << c.row;
}

// A matrix file opened as the matrix window would: scan, slot record,
// reader and the window's view of the cells.
class RepairCore : public ::testing::Test {
  protected:
    // The order matters: the scan supplies the slot and the reader, the cells need the reader, and
    // the listing needs the cells and the slot. ASSERT leaves only this method, so a test goes on
    // after a failure here.
    void open(const std::string& bytes) {
        tavrel::app::Session::current().cellNumberFormat() = {};
        file = dir.file("plots.qel");
        writeFileBytes(file, bytes);
        scan = QelScanner::scanFile(file);
        slot = &tavrel::app::Session::current().slotTable().record(MainSlot);
        slot->fileName = "plots.qel";
        repairtest::fillSlot(*slot, scan);
        ASSERT_TRUE(repairtest::openReader(reader, file, scan));
        // The cells refer to the reader and look up categories in the scan member, so both must
        // stay unchanged while the cells are in use. The decimal point is given explicitly, which
        // makes the texts independent of the locale.
        cells = std::make_unique<MatrixCellInput>(
            reader, [this](std::int64_t c) { return scan.categoriesOf(static_cast<std::uint32_t>(c)); },
            tavrel::app::Session::current().cellNumberFormat(), '.');
        RecordingProgress quiet;
        ASSERT_TRUE(listing.build(*slot, tavrel::app::Session::current().matrixErrors()[MainSlot], *cells,
                                  quiet, "plots.qel"));
    }

    // Writes Repair.qel by `method` and scans it.
    QelScanResult repair(int method, double q = 0.0, const std::string& c = "Missing") {
        RepairMatrixWriter writer(*slot, listing, *cells, method, q, c);
        RecordingProgress progress;
        const QelWriteResult result = writer.write(dir.file("Repair.qel"), progress);
        EXPECT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(progress.text, "Saving Repair.qel");
        repaired = QelScanner::scanFile(dir.file("Repair.qel"));
        EXPECT_TRUE(repairtest::openReader(repairedReader, dir.file("Repair.qel"), repaired));
        return repaired;
    }

    // A cell of Repair.qel: its number, or its category name / label.
    std::string text(std::int64_t row, std::int64_t column) {
        MatrixCellRecord rec;
        EXPECT_TRUE(repairedReader.readCell(row, static_cast<std::uint32_t>(column), rec));
        if (rec.kind == MatrixCellRecord::Kind::Label)
            return rec.text;
        if (rec.kind == MatrixCellRecord::Kind::None)
            return "<none>";
        // Rows 0 to 3 hold counts, types and names, so a number there is never looked up as a
        // category code. A code without a category falls through and is shown as a number.
        if (const auto* list = repaired.categoriesOf(static_cast<std::uint32_t>(column)); list && row > 3) {
            for (const QelCategory& cat : *list)
                if (cat.code == rec.number)
                    return "cat:" + cat.name;
        }
        return "num:" + FormatGeneral(rec.number, 15, '.');
    }

    // Declared first and therefore destroyed last, after the readers that work on files in it.
    TempDir dir;
    std::filesystem::path file;
    QelScanResult scan;
    QelScanResult repaired;
    TChildParams* slot = nullptr;
    MatrixCellReader reader;
    MatrixCellReader repairedReader;
    std::unique_ptr<MatrixCellInput> cells;
    MatrixErrorListing listing;
};

// Data starts at file row 4, so p1 in the second column is column 2 and row 4, shown as C5. Lines
// follow the order of the errors, and names are listed once each.
TEST_F(RepairCore, ListsOneLinePerCellWithNamesTypeReferenceTextAndMessage) {
    open(repairtest::mixedErrorsMatrix());
    const std::vector<std::string> expected = {
        "plots       species      Type   Cell     Value                Error",
        "p1          sp2          Q      C5       \"INF\"                INF (division by zero)",
        "p2          sp1          Q      B6       \"x\"                  Expecting number",
        "p3          sp2          Q      C7       \"\"                   Missing value",
    };
    EXPECT_EQ(listing.lines(), expected);
    EXPECT_EQ(listing.errorRows(), (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(listing.errorColumns(), (std::vector<std::string>{"sp2", "sp1"}));
    EXPECT_TRUE(listing.quantitativeError());
    EXPECT_FALSE(listing.allRowsHaveErrors());
    EXPECT_FALSE(listing.allColumnsHaveErrors());
    // Only "Expecting number" and "Missing value" take a row out.
    EXPECT_EQ(listing.removableRows(), (std::vector<char>{0, 1, 1, 0}));
    EXPECT_EQ(listing.removableColumns(), (std::vector<char>{1, 1, 0}));
}

TEST_F(RepairCore, LaterErrorsOfACellAddNoLineAndAllRowsAreSeen) {
    open(repairtest::removableErrorsMatrix());
    // A copy of the session's list, so the additions stay local to the test.
    std::vector<TMatrixError> errors = tavrel::app::Session::current().matrixErrors()[MainSlot];
    // Row 5, column 1 already has an error and gets no second line. The other two are new cells,
    // so there are the heading, two old and two new lines, 5 in all. With them all four rows and
    // all three columns have errors.
    errors.push_back({5, 1, 3});
    errors.push_back({4, 3, 1});
    errors.push_back({7, 2, 3});
    RecordingProgress quiet;
    ASSERT_TRUE(listing.build(*slot, errors, *cells, quiet, "plots.qel"));
    ASSERT_EQ(listing.lines().size(), 5u);
    EXPECT_EQ(listing.lines()[3],
              "p1          habitat      C      D5       \"wet\"                Expecting number");
    EXPECT_EQ(listing.lines()[4],
              "p4          sp2          Q      C8       \"6\"                  Missing value");
    EXPECT_TRUE(listing.allRowsHaveErrors());
    EXPECT_TRUE(listing.allColumnsHaveErrors());
    EXPECT_TRUE(quiet.text.empty()) << "no gauge for a short list";
}

TEST_F(RepairCore, BadTypeCellIsListedWithoutNames) {
    open(repairtest::badTypeMatrix());
    ASSERT_EQ(listing.lines().size(), 2u);
    // Row index 2 is the type row, so the line starts at the cell reference, without plot, species
    // and type. The column is still named in the error columns, but it does not count as
    // quantitative.
    EXPECT_EQ(listing.lines()[1], "C3       \"X\"                  Expecting \"Q\" or \"C\"");
    EXPECT_TRUE(listing.errorRows().empty());
    EXPECT_EQ(listing.errorColumns(), std::vector<std::string>{"sp2"});
    EXPECT_FALSE(listing.quantitativeError());
}

TEST_F(RepairCore, LongListsReportProgressAndStopOnCancel) {
    open(repairtest::removableErrorsMatrix());
    // One more than the threshold, so the gauge is used. All errors are for the same cell, so the
    // list still ends with only the heading and one line.
    std::vector<TMatrixError> errors(MatrixErrorListing::GaugeThreshold + 1, TMatrixError{5, 1, 1});
    RecordingProgress progress;
    ASSERT_TRUE(listing.build(*slot, errors, *cells, progress, "plots.qel"));
    EXPECT_EQ(progress.text, "Loading plots.qel errors list");
    EXPECT_GE(progress.steps, static_cast<int>(errors.size()));
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(listing.lines().size(), 2u);

    RecordingProgress cancelling;
    // Stopping early makes build return false, but finish must be called all the same so that the
    // gauge is closed.
    cancelling.cancelAtStep = 10;
    EXPECT_FALSE(listing.build(*slot, errors, *cells, cancelling, "plots.qel"));
    EXPECT_TRUE(cancelling.finished);
}

TEST_F(RepairCore, ChangeTypeMakesErrorColumnsCategorical) {
    open(repairtest::mixedErrorsMatrix());
    // The whole column changes and not only its bad cells: the valid 1.2345678901 becomes a
    // category named by its full digits, and "x" and INF become categories as they stand.
    const QelScanResult r = repair(RepairMatrixWriter::ChangeType);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.columnTypes, "CCC");
    EXPECT_EQ(text(5, 1), "cat:x");
    EXPECT_EQ(text(4, 1), "cat:1.2345678901");
    EXPECT_EQ(text(6, 2), "cat:"); // the missing value: an empty category
    EXPECT_EQ(text(4, 2), "cat:INF");
    EXPECT_EQ(text(7, 3), "cat:NaN");
    EXPECT_EQ(r.rowNames, (std::vector<std::string>{"p1", "p2", "p3", "p4"}));
}

TEST_F(RepairCore, ReplacementGoesIntoErrorCellsAndNanTexts) {
    open(repairtest::mixedErrorsMatrix());
    // Values unlike the defaults are used, so a cell holding -1.5 or Gap must have come from these
    // arguments. The types stay QQC, since each cell gets the replacement that fits its column.
    const QelScanResult r = repair(RepairMatrixWriter::Replace, -1.5, "Gap");
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.columnTypes, "QQC");
    EXPECT_EQ(text(4, 2), "num:-1.5");
    EXPECT_EQ(text(5, 1), "num:-1.5");
    EXPECT_EQ(text(6, 2), "num:-1.5");
    // A categorical cell reading "NaN" takes the categorical replacement.
    EXPECT_EQ(text(7, 3), "cat:Gap");
    EXPECT_EQ(text(4, 3), "cat:wet");
    // Values are copied exactly, not as the window rounds them.
    MatrixCellRecord rec;
    // Compared as a double and not through text(), which formats with 15 digits.
    ASSERT_TRUE(repairedReader.readCell(4, 1, rec));
    EXPECT_EQ(rec.number, 1.2345678901);
    // The headings are copied unchanged, here the row count and the third column's name.
    EXPECT_EQ(text(0, 0), "num:4");
    EXPECT_EQ(text(3, 3), "habitat");
}

TEST_F(RepairCore, RemovalZeroesTheRowsOrColumnsToRemove) {
    open(repairtest::removableErrorsMatrix());
    // The writer does not take rows out. It fills them with zeros so that the copy can be read
    // without errors, and removing them is left to a later step. The whole row is zeroed: p2's
    // good value in sp2 becomes 0 as well.
    QelScanResult r = repair(RepairMatrixWriter::RemoveRows);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(text(5, 1), "num:0");
    EXPECT_EQ(text(6, 2), "num:0");
    EXPECT_EQ(text(5, 2), "num:0");
    EXPECT_EQ(text(4, 2), "num:2");

    // Now whole columns are zeroed, including the valid cells of p1 in sp1 and p4 in sp2, while
    // habitat keeps its categories.
    r = repair(RepairMatrixWriter::RemoveColumns);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(text(4, 1), "num:0");
    EXPECT_EQ(text(7, 2), "num:0");
    // A "NaN" text is taken for a missing number, whatever its column.
    EXPECT_EQ(text(7, 3), "cat:0");
    EXPECT_EQ(text(6, 3), "cat:wet");
}

TEST(RepairReport, ErrorListAndReplacementReports) {
    // Years count from 1900 and months from 0, so 2 is March. With tm_isdst at -1, mktime decides
    // about summer time itself. The date is built in local time, so the expected text holds in any
    // time zone.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 9;
    tm.tm_min = 7;
    tm.tm_sec = 3;
    tm.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    // The title's 18 characters and two spaces make 20, and with 29 stars on each side 78. The
    // closing line's text has 28 characters, so (76 - 28) / 2 gives the 24 stars used below.
    const std::string stars(29, '*'); // (76 - 18) / 2 in front, filled to 78
    EXPECT_EQ(RepairReport::ErrorList("Main Matrix Errors", {"head", "line"}, when),
              "\r\n\r\n" + stars + " Main Matrix Errors " + stars +
                  "\r\nTavrel, 7.04\r\n5 Mar 2024, 9:07:03\r\n\r\nhead\r\nline\r\n\r\n" +
                  std::string(24, '*') + " Main Matrix Errors completed " + std::string(24, '*') +
                  "\r\n5 Mar 2024, 9:07:03\r\n");
    // Method 2 prints both replacement values between the method and the list.
    const std::string replaced = RepairReport::ReplacedData(
        2, "Insert replacement value into data error cells", "0", "Missing", {"head"}, when);
    EXPECT_NE(
        replaced.find("\r\nRepair Method: Insert replacement value into data error cells\r\n\r\n"
                      "Quantitative Replacement Value: 0\r\nCategorical  Replacement Value: Missing\r\n\r\n"
                      "head\r\n\r\n"),
        std::string::npos);
    EXPECT_NE(replaced.find(" Replacement Completed "), std::string::npos);
    const std::string changed =
        RepairReport::ReplacedData(1, "Change Q type to C", "0", "Missing", {"head"}, when);
    EXPECT_NE(changed.find("Repair Method: Change Q type to C\r\n\r\nhead\r\n"), std::string::npos);
    // The values were passed for method 1 too, but they must not appear, because changing the type
    // uses neither of them.
    EXPECT_EQ(changed.find("Replacement Value"), std::string::npos);
}

} // namespace
