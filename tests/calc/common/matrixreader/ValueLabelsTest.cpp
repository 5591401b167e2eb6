/*
 * Tests the category names that READMATRIX leaves in a pair of work files: looking one up by
 * column and code, copying them into a new sheet, and the errors when the pair or the sheet cannot
 * be used. The fixture writes and reads a small matrix before each test, so the pair is already
 * filled when a test body starts. Tests that compare the raw bytes of the pair close it with
 * CLOSEBPMFILES first.
 */
#include "calc/ValueLabels.h"
#include "calc/MatrixReader.h"

#include "CalcRunFixture.h"
#include "QelBuilder.h"

#include <gtest/gtest.h>

using testsupport::QelBuilder;

namespace {

// Columns 2 and 3 are categorical and share their category names; column
// 3's first name is longer than 20 characters and has leading blanks.
std::string labelledMatrix() {
    QelBuilder b;
    b.header(2, 3).label(1, 2, "Q").label(2, 2, "C").label(3, 2, "C");
    b.label(1, 3, "N").label(2, 3, "SOIL").label(3, 3, "ROCK");
    b.label(0, 4, "P1").number(1, 4, 1).number(2, 4, 1).number(3, 4, 2);
    b.label(0, 5, "P2").number(1, 5, 2).number(2, 5, 2).number(3, 5, 1);
    b.category(2, 1, "Low").category(2, 2, "High");
    b.category(3, 1, "  Granite from the north side").category(3, 2, "Low");
    b.eof();
    return b.bytes;
}

class ValueLabels : public testsupport::CalcRunFixture {
  protected:
    void SetUp() override {
        CalcRunFixture::SetUp();
        write("WORK.QEL", labelledMatrix());
        calc::CalcMatrix m;
        ASSERT_EQ(calc::READMATRIX("WORK.QEL", 1, 1, 0, 1, 1, m), 0);
    }
    // Pads to the fixed width of 20. The text must not be longer, because the subtraction is
    // unsigned and would wrap to a huge count.
    static std::string l20(const std::string& s) { return s + std::string(20 - s.size(), ' '); }
    std::string label(std::int32_t col, std::int32_t code, std::int32_t selector = 1) {
        // The marker differs from 20 blanks, so a lookup that leaves out alone cannot pass for one
        // that found no name.
        std::string out = "unset";
        calc::GETVALUELABEL(col, code, out, selector);
        return out;
    }
};

} // namespace

TEST_F(ValueLabels, LookUpMatchesColumnAndCode) {
    EXPECT_EQ(label(2, 1), l20("Low"));
    EXPECT_EQ(label(2, 2), l20("High"));
    EXPECT_EQ(label(3, 2), l20("Low"));
    EXPECT_EQ(label(3, 1), "  Granite from the n"); // cut to 20
    EXPECT_EQ(label(2, 3), l20(""));                // no such code
    EXPECT_EQ(label(1, 1), l20(""));                // a column without categories
}

TEST_F(ValueLabels, PointerFileMarksWhereEachColumnBegins) {
    calc::CLOSEBPMFILES();
    // Pointers are eight characters wide and count records from 1: column 2 owns records 1 and 2,
    // column 3 starts at record 3, and 0 marks column 1, which has no categories.
    EXPECT_EQ(read("VALUELABELSPOINT.BPM"), "       0       1       3");
    EXPECT_EQ(read("VALUELABELS.BPM").size(), 4u * 28u);
}

TEST_F(ValueLabels, CopyWritesCategoryRecordsOfUpperCaseCColumns) {
    std::FILE* sheet = std::fopen("OUT.QEL", "wb");
    ASSERT_NE(sheet, nullptr);
    std::int32_t status = -1;
    // The lower-case c leaves column 2 out. Names are cut to 20 characters before their leading
    // blanks are dropped, so 18 characters of the long name are left.
    EXPECT_EQ(calc::COPYVALUELABELS(sheet, "QcC", 1, 0, status), 0);
    EXPECT_EQ(sheet, nullptr);
    QelBuilder expected;
    expected.category(3, 1, "Granite from the n").category(3, 2, "Low").eof();
    EXPECT_EQ(read("OUT.QEL"), expected.bytes);
}

TEST_F(ValueLabels, CopyWithoutCategoricalColumnsWritesOnlyTheEnd) {
    std::FILE* sheet = std::fopen("OUT.QEL", "wb");
    std::int32_t status = -1;
    EXPECT_EQ(calc::COPYVALUELABELS(sheet, "QQQ", 1, 0, status), 0);
    EXPECT_EQ(read("OUT.QEL"), QelBuilder().eof().bytes);

    sheet = std::fopen("OUT2.QEL", "wb");
    EXPECT_EQ(calc::COPYVALUELABELS(sheet, "QCQ", 1, 1, status), 0);
    ASSERT_NE(sheet, nullptr); // kept open for the caller, no EOF record yet
    std::fclose(sheet);
    QelBuilder expected;
    expected.category(2, 1, "Low").category(2, 2, "High");
    EXPECT_EQ(read("OUT2.QEL"), expected.bytes);
}

TEST_F(ValueLabels, FailuresAreReported) {
    std::FILE* none = nullptr;
    std::int32_t status = 0;
    EXPECT_EQ(calc::COPYVALUELABELS(none, "QCC", 1, 0, status), -5);
    EXPECT_EQ(errorText(), "Error writing main matrix.\r\nError seeking position in temporary file.\r\n");

    EXPECT_EQ(calc::OPENBPMFILES(3, status), 312);
    EXPECT_EQ(errorText(), "Unrecognized option for retrieving value labels:          3\r\n");
    EXPECT_EQ(label(2, 1, 3), l20(""));
    EXPECT_EQ(calc::COPYVALUELABELS(none, "QCC", 3, 0, status), 312);

    EXPECT_EQ(calc::OPENBPMFILES(2, status), 125); // no second matrix was read
    EXPECT_EQ(errorText(),
              "Error reading value labels file.\r\nError opening value labels file or file not found.\r\n");
}

TEST_F(ValueLabels, EveryReadRecreatesThePair) {
    calc::CLOSEBPMFILES();
    write("WORK.QEL", testsupport::standardMatrix());
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("WORK.QEL", 1, 1, 0, 1, 1, m), 0);
    // The new matrix has its own name for this column and code, which read "Low" after SetUp.
    EXPECT_EQ(label(2, 1), l20("Sandy"));
    EXPECT_EQ(label(3, 2), l20("")); // the earlier file's labels are gone
}

TEST_F(ValueLabels, NewPairsStartWithAZeroPointerForEveryColumn) {
    const std::string zero = "       0";
    for (const std::int32_t columns : {0, 1, 5, 300}) {
        SCOPED_TRACE(columns);
        ASSERT_EQ(calc::CREATEBPMFILES(1, columns), 0);
        if (columns == 5) {
            // Pointer 3 covers characters 17 to 24 of the file. It is overwritten in place:
            // columns 1, 2, 4 and 5 must still be zero.
            ASSERT_TRUE(calc::writeValueLabelPointer(1, 3, 7));
        }
        calc::CLOSEBPMFILES();
        std::string expected;
        for (std::int32_t c = 1; c <= columns; ++c)
            expected += columns == 5 && c == 3 ? "       7" : zero;
        EXPECT_EQ(read("VALUELABELSPOINT.BPM"), expected);
        EXPECT_EQ(read("VALUELABELS.BPM"), "");
    }
}
