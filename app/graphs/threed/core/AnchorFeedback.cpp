/*
 * Walks an OpenGL feedback buffer token by token, holding each point until the pass-through marker
 * behind it names the anchor that gets the position.
 */
#include "graphs/threed/core/AnchorFeedback.h"

#include <cmath>

namespace graphs {

std::vector<std::optional<WindowPosition>> AnchorFeedback::Parse(const float* buffer, int count,
                                                                 std::size_t anchors) {
    std::vector<std::optional<WindowPosition>> out(anchors);
    if (count <= 0 || !buffer)
        return out;
    const std::size_t n = static_cast<std::size_t>(count);
    std::size_t i = 0;
    std::optional<WindowPosition> pending;
    // Skips `vertices` vertices of three values; false past the end.
    auto skip = [&](std::size_t vertices) {
        // The index never passes n, so this unsigned difference cannot wrap.
        if (n - i < vertices * 3)
            return false;
        i += vertices * 3;
        return true;
    };
    while (i < n) {
        const float token = buffer[i++];
        if (token == PointToken) {
            if (n - i < 3)
                break;
            pending = WindowPosition{buffer[i], buffer[i + 1], buffer[i + 2]};
            i += 3;
        } else if (token == PassThroughToken) {
            if (i >= n)
                break;
            const float marker = buffer[i++];
            // The marker has to be a whole number below the anchor count before it serves as an
            // index; with no point held, the anchor stays without a position.
            if (pending && marker >= 0.0f && std::floor(marker) == marker &&
                marker < static_cast<float>(anchors))
                out[static_cast<std::size_t>(marker)] = pending;
            // Dropped after every marker, so that a clipped anchor's marker cannot pick up the
            // point of an earlier anchor.
            pending.reset();
        } else if (token == LineToken || token == LineResetToken) {
            if (!skip(2))
                break;
        } else if (token == PolygonToken) {
            if (i >= n)
                break;
            const float vertices = buffer[i++];
            // The negated test also refuses NaN, and the upper bound is checked before the cast to
            // an unsigned size.
            if (!(vertices >= 0.0f) || vertices > static_cast<float>(n) ||
                !skip(static_cast<std::size_t>(vertices)))
                break;
        } else if (token == BitmapToken || token == DrawPixelToken || token == CopyPixelToken) {
            if (!skip(1))
                break;
        } else {
            break; // not a token: the rest cannot be trusted
        }
    }
    return out;
}

} // namespace graphs
