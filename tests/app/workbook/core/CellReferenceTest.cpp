/*
 * Checks how cell names such as "C10" turn into zero-based column and row numbers and back, and
 * which matrix sizes and file names the workbook code accepts. The cases sit mostly on both sides
 * of a limit, so a bound moved by one shows up. A size check answers with a yes or no, or with
 * messages, where none or an empty one means the size fits.
 */
#include "matrix/core/CellReference.h"
#include "workbook/core/WorkbookFileTypes.h"

#include <gtest/gtest.h>

namespace app = tavrel::app;

TEST(ParseCellReference, ReadsReferencesAndRefusesMalformedOnes) {
    struct Case {
        const char* text;
        bool ok;
        int column;
        int row;
    };
    // Letters count in base 26 with A as 1, then one is taken off: "AF" is 26 + 6 - 1 = 31. The
    // row is also the number less one, so "A0" is accepted with row -1, and a caller must still
    // check for negative rows.
    const Case cases[] = {
        {"  b12 ", true, 1, 11},    {"A1", true, 0, 0},       {"AF1", true, 31, 0},
        {"A0", true, 0, -1},        {"zz10", true, 701, 9},   {"12", false, 0, 0},
        {"AB", false, 0, 0},        {"", false, 0, 0},        {"   ", false, 0, 0},
        {"A32001", false, -1, -1},  {"AVLJ1", false, -1, -1}, {"A1B", false, -1, -1},
        {"A32000", true, 0, 31999}, {"A-1", true, 0, -2},     {"$A$1", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that both numbers are written on refusal too: 0 and 0 for "12",
        // -1 and -1 for "A32001".
        std::int32_t column = 99, row = 99;
        EXPECT_EQ(app::ParseCellReference(c.text, column, row), c.ok) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
    }
}

TEST(ParseCellReference, ReadsBackWhatCellReferenceWrites) {
    // The columns sit where the letters roll over: 25 is Z, 26 AA, 701 ZZ, 702 AAA.
    for (std::int32_t column : {0, 25, 26, 51, 52, 701, 702, 16383})
        for (std::int32_t row : {0, 9, 31999}) {
            std::int32_t c = -5, r = -5;
            ASSERT_TRUE(app::ParseCellReference(app::CellReference(column, row), c, r));
            EXPECT_EQ(c, column);
            EXPECT_EQ(r, row);
        }
    EXPECT_EQ(app::CellReference(2, 9), "C10");
}

TEST(WorkbookLimits, MatrixSizeMessages) {
    struct Case {
        std::int64_t rows, columns;
        std::size_t messages;
        bool empty;
    };
    // Each side may reach 2000000, and the product has a limit of its own: 30000 x 30000 is
    // 900000000, too many. 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {2000000, 2, 0, false},    {2000001, 1, 1, false},   {30000, 30000, 1, false}, {0, 5, 1, true},
        {100000, 50000, 1, false}, {65536, 65536, 1, false}, {-3, 2000001, 2, true},
    };
    for (const Case& c : cases) {
        const auto m = app::MatrixSizeMessages(c.rows, c.columns);
        ASSERT_EQ(m.size(), c.messages) << c.rows << " x " << c.columns;
        if (c.empty) {
            // With -3 rows and 2000001 columns there are two messages, and the one about emptiness
            // comes last.
            EXPECT_EQ(m.back(), "Empty dataset");
        }
    }
    EXPECT_EQ(app::MatrixSizeMessages(100000, 50000).front(),
              "Matrix has 100000 rows and 50000 columns.\r5000000000 total elements.\r"
              "Maximum row and column value is 2000000\rMaxiumm elements is 536848900");
}

TEST(WorkbookLimits, SheetAndWk1Limits) {
    EXPECT_TRUE(app::FitsExcelLimits(1048576, 16384));
    EXPECT_FALSE(app::FitsExcelLimits(1048577, 10));
    EXPECT_FALSE(app::FitsExcelLimits(10, 16385));
    EXPECT_TRUE(app::FitsOldExcelLimits(65536, 256));
    EXPECT_FALSE(app::FitsOldExcelLimits(65537, 10));
    EXPECT_TRUE(app::Wk1SizeMessage("m.qel", 65532, 65535).empty());
    EXPECT_FALSE(app::Wk1SizeMessage("m.qel", 65533, 2).empty());
    EXPECT_FALSE(app::Wk1SizeMessage("m.qel", 2, 65536).empty());
    // Folder and extension go first, then the name is cut to 31 characters, which drops " 2010".
    EXPECT_EQ(app::ShortNameWithoutExt("/data/Site survey results of the year 2010.xlsx"),
              "Site survey results of the year");
    EXPECT_TRUE(app::IsXlsxFile("/a/B.XLSX"));
    EXPECT_TRUE(app::IsXlsFile("b.xls"));
    // Only the end of the file name counts, not an extension inside a folder's name.
    EXPECT_FALSE(app::IsExcelFile("/a.xlsx/b.txt"));
    EXPECT_TRUE(app::IsWk1File("old.WK1"));
}

TEST(WorkbookLimits, ExportNamesOfTheOlderKindGetXlsx) {
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"/d/x.xls", "/d/x.xlsx"},
                 {"/d/X.XLS", "/d/X.XLSX"},
                 {"/d/x.xlsx", "/d/x.xlsx"},
                 {"/d/x.csv", "/d/x.csv"},
                 {"/d.xls/data.txt", "/d.xls/data.txt"},
                 {"/d/x", "/d/x"}};
    // The added letter follows the case typed, so "X.XLS" becomes "X.XLSX".
    for (const auto& c : cases)
        EXPECT_EQ(app::XlsxExportName(c.typed), c.written) << c.typed;
    const std::string text = app::XlsxRenameMessage("/d/x.xls", "/d/x.xlsx");
    // The carriage return is part of the search because "/d/x.xls" also begins the new name, which
    // alone would satisfy a shorter search.
    EXPECT_NE(text.find("/d/x.xls\r"), std::string::npos);
    EXPECT_NE(text.find("/d/x.xlsx"), std::string::npos);
}
