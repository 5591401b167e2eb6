/*
 * Fits one surface grid per chosen variable and paints from the grids the translucent patches and
 * their legend. A button click runs the dialog, CalcHillTopGrids fills the grids, and a hook on
 * the surface calls draw. On each layout LayoutOverlay refits if the plotted points have changed,
 * bands asks for the legend's room, and place fixes its position and stores the measurements
 * paintLegend reads, so place must come before a legend paint. Grids and variables are matched by
 * index, which also picks the colour and the legend text.
 */
#include "graphs/ordination/HillTopCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/ContourCommands.h"
#include "graphs/ordination/GraphResultHost.h"
#include "graphs/ordination/THillTopsForm.h"
#include "graphs/ordination/core/ContourLines.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace graphs {

TScatterPlot* HillTopCommands::Surface() {
    return view_.surface();
}

namespace app = tavrel::app;

namespace {

// Takes a comma as the decimal point, so "1,5" and "1.5" both give 1.5. Text that is no number
// gives 0, which is why callers test for a value above 0 where 0 would be useless.
float readReal(const std::string& text) {
    return QString::fromStdString(text).trimmed().replace(',', '.').toFloat();
}

} // namespace

// Any mode other than two axes gives false but leaves the button and the grids as they are, so the
// hill tops can return with the mode.
bool HillTopCommands::shown() const {
    const TScatterPlot* s = view_.surface();
    return s && s->Visible && view_.buttonDown(TbHilltops) && model_.Axes.mode() == TwoAxes;
}

// A filled list is not enough to go by: a variable that could not be read or fitted still holds a
// place in it with an invalid grid.
bool HillTopCommands::anyGrid() const {
    return std::any_of(grids_.begin(), grids_.end(), [](const ContourGrid& g) { return g.valid(); });
}

// Drops the stored coordinates together with the grids they belong to. The variables, the legend
// names and the button are left alone, so callers that switch the overlay off raise the button
// themselves and ask for a new layout.
void HillTopCommands::FreeHillTops() {
    grids_.clear();
    gridX_.clear();
    gridY_.clear();
    legend_.Visible = false;
}

// Earlier results go first and the coordinates are stored only at the very end, so a false return
// leaves neither grids nor coordinates behind.
bool HillTopCommands::CalcHillTopGrids() {
    grids_.clear();
    gridX_.clear();
    gridY_.clear();
    const std::size_t n = contours_.PointCount();
    if (n == 0 || Variables.empty())
        return false;
    const TGraphOptions& o = state_.graphOptions;
    const bool optimize = o.HillFlexibilityType == 0;
    const float specified = readReal(o.HillFlexibility);
    // Written as a negated test so that NaN is refused along with zero and negative values. When
    // optimizing, the typed value is not needed here but stays the fallback for a fit that fails.
    if (!optimize && !(specified > 0))
        return false;
    // Without a minimum given by the user, half the square root of the point count is used: 100
    // points give 0.5 * 10 = 5.
    const float minimumN =
        o.ContourSparseDataType == 1 ? readReal(o.ContourMinToPlot) : 0.5f * std::sqrt(static_cast<float>(n));
    const float stdDev = readReal(o.HillStdDev);
    const GraphResultHost& host = host_;
    // The gauge appears only for longer runs: 60 points and 10 variables make 600 and ask for it,
    // 60 points and 8 variables make 480 and do not. If the host declines to load it, the later
    // gauge calls are skipped too.
    const bool gauge = n * Variables.size() > 500 && host.LoadGauge && host.LoadGauge();
    if (gauge && host.GaugeText)
        host.GaugeText(QStringLiteral("Calculating Hilltops"));
    bool ok = true;
    SurfaceData d;
    for (std::size_t k = 0; k < Variables.size() && ok; ++k) {
        // Progress runs in thousandths: five variables report 0, 250, 500, 750 and 1000. A single
        // variable is left out because the divisor would be 0. A false answer from the host stops
        // the run.
        if (gauge && host.GaugePosition && Variables.size() > 1 &&
            !host.GaugePosition(static_cast<int>(k * 1000 / (Variables.size() - 1)))) {
            ok = false;
            break;
        }
        std::vector<float> values;
        std::string message;
        if (!contours_.ReadColumn(Variables[k].slot, Variables[k].column, values, message)) {
            // A variable whose matrix does not fit the graph gets no grid.
            grids_.emplace_back();
            continue;
        }
        d = contours_.plottedData(values);
        float flexibility = specified;
        // Each variable gets its own best flexibility, so patches in one picture may come from
        // differently smoothed surfaces.
        if (optimize) {
            const ContourFit f = fitContourSurface(d, true, 0.0f, minimumN, d.size());
            flexibility = f.ok ? f.flexibility : specified;
        }
        ContourGrid g;
        // Without a positive flexibility the newly made grid is stored as it is, which keeps the
        // list in step with Variables.
        if (flexibility > 0)
            calcContourGrid(d, flexibility, minimumN, stdDev, g, message);
        grids_.push_back(std::move(g));
    }
    // Unloaded before the result is looked at, so that a stopped run closes the gauge as well.
    if (gauge && host.UnloadGauge)
        host.UnloadGauge();
    if (!ok) {
        grids_.clear();
        return false;
    }
    // Asked for without values, just as LayoutOverlay does, so that the two sets of coordinates
    // can be compared directly.
    d = contours_.plottedData({});
    gridX_ = d.x;
    gridY_ = d.y;
    return true;
}

