/*
 * Feeds the matrix reader small spreadsheet files, mostly built record by record, and checks what
 * it returns, reports and leaves on disk. A read has two passes over one open file: READ1 takes
 * the counts and entity names from the header, then READ2 takes types, names, values and value
 * labels. READMATRIX does the whole read from a file name and writes the error text. The readFile
 * helper drives the two passes itself, so a test can tell which of them failed. A failure comes
 * back as a status with a row, and the trace READTMP.LOG stays behind for it.
 */
#include "calc/MatrixReader.h"
#include "calc/ErrorReport.h"
#include "calc/ValueLabels.h"

#include "CalcRunFixture.h"
#include "QelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <new>

using testsupport::QelBuilder;

namespace {

struct ReadResult {
    int pass = 0; // 1 or 2: the pass that failed; 0 success
    // What row counts depends on the status. For a misplaced cell it is the sheet row from 1, for
    // a refused value or a missing row name the data row from 1, and 0 where no row applies.
    std::int32_t status = 0, row = 0;
    calc::CalcMatrix m;
};

class MatrixReader : public testsupport::CalcRunFixture {
  protected:
    // The defaults read rows as entities, copy the value labels, use label set 1 and leave the
    // gauge alone. With normal 0 the matrix is transposed.
    ReadResult readFile(const std::string& bytes, std::int32_t normal = 1, std::int32_t cflag = 1,
                        std::int32_t selector = 1, std::int32_t progress = 0) {
        write("WORK.QEL", bytes);
        ReadResult r;
        std::FILE* f = std::fopen("WORK.QEL", "rb");
        EXPECT_NE(f, nullptr);
        std::string name;
        std::int32_t rows = 0, cols = 0;
        // READ2 goes on where READ1 left the file, so both get the same handle and the same name
        // string. After a failed first pass there are no usable counts and the second must not
        // run.
        if (calc::READ1(f, rows, cols, r.m.rowEntity, r.m.colEntity, r.status, r.row, name) != 0) {
            r.pass = 1;
            std::fclose(f);
            return r;
        }
        // READ1 reports the counts as the file has them; for a transposed read the caller swaps
        // them before READ2.
        r.m.nent = normal == 1 ? rows : cols;
        r.m.natt = normal == 1 ? cols : rows;
        if (calc::READ2(f, r.m.nent, r.m.natt, r.m.values, r.m.rowNames, r.m.colNames, r.m.types, normal,
                        progress, r.status, r.row, selector, cflag, name) != 0)
            r.pass = 2;
        std::fclose(f);
        return r;
    }
    // Pads to the 12 characters in which the reader returns names. The argument must not be longer
    // than 12, or the unsigned subtraction wraps round and the string constructor throws.
    static std::string n12(const std::string& s) { return s + std::string(12 - s.size(), ' '); }
};

} // namespace

TEST_F(MatrixReader, NormalReadOfTheStandardMatrix) {
    const ReadResult r = readFile(testsupport::standardMatrix());
    ASSERT_EQ(r.pass, 0) << r.status;
    EXPECT_EQ(r.m.nent, 3);
    EXPECT_EQ(r.m.natt, 2);
    EXPECT_EQ(r.m.rowEntity, n12("plots"));
    EXPECT_EQ(r.m.colEntity, n12("species"));
    EXPECT_EQ(r.m.types, "QC");
    EXPECT_EQ(r.m.colNames, (std::vector<std::string>{n12("ACRU"), n12("SOIL")}));
    EXPECT_EQ(r.m.rowNames, (std::vector<std::string>{n12("P1"), n12("P2"), n12("P3")}));
    // Stored column by column: 1.5, 0.25 and 7 are ACRU for the three plots, then 1, 2 and 1 are
    // SOIL.
    EXPECT_EQ(r.m.values, (std::vector<float>{1.5f, 0.25f, 7.0f, 1.0f, 2.0f, 1.0f}));
    // A successful read deletes its trace, while the two label files stay because the labels were
    // to be copied.
    EXPECT_FALSE(exists("READTMP.LOG"));
    EXPECT_TRUE(exists("VALUELABELS.BPM"));
    EXPECT_TRUE(exists("VALUELABELSPOINT.BPM"));
}

