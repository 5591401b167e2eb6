// A stand-in for the GL calls of the scene: it records every primitive with
// the colour and line width in force.
#pragma once

#include "graphs/threed/core/TSceneSink.h"

#include <array>
#include <vector>

struct RecordedPrimitive {
    graphs::ScenePrimitive kind;
    graphs::TColor color;
    float width;
    std::vector<std::array<float, 3>> vertices;
};

class RecordingSink : public graphs::TSceneSink {
  public:
    std::vector<RecordedPrimitive> primitives;
    graphs::TColor color = 0;
    float width = 1;
    int open = 0;

    void Begin(graphs::ScenePrimitive p) override {
        ++open;
        primitives.push_back({p, color, width, {}});
    }
    void End() override { --open; }
    void Vertex(float x, float y, float z) override { primitives.back().vertices.push_back({x, y, z}); }
    void Color(graphs::TColor c) override { color = c; }
    void LineWidth(float w) override { width = w; }
};
