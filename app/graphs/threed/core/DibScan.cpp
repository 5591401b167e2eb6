/*
 * Reads and writes the pixels of a bitmap row by row through one class per pixel format, which the
 * two factories at the end choose. The base iterator owns the position: it maps picture rows to
 * stored rows, keeps to the clipping rectangle and counts the pixels left, while the format
 * classes only translate between a column and its bytes. Indexed formats add a palette on both
 * sides, and their writers pass whole rows through a ditherer. Pixel calls return false at the end
 * of a row and do not move on by themselves; the caller has to call NextRow until Done.
 */
#include "graphs/threed/core/DibScan.h"

#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TDitherer.h"

#include <algorithm>
#include <bit>

namespace imaging {

namespace {

// A row is copied pixel for pixel, so both clips must be equally wide.
void requireSameWidth(const TDIBIterator& reader, const TDIBIterator& writer) {
    if (reader.ClipWidth() != writer.ClipWidth())
        throw EScanError("Cannot Set a Row from a DIB with a different number of coloums");
}

} // namespace

// Keeps pointers to the bitmap and its bits, so the bitmap has to outlive the iterator. The const
// is cast away because readers and writers share this base; MakeDibWriter asks for a bitmap that
// is not const.
TDIBIterator::TDIBIterator(const TDeviceIndependentBitmap& dib)
    : dib_(&dib), base_(const_cast<std::uint8_t*>(dib.Bits())), height_(dib.Height()), stride_(dib.Stride()),
      topDown_(dib.TopDown()) {
    for (int ch = 0; ch < 3; ++ch) {
        masks_[ch] = dib.ColourMask(ch);
        if (masks_[ch] != 0) {
            const int low = std::countr_zero(masks_[ch]);
            const int bits = std::popcount(masks_[ch]);
            // Distance between the top bit of the channel's mask and bit 7 of a byte. A mask of
            // 0x7C00 has low 10 and 5 bits, giving 7 (shift right to read); 0x001F gives -3 (shift
            // left to read).
            shifts_[ch] = low + bits - 8;
        }
    }
    clipRight_ = dib.Width() - 1;
    clipBottom_ = height_ - 1;
    // Needs the clip edges set just above; a bitmap of height 0 has a bottom edge of -1, hence no
    // rows, and starts out done.
    Reset(0, 1);
}

void TDIBIterator::StartRow(bool reverse) {
    reverse_ = reverse;
    dir_ = reverse ? -1 : 1;
    x_ = reverse ? clipRight_ : clipLeft_;
    pixelsLeft_ = ClipWidth();
    // Bottom-up bitmaps store the last picture row first: with a height of 10, picture row 0 is
    // stored row 9.
    const int stored = topDown_ ? row_ : height_ - 1 - row_;
    rowPtr_ = base_ + static_cast<std::ptrdiff_t>(stored) * stride_;
}

void TDIBIterator::Skip(int n) {
    // Skipping past the end stops at the end of the row, so the next pixel call returns false.
    n = std::min(n, pixelsLeft_);
    x_ += dir_ * n;
    pixelsLeft_ -= n;
}

// All four edges are inclusive. An empty rectangle throws before any member changes, so the former
// clip stays in force.
void TDIBIterator::SetClipRect(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, dib_->Width() - 1);
    bottom = std::min(bottom, height_ - 1);
    if (right < left || bottom < top)
        throw EScanError("Invalid Clipping rectangle");
    clipLeft_ = left;
    clipTop_ = top;
    clipRight_ = right;
    clipBottom_ = bottom;
    Reset(0, 1);
}

void TDIBIterator::Reset(int first, int step) {
    step_ = std::max(step, 1);
    row_ = clipTop_ + first;
    // Rounds up, so that a last partial step still counts. For clip rows 0 to 9 with first 1 and
    // step 4 this is (9 + 4 - 1 - 0) / 4 = 3: rows 1, 5 and 9.
    rowsLeft_ = (clipBottom_ + step_ - first - clipTop_) / step_;
    done_ = rowsLeft_ <= 0 || height_ <= 0;
    if (!done_)
        StartRow(false);
    else
        pixelsLeft_ = 0;
}