TEST_F(MatrixReader, TransposedReadAgreesWithNormalRead) {
    const ReadResult a = readFile(testsupport::standardMatrix(), 1);
    const ReadResult t = readFile(testsupport::standardMatrix(), 0);
    ASSERT_EQ(a.pass, 0);
    ASSERT_EQ(t.pass, 0) << t.status;
    // The loops below index both matrices by the counts of the first, so the swapped counts must
    // hold before they run.
    ASSERT_EQ(t.m.nent, a.m.natt);
    ASSERT_EQ(t.m.natt, a.m.nent);
    EXPECT_EQ(t.m.rowNames, a.m.colNames);
    EXPECT_EQ(t.m.colNames, a.m.rowNames);
    // The type letters belong to the file's columns and keep their order, even where those columns
    // have become the entities.
    EXPECT_EQ(t.m.types, a.m.types);
    for (std::int32_t i = 0; i < a.m.nent; ++i)
        for (std::int32_t j = 0; j < a.m.natt; ++j)
            EXPECT_EQ(t.m.at(j, i), a.m.at(i, j)) << i << "," << j;
}

// Builder cells are given as column, row, both from 0. Rows 0 and 1 hold the counts and entity
// names, row 2 the types, row 3 the column names, and data starts in row 4 with the row name in
// column 0. Reported sheet rows count from 1, so a bad cell in builder row 5 is reported as row 6.
TEST_F(MatrixReader, CraftedFilesGiveTheirStatuses) {
    using Make = std::function<std::string()>;
    struct Case {
        const char* what;
        Make make;
        int pass;
        std::int32_t status, row;
    };
    const Case cases[] = {
        {"rows' entity label missing",
         [] {
             // The header has both counts but only the columns' entity, so the first pass cannot
             // finish it.
             return standardBody(QelBuilder().bof().number(0, 0, 3).number(0, 1, 2).label(1, 1, "species"))
                 .eof()
                 .bytes;
         },
         1, 6, 0},
        {"blank columns' entity",
         [] { return standardBody(QelBuilder().header(3, 2, "plots", "   ")).eof().bytes; }, 1, 6, 0},
        {"zero rows", [] { return QelBuilder().header(0, 2).eof().bytes; }, 1, 5, 1},
        {"negative columns", [] { return QelBuilder().header(3, -1).eof().bytes; }, 1, 5, 2},
        {"label before the row count",
         [] {
             // The entity label comes before the row count. That order alone is refused, although
             // the same label follows again in its proper place.
             QelBuilder b;
             b.bof()
                 .label(1, 0, "plots")
                 .number(0, 0, 3)
                 .label(1, 0, "plots")
                 .number(0, 1, 2)
                 .label(1, 1, "sp");
             return standardBody(b).eof().bytes;
         },
         1, 3, 0},
        {"column count before row count",
         [] { return QelBuilder().bof().number(0, 1, 2).number(0, 0, 3).eof().bytes; }, 1, 6, 0},
        {"file ends inside the header", [] { return QelBuilder().bof().number(0, 0, 3).bytes; }, 1, 2, 1},
        {"EOF record inside the header",
         [] { return QelBuilder().bof().number(0, 0, 3).label(1, 0, "p").eof().bytes; }, 1, 2, 1},
        {"unknown type letter",
         [] {
             // The types stand in builder row 2, hence row 3 in the report.
             return QelBuilder()
                 .header(1, 1)
                 .label(1, 2, "X")
                 .label(1, 3, "A")
                 .label(0, 4, "P")
                 .number(1, 4, 1)
                 .eof()
                 .bytes;
         },
         2, 8, 3},
        {"type with a leading blank",
         [] {
             // Leading blanks are dropped from entity and column names, but not from a type, so "
             // Q" is as unknown as "X".
             return QelBuilder()
                 .header(1, 1)
                 .label(1, 2, " Q")
                 .label(1, 3, "A")
                 .label(0, 4, "P")
                 .number(1, 4, 1)
                 .eof()
                 .bytes;
         },
         2, 8, 3},
        {"number in the names row",
         [] {
             return QelBuilder().header(1, 1).label(1, 2, "Q").number(1, 3, 5).label(0, 4, "P").eof().bytes;
         },
         2, 7, 4},
        {"blank column name",
         [] {
             // An empty label counts as no name. The fault belongs to a column and not to a place
             // in the sheet, so the row is 0.
             return QelBuilder()
                 .header(1, 1)
                 .label(1, 2, "Q")
                 .label(1, 3, "")
                 .label(0, 4, "P")
                 .number(1, 4, 1)
                 .eof()
                 .bytes;
         },
         2, 7, 0},
        {"type missing for column 2",
         [] {
             // Column 2 has a name but no type; the gap shows once the data begins, and again no
             // row is given.
             return QelBuilder()
                 .header(1, 2)
                 .label(1, 2, "Q")
                 .label(1, 3, "A")
                 .label(2, 3, "B")
                 .label(0, 4, "P")
                 .eof()
                 .bytes;
         },
         2, 8, 0},
        {"label in a value column",
         [] {
             // The first data row is good and the label stands in the second, builder row 5, which
             // gives row 6.
             return QelBuilder()
                 .header(2, 1)
                 .label(1, 2, "Q")
                 .label(1, 3, "A")
                 .label(0, 4, "P")
                 .number(1, 4, 1)
                 .label(0, 5, "R")
                 .label(1, 5, "oops")
                 .eof()
                 .bytes;
         },
         2, -1, 6},
        {"number in the row-name column",
         [] {
             // The reverse of the case before: column 0 of a data row takes a label, so a number
             // there has a status of its own, -2.
             return QelBuilder().header(1, 1).label(1, 2, "Q").label(1, 3, "A").number(0, 4, 3).eof().bytes;
         },
         2, -2, 5},
        {"extra data row after a missing row name",
         [] {
             // Two rows are declared, and the label in builder row 6 would begin a third, which
             // ends the data. Only then is the first data row found to have no name, and row 1 is
             // that data row, not a sheet row.
             return QelBuilder()
                 .header(2, 1)
                 .label(1, 2, "Q")
                 .label(1, 3, "A")
                 .number(1, 4, 1)
                 .label(0, 5, "R")
                 .number(1, 5, 2)
                 .label(0, 6, "EXTRA")
                 .eof()
                 .bytes;
         },
         2, -3, 1},
        {"no EOF record",
         [] {
             // All declared cells are present, but without the closing record the file counts as
             // cut short. The row is that of the last cell read, builder row 4 plus 1.
             return QelBuilder()
                 .header(1, 1)
                 .label(1, 2, "Q")
                 .label(1, 3, "A")
                 .label(0, 4, "P")
                 .number(1, 4, 1)
                 .bytes;
         },
         2, 2, 5},
        {"record longer than the reader takes",
         [] {
             // A short record of an unknown kind is passed over elsewhere in these tests; one of
             // 300 bytes is refused for its length.
             return QelBuilder()
                 .header(1, 1)
                 .label(1, 2, "Q")
                 .record(77, std::string(300, 'z'))
                 .label(1, 3, "A")
                 .eof()
                 .bytes;
         },
         2, 3, 0},
    };
    for (const Case& c : cases) {
        const ReadResult r = readFile(c.make());
        EXPECT_EQ(r.pass, c.pass) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.row, c.row) << c.what;
        EXPECT_TRUE(exists("READTMP.LOG")) << c.what; // the trace is kept after a failure
    }
}

