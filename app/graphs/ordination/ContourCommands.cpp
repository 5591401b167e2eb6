/*
 * Fits a surface of one matrix variable over the two plotted axes and shows it as coloured cells,
 * contour lines or both, with a legend and labels along the lines. The button handler opens the
 * dialog, which works on this object. FitSurface finds the flexibility and CalcGrid evaluates the
 * surface into grid_, both guided by Work. At layout time LayoutOverlay renews a grid that no
 * longer fits the plot, bands reserves room for the legend, and place positions it and the labels.
 * The hook set by InstallLayer then calls draw. Without a valid grid_ nothing is drawn.
 */
#include "graphs/ordination/ContourCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/PlotPrimitives.h"
#include "graphs/ordination/TContourOverlayForm.h"
#include "graphs/ordination/GraphResultHost.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/core/ContourIntervals.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/ContourLines.h"
#include "graphs/ordination/core/ContourValuesWriter.h"
#include "base/Locale.h"
#include "base/core/FileUtils.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace graphs {

namespace app = tavrel::app;

namespace {

// Digits are held to 0 to 15, so a negative setting gives whole numbers; 2.5 with two digits gives
// "2.50".
QString fixedText(double v, int digits) {
    return QString::number(v, 'f', std::clamp(digits, 0, 15));
}

// The surface and the legend's scale both take their colours through this rule, which keeps a
// colour in the plot equal to the same value's colour in the legend.
ContourScaleRule scaleRule(const TGraphOptions& o) {
    ContourScaleRule r;
    r.grayScale = o.ContourGrayScale;
    r.reverse = o.ContourReverse;
    r.startColor = o.ContourStartingColor;
    r.endColor = o.ContourEndingColor;
    r.luminance = o.ContourLuminance;
    r.startShade = o.ContourStartingShade;
    r.endShade = o.ContourEndingShade;
    return r;
}

// The scale has 101 colour steps of 2 pixels plus a border pixel at each side, 202 + 2 = 204, and
// 20 rows of colour plus two border rows, 22. The loop in paintLegend depends on these sizes.
constexpr int kScaleWidth = 204, kScaleHeight = 22;

} // namespace

ContourCommands::ContourCommands(const OrdinationCommandParts& p, const GraphResultHost& host)
    : OrdinationCommandBase(p), host_(host) {}
ContourCommands::~ContourCommands() = default;

const GraphResultHost& ContourCommands::ResultHost() const {
    return host_;
}

// Until a surface has been calculated there is no range to judge the interval by, so the text
// comes back unchanged.
QString ContourCommands::contourInterval(const QString& text) const {
    if (!view_.surface() || !model_.ContourSurfaceRange)
        return text;
    return platform::fromFileText(
        ContourIntervalText(platform::toFileText(text), *model_.ContourSurfaceRange));
}

QString ContourCommands::contourStartingPoint(const QString& text, const QString& interval) const {
    if (!view_.surface() || !model_.ContourSurfaceRange)
        return text;
    const ContourRange& r = *model_.ContourSurfaceRange;
    QString value = interval.trimmed();
    value.replace(QChar::fromLatin1(r.decimalSep), QChar('.'));
    bool ok = false;
    const double step = value.toDouble(&ok);
    return platform::fromFileText(ContourStartingPointText(platform::toFileText(text), ok ? step : 0.0, r));
}

// Turns the options into the rule that both draw and makeLabels pass to contourLevels, so that
// lines and labels sit at the same levels. The typed interval and start are used only for interval
// type 1; otherwise the number of intervals decides.
ContourLevelRule ContourCommands::levelRule() const {
    const TGraphOptions& o = state_.graphOptions;
    ContourLevelRule r;
    r.intervals = o.ContourIntervals;
    if (o.ContourIntervalType == 1) {
        r.specify = true;
        const QString interval = contourInterval(QString::fromStdString(o.ContourInterval));
        r.interval = QString(interval).replace(',', '.').toFloat();
        // The start is worked out from the interval as already adjusted, not as typed, so the
        // interval has to come first. Commas become points because toFloat does not accept them.
        r.start = QString(contourStartingPoint(QString::fromStdString(o.ContourStartingPoint), interval))
                      .replace(',', '.')
                      .toFloat();
    }
    return r;
}

std::size_t ContourCommands::PointCount() const {
    return state_.points.sets[0].points.size();
}

bool ContourCommands::ReadVariable(std::vector<float>& values) {
    return ReadColumn(Work.slot, Work.column, values, Work.message);
}

