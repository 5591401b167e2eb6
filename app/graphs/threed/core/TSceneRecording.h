// The scene's drawing calls kept in their order, to be sent again to
// another sink with the line widths scaled: the renderer compiles the
// scene once for the screen and, for a picture drawn in tiles at a higher
// resolution, once more with its lines as much wider as everything else.
#pragma once

#include "graphs/threed/core/TSceneSink.h"

#include <cstdint>
#include <vector>

namespace graphs {

class TSceneRecording : public TSceneSink {
  public:
    void Begin(ScenePrimitive primitive) override;
    void End() override;
    void Vertex(float x, float y, float z) override;
    void Color(TColor color) override;
    void LineWidth(float width) override;

    void Clear();
    // Sends every call to `sink` in order, each line width times `lineScale`.
    void Replay(TSceneSink& sink, float lineScale = 1.0f) const;
    // The widest line asked for (1 when none is wider).
    float WidestLine() const { return widest_; }

  private:
    enum class Kind : std::uint8_t { Begin, End, Vertex, Color, LineWidth };
    struct Call {
        Kind kind;
        std::uint32_t value; // the primitive or the colour
        float x, y, z;       // the vertex, or the width in x
    };
    std::vector<Call> calls_;
    float widest_ = 1.0f;
};

} // namespace graphs
