/*
 * Keeps each drawing call as a tagged record in one list and later walks that list to make the
 * same calls on another sink. Replaying changes nothing here, so one recording can serve several
 * sinks until it is cleared.
 */
#include "graphs/threed/core/TSceneRecording.h"

#include <algorithm>

namespace graphs {

void TSceneRecording::Begin(ScenePrimitive primitive) {
    calls_.push_back({Kind::Begin, static_cast<std::uint32_t>(primitive), 0, 0, 0});
}

void TSceneRecording::End() {
    calls_.push_back({Kind::End, 0, 0, 0, 0});
}

void TSceneRecording::Vertex(float x, float y, float z) {
    calls_.push_back({Kind::Vertex, 0, x, y, z});
}

void TSceneRecording::Color(TColor color) {
    calls_.push_back({Kind::Color, static_cast<std::uint32_t>(color), 0, 0, 0});
}

void TSceneRecording::LineWidth(float width) {
    calls_.push_back({Kind::LineWidth, 0, width, 0, 0});
    // Holds the width as asked for, unscaled; a width of 0.5 leaves it at 1.
    widest_ = std::max(widest_, width);
}

void TSceneRecording::Clear() {
    calls_.clear();
    widest_ = 1.0f;
}

// The sink must not be this same recording, since appending to the list would invalidate the loop
// over it.
void TSceneRecording::Replay(TSceneSink& sink, float lineScale) const {
    for (const Call& c : calls_)
        switch (c.kind) {
        case Kind::Begin:
            sink.Begin(static_cast<ScenePrimitive>(c.value));
            break;
        case Kind::End:
            sink.End();
            break;
        case Kind::Vertex:
            sink.Vertex(c.x, c.y, c.z);
            break;
        case Kind::Color:
            sink.Color(static_cast<TColor>(c.value));
            break;
        case Kind::LineWidth:
            sink.LineWidth(c.x * lineScale);
            break;
        }
}

} // namespace graphs
