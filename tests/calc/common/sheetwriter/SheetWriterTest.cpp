/*
 * Writes small matrices with WRITESHEET and checks the files in two ways: record by record with a
 * small parser kept here, and by a round trip through READMATRIX. The parser turns bytes into
 * Record values, and num and label build the expected ones, so whole sheets compare as vectors.
 * The tests run in a temporary current folder, since sheets and TAVREL.ERR are opened by bare
 * name. WRITESHEET changes the name strings and, depending on its finish flag, the file pointer,
 * so the tests also look at what it leaves in its arguments.
 */
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/MatrixReader.h"
#include "calc/SheetWriter.h"

#include "FakeGauge.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using calc::WRITESHEET;

// One record of the file as read back byte by byte: opcode, payload length
// and, for cells, column, row and the number or text.
struct Record {
    int op = -1;
    int length = -1;
    uint32_t column = 0, row = 0;
    double number = 0.0;
    std::string text;
    // Compares all fields, the double exactly, so a value must survive bit-true apart from the
    // sign of zero.
    bool operator==(const Record&) const = default;
};

// Puts four bytes together, lowest first: 01 02 00 00 gives 1 + 2 * 256 = 513. Each byte goes
// through unsigned char because a plain char of 0x80 or more may be negative and would fill the
// upper bits.
uint32_t u32(const std::string& b, size_t p) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[p])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
}

// Walks the file from one four-byte header to the next, using the length to find the following
// record. An incomplete header or payload ends the walk and is dropped without a message, so a cut
// file shows up as too few records in the callers' size checks.
std::vector<Record> parse(const std::string& b) {
    std::vector<Record> out;
    size_t p = 0;
    while (p + 4 <= b.size()) {
        Record r;
        r.op = static_cast<unsigned char>(b[p]) | static_cast<unsigned char>(b[p + 1]) << 8;
        r.length = static_cast<unsigned char>(b[p + 2]) | static_cast<unsigned char>(b[p + 3]) << 8;
        const size_t payload = p + 4;
        if (payload + r.length > b.size())
            break;
        if (r.op == 14 || r.op == 15) {
            // The payload of a cell starts with the column and then the row, four bytes each; the
            // content follows at offset 8.
            r.column = u32(b, payload);
            r.row = u32(b, payload + 4);
            if (r.op == 14)
                std::memcpy(&r.number, b.data() + payload + 8, 8);
            else
                r.text = b.substr(payload + 8, r.length - 8); // text and its NUL
        } else if (r.op == 0) {
            r.text = b.substr(payload, r.length);
        }
        out.push_back(r);
        p = payload + r.length;
    }
    return out;
}

// GoogleTest finds this by argument lookup and uses it when records differ. The closing NUL of a
// label is left out of the printed text.
void PrintTo(const Record& r, std::ostream* os) {
    *os << "{op " << r.op << " len " << r.length << " col " << r.column << " row " << r.row;
    if (r.op == 14)
        *os << " number " << r.number;
    if (r.op == 15)
        *os << " text '" << r.text.substr(0, r.text.size() - 1) << "'";
    *os << "}";
}

// Length 16 is column and row at four bytes each plus an eight-byte double.
Record num(uint32_t c, uint32_t r, double v) {
    return {14, 16, c, r, v, {}};
}
// Nine is the eight bytes of column and row plus the NUL, so "Plots" makes a record of length 14.
Record label(uint32_t c, uint32_t r, const std::string& t) {
    return {15, static_cast<int>(t.size()) + 9, c, r, 0.0, t + '\0'};
}

class SheetWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // Leaves the folder before dir_ is destroyed.
    void TearDown() override { std::filesystem::current_path(old_); }
    std::string bytes(const std::string& name) const { return testsupport::readFileBytes(dir_.file(name)); }

    testsupport::TempDir dir_;
    std::filesystem::path old_;
};

