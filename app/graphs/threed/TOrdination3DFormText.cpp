// The texts painted over the rendered 3D picture: tick values, axis and
// graph titles, point and joint-plot labels, and the group legend.

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TMyLabel.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "base/StdText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace graphs {

namespace {

using stdtext::local8;

// Shift factors of a label edge seen at angle `a` degrees: fx leans the
// text sideways, fy moves it below its anchor as the edge turns away.
void tickLabelShift(int a, double& fx, double& fy) {
    // In C++ the % of a negative number is negative, so 360 is added and the remainder taken
    // again: -270 becomes 90. The result lies in 0 to 359.
    a = ((a % 360) + 360) % 360;
    // fx runs from 0 at 0 degrees to -0.5 at 90, through 0 at 180 to 0.5 at 270 and back to 0,
    // with no jump where the branches meet. An edge at 45 degrees gets -0.25.
    if (a < 90)
        fx = -a / 180.0;
    else if (a < 270)
        fx = (a - 180) / 180.0;
    else
        fx = (360 - a) / 180.0;
    // fy is 0 at 0 degrees, -0.5 at 90 and 270 and -1 at 180. Screen y grows downwards, so the
    // more negative values lift the text.
    fy = std::abs(180 - a) / 180.0 - 1.0;
}

int nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// drawText takes the baseline, so the ascent is added to make `top` the upper edge. The font must
// be set on the painter beforehand, because its metrics are read here.
void drawTextAt(QPainter& p, int left, int top, const QString& text) {
    p.drawText(QPoint(left, top + p.fontMetrics().ascent()), text);
}

} // namespace

