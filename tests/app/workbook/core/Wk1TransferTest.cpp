/*
 * Checks the writing and reading of WK1 data, a chain of records that each consist of a 16-bit
 * opcode, a 16-bit payload length and the payload. For the export, wk1Export writes a matrix to
 * memory and records() cuts the bytes up again for inspection. For the import, record() and
 * cellHead() build input by hand, and wk1Import runs the reader and decodes the matrix it wrote.
 * Decoded cells are keyed row first, whereas a cell record stores the column first.
 */
#include "MatrixBytes.h"

#include "matrix/core/QelWriter.h"
#include "tavrel/QelFormat.h"
#include "workbook/core/Wk1Transfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace app = tavrel::app;
namespace qel = tavrel::qel;
using workbooktest::MemorySink;

namespace {

const std::vector<std::vector<std::string>> TwoByTwo = {
    {"2", "Plots"},        {"2", "Species"},    {"", "Q", "Q"},
    {"", "Acer", "Pinus"}, {"101", "1.5", "0"}, {"P2", "10", "abc"},
};

// A column past the end of a short row counts as an existing cell with empty text; only a row past
// the end answers false. Cells such as (0, 2) therefore reach the export and become empty labels.
// The table must outlive the getter, which refers to it.
app::MatrixCellGetter cells(const std::vector<std::vector<std::string>>& m) {
    return [&m](std::int64_t column, std::int64_t row, std::string& text) {
        if (row >= static_cast<std::int64_t>(m.size()))
            return false;
        text = column < static_cast<std::int64_t>(m[row].size()) ? m[row][column] : std::string();
        return true;
    };
}

struct Record {
    std::uint16_t opcode;
    std::string payload;
};

std::vector<Record> records(const std::string& bytes) {
    std::vector<Record> out;
    std::size_t at = 0;
    // Fewer than four bytes left cannot hold another record head, so the walk ends there. The
    // opening record has two payload bytes, which puts the second record at offset 6.
    while (at + 4 <= bytes.size()) {
        const std::uint16_t op = qel::getU16(bytes.data() + at);
        const std::uint16_t len = qel::getU16(bytes.data() + at + 2);
        out.push_back({op, bytes.substr(at + 4, len)});
        at += 4 + len;
    }
    return out;
}

std::string wk1Export(const std::vector<std::vector<std::string>>& m, std::int64_t rows,
                      std::int64_t columns) {
    MemorySink sink;
    app::QelWriter writer;
    EXPECT_TRUE(writer.begin(sink));
    EXPECT_EQ(app::WriteWk1Matrix(cells(m), rows, columns, '.', writer, nullptr), app::TransferOutcome::Done);
    writer.end();
    return sink.bytes;
}

// Returns the outcome unchecked, so that a caller can expect a refusal.
app::Wk1ReadOutcome wk1Import(const std::string& bytes, workbooktest::Cells* out,
                              std::string* problem = nullptr) {
    MemorySink sink;
    app::QelWriter writer;
    EXPECT_TRUE(writer.begin(sink));
    std::string p;
    const auto outcome = app::ReadWk1Bytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                           writer, nullptr, p);
    writer.end();
    // Tests of refused input pass null here, so the output of a broken-off import is never
    // decoded.
    if (out)
        *out = workbooktest::decodeMatrix(sink.bytes);
    if (problem)
        *problem = p;
    return outcome;
}

std::string record(std::uint16_t op, const std::string& payload) {
    std::string r(4, '\0');
    qel::putU16(r.data(), op);
    // The length field has 16 bits, so a payload must stay below 65,536 bytes. An empty one gives
    // a record of just four bytes.
    qel::putU16(r.data() + 2, static_cast<std::uint16_t>(payload.size()));
    return r + payload;
}

std::string cellHead(std::uint16_t column, std::uint16_t row) {
    // Five bytes open each cell payload: one format byte, then the column at offset 1 and the row
    // at offset 3.
    std::string h(5, '\0');
    h[0] = '\x71';
    qel::putU16(h.data() + 1, column);
    qel::putU16(h.data() + 3, row);
    return h;
}

} // namespace

TEST(Wk1Transfer, ExportWritesTheEighteenCellRecordsBetweenFirstAndLast) {
    const std::vector<Record> r = records(wk1Export(TwoByTwo, 2, 2));
    // Six rows of three columns make 18 cell records, plus the first and the last.
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(r.front().opcode, 0);
    EXPECT_EQ(r.front().payload, std::string("\x04\x04", 2));
    EXPECT_EQ(r.back().opcode, 1);
    EXPECT_TRUE(r.back().payload.empty());
    int numbers = 0, emptyLabels = 0;
    for (std::size_t i = 1; i + 1 < r.size(); ++i) {
        const std::uint16_t column = qel::getU16(r[i].payload.data() + 1);
        const std::uint16_t row = qel::getU16(r[i].payload.data() + 3);
        // Rows 0..5 by columns 0..2, row by row.
        EXPECT_EQ(row, (i - 1) / 3);
        EXPECT_EQ(column, (i - 1) % 3);
        const bool countCell = row <= 1 && column == 0;
        // Data lie below row 3 and right of column 0; (5, 2) is excluded because it holds "abc".
        const bool numericData = row > 3 && column > 0 && !(row == 5 && column == 2);
        if (countCell || numericData) {
            EXPECT_EQ(r[i].opcode, 14) << row << "," << column;
            // The five bytes of the cell head and an eight-byte floating-point value.
            EXPECT_EQ(r[i].payload.size(), 13u);
            ++numbers;
        } else {
            EXPECT_EQ(r[i].opcode, 15) << row << "," << column;
            EXPECT_EQ(r[i].payload[5], '\'');
            EXPECT_EQ(r[i].payload.back(), '\0');
            // Five bytes of head, the prefix and the closing zero byte make 7, so a label of this
            // size has no text.
            if (r[i].payload.size() == 7)
                ++emptyLabels;
        }
    }
    EXPECT_EQ(numbers, 5);     // two counts, three numeric data cells (abc is a label)
    EXPECT_EQ(emptyLabels, 4); // (0,2) (1,2) (2,0) (3,0)
    // A row name that reads as a number is a label.
    EXPECT_EQ(r[13].opcode, 15);
    // Record 13 is cell 12 in row order: 12 / 3 = 4 and 12 % 3 = 0, the name of the first data
    // row. Its text starts at offset 6, after the head and the prefix.
    EXPECT_EQ(r[13].payload.substr(6, 3), "101");
}