// Copies one matrix column, one value per plotted point, with which = 0 for the main matrix and
// anything else for the second. parts_.singles holds one matrix at a time and is shared, so the
// slot loaded before is noted and loaded again at the end. values is empty whenever false is
// returned.
bool ContourCommands::ReadColumn(int which, int column, std::vector<float>& values, std::string& message) {
    values.clear();
    const int slot = which == 0 ? app::MainSlot : app::SecondSlot;
    const auto& record = parts_.table.record(slot);
    auto& m = parts_.singles;
    const int before = m.loadedSlot();
    if (record.fileName.empty() || !app::LoadMatrixSingles(parts_.singles, parts_.table, slot)) {
        message = "The matrix of the variable cannot be read.";
        return false;
    }
    const std::size_t rows = static_cast<std::size_t>(m.dataRows());
    // Once the matrix is loaded, failures are noted in ok instead of returning at once, so that
    // the reload of the earlier matrix below is still reached.
    bool ok = true;
    if (rows != PointCount()) {
        // Pairing point i with row i would misplace or overrun the values.
        const std::vector<float> none(PointCount());
        message = surfaceDataProblem(SurfaceData{none, none, none}, rows);
        ok = false;
    } else if (column < 0 || column >= m.dataColumns()) {
        message = "The variable is not in its matrix.";
        ok = false;
    } else {
        values.resize(rows);
        for (std::size_t r = 0; r < rows; ++r)
            values[r] = m.value(static_cast<std::int64_t>(r), column);
    }
    if (before >= 0 && before != slot)
        app::LoadMatrixSingles(parts_.singles, parts_.table, before);
    return ok;
}

// Lists x and y in point order, so values[i] must belong to point i. LayoutOverlay passes no
// values at all, because it compares only the coordinates.
SurfaceData ContourCommands::plottedData(const std::vector<float>& values) const {
    SurfaceData d;
    const auto& points = state_.points.sets[0].points;
    // Axis numbers count from 1, while Coordinates is indexed from 0.
    const auto ax = static_cast<std::size_t>(model_.Axes.horizontalAxis() - 1);
    const auto ay = static_cast<std::size_t>(model_.Axes.verticalAxis() - 1);
    d.x.reserve(points.size());
    d.y.reserve(points.size());
    for (const TGraphRec& p : points) {
        d.x.push_back(p.Coordinates[ax]);
        d.y.push_back(p.Coordinates[ay]);
    }
    d.z = values;
    return d;
}

bool ContourCommands::FitSurface(bool optimize, float flexibility, bool showProgress) {
    std::vector<float> values;
    if (!ReadVariable(values))
        return false;
    const SurfaceData d = plottedData(values);
    const GraphResultHost& host = host_;
    // LoadGauge is called last, after the tests for size and for a callback, so gauge is true only
    // if a gauge was really opened. The same flag later decides whether it is unloaded. Plots of
    // 100 points or fewer run without one.
    const bool gauge = showProgress && d.size() > 100 && host.LoadGauge && host.LoadGauge();
    if (gauge && host.GaugeText)
        host.GaugeText(QStringLiteral("Calculating R²"));
    SurfaceProgress progress;
    if (gauge && host.GaugePosition)
        progress = [&host](int permille) { return host.GaugePosition(permille); };
    Fit = fitContourSurface(d, optimize, flexibility, Work.minimumN, d.size(), progress);
    if (gauge && host.UnloadGauge)
        host.UnloadGauge();
    // The flexibility goes back into Work, where CalcGrid reads it; with optimize set it may
    // differ from the one passed in.
    Work.flexibility = Fit.flexibility;
    Work.message = Fit.message;
    return Fit.ok;
}

// Drops the grid and the coordinates it was made from but leaves gridColumn_ alone. LayoutOverlay
// therefore still sees that a surface is wanted and calculates it again; FreeContours sets
// gridColumn_ to -1 to stop that.
void ContourCommands::InvalidateGrid() {
    grid_ = ContourGrid{};
    gridX_.clear();
    gridY_.clear();
}

// Evaluates the surface on the grid with the settings in Work. The old grid goes first, so a
// failure leaves no outdated surface behind and puts the reason in Work.message.
bool ContourCommands::CalcGrid() {
    InvalidateGrid();
    // Written as a negated comparison so that a NaN flexibility is refused along with zero and
    // negative ones.
    if (!(Work.flexibility > 0)) {
        Work.message = "Flexibility is zero.";
        return false;
    }
    if (!ReadVariable(values_))
        return false;
    const SurfaceData d = plottedData(values_);
    const GraphResultHost& host = host_;
    const bool gauge = d.size() > 100 && host.LoadGauge && host.LoadGauge();
    if (gauge && host.GaugeText)
        host.GaugeText(QStringLiteral("Getting contours"));
    SurfaceProgress progress;
    if (gauge && host.GaugePosition)
        progress = [&host](int permille) { return host.GaugePosition(permille); };
    const bool ok =
        calcContourGrid(d, Work.flexibility, Work.minimumN, Work.stdDevFactor, grid_, Work.message, progress);
    if (gauge && host.UnloadGauge)
        host.UnloadGauge();
    if (!ok)
        return false;
    // Everything the grid depends on is recorded once it has succeeded. LayoutOverlay compares
    // these with the current state, so a new setting that affects the surface has to be stored
    // here and compared there as well.
    gridX_ = d.x;
    gridY_ = d.y;
    gridFlexibility_ = Work.flexibility;
    gridMinimumN_ = Work.minimumN;
    gridStdDev_ = Work.stdDevFactor;
    gridColumn_ = Work.column;
    gridSlot_ = Work.slot;
    // From here on the interval and starting point texts are judged against the range of this
    // surface.
    model_.ContourSurfaceRange =
        ContourRange{grid_.minimum, grid_.maximum, state_.graphOptions.ContourIntervals,
                     state_.graphOptions.ContourDigits, app::LocaleDecimalSeparator()};
    return true;
}

