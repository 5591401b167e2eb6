// What an overlay of the ordination graph (joint plot, overlay strips,
// contours, hill tops, convex hulls) contributes to the layout, without any
// window: the extents its drawing reaches beyond the points, the room it
// takes beside the plot (legends on the right, strips on the left and
// below with their tick margins, a box above the plot), and, once the
// scales are known, the pixels it derives and the places of the movable
// items it owns. The layout asks every overlay in its list in order.
#pragma once

namespace graphs {

struct ScatterLayoutInput;
struct ScatterLayoutResult;

struct OverlayBands {
    int right = 0;  // beside the surface, right (a legend and its gap)
    int left = 0;   // beside the surface, left (a vertical strip)
    int top = 0;    // inside the surface above the plot (a contour legend)
    int bottom = 0; // below the surface (a horizontal strip)
    // A legend box that stands under the group legend when the window is
    // tall enough and legends are not asked side by side, else beside it;
    // the layout decides and takes the room (0 when there is none).
    int stackedWidth = 0, stackedHeight = 0;
};

class ScatterOverlay {
  public:
    virtual ~ScatterOverlay() = default;
    // Widens the data extents, in plotted units.
    virtual void addExtents(const ScatterLayoutInput&, float& minX, float& minY, float& maxX,
                            float& maxY) const {
        (void)minX, (void)minY, (void)maxX, (void)maxY;
    }
    virtual OverlayBands bands(const ScatterLayoutInput&) const { return {}; }
    // Runs last: the scales, the surface and the bands are final.
    virtual void place(const ScatterLayoutInput&, ScatterLayoutResult&) {}
};

} // namespace graphs
