/*
 * Turns ordination points into a unit box and sends them to a sink as GL vertices. Build drives
 * the work: FitBox finds the data range, ComputeTicks may widen it, scale and offset follow from
 * the final range, and then points, vector layers and frame are sent in that order. Points reach
 * GL through ToGl, which reads the scale and offset, so a position is meaningful only once Build
 * has set both. The frame instead starts from the rounded box corners X0 to Z1, and DrawFrame
 * leaves behind the anchors for tick labels and axis titles.
 */
#include "graphs/threed/core/TOrdination3DScene.h"

#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/threed/core/Ordination3DVectorLayers.h"

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

// Starting bound of the range search, close to the largest float. FitBox compares the minimum with
// 3.3e38, so a minimum still at this value means that no point was read.
constexpr float kNoData = 3.4e38f;

// A vertex given in box units, in axis order 1, 2, 3.
void boxVertex(TSceneSink& sink, float u1, float u2, float u3) {
    // Box units 0, 500 and 1000 become -1, 0 and 1. boxPoint must keep the same mapping and axis
    // order, or the label anchors would drift away from the lines drawn here.
    sink.Vertex((u1 - 500.0f) / 500.0f, (u3 - 500.0f) / 500.0f, (u2 - 500.0f) / 500.0f);
}

// Emits two vertices and no Begin or End, so the caller must have a Lines batch open. That lets
// DrawFrame send the whole frame as one batch.
void boxLine(TSceneSink& sink, float a1, float a2, float a3, float b1, float b2, float b3) {
    boxVertex(sink, a1, a2, a3);
    boxVertex(sink, b1, b2, b3);
}

GlPoint boxPoint(float u1, float u2, float u3) {
    return {(u1 - 500.0f) / 500.0f, (u3 - 500.0f) / 500.0f, (u2 - 500.0f) / 500.0f};
}

// Takes GL units, unlike boxLine, and likewise needs an open Lines batch.
void glLine(TSceneSink& sink, const GlPoint& a, const GlPoint& b) {
    sink.Vertex(a[0], a[1], a[2]);
    sink.Vertex(b[0], b[1], b[2]);
}

} // namespace