// Projects the anchors of tick labels and axis titles together, then writes ticks, axis titles,
// joint-plot labels, point labels and graph title. Ticks must come before the axis titles, which
// are moved by distances measured while the tick labels are written.
void TOrdination3DForm::DrawLabels(QPainter& painter, QSize size) {
    const TOrdination3DOptions& o = State().ordination3DOptions;
    // A label not placed in this frame cannot be grabbed.
    for (const auto& label : titleLabels_)
        label->Visible = false;
    for (const auto& label : jointPlotLabels_)
        label->Visible = false;
    // Fonts are picked by position: 0 graph title, 1 row labels, 2 column labels, 3 axis titles, 4
    // joint-plot labels, 5 tick labels; the legend takes 6.
    const FontsOf<TOrdination3DOptions>& fonts = State().ordination3DFonts;
    painter.setPen(toQColor(Ordination3DForeground(State().colorTables, o)));

    // Tick-label and axis-title anchors in one feedback pass. An axis whose
    // every tick is labelled sends all its ticks, another only its ends.
    std::vector<GlPoint> anchors;
    const bool ticks = model_.Scene.TickAnchorsReady && o.TickLabels;
    // Edges 0 and 1 carry the ticks of the first axis, 2 and 3 those of the second, 4 those of the
    // upright third. The loops below rely on this order.
    const int edgeAxis[5] = {0, 0, 1, 1, 2};
    if (ticks)
        for (int e = 0; e < 5; ++e) {
            const auto& a = model_.Scene.TickAnchors[static_cast<size_t>(e)];
            if (a.empty())
                continue;
            if (model_.Scene.LabelEveryTick[edgeAxis[e]])
                anchors.insert(anchors.end(), a.begin(), a.end());
            else {
                anchors.push_back(a.front());
                anchors.push_back(a.back());
            }
        }
    // Titles follow the tick anchors: five edges sending their two ends put the first title at 10,
    // and without ticks it is at 0.
    const std::size_t titleStart = anchors.size();
    const bool titles = o.AxisTitles && model_.Scene.AxisTitleAnchorsReady;
    if (titles)
        anchors.insert(anchors.end(), model_.Scene.AxisTitleAnchors.begin(),
                       model_.Scene.AxisTitleAnchors.end());
    const auto at = renderer_.Project(model_.Camera, size, anchors);

    // Running position in `at`, shared by the five edges. It must pass over as many entries as the
    // first loop put in for an edge, or the later edges would read another edge's positions.
    std::size_t item = 0;
    int lastShift[4][2] = {};
    int widestUpright = 0;
    std::array<bool, 4> sides{true, true, true, true};
    if (o.LabelOneAxisSide) {
        const int lq = model_.LabelQuadrant;
        // A quadrant from 0 to 3 selects one edge of each of the first two axes: 0 gives edges 0
        // and 3, 1 gives 1 and 3, 2 gives 1 and 2, 3 gives 0 and 2.
        sides = {lq == 0 || lq == 3, lq == 1 || lq == 2, lq == 2 || lq == 3, lq == 0 || lq == 1};
    }
    // Each of the four edges is seen from its own direction. At a camera angle of 30 the values
    // are 30, -150, -240 and -60, which tickLabelShift reads as 30, 210, 120 and 300.
    const int angles[4] = {model_.Camera.HorizontalAngle, model_.Camera.HorizontalAngle - 180,
                           model_.Camera.HorizontalAngle - 270, model_.Camera.HorizontalAngle - 90};
    if (ticks && model_.Camera.LabelsInView()) {
        painter.setFont(makeGraphFont(fonts[5]));
        const QFontMetrics fm = painter.fontMetrics();
        // The texts written so far: one that would come within 4 pixels of
        // another (where two edges meet at a corner of the box) is left out.
        std::vector<QRect> written;
        // The list is captured by reference, so texts accepted later count too and the edge
        // handled first keeps its text. A gap of 4 blank pixels passes, one of 3 does not.
        const auto clear = [&written](const QRect& r) {
            return std::none_of(written.begin(), written.end(),
                                [&r](const QRect& w) { return r.adjusted(-4, -4, 4, 4).intersects(w); });
        };
        for (int e = 0; e < 5; ++e) {
            const int axis = edgeAxis[e];
            const auto& edgeAnchors = model_.Scene.TickAnchors[static_cast<size_t>(e)];
            if (edgeAnchors.empty())
                continue;
            const int count = model_.Scene.TickCount[axis];
            const bool every = model_.Scene.LabelEveryTick[axis];
            const int items = every ? static_cast<int>(edgeAnchors.size()) : 2;
            double fx = 0, fy = 0;
            if (e < 4)
                tickLabelShift(angles[e], fx, fy);
            // Every other tick when asked, fewer still where neighbouring
            // texts would touch along the edge as it is seen: each text's
            // extent along the edge's direction on the screen against the
            // least distance between two neighbouring projected ticks.
            int step = 1;
            if (every) {
                double spacing = std::numeric_limits<double>::max();
                std::optional<QPointF> first, last;
                for (int i = 0; i < items; ++i) {
                    const auto& b = at[item + static_cast<std::size_t>(i)];
                    if (!b)
                        continue;
                    if (!first)
                        first = b;
                    last = b;
                    if (i == 0)
                        continue;
                    if (const auto& a = at[item + static_cast<std::size_t>(i) - 1])
                        spacing = std::min(spacing, std::hypot(b->x() - a->x(), b->y() - a->y()));
                }
                const QPointF run = first && last ? *last - *first : QPointF();
                const double length = std::hypot(run.x(), run.y());
                // ux and uy are the shares of the edge's direction across and down the screen. A
                // run of 30 by 40 gives 0.6 and 0.8, so a text 40 wide and 15 high takes 24 + 12 =
                // 36 pixels along the edge. A run of no length counts as upright, which avoids
                // dividing by zero.
                const double ux = length > 0 ? std::abs(run.x()) / length : 0,
                             uy = length > 0 ? std::abs(run.y()) / length : 1;
                const auto& texts = model_.Scene.TickTexts[axis];
                std::vector<int> extents;
                for (int i = 0; i < items; ++i) {
                    const QString text = static_cast<std::size_t>(i) < texts.size()
                                             ? local8(texts[static_cast<size_t>(i)])
                                             : QString();
                    extents.push_back(
                        static_cast<int>(std::ceil(ux * fm.horizontalAdvance(text) + uy * fm.height())));
                }
                // The result is a divisor below, so it must not be 0; a step of 3 writes ticks 0,
                // 3, 6 and so on.
                step = TickLabelStep(extents, spacing, o.LabelEveryOtherTick);
            }
            // `item` advances in the loop header so that the skips below pass over their anchor as
            // well.
            for (int i = 0; i < items; ++i, ++item) {
                const int tick = every ? i : (i == 0 ? 0 : count);
                if (every && tick % step != 0)
                    continue;
                if (e == 4 && tick == 0)
                    continue; // the floor's value stands on the other axes
                if (e < 4 && !sides[static_cast<size_t>(e)])
                    continue;
                if (e == 4 && !(o.ZAxis || o.CubeFrame))
                    continue;
                const std::optional<QPointF>& p = at[item];
                if (!p)
                    continue;
                // End texts are stored as the first ends of axes 0 and 1, then their far ends,
                // then both ends of axis 2: the far end of axis 1 is entry 1 + 2 = 3.
                const QString text =
                    local8(every ? model_.Scene.TickTexts[axis][static_cast<size_t>(tick)]
                                 : model_.Scene.EndTickTexts[static_cast<size_t>(
                                       axis == 2 ? (tick == 0 ? 4 : 5) : axis + (tick == 0 ? 0 : 2))]);
                const int textWidth = fm.horizontalAdvance(text), h = fm.height();
                if (e == 4) {
                    const QRect place(nearest(p->x()) - (textWidth + 6), nearest(p->y()) - h / 2, textWidth,
                                      h);
                    if (!clear(place))
                        continue;
                    written.push_back(place);
                    widestUpright = std::max(widestUpright, textWidth);
                    drawTextAt(painter, place.left(), place.top(), text);
                    continue;
                }
                // `dx` is subtracted, so fx of 0 centres the text and -0.5 moves it 15 pixels
                // further left. With a height of 16, `dy` is 6 at 0 degrees and -28 + 6 = -22 at
                // 180, which leaves 6 pixels between text and tick either way.
                const int dx = textWidth / 2 - nearest(30 * fx);
                const int dy = nearest((h + 12) * fy) + 6;
                // Noted before the overlap test, so a text left out for lack of room still moves
                // the title.
                lastShift[e][0] = dx;
                lastShift[e][1] = dy;
                const QRect place(nearest(p->x()) - dx, nearest(p->y()) + dy, textWidth, h);
                if (!clear(place))
                    continue;
                written.push_back(place);
                drawTextAt(painter, place.left(), place.top(), text);
            }
        }
    }
    if (titles && model_.Camera.LabelsInView()) {
        painter.setFont(makeGraphFont(fonts[3]));
        const QFontMetrics fm = painter.fontMetrics();
        const QString names[5] = {QStringLiteral("Axis 1"), QStringLiteral("Axis 1"),
                                  QStringLiteral("Axis 2"), QStringLiteral("Axis 2"),
                                  QStringLiteral("Axis 3")};
        for (int t = 0; t < 5; ++t) {
            const std::optional<QPointF>& p = at[titleStart + static_cast<size_t>(t)];
            const int textWidth = fm.horizontalAdvance(names[t]), h = fm.height();
            if (!p)
                continue;
            if (t == 4) {
                // The title clears the 6-pixel gap and the widest tick text written on this edge,
                // with 12 pixels to spare.
                if (o.ZAxis || o.CubeFrame || o.Backdrop)
                    PlaceTitle(painter, 5, nearest(p->x()) - (textWidth + widestUpright + 18),
                               nearest(p->y()) + h / 2 - h, names[t]);
                continue;
            }
            if (!sides[static_cast<size_t>(t)])
                continue;
            double fx = 0, fy = 0;
            tickLabelShift(angles[t], fx, fy);
            // The title swings out further than the tick labels. For a title 40 wide, fx of -0.5
            // gives 20 + 20 + 72 = 112, so its right end is 72 pixels left of the anchor; fx of
            // 0.5 gives -72, the mirror image.
            int dx = textWidth / 2 - nearest(textWidth * fx) - nearest(144 * fx);
            int dy = nearest((h + 42) * fy) + 18;
            if (o.TickLabels) {
                dx += nearest(std::abs(fx) * 2 * lastShift[t][0]);
                dy += lastShift[t][1] + 12;
            }
            PlaceTitle(painter, 1 + t, nearest(p->x()) - dx, nearest(p->y()) + dy, names[t]);
        }
    }

    // Joint-plot labels at the ends of the shown vectors, in the vectors'
    // colour.
    jointPlotLabelPoints_.clear();
    // The points were cleared first, so nothing from an earlier frame remains when the labels are
    // off. When filled, they run parallel to `which`: if records 0 and 2 are shown, point 1
    // belongs to record 2.
    if (model_.JointPlot && model_.JointPlotDown && o.JointPlotLabels) {
        std::vector<GlPoint> ends;
        std::vector<std::size_t> which;
        const auto& records = model_.JointPlot->List.records;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!records[i].shown)
                continue;
            ends.push_back(model_.JointPlot->List.biplot
                               ? model_.Scene.ToGl(records[i].plottedTip)
                               : Ordination3DJointPlot::VectorEnd(model_.Scene.JointPlotOrigin,
                                                                  model_.JointPlot->RSigned[i],
                                                                  State().graphOptionExtras.VectorScale));
            which.push_back(i);
        }
        jointPlotLabelPoints_ = renderer_.Project(model_.Camera, size, ends);
        if (o.ThreeDLabels && depthOfFrame_) {
            const std::vector<bool> behind = renderer_.Behind(model_.Camera, size, ends, 0.01f);
            for (std::size_t k = 0; k < behind.size(); ++k)
                if (behind[k])
                    jointPlotLabelPoints_[k].reset();
        }
        painter.setFont(makeGraphFont(fonts[4]));
        const bool grouped = State().coding.groupVariableList.has_value();
        painter.setPen(toQColor(GetOrdination3DContastColor(
            State(), o, o.ColorJointPlots, State().graphOptionExtras.ShadesForLines, grouped)));
        const int h = painter.fontMetrics().height();
        for (std::size_t k = 0; k < which.size(); ++k)
            if (const auto& p = jointPlotLabelPoints_[k])
                PlaceLabel(painter, JointPlotLabel(which[k]), nearest(p->x()), nearest(p->y()) - h,
                           local8(records[which[k]].name));
        painter.setPen(toQColor(Ordination3DForeground(State().colorTables, o)));
    }

    // Point labels: every point gets its own position or none, so a point
    // outside the view loses only its own label.
    const GraphPoints& points = State().points;
    auto pointLabels = [&](int set, bool on, int fontIndex, int symbolSize, bool rows) {
        if (!on || (set == 1 && !points.hasColumns))
            return;
        const auto& list = points.sets[static_cast<size_t>(set)].points;
        const std::vector<GlPoint> where = GlPointsOf(list);
        const auto screen = renderer_.Project(model_.Camera, size, where);
        if (rows)
            rowScreenPoints_ = screen;
        // A label whose point lies behind other geometry stays hidden; its
        // own symbol (half a diagonal deep) does not count.
        std::vector<bool> behind;
        // The allowance grows with the symbol: size 4 gives 4 * 0.005 * 1.75 + 0.01 = 0.045.
        if (o.ThreeDLabels && depthOfFrame_)
            behind = renderer_.Behind(model_.Camera, size, where,
                                      static_cast<float>(symbolSize) * 0.005f * 1.75f + 0.01f);
        painter.setFont(makeGraphFont(fonts[static_cast<size_t>(fontIndex)]));
        const int h = painter.fontMetrics().height();
        for (size_t i = 0; i < list.size(); ++i) {
            // `behind` is empty when hiding is off, so that is tested before it is indexed.
            // Category hiding applies to rows alone.
            if (!screen[i] || (rows && IsRowCategoryHidden(State().coding, static_cast<int>(i))) ||
                (!behind.empty() && behind[i]))
                continue;
            drawTextAt(painter, nearest(screen[i]->x()) + 2 * symbolSize, nearest(screen[i]->y()) - h,
                       local8(rows ? list[i].FullLabel : list[i].Name));
        }
    };
    pointLabels(0, o.LabelPointsRow, 1, o.SymbolRowSize, true);
    pointLabels(1, o.LabelPointsCol, 2, o.SymbolColSize, false);

    if (o.GraphTitle && !points.title().empty()) {
        painter.setFont(makeGraphFont(fonts[0]));
        const QString title = local8(points.title());
        PlaceTitle(painter, 0, (size.width() - painter.fontMetrics().horizontalAdvance(title)) / 2, 6, title);
    }
}

