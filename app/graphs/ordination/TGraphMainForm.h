// "Graph Ordination 2D": the window of the two-dimensional ordination graph.
// Created once, shown modally from the main window's Graph menu; it reads
// the graph files of the Row and Column slots when it is activated, owns the
// drawing surface with its labels and legend while it is shown, and frees
// everything of the showing when it closes. Preferences, the toolbar, the
// axis pair, the scaling and the grouping variable's name survive to the
// next showing.
#pragma once

#include "graphs/common/GraphWindow.h"
#include "graphs/ordination/AxisCommands.h"
#include "graphs/ordination/ContourCommands.h"
#include "graphs/ordination/ConvexHullCommands.h"
#include "graphs/ordination/GraphResultHost.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/GroupingCommands.h"
#include "graphs/ordination/HillTopCommands.h"
#include "graphs/ordination/JointPlotCommands.h"
#include "graphs/ordination/LabelCommands.h"
#include "graphs/ordination/OrdinationOutput.h"
#include "graphs/ordination/OrdinationToolBar.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/OrdinationWidgets.h"
#include "graphs/ordination/OverlayCommands.h"
#include "graphs/ordination/OverlayListCommands.h"
#include "graphs/ordination/PlexusCommands.h"
#include "graphs/ordination/PreferenceCommands.h"
#include "graphs/ordination/ScoreExportCommands.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/VectorCommands.h"
#include "graphs/ordination/core/AxisModel.h"
#include "graphs/ordination/core/CategoryTable.h"
#include "graphs/ordination/core/ContourIntervals.h"
#include "graphs/ordination/core/OrdinationModel.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QToolButton;
class QFrame;

namespace graphs {

struct GraphState;

class TGraphMainForm : public GraphWindow, private OrdinationView {
    Q_OBJECT
    // First, so that the command members built below may take them.
    GraphState& state_;
    GraphSessionParts parts_;
    OrdinationModel model_;
    OrdinationWidgets ui_;
    GraphResultHost resultHost_;
    // What every command group works on.
    OrdinationCommandParts commandParts_{model_, *this, state_, parts_};

  public:
    TGraphMainForm(GraphState& state, const GraphSessionParts& parts, QWidget* parent = nullptr);
    ~TGraphMainForm() override;

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    // The rest of the program's state the window and its commands read.
    const GraphSessionParts& Parts() const { return parts_; }
    // The window's state besides its widgets.
    OrdinationModel& Model() { return model_; }
    const OrdinationModel& Model() const { return model_; }
    // What the statistics and overlays need of the main window, which
    // installs it when it opens the graph.
    GraphResultHost& ResultHost() { return resultHost_; }
    // The drawing surface of this showing (null before the first plot).
    TScatterPlot* Surface() const { return scatterPlot_.get(); }
    // The surface's hint and the temporary hint of the last left click.
    const QString& SurfaceHint() const { return surfaceHint_; }
    const QString& PointHint() const { return pointHint_; }
    // The menu bar, the client area, the tool bar's buttons and panels.
    const OrdinationWidgets& Widgets() const { return ui_; }

    // The command groups.
    JointPlotCommands& JointPlotting() { return jointPlotting_; }
    ConvexHullCommands& ConvexHulls() { return convexHulls_; }
    PlexusCommands& Plexus() { return plexus_; }
    ContourCommands& Contours() { return contours_; }
    HillTopCommands& HillTops() { return hillTops_; }
    VectorCommands& Vectors() { return vectors_; }
    OverlayCommands& Overlays() { return overlays_; }
    ScoreExportCommands& ScoreExports() { return scoreExports_; }
    OrdinationToolBar& ToolBar() { return toolBar_; }
    const OrdinationToolBar& ToolBar() const { return toolBar_; }
    OverlayListCommands& OverlayList() { return overlayList_; }
    AxisCommands& AxisControls() { return axisControls_; }
    GroupingCommands& Grouping() { return grouping_; }
    LabelCommands& Labels() { return labels_; }
    PreferenceCommands& PreferenceCmds() { return preferenceCmds_; }
    OrdinationOutput& OutputCmds() { return outputCmds_; }
    GraphStatistics& Statistics() { return statistics_; }

    // ---- window life ----
    void FormShow();
    void FormActivate();
    void FormResize(); // lays the graph out again and repaints
    bool FormCloseQuery();

    // ---- surface ----
    void CreateScatterPlot(int mode);
    void FreeGraphs();
    int GetGraphWidth() const;
    int GraphHeight() const;
    // The one drawing routine: the graph onto any painter whose origin is the
    // graph's top-left corner.
    void PaintGraph(QPainter& painter, bool blackAndWhite);
    // Adds a box painted over the graph (an overlay's legend or strip) to
    // the surface's screen items: it is then painted on the screen and on
    // output, and hit-tested and dragged with its companions. Needs the
    // surface; the item lives as long as the surface.
    void AddScreenItem(ScreenItem item);