// Opens and closes its own batches, so it must be called outside any Begin and End pair, with
// colour and line width already set by the caller.
void DrawSceneSymbol(TSceneSink& sink, int shape, const GlPoint& c, const GlPoint& h) {
    const float x0 = c[0] - h[0], x1 = c[0] + h[0];
    const float y0 = c[1] - h[1], y1 = c[1] + h[1];
    const float z0 = c[2] - h[2], z1 = c[2] + h[2];
    auto v = [&](float x, float y, float z) { sink.Vertex(x, y, z); };
    switch (shape) {
    case 0: // the twelve edges
        sink.Begin(ScenePrimitive::Lines);
        // Four edges of the lower square, then four of the upper one; the uprights in the next
        // loop bring the count to twelve.
        for (float y : {y0, y1}) {
            v(x0, y, z0), v(x1, y, z0);
            v(x1, y, z0), v(x1, y, z1);
            v(x1, y, z1), v(x0, y, z1);
            v(x0, y, z1), v(x0, y, z0);
        }
        for (float x : {x0, x1})
            for (float z : {z0, z1})
                v(x, y0, z), v(x, y1, z);
        sink.End();
        break;
    case 1: // the six faces
        sink.Begin(ScenePrimitive::Quads);
        // The four vertices of a quad go round the rim of its face; taken crosswise, they would
        // fold the face into a bow tie.
        v(x0, y0, z0), v(x0, y1, z0), v(x1, y1, z0), v(x1, y0, z0);
        v(x0, y0, z1), v(x1, y0, z1), v(x1, y1, z1), v(x0, y1, z1);
        v(x0, y0, z0), v(x1, y0, z0), v(x1, y0, z1), v(x0, y0, z1);
        v(x0, y1, z0), v(x0, y1, z1), v(x1, y1, z1), v(x1, y1, z0);
        v(x0, y0, z0), v(x0, y0, z1), v(x0, y1, z1), v(x0, y1, z0);
        v(x1, y0, z0), v(x1, y1, z0), v(x1, y1, z1), v(x1, y0, z1);
        sink.End();
        break;
    case 2: { // apex above a square base
        // The apex is level with the top of the cube symbol, so both shapes fill the same space:
        // centre height 0.1 and half-size 0.02 put the apex at 0.12 and the base at 0.08.
        const float ax = c[0], ay = y1, az = c[2];
        sink.Begin(ScenePrimitive::Lines);
        for (float x : {x0, x1})
            for (float z : {z0, z1})
                v(ax, ay, az), v(x, y0, z);
        v(x0, y0, z0), v(x1, y0, z0);
        v(x1, y0, z0), v(x1, y0, z1);
        v(x1, y0, z1), v(x0, y0, z1);
        v(x0, y0, z1), v(x0, y0, z0);
        sink.End();
        break;
    }
    case 3: {
        const float ax = c[0], ay = y1, az = c[2];
        sink.Begin(ScenePrimitive::Triangles);
        v(ax, ay, az), v(x0, y0, z0), v(x1, y0, z0);
        v(ax, ay, az), v(x1, y0, z0), v(x1, y0, z1);
        v(ax, ay, az), v(x1, y0, z1), v(x0, y0, z1);
        v(ax, ay, az), v(x0, y0, z1), v(x0, y0, z0);
        sink.End();
        // The base is a quad, and a batch holds one kind of primitive, so it cannot share the
        // batch of the four triangular sides.
        sink.Begin(ScenePrimitive::Quads);
        v(x0, y0, z0), v(x0, y0, z1), v(x1, y0, z1), v(x1, y0, z0);
        sink.End();
        break;
    }
    case 4: // the four body diagonals
        sink.Begin(ScenePrimitive::Lines);
        v(x0, y0, z0), v(x1, y1, z1);
        v(x1, y0, z0), v(x0, y1, z1);
        v(x0, y0, z1), v(x1, y1, z0);
        v(x1, y0, z1), v(x0, y1, z0);
        sink.End();
        break;
    default:
        break;
    }
}

// With axis 1 running from -2 to 2 the scale is 250 and the offset -500, so a score of 1 gives box
// unit 750 and GL x 0.5. Scores outside the range are not clipped; they land outside -1 to 1.
GlPoint TOrdination3DScene::ToGl(const std::array<float, 3>& c) const {
    const float u1 = c[0] * AxisScale[0] - AxisOffset[0];
    const float u2 = c[1] * AxisScale[1] - AxisOffset[1];
    const float u3 = c[2] * AxisScale[2] - AxisOffset[2];
    return boxPoint(u1, u2, u3);
}

// Undoes the two steps of ToGl in reverse order. With an axis 2 scale of -250 and offset of -750,
// GL z 1 is box unit 1000 and gives (1000 - 750) / -250 = -1. The zero-scale test keeps the
// division defined.
std::array<float, 3> TOrdination3DScene::FromGl(const GlPoint& gl) const {
    // GL x carries axis 1, GL y axis 3 and GL z axis 2.
    const std::array<float, 3> u{gl[0] * 500.0f + 500.0f, gl[2] * 500.0f + 500.0f, gl[1] * 500.0f + 500.0f};
    std::array<float, 3> c{};
    for (std::size_t a = 0; a < 3; ++a)
        c[a] = AxisScale[a] == 0.0f ? DataMin[a] : (u[a] + AxisOffset[a]) / AxisScale[a];
    return c;
}

