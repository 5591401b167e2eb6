#include "graphs/ordination/JointPlotOverlay.h"

#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"

namespace graphs {

void JointPlotOverlay::addExtents(const ScatterLayoutInput&, float& minX, float& minY, float& maxX,
                                  float& maxY) const {
    if (!List.biplot)
        return;
    for (const JointPlotRecord& r : List.records) {
        if (!r.shown)
            continue;
        const float x = r.plottedTip[static_cast<std::size_t>(AxisX)];
        const float y = r.plottedTip[static_cast<std::size_t>(AxisY)];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
}

void JointPlotOverlay::place(const ScatterLayoutInput&, ScatterLayoutResult& L) {
    VectorLength = JointPlotList::vectorLength(L.rangeX, L.hScale, L.rangeY, L.vScale);
    if (!List.biplot) {
        // Half the longer side reaches past the frame along the shorter one,
        // and past the nearer edge when the centre is off the middle: a
        // vector would then run through the title or off the picture. All
        // vectors shrink together until the longest stays inside the frame
        // (with room for half the pen), so their lengths keep their ratios.
        const TGraphOptions& o = state_.graphOptions;
        const PixelBox in = L.insideFrame(o.WeightFrame + 1);
        const int pen = static_cast<int>(o.WeightJointPlots) / 2;
        VectorLength =
            List.fittedVectorLength(VectorLength, state_.graphOptionExtras.VectorScale,
                                    in.right - 1 - pen - L.centrePixelX, L.centrePixelX - in.left - pen,
                                    L.centrePixelY - in.top - pen, in.bottom - 1 - pen - L.centrePixelY);
    }
    for (std::size_t i = 0; i < List.records.size() && i < Labels.size(); ++i) {
        JointPlotRecord& r = List.records[i];
        const TMyLabel& label = *Labels[i];
        bool left = r.signedX < 0, down = r.signedY < 0;
        if (List.biplot) {
            left = L.px(r.plottedTip[static_cast<std::size_t>(AxisX)]) < L.centrePixelX;
            down = L.py(r.plottedTip[static_cast<std::size_t>(AxisY)]) > L.centrePixelY;
        }
        r.labelLeftOffset = left ? label.Width : 0;
        r.labelDownOffset = down ? label.Height : 0;
    }
}

QPoint JointPlotOverlay::vectorEnd(const ScatterLayoutResult& L, std::size_t i) const {
    const JointPlotRecord& r = List.records[i];
    if (List.biplot)
        return QPoint(L.px(r.plottedTip[static_cast<std::size_t>(AxisX)]),
                      L.py(r.plottedTip[static_cast<std::size_t>(AxisY)]));
    const int scale = state_.graphOptionExtras.VectorScale;
    return QPoint(JointPlotList::vectorEndX(L.centrePixelX, r.signedX, VectorLength, scale),
                  JointPlotList::vectorEndY(L.centrePixelY, r.signedY, VectorLength, scale));
}

void JointPlotOverlay::draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift,
                            bool toOutput, QPoint labelOrigin) {
    const TGraphOptions& o = state_.graphOptions;
    const TColor colour = GetCategoryColor(state_, o.ColorJointPlots, bw);
    const QPoint centre(L.centrePixelX + shift, L.centrePixelY);
    // A tip near the frame would leave its label over the frame or the
    // title, or cut at the picture's edge (the frame's right edge is the
    // surface's): such a label is moved inward to stand whole inside the
    // frame, the same on screen and in every picture.
    const PixelBox inside = L.insideFrame(o.WeightFrame + (state_.graphDrawState.drawingToPrinter ? 1 : 0));
    canvas.setPen(colour, o.WeightJointPlots);
    // Labels already placed: a label that would cover one of them moves
    // beside it (one the user dragged stays where it was put).
    std::vector<PixelBox> placed;
    for (std::size_t i = 0; i < List.records.size(); ++i) {
        const JointPlotRecord& r = List.records[i];
        TMyLabel* label = i < Labels.size() ? Labels[i].get() : nullptr;
        if (!r.shown) {
            if (label && !toOutput)
                label->Visible = false;
            continue;
        }
        const QPoint e = vectorEnd(L, i);
        const QPoint end(e.x() + shift, e.y());
        canvas.moveTo(centre.x(), centre.y());
        canvas.lineTo(end.x(), end.y());
        if (o.JointPlotArrowheads) {
            ArrowHeadPoints()[0] = centre;
            DrawArrowHead(canvas, end, static_cast<unsigned>(o.JointPlotWeightArrowheads),
                          end.x() >= centre.x());
        }
        if (!label)
            continue;
        const QPoint drag = label->Offsets(AxisPair);
        int left = e.x() + drag.x() - r.labelLeftOffset;
        int top = e.y() + drag.y() + r.labelDownOffset - label->Height;
        moveInside(inside, label->Width, label->Height, left, top);
        if (o.JointPlotLabels) {
            if (drag.isNull())
                moveClear(placed, inside, label->Width, label->Height, left, top);
            placed.push_back({left, top, left + label->Width, top + label->Height});
        }
        if (toOutput) {
            if (o.JointPlotLabels) {
                canvas.setFont(label->Font);
                canvas.setTextColor(colour);
                canvas.setTextBackground(false);
                canvas.textOut(left + shift, top, label->text());
            }
        } else {
            label->Left = labelOrigin.x() + left;
            label->Top = labelOrigin.y() + top;
            label->FontColor = toQColor(colour);
            label->Visible = o.JointPlotLabels;
        }
    }
    canvas.setPen(colour, 1);
    if (o.JointPlotCenterCross) {
        canvas.moveTo(centre.x() - 3, centre.y());
        canvas.lineTo(centre.x() + 4, centre.y());
        canvas.moveTo(centre.x(), centre.y() - 3);
        canvas.lineTo(centre.x(), centre.y() + 4);
    }
}

} // namespace graphs
