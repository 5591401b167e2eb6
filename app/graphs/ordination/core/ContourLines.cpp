/*
 * Turns a grid of surface values into contour levels, line pieces, filled hill-top patches, scale
 * colours and label angles. The work goes cell by cell: an edge is described by its two corner
 * values, tested against the level, and the crossing is interpolated linearly along it. Lines and
 * patches share these edge helpers, so both place a crossing at the same point. The functions keep
 * no state between calls; results depend only on the arguments.
 */
#include "graphs/ordination/core/ContourLines.h"

#include <cmath>
#include <numbers>

namespace graphs {

std::vector<float> contourLevels(float lo, float hi, const ContourLevelRule& rule) {
    std::vector<float> levels;
    if (!(hi > lo))
        return levels;
    float interval, level;
    if (rule.specify) {
        interval = rule.interval;
        level = rule.start;
    } else {
        // Dividing by intervals + 1 puts the first level one step above lo. The top itself can be
        // a level: lo 0, hi 10 and 4 intervals give 2, 4, 6, 8 and 10, though rounding in the
        // running sum may push the last one past hi.
        interval = (hi - lo) / static_cast<float>(rule.intervals + 1);
        level = lo + interval;
    }
    if (!(interval > 0) || !std::isfinite(level))
        return levels;
    // A start far below the range steps up to it; the bound keeps a rule
    // the caller did not check from running away.
    for (int guard = 0; level <= hi && guard < 1000000; ++guard) {
        if (level >= lo)
            levels.push_back(level);
        const float next = level + interval;
        if (!(next > level))
            break; // the interval vanishes against the level's size
        level = next;
    }
    return levels;
}

namespace {

enum Edge { Bottom, Left, Top, Right };

struct EdgeValues {
    float a, b;
    CellPoint pa, pb;
};

// Ends run left to right and bottom to top. The half-open crossing tests treat a and b
// differently, so swapping the ends would change which corner counts.
EdgeValues edgeOf(Edge e, float bl, float br, float tl, float tr) {
    switch (e) {
    case Bottom:
        return {bl, br, {0, 0}, {1, 0}};
    case Left:
        return {bl, tl, {0, 0}, {0, 1}};
    case Top:
        return {tl, tr, {0, 1}, {1, 1}};
    default:
        return {br, tr, {1, 0}, {1, 1}};
    }
}

CellPoint crossing(const EdgeValues& e, float level) {
    // An edge with equal ends yields its start instead of 0 / 0. Otherwise a = 2, b = 6 and level
    // 3 give t = 0.25, a quarter of the way from pa to pb.
    const float t = e.b == e.a ? 0.0f : std::fabs(level - e.a) / std::fabs(e.b - e.a);
    return {e.pa.u + (e.pb.u - e.pa.u) * t, e.pa.v + (e.pb.v - e.pa.v) * t};
}

} // namespace

void cellSegments(float bl, float br, float tl, float tr, float level, std::vector<CellSegment>& out) {
    static constexpr Edge partners[3][2] = {{Top, Right}, {Bottom, Right}, {Left, Right}};
    static constexpr Edge firsts[3] = {Bottom, Left, Top};
    for (int f = 0; f < 3; ++f) {
        const EdgeValues e = edgeOf(firsts[f], bl, br, tl, tr);
        // A flat edge fails both tests and so starts no piece. With bl = tl = 0, br = tr = 10 and
        // level 5, only bottom to top results; the saddle bl = tr = 0, br = tl = 10 gives six
        // pieces, two from each first edge.
        if (!((e.a <= level && level < e.b) || (e.b < level && level <= e.a)))
            continue;
        const CellPoint first = crossing(e, level);
        for (Edge p : partners[f]) {
            const EdgeValues s = edgeOf(p, bl, br, tl, tr);
            if (std::fmin(s.a, s.b) <= level && level <= std::fmax(s.a, s.b))
                out.push_back({first, crossing(s, level)});
        }
    }
}

TColor HslToRgb(float lightness, float saturation, float hue) {
    auto channel = [](double v) {
        // Halves to even. The hue's thirds carry binary rounding error, so
        // the product is first snapped to a millionth: an exact half such
        // as 255 x 0.5 is not lost to 127.4999999.
        const double scaled = std::nearbyint(255.0 * v * 1e6) / 1e6;
        const int c = static_cast<int>(std::nearbyint(scaled));
        return static_cast<TColor>(c < 0 ? 0 : c > 255 ? 255 : c);
    };
    if (saturation == 0) {
        const TColor g = channel(lightness);
        return g | (g << 8) | (g << 16);
    }
    const double l = lightness, s = saturation;
    // m2 and m1 are the largest and smallest channel values, with the lightness midway between
    // them. Lightness 0.5, saturation 1 and hue 0 give m2 = 1 and m1 = 0, hence pure red,
    // 0x0000FF, as red sits in the low byte.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    auto value = [m1, m2](double h) {
        if (h < 0)
            h += 1;
        else if (h > 1)
            h -= 1;
        if (6 * h < 1)
            return m1 + (m2 - m1) * h * 6;
        if (2 * h < 1)
            return m2;
        if (3 * h < 2)
            return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
        return m1;
    };
    const TColor r = channel(value(hue + 1.0 / 3.0));
    const TColor g = channel(value(hue));
    const TColor b = channel(value(hue - 1.0 / 3.0));
    return r | (g << 8) | (b << 16);
}

