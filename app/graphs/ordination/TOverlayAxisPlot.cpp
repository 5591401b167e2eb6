#include "graphs/ordination/TOverlayAxisPlot.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/ordination/core/GraphCorrelations.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace graphs {
namespace {

float readNumber(const std::string& text, float fallback) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end && end != text.c_str() ? v : fallback;
}

} // namespace

int TOverlayAxisPlot::stripSize(const ScatterLayoutInput& in) const {
    // A third of the smaller of the room left and right of the legends.
    const int width = in.clientWidth - 12, height = in.clientHeight - in.toolBarHeight - 12;
    return std::max(20, std::min(width, height) / 3);
}

OverlayBands TOverlayAxisPlot::bands(const ScatterLayoutInput& in) const {
    const int s = state_.graphOptions.OverlaySymbolSize;
    const int third = stripSize(in);
    OverlayBands b;
    b.left = third + 2 * s + 6;
    b.bottom = third + 2 * s + 6;
    return b;
}

void TOverlayAxisPlot::place(const ScatterLayoutInput& in, ScatterLayoutResult& L) {
    layout_ = L;
    const TGraphOptions& o = state_.graphOptions;
    const int s = o.OverlaySymbolSize;
    const int size = bands(in).left - 6;
    margin_ = 2 * s + 6 + o.WeightFrame;
    // 0: under the surface, as wide as it; 1: left of it, down to the
    // horizontal strip's bottom.
    Strips[0].Left = L.left;
    Strips[0].Top = L.top + L.height + 6;
    Strips[0].Width = L.width;
    Strips[0].Height = size;
    Strips[1].Left = L.left - size - 6;
    Strips[1].Top = L.top;
    Strips[1].Width = size;
    Strips[1].Height = L.height + size + 6;
    // The value scale: widened to whole tick intervals when they fit.
    ScaleMinimum = Minimum;
    ScaleRange = Range;
    TicksComputed = false;
    TickCount = 6;
    TickDecimals = 0;
    if (o.OverlayTickMarks && Range > 0) {
        float lo = Minimum, hi = Maximum, range = Range, interval = 0;
        int count = 6, decimals = 0;
        if (CalcTickIntervals(lo, hi, range, interval, count, decimals, std::string(), 0) && interval > 0 &&
            range > 0) {
            ScaleMinimum = lo;
            ScaleRange = range;
            TickInterval = interval;
            TickCount = count;
            TickDecimals = decimals;
            TicksComputed = true;
        }
    }
    ValueScale = ScaleRange == 0.0f ? 0.0f : static_cast<float>(size - 2 * margin_) / ScaleRange;
    // The r and tau block in the lower part of the vertical strip, beside
    // the horizontal one, centred on the strip's centre line.
    if (Labels[0]) {
        const QRect graph(L.left - L.overlayBands.left, L.top, L.graphWidth, L.graphHeight);
        const int centre = Strips[1].Left + Strips[1].Width / 2;
        std::array<QPoint, 8> at{};
        // Below the vertical strip's tick texts when the band under its
        // frame is too low for them.
        int below = L.height;
        for (const TickText& t : tickTexts(1))
            below = std::max(below, t.place.bottom() + 1);
        int top = Strips[1].Top + below + 6;
        auto height = [this](int k) { return Labels[static_cast<std::size_t>(k)]->Height; };
        auto width = [this](int k) { return Labels[static_cast<std::size_t>(k)]->Width; };
        for (int k : {0, 1, 2}) {
            at[static_cast<std::size_t>(k)] = {centre - width(k) / 2, top};
            top += height(k);
        }
        at[3] = {centre - 3 - width(3), top};
        at[4] = {centre + 3, top};
        top += std::max(height(3), height(4));
        at[5] = {centre - width(5) / 2, top};
        top += height(5);
        at[6] = {at[3].x(), top};
        at[7] = {at[4].x(), top};
        for (std::size_t k = 0; k < Labels.size(); ++k) {
            TMyLabel& l = *Labels[k];
            l.Visible = true;
            // A label the user dragged keeps its place within the graph.
            if (l.Moved && graph.contains(l.bounds()))
                continue;
            l.Moved = false;
            l.Left = at[k].x();
            l.Top = at[k].y();
        }
    }
    if (!Rows || Values.size() != Rows->size())
        return;
    // The envelope along each plotted axis, over the axis's data range.
    const float flexibility = readNumber(o.Flexibility, 8.2f);
    const double k = readNumber(o.EnvelopeStdDev, 2.0f);
    const std::size_t n = Rows->size();
    const double w0 = o.EnvelopeSparseDataType != 0 ? readNumber(o.EnvelopeMinToPlot, 3.0f)
                                                    : std::sqrt(static_cast<double>(n)) / 2.0;
    for (int which = 0; which < 2; ++which) {
        const std::size_t axis = static_cast<std::size_t>(which == 0 ? AxisX : AxisY);
        std::vector<float> x(n);
        float lo = 3.4e38f, hi = -3.4e38f;
        for (std::size_t j = 0; j < n; ++j) {
            x[j] = (*Rows)[j].Coordinates[axis];
            lo = std::min(lo, x[j]);
            hi = std::max(hi, x[j]);
        }
        Envelopes[static_cast<std::size_t>(which)] = ComputeEnvelopeCurve(
            x.data(), Values.data(), n, lo, hi - lo, KernelWidth(flexibility, hi - lo), w0, k);
    }
}

