/*
 * Checks the device-independent bitmap and the logical palette against sizes, offsets and pixel
 * values worked out by hand. Most bitmap tests make a small picture, write or parse it as BMP
 * bytes, and compare fixed header offsets or read the pixels back through a reader. Others drive
 * the scanning objects directly, to pin down how clipping, row steps and reversed rows limit what
 * a reader or writer visits. Malformed input must end in an exception of the imaging library,
 * thrown before a pixel is touched.
 */
#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TDeviceIndependentBitmap.h"
#include "graphs/threed/core/TLogicalPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace imaging;

namespace {
// Reads four bytes from offset at, lowest byte first, so the result does not depend on the host's
// byte order. The top byte is made unsigned before the shift, because a value of 128 or more
// shifted by 24 does not fit a signed int. The caller must make sure that at + 3 lies inside the
// vector.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Runs the iterator to its end, so the caller has to Reset it before collecting rows again.
std::vector<int> visitedRows(TDIBIterator& it) {
    std::vector<int> rows;
    while (!it.Done()) {
        rows.push_back(it.CurrentRow());
        it.NextRow();
    }
    return rows;
}
} // namespace

TEST(Dib, TwentyFourBitBmpLayoutIsByteExact) {
    TDeviceIndependentBitmap dib(pf24Bit, 3, 2);
    EXPECT_EQ(dib.RowBytes(), 9);
    // Rows are padded to a multiple of four bytes: 3 pixels of 3 bytes make 9, padded to 12, and
    // two such rows make the 24 bytes of the image.
    EXPECT_EQ(dib.Stride(), 12);
    EXPECT_EQ(dib.ImageSize(), 24u);
    auto w = dib.CreateWriter();
    // Top row red, green, blue; bottom row white, black, grey.
    const std::uint8_t px[2][3][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                      {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
    for (int r = 0; r < 2; ++r, w->NextRow())
        for (int x = 0; x < 3; ++x)
            w->WritePixel(px[r][x][0], px[r][x][1], px[r][x][2]);
    const std::vector<std::uint8_t> bmp = dib.ToBmpBytes();
    // 14 bytes of file header, 40 of info header and 24 of pixels. A 24-bit picture has no colour
    // table, so the pixels start at offset 54.
    ASSERT_EQ(bmp.size(), 78u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(le32(bmp, 2), 78u);
    EXPECT_EQ(le32(bmp, 10), 54u);
    EXPECT_EQ(le32(bmp, 14), 40u);
    EXPECT_EQ(le32(bmp, 18), 3u);
    EXPECT_EQ(le32(bmp, 22), 2u);
    EXPECT_EQ(bmp[26], 1);  // planes
    EXPECT_EQ(bmp[28], 24); // bits
    EXPECT_EQ(le32(bmp, 34), 24u);
    // Bottom-up: the file's first row is the picture's bottom row, BGR.
    const std::uint8_t expected[24] = {255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0,
                                       0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0};
    EXPECT_EQ(std::memcmp(bmp.data() + 54, expected, 24), 0);
}

TEST(Dib, OneBitRowPadsToFourBytes) {
    TDeviceIndependentBitmap dib(pf1Bit, 10, 1);
    EXPECT_EQ(dib.RowBytes(), 2);
    EXPECT_EQ(dib.Stride(), 4);
    // The 40-byte info header plus two colour table entries of four bytes each.
    EXPECT_EQ(dib.HeaderSize(), 48u);
}

TEST(Dib, TopDownHeaderReadsInPictureOrder) {
    // The same 1 x 2 picture (top black, bottom white) stored both ways.
    TDeviceIndependentBitmap bottomUp(pf24Bit, 1, 2);
    {
        auto w = bottomUp.CreateWriter();
        w->WritePixel(0, 0, 0);
        w->NextRow();
        w->WritePixel(255, 255, 255);
    }
    std::vector<std::uint8_t> bmp = bottomUp.ToBmpBytes();
    // Flip the stored rows and negate the height.
    std::vector<std::uint8_t> topDown = bmp;
    const std::int32_t h = -2;
    // Offset 22 holds the height, and a negative height marks rows stored from the top down.
    std::memcpy(topDown.data() + 22, &h, 4);
    // Each row is one 3-byte pixel padded to 4, so the rows lie at 54 and 58. Copying from the
    // untouched bmp makes the swap work without a temporary.
    std::memcpy(topDown.data() + 54, bmp.data() + 58, 4);
    std::memcpy(topDown.data() + 58, bmp.data() + 54, 4);
    auto dib = TDeviceIndependentBitmap::FromBmpFile(topDown);
    ASSERT_TRUE(dib->TopDown());
    auto r = dib->CreateReader();
    std::uint8_t red, green, blue;
    ASSERT_TRUE(r->ReadPixel(red, green, blue));
    EXPECT_EQ(red, 0);
    r->NextRow();
    ASSERT_TRUE(r->ReadPixel(red, green, blue));
    EXPECT_EQ(red, 255);
}

TEST(Dib, MalformedHeadersAreRefusedBeforeUse) {
    TDeviceIndependentBitmap dib(pf8Bit, 4, 4);
    std::vector<std::uint8_t> bmp = dib.ToBmpBytes();
    // Each case spoils one header field of a good file: width at 18, height at 22, bits at 28,
    // colours used at 46. The last asks for 300 colours where 8 bits can address only 256.
    struct Case {
        int offset;
        std::int32_t value;
    } cases[] = {{18, 0}, {18, 1 << 30}, {22, 1 << 30}, {28, 7}, {46, 300}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = bmp;
        // The bit count is a 16-bit field, so a four-byte copy would also overwrite the
        // compression field behind it and the refusal could come from there.
        if (c.offset == 28)
            bad[28] = static_cast<std::uint8_t>(c.value);
        else
            std::memcpy(bad.data() + c.offset, &c.value, 4);
        EXPECT_THROW(TDeviceIndependentBitmap::FromBmpFile(bad), EDIBError) << "offset " << c.offset;
    }
    bmp.resize(bmp.size() - 1); // pixels cut short
    EXPECT_THROW(TDeviceIndependentBitmap::FromBmpFile(bmp), EDIBError);
}

// Turns each pair of hex digits into a byte. An odd last digit is dropped, and an empty string
// gives no bytes.
std::vector<std::uint8_t> fromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16)));
    return bytes;
}

