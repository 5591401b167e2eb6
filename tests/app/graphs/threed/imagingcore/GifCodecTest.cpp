/*
 * Tests the GIF compressor and decompressor, both against bytes worked out by hand and against
 * each other. Writer tests compress small bitmaps into a string stream, call Finish, and compare
 * the output at fixed offsets. Reader tests assemble streams from a signature, a grey table and
 * hand-made blocks, with CodePacker supplying LZW data where exact control of the codes is needed.
 * These pass through readAll, which gathers frames, warnings and the loop count, or through
 * errorOf, which turns a library exception into its message.
 */
#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TMWA_GIFCompressor.h"
#include "graphs/threed/core/TMWA_GIFDecompressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace imaging;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// A 2 x 2 one-bit picture of index 0 on a black-and-white table.
TDeviceIndependentBitmap twoByTwo() {
    // No pixel is written here: the byte comparison with kZeros relies on a new bitmap starting
    // out as index 0.
    TDeviceIndependentBitmap dib(pf1Bit, 2, 2);
    dib.SetColourTable(TLogicalPalette(TLogicalPalette::BlackWhite));
    return dib;
}

// Packs LZW codes as the decoder will read them: width grows when the
// decoder's next free code reaches the limit, a clear code resets it.
class CodePacker {
  public:
    // A minimum size of 2 gives literals 0 to 3, clear code 4, end code 5 and first free code 6,
    // with codes starting at 3 bits and a limit of 8.
    explicit CodePacker(int minCodeSize) : min_(minCodeSize) { reset(); }
    void literal(int code) {
        put(code);
        // The first code after a clear has no predecessor, so the decoder adds no table entry for
        // it. Each later code adds one until the table holds 4096.
        if (!first_ && next_ < 4096) {
            ++next_;
            // The width grows as soon as the next free code no longer fits: at 8 it goes from 3 to
            // 4 bits. The second test keeps it at 12 bits when the table is full, the widest code
            // GIF allows.
            if (next_ == limit_ && next_ < 4095) {
                ++width_;
                limit_ <<= 1;
            }
        }
        first_ = false;
    }
    // The clear code goes out at the current width, and only then does the width drop back.
    // Resetting first would write it too narrow for the decoder.
    void clear() {
        put(1 << min_);
        reset();
    }
    void end() { put((1 << min_) + 1); }
    int next() const { return next_; }
    // Gives the image data as it stands in a file: the minimum code size, blocks of at most 255
    // bytes each led by its length, and a zero length as end mark. Call it once, after the last
    // code, because it also flushes the bits still waiting in acc_.
    Bytes subBlocks() {
        if (bits_ > 0)
            data_.push_back(static_cast<std::uint8_t>(acc_));
        Bytes out{static_cast<std::uint8_t>(min_)};
        for (std::size_t i = 0; i < data_.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, data_.size() - i);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), data_.begin() + static_cast<long>(i),
                       data_.begin() + static_cast<long>(i + n));
        }
        out.push_back(0);
        return out;
    }

  private:
    void reset() {
        width_ = min_ + 1;
        limit_ = 1 << width_;
        next_ = (1 << min_) + 2;
        first_ = true;
    }
    // Packs codes from the lowest bit up, as GIF does. At most 7 bits stay behind after the loop,
    // so a further 12-bit code fits acc_ with ease.
    void put(int code) {
        acc_ |= static_cast<std::uint64_t>(code) << bits_;
        bits_ += width_;
        while (bits_ >= 8) {
            data_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    int min_, width_ = 0, limit_ = 0, next_ = 0;
    bool first_ = true;
    std::uint64_t acc_ = 0;
    int bits_ = 0;
    Bytes data_;
};

// A hand-made stream: header, screen with a global table of `colours`
// grey entries, then `body` (blocks and images) and the trailer.
Bytes stream(const std::string& signature, int colours, const Bytes& body, int width = 2, int height = 2) {
    Bytes out = bytesOf(signature);
    // Only the low byte of each size is written and the high byte is zero, so a picture wider than
    // 255 needs byte 7 set afterwards.
    out.insert(out.end(), {static_cast<std::uint8_t>(width), 0, static_cast<std::uint8_t>(height), 0});
    int field = 0;
    // Finds the smallest field whose table of 2 << field entries holds the colours: 2 gives 0, 4
    // gives 1, 32 gives 4.
    while ((2 << field) < colours)
        ++field;
    // 0x80 announces the global table, 0x70 stands for 8 bits a primary, and the low three bits
    // carry the table size.
    out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | field));
    out.insert(out.end(), {0, 0});
    // The table must have the full size that the field promises, or the reader would take the
    // first block for colours. Entry i is the grey (i, i, i), which lets tests tell an index from
    // its colour.
    for (int i = 0; i < (2 << field); ++i)
        out.insert(out.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                               static_cast<std::uint8_t>(i)});
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(0x3B);
    return out;
}

