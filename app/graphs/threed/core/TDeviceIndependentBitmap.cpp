/*
 * Builds, checks and converts bitmaps held as one BMP-style byte block, with header fields read
 * and written in place at fixed offsets. A block comes either from the constructor, which sizes
 * and zeroes it, or from FromBlock and FromBmpFile, which accept foreign bytes only after checking
 * them. headerSize_ must agree with layoutHeaderSize, because the start of the pixels is found
 * from it; SetColourTable can shrink it and move the pixels. Conversions and masks create a new
 * bitmap, let a mapped writer copy the source into it, and store the palette in its colour table.
 */
#include "graphs/threed/core/TDeviceIndependentBitmap.h"

#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TQuantizedPalette.h"

#include <cmath>
#include <cstring>
#include <ostream>

namespace imaging {
namespace {

std::int32_t g_screenX = 0, g_screenY = 0;

// Header fields (offsets inside BITMAPINFOHEADER).
constexpr int kWidth = 4, kHeight = 8, kPlanes = 12, kBitCount = 14, kCompression = 16, kSizeImage = 20,
              kXPels = 24, kYPels = 28, kClrUsed = 32;
constexpr std::uint32_t kBitFields = 3;
// Refuse headers that would need more memory than any picture of this
// program: 2^28 bytes of pixels.
constexpr std::uint64_t kMaxImageBytes = 1ull << 28;

// Bytes of one row padded to 4, in 64 bits: a header's width of 2^30 at 32
// bits makes a row of 2^32 bytes, which 32 bits would wrap to 0 and so let
// a huge picture pass the size check with an empty pixel block.
std::uint64_t paddedRow(int width, int bitCount) {
    // Rounds the row up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32
    // gives 8 words, so 32 bytes. Both arguments must be positive, since a negative width would
    // become a huge unsigned number.
    return ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32) * 4;
}

} // namespace

int BitCountOfFormat(int format) {
    static constexpr int bits[] = {1, 4, 8, 16, 24, 32};
    if (format < 0 || format > 5)
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    return bits[format];
}

int FormatOfBitCount(int bitCount) {
    switch (bitCount) {
    case 1:
        return pf1Bit;
    case 4:
        return pf4Bit;
    case 8:
        return pf8Bit;
    case 16:
        return pf16Bit;
    case 24:
        return pf24Bit;
    default:
        return pf32Bit;
    }
}

void TDeviceIndependentBitmap::SetScreenResolution(std::int32_t x, std::int32_t y) {
    g_screenX = x;
    g_screenY = y;
}

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble.
// The value takes the machine's own byte order, so the little-endian BMP layout relies on a
// little-endian machine. The block must already hold offset + 4 bytes.
std::uint32_t TDeviceIndependentBitmap::field32(int offset) const {
    std::uint32_t v;
    std::memcpy(&v, block_.data() + offset, 4);
    return v;
}

void TDeviceIndependentBitmap::setField32(int offset, std::uint32_t value) {
    std::memcpy(block_.data() + offset, &value, 4);
}

TDeviceIndependentBitmap::TDeviceIndependentBitmap(int format, int width, int height) {
    const int bitCount = BitCountOfFormat(format);
    if (width <= 0 || height <= 0)
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    const std::uint64_t image = paddedRow(width, bitCount) * static_cast<std::uint64_t>(height);
    if (image > kMaxImageBytes)
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    // Indexed formats get a full table of 4 * 2^bits bytes: 1 bit adds 8, 4 bits 64 and 8 bits
    // 1024, which makes an 8-bit header 1064 bytes. Deeper formats have no table.
    headerSize_ = InfoHeaderSize + (bitCount <= 8 ? 4u << bitCount : 0u);
    block_.assign(headerSize_ + image, 0);
    setField32(0, InfoHeaderSize);
    setField32(kWidth, static_cast<std::uint32_t>(width));
    setField32(kHeight, static_cast<std::uint32_t>(height));
    block_[kPlanes] = 1;
    block_[kBitCount] = static_cast<std::uint8_t>(bitCount);
    setField32(kSizeImage, static_cast<std::uint32_t>(image));
    setField32(kXPels, static_cast<std::uint32_t>(g_screenX));
    setField32(kYPels, static_cast<std::uint32_t>(g_screenY));
}