TEST_F(MatrixReader, LenientHeaderAndDataCases) {
    // Extra header cells from column 2, a count of 5.9, lower-case types,
    // unknown records, a missing value cell.
    QelBuilder b;
    // In the two header rows only columns 0 and 1 matter, so "junk", 99 and the lone 1 in column 5
    // are passed over.
    b.bof()
        .number(0, 0, 2.9)
        .label(1, 0, "  sites")
        .label(2, 0, "junk")
        .number(3, 0, 99)
        .number(0, 1, 2)
        .label(1, 1, "vars")
        .number(5, 1, 1);
    // The types come back as capitals, and the leading blanks of "  X1" are gone from the stored
    // name.
    b.label(1, 2, "q").label(2, 2, "m").label(1, 3, "  X1").label(2, 3, "X2");
    b.record(99, "ignored").label(0, 4, "S1").number(1, 4, 3).label(0, 5, "S2").number(2, 5, 4).eof();
    const ReadResult r = readFile(b.bytes);
    ASSERT_EQ(r.pass, 0) << r.status;
    EXPECT_EQ(r.m.nent, 2); // 2.9 truncated
    EXPECT_EQ(r.m.rowEntity, n12("sites"));
    EXPECT_EQ(r.m.types, "QM");
    EXPECT_EQ(r.m.colNames[0], n12("X1"));
    // S1 has no cell in column 2 and S2 none in column 1. A missing cell reads as 0, so by columns
    // the values are 3, 0 and 0, 4.
    EXPECT_EQ(r.m.values, (std::vector<float>{3.0f, 0.0f, 0.0f, 4.0f}));
}

