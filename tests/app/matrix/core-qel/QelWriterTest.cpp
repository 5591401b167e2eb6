// The record writer: categorical coding, cuts, flags, buffering and WK1
// records, checked on the bytes it hands to its sink.
#include "QelTestFiles.h"

#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/QelCellTextRule.h"
#include "matrix/core/QelWriter.h"
#include "tavrel/QelFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using tavrel::app::QelCell;
using tavrel::app::QelWriter;
namespace qel = tavrel::qel;

namespace {

struct Rec {
    std::uint16_t op = 0;
    std::uint32_t a = 0; // column
    std::uint32_t b = 0; // row, or category code
    double value = 0;
    std::string text;
};

// A plain decoder of the record stream, independent of the scanner.
std::vector<Rec> decode(const std::string& s) {
    std::vector<Rec> out;
    std::size_t p = 0;
    // Walks from header to header by the stored length: 4 bytes of opcode and length, then n of
    // payload. It takes the stream to consist of whole records, and fewer than 4 bytes at the end
    // stop it.
    while (p + 4 <= s.size()) {
        Rec r;
        r.op = qel::getU16(s.data() + p);
        const std::size_t n = qel::getU16(s.data() + p + 2);
        const char* payload = s.data() + p + 4;
        // These three kinds start with two 32-bit fields. For the text kinds the rest is the text
        // and a closing zero byte, hence n - 9: "oak" takes 8 + 3 + 1 = 12 bytes and 12 - 9 = 3.
        // Records of other kinds keep just their opcode.
        if (r.op == qel::OpNumber || r.op == qel::OpLabel || r.op == qel::OpCategory) {
            r.a = qel::getU32(payload);
            r.b = qel::getU32(payload + 4);
            if (r.op == qel::OpNumber)
                r.value = qel::getF64(payload + 8);
            else
                r.text.assign(payload + 8, n - 9);
        }
        out.push_back(r);
        p += 4 + n;
    }
    return out;
}

class QelWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writer.FreeCategoryLists();
        ASSERT_TRUE(writer.begin(sink));
    }
    // Pushes out what is still buffered, closes the writer and decodes the whole output. The sink
    // may hold nothing before this, because records wait in the writer until a block is full.
    std::vector<Rec> finish() {
        EXPECT_TRUE(writer.finish());
        writer.end();
        return decode(sink.bytes);
    }

    QelWriter writer;
    qeltest::MemorySink sink;
};

} // namespace