bool TDIBIterator::NextRow() {
    if (done_)
        return false;
    // The hook runs while the iterator still stands on the finished row, and also after the last
    // one.
    FinishRow();
    if (--rowsLeft_ <= 0) {
        done_ = true;
        pixelsLeft_ = 0;
        return false;
    }
    row_ += step_;
    // The new row runs in the same direction as the one before it.
    StartRow(reverse_);
    return true;
}

bool TDIBMappedReader::ReadPixel(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    int index;
    if (!ReadIndex(index))
        return false;
    // An index beyond the palette reads as black.
    if (index < palette_.Count()) {
        const PaletteEntry& e = palette_.Entries()[static_cast<std::size_t>(index)];
        red = e.red;
        green = e.green;
        blue = e.blue;
    } else {
        red = green = blue = 0;
    }
    return true;
}

TDIBMappedReader::TDIBMappedReader(const TDeviceIndependentBitmap& dib)
    : TDIBReader(dib), palette_(TLogicalPalette::CreateFromDib(dib)) {}

// Starts again from the top of the clip whatever the current position, and leaves the iterator
// done.
void TDIBWriter::Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Reset(0, 1);
    while (!Done()) {
        while (WritePixel(red, green, blue)) {
        }
        NextRow();
    }
}

void TDIBWriter::WriteRow(TDIBReader& reader) {
    // Compares the clip widths, not the pixels left, so both sides should stand at the start of a
    // row.
    requireSameWidth(reader, *this);
    std::uint8_t r, g, b;
    while (reader.ReadPixel(r, g, b))
        if (!WritePixel(r, g, b))
            break;
}

void TDIBWriter::CopyFrom(const TDeviceIndependentBitmap& source, const DibProgress& progress) {
    Reset(0, 1);
    // Only the heights are compared here; the widths are checked by WriteRow with each row.
    if (source.Height() != ClipHeight())
        throw EScanError("Cannot copy DIBs with different numbers of rows");
    auto reader = source.CreateReader();
    while (!Done()) {
        WriteRow(*reader);
        // Called before NextRow, so CurrentRow still names the row just written.
        if (progress)
            progress(*this);
        reader->NextRow();
        NextRow();
    }
}

TDIBMappedWriter::TDIBMappedWriter(TDeviceIndependentBitmap& dib) : TDIBWriter(dib) {
    ditherer_ = std::make_unique<TNoDither>(*this, palette_);
}

// Defined here because the header only declares TDitherer, and the unique_ptr needs the complete
// type to delete it.
TDIBMappedWriter::~TDIBMappedWriter() = default;

bool TDIBMappedWriter::WritePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return WriteIndex(palette_.NearestIndexRGB(red, green, blue));
}

void TDIBMappedWriter::Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The colour is looked up once for the whole area, and the ditherer is not involved.
    const int index = palette_.NearestIndexRGB(red, green, blue);
    Reset(0, 1);
    while (!Done()) {
        while (WriteIndex(index)) {
        }
        NextRow();
    }
}

void TDIBMappedWriter::WriteRow(TDIBReader& reader) {
    requireSameWidth(reader, *this);
    palette_.AllocateCache();
    // The ditherer takes over the whole row, so this path does not go through the pixel loop of
    // the base class.
    ditherer_->DitherRow(reader);
}

void TDIBMappedWriter::SetPalette(const TLogicalPalette& palette) {
    palette_.Assign(palette);
    // Makes a new ditherer for the new palette, with the kind and mask colour chosen before.
    SetDithererClass(ditherKind_, maskColour_);
}

