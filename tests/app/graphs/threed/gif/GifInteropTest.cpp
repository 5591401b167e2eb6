// Our GIF writer and reader against two independent codecs: Qt's GIF
// plugin and giflib.
#include "graphs/threed/DibImage.h"
#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/TMWA_GIFCompressor.h"
#include "graphs/threed/core/TMWA_GIFDecompressor.h"

#include "TempDir.h"

#include <QBuffer>
#include <QImageReader>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace imaging;

namespace {

struct MemoryIn {
    const std::string* data;
    std::size_t pos = 0;
};

// giflib calls this whenever it wants more bytes; pos carries the place from one call to the next.
int readFromMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<MemoryIn*>(gif->UserData);
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), in->data->size() - in->pos);
    std::memcpy(buf, in->data->data() + in->pos, take);
    in->pos += take;
    return static_cast<int>(take);
}

// giflib compares the returned count with the one it asked for, so anything but n would count as a
// failed write.
int writeToMemory(GifFileType* gif, const GifByteType* buf, int n) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    return n;
}

// Decodes with giflib: every frame's pixels as RGB, its delay and the loop.
struct GiflibResult {
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<int> delays;
    // Stays -1 when no loop block is found, which keeps that case apart from 0, the value for
    // endless repetition.
    int loop = -1;
    int width = 0, height = 0;
};

GiflibResult decodeWithGiflib(const std::string& bytes) {
    MemoryIn in{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readFromMemory, &error);
    // The ASSERT macros only work in functions returning void, so a failed open is recorded here
    // and an empty result is returned by hand below.
    EXPECT_NE(gif, nullptr);
    GiflibResult r;
    if (!gif)
        return r;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    r.width = gif->SWidth;
    r.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        // A frame's own table takes precedence; the global one serves frames without it.
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        std::vector<std::uint32_t> px;
        for (int p = 0; p < img.ImageDesc.Width * img.ImageDesc.Height; ++p) {
            const GifColorType c = map->Colors[img.RasterBits[p]];
            // Red goes in the low byte, as in pixelsOf, so the two vectors compare directly: (9,
            // 99, 199) packs to 9 + 99 * 256 + 199 * 65536 = 13067017.
            px.push_back(c.Red | (c.Green << 8) | (c.Blue << 16));
        }
        r.frames.push_back(px);
        // Left uninitialised because DelayTime is read only when the call below succeeds.
        // Hundredths of a second become milliseconds, and -1 marks a frame without a control
        // block.
        GraphicsControlBlock gcb;
        r.delays.push_back(DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.DelayTime * 10 : -1);
        for (int e = 0; e < img.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = img.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < img.ExtensionBlockCount)
                r.loop = img.ExtensionBlocks[e + 1].Bytes[1] | (img.ExtensionBlocks[e + 1].Bytes[2] << 8);
        }
    }
    // Closing frees SavedImages and the colour maps, so everything needed has been copied into r
    // by now.
    DGifCloseFile(gif, &error);
    return r;
}

std::vector<std::uint32_t> pixelsOf(const TDeviceIndependentBitmap& dib) {
    std::vector<std::uint32_t> px;
    auto reader = dib.CreateReader();
    std::uint8_t r, g, b;
    // ReadPixel returns false at the end of a row and NextRow moves on, so the rows end up back to
    // back without padding.
    while (!reader->Done()) {
        while (reader->ReadPixel(r, g, b))
            px.push_back(r | (g << 8) | (b << 16));
        reader->NextRow();
    }
    return px;
}

// The same seed always gives the same picture. Noise hardly compresses: 97 x 61 is 5917 pixels,
// nearly each needing its own code, enough to fill LZW's table of 4096 codes within one frame.
TDeviceIndependentBitmap noise(int width, int height, std::uint32_t seed) {
    TDeviceIndependentBitmap dib(pf8Bit, width, height);
    TLogicalPalette p;
    for (int i = 0; i < 256; ++i)
        p.Append(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                 static_cast<std::uint8_t>(i * 7));
    dib.SetColourTable(p);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32 by definition. The top byte is used because
            // the low bits of such a generator repeat after short periods. Seed 1 becomes
            // 1015568748, so the first pixel is 60.
            seed = seed * 1664525u + 1013904223u;
            dib.RowPointer(y)[x] = static_cast<std::uint8_t>(seed >> 24);
        }
    return dib;
}

} // namespace

