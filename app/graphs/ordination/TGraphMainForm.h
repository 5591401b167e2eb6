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
#include "graphs/ordination/GroupingCommands.h"
#include "graphs/ordination/HillTopCommands.h"
#include "graphs/ordination/JointPlotCommands.h"
#include "graphs/ordination/LabelCommands.h"
#include "graphs/ordination/OrdinationOutput.h"
#include "graphs/ordination/OrdinationToolBar.h"
#include "graphs/ordination/OrdinationView.h"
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

  public:
    TGraphMainForm(GraphState& state, const GraphSessionParts& parts, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    // The rest of the program's state the window and its commands read.
    const GraphSessionParts& Parts() const { return parts_; }
    // The window's state besides its widgets.
    OrdinationModel& Model() { return model_; }
    const OrdinationModel& Model() const { return model_; }
    ~TGraphMainForm() override;

    // Every menu item and toolbar button of the window.
    CommandActions& Commands{CommandTable()};
    GraphResultHost ResultHost;

    std::unique_ptr<TScatterPlot> ScatterPlot;
    QString SurfaceHint;
    QString PointHint; // the temporary hint of the last left click

    // ---- controls ----
    QMenuBar* MainMenu = nullptr;
    QWidget* ClientArea = nullptr; // the surface, labels and legends paint here
    QWidget* ToolBarPanel = nullptr;
    std::array<QToolButton*, TbItemCount> ToolButtons{};
    QWidget* AxesPanel = nullptr;
    QWidget* ScalingPanel = nullptr;
    QWidget* ReflectionPanel = nullptr;
    QWidget* OverlayPanel = nullptr;
    QWidget* RetractExpandPanel = nullptr;
    QToolButton* RetractButton = nullptr;
    QToolButton* ExpandButton = nullptr;
    QPushButton* CutoffButton = nullptr;
    std::array<QToolButton*, 3> AxisButtons{};
    std::array<QToolButton*, 3> ScalingButtons{};
    std::array<QToolButton*, 2> ReflectButtons{}; // vertically (tag 2), horizontally (tag 1)
    QToolButton* PreviousOverlayButton = nullptr;
    QToolButton* NextOverlayButton = nullptr;
    QComboBox* OverlayVarComboBox = nullptr;
    std::vector<QFrame*> Separators;
    QTextEdit* StatisticsText = nullptr;
    QWidget* StatisticsPanel = nullptr;
    QPushButton* AbortButton = nullptr;
    // The "Graph Screen Size" panel, up while the border is dragged.
    QWidget* ResizePanel = nullptr;

    // ---- window life ----
    void FormShow();
    void FormActivate();
    void FormResize(); // lays the graph out again and repaints
    bool FormCloseQuery();

    // ---- surface ----
    void CreateScatterPlot(int mode);
    void FreeGraphs();
    void CheckLabelsAssigned() { Labels.CheckLabelsAssigned(); }
    void SetFonts() { Labels.SetFonts(); }
    int GetGraphWidth() const;
    int GraphHeight() const;
    // The one drawing routine: the graph onto any painter whose origin is the
    // graph's top-left corner.
    void PaintGraph(QPainter& painter, bool blackAndWhite);

    // ---- toolbar and menus ----
    void AssembleToolBar() { ToolBar.assemble(); }
    void SetToolBar() { ToolBar.place(); }
    void UpdateButtons() { ToolBar.update(); }
    void AllButtonsUp() { ToolBar.allUp(); }
    int ToolBarHeight() const { return ToolBar.barHeight(); }
    void ToolButtonClick(int item) { ToolBar.click(item); }

    // ---- commands ----
    void ScatterplotClick();
    void OpenPreferencesClick() { PreferenceCmds.OpenPreferencesClick(); }
    // "&Preferences": the dialog on the tab last shown.
    void PreferencesClick() { PreferenceCmds.PreferencesClick(); }
    void SavePreferencesAsClick() { PreferenceCmds.SavePreferencesAsClick(); }
    void connectOutput() { OutputCmds.connectOutput(); }
    // "&Copy" / "Copy As &Bitmap" and "&Print": the statistics text when it
    // is shown, else the graph through the output service.
    void CopyClick(bool asBitmap) { OutputCmds.CopyClick(asBitmap); }
    void PrintClick() { OutputCmds.PrintClick(); }
    void UpdatePreferences() { PreferenceCmds.UpdatePreferences(); }
    void SpeciesAsClick(int tag) { PreferenceCmds.SpeciesAsClick(tag); }
    void SpeciesLabelFrequencyCutoffClick() { PreferenceCmds.SpeciesLabelFrequencyCutoffClick(); }
    void TextSpeedButtonClick() { Labels.TextSpeedButtonClick(); }
    void TextDeleteClick(TMyLabel* label) { Labels.TextDeleteClick(label); }
    void OverlayVarComboBoxChange() { OverlayList.OverlayVarComboBoxChange(); }
    void OverlaySpinButtonDownClick() { OverlayList.OverlaySpinButtonDownClick(); } // next overlay
    void OverlaySpinButtonUpClick() { OverlayList.OverlaySpinButtonUpClick(); }     // previous overlay
    void SelectAllClick();

    // ---- axes, scaling, reflection, rotation ----
    void AxisPairClick(int pair) { AxisControls.AxisPairClick(pair); }
    void SwapClick(bool swapped) { AxisControls.SwapClick(swapped); }
    void AxisRankClick(int axis) { AxisControls.AxisRankClick(axis); }
    void AxisOnlyClick(int axis, bool vertical) { AxisControls.AxisOnlyClick(axis, vertical); }
    void OneAxisJitteredClick() { AxisControls.OneAxisJitteredClick(); }
    void ScalingClick(int scaling) { AxisControls.ScalingClick(scaling); }
    void ReflectionClick(int position) { AxisControls.ReflectionClick(position); } // 1 horizontal, 2 vertical
    void NoRotation() { AxisControls.NoRotation(); }
    // Adds `radians` to the shown pair's rotation and redraws.
    void Rotate(double radians) { AxisControls.Rotate(radians); }
    void RotateSpeedButtonClick() { AxisControls.RotateSpeedButtonClick(); }
    void RotateByAngleClick() { AxisControls.RotateByAngleClick(); }
    void RotateByAngleContinuousClick() { AxisControls.RotateByAngleContinuousClick(); }
    void RotateByVariableClick(int slot) { AxisControls.RotateByVariableClick(slot); }
    void SetRotateHint() { ToolBar.setRotateHint(); }
    void TickMarksSpeedButtonClick() { AxisControls.TickMarksSpeedButtonClick(); }
    void CustomizeToolbarClick() { ToolBar.customize(); }
    void TurnOffCustomTicks() { ToolBar.turnOffCustomTicks(); }
    void CorrelationsClick(int slot);
    void PercentVarianceClick();
    void SetButtonDown(int item, bool down) { setButtonDown(item, down); }
    bool ButtonDown(int item) const { return buttonDown(item); }
    // The joint plot (biplot): its commands and, while on, its overlay.
    JointPlotCommands JointPlotting{model_, *this, state_, parts_, Labels};
    ConvexHullCommands ConvexHulls{model_, *this, state_, parts_, Grouping};
    PlexusCommands Plexus{model_, *this, state_, parts_};
    // The contour overlay of a variable's fitted surface.
    ContourCommands Contours{model_, *this, state_, parts_, ResultHost};
    HillTopCommands HillTops{model_, *this, state_, parts_, Contours, ResultHost};
    // Successional vectors and the grid.
    VectorCommands Vectors{model_, *this, state_, parts_, JointPlotting, Labels};
    // Overlays of a matrix's variable.
    OverlayCommands Overlays{model_, *this, state_, parts_, JointPlotting, Labels, OverlayList};
    // Scores, joint-plot tips and centroids to files; scores to the second matrix.
    ScoreExportCommands ScoreExports{model_, *this, state_, parts_, JointPlotting, Labels, ResultHost};
    // The tool bar's buttons, panels, groups and enabling.
    OrdinationToolBar ToolBar{*this};
    // Command groups.
    OverlayListCommands OverlayList{model_, *this, state_, parts_, Grouping};
    AxisCommands AxisControls{model_, *this, state_, parts_};
    GroupingCommands Grouping{model_, *this, state_, parts_};
    LabelCommands Labels{model_, *this, state_, parts_, Contours, Grouping};
    PreferenceCommands PreferenceCmds{model_, *this, state_, parts_, Grouping, Labels};
    OrdinationOutput OutputCmds{*this};
    void ZeroLabelMoved();
    void UpdateAxis(); // recompute the plotted scores, new titles, repaint
    void UpdateAxisButtons();
    void SetFlipButtons() { ToolBar.setFlipButtons(); }
    void SelectGroupClick() { Grouping.SelectGroupClick(); }
    bool CkCodingEnabled() { return Grouping.CkCodingEnabled(); }
    void ReorderCategoriesClick() { Grouping.ReorderCategoriesClick(); }
    void HideCategoriesClick() { Grouping.HideCategoriesClick(); }
    void LegendEdit() { Grouping.LegendEdit(); }
    // Adds a box painted over the graph (an overlay's legend or strip) to
    // the surface's screen items: it is then painted on the screen and on
    // output, and hit-tested and dragged with its companions. Needs the
    // surface; the item lives as long as the surface.
    void AddScreenItem(ScreenItem item);
    // A label an overlay owns (contour labels): moved, turned and painted
    // on screen with the window's labels while registered.
    void RegisterOverlayLabel(TMyLabel* label) { registerLabel(label); }
    void UnregisterOverlayLabel(TMyLabel* label) { unregisterLabel(label); }
    QString categoryText(int category) const { return Grouping.categoryText(category); }
    void TextLabelMouseUp(TMyLabel* label, QPoint globalPos) { Labels.TextLabelMouseUp(label, globalPos); }
    void TextEditClick(TMyLabel* label) { Labels.TextEditClick(label); }
    void TextFontClick(TMyLabel* label) { Labels.TextFontClick(label); }
    void TextColorClick(TMyLabel* label) { Labels.TextColorClick(label); }
    TMyLabel* TextLabelAt(QPoint clientPos) const { return Labels.TextLabelAt(clientPos); }

    // ---- surface mouse (surface pixels) ----
    void PaintBoxMouseDown(Qt::MouseButton button, int x, int y);
    void PaintBoxMouseUp(Qt::MouseButton button, int x, int y);
    void PaintBoxLabelToggle(Qt::MouseButton button, bool press, int y, int x) {
        Labels.PaintBoxLabelToggle(button, press, y, x);
    }
    void SetHint();
    void SetPlexusHintAndState() { ToolBar.setPlexusHintAndState(); }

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
    TScatterPlot* surface() override { return ScatterPlot.get(); }
    void createSurface(int mode) override { CreateScatterPlot(mode); }
    void freeGraphs() override { FreeGraphs(); }
    void addScreenItem(ScreenItem item) override { AddScreenItem(std::move(item)); }
    void relayout() override { FormResize(); }
    QWidget* graphArea() override { return ClientArea; }
    int toolBarHeight() const override { return ToolBar.barHeight(); }
    void updateHint() override { SetHint(); }
    void showPointHint(const QString& hint) override;
    void repaintGraph() override;
    bool statisticsShown() const override;
    bool resizing() const override;
    void plotScatter() override { ScatterplotClick(); }
    void openPreferences() override { PreferenceCmds.PreferencesClick(); }
    void axesChanged() override { UpdateAxis(); }
    void forgetMovedLabels() override { ZeroLabelMoved(); }
    void rotationChanged() override { ToolBar.setRotateHint(); }
    void updateButtons() override { ToolBar.update(); }
    void allButtonsUp() override { ToolBar.allUp(); }
    void setButtonDown(int item, bool down) override { ToolBar.setDown(item, down); }
    bool buttonDown(int item) const override { return ToolBar.down(item); }
    void clickToolButton(int item) override { ToolBar.click(item); }
    void turnOffCustomTicks() override { ToolBar.turnOffCustomTicks(); }
    void assembleToolBar() override { ToolBar.assemble(); }
    void placeToolBar() override { ToolBar.place(); }
    void plexusChanged() override { ToolBar.setPlexusHintAndState(); }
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
    void overlayVariableChanged() override { Overlays.UpdateSymbolSizes(); }

    friend class AxisCommands;
    friend class GroupingCommands;
    friend class LabelCommands;
    friend class OrdinationMenus;
    friend class OrdinationOutput;
    friend class OrdinationToolBar;
    friend class OverlayListCommands;
    friend class PreferenceCommands;
    void labelEdited(TMyLabel* label) { Labels.labelEdited(label); }
    void registerScreenItem(const ScreenItem& item);
    void freeShowing();
    void makeGroupVariableList() { Grouping.makeGroupVariableList(); }
    void countMainMatrixFrequencies();
    void freeLegendLabels() { Grouping.freeLegendLabels(); }
    void loadRowLabels() { Grouping.loadRowLabels(); }
    void makeColorList(bool newLabels = true) { Grouping.makeColorList(newLabels); }
    void startLabelEdit(TMyLabel* label) { Labels.startLabelEdit(label); }
    TMyLabel* SetupLabel(int list, int index) { return Labels.SetupLabel(list, index); }
    void LabelPointsDialog() { Labels.LabelPointsDialog(); }
    QFont fontOf(int index) const;
    ScatterLayoutInput layoutInput();
    void applyLayoutPlaces();

    std::minstd_rand jitterRandom_;
    bool activationQueued_ = false;
};

} // namespace graphs
