// The dominance matrix as the scatterplot reads it: files written record by
// record here, so that every value is known; the odd records a matrix file
// may hold, a file larger than one read block, and files outside what the
// window can hold.
#include "graphs/plots/core/DominanceMatrixReader.h"
#include "graphs/plots/core/ScatterplotData.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds matrix files byte by byte, reads them back and checks values, names and refusals; the
// last test checks the variable lists made from the measures. A record is an opcode, a payload
// length and the payload, with numbers stored low byte first. The small writers assemble records,
// and matrixFile puts the header records before the cells a test supplies and the end record after
// them. Rows 0 to 3 of the file hold counts, types and names, so data row r is written as row r +
// 4. The read helper stores the bytes in a temporary folder, checks the status and hands the
// matrix back.
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        s.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}
std::string number(std::uint32_t column, std::uint32_t row, double v) {
    std::string s;
    put16(s, 14);
    // The payload is 16 bytes: two 32-bit indices and the eight bytes of the double.
    put16(s, 16);
    put32(s, column);
    put32(s, row);
    std::uint64_t bits = 0;
    // Copying the bit pattern into an integer lets put32 write the double low half first with the
    // same shifts as the other fields.
    std::memcpy(&bits, &v, 8);
    put32(s, static_cast<std::uint32_t>(bits));
    put32(s, static_cast<std::uint32_t>(bits >> 32));
    return s;
}
std::string label(std::uint32_t column, std::uint32_t row, const std::string& text) {
    std::string s;
    put16(s, 15);
    // Nine counts the two indices (8 bytes) and the closing zero byte, so "Acer" gives a length of
    // 13.
    put16(s, static_cast<std::uint16_t>(9 + text.size()));
    put32(s, column);
    put32(s, row);
    s += text;
    s.push_back('\0');
    return s;
}
std::string record(std::uint16_t opcode, const std::string& payload) {
    std::string s;
    put16(s, opcode);
    // The length field has 16 bits, so a payload must stay below 65,536 bytes for the record to be
    // well formed.
    put16(s, static_cast<std::uint16_t>(payload.size()));
    return s + payload;
}
std::string eof() {
    return record(1, "");
}

// A header of `rows` species and the named columns, then `cells`.
std::string matrixFile(int rows, const std::vector<std::string>& columns, const std::string& cells) {
    // The length 4 is passed because the literal holds zero bytes; without it the string would end
    // after its first byte.
    std::string s = record(9, std::string("\x02\x00\x10\x00", 4)); // a leading record to skip
    // Column 0 of rows 0 and 1 holds the number of data rows and of columns, each with the
    // entity's name beside it in column 1.
    s += number(0, 0, rows) + label(1, 0, "Species");
    s += number(0, 1, static_cast<double>(columns.size())) + label(1, 1, "Measure");
    for (std::size_t c = 0; c < columns.size(); ++c)
        s += label(static_cast<std::uint32_t>(c + 1), 2, "Q");
    for (std::size_t c = 0; c < columns.size(); ++c)
        s += label(static_cast<std::uint32_t>(c + 1), 3, columns[c]);
    return s + cells + eof();
}

graphs::DominanceMatrix read(const std::string& bytes, graphs::DominanceReadStatus expected,
                             std::uint64_t memory = UINT64_MAX) {
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.file("DOMIN.QEL"), bytes);
    graphs::DominanceMatrix m;
    // A wrong status is recorded but the matrix is still returned, so the caller's own checks run
    // as well.
    EXPECT_EQ(graphs::readDominanceMatrix(dir.file("DOMIN.QEL"), memory, m), expected);
    return m;
}

} // namespace

TEST(DominanceMatrixReader, ReadsNamesEntitiesAndValuesSkippingOtherRecords) {
    std::string cells;
    // The blanks around "Acer" are there to be trimmed: the name is expected without them.
    cells += label(0, 4, "  Acer  ") + number(1, 4, 1) + number(2, 4, 1.5);
    // A category list record and a number among the types are not data.
    cells += record(17, std::string(12, '\0')) + number(2, 3, 99);
    cells += label(0, 5, "Betula") + number(1, 5, 2) + number(2, 5, 0.25);
    const graphs::DominanceMatrix m =
        read(matrixFile(2, {"RankAbund", "LogSum"}, cells), graphs::DominanceReadStatus::Ok);
    EXPECT_EQ(m.rowEntity, "Species");
    EXPECT_EQ(m.columnEntity, "Measure");
    EXPECT_EQ(m.rowNames, (std::vector<std::string>{"Acer", "Betula"}));
    EXPECT_EQ(m.columnNames, (std::vector<std::string>{"RankAbund", "LogSum"}));
    ASSERT_EQ(m.rows, 2);
    EXPECT_EQ(m.column(0), (std::vector<float>{1, 2}));
    EXPECT_EQ(m.column(1), (std::vector<float>{1.5f, 0.25f}));
}