// Works out from the header alone where the pixels must start. A nonzero colours-used count wins
// over the full table at every depth; a 16-bit bit-field picture without a table gets 40 + 12 =
// 52. The count must be bounded beforehand, because 4 * used would wrap for very large values.
std::uint32_t TDeviceIndependentBitmap::layoutHeaderSize() const {
    const std::uint32_t used = field32(kClrUsed);
    const int bits = BitCount();
    std::uint32_t size = InfoHeaderSize;
    if (used != 0)
        size += 4 * used;
    else if (bits <= 8)
        size += 4u << bits;
    // Bit-field masks follow the header of 16- and 32-bit pictures; counting
    // them keeps the first pixels from being read out of the masks.
    if (Compression() == kBitFields && (bits == 16 || bits == 32))
        size += 12;
    return size;
}

std::unique_ptr<TDeviceIndependentBitmap>
TDeviceIndependentBitmap::FromBlock(std::vector<std::uint8_t> block) {
    auto dib = std::unique_ptr<TDeviceIndependentBitmap>(new TDeviceIndependentBitmap());
    // Nothing in the header may be read before this test, since field32 does no bounds check.
    if (block.size() < InfoHeaderSize)
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    dib->block_ = std::move(block);
    const std::int32_t width = static_cast<std::int32_t>(dib->field32(kWidth));
    const std::int32_t height = static_cast<std::int32_t>(dib->field32(kHeight));
    const int bits = dib->BitCount();
    const std::uint32_t compression = dib->field32(kCompression);
    const bool bitsOk = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // INT32_MIN is refused because its absolute value does not fit in 32 bits. Capping colours
    // used at 256 keeps the table size in layoutHeaderSize small and free of wrapping, so this
    // test has to come before that call.
    if (dib->field32(0) < InfoHeaderSize || width <= 0 || height == 0 || height == INT32_MIN || !bitsOk ||
        (compression != 0 && !(compression == kBitFields && (bits == 16 || bits == 32))) ||
        dib->field32(kClrUsed) > 256)
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    const std::uint64_t image = paddedRow(width, bits) * static_cast<std::uint64_t>(std::abs(height));
    if (image > kMaxImageBytes)
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    dib->headerSize_ = dib->layoutHeaderSize();
    if (dib->block_.size() < dib->headerSize_ + image)
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    // The header's own image size is replaced by the computed one, since later copies take their
    // length from ImageSize. Surplus bytes at the end are cut off, so that the block is exactly
    // header plus pixels.
    dib->setField32(kSizeImage, static_cast<std::uint32_t>(image));
    dib->block_.resize(dib->headerSize_ + image);
    return dib;
}