TEST(GifInterop, AnimationDecodesEquallyInQtAndGiflib) {
    const TDeviceIndependentBitmap frames[] = {noise(97, 61, 1), noise(97, 61, 2), noise(97, 61, 3)};
    std::ostringstream out;
    TMWA_GIFCompressor gif;
    gif.SetLoopCount(0);
    gif.SetStream(&out);
    for (int i = 0; i < 3; ++i) {
        TFrameSettings s;
        // Delays of 100, 200 and 300 ms differ, so settings attached to the wrong frame would
        // show.
        s.Delay = 100 * (i + 1);
        gif.CompressImage(out, frames[i], s);
    }
    gif.Finish();
    const std::string bytes = out.str();

    const GiflibResult lib = decodeWithGiflib(bytes);
    // Fatal, because the loop below indexes the frames and delays of all three.
    ASSERT_EQ(lib.frames.size(), 3u);
    EXPECT_EQ(lib.loop, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lib.frames[static_cast<std::size_t>(i)], pixelsOf(frames[i])) << "frame " << i;
        EXPECT_EQ(lib.delays[static_cast<std::size_t>(i)], 100 * (i + 1));
    }

    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // QBuffer works on data itself, so the array must live as long as the reader.
    QBuffer buffer(&data);
    QImageReader qt(&buffer, "gif");
    ASSERT_TRUE(qt.canRead());
    EXPECT_EQ(qt.loopCount(), -1); // Qt reports "forever" as -1
    for (int i = 0; i < 3; ++i) {
        // Each read moves on to the next frame, so the calls must follow the order of writing. The
        // conversion gives every frame one pixel format.
        const QImage image = qt.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << qt.errorString().toStdString();
        const std::vector<std::uint32_t> expect = pixelsOf(frames[i]);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // QRgb keeps red in the high bits, so the channels are repacked with red lowest to
                // match pixelsOf.
                ASSERT_EQ(static_cast<std::uint32_t>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16)),
                          expect[static_cast<std::size_t>(y * image.width() + x)]);
            }
    }
}

TEST(GifInterop, TrueColourPictureIsQuantizedAndReadable) {
    QImage picture(120, 80, QImage::Format_RGB32);
    // The largest channel values are 238, 237 and 198, so none overflows a byte. Every pixel has
    // its own colour, 9600 in all, far more than the 256 a GIF table can hold, which forces a
    // reduction.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 3, x + y));
    testsupport::TempDir dir;
    TGIFBitmap gif;
    gif.Image = picture;
    const QString file = QString::fromStdString(dir.file("picture.gif").string());
    ASSERT_TRUE(gif.SaveToFile(file));
    QImageReader qt(file);
    const QImage back = qt.read();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), picture.size());
    // 255 colours and dithering: each pixel within a coarse distance.
    long total = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb a = picture.pixel(x, y), b = back.pixel(x, y);
            // Sums the differences of all three channels, so the limit of 24 per pixel below means
            // about 8 per channel on average.
            total +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(total / (120.0 * 80.0), 24.0);
    TGIFBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    // Our reader must agree exactly with Qt on the same file; the loss from quantizing is already
    // in the file and does not matter here.
    EXPECT_EQ(loaded.Image.convertToFormat(QImage::Format_RGB32), back.convertToFormat(QImage::Format_RGB32));
}

TEST(GifInterop, BmpFileLoadsInQtWithTheSamePixels) {
    // Three pixels of 3 bytes make 9 bytes, which BMP pads to 12, so the odd width tests the row
    // padding and the second row tests the row order.
    TDeviceIndependentBitmap dib(pf24Bit, 3, 2);
    {
        // The block ends the writer's life before the bitmap is turned into bytes.
        auto w = dib.CreateWriter();
        const int colours[6][3] = {{255, 0, 0},  {0, 255, 0}, {0, 0, 255},
                                   {9, 99, 199}, {0, 0, 0},   {250, 250, 250}};
        for (int i = 0; i < 6; ++i) {
            w->WritePixel(colours[i][0], colours[i][1], colours[i][2]);
            // After the third pixel the writer moves down, so colours[3] lands at (0, 1) and
            // colours[5] at (2, 1).
            if (i == 2)
                w->NextRow();
        }
    }
    const std::vector<std::uint8_t> bmp = dib.ToBmpBytes();
    const QImage image = QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size())), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(9, 99, 199));
    EXPECT_EQ(image.pixel(2, 1), qRgb(250, 250, 250));
    EXPECT_EQ(ToQImage(dib).pixel(0, 1), qRgb(9, 99, 199));
}