TEST_F(MatrixReader, AMatrixWithoutDataCellsIsRefused) {
    // Declared rows and columns but not one data cell: each is refused by
    // the check the first data cell would have made, else as cut short. An
    // unknown record pads each file to the size its counts need.
    const std::string pad(100, '.');
    // Types and names are checked in turn: without types 8, without names 7, and with both present
    // 2, with row 4 as the last row read. A category record is no data cell and changes nothing in
    // this.
    const struct {
        const char* what;
        std::string bytes;
        std::int32_t status, row;
    } cases[] = {
        {"types and names only",
         QelBuilder()
             .header(2, 2)
             .label(1, 2, "Q")
             .label(2, 2, "Q")
             .label(1, 3, "A")
             .label(2, 3, "B")
             .record(99, pad)
             .eof()
             .bytes,
         2, 4},
        {"types only",
         QelBuilder().header(2, 2).label(1, 2, "Q").label(2, 2, "Q").record(99, pad).eof().bytes, 7, 3},
        {"header only", QelBuilder().header(1, 1).record(99, pad).eof().bytes, 8, 0},
        {"category records before any data",
         QelBuilder().header(1, 1).label(1, 2, "C").label(1, 3, "A").category(1, 1, "x").eof().bytes, 2, 4},
    };
    for (const auto& c : cases) {
        const ReadResult r = readFile(c.bytes);
        // The headers are in order, so the refusal has to come from the second pass.
        EXPECT_EQ(r.pass, 2) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.row, c.row) << c.what;
    }
}

TEST_F(MatrixReader, ExtraDataRowsEndTheReadBeforeTheCategories) {
    // The standard body brings three data rows for the two declared here. The third ends the read
    // without an error, and what follows it, the category record included, is not reached.
    QelBuilder b = standardBody(QelBuilder().header(2, 2));
    b.category(2, 1, "Sandy").eof();
    const ReadResult r = readFile(b.bytes);
    ASSERT_EQ(r.pass, 0) << r.status;
    EXPECT_EQ(r.m.rowNames.size(), 2u);
    std::string label;
    // Asks for value 1 of column 2, the label that would have been copied; an unknown label comes
    // back as 20 blanks.
    calc::GETVALUELABEL(2, 1, label, 1);
    EXPECT_EQ(label, std::string(20, ' ')); // not copied
}

TEST_F(MatrixReader, CategoryRecordsWithoutCopyEndTheFile) {
    // The last argument switches the copying of labels off. The category records then only mark
    // the end of the data, and no label file is made.
    const ReadResult r = readFile(testsupport::standardMatrix(), 1, 0);
    ASSERT_EQ(r.pass, 0);
    EXPECT_FALSE(exists("READTMP.LOG"));
    EXPECT_FALSE(exists("VALUELABELS.BPM"));
}

TEST_F(MatrixReader, BadSelectorIsReportedByTheReader) {
    const ReadResult r = readFile(testsupport::standardMatrix(), 1, 1, 3);
    EXPECT_EQ(r.pass, 2);
    EXPECT_EQ(r.status, 312);
    // The reader has written this message itself by the time it returns, unlike the other failures
    // here, whose text comes from READMATRIX.
    EXPECT_EQ(errorText(), "Unrecognized option for retrieving value labels:          3\r\n");
}

TEST_F(MatrixReader, ProgressAndCancelOnTheGauge) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    // The final 1 turns on the reports to the gauge, which readFile leaves off by default.
    ReadResult r = readFile(testsupport::standardMatrix(), 1, 1, 1, 1);
    ASSERT_EQ(r.pass, 0);
    EXPECT_EQ(gauge().permilles(), (std::vector<int>{0, 500, 1000}));

    // A second run is begun so that the read does not carry on from the first, and the gauge is
    // set anew to cancel.
    calc::BEGINRUN();
    gauge().reset(2);
    r = readFile(testsupport::standardMatrix(), 1, 1, 1, 1);
    EXPECT_EQ(r.pass, 2);
    EXPECT_EQ(r.status, 50);
    // The cancel is noticed at the second row before its name is taken over, so its place still
    // holds the 12 blanks it started with.
    EXPECT_EQ(r.m.rowNames[1], std::string(12, ' ')); // the name is not stored
}

