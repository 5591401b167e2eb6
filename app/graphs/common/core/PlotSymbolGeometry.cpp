/*
 * Turns a plot symbol number into a shape and then into the pixels it covers. plotSymbolShape
 * picks a kind and fills either points or segments; plotSymbolPixels reads them according to that
 * kind and rasterises them. Numbers 0 to 9 are closed shapes, the rest up to 31 are line drawings.
 * Code that reads a shape must look at kind first, since points holds vertices for a polygon but
 * two opposite corners for an ellipse or rectangle.
 */
#include "graphs/common/core/PlotSymbolGeometry.h"

#include <initializer_list>

namespace graphs {
namespace {

using Seg = std::pair<Pixel, Pixel>;

// Joins consecutive points without closing the figure: n points give n - 1 segments, and a single
// point gives none.
void addPolyline(PlotSymbolShape& s, std::initializer_list<Pixel> pts) {
    const Pixel* prev = nullptr;
    for (const Pixel& p : pts) {
        if (prev)
            s.segments.push_back({*prev, p});
        prev = &p;
    }
}

} // namespace

PlotSymbolShape plotSymbolShape(int symbol, int size, int x, int y) {
    PlotSymbolShape s;
    if (symbol < 0 || symbol >= kSymbolCount)
        return s;
    // The symbol reaches size + 1 pixels each way from its centre: size 3 at (10,10) spans 6 to
    // 14, nine pixels across.
    const int h = size + 1;
    const int l = x - h, r = x + h, t = y - h, b = y + h;
    if (symbol < 10) {
        // Symbols come in pairs, outline then filled: 7 halves to case 3 and is odd, so it is a
        // filled circle.
        s.filled = (symbol % 2) == 1;
        switch (symbol / 2) {
        case 0:
            s.kind = PlotSymbolShape::Kind::Polygon;
            s.points = {{x, t}, {r, b}, {l, b}};
            break;
        case 1:
            s.kind = PlotSymbolShape::Kind::Polygon;
            s.points = {{x, b}, {r, t}, {l, t}};
            break;
        case 2:
            s.kind = PlotSymbolShape::Kind::Polygon;
            s.points = {{x, t}, {r, y}, {x, b}, {l, y}};
            break;
        case 3:
            s.kind = PlotSymbolShape::Kind::Ellipse;
            s.points = {{l, t}, {r, b}};
            break;
        default:
            s.kind = PlotSymbolShape::Kind::Rectangle;
            s.points = {{l, t}, {r, b}};
            break;
        }
        return s;
    }
    s.kind = PlotSymbolShape::Kind::Lines;
    switch (symbol) {
    case 10:
        s.segments = {Seg{{l, t}, {r, b}}, Seg{{r, t}, {l, b}}};
        break;
    case 11:
        s.segments = {Seg{{l, y}, {r, y}}, Seg{{x, t}, {x, b}}};
        break;
    case 12:
        s.segments = {Seg{{l, t}, {x, y}}, Seg{{r, t}, {x, y}}, Seg{{x, b}, {x, y}}};
        break;
    case 13:
        s.segments = {Seg{{l, b}, {x, y}}, Seg{{r, b}, {x, y}}, Seg{{x, t}, {x, y}}};
        break;
    case 14:
        s.segments = {Seg{{l, t}, {r, b}}, Seg{{r, t}, {l, b}}, Seg{{l, y}, {r, y}}, Seg{{x, t}, {x, b}}};
        break;
    // 15 to 18 are one figure in four directions: a full side, two full arms at its ends and a
    // half arm from the centre.
    case 15:
        s.segments = {Seg{{l, t}, {l, b}}, Seg{{r, t}, {l, t}}, Seg{{x, y}, {l, y}}, Seg{{r, b}, {l, b}}};
        break;
    case 16:
        s.segments = {Seg{{r, t}, {r, b}}, Seg{{l, t}, {r, t}}, Seg{{x, y}, {r, y}}, Seg{{l, b}, {r, b}}};
        break;
    case 17:
        s.segments = {Seg{{l, b}, {r, b}}, Seg{{l, t}, {l, b}}, Seg{{x, y}, {x, b}}, Seg{{r, t}, {r, b}}};
        break;
    case 18:
        s.segments = {Seg{{l, t}, {r, t}}, Seg{{l, b}, {l, t}}, Seg{{x, y}, {x, t}}, Seg{{r, b}, {r, t}}};
        break;
    // 19 to 22 are squares with one side left open: right, left, top and bottom in turn.
    case 19:
        addPolyline(s, {{r, t}, {l, t}, {l, b}, {r, b}});
        break;
    case 20:
        addPolyline(s, {{l, t}, {r, t}, {r, b}, {l, b}});
        break;
    case 21:
        addPolyline(s, {{l, t}, {l, b}, {r, b}, {r, t}});
        break;
    case 22:
        addPolyline(s, {{l, b}, {l, t}, {r, t}, {r, b}});
        break;
    // 23 to 26 keep two adjoining sides of the square, a different corner each.
    case 23:
        addPolyline(s, {{l, t}, {l, b}, {r, b}});
        break;
    case 24:
        addPolyline(s, {{r, t}, {r, b}, {l, b}});
        break;
    case 25:
        addPolyline(s, {{l, b}, {l, t}, {r, t}});
        break;
    case 26:
        addPolyline(s, {{r, b}, {r, t}, {l, t}});
        break;
    // 27 to 30 are open wedges whose tip touches the middle of the left, right, bottom or top
    // side.
    case 27:
        addPolyline(s, {{r, t}, {l, y}, {r, b}});
        break;
    case 28:
        addPolyline(s, {{l, t}, {r, y}, {l, b}});
        break;
    case 29:
        addPolyline(s, {{l, t}, {x, b}, {r, t}});
        break;
    case 30:
        addPolyline(s, {{l, b}, {x, t}, {r, b}});
        break;
    default: // 31: a cross three pixels thick
        for (int d = -1; d <= 1; ++d) {
            s.segments.push_back({{l, y + d}, {r, y + d}});
            s.segments.push_back({{x + d, t}, {x + d, b}});
        }
        break;
    }
    return s;
}

std::vector<Pixel> plotSymbolPixels(int symbol, int size, int x, int y) {
    const PlotSymbolShape s = plotSymbolShape(symbol, size, x, y);
    std::vector<Pixel> px;
    switch (s.kind) {
    case PlotSymbolShape::Kind::None:
        break;
    case PlotSymbolShape::Kind::Polygon:
        appendConvexPolygonPixels(s.points, s.filled, px);
        break;
    case PlotSymbolShape::Kind::Ellipse:
        // Uses the centre and the same reach of size + 1 directly, not the corners held in points.
        appendCirclePixels(x, y, size + 1, s.filled, px);
        break;
    case PlotSymbolShape::Kind::Rectangle:
        // Both bounds are inclusive: for size 3 the filled square has 81 pixels and the outline
        // 32.
        for (int yy = s.points[0].y; yy <= s.points[1].y; ++yy)
            for (int xx = s.points[0].x; xx <= s.points[1].x; ++xx)
                if (s.filled || yy == s.points[0].y || yy == s.points[1].y || xx == s.points[0].x ||
                    xx == s.points[1].x)
                    px.push_back({xx, yy});
        break;
    case PlotSymbolShape::Kind::Lines:
        // Each line leaves out its last pixel; the symbol still covers every
        // listed point, so the end points are set as well.
        for (const auto& [a, b] : s.segments) {
            appendLinePixels(a.x, a.y, b.x, b.y, false, px);
            px.push_back(b);
        }
        break;
    }
    // Crossing lines append their shared pixels more than once, so the list can hold repeats up to
    // here.
    normalisePixels(px);
    return px;
}

} // namespace graphs
