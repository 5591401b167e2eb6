// The box plot window: one quantitative variable of a matrix compared across
// the categories of up to two grouping variables, one box per group with
// its whiskers and outliers, a value axis, group labels and a legend.
// Created once by the main window and shown modally; every showing reads
// the data afresh.
#pragma once

#include "graphs/common/GraphWindow.h"
#include "graphs/data/core/BoxplotBoxBuilder.h"
#include "graphs/data/core/BoxplotGeometry.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QToolButton;

namespace tavrel::app {
class MatrixSingles;
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

namespace graphs {

class BoxplotCommands;
struct GraphState;
class GraphOutput;
class GraphSizePanel;
class FreeTextLabels;
class PlotTitleLabels;
class TLegendPlot;

class TBoxplotGraphForm : public GraphWindow {
    Q_OBJECT
  public:
    // `singles`: the matrix in memory the variable is read into; `options`:
    // the option values (the analysis description titles the pictures).
    TBoxplotGraphForm(GraphState& state, tavrel::app::SlotTable& table, tavrel::app::MatrixSingles& singles,
                      tavrel::app::OptionValues& options, tavrel::app::AppFolders& folders,
                      tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~TBoxplotGraphForm() override;

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    tavrel::app::SlotTable& Slots() { return table_; }
    tavrel::app::OptionValues& Options() { return options_; }

    std::function<int(QDialog&)> RunDialog;
    // The cells of a data column (0-based) of a slot as text, in row order.
    std::function<std::vector<std::string>(int slot, int column)> ColumnCells;
    // The result file: whether its unsaved text may go, its path, and
    // showing it after a write.
    std::function<bool()> ResultModifiedOK;
    std::function<QString()> ResultFilePath;
    std::function<void()> OpenResultFile;
    // The date line of the values file ("d mmm yyyy, h:mm:ss").
    std::function<std::string()> DateLine;

    int PictureSaveType = 7;

    // ---- what the caller sets before showing ----
    int Slot = 0;         // data slot
    int GroupingSlot = 0; // slot of the grouping columns
    int GroupingVariableCount = 0;

    // ---- state of a showing ----
    bool SetUpDone = false;
    bool BusyFlag = false;
    std::vector<double> Values;
    std::vector<std::string> RowNames;
    int VariableColumn = 0;
    std::array<int, 2> GroupingColumns{-1, -1};
    std::array<std::unique_ptr<BoxplotCategoryList>, 2> Categories;
    int LegendVariable = 0, GroupVariable = 1;
    std::array<int, 32> LegendOrder{};
    std::vector<TBoxPlotValuesRec> Boxes;
    std::vector<std::vector<std::string>> MissingBoxes;
    int GroupBoundaries = 0;
    std::array<QString, 2> AxisTitleTexts;
    float MeanValue = 0;
    float DataMinimum = 0, DataMaximum = 0;
    float AxisMinimum = 0, AxisMaximum = 0;
    bool UserRange = false;
    float UserTickInterval = 0;
    int UserTickDecimals = 0;
    bool XJitterOn = false, YJitterOn = false;
    // The one-colour shading question was asked during this showing.
    bool ShadesAsked = false;
    // Legend entries (categories of the legend variable), 0 without grouping.
    int LegendEntryCount() const;
    std::unique_ptr<FreeTextLabels> TextLabels;
    // The graph title and the axis titles, and the legend (dragged as a
    // whole): laid out in their places until the user drags them, kept
    // where they were put while they stay in the graph.
    std::unique_ptr<PlotTitleLabels> Titles;
    std::unique_ptr<TLegendPlot> LegendBox;

    QComboBox* YAxisComboBox = nullptr;
    QLabel* GroupsLabel = nullptr;
    GraphSizePanel* ResizingPanel = nullptr;

    // The layout of a graph drawn into `area` (paint-box pixels).
    using Layout = BoxplotGeometry;
    Layout ComputeLayout(QSize area) const;
    int YOf(const Layout& l, double v) const;
    // The one drawing routine: screen, pictures, clipboard and printer.
    void PaintAndDraw(QPainter& painter, QSize area, bool blackAndWhite) const;
    QSize GraphSize() const;
    bool LegendShown() const;
    bool Grouped() const { return GroupingVariableCount > 0 && Categories[0] != nullptr; }

    // The hint of the graph, with the box-width warning when boxes shrank.
    QString HintText() const;
    QAction* Command(const QString& name) const { return action(name); }

    // Rebuilds everything from the options and the matrices (a showing).
    void SetupGraph();
    // Recomputes the boxes; with `newLabels` the legend starts afresh.
    void MakeBoxLists(bool newLabels);
    bool MakeCategoryLists(bool resetOrder);
    bool LoadBoxMatrixVariable();
    void Redraw();

    // Commands.
    void SwitchGroupingVariables(bool down);
    void UpdatePreferences();
    void TextLabelClick();
    void VariableChange(int index);
    // "Previous axis" (-1) and "Next axis" (+1).
    void StepVariable(int step);
    // A double click on the legend opens the group symbols and colours.
    void LegendDoubleClick(QPoint at);
    // The names and values of the outliers under `at`; empty for none.
    QString OutlierHint(QPoint at) const;
    QString LastOutlierHint;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class BoxplotCommands;
    void buildOutput();
    void SetButtons();
    int runDialog(QDialog& dialog);
    void resetCategoryState();

    GraphState& state_;
    tavrel::app::SlotTable& table_;
    tavrel::app::MatrixSingles& singles_;
    tavrel::app::OptionValues& options_;
    std::unique_ptr<BoxplotCommands> menuCommands_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* paintBox_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QToolButton* switchButton_ = nullptr;
    QToolButton* cutoffButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    mutable std::mt19937 random_;
    mutable bool shrunk_ = false;
    int preferencesPage_ = 0;
    int labelBackground_ = 0;
};

} // namespace graphs