TEST_F(MatrixReader, ReadMatrixReportsWithTheFileCode) {
    write("WORK2.QEL", QelBuilder()
                           .header(2, 1)
                           .label(1, 2, "Q")
                           .label(1, 3, "A")
                           .label(0, 4, "P")
                           .number(1, 4, 1)
                           .label(0, 5, "R")
                           .label(1, 5, "oops")
                           .eof()
                           .bytes);
    calc::CalcMatrix m;
    // The second argument chooses between "main" and "second" in the report; the file name plays
    // no part in it. The return value is the reader's own status, here -1 for the label among the
    // numbers.
    EXPECT_EQ(calc::READMATRIX("WORK2.QEL", 2, 1, 0, 2, 0, m), -1);
    EXPECT_EQ(
        errorText(),
        "Error reading second matrix.\r\n Row:       6\r\nLabel encountered in spreadsheet when expecting "
        "number.\r\n");
    // A column without a name is named by its number, not by a file row.
    write("WORK.QEL", QelBuilder()
                          .header(1, 3)
                          .label(1, 2, "Q")
                          .label(2, 2, "Q")
                          .label(3, 2, "Q")
                          .label(1, 3, "A")
                          .label(3, 3, "C")
                          .label(0, 4, "P")
                          .number(1, 4, 1)
                          .eof()
                          .bytes);
    // Column 2 has a type but no name. The report then has a line about the column in place of the
    // " Row:" line.
    EXPECT_EQ(calc::READMATRIX("WORK.QEL", 1, 1, 0, 1, 0, m), 7);
    EXPECT_EQ(errorText(),
              "Error reading main matrix.\r\nError reading column names.\r\nColumn 2 has no name.\r\n");
    // A file that cannot be opened gives status 1 before either pass has begun.
    EXPECT_EQ(calc::READMATRIX("NOSUCH.QEL", 1, 1, 0, 1, 0, m), 1);
    EXPECT_EQ(errorText(), "Error reading main matrix.\r\nCould not find or open input file.\r\n");
    write("WORK.QEL", testsupport::standardMatrix());
    // m has been through three failed calls and is simply filled again. The third argument 0 asks
    // for the transposed read, so three plots by two species become 2 by 3.
    EXPECT_EQ(calc::READMATRIX("WORK.QEL", 1, 0, 0, 1, 1, m), 0);
    EXPECT_EQ(m.nent, 2);
    EXPECT_EQ(m.natt, 3);
}