// Returns this object only when there are grids that match the points now plotted. The comparison
// is exact, so any moved, added or removed point refits all variables during the layout. If that
// fails, the button is raised and null tells the layout to leave no room for a legend.
ScatterOverlay* HillTopCommands::LayoutOverlay() {
    if (!shown() || grids_.empty()) {
        legend_.Visible = false;
        return nullptr;
    }
    const SurfaceData d = contours_.plottedData({});
    if ((d.x != gridX_ || d.y != gridY_) && !CalcHillTopGrids()) {
        view_.setButtonDown(TbHilltops, false);
        legend_.Visible = false;
        return nullptr;
    }
    return this;
}

// The hook holds a plain pointer to this object, which must therefore outlive any call of it. It
// may stay installed after the grids are freed, since draw tests the state itself.
void HillTopCommands::InstallLayer() {
    TScatterPlot* s = view_.surface();
    if (!s)
        return;
    s->Hooks.hillTops = [this](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
        draw(canvas, L, bw, shift);
    };
}

// Names are looked up by variable name alone, so two variables of the same name share one text. A
// stored empty text is shown as empty and does not fall back to the name.
QString HillTopCommands::LegendText(std::size_t k) const {
    if (k >= Variables.size())
        return {};
    const auto found = LegendNames.find(Variables[k].name);
    return found != LegendNames.end() ? found->second : Variables[k].name;
}

// Repeats the measuring that place does. The two must change together, or the box reserved here
// will not fit the text painted in it.
OverlayBands HillTopCommands::bands(const ScatterLayoutInput& in) const {
    OverlayBands b;
    const TGraphOptions& o = state_.graphOptions;
    if (!o.HillShowLegend || !anyGrid())
        return b;
    // Sized as the group legend is, with one line per variable that has a
    // grid and a swatch as high as the title text allows.
    const int f = o.HillShowLegendFrame ? o.WeightLegendFrame : 0;
    const TextExtent title = in.measure(FontLegendLabels, "Hilltops");
    const int s = std::max(1, (title.height - 4) / 2);
    const int line = std::max(title.height, 2 * s + 8);
    int widest = 0, entries = 0;
    for (std::size_t k = 0; k < Variables.size() && k < grids_.size(); ++k)
        if (grids_[k].valid()) {
            ++entries;
            widest =
                std::max(widest, in.measure(FontLegendLabels, platform::toFileText(LegendText(k))).width);
        }
    widest += 3;
    // With a title 16 high the half swatch is 6 and a line is 20; three entries and a frame of 1
    // then need 2 + 22 + 60 + 12 = 96.
    b.stackedHeight = 2 * f + (title.height + 6) + line * entries + 12;
    b.stackedWidth = 2 * f + 12 + std::max(title.width, (2 * s + 2) + widest + 6);
    return b;
}