TEST_F(SheetWriterTest, LayoutOfANormalSheet) {
    // 2 rows x 2 columns; values column by column.
    const std::vector<float> values = {0.1f, 1e12f, 3.0f, -2.5f};
    // Blanks before and after the names, and one name of blanks alone, exercise both the trimming
    // in the file and the left alignment of the caller's strings.
    std::vector<std::string> rows = {"  Plot A    ", "            "};
    std::vector<std::string> cols = {"Carex       ", " Soil       "};
    std::string rowEntity = "Plots       ", colEntity = " Species    ";
    std::FILE* f = std::fopen("OUT.QEL", "wb");
    ASSERT_NE(f, nullptr);
    // The last two arguments are the orientation, 1 for the matrix as it stands, and the finish
    // flag.
    EXPECT_EQ(WRITESHEET(f, 2, 2, values.data(), rows, cols, "Q ", rowEntity, colEntity, 0, 1, 1), 0);
    EXPECT_EQ(f, nullptr) << "closed with finish flag 1";

    const std::string b = bytes("OUT.QEL");
    // Beginning of file: opcode 0, length 82, version 1, 80 zero bytes.
    ASSERT_GE(b.size(), 86u);
    // The length 6 is given because the literal holds NULs and would otherwise end at the first
    // one. Byte 0x52 is 82, the payload length: two version bytes and the 80 zeros checked next.
    EXPECT_EQ(b.substr(0, 6), std::string("\x00\x00\x52\x00\x01\x00", 6));
    EXPECT_EQ(b.substr(6, 80), std::string(80, '\0'));
    // End of file: opcode 1, length 0.
    EXPECT_EQ(b.substr(b.size() - 4), std::string("\x01\x00\x00\x00", 4));

    std::vector<Record> recs = parse(b);
    // Fourteen cells between the beginning and end records.
    ASSERT_EQ(recs.size(), 16u);
    // Rows 0 and 1 hold the two counts with their entity names, row 2 the types, row 3 the column
    // names, and data starts at row 4 with the row name in column 0. The third value, 3.0, belongs
    // to matrix row 1, column 2, and so appears at column 2 of sheet row 4.
    const std::vector<Record> expected = {
        num(0, 0, 2),
        label(1, 0, "Plots"),
        num(0, 1, 2),
        label(1, 1, "Species"),
        label(1, 2, "Q"),
        label(2, 2, " "), // type characters as they are, a blank too
        label(1, 3, "Carex"),
        label(2, 3, "Soil"),
        label(0, 4, "Plot A"),
        num(1, 4, static_cast<double>(0.1f)),
        num(2, 4, 3.0),
        label(0, 5, ""), // an all-blank name: no characters, only the NUL
        num(1, 5, static_cast<double>(1e12f)),
        num(2, 5, -2.5), // the float's own value
    };
    EXPECT_EQ(recs[0].op, 0);
    EXPECT_EQ(recs.back().op, 1);
    EXPECT_EQ(std::vector<Record>(recs.begin() + 1, recs.end() - 1), expected);

    // The names handed in come back left-aligned, same width.
    EXPECT_EQ(rows[0], "Plot A      ");
    EXPECT_EQ(cols[1], "Soil        ");
    EXPECT_EQ(colEntity, "Species     ");
}

TEST_F(SheetWriterTest, TransposedSheetAndNoRows) {
    const std::vector<float> values = {1, 2, 3, 4, 5, 6}; // 2 rows x 3 columns
    std::vector<std::string> rows = {"r1", "r2"};
    std::vector<std::string> cols = {"c1", "c2", "c3"};
    std::string re = "Rows", ce = "Cols";
    std::FILE* f = std::fopen("T.QEL", "wb");
    // Orientation 0 makes each matrix column a sheet row. The value 3, from matrix row 1 and
    // column 2, lands in column 1 of sheet row 5. The type string then has one character for each
    // matrix row, here two.
    ASSERT_EQ(WRITESHEET(f, 2, 3, values.data(), rows, cols, "QC", re, ce, 0, 0, 1), 0);
    const std::vector<Record> recs = parse(bytes("T.QEL"));
    const std::vector<Record> expected = {
        num(0, 0, 3),     label(1, 0, "Cols"), num(0, 1, 2),      label(1, 1, "Rows"), label(1, 2, "Q"),
        label(2, 2, "C"), label(1, 3, "r1"),   label(2, 3, "r2"), label(0, 4, "c1"),   num(1, 4, 1),
        num(2, 4, 2),     label(0, 5, "c2"),   num(1, 5, 3),      num(2, 5, 4),        label(0, 6, "c3"),
        num(1, 6, 5),     num(2, 6, 6),
    };
    ASSERT_EQ(recs.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<Record>(recs.begin() + 1, recs.end() - 1), expected);

    // No rows: header, types, names and the end of file.
    f = std::fopen("E.QEL", "wb");
    ASSERT_EQ(WRITESHEET(f, 0, 2, values.data(), rows, cols, "QQ", re, ce, 0, 1, 1), 0);
    const std::vector<Record> empty = parse(bytes("E.QEL"));
    // One beginning record, two counts, two entity names, two types, two column names and the end
    // record make ten. The rows vector still holds two names, so the count passed decides and not
    // the vector's size.
    ASSERT_EQ(empty.size(), 10u);
    EXPECT_EQ(empty[1], num(0, 0, 0));
    EXPECT_EQ(empty[8], label(2, 3, "c2"));
    EXPECT_EQ(empty[9].op, 1);
}

