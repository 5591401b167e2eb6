// The animated-GIF recorder's settings of the three-dimensional graph: how
// the graph turns while frames are taken, how the frames are reduced to a
// palette and where the file goes. Kept in the settings file (section
// "Animated GIF"); the constant defaults are what an absent key and the
// recorder's Defaults button give.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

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

template <> struct GraphRecord<TAnimatedGifOptions> {
    static constexpr const char* section = "Animated GIF";
    // Each choice indexes a fixed set of radio buttons.
    template <class R, class V> static void describe(R& o, const V& v) {
        v.int16("Direction", o.Direction, 0, 2);
        v.int16("Horizontal", o.Horizontal, 0, 1);
        v.int16("Vertical", o.Vertical, 0, 1);
        v.int16("Steps", o.Steps, 0, 4);
        v.int16("Resolution", o.Resolution, 0, 1);
        v.wrappedInt32("Display Time", o.DisplayTime);
        v.boolean("Continuous", o.Continuous);
        v.boolean("Transparent", o.Transparent);
        v.boolean("Save BW", o.SaveBW);
        v.wrappedInt32("Viewer Background", o.ViewerBackground);
        v.text("GIF FileName", o.GIFFileName);
    }
};

const TAnimatedGifOptions& DefaultAnimatedGifOptions();

} // namespace graphs