QRect TOverlayAxisPlot::frame(int which) const {
    // The strips share the main graph's frame: the horizontal strip's value
    // axis stands where the graph's left frame stands, the vertical strip's
    // value axis on the graph's frame bottom; the bands beside them take
    // the strips' tick texts as they take the graph's.
    const ScatterLayoutResult& L = layout_;
    const TLegendPlot& box = Strips[static_cast<std::size_t>(which)];
    if (which == 0) {
        const int left = std::clamp(L.leftBand + L.outerTick, 0, std::max(0, box.Width - 1));
        return {QPoint(left, 0), QPoint(box.Width - 1, box.Height - 1)};
    }
    const int top = L.titleHeight + L.contourLegendHeight;
    const int bottom =
        std::clamp(L.height - L.bottomBand - L.outerTick, top + 1, std::max(top + 1, L.height));
    return {QPoint(0, top), QPoint(box.Width - 1, bottom - 1)};
}

std::vector<TOverlayAxisPlot::TickText> TOverlayAxisPlot::tickTexts(int which) const {
    std::vector<TickText> out;
    const TGraphOptions& o = state_.graphOptions;
    if (!o.OverlayTickMarks || Range <= 0 || layout_.hScale == 0)
        return out;
    const QFontMetrics fm(makeGraphFont(state_.graphFonts[FontTickLabels]));
    std::vector<std::pair<float, QString>> marks;
    if (TicksComputed) {
        // Every other tick when asked, fewer still where neighbouring texts
        // would touch along the value axis.
        std::vector<QString> texts;
        std::vector<int> extents;
        for (int k = 0; k <= TickCount; ++k) {
            texts.push_back(QString::fromStdString(TickLabelText(true, TickDecimals, TickValue(k))));
            extents.push_back(which == 0 ? fm.height() : fm.horizontalAdvance(texts.back()));
        }
        const int step =
            TickLabelStep(extents, static_cast<double>(TickInterval) * ValueScale, o.LabelEveryOtherTick);
        for (int k = 0; k <= TickCount; k += step)
            marks.emplace_back(TickValue(k), texts[static_cast<std::size_t>(k)]);
    } else {
        for (float v : {Minimum, Maximum})
            marks.emplace_back(v, QString::number(static_cast<double>(v), 'g', 4));
    }
    const QRect f = frame(which);
    const TLegendPlot& box = Strips[static_cast<std::size_t>(which)];
    const int length = o.TickMarks ? 4 : 0;
    QRect last;
    for (const auto& [v, text] : marks) {
        const int at = valuePixel(which, v);
        const int tw = fm.horizontalAdvance(text), th = fm.height();
        // Beside the value axis, in the band left of the horizontal strip
        // and under the vertical one.
        const QRect place = which == 0
                                ? QRect(std::max(0, f.left() - 3 - tw),
                                        std::clamp(at - th / 2, 0, std::max(0, box.Height - th)), tw, th)
                                : QRect(std::clamp(at - tw / 2, 0, std::max(0, box.Width - tw)),
                                        f.bottom() + 2 + length / 2, tw, th);
        // A text kept inside the strip at its ends is left out where it
        // stands nearer another tick than its own, or would still come
        // within 4 pixels of the one before it.
        const double centre = which == 0 ? place.top() + th / 2.0 : place.left() + tw / 2.0;
        if (TicksComputed && std::fabs(centre - at) > TickInterval * ValueScale / 2.0)
            continue;
        if (!last.isNull() && place.adjusted(-4, -4, 4, 4).intersects(last))
            continue;
        out.push_back({place, text});
        last = place;
    }
    return out;
}

int TOverlayAxisPlot::valuePixel(int which, float v) const {
    const int d = static_cast<int>(std::lround((v - ScaleMinimum) * ValueScale));
    return which == 0 ? Strips[0].Height - margin_ - d : margin_ + d;
}