// Puts an image descriptor at position 0, 0 in front of the coded data. Width and height must stay
// below 256, as their high bytes are fixed at zero.
Bytes image(int width, int height, const Bytes& data, std::uint8_t packed = 0) {
    const Bytes head{
        0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(width), 0, static_cast<std::uint8_t>(height), 0, packed};
    // Sized once and copied into: GCC 12 at -O2 wrongly reports an
    // out-of-bounds copy (-Warray-bounds) when this vector grows by an insert.
    Bytes out(head.size() + data.size());
    std::copy(head.begin(), head.end(), out.begin());
    std::copy(data.begin(), data.end(), out.begin() + static_cast<std::ptrdiff_t>(head.size()));
    return out;
}

// 2 x 2 zeros coded with minimum code size 2 (worked by hand).
const Bytes kZeros = {2, 2, 0x84, 0x51, 0};

// What one pass over a stream yields, with warnings in the order they were raised.
struct Read {
    std::vector<TGifFrame> frames;
    std::vector<std::pair<int, std::string>> warnings;
    int loop = -1;
};

Read readAll(const Bytes& bytes) {
    std::istringstream in(text(bytes));
    TMWA_GIFDecompressor gif;
    Read r;
    // Set before the stream is attached, so that a warning about the signature is caught as well.
    gif.OnWarning = [&r](int code, const std::string& m) { r.warnings.emplace_back(code, m); };
    gif.SetStream(&in);
    while (!gif.AtEnd())
        r.frames.push_back(gif.ReadFrame(in));
    r.loop = gif.LoopCount();
    return r;
}