    // ---- commands of the window itself ----
    void ScatterplotClick();
    void SelectAllClick();
    void ZeroLabelMoved();
    void UpdateAxis(); // recompute the plotted scores, new titles, repaint

    // ---- surface mouse (surface pixels) ----
    void PaintBoxMouseDown(Qt::MouseButton button, int x, int y);
    void PaintBoxMouseUp(Qt::MouseButton button, int x, int y);
    void SetHint();

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

  private:
    // The view the commands see.
    QWidget* dialogParent() override { return this; }
    TScatterPlot* surface() override { return scatterPlot_.get(); }
    void createSurface(int mode) override { CreateScatterPlot(mode); }
    void freeGraphs() override { FreeGraphs(); }
    void addScreenItem(ScreenItem item) override { AddScreenItem(std::move(item)); }
    void relayout() override { FormResize(); }
    QWidget* graphArea() override { return ui_.ClientArea; }
    int toolBarHeight() const override { return toolBar_.barHeight(); }
    void updateHint() override { SetHint(); }
    void showPointHint(const QString& hint) override;
    void repaintGraph() override;
    bool statisticsShown() const override;
    void paintGraph(QPainter& painter, bool blackAndWhite) override { PaintGraph(painter, blackAndWhite); }
    QSize graphSize() const override;
    GraphOutput& output() override { return Output(); }
    QTextEdit* statisticsText() override { return ui_.StatisticsText; }
    QWidget* statisticsPanel() override { return ui_.StatisticsPanel; }
    bool resizing() const override;
    void plotScatter() override { ScatterplotClick(); }
    void openPreferences() override { preferenceCmds_.PreferencesClick(); }
    void axesChanged() override { UpdateAxis(); }
    void forgetMovedLabels() override { ZeroLabelMoved(); }
    void updateButtons() override { toolBar_.update(); }
    void allButtonsUp() override { toolBar_.allUp(); }
    void setButtonDown(int item, bool down) override { toolBar_.setDown(item, down); }
    bool buttonDown(int item) const override { return toolBar_.down(item); }
    void clickToolButton(int item) override { toolBar_.click(item); }
    void turnOffCustomTicks() override { toolBar_.turnOffCustomTicks(); }
    void assembleToolBar() override { toolBar_.assemble(); }
    void placeToolBar() override { toolBar_.place(); }
    void plexusChanged() override { toolBar_.setPlexusHintAndState(); }
    void setGraphBackground(const QColor& color) override;
    void setCutoffText(const QString& text) override;
    QFont graphFont(int index) const override { return fontOf(index); }
    void registerLabel(TMyLabel* label) override;
    void unregisterLabel(TMyLabel* label) override;
    void setOverlayEntries(const QStringList& entries, int current) override;
    int overlayCount() const override;
    QString overlayText(int index) const override;
    int overlayCurrent() const override;
    void setOverlayCurrent(int index) override;
    void overlayVariableChanged() override { overlays_.UpdateSymbolSizes(); }

    void registerScreenItem(const ScreenItem& item);
    void freeShowing();
    void countMainMatrixFrequencies();
    QFont fontOf(int index) const;
    ScatterLayoutInput layoutInput();
    void applyLayoutPlaces();

    std::minstd_rand jitterRandom_;
    bool activationQueued_ = false;
    std::unique_ptr<TScatterPlot> scatterPlot_;
    QString surfaceHint_;
    QString pointHint_;
    // The joint plot (biplot): its commands and, while on, its overlay.
    JointPlotCommands jointPlotting_{commandParts_, labels_};
    ConvexHullCommands convexHulls_{commandParts_, grouping_};
    PlexusCommands plexus_{commandParts_};
    // The contour overlay of a variable's fitted surface.
    ContourCommands contours_{commandParts_, resultHost_};
    HillTopCommands hillTops_{commandParts_, contours_, resultHost_};
    // Successional vectors and the grid.
    VectorCommands vectors_{commandParts_, jointPlotting_, labels_};
    // Overlays of a matrix's variable.
    OverlayCommands overlays_{commandParts_, jointPlotting_, labels_, overlayList_};
    // Scores, joint-plot tips and centroids to files; scores to the second matrix.
    ScoreExportCommands scoreExports_{commandParts_, jointPlotting_, labels_, resultHost_};
    // The tool bar's buttons, panels, groups and enabling.
    OrdinationToolBar toolBar_{commandParts_, ui_,          CommandTable(), resultHost_,
                               axisControls_, overlayList_, jointPlotting_};
    OverlayListCommands overlayList_{commandParts_, grouping_};
    AxisCommands axisControls_{commandParts_};
    GroupingCommands grouping_{commandParts_};
    LabelCommands labels_{commandParts_, contours_, grouping_};
    PreferenceCommands preferenceCmds_{commandParts_, grouping_, labels_};
    OrdinationOutput outputCmds_{commandParts_};
    GraphStatistics statistics_{commandParts_, plexus_, resultHost_};
};

} // namespace graphs