// 1,500 species of nine measures make a file of about 250 kB: records
// straddle every 16 kB boundary, and value k of row r is r + k / 10.
TEST(DominanceMatrixReader, LargeFileReadsEveryValue) {
    const int rows = 1500;
    std::vector<std::string> columns;
    for (int c = 0; c < 9; ++c)
        columns.push_back("M" + std::to_string(c));
    std::string cells;
    for (int r = 0; r < rows; ++r) {
        cells += label(0, static_cast<std::uint32_t>(r + 4), "S" + std::to_string(r));
        for (int c = 0; c < 9; ++c)
            cells +=
                number(static_cast<std::uint32_t>(c + 1), static_cast<std::uint32_t>(r + 4), r + c / 10.0);
    }
    const std::string bytes = matrixFile(rows, columns, cells);
    // Keeps the file longer than ten 16,384-byte blocks, so the test goes on crossing block
    // boundaries if its sizes are changed.
    ASSERT_GT(bytes.size(), 16384u * 10);
    const graphs::DominanceMatrix m = read(bytes, graphs::DominanceReadStatus::Ok);
    // The dimensions are asserted before the loop, which indexes the table by them.
    ASSERT_EQ(m.rows, rows);
    ASSERT_EQ(m.columns, 9);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 9; ++c)
            ASSERT_EQ(m.at(r, c), static_cast<float>(r + c / 10.0)) << r << ' ' << c;
    EXPECT_EQ(m.rowNames[1234], "S1234");
}

TEST(DominanceMatrixReader, FilesOutsideItsLimitsAreRefused) {
    // One complete data row, name and value, which the cases below extend or contradict.
    const std::string one = label(0, 4, "A") + number(1, 4, 1);
    struct Case {
        const char* what;
        std::string bytes;
        graphs::DominanceReadStatus status;
    } cases[] = {
        {"no data row declared", matrixFile(0, {"X"}, ""), graphs::DominanceReadStatus::Invalid},
        {"a row past the declared count", matrixFile(1, {"X"}, one + label(0, 5, "B") + number(1, 5, 2)),
         graphs::DominanceReadStatus::Invalid},
        {"a cell past the declared columns", matrixFile(1, {"X"}, one + number(3, 4, 2)),
         graphs::DominanceReadStatus::Invalid},
        {"fewer rows than declared", matrixFile(2, {"X"}, one), graphs::DominanceReadStatus::Invalid},
        {"more than 65,536 rows declared", matrixFile(70000, {"X"}, one),
         graphs::DominanceReadStatus::Invalid},
        {"too short to be a matrix", std::string("\x01\x00", 2), graphs::DominanceReadStatus::Invalid},
    };
    for (const Case& c : cases)
        read(c.bytes, c.status);
    // The table must fit in the memory left: 1 x 1 needs 4 bytes.
    read(matrixFile(1, {"X"}, one), graphs::DominanceReadStatus::NoMemory, 3);
    // A limit equal to the need is enough, so 3 and 4 bytes mark both sides of the boundary.
    read(matrixFile(1, {"X"}, one), graphs::DominanceReadStatus::Ok, 4);
    // The read helper writes the file first, so a missing file needs a fresh folder and a direct
    // call.
    testsupport::TempDir dir;
    graphs::DominanceMatrix m;
    EXPECT_EQ(graphs::readDominanceMatrix(dir.file("DOMIN.QEL"), UINT64_MAX, m),
              graphs::DominanceReadStatus::Missing);
}

// The lists: with a second matrix of the species, x starts with its
// columns and y with the measures; alone, the first two measures.
TEST(DominanceVariableLists, StartWithTheCurveOrTheSecondMatrix) {
    const std::vector<std::string> measures = {"RankAbund", "LogSum", "Sum"};
    graphs::ScatterSource second;
    second.open = true;
    second.rows = 3;
    second.columnNames = {"Height", "Habit"};
    second.columnTypes = {"Q", "C"};
    // Three dominance rows match the second matrix's three, so x offers its 2 columns, a separator
    // and the 3 measures, 6 entries in all. With four rows, or with the second matrix closed, x
    // has the 3 measures alone.
    struct Case {
        std::int64_t dominanceRows;
        bool secondOpen;
        std::string x, y;
        std::size_t xCount;
    } cases[] = {
        {3, true, "Height", "RankAbund", 6},
        {4, true, "RankAbund", "LogSum", 3},
        {3, false, "RankAbund", "LogSum", 3},
    };
    for (const Case& c : cases) {
        second.open = c.secondOpen;
        const graphs::ScatterVariableLists l =
            graphs::buildDominanceVariableLists(measures, c.dominanceRows, second);
        // A negative index cast to std::size_t would point far outside the list, so both are
        // asserted first.
        ASSERT_GE(l.xIndex, 0);
        ASSERT_GE(l.yIndex, 0);
        EXPECT_EQ(l.x[static_cast<std::size_t>(l.xIndex)].text, c.x);
        EXPECT_EQ(l.y[static_cast<std::size_t>(l.yIndex)].text, c.y);
        EXPECT_EQ(l.x.size(), c.xCount);
        // In the joined x list, entries 0 and 1 are the second matrix's columns, 2 is the
        // separator and 3 the first measure. The y list starts with the three measures, and its
        // entry 4 belongs to slot 1.
        if (c.xCount == 6) {
            EXPECT_TRUE(l.x[2].separator());
            EXPECT_EQ(l.x[3].slot, graphs::kDominanceSlot);
            EXPECT_EQ(l.y[4].slot, 1);
        }
    }
}
