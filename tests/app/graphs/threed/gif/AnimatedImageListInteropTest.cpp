// A 36-frame animation saved from the animated image list, read back by
// giflib, an independent decoder.
#include "graphs/threed/core/TAnimatedImageList.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace imaging;

namespace {

// Holds a pointer, not a copy, so the string has to outlive the GifFileType that reads through it.
struct MemoryIn {
    const std::string* data;
    std::size_t pos = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<MemoryIn*>(gif->UserData);
    // Since pos never passes the size, the subtraction cannot wrap. Once the data is used up the
    // result is 0, a short read that giflib takes as an error.
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), in->data->size() - in->pos);
    std::memcpy(buf, in->data->data() + in->pos, take);
    in->pos += take;
    return static_cast<int>(take);
}

// Each frame its own 256 colours: frame k maps index i to (i, 7i + 13k, 5k).
TDeviceIndependentBitmap picture(int k, int width, int height) {
    TDeviceIndependentBitmap dib(pf8Bit, width, height);
    // Red equals the index, so the 256 entries all differ and a pixel decoded to the wrong index
    // always shows as a wrong colour.
    TLogicalPalette p;
    for (int i = 0; i < 256; ++i)
        p.Append(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((i * 7 + k * 13) & 255),
                 static_cast<std::uint8_t>((k * 5) & 255));
    dib.SetColourTable(p);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.RowPointer(y)[x] = static_cast<std::uint8_t>((x * 5 + y * 11 + k) & 255);
    return dib;
}

} // namespace

TEST(AnimatedImageListInterop, ThirtySixFramesSaveAsGiflibReadsThem) {
    constexpr int frames = 36, w = 40, h = 30;
    TAnimatedImageList list;
    list.Width = w;
    list.Height = h;
    list.SetLoopCount(1);
    for (int k = 0; k < frames; ++k) {
        TFrameSettings s;
        s.Delay = 500;
        list.AddFrame(picture(k, w, h), s, "");
    }
    std::ostringstream out;
    list.SaveToStream(out);
    const std::string bytes = out.str();

    MemoryIn in{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readFromMemory, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // The logical screen is the list's size; the first palette is global.
    EXPECT_EQ(gif->SWidth, w);
    EXPECT_EQ(gif->SHeight, h);
    ASSERT_NE(gif->SColorMap, nullptr);
    ASSERT_EQ(gif->ImageCount, frames);
    int loop = -1;
    // The loop count sits in the block after the NETSCAPE2.0 identifier, so the search stops one
    // block early to keep e + 1 in range.
    for (int e = 0; e + 1 < gif->SavedImages[0].ExtensionBlockCount; ++e) {
        const ExtensionBlock& b = gif->SavedImages[0].ExtensionBlocks[e];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
            const ExtensionBlock& d = gif->SavedImages[0].ExtensionBlocks[e + 1];
            // Byte 0 is the sub-block id; the count follows, low byte first, so 1, 0 reads as 1.
            loop = d.Bytes[1] + 256 * d.Bytes[2];
        }
    }
    EXPECT_EQ(loop, 1);
    for (int k = 0; k < frames; ++k) {
        const SavedImage& img = gif->SavedImages[k];
        // Later frames, with other colours, carry local tables.
        EXPECT_EQ(img.ImageDesc.ColorMap != nullptr, k > 0) << k;
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        // Zeroed so that a frame without a control block shows a delay of 0 and fails the check.
        // GIF counts hundredths of a second, so 500 ms becomes 50.
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, k, &gcb);
        EXPECT_EQ(gcb.DelayTime, 50) << k;
        // The size checks are fatal because the loops below index RasterBits by w and h.
        ASSERT_EQ(img.ImageDesc.Width, w);
        ASSERT_EQ(img.ImageDesc.Height, h);
        const TDeviceIndependentBitmap expected = picture(k, w, h);
        const TLogicalPalette p = TLogicalPalette::CreateFromDib(expected);
        // Mismatches are counted so that a bad frame gives one message, not up to 1200.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Colours are compared rather than indices, so the order of the saved palette does
                // not matter.
                const GifColorType c = map->Colors[img.RasterBits[y * w + x]];
                const int i = expected.RowPointer(y)[x];
                wrong += c.Red != p.Red(i) || c.Green != p.Green(i) || c.Blue != p.Blue(i);
            }
        EXPECT_EQ(wrong, 0) << "frame " << k;
    }
    DGifCloseFile(gif, &error);
}
