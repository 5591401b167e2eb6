// The box plot window: one quantitative variable of a matrix compared across
// the categories of up to two grouping variables, one box per group with
// its whiskers and outliers, a value axis, group labels and a legend.
// Created once by the main window and shown modally; every showing reads
// the data afresh. Its state lives in a BoxplotModel; the window shows it
// and serves the commands as their BoxplotView.
#pragma once

#include "graphs/common/GraphWindow.h"
#include "graphs/data/BoxplotView.h"
#include "graphs/data/core/BoxplotGeometry.h"
#include "graphs/data/core/BoxplotModel.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <random>

class QComboBox;
class QLabel;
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
class FreeTextLabels;
class PlotTitleLabels;
class TLegendPlot;

class TBoxplotGraphForm : public GraphWindow, private BoxplotView {
    Q_OBJECT
  public:
    // `singles`: the matrix in memory the variable is read into; `options`:
    // the option values (the analysis description titles the pictures).
    TBoxplotGraphForm(GraphState& state, tavrel::app::SlotTable& table, tavrel::app::MatrixSingles& singles,
                      tavrel::app::OptionValues& options, tavrel::app::AppFolders& folders,
                      tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~TBoxplotGraphForm() override;

    // What the main window provides: running dialogs, the grouping columns'
    // cells, and the result file.
    struct Hooks {
        std::function<int(QDialog&)> runDialog;
        BoxplotColumnCells columnCells;
        BoxplotResultFile resultFile;
    };
    void SetHooks(Hooks hooks);

    // The state the window shows: the caller sets the slots and the number
    // of grouping variables before showing it.
    BoxplotModel& Model() { return model_; }
    const BoxplotModel& Model() const { return model_; }

    // The free text labels, the title labels and the legend of the graph.
    FreeTextLabels& TextLabels() { return *textLabels_; }
    PlotTitleLabels& Titles() { return *titles_; }
    TLegendPlot& Legend() { return *legendBox_; }

    // The layout of a graph drawn into `area` (paint-box pixels).
    using Layout = BoxplotGeometry;
    Layout ComputeLayout(QSize area) const;
    // The one drawing routine: screen, pictures, clipboard and printer.
    void PaintAndDraw(QPainter& painter, QSize area, bool blackAndWhite) const;
    QSize GraphSize() const;

    // The hint of the graph, with the box-width warning when boxes shrank.
    QString HintText() const;
    // The names and values of the outliers under `at`; empty for none.
    QString OutlierHint(QPoint at) const;
    // The hint a left click on the paint box showed last.
    const QString& LastOutlierHint() const { return lastOutlierHint_; }

    // Lays the graph out again (new jitter) and repaints it.
    void Redraw() override;
    // Applies changed preferences and redraws.
    void UpdatePreferences() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildCommands();
    void buildOutput();
    // Rebuilds everything from the options and the matrices (a showing).
    void SetupGraph();
    bool LoadBoxMatrixVariable();
    void VariableChange(int index);
    // "Previous axis" (-1) and "Next axis" (+1).
    void StepVariable(int step);
    void TextLabelClick();
    // A double click on the legend opens the group symbols and colours.
    void LegendDoubleClick(QPoint at);

    // BoxplotView.
    void RefreshToolBar() override;
    void EnableCommand(const QString& name, bool enabled) override;
    int RunDialog(QDialog& dialog) override;
    QWidget* DialogParent() override { return this; }
    void ShowValuesFile(const QString& path) override;
    QString Description() const override;
    std::string RowEntity() const override;
    const BoxplotResultFile& ResultFile() const override { return hooks_.resultFile; }

    GraphState& state_;
    tavrel::app::SlotTable& table_;
    tavrel::app::MatrixSingles& singles_;
    tavrel::app::OptionValues& options_;
    BoxplotModel model_;
    Hooks hooks_;
    std::unique_ptr<BoxplotCommands> commands_;
    std::unique_ptr<FreeTextLabels> textLabels_;
    // The graph title and the axis titles, and the legend (dragged as a
    // whole): laid out in their places until the user drags them, kept
    // where they were put while they stay in the graph.
    std::unique_ptr<PlotTitleLabels> titles_;
    std::unique_ptr<TLegendPlot> legendBox_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* paintBox_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QLabel* groupsLabel_ = nullptr;
    QComboBox* yAxisComboBox_ = nullptr;
    QToolButton* switchButton_ = nullptr;
    QToolButton* cutoffButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QString lastOutlierHint_;
    int pictureSaveType_ = 7;
    mutable std::mt19937 random_;
    mutable bool shrunk_ = false;
    int labelBackground_ = 0;
};

} // namespace graphs
