/*
 * Paints the scatter graph, both on screen and into pictures, from a layout computed elsewhere.
 * Points are first turned into styles and pixel positions, then drawn; on screen they go into an
 * image that later paints copy until the layout or the styles change. Labels are handled in two
 * ways: on screen their objects are moved and shown, on output their text is written into the
 * picture. PaintAndDraw runs the stages in a fixed order, with hooks for the optional layers
 * between them, so later stages cover earlier ones. A layout must be set before anything appears.
 */
#include "graphs/ordination/TScatterPlot.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GroupCoding.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace graphs {

namespace {

TColor foreground(const GraphState& state) {
    return state.colorTables.foregroundBW[checkedBackground(state.graphOptions.GraphColor)];
}

// The abort state of long drawing loops. While painting, Qt does not allow
// the event loop to run, so the screen reads the state the abort button
// left instead of polling events.
bool abortRequested(const GraphState& state) {
    // Output ignores the abort state, so a picture is drawn to its end.
    return !state.graphDrawState.drawingToOutput && state.graphDrawState.gaugeAbortState == 1;
}

} // namespace

TScatterPlot::TScatterPlot(GraphState& state) : state_(state) {
    // The group legend, dragged with its title and entry labels.
    ScreenItem legend;
    // The item points at a member and its functions capture this, so they are valid only while the
    // plot exists at the same address.
    legend.box = &Legend;
    legend.paint = [this](QPainter& painter, bool bw, QPoint corner) {
        Legend.PaintAndDraw(state_, painter, bw, corner);
    };
    // The labels are collected at each call, since the title and entries may be created or
    // replaced after construction. The plot keeps ownership; the pointers are only lent.
    legend.companions = [this] {
        std::vector<TMyLabel*> out;
        if (LegendTitle)
            out.push_back(LegendTitle.get());
        for (auto& l : LegendEntries)
            out.push_back(l.get());
        return out;
    };
    ScreenItems.push_back(std::move(legend));
}
TScatterPlot::~TScatterPlot() = default;

// Both caches hold pixel positions of the old layout, so both must go with it.
void TScatterPlot::setLayout(const ScatterLayoutResult& layout) {
    Layout = layout;
    cacheValid_ = false;
    layerValid_ = false;
}

// Needed when styles or data change under the same layout. The layer is painted from the point
// cache, so dropping the layer alone would bring back the old points.
void TScatterPlot::invalidateLayer() {
    cacheValid_ = false;
    layerValid_ = false;
}

int TScatterPlot::outputShift() const {
    // On output the graph's left edge is that of the room the overlays took
    // left of the surface (the vertical strip and its gap).
    return Layout.overlayBands.left;
}

// The list must exist and the index be inside it; neither is tested here. The result is relative
// to the graph surface, without the shift used on output.
QPoint TScatterPlot::pixelOf(int list, int index) const {
    const TGraphRec& p = (*Lists[list])[static_cast<size_t>(index)];
    return QPoint(Layout.px(p.Coordinates[AxisX]), Layout.py(p.Coordinates[AxisY]));
}

// Callers rely on the false for a missing list before they dereference it. The second list is left
// out altogether while a quantitative overlay is shown.
bool TScatterPlot::listDrawn(int list) const {
    if (!Lists[list])
        return false;
    const TGraphOptions& o = state_.graphOptions;
    if (list == 0)
        return o.LabelPointsRow || o.PlotPointsRow;
    return !QuantitativeOverlayMode && (o.LabelPointsCol || o.PlotPointsCol);
}

// Without a valid cache the size comes from the option, whose remainder by 32 is the size. Sizes
// set by an overlay are known only through the cache.
int TScatterPlot::drawnSymbolSize(int list, int index) const {
    if (cacheValid_ && index >= 0 && static_cast<size_t>(index) < styles_[list].size())
        return styles_[list][static_cast<size_t>(index)].size;
    const TGraphOptions& o = state_.graphOptions;
    return (list == 0 ? o.SymbolsRow : o.SymbolsCol) % 32;
}

