// The conformance scan of matrix files: crafted record streams with known
// faults, the header it collects, the row index and the category lookup.
#include "QelTestFiles.h"
#include "TempDir.h"

#include "matrix/core/QelCategoryLookup.h"
#include "matrix/core/QelRowReader.h"
#include "matrix/core/QelScanner.h"
#include "tavrel/QelFormat.h"

#include <gtest/gtest.h>

#include <limits>

using tavrel::app::QelErrorKind;
using tavrel::app::QelFormatError;
using tavrel::app::QelScanner;
using tavrel::app::QelScanResult;
namespace qel = tavrel::qel;

namespace {

// Builds record streams: a valid header for `columns` columns of the given
// types, then whatever a test appends.
class Stream {
  public:
    Stream& bof() { return qel::appendBof(s_), *this; }
    Stream& num(std::uint32_t row, std::uint32_t col, double v) {
        return qel::appendNumber(s_, col, row, v), *this;
    }
    Stream& label(std::uint32_t row, std::uint32_t col, std::string_view t) {
        return qel::appendLabel(s_, col, row, t), *this;
    }
    Stream& category(std::uint32_t col, std::uint32_t code, std::string_view name) {
        return qel::appendCategory(s_, col, code, name), *this;
    }
    Stream& eof() { return qel::appendEof(s_), *this; }
    Stream& raw(std::string_view b) { return s_.append(b), *this; }

    // BOF, counts, entity names, types and column names.
    Stream& header(int rows, const std::string& types) {
        // Only the row count comes from the caller; the column count is the length of types, so
        // header(1, "QC") declares 1 row and 2 columns. The declared rows need not match what a
        // test appends.
        bof()
            .num(0, 0, rows)
            .label(0, 1, "Plot")
            .num(1, 0, static_cast<double>(types.size()))
            .label(1, 1, "Sp");
        for (std::size_t c = 0; c < types.size(); ++c)
            label(2, static_cast<std::uint32_t>(c + 1), std::string(1, types[c]));
        for (std::size_t c = 0; c < types.size(); ++c)
            label(3, static_cast<std::uint32_t>(c + 1), "col" + std::to_string(c + 1));
        return *this;
    }
    // A full data row of numbers 1, 2, ...
    Stream& row(std::uint32_t r, int columns) {
        // Column 0 holds the row's name, and the cells after it hold their own column number
        // without a gap, so such a row lacks nothing unless the table is wider than columns.
        label(r, 0, "r" + std::to_string(r));
        for (int c = 1; c <= columns; ++c)
            num(r, static_cast<std::uint32_t>(c), c);
        return *this;
    }

    const std::string& bytes() const { return s_; }

  private:
    std::string s_;
};

std::vector<QelFormatError> errorsOf(const std::string& bytes) {
    return QelScanner::scanBytes(bytes).errors;
}

} // namespace

namespace tavrel::app {
// Readable failure output.
void PrintTo(const QelFormatError& e, std::ostream* os) {
    *os << "(row " << e.row << ", column " << e.column << ", " << qelErrorMessage(e.kind) << " x" << e.count
        << ")";
}
} // namespace tavrel::app

namespace {

// A run of missing cells in one row is a single entry: column is the first one missing and count
// the length of the run, so (4, 2, MissingValue, 2) stands for columns 2 and 3.
QelFormatError err(std::int64_t row, std::int64_t col, QelErrorKind kind, std::int64_t count = 1) {
    return {row, col, kind, count};
}

} // namespace

