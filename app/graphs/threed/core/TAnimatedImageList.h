// The frames of an animation with their positions, disposal methods,
// user-input flags, delays and comments, the logical screen, background
// colour, global palette and loop count; read from and written to GIF
// streams.
//
// Frames are kept as encoded GIF data, never as pixels: each frame is a
// small self-contained GIF stream (the file's header, logical screen and
// global table, the frame's own extensions and image block, a trailer).
// A picture is decoded only when it is asked for, so an animation of
// hundreds of full-screen frames costs about its file size in memory and
// a player holds one decoded frame at a time.
#pragma once

#include "graphs/threed/core/TDeviceIndependentBitmap.h"
#include "graphs/threed/core/TLogicalPalette.h"
#include "graphs/threed/core/TMWAGraphicsEngine.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace imaging {

class TAnimatedImageList {
  public:
    enum ListState : std::uint8_t { Idle = 0, Loading = 1, Finished = 2, Saving = 3 };

    TAnimatedImageList() = default;
    TAnimatedImageList(const TAnimatedImageList&) = delete;
    TAnimatedImageList& operator=(const TAnimatedImageList&) = delete;
    ~TAnimatedImageList();

    int Count() const { return static_cast<int>(frames_.size()); }

    // The frame's picture, decoded now (a plain text frame is rendered into
    // a bitmap). "Index out of range" unless 0 <= index < Count.
    std::unique_ptr<TDeviceIndependentBitmap> FrameAt(int index) const;
    // Size of the frame's picture without decoding it.
    int FrameWidth(int index) const;
    int FrameHeight(int index) const;
    bool FrameTransparent(int index) const;
    const std::string& FrameComment(int index) const;
    // Bytes the frame takes in memory (its encoded stream).
    std::size_t FrameBytes(int index) const;

    // The list encodes the picture at once and keeps only the encoding.
    // 0 <= index <= Count, else "Index out of range".
    void InsertFrame(int index, const TDeviceIndependentBitmap& picture);
    void InsertFrameWith(int index, const TDeviceIndependentBitmap& picture, const TFrameSettings& settings,
                         const std::string& comment);
    int AddFrame(const TDeviceIndependentBitmap& picture, const TFrameSettings& settings,
                 const std::string& comment);
    void DeleteFrame(int index);
    void ClearFrames();

    void SetFrameDelay(int index, std::int32_t milliseconds);
    void SetFrameMode(int index, std::uint8_t disposal);
    std::int32_t FrameDelay(int index) const;
    std::uint8_t FrameMode(int index) const;
    bool FrameUserInput(int index) const;
    std::pair<std::int32_t, std::int32_t> FramePosition(int index) const;

    int LoopCount() const { return loopCount_; }
    void SetLoopCount(int count);

    // Loading keeps the frames read before an error and then rethrows it.
    void LoadGifFile(const std::string& fileName);
    void LoadFromStream(std::istream& stream);
    // Written through a temporary file beside the target, renamed at the
    // end: a failed save leaves an existing file as it was.
    void SaveGifFile(const std::string& fileName);
    void SaveToStream(std::ostream& stream);

    // A copy of another list's frames and settings.
    void Assign(TAnimatedImageList& source);

    std::int32_t Width = 0, Height = 0; // logical screen
    std::uint32_t BackgroundColor = 0xFFFFFF;
    TLogicalPalette Palette; // global palette; empty until set or loaded
    int ProgressPercent() const { return progressPercent_; }
    ListState State() const { return state_; }
    // Largest picture accepted from a stream, in pixels.
    std::uint64_t MaxPixels = 16384ull * 16384ull;

    std::function<void(TAnimatedImageList&, int index)> OnFrameInserted;
    std::function<void(TAnimatedImageList&, int index)> OnFrameDeleting;
    std::function<void(TAnimatedImageList&)> OnListProgress;
    std::function<void(TAnimatedImageList&)> OnLoopCountChange;

  private:
    struct Frame {
        std::string Encoded;
        TFrameSettings Settings;
        std::string Comment;
        std::int32_t Width = 0, Height = 0;
        bool Transparent = false;
    };

    const Frame& frame(int index) const;
    Frame& frame(int index);
    void insert(int index, Frame&& f);
    void report(int percent);

    std::vector<Frame> frames_;
    int loopCount_ = 0;
    int progressPercent_ = 0;
    ListState state_ = Idle;
};

} // namespace imaging
