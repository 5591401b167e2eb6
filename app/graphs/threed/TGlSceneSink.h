// The scene's drawing calls as OpenGL 1.x immediate-mode calls, made while
// a display list is being compiled.
#pragma once

#include "graphs/threed/core/TSceneSink.h"

namespace graphs {

class TGlSceneSink : public TSceneSink {
  public:
    // `widestLine`: the widest line the implementation draws (0: no limit);
    // a wider one is drawn that wide.
    explicit TGlSceneSink(float widestLine = 0.0f) : widestLine_(widestLine) {}
    void Begin(ScenePrimitive primitive) override;
    void End() override;
    void Vertex(float x, float y, float z) override;
    void Color(TColor color) override;
    void LineWidth(float width) override;

  private:
    float widestLine_;
};

} // namespace graphs