void ContourCommands::FreeContours() {
    freeLabels();
    InvalidateGrid();
    gridColumn_ = -1; // no refit at the next layout
    legend_.Visible = false;
    hideLegendLabels();
    model_.ContourSurfaceRange.reset();
}

// The view was given raw pointers to these labels, so each is unregistered before clear() destroys
// it.
void ContourCommands::freeLabels() {
    for (auto& l : labels_)
        view_.unregisterLabel(l.get());
    labels_.clear();
    labelValues_.clear();
}

// The overlay needs a visible surface, its button down and a plot of two axes; one-axis plots have
// no plane to lay a surface over.
bool ContourCommands::shown() const {
    const TScatterPlot* s = view_.surface();
    return s && s->Visible && view_.buttonDown(TbContourOverlay) && model_.Axes.mode() == TwoAxes;
}

// Returns this object while the overlay takes part in the layout and null otherwise. Null also
// hides the legend and frees the line labels, so nothing of an earlier surface stays on screen.
ScatterOverlay* ContourCommands::LayoutOverlay() {
    if (!shown() || (!grid_.valid() && gridX_.empty() && gridColumn_ < 0)) {
        legend_.Visible = false;
        hideLegendLabels();
        freeLabels();
        return nullptr;
    }
    // The grid follows the plotted points: refit when they or the
    // parameters changed since it was made.
    const SurfaceData d = plottedData({});
    // The coordinates are compared exactly, so a swap, rotation or new scaling that moves any
    // point brings a recalculation, while a mere resize of the window keeps the grid.
    if (!grid_.valid() || d.x != gridX_ || d.y != gridY_ || Work.flexibility != gridFlexibility_ ||
        Work.minimumN != gridMinimumN_ || Work.stdDevFactor != gridStdDev_ || Work.column != gridColumn_ ||
        Work.slot != gridSlot_) {
        if (!CalcGrid()) {
            // Marks the surface as given up. As CalcGrid has already emptied the grid and its
            // coordinates, the next layout stops at the first test instead of repeating the same
            // failing calculation.
            gridColumn_ = -1;
            legend_.Visible = false;
            hideLegendLabels();
            freeLabels();
            return nullptr;
        }
    }
    return this;
}

void ContourCommands::InstallLayer() {
    TScatterPlot* s = view_.surface();
    if (!s)
        return;
    // The hook captures this object, so it must outlive the surface's use of the hook.
    s->Hooks.contours = [this](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
        draw(canvas, L, bw, shift);
    };
}

// ContourLegend 0 shows the title alone, 1 the scale alone and other values both. A plot of lines
// only (method 1) has no colours to explain, so it gets no scale; with legend 1 it then has no
// legend at all.
bool ContourCommands::legendShowsTitle() const {
    return state_.graphOptions.ContourLegend != 1;
}

bool ContourCommands::legendShowsScale() const {
    return state_.graphOptions.ContourLegend != 0 && state_.graphOptions.ContourMethod != 1;
}

OverlayBands ContourCommands::bands(const ScatterLayoutInput& in) const {
    OverlayBands b;
    const TGraphOptions& o = state_.graphOptions;
    const bool title = legendShowsTitle(), scale = legendShowsScale();
    if (!o.ShowContourLegend || !grid_.valid() || (!title && !scale))
        return b;
    // The box: the scale with the minimum and maximum beside it, the title
    // above; a frame only round a scale.
    const int g = o.ShowContourFrame && scale ? o.WeightLegendFrame : 0;
    // With a title 14 pixels high, a scale and a 1-pixel frame, the box is 2 + 28 + 20 + 6 = 56
    // high. The title alone gives 14 + 6 - 6 = 14.
    int h = 2 * g;
    if (scale)
        h += 28;
    if (title)
        h += in.measure(FontContourTitle, platform::toFileText(Work.title)).height + 6;
    if (scale && !title)
        h += 6;
    if (title && !scale)
        h -= 6;
    if (title && scale)
        h += 6;
    // The band is 6 pixels higher than the box. place() takes them off again to get the legend's
    // height, so both numbers must change together. A top of 0 means no legend.
    b.top = h + 6;
    return b;
}

// The labels are hidden, not destroyed, so their registration, dragged places and typed texts
// survive until the legend returns.
void ContourCommands::hideLegendLabels() {
    for (auto& l : legendLabels_)
        if (l)
            l->Visible = false;
}