// Scale times range is the box width, 1000 or, for axis 2, -1000, hence the absolute value. Size 4
// gives 1000 x 4 x 0.005 = 20 box units, 0.04 GL units for the full edge and 0.02 for half of it.
// Relies on the range from which Build derived the scale.
GlPoint TOrdination3DScene::SymbolHalfSize(int size) const {
    GlPoint h{};
    // Box axis a feeds GL axis glOf[a]: axis 1 -> x, axis 2 -> z, axis 3 -> y.
    constexpr int glOf[3] = {0, 2, 1};
    for (int a = 0; a < 3; ++a)
        h[glOf[a]] = std::fabs(AxisScale[a] * (DataMax[a] - DataMin[a])) * static_cast<float>(size) * 0.005f /
                     500.0f / 2.0f;
    return h;
}

// Reads every point of a list that takes part, including rows that rowHidden would leave out, so
// hiding a category does not change the box.
void TOrdination3DScene::FitBox(const TOrdination3DOptions& o, const Ordination3DSceneInput& in, bool& any) {
    DataMin.fill(kNoData);
    DataMax.fill(-kNoData);
    auto grow = [this](const std::vector<TGraphRec>& list) {
        for (const TGraphRec& p : list)
            for (int a = 0; a < 3; ++a) {
                DataMin[a] = std::min(DataMin[a], p.Coordinates[a]);
                DataMax[a] = std::max(DataMax[a], p.Coordinates[a]);
            }
    };
    // A list that is only labelled still counts, since its labels need room; a list neither
    // plotted nor labelled does not stretch the box.
    const bool rows = in.rows && (o.PlotPointsRow || o.LabelPointsRow);
    const bool columns = in.columns && (o.PlotPointsCol || o.LabelPointsCol);
    if (rows)
        grow(*in.rows);
    if (columns)
        grow(*in.columns);
    // An empty list leaves the minimum at kNoData, above this limit, so it counts as nothing to
    // plot even with its option switched on.
    any = (rows || columns) && DataMin[0] <= 3.3e38f;
    if (!any)
        return;
    // An axis of (nearly) equal values gets the smallest range for values
    // of its size, centred on them, so no scale divides by zero; the rule
    // every graph window shares.
    for (int a = 0; a < 3; ++a)
        widenSmallRange(DataMin[a], DataMax[a]);
}

