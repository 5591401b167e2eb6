/*
 * Checks the conversion between UTF-8 and Windows-1252 both ways, the cutting of encoded text to a
 * byte count and the recognition of well-formed UTF-8. Text goes in as bytes and comes out as
 * bytes, so expectations are spelled as escapes. The tests share no state and can run in any
 * order.
 */
#include "tavrel/Cp1252.h"

#include <gtest/gtest.h>

namespace cp = tavrel::cp1252;

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // The range takes in NUL and the five bytes Windows-1252 leaves unassigned, such as 0x81;
    // those must survive the round trip too.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(cp::fromUtf8(cp::toUtf8(all)), all);
}

TEST(Cp1252, SpecialRangeAndLatin1) {
    // Euro sign, left double quote, e acute, a-umlaut as Windows-1252 bytes.
    EXPECT_EQ(cp::toUtf8("\x80\x93\xE9\xE4"), "\u20AC\u201C\u00E9\u00E4");
    EXPECT_EQ(cp::fromUtf8("\u20AC\u00E9"), "\x80\xE9");
}

TEST(Cp1252, UnmappableAndMalformedBecomeReplacement) {
    EXPECT_EQ(cp::fromUtf8("a\u4E2Db"), "a?b"); // CJK has no byte
    EXPECT_EQ(cp::fromUtf8("a\xC3"), "a?");     // cut sequence
    // Each byte of the overlong pair gives its own mark, hence two.
    EXPECT_EQ(cp::fromUtf8("\xC0\xAF"), "??");  // overlong '/'
}

TEST(Cp1252, CutCountsBytesAfterEncoding) {
    // "Äpfelbäumchen" is 13 characters, 13 bytes in Windows-1252 (15 in UTF-8).
    const std::string encoded = cp::fromUtf8("\u00C4pfelb\u00E4umchen");
    ASSERT_EQ(encoded.size(), 13u);
    EXPECT_EQ(cp::cut(encoded, 12), encoded.substr(0, 12));
    EXPECT_EQ(cp::cut("short", 12), "short");
}

TEST(Cp1252, Utf8IsRecognisedAndLossesAreTold) {
    EXPECT_TRUE(tavrel::cp1252::isUtf8("plain ASCII"));
    EXPECT_TRUE(tavrel::cp1252::isUtf8("S\xC3\xB8rensen \xC5\x81\xC4\x85ka \xF0\x9F\x8C\xB1"));
    EXPECT_FALSE(tavrel::cp1252::isUtf8("S\xF8rensen"));  // Windows-1252
    EXPECT_FALSE(tavrel::cp1252::isUtf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(tavrel::cp1252::isUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(tavrel::cp1252::isUtf8("\xE2\x82"));     // cut short
    // Starts as true so that the check below proves the call clears it.
    bool lost = true;
    EXPECT_EQ(tavrel::cp1252::fromUtf8("S\xC3\xB8rensen \xE2\x82\xAC", lost), "S\xF8rensen \x80");
    EXPECT_FALSE(lost);
    EXPECT_EQ(tavrel::cp1252::fromUtf8("\xC5\x81\xC4\x85ka", lost), "??ka");
    EXPECT_TRUE(lost);
    // The explicit length keeps the NUL and the b after it; a plain literal would end at "a".
    EXPECT_EQ(tavrel::cp1252::fromUtf8(std::string("a\0b", 3), lost), std::string("a\0b", 3));
    EXPECT_FALSE(lost);
}
