// The successional-vectors file: what is written, that it reads back, and
// every way a file is refused without touching the series in hand.
#include "graphs/common/core/SuccessionalVectorFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace graphs;

using Series = std::vector<std::vector<std::int32_t>>;

TEST(SuccessionalVectorFile, WritesTheSectionsInOrderAndReadsThemBack) {
    testsupport::TempDir dir;
    const std::string path = dir.file("steps.vec").string();
    // Covers an empty series, a repeated index, and 7, the highest index that 8 rows allow.
    const Series written = {{0, 3, 5}, {}, {7}, {2, 2}};
    // The whole file is compared byte for byte, so section order, key order and the CRLF line ends
    // are all fixed by this test.
    ASSERT_TRUE(SuccessionalVectorFile::write(path, 8, written).ok());
    EXPECT_EQ(testsupport::readFileBytes(path),
              "[Header]\r\nID=Tavrel Successional Vectors\r\nRow Points=8\r\nSeries Count=4\r\n"
              "[Series 0]\r\nPoint Count=3\r\nPoint Index 0=0\r\nPoint Index 1=3\r\nPoint Index 2=5\r\n"
              "[Series 1]\r\nPoint Count=0\r\n"
              "[Series 2]\r\nPoint Count=1\r\nPoint Index 0=7\r\n"
              "[Series 3]\r\nPoint Count=2\r\nPoint Index 0=2\r\nPoint Index 1=2\r\n");
    Series read;
    ASSERT_TRUE(SuccessionalVectorFile::read(path, 8, read).ok());
    EXPECT_EQ(read, written);

    // Fewer series over the same file: the older fourth section stays but
    // is not read back.
    ASSERT_TRUE(SuccessionalVectorFile::write(path, 8, {{1, 2}}).ok());
    // Writing again updates the sections it needs and leaves the rest in place. Reading goes by
    // Series Count, now 1, and so stops before the old sections.
    EXPECT_NE(testsupport::readFileBytes(path).find("[Series 3]"), std::string::npos);
    ASSERT_TRUE(SuccessionalVectorFile::read(path, 8, read).ok());
    // The list held four series before this read, so the result replaces them and is not appended.
    EXPECT_EQ(read, (Series{{1, 2}}));

    // No series: only the header, and reading empties the list.
    const std::string empty = dir.file("none.vec").string();
    ASSERT_TRUE(SuccessionalVectorFile::write(empty, 8, {}).ok());
    EXPECT_EQ(testsupport::readFileBytes(empty),
              "[Header]\r\nID=Tavrel Successional Vectors\r\nRow Points=8\r\nSeries Count=0\r\n");
    ASSERT_TRUE(SuccessionalVectorFile::read(empty, 8, read).ok());
    EXPECT_TRUE(read.empty());
}

// Puts each damaged text in the same file and reads it into a list that already holds a series.
// The status must name the reason, and the list must come through unchanged.
TEST(SuccessionalVectorFile, RefusesForeignDamagedOrMismatchedFilesAndKeepsTheSeries) {
    // Valid for 6 rows: 5 is the highest index allowed. The same text is refused for 7 rows in the
    // table and accepted at the end of the test.
    const std::string good =
        "[Header]\r\nID=Tavrel Successional Vectors\r\nRow Points=6\r\nSeries Count=1\r\n"
        "[Series 0]\r\nPoint Count=2\r\nPoint Index 0=0\r\nPoint Index 1=5\r\n";
    struct Case {
        std::string text;
        // The row count of the graph, passed to read and compared with the file's Row Points.
        std::int64_t rows;
        VectorFileStatus status;
        // Only the end of the message, since its beginning depends on the temporary folder.
        const char* message;
    };
    // The first text differs from a valid one only in the case of its ID, so the ID match is
    // case-sensitive. A header without Row Points counts as 0 rows and gives a row mismatch, not a
    // foreign file. The two huge counts stand over a single section or a single index and must be
    // reported as damage.
    const Case cases[] = {
        {"[Header]\r\nID=tavrel successional vectors\r\nRow Points=6\r\nSeries Count=0\r\n", 6,
         VectorFileStatus::NotVectorFile, "/f.vec is not a successional vectors file"},
        {"[Other]\r\nX=1\r\n", 6, VectorFileStatus::NotVectorFile,
         "/f.vec is not a successional vectors file"},
        {good, 7, VectorFileStatus::RowMismatch, "Number of graph rows of 7 do not equal the file rows of 6"},
        {"[Header]\r\nID=Tavrel Successional Vectors\r\nSeries Count=0\r\n", 6, VectorFileStatus::RowMismatch,
         "Number of graph rows of 6 do not equal the file rows of 0"},
        // An index past the rows, or a negative one.
        {"[Header]\r\nID=Tavrel Successional Vectors\r\nRow Points=6\r\nSeries Count=1\r\n"
         "[Series 0]\r\nPoint Count=2\r\nPoint Index 0=0\r\nPoint Index 1=6\r\n",
         6, VectorFileStatus::BadIndex, "/f.vec holds a point index outside the 6 graph rows"},
        {"[Header]\r\nID=Tavrel Successional Vectors\r\nRow Points=6\r\nSeries Count=1\r\n"
         "[Series 0]\r\nPoint Count=1\r\nPoint Index 0=-1\r\n",
         6, VectorFileStatus::BadIndex, "/f.vec holds a point index outside the 6 graph rows"},
        // Counts the file cannot hold.
        {"[Header]\r\nID=Tavrel Successional Vectors\r\nRow Points=6\r\nSeries Count=2000000000\r\n"
         "[Series 0]\r\nPoint Count=0\r\n",
         6, VectorFileStatus::Damaged, "/f.vec is damaged: a series count does not match its entries"},
        {"[Header]\r\nID=Tavrel Successional Vectors\r\nRow Points=6\r\nSeries Count=1\r\n"
         "[Series 0]\r\nPoint Count=900000000\r\nPoint Index 0=1\r\n",
         6, VectorFileStatus::Damaged, "/f.vec is damaged: a series count does not match its entries"},
    };
    testsupport::TempDir dir;
    const std::string path = dir.file("f.vec").string();
    for (const Case& c : cases) {
        testsupport::writeFileBytes(path, c.text);
        // A marker value that no case's text contains, so a read that stored anything before
        // refusing would show.
        Series kept = {{4, 1}};
        const VectorFileResult r = SuccessionalVectorFile::read(path, c.rows, kept);
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_EQ(kept, (Series{{4, 1}}));
        const std::string m = SuccessionalVectorFile::message(r, path, c.rows);
        // Compares the last characters of the message, as many as the expected text has.
        EXPECT_EQ(m.substr(m.size() - std::string(c.message).size()), c.message);
    }
    // Shows that the row count alone caused the refusal of this text above.
    testsupport::writeFileBytes(path, good);
    Series read;
    ASSERT_TRUE(SuccessionalVectorFile::read(path, 6, read).ok());
    EXPECT_EQ(read, (Series{{0, 5}}));
}
