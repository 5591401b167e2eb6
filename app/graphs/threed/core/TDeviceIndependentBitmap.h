// A device-independent bitmap: a 40-byte BITMAPINFOHEADER, its colour table
// (blue, green, red, 0 per entry) and the pixel rows in one zeroed byte block,
// exactly as they stand in a BMP file after its 14-byte file header. Keeping
// the block byte-exact makes BMP output and clipboard exchange trivial.
//
// Rows are padded to 4 bytes; they are stored bottom-up when the header's
// height is positive (as this kit always creates them) and top-down when it
// is negative. Row numbers in every interface count from the top.
#pragma once

#include "graphs/threed/core/TLogicalPalette.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace imaging {

class TDIBReader;
class TDIBWriter;

// Pixel formats: 0 = 1 bit, 1 = 4, 2 = 8, 3 = 16, 4 = 24, 5 = 32 bits.
enum DibPixelFormat : int { pf1Bit = 0, pf4Bit = 1, pf8Bit = 2, pf16Bit = 3, pf24Bit = 4, pf32Bit = 5 };

int BitCountOfFormat(int format);
int FormatOfBitCount(int bitCount);

enum class DitherKind { None, FloydSteinberg, Mask };

// Called after every row a writer has written; the writer tells how far.
using DibProgress = std::function<void(TDIBWriter& writer)>;

// Base of the kit's graphics: transparency only.
class TMWAExtGraphic {
  public:
    virtual ~TMWAExtGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetTransparent(bool value) { Transparent = value; }

    bool Transparent = false;
    std::uint32_t TransparentColor = 0xFFFFFF; // red + 256 green + 65536 blue
};

class TDeviceIndependentBitmap : public TMWAExtGraphic {
  public:
    static constexpr int InfoHeaderSize = 40;
    static constexpr int FileHeaderSize = 14;

    TDeviceIndependentBitmap(int format, int width, int height);

    // A block whose header was filled elsewhere (a BMP file's body, the
    // clipboard). The block is checked before use: a header that does not
    // describe the block it came with is refused.
    static std::unique_ptr<TDeviceIndependentBitmap> FromBlock(std::vector<std::uint8_t> block);
    // A whole BMP file (file header included).
    static std::unique_ptr<TDeviceIndependentBitmap> FromBmpFile(const std::vector<std::uint8_t>& file);

    TDeviceIndependentBitmap(const TDeviceIndependentBitmap&) = default; // CreateCopy
    TDeviceIndependentBitmap& operator=(const TDeviceIndependentBitmap&) = default;

    // A copy of `source` in `format`. An indexed target takes `palette` when
    // given, else the source's own colours (up to 8 bits) or a quantized
    // palette of up to 256 colours. 16-, 24- and 32-bit targets are refused.
    static std::unique_ptr<TDeviceIndependentBitmap>
    CreateConverted(const TDeviceIndependentBitmap& source, const DibProgress& progress, DitherKind ditherer,
                    const TLogicalPalette* palette, int format);
    // 1-bit mask: 1 where the source pixel equals maskColour exactly.
    static std::unique_ptr<TDeviceIndependentBitmap>
    CreateMask(const TDeviceIndependentBitmap& source, const DibProgress& progress, std::uint32_t maskColour);

    int Width() const override;
    int Height() const override;
    bool TopDown() const;
    int BitCount() const;
    int PixelFormat() const { return FormatOfBitCount(BitCount()); }
    int Compression() const;
    // Colours used, or 2^bit count when that field is 0.
    int ColourCount() const;
    // Unpadded and padded bytes of one row (both bounded by the size check
    // every bitmap passes).
    int RowBytes() const;
    std::ptrdiff_t Stride() const;
    std::uint32_t ImageSize() const;
    std::uint32_t HeaderSize() const { return headerSize_; }

    const std::uint8_t* Info() const { return block_.data(); }
    std::uint8_t* ColourTable() { return block_.data() + InfoHeaderSize; }
    const std::uint8_t* ColourTable() const { return block_.data() + InfoHeaderSize; }
    std::uint8_t* Bits() { return block_.data() + headerSize_; }
    const std::uint8_t* Bits() const { return block_.data() + headerSize_; }
    // Bytes of the row `row` counted from the top of the picture.
    std::uint8_t* RowPointer(int row);
    const std::uint8_t* RowPointer(int row) const;

    // Red, green and blue masks of 16- and 32-bit pixels.
    std::uint32_t ColourMask(int channel) const;

    // Copies the palette into the colour table (the table must have room).
    void SetColourTable(const TLogicalPalette& palette);

    std::int32_t XPelsPerMeter() const;
    std::int32_t YPelsPerMeter() const;
    void SetResolution(std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter);
    double AspectRatio() const;
    void SetAspectRatio(double ratio);

    // The BMP file: 14-byte file header, then the block.
    std::vector<std::uint8_t> ToBmpBytes() const;
    void SaveToStream(std::ostream& out) const;

    std::unique_ptr<TDIBReader> CreateReader() const;
    std::unique_ptr<TDIBWriter> CreateWriter();

    // The resolution written into new bitmaps (pixels per metre); 0 when the
    // screen reports no size. The window layer sets it from the screen.
    static void SetScreenResolution(std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter);

  private:
    TDeviceIndependentBitmap() = default;
    std::uint32_t field32(int offset) const;
    void setField32(int offset, std::uint32_t value);
    // Header size implied by the header (layout rule).
    std::uint32_t layoutHeaderSize() const;

    std::vector<std::uint8_t> block_;
    std::uint32_t headerSize_ = 0;
};

} // namespace imaging