TEST(Wk1Transfer, ImportOfTheExportGivesTheMatrixBack) {
    workbooktest::Cells back;
    ASSERT_EQ(wk1Import(wk1Export(TwoByTwo, 2, 2), &back), app::Wk1ReadOutcome::Done);
    for (std::size_t r = 0; r < TwoByTwo.size(); ++r)
        for (std::size_t c = 0; c < TwoByTwo[r].size(); ++c) {
            const std::string& want = TwoByTwo[r][c];
            const auto it = back.find({r, c});
            // An empty cell may come back missing or as empty text; both count as equal.
            if (want.empty()) {
                EXPECT_TRUE(it == back.end() || it->second.empty()) << r << "," << c;
            } else {
                ASSERT_TRUE(it != back.end() && it->second == want) << r << "," << c;
            }
        }
}

TEST(Wk1Transfer, ReaderAcceptsVersionsIntegersAndPrefixesAndRefusesDamage) {
    const std::string first0406 = record(0, std::string("\x06\x04", 2));
    // Covers a two-byte integer record, a label whose ^ prefix must not end up in the text, and an
    // opcode the reader does not use, which it must step over by its length to reach the last
    // record.
    const std::string body = record(13, cellHead(0, 0) + std::string("\x05\x00", 2)) +
                             record(15, cellHead(1, 0) + "^Plots" + std::string(1, '\0')) +
                             record(99, "skipped by its length") + record(1, "");
    workbooktest::Cells cells;
    ASSERT_EQ(wk1Import(first0406 + body, &cells), app::Wk1ReadOutcome::Done);
    EXPECT_EQ((cells[{0, 0}]), "5");
    EXPECT_EQ((cells[{0, 1}]), "Plots");

    std::string problem;
    // The first record must have opcode 0 and a known version; otherwise the input is NotWk1 and
    // not Damaged, even though the body that follows is sound.
    EXPECT_EQ(wk1Import(record(2, std::string("\x04\x04", 2)) + body, nullptr), app::Wk1ReadOutcome::NotWk1);
    EXPECT_EQ(wk1Import(record(0, std::string("\x05\x04", 2)) + body, nullptr), app::Wk1ReadOutcome::NotWk1);
    EXPECT_EQ(wk1Import("\0\0", nullptr), app::Wk1ReadOutcome::NotWk1);
    // Without its last record, cut inside a record, a record too long, a
    // cell record too short: each says what is wrong.
    const std::string noEnd = first0406 + record(13, cellHead(0, 0) + std::string("\x05\x00", 2));
    EXPECT_EQ(wk1Import(noEnd, nullptr, &problem), app::Wk1ReadOutcome::Damaged);
    EXPECT_FALSE(problem.empty());
    // The opening record fills bytes 0 to 5 and the integer record bytes 6 to 16, so cutting at 15
    // leaves the latter two bytes short.
    EXPECT_EQ(wk1Import((first0406 + body).substr(0, 15), nullptr), app::Wk1ReadOutcome::Damaged);
    std::string tooLong(4, '\0');
    qel::putU16(tooLong.data(), 15);
    qel::putU16(tooLong.data() + 2, 2065);
    // The 2065 bytes announced are really there and a proper last record follows, so the length
    // alone must cause the refusal.
    EXPECT_EQ(wk1Import(first0406 + tooLong + std::string(2065, 'x') + record(1, ""), nullptr),
              app::Wk1ReadOutcome::Damaged);
    // The number record has its cell head but none of the eight bytes of its value.
    EXPECT_EQ(wk1Import(first0406 + record(14, cellHead(0, 0)) + record(1, ""), nullptr),
              app::Wk1ReadOutcome::Damaged);
}

TEST(Wk1Transfer, ReadsRowsAndColumnsAboveThirtyTwoThousandAsUnsigned) {
    // Both positions exceed 32767. Read as signed 16-bit numbers they would turn into 40000 -
    // 65536 = -25536 and 50000 - 65536 = -15536.
    const std::string bytes = record(0, std::string("\x04\x04", 2)) +
                              record(15, cellHead(40000, 50000) + "'x" + std::string(1, '\0')) +
                              record(1, "");
    workbooktest::Cells cells;
    ASSERT_EQ(wk1Import(bytes, &cells), app::Wk1ReadOutcome::Done);
    EXPECT_EQ((cells[{50000, 40000}]), "x");
}