// Only ImagingError becomes text. Any other exception leaves the helper and fails the test, and a
// stream that reads through gives a string that matches no expected message.
std::string errorOf(const Bytes& bytes) {
    try {
        readAll(bytes);
    } catch (const ImagingError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(GifWriter, TwoByTwoOneBitPictureIsCodedAsWorkedByHand) {
    std::ostringstream out;
    TMWA_GIFCompressor gif;
    gif.SetStream(&out);
    gif.Compress(twoByTwo());
    // Finish has to come before the bytes are taken, since the stream must end in the trailer
    // checked below.
    gif.Finish();
    const Bytes b = bytesOf(out.str());
    // 6 bytes of signature, 7 of screen, 6 of table, 8 of graphic control, 10 of descriptor, 5 of
    // image data and the trailer make 43. That places the descriptor's flags at 36 and the data at
    // 37.
    ASSERT_GE(b.size(), 43u);
    EXPECT_EQ(text(Bytes(b.begin(), b.begin() + 6)), "GIF89a");
    EXPECT_EQ(b[10], 0x80 | 0x70 | 0x08 | 0); // global table of 2 entries, 8 bits a primary
    EXPECT_EQ(b[36], 0);                      // image descriptor: no local table
    // Clear code 4 first, end code 5 last, widened to 4 bits because the
    // last assigned code (7) filled 3 bits.
    EXPECT_EQ(Bytes(b.begin() + 37, b.begin() + 42), kZeros);
    EXPECT_EQ(b.back(), 0x3B);
    const Read back = readAll(b);
    ASSERT_EQ(back.frames.size(), 1u);
    EXPECT_EQ(back.frames[0].Bitmap->Width(), 2);
}

TEST(GifWriter, FrameSettingsLoopAndTableSizes) {
    std::ostringstream out;
    TMWA_GIFCompressor gif;
    // A count of 0 still writes the loop block; in this extension zero means repeating without
    // end.
    gif.SetLoopCount(0);
    TDeviceIndependentBitmap dib = twoByTwo();
    dib.Transparent = true;
    TFrameSettings frame;
    // Given in milliseconds but stored in hundredths of a second, hence the 50 in the control
    // block.
    frame.Delay = 500;
    frame.Disposal = 3;
    gif.CompressImage(out, dib, frame);
    gif.Finish();
    const Bytes b = bytesOf(out.str());
    const Bytes loop = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    EXPECT_EQ(Bytes(b.begin() + 19, b.begin() + 38), loop);
    // The flags are the disposal 3 shifted left by two, which is 12, plus 1 for transparency:
    // 0x0D.
    const Bytes gce = {0x21, 0xF9, 4, 0x0D, 50, 0, 1, 0}; // white is index 1
    EXPECT_EQ(Bytes(b.begin() + 38, b.begin() + 46), gce);

    // The field s stands for a table of 2 << s entries, so 5 colours need s = 2 with 8 entries,
    // and 129 already need the full 256.
    const std::pair<int, int> sizes[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {8, 2}, {129, 7}, {256, 7}};
    for (auto [n, s] : sizes)
        EXPECT_EQ(GifTableSizeField(n), s) << n;
}

TEST(GifWriter, ThreeColoursGiveFourEntriesTheLastBlack) {
    TDeviceIndependentBitmap dib(pf8Bit, 3, 1);
    TLogicalPalette p;
    p.Append(255, 0, 0);
    p.Append(0, 255, 0);
    p.Append(0, 0, 255);
    dib.SetColourTable(p);
    std::ostringstream out;
    TMWA_GIFCompressor gif;
    gif.SetStream(&out);
    gif.Compress(dib);
    gif.Finish();
    const Bytes b = bytesOf(out.str());
    // A GIF table can only hold a power of two, so three colours take field 1 and the fourth entry
    // is filled up with black.
    EXPECT_EQ(b[10] & 7, 1);
    const Bytes table = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    EXPECT_EQ(Bytes(b.begin() + 13, b.begin() + 25), table);
}

TEST(GifWriter, LocalTableOnlyWhenThePaletteDiffers) {
    auto frameWith = [](std::uint8_t lastRed) {
        TDeviceIndependentBitmap dib(pf1Bit, 2, 2);
        TLogicalPalette p;
        p.Append(0, 0, 0);
        p.Append(lastRed, 255, 255);
        dib.SetColourTable(p);
        return dib;
    };
    std::ostringstream out;
    TMWA_GIFCompressor gif;
    gif.SetStream(&out);
    gif.Compress(frameWith(255));
    gif.Compress(frameWith(255));
    // The first two frames match the global table taken from frame one; this one cannot use it and
    // has to bring its own.
    gif.Compress(frameWith(254)); // differs only in its last entry
    gif.Finish();
    std::istringstream in(out.str());
    TMWA_GIFDecompressor reader;
    reader.SetStream(&in);
    std::vector<std::uint32_t> lastColours;
    while (!reader.AtEnd()) {
        TGifFrame f = reader.ReadFrame(in);
        lastColours.push_back(TLogicalPalette::CreateFromDib(*f.Bitmap).Colour(1));
    }
    ASSERT_EQ(lastColours.size(), 3u);
    EXPECT_EQ(lastColours[1], 0xFFFFFFu);
    // A colour value holds red in its lowest byte, so the 254 stands alone and the other two
    // primaries are shifted up.
    EXPECT_EQ(lastColours[2], 254u + 256u * 255u + 65536u * 255u);
    // Frame 2 without and frame 3 with a local table.
    const std::string s = out.str();
    // The table holds only 0 and 255, so the first 0x2C is a separator. Adding 10 steps over a
    // whole descriptor before the next search.
    const std::size_t first = s.find('\x2C');
    const std::size_t second = s.find('\x2C', first + 10);
    // The explicit length 3 is needed because the zeros would otherwise end the string literal
    // after its first character.
    const std::size_t third = s.find(std::string("\x2C\x00\x00", 3), second + 10);
    ASSERT_NE(third, std::string::npos);
    EXPECT_EQ(static_cast<std::uint8_t>(s[second + 9]) & 0x80, 0);
    EXPECT_EQ(static_cast<std::uint8_t>(s[third + 9]) & 0x80, 0x80);
}

TEST(GifWriter, ExtensionsAreRefusedUnderGif87a) {
    std::ostringstream out;
    TMWA_GIFCompressor gif;
    // The type has to be chosen before a stream is attached, as the last line of this test shows:
    // even the failed CompressImage leaves its stream current.
    gif.SetGIFType(gt87a);
    gif.Comment = "made by a test";
    try {
        gif.CompressImage(out, twoByTwo(), TFrameSettings{});
        FAIL();
    } catch (const EGIFError& e) {
        EXPECT_STREQ(e.what(), "A Comment block cannot be encoded under GIF 87a");
    }
    EXPECT_THROW(gif.SetGIFType(gt89a), EGIFError); // a stream is current
}

TEST(GifWriter, NoiseRoundTripsThroughTheTableRestart) {
    // Random indices fill the code table many times over.
    TDeviceIndependentBitmap dib(pf8Bit, 300, 200);
    TLogicalPalette grey;
    for (int i = 0; i < 256; ++i)
        grey.Append(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
    dib.SetColourTable(grey);
    // A fixed seed makes the same picture on each run. The top byte is used because the low bits
    // of such a generator repeat after short periods.
    std::uint32_t seed = 12345;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            seed = seed * 1103515245u + 12345u;
            dib.RowPointer(y)[x] = static_cast<std::uint8_t>(seed >> 24);
        }
    // Interlacing changes the order of rows in the stream only, so both runs must give back the
    // same picture rows.
    for (bool interlace : {false, true}) {
        std::ostringstream out;
        TMWA_GIFCompressor gif;
        gif.Interlace = interlace;
        gif.SetStream(&out);
        gif.Compress(dib);
        gif.Finish();
        const Read back = readAll(bytesOf(out.str()));
        ASSERT_EQ(back.frames.size(), 1u);
        const TDeviceIndependentBitmap& got = *back.frames[0].Bitmap;
        for (int y = 0; y < 200; ++y)
            ASSERT_EQ(std::memcmp(got.RowPointer(y), dib.RowPointer(y), 300), 0) << "row " << y;
    }
}

TEST(GifReader, HeaderScreenAndBlocks) {
    const Bytes gce = {0x21, 0xF9, 4, 0x01, 50, 0, 1, 0};
    const Bytes loop = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 3, 0, 0};
    // The control block stands before the first of two images, so its delay and transparency must
    // reach that frame and not the second.
    const Read r = readAll(stream("GIF88a", 2, [&] {
        Bytes body = loop;
        body.insert(body.end(), gce.begin(), gce.end());
        Bytes i1 = image(2, 2, kZeros), i2 = image(2, 2, kZeros);
        body.insert(body.end(), i1.begin(), i1.end());
        body.insert(body.end(), i2.begin(), i2.end());
        return body;
    }()));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].first, 4096);
    EXPECT_EQ(r.warnings[0].second, "Unknown GIF type");
    EXPECT_EQ(r.loop, 3);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].Settings.Delay, 500);
    EXPECT_EQ(r.frames[0].Bitmap->BitCount(), 4); // two colours read into 4 bits
    EXPECT_TRUE(r.frames[0].Bitmap->Transparent);
    // Transparent index 1 is looked up in the grey table, where entry 1 is (1, 1, 1).
    EXPECT_EQ(r.frames[0].Bitmap->TransparentColor, 0x010101u);
    EXPECT_FALSE(r.frames[1].Bitmap->Transparent); // transparency is for one image only
    EXPECT_EQ(r.frames[1].Settings.Delay, 0);

    const Read big = readAll(stream("GIF89a", 32, image(2, 2, kZeros)));
    EXPECT_EQ(big.frames[0].Bitmap->BitCount(), 8);
    const Read zeroLoop = readAll(stream("GIF89a", 2, [] {
        Bytes body = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
        Bytes i = image(2, 2, kZeros);
        body.insert(body.end(), i.begin(), i.end());
        return body;
    }()));
    EXPECT_EQ(zeroLoop.loop, 0);
}

