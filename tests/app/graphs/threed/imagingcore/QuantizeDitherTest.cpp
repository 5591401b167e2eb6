/*
 * Checks how true-colour pictures are reduced to a palette, from building the palette to choosing
 * an index for each pixel. The tests paint small 24-bit pictures with a function of the position,
 * then build a quantized palette or convert to 8 bits and look at the resulting indices.
 * Nearest-colour lookup is compared with a plain search, and dithering is judged by its error
 * limit and by the average brightness it keeps.
 */
#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TDitherer.h"
#include "graphs/threed/core/TQuantizedPalette.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using namespace imaging;

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Asks colour for each pixel, row by row from the top, and stores the answer unreduced, so
// quantizing starts from the exact values.
TDeviceIndependentBitmap picture(int width, int height, const std::function<Rgb(int x, int y)>& colour) {
    TDeviceIndependentBitmap dib(pf24Bit, width, height);
    auto w = dib.CreateWriter();
    for (int y = 0; y < height; ++y, w->NextRow())
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            w->WritePixel(c.r, c.g, c.b);
        }
    return dib;
}

// Holds for 8-bit bitmaps only, where one byte is one pixel. Neither x nor y is checked.
int indexAt(const TDeviceIndependentBitmap& dib, int x, int y) {
    return dib.RowPointer(y)[x];
}

} // namespace

TEST(Quantize, OneColourGivesItsCellAndWhite) {
    const auto dib = picture(5, 4, [](int, int) { return Rgb{100, 50, 200}; });
    const TQuantizedPalette p(dib, 256);
    // One box for the picture's colour plus the white entry that is added at the end.
    ASSERT_EQ(p.Count(), 2);
    // The cell's lowest colour: (100 div 8) * 8, (50 div 4) * 4, (200 div 8) * 8.
    EXPECT_EQ(p.Colour(0), 96u + 256u * 48u + 65536u * 200u);
    EXPECT_EQ(p.Colour(1), 0xFFFFFFu);
    EXPECT_TRUE(p.Exact);
}

TEST(Quantize, WhitePictureAndTheMarkedCell) {
    const auto dib = picture(3, 3, [](int, int) { return Rgb{255, 255, 255}; });
    TQuantizedPalette p(dib, 256);
    ASSERT_EQ(p.Count(), 2);
    // White's cell starts at (255 div 8) * 8 = 248 for red and blue and at (255 div 4) * 4 = 252
    // for green.
    EXPECT_EQ(p.Red(0), 248);
    EXPECT_EQ(p.Green(0), 252);
    EXPECT_EQ(p.Blue(0), 248);
    // Building marked white's cell with box 0.
    EXPECT_EQ(p.NearestIndexRGB(255, 255, 255), 0);
    // A mapped writer works on a copy without that mark: white goes to white.
    auto converted =
        TDeviceIndependentBitmap::CreateConverted(dib, nullptr, DitherKind::None, nullptr, pf8Bit);
    EXPECT_EQ(indexAt(*converted, 1, 1), 1);
}

TEST(Quantize, ThreeHundredColoursAndTooManyRequested) {
    // 300 colours in 300 different cells.
    const auto dib = picture(300, 1, [](int x, int) {
        // Steps of 24 and 80 are wider than a cell, which spans 8 levels of red and blue and 4 of
        // green, so 10 x 10 x 3 combinations fall into 300 cells.
        return Rgb{static_cast<std::uint8_t>((x % 10) * 24), static_cast<std::uint8_t>((x / 10 % 10) * 24),
                   static_cast<std::uint8_t>((x / 100) * 80)};
    });
    const TQuantizedPalette p(dib, 256);
    // White takes the last of the 256 places, which leaves 255 for 300 cells. Some must share an
    // entry, so the palette is not exact.
    EXPECT_EQ(p.Count(), 256);
    EXPECT_EQ(p.Colour(255), 0xFFFFFFu);
    EXPECT_FALSE(p.Exact);
    try {
        TQuantizedPalette tooMany(dib, 257);
        FAIL();
    } catch (const EQuantError& e) {
        EXPECT_STREQ(e.what(), "Too Many Colours Required");
    }
}

TEST(Quantize, TwoColoursConvertToThreeEntries) {
    const auto dib = picture(4, 2, [](int x, int) { return x < 2 ? Rgb{10, 20, 30} : Rgb{200, 100, 50}; });
    auto converted =
        TDeviceIndependentBitmap::CreateConverted(dib, nullptr, DitherKind::None, nullptr, pf8Bit);
    // The two colours of the picture and the added white.
    EXPECT_EQ(converted->ColourCount(), 3);
    EXPECT_NE(indexAt(*converted, 0, 0), indexAt(*converted, 3, 0));
}

