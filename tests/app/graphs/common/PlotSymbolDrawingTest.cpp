// Each symbol drawn on a bitmap must set exactly the pixels its geometry
// gives. The expected pixels are worked out here from the symbol table on
// their own: lines by stepping along the major axis and rounding the other
// coordinate (halves upwards), polygons by testing pixel centres, circles by
// rounding the ideal radius.
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace graphs;

namespace {

using PixelSet = std::set<std::pair<int, int>>;
using Pt = std::pair<int, int>;

// Adds both end points and one pixel for each step along the longer axis, so the line leaves no
// holes. From (0, -1) to (1, 1) the axis is y with n = 2, and at t = 1 the x of 0.5 rounds to 1.
void addLine(PixelSet& s, Pt a, Pt b) {
    const int dx = b.first - a.first, dy = b.second - a.second;
    const int n = std::max(std::abs(dx), std::abs(dy));
    // A line of no length is its single point; going on would divide by n = 0.
    if (n == 0) {
        s.insert(a);
        return;
    }
    for (int t = 0; t <= n; ++t) {
        if (std::abs(dx) >= std::abs(dy)) {
            const int x = a.first + (dx > 0 ? t : -t);
            // Adding 0.5 and taking the floor sends halves upwards on both sides of zero, so -0.5
            // becomes 0. std::round would give -1 and make lines left of or above the centre
            // differ from those on the other side.
            s.insert({x, static_cast<int>(std::floor(a.second + static_cast<double>(t) * dy / n + 0.5))});
        } else {
            const int y = a.second + (dy > 0 ? t : -t);
            s.insert({static_cast<int>(std::floor(a.first + static_cast<double>(t) * dx / n + 0.5)), y});
        }
    }
}

void addPolyline(PixelSet& s, std::vector<Pt> pts) {
    for (std::size_t i = 1; i < pts.size(); ++i)
        addLine(s, pts[i - 1], pts[i]);
}

// The first point is added again only while the outline is drawn, so that the last edge closes the
// shape. It is taken off before the inside test, which finds the closing edge by the modulo.
void addPolygon(PixelSet& s, std::vector<Pt> pts, bool filled) {
    pts.push_back(pts.front());
    addPolyline(s, pts);
    pts.pop_back();
    if (!filled)
        return;
    for (int y = -20; y <= 20; ++y)
        for (int x = -20; x <= 20; ++x) {
            // The cross product tells on which side of an edge the pixel lies. Inside a convex
            // polygon no two edges disagree, whichever way round the points run, and a zero,
            // meaning on the edge, counts for neither side. A polygon with a dent would not be
            // filled correctly this way.
            bool pos = false, neg = false;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
                const long c = static_cast<long>(b.first - a.first) * (y - a.second) -
                               static_cast<long>(b.second - a.second) * (x - a.first);
                pos |= c > 0;
                neg |= c < 0;
            }
            if (!(pos && neg))
                s.insert({x, y});
        }
}

// Each offset d is used once as x and once as y, which closes the gaps one pass would leave where
// the curve is steep. With r = 4 and d = 3 the root of 7 is 2.65, so e = 3.
void addCircle(PixelSet& s, int r, bool filled) {
    for (int d = -r; d <= r; ++d) {
        const int e = static_cast<int>(std::floor(std::sqrt(static_cast<double>(r * r - d * d)) + 0.5));
        s.insert({d, e});
        s.insert({d, -e});
        s.insert({e, d});
        s.insert({-e, d});
    }
    // The disc is added to the outline and does not replace it. For r = 4 the outline has (3, 3),
    // although 9 + 9 = 18 is more than 16, so the disc alone would lack it.
    if (filled)
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r)
                    s.insert({x, y});
}