TEST(GifReader, UnknownExtensionIsSkippedWithAWarning) {
    // A block with an unknown label 0x02: three data bytes and the end mark. The reader must step
    // over exactly these to find the image behind them, and the warning names the introducer 0x21,
    // not the label.
    Bytes body = {0x21, 0x02, 3, 'a', 'b', 'c', 0};
    const Bytes i = image(2, 2, kZeros);
    body.insert(body.end(), i.begin(), i.end());
    const Read r = readAll(stream("GIF89a", 2, body));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].first, 4097);
    EXPECT_EQ(r.warnings[0].second, "Unknown Block (21) found in GIF stream");
    EXPECT_EQ(r.frames.size(), 1u);
}

TEST(GifReader, ErrorsAreReportedNeverSwallowed) {
    Bytes comment = {0x21, 0xFE, 2, 'h', 'i', 0};
    const Bytes i = image(2, 2, kZeros);
    comment.insert(comment.end(), i.begin(), i.end());
    EXPECT_EQ(errorOf(stream("GIF87a", 2, comment)),
              "Illegal block (Comment) found in a GIF 87a data stream");
    EXPECT_EQ(errorOf(bytesOf("JFIF00")), "Not a GIF Image stream");

    Bytes cut = stream("GIF89a", 2, image(2, 2, kZeros));
    // Removes the trailer, the end mark and both data bytes, so the block's length still promises
    // two bytes that never come.
    cut.resize(cut.size() - 4); // inside the image data
    EXPECT_EQ(errorOf(cut), "Unexpected end of input stream");

    // Four pixels of data for a 2 x 3 image: the end code comes early.
    EXPECT_EQ(errorOf(stream("GIF89a", 2, image(2, 3, kZeros), 2, 3)), "Unexpected end of image");

    CodePacker undefined(2);
    undefined.clear();
    undefined.literal(6); // not a literal: nothing defines it yet
    EXPECT_EQ(errorOf(stream("GIF89a", 4, image(2, 2, undefined.subBlocks()))),
              "Undefined symbol in LZW stream");

    // A graphic control block has exactly 4 data bytes, so a length of 5 is refused at once.
    const Bytes badGce = {0x21, 0xF9, 5, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(errorOf(stream("GIF89a", 2, badGce)), "Illegal Graphic control block size");
    // Claims 65535 x 65535 pixels with five bytes of data behind it. The message shows that the
    // size itself is refused, not the data running out later.
    const Bytes huge = {0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x84, 0x51, 0};
    EXPECT_EQ(errorOf(stream("GIF89a", 2, huge)), "Invalid image size in GIF stream");
}

TEST(GifReader, DeferredClearIsLegal) {
    // Fill the code table to 4096 entries, go on with 12-bit literals
    // without clearing, then clear and finish.
    CodePacker codes(2);
    std::vector<std::uint8_t> expected;
    codes.clear();
    int n = 0;
    // The table is full after 4091 literals, as the first adds no entry and free codes start at 6.
    // Going on to 4200 sends 109 more at 12 bits with the table full.
    while (codes.next() < 4096 || n < 4200) {
        // Gives a varied run, starting 0, 2, 0, 3, 1, so that a lost or doubled pixel shows up as
        // a mismatch.
        const int literal = (n * 7 / 3) % 4;
        codes.literal(literal);
        expected.push_back(static_cast<std::uint8_t>(literal));
        ++n;
    }
    codes.clear();
    // Written at 3 bits again; it decodes only if the late clear reset the reader's width too.
    codes.literal(3);
    expected.push_back(3);
    codes.end();
    const int width = static_cast<int>(expected.size());
    // Built by hand because the row is 4201 pixels wide and image() keeps only the low byte of a
    // width.
    Bytes body = {
        0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        1,    0, 0};
    const Bytes data = codes.subBlocks();
    body.insert(body.end(), data.begin(), data.end());
    Bytes file = stream("GIF89a", 4, body, width & 0xFF, 1);
    // Adds the high byte of the screen width: 4201 is 16 * 256 + 105.
    file[7] = static_cast<std::uint8_t>(width >> 8);
    const Read r = readAll(file);
    ASSERT_EQ(r.frames.size(), 1u);
    const TDeviceIndependentBitmap& got = *r.frames[0].Bitmap;
    auto reader = got.CreateReader();
    auto* mapped = static_cast<TDIBMappedReader*>(reader.get());
    for (int x = 0; x < width; ++x) {
        int index;
        ASSERT_TRUE(mapped->ReadIndex(index));
        ASSERT_EQ(index, expected[static_cast<std::size_t>(x)]) << "pixel " << x;
    }
}
