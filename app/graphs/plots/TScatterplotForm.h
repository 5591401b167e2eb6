// The scatterplot window: one quantitative variable against another, over
// the rows of the main, second or traits matrix (or main and second
// together). Created once by the main window and shown modally; every
// showing reads the variable lists and the points afresh.
#pragma once

#include "graphs/plots/core/ScatterplotData.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QPainter;

namespace graphs {

class GraphOutput;

class TScatterplotForm : public QDialog {
    Q_OBJECT
  public:
    explicit TScatterplotForm(QWidget* parent = nullptr);
    ~TScatterplotForm() override;

    // Runs a modal dialog of the window (QDialog::exec unless set).
    std::function<int(QDialog&)> RunDialog;
    // Pictures, copies and printing, fed by PaintAndDraw.
    std::unique_ptr<GraphOutput> Output;
    int PictureSaveType = 7;

    // ---- what the caller sets before showing ----
    int Kind = 0; // 0 main, 1 second, 2 traits, 3 main and second

    // ---- state ----
    ScatterVariableLists Lists;
    ScatterPoints Points;
    bool Loaded = false;
    std::array<int, 2> PreviousItemIndex{0, 0};
    // The window's own plot range and tick intervals: no other window's
    // range dialog writes them.
    bool UserRange = false;
    std::array<ScatterAxisRange, 2> PlotRange{};
    std::array<float, 2> UserTickInterval{0, 0};

    // Grouping by a categorical column of the second matrix whose rows
    // match the points: the columns offered, the one in use, its sorted
    // categories and the category of every point (empty: no grouping).
    std::function<std::vector<std::string>(int column)> SecondMatrixColumnCells;
    struct GroupColumn {
        std::string name;
        int column = 0;
    };
    std::vector<GroupColumn> GroupVariables;
    int GroupVariableIndex = 0;
    std::vector<std::string> Categories;
    std::vector<std::int32_t> GroupCodes;
    bool LegendShown() const;
    // Builds the categories of the grouping variable in use; more than 32
    // shows the message and leaves the points ungrouped.
    void MakeColorList();
    void SelectGroupVariable(int index);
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

    // The layout of a graph of `size` pixels: the axis bounds after the tick
    // intervals, and the plot rectangle.
    struct Layout {
        std::array<ScatterAxisRange, 2> axis{};
        std::array<float, 2> interval{0, 0};
        std::array<int, 2> decimals{0, 0};
        std::array<int, 2> ticks{0, 0};
        QRect plot;
        std::vector<std::uint8_t> inRange;
        bool valid = false;
    };
    Layout ComputeLayout(const QSize& size) const;
    // Where point `i` is drawn in a graph of `size` pixels.
    QPoint PointPixel(const Layout& layout, std::size_t i) const;

    // The one drawing routine: frame, ticks, titles and points on any painter.
    void PaintAndDraw(QPainter& painter, const QSize& size, bool blackAndWhite) const;
    QSize GraphSize() const;

    QAction* Command(const QString& name) const;
    void RangeButtonClick();
    // The names and values of every drawn point under `at` (paint box
    // pixels), one per line; empty when there is none.
    QString PointsHint(QPoint at) const;
    // A left click on the graph shows that hint.
    void ShowPointsHint(QPoint at);
    QString LastHint;
    // Draws the graph anew on the screen after a change.
    void Redraw();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildCommands();
    void buildOutput();
    void MenuUpdateClick();
    bool readColumn(const ScatterVariable& v, std::vector<float>& out) const;
    void fillCombo(QComboBox* box, const std::vector<ScatterVariable>& list, int index);
    int runDialog(QDialog& dialog);

    QMenuBar* menuBar_ = nullptr;
    QMenu* groupsMenu_ = nullptr;
    QWidget* paintBox_ = nullptr;
    std::map<QString, QAction*> commands_;
};

} // namespace graphs