TEST(QelScanner, HandWrittenFileReadsCleanly) {
    const QelScanResult r = QelScanner::scanBytes(qeltest::hexFixture("two_by_two.hex"));
    EXPECT_FALSE(r.empty);
    EXPECT_FALSE(r.corrupt);
    EXPECT_TRUE(r.endedWithEof);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.declaredRows, 2);
    EXPECT_EQ(r.declaredColumns, 2);
    EXPECT_EQ(r.rowEntity, "Plot");
    EXPECT_EQ(r.columnEntity, "Species");
    EXPECT_EQ(r.columnTypes, "QQ");
    EXPECT_EQ(r.columnNames, (std::vector<std::string>{"Acer", "Pinus"}));
    EXPECT_EQ(r.rowNames, (std::vector<std::string>{"P1", "P2"}));
    // Counts include the header: rows 0 to 3 plus two data rows make 6, and the row-name column
    // plus two data columns make 3.
    EXPECT_EQ(r.rowCount, 6);
    EXPECT_EQ(r.columnCount, 3);
    // Row offsets: BOF 86, row 0 at 86, row 1 at 86+20+17, row 2 at +40 ...
    EXPECT_EQ(r.rowOffsets, (std::vector<std::uint64_t>{86, 123, 163, 191, 226, 281}));
    // Row 5 is as long as row 4, 281 - 226 = 55 bytes, and 281 + 55 = 336.
    EXPECT_EQ(r.dataEnd, 336u);
}

TEST(QelScanner, FaultsFromTheRecordStream) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<QelFormatError> errors;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Data starts at row 4, after the four header rows. A blank row is put down to the row that
    // follows the gap, here 6 and not 5, while missing cells are put down to the row that lacks
    // them, even when the scan learns of it only at the next row or at EOF. 3.4e38 adds no error
    // because the largest float is about 3.4028e38.
    const Case cases[] = {
        {"row 6 follows row 4",
         Stream().header(2, "QQQ").row(4, 3).row(6, 3).eof().bytes(),
         {err(6, 0, QelErrorKind::BlankRow)}},
        {"row lacks column 2 of 3",
         Stream().header(1, "QQQ").label(4, 0, "a").num(4, 1, 1).num(4, 3, 3).eof().bytes(),
         {err(4, 2, QelErrorKind::MissingValue)}},
        {"row ends early, next row reports it",
         Stream().header(2, "QQQ").label(4, 0, "a").num(4, 1, 1).row(5, 3).eof().bytes(),
         {err(4, 2, QelErrorKind::MissingValue, 2)}},
        {"last row ends early",
         Stream().header(2, "QQ").row(4, 2).label(5, 0, "b").num(5, 1, 1).eof().bytes(),
         {err(5, 2, QelErrorKind::MissingValue)}},
        {"infinity",
         Stream().header(1, "QQ").label(4, 0, "a").num(4, 1, inf).num(4, 2, 1).eof().bytes(),
         {err(4, 1, QelErrorKind::InfiniteValue)}},
        {"NaN",
         Stream().header(1, "Q").label(4, 0, "a").num(4, 1, nan).eof().bytes(),
         {err(4, 1, QelErrorKind::InfiniteValue)}},
        {"minus infinity in column 2",
         Stream().header(1, "QQ").label(4, 0, "a").num(4, 1, 1).num(4, 2, -inf).eof().bytes(),
         {err(4, 2, QelErrorKind::InfiniteValue)}},
        {"1e300, beyond the single range",
         Stream().header(1, "QQ").label(4, 0, "a").num(4, 1, 1e300).num(4, 2, 3.4e38).eof().bytes(),
         {err(4, 1, QelErrorKind::BeyondRange)}},
        {"number as row name",
         Stream().header(1, "Q").num(4, 0, 5).num(4, 1, 1).eof().bytes(),
         {err(4, 0, QelErrorKind::ExpectingLabel)}},
        {"number as column name",
         Stream().bof().num(0, 0, 0).num(1, 0, 1).label(2, 1, "Q").num(3, 1, 9).eof().bytes(),
         {err(3, 1, QelErrorKind::ExpectingLabel)}},
        {"number as type",
         Stream().bof().num(0, 0, 0).num(1, 0, 1).num(2, 1, 1).eof().bytes(),
         {err(2, 1, QelErrorKind::ExpectingType)}},
        {"unknown type text",
         Stream().bof().num(0, 0, 0).num(1, 0, 1).label(2, 1, "X").eof().bytes(),
         {err(2, 1, QelErrorKind::ExpectingType)}},
        {"text in a Q column",
         Stream().header(1, "QC").label(4, 0, "a").label(4, 1, "x").label(4, 2, "y").eof().bytes(),
         {err(4, 1, QelErrorKind::ExpectingNumber)}},
        {"unknown opcode of length 10 is skipped",
         Stream()
             .header(1, "Q")
             .raw(std::string("\x63\x00\x0a\x00", 4) + std::string(10, '\x01'))
             .row(4, 1)
             .eof()
             .bytes(),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorsOf(c.bytes), c.errors) << c.what;
}

