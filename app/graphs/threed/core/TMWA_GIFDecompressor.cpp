/*
 * Decodes GIF streams one block ahead of the caller. SetStream reads the header and scanBlocks
 * walks on to the first image or plain text block; ReadFrame decodes that block and scans to the
 * next, so between calls the stream stands right behind an introducer or the trailer, as
 * blockKind_ tells. Comments and application extensions met on the way go to callbacks. A graphic
 * control is kept in the pending fields until the next image or text takes it over. A stream that
 * ends early raises an EGIFError.
 */
#include "graphs/threed/core/TMWA_GIFDecompressor.h"

#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/GifLzw.h"
#include "graphs/threed/core/ImagingErrors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace imaging {
namespace {

// Rewrites one pixel and keeps its neighbours in the same byte; the leftmost pixel sits in the
// highest bits. With 1 bit, x = 10 is byte 1, mask 0x20. The caller keeps x within the row.
inline void setIndex(std::uint8_t* row, int x, int index, int bits) {
    switch (bits) {
    case 1: {
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = (index & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & static_cast<std::uint8_t>(~bit));
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
        else
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default:
        row[x] = static_cast<std::uint8_t>(index);
        break;
    }
}

TLogicalPalette readGifPalette(std::istream& in, int count) {
    TLogicalPalette p;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(count) * 3);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    if (in.gcount() != static_cast<std::streamsize>(raw.size()))
        throw EGIFError("Unexpected end of input stream");
    for (int i = 0; i < count; ++i)
        p.Append(raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]);
    return p;
}

// The index comes from the stream as a byte up to 255 while the table may have as few as two
// entries; an index past its end counts as white.
std::uint32_t entryColour(const TLogicalPalette& p, int index) {
    return index < p.Count() ? p.Colour(index) : 0xFFFFFFu;
}

} // namespace

int TMWA_GIFDecompressor::byte() {
    const int c = stream_->get();
    if (c == std::char_traits<char>::eof())
        throw EGIFError("Unexpected end of input stream");
    return c;
}

int TMWA_GIFDecompressor::word() {
    const int lo = byte();
    return lo | (byte() << 8);
}

// Once the header has been read, a call with the same pointer changes nothing, so reading a second
// picture from the same stream object needs Finish in between.
void TMWA_GIFDecompressor::SetStream(std::istream* stream) {
    if (stream != stream_) {
        Finish();
        stream_ = stream;
    }
    if (stream_ && !headerRead_) {
        // Reset before readHeader, since its scan already fills the loop count and the pending
        // fields for the first frame.
        loopCount_ = 0;
        screenPalette_ = TLogicalPalette(TLogicalPalette::SystemDefault);
        pendingSettings_ = {};
        pendingTransparent_ = false;
        readHeader();
        headerRead_ = true;
    }
}

void TMWA_GIFDecompressor::Finish() {
    stream_ = nullptr;
    headerRead_ = false;
    AbortRequested = false;
    blockKind_ = Trailer;
}

void TMWA_GIFDecompressor::readHeader() {
    char sig[6];
    stream_->read(sig, 6);
    if (stream_->gcount() != 6 || std::memcmp(sig, "GIF", 3) != 0)
        throw EGIFError("Not a GIF Image stream");
    if (std::memcmp(sig, "GIF87a", 6) == 0)
        gifType_ = gt87a;
    else {
        gifType_ = gt89a;
        if (std::memcmp(sig, "GIF89a", 6) != 0)
            Warning(4096, "Unknown GIF type");
    }
    screenWidth_ = word();
    screenHeight_ = word();
    const int packed = byte();
    const int background = byte();
    const int aspect = byte();
    aspectRatio_ = aspect != 0 ? (aspect + 15) / 64.0 : 1.0;
    colourResolution_ = (packed / 16) & 7;
    // The low three bits give the table size: 7 means 256 entries, 0 means 2. Without a table the
    // default palette from SetStream stays in force.
    if (packed & 0x80) {
        screenPalette_ = readGifPalette(*stream_, 1 << ((packed & 7) + 1));
        screenBackground_ = entryColour(screenPalette_, background);
    } else {
        screenBackground_ = 0xFFFFFF;
    }
    scanBlocks();
}

void TMWA_GIFDecompressor::refuseUnder87a(const char* block) const {
    if (gifType_ == gt87a)
        throw EGIFError(std::string("Illegal block (") + block + ") found in a GIF 87a data stream");
}

// Joins the sub-blocks up to the zero length byte, so callers see one string however the data was
// cut.
std::string TMWA_GIFDecompressor::collectSubBlocks() {
    std::string data;
    for (;;) {
        const int len = byte();
        if (len == 0)
            return data;
        const std::size_t at = data.size();
        data.resize(at + static_cast<std::size_t>(len));
        stream_->read(data.data() + at, len);
        if (stream_->gcount() != len)
            throw EGIFError("Unexpected end of input stream");
    }
}

