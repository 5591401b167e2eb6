// Reads GIF87a and GIF89a streams image by image into device-independent
// bitmaps, with each image's frame settings and transparency, the stream's
// comments and the NETSCAPE2.0 loop count.
//
// Everything read from the stream is checked before it is used: sizes are
// bounded before any allocation, frames are clipped to the logical screen,
// and every decoding error is reported as an exception, never a silent
// success.
#pragma once

#include "graphs/threed/core/TDeviceIndependentBitmap.h"
#include "graphs/threed/core/TLogicalPalette.h"
#include "graphs/threed/core/TMWAGraphicsEngine.h"
#include "graphs/threed/core/TMWA_GIFCompressor.h"
#include "graphs/threed/core/TPlainText.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace imaging {

struct TGifFrame {
    std::unique_ptr<TDeviceIndependentBitmap> Bitmap; // an image
    std::unique_ptr<TPlainText> Text;                 // a plain text block
    TFrameSettings Settings;
};

class TMWA_GIFDecompressor : public TMWAGraphicsEngine {
  public:
    // Largest picture accepted, in pixels (a 16384 x 16384 screen).
    std::uint64_t MaxPixels = 16384ull * 16384ull;

    // A different stream finishes the current one; a new stream's header,
    // logical screen and blocks up to the first image are read at once.
    void SetStream(std::istream* stream);
    // The current image or plain text block (nothing at the trailer), then
    // reads ahead to the next one.
    TGifFrame ReadFrame(std::istream& stream);
    // As ReadFrame on the current stream, a plain text block rendered into
    // an 8-bit bitmap.
    TGifFrame Decompress();
    bool AtEnd() const { return stream_ && blockKind_ == Trailer; }
    void Finish();
    int Progress() const override { return progressPercent_; }
    static const char* FormatName() { return "GIF"; }

    bool UseGlobalFrame = false;
    std::function<void(const std::string& text)> OnComment;
    std::function<void(const std::string& identifier, const std::string& data, const std::string& code)>
        OnAppExtension;

    TGIFType GIFType() const { return gifType_; }
    int LoopCount() const { return loopCount_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    double AspectRatio() const { return aspectRatio_; }
    const TLogicalPalette& ScreenPalette() const { return screenPalette_; }

  private:
    enum BlockKind {
        Trailer = 0,
        Image = 1,
        PlainText = 2,
        GraphicControl = 3,
        Application = 4,
        CommentBlock = 5,
        Other = 6
    };

    void readHeader();
    void scanBlocks();
    std::string collectSubBlocks();
    void readGraphicControl();
    void refuseUnder87a(const char* block) const;
    std::unique_ptr<TDeviceIndependentBitmap> readImage();
    std::unique_ptr<TPlainText> readPlainText();
    int byte();
    int word();

    std::istream* stream_ = nullptr;
    bool headerRead_ = false;
    TGIFType gifType_ = gt89a;
    BlockKind blockKind_ = Trailer;
    TLogicalPalette screenPalette_{TLogicalPalette::SystemDefault};
    std::uint32_t screenBackground_ = 0xFFFFFF;
    int screenWidth_ = 0, screenHeight_ = 0, colourResolution_ = 0;
    double aspectRatio_ = 1.0;
    TFrameSettings frameSettings_, pendingSettings_;
    int pendingTransparentIndex_ = 0;
    bool pendingTransparent_ = false;
    int loopCount_ = 0;
    int rowsRead_ = 0, rowsTotal_ = 0, progressPercent_ = 0;
};

} // namespace imaging