TEST_F(MatrixReader, ValuesIntoTheCallersStorage) {
    // Each reading direction: the storage is asked once for nent*natt
    // values and gets what the vector read holds; without room the read
    // fails with 9, as the vector read does.
    for (const std::int32_t normal : {1, 0}) {
        // The overload that fills a vector serves as the model for the one that writes into the
        // caller's storage.
        const ReadResult expected = readFile(testsupport::standardMatrix(), normal);
        ASSERT_EQ(expected.pass, 0);
        for (const bool room : {true, false}) {
            write("WORK.QEL", testsupport::standardMatrix());
            std::FILE* f = std::fopen("WORK.QEL", "rb");
            ASSERT_NE(f, nullptr);
            std::string name, rowEntity, colEntity, types;
            std::int32_t rows = 0, cols = 0, status = 0, row = 0;
            ASSERT_EQ(calc::READ1(f, rows, cols, rowEntity, colEntity, status, row, name), 0);
            const std::int32_t nent = normal == 1 ? rows : cols, natt = normal == 1 ? cols : rows;
            // Far more room than the six values need, filled with a number the matrix does not
            // contain, so that a write past the end can be seen.
            std::vector<float> mine(64, -99.0f);
            std::vector<std::size_t> asked;
            // Stands in for the caller's allocation: it notes how many floats were asked for, then
            // either throws as a failed allocation would or hands out cleared room.
            const auto storage = [&](std::size_t count) -> float* {
                asked.push_back(count);
                if (!room)
                    throw std::bad_alloc();
                std::fill(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
                return mine.data();
            };
            std::vector<std::string> rowNames, colNames;
            const std::int32_t st = calc::READ2(f, nent, natt, storage, rowNames, colNames, types, normal, 0,
                                                status, row, 1, 1, name);
            // Closed before the checks, since both the continue and a failing ASSERT leave this
            // block early.
            std::fclose(f);
            // One entry of 6 in either direction, as 3 * 2 and 2 * 3 are equal; a second request
            // would make the list longer.
            EXPECT_EQ(asked, std::vector<std::size_t>{static_cast<std::size_t>(nent) *
                                                      static_cast<std::size_t>(natt)});
            // READ2 must not let the bad_alloc through. It returns 9 and sets status to 9, and the
            // outputs are not compared in this case.
            if (!room) {
                EXPECT_EQ(st, 9) << normal;
                EXPECT_EQ(status, 9) << normal;
                continue;
            }
            ASSERT_EQ(st, 0) << normal;
            EXPECT_EQ(std::vector<float>(mine.begin(), mine.begin() + nent * natt), expected.m.values)
                << normal;
            // Index 6 is the first place beyond the matrix and must still hold the filler.
            EXPECT_EQ(mine[static_cast<std::size_t>(nent * natt)], -99.0f) << normal;
            EXPECT_EQ(rowNames, expected.m.rowNames);
            EXPECT_EQ(colNames, expected.m.colNames);
            EXPECT_EQ(types, expected.m.types);
        }
    }
}

TEST_F(MatrixReader, LargeFileSpansManyChunks) {
    // 400 rows x 30 columns: about 250 kB, far beyond one read chunk.
    const int rows = 400, cols = 30;
    QelBuilder b;
    b.header(rows, cols);
    // The records go out in sheet order: the types, then the names, then the data row by row.
    for (int c = 1; c <= cols; ++c)
        b.label(static_cast<std::uint32_t>(c), 2, "Q");
    for (int c = 1; c <= cols; ++c)
        b.label(static_cast<std::uint32_t>(c), 3, "V" + std::to_string(c));
    for (int r = 1; r <= rows; ++r) {
        // The first four sheet rows are header, types and names, so data row 1 is builder row 4,
        // hence r + 3.
        b.label(0, static_cast<std::uint32_t>(r + 3), "R" + std::to_string(r));
        // With at most 30 columns, r * 100 + c is different for every cell, so a shifted value
        // shows: row 38, column 8 holds 3808. The largest, 40030, is still exact in a float.
        for (int c = 1; c <= cols; ++c)
            b.number(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r + 3), r * 100 + c);
    }
    b.eof();
    const ReadResult m = readFile(b.bytes, 1, 0);
    ASSERT_EQ(m.pass, 0) << m.status;
    // Samples every 37th row and every 7th column; the strides end at row 371, so the last row is
    // checked by its name below.
    for (int r = 1; r <= rows; r += 37)
        for (int c = 1; c <= cols; c += 7)
            EXPECT_EQ(m.m.at(r - 1, c - 1), static_cast<float>(r * 100 + c));
    EXPECT_EQ(m.m.rowNames[399], n12("R400"));
}

TEST_F(MatrixReader, TraceOfAFailureNamesWhereItStopped) {
    const ReadResult r = readFile(QelBuilder()
                                      .header(2, 1)
                                      .label(1, 2, "Q")
                                      .label(1, 3, "A")
                                      .label(0, 4, "P")
                                      .number(1, 4, 1)
                                      .label(0, 5, "R")
                                      .label(1, 5, "oops")
                                      .eof()
                                      .bytes);
    // The words looked for below belong to a failure in the data part, so another status would
    // make the search meaningless.
    ASSERT_EQ(r.status, -1);
    const std::string trace = read("READTMP.LOG");
    // READ1 succeeded and deleted its part; READ2 starts the file again.
    EXPECT_EQ(trace.find("FINISHED READ1"), std::string::npos);
    // These show that the trace tells the reading direction, the stage reached, the row and the
    // last record kind, which is what is needed to find the bad cell.
    for (const char* word : {"REOPENED LOG FILE. Now in read2qel", " = NORMAL", " = error code",
                             "Reading main body of matrix", " = row of spreadsheet", " = last opcode read"})
        EXPECT_NE(trace.find(word), std::string::npos) << word;
}