// Works on two ranges at once: textMin and textMax are what the labels say, DataMin and DataMax
// are what the box spans. They agree except under proportionOfMax, where the texts are percentages
// while the box stays in scores.
void TOrdination3DScene::ComputeTicks(const TOrdination3DOptions& o, const Ordination3DSceneInput& in) {
    // The values the tick texts start and end at: the data range itself, or
    // under "Proportion of max" the range in percent of the largest one.
    std::array<float, 3> textMin = DataMin, textMax = DataMax;
    if (in.proportionOfMax) {
        std::array<float, 3> range{};
        for (std::size_t a = 0; a < 3; ++a)
            range[a] = DataMax[a] - DataMin[a];
        const float largest = *std::max_element(range.begin(), range.end());
        const bool strict = std::count(range.begin(), range.end(), largest) == 1;
        // Each percent range starts at 0. Ranges of 4, 2 and 1 become 0 to 100, 0 to 50 and 0 to
        // 25.
        for (std::size_t a = 0; a < 3; ++a) {
            textMin[a] = 0.0f;
            textMax[a] = strict && largest > 0.0f ? range[a] * 100.0f / largest : 0.0f;
        }
    }
    for (std::size_t a = 0; a < 3; ++a) {
        float min = textMin[a], max = textMax[a], range = max - min, interval = 0;
        int count = 0, decimals = 0;
        // A failed computation keeps the axis's previous ticks.
        if (CalcTickIntervals(min, max, range, interval, count, decimals, in.userTickIntervals[a],
                              in.snapRangeToTicks, '.', in.showError)) {
            // Under percent labelling the box is stretched by the same factor as the text range.
            // If 50 percent is widened to 60 and the data run from 1 to 3, DataMax becomes 1 + 2 x
            // 1.2 = 3.4.
            if (in.proportionOfMax) {
                // The box grows with the widened percent range; its lower
                // end stays where the data begin.
                if (textMax[a] != 0.0f)
                    DataMax[a] = DataMin[a] + (DataMax[a] - DataMin[a]) * (max / textMax[a]);
            } else {
                // The range goes back into the box so that first and last tick fall on its edges;
                // Build takes the scale from these values afterwards.
                DataMin[a] = min;
                DataMax[a] = max;
            }
            textMin[a] = min;
            textMax[a] = max;
            TickInterval[a] = interval;
            // The count is of intervals, and the loops run from 0 to the count inclusive, so the
            // limit of 200 gives at most MaxTicks marks.
            TickCount[a] = std::clamp(count, 0, MaxTicks - 1);
            TickDecimals[a] = decimals;
            LabelEveryTick[a] = true;
        } else {
            LabelEveryTick[a] = false;
        }
    }
    if (!o.TickLabels)
        return;
    // Pairs of axis index and end, 0 for the minimum and 1 for the maximum, in the slot order that
    // EndTickTexts promises.
    const int order[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}};
    for (int k = 0; k < 6; ++k) {
        const auto a = static_cast<std::size_t>(order[k][0]);
        EndTickTexts[static_cast<size_t>(k)] =
            TickLabelText(LabelEveryTick[a], TickDecimals[a], order[k][1] ? textMax[a] : textMin[a]);
    }
    for (std::size_t a = 0; a < 3; ++a) {
        // Cleared before the test, so an axis whose ticks failed shows no stale texts from an
        // earlier Build.
        TickTexts[a].clear();
        if (!LabelEveryTick[a])
            continue;
        // One more text than intervals: from 0 in steps of 20 with a count of 5, the texts run 0,
        // 20, 40, 60, 80, 100.
        TickTexts[a].reserve(static_cast<size_t>(TickCount[a]) + 1);
        for (int i = 0; i <= TickCount[a]; ++i)
            TickTexts[a].push_back(
                TickLabelText(true, TickDecimals[a], textMin[a] + static_cast<float>(i) * TickInterval[a]));
    }
}

bool TOrdination3DScene::Build(const TOrdination3DOptions& o, const Ordination3DSceneInput& in,
                               TSceneSink& sink) {
    bool any = false;
    FitBox(o, in, any);
    if (!any)
        return false;
    // Must run before the scale is taken, because it can widen DataMin and DataMax. The backdrop
    // needs tick counts for its lines even when no marks or labels are shown.
    if ((o.TickMarks && (o.TickLabels || in.customTicks)) || o.Backdrop)
        ComputeTicks(o, in);
    // Only the axis 1 range is tested; the other two divisions rely on FitBox having widened
    // narrow ranges.
    const float range1 = DataMax[0] - DataMin[0];
    if (range1 != 0.0f)
        AxisScale = {1000.0f / range1, -1000.0f / (DataMax[1] - DataMin[1]),
                     1000.0f / (DataMax[2] - DataMin[2])};
    else
        AxisScale = {0.0f, 0.0f, 0.0f};
    // Puts each minimum at 0 but the axis 2 minimum at 1000. For axis 2 from -1 to 3 the scale is
    // -250 and the offset 250 - 1000 = -750, so -1 maps to 1000 and 3 to 0.
    AxisOffset = {DataMin[0] * AxisScale[0], DataMin[1] * AxisScale[1] - 1000.0f, DataMin[2] * AxisScale[2]};

    // Depends on the scale and offset just set, and is ready before the vector layers receive this
    // scene.
    JointPlotOrigin = ToGl(in.rowCentroid);
    DrawPoints(o, in, sink);
    Ordination3DVectorLayers(*this, o, in, sink).Draw();

    // Rounding removes float noise, so the corners come out as whole box units, normally 0 and
    // 1000. Axis 2 runs backwards, which makes Y0 1000 and Y1 0.
    auto box = [this](int a, float v) {
        return static_cast<int>(std::lround(v * AxisScale[a] - AxisOffset[a]));
    };
    X0 = box(0, DataMin[0]);
    X1 = box(0, DataMax[0]);
    Y0 = box(1, DataMin[1]);
    Y1 = box(1, DataMax[1]);
    Z0 = box(2, DataMin[2]);
    Z1 = box(2, DataMax[2]);
    DrawFrame(o, in, sink);
    return true;
}

