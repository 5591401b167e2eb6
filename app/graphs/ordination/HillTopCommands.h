// The ordination graph's hill tops: for up to 32 quantitative variables,
// the part of the plane where each variable's fitted surface lies in the
// top percent of its range, as a translucent patch in the variable's
// colour (optionally outlined), with a legend of the variables beside or
// under the group legend. The grids follow the plotted points as the contour grid does.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/common/TLegendPlot.h"
#include "graphs/ordination/core/ContourSurface.h"
#include "graphs/ordination/core/ScatterOverlay.h"

#include <QPoint>
#include <QString>
#include <map>
#include <vector>

class QPainter;

namespace graphs {

class GdiCanvas;
class TScatterPlot;
class ContourCommands;
struct GraphResultHost;
struct ScatterLayoutResult;

struct HillVariable {
    int column = 0;
    QString name;
    int slot = 0; // 0 main, 1 second matrix
};

class HillTopCommands : public ScatterOverlay, private OrdinationCommandBase {
  public:
    static constexpr int kMaxVariables = 32;
    HillTopCommands(const OrdinationCommandParts& p, ContourCommands& contours, const GraphResultHost& host)
        : OrdinationCommandBase(p), contours_(contours), host_(host) {}

    void HillTopsSpeedButtonClick();
    void InstallLayer();
    ScatterOverlay* LayoutOverlay();
    void FreeHillTops();
    // The window's preferences dialog, opened on `tab`.
    void OpenPreferences(int tab);

    std::vector<HillVariable> Variables;
    // Legend texts the user gave in the colour dialog, by variable name;
    // a variable without one shows its name.
    std::map<QString, QString> LegendNames;
    QString LegendText(std::size_t k) const;
    // The program's state the dialog lists the species from.
    const GraphSessionParts& Parts() const { return parts_; }
    // The surface on show (null before the first plot) and the window's
    // state: the legend's groups and the shades question of this showing.
    TScatterPlot* Surface();
    OrdinationModel& Model() { return model_; }
    // One grid per variable (empty when its data were too sparse); false
    // when the run stopped (a matrix could not be read, flexibility 0).
    bool CalcHillTopGrids();
    const std::vector<ContourGrid>& Grids() const { return grids_; }
    TLegendPlot& LegendBox() { return legend_; }
    const TLegendPlot& LegendBox() const { return legend_; }

    OverlayBands bands(const ScatterLayoutInput& in) const override;
    void place(const ScatterLayoutInput& in, ScatterLayoutResult& result) override;

  private:
    bool shown() const;
    bool anyGrid() const;
    void draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift);
    void paintLegend(QPainter& painter, bool bw, QPoint corner) const;
    ContourCommands& contours_;
    const GraphResultHost& host_;
    std::vector<ContourGrid> grids_;
    std::vector<float> gridX_, gridY_;
    TLegendPlot legend_;
    int lineHeight_ = 0, symbolHalf_ = 0, titleHeight_ = 0, indent_ = 0, frame_ = 0;
};

} // namespace graphs