// The pixels of a symbol centred on (0, 0), from the symbol table.
PixelSet expected(int symbol, int size) {
    // Half the width is size + 1, so even size 0 spans 3 pixels. As on the bitmap, y grows
    // downwards, which makes t the negative side.
    const int h = size + 1;
    const int x = 0, y = 0, l = -h, r = h, t = -h, b = h;
    PixelSet s;
    // Up to 9 the symbols come in pairs, the even one hollow and the odd one filled with the same
    // outline. From 10 on they are made of strokes only.
    switch (symbol) {
    case 0:
    case 1:
        addPolygon(s, {{x, t}, {r, b}, {l, b}}, symbol == 1);
        break;
    case 2:
    case 3:
        addPolygon(s, {{x, b}, {r, t}, {l, t}}, symbol == 3);
        break;
    case 4:
    case 5:
        addPolygon(s, {{x, t}, {r, y}, {x, b}, {l, y}}, symbol == 5);
        break;
    case 6:
    case 7:
        addCircle(s, h, symbol == 7);
        break;
    case 8:
    case 9:
        for (int yy = t; yy <= b; ++yy)
            for (int xx = l; xx <= r; ++xx)
                if (symbol == 9 || yy == t || yy == b || xx == l || xx == r)
                    s.insert({xx, yy});
        break;
    case 10:
        addLine(s, {l, t}, {r, b});
        addLine(s, {r, t}, {l, b});
        break;
    case 11:
        addLine(s, {l, y}, {r, y});
        addLine(s, {x, t}, {x, b});
        break;
    // Symbols 12 and 13 are three strokes that meet in the centre, the second being the first
    // turned upside down.
    case 12:
        addLine(s, {l, t}, {x, y});
        addLine(s, {r, t}, {x, y});
        addLine(s, {x, b}, {x, y});
        break;
    case 13:
        addLine(s, {l, b}, {x, y});
        addLine(s, {r, b}, {x, y});
        addLine(s, {x, t}, {x, y});
        break;
    case 14:
        addLine(s, {l, t}, {r, b});
        addLine(s, {r, t}, {l, b});
        addLine(s, {l, y}, {r, y});
        addLine(s, {x, t}, {x, b});
        break;
    // Symbols 15 to 18 are one full side of the square with three strokes standing on it, the
    // middle one reaching only to the centre. The side is left, right, bottom and top in turn.
    case 15:
        addLine(s, {l, t}, {l, b});
        addLine(s, {r, t}, {l, t});
        addLine(s, {x, y}, {l, y});
        addLine(s, {r, b}, {l, b});
        break;
    case 16:
        addLine(s, {r, t}, {r, b});
        addLine(s, {l, t}, {r, t});
        addLine(s, {x, y}, {r, y});
        addLine(s, {l, b}, {r, b});
        break;
    case 17:
        addLine(s, {l, b}, {r, b});
        addLine(s, {l, t}, {l, b});
        addLine(s, {x, y}, {x, b});
        addLine(s, {r, t}, {r, b});
        break;
    case 18:
        addLine(s, {l, t}, {r, t});
        addLine(s, {l, b}, {l, t});
        addLine(s, {x, y}, {x, t});
        addLine(s, {r, b}, {r, t});
        break;
    // Symbols 19 to 22 are three sides of the square; the open side is right, left, top and bottom
    // in turn.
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
    // Symbols 23 to 26 are two sides of the square that share a corner.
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
    // Symbols 27 to 30 are two slanting strokes that meet in the middle of the left, right, bottom
    // and top side in turn.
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
    case 31:
        // Three parallel lines each way make the strokes 3 pixels thick. At size 0 they fill the
        // whole 3 × 3 square.
        for (int d = -1; d <= 1; ++d) {
            addLine(s, {l, y + d}, {r, y + d});
            addLine(s, {x + d, t}, {x + d, b});
        }
        break;
    default:
        break;
    }
    return s;
}

// Gives the painted pixels relative to the symbol's centre, to match what expected() returns. The
// image is 41 pixels wide with its centre at 20, so offsets from -20 to 20 fit.
PixelSet drawn(int symbol, int size) {
    QImage image(41, 41, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter p(&image);
        GdiCanvas canvas(p);
        DrawPlotSymbol(canvas, QPoint(20, 20), symbol, size, 0x0000FF);
    }
    PixelSet s;
    for (int yy = 0; yy < image.height(); ++yy)
        for (int xx = 0; xx < image.width(); ++xx)
            if (image.pixel(xx, yy) != qRgb(255, 255, 255)) {
                // The colour 0x0000FF has its red in the lowest byte, hence qRgb(255, 0, 0). A
                // pixel blended by smoothing would be neither white nor this red and would fail
                // here.
                EXPECT_EQ(image.pixel(xx, yy), qRgb(255, 0, 0)) << "symbol " << symbol;
                s.insert({xx - 20, yy - 20});
            }
    return s;
}

} // namespace

class PlotSymbolPixels : public ::testing::TestWithParam<int> {};

TEST_P(PlotSymbolPixels, SetExactlyThePixelsOfTheirGeometry) {
    const int symbol = GetParam();
    for (int size : {0, 3}) {
        const PixelSet want = expected(symbol, size);
        // Guards the comparison below: if the table lacked a symbol, an empty set would match a
        // drawing that set nothing.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(drawn(symbol, size), want) << "symbol " << symbol << " size " << size;
    }
}

// The end of the range is left out, so the symbols tested are 0 to 31.
INSTANTIATE_TEST_SUITE_P(AllSymbols, PlotSymbolPixels, ::testing::Range(0, 32));

