// The distributions plot: the curves of a distributions file (Distrib.gr
// from a distributions run, or a .gr file the user opens) against their x
// values, one distribution at a time or several of the same file overlaid
// with a legend. Created once by the main window and shown modally; every
// showing reads the file anew.
#pragma once

#include "graphs/plots/DistributionsPainter.h"
#include "graphs/plots/core/DistributionsFileReader.h"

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
class QToolBar;

namespace graphs {

struct GraphState;

class DistributionsCommands;
class GraphOutput;
class GraphSizePanel;
class PlotTitleLabels;
class TLegendPlot;
class TMyLabel;

// What the window asks of the main window.
struct DistributionsHost {
    // "Open Distributions File": true when a file was chosen; the main
    // window then has put it in FileName and in the recent list.
    std::function<bool()> OpenADistributionsFile;
    // A saved copy goes to the top of the distributions recent list.
    std::function<void(const QString&)> AddToHistory;
    // The distributions recent list (newest first).
    std::function<QStringList()> History;
    std::function<bool(const QString& from, const QString& to)> CopyFile;
    std::function<void(const char*)> Help;
    std::function<int(QDialog&)> RunDialog;
};

class TDistributionsPlotForm : public GraphWindow {
    Q_OBJECT
  public:
    TDistributionsPlotForm(GraphState& state, tavrel::app::AppFolders& folders,
                           tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    ~TDistributionsPlotForm() override;

    DistributionsHost Host;
    // "Graph Screen Size", shown while the window is being resized.
    GraphSizePanel* ResizingPanel = nullptr;
    int PictureSaveType = 1;

    // ---- state ----
    QString FileName; // full path of the open file
    DistributionsHeader Header;
    std::vector<TDistributionPoint> Points;
    bool Loaded = false; // the file's points are read
    int PlotMode = 0;    // 0 single distribution, 1 several of the file, 2 one of several files
    std::vector<int> SelectedDistributions; // item indexes drawn in mode 1
    QStringList DistributionFileList;       // files drawn in mode 2; the open file first
    std::array<bool, MaxDistributionSeries> SeriesAbsent{};
    int XAxisSlot = 0, YAxisSlot = 1;
    QString AxisTitleTexts[2];
    QString VerticalAxisTitle;
    float MeanValue[2] = {0, 0};
    // The user's plot range and tick intervals (the range dialog).
    bool UserRange = false;
    float PlotMinimum[2] = {0, 0}, PlotMaximum[2] = {0, 0};
    float UserTickInterval[2] = {0, 0};
    int TickDecimals[2] = {0, 0};
    std::vector<std::unique_ptr<TMyLabel>> TextLabels;
    // The legend box, draggable; back beside the plot at every showing.
    std::unique_ptr<TLegendPlot> LegendBox;
    // The graph title and the axis titles, dragged and edited in place;
    // back in their places at every showing.
    std::unique_ptr<PlotTitleLabels> Titles;
    int PreferencesPage = 0;
    // The legend's order: series numbers from top to bottom (identity by default).
    std::array<int, MaxDistributionSeries> LegendOrder{};
    QComboBox* YAxisComboBox = nullptr;

    // The laid-out graph of the last drawing, for tests.
    using Layout = DistributionsLayout;
    Layout LastLayout;
    Layout LayOut(const QSize& size) const;

    // Loads FileName: header, items, default selection and points (the
    // steps of a new showing). False when nothing could be loaded.
    bool LoadGraphPoints();
    // Rebuilds Points for the current mode; false when the file cannot be
    // read as a distributions file.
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
    // Points whose label the user switched on (parallel to Points).
    std::vector<char> LabelShown;
    // The point labels shown (parallel to Points, made when first shown):
    // each keeps the distance it was dragged from its point until the
    // points are read again. Placed for each drawing.
    mutable std::vector<std::unique_ptr<TMyLabel>> PointLabels;
    // "Label Points": every point's name, the chosen ones labelled.
    void LabelPointsDialog();
    QString LastHint;
    // The legend's entries: series number and text.
    std::vector<std::pair<int, QString>> LegendEntries() const;
    void PreviousClick();
    void NextClick();
    void SwapAxes(bool swapped);
    void freePointLabels();
    void TextSpeedButtonClick();
    void YAxisComboBoxChange();
    void UpdatePreferences();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    GraphState& state_;
    friend class DistributionsCommands;
    void buildOutput();
    void UpdateButtons();
    // "X: " and the x variable (or "Y: ..." swapped), and "Y:" (or "X:").
    void SetValueLabels();
    void reloadPoints();
    bool readOpenFile();
    // The layout of the paint box; shows "Nothing to plot. " + reason when
    // there is nothing to draw and the reason changed.
    void relayout();
    int runDialog(QDialog& dialog);

    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    // The tool bar's names of what the two axes show ("X: ..." and "Y:",
    // exchanged while the axes are swapped).
    QLabel* xScatterLabel_ = nullptr;
    QLabel* yScatterLabel_ = nullptr;
    QWidget* paintBox_ = nullptr;
    QString shownReason_;
    // Asked about the number of one-colour shades since shown.
    bool shadesAsked_ = false;
    std::unique_ptr<DistributionsCommands> menuCommands_;
};

} // namespace graphs
