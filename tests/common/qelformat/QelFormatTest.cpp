// Record encoders against byte layouts worked out by hand, and the text
// rules readers and writers share.
#include "tavrel/CalculableValue.h"
#include "tavrel/QelFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace qel = tavrel::qel;

namespace {

// Pushing each value singly keeps zero bytes in the string, where building it from a C string
// would stop at the first.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST(QelFormatRecords, CellRecordsMatchHandLayout) {
    std::string out;
    // The distinct bytes of 0x01020304 come out as 04 03 02 01, which pins the low-byte-first
    // order. The length field, 0x10, leaves out the four header bytes: 4 + 4 for the indexes and 8
    // for the double.
    qel::appendNumber(out, 3, 0x01020304, -2.0); // -2.0 = 0xC000000000000000
    EXPECT_EQ(out, bytes({0x0e, 0x00, 0x10, 0x00, 0x03, 0, 0, 0, 0x04, 0x03,
                          0x02, 0x01, 0,    0,    0,    0, 0, 0, 0,    0xc0}));

    out.clear();
    // 258 is 0x0102, so the index needs its second byte. The length is 4 + 4 + 3 letters + 1
    // closing NUL = 12 (0x0c).
    qel::appendLabel(out, 258, 7, "Oak");
    EXPECT_EQ(out, bytes({0x0f, 0x00, 0x0c, 0x00, 0x02, 0x01, 0, 0, 0x07, 0, 0, 0, 'O', 'a', 'k', 0}));

    out.clear();
    // An empty name still gets its NUL: 8 + 1 = 9.
    qel::appendCategory(out, 2, 3, "");
    EXPECT_EQ(out, bytes({0x10, 0x00, 0x09, 0x00, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0}));

    out.clear();
    qel::appendEof(out);
    EXPECT_EQ(out, bytes({0x01, 0x00, 0x00, 0x00}));
}

TEST(QelFormatRecords, BofHoldsVersionAndZeroFilledTitle) {
    std::string out;
    qel::appendBof(out);
    // 4 header bytes, 2 of version and 80 of title; the length field holds 82 (0x52).
    ASSERT_EQ(out.size(), 86u);
    EXPECT_EQ(out.substr(0, 6), bytes({0x00, 0x00, 0x52, 0x00, 0x01, 0x00}));
    EXPECT_EQ(out.substr(6), std::string(80, '\0'));

    out.clear();
    qel::appendBof(out, std::string(90, 'T')); // a title longer than 80 is cut
    ASSERT_EQ(out.size(), 86u);
    EXPECT_EQ(out.substr(6), std::string(80, 'T'));
}

TEST(QelFormatRecords, Wk1CellRecords) {
    char buf[qel::MaxEncodedRecordBytes];
    // 1.0 = 0x3FF0000000000000; column 2, row 5.
    ASSERT_EQ(qel::putWk1Number(buf, 2, 5, 1.0), 17u);
    // The size is passed because the record holds zero bytes. The indexes take two bytes each
    // here, not four, and the byte 0x71 precedes them: 1 + 2 + 2 + 8 = 13.
    EXPECT_EQ(std::string(buf, 17),
              bytes({0x0e, 0x00, 0x0d, 0x00, 0x71, 0x02, 0x00, 0x05, 0x00, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}));

    // The text gets an apostrophe in front and a NUL behind, so "ab" gives 5 + 1 + 2 + 1 = 9, and
    // 13 with the header.
    ASSERT_EQ(qel::putWk1Label(buf, 1, 0, "ab"), 13u);
    EXPECT_EQ(std::string(buf, 13),
              bytes({0x0f, 0x00, 0x09, 0x00, 0x71, 0x01, 0x00, 0x00, 0x00, '\'', 'a', 'b', 0}));

    // A label longer than 245 bytes is cut to 245: length 245 + 7.
    ASSERT_EQ(qel::putWk1Label(buf, 0, 0, std::string(300, 'x')), 256u);
    // With the 4 header bytes, 252 makes 256, so index 255 is the last byte written and a cut
    // label still ends in NUL.
    EXPECT_EQ(qel::getU16(buf + 2), 252);
    EXPECT_EQ(buf[255], '\0');
}

TEST(QelFormatRecords, TextTooLongForAReadableRecordIsCut) {
    std::string out;
    qel::appendLabel(out, 1, 4, std::string(5000, 'a'));
    // The length field must give the cut size, or a reader stepping by it would miss the start of
    // the next record.
    EXPECT_EQ(qel::getU16(out.data() + 2), qel::MaxPayloadBytes);
    EXPECT_EQ(out.size(), 4u + qel::MaxPayloadBytes);
}

TEST(QelFormatRecords, PayloadTextStopsAtNulAndAt255Bytes) {
    // The text starts after eight index bytes, whose own zeros must not end it; the 'c' past the
    // NUL must not appear.
    const std::string p = bytes({1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 'c'});
    EXPECT_EQ(qel::payloadText(p.data(), p.size()), "ab");
    const std::string noNul = bytes({1, 0, 0, 0, 2, 0, 0, 0, 'x', 'y'});
    EXPECT_EQ(qel::payloadText(noNul.data(), noNul.size()), "xy");
    std::string longText(8, '\0');
    longText += std::string(300, 'z');
    EXPECT_EQ(qel::payloadText(longText.data(), longText.size()).size(), 255u);
}

