// The ordination graph's contour overlay: the command and its dialog's
// services (the working parameters, the fit and the grid), the layer that
// fills the cells and draws the lines, the labels along the lines, and the
// legend with the colour scale in the band it reserves above the plot. The
// grid follows the plotted points: a new axis pair, a rotation or a new
// scaling refits it at the working flexibility when the graph is laid out.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyContourLabel.h"
#include "graphs/ordination/core/ContourSurface.h"
#include "graphs/ordination/core/ScatterOverlay.h"

#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class QPainter;

namespace graphs {

class GdiCanvas;
struct GraphResultHost;
struct ContourLevelRule;
struct ScatterLayoutResult;

// The parameters the contour dialog sets before it computes; the layout
// refits with them as they stand.
struct ContourWorking {
    float flexibility = 0;
    float minimumN = 0;
    float stdDevFactor = 0;
    int column = -1; // in its matrix
    int slot = 0;    // 0 main, 1 second matrix
    int listIndex = -1;
    QString title;
    std::string message; // the last failure
};

class ContourCommands : public ScatterOverlay, private OrdinationCommandBase {
  public:
    // The statistics' host gives the progress gauge of the long fits.
    ContourCommands(const OrdinationCommandParts& p, const GraphResultHost& host);
    ~ContourCommands() override;

    void ContourOverlaySpeedButtonClick();
    // "Save Contour Values": the grid as a spreadsheet or CSV file.
    void SaveContourValuesClick();
    bool ContourValuesAvailable() const;
    void InstallLayer();
    // The overlay while the contours are on and a grid exists (refitted
    // for the plotted points as they now stand); null otherwise.
    ScatterOverlay* LayoutOverlay();
    // Contours off: no labels, no grid.
    void FreeContours();

    // ---- the dialog's services ----
    // The program's state the dialog lists the variables from.
    const GraphSessionParts& Parts() const { return parts_; }
    ContourWorking Work;
    ContourFit Fit;
    std::size_t PointCount() const;
    // Reads the working variable; false (with Work.message) when its matrix
    // cannot be loaded or its row count differs from the graph's points.
    bool ReadVariable(std::vector<float>& values);
    // One column of a matrix (0 main, 1 second), paired row by row with
    // the graph's points; false with the message when it cannot be.
    bool ReadColumn(int slot, int column, std::vector<float>& values, std::string& message);
    // The points as plotted now, with `values` as the variable.
    SurfaceData plottedData(const std::vector<float>& values) const;
    // Fits at the points (Optimize or at `flexibility`) with the working
    // variable; the working flexibility follows the fit.
    bool FitSurface(bool optimize, float flexibility, bool showProgress);
    // The grid for the plotted points; false with Work.message.
    bool CalcGrid();
    bool GridValid() const { return grid_.valid(); }
    void InvalidateGrid();
    const ContourGrid& Grid() const { return grid_; }

    const std::vector<std::unique_ptr<TMyContourLabel>>& Labels() const { return labels_; }
    // The result file and gauge services of the window.
    const struct GraphResultHost& ResultHost() const;
    TLegendPlot& LegendBox() { return legend_; }
    // The legend's title, minimum and maximum texts: labels of their own,
    // dragged apart from the legend or with it.
    TMyLabel* LegendLabel(int which) const { return legendLabels_[static_cast<std::size_t>(which)].get(); }
    void HideLegendLabels() { hideLegendLabels(); }
    // The window's preferences dialog, opened on `tab`.
    void OpenPreferences(int tab);

    OverlayBands bands(const ScatterLayoutInput& in) const override;
    void place(const ScatterLayoutInput& in, ScatterLayoutResult& result) override;

  private:
    void draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift);
    void paintLegend(QPainter& painter, bool bw, QPoint corner) const;
    void makeLabels(const ScatterLayoutResult& L);
    void freeLabels();
    void hideLegendLabels();
    void placeLegendLabels(const ScatterLayoutInput& in, const ScatterLayoutResult& r);
    bool legendShowsTitle() const;
    bool legendShowsScale() const;
    bool shown() const;
    // The contour interval and the starting point as the user typed them,
    // or (for "Auto" and empty texts) as the fitted surface's range gives them.
    QString contourInterval(const QString& text) const;
    QString contourStartingPoint(const QString& text, const QString& interval) const;
    // The contour levels the preferences ask for (a count, or an interval
    // from a starting point).
    ContourLevelRule levelRule() const;

    const GraphResultHost& host_;
    ContourGrid grid_;
    // The points and parameters the grid was computed for.
    std::vector<float> gridX_, gridY_;
    float gridFlexibility_ = 0, gridMinimumN_ = 0, gridStdDev_ = 0;
    int gridColumn_ = -1, gridSlot_ = -1;
    std::vector<float> values_; // the variable of the grid
    std::vector<std::unique_ptr<TMyContourLabel>> labels_;
    std::vector<float> labelValues_;
    TLegendPlot legend_;
    std::array<std::unique_ptr<TMyLabel>, 3> legendLabels_; // title, minimum, maximum
    std::tuple<float, float, int> legendValues_{};          // what the minimum and maximum show
    const void* registeredSurface_ = nullptr;
};

} // namespace graphs
