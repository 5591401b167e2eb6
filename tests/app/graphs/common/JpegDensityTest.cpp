// The JFIF density fields written into a JPEG file's APP0 segment.
#include "graphs/common/core/JpegDensity.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

using graphs::JpegDensity;

namespace {
// SOI, then an APP0 segment: length 16, "JFIF\0", version 1.1, units 0,
// density 1 × 1, no thumbnail, then a few bytes of "image".
std::vector<std::uint8_t> jfifStart(std::size_t lead = 0) {
    const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00, 0x01,
                                 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43};
    // Sized once and copied into: GCC 12 at -O2 wrongly reports an overflow
    // (-Wstringop-overflow) for an insert at the end of an empty vector.
    std::vector<std::uint8_t> b(lead + sizeof head, 0x00);
    std::copy(std::begin(head), std::end(head), b.begin() + static_cast<std::ptrdiff_t>(lead));
    return b;
}
} // namespace

TEST(JpegDensity, WritesDotsPerInchBigEndian) {
    auto b = jfifStart();
    ASSERT_EQ(JpegDensity::findSignature(b.data(), b.size()), 6);
    ASSERT_TRUE(JpegDensity::patch(b.data(), b.size(), 192, 0x1234));
    EXPECT_EQ(b[6 + 7], 1);    // units: dots per inch
    EXPECT_EQ(b[6 + 8], 0x00); // X density 192
    EXPECT_EQ(b[6 + 9], 0xC0);
    EXPECT_EQ(b[6 + 10], 0x12); // Y density
    EXPECT_EQ(b[6 + 11], 0x34);
    int units = 0, x = 0, y = 0;
    ASSERT_TRUE(JpegDensity::read(b.data(), b.size(), units, x, y));
    EXPECT_EQ(units, 1);
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 0x1234);
}

TEST(JpegDensity, SignatureOnlyWithinTheFirstFiftyBytes) {
    // At offset 45 the five signature bytes end at byte 50: still found.
    auto edge = jfifStart(39);
    EXPECT_EQ(JpegDensity::findSignature(edge.data(), edge.size()), 45);
    // One byte later it is out of reach and nothing changes.
    auto late = jfifStart(40);
    const auto before = late;
    EXPECT_EQ(JpegDensity::findSignature(late.data(), late.size()), -1);
    EXPECT_FALSE(JpegDensity::patch(late.data(), late.size(), 300, 300));
    EXPECT_EQ(late, before);
    // A signature whose fields would run past the buffer is left alone.
    std::vector<std::uint8_t> cut = {'J', 'F', 'I', 'F', 0, 1, 1};
    EXPECT_FALSE(JpegDensity::patch(cut.data(), cut.size(), 1, 1));
    EXPECT_EQ(JpegDensity::findSignature(nullptr, 10), -1);
}

TEST(JpegDensity, FileRoutine) {
    testsupport::TempDir dir;
    const auto path = dir.file("a.jpg");
    {
        auto b = jfifStart();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    ASSERT_TRUE(JpegDensity::set(path.string(), 288, 288));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(b.size(), jfifStart().size()); // patched in place, nothing appended
    int units = 0, x = 0, y = 0;
    ASSERT_TRUE(JpegDensity::read(b.data(), b.size(), units, x, y));
    EXPECT_EQ(x, 288);
    EXPECT_FALSE(JpegDensity::set(dir.file("missing.jpg").string(), 1, 1));
}