// A cache made for black and white is rebuilt in colour first. The reference lasts only until the
// next rebuild.
const PointStyle& TScatterPlot::styleOf(int list, int index) {
    if (!cacheValid_ || cacheBw_)
        rebuildCache(false);
    return styles_[list][static_cast<size_t>(index)];
}

// Styles are kept for every record, by index, while the cache lists just the points to be drawn.
// Styles are made even for a list that is not drawn, so that lookups by index still work.
void TScatterPlot::rebuildCache(bool bw) {
    const TGraphOptions& o = state_.graphOptions;
    for (int list = 0; list < 2; ++list) {
        std::vector<CachedPoint>& c = cache_[list];
        c.clear();
        makePointStyles(state_, list, Lists[list] ? Lists[list]->size() : 0, bw, styles_[list]);
        // Overlay sizes are taken only when there is exactly one per row; otherwise the ordinary
        // sizes stay. The hit radius is set along with the size so that both describe the same
        // symbol.
        if (list == 0 && QuantitativeOverlayMode && OverlaySymbolSizes.size() == styles_[0].size())
            for (size_t i = 0; i < styles_[0].size(); ++i) {
                styles_[0][i].size = OverlaySymbolSizes[i];
                styles_[0][i].hitRadius = OverlaySymbolSizes[i];
            }
        if (!listDrawn(list))
            continue;
        const bool symbols = list == 0 ? o.PlotPointsRow : (o.PlotPointsCol && SpeciesAs != SpeciesAsLines);
        if (!symbols)
            continue;
        const std::vector<TGraphRec>& pts = *Lists[list];
        c.reserve(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            const PointStyle& style = styles_[list][i];
            if (style.hidden)
                continue;
            // The cache keeps a pointer into the style vector, so that vector must not be resized
            // without clearing the cache, as the start of this loop does.
            c.push_back({Layout.px(pts[i].Coordinates[AxisX]), Layout.py(pts[i].Coordinates[AxisY]), &style});
        }
    }
    cacheBw_ = bw;
    cacheValid_ = true;
}

const QImage& TScatterPlot::stamp(int symbol, int size, TColor color) {
    const auto key = std::make_tuple(symbol, size, color);
    auto it = stamps_.find(key);
    if (it != stamps_.end())
        return it->second;
    // The symbol drawn once at unit scale on a transparent square; every
    // point then copies it, which sets exactly the pixels the symbol would.
    const int half = size + 3;
    // A size of 4 gives half 7 and a square of 15 by 15 pixels, whose middle pixel is (7, 7). The
    // odd width is what gives the symbol an exact centre.
    QImage img(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved into the map.
        QPainter p(&img);
        GdiCanvas c(p);
        DrawPlotSymbol(c, QPoint(half, half), symbol, size, color);
    }
    return stamps_.emplace(key, std::move(img)).first->second;
}

// The return value does not tell whether drawing was cut short; the caller asks abortRequested
// afterwards. The second list is drawn last and so lies over the rows' points.
void TScatterPlot::drawPoints(GdiCanvas& canvas, bool bw, int shift, bool toOutput) {
    if (!cacheValid_ || cacheBw_ != bw)
        rebuildCache(bw);
    // An abort left from an earlier drawing would otherwise stop this one at its first point.
    state_.graphDrawState.gaugeAbortState = 0;
    // Copied images match the drawn symbol only at unit scale; on a scaled canvas each symbol is
    // drawn directly.
    const bool useStamps = canvas.unitScale();
    QPainter& painter = canvas.painter();
    for (int list = 0; list < 2; ++list) {
        const std::vector<CachedPoint>& c = cache_[list];
        for (size_t i = 0; i < c.size(); ++i) {
            if (!toOutput && i % 50 == 0 && abortRequested(state_))
                return;
            const CachedPoint& p = c[i];
            const PointStyle& style = *p.style;
            if (useStamps) {
                const QImage& s = stamp(style.symbol, style.size, style.color);
                // Recovers the centre of the stamp from its width, 15 giving 7, so that the centre
                // falls on the point.
                const int half = (s.width() - 1) / 2;
                painter.drawImage(p.x + shift - half, p.y - half, s);
            } else {
                DrawPlotSymbol(canvas, QPoint(p.x + shift, p.y), style.symbol, style.size, style.color);
            }
        }
    }
}

