// The on-demand cell reader: row index step, random reads against the
// values written, records that straddle a read block, rows whose cells are
// out of column order, and the sequential cursor.
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanner.h"

#include "TempDir.h"

#include "tavrel/QelFormat.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavrel::app;
namespace qel = tavrel::qel;

namespace {

// A matrix file: header rows, then `rows` data rows of `columns` numbers
// where cell (r, c) holds r * 1000 + c.
std::string numericMatrix(std::uint32_t rows, std::uint32_t columns) {
    std::string out;
    qel::appendBof(out);
    qel::appendNumber(out, 0, 0, rows);
    qel::appendLabel(out, 1, 0, "plots");
    qel::appendNumber(out, 0, 1, columns);
    qel::appendLabel(out, 1, 1, "species");
    for (std::uint32_t c = 1; c <= columns; ++c)
        qel::appendLabel(out, c, 2, "Q");
    for (std::uint32_t c = 1; c <= columns; ++c)
        qel::appendLabel(out, c, 3, "sp" + std::to_string(c));
    for (std::uint32_t r = 4; r < rows + 4; ++r) {
        qel::appendLabel(out, 0, r, "row" + std::to_string(r));
        for (std::uint32_t c = 1; c <= columns; ++c)
            qel::appendNumber(out, c, r, r * 1000.0 + c);
    }
    qel::appendEof(out);
    return out;
}

struct OpenedMatrix {
    testsupport::TempDir dir;
    MatrixCellReader reader;
    QelScanResult scan;

    explicit OpenedMatrix(const std::string& bytes) {
        const auto file = dir.file("m.qel");
        testsupport::writeFileBytes(file, bytes);
        scan = QelScanner::scanFile(file);
        EXPECT_TRUE(reader.open(file.string()));
        reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    }
};

TEST(MatrixCellReader, IndexStepDoublesWhenTheIndexFills) {
    // 25,000 data rows + 4 header rows: the 10,240-entry index fills at row
    // 10,240 (k becomes 2) and again at row 20,480 (k becomes 4).
    OpenedMatrix m(numericMatrix(25000, 2));
    EXPECT_EQ(m.reader.rowsPerEntry(), 4u);
    EXPECT_EQ(m.reader.entriesUsed(), (25004u + 3) / 4);
    // Entry e is the first record of row e * k.
    for (std::size_t e : {std::size_t{0}, std::size_t{1}, std::size_t{777}, m.reader.entriesUsed() - 1})
        EXPECT_EQ(m.reader.indexEntry(e), m.scan.rowOffsets[e * 4]);

    std::mt19937 rng(7);
    std::uniform_int_distribution<std::int64_t> row(4, 25003);
    std::uniform_int_distribution<std::uint32_t> col(1, 2);
    MatrixCellRecord cell;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t r = row(rng);
        const std::uint32_t c = col(rng);
        ASSERT_TRUE(m.reader.readCell(r, c, cell));
        ASSERT_EQ(cell.kind, MatrixCellRecord::Kind::Number);
        ASSERT_EQ(cell.number, r * 1000.0 + c) << "row " << r << " column " << c;
    }
    ASSERT_TRUE(m.reader.readCell(25003, 0, cell));
    EXPECT_EQ(cell.kind, MatrixCellRecord::Kind::Label);
    EXPECT_EQ(cell.text, "row25003");
}

TEST(MatrixCellReader, SmallFilesKeepOneRowPerEntry) {
    OpenedMatrix m(numericMatrix(10236, 1)); // 10,240 grid rows fit exactly
    EXPECT_EQ(m.reader.rowsPerEntry(), 1u);
    EXPECT_EQ(m.reader.entriesUsed(), 10240u);
}

TEST(MatrixCellReader, ReadsWideRowsAndEmptyCells) {
    OpenedMatrix m(numericMatrix(3, 500));
    MatrixCellRecord cell;
    for (std::uint32_t c : {1u, 31u, 32u, 33u, 64u, 257u, 499u, 500u}) {
        ASSERT_TRUE(m.reader.readCell(5, c, cell));
        EXPECT_EQ(cell.number, 5000.0 + c);
    }
    // Beyond the last column, beyond the last row, and an empty header cell.
    ASSERT_TRUE(m.reader.readCell(5, 501, cell));
    EXPECT_EQ(cell.kind, MatrixCellRecord::Kind::None);
    ASSERT_TRUE(m.reader.readCell(99, 1, cell));
    EXPECT_EQ(cell.kind, MatrixCellRecord::Kind::None);
    ASSERT_TRUE(m.reader.readCell(2, 0, cell));
    EXPECT_EQ(cell.kind, MatrixCellRecord::Kind::None);
}