void TMWA_GIFDecompressor::readGraphicControl() {
    if (byte() != 4)
        throw EGIFError("Illegal Graphic control block size");
    const int packed = byte();
    TFrameSettings s;
    s.Disposal = static_cast<std::uint8_t>((packed & 0x1C) / 4);
    s.UserInput = (packed & 2) != 0;
    s.Delay = word() * 10;
    pendingTransparentIndex_ = byte();
    pendingTransparent_ = (packed & 1) != 0;
    if (byte() != 0)
        throw EGIFError("Block Terminator Expected but none found");
    // A second control block before the same image replaces these values.
    pendingSettings_ = s;
}

// Returns only at an image, a plain text block or the trailer, with the introducer, and the label
// for plain text, already consumed. Other blocks are handled here and the loop goes on.
void TMWA_GIFDecompressor::scanBlocks() {
    for (;;) {
        const int introducer = byte();
        if (introducer == 0x2C) {
            blockKind_ = Image;
            return;
        }
        if (introducer == 0x3B) {
            blockKind_ = Trailer;
            return;
        }
        if (introducer == 0x21) {
            const int label = byte();
            switch (label) {
            case 0x01:
                refuseUnder87a("Plain Text");
                blockKind_ = PlainText;
                return;
            case 0xF9:
                refuseUnder87a("Graphic Control");
                readGraphicControl();
                continue;
            case 0xFE: {
                refuseUnder87a("Comment");
                const std::string text = collectSubBlocks();
                if (OnComment)
                    OnComment(text);
                continue;
            }
            case 0xFF: {
                refuseUnder87a("Application Extension");
                const std::string block = collectSubBlocks();
                // The joined block starts with 8 bytes of identifier and 3 of code. The size tests
                // keep substr from throwing on shorter blocks.
                const std::string identifier = block.substr(0, std::min<std::size_t>(8, block.size()));
                const std::string code = block.size() > 8 ? block.substr(8, 3) : std::string();
                const std::string data = block.size() > 11 ? block.substr(11) : std::string();
                // The three data bytes are a 1 and the count, low byte first: 1, 5, 0 sets
                // loopCount_ to 5.
                if (identifier == "NETSCAPE" && code == "2.0" && data.size() == 3) {
                    if (static_cast<std::uint8_t>(data[0]) == 1)
                        loopCount_ =
                            static_cast<std::uint8_t>(data[1]) | (static_cast<std::uint8_t>(data[2]) << 8);
                } else if (OnAppExtension) {
                    OnAppExtension(identifier, data, code);
                }
                continue;
            }
            default:
                break;
            }
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "%2x", introducer);
        Warning(4097, std::string("Unknown Block (") + hex + ") found in GIF stream");
        collectSubBlocks();
    }
}

std::unique_ptr<TDeviceIndependentBitmap> TMWA_GIFDecompressor::readImage() {
    // Taken over and cleared at once, so that a later frame without its own control block gets the
    // defaults.
    frameSettings_ = pendingSettings_;
    pendingSettings_ = {};
    const int left = word(), top = word(), width = word(), height = word();
    const int packed = byte();
    frameSettings_.Left = left;
    frameSettings_.Top = top;

    TLogicalPalette local;
    const bool hasLocal = (packed & 0x80) != 0;
    if (hasLocal)
        local = readGifPalette(*stream_, 1 << ((packed & 7) + 1));
    const TLogicalPalette& table = hasLocal ? local : screenPalette_;
    const int colours = table.Count();
    const int format = colours <= 1 ? pf1Bit : colours <= 16 ? pf4Bit : pf8Bit;

    const int bmWidth = UseGlobalFrame ? screenWidth_ : width;
    const int bmHeight = UseGlobalFrame ? screenHeight_ : height;
    // Checked before the bitmap and the row buffer are allocated. The products need 64 bits, as
    // 65535 * 65535 overflows a 32-bit int. The frame is bounded as well as the bitmap, because
    // the row buffer and row order follow its size.
    if (width <= 0 || height <= 0 || bmWidth <= 0 || bmHeight <= 0 ||
        static_cast<std::uint64_t>(bmWidth) * static_cast<std::uint64_t>(bmHeight) > MaxPixels ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxPixels)
        throw EGIFError("Invalid image size in GIF stream");

    auto bitmap = std::make_unique<TDeviceIndependentBitmap>(format, bmWidth, bmHeight);
    bitmap->SetColourTable(table);
    if (aspectRatio_ != 1.0)
        bitmap->SetResolution(static_cast<std::int32_t>(std::lround(aspectRatio_ * 3780)), 3780);

    const int originX = UseGlobalFrame ? left : 0;
    const int originY = UseGlobalFrame ? top : 0;
    if (UseGlobalFrame) {
        auto writer = bitmap->CreateWriter();
        writer->Fill(screenBackground_ & 0xFF, (screenBackground_ >> 8) & 0xFF,
                     (screenBackground_ >> 16) & 0xFF);
    }

    rowsTotal_ = bitmap->Height();
    rowsRead_ = 0;
    progressPercent_ = 0;
    const std::vector<int> order = GifRowOrder(height, (packed & 0x40) != 0);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    const int bits = bitmap->BitCount();
    // Only the part of the frame that lies on the bitmap is stored.
    const int x0 = std::max(0, -originX), x1 = std::min(width, bmWidth - originX);
    int decoded = 0;
    {
        TMWA_LZWDecompressor lzw(*stream_);
        for (int r : order) {
            if (!lzw.ReadRow(row.data(), width))
                break;
            ++decoded;
            const int y = originY + r;
            // Rows off the bitmap are decoded but not stored, as LZW data can only be read in
            // sequence. With a screen 100 wide and a frame 50 wide at 80, x1 is 20 and columns 0
            // to 19 land on 80 to 99.
            if (y >= 0 && y < bmHeight && x0 < x1) {
                std::uint8_t* dst = bitmap->RowPointer(y);
                for (int x = x0; x < x1; ++x)
                    setIndex(dst, originX + x, row[static_cast<std::size_t>(x)], bits);
            }
            ++rowsRead_;
            progressPercent_ = static_cast<int>(std::lround(100.0 * rowsRead_ / std::max(rowsTotal_, 1)));
            ReportProgress();
        }
        // Moves past what is left of the image data, so that scanBlocks starts at an introducer.
        lzw.SkipRest();
    }
    if (decoded != height)
        throw EGIFError("Unexpected end of image");
    // Must come before scanBlocks, which may meet the next frame's control block and overwrite the
    // pending index. The index refers to the table this image uses, local or global.
    if (pendingTransparent_) {
        bitmap->SetTransparent(true);
        bitmap->TransparentColor = entryColour(table, pendingTransparentIndex_);
        pendingTransparent_ = false;
    }
    scanBlocks();
    return bitmap;
}

