// Bitmap files checked byte by byte against headers and rows worked out by
// hand from the BITMAPFILEHEADER / BITMAPINFOHEADER layout.

#include "tavrel/BmpWriter.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using tavrel::BmpImage;
using tavrel::BmpWriter;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// 3 x 2 pixels, 24 bits, 96 dpi.
// Stride: 3 pixels * 3 bytes = 9, padded to 12. Pixel data 2 * 12 = 24 bytes,
// offset 14 + 40 = 54, file size 78 (0x4E). 96 dpi = 3779.5 px/m -> 3780 (0x0EC4).
TEST(BmpWriter, TwentyFourBitFileMatchesHandWorkedBytes) {
    BmpImage image;
    image.width = 3;
    image.height = 2;
    image.bitsPerPixel = 24;
    // clang-format off
    image.pixels = {255, 0, 0,     0, 255, 0, 0, 0, 255,  // top: red, green, blue
                    255, 255, 255, 0, 0,   0, 1, 2, 3};   // bottom: white, black, (1,2,3)
    const std::string expected =
        bytes({'B', 'M', 0x4E, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,          // file header
               40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,           // size, w, h, planes, bpp
               0, 0, 0, 0, 24, 0, 0, 0, 0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, // BI_RGB, image size, ppm
               0, 0, 0, 0, 0, 0, 0, 0}) +                                   // colours used, important
        // bottom row first, blue-green-red, 3 bytes of padding
        bytes({0xFF, 0xFF, 0xFF, 0, 0, 0, 3, 2, 1, 0, 0, 0}) +
        bytes({0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0});
    // clang-format on
    std::string error;
    EXPECT_EQ(BmpWriter::encode(image, &error), expected) << error;
}

// 10 x 2 pixels, 1 bit, palette black and white, 72 dpi.
// Stride: 10 bits -> 2 bytes, padded to 4. Offset 54 + 2 * 4 = 62 (0x3E),
// pixel data 8 bytes, size 70 (0x46). 72 dpi = 2834.6 px/m -> 2835 (0x0B13).
// Top row 1010101011 packs MSB first as 0xAA 0xC0; bottom row has only the
// tenth pixel set: 0x00 0x40.
TEST(BmpWriter, OneBitRowsArePackedMostSignificantBitFirst) {
    BmpImage image;
    image.width = 10;
    image.height = 2;
    image.bitsPerPixel = 1;
    image.dpiX = image.dpiY = 72;
    image.palette = {0x000000, 0xFFFFFF};
    // clang-format off
    image.pixels = {1, 0, 1, 0, 1, 0, 1, 0, 1, 1,
                    0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const std::string expected =
        bytes({'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x3E, 0, 0, 0,
               40, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0,
               0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
               2, 0, 0, 0, 0, 0, 0, 0}) +
        bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}) + // palette entries: blue, green, red, 0
        bytes({0x00, 0x40, 0, 0}) + bytes({0xAA, 0xC0, 0, 0});
    // clang-format on
    EXPECT_EQ(BmpWriter::encode(image), expected);
}

// 5 x 1 pixels, 8 bits, three colours, 300 dpi across and 150 down.
// Stride 5 -> 8. Offset 54 + 12 = 66 (0x42), data 8, size 74 (0x4A).
// 300 dpi = 11811.02 -> 11811 (0x2E23); 150 dpi = 5905.5 -> 5906 (0x1712).
TEST(BmpWriter, EightBitPaletteAndIndices) {
    BmpImage image;
    image.width = 5;
    image.height = 1;
    image.bitsPerPixel = 8;
    image.dpiX = 300;
    image.dpiY = 150;
    image.palette = {0x102030, 0x405060, 0x708090};
    image.pixels = {2, 1, 0, 1, 2};
    // clang-format off
    const std::string expected =
        bytes({'B', 'M', 0x4A, 0, 0, 0, 0, 0, 0, 0, 0x42, 0, 0, 0,
               40, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0,
               0, 0, 0, 0, 8, 0, 0, 0, 0x23, 0x2E, 0, 0, 0x12, 0x17, 0, 0,
               3, 0, 0, 0, 0, 0, 0, 0}) +
        bytes({0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0, 0x90, 0x80, 0x70, 0}) +
        bytes({2, 1, 0, 1, 2, 0, 0, 0});
    // clang-format on
    EXPECT_EQ(BmpWriter::encode(image), expected);
}

