/*
 * Sends the line work of the scene to a sink as coloured segments and arrowheads, converting score
 * coordinates to GL points through the scene. Draw runs four layers in a fixed order, and each
 * returns early when its input is absent. They share the sink, whose line width each layer sets
 * and then puts back to 1, and the filled_ flag, which passes from one layer to the next. That
 * makes the order of the layers significant for the result.
 */
#include "graphs/threed/core/Ordination3DVectorLayers.h"

#include "graphs/threed/core/Ordination3DJointPlot.h"

#include <cmath>

namespace graphs {

void Ordination3DVectorLayers::Draw() {
    DrawColumnLines();
    DrawJointPlot();
    DrawRowPatternVectors();
    DrawManualVectors();
}

// A symbol other than 0 or 1 takes the style of whichever layer last set one, or filled if none
// did.
void Ordination3DVectorLayers::ChooseStyle(int symbol) {
    if (symbol == 0)
        filled_ = false;
    else if (symbol == 1)
        filled_ = true;
}

// Sets no colour, so the head takes the one current in the sink. The base lies on the line behind
// the tip and is spread along the x, y and z axes in turn. On a line parallel to x the first
// triangle collapses to a line and the other two show the head. Size 4 gives a length of 0.052 and
// a half-width of 0.02.
void Ordination3DVectorLayers::DrawArrowhead(TSceneSink& sink, bool filled, int size, const GlPoint& start,
                                             const GlPoint& tip) {
    GlPoint d{tip[0] - start[0], tip[1] - start[1], tip[2] - start[2]};
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // For a line of no length d is all zero, so any divisor but 0 will do; the base then falls on
    // the tip.
    if (length == 0.0f)
        length = 1.0f;
    const float a = static_cast<float>(size);
    GlPoint base{};
    for (std::size_t k = 0; k < 3; ++k)
        base[k] = tip[k] - d[k] / length * 0.013f * a;
    const float w = 0.005f * a;
    for (std::size_t k = 0; k < 3; ++k) {
        GlPoint left = base, right = base;
        left[k] += w;
        right[k] -= w;
        sink.Begin(filled ? ScenePrimitive::Triangles : ScenePrimitive::LineStrip);
        sink.Vertex(tip[0], tip[1], tip[2]);
        sink.Vertex(left[0], left[1], left[2]);
        sink.Vertex(right[0], right[1], right[2]);
        // A line strip does not close itself, so the outline returns to the tip; filled triangles
        // need just three vertices.
        if (!filled)
            sink.Vertex(tip[0], tip[1], tip[2]);
        sink.End();
    }
}

// Does no range check: callers must first reject indices below 0 or past the last row.
GlPoint Ordination3DVectorLayers::Row(std::int32_t index) const {
    return scene_.ToGl((*in_.rows)[static_cast<std::size_t>(index)].Coordinates);
}

bool Ordination3DVectorLayers::Hidden(std::int32_t row) const {
    return in_.rowHidden && in_.rowHidden(row);
}

void Ordination3DVectorLayers::Segment(const GlPoint& from, const GlPoint& to, TColor color) {
    sink_.Color(color);
    sink_.Begin(ScenePrimitive::Lines);
    sink_.Vertex(from[0], from[1], from[2]);
    sink_.Vertex(to[0], to[1], to[2]);
    sink_.End();
}

void Ordination3DVectorLayers::DrawColumnLines() {
    if (!in_.columns || !in_.columnsAsLines || !o_.PlotPointsCol)
        return;
    const GlPoint& origin = scene_.JointPlotOrigin;
    sink_.LineWidth(static_cast<float>(o_.WeightColumnLines));
    for (const TGraphRec& c : *in_.columns)
        Segment(origin, scene_.ToGl(c.Coordinates), in_.columnLineColor);
    if (o_.ColumnLinesArrowheads) {
        ChooseStyle(o_.ColumnLinesArrowSymbol);
        for (const TGraphRec& c : *in_.columns)
            DrawArrowhead(sink_, filled_, o_.ColumnLinesArrowSize, origin, scene_.ToGl(c.Coordinates));
    }
    sink_.LineWidth(1.0f);
}

void Ordination3DVectorLayers::DrawJointPlot() {
    if (!in_.jointPlot)
        return;
    const Ordination3DJointPlot& jp = *in_.jointPlot;
    const GlPoint& origin = scene_.JointPlotOrigin;
    // Collected once so that the lines and the arrowheads below use the same ends. A record that
    // is not shown, or that has no RSigned entry outside a biplot, adds none.
    std::vector<GlPoint> ends;
    for (std::size_t i = 0; i < jp.List.records.size(); ++i) {
        const JointPlotRecord& rec = jp.List.records[i];
        if (!rec.shown)
            continue;
        if (jp.List.biplot)
            ends.push_back(scene_.ToGl(rec.plottedTip));
        else if (i < jp.RSigned.size())
            ends.push_back(Ordination3DJointPlot::VectorEnd(origin, jp.RSigned[i], in_.jointPlotScaling));
    }
    sink_.LineWidth(static_cast<float>(o_.WeightJointPlots));
    sink_.Color(in_.jointPlotColor);
    if (!ends.empty()) {
        sink_.Begin(ScenePrimitive::Lines);
        for (const GlPoint& e : ends) {
            sink_.Vertex(origin[0], origin[1], origin[2]);
            sink_.Vertex(e[0], e[1], e[2]);
        }
        sink_.End();
    }
    // Back to width 1 before the centre cross, so that it does not take the joint-plot weight; the
    // arrowheads set that weight again.
    sink_.LineWidth(1.0f);
    if (o_.JointPlotCenterCross)
        DrawSceneSymbol(sink_, 4, origin, scene_.SymbolHalfSize(o_.SymbolRowSize));
    if (o_.JointPlotArrowheads) {
        sink_.LineWidth(static_cast<float>(o_.WeightJointPlots));
        ChooseStyle(o_.JointPlotArrowSymbol);
        for (const GlPoint& e : ends)
            DrawArrowhead(sink_, filled_, o_.JointPlotArrowSize, origin, e);
        sink_.LineWidth(1.0f);
    }
}

void Ordination3DVectorLayers::DrawRowPatternVectors() {
    if (!in_.rows || !in_.rowPatternLines)
        return;
    const auto rows = static_cast<std::int32_t>(in_.rows->size());
    const bool arrows = o_.SuccessionalArrowheads && !in_.grid;
    sink_.LineWidth(static_cast<float>(in_.grid ? o_.WeightGrids : o_.WeightVectors));
    ChooseStyle(o_.SuccessionalArrowSymbol);
    // The score origin in GL space, from which the vectors start when the points are translated.
    const GlPoint zero = scene_.ToGl({0.0f, 0.0f, 0.0f});
    auto color = [this](std::int32_t r) {
        return in_.vectorColor ? in_.vectorColor(r) : in_.columnLineColor;
    };
    for (const auto& line : *in_.rowPatternLines) {
        std::int32_t previous = -1;
        for (std::int32_t r : line) {
            // A bad index is passed over without resetting previous, so the line joins the valid
            // rows on either side of it.
            if (r < 0 || r >= rows)
                continue;
            if (in_.pointsTranslated && !in_.grid) {
                if (!Hidden(r)) {
                    Segment(zero, Row(r), color(r));
                    if (o_.SuccessionalArrowheads)
                        DrawArrowhead(sink_, filled_, o_.SuccessionalArrowSize, zero, Row(r));
                }
            } else if (previous >= 0 && !Hidden(r)) {
                Segment(Row(previous), Row(r), color(r));
            }
            // Hidden rows also become previous. With rows 0, 1, 2 and row 1 hidden, 0 to 1 is not
            // drawn but 1 to 2 is, starting at the hidden row's position.
            previous = r;
        }
        // A connected line gets one head, at its last valid row, and none if that row is hidden.
        // Translated vectors already got theirs one by one.
        if (arrows && !in_.pointsTranslated && previous >= 0 && line.size() > 1 && !Hidden(previous)) {
            std::int32_t before = -1;
            // The test lowers k before the body runs, so the search starts at the last entry but
            // one and the unsigned k cannot wrap inside it. For 4, -1, 7 it skips -1 and finds 4,
            // and the head points from 4 to 7.
            for (std::size_t k = line.size() - 1; k-- > 0;)
                if (line[k] >= 0 && line[k] < rows) {
                    before = line[k];
                    break;
                }
            if (before >= 0)
                DrawArrowhead(sink_, filled_, o_.SuccessionalArrowSize, Row(before), Row(previous));
        }
    }
    sink_.LineWidth(1.0f);
}

void Ordination3DVectorLayers::DrawManualVectors() {
    if (!in_.rows || !in_.manualSeries)
        return;
    const auto rows = static_cast<std::int32_t>(in_.rows->size());
    sink_.LineWidth(static_cast<float>(o_.WeightVectors));
    ChooseStyle(o_.SuccessionalArrowSymbol);
    const GlPoint zero = scene_.ToGl({0.0f, 0.0f, 0.0f});
    auto color = [this](std::int32_t r) {
        return in_.vectorColor ? in_.vectorColor(r) : in_.columnLineColor;
    };
    for (const auto& series : *in_.manualSeries) {
        if (in_.pointsTranslated) {
            if (series.size() < 2)
                continue;
            // Starts at 1: the first entry of a series gets no vector of its own, which is why
            // shorter series are left out above.
            for (std::size_t k = 1; k < series.size(); ++k) {
                const std::int32_t r = series[k];
                if (r < 0 || r >= rows || Hidden(r))
                    continue;
                Segment(zero, Row(r), color(r));
                if (o_.SuccessionalArrowheads)
                    DrawArrowhead(sink_, filled_, o_.SuccessionalArrowSize, zero, Row(r));
            }
            continue;
        }
        if (!(o_.LabelPointsRow || o_.PlotPointsRow))
            continue;
        // Remembers the last segment really drawn, so the head sits there even when later rows are
        // hidden. For 0, 1, 2, 3 with row 3 hidden, it lies on 1 to 2.
        std::int32_t previous = -1, lastFrom = -1, lastTo = -1;
        int segments = 0;
        for (std::int32_t r : series) {
            if (r < 0 || r >= rows)
                continue;
            if (previous >= 0 && !Hidden(r)) {
                Segment(Row(previous), Row(r), color(r));
                lastFrom = previous;
                lastTo = r;
                ++segments;
            }
            previous = r;
        }
        // A series of one segment stays without a head.
        if (o_.SuccessionalArrowheads && segments >= 2)
            DrawArrowhead(sink_, filled_, o_.SuccessionalArrowSize, Row(lastFrom), Row(lastTo));
    }
    sink_.LineWidth(1.0f);
}

} // namespace graphs