// The layout decides through stackedLegend whether the legend has found room; this method only
// follows it and keeps the sizes for painting.
void HillTopCommands::place(const ScatterLayoutInput& in, ScatterLayoutResult& r) {
    const TGraphOptions& o = state_.graphOptions;
    legend_.Visible = r.stackedLegend.shown && o.HillShowLegend && anyGrid();
    if (!legend_.Visible)
        return;
    const TextExtent title = in.measure(FontLegendLabels, "Hilltops");
    frame_ = o.HillShowLegendFrame ? o.WeightLegendFrame : 0;
    titleHeight_ = title.height;
    symbolHalf_ = std::max(1, (title.height - 4) / 2);
    lineHeight_ = std::max(title.height, 2 * symbolHalf_ + 8);
    int widest = 0;
    for (std::size_t k = 0; k < Variables.size() && k < grids_.size(); ++k)
        if (grids_[k].valid())
            widest =
                std::max(widest, in.measure(FontLegendLabels, platform::toFileText(LegendText(k))).width);
    widest += 3;
    legend_.Width = r.stackedLegend.width;
    legend_.Height = r.stackedLegend.height;
    // Centres swatch and text as one block; the result is the swatch's middle, not its left edge.
    // With width 120, half swatch 6 and text 63 it is (120 - 14 - 63) / 2 + 7 = 28.
    indent_ = (legend_.Width - (2 * symbolHalf_ + 2) - widest) / 2 + symbolHalf_ + 1;
    legend_.SymbolX = indent_;
    const QRect graph(r.left, r.top, r.graphWidth, r.graphHeight);
    // A position the user dragged the legend to is kept only while the whole box still lies inside
    // the graph. Otherwise the mark is cleared and the legend goes back to its stacked place.
    if (!(legend_.Moved && graph.contains(legend_.bounds()))) {
        legend_.Moved = false;
        legend_.Left = r.stackedLegend.left;
        legend_.Top = r.stackedLegend.top;
    }
    TScatterPlot* s = view_.surface();
    if (!s)
        return;
    // place runs on each layout, so the box's address is looked for first to keep the legend from
    // being added twice.
    for (const ScreenItem& item : s->ScreenItems)
        if (item.box == &legend_)
            return;
    ScreenItem item;
    item.box = &legend_;
    item.paint = [this](QPainter& p, bool bw, QPoint corner) { paintLegend(p, bw, corner); };
    view_.addScreenItem(std::move(item));
}