void TOverlayAxisPlot::paint(int which, QPainter& painter, bool bw, QPoint corner) const {
    const TGraphOptions& o = state_.graphOptions;
    const ScatterLayoutResult& L = layout_;
    if (L.hScale == 0 || !Rows)
        return;
    painter.save();
    painter.translate(corner);
    GdiCanvas canvas(painter);
    const TColor fg = state_.colorTables.foregroundBW[checkedBackground(o.GraphColor)];
    const TLegendPlot& box = Strips[static_cast<std::size_t>(which)];
    const QRect f = frame(which);
    // Pixel of an axis score along the strip, and of a row's point.
    auto axisPixel = [&](float a) { return which == 0 ? L.px(a) : L.py(a); };
    auto point = [&](float a, float v) {
        return which == 0 ? QPoint(axisPixel(a), valuePixel(which, v))
                          : QPoint(valuePixel(which, v), axisPixel(a));
    };
    // Frame: the value axis and the shared axis.
    canvas.setPen(fg, o.WeightFrame);
    if (which == 0) {
        canvas.moveTo(f.left(), 0);
        canvas.lineTo(f.left(), box.Height);
        canvas.moveTo(f.left(), f.bottom());
        canvas.lineTo(box.Width, f.bottom());
    } else {
        canvas.moveTo(f.right(), f.top());
        canvas.lineTo(f.right(), f.bottom() + 1);
        canvas.moveTo(0, f.bottom());
        canvas.lineTo(box.Width, f.bottom());
    }
    // The rows' points.
    const std::size_t axis = static_cast<std::size_t>(which == 0 ? AxisX : AxisY);
    const int symbol = o.SymbolsRow / 32;
    for (std::size_t j = 0; j < Rows->size() && j < Values.size(); ++j) {
        if (IsRowCategoryHidden(state_.coding, static_cast<int>(j)))
            continue;
        DrawPlotSymbol(canvas, point((*Rows)[j].Coordinates[axis], Values[j]), symbol, o.OverlaySymbolSize,
                       GetPointGroupColor(state_, static_cast<int>(j), bw));
    }
    // The curves stay inside the strip's frame: what runs beyond it is cut
    // off at the frame.
    painter.save();
    painter.setClipRect(f, Qt::IntersectClip);
    // The envelope, broken at its gaps.
    if (o.Envelope) {
        canvas.setPen(GetCategoryColor(state_, o.ColorEnvelopeLines, bw), o.WeightEnvelopeLines);
        bool drawing = false;
        for (const EnvelopePoint& e : Envelopes[static_cast<std::size_t>(which)]) {
            if (!e.has) {
                drawing = false;
                continue;
            }
            const QPoint p = point(e.position, e.value);
            if (drawing)
                canvas.lineTo(p.x(), p.y());
            else
                canvas.moveTo(p.x(), p.y());
            drawing = true;
        }
    }
    // The regression line over the axis's data, clipped to the variable's range.
    if (o.Regression && Range > 0) {
        float lo = 3.4e38f, hi = -3.4e38f;
        for (const TGraphRec& r : *Rows) {
            lo = std::min(lo, r.Coordinates[axis]);
            hi = std::max(hi, r.Coordinates[axis]);
        }
        const float b = Slope[static_cast<std::size_t>(which)],
                    a = Intercept[static_cast<std::size_t>(which)];
        float x0 = lo, x1 = hi, y0 = a + b * lo, y1 = a + b * hi;
        auto clip = [&](float& x, float& y) {
            if (b == 0.0f)
                return;
            if (y < Minimum) {
                y = Minimum;
                x = (Minimum - a) / b;
            } else if (y > Maximum) {
                y = Maximum;
                x = (Maximum - a) / b;
            }
        };
        clip(x0, y0);
        clip(x1, y1);
        if (y0 >= Minimum && y0 <= Maximum && y1 >= Minimum && y1 <= Maximum) {
            canvas.setPen(GetCategoryColor(state_, o.ColorRegressionLines, bw), o.WeightRegressionLines);
            const QPoint p0 = point(x0, y0), p1 = point(x1, y1);
            canvas.moveTo(p0.x(), p0.y());
            canvas.lineTo(p1.x(), p1.y());
        }
    }
    painter.restore();
    // The value scale: a tick at every interval, and the texts that do not
    // run into each other (every other one with "Label Every Other Tick"
    // from five intervals on); without intervals only the ends of the
    // variable's range are written.
    if (o.OverlayTickMarks && Range > 0) {
        const int length = o.TickMarks ? 4 : 0;
        canvas.setPen(fg, std::max<int>(1, o.WeightTicks));
        if (TicksComputed && length > 0)
            for (int k = 0; k <= TickCount; ++k) {
                const int at = valuePixel(which, TickValue(k));
                if (which == 0) {
                    canvas.moveTo(f.left(), at);
                    canvas.lineTo(f.left() + length, at);
                } else {
                    canvas.moveTo(at, f.bottom());
                    canvas.lineTo(at, f.bottom() - length);
                }
            }
        canvas.setFont(makeGraphFont(state_.graphFonts[FontTickLabels]));
        canvas.setTextColor(fg);
        canvas.setTextBackground(false);
        for (const TickText& t : tickTexts(which))
            canvas.textOut(t.place.left(), t.place.top(), t.text);
    }
    canvas.setPen(fg, 1);
    painter.restore();
    // On output the block's labels are written where they stand.
    if (which == 1 && state_.graphDrawState.drawingToOutput) {
        const QPoint origin(box.Left - corner.x(), box.Top - corner.y());
        for (const auto& l : Labels)
            if (l && l->Visible) {
                l->FontColor = toQColor(fg);
                l->paint(painter, origin);
            }
    }
}

void TOverlayAxisPlot::HideLabels() {
    for (auto& l : Labels)
        if (l)
            l->Visible = false;
}

} // namespace graphs