// The canvas is used only on output and must not be null then. On screen the labels' positions and
// visibility are changed instead.
void TScatterPlot::placePointLabels(int shift, bool toOutput, GdiCanvas* canvas) {
    const TGraphOptions& o = state_.graphOptions;
    const TColor fg = foreground(state_);
    for (int list = 0; list < 2; ++list) {
        if (!listDrawn(list))
            continue;
        std::vector<TGraphRec>& pts = *Lists[list];
        const bool byPreference = list == 0 ? (o.LabelPointsRow && LabelsExist[0])
                                            : (!OverlayMode && o.LabelPointsCol && LabelsExist[1]);
        const bool symbols = list == 0 ? o.PlotPointsRow : (o.PlotPointsCol && SpeciesAs != SpeciesAsLines);
        for (size_t i = 0; i < pts.size(); ++i) {
            TMyLabel* label = pts[i].Label.get();
            if (!label)
                continue;
            // Where the options do not decide, each label keeps its own Visible flag. Where they
            // do, a hidden group hides its rows' labels, and a species needs a frequency above the
            // threshold: one equal to it is hidden, one without a frequency is shown.
            if (byPreference) {
                bool show = true;
                if (list == 0)
                    show = !(cacheValid_ && i < styles_[0].size()
                                 ? styles_[0][i].hidden
                                 : IsRowCategoryHidden(state_.coding, static_cast<int>(i)));
                else if (SpeciesFrequencies && i < SpeciesFrequencies->size())
                    show = (*SpeciesFrequencies)[i] > SpeciesFrequencyThreshold;
                // Output leaves the flag alone and writes the labels that are already visible.
                if (!toOutput)
                    label->Visible = show;
            }
            if (!label->Visible)
                continue;
            const int size = drawnSymbolSize(list, static_cast<int>(i));
            const int x = Layout.px(pts[i].Coordinates[AxisX]);
            int y = Layout.py(pts[i].Coordinates[AxisY]);
            // Lifts the label clear of the symbol. With a point at y 100, size 4, a label height
            // of 12 and no other offsets, the top is 100 - 6 - 12 = 82 and the bottom 94.
            if (symbols)
                y -= size + 2;
            // The user's displacement is kept per axis pair, so dragging a label in one view does
            // not move it in another.
            const QPoint drag = label->Offsets(AxisPair);
            const int left = x + drag.x() - pts[i].LabelLeftOffset;
            const int top = y + drag.y() + pts[i].LabelDownOffset - label->Height;
            if (toOutput) {
                canvas->setFont(label->Font);
                canvas->setTextColor(fg);
                canvas->setTextBackground(false);
                canvas->textOut(left + shift, top, label->text());
            } else {
                // Label objects stand in window coordinates, hence the surface's corner is added;
                // the output text above needs only the shift.
                label->Left = Layout.left + left;
                label->Top = Layout.top + top;
            }
        }
    }
}

