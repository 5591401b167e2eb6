// The distributions plot: the curves of a distributions file (Distrib.gr
// from a distributions run, or a .gr file the user opens) against their x
// values, one distribution at a time or several of the same file overlaid
// with a legend. Created once by the main window and shown modally; every
// showing reads the file anew. What it shows lives in its plot state; its
// dialog commands change that and come back through the view.
#pragma once

#include "graphs/plots/DistributionsPlotState.h"
#include "graphs/plots/DistributionsView.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QMenuBar;
class QPainter;
class QLabel;

namespace graphs {

struct GraphState;

class DistributionsCommands;
class GraphOutput;
class GraphSizePanel;
class PlotTitleLabels;
class TLegendPlot;
class TMyLabel;

class TDistributionsPlotForm : public GraphWindow, public DistributionsView {
    Q_OBJECT
  public:
    TDistributionsPlotForm(GraphState& state, tavrel::app::AppFolders& folders,
                           tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    ~TDistributionsPlotForm() override;

    // What the window asks of the main window (set by it).
    DistributionsHost& Host() { return host_; }
    // What the plot shows; the caller sets the file before showing.
    DistributionsPlotState& Plot() { return plot_; }
    const DistributionsPlotState& Plot() const { return plot_; }

    // The list of distributions on the tool bar.
    QComboBox* YAxisComboBox() const { return yAxisComboBox_; }
    // The free text labels, the legend box (draggable; back beside the plot
    // at every showing), the graph title and the axis titles (dragged and
    // edited in place; back in their places at every showing).
    const std::vector<std::unique_ptr<TMyLabel>>& TextLabels() const { return textLabels_; }
    TLegendPlot* LegendBox() const { return legendBox_.get(); }
    PlotTitleLabels* Titles() const { return titles_.get(); }
    // The point labels shown (parallel to the points, made when first
    // shown): each keeps the distance it was dragged from its point until
    // the points are read again. Placed for each drawing.
    const std::vector<std::unique_ptr<TMyLabel>>& PointLabels() const { return pointLabels_; }
    // The name and values of the point under the last left press.
    const QString& LastHint() const { return lastHint_; }

    // The laid-out graph of the last drawing.
    using Layout = DistributionsLayout;
    const Layout& LastLayout() const { return lastLayout_; }
    Layout LayOut(const QSize& size) const;

    // Loads the file: header, items, default selection and points (the
    // steps of a new showing). False when nothing could be loaded.
    bool LoadGraphPoints();
    // Rebuilds the points for the current mode; false when the file cannot
    // be read as a distributions file.
    bool ReadGraphPoints();
    void SetCaption();

    // What the painter draws besides the layout, from the window's state.
    DistributionsPicture Picture() const;
    // Places the labels of the shown points for a drawing in this layout.
    void PlacePointLabels(const DistributionsPicture& picture, const Layout& layout) const;
    void PaintAndDraw(QPainter& painter, const QSize& size, bool blackAndWhite, bool printing = false) const;
    QSize GraphSize() const;

    QAction* Command(const QString& name) const { return action(name); }

    // Handlers.
    void SingleSpeciesPlotClick();
    void MultipleSpeciesPlotClick();
    // A press on the plot: the point under it (within its symbol), or -1.
    int HitPoint(QPoint at) const;
    // Left button: the point's name and values as a hint; other buttons:
    // its label shown or hidden.
    void PointPressed(QPoint at, bool leftButton, QPoint globalAt);
    // "Label Points": every point's name, the chosen ones labelled.
    void LabelPointsDialog();
    // The legend's entries: series number and text.
    std::vector<std::pair<int, QString>> LegendEntries() const;
    void PreviousClick();
    void NextClick();
    void SwapAxes(bool swapped);
    void TextSpeedButtonClick();
    void YAxisComboBoxChange();
    void UpdatePreferences();

    // ---- the view of the commands ----
    QWidget* dialogParent() override { return this; }
    int runDialog(QDialog& dialog) override;
    tavrel::app::AppFolders& folders() override { return Folders(); }
    DistributionsHost& host() override { return host_; }
    bool loadGraphPoints() override { return LoadGraphPoints(); }
    void reloadPoints() override;
    void relayout() override;
    void forgetNothingReason() override { shownReason_.clear(); }
    void updateButtons() override { UpdateButtons(); }
    void updatePreferences() override { UpdatePreferences(); }
    void setCaption() override { SetCaption(); }
    std::vector<std::pair<int, QString>> legendEntries() const override { return LegendEntries(); }
    int distributionIndex() const override;
    QString distributionName() const override;
    void chooseDistribution(const QString& name) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildCommands();
    void MenuUpdateClick();
    void buildOutput();
    void UpdateButtons();
    void freePointLabels();
    // "X: " and the x variable (or "Y: ..." swapped), and "Y:" (or "X:").
    void SetValueLabels();
    bool readOpenFile();
    // The points drawn, their axes and the user's range, from the state.
    DistributionsShownPoints shownPoints() const;

    GraphState& state_;
    DistributionsHost host_;
    DistributionsPlotState plot_;
    int pictureSaveType_ = 1;
    std::vector<std::unique_ptr<TMyLabel>> textLabels_;
    std::unique_ptr<TLegendPlot> legendBox_;
    std::unique_ptr<PlotTitleLabels> titles_;
    mutable std::vector<std::unique_ptr<TMyLabel>> pointLabels_;
    QString lastHint_;
    Layout lastLayout_;
    QComboBox* yAxisComboBox_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QWidget* toolBar_ = nullptr; // the tool-bar panel
    // The tool bar's names of what the two axes show ("X: ..." and "Y:",
    // exchanged while the axes are swapped).
    QLabel* xScatterLabel_ = nullptr;
    QLabel* yScatterLabel_ = nullptr;
    QWidget* paintBox_ = nullptr;
    QString shownReason_;
    std::unique_ptr<DistributionsCommands> menuCommands_;
};

} // namespace graphs