namespace {

// Turns pairs of hex digits into bytes, so "0e00" gives 0x0e and 0x00. Blanks may stand between
// pairs but not inside one, a lone last digit is dropped, and a pair that is no number makes
// std::stoi throw.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

} // namespace

TEST_F(MatrixReader, CellAboveTheFirstDataRowIsADataReadError) {
    // Names row 3, first data cell in row 5, then a value in row 4: the
    // value would land before the arrays.
    const std::string bytes =
        fromHex("0e0010000000000000000000000000000000f03f0f000a0001000000000000005200 "
                "0e0010000000000001000000000000000000f03f0f000a0001000000010000004300 "
                "0f000a0001000000020000005100 0f000a0001000000030000005800 0f000a0000000000050000007200 "
                "0e0010000100000004000000000000000000f03f 01000000");
    // Guards the hex text above: a digit pair lost or added would test another file than the one
    // meant.
    ASSERT_EQ(bytes.size(), 134u);
    const ReadResult r = readFile(bytes);
    EXPECT_EQ(r.pass, 2);
    EXPECT_EQ(r.status, 3);
    // The row of the misplaced value, builder row 4 counted from 1, and not that of the first data
    // cell.
    EXPECT_EQ(r.row, 5);

    write("WORK.QEL", bytes);
    calc::CalcMatrix m;
    EXPECT_EQ(calc::READMATRIX("WORK.QEL", 1, 0, 0, 1, 0, m), 3); // transposed: the same refusal
    EXPECT_EQ(errorText(), "Error reading main matrix.\r\n Row:       5\r\nData read error.\r\n");
}

// The counts are checked in the first pass, before room is made for the values. By the 12-byte
// rule 20,000,000 rows would need 240,000,000 bytes, far more than a file with just a header has.
TEST_F(MatrixReader, DeclaredCountsTheFileCannotHoldAreRefused) {
    // Every column needs a type and a name, every data row a cell: at
    // least 12 bytes each after the header.
    const struct {
        const char* what;
        std::string bytes;
        // 1 blames the row count and 2 the column count, the sheet rows in which they stand. Where
        // both are too large, the row count is reported.
        std::int32_t row;
    } cases[] = {
        {"536,848,900 rows in 72 bytes",
         QelBuilder().number(0, 0, 536848900).label(1, 0, "R").number(0, 1, 1).label(1, 1, "C").eof().bytes,
         1},
        {"20,000,000 rows, header only", QelBuilder().header(20000000, 1).eof().bytes, 1},
        {"100,000,000 columns",
         QelBuilder().header(1, 100000000).record(99, std::string(100, '.')).eof().bytes, 2},
        {"2,147,483,647 of each", QelBuilder().header(2147483647.0, 2147483647.0).eof().bytes, 1},
    };
    ASSERT_EQ(cases[0].bytes.size(), 72u);
    for (const auto& c : cases) {
        const ReadResult r = readFile(c.bytes);
        EXPECT_EQ(r.pass, 1) << c.what;
        EXPECT_EQ(r.status, 6) << c.what;
        EXPECT_EQ(r.row, c.row) << c.what;
        EXPECT_TRUE(r.m.values.empty()) << c.what;
    }
    write("WORK.QEL", cases[1].bytes);
    calc::CalcMatrix m;
    EXPECT_EQ(calc::READMATRIX("WORK.QEL", 2, 1, 0, 1, 0, m), 6);
    EXPECT_EQ(errorText(),
              "Error reading second matrix.\r\n Row:       1\r\nError in matrix definition lines.\r\n");

    // The smallest file that can hold its counts still reads.
    const ReadResult tight =
        readFile(QelBuilder().header(1, 1).label(1, 2, "Q").label(1, 3, "A").number(1, 4, 2).eof().bytes);
    // One type, one name and one cell are enough. The data row has no name of its own here, and
    // the read still succeeds.
    EXPECT_EQ(tight.pass, 0) << tight.status;
    EXPECT_EQ(tight.m.values, std::vector<float>{2.0f});
}

