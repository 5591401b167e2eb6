/*
 * Turns lines, circles and convex polygons into lists of pixels, using integer arithmetic only.
 * The append functions add to the caller's list and never clear it, so several shapes can be
 * gathered in one. They may add the same pixel more than once; normalisePixels() at the end gives
 * each pixel once.
 */
#include "graphs/common/core/GdiRaster.h"

#include <algorithm>
#include <cstdlib>

namespace graphs {
namespace {

// floor(a / b) for b > 0.
long long floorDiv(long long a, long long b) {
    // Plain division rounds towards zero, so negative values are turned round: -3 / 2 gives -((3 +
    // 1) / 2) = -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Largest y >= 0 with (y - 1/2)^2 <= v, i.e. floor(sqrt(v) + 1/2), in integers:
// (2y - 1)^2 <= 4v.
int roundedRoot(long long v) {
    if (v <= 0)
        return 0;
    int y = 0;
    while ((2LL * (y + 1) - 1) * (2LL * (y + 1) - 1) <= 4 * v)
        ++y;
    return y;
}

} // namespace

void appendLinePixels(int x0, int y0, int x1, int y1, bool includeLast, std::vector<Pixel>& out) {
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    // A line without length has no direction, and would divide by zero below.
    if (steps == 0) {
        if (includeLast)
            out.push_back({x0, y0});
        return;
    }
    const long long last = includeLast ? steps : steps - 1;
    for (long long t = 0; t <= last; ++t) {
        if (xMajor) {
            const int x = static_cast<int>(x0 + (dx > 0 ? t : -t));
            // Adding half a step before the floor rounds to nearest. For (0,0)-(4,2) at t = 1 this
            // is (4 + 4) / 8 = 1; for (0,0)-(4,-2) it is (-4 + 4) / 8 = 0.
            const long long minor = floorDiv(2 * t * dy + steps, 2 * steps);
            out.push_back({x, static_cast<int>(y0 + minor)});
        } else {
            const int y = static_cast<int>(y0 + (dy > 0 ? t : -t));
            const long long minor = floorDiv(2 * t * dx + steps, 2 * steps);
            out.push_back({static_cast<int>(x0 + minor), y});
        }
    }
}

void appendCirclePixels(int cx, int cy, int r, bool filled, std::vector<Pixel>& out) {
    if (r < 0)
        return;
    const long long r2 = static_cast<long long>(r) * r;
    // Solving for both columns and rows leaves no gaps where the arc is steep or flat. With r = 5
    // and d = 3 the root of 16 gives 4.
    for (int d = -r; d <= r; ++d) {
        const int e = roundedRoot(r2 - static_cast<long long>(d) * d);
        out.push_back({cx + d, cy + e});
        out.push_back({cx + d, cy - e});
        out.push_back({cx + e, cy + d});
        out.push_back({cx - e, cy + d});
    }
    // The outline is still needed here: for r = 2 it holds (1,2), which lies outside the exact
    // disc.
    if (filled) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy <= r2)
                    out.push_back({cx + dx, cy + dy});
    }
}

void appendConvexPolygonPixels(const std::vector<Pixel>& corners, bool filled, std::vector<Pixel>& out) {
    const std::size_t n = corners.size();
    if (n == 0)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const Pixel& a = corners[i];
        const Pixel& b = corners[(i + 1) % n];
        appendLinePixels(a.x, a.y, b.x, b.y, true, out);
    }
    if (!filled || n < 3)
        return;
    int minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Pixel& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // A pixel is outside when it lies left of one edge and right of another. This works
            // for corners in either direction, but only if the polygon is convex.
            bool anyPos = false, anyNeg = false;
            for (std::size_t i = 0; i < n; ++i) {
                const Pixel& a = corners[i];
                const Pixel& b = corners[(i + 1) % n];
                const long long cross = static_cast<long long>(b.x - a.x) * (y - a.y) -
                                        static_cast<long long>(b.y - a.y) * (x - a.x);
                anyPos |= cross > 0;
                anyNeg |= cross < 0;
            }
            if (!(anyPos && anyNeg))
                out.push_back({x, y});
        }
}

void normalisePixels(std::vector<Pixel>& pixels) {
    // Sorting brings equal pixels together, which std::unique relies on.
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
}

} // namespace graphs
