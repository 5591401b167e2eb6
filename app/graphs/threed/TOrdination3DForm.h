// The window "Graph Ordination 3D": the row (and, when loaded, column)
// scores of an ordination on their first three axes in an OpenGL box, with
// ticks, titles, point labels and a group legend painted over the rendered
// picture. The scene is built once per change (TOrdination3DScene) and
// replayed per frame by the offscreen renderer; PaintAndDraw is the one
// drawing routine for the screen and every other output. What the window
// shows lives in its model; the command classes change the model and ask
// the window (as their view) to draw.
#pragma once

#include "graphs/common/GraphWindow.h"
#include "graphs/threed/Export3DCommands.h"
#include "graphs/threed/Group3DCommands.h"
#include "graphs/threed/Ordination3DView.h"
#include "graphs/threed/PlotType3DCommands.h"
#include "graphs/threed/Rotation3DCommands.h"
#include "graphs/threed/TOrdination3DRenderer.h"
#include "graphs/threed/core/Ordination3DModel.h"
#include "graphs/ordination/GraphSessionParts.h"

#include <QDialog>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QPainter;
class QTimer;

namespace graphs {

struct GraphState;

class TMy3DLabel;
class TMyLabel;
class TextLabelSet;

class TOrdination3DForm : public GraphWindow, public Ordination3DView {
    Q_OBJECT

  public:
    // `parts`: the session's slots, matrix in memory, folders and cell
    // format the window reads and changes besides its graph state.
    TOrdination3DForm(GraphState& state, const GraphSessionParts& parts, QWidget* parent = nullptr);
    ~TOrdination3DForm() override;

    // The graph state the window draws with and changes.
    GraphState& State() { return model_.State(); }
    // What the window shows: the graph files of the showing (set by the
    // main window before each showing), plot types, camera and flags.
    Ordination3DModel& Model() { return model_; }
    const Ordination3DModel& Model() const { return model_; }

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
    TOrdination3DRenderer& Renderer() { return renderer_; }

    // "Simple Scatterplot", one horizontal step, a tick of the rotation
    // timer and the turned view drawn (the animation recorder's frames).
    void ScatterPlotClick() { plotTypes_.ScatterPlotClick(); }
    void YCounterClick(int tag) { rotation_.YCounterClick(tag); }
    void TimerTimer() { rotation_.TimerTimer(); }
    void Ordination3DPaintBoxPaintOrResize() { rotation_.Ordination3DPaintBoxPaintOrResize(); }
    // Stops continuous rotation (the animation recorder turns the view).
    void StopContinuousRotation();
    // The mouse on the paint box: point hints, dragging, the popups.
    void Ordination3DPaintBoxMouseDown(Qt::MouseButton button, int x, int y);
    void Ordination3DPaintBoxMouseMove(int x, int y) { rotation_.DragTo(x, y); }
    void Ordination3DPaintBoxMouseUp(Qt::MouseButton button, int x, int y);
    // A double click on the legend: the group colours.
    void LegendEdit() { groups_.LegendEdit(); }

    // The window's parts the animation recorder and tests reach.
    QWidget* PaintBox() const { return paintBox_; }
    QWidget* KnobPanel() const { return knobPanel_; }
    QTimer* RotationTimer() const { return timer_; }
    QMenu* RotationPopupMenu() const { return rotationPopupMenu_; }
    QWidget* RotateToolBar() const { return rotateToolBar_; }
    // Where the last frame drew the legend (empty: none).
    QRect LegendBox() const { return legendBox_; }
    TextLabelSet& TextLabels() const { return *textLabels_; }
    // The graph title (0) and the axis titles (1 axis 1, 2 axis 1 on the
    // far side, 3 axis 2, 4 axis 2 on the far side, 5 axis 3): with
    // "Adjustable Labels" on they are placed as labels the user drags.
    TMy3DLabel& TitleLabel(int index) const { return *titleLabels_[static_cast<std::size_t>(index)]; }
    // The label under a paint-box point, or null.
    TMyLabel* LabelAt(QPoint p) const;
    // Where the last frame put the shown joint-plot labels, in list order.
    const std::vector<std::optional<QPointF>>& JointPlotLabelPoints() const { return jointPlotLabelPoints_; }
    // Where the last frame put the row points (none: outside the view).
    const std::vector<std::optional<QPointF>>& RowScreenPoints() const { return rowScreenPoints_; }

