// The scatterplot window: one quantitative variable against another, over
// the rows of the main, second or traits matrix (or main and second
// together). Created once by the main window and shown modally; every
// showing reads the variable lists and the points afresh. What it shows
// lives in its model; its commands change the model and come back through
// the view for drawing, asking and dialogs.
#pragma once

#include "graphs/plots/ScatterplotView.h"
#include "graphs/plots/core/ScatterplotModel.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QLayout;
class QToolButton;
class QMenu;
class QMenuBar;
class QPainter;

namespace tavrel::app {
class SlotTable;
class MatrixSingles;
} // namespace tavrel::app

namespace graphs {

struct GraphState;
struct ScatterplotPicture;

class ScatterplotCommands;
class ScatterplotLabels;

class TScatterplotForm : public GraphWindow, public ScatterplotView {
    Q_OBJECT
  public:
    TScatterplotForm(GraphState& state, tavrel::app::SlotTable& table, tavrel::app::MatrixSingles& singles,
                     tavrel::app::AppFolders& folders, tavrel::app::WindowPlace& previewPlace,
                     QWidget* parent = nullptr);
    ~TScatterplotForm() override;

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    tavrel::app::SlotTable& Slots() { return table_; }
    tavrel::app::MatrixSingles& Singles() { return singles_; }
    // What the window shows; the caller sets the kind (or the dominance
    // file) and the second matrix's cells before showing.
    ScatterplotModel& Model() { return model_; }
    const ScatterplotModel& Model() const { return model_; }
    ScatterplotCommands& Commands() { return *commands_; }
    // The titles, the legend, the point, centroid and text labels.
    ScatterplotLabels& Labels() { return *labels_; }
    const ScatterplotLabels& Labels() const { return *labels_; }
    // Runs the window's modal dialogs instead of QDialog::exec (a test's
    // seam; empty: exec).
    void SetDialogRunner(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

    // The variable list of axis `axis` (0 x, 1 y) on the tool bar.
    QComboBox* AxisComboBox(int axis) const { return axis == 0 ? xAxisComboBox_ : yAxisComboBox_; }
    QAction* Command(const QString& name) const { return action(name); }
    // Tool bar buttons, by name.
    QToolButton* Button(const QString& name) const;
    QWidget* PaintBox() const { return paintBox_; }

    bool LegendShown() const;
    bool LabelsShown() const;
    // The paint box's hint about its mouse use.
    void SetHint();
    void UpdateButtons();

    using Layout = ScatterplotWindowLayout;
    // The layout of a graph in a client area of `size` pixels.
    Layout ComputeLayout(const QSize& size) const;
    // Where point `i` is drawn (client coordinates).
    QPoint PointPixel(const Layout& layout, std::size_t i) const;
    // The one drawing routine: everything on any painter, in client
    // coordinates of a client area of `size` pixels; `screen` while the
    // screen image is drawn (the labels are drawn over it).
    void PaintAndDraw(QPainter& painter, const QSize& size, bool blackAndWhite, bool screen = false) const;
    // The legend with its title and entries.
    void LegendPaintAndDraw(QPainter& painter, const Layout& layout, bool blackAndWhite) const;
    QSize GraphSize() const;
    // The picture's size at 100 %: the graph and its legend with 6 pixels
    // all round.
    QSize PictureSize() const;
    // The text of the title (0), the across (1) and the upward (2) axis title.
    QString TitleText(int which) const;
    // Lays out anew (new jitter) and draws the graph on the screen.
    void Redraw();

    // ---- the view of the commands ----
    QWidget* dialogParent() override { return this; }
    int runDialog(QDialog& dialog) override;
    tavrel::app::AppFolders& folders() override { return Folders(); }
    void redraw() override { Redraw(); }
    ScatterplotWindowLayout currentLayout() const override { return ComputeLayout(GraphSize()); }
    void updateButtons() override { UpdateButtons(); }
    void showVariableLists() override;
    void showVariableChoice(int axis, int index) override;
    void showGroupVariables() override;
    void showSwapped(bool swapped) override;
    void setButtonChecked(const char* name, bool checked) override;
    void variablesChanged() override;
    void freePointLabels() override;
    void freeCentroidLabels() override;
    bool askYesNo(const QString& text) override;
    void showError(const QString& text) override;
    bool keepLabellingTooMany(const QString& kind, int count) override;
    void tooManyCategories(const QString& name) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildToolBar(QLayout& bar);
    void buildCommands();
    // Enabling, ticks and captions of the menu items.
    void MenuUpdateClick();
    // The jitter follows the two jitter buttons.
    void jitterButtonsChanged();
    void rangeClick();
    void buildOutput();
    bool readColumn(const ScatterVariable& v, std::vector<float>& out) const;
    // What the painter draws besides the layout and the options.
    ScatterplotPicture picture(const Layout& layout, bool screen) const;
    ScatterplotLayoutInput layoutInput(const QSize& size) const;

    GraphState& state_;
    tavrel::app::SlotTable& table_;
    tavrel::app::MatrixSingles& singles_;
    ScatterplotModel model_;
    std::function<int(QDialog&)> runDialog_;
    // Pictures, copies and printing, fed by PaintAndDraw.
    int pictureSaveType_ = 7;
    QComboBox* xAxisComboBox_ = nullptr;
    QComboBox* yAxisComboBox_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<QString, QToolButton*> buttons_;
    std::uint32_t jitterSeed_ = 1;
    std::uint32_t jitterDraw_ = 0;
    QMenu* groupsMenu_ = nullptr;
    QWidget* paintBox_ = nullptr;
    std::unique_ptr<ScatterplotLabels> labels_;
    std::unique_ptr<ScatterplotCommands> commands_;
};

} // namespace graphs
