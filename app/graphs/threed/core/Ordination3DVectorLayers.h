// The line layers of the three-dimensional scene, drawn after the points:
// column lines from the joint-plot origin, joint-plot vectors, row-pattern
// vectors or the grid, and manual successional vectors, each line with its
// optional arrowhead. One object serves one scene build (the arrowhead
// style carries over between layers within a build).
#pragma once

#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/core/TOrdination3DScene.h"
#include "graphs/threed/core/TSceneSink.h"

namespace graphs {

class Ordination3DVectorLayers {
  public:
    Ordination3DVectorLayers(const TOrdination3DScene& scene, const TOrdination3DOptions& options,
                             const Ordination3DSceneInput& input, TSceneSink& sink)
        : scene_(scene), o_(options), in_(input), sink_(sink) {}

    void Draw();

    // An arrowhead of size `size` at `tip` of the line from `start`: three
    // crossed triangles (outlined or filled) of length 0.013 x size and
    // half-width 0.005 x size GL units.
    static void DrawArrowhead(TSceneSink& sink, bool filled, int size, const GlPoint& start,
                              const GlPoint& tip);

  private:
    void DrawColumnLines();
    void DrawJointPlot();
    void DrawRowPatternVectors();
    void DrawManualVectors();
    // Chooses the arrow style: 0 outlines, 1 filled, others keep the last.
    void ChooseStyle(int symbol);
    GlPoint Row(std::int32_t index) const;
    bool Hidden(std::int32_t row) const;
    void Segment(const GlPoint& from, const GlPoint& to, TColor color);

    const TOrdination3DScene& scene_;
    const TOrdination3DOptions& o_;
    const Ordination3DSceneInput& in_;
    TSceneSink& sink_;
    bool filled_ = true;
};

} // namespace graphs