void TScatterPlot::PaintAndDraw(QPainter& painter, bool bw) {
    if (Layout.hScale == 0 || !Visible)
        return;
    const TGraphOptions& o = state_.graphOptions;
    const bool toOutput = state_.graphDrawState.drawingToOutput;
    const int shift = toOutput ? outputShift() : 0;
    GdiCanvas canvas(painter);
    // Hooks that are not set are skipped, so each layer is optional.
    auto call = [&](const ScatterOverlayHooks::Layer& layer) {
        if (layer)
            layer(canvas, Layout, bw, shift);
    };

    // 1-2. Contours and hulls under the points.
    call(Hooks.contours);
    if (AxisMode != 3)
        call(Hooks.convexHulls);

    // 3. The point layer: from the screen cache, or drawn afresh on output.
    if (!toOutput && canvas.unitScale() && !bw) {
        // A size mismatch also forces a new layer. The stored image is always the coloured one;
        // black and white and scaled painting take the other branch.
        if (!layerValid_ || layer_.size() != QSize(Layout.width, Layout.height)) {
            layer_ = QImage(std::max(1, Layout.width), std::max(1, Layout.height),
                            QImage::Format_ARGB32_Premultiplied);
            layer_.fill(Qt::transparent);
            QPainter lp(&layer_);
            GdiCanvas lc(lp);
            drawPoints(lc, false, 0, false);
            // A layer cut short is still shown but not marked valid, so the next paint draws the
            // points again.
            layerValid_ = !abortRequested(state_);
            ++layerRenders_;
        }
        painter.drawImage(0, 0, layer_);
    } else {
        drawPoints(canvas, bw, shift, toOutput);
    }
    const bool aborted = abortRequested(state_);

    // 4-5. Plexus lines, labels, vectors, species lines and centroids.
    if (!aborted) {
        call(Hooks.plexusLines);
        placePointLabels(shift, toOutput, &canvas);
    }
    call(Hooks.jointPlot);
    // Species lines run from the graph's centre to each species' position and need the second list
    // to exist.
    if (Lists[1] && o.PlotPointsCol && SpeciesAs != SpeciesAsPoints && !QuantitativeOverlayMode) {
        canvas.setPen(GetCategoryColor(state_, o.ColorColumnLines, bw), o.WeightColumnLines);
        const std::vector<TGraphRec>& cols = *Lists[1];
        int previousX = 0;
        for (size_t i = 0; i < cols.size(); ++i) {
            const QPoint p = pixelOf(1, static_cast<int>(i));
            canvas.moveTo(Layout.centrePixelX + shift, Layout.centrePixelY);
            canvas.lineTo(p.x() + shift, p.y());
            if (o.ColumnLinesArrowheads) {
                // DrawArrowHead is given only the tip, so the start of the line has to be stored
                // before the call.
                ArrowHeadPoints()[0] = QPoint(Layout.centrePixelX + shift, Layout.centrePixelY);
                DrawArrowHead(canvas, QPoint(p.x() + shift, p.y()),
                              static_cast<unsigned>(o.ColumnLinesWeightArrowheads),
                              i > 0 && cols[i].Coordinates[AxisX] >= cols[i - 1].Coordinates[AxisX]);
            }
            previousX = p.x();
        }
        (void)previousX;
    }
    call(Hooks.successionalVectors);
    // All category labels are hidden first, and the loop below shows again those it places. Labels
    // of groups that are hidden, empty or switched off would otherwise remain from the last paint.
    if (!toOutput)
        for (auto& l : CategoryLabels)
            l->Visible = false;
    if (AxisMode != 3 && (o.GroupCentroids || o.GroupCentroidLabels) && state_.coding.groupCodeList) {
        // One number holds both parts: 101 means size 5 (101 % 32) and symbol 3 (101 / 32).
        const int size = o.GroupCentroidsSymbol % 32;
        const int symbol = o.GroupCentroidsSymbol / 32;
        for (int c = 0; c < Layout.centroidCount; ++c) {
            const GroupCentroidPlace& g = Layout.centroids[c];
            // The centroid of a single row lies on that row's own point, so it is left out while
            // row points or labels are shown.
            if (IsCategoryHidden(state_.coding, c) || g.count == 0 ||
                ((o.PlotPointsRow || o.LabelPointsRow) && g.count <= 1))
                continue;
            const int px = Layout.px(g.x), py = Layout.py(g.y);
            if (o.GroupCentroids)
                DrawPlotSymbol(canvas, QPoint(px + shift, py), symbol, size, GetRowGroupColor(state_, c, bw));
            // The category's label stands on the symbol's top, to its left
            // under quadrant labelling when the centroid lies left of centre.
            TMyLabel* label = c < static_cast<int>(CategoryLabels.size())
                                  ? CategoryLabels[static_cast<size_t>(c)].get()
                                  : nullptr;
            if (!label || !o.GroupCentroidLabels)
                continue;
            const QPoint drag = label->Offsets(AxisPair);
            const int width = QFontMetrics(label->Font).horizontalAdvance(label->text());
            // With quadrant labelling, a centroid at 80 left of a centre at 200 and a text 30 wide
            // gives a left edge of 50, so the text ends at the centroid.
            const int left = px - (o.QuadrantLabeling && px < Layout.centrePixelX ? width : 0) + drag.x();
            const int top = py - (o.GroupCentroids ? size + 2 : 0) - label->Height + drag.y();
            if (toOutput) {
                canvas.setFont(label->Font);
                canvas.setTextColor(foreground(state_));
                canvas.setTextBackground(false);
                canvas.textOut(left + shift, top, label->text());
            } else {
                label->Left = Layout.left + left;
                label->Top = Layout.top + top;
                label->Visible = true;
            }
        }
    }

    // 6. Titles on screen.
    if (!toOutput) {
        if (TitleLabel)
            TitleLabel->Visible = o.GraphTitle;
        if (AxisTitleX)
            AxisTitleX->Visible = o.AxisTitles && AxisMode != 2;
        if (AxisTitleY)
            AxisTitleY->Visible = o.AxisTitles && AxisMode != 1;
    }

    // 7. Frame and ticks over the data.
    call(Hooks.vectorAndGrid);
    FrameAndTicks(canvas, bw);
    call(Hooks.hillTops);

    // 8. On output the labels and legends become part of the picture.
    if (toOutput) {
        // Turns window positions into picture positions. With the surface at 120 and a left band
        // of 50 the origin is 70, so a label at 130 lands at 60, the same place as surface pixel
        // 10 plus the shift of 50.
        const QPoint origin(Layout.left - shift, Layout.top);
        const TColor fg = foreground(state_);
        auto text = [&](const TMyLabel* l) {
            if (!l || !l->Visible)
                return;
            canvas.setFont(l->Font);
            canvas.setTextColor(fg);
            canvas.setTextBackground(false);
            canvas.textOut(l->Left - origin.x(), l->Top - origin.y(), l->text());
        };
        if (o.GraphTitle)
            text(TitleLabel.get());
        if (o.AxisTitles && AxisMode != 2)
            text(AxisTitleX.get());
        // The rotated title does not pass through the helper above, so null and visibility are
        // tested here.
        if (o.AxisTitles && AxisMode != 1 && AxisTitleY && AxisTitleY->Visible)
            AxisTitleY->PaintRotated(painter, origin);
        PaintScreenItems(painter, bw, origin);
        call(Hooks.outputExtras);
        for (const auto& l : TextLabels) {
            if (!l->Visible)
                continue;
            canvas.setFont(l->Font);
            canvas.setTextColor(bw ? fg : fromQColor(l->FontColor));
            canvas.setTextBackground(false);
            canvas.textOut(l->Left - origin.x(), l->Top - origin.y(), l->text());
        }
    }
}