TEST_F(QelWriterTest, CategoricalColumnCodesInOrderOfFirstOccurrence) {
    // The "C" in row 2 flags column 1, and the data cells written after it become codes.
    ASSERT_TRUE(writer.WriteTextCell(2, 1, "C"));
    ASSERT_TRUE(writer.WriteTextCell(4, 1, "oak"));
    ASSERT_TRUE(writer.WriteTextCell(5, 1, "Pine"));
    ASSERT_TRUE(writer.WriteTextCell(6, 1, "OAK"));
    // A number in a categorical column is coded like a text, by its printed form "3"; as the third
    // new name it gets code 3, while "OAK" found "oak" and took 1.
    ASSERT_TRUE(writer.WriteNumberCell(7, 1, 3.0));
    ASSERT_TRUE(writer.WriteCategoryLists());
    const auto recs = finish();

    ASSERT_EQ(recs.size(), 8u);
    EXPECT_EQ(recs[0].op, qel::OpLabel); // the type cell stays a label
    EXPECT_EQ(recs[0].text, "C");
    const double codes[] = {1, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(recs[1 + i].op, qel::OpNumber);
        EXPECT_EQ(recs[1 + i].b, static_cast<std::uint32_t>(4 + i));
        EXPECT_EQ(recs[1 + i].value, codes[i]);
    }
    const char* names[] = {"oak", "Pine", "3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recs[5 + i].op, qel::OpCategory);
        EXPECT_EQ(recs[5 + i].a, 1u);
        EXPECT_EQ(recs[5 + i].b, static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(recs[5 + i].text, names[i]);
    }
}

// Labels are cut to 12 bytes, category names to 20; two categories that
// differ only past the 20th byte stay two, the later one made unique.
TEST_F(QelWriterTest, NamesCutTo12BytesCategoriesTo20) {
    ASSERT_TRUE(writer.WriteTextCell(4, 0, "ABCDEFGHIJKLMNO")); // 15
    ASSERT_TRUE(
        writer.WriteTextCell(4, 3, "\xC9\xE9\xC9\xE9\xC9\xE9\xC9\xE9\xC9\xE9\xC9\xE9\xC9")); // 13 bytes
    ASSERT_TRUE(writer.WriteTextCell(2, 2, "c"));
    ASSERT_TRUE(writer.WriteTextCell(4, 2, "abcdefghijklmnopqrstuvwxy")); // 25
    ASSERT_TRUE(writer.WriteTextCell(5, 2, "abcdefghijklmnopqrstZZZZZ")); // same first 20
    ASSERT_TRUE(writer.WriteCategoryLists());
    const auto recs = finish();

    // Records 0 and 1 are the labels, 2 is the type cell, 3 and 4 are the codes, 5 and 6 the
    // categories.
    ASSERT_EQ(recs.size(), 7u);
    EXPECT_EQ(recs[0].text, "ABCDEFGHIJKL");
    EXPECT_EQ(recs[1].text.size(), 12u);
    EXPECT_EQ(recs[3].value, 1.0);
    EXPECT_EQ(recs[4].value, 2.0);
    EXPECT_EQ(recs[5].op, qel::OpCategory);
    EXPECT_EQ(recs[5].text, "abcdefghijklmnopqrst");
    // The suffix takes the place of the last two bytes, 18 + 2, so the name stays within 20.
    EXPECT_EQ(recs[6].text, "abcdefghijklmnopqr~2");
}

// The codes a column's names get and what the file calls them: a name met
// again (in any case) keeps its code, a name the cut joins to another
// category's (however it came to that name) is made unique, and each cut
// is reported once with what the name became.
TEST_F(QelWriterTest, CategoriesTheCutWouldJoinAreKeptApartAndReported) {
    // "upstream of the weir" is exactly 20 bytes long, so both names lose just the part that tells
    // the banks apart.
    const std::string left = "upstream of the weir (left bank)";
    const std::string right = "upstream of the weir (right bank)";
    struct Case {
        const char* what;
        std::vector<std::string> cells;
        std::vector<double> codes;
        std::vector<std::string> names;
        std::vector<std::pair<std::string, std::string>> cuts; // made unique: ends in ~n
    };
    // Codes go by the uncut text without regard to case, so "UPSTREAM OF THE WEIR" returns to code
    // 1 after a longer name was cut to the same 20 bytes. In the blank case the 20th byte is a
    // space; dropping it leaves 19 letters, which equal the second name. That one was never too
    // long, yet it is reported because it was renamed.
    const Case cases[] = {
        {"two banks",
         {left, right, left, right},
         {1, 2, 1, 2},
         {"upstream of the weir", "upstream of the we~2"},
         {{left, "upstream of the weir"}, {right, "upstream of the we~2"}}},
        {"a short name first, the cut meets it",
         {"upstream of the weir", left, "UPSTREAM OF THE WEIR"},
         {1, 2, 1},
         {"upstream of the weir", "upstream of the we~2"},
         {{left, "upstream of the we~2"}}},
        {"a name met again in another case",
         {left, "UPSTREAM of the weir (LEFT bank)"},
         {1, 1},
         {"upstream of the weir"},
         {{left, "upstream of the weir"}}},
        {"a blank left at the cut is dropped",
         {"abcdefghijklmnopqrs tuv", "abcdefghijklmnopqrs"},
         {1, 2},
         {"abcdefghijklmnopqrs", "abcdefghijklmnopqr~2"},
         {{"abcdefghijklmnopqrs tuv", "abcdefghijklmnopqrs"},
          {"abcdefghijklmnopqrs", "abcdefghijklmnopqr~2"}}},
        {"one name cut, nothing to keep apart",
         {"Saint Denis de lHotel"},
         {1},
         {"Saint Denis de lHote"},
         {{"Saint Denis de lHotel", "Saint Denis de lHote"}}},
        {"short names", {"a", "b", "a"}, {1, 2, 1}, {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a file of its own: lists and sink are emptied before begin(), as otherwise
        // codes and records of the case before would carry over.
        writer.FreeCategoryLists();
        sink.bytes.clear();
        ASSERT_TRUE(writer.begin(sink));
        ASSERT_TRUE(writer.WriteTextCell(2, 1, "C"));
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            ASSERT_TRUE(writer.WriteTextCell(static_cast<std::int32_t>(4 + i), 1, c.cells[i]));
        ASSERT_TRUE(writer.WriteCategoryLists());
        const auto recs = finish();
        // Order in the stream: the type cell, one code per cell, then the category records, which
        // gives the offsets 1 and 1 + cells used below.
        ASSERT_EQ(recs.size(), 1 + c.cells.size() + c.names.size());
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(recs[1 + i].value, c.codes[i]) << i;
        for (std::size_t k = 0; k < c.names.size(); ++k)
            EXPECT_EQ(recs[1 + c.cells.size() + k].text, c.names[k]) << k;
        ASSERT_EQ(writer.categoryCuts().size(), c.cuts.size());
        for (std::size_t k = 0; k < c.cuts.size(); ++k) {
            const auto& cut = writer.categoryCuts()[k];
            EXPECT_EQ(cut.column, 1u);
            EXPECT_EQ(cut.original, c.cuts[k].first);
            EXPECT_EQ(cut.became, c.cuts[k].second);
            EXPECT_EQ(cut.madeUnique, c.cuts[k].second.find('~') != std::string::npos);
        }
    }
}

TEST_F(QelWriterTest, OnlyAWholeCMakesAColumnCategorical) {
    ASSERT_TRUE(writer.WriteTextCell(2, 1, "Cat")); // a reader reads this as C, the writer does not
    ASSERT_TRUE(writer.WriteTextCell(2, 2, "c"));
    ASSERT_TRUE(writer.WriteTextCell(4, 1, "wet"));
    ASSERT_TRUE(writer.WriteTextCell(4, 2, "wet"));
    ASSERT_TRUE(writer.WriteNumberCell(5, 1, 2.5));
    ASSERT_TRUE(writer.WriteNumberCell(5, 2, 2.5));
    const auto recs = finish();
    EXPECT_FALSE(writer.isCategoricalColumn(1));
    EXPECT_TRUE(writer.isCategoricalColumn(2));
    ASSERT_EQ(recs.size(), 6u);
    // Both type cells come first, so records 2 and 3 are the two "wet" cells: a label in column 1,
    // a code in column 2.
    EXPECT_EQ(recs[2].op, qel::OpLabel);
    EXPECT_EQ(recs[3].op, qel::OpNumber);
    EXPECT_EQ(recs[4].value, 2.5);
    EXPECT_EQ(recs[5].value, 2.0); // "2.5" is the column's second category
}

TEST_F(QelWriterTest, HeaderCellsOfCategoricalColumnAreNotCoded) {
    ASSERT_TRUE(writer.WriteTextCell(2, 1, "C"));
    ASSERT_TRUE(writer.WriteTextCell(3, 1, "Soil"));
    // Row 1 is written after the flag is set and still keeps its value, so the row decides as well
    // as the column. With no data cell coded, no list comes into being, hence the null below.
    ASSERT_TRUE(writer.WriteNumberCell(1, 1, 7));
    const auto recs = finish();
    EXPECT_EQ(recs[1].op, qel::OpLabel);
    EXPECT_EQ(recs[2].value, 7.0);
    EXPECT_EQ(writer.categoryList(1), nullptr);
}

TEST_F(QelWriterTest, LocaleSeparatorNamesNumberCategories) {
    writer.setDecimalSeparator(',');
    ASSERT_TRUE(writer.WriteTextCell(2, 1, "C"));
    // The number is named with the separator that is set, "2,5", so the text typed that way in row
    // 5 falls into the same category and the list has one entry.
    ASSERT_TRUE(writer.WriteNumberCell(4, 1, 2.5));
    ASSERT_TRUE(writer.WriteTextCell(5, 1, "2,5"));
    finish();
    ASSERT_NE(writer.categoryList(1), nullptr);
    EXPECT_EQ(*writer.categoryList(1), std::vector<std::string>{"2,5"});
}

TEST_F(QelWriterTest, FreeCategoryListsForgetsFlagsOfThePreviousFile) {
    ASSERT_TRUE(writer.WriteTextCell(2, 1, "C"));
    ASSERT_TRUE(writer.WriteTextCell(4, 1, "dry"));
    finish();
    ASSERT_NE(writer.categoryList(1), nullptr); // kept after the write
    writer.FreeCategoryLists();
    EXPECT_EQ(writer.categoryList(1), nullptr);

    // Next file: no type cell for column 1, so its texts are labels.
    qeltest::MemorySink second;
    ASSERT_TRUE(writer.begin(second));
    ASSERT_TRUE(writer.WriteTextCell(4, 1, "dry"));
    ASSERT_TRUE(writer.finish());
    writer.end();
    const auto recs = decode(second.bytes);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].op, qel::OpLabel);
}

TEST_F(QelWriterTest, CategoryListsWrittenByColumnThenCode) {
    // Column 5 is flagged and filled before column 2 to show that the lists are sorted by column
    // and not by first use. Within column 5 "b" came before "a" and keeps code 1, so the order
    // there is by code and not by name.
    writer.WriteTextCell(2, 5, "C");
    writer.WriteTextCell(2, 2, "C");
    writer.WriteTextCell(4, 5, "b");
    writer.WriteTextCell(4, 2, "x");
    writer.WriteTextCell(5, 5, "a");
    ASSERT_TRUE(writer.WriteCategoryLists());
    const auto recs = finish();
    ASSERT_EQ(recs.size(), 8u);
    EXPECT_EQ(recs[5].a, 2u);
    EXPECT_EQ(recs[5].text, "x");
    EXPECT_EQ(recs[6].a, 5u);
    EXPECT_EQ(recs[6].text, "b");
    EXPECT_EQ(recs[7].b, 2u);
    EXPECT_EQ(recs[7].text, "a");
}

TEST_F(QelWriterTest, WritesInBlocksFromTheThresholdOn) {
    // 2,000 NUMBER records are 40,000 bytes: one block once 32,495 bytes are
    // pending (1,625 records = 32,500 bytes), the rest on the final write.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(writer.WriteNumberCell(4 + i, 1, i));
        // The 1,624th record brings the buffer to 32,480 bytes, still 15 short of the threshold;
        // the next one makes 32,500.
        if (i == 1623) {
            EXPECT_TRUE(sink.writeSizes.empty());
        }
    }
    ASSERT_EQ(sink.writeSizes.size(), 1u);
    // The block is the whole buffer, the record that crossed the threshold included. That leaves
    // 375 records of 20 bytes, 7,500 in all, for the final write.
    EXPECT_EQ(sink.writeSizes[0], 32500u);
    finish();
    ASSERT_EQ(sink.writeSizes.size(), 2u);
    EXPECT_EQ(sink.writeSizes[1], 7500u);
    EXPECT_EQ(sink.bytes.size(), 40000u);
}