std::unique_ptr<TDeviceIndependentBitmap>
TDeviceIndependentBitmap::FromBmpFile(const std::vector<std::uint8_t>& file) {
    if (file.size() < FileHeaderSize + InfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        throw EDIBError("Cannot obtain a Device Independent Bitmap");
    std::uint32_t offset;
    std::memcpy(&offset, file.data() + 10, 4);
    auto dib = FromBlock(std::vector<std::uint8_t>(file.begin() + FileHeaderSize, file.end()));
    // Pixels may stand at an offset of the file's own choosing.
    if (offset >= FileHeaderSize && offset != FileHeaderSize + dib->headerSize_) {
        // Offsets count from the file's start, the block from byte 14. For a 24-bit picture
        // without a table the rows are expected at 14 + 40 = 54; with an offset of 70 they are
        // copied from there over the bytes taken from 54. An offset below 14 is ignored and the
        // rows stay where the layout puts them.
        const std::uint64_t start = offset - FileHeaderSize;
        if (start + dib->ImageSize() > file.size() - FileHeaderSize)
            throw EDIBError("Cannot obtain a Device Independent Bitmap");
        std::memcpy(dib->Bits(), file.data() + offset, dib->ImageSize());
    }
    return dib;
}

int TDeviceIndependentBitmap::Width() const {
    return static_cast<std::int32_t>(field32(kWidth));
}
int TDeviceIndependentBitmap::Height() const {
    return std::abs(static_cast<std::int32_t>(field32(kHeight)));
}
bool TDeviceIndependentBitmap::TopDown() const {
    return static_cast<std::int32_t>(field32(kHeight)) < 0;
}
int TDeviceIndependentBitmap::BitCount() const {
    return block_[kBitCount] | (block_[kBitCount + 1] << 8);
}
int TDeviceIndependentBitmap::Compression() const {
    return static_cast<int>(field32(kCompression));
}

int TDeviceIndependentBitmap::ColourCount() const {
    const std::uint32_t used = field32(kClrUsed);
    if (used != 0)
        return static_cast<int>(used);
    return BitCount() <= 8 ? 1 << BitCount() : 0;
}

int TDeviceIndependentBitmap::RowBytes() const {
    return static_cast<int>((static_cast<std::int64_t>(Width()) * BitCount() + 7) / 8);
}

std::ptrdiff_t TDeviceIndependentBitmap::Stride() const {
    return static_cast<std::ptrdiff_t>(paddedRow(Width(), BitCount()));
}

std::uint32_t TDeviceIndependentBitmap::ImageSize() const {
    return field32(kSizeImage);
}

// In a bottom-up picture of height 10, row 0 is stored as row 9, at Bits() + 9 * Stride(). Callers
// must keep the row within 0 to Height() - 1.
std::uint8_t* TDeviceIndependentBitmap::RowPointer(int row) {
    const int stored = TopDown() ? row : Height() - 1 - row;
    return Bits() + static_cast<std::ptrdiff_t>(stored) * Stride();
}

const std::uint8_t* TDeviceIndependentBitmap::RowPointer(int row) const {
    return const_cast<TDeviceIndependentBitmap*>(this)->RowPointer(row);
}

// Returns 0 for depths without masks. Bit-field pictures carry theirs right behind the 40-byte
// header; otherwise the fixed 5-5-5 or 8-8-8 layout applies. The channel must be 0, 1 or 2, for
// red, green and blue.
std::uint32_t TDeviceIndependentBitmap::ColourMask(int channel) const {
    const int bits = BitCount();
    if (bits != 16 && bits != 32)
        return 0;
    if (Compression() == kBitFields)
        return field32(InfoHeaderSize + 4 * channel);
    static constexpr std::uint32_t masks16[] = {0x7C00, 0x03E0, 0x001F};
    static constexpr std::uint32_t masks32[] = {0xFF0000, 0x00FF00, 0x0000FF};
    return bits == 16 ? masks16[channel] : masks32[channel];
}

void TDeviceIndependentBitmap::SetColourTable(const TLogicalPalette& palette) {
    const std::uint32_t needed = InfoHeaderSize + 4u * static_cast<std::uint32_t>(palette.Count());
    if (headerSize_ < needed)
        throw EDIBError("Unable to change DIB Colour Table");
    std::uint8_t* table = ColourTable();
    for (int i = 0; i < palette.Count(); ++i) {
        const PaletteEntry& e = palette.Entries()[static_cast<std::size_t>(i)];
        table[4 * i] = e.blue;
        table[4 * i + 1] = e.green;
        table[4 * i + 2] = e.red;
        table[4 * i + 3] = 0;
    }
    setField32(kClrUsed, static_cast<std::uint32_t>(palette.Count()));
    const std::uint32_t newHeader = layoutHeaderSize();
    // A palette shorter than the table shortens the header: 16 colours in a new 8-bit bitmap take
    // it from 1064 to 104 bytes, so the pixels move down by 960. memmove is needed because the
    // ranges can overlap, and pointers taken earlier from Bits or RowPointer no longer point at
    // the same pixels.
    if (newHeader != headerSize_) {
        std::memmove(block_.data() + newHeader, block_.data() + headerSize_, ImageSize());
        block_.resize(newHeader + ImageSize());
        headerSize_ = newHeader;
    }
}

std::int32_t TDeviceIndependentBitmap::XPelsPerMeter() const {
    return static_cast<std::int32_t>(field32(kXPels));
}
std::int32_t TDeviceIndependentBitmap::YPelsPerMeter() const {
    return static_cast<std::int32_t>(field32(kYPels));
}

void TDeviceIndependentBitmap::SetResolution(std::int32_t x, std::int32_t y) {
    setField32(kXPels, static_cast<std::uint32_t>(x));
    setField32(kYPels, static_cast<std::uint32_t>(y));
}

double TDeviceIndependentBitmap::AspectRatio() const {
    return YPelsPerMeter() == 0 ? 1.0 : static_cast<double>(XPelsPerMeter()) / YPelsPerMeter();
}

// Only the horizontal resolution changes: with 2835 vertically, a ratio of 2 writes 5670. If the
// vertical value is 0 the product is 0 as well, and AspectRatio stays at 1.
void TDeviceIndependentBitmap::SetAspectRatio(double ratio) {
    if (ratio != AspectRatio())
        setField32(kXPels, static_cast<std::uint32_t>(std::lround(ratio * YPelsPerMeter())));
}

std::vector<std::uint8_t> TDeviceIndependentBitmap::ToBmpBytes() const {
    std::vector<std::uint8_t> out(FileHeaderSize + block_.size(), 0);
    out[0] = 'B';
    out[1] = 'M';
    const std::uint32_t fileSize = ImageSize() + headerSize_ + FileHeaderSize;
    const std::uint32_t offset = headerSize_ + FileHeaderSize;
    std::memcpy(out.data() + 2, &fileSize, 4);
    std::memcpy(out.data() + 10, &offset, 4);
    std::memcpy(out.data() + FileHeaderSize, block_.data(), block_.size());
    return out;
}

void TDeviceIndependentBitmap::SaveToStream(std::ostream& out) const {
    const std::vector<std::uint8_t> bytes = ToBmpBytes();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw EDIBError("Error writing to output stream");
}

std::unique_ptr<TDIBReader> TDeviceIndependentBitmap::CreateReader() const {
    return MakeDibReader(*this);
}

std::unique_ptr<TDIBWriter> TDeviceIndependentBitmap::CreateWriter() {
    return MakeDibWriter(*this);
}

std::unique_ptr<TDeviceIndependentBitmap>
TDeviceIndependentBitmap::CreateConverted(const TDeviceIndependentBitmap& source, const DibProgress& progress,
                                          DitherKind ditherer, const TLogicalPalette* palette, int format) {
    if (format > pf8Bit)
        throw EScanError("Cannot write to this type of DIB");
    auto result = std::make_unique<TDeviceIndependentBitmap>(format, source.Width(), source.Height());
    result->Transparent = source.Transparent;
    result->TransparentColor = source.TransparentColor;
    std::unique_ptr<TLogicalPalette> made;
    if (!palette) {
        if (source.BitCount() <= 8)
            made = std::make_unique<TLogicalPalette>(TLogicalPalette::CreateFromDib(source));
        else
            made = std::make_unique<TQuantizedPalette>(source, 256);
        palette = made.get();
    }
    result->SetResolution(source.XPelsPerMeter(), source.YPelsPerMeter());
    auto writer = result->CreateWriter();
    auto* mapped = dynamic_cast<TDIBMappedWriter*>(writer.get());
    mapped->SetPalette(*palette);
    mapped->SetDithererClass(ditherer);
    mapped->CopyFrom(source, progress);
    // The writer goes before the colour table is set, because SetColourTable may move the pixels
    // and resize the block under it. The palette must fit the target's table, at most 2 entries
    // for 1 bit, or that call throws.
    writer.reset();
    result->SetColourTable(*palette);
    return result;
}

std::unique_ptr<TDeviceIndependentBitmap>
TDeviceIndependentBitmap::CreateMask(const TDeviceIndependentBitmap& source, const DibProgress& progress,
                                     std::uint32_t maskColour) {
    auto result = std::make_unique<TDeviceIndependentBitmap>(pf1Bit, source.Width(), source.Height());
    result->SetResolution(source.XPelsPerMeter(), source.YPelsPerMeter());
    const TLogicalPalette blackWhite(TLogicalPalette::BlackWhite);
    auto writer = result->CreateWriter();
    auto* mapped = dynamic_cast<TDIBMappedWriter*>(writer.get());
    mapped->SetPalette(blackWhite);
    mapped->SetDithererClass(DitherKind::Mask, maskColour);
    // This can be done while the writer is alive: two entries fill the 1-bit table exactly, so the
    // header stays at 48 bytes and no pixels move. Index 1, written for matching pixels, is white.
    result->SetColourTable(blackWhite);
    mapped->CopyFrom(source, progress);
    return result;
}

} // namespace imaging