// Draws the frame and then the ticks from the stored layout. Everything is made of filled
// rectangles, whose far edges follow from the line widths.
void TScatterPlot::FrameAndTicks(GdiCanvas& canvas, bool) {
    const TGraphOptions& o = state_.graphOptions;
    const ScatterLayoutResult& L = Layout;
    const bool printer = state_.graphDrawState.drawingToPrinter;
    const int shift = state_.graphDrawState.drawingToOutput ? outputShift() : 0;
    const TColor fg = foreground(state_);
    // Lines are one unit thicker on a printer; the tick width below gets the same addition.
    const int w = o.WeightFrame + (printer ? 1 : 0);
    const int ot = L.outerTick, it = L.innerTick;
    const int x0 = shift + L.leftBand + ot;
    const int right = shift + L.width;
    const int y0 = L.titleHeight + L.contourLegendHeight;
    const int y1 = L.height - L.bottomBand - ot;

    // The line the X ticks stand on (its lower edge) and the one the Y
    // ticks stand on (its left edge).
    int xBase = y1, yBase = x0;
    // Type 0 closes all four sides, type 1 draws the left and bottom lines, and any other value
    // draws a cross through the centre.
    if (o.FrameType == 0) {
        canvas.fillRect(x0, y0, x0 + w, y1, fg);
        canvas.fillRect(x0, y1 - w, right, y1, fg);
        canvas.fillRect(x0, y0, right, y0 + w, fg);
        canvas.fillRect(right - w, y0, right, y1, fg);
    } else if (o.FrameType == 1) {
        canvas.fillRect(x0, y0, x0 + w, y1, fg);
        canvas.fillRect(x0, y1 - w, right, y1, fg);
    } else {
        const int cx = L.centrePixelX + shift - w / 2;
        const int cy = L.centrePixelY - w / 2;
        canvas.fillRect(cx, y0, cx + w, L.height - L.bottomBand, fg);
        canvas.fillRect(shift + L.leftBand, cy, right, cy + w, fg);
        // With the cross, the ticks move from the border to the centre lines, so both base
        // positions must change with it.
        xBase = cy + w;
        yBase = cx;
    }
    if (!o.TickMarks)
        return;
    const int t = o.WeightTicks + (printer ? 1 : 0);
    QFont tickFont = makeGraphFont(state_.graphFonts[FontTickLabels]);
    const QFontMetrics fm(tickFont);
    canvas.setFont(tickFont);
    canvas.setTextColor(fg);
    canvas.setTextBackground(false);

    // Tick 0 has its own text, and the computed texts start at tick 1, hence k - 1. Without
    // computed ticks the entry two places on is used, for instance index 3 for the vertical axis.
    auto textFor = [&](int axis, int k) -> std::string {
        if (k == 0)
            return L.tickTexts[axis];
        if (L.ticksComputed[axis] && k - 1 < static_cast<int>(L.tickValueTexts[axis].size()))
            return L.tickValueTexts[axis][static_cast<size_t>(k - 1)];
        return L.tickTexts[axis + 2];
    };
    // Without computed ticks only the two ends are labelled. Otherwise a step of 2 over 6
    // intervals labels ticks 0, 2, 4 and 6; the lower limit of 1 prevents a division by zero.
    auto labelled = [&](int axis, int k) {
        if (!o.TickLabels)
            return false;
        if (!L.ticksComputed[axis])
            return k == 0 || k == L.tickCount[axis];
        return k % std::max(1, L.labelStep[axis]) == 0;
    };

    if (AxisMode != 2) {
        for (int k = 0; k <= L.tickCount[0]; ++k) {
            // Each position is computed from the start, so rounding errors do not add up. From 50
            // with spacing 33.3 and tick width 1, tick 3 stands at 50 - 0.5 + 99.9 = 149.4,
            // rounded to 149.
            const int x =
                roundEven(L.pixelOfMinX + shift - t / 2.0 + k * static_cast<double>(L.tickSpacing[0]));
            canvas.fillRect(x, xBase - w - it, x + t, xBase + ot, fg);
            if (labelled(0, k)) {
                const QString s = QString::fromLatin1(textFor(0, k).c_str());
                canvas.textOut(x + t / 2 - fm.horizontalAdvance(s) / 2, xBase + ot + 6, s);
            }
        }
    }
    if (AxisMode != 1) {
        for (int k = 0; k <= L.tickCount[1]; ++k) {
            // Pixels count downwards while values grow upwards, so the spacing is subtracted.
            const int y = roundEven(L.pixelOfMinY - t / 2.0 - k * static_cast<double>(L.tickSpacing[1]));
            canvas.fillRect(yBase - ot, y, yBase + w + it, y + t, fg);
            if (labelled(1, k)) {
                const QString s = QString::fromLatin1(textFor(1, k).c_str());
                canvas.textOut(yBase - ot - 6 - fm.horizontalAdvance(s), y + t / 2 - fm.height() / 2, s);
            }
        }
    }
}

// Items are painted in list order, a later one over an earlier one. Box positions are window
// coordinates, and subtracting origin gives the corner in the painter's own.
void TScatterPlot::PaintScreenItems(QPainter& painter, bool blackAndWhite, QPoint origin) const {
    for (const ScreenItem& item : ScreenItems)
        if (item.box && item.box->Visible && item.paint)
            item.paint(painter, blackAndWhite, QPoint(item.box->Left, item.box->Top) - origin);
}

} // namespace graphs