TEST(QelScanner, ErrorMessages) {
    EXPECT_STREQ(tavrel::app::qelErrorMessage(QelErrorKind::ExpectingLabel), "Expecting label");
    EXPECT_STREQ(tavrel::app::qelErrorMessage(QelErrorKind::ExpectingNumber), "Expecting number");
    EXPECT_STREQ(tavrel::app::qelErrorMessage(QelErrorKind::ExpectingType), "Expecting \"Q\" or \"C\"");
    EXPECT_STREQ(tavrel::app::qelErrorMessage(QelErrorKind::MissingValue), "Missing value");
    EXPECT_STREQ(tavrel::app::qelErrorMessage(QelErrorKind::InfiniteValue), "INF (division by zero)");
    EXPECT_STREQ(tavrel::app::qelErrorMessage(QelErrorKind::BlankRow), "Blank row");
    EXPECT_STREQ(tavrel::app::qelErrorMessage(QelErrorKind::BeyondRange),
                 "Beyond the range of the calculations");
}

TEST(QelScanner, LengthOutsideRangeMarksCorruptAndStops) {
    // 2065 is the first length past the limit of 2,064, and 0x8000 = 32,768 would turn negative if
    // it were read as a signed 16-bit number.
    for (std::uint16_t length : {std::uint16_t{3000}, std::uint16_t{2065}, std::uint16_t{0x8000}}) {
        std::string head("\x0e\x00", 2);
        // The length goes in low byte first: 3000 is 0x0BB8, so B8 and then 0B.
        head.push_back(static_cast<char>(length & 0xFF));
        head.push_back(static_cast<char>(length >> 8));
        Stream s;
        // For 3000 and 2065 the stated payload is all there, so the stop comes from the length
        // itself and not from running out of bytes. The good row behind it must not be read, which
        // the empty rowNames shows.
        s.header(1, "Q").raw(head + std::string(3000, '\0')).row(4, 1).eof();
        const QelScanResult r = QelScanner::scanBytes(s.bytes());
        EXPECT_TRUE(r.corrupt) << length;
        EXPECT_FALSE(r.endedWithEof);
        EXPECT_TRUE(r.rowNames.empty());
    }
    // 2,064 is still acceptable.
    Stream ok;
    ok.header(1, "Q").raw(std::string("\x63\x00\x10\x08", 4) + std::string(2064, '\0')).row(4, 1).eof();
    EXPECT_FALSE(QelScanner::scanBytes(ok.bytes()).corrupt);
}

TEST(QelScanner, FileWithoutEofLosesOneRowAndColumnAndFinalCheck) {
    Stream s;
    s.header(2, "QQ").row(4, 2).label(5, 0, "b").num(5, 1, 1); // no EOF, last row short
    const QelScanResult r = QelScanner::scanBytes(s.bytes());
    EXPECT_FALSE(r.endedWithEof);
    // Rows 0 to 5 and columns 0 to 2 were written, which with an EOF would count as 6 and 3. The
    // missing column 2 of row 5 goes unreported too, because the last row is checked only when EOF
    // is reached.
    EXPECT_EQ(r.rowCount, 5);
    EXPECT_EQ(r.columnCount, 2);
    EXPECT_TRUE(r.errors.empty());

    // A record cut short by the end of the file ends the scan the same way.
    const std::string cut = s.bytes() + std::string("\x0e\x00\x10\x00\x01", 5);
    EXPECT_EQ(QelScanner::scanBytes(cut).rowCount, 5);
}

