// Writes pictures as a GIF87a or GIF89a stream: header, logical screen,
// global and local colour tables, graphic control (delay, disposal,
// transparency), comments, the NETSCAPE2.0 loop block, plain text blocks,
// LZW image data and the trailer. An animation is SetStream, one
// CompressImage per frame, Finish.
#pragma once

#include "graphs/threed/core/TDeviceIndependentBitmap.h"
#include "graphs/threed/core/TLogicalPalette.h"
#include "graphs/threed/core/TMWAGraphicsEngine.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace imaging {

class TPlainText;

enum TGIFType { gt89a = 0, gt87a = 1 };

struct TGlobalFrame {
    bool UseGlobalFrame = false;
    std::uint16_t Width = 0, Height = 0;
};

class TMWA_GIFCompressor : public TMWAGraphicsEngine {
  public:
    ~TMWA_GIFCompressor() override;

    // A different stream finishes the current one; a new stream gets the
    // header at once.
    void SetStream(std::ostream* stream);
    void SetGIFType(TGIFType type);
    TGIFType GIFType() const { return gifType_; }
    void SetLoopCount(int count);

    void CompressImage(std::ostream& stream, const TDeviceIndependentBitmap& bitmap,
                       const TFrameSettings& frame);
    void CompressImage(std::ostream& stream, const TPlainText& text, const TFrameSettings& frame);
    // The bitmap at (ImageXOrigin, ImageYOrigin), disposal 0, no delay.
    void Compress(const TDeviceIndependentBitmap& bitmap);
    // Trailer; forgets the global palette unless it is to be retained.
    void Finish();

    int Progress() const override;
    static int PixelFormat() { return pf24Bit; }

    bool Interlace = false;
    TGlobalFrame GlobalFrame;
    std::uint32_t BackgroundColor = 0xFFFFFF;
    std::string Comment;
    std::int32_t ImageXOrigin = 0, ImageYOrigin = 0;
    bool RetainGlobalPalette = false;
    bool FSDither = true;
    bool Grayscale = false;
    TLogicalPalette GlobalPalette;

  private:
    void writeScreen(int width, int height, int bitsPerPrimary, std::uint8_t aspect);
    void writeComment();
    void writeGraphicControl(const TFrameSettings& frame, bool transparent, int transparentIndex);
    void writeColourTable(const TLogicalPalette& palette, int sizeField);
    void writeSubBlocks(const std::string& data);
    void writeWord(int value);
    void refuseUnder87a(const char* block) const;
    void writePixels(const TDeviceIndependentBitmap& bitmap, TLogicalPalette& palette, bool dither);

    std::ostream* stream_ = nullptr;
    TGIFType gifType_ = gt89a;
    bool screenWritten_ = false;
    bool loopCountSet_ = false;
    int loopCount_ = 0;
    int rowsWritten_ = 0, rowsTotal_ = 0;
};

// Size field s of a colour table for n colours: 2^(s + 1) entries.
int GifTableSizeField(int colours);

} // namespace imaging
