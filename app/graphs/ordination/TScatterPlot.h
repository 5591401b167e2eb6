// The drawing surface of the two-dimensional ordination graph: the result
// of the latest layout, the movable title, axis titles and group legend, the
// free text labels, and the one drawing routine that paints the graph onto
// any QPainter (the screen, a bitmap, a picture file or a printer).
//
// The point layer is cached between layouts: the layout turns every point
// into its pixel, colour and symbol once, and the screen keeps the drawn
// layer as an image until the next layout, so repaints for label drags and
// exposures cost one blit.
#pragma once

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/ordination/ScreenItem.h"
#include "graphs/ordination/core/PointStyle.h"
#include "graphs/ordination/core/ScatterLayout.h"

#include <QImage>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace graphs {

struct GraphState;

// Layers that overlays add later (contours, hulls, plexus lines, joint
// plots, successional vectors, grids, hill tops, overlay strips). Each is
// called at its place in the drawing order with the canvas, the layout the
// overlay joined (ScatterOverlay), the black-and-white flag and the output
// shift; an empty hook draws nothing.
struct ScatterOverlayHooks {
    using Layer = std::function<void(GdiCanvas&, const ScatterLayoutResult&, bool blackAndWhite, int shift)>;
    Layer contours, convexHulls, plexusLines, jointPlot, speciesLines, successionalVectors, vectorAndGrid,
        hillTops, outputExtras;
};

class TScatterPlot {
  public:
    explicit TScatterPlot(GraphState& state);
    ~TScatterPlot();
    TScatterPlot(const TScatterPlot&) = delete;
    TScatterPlot& operator=(const TScatterPlot&) = delete;

    // The plot kind that created the surface (0 scatterplot, 1 overlay main,
    // 2 overlay second, 3 joint plot, 4 vectors, 5 grid; -1 hides legends).
    int Mode = 0;
    bool Visible = false;
    bool OverlayMode = false;
    bool QuantitativeOverlayMode = false;
    bool ShowQuantitative = false;
    bool CodingPossible = true;
    bool PointHit = false;
    std::array<bool, 2> LabelsKept{}; // rows, columns: the user toggled labels by hand

    // What the drawing reads besides the layout.
    std::array<std::vector<TGraphRec>*, 2> Lists{};
    std::array<bool, 2> LabelsExist{};
    int AxisX = 0, AxisY = 1, AxisMode = 0, AxisPair = 1;
    int SpeciesAs = SpeciesAsPoints;
    // Columns occurring in no more rows than this keep their labels hidden.
    int SpeciesFrequencyThreshold = 0;
    const std::vector<std::int32_t>* SpeciesFrequencies = nullptr;

    ScatterLayoutResult Layout;
    ScatterOverlayHooks Hooks;
    // In quantitative overlay mode: the size of each row's symbol (empty:
    // the rows keep the "Symbols Row" size).
    std::vector<std::int32_t> OverlaySymbolSizes;

    std::unique_ptr<TMyLabel> TitleLabel;
    std::unique_ptr<TMyLabel> AxisTitleX;
    std::unique_ptr<TMyVerticalLabel> AxisTitleY;
    TLegendPlot Legend;
    std::unique_ptr<TMyLabel> LegendTitle;
    std::vector<std::unique_ptr<TMyLabel>> LegendEntries;  // one per category
    std::vector<std::unique_ptr<TMyLabel>> CategoryLabels; // one per category, at its centroid
    std::vector<std::unique_ptr<TMyLabel>> TextLabels;     // the user's free text labels
    // The boxes painted over the graph (the group legend first); overlays
    // append theirs. Painting, hit testing and dragging all walk this list.
    std::vector<ScreenItem> ScreenItems;

    QRect bounds() const { return QRect(Layout.left, Layout.top, Layout.width, Layout.height); }

    // Takes a new layout: refreshes the point cache and drops the cached
    // screen layer.
    void setLayout(const ScatterLayoutResult& layout);
    // Forgets the cached screen layer (colours or symbols changed).
    void invalidateLayer();

    // Draws the whole graph with the surface's corner at the painter's
    // origin. On screen (no output drawing in force) the point layer comes
    // from the cache and labels are moved and shown instead of drawn.
    void PaintAndDraw(QPainter& painter, bool blackAndWhite);
    void FrameAndTicks(GdiCanvas& canvas, bool blackAndWhite);
    // Paints the visible screen items in list order, each at its place
    // less `origin` (none on screen; the picture's corner on output).
    void PaintScreenItems(QPainter& painter, bool blackAndWhite, QPoint origin) const;

    // The output shift: the room of the vertical overlay strip on output.
    int outputShift() const;

    // Pixel of a point of a list, without the output shift.
    QPoint pixelOf(int list, int index) const;
    // How a point is shown on screen; the click test and the labels use it.
    const PointStyle& styleOf(int list, int index);

    // Number of times the screen layer was drawn afresh (for measurements).
    int layerRenders() const { return layerRenders_; }

  private:
    GraphState& state_;
    struct CachedPoint {
        int x, y;
        const PointStyle* style;
    };
    void rebuildCache(bool blackAndWhite);
    void drawPoints(GdiCanvas& canvas, bool blackAndWhite, int shift, bool toOutput);
    void placePointLabels(int shift, bool toOutput, GdiCanvas* canvas);
    bool listDrawn(int list) const;
    int drawnSymbolSize(int list, int index) const;
    const QImage& stamp(int symbol, int size, TColor color);

    std::array<std::vector<PointStyle>, 2> styles_;
    std::array<std::vector<CachedPoint>, 2> cache_;
    bool cacheBw_ = false;
    bool cacheValid_ = false;
    QImage layer_;
    bool layerValid_ = false;
    int layerRenders_ = 0;
    std::map<std::tuple<int, int, TColor>, QImage> stamps_;
};

} // namespace graphs