// Draws relative to `corner` and not to the box's own Left and Top, so the caller chooses where it
// lands. The item stays registered when the overlay is off, hence the test of shown() here.
void HillTopCommands::paintLegend(QPainter& painter, bool bw, QPoint corner) const {
    const TGraphOptions& o = state_.graphOptions;
    if (!shown() || !o.HillShowLegend)
        return;
    const int background = checkedBackground(o.GraphColor);
    const TColor fg = foregroundColor(state_.colorTables, background);
    const TColor bg = backgroundColor(state_.colorTables, background, bw);
    const int W = legend_.Width, H = legend_.Height;
    const int frame = frame_;
    GdiCanvas canvas(painter);
    if (!o.TransparentLegends)
        canvas.fillRect(corner.x(), corner.y(), corner.x() + W, corner.y() + H, bg);
    if (frame > 0) {
        canvas.fillRect(corner.x(), corner.y(), corner.x() + frame, corner.y() + H, fg);
        canvas.fillRect(corner.x() + W - frame, corner.y(), corner.x() + W, corner.y() + H, fg);
        canvas.fillRect(corner.x(), corner.y(), corner.x() + W, corner.y() + frame, fg);
        canvas.fillRect(corner.x(), corner.y() + H - frame, corner.x() + W, corner.y() + H, fg);
    }
    const QFont font = makeGraphFont(state_.graphFonts[FontLegendLabels]);
    canvas.setTextColor(fg);
    canvas.setTextBackground(false);
    canvas.setFont(font);
    const QString title = QStringLiteral("Hilltops");
    canvas.textOut(corner.x() + (W - QFontMetrics(font).horizontalAdvance(title)) / 2, corner.y() + frame + 6,
                   title);
    const int a = 255 - std::clamp(o.HillTransparency, 0, 255);
    int y = corner.y() + frame + 6 + titleHeight_ + 6;
    // Centres the text in a taller line: 16 in a line of 20 moves down by 2.
    if (titleHeight_ < lineHeight_)
        y += (lineHeight_ - titleHeight_) / 2;
    for (std::size_t k = 0; k < Variables.size() && k < grids_.size(); ++k) {
        if (!grids_[k].valid())
            continue;
        const TColor c = GetColumnGroupColor(state_, static_cast<int>(k), bw);
        // The swatch shows the patch colour as it lies on the background.
        auto blend = [a](TColor over, TColor under, int shift) {
            const int p = static_cast<int>((over >> shift) & 0xFF),
                      q = static_cast<int>((under >> shift) & 0xFF);
            // Both terms are cut to whole numbers separately. With a = 200, a channel of 200 over
            // 100 gives 156 + 21 = 177.
            return static_cast<TColor>(((p * a) / 255 + (q * (255 - a)) / 255) & 0xFF) << shift;
        };
        const TColor fill = blend(c, bg, 0) | blend(c, bg, 8) | blend(c, bg, 16);
        // Without borders the outline takes the fill colour and so disappears; a border colour of
        // 1 means the foreground, any other the variable's full colour.
        const TColor outline = !o.HillBorders ? fill : o.HillBorderColor == 1 ? fg : c;
        const int cx = corner.x() + indent_, cy = y + titleHeight_ / 2;
        painter.save();
        painter.setPen(QPen(toQColor(outline), 1));
        painter.setBrush(toQColor(fill));
        painter.drawRoundedRect(
            QRect(cx - symbolHalf_, cy - symbolHalf_, 2 * symbolHalf_ + 1, 2 * symbolHalf_ + 1),
            (symbolHalf_ + 1) / 2.0, (symbolHalf_ + 1) / 2.0);
        painter.restore();
        canvas.textOut(cx + symbolHalf_ + 7, y, LegendText(k));
        y += lineHeight_;
    }
}

