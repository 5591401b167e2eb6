// The scatterplot matrix window: every pair of the chosen variables in a
// square grid of small scatterplots, the names on the diagonal, points that
// can be jittered along either axis. The grid is drawn into an image off
// screen, so that uncovering the window never redraws a million points.
#pragma once

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

class QMenuBar;
class QPainter;
class QToolButton;

namespace tavrel::app {
class MatrixSingles;
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

namespace graphs {

struct GraphState;

class GraphOutput;
class GraphSizePanel;
class FreeTextLabels;
class TMyLabel;

class TScatterMatrixForm : public GraphWindow {
    Q_OBJECT
  public:
    // The variables are read from the slots of `table` into `singles`;
    // `options`: the option values (the analysis description titles the
    // pictures).
    TScatterMatrixForm(GraphState& state, tavrel::app::SlotTable& table, tavrel::app::MatrixSingles& singles,
                       tavrel::app::OptionValues& options, tavrel::app::AppFolders& folders,
                       tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~TScatterMatrixForm() override;

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    // How the main window runs dialogs modally.
    void SetRunDialog(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

    bool Loaded() const { return loaded_; }
    bool XJittering() const { return xJittering_; }
    bool YJittering() const { return yJittering_; }
    FreeTextLabels& TextLabels() { return *textLabels_; }
    // The graph title and the variables' names on the diagonal: laid out
    // in their places until the user drags them, kept where they were put
    // while they stay on the paint box, and edited in place.
    TMyLabel& TitleLabel() { return *titleLabel_; }
    const std::vector<std::unique_ptr<TMyLabel>>& VariableLabels() const { return variableLabels_; }

    // Reads the chosen variables; false when a matrix cannot be loaded.
    bool ReadScatterMatrix();
    // Lays the grid out for the current window size (new jitter).
    void ScatterMatrixResize();
    // The graph's size and where it sits in the paint box.
    QSize GraphSize() const;
    QPoint GraphOrigin() const;
    // Draws the whole graph with its top-left at (0, 0); `forOutput` draws
    // the free labels too and never lets events through.
    void PaintAndDraw(QPainter& painter, bool blackAndWhite, bool forOutput) const;
    // The rectangle of panel (row, column) in graph coordinates.
    QRect PanelRect(int row, int column) const;

    void SetJittering(bool x, bool y);
    void PreferencesClick();
    void UpdatePreferences();
    void TextLabelClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Draws a record filled in place, without reading the matrices.
    friend struct ScatterMatrixDrawBench;
    // Events are let through once per this many points while drawing on
    // the screen.
    static constexpr int kPointsPerEventPump = 10000;

    GraphState& state_;
    tavrel::app::SlotTable& table_;
    tavrel::app::MatrixSingles& singles_;
    tavrel::app::OptionValues& options_;
    void buildCommands();
    void buildOutput();
    void SetToolBar();
    int runDialog(QDialog& dialog);
    int titleSpace() const;
    void placeLabels();
    void freeVariableLabels();

    QMenuBar* menuBar_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QWidget* paintBox_ = nullptr;
    QToolButton* xButton_ = nullptr;
    QToolButton* yButton_ = nullptr;
    std::mt19937 random_;
    std::function<int(QDialog&)> runDialog_;
    int pictureSaveType_ = 7;
    bool xJittering_ = false, yJittering_ = false;
    bool loaded_ = false;
    bool busy_ = false;
    std::unique_ptr<FreeTextLabels> textLabels_;
    std::unique_ptr<TMyLabel> titleLabel_;
    std::vector<std::unique_ptr<TMyLabel>> variableLabels_;
    int preferencesPage_ = 0;
    int labelBackground_ = 0;
};

} // namespace graphs
