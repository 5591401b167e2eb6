// The scatterplot window: one quantitative variable against another, over
// the rows of the main, second or traits matrix (or main and second
// together). Created once by the main window and shown modally; every
// showing reads the variable lists and the points afresh.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/plots/core/DominanceMatrixReader.h"
#include "graphs/plots/core/ScatterplotData.h"
#include "graphs/plots/core/ScatterplotLayout.h"
#include "graphs/plots/ScatterplotPainter.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QHBoxLayout;
class QToolButton;
class QMenu;
class QMenuBar;
class QPainter;

namespace tavrel::app {
struct SlotTable;
class MatrixSingles;
} // namespace tavrel::app

namespace graphs {

struct GraphState;

class GraphSizePanel;

class GraphOutput;
class ScatterplotCommands;
class ScatterplotLabels;
class TLegendPlot;
class TMyLabel;
class TMyVerticalLabel;

class TScatterplotForm : public GraphWindow {
    Q_OBJECT
  public:
    TScatterplotForm(GraphState& state, tavrel::app::SlotTable& table, tavrel::app::MatrixSingles& singles,
                     tavrel::app::AppFolders& folders, tavrel::app::WindowPlace& previewPlace,
                     QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    tavrel::app::SlotTable& Slots() { return table_; }
    tavrel::app::MatrixSingles& Singles() { return singles_; }
    ~TScatterplotForm() override;

    // Runs a modal dialog of the window (QDialog::exec unless set).
    std::function<int(QDialog&)> RunDialog;
    // Pictures, copies and printing, fed by PaintAndDraw.
    int PictureSaveType = 7;

    // ---- what the caller sets before showing ----
    int Kind = 0; // 0 main, 1 second, 2 traits, 3 main and second
    // Dominance curves: the columns of the dominance matrix at
    // `DominanceFile` instead of the matrices' variables; no groups.
    bool DominanceMode = false;
    QString DominanceFile;
    DominanceMatrix Dominance;

    // ---- state ----
    ScatterVariableLists Lists;
    ScatterPoints Points;
    bool Loaded = false;
    // Shows the picture's size while the window's border is dragged.
    GraphSizePanel* ResizingPanel = nullptr;
    std::array<int, 2> PreviousItemIndex{0, 0};
    // The window's own plot range and tick intervals: no other window's
    // range dialog writes them.
    bool UserRange = false;
    std::array<ScatterAxisRange, 2> PlotRange{}; // by slot
    std::array<float, 2> UserTickInterval{0, 0}; // across, up
    std::array<int, 2> UserTickDecimals{0, 0};

    // Grouping by a categorical column of the second matrix whose rows
    // match the points: the columns offered, the one in use, its sorted
    // categories and the category of every point (empty: no grouping).
    std::function<std::vector<std::string>(int column)> SecondMatrixColumnCells;
    using GroupColumn = ScatterGroupColumn;
    std::vector<GroupColumn> GroupVariables;
    int GroupVariableIndex = 0;
    std::vector<std::string> Categories;
    std::vector<std::int32_t> GroupCodes;
    bool LegendShown() const;
    // Builds the categories of the grouping variable in use; more than 32
    // shows the message and leaves the points ungrouped.
    void MakeColorList();
    void SelectGroupVariable(int index);
    // Group coding shows nothing without symbol or colour coding: offers
    // the preferences to switch one on.
    void CkCodingEnabled();
    // The paint box's hint about its mouse use.
    void SetHint();
    // Point labels ("Label Points Row"): at most 600 points are labelled;
    // with more, the user is asked whether labelling stays on.
    void CheckLabelsAssigned();
    bool LabelsShown() const;

    QComboBox* XAxisComboBox = nullptr;
    QComboBox* YAxisComboBox = nullptr;

    // Fills the lists and reads the initial points; false when there is
    // nothing to plot.
    bool LoadScatterPoints();
    // Applies the choice of combo box `axis`; a separator, a column that
    // cannot be loaded or whose row count differs puts the previous choice
    // back.
    void XYAxisComboBoxChange(int axis);
    void TurnOffSubRange();

    // The layout of a graph in a client area of `size` pixels: the axis
    // bounds after the tick intervals, the plot rectangle (client
    // coordinates) and everything the drawing needs.
    struct Layout {
        std::array<ScatterAxisRange, 2> axis{}; // across, up
        std::array<float, 2> interval{0, 0};
        std::array<int, 2> decimals{0, 0};
        std::array<int, 2> ticks{0, 0};
        QRect plot;
        std::vector<std::uint8_t> inRange;
        ScatterplotLayoutResult core;
        bool valid = false;
    };
    Layout ComputeLayout(const QSize& size) const;
    // Where point `i` is drawn (client coordinates).
    QPoint PointPixel(const Layout& layout, std::size_t i) const;

    // The one drawing routine: everything on any painter, in client
    // coordinates of a client area of `size` pixels.
    void PaintAndDraw(QPainter& painter, const QSize& size, bool blackAndWhite) const;
    QSize GraphSize() const;
    // The picture's size at 100 %: the graph and its legend with 6 pixels
    // all round.
    QSize PictureSize() const;

    QAction* Command(const QString& name) const { return action(name); }
    // A left click on the graph shows that hint; a right click toggles the
    // labels of the points under the mouse.
    void ShowPointsHint(QPoint at);
    void ToggleLabelsAt(QPoint at);
    QString LastHint;
    // Lays out anew (new jitter) and draws the graph on the screen.
    void Redraw();

    // ---- axes ----
    // The slot drawn across (AxisSlot[0]) and up (AxisSlot[1]).
    std::array<int, 2> AxisSlot{0, 1};
    bool XJitterOn = false, YJitterOn = false;
    void SwapSpeedBtnClick(bool down);
    // Moves list `axis` (0 x, 1 y) by `step` items, over the separator.
    void StepVariable(int axis, int step);
    void XYJitteringSpeedButtonClick();
    void UpdateButtons();

    // ---- groups ----
    bool HullsOn = false;
    // Per point: its label shown by a right click.
    std::vector<std::uint8_t> LabelToggled;

    // ---- preferences ----
    // Applies changed options and redraws.
    void UpdatePreferences();
    int PreferencesPage = 0;
    bool ShadesAsked = false;
    // The label text of each point after "Labels From".
    std::vector<std::string> LabelTexts;
    void LoadRowLabels();

    // ---- labels ----
    // Point labels (for at most 600 points) and free text labels: moved by
    // dragging, edited in place by a double click. A point label keeps the
    // distance it was dragged from its point until the variables change.
    std::vector<std::unique_ptr<TMyLabel>> PointLabels;
    std::vector<std::unique_ptr<TMyLabel>> TextLabels;
    // The centroid labels ("Group Centroid Labels"), one per category: they
    // keep the distance they were dragged from their centroid until the
    // variables or the grouping change.
    std::vector<std::unique_ptr<TMyLabel>> CentroidLabels;
    // Places the point labels of a layout: above their points, left of them
    // in the left half with quadrant labelling, plus their dragged offset.
    void PlaceLabels(const Layout& layout);
    void TextDeleteClick(TMyLabel* label);
    TMyLabel* TextLabelAt(QPoint at) const;
    // The titles and the legend: placed by the layout until the user drags
    // them; a dragged one keeps its place while it stays in the window.
    // An edited title keeps its text (axis titles until the variable
    // changes).
    std::unique_ptr<TMyLabel> TitleLabel, XAxisLabel;
    std::unique_ptr<TMyVerticalLabel> YAxisLabel;
    std::unique_ptr<TLegendPlot> LegendBox;
    // The legend with its title and entries at `origin` (client pixels).
    void LegendPaintAndDraw(QPainter& painter, const Layout& layout, bool blackAndWhite) const;
    // Set while the screen image is drawn: the labels are drawn over it.
    mutable bool ScreenPass = false;

    // Tool bar buttons, by name.
    QToolButton* Button(const QString& name) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    GraphState& state_;
    tavrel::app::SlotTable& table_;
    tavrel::app::MatrixSingles& singles_;
    friend class ScatterplotLabels;
    friend class ScatterplotCommands;
    void buildOutput();
    bool readColumn(const ScatterVariable& v, std::vector<float>& out) const;
    void fillCombo(QComboBox* box, const std::vector<ScatterVariable>& list, int index);
    int runDialog(QDialog& dialog);

    // The text of the title (0), the across (1) and the upward (2) axis title.
    QString titleText(int which) const;
    // What the painter draws besides the layout and the options.
    ScatterplotPicture picture(const Layout& layout) const;
    ScatterplotLayoutInput layoutInput(const QSize& size) const;

    QMenuBar* menuBar_ = nullptr;
    std::map<QString, QToolButton*> buttons_;
    std::uint32_t jitterSeed_ = 1;
    std::uint32_t jitterDraw_ = 0;
    QMenu* groupsMenu_ = nullptr;
    QWidget* paintBox_ = nullptr;
    std::unique_ptr<ScatterplotLabels> labels_;
    std::unique_ptr<ScatterplotCommands> groupCommands_;
};

} // namespace graphs