void ContourCommands::placeLegendLabels(const ScatterLayoutInput& in, const ScatterLayoutResult& r) {
    const TGraphOptions& o = state_.graphOptions;
    const bool title = legendShowsTitle(), scale = legendShowsScale();
    const int g = o.ShowContourFrame && scale ? o.WeightLegendFrame : 0;
    const int background = checkedBackground(o.GraphColor);
    const QColor fg = toQColor(foregroundColor(state_.colorTables, background));
    const QString texts[3] = {Work.title, fixedText(grid_.minimum, o.ContourDigits),
                              fixedText(grid_.maximum, o.ContourDigits)};
    const int fonts[3] = {FontContourTitle, FontScaleLabels, FontScaleLabels};
    const QRect graph(r.left, r.top, r.graphWidth, r.graphHeight);
    const int centre = legend_.Left + legend_.Width / 2;
    const std::tuple<float, float, int> values{grid_.minimum, grid_.maximum, o.ContourDigits};
    // Settled before the loop, which creates missing labels: afterwards legendLabels_[1] would
    // exist and a first pass could no longer be told from a later one.
    const bool fresh = !legendLabels_[1] || values != legendValues_;
    legendValues_ = values;
    for (int k = 0; k < 3; ++k) {
        auto& label = legendLabels_[static_cast<std::size_t>(k)];
        if (!label) {
            label = std::make_unique<TMyLabel>();
            label->Name = k == 0   ? QStringLiteral("ContourTitleLabel")
                          : k == 1 ? QStringLiteral("ContourMinLabel")
                                   : QStringLiteral("ContourMaxLabel");
            view_.registerLabel(label.get());
        }
        TMyLabel& l = *label;
        l.setFont(makeGraphFont(state_.graphFonts[static_cast<std::size_t>(fonts[k])]));
        l.FontColor = fg;
        // The minimum and maximum take the grid's values when the grid or
        // the digits change; in between they keep what the user typed.
        if (k == 0 || fresh)
            l.setText(texts[k]);
        l.Visible = k == 0 ? title : scale;
        if (!l.Visible)
            continue;
        // A label the user dragged keeps its place while it lies within
        // the graph; the others follow the legend.
        if (l.Moved && graph.contains(l.bounds()))
            continue;
        l.Moved = false;
        const TextExtent e = in.measure(fonts[k], platform::toFileText(l.text()));
        if (k == 0) {
            l.Left = legend_.Left + (legend_.Width - e.width) / 2;
            l.Top = legend_.Top + g + (scale ? 3 : 0);
        } else {
            // The scale reaches 102 pixels either side of the centre, so 108 leaves a gap of 6
            // between it and the numbers. The minimum ends at its gap and the maximum starts at
            // its own.
            l.Left = k == 1 ? centre - 108 - e.width : centre + 108;
            // The scale starts 28 pixels above the frame's inner bottom and is 22 high, so its
            // middle lies 28 - 11 = 17 above it; the text is centred on that line.
            l.Top = legend_.Top + legend_.Height - e.height / 2 - g - 17;
        }
    }
}

// Places the legend, its labels and the labels along the lines once the plot's own geometry is
// known. It calls bands() again, so the box has the size for which room was reserved.
void ContourCommands::place(const ScatterLayoutInput& in, ScatterLayoutResult& r) {
    const TGraphOptions& o = state_.graphOptions;
    const OverlayBands b = bands(in);
    legend_.Visible = b.top > 0;
    if (legend_.Visible) {
        const bool title = legendShowsTitle(), scale = legendShowsScale();
        const int g = o.ShowContourFrame && scale ? o.WeightLegendFrame : 0;
        int width = 2 * g;
        if (scale) {
            const int lo =
                in.measure(FontScaleLabels, fixedText(grid_.minimum, o.ContourDigits).toStdString()).width;
            const int hi =
                in.measure(FontScaleLabels, fixedText(grid_.maximum, o.ContourDigits).toStdString()).width;
            // Both sides are given the wider number so that the scale stays centred. The 228 is
            // the scale's 204 plus four gaps of 6: with numbers 20 wide the width is 40 + 228 =
            // 268, and the minimum starts 6 pixels from the edge.
            width += 2 * std::max(lo, hi) + 228;
        }
        if (title)
            width =
                std::max(width, in.measure(FontContourTitle, platform::toFileText(Work.title)).width + 12);
        legend_.Width = width;
        legend_.Height = b.top - 6;
        const QRect graph(r.left, r.top, r.graphWidth, r.graphHeight);
        // A dragged legend keeps its place only while it lies wholly within the graph. If a
        // smaller graph cuts it off, it returns to the centre under the title and counts as not
        // moved.
        if (!(legend_.Moved && graph.contains(legend_.bounds()))) {
            legend_.Moved = false;
            legend_.Left = r.left + (r.width - legend_.Width) / 2;
            legend_.Top = r.top + r.titleHeight + 3;
        }
        placeLegendLabels(in, r);
        // The legend joins the surface's screen items once per surface.
        TScatterPlot* s = view_.surface();
        if (s && registeredSurface_ != s) {
            bool found = false;
            for (const ScreenItem& item : s->ScreenItems)
                found = found || item.box == &legend_;
            if (!found) {
                ScreenItem item;
                item.box = &legend_;
                // The screen item holds a pointer to legend_ and callbacks into this object, so
                // both have to outlive the surface's use of them. The companions are gathered at
                // each call, since the labels are created only when first placed.
                item.paint = [this](QPainter& p, bool bw, QPoint corner) { paintLegend(p, bw, corner); };
                item.companions = [this] {
                    std::vector<TMyLabel*> labels;
                    for (auto& l : legendLabels_)
                        if (l)
                            labels.push_back(l.get());
                    return labels;
                };
                view_.addScreenItem(std::move(item));
            }
            registeredSurface_ = s;
        }
    } else {
        hideLegendLabels();
    }
    // Outside the legend branch on purpose: the labels along the lines have their own option and
    // appear without a legend too.
    makeLabels(r);
}