TEST_F(QelWriterTest, FailedFlushDropsPendingBytesAndReportsFalse) {
    sink.failFromCall = 0;
    bool ok = true;
    int i = 0;
    // The loop ends when the call with i = 1624 fails, and the increment still runs, which makes i
    // 1625. Earlier calls return true as they only fill the buffer.
    for (; ok && i < 2000; ++i)
        ok = writer.WriteNumberCell(4 + i, 1, i);
    EXPECT_FALSE(ok);
    EXPECT_EQ(i, 1625); // the record that reached the threshold
    // The buffer was emptied: the next record is pending alone.
    sink.failFromCall = -1;
    ASSERT_TRUE(writer.WriteNumberCell(9999, 1, 1.0));
    ASSERT_TRUE(writer.finish());
    // One record of 20 bytes: the 32,500 bytes of the failed block are lost and not tried again.
    EXPECT_EQ(sink.bytes.size(), 20u);
    writer.end();
}

TEST_F(QelWriterTest, Wk1RecordsAndRawRecords) {
    ASSERT_TRUE(writer.WriteRawRecord(0, std::string("\x04\x04", 2)));
    ASSERT_TRUE(writer.WriteWk1Number(4, 1, 0.5));
    ASSERT_TRUE(writer.WriteWk1Label(0, 1, "Plots"));
    ASSERT_TRUE(writer.WriteRawRecord(1, {}));
    finish();
    std::string expected("\x00\x00\x02\x00\x04\x04", 6);
    // 0.5 = 0x3FE0000000000000
    expected += std::string("\x0e\x00\x0d\x00\x71\x01\x00\x04\x00\x00\x00\x00\x00\x00\x00\xe0\x3f", 17);
    // WK1 cells hold column and row as 16-bit numbers, so the bytes are compared directly;
    // decode() expects 32-bit ones. A label gets an apostrophe in front and a zero byte behind: 1
    // + 2 + 2 + 1 + 5 + 1 = 12, the 0x0c in the length.
    expected += std::string("\x0f\x00\x0c\x00\x71\x01\x00\x00\x00'Plots\x00", 16);
    expected += std::string("\x01\x00\x00\x00", 4);
    EXPECT_EQ(sink.bytes, expected);
}