TEST(QelScanner, RecordFollowedByByte26DoesNotStartARow) {
    // A trailing end-of-text byte after a record: that record does not count
    // as the start of its row, so no blank row is reported for it.
    Stream s;
    // Row 6 after row 4 would normally report a blank row; the byte 0x1a right behind the label is
    // the only difference from the second stream, which does report it.
    s.header(2, "Q").row(4, 1).label(6, 0, "x").raw("\x1a");
    EXPECT_TRUE(QelScanner::scanBytes(s.bytes()).errors.empty());
    Stream t;
    t.header(2, "Q").row(4, 1).label(6, 0, "x");
    EXPECT_EQ(QelScanner::scanBytes(t.bytes()).errors,
              (std::vector<QelFormatError>{err(6, 0, QelErrorKind::BlankRow)}));
}

TEST(QelScanner, ShortFileIsEmpty) {
    EXPECT_TRUE(QelScanner::scanBytes("").empty);
    EXPECT_TRUE(QelScanner::scanBytes(std::string(5, '\0')).empty);
    EXPECT_FALSE(QelScanner::scanBytes(std::string(6, '\0')).empty);
}

TEST(QelScanner, RecordsBeforeTheFirstCellAreSkipped) {
    Stream s;
    // The category and even the EOF ahead of the first cell are passed over; if that EOF were
    // obeyed, the header and row 4 would not be read.
    s.bof().category(1, 1, "early").eof().num(0, 0, 1).num(1, 0, 1).label(2, 1, "C").label(3, 1, "Soil");
    s.label(4, 0, "a").num(4, 1, 1).category(1, 1, "clay").category(1, 2, "sand").category(0, 1, "no").eof();
    const QelScanResult r = QelScanner::scanBytes(s.bytes());
    EXPECT_TRUE(r.endedWithEof);
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(r.categories.size(), 1u);
    const auto* list = r.categoriesOf(1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].code, 2u);
    EXPECT_EQ((*list)[1].name, "sand");
}

TEST(QelScanner, RejectedTypeShiftsLaterTypes) {
    // Column 1's type is not accepted, so column 2's "C" lines up with
    // column 1 and a label in column 2 is taken as expecting a number.
    Stream s;
    s.header(1, "")
        .label(2, 1, "bad")
        .label(2, 2, "C")
        .label(3, 1, "n1")
        .label(3, 2, "n2")
        .label(4, 0, "a")
        .label(4, 1, "x")
        .label(4, 2, "y")
        .eof();
    const QelScanResult r = QelScanner::scanBytes(s.bytes());
    // Accepted types are appended, not stored by column, so "C" becomes the first entry. Column
    // 1's text "x" then passes as categorical, and column 2 has no type left that would allow "y".
    EXPECT_EQ(r.columnTypes, "C");
    EXPECT_EQ(r.errors, (std::vector<QelFormatError>{err(2, 1, QelErrorKind::ExpectingType),
                                                     err(4, 2, QelErrorKind::ExpectingNumber)}));
}

TEST(QelScanner, CountsTruncateAndRowWithoutNameRaisesDeclaredRows) {
    Stream s;
    s.bof().num(0, 0, 2.9).num(1, 0, -1.7);
    const QelScanResult a = QelScanner::scanBytes(Stream(s).eof().bytes());
    // Both counts are cut toward zero: 2.9 gives 2 and -1.7 gives -1, where rounding down would
    // give -2. A negative count is passed on as it is.
    EXPECT_EQ(a.declaredRows, 2);
    EXPECT_EQ(a.declaredColumns, -1);

    // Rows 4 and 5 with one row name: names == highest row - 4.
    Stream t;
    // Row 5 has a value but no name. One name and 5 - 4 = 1 agree, and the declared count moves
    // from the header's 2 to 3.
    t.header(2, "Q").row(4, 1).num(5, 1, 1).eof();
    const QelScanResult b = QelScanner::scanBytes(t.bytes());
    EXPECT_EQ(b.rowNames.size(), 1u);
    EXPECT_EQ(b.declaredRows, 3);
}