void TOrdination3DScene::DrawPoints(const TOrdination3DOptions& o, const Ordination3DSceneInput& in,
                                    TSceneSink& sink) {
    // The GL height of the box's lower face, normally -1. It repeats the rounding that Build
    // applies to Z0, which is not yet set when the points are drawn, so sticks end exactly on the
    // base frame.
    const float floor =
        (static_cast<float>(std::lround(DataMin[2] * AxisScale[2] - AxisOffset[2])) - 500.0f) / 500.0f;
    if (in.rows && (o.PlotPointsRow || o.PlotSticksRow)) {
        const GlPoint h = SymbolHalfSize(o.SymbolRowSize);
        for (size_t i = 0; i < in.rows->size(); ++i) {
            // The index passed to the callbacks is the position in the row list. Without a
            // rowHidden callback no row is skipped.
            if (in.rowHidden && in.rowHidden(static_cast<int>(i)))
                continue;
            const GlPoint p = ToGl((*in.rows)[i].Coordinates);
            sink.Color(in.rowColor ? in.rowColor(static_cast<int>(i)) : 0);
            sink.LineWidth(static_cast<float>(o.WeightSymbols));
            // The symbol is drawn also when only sticks are asked for.
            DrawSceneSymbol(sink, o.SymbolRow, p, h);
            if (o.PlotSticksRow) {
                sink.LineWidth(static_cast<float>(o.WeightStickLines));
                sink.Begin(ScenePrimitive::Lines);
                // Only GL y changes, so the stick drops straight down along axis 3.
                glLine(sink, p, {p[0], floor, p[2]});
                sink.End();
            }
        }
        sink.LineWidth(1.0f);
    }
    if (in.columns && in.columnsAsPoints && (o.PlotPointsCol || o.PlotSticksCol)) {
        const GlPoint h = SymbolHalfSize(o.SymbolColSize);
        // One colour serves all columns and is set once, whereas rows may each have their own.
        sink.Color(in.columnColor);
        for (const TGraphRec& c : *in.columns) {
            const GlPoint p = ToGl(c.Coordinates);
            sink.LineWidth(static_cast<float>(o.WeightSymbols));
            DrawSceneSymbol(sink, o.SymbolCol, p, h);
            if (o.PlotSticksCol) {
                // A second symbol marks the column's place on the floor.
                DrawSceneSymbol(sink, o.SymbolCol, {p[0], floor, p[2]}, h);
                sink.LineWidth(static_cast<float>(o.WeightStickLines));
                sink.Begin(ScenePrimitive::Lines);
                glLine(sink, p, {p[0], floor, p[2]});
                sink.End();
            }
        }
        sink.LineWidth(1.0f);
    }
}