TEST(Nearest, MatchesBruteForceOverCellCentresWithLowerIndexOnTies) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    TLogicalPalette p;
    for (int i = 0; i < 40; ++i)
        p.Append(static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                 static_cast<std::uint8_t>(byte(rng)));
    p.Append(p.Red(3), p.Green(3), p.Blue(3)); // a duplicate: index 3 must win
    // Copied before the cache is allocated, so the same colours are looked up with and without it
    // and both ways must agree.
    TLogicalPalette uncached = p;
    p.AllocateCache();
    for (int n = 0; n < 5000; ++n) {
        const int r = byte(rng), g = byte(rng), b = byte(rng);
        // Every colour of a cell maps like the cell's centre.
        const int cr = (r / 8) * 8 + 4, cg = (g / 4) * 4 + 2, cb = (b / 8) * 8 + 4;
        int best = -1;
        long bestDist = LONG_MAX;
        for (int i = 0; i < p.Count(); ++i) {
            // The factors weigh squared differences 4 : 9 : 1 for red, green and blue.
            const long dr = 2 * (cr - p.Red(i)), dg = 3 * (cg - p.Green(i)), db = cb - p.Blue(i);
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the first of equal distances, so index 3 beats its copy
            // at 40.
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        ASSERT_EQ(p.NearestIndexRGB(r, g, b), best) << r << "," << g << "," << b;
        ASSERT_EQ(uncached.NearestIndexRGB(r, g, b), best);
    }
}

TEST(Dither, ErrorLimitTable) {
    // Errors up to 16 pass unchanged, larger ones grow at half the rate, and 32 is the ceiling: 18
    // gives 16 + 3 div 2 = 17. Negative errors mirror this.
    const std::pair<int, int> cases[] = {{10, 10}, {16, 16},  {17, 17},   {18, 17},
                                         {47, 32}, {200, 32}, {-20, -18}, {0, 0}};
    for (auto [in, out] : cases)
        EXPECT_EQ(TFSDitherer::ErrorLimit(in), out) << in;
}

TEST(Dither, FloydSteinbergKeepsTheMeanOfAFlatGrey) {
    // Mid grey on a black-and-white palette: error diffusion must give about
    // half the pixels white, where nearest colour gives none or all.
    const auto dib = picture(64, 64, [](int, int) { return Rgb{128, 128, 128}; });
    const TLogicalPalette bw(TLogicalPalette::BlackWhite);
    auto fs =
        TDeviceIndependentBitmap::CreateConverted(dib, nullptr, DitherKind::FloydSteinberg, &bw, pf8Bit);
    int white = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            white += indexAt(*fs, x, y);
    // About 2056 of the 4096 pixels should be white, with some 122 allowed either way.
    EXPECT_NEAR(white / 4096.0, 128.0 / 255.0, 0.03);
}

TEST(Dither, MaskMarksExactlyTheMaskColour) {
    const auto dib = picture(6, 3, [](int x, int y) {
        return (x + y) % 3 == 0 ? Rgb{10, 10, 10} : Rgb{255, 255, 255};
    });
    int rows = 0;
    auto mask = TDeviceIndependentBitmap::CreateMask(
        dib, [&rows](TDIBWriter&) { ++rows; }, 0xFFFFFF);
    // The callback runs once for each finished row of the mask.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(mask->BitCount(), 1);
    auto r = mask->CreateReader();
    auto* mapped = static_cast<TDIBMappedReader*>(r.get());
    for (int y = 0; y < 3; ++y, r->NextRow())
        for (int x = 0; x < 6; ++x) {
            int index;
            ASSERT_TRUE(mapped->ReadIndex(index));
            // Pixels of the mask colour become 1 and the others 0.
            EXPECT_EQ(index, (x + y) % 3 == 0 ? 0 : 1);
        }
}

TEST(Quantize, EmptyBoxIsAnError) {
    TColourBox box;
    // Shrink receives a bare pointer without a length, so the histogram must have an entry for
    // each cell. With all counts zero there is no colour to shrink to, and the search fails in the
    // red plane.
    std::vector<std::uint16_t> histogram(TLogicalPalette::CellCount, 0);
    try {
        box.Shrink(histogram.data());
        FAIL();
    } catch (const EQuantError& e) {
        EXPECT_STREQ(e.what(), "Unable to find Colour in Red Plane");
    }
}
