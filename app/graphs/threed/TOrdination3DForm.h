// The window "Graph Ordination 3D": the row (and, when loaded, column)
// scores of an ordination on their first three axes in an OpenGL box, with
// ticks, titles, point labels and a group legend painted over the rendered
// picture. The scene is built once per change (TOrdination3DScene) and
// replayed per frame by the offscreen renderer; PaintAndDraw is the one
// drawing routine for the screen and every other output.
#pragma once

#include "graphs/common/GraphWindow.h"
#include "graphs/threed/Export3DCommands.h"
#include "graphs/threed/Group3DCommands.h"
#include "graphs/threed/Label3DCommands.h"
#include "graphs/threed/Ordination3DTextPainter.h"
#include "graphs/threed/PlotType3DCommands.h"
#include "graphs/threed/Rotation3DCommands.h"
#include "graphs/threed/TOrdination3DRenderer.h"
#include "graphs/threed/core/Ordination3DJointPlot.h"
#include "graphs/threed/core/TOrdination3DCamera.h"
#include "graphs/threed/core/TOrdination3DScene.h"
#include "graphs/ordination/GraphSessionParts.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <array>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QTimer;
class QToolBar;

namespace graphs {

struct GraphState;

class TKnob;
class TMy3DLabel;
class TMyLabel;
class TextLabelSet;

class TOrdination3DForm : public GraphWindow {
    Q_OBJECT
    friend class Ordination3DTextPainter;
    friend class Group3DCommands;
    friend class Label3DCommands;
    friend class Export3DCommands;
    friend class PlotType3DCommands;
    friend class Rotation3DCommands;