TEST(MatrixCellReader, ReadsARecordThatStraddlesTheReadBlock) {
    // Numbers pad the file so that a long LABEL begins 10 bytes before the
    // 16,384-byte block boundary of the random reader and before the
    // 65,536-byte boundary too.
    std::string bytes;
    qel::appendBof(bytes);
    qel::appendNumber(bytes, 0, 0, 2);
    qel::appendNumber(bytes, 0, 1, 1);
    qel::appendLabel(bytes, 1, 2, "Q");
    qel::appendLabel(bytes, 1, 3, "x");
    std::uint32_t row = 4;
    const std::string longText(200, 'w');
    for (std::size_t boundary : {std::size_t{16384}, std::size_t{65536}}) {
        while (bytes.size() + 20 <= boundary - 10) {
            qel::appendNumber(bytes, 1, row, row);
            ++row;
        }
        // A filler label to land exactly 10 bytes short of the boundary.
        const std::size_t gap = boundary - 10 - bytes.size();
        if (gap > 0) {
            ASSERT_GE(gap, 13u);
            qel::appendLabel(bytes, 0, row, std::string(gap - 13, 'f'));
        }
        ASSERT_EQ(bytes.size(), boundary - 10);
        qel::appendLabel(bytes, 2, row, longText);
        ++row;
    }
    qel::appendEof(bytes);
    OpenedMatrix m(bytes);
    MatrixCellRecord cell;
    int found = 0;
    for (std::int64_t r = 4; r < row; ++r) {
        ASSERT_TRUE(m.reader.readCell(r, 2, cell));
        if (cell.kind == MatrixCellRecord::Kind::Label) {
            EXPECT_EQ(cell.text, longText);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
}

TEST(MatrixCellReader, FindsCellsOfRowsWrittenOutOfColumnOrder) {
    std::string bytes;
    qel::appendBof(bytes);
    qel::appendNumber(bytes, 0, 0, 1);
    qel::appendNumber(bytes, 0, 1, 40);
    for (std::uint32_t c = 40; c >= 1; --c) // descending: every column
        qel::appendNumber(bytes, c, 4, c * 2.0);
    qel::appendEof(bytes);
    OpenedMatrix m(bytes);
    MatrixCellRecord cell;
    for (std::uint32_t c = 1; c <= 40; ++c) {
        ASSERT_TRUE(m.reader.readCell(4, c, cell));
        EXPECT_EQ(cell.number, c * 2.0);
    }
}

TEST(MatrixCellReader, CacheStaysBoundedOverALongWalk) {
    OpenedMatrix m(numericMatrix(20000, 1));
    MatrixCellRecord cell;
    for (std::int64_t r = 4; r < 20004; r += 1) {
        ASSERT_TRUE(m.reader.readCell(r, 1, cell));
        ASSERT_EQ(cell.number, r * 1000.0 + 1);
    }
    EXPECT_LE(m.reader.cachedRows(), 4096u + 8u);
}

TEST(MatrixRowCursor, ReadsEveryCellInFileOrderFromARow) {
    OpenedMatrix m(numericMatrix(100, 3));
    MatrixRowCursor cursor(m.reader, 50);
    std::int64_t row = 0, expectedRow = 50;
    std::uint32_t column = 0;
    MatrixCellRecord cell;
    int numbers = 0;
    while (cursor.next(row, column, cell)) {
        ASSERT_GE(row, 50);
        ASSERT_GE(row, expectedRow - 0);
        expectedRow = row;
        if (cell.kind == MatrixCellRecord::Kind::Number) {
            ASSERT_EQ(cell.number, row * 1000.0 + column);
            ++numbers;
        }
    }
    EXPECT_FALSE(cursor.failed());
    EXPECT_EQ(numbers, (103 - 50 + 1) * 3);
}

TEST(MatrixCellReader, ClosedReaderFails) {
    MatrixCellReader reader;
    MatrixCellRecord cell;
    EXPECT_FALSE(reader.readCell(0, 0, cell));
    MatrixRowCursor cursor(reader, 0);
    std::int64_t r;
    std::uint32_t c;
    EXPECT_FALSE(cursor.next(r, c, cell));
    EXPECT_TRUE(cursor.failed());
}

} // namespace