TEST(QelScanner, FileAndBytesAgreeAndRowsReadOnDemand) {
    testsupport::TempDir dir;
    Stream s;
    s.header(3, "QC")
        .row(4, 2)
        .row(6, 2)
        .label(7, 0, "z")
        .num(7, 2, 2)
        .label(7, 1, "t")
        .category(2, 1, "oak")
        .eof();
    const auto file = dir.file("m.qel");
    testsupport::writeFileBytes(file, s.bytes());

    // Starts as true so that the check below proves that a successful open clears it; the test of
    // the absent file further down starts from false for the same reason.
    bool openFailed = true;
    const QelScanResult r = QelScanner::scanFile(file, &openFailed);
    EXPECT_FALSE(openFailed);
    const QelScanResult m = QelScanner::scanBytes(s.bytes());
    EXPECT_EQ(r.errors, m.errors);
    EXPECT_EQ(r.rowOffsets, m.rowOffsets);
    EXPECT_EQ(r.rowCount, 8);

    tavrel::app::QelRowReader reader;
    ASSERT_TRUE(reader.open(file));
    std::vector<tavrel::app::QelRowCell> cells;
    // The cells vector is reused for each read: the sizes 0, 3, 2 and 0 in this test show that a
    // call replaces what the one before left there.
    ASSERT_TRUE(reader.readRow(r, 5, cells)); // blank row
    EXPECT_TRUE(cells.empty());
    ASSERT_TRUE(reader.readRow(r, 7, cells)); // columns in file order
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].text, "z");
    EXPECT_EQ(cells[1].column, 2u);
    EXPECT_TRUE(cells[1].isNumber);
    EXPECT_EQ(cells[1].number, 2.0);
    EXPECT_EQ(cells[2].text, "t");
    ASSERT_TRUE(reader.readRow(r, 3, cells));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].text, "col2");
    ASSERT_TRUE(reader.readRow(r, 99, cells));
    EXPECT_TRUE(cells.empty());

    bool missing = false;
    EXPECT_TRUE(QelScanner::scanFile(dir.file("none.qel"), &missing).empty);
    EXPECT_TRUE(missing);
}

TEST(QelCategoryLookup, WholeNumbersBecomeNames) {
    const std::vector<tavrel::app::QelCategory> list{{1, "oak"}, {2, "Pine"}};
    struct Case {
        const char* text;
        const char* shown;
    };
    // Only a whole number that is a code in the list turns into a name; an unknown code, a
    // fraction, other text and an empty text come back unchanged.
    const Case cases[] = {{"1", "oak"}, {"2", "Pine"}, {"3", "3"},  {"1.5", "1.5"},
                          {"x", "x"},   {"", ""},      {"-1", "-1"}};
    for (const Case& c : cases)
        EXPECT_EQ(tavrel::app::qelCategoryText(&list, c.text), c.shown) << c.text;
    EXPECT_EQ(tavrel::app::qelCategoryText(nullptr, "1"), "1");
    ASSERT_NE(tavrel::app::qelCategoryName(&list, 2.0), nullptr);
    EXPECT_EQ(*tavrel::app::qelCategoryName(&list, 2.0), "Pine");
    // No rounding or truncation: 2.5 must not find code 2, and the answer is a null pointer.
    EXPECT_EQ(tavrel::app::qelCategoryName(&list, 2.5), nullptr);
}

