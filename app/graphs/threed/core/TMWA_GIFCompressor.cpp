/*
 * Writes GIF streams frame by frame. SetStream puts out the signature, the first CompressImage
 * adds the logical screen, since only then are a size and a palette at hand, and Finish closes
 * with the trailer. The first image's palette becomes the global table if none was set; a later
 * image carries a local table only when the global one lacks its entries. Rows are counted in
 * rowsWritten_, both for progress and for a completeness check at the end of each image.
 */
#include "graphs/threed/core/TMWA_GIFCompressor.h"

#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/GifLzw.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TDitherer.h"
#include "graphs/threed/core/TPlainText.h"
#include "graphs/threed/core/TQuantizedPalette.h"

#include <cmath>
#include <memory>
#include <vector>

namespace imaging {

// Counts the bits of the highest index, less one. For 5 colours v runs 4, 2, 1, so bits is 3 and
// the field 2, a table of 8 entries; 256 colours give 7. Zero or one colour gives 0, the smallest
// table of two entries.
int GifTableSizeField(int colours) {
    if (colours < 2)
        return 0;
    int bits = 0;
    for (int v = colours - 1; v > 0; v >>= 1)
        ++bits;
    return bits - 1;
}

namespace {

// The transparent index must be the colour's own entry when the palette has
// it: the palette's fast lookup works on colour cells and may pick a
// neighbour, which would leave the true background opaque.
int exactNearestIndex(const TLogicalPalette& palette, std::uint32_t colour) {
    const int r = static_cast<int>(colour & 0xFF), g = static_cast<int>((colour >> 8) & 0xFF),
              b = static_cast<int>((colour >> 16) & 0xFF);
    // The start value exceeds the largest distance, 3 * 255 * 255 = 195075. The strict comparison
    // below keeps the lowest index among duplicates, and an empty palette yields 0.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < palette.Count(); ++i) {
        const PaletteEntry& e = palette.Entries()[static_cast<std::size_t>(i)];
        const int distance =
            (e.red - r) * (e.red - r) + (e.green - g) * (e.green - g) + (e.blue - b) * (e.blue - b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace

// Writes the trailer if a stream is still open, so the stream must outlive this object unless
// Finish was called before.
TMWA_GIFCompressor::~TMWA_GIFCompressor() {
    try {
        Finish();
    } catch (...) {
        // A destructor must not throw; the stream reports its own state.
    }
}

// A repeated call with the same pointer returns at once, which lets CompressImage call it for each
// frame and still append to one file without a second header.
void TMWA_GIFCompressor::SetStream(std::ostream* stream) {
    if (stream == stream_)
        return;
    Finish();
    stream_ = stream;
    if (stream_) {
        if (gifType_ == gt89a)
            stream_->write("GIF89a", 6);
        else if (gifType_ == gt87a)
            stream_->write("GIF87a", 6);
        else
            throw EGIFError("Cannot create a GIF Stream of unknown type");
        screenWritten_ = false;
    }
}

void TMWA_GIFCompressor::SetGIFType(TGIFType type) {
    if (stream_)
        throw EGIFError("Cannot change the GIF type while writing a GIF Stream");
    gifType_ = type;
}

void TMWA_GIFCompressor::SetLoopCount(int count) {
    loopCountSet_ = true;
    loopCount_ = count;
}

// With no stream open nothing is written, so a second call adds no second trailer. Clearing
// GlobalPalette lets the first image of the next stream supply a new one.
void TMWA_GIFCompressor::Finish() {
    if (stream_) {
        stream_->put(0x3B);
        if (!RetainGlobalPalette)
            GlobalPalette.Clear();
    }
    AbortRequested = false;
    stream_ = nullptr;
}

int TMWA_GIFCompressor::Progress() const {
    return rowsTotal_ == 0 ? 0 : static_cast<int>(std::lround(100.0 * rowsWritten_ / rowsTotal_));
}

void TMWA_GIFCompressor::writeWord(int value) {
    stream_->put(static_cast<char>(value & 0xFF));
    stream_->put(static_cast<char>((value >> 8) & 0xFF));
}

void TMWA_GIFCompressor::refuseUnder87a(const char* block) const {
    if (gifType_ == gt87a)
        throw EGIFError(std::string("A ") + block + " block cannot be encoded under GIF 87a");
}

// Cuts the data into pieces of at most 255 bytes, the most a length byte can state, each led by
// its length. 300 bytes become 255 and 45, then the closing zero; empty data leaves just that
// zero.
void TMWA_GIFCompressor::writeSubBlocks(const std::string& data) {
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
        stream_->put(static_cast<char>(n));
        stream_->write(data.data() + pos, static_cast<std::streamsize>(n));
    }
    stream_->put(0);
}

// A reader takes exactly 2^(sizeField + 1) entries, so a shorter palette is padded with black.
// Five colours with field 2 are followed by three black entries.
void TMWA_GIFCompressor::writeColourTable(const TLogicalPalette& palette, int sizeField) {
    const int entries = 1 << (sizeField + 1);
    for (int i = 0; i < entries; ++i) {
        if (i < palette.Count()) {
            const PaletteEntry& e = palette.Entries()[static_cast<std::size_t>(i)];
            stream_->put(static_cast<char>(e.red));
            stream_->put(static_cast<char>(e.green));
            stream_->put(static_cast<char>(e.blue));
        } else {
            stream_->put(0);
            stream_->put(0);
            stream_->put(0);
        }
    }
}

void TMWA_GIFCompressor::writeScreen(int width, int height, int bitsPerPrimary, std::uint8_t aspect) {
    writeWord(width);
    writeWord(height);
    if (GlobalPalette.Count() == 0) {
        stream_->put(0);
        stream_->put(0);
        stream_->put(static_cast<char>(aspect));
    } else {
        const int s = GifTableSizeField(GlobalPalette.Count());
        // Bit 7 announces the table, bits 4 to 6 hold the bits per primary less one, and the low
        // three bits the table size. 8 bits and 256 colours give 0x80 + 0x70 + 0x08 + 7 = 0xFF.
        stream_->put(static_cast<char>(0x80 + (bitsPerPrimary - 1) * 16 + 0x08 + s));
        stream_->put(static_cast<char>(GlobalPalette.NearestIndex(BackgroundColor)));
        stream_->put(static_cast<char>(aspect));
        writeColourTable(GlobalPalette, s);
    }
    if (loopCountSet_) {
        refuseUnder87a("Application Extension");
        const char block[] = {
            0x21, static_cast<char>(0xFF), 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1};
        stream_->write(block, sizeof block);
        writeWord(loopCount_);
        stream_->put(0);
    }
    screenWritten_ = true;
}

void TMWA_GIFCompressor::writeComment() {
    refuseUnder87a("Comment");
    stream_->put(0x21);
    stream_->put(static_cast<char>(0xFE));
    writeSubBlocks(Comment);
}

void TMWA_GIFCompressor::writeGraphicControl(const TFrameSettings& frame, bool transparent,
                                             int transparentIndex) {
    refuseUnder87a("Graphic Control");
    stream_->put(0x21);
    stream_->put(static_cast<char>(0xF9));
    stream_->put(4);
    // Bit 0 marks transparency, bit 1 user input, and bits 2 to 4 the disposal, masked so that it
    // cannot spill over. Disposal 2 with transparency gives 8 + 1 = 9.
    const int packed = (transparent ? 1 : 0) + (frame.UserInput ? 2 : 0) + ((frame.Disposal * 4) & 0x1C);
    stream_->put(static_cast<char>(packed));
    writeWord(frame.Delay / 10);
    stream_->put(static_cast<char>(transparentIndex));
    stream_->put(0);
}

// Sends the rows through LZW in file order. Bitmaps of up to 8 bits go out with their indices
// unchanged, so these must already refer to the palette; deeper ones are mapped onto it here.
void TMWA_GIFCompressor::writePixels(const TDeviceIndependentBitmap& bitmap, TLogicalPalette& palette,
                                     bool dither) {
    const int width = bitmap.Width(), height = bitmap.Height();
    const int format = bitmap.PixelFormat();
    TMWA_LZWCompressor lzw(*stream_,
                           TMWA_LZWCompressor::MinCodeSizeOfFormat(format <= pf8Bit ? format : pf8Bit));
    const std::vector<int> order = GifRowOrder(height, Interlace);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    auto reader = bitmap.CreateReader();
    if (format <= pf8Bit) {
        auto* mapped = static_cast<TDIBMappedReader*>(reader.get());
        for (int r : order) {
            mapped->SetClipRect(0, r, width - 1, r);
            int index, x = 0;
            while (mapped->ReadIndex(index))
                row[static_cast<std::size_t>(x++)] = static_cast<std::uint8_t>(index);
            lzw.WritePixels(row.data(), width);
            ++rowsWritten_;
            ReportProgress();
        }
    } else {
        // Deep rows are mapped one at a time through a one-row buffer; the
        // dithering state runs on from row to row.
        TDeviceIndependentBitmap buffer(pf8Bit, width, 1);
        auto writerBase = buffer.CreateWriter();
        auto* writer = static_cast<TDIBMappedWriter*>(writerBase.get());
        writer->SetPalette(palette);
        writer->SetDithererClass(dither ? DitherKind::FloydSteinberg : DitherKind::None);
        for (int r : order) {
            reader->SetClipRect(0, r, width - 1, r);
            writer->Reset(0, 1);
            writer->WriteRow(*reader);
            const std::uint8_t* indices = buffer.RowPointer(0);
            lzw.WritePixels(indices, width);
            ++rowsWritten_;
            ReportProgress();
        }
    }
    lzw.Finish();
}

void TMWA_GIFCompressor::CompressImage(std::ostream& stream, const TDeviceIndependentBitmap& bitmap,
                                       const TFrameSettings& frame) {
    SetStream(&stream);
    std::unique_ptr<TLogicalPalette> palette;
    if (Grayscale)
        palette = std::make_unique<TLogicalPalette>(TLogicalPalette::GreyScale);
    else if (bitmap.BitCount() <= 8)
        palette = std::make_unique<TLogicalPalette>(TLogicalPalette::CreateFromDib(bitmap));
    else
        palette = std::make_unique<TQuantizedPalette>(bitmap, 256);

    const double ratio = bitmap.AspectRatio();
    // Stored as 64 times the ratio less 15, with 0 for square pixels: 2.0 becomes 113, which a
    // reader turns back into (113 + 15) / 64.
    const std::uint8_t aspect =
        ratio == 1.0 ? 0 : static_cast<std::uint8_t>(static_cast<int>(ratio * 64) - 15);
    // Has to precede writeScreen, which writes this palette as the global table, and the Contains
    // test below, which then spares this frame a local one.
    if (GlobalPalette.Count() == 0)
        GlobalPalette.Assign(*palette);
    if (!screenWritten_) {
        const int w = GlobalFrame.UseGlobalFrame ? GlobalFrame.Width : bitmap.Width();
        const int h = GlobalFrame.UseGlobalFrame ? GlobalFrame.Height : bitmap.Height();
        writeScreen(w, h, bitmap.BitCount() == 16 ? 5 : 8, aspect);
    }
    if (!Comment.empty())
        writeComment();
    if (gifType_ == gt89a)
        writeGraphicControl(frame, bitmap.Transparent, exactNearestIndex(*palette, bitmap.TransparentColor));

    stream_->put(0x2C);
    writeWord(frame.Left);
    writeWord(frame.Top);
    writeWord(bitmap.Width());
    writeWord(bitmap.Height());
    // Contains compares entry by entry, so when it holds, the frame's indices mean the same
    // colours in the global table.
    const bool local = !GlobalPalette.Contains(*palette);
    const int s = GifTableSizeField(palette->Count());
    stream_->put(static_cast<char>((local ? 0x80 + s : 0) + (Interlace ? 0x40 : 0)));
    if (local)
        writeColourTable(*palette, s);

    rowsTotal_ = bitmap.Height();
    rowsWritten_ = 0;
    const bool indexed = bitmap.BitCount() <= 8;
    const bool ditherWanted = FSDither && (Grayscale || !palette->Exact);
    // Two cases need a converted copy first. Grey output cannot reuse the indices of an indexed
    // bitmap, and dithering carries its state from row to row, so it has to run before interlacing
    // reorders them. The copy is a second pass, so 100 rows count as 200 and writing starts at 50
    // percent.
    if ((indexed && Grayscale) || (Interlace && ditherWanted)) {
        rowsTotal_ *= 2;
        auto converted = TDeviceIndependentBitmap::CreateConverted(
            bitmap,
            [this](TDIBWriter&) {
                ++rowsWritten_;
                ReportProgress();
            },
            DitherKind::FloydSteinberg, palette.get(), pf8Bit);
        writePixels(*converted, *palette, false);
    } else {
        writePixels(bitmap, *palette, !indexed && ditherWanted);
    }
    if (rowsWritten_ != rowsTotal_)
        throw EGIFError("Unable to write complete image to stream");
}

// The block has no table of its own; its colours are indices into the global palette, which the
// caller or an earlier image must have set.
void TMWA_GIFCompressor::CompressImage(std::ostream& stream, const TPlainText& text,
                                       const TFrameSettings& frame) {
    SetStream(&stream);
    refuseUnder87a("Plain Text");
    if (GlobalPalette.Count() == 0)
        throw EGIFError("A Global Palette has not been defined");
    if (!screenWritten_) {
        const int w = GlobalFrame.UseGlobalFrame ? GlobalFrame.Width : text.GridWidth;
        const int h = GlobalFrame.UseGlobalFrame ? GlobalFrame.Height : text.GridHeight;
        writeScreen(w, h, 8, 0);
    }
    if (!Comment.empty())
        writeComment();
    writeGraphicControl(frame, text.Transparent, GlobalPalette.NearestIndex(text.TransparentColor));
    stream_->put(0x21);
    stream_->put(0x01);
    stream_->put(12);
    writeWord(frame.Left);
    writeWord(frame.Top);
    writeWord(text.GridWidth);
    writeWord(text.GridHeight);
    stream_->put(static_cast<char>(text.CellWidth));
    stream_->put(static_cast<char>(text.CellHeight));
    stream_->put(static_cast<char>(GlobalPalette.NearestIndex(text.ForegroundColor)));
    stream_->put(static_cast<char>(GlobalPalette.NearestIndex(text.BackgroundColor)));
    writeSubBlocks(text.Text);
}

void TMWA_GIFCompressor::Compress(const TDeviceIndependentBitmap& bitmap) {
    if (!stream_)
        throw EGIFError("No GIF stream is open for writing");
    TFrameSettings frame;
    frame.Left = ImageXOrigin;
    frame.Top = ImageYOrigin;
    CompressImage(*stream_, bitmap, frame);
}

} // namespace imaging
