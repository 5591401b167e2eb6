// Pixel-exact rasterisation of the few shapes the graphs draw at unit scale,
// following the classic device rules: a line leaves out its last pixel, a
// rectangle or ellipse box has exclusive right and bottom edges. Where a
// line's ideal path passes exactly between two pixels the lower coordinate's
// neighbour above it is taken (ties round towards +infinity), so one shape
// always sets the same pixels whatever the device.
#pragma once

#include <vector>

namespace graphs {

struct Pixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend auto operator<=>(const Pixel&, const Pixel&) = default;
};

// Appends the pixels of the line (x0,y0)-(x1,y1), stepping along the major
// axis; the last pixel only when `includeLast`.
void appendLinePixels(int x0, int y0, int x1, int y1, bool includeLast, std::vector<Pixel>& out);

// Appends the pixels of a circle of radius r centred on a pixel: the outline
// (for every column and every row the nearest pixel to the ideal circle), and
// with `filled` every pixel whose centre lies inside.
void appendCirclePixels(int cx, int cy, int r, bool filled, std::vector<Pixel>& out);

// Appends a closed convex polygon: its edges including their end points and,
// with `filled`, every pixel whose centre lies inside or on the boundary.
void appendConvexPolygonPixels(const std::vector<Pixel>& corners, bool filled, std::vector<Pixel>& out);

// Sorts and removes duplicates.
void normalisePixels(std::vector<Pixel>& pixels);

} // namespace graphs