namespace {

std::string fromHex(const char* hex) {
    std::string bytes;
    // Takes two digits at a time and stops at the end of the string, so a single digit left over
    // is ignored. Unlike hexFixture it has no notion of comments.
    for (const char* p = hex; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}

// Unknown records of the largest length: bulk that raises what the file's
// size can hold without adding cells.
std::string padding(std::size_t bytes) {
    std::string s;
    // Whole records of 4 + 2,064 = 2,068 bytes are added until the size is reached, so the result
    // may be longer: 1,200,000 asked for gives 581 records, 1,201,508 bytes.
    while (s.size() < bytes)
        s += std::string("\x63\x00\x10\x08", 4) + std::string(2064, '\0');
    return s;
}

} // namespace

TEST(QelScanner, RowsAndColumnsBeyondTheFileSizeMarkItCorrupt) {
    // Column 0xFFFFFFFF in data row 4 once asked for one error per missing
    // cell (about 100 GB); row 0xFFFFFFFF sized the row index at 32 GiB.
    const struct {
        const char* what;
        // Each is one NUMBER record with its fields low byte first: opcode 0x0e, length 16,
        // column, row and the value 1.0.
        const char* record;
    } cases[] = {
        {"column 0xFFFFFFFF", "0e001000ffffffff04000000000000000000f03f"},
        {"row 0xFFFFFFFF", "0e00100000000000ffffffff000000000000f03f"},
    };
    for (const auto& c : cases) {
        for (bool alone : {true, false}) {
            Stream s;
            if (!alone)
                s.header(1, "Q").row(4, 1);
            s.raw(fromHex(c.record)).eof();
            const QelScanResult r = QelScanner::scanBytes(s.bytes());
            EXPECT_TRUE(r.corrupt) << c.what;
            // Corrupt and not out of memory: the position has to be judged against the file's
            // size, not found out by a failed allocation.
            EXPECT_FALSE(r.outOfMemory) << c.what;
            EXPECT_LE(r.rowOffsets.size(), 5u) << c.what;
            EXPECT_LE(r.highestColumn, 1) << c.what;
            EXPECT_TRUE(r.errors.empty()) << c.what;
        }
    }
    // The same bound holds for a file read from disk.
    testsupport::TempDir dir;
    Stream s;
    s.header(1, "Q").row(4, 1).raw(fromHex(cases[1].record)).eof();
    testsupport::writeFileBytes(dir.file("far.qel"), s.bytes());
    EXPECT_TRUE(QelScanner::scanFile(dir.file("far.qel")).corrupt);
}

TEST(QelScanner, MissingCellsAreRunsAndTheListIsCapped) {
    // Row 4 jumps from column 1 to 100,000; row 5 stops at column 1: two
    // runs of 99,998 and 99,999 missing cells, of which 100,000 are listed.
    Stream s;
    // The gap in row 4 covers columns 2 to 99,999. Row 5 is measured against the widest row,
    // 100,000, and not against the one column the header declares, so it lacks columns 2 to
    // 100,000.
    s.header(2, "Q").label(4, 0, "a").num(4, 1, 1).num(4, 100000, 1).label(5, 0, "b").num(5, 1, 1).eof();
    // The padding stands behind the EOF and adds size without cells; without it the far column
    // would be out of proportion to so short a file and the scan would call it corrupt.
    s.raw(padding(100000 * 12));
    const QelScanResult r = QelScanner::scanBytes(s.bytes());
    ASSERT_FALSE(r.corrupt);
    EXPECT_EQ(r.errors, (std::vector<QelFormatError>{err(4, 2, QelErrorKind::MissingValue, 99998),
                                                     err(5, 2, QelErrorKind::MissingValue, 2)}));
    // The first run uses 99,998 of the 100,000 places, so the second is listed with a count of 2
    // and its other 99,997 cells are only counted.
    EXPECT_EQ(r.unlistedErrors, 99999u - 2u);
    EXPECT_EQ(r.columnCount, 100001);

    // Once the cap is reached, later errors of any kind are only counted.
    Stream t;
    // Row 4 lacks columns 2 to 100,001, which is exactly 100,000 cells and fills the list by
    // itself.
    t.header(3, "QQ")
        .label(4, 0, "a")
        .num(4, 1, 1)
        .num(4, 100002, 1)
        .label(5, 0, "b")
        .num(5, 1, 1)
        .num(5, 2, 1);
    t.label(7, 0, "c").num(7, 1, 1).num(7, 2, 1).eof().raw(padding(100002 * 12));
    const QelScanResult u = QelScanner::scanBytes(t.bytes());
    EXPECT_EQ(u.errors, (std::vector<QelFormatError>{err(4, 2, QelErrorKind::MissingValue, 100000)}));
    // The blank row 7, the rest of row 5 (reported in row 6, as the rule
    // has it) and the rest of row 7: columns 3..100,002 twice.
    EXPECT_EQ(u.unlistedErrors, 2u * 100000u + 1u);
}