void TDIBMappedWriter::SetDithererClass(DitherKind kind, std::uint32_t maskColour) {
    ditherKind_ = kind;
    maskColour_ = maskColour;
    ditherer_.reset();
    switch (kind) {
    case DitherKind::None:
        ditherer_ = std::make_unique<TNoDither>(*this, palette_);
        break;
    case DitherKind::FloydSteinberg:
        ditherer_ = std::make_unique<TFSDitherer>(*this, palette_);
        break;
    case DitherKind::Mask:
        ditherer_ = std::make_unique<TMaskDitherer>(*this, palette_, maskColour);
        break;
    }
}

namespace {

// Moves the channel's top bit to bit 7. With mask 0x7C00 and shift 7 a full channel becomes 0xF8,
// since the three missing low bits stay zero. A mask of 0 gives 0.
inline std::uint8_t channelFromWord(std::uint32_t word, std::uint32_t mask, int shift) {
    const std::uint32_t v = word & mask;
    return static_cast<std::uint8_t>(shift >= 0 ? v >> shift : v << -shift);
}

// The reverse of channelFromWord: 255 with shift 7 is 0x7F80, and the mask cuts it to 0x7C00, so
// that surplus low bits do not run into the neighbouring channel.
inline std::uint32_t wordFromChannel(std::uint8_t c, std::uint32_t mask, int shift) {
    const std::uint32_t v =
        shift >= 0 ? static_cast<std::uint32_t>(c) << shift : static_cast<std::uint32_t>(c) >> -shift;
    return v & mask;
}

// Rows of 1, 4 or 8 bits a pixel: the leftmost pixel in the high bits of
// its byte.
template <int Bits> struct PackedIndex {
    static constexpr int perByte = 8 / Bits;
    static constexpr int mask = (1 << Bits) - 1;
    // With 4 bits, column 0 is shifted by 4 and column 1 by 0; with 1 bit, column 10 is bit 5 of
    // byte 1.
    static int shift(int x) { return (perByte - 1 - x % perByte) * Bits; }
    static int get(const std::uint8_t* row, int x) { return (row[x / perByte] >> shift(x)) & mask; }
    static void set(std::uint8_t* row, int x, int index) {
        std::uint8_t& byte = row[x / perByte];
        // Clears and sets only this pixel's bits, since the byte holds its neighbours too; an
        // index too large for the format loses its high bits.
        byte = static_cast<std::uint8_t>((byte & ~(mask << shift(x))) | ((index & mask) << shift(x)));
    }
};

template <int Bits> class TDIBIndexReader final : public TDIBMappedReader {
  public:
    using TDIBMappedReader::TDIBMappedReader;
    bool ReadIndex(int& index) override {
        return next([&](int x) { index = PackedIndex<Bits>::get(rowPtr_, x); });
    }
};
using TDIB1Reader = TDIBIndexReader<1>;
using TDIB4Reader = TDIBIndexReader<4>;
using TDIB8Reader = TDIBIndexReader<8>;

// Pixels of 16 and 32 bits are little-endian words whose channels the
// bitmap's colour masks pick out.
template <int Bytes> class TDIBMaskedReader final : public TDIBReader {
  public:
    using TDIBReader::TDIBReader;
    bool ReadPixel(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) override {
        return next([&](int x) {
            const std::uint8_t* p = rowPtr_ + Bytes * x;
            std::uint32_t w = 0;
            // Put together byte by byte, so neither the byte order of the machine nor the
            // alignment of the row matters.
            for (int i = 0; i < Bytes; ++i)
                w |= static_cast<std::uint32_t>(p[i]) << (8 * i);
            r = channelFromWord(w, masks_[0], shifts_[0]);
            g = channelFromWord(w, masks_[1], shifts_[1]);
            b = channelFromWord(w, masks_[2], shifts_[2]);
        });
    }
};
using TDIB16Reader = TDIBMaskedReader<2>;
using TDIB32Reader = TDIBMaskedReader<4>;

// Three bytes a pixel in the fixed order blue, green, red; the colour masks play no part.
class TDIB24Reader final : public TDIBReader {
  public:
    using TDIBReader::TDIBReader;
    bool ReadPixel(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) override {
        return next([&](int x) {
            const std::uint8_t* p = rowPtr_ + 3 * x;
            b = p[0];
            g = p[1];
            r = p[2];
        });
    }
};

template <int Bits> class TDIBIndexWriter final : public TDIBMappedWriter {
  public:
    using TDIBMappedWriter::TDIBMappedWriter;
    bool WriteIndex(int index) override {
        return next([&](int x) { PackedIndex<Bits>::set(rowPtr_, x, index); });
    }
};
using TDIB1Writer = TDIBIndexWriter<1>;
using TDIB4Writer = TDIBIndexWriter<4>;
using TDIB8Writer = TDIBIndexWriter<8>;

template <int Bytes> class TDIBMaskedWriter final : public TDIBWriter {
  public:
    using TDIBWriter::TDIBWriter;
    bool WritePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
        return next([&](int x) {
            // Bits outside the three masks are written as zero.
            const std::uint32_t w = wordFromChannel(r, masks_[0], shifts_[0]) |
                                    wordFromChannel(g, masks_[1], shifts_[1]) |
                                    wordFromChannel(b, masks_[2], shifts_[2]);
            std::uint8_t* p = rowPtr_ + Bytes * x;
            for (int i = 0; i < Bytes; ++i)
                p[i] = static_cast<std::uint8_t>(w >> (8 * i));
        });
    }
};
using TDIB16Writer = TDIBMaskedWriter<2>;
using TDIB32Writer = TDIBMaskedWriter<4>;

