// The animated-GIF recorder's settings of the three-dimensional graph: how
// the graph turns while frames are taken, how the frames are reduced to a
// palette and where the file goes. Kept in the settings file (section
// "Animated GIF"); the constant defaults are what an absent key and the
// recorder's Defaults button give.
#pragma once

#include <cstdint>
#include <string>

namespace graphs {

struct TAnimatedGifOptions {
    std::int16_t Direction = 0;    // 0 horizontally, 1 vertically, 2 both
    std::int16_t Horizontal = 0;   // 0 left, 1 right
    std::int16_t Vertical = 0;     // 0 up, 1 down
    std::int16_t Steps = 2;        // 0..4: 18, 24, 36, 72, 360 steps a turn
    std::int16_t Resolution = 1;   // 0 low (no dithering), 1 high (dithered)
    std::int32_t DisplayTime = 50; // hundredths of a second per frame
    bool Continuous = true;
    bool Transparent = false;
    bool SaveBW = false;
    // The system button-face colour, as the settings file spells it.
    std::int32_t ViewerBackground = -16777201;
    std::string GIFFileName;

    friend bool operator==(const TAnimatedGifOptions&, const TAnimatedGifOptions&) = default;
};

const TAnimatedGifOptions& DefaultAnimatedGifOptions();

} // namespace graphs