TEST_F(MatrixReader, CategoryColumnsOutsideTheMatrixPlaceNoPointer) {
    // A column of 0x7FFFFFFF would put a pointer record 16 GiB into the
    // pointer file; records of columns 0 and beyond the last are passed over.
    QelBuilder b = standardBody(QelBuilder().header(3, 2));
    // The matrix has two columns, so 0 and 3 lie just outside on either side. The good records
    // come after the bad ones, which shows that these are skipped and do not end the read.
    b.category(0x7FFFFFFF, 1, "Far").category(0, 1, "Zero").category(3, 1, "Beyond");
    b.category(2, 1, "Sandy").category(2, 2, "Loamy").eof();
    const ReadResult r = readFile(b.bytes);
    ASSERT_EQ(r.pass, 0) << r.status;
    // The label files must be closed before their contents are compared, or what was written last
    // might not be on disk yet.
    calc::CLOSEBPMFILES();
    // Two fields of eight characters, one per column: 0 for column 1, which has no labels, and 1
    // for column 2, whose labels start at the first record.
    EXPECT_EQ(read("VALUELABELSPOINT.BPM"), "       0       1");
    // One record each for "Sandy" and "Loamy"; the three skipped categories left none.
    EXPECT_EQ(read("VALUELABELS.BPM").size(), 2u * calc::ValueLabelRecordBytes);
    std::string label;
    calc::GETVALUELABEL(2, 2, label, 1);
    EXPECT_EQ(label, "Loamy" + std::string(15, ' '));
    // Looking up a column outside the matrix gives blanks too, as for a label that does not exist.
    calc::GETVALUELABEL(0x7FFFFFFF, 1, label, 1);
    EXPECT_EQ(label, std::string(20, ' '));
}

// A data value the calculations cannot hold stops the read at its cell, in
// either direction and into either precision, and the report names the
// file's row and the column as the user sees them. The double reader keeps
// 1e300 (it hands values on unchanged) but refuses what is no number.
TEST_F(MatrixReader, ValuesNoCalculationHoldsAreRefusedByRowAndColumn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // Written to the file as a double, so 1e300 and -1e39 are sound there and become too large
        // only when stored as a float, whose limit is about 3.4E+38.
        double value;
        std::int32_t status;       // single precision
        std::int32_t doubleStatus; // double precision
        const char* says;
    };
    const Case cases[] = {
        {nan, 360, 360, "is not a finite number (NaN or infinity)."},
        {inf, 360, 360, "is not a finite number (NaN or infinity)."},
        {-inf, 360, 360, "is not a finite number (NaN or infinity)."},
        {1e300, 356, 0, "is beyond the range of the calculations (about 3.4E+38)."},
        {-1e39, 356, 0, "is beyond the range of the calculations (about 3.4E+38)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value in plot P2 (data row 2) of column SOIL.
        QelBuilder b = QelBuilder().header(3, 2);
        b.label(1, 2, "Q").label(2, 2, "Q").label(1, 3, "ACRU").label(2, 3, "SOIL");
        b.label(0, 4, "P1").number(1, 4, 1.5).number(2, 4, 1);
        b.label(0, 5, "P2").number(1, 5, 0.25).number(2, 5, c.value);
        b.label(0, 6, "P3").number(1, 6, 7).number(2, 6, 1);
        const std::string bytes = b.eof().bytes;
        for (const std::int32_t normal : {1, 0}) {
            const ReadResult r = readFile(bytes, normal);
            EXPECT_EQ(r.pass, 2) << normal;
            EXPECT_EQ(r.status, c.status) << normal;
            // The data row as the file has it, in both directions: in the transposed read P2 is a
            // column, but the row reported is still 2.
            EXPECT_EQ(r.row, 2) << normal;
        }
        write("WORK.QEL", bytes);
        calc::CalcMatrix m;
        EXPECT_EQ(calc::READMATRIX("WORK.QEL", 1, 1, 0, 1, 0, m), c.status);
        EXPECT_EQ(errorText(), std::string("Error reading main matrix.\r\n Row:       2\r\n"
                                           "The value in row 2, column SOIL ") +
                                   c.says + "\r\n");
        // The same call with a matrix of doubles, which has no range to exceed here, so only NaN
        // and the infinities are refused.
        calc::ExactMatrix exact;
        EXPECT_EQ(calc::READMATRIX("WORK.QEL", 1, 1, 0, 1, 0, exact), c.doubleStatus);
        if (c.doubleStatus == 0) {
            // Indices count from 0, so this is plot P2 in column SOIL, compared without any
            // rounding.
            EXPECT_EQ(exact.at(1, 1), c.value);
        }
    }
}