// Paints the legend with its top left at corner, which need not be where legend_ stands on the
// graph. The title, numbers and line labels are stored in graph coordinates and are therefore
// shifted by the difference: a legend at (200, 40) painted at corner (0, 0) gives an origin of
// (200, 40).
void ContourCommands::paintLegend(QPainter& painter, bool bw, QPoint corner) const {
    const TGraphOptions& o = state_.graphOptions;
    if (!grid_.valid())
        return;
    const int background = checkedBackground(o.GraphColor);
    const TColor fg = bw ? foregroundColor(state_.colorTables, background)
                         : foregroundColor(state_.colorTables, background);
    int frame = o.ShowContourFrame ? o.WeightLegendFrame : 0;
    // On the printer a frame that is shown is drawn one pixel thicker.
    if (state_.graphDrawState.drawingToPrinter && o.ShowContourFrame)
        ++frame;
    const int W = legend_.Width, H = legend_.Height;
    GdiCanvas canvas(painter);
    if (legendShowsScale()) {
        if (!o.TransparentLegends)
            canvas.fillRect(corner.x(), corner.y(), corner.x() + W, corner.y() + H,
                            backgroundColor(state_.colorTables, background, bw));
        if (frame > 0) {
            canvas.fillRect(corner.x(), corner.y(), corner.x() + frame, corner.y() + H, fg);
            canvas.fillRect(corner.x() + W - frame, corner.y(), corner.x() + W, corner.y() + H, fg);
            // The upright bars run the full height and the level bars overlap them by one pixel at
            // each end, so the corners are closed at any thickness.
            canvas.fillRect(corner.x() + frame - 1, corner.y(), corner.x() + W - frame + 1,
                            corner.y() + frame, fg);
            canvas.fillRect(corner.x() + frame - 1, corner.y() + H - frame, corner.x() + W - frame + 1,
                            corner.y() + H, fg);
        }
        const int left = corner.x() + (W - kScaleWidth) / 2;
        const int top = corner.y() + H - frame - 28;
        canvas.setPen(fg);
        canvas.setBrushClear();
        canvas.rectangle(left, top, left + kScaleWidth, top + kScaleHeight);
        const ContourScaleRule rule = scaleRule(state_.graphOptions);
        for (int i = 0; i <= 100; ++i) {
            // Step 0 fills from left + 1 and step 100 ends just before left + 203, right inside
            // the border. With the reverse option step 0 takes t = 1, so the colours run the other
            // way while minimum and maximum keep their sides.
            const double t = o.ContourReverse ? (100 - i) / 100.0 : i / 100.0;
            const TColor c = contourScaleColor(t, rule);
            canvas.fillRect(left + 2 * i + 1, top + 1, left + 2 * i + 3, top + 21, c);
        }
    }
    // The title, minimum and maximum are labels of their own: on screen
    // they are painted with the window's labels, on output here.
    if (state_.graphDrawState.drawingToOutput) {
        const QPoint origin(legend_.Left - corner.x(), legend_.Top - corner.y());
        for (const auto& l : legendLabels_)
            if (l && l->Visible)
                l->paint(painter, origin);
    }
    // On output the labels along the lines become part of the picture here,
    // over the points, as they lie over them on the screen.
    if (state_.graphDrawState.drawingToOutput) {
        const QPoint origin(legend_.Left - corner.x(), legend_.Top - corner.y());
        const QColor foreground = bw ? toQColor(fg) : QColor();
        for (const auto& l : labels_)
            if (l->Visible)
                l->PaintAngled(painter, origin, false, foreground);
    }
}