TEST(QelWriterIdle, RefusesRecordsWithoutAFile) {
    // No begin() was called, so there is no sink to write to and the calls must answer false.
    QelWriter writer;
    EXPECT_FALSE(writer.WriteNumberCell(4, 1, 1.0));
    EXPECT_FALSE(writer.WriteTextCell(4, 0, "x"));
}

TEST(QelCellTextRule, DecidesBetweenTextAndNumber) {
    struct Case {
        int row, column;
        const char* text;
        char separator;
        QelCell::Kind kind;
        double number;
        const char* written;
    };
    using K = QelCell::Kind;
    // The place comes first: entity names, types, column names and row names stay text even when
    // they look like numbers. Elsewhere the whole text must be a finite number, outer blanks
    // aside, once the first separator has become a point; "12a" fails on its last letter, "1e999"
    // on overflow, and "inf" and "nan" are kept as words.
    const Case cases[] = {
        {0, 1, "12", '.', K::Text, 0, "12"},       // entity name
        {2, 3, "1", '.', K::Text, 0, "1"},         // type row
        {3, 3, "2.5", '.', K::Text, 0, "2.5"},     // column name
        {4, 0, "7", '.', K::Text, 0, "7"},         // row name
        {0, 0, "12", '.', K::Number, 12, ""},      // count
        {4, 1, "2,5", ',', K::Number, 2.5, ""},    // locale separator
        {4, 1, "1,2,5", ',', K::Text, 0, "1.2,5"}, // only the first separator changes
        {4, 1, ".", '.', K::Text, 0, ""},          // a lone point is emptied
        {4, 1, ",", ',', K::Text, 0, ""},          {4, 1, " -3e2 ", '.', K::Number, -300, ""},
        {4, 1, "+4", '.', K::Number, 4, ""},       {4, 1, "12a", '.', K::Text, 0, "12a"},
        {4, 1, "inf", '.', K::Text, 0, "inf"},     {4, 1, "nan", '.', K::Text, 0, "nan"},
        {4, 1, "1e999", '.', K::Text, 0, "1e999"},
    };
    // One cell serves all cases in turn, so the rule also has to overwrite what the previous case
    // left; a kind or text that was not reset would show up in the next one.
    QelCell cell;
    for (const Case& c : cases) {
        tavrel::app::applyCellTextRule(c.row, c.column, c.text, c.separator, cell);
        SCOPED_TRACE(c.text);
        ASSERT_EQ(cell.kind, c.kind);
        if (c.kind == K::Number) {
            EXPECT_EQ(cell.number, c.number);
        } else {
            EXPECT_EQ(cell.text, c.written);
        }
    }
}