TColor contourScaleColor(double t, const ContourScaleRule& rule) {
    if (rule.grayScale)
        return HslToRgb(
            static_cast<float>((rule.endShade - rule.startShade) * t / 100.0 + rule.startShade / 100.0), 0,
            0);
    // The hue runs backwards over three quarters of the circle: with colours 0 to 100, t = 0 gives
    // 0.75 (violet) and t = 1 gives 0 (red). The rule's reverse flag is not read here; a reversed
    // scale must arrive through t.
    const double hue =
        (1.0 - ((rule.endColor - rule.startColor) * t / 100.0 + rule.startColor / 100.0)) * 0.75;
    return HslToRgb(static_cast<float>(rule.luminance / 100.0), 1, static_cast<float>(hue));
}

double contourScalePosition(float v, float lo, float hi, bool reverse) {
    if (!(hi > lo))
        return 0;
    const double range = static_cast<double>(hi) - lo;
    // The position is not clamped, so a value outside lo to hi gives a result below 0 or above 1.
    return reverse ? (hi - static_cast<double>(v)) / range : (static_cast<double>(v) - lo) / range;
}

int contourLabelAngle(float ax, float ay, float bx, float by, bool slope) {
    if (!slope)
        return 0;
    // dy is flipped because pixel y grows downwards. From (0, 0) to (10, 10) the angle is -45
    // degrees, stored as 3150. Swapping the ends of a sloping segment leaves dy / dx, and so the
    // angle, unchanged.
    const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(ay) - by;
    const double degrees = dx == 0 ? (dy == 0  ? 0.0
                                      : dy > 0 ? 90.0
                                               : -90.0)
                                   : std::atan(dy / dx) * 180.0 / std::numbers::pi;
    int e = static_cast<int>(std::lround(10.0 * degrees));
    while (e < 0)
        e += 3600;
    while (e >= 3600)
        e -= 3600;
    if (e > 900 && e < 2700)
        e = (e + 1800) % 3600;
    return e;
}

float hillTopThreshold(float lo, float hi, int percent) {
    // For lo 0, hi 50 and 10 percent the threshold is 45.
    return lo + static_cast<float>(100 - percent) * (hi - lo) / 100.0f;
}

HillPatch hillCellPatch(float bl, float br, float tl, float tr, float L, std::vector<CellPoint>& polygon,
                        CellSegment& border) {
    polygon.clear();
    const CellPoint BL{0, 0}, BR{1, 0}, TL{0, 1}, TR{1, 1};
    auto first = [&](Edge e) {
        const EdgeValues v = edgeOf(e, bl, br, tl, tr);
        return (v.a <= L && L < v.b) || (v.b < L && L <= v.a);
    };
    auto second = [&](Edge e) {
        const EdgeValues v = edgeOf(e, bl, br, tl, tr);
        return std::fmin(v.a, v.b) <= L && L <= std::fmax(v.a, v.b);
    };
    auto at = [&](Edge e) { return crossing(edgeOf(e, bl, br, tl, tr), L); };
    struct Row {
        Edge a, b;
    };
    static constexpr Row rows[6] = {{Bottom, Top}, {Bottom, Right}, {Left, Bottom},
                                    {Left, Right}, {Top, Left},     {Top, Right}};
    // The first row with both crossings decides the shape and ends the search, so the row order
    // matters: a saddle yields one patch here, where cellSegments reports several pieces.
    for (int k = 0; k < 6; ++k) {
        const Row r = rows[k];
        if (!first(r.a) || !second(r.b))
            continue;
        const CellPoint p = at(r.a), q = at(r.b);
        border = {p, q};
        polygon = {p, q};
        switch (k) {
        case 0:
            if (tl <= L && L <= tr)
                polygon.insert(polygon.end(), {TR, BR});
            else
                polygon.insert(polygon.end(), {TL, BL});
            break;
        case 1:
            // Corners must continue from q on the right edge back round to p on the bottom, or the
            // outline would cross itself. With br = 10, the other corners 0 and L = 4, the patch
            // is the triangle (0.4, 0), (1, 0.6), (1, 0).
            if (br > L || tr < L)
                polygon.push_back(BR);
            else
                polygon.insert(polygon.end(), {TR, TL, BL});
            break;
        case 2:
            if (bl > L || br < L)
                polygon.push_back(BL);
            else
                polygon.insert(polygon.end(), {BR, TR, TL});
            break;
        case 3:
            if (br > L || tr < L)
                polygon.insert(polygon.end(), {BR, BL});
            else
                polygon.insert(polygon.end(), {TR, TL});
            break;
        case 4:
            if (bl > L || tl < L)
                polygon.insert(polygon.end(), {BL, BR, TR});
            else
                polygon.push_back(TL);
            break;
        default:
            if (br > L)
                polygon.insert(polygon.end(), {BR, BL, TL});
            else
                polygon.push_back(TR);
            break;
        }
        return HillPatch::Partial;
    }
    // Reached without a pair of crossings, with polygon empty and border left as the caller passed
    // it. A cell whose corners all equal L counts as whole, since flat edges give no first
    // crossing.
    if (bl >= L && br >= L && tl >= L && tr >= L)
        return HillPatch::Whole;
    return HillPatch::None;
}

} // namespace graphs