// Orders the categories, measures the visible ones, and from that fixes the box in the upper right
// corner before painting. Measuring and painting must skip the same hidden categories, or the rows
// would not fit the box.
void TOrdination3DForm::DrawLegend(QPainter& painter, QSize size, bool blackAndWhite) {
    const TOrdination3DOptions& o = State().ordination3DOptions;
    painter.setFont(makeGraphFont(State().ordination3DFonts[6]));
    const QFontMetrics fm = painter.fontMetrics();
    const QString title = local8(model_.GroupVariableName);
    const int frame = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
    const int row = std::max(16, fm.height());
    // The categories in the order the user gave them.
    std::vector<std::size_t> legendOrder;
    // Entries that are negative, too large or repeated are dropped, and the next loop adds the
    // categories not named. With four texts the order 2, 0, 2, 7 becomes 2, 0, 1, 3.
    for (const std::int32_t c : State().coding.categoryOrder)
        if (c >= 0 && static_cast<std::size_t>(c) < model_.CategoryTexts.size() &&
            std::find(legendOrder.begin(), legendOrder.end(), static_cast<std::size_t>(c)) ==
                legendOrder.end())
            legendOrder.push_back(static_cast<std::size_t>(c));
    for (std::size_t k = 0; k < model_.CategoryTexts.size(); ++k)
        if (std::find(legendOrder.begin(), legendOrder.end(), k) == legendOrder.end())
            legendOrder.push_back(k);
    int widest = 0, shown = 0;
    for (const std::size_t k : legendOrder)
        if (!IsCategoryHidden(State().coding, static_cast<int>(k))) {
            widest = std::max(widest, fm.horizontalAdvance(local8(model_.CategoryTexts[k])) + 3);
            ++shown;
        }
    const int titleWidth = fm.horizontalAdvance(title);
    // Apart from the frame, the width is the greater of title + 12 and widest text + 28. With a
    // widest text of 50, a title of 80 gives 92 and one of 60 gives 78.
    const int width = frame + (10 + widest + 6 < titleWidth ? titleWidth + 12 : 10 + widest + 18);
    const int height = 2 * frame + fm.height() + 6 + shown * row + 12;
    const QRect box(size.width() - 6 - width, 6, width, height);
    legendBox_ = box;
    const QColor fg = toQColor(Ordination3DForeground(State().colorTables, o));
    if (!o.TransparentLegends)
        painter.fillRect(box, toQColor(Ordination3DBackground(State().colorTables, o, blackAndWhite)));
    // A thick frame is drawn as nested one-pixel outlines going inwards. The extra -1 is needed
    // because drawRect covers one pixel more than the rectangle's width and height.
    if (frame > 0)
        for (int i = 0; i < frame; ++i)
            painter.setPen(fg), painter.setBrush(Qt::NoBrush),
                painter.drawRect(box.adjusted(i, i, -1 - i, -1 - i));
    painter.setPen(fg);
    drawTextAt(painter, box.left() + (width - titleWidth) / 2, box.top() + frame + 6, title);
    const int symbolX = box.left() + (width - 10 - widest) / 2 + 4 + 1;
    int y = box.top() + frame + 6 + fm.height() + 6;
    // Shapes 1 and 3 are the solid ones in the options dialog's list; the others appear here as an
    // outline.
    const bool solid = o.SymbolRow == 1 || o.SymbolRow == 3;
    for (const std::size_t k : legendOrder) {
        if (IsCategoryHidden(State().coding, static_cast<int>(k)))
            continue;
        const QColor c = toQColor(GetOrdination3DColorCode(State(), o, static_cast<int>(k), blackAndWhite));
        const QRect symbol(symbolX - 4, y + row / 2 - 4, 8, 8);
        if (solid)
            painter.fillRect(symbol, c);
        else {
            painter.setPen(c);
            painter.drawRect(symbol.adjusted(0, 0, -1, -1));
        }
        painter.setPen(fg);
        drawTextAt(painter, symbolX + 4 + 7, y + (row - fm.height()) / 2, local8(model_.CategoryTexts[k]));
        y += row;
    }
}

// The result has the same length and order as `list`, which lets the caller use one index for
// point, screen position and label.
std::vector<GlPoint> TOrdination3DForm::GlPointsOf(const std::vector<TGraphRec>& list) const {
    std::vector<GlPoint> where;
    where.reserve(list.size());
    for (const TGraphRec& p : list)
        where.push_back(model_.Scene.ToGl(p.Coordinates));
    return where;
}

} // namespace graphs
