#include "tavrel/Cp1252.h"

#include <gtest/gtest.h>

namespace cp = tavrel::cp1252;

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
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
    EXPECT_EQ(cp::fromUtf8("a\u4E2Db"), "a?b");   // CJK has no byte
    EXPECT_EQ(cp::fromUtf8("a\xC3"), "a?");        // cut sequence
    EXPECT_EQ(cp::fromUtf8("\xC0\xAF"), "??");     // overlong '/'
}

TEST(Cp1252, CutCountsBytesAfterEncoding) {
    // "Äpfelbäumchen" is 13 characters, 13 bytes in Windows-1252 (15 in UTF-8).
    const std::string encoded = cp::fromUtf8("\u00C4pfelb\u00E4umchen");
    ASSERT_EQ(encoded.size(), 13u);
    EXPECT_EQ(cp::cut(encoded, 12), encoded.substr(0, 12));
    EXPECT_EQ(cp::cut("short", 12), "short");
}
