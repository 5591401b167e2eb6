// Window positions of label anchors from an OpenGL feedback buffer (3D
// positions). Each anchor is sent as one point followed by a pass-through
// marker that carries the anchor's number, and the buffer is read by its
// tokens: a clipped anchor returns its marker without a point and so gets
// no position, while every later anchor still gets its own. Counting
// values instead would shift every later label onto its neighbour's place.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace graphs {

// Window x, y (y counted upward from the viewport's bottom) and depth.
using WindowPosition = std::array<float, 3>;

struct AnchorFeedback {
    // The feedback tokens, as OpenGL defines them.
    static constexpr float PassThroughToken = 0x0700;
    static constexpr float PointToken = 0x0701;
    static constexpr float LineToken = 0x0702;
    static constexpr float PolygonToken = 0x0703;
    static constexpr float BitmapToken = 0x0704;
    static constexpr float DrawPixelToken = 0x0705;
    static constexpr float CopyPixelToken = 0x0706;
    static constexpr float LineResetToken = 0x0707;

    // Values a buffer needs for `anchors` anchors that all come back.
    static std::size_t BufferValues(std::size_t anchors) { return anchors * 6; }

    // The positions of anchors 0..anchors-1 from the first `count` values of
    // `buffer`; a negative count (the buffer overflowed) or a malformed
    // buffer gives no position at all.
    static std::vector<std::optional<WindowPosition>> Parse(const float* buffer, int count,
                                                            std::size_t anchors);
};

} // namespace graphs
