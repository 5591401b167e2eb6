// Where the three-dimensional scene goes: the few fixed-function drawing
// calls the scene needs. The window compiles them into an OpenGL display
// list; tests record them. Vertices are in GL units (-1..1), x from axis 1,
// y (up) from axis 3, z from axis 2.
#pragma once

#include "graphs/common/core/ColorTables.h"

namespace graphs {

enum class ScenePrimitive { Lines, LineStrip, Triangles, Quads };

class TSceneSink {
  public:
    virtual ~TSceneSink() = default;
    virtual void Begin(ScenePrimitive primitive) = 0;
    virtual void End() = 0;
    virtual void Vertex(float x, float y, float z) = 0;
    // 0x00BBGGRR, the form of the colour tables.
    virtual void Color(TColor color) = 0;
    virtual void LineWidth(float width) = 0;
};

} // namespace graphs
