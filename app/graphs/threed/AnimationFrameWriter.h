// What the animated-GIF recorder does with every captured frame: reduce it
// to its own 256 colours (dithered or not), make the graph's background
// the transparent entry when asked, and hand it to the GIF writer at once.
// Nothing of a frame outlives its call, so a recording of any length holds
// one capture and its reductions in memory.
#pragma once

#include "graphs/threed/core/TMWA_GIFCompressor.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <ostream>

namespace graphs {

struct AnimationFrameSettings {
    QSize size;
    int loopCount = 0; // 0 for ever
    int delayMs = 500;
    bool dither = true; // "High" resolution
    bool transparent = false;
    std::uint32_t background = 0xFFFFFF; // red + 256 green + 65536 blue
};

class AnimationFrameWriter {
  public:
    AnimationFrameWriter(std::ostream& out, const AnimationFrameSettings& settings);
    // One frame of the settings' size.
    void AddFrame(const QImage& capture);
    // The trailer; the stream then holds the whole file.
    void Finish();

  private:
    std::ostream& out_;
    AnimationFrameSettings settings_;
    imaging::TMWA_GIFCompressor gif_;
    imaging::TFrameSettings frame_;
};

} // namespace graphs