// Fixtures made by giflib: interlaced, local tables, transparency, comments
// and the loop block. Our reader must decode them exactly.
TEST(GifInterop, ReaderDecodesGiflibFixtures) {
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, writeToMemory, &error);
    ASSERT_NE(gif, nullptr);
    // The version has to be chosen before the screen descriptor, which writes the header;
    // extension blocks belong to GIF89a.
    EGifSetGifVersion(gif, true);
    // giflib only makes tables whose size is a power of two. Index 2 becomes (120, 120, 7) and
    // index 3 (180, 80, 7).
    ColorMapObject* global = GifMakeMapObject(4, nullptr);
    for (int i = 0; i < 4; ++i)
        global->Colors[i] =
            GifColorType{static_cast<GifByteType>(i * 60), static_cast<GifByteType>(200 - i * 40), 7};
    ASSERT_EQ(EGifPutScreenDesc(gif, 10, 11, 8, 0, global), GIF_OK);
    // Sub-block id 1, then the loop count with its low byte first: 5 + 256 * 0 = 5.
    const unsigned char loop[3] = {1, 5, 0};
    // Identifier and count are two sub-blocks of one extension, hence leader, blocks and trailer
    // as separate calls.
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
    EGifPutComment(gif, "fixture made by giflib");
    // Frame 1: interlaced, global table, transparent index 2, delay 70 ms.
    GraphicsControlBlock gcb{};
    gcb.DelayTime = 7;
    gcb.TransparentColor = 2;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    // A control block applies to the image that follows it, so it must be written before the
    // descriptor of frame 1.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 10, 11, true, nullptr), GIF_OK);
    std::vector<std::vector<GifByteType>> rows1(11, std::vector<GifByteType>(10));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 10; ++x)
            rows1[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                static_cast<GifByteType>((x + 2 * y) % 4);
    // giflib writes lines in the order given, so the interlacing is done here: rows 0 and 8, then
    // 4, then 2, 6 and 10, then the odd rows. Together the passes cover all 11 rows once.
    static const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < 11; y += steps[pass])
            EGifPutLine(gif, rows1[static_cast<std::size_t>(y)].data(), 10);
    // Frame 2: a local table of 8 colours, not interlaced.
    ColorMapObject* local = GifMakeMapObject(8, nullptr);
    for (int i = 0; i < 8; ++i)
        local->Colors[i] =
            GifColorType{static_cast<GifByteType>(i * 30), 5, static_cast<GifByteType>(255 - i * 30)};
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 10, 11, false, local), GIF_OK);
    std::vector<GifByteType> rows2(110);
    for (int p = 0; p < 110; ++p)
        rows2[static_cast<std::size_t>(p)] = static_cast<GifByteType>((p * 5) % 8);
    for (int y = 0; y < 11; ++y)
        EGifPutLine(gif, rows2.data() + 10 * y, 10);
    // Closing writes the trailer, so bytes is a complete file only after this call.
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    // giflib copied both tables when the descriptors were written, so the caller still owns these
    // and frees them.
    GifFreeMapObject(global);
    GifFreeMapObject(local);

    std::istringstream in(bytes);
    TMWA_GIFDecompressor reader;
    std::string comment;
    reader.OnComment = [&comment](const std::string& t) { comment = t; };
    reader.SetStream(&in);
    // The reader walks the stream forwards, so the two calls return the frames in file order, and
    // AtEnd holds only after the second.
    TGifFrame f1 = reader.ReadFrame(in);
    TGifFrame f2 = reader.ReadFrame(in);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.LoopCount(), 5);
    EXPECT_EQ(comment, "fixture made by giflib");
    ASSERT_TRUE(f1.Bitmap && f2.Bitmap);
    EXPECT_EQ(f1.Settings.Delay, 70);
    EXPECT_TRUE(f1.Bitmap->Transparent);
    // Index 2 of the global table: red 2 * 60 = 120, green 200 - 2 * 40 = 120, blue 7.
    EXPECT_EQ(f1.Bitmap->TransparentColor, 120u + 256u * 120u + 65536u * 7u);
    // The control block covered frame 1 only, so its transparency must not carry over.
    EXPECT_FALSE(f2.Bitmap->Transparent);
    const std::vector<std::uint32_t> p1 = pixelsOf(*f1.Bitmap), p2 = pixelsOf(*f2.Bitmap);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 10; ++x) {
            // The expected colours follow from the same formulas as the fixture, in top to bottom
            // order, so rows left interlaced would fail. At (1, 1) i1 is 3, giving (180, 80, 7).
            const int i1 = (x + 2 * y) % 4;
            ASSERT_EQ(p1[static_cast<std::size_t>(y * 10 + x)],
                      static_cast<std::uint32_t>(i1 * 60 | ((200 - i1 * 40) << 8) | (7 << 16)));
            // Position (1, 1) is pixel 11, and 55 % 8 = 7 gives (210, 5, 45) from the local table.
            const int i2 = ((y * 10 + x) * 5) % 8;
            ASSERT_EQ(p2[static_cast<std::size_t>(y * 10 + x)],
                      static_cast<std::uint32_t>(i2 * 30 | (5 << 8) | ((255 - i2 * 30) << 16)));
        }
}
