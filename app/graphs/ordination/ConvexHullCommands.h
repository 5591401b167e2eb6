// The ordination graph's convex hulls: the button and menu command, the
// hide command, and the layer that outlines or fills each group's hull
// under the points.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/common/core/ConvexHull.h"

namespace graphs {

class GdiCanvas;
class GroupingCommands;
struct ScatterLayoutResult;

class ConvexHullCommands : private OrdinationCommandBase {
  public:
    ConvexHullCommands(const OrdinationCommandParts& p, GroupingCommands& grouping)
        : OrdinationCommandBase(p), grouping_(grouping) {}

    void ConvexHullsSpeedButtonClick();
    void HideConvexHullsClick();
    // The membership window, on whole pixels at the current scale.
    void ConvexHullIsIntersectionClick();
    // Gives the window's surface its hull layer (the layer draws only while
    // the button is down and a grouping is active).
    void InstallLayer();
    // The member and hull lists of the last drawing, on the plotted scores.
    const GroupHulls& Hulls() const { return hulls_; }
    void ComputeHulls();

  private:
    void draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift);
    GroupingCommands& grouping_;
    GroupHulls hulls_;
};

} // namespace graphs