TEST(BmpWriter, RowStrideAndResolutionConversions) {
    struct Case {
        int width, bpp;
        unsigned stride;
    };
    for (const Case& c : std::vector<Case>{
             {1, 1, 4}, {32, 1, 4}, {33, 1, 8}, {4, 8, 4}, {5, 8, 8}, {1, 24, 4}, {4, 24, 12}, {5, 24, 16}})
        EXPECT_EQ(BmpWriter::rowStride(c.width, c.bpp), c.stride) << c.width << " x " << c.bpp;
    EXPECT_EQ(BmpWriter::pixelsPerMetre(96), 3780);
    EXPECT_EQ(BmpWriter::pixelsPerMetre(0), 0);
    EXPECT_EQ(BmpWriter::pixelsPerMetre(-5), 0);
}

TEST(BmpWriter, InconsistentPicturesAreRefused) {
    auto base = [] {
        BmpImage image;
        image.width = 2;
        image.height = 2;
        image.bitsPerPixel = 8;
        image.palette = {0, 0xFFFFFF};
        image.pixels = {0, 1, 1, 0};
        return image;
    };
    struct Case {
        const char* what;
        void (*spoil)(BmpImage&);
    };
    const Case cases[] = {
        {"zero width", [](BmpImage& i) { i.width = 0; }},
        {"negative height", [](BmpImage& i) { i.height = -2; }},
        {"4 bits", [](BmpImage& i) { i.bitsPerPixel = 4; }},
        {"short pixel data", [](BmpImage& i) { i.pixels.pop_back(); }},
        {"index outside palette", [](BmpImage& i) { i.pixels[3] = 2; }},
        {"no palette", [](BmpImage& i) { i.palette.clear(); }},
        {"palette too large for 1 bit",
         [](BmpImage& i) {
             i.bitsPerPixel = 1;
             i.palette = {0, 1, 2};
         }},
        {"palette with 24 bits",
         [](BmpImage& i) {
             i.bitsPerPixel = 24;
             i.pixels.assign(12, 0);
         }},
        {"file over 4 GiB",
         [](BmpImage& i) {
             i.bitsPerPixel = 24;
             i.palette.clear();
             i.width = 40000;
             i.height = 40000;
         }},
    };
    EXPECT_FALSE(BmpWriter::encode(base()).empty());
    for (const Case& c : cases) {
        BmpImage image = base();
        c.spoil(image);
        std::string error;
        EXPECT_TRUE(BmpWriter::encode(image, &error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

BmpImage onePixel(std::uint8_t grey) {
    BmpImage image;
    image.width = image.height = 1;
    image.pixels = {grey, grey, grey};
    return image;
}

size_t entriesIn(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(BmpWriter, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    testsupport::TempDir dir;
    const std::string path = dir.file("chart.bmp").string();
    ASSERT_TRUE(BmpWriter::write(path, onePixel(10)));
    ASSERT_TRUE(BmpWriter::write(path, onePixel(200)));
    EXPECT_EQ(testsupport::readFileBytes(path), BmpWriter::encode(onePixel(200)));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(BmpWriter, FailedWriteKeepsTheOldFileAndSaysWhy) {
    testsupport::TempDir dir;
    const std::string path = dir.file("chart.bmp").string();
    ASSERT_TRUE(BmpWriter::write(path, onePixel(10)));

    std::string error;
    EXPECT_FALSE(BmpWriter::write(path, BmpImage{}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testsupport::readFileBytes(path), BmpWriter::encode(onePixel(10)));

    error.clear();
    EXPECT_FALSE(BmpWriter::write(dir.file("missing/chart.bmp").string(), onePixel(10), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    // A folder the writer may not create files in (not a test when root).
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir.path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(BmpWriter::write(path, onePixel(99)));
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(testsupport::readFileBytes(path), BmpWriter::encode(onePixel(10)));
    }
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

} // namespace