// A typed or read cell of the edited and repaired matrices: its number is
// kept where a number may stand, anything else goes by its text.
TEST(QelCellTextRule, InputCellsKeepTheirNumbersOutsideTheHeader) {
    using Kind = tavrel::app::MatrixInputCell::Kind;
    struct Case {
        int row, column;
        Kind kind;
        double number;
        const char* text;
        QelCell::Kind written;
        double writtenNumber;
        const char* writtenText;
    };
    using K = QelCell::Kind;
    const double inf = std::numeric_limits<double>::infinity();
    // The first row keeps 0.1234567 although its shown text is rounded to 0.12. A number goes by
    // its text when it stands in the header or is infinite, and "1e999" is no finite number under
    // the text rule either, so it remains text.
    const Case cases[] = {
        {4, 1, Kind::Number, 0.1234567, "0.12", K::Number, 0.1234567, ""}, // the number, not its shown text
        {3, 3, Kind::Number, 7, "7", K::Text, 0, "7"},                     // a column name stays text
        {4, 1, Kind::Number, inf, "1e999", K::Text, 0, "1e999"},           // no infinite numbers
        {4, 1, Kind::Text, 0, "2,5", K::Number, 2.5, ""},                  // a text by the text rule
        {4, 1, Kind::Text, 0, "", K::Text, 0, ""},                         // an empty text stays empty
    };
    for (const Case& c : cases) {
        tavrel::app::MatrixInputCell in;
        in.kind = c.kind;
        in.number = c.number;
        in.text = c.text;
        QelCell cell;
        tavrel::app::applyInputCell(in, c.row, c.column, ',', cell);
        SCOPED_TRACE(c.text);
        ASSERT_EQ(cell.kind, c.written);
        if (c.written == K::Number)
            EXPECT_EQ(cell.number, c.writtenNumber);
        else
            EXPECT_EQ(cell.text, c.writtenText);
    }
}