TEST(Dib, RowSizesBeyond32BitsAreRefused) {
    // Width 2^30 at 32 bits: a row of 2^32 bytes, which must not wrap to an
    // empty pixel block that the pixel reader then runs past.
    const std::vector<std::uint8_t> wrapped = fromHex("424d3a000000000000003600000028000000000000400100000001"
                                                      "00200000000000000000000000000000000000000000000000"
                                                      "11223300");
    EXPECT_THROW(TDeviceIndependentBitmap::FromBmpFile(wrapped), EDIBError);
    // Rows that wrap 32 bits to a few bytes at 24 bits, and the widest rows.
    const struct {
        // 1431655766 pixels of 3 bytes are 4294967298 bytes, which is 2 when cut to 32 bits.
        std::int32_t width;
        std::uint16_t bits;
    } cases[] = {{1431655766, 24}, {INT32_MAX, 1}, {INT32_MAX, 24}, {INT32_MAX, 32}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bad = wrapped;
        std::memcpy(bad.data() + 18, &c.width, 4);
        std::memcpy(bad.data() + 28, &c.bits, 2);
        EXPECT_THROW(TDeviceIndependentBitmap::FromBmpFile(bad), EDIBError) << c.width << " x " << c.bits;
    }
    // The constructor sizes its block by the same rule.
    EXPECT_THROW(TDeviceIndependentBitmap(pf32Bit, 1 << 30, 1), EDIBError);
    // At one bit a pixel the row itself is only 2^28 bytes, so here it is the product with the
    // height that must be refused.
    EXPECT_THROW(TDeviceIndependentBitmap(pf1Bit, INT32_MAX, INT32_MAX), EDIBError);
}

TEST(Dib, ClippingAndRowStepping) {
    TDeviceIndependentBitmap dib(pf8Bit, 6, 10);
    auto r = dib.CreateReader();
    // The edges are inclusive and cut to the bitmap: -5 becomes 0, and columns 0 to 2 give a width
    // of 3.
    r->SetClipRect(-5, 0, 2, 9);
    EXPECT_EQ(r->ClipLeft(), 0);
    EXPECT_EQ(r->ClipWidth(), 3);
    try {
        r->SetClipRect(4, 0, 3, 9);
        FAIL() << "expected an error";
    } catch (const EScanError& e) {
        EXPECT_STREQ(e.what(), "Invalid Clipping rectangle");
    }
    r->SetClipRect(0, 0, 5, 9);
    // Reset takes a first row and a step. From 4 by 8 the next row would be 12, past the clip's
    // last row 9, so only row 4 is visited.
    r->Reset(4, 8);
    EXPECT_EQ(visitedRows(*r), std::vector<int>({4}));
    r->Reset(0, 8);
    EXPECT_EQ(visitedRows(*r), std::vector<int>({0, 8}));
}