class TDIB24Writer final : public TDIBWriter {
  public:
    using TDIBWriter::TDIBWriter;
    bool WritePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
        return next([&](int x) {
            std::uint8_t* p = rowPtr_ + 3 * x;
            p[0] = b;
            p[1] = g;
            p[2] = r;
        });
    }
};

} // namespace

std::unique_ptr<TDIBReader> MakeDibReader(const TDeviceIndependentBitmap& dib) {
    switch (dib.PixelFormat()) {
    case pf1Bit:
        return std::make_unique<TDIB1Reader>(dib);
    case pf4Bit:
        return std::make_unique<TDIB4Reader>(dib);
    case pf8Bit:
        return std::make_unique<TDIB8Reader>(dib);
    case pf16Bit:
        return std::make_unique<TDIB16Reader>(dib);
    case pf24Bit:
        return std::make_unique<TDIB24Reader>(dib);
    case pf32Bit:
        // A bitmap that reports this format with another bit count is refused by the throw below.
        if (dib.BitCount() == 32)
            return std::make_unique<TDIB32Reader>(dib);
        break;
    default:
        break;
    }
    throw EScanError("Cannot read this type of DIB");
}

std::unique_ptr<TDIBWriter> MakeDibWriter(TDeviceIndependentBitmap& dib) {
    std::unique_ptr<TDIBWriter> w;
    switch (dib.PixelFormat()) {
    case pf1Bit:
        w = std::make_unique<TDIB1Writer>(dib);
        break;
    case pf4Bit:
        w = std::make_unique<TDIB4Writer>(dib);
        break;
    case pf8Bit:
        w = std::make_unique<TDIB8Writer>(dib);
        break;
    case pf16Bit:
        w = std::make_unique<TDIB16Writer>(dib);
        break;
    case pf24Bit:
        w = std::make_unique<TDIB24Writer>(dib);
        break;
    case pf32Bit:
        if (dib.BitCount() == 32)
            w = std::make_unique<TDIB32Writer>(dib);
        break;
    default:
        break;
    }
    if (!w)
        throw EScanError("Cannot write to this type of DIB");
    // The writer's constructor does not load the bitmap's colours, as the mapped reader's does, so
    // it happens here. The cast gives null for formats without a palette.
    if (auto* mapped = dynamic_cast<TDIBMappedWriter*>(w.get()))
        mapped->SetPalette(TLogicalPalette::CreateFromDib(dib));
    return w;
}

} // namespace imaging