// Draws the cells first and the lines over them: ContourMethod 0 gives cells, 1 lines, 2 both.
// Nothing is drawn while the window is being resized. The shift moves the picture sideways only.
void ContourCommands::draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
    const TGraphOptions& o = state_.graphOptions;
    if (!shown() || !grid_.valid() || view_.resizing())
        return;
    constexpr int S = ContourGrid::kSteps;
    std::vector<int> cols(S), rows(S);
    for (int k = 0; k < S; ++k) {
        cols[static_cast<std::size_t>(k)] = L.px(grid_.xAt(k)) + shift;
        rows[static_cast<std::size_t>(k)] = L.py(grid_.yAt(k));
    }
    // A cell needs all four of its corners. The grid's S points a side make S - 1 cells, so the
    // loops stop one short and j + 1 and i + 1 stay within the grid.
    auto usable = [this](int j, int i) {
        return !contourMissing(grid_.at(j, i)) && !contourMissing(grid_.at(j + 1, i)) &&
               !contourMissing(grid_.at(j, i + 1)) && !contourMissing(grid_.at(j + 1, i + 1));
    };
    if (o.ContourMethod == 0 || o.ContourMethod == 2) {
        const ContourScaleRule rule = scaleRule(state_.graphOptions);
        for (int i = 0; i < S - 1; ++i)
            for (int j = 0; j < S - 1; ++j) {
                if (!usable(j, i))
                    continue;
                const TColor c = contourScaleColor(
                    contourScalePosition(grid_.at(j, i), grid_.minimum, grid_.maximum, o.ContourReverse),
                    rule);
                // Each cell reaches one pixel into its right and upper neighbours so that rounding
                // leaves no gaps: columns at 10 and 14 fill 10 up to but not including 15. Grid
                // rows count upwards while pixels count downwards, so row i + 1 gives the top.
                const int left = cols[static_cast<std::size_t>(j)],
                          right = cols[static_cast<std::size_t>(j + 1)] + 1;
                const int bottom = rows[static_cast<std::size_t>(i)],
                          top = rows[static_cast<std::size_t>(i + 1)] - 1;
                canvas.fillRect(left, top, std::max(right, left + 1), std::max(bottom, top + 1), c);
            }
    }
    if (o.ContourMethod != 1 && o.ContourMethod != 2)
        return;
    const std::vector<float> levels = contourLevels(grid_.minimum, grid_.maximum, levelRule());
    const TColor foreground = foregroundColor(state_.colorTables, checkedBackground(o.GraphColor));
    // The settings hold the line and label colours as colour values.
    canvas.setPen(bw ? foreground : static_cast<TColor>(o.ContourColor),
                  std::max<int>(1, o.WeightContourLines));
    std::vector<CellSegment> segments;
    for (int i = 0; i < S - 1; ++i)
        for (int j = 0; j < S - 1; ++j) {
            if (!usable(j, i))
                continue;
            const float bl = grid_.at(j, i), br = grid_.at(j + 1, i), tl = grid_.at(j, i + 1),
                        tr = grid_.at(j + 1, i + 1);
            const float lo = std::min({bl, br, tl, tr}), hi = std::max({bl, br, tl, tr});
            segments.clear();
            // levels must be ascending for this search. It starts at the first level not below the
            // lowest corner and ends past the highest: for corners 1.2, 1.8, 2.1 and 2.4 with
            // levels 1, 1.5, 2 and 2.5, only 1.5 and 2 are traced.
            for (auto it = std::lower_bound(levels.begin(), levels.end(), lo);
                 it != levels.end() && *it <= hi; ++it)
                cellSegments(bl, br, tl, tr, *it, segments);
            const float x0 = static_cast<float>(cols[static_cast<std::size_t>(j)]);
            const float x1 = static_cast<float>(cols[static_cast<std::size_t>(j + 1)]);
            const float y0 = static_cast<float>(rows[static_cast<std::size_t>(i)]);
            const float y1 = static_cast<float>(rows[static_cast<std::size_t>(i + 1)]);
            for (const CellSegment& s : segments) {
                // u and v are fractions of the cell, with v measured from its lower edge: between
                // columns 10 and 14, u = 0.25 gives 10 + 0.25 * 4 = 11.
                const int ax = static_cast<int>(std::lround(x0 + s.a.u * (x1 - x0)));
                const int ay = static_cast<int>(std::lround(y0 + s.a.v * (y1 - y0)));
                const int bx = static_cast<int>(std::lround(x0 + s.b.u * (x1 - x0)));
                const int by = static_cast<int>(std::lround(y0 + s.b.v * (y1 - y0)));
                // Out and back, so both end pixels are set.
                canvas.moveTo(ax, ay);
                canvas.lineTo(bx, by);
                canvas.lineTo(ax, ay);
            }
        }
}