TEST(Dib, ReverseRowsVisitEachClippedPixelInPlace) {
    for (int format : {pf1Bit, pf4Bit, pf8Bit, pf16Bit, pf24Bit, pf32Bit}) {
        TDeviceIndependentBitmap dib(format, 9, 1);
        if (format <= pf8Bit) {
            TLogicalPalette grey;
            // Entry i is the grey i * 16, so an index v reads back as v * 16. Sixteen entries are
            // enough because no index above 6 is written.
            for (int i = 0; i < (format == pf1Bit ? 2 : 16); ++i)
                grey.Append(static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(i * 16),
                            static_cast<std::uint8_t>(i * 16));
            dib.SetColourTable(grey);
        }
        auto w = dib.CreateWriter();
        w->SetClipRect(2, 0, 6, 0);
        // A reversed row starts at the right clip edge and moves left, which is why the loop below
        // counts from 6 down to 2.
        w->StartRow(true);
        // Palette formats hand out a writer that takes indices. For the others the cast gives null
        // and colours are written instead.
        auto* mapped = dynamic_cast<TDIBMappedWriter*>(w.get());
        int written = 0;
        for (int v = 6; v >= 2; --v, ++written) {
            const int level = format == pf1Bit ? (v & 1) : v;
            if (mapped) {
                ASSERT_TRUE(mapped->WriteIndex(level));
            } else {
                ASSERT_TRUE(w->WritePixel(static_cast<std::uint8_t>(v * 16), 0, 0));
            }
        }
        // The clip holds five pixels, so a sixth write must return false and leave column 1 alone.
        EXPECT_FALSE(mapped ? mapped->WriteIndex(0) : w->WritePixel(0, 0, 0));
        EXPECT_EQ(written, 5);
        auto r = dib.CreateReader();
        r->SetClipRect(2, 0, 6, 0);
        std::uint8_t red, green, blue;
        for (int v = 2; v <= 6; ++v) {
            ASSERT_TRUE(r->ReadPixel(red, green, blue));
            // One bit keeps only the parity of v: 3 was stored as index 1 and reads as 16, 4 as
            // index 0 and reads as 0.
            const int expect = format == pf1Bit ? ((v & 1) ? 16 : 0) : v * 16;
            // 16-bit pixels keep five bits of red.
            EXPECT_EQ(red, format == pf16Bit ? (expect & 0xF8) : expect) << "format " << format << " x " << v;
        }
    }
}

TEST(Palette, KindsIndicesAndContainment) {
    EXPECT_EQ(TLogicalPalette(TLogicalPalette::SystemDefault).Count(), 20);
    const TLogicalPalette grey(TLogicalPalette::GreyScale);
    ASSERT_EQ(grey.Count(), 64);
    EXPECT_EQ(grey.Red(0), 0);
    EXPECT_EQ(grey.Red(63), 255);
    const TLogicalPalette bw(TLogicalPalette::BlackWhite);
    EXPECT_EQ(bw.Colour(1), 0xFFFFFFu);
    try {
        (void)bw.Red(2);
        FAIL();
    } catch (const ELogPalError& e) {
        EXPECT_STREQ(e.what(), "Invalid palette index (2)");
    }
    TLogicalPalette a(TLogicalPalette::SystemDefault);
    EXPECT_TRUE(a.Contains(a));
    TLogicalPalette b = a;
    // Entry 19 is the last of the 20, so a comparison that stops one short would miss the change.
    b.SetEntry(19, 1, 2, 3);
    // Every entry counts, the last one included.
    EXPECT_FALSE(a.Contains(b));
    TLogicalPalette shorter = a;
    // Emptied and refilled with the first five colours of a, to show that containment holds in one
    // direction only.
    shorter.SetSize(0);
    for (int i = 0; i < 5; ++i)
        shorter.Append(a.Red(i), a.Green(i), a.Blue(i));
    EXPECT_TRUE(a.Contains(shorter));
    EXPECT_FALSE(shorter.Contains(a));
}