std::unique_ptr<TPlainText> TMWA_GIFDecompressor::readPlainText() {
    const int size = byte();
    // A block of the wrong length is skipped and null returned; the pending settings then stay for
    // the next frame. Length 0 already is the terminator, so nothing is left to skip.
    if (size != 12) {
        Warning(4098, "Invalid Length (" + std::to_string(size) + ") for Plain Text Block");
        // The size byte is taken as the first sub-block's length.
        if (size != 0) {
            stream_->ignore(size);
            if (stream_->gcount() != size)
                throw EGIFError("Unexpected end of input stream");
            collectSubBlocks();
        }
        scanBlocks();
        return nullptr;
    }
    frameSettings_ = pendingSettings_;
    pendingSettings_ = {};
    auto text = std::make_unique<TPlainText>();
    frameSettings_.Left = word();
    frameSettings_.Top = word();
    text->GridWidth = word();
    text->GridHeight = word();
    text->CellWidth = static_cast<std::uint8_t>(byte());
    text->CellHeight = static_cast<std::uint8_t>(byte());
    text->ForegroundColor = entryColour(screenPalette_, byte());
    text->BackgroundColor = entryColour(screenPalette_, byte());
    text->Text = collectSubBlocks();
    if (pendingTransparent_) {
        text->SetTransparent(true);
        text->TransparentColor = entryColour(screenPalette_, pendingTransparentIndex_);
        pendingTransparent_ = false;
    }
    scanBlocks();
    return text;
}

// At the trailer each further call returns an empty frame. A skipped text block also gives one
// without picture or text, and AtEnd tells whether more follows.
TGifFrame TMWA_GIFDecompressor::ReadFrame(std::istream& stream) {
    SetStream(&stream);
    TGifFrame frame;
    switch (blockKind_) {
    case Trailer:
        return frame;
    case Image:
        frame.Bitmap = readImage();
        break;
    case PlainText:
        frame.Text = readPlainText();
        break;
    default:
        throw EGIFError("An image block was expected in the GIF stream, but not found");
    }
    // These belong to the block just decoded, since the look-ahead touches only the pending ones.
    frame.Settings = frameSettings_;
    return frame;
}

TGifFrame TMWA_GIFDecompressor::Decompress() {
    if (!stream_)
        throw EGIFError("Not a GIF Image stream");
    TGifFrame frame = ReadFrame(*stream_);
    if (frame.Text) {
        const TPlainText& t = *frame.Text;
        const int w = UseGlobalFrame ? screenWidth_ : t.GridWidth;
        const int h = UseGlobalFrame ? screenHeight_ : t.GridHeight;
        if (w > 0 && h > 0 && static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <= MaxPixels) {
            frame.Bitmap = t.Render(w, h, UseGlobalFrame ? frame.Settings.Left : 0,
                                    UseGlobalFrame ? frame.Settings.Top : 0, t.BackgroundColor);
        }
        // t refers into frame.Text, so the text is released only after rendering. A grid that is
        // empty or above MaxPixels yields no bitmap, just the settings.
        frame.Text.reset();
    }
    return frame;
}

} // namespace imaging