// Rebuilds the labels along the contour lines from scratch at each layout. Cells are scanned from
// the bottom row up and from left to right, and a label is refused if it would collide with an
// earlier one, so the scan order decides which places win.
void ContourCommands::makeLabels(const ScatterLayoutResult& L) {
    freeLabels();
    const TGraphOptions& o = state_.graphOptions;
    if (!grid_.valid() || !o.ContourLabels || (o.ContourMethod != 1 && o.ContourMethod != 2))
        return;
    const std::vector<float> levels = contourLevels(grid_.minimum, grid_.maximum, levelRule());
    const QFont font = makeGraphFont(state_.graphFonts[FontContourLabels]);
    const QFontMetrics fm(font);
    const bool slope = o.ContourLabelOrientation == 0;
    const bool aside = slope && o.ContourLabelLocation == 1;
    constexpr int S = ContourGrid::kSteps;
    struct Placed {
        float value;
        QRect box;
    };
    std::vector<Placed> placed;
    std::vector<CellSegment> segments;
    // Labels stay on the surface's filled area.
    const int dataTop = std::max(L.titleHeight + L.contourLegendHeight + 6, L.py(grid_.ymax));
    const int plotLeft = L.px(grid_.xmin), plotRight = L.px(grid_.xmax), plotBottom = L.py(grid_.ymin);
    for (int i = 0; i < S - 1; ++i)
        for (int j = 0; j < S - 1; ++j) {
            const float bl = grid_.at(j, i), br = grid_.at(j + 1, i), tl = grid_.at(j, i + 1),
                        tr = grid_.at(j + 1, i + 1);
            if (contourMissing(bl) || contourMissing(br) || contourMissing(tl) || contourMissing(tr))
                continue;
            const float lo = std::min({bl, br, tl, tr}), hi = std::max({bl, br, tl, tr});
            const float x0 = static_cast<float>(L.px(grid_.xAt(j))),
                        x1 = static_cast<float>(L.px(grid_.xAt(j + 1)));
            const float y0 = static_cast<float>(L.py(grid_.yAt(i))),
                        y1 = static_cast<float>(L.py(grid_.yAt(i + 1)));
            for (auto it = std::lower_bound(levels.begin(), levels.end(), lo);
                 it != levels.end() && *it <= hi; ++it) {
                const float level = *it;
                // Comparing floats for equality works here because both values are copies taken
                // from the same list of levels.
                const bool labelled = std::any_of(placed.begin(), placed.end(),
                                                  [level](const Placed& p) { return p.value == level; });
                if (labelled && !o.ContourRecurrentLabels)
                    continue;
                segments.clear();
                cellSegments(bl, br, tl, tr, level, segments);
                for (const CellSegment& s : segments) {
                    const float ax = std::round(x0 + s.a.u * (x1 - x0)),
                                ay = std::round(y0 + s.a.v * (y1 - y0));
                    const float bx = std::round(x0 + s.b.u * (x1 - x0)),
                                by = std::round(y0 + s.b.v * (y1 - y0));
                    // A sloping label takes its angle from rounded pixel ends. Segments spanning
                    // less than 2 pixels in either direction give too coarse an angle and are
                    // passed over.
                    if (slope && (std::fabs(bx - ax) < 2 || std::fabs(by - ay) < 2))
                        continue;
                    const QString text = fixedText(level, o.ContourDigits);
                    const int tw = fm.horizontalAdvance(text), th = fm.height();
                    const int angle = contourLabelAngle(ax, ay, bx, by, slope);
                    const ContourLabelBox box = contourLabelBox(angle, tw, th);
                    const int mx = static_cast<int>(ax + bx) / 2, my = static_cast<int>(ay + by) / 2;
                    int left = mx - box.width / 2, top = my - box.height / 2 - 2;
                    if (aside) {
                        // The angle is in tenths of a degree, so 1800 stands for pi. At 450 with a
                        // text 40 wide, 20 * cos and 20 * sin both round to 14: the text starts 14
                        // pixels left of and 14 below the segment's middle, less the box's shifts,
                        // and so runs along the line.
                        const double f = angle * 3.14159265358979 / 1800.0;
                        left = mx - box.xShift - static_cast<int>(std::lround(tw / 2.0 * std::cos(f)));
                        top = static_cast<int>(std::lround(tw / 2.0 * std::sin(f))) + my - box.yShift;
                    }
                    // These limits are relative to the graph, like px and py. Only the rectangle
                    // below adds L.left and L.top, because the labels themselves are placed in
                    // surface coordinates.
                    if (top < dataTop || left < plotLeft || top + box.height > plotBottom ||
                        left + box.width > plotRight)
                        continue;
                    const QRect r(L.left + left, L.top + top, box.width, box.height);
                    bool refused = false;
                    for (const Placed& p : placed) {
                        // Boxes are kept at least a pixel apart, whatever their values.
                        if (p.box.adjusted(-1, -1, 1, 1).intersects(r)) {
                            refused = true;
                            break;
                        }
                        const int gap = o.ContourRecurrentSpacing;
                        // Labels of the same level must also differ by the spacing in at least one
                        // direction. With a spacing of 50, one at (130, 140) is refused beside one
                        // at (100, 100), while one at (160, 140) passes.
                        if (p.value == level && std::abs(p.box.left() - r.left()) < gap &&
                            std::abs(p.box.top() - r.top()) < gap) {
                            refused = true;
                            break;
                        }
                    }
                    if (refused)
                        continue;
                    auto label = std::make_unique<TMyContourLabel>(state_.graphDrawState);
                    label->Name = QStringLiteral("ContourLabel");
                    label->AutoSize = false;
                    label->setFont(font);
                    label->setText(text);
                    label->FontColor = toQColor(static_cast<TColor>(o.ContourLabelColor));
                    label->Angle = angle;
                    label->fitAngle(font);
                    label->Left = r.left();
                    label->Top = r.top();
                    // placed, labelValues_ and labels_ grow together; the sort below relies on the
                    // last two sharing their indices.
                    placed.push_back({level, r});
                    labelValues_.push_back(level);
                    labels_.push_back(std::move(label));
                    // One label per level is enough here. This leaves the present cell, and the
                    // labelled test skips the level in later ones.
                    if (!o.ContourRecurrentLabels)
                        break;
                }
            }
        }
    // Ascending by value, equal values keeping their order; every k-th shows.
    std::vector<std::size_t> order(labels_.size());
    // Indices are sorted instead of the labels, so that labels and values can be rearranged alike:
    // values 3, 1, 3 give the order 1, 0, 2.
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return labelValues_[a] < labelValues_[b]; });
    std::vector<std::unique_ptr<TMyContourLabel>> sorted;
    std::vector<float> values;
    for (std::size_t k : order) {
        sorted.push_back(std::move(labels_[k]));
        values.push_back(labelValues_[k]);
    }
    labels_ = std::move(sorted);
    labelValues_ = std::move(values);
    // At least 1, since a setting of 0 would divide by zero below. With 2, the labels at positions
    // 0, 2, 4 and so on show; the count runs over labels, not levels.
    const int every = std::max(1, o.ContourLinesInterval);
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        labels_[k]->Visible = static_cast<int>(k) % every == 0;
        // Hidden labels are registered too, which matches freeLabels unregistering every one. It
        // happens only now that the sort has settled their order.
        view_.registerLabel(labels_[k].get());
    }
}