TEST(QelFormatRecords, DoublesRoundTripBitExact) {
    char buf[8];
    for (double v : {0.0, -0.0, 1e-310, 3.141592653589793, -1e308, std::numeric_limits<double>::infinity()}) {
        qel::putF64(buf, v);
        // 0.0 == -0.0 holds, so the sign bit is needed to tell the two zeros apart.
        EXPECT_EQ(std::signbit(qel::getF64(buf)), std::signbit(v));
        EXPECT_EQ(qel::getF64(buf), v);
    }
}

TEST(QelFormatTypes, ReaderTakesFirstLetterOfTrimmedText) {
    struct Case {
        const char* text;
        char type;
    };
    // Q and C may begin a longer word, but M must stand alone: "Mixed" gives 0, the answer for no
    // known type.
    const Case cases[] = {{"Q", 'Q'}, {"q", 'Q'},   {"Quant", 'Q'}, {"C ", 'C'}, {" c", 'C'}, {"Cat", 'C'},
                          {"M", 'M'}, {" m ", 'M'}, {"Mixed", 0},   {"", 0},     {"   ", 0},  {"X", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(qel::readerColumnType(c.text), c.type) << '"' << c.text << '"';
}

// "Cat" and "C " give 'C' in readerColumnType but fail here, so neither function can stand in for
// the other.
TEST(QelFormatTypes, WriterWantsExactlyC) {
    EXPECT_TRUE(qel::writerIsCategoricalType("C"));
    EXPECT_TRUE(qel::writerIsCategoricalType("c"));
    EXPECT_FALSE(qel::writerIsCategoricalType("Cat"));
    EXPECT_FALSE(qel::writerIsCategoricalType("C "));
    EXPECT_FALSE(qel::writerIsCategoricalType(""));
}

// The one check every reader of data values asks: NaN and the infinities
// are no numbers, a finite value past the largest single (3.4028235E+38)
// is beyond the calculations, the largest single itself is not.
TEST(CalculableValue, FaultsOfValuesAndTheirRefusal) {
    using tavrel::ValueFault;
    const double inf = std::numeric_limits<double>::infinity();
    // Held as a double, so that nextafter below moves by one double step and gives the first value
    // past the limit.
    const double maxSingle = std::numeric_limits<float>::max();
    const std::pair<double, ValueFault> cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), ValueFault::NotFinite},
        {inf, ValueFault::NotFinite},
        {-inf, ValueFault::NotFinite},
        {1e300, ValueFault::BeyondSingle},
        {-std::numeric_limits<double>::max(), ValueFault::BeyondSingle},
        {std::nextafter(maxSingle, inf), ValueFault::BeyondSingle},
        {maxSingle, ValueFault::None},
        {-maxSingle, ValueFault::None},
        {0.0, ValueFault::None},
        {1e-300, ValueFault::None},
    };
    for (const auto& [value, fault] : cases)
        EXPECT_EQ(tavrel::valueFault(value), fault) << value;
    EXPECT_EQ(tavrel::valueRefusal(ValueFault::NotFinite, 4, "Depth       "),
              "The value in row 4, column Depth is not a finite number (NaN or infinity).");
    EXPECT_EQ(tavrel::valueRefusal(ValueFault::BeyondSingle, 12, " pH"),
              "The value in row 12, column pH is beyond the range of the calculations (about 3.4E+38).");
    // A column without a name is named by its number.
    EXPECT_EQ(tavrel::valueRefusal(ValueFault::NotFinite, 2, "            ", 9),
              "The value in row 2, column 9 is not a finite number (NaN or infinity).");
}

// Case pairs have no fixed distance: C9 and E9 differ by 0x20, 8A and 9A by 0x10, 9F and FF by
// 0x60, while D7 and F7 differ by 0x20 and must stay apart.
TEST(QelFormatCategories, NamesCompareWithoutCaseInWindows1252) {
    EXPECT_TRUE(qel::sameCategoryName("oak", "OAK"));
    EXPECT_TRUE(qel::sameCategoryName("\xC9rable", "\xE9RABLE")); // E acute
    EXPECT_TRUE(qel::sameCategoryName("\x8A", "\x9A"));           // S caron
    EXPECT_TRUE(qel::sameCategoryName("\x9F", "\xFF"));           // Y diaeresis
    EXPECT_FALSE(qel::sameCategoryName("\xD7", "\xF7"));          // times and divide are no pair
    EXPECT_FALSE(qel::sameCategoryName("oak", "oaks"));
    EXPECT_FALSE(qel::sameCategoryName("1", "01"));
}

TEST(QelFormatCategories, NumberNamesUseShortestGeneralForm) {
    struct Case {
        double value;
        char separator;
        const char* name;
    };
    // Fifteen digits hide the binary error of 0.1. 123456789012345678 has 18 digits before the
    // point, so it is rounded and takes an exponent.
    const Case cases[] = {
        {3.0, '.', "3"},
        {2.5, '.', "2.5"},
        {2.5, ',', "2,5"},
        {-4.0, '.', "-4"},
        {0.1, '.', "0.1"},
        {1.0 / 3.0, '.', "0.333333333333333"}, // 15 significant digits
        {123456789012345678.0, '.', "1.23456789012346e+17"},
        {1e-7, '.', "1e-07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qel::categoryNameOfNumber(c.value, c.separator), c.name) << c.value;
}