  public:
    // `parts`: the session's slots, matrix in memory, folders and cell
    // format the window reads and changes besides its graph state.
    TOrdination3DForm(GraphState& state, const GraphSessionParts& parts, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    tavrel::app::SlotTable& Slots() { return parts_.table; }
    tavrel::app::MatrixSingles& Singles() { return parts_.singles; }
    tavrel::app::AppFolders& Folders() { return parts_.folders; }
    const GraphSessionParts& Parts() const { return parts_; }
    ~TOrdination3DForm() override;

    // Set by the main window before each showing: the row graph file and
    // the column graph file (empty when none is loaded).
    std::string RowGraphFileName;
    std::string ColumnGraphFileName;
    // The second matrix's cells of one data column and its row names (for
    // group coding and row labels); empty when it is not open.
    std::function<std::vector<std::string>(int column)> SecondMatrixColumnCells;
    std::function<std::vector<std::string>()> SecondMatrixRowNames;

    // Close, Escape and the window's close box: the question about changed
    // manual vectors, then the window's state is freed.
    void reject() override;

    // The one drawing routine: the rendered scene and its texts at `size`.
    void PaintAndDraw(QPainter& painter, QSize size, bool blackAndWhite);
    // Rebuilds the scene (after a change of data, options or size); false
    // when there is nothing to plot.
    bool Ordination3DPaintBoxResize();
    // The most tiles per side a picture of the view at `size` may take.
    static int MaxPictureTiles(QSize size);
    // "Scatterplot": the row and column points as symbols.
    void ScatterPlotClick();
    // The plot types: the joint plot, successional vectors and the grid
    // are drawn over the scatterplot, which stays on under them.
    void JointPlotSpeedButtonClick() { plotTypes_->JointPlotSpeedButtonClick(); }
    void VectorsSpeedButtonClick() { plotTypes_->VectorsSpeedButtonClick(); }
    void GridSpeedButtonClick() { plotTypes_->GridSpeedButtonClick(); }
    // Builds the joint-plot list from the biplot lines of the column graph
    // file or the second matrix's Q variables; false when none is built.
    bool Create3DJointPlotList() { return plotTypes_->Create3DJointPlotList(); }
    void FreeJointPlotList() { plotTypes_->FreeJointPlotList(); }
    // Applies the cutoff; with `ask`, offers the cutoff dialog when no
    // variable reaches it.
    void Find3DCutoffs(bool ask) { plotTypes_->Find3DCutoffs(ask); }
    void VariableCutoffButtonClick() { plotTypes_->VariableCutoffButtonClick(); }
    // The row-pattern check before the vectors or grid dialog; true on OK.
    bool SelectObservations() { return plotTypes_->SelectObservations(); }
    void SpeciesAsClick(int tag) { plotTypes_->SpeciesAsClick(tag); }
    void SaveSuccessionalVectorsAs() { plotTypes_->SaveSuccessionalVectorsAs(); }
    void OpenSuccessionalVectors() { plotTypes_->OpenSuccessionalVectors(); }
    bool JointPlotDown = false, VectorsDown = false, GridDown = false;
    bool GridMode = false;
    int SpeciesAs = 0; // columns as 0 points, 1 lines, 2 both
    std::unique_ptr<Ordination3DJointPlot> JointPlot;
    // The vector runs of the row pattern or grid now shown (empty: none).
    std::vector<std::vector<std::int32_t>> RowPatternLines;
    bool PointsTranslated = false;

    // "Preferences": the dialog for one use; OK and Apply show its values.
    void PreferencesSpeedButtonClick();
    int OptionsPage = 0;          // the dialog's page last used
    bool ShadeCountAsked = false; // the shades question was put this showing
    // Score exports and "Add To Second" (the routines the 2D graph shares).
    void SaveScoresAsTextFileClick(int kind) { exports_->SaveScoresAsTextFileClick(kind); }
    void SaveAsSpreadsheetClick(int kind) { exports_->SaveAsSpreadsheetClick(kind); }
    void AddToSecondClick() { exports_->AddToSecondClick(); }
    // "Save Animated GIF As": the file name, then the recorder.
    void SaveAnimatedGifAsClick() { exports_->SaveAnimatedGifAsClick(); }
    // "Joint Plot Ends": every variable's vector end in score units.
    void SaveJointPlotTipsAsTextFileClick() { exports_->SaveJointPlotTipsAsTextFileClick(); }
    void SaveJointPlotTipsAsSpreadsheetClick() { exports_->SaveJointPlotTipsAsSpreadsheetClick(); }
    // "Raw scores", "Proportion of max", "Min to max" (0, 1, 2).
    void ScalingClick(int tag) { plotTypes_->ScalingClick(tag); }
    int ScoreScaling = 0;
    // "Tick Marks Every X Units": the user's intervals of the three axes,
    // in force while CustomTicks is set; SnapRangeToTicks widens the box to
    // whole intervals.
    void TickMarksSpeedButtonClick() { plotTypes_->TickMarksSpeedButtonClick(); }
    bool CustomTicks = false;
    int SnapRangeToTicks = 0;
    std::array<std::string, 3> CustomTickTexts{};
    bool AddedToSecond = false; // the row scores went to the second matrix in this showing

    bool Activated = false; // the graph files of this showing were read
    bool GraphShown = false;
    bool LegendVisible = false;
    TOrdination3DCamera Camera;
    TOrdination3DScene Scene;
    TOrdination3DRenderer& Renderer() { return renderer_; }
    QWidget* Ordination3DPaintBox = nullptr;

    // Turning and the camera. The step directions are those of the last
    // one-step command; continuous rotation repeats them.
    int VerticalStep = 1;
    int HorizontalStep = 1;
    int Quadrant = 0, LabelQuadrant = 0;
    int PreviousQuadrant = 0, PreviousLabelQuadrant = 0;
    bool XContinuousDown = false, YContinuousDown = false;
    QTimer* Timer = nullptr;
    QWidget* KnobPanel = nullptr;
    TKnob* HorizonalKnob = nullptr;
    TKnob* VerticalKnob = nullptr;
    QLabel* HorizonalKnobLabel = nullptr;
    QLabel* VerticalKnobLabel = nullptr;
    QMenu* RotationPopupMenu = nullptr;
    QToolBar* RotateToolBar = nullptr;
    // The hint the last mouse-down showed ("\r" between lines).
    std::string PointHint;
    bool PointHintShown = false;
    bool Dragging = false;
    int LastMouseX = 0, LastMouseY = 0;

    void XCounterClick(int tag) { rotation_->XCounterClick(tag); }
    void YCounterClick(int tag) { rotation_->YCounterClick(tag); }
    void Ordination3DPaintBoxPaintOrResize() { rotation_->Ordination3DPaintBoxPaintOrResize(); }
    void GetQuadrant() { rotation_->GetQuadrant(); }
    void SetRotateHints() { rotation_->SetRotateHints(); }
    // The paint box's standing hint, shown while the option asks for hints.
    void SetHint() { rotation_->SetHint(); }
    void RotateContinuousSpeedButtonClick() { rotation_->RotateContinuousSpeedButtonClick(); }
    void TimerTimer() { rotation_->TimerTimer(); }
    void CameraTripodSpeedButtonClick(int tag) { rotation_->CameraTripodSpeedButtonClick(tag); }
    void CameraZoomSpeedButtonClick(int tag) { rotation_->CameraZoomSpeedButtonClick(tag); }
    void RotationDelayButtonClick(int tag) { rotation_->RotationDelayButtonClick(tag); }
    void RotationPopupMenuClick(int tag) { rotation_->RotationPopupMenuClick(tag); }
    void KnobChange(TKnob& knob) { rotation_->KnobChange(knob); }
    void SpeedButton6Click() { rotation_->SpeedButton6Click(); }
    void UpdateKnobPanel() { rotation_->UpdateKnobPanel(); }
    void Ordination3DPaintBoxMouseDown(Qt::MouseButton button, int x, int y) {
        rotation_->Ordination3DPaintBoxMouseDown(button, x, y);
    }
    void Ordination3DPaintBoxMouseMove(int x, int y) { rotation_->Ordination3DPaintBoxMouseMove(x, y); }
    void Ordination3DPaintBoxMouseUp(Qt::MouseButton button, int x, int y) {
        rotation_->Ordination3DPaintBoxMouseUp(button, x, y);
    }
    // The Groups menu: the grouping variable of the second matrix, the
    // order of its categories in the legend, and the categories hidden.
    void SelectGroupClick() { groups_->SelectGroupClick(); }
    void ReorderCategoriesClick() { groups_->ReorderCategoriesClick(); }
    void HideCategoriesClick() { groups_->HideCategoriesClick(); }
    // A double click on the legend: the group colours.
    void LegendEdit() { groups_->LegendEdit(); }
    // Where the last frame drew the legend (empty: none).
    QRect LegendBox() const { return legendBox_; }
    // Offers the preferences when colour coding is off; false then.
    bool CkCodingEnabled() { return groups_->CkCodingEnabled(); }
    // "Add Text Label": a free text label, opened for editing, while the
    // scatterplot shows.
    void TextSpeedButtonClick() { labels_->TextSpeedButtonClick(); }
    TextLabelSet& TextLabels() const { return *textLabels_; }
    // The graph title (0) and the axis titles (1 axis 1, 2 axis 1 on the
    // far side, 3 axis 2, 4 axis 2 on the far side, 5 axis 3): with
    // "Adjustable Labels" on they are placed as labels the user drags.
    TMy3DLabel& TitleLabel(int index) const { return *titleLabels_[static_cast<std::size_t>(index)]; }
    // The label under a paint-box point, or null.
    TMyLabel* LabelAt(QPoint p) const { return labels_->LabelAt(p); }

    // Where the last frame put the shown joint-plot labels, in list order.
    std::vector<std::optional<QPointF>> JointPlotLabelPoints;
    // Where the last frame put the row points (none: outside the view).
    std::vector<std::optional<QPointF>> RowScreenPoints;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

  private:
    void FormActivate();
    void BuildCommands(QMenuBar* bar);
    void BuildScoreExportCommands(QMenu* file) { exports_->BuildScoreExportCommands(file); }
    void BuildOrientationCommands(QMenuBar* bar) { rotation_->BuildOrientationCommands(bar); }
    void BuildKnobPanel() { rotation_->BuildKnobPanel(); }
    void SetKnobAngles() { rotation_->SetKnobAngles(); }
    void SetRotationDelay() { rotation_->SetRotationDelay(); }
    void RotationPopupMenuPopup() { rotation_->RotationPopupMenuPopup(); }
    void LoadRowLabels();
    void MakeColorList();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();
    void UpdatePreferences();
    void CloseGraph();
    void BuildPlotTypeCommands(QMenu* graph) { plotTypes_->BuildPlotTypeCommands(graph); }
    void BuildScalingCommands(QMenu* graph) { plotTypes_->BuildScalingCommands(graph); }
    // The plotted coordinates from the scores, then any translation of the
    // points along the shown vectors.
    void RecomputeGraphScores() { plotTypes_->RecomputeGraphScores(); }
    void LeaveVectors() { plotTypes_->LeaveVectors(); }
    int RowCategory(int row) const;
    void DrawLabels(QPainter& painter, QSize size) { textPainter_->DrawLabels(painter, size); }
    void DrawLegend(QPainter& painter, QSize size, bool blackAndWhite) {
        textPainter_->DrawLegend(painter, size, blackAndWhite);
    }
    void SetUpLabels() { labels_->SetUpLabels(); }
    void BuildLabelCommands(QMenu* edit) { labels_->BuildLabelCommands(edit); }
    void BuildGroupCommands(QMenuBar* bar) { groups_->BuildGroupCommands(bar); }
    void BuildScalingToolButtons() { labels_->BuildScalingToolButtons(); }
    // The cutoff button's caption: the joint plot's cutoff in force.
    void SetCutoffCaption() { labels_->SetCutoffCaption(); }
    // Draws a title at (left, top), or places its label there (plus the
    // user's drag) and draws the label.
    void PlaceTitle(QPainter& painter, int index, int left, int top, const QString& text) {
        labels_->PlaceTitle(painter, index, left, top, text);
    }
    void PlaceLabel(QPainter& painter, TMy3DLabel& label, int left, int top, const QString& text) {
        labels_->PlaceLabel(painter, label, left, top, text);
    }
    // One movable label per variable of the joint plot now shown.
    TMy3DLabel& JointPlotLabel(std::size_t variable) { return labels_->JointPlotLabel(variable); }

    TOrdination3DRenderer renderer_;
    std::vector<std::string> categoryTexts_;
    std::string groupVariableName_;
    bool busy_ = false;
    bool depthOfFrame_ = false; // the framebuffer holds the depths of the frame shown
    bool settingKnobs_ = false;
    std::array<std::unique_ptr<TMy3DLabel>, 6> titleLabels_;
    std::unique_ptr<TextLabelSet> textLabels_;
    std::vector<std::unique_ptr<TMy3DLabel>> jointPlotLabels_;
    const Ordination3DJointPlot* jointPlotLabelsOf_ = nullptr;
    QRect legendBox_;
    std::unique_ptr<Ordination3DTextPainter> textPainter_ = std::make_unique<Ordination3DTextPainter>(*this);
    std::unique_ptr<Group3DCommands> groups_ = std::make_unique<Group3DCommands>(*this);
    std::unique_ptr<Label3DCommands> labels_ = std::make_unique<Label3DCommands>(*this);
    std::unique_ptr<Export3DCommands> exports_ = std::make_unique<Export3DCommands>(*this);
    std::unique_ptr<PlotType3DCommands> plotTypes_ = std::make_unique<PlotType3DCommands>(*this);
    std::unique_ptr<Rotation3DCommands> rotation_ = std::make_unique<Rotation3DCommands>(*this);

  private:
    GraphState& state_;
    GraphSessionParts parts_;
};

} // namespace graphs