// Opens the overlay's dialog or takes the overlay away. Without ToggleOverlayButtons the button is
// forced down, so a click opens the dialog again even when an overlay is showing; with it, a click
// that leaves the button up removes the overlay.
void ContourCommands::ContourOverlaySpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    const auto& main = parts_.table.record(app::MainSlot);
    if (!CheckGraphRowCount(state_.points, QStringLiteral("Main"), main.dataRows)) {
        view_.setButtonDown(TbContourOverlay, false);
        return;
    }
    if (!state_.graphOptions.ToggleOverlayButtons)
        view_.setButtonDown(TbContourOverlay, true);
    if (view_.buttonDown(TbContourOverlay)) {
        TContourOverlayForm form(state_, *this, view_.dialogParent());
        if (form.exec() != QDialog::Accepted) {
            view_.setButtonDown(TbContourOverlay, false);
            // Cancelling removes the overlay altogether, including one that was showing before the
            // dialog opened.
            FreeContours();
            view_.relayout();
            return;
        }
    } else {
        FreeContours();
        view_.relayout();
        return;
    }
    // An accepted dialog may still leave no grid, for instance when the calculation failed;
    // Work.message then holds the reason.
    if (!grid_.valid()) {
        platform::ui().messageBox(platform::MsgKind::Information, platform::fromFileText(Work.message));
        view_.setButtonDown(TbContourOverlay, false);
        return;
    }
    // A flat surface is reported but still shown, as the text says.
    if (!(grid_.maximum > grid_.minimum))
        platform::ui().messageBox(
            platform::MsgKind::Information,
            QStringLiteral(
                "The fitted surface is flat at %1: it is shown in one colour, without contour lines.")
                .arg(fixedText(grid_.minimum, state_.graphOptions.ContourDigits)));
    showWithLayer([this] { InstallLayer(); });
}

bool ContourCommands::ContourValuesAvailable() const {
    return grid_.valid() && view_.buttonDown(TbContourOverlay);
}

void ContourCommands::SaveContourValuesClick() {
    if (model_.BusyFlag || !ContourValuesAvailable())
        return;
    QString path = platform::ui().saveFileName(
        QStringLiteral("Save Contour Values As Spreadsheet"),
        QString::fromStdString(app::GetDefaultFolder(parts_.folders)),
        QStringLiteral("Comma-delimited (*.csv)|*.csv|Microsoft Excel 2007-10 (*.xlsx)|*.xlsx"));
    if (path.isEmpty())
        return;
    // Only a name without any suffix gets one: "results" becomes "results.csv", while "plot.v2"
    // counts as having the suffix "v2" and stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (QFileInfo(path).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0) {
        // The older workbook format is read but never written.
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("Workbooks are written in the .xlsx format only: choose a name "
                           "ending in .xlsx or .csv."));
        return;
    }
    std::string error;
    if (!writeContourValues(grid_, platform::toFileText(path), error))
        platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(error));
}

void ContourCommands::OpenPreferences(int tab) {
    openPreferencesAt(tab);
}

} // namespace graphs