TEST(PlotSymbolDrawing, SymbolAboveThirtyOneDrawsNothingButSetsThePen) {
    QImage image(21, 21, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    GdiCanvas canvas(p);
    // The pen starts with another colour, width and style, so the three checks below can pass only
    // if the drawing call sets all of them, even for a symbol without a shape.
    canvas.setPen(0x00FF00, 3, Qt::DashLine);
    DrawPlotSymbol(canvas, QPoint(10, 10), 32, 3, 0x123456);
    p.end();
    EXPECT_EQ(canvas.penColor(), 0x123456u);
    EXPECT_EQ(canvas.penWidth(), 1);
    EXPECT_EQ(canvas.penStyle(), Qt::SolidLine);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

// The canvas keeps its brush between calls. The hollow symbol leaves it not solid, so the filled
// one has to switch it on again, or its centre would stay white.
TEST(PlotSymbolDrawing, FilledAfterHollowComesOutFilled) {
    QImage image(21, 21, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    GdiCanvas canvas(p);
    DrawPlotSymbol(canvas, QPoint(5, 5), 8, 2, 0x0000FF);
    EXPECT_FALSE(canvas.brushSolid());
    DrawPlotSymbol(canvas, QPoint(15, 15), 9, 2, 0x0000FF);
    EXPECT_TRUE(canvas.brushSolid());
    p.end();
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 0, 0));
}

// Right and bottom edges are left out, and so is the last point of a line. Each edge is checked by
// a pair of pixels, the last one painted and the first one beyond it.
TEST(GdiCanvas, RectanglesAndLinesKeepTheClassicEdgeRules) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    GdiCanvas canvas(p);
    canvas.setPen(0x000000);
    canvas.setBrushColor(0xFF0000); // blue fill
    canvas.rectangle(2, 2, 6, 5);   // covers x 2..5, y 2..4
    canvas.moveTo(10, 10);
    canvas.lineTo(15, 10); // x 10..14
    canvas.fillRect(0, 15, 3, 17, 0x00FF00);
    p.end();
    EXPECT_EQ(image.pixel(5, 4), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(6, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(14, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 16), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(3, 16), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 17), qRgb(255, 255, 255));
}

TEST(GdiCanvas, IsotropicMappingGrantsTheSmallerScale) {
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    GdiCanvas canvas(p);
    // The possible scales are 400 / 100 = 4 across and 300 / 100 = 3 down. The smaller is used for
    // both, which grants 300 × 300. With the offset of 6, the point (10, 10) lands on 10 × 3 + 6 =
    // 36.
    const QSize granted = canvas.setIsotropicMapping(QSize(100, 100), QSize(400, 300), QPoint(6, 6));
    EXPECT_EQ(granted, QSize(300, 300));
    EXPECT_EQ(p.worldTransform().map(QPoint(10, 10)), QPoint(36, 36));
    EXPECT_FALSE(canvas.unitScale());
    // Points become pixels at 96 per inch: 12 × 96 / 72 = 16.
    EXPECT_EQ(fontPixelSize(12), 16);
    EXPECT_EQ(fontPixelSize(9), 12);
}

TEST(PlotDrawing, ArrowHeadFillsInThePenColour) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    GdiCanvas canvas(p);
    canvas.setPen(0x0000FF);
    // Element 0 serves two purposes. Before the call it holds the start of the line, which gives
    // the arrow its direction; afterwards it holds the centre of the head's base, 30 - 8 = 22. It
    // has to be set again before each arrow.
    ArrowHeadPoints()[0] = QPoint(0, 20);
    DrawArrowHead(canvas, QPoint(30, 20), 0, true);
    p.end();
    EXPECT_EQ(ArrowHeadPoints()[2], QPoint(30, 20));
    EXPECT_EQ(ArrowHeadPoints()[0], QPoint(22, 20));
    EXPECT_EQ(image.pixel(26, 20), qRgb(255, 0, 0));
    // This pixel lies behind the base at x = 22. It stays white because the call paints the head
    // alone and no shaft.
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_TRUE(canvas.brushSolid());
}

TEST(PlotDrawing, DashedLineLeavesGapsAndCarriesThePattern) {
    QImage image(60, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    GdiCanvas canvas(p);
    canvas.setPen(0x000000);
    // The drawing functions share this state, so a pattern left over from earlier drawing would
    // shift the dashes.
    dashState().reset();
    canvas.moveTo(0, 5);
    DrawDashedLine(canvas, 0, 5, 30, 5, 1);
    // The first segment ends 10 pixels into its second dash. The other 6 pixels are drawn here, up
    // to x = 35, before the next gap.
    DrawDashedLine(canvas, 30, 5, 50, 5, 1); // the second dash goes on across the joint
    p.end();
    std::string row;
    for (int x = 0; x < 50; ++x)
        row += image.pixel(x, 5) == qRgb(0, 0, 0) ? '#' : '.';
    // Dash 0..15 (its end pixel left out), gap to 20, dash 20..35, gap to 40, dash 40..49.
    EXPECT_EQ(row, std::string(16, '#').append(4, '.').append(16, '#').append(4, '.').append(10, '#'));
}