TEST_F(SheetWriterTest, OpenFinishLeavesTheFileToTheCaller) {
    const std::vector<float> values = {7};
    std::vector<std::string> rows = {"r"}, cols = {"c"};
    std::string re = "R", ce = "C";
    std::FILE* f = std::fopen("O.QEL", "wb");
    ASSERT_EQ(WRITESHEET(f, 1, 1, values.data(), rows, cols, "Q", re, ce, 0, 1, 0), 0);
    ASSERT_NE(f, nullptr);
    // The file is read while f is still open, so the cells must have left the stream's buffer by
    // the time WRITESHEET returns.
    std::vector<Record> recs = parse(bytes("O.QEL"));
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(recs.back(), num(1, 4, 7)) << "no end-of-file record";
    // The caller appends a cell of its own and finishes.
    EXPECT_EQ(calc::SSNUMCELL(f, 8.0f, 2, 4), 0);
    // The test closes the file itself and adds no end record, so its own cell stays the last one.
    std::fclose(f);
    recs = parse(bytes("O.QEL"));
    EXPECT_EQ(recs.back(), num(2, 4, 8));
}

TEST_F(SheetWriterTest, ReadsBackThroughTheMatrixReaderUnchanged) {
    // Zeros, a negative value, a value single precision cannot hold exactly
    // as a decimal, and a categorical column of codes.
    const int32_t R = 3, C = 3;
    const std::vector<float> values = {0.0f, 1.5f, -2.25f, 0.1f, 1e-7f, 123456.7f, 1.0f, 2.0f, 1.0f};
    // Names are already padded to twelve characters, because the reader's result is compared with
    // them character for character.
    const std::vector<std::string> rowNames = {"Plot1       ", "Plot2       ", "Long name 12"};
    const std::vector<std::string> colNames = {"Carex       ", "Poa         ", "Soil        "};
    const std::string types = "QQC";
    for (int32_t normal : {1, 0}) {
        SCOPED_TRACE(normal == 1 ? "as is" : "transposed");
        // Fresh copies for each round, since WRITESHEET may rewrite the strings it is given.
        std::vector<std::string> rn = rowNames, cn = colNames;
        std::string re = "Plots       ", ce = "Species     ";
        // Transposed, the sheet's columns are the matrix rows: one type each.
        const std::string sheetTypes = normal == 1 ? types : "QQQ";
        std::FILE* f = std::fopen("RT.QEL", "wb");
        ASSERT_EQ(WRITESHEET(f, R, C, values.data(), rn, cn, sheetTypes, re, ce, 0, normal, 1), 0);

        // Read back in the orientation it was written in.
        calc::CalcMatrix m;
        // The reader gets the same orientation flag as the writer, which undoes the transposition:
        // size, values and names must match the original matrix in both rounds.
        ASSERT_EQ(calc::READMATRIX("RT.QEL", 1, normal, 0, 1, 0, m), 0);
        EXPECT_EQ(m.nent, R);
        EXPECT_EQ(m.natt, C);
        EXPECT_EQ(m.values, values);
        EXPECT_EQ(m.rowNames, rowNames);
        EXPECT_EQ(m.colNames, colNames);
        // The reader gives the entity names in the file's order; the sheet
        // written transposed names its rows (our columns) first.
        EXPECT_EQ(m.rowEntity, normal == 1 ? "Plots       " : "Species     ");
        EXPECT_EQ(m.colEntity, normal == 1 ? "Species     " : "Plots       ");
        EXPECT_EQ(m.types, sheetTypes) << "one type a file column";
    }
}

TEST_F(SheetWriterTest, FailedWritesAndCancel) {
    // Writes to /dev/full fail for lack of space, which gives a real write error without filling a
    // disk. Systems that do not have it skip the whole test, the cancel part included.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // 4,000 number records of 20 bytes make 80,000 bytes, well beyond a usual stream buffer, so
    // the error can surface while cells are still being written.
    const std::vector<float> values(4000, 1.0f);
    std::vector<std::string> rows(2000, "r"), cols = {"a", "b"};
    std::string re = "R", ce = "C";
    std::FILE* f = std::fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(WRITESHEET(f, 2000, 2, values.data(), rows, cols, "QQ", re, ce, 0, 1, 1), -9);
    EXPECT_EQ(f, nullptr) << "closed after the failure";
    // The expected report is built from errorMessage with the same code, so the wording is not
    // repeated here; each line ends in CR LF.
    std::string expected;
    for (const auto& line : calc::errorMessage(-9, 0, 0, {}))
        expected += line + "\r\n";
    EXPECT_EQ(bytes("TAVREL.ERR"), expected);

    testsupport::FakeGauge gauge(1);
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    f = std::fopen("C.QEL", "wb");
    // Only the first four values and two row names are used. Cancelling returns 50 and closes the
    // file, but does not delete it.
    EXPECT_EQ(WRITESHEET(f, 2, 2, values.data(), rows, cols, "QQ", re, ce, 0, 1, 1), 50);
    EXPECT_EQ(f, nullptr);
    EXPECT_TRUE(std::filesystem::exists("C.QEL")) << "kept";
    ASSERT_FALSE(gauge.texts().empty());
    EXPECT_EQ(gauge.texts().front(), "Writing spreadsheet.");
    // The bound procedures are shared by the whole program. They are cleared before the local
    // gauge is destroyed, so that later tests do not call into it.
    calc::GAUGEPROCS() = calc::GaugeProcs{};
    calc::BEGINRUN();
}

} // namespace