// Variables are painted in list order, so later patches lie over earlier ones. Nothing is drawn
// while the window is being resized.
void HillTopCommands::draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
    const TGraphOptions& o = state_.graphOptions;
    if (!shown() || !anyGrid() || view_.resizing())
        return;
    constexpr int S = ContourGrid::kSteps;
    QPainter& painter = canvas.painter();
    const int a = 255 - std::clamp(o.HillTransparency, 0, 255);
    const TColor contrast = foregroundColor(state_.colorTables, checkedBackground(o.GraphColor));
    std::vector<CellPoint> polygon;
    CellSegment border;
    for (std::size_t k = 0; k < grids_.size() && k < Variables.size(); ++k) {
        const ContourGrid& g = grids_[k];
        if (!g.valid())
            continue;
        const float level = hillTopThreshold(g.minimum, g.maximum, o.HillPercent);
        const QColor colour = toQColor(GetColumnGroupColor(state_, static_cast<int>(k), bw));
        // Pixel rows grow downward while grid rows grow upward, so the top comes from the last
        // grid row. A grid squeezed to a single pixel column or row is skipped below.
        const int left = L.px(g.xAt(0)) + shift, right = L.px(g.xAt(S - 1)) + shift;
        const int top = L.py(g.yAt(S - 1)), bottom = L.py(g.yAt(0));
        if (right <= left || bottom <= top)
            continue;
        // The patches of one variable go onto a layer first, so that each
        // pixel is blended once whatever the cells that cover it.
        QImage layer(right - left + 1, bottom - top + 1, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before anything is painted
        // on it.
        layer.fill(Qt::transparent);
        std::vector<QLineF> borders;
        {
            // This painter lives in a block of its own so that it has finished with the layer
            // before the layer is drawn.
            QPainter lp(&layer);
            lp.setPen(Qt::NoPen);
            lp.setBrush(colour);
            for (int i = 0; i < S - 1; ++i)
                for (int j = 0; j < S - 1; ++j) {
                    const float bl = g.at(j, i), br = g.at(j + 1, i), tl = g.at(j, i + 1),
                                tr = g.at(j + 1, i + 1);
                    // One missing corner leaves out the whole cell, so the patch ends there along
                    // cell edges and without an outline.
                    if (contourMissing(bl) || contourMissing(br) || contourMissing(tl) || contourMissing(tr))
                        continue;
                    const HillPatch kind = hillCellPatch(bl, br, tl, tr, level, polygon, border);
                    if (kind == HillPatch::None)
                        continue;
                    const double x0 = L.px(g.xAt(j)) + shift - left, x1 = L.px(g.xAt(j + 1)) + shift - left;
                    const double y0 = L.py(g.yAt(i)) - top, y1 = L.py(g.yAt(i + 1)) - top;
                    // y0 is the cell's lower edge, so v runs upward: with y0 = 40 and y1 = 30, v =
                    // 0.5 lands on 35.
                    auto map = [&](CellPoint p) {
                        return QPointF(x0 + p.u * (x1 - x0), y0 + p.v * (y1 - y0));
                    };
                    if (kind == HillPatch::Whole) {
                        // The extra pixel covers the edge shared with the next cell. The overlap
                        // does not darken, because opacity is applied later to the layer as a
                        // whole.
                        lp.fillRect(QRectF(QPointF(x0, y1), QPointF(x1 + 1, y0 + 1)), colour);
                        continue;
                    }
                    QPolygonF shape;
                    for (const CellPoint& p : polygon)
                        shape << map(p);
                    lp.drawPolygon(shape);
                    // Moved back from layer to canvas coordinates, because the outlines are drawn
                    // on the canvas itself.
                    borders.emplace_back(map(border.a) + QPointF(left, top),
                                         map(border.b) + QPointF(left, top));
                }
        }
        painter.save();
        painter.setOpacity(a / 255.0);
        painter.drawImage(left, top, layer);
        painter.restore();
        // Drawn after the opacity has been restored, so outlines keep full strength even where the
        // patches are very transparent.
        if (o.HillBorders) {
            painter.save();
            painter.setPen(QPen(o.HillBorderColor == 1 ? toQColor(contrast) : colour,
                                std::max<int>(1, o.HillBorderWeight)));
            painter.drawLines(borders.data(), static_cast<int>(borders.size()));
            painter.restore();
        }
    }
}

void HillTopCommands::HillTopsSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    if (!CheckGraphRowCount(state_.points, QStringLiteral("Main"),
                            parts_.table.record(app::MainSlot).dataRows)) {
        view_.setButtonDown(TbHilltops, false);
        return;
    }
    // With toggling off, a press on an active button counts as pressed again: the dialog reopens
    // and the overlay is not removed.
    if (!state_.graphOptions.ToggleOverlayButtons)
        view_.setButtonDown(TbHilltops, true);
    if (!view_.buttonDown(TbHilltops)) {
        FreeHillTops();
        view_.relayout();
        return;
    }
    THillTopsForm form(state_, *this, view_.dialogParent());
    // Cancelling also removes hill tops that were on show before the dialog opened.
    if (form.exec() != QDialog::Accepted) {
        view_.setButtonDown(TbHilltops, false);
        FreeHillTops();
        view_.relayout();
        return;
    }
    // The contour overlay shares the button group: it goes with its button.
    contours_.FreeContours();
    if (!CalcHillTopGrids()) {
        view_.setButtonDown(TbHilltops, false);
        FreeHillTops();
        view_.relayout();
        return;
    }
    showWithLayer([this] { InstallLayer(); });
}

void HillTopCommands::OpenPreferences(int tab) {
    openPreferencesAt(tab);
}

} // namespace graphs