// Anchors are rebuilt from nothing on each call, and the ready flags tell whether they were
// filled. Titles depend on AxisTitles alone; tick anchors also need the base frame and TickMarks.
void TOrdination3DScene::DrawFrame(const TOrdination3DOptions& o, const Ordination3DSceneInput& in,
                                   TSceneSink& sink) {
    TickAnchorsReady = false;
    AxisTitleAnchorsReady = false;
    for (auto& a : TickAnchors)
        a.clear();
    const float x0 = static_cast<float>(X0), x1 = static_cast<float>(X1);
    const float y0 = static_cast<float>(Y0), y1 = static_cast<float>(Y1);
    const float z0 = static_cast<float>(Z0), z1 = static_cast<float>(Z1);
    // Axis 2 is measured from Y1 up to Y0 so that all three extents are positive; a tick length is
    // a fiftieth of the extent, 20 box units of 1000.
    const std::array<float, 3> extent = {x1 - x0, y0 - y1, z1 - z0};
    const float len1 = extent[0] / 50.0f, len2 = extent[1] / 50.0f;
    const int quadrant = std::clamp(in.quadrant, 0, 3);
    const int labelQuadrant = std::clamp(in.labelQuadrant, 0, 3);
    // The corner of the upright axis, by quadrant.
    const float cornerX[4] = {x0, x1, x1, x0};
    const float cornerY[4] = {y0, y0, y1, y1};

    if (o.AxisTitles) {
        const float mx = (x0 + x1) / 2.0f, my = (y0 + y1) / 2.0f;
        AxisTitleAnchors = {boxPoint(mx, y0, z0), boxPoint(mx, y1, z0), boxPoint(x0, my, z0),
                            boxPoint(x1, my, z0),
                            boxPoint(cornerX[quadrant], cornerY[quadrant], z0 + extent[2] / 2.0f)};
        AxisTitleAnchorsReady = true;
    }
    if (!(o.BaseLine || o.ZAxis || o.CubeFrame || o.Backdrop))
        return;

    // Lengths of the mark inside and outside the box, per direction. The anchors use len1 and len2
    // instead, so labels keep their distance whatever the tick type.
    float in1 = 0, out1 = 0, in2 = 0, out2 = 0;
    switch (o.TickType) {
    case 0:
        in1 = len1, in2 = len2;
        break;
    case 1:
        out1 = len1, out2 = len2;
        break;
    case 2:
        in1 = out1 = len1, in2 = out2 = len2;
        break;
    default:
        break; // anchors without marks
    }
    // An axis without ticks gets no marks and no backdrop lines.
    auto spacing = [&](int a) {
        return TickCount[a] > 0 ? extent[a] / static_cast<float>(TickCount[a]) : 0.0f;
    };
    const bool upright = o.ZAxis || o.CubeFrame || o.Backdrop;

    sink.LineWidth(static_cast<float>(o.WeightFrame));
    sink.Color(in.frameColor);
    // All frame lines share this batch up to the End at the bottom; width and colour are set first
    // because GL accepts no line-width change inside a batch.
    sink.Begin(ScenePrimitive::Lines);
    if (o.BaseLine || o.CubeFrame || o.Backdrop) {
        boxLine(sink, x0, y0, z0, x1, y0, z0);
        boxLine(sink, x0, y1, z0, x1, y1, z0);
        boxLine(sink, x0, y0, z0, x0, y1, z0);
        boxLine(sink, x1, y0, z0, x1, y1, z0);
        if (o.TickMarks) {
            if (TickCount[0] > 0)
                for (int i = 0; i <= TickCount[0]; ++i) {
                    const float x = x0 + static_cast<float>(i) * spacing(0);
                    // Inward means towards smaller values on the Y0 edge and larger ones on the Y1
                    // edge. With Y0 at 1000 and a length of 20, the mark runs from 980 or out to
                    // 1020, and the anchor sits at 1020.
                    boxLine(sink, x, y0 - in2, z0, x, y0 + out2, z0);
                    TickAnchors[0].push_back(boxPoint(x, y0 + len2, z0));
                    boxLine(sink, x, y1 + in2, z0, x, y1 - out2, z0);
                    TickAnchors[1].push_back(boxPoint(x, y1 - len2, z0));
                }
            if (TickCount[1] > 0)
                for (int i = 0; i <= TickCount[1]; ++i) {
                    // Counts down from Y0, where the axis 2 minimum lies, so tick 0 matches the
                    // first tick text.
                    const float y = y0 - static_cast<float>(i) * spacing(1);
                    boxLine(sink, x0 + in1, y, z0, x0 - out1, y, z0);
                    TickAnchors[2].push_back(boxPoint(x0 - len1, y, z0));
                    boxLine(sink, x1 - in1, y, z0, x1 + out1, y, z0);
                    TickAnchors[3].push_back(boxPoint(x1 + len1, y, z0));
                }
            if (upright && TickCount[2] > 0)
                for (int i = 0; i <= TickCount[2]; ++i) {
                    const float z = z0 + static_cast<float>(i) * spacing(2);
                    // The marks turn with the corner: along axis 2 in quadrants 0 and 2, along
                    // axis 1 in 1 and 3, pointing out of the box on the outer side.
                    switch (quadrant) {
                    case 0:
                        boxLine(sink, x0, y0 - in2, z, x0, y0 + out2, z);
                        TickAnchors[4].push_back(boxPoint(x0, y0 + len2, z));
                        break;
                    case 1:
                        boxLine(sink, x1 - in1, y0, z, x1 + out1, y0, z);
                        TickAnchors[4].push_back(boxPoint(x1 + len1, y0, z));
                        break;
                    case 2:
                        boxLine(sink, x1, y1 + in2, z, x1, y1 - out2, z);
                        TickAnchors[4].push_back(boxPoint(x1, y1 - len2, z));
                        break;
                    default:
                        boxLine(sink, x0 + in1, y1, z, x0 - out1, y1, z);
                        TickAnchors[4].push_back(boxPoint(x0 - len1, y1, z));
                        break;
                    }
                }
            TickAnchorsReady = true;
        }
    }
    if (o.CubeFrame) {
        boxLine(sink, x0, y0, z1, x1, y0, z1);
        boxLine(sink, x0, y1, z1, x1, y1, z1);
        boxLine(sink, x0, y0, z1, x0, y1, z1);
        boxLine(sink, x1, y0, z1, x1, y1, z1);
        for (float x : {x0, x1})
            for (float y : {y0, y1})
                boxLine(sink, x, y, z0, x, y, z1);
    }
    if (o.ZAxis)
        boxLine(sink, cornerX[quadrant], cornerY[quadrant], z0, cornerX[quadrant], cornerY[quadrant], z1);
    if (o.Backdrop) {
        if (TickCount[0] > 0) {
            // The wall choice here and for axis 2 must agree with the switch for axis 3 below:
            // quadrant 0 uses Y1 and X0, 1 uses Y0 and X0, 2 uses Y0 and X1, 3 uses Y1 and X1.
            const float wall = (labelQuadrant == 1 || labelQuadrant == 2) ? y0 : y1;
            for (int i = 0; i <= TickCount[0]; ++i) {
                const float x = x0 + static_cast<float>(i) * spacing(0);
                boxLine(sink, x, y0, z0, x, y1, z0);
                boxLine(sink, x, wall, z0, x, wall, z1);
            }
        }
        if (TickCount[1] > 0) {
            const float wall = (labelQuadrant == 0 || labelQuadrant == 1) ? x0 : x1;
            for (int i = 0; i <= TickCount[1]; ++i) {
                const float y = y0 - static_cast<float>(i) * spacing(1);
                boxLine(sink, x0, y, z0, x1, y, z0);
                boxLine(sink, wall, y, z0, wall, y, z1);
            }
        }
        if (TickCount[2] > 0)
            for (int i = 0; i <= TickCount[2]; ++i) {
                const float z = z0 + static_cast<float>(i) * spacing(2);
                // Each level draws two lines that meet at the corner shared by the two walls.
                switch (labelQuadrant) {
                case 0:
                    boxLine(sink, x0, y0, z, x0, y1, z);
                    boxLine(sink, x0, y1, z, x1, y1, z);
                    break;
                case 1:
                    boxLine(sink, x1, y0, z, x0, y0, z);
                    boxLine(sink, x0, y0, z, x0, y1, z);
                    break;
                case 2:
                    boxLine(sink, x1, y1, z, x1, y0, z);
                    boxLine(sink, x1, y0, z, x0, y0, z);
                    break;
                default:
                    boxLine(sink, x0, y1, z, x1, y1, z);
                    boxLine(sink, x1, y1, z, x1, y0, z);
                    break;
                }
            }
    }
    sink.End();
    sink.LineWidth(1.0f);
}

} // namespace graphs