    // The view the commands draw on.
    void Redraw() override;
    bool RebuildScene() override { return Ordination3DPaintBoxResize(); }
    void RefreshCommands() override;
    bool CanRender() override;
    QWidget* DialogParent() override { return this; }
    void ShowRotation() override;
    void ShowHint() override;
    void UpdateKnobPanel() override;
    void SetRotationInterval(int milliseconds) override;
    void RunRotationTimer(bool run) override;
    bool RotationTimerRunning() const override;
    void ShowCutoffCaption() override;
    void OpenPreferences() override { PreferencesSpeedButtonClick(); }
    bool RecordAnimation() override;
    void PlayAnimation(const std::string& path) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

  private:
    void FormActivate();
    void BuildCommands(QMenuBar* bar);
    // Adds a command to `menu`: always enabled when `enabled` is empty, with
    // a tick when `checked` is given.
    Command& AddCommand(QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                        std::function<bool()> enabled = {}, std::function<bool()> checked = {});
    // The menus, tool bars and dial panel of the commands (built once).
    void BuildScoreExportCommands(QMenu* file);
    void BuildOrientationCommands(QMenuBar* bar);
    void BuildKnobPanel();
    void BuildPlotTypeCommands(QMenu* graph);
    void BuildScalingCommands(QMenu* graph);
    void BuildGroupCommands(QMenuBar* bar);
    void BuildLabelCommands(QMenu* edit);
    void BuildScalingToolButtons();
    void ShowColorListError(const std::string& message);
    // "Preferences": the dialog for one use; OK and Apply show its values.
    void PreferencesSpeedButtonClick();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();
    void UpdatePreferences();
    void CloseGraph();
    // "Add Text Label": a free text label, opened for editing, while the
    // scatterplot shows.
    void TextSpeedButtonClick();
    // The texts over the picture: ticks, titles, point and joint-plot
    // labels, and the group legend.
    void DrawLabels(QPainter& painter, QSize size);
    void DrawLegend(QPainter& painter, QSize size, bool blackAndWhite);
    void SetUpLabels();
    // Draws a title at (left, top), or places its label there (plus the
    // user's drag) and draws the label.
    void PlaceTitle(QPainter& painter, int index, int left, int top, const QString& text);
    void PlaceLabel(QPainter& painter, TMy3DLabel& label, int left, int top, const QString& text);
    // A list's points in the scene's GL space (for projection and depths).
    std::vector<GlPoint> GlPointsOf(const std::vector<TGraphRec>& list) const;
    // One movable label per variable of the joint plot now shown.
    TMy3DLabel& JointPlotLabel(std::size_t variable);

    Ordination3DModel model_;
    TOrdination3DRenderer renderer_;
    QWidget* paintBox_ = nullptr;
    QTimer* timer_ = nullptr;
    QWidget* knobPanel_ = nullptr;
    // Turns the knobs to the view's angles while the panel shows and, with
    // `captions`, writes the angles under them.
    std::function<void(bool captions)> showKnobAngles_;
    QMenu* rotationPopupMenu_ = nullptr;
    QWidget* rotateToolBar_ = nullptr; // the tool-bar panel
    bool depthOfFrame_ = false;        // the framebuffer holds the depths of the frame shown
    bool settingKnobs_ = false;
    std::array<std::unique_ptr<TMy3DLabel>, 6> titleLabels_;
    std::unique_ptr<TextLabelSet> textLabels_;
    std::vector<std::unique_ptr<TMy3DLabel>> jointPlotLabels_;
    const Ordination3DJointPlot* jointPlotLabelsOf_ = nullptr;
    QRect legendBox_;
    std::vector<std::optional<QPointF>> jointPlotLabelPoints_;
    std::vector<std::optional<QPointF>> rowScreenPoints_;
    PlotType3DCommands plotTypes_{model_, *this};
    Rotation3DCommands rotation_{model_, *this};
    Group3DCommands groups_{model_, *this};
    Export3DCommands exports_{model_, *this, plotTypes_};
};

} // namespace graphs
