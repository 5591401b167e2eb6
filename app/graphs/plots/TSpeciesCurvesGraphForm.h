// The species-area curves window: the species curve and, where the file has
// one, the distance curve against the number of subplots, each with a band
// of plus and minus two standard deviations. Created once by the main
// window and shown modally; it reads its file at the first show after the
// main window named a new one.
#pragma once

#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/plots/core/SpeciesAreaFileReader.h"
#include "graphs/plots/core/SpeciesCurvesScales.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QMenuBar;
class QPainter;
class QToolBar;

namespace graphs {

struct GraphState;

class GraphOutput;
class TLegendPlot;
class TMyLabel;
class TMyVerticalLabel;
class TextLabelSet;

// What the window asks of the main window.
struct SpeciesAreaHost {
    // The main window's open dialog; true when a file was chosen (and set
    // as the window's file).
    std::function<bool()> OpenASpeciesAreaCurves;
    // The file goes to the top of the species-area recent list.
    std::function<void(const QString&)> AddToHistory;
    // The window's file changed (Save Data For Graph As).
    std::function<void(const QString&)> FileNameChanged;
    // Copies a file; false (after its own message) on failure.
    std::function<bool(const QString& from, const QString& to)> CopyFile;
    // Runs a modal dialog of the window (QDialog::exec unless a test seam is set).
    std::function<int(QDialog&)> RunDialog;
};

class TSpeciesCurvesGraphForm : public GraphWindow {
    Q_OBJECT
  public:
    TSpeciesCurvesGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                            tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    ~TSpeciesCurvesGraphForm() override;

    SpeciesAreaHost Host;
    // The picture kind last chosen in "Save Graph As" (1 EMF .. 8 SVG).
    int PictureSaveType = 1;

    // ---- state ----
    QString SpeciesAreaFileName;
    SpeciesAreaData Data;
    bool Loaded = false;
    // The window's own plot range and tick intervals (no other window
    // shares them); reset at every read and at every show.
    SpeciesAreaRange Range;
    int PreferencesPage = 0;

    // Reads SpeciesAreaFileName; true on success (messages on failure).
    bool ReadSpeciesCurves();
    // Back to the data range: UserRange off.
    void TurnOffSubRange();
    void SetCaption();

    // The one drawing routine: the whole graph (frame, ticks, labels,
    // curves, titles, legend) on any painter, in a target of `size` logical
    // pixels. `printing` draws the frame and ticks one pixel thicker;
    // `output` (pictures, copies, prints) draws the titles and text labels,
    // which on the screen paint themselves over the graph.
    void PaintAndDraw(QPainter& painter, const QSize& size, bool blackAndWhite, bool printing = false,
                      bool output = false) const;
    // Places the titles and the legend for the current size, options and
    // range; a title or legend the user dragged keeps its place while it
    // stays inside the graph.
    void SpeciesCurvesPaintBoxResize();
    // "&Add Text Label".
    void TextSpeedButtonClick();

    // The movable titles, the legend box and the free text labels, in the
    // paint box's coordinates.
    std::unique_ptr<TMyLabel> TitleLabel;
    std::unique_ptr<TMyLabel> SubplotsTitleLabel;
    std::unique_ptr<TMyVerticalLabel> SpeciesTitleLabel;
    std::unique_ptr<TMyVerticalLabel> DistanceTitleLabel;
    std::unique_ptr<TLegendPlot> Legend;
    std::unique_ptr<TextLabelSet> TextLabels;
    QWidget* PaintBox() const { return paintBox_; }
    // The size of the graph area on the screen.
    QSize GraphSize() const;

    // Commands by name (menu items and tool bar buttons share them).
    QAction* Command(const QString& name) const { return action(name); }

    // Handlers.
    void OpenGraphClick();
    void SaveFileAsClick();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();
    void RangeButtonClick();
    void PreferencesSpeedButtonClick();
    void UpdatePreferences();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    GraphState& state_;
    void buildCommands();
    void buildOutput();
    void buildLabels();
    int runDialog(QDialog& dialog);

    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QWidget* paintBox_ = nullptr;
};

} // namespace graphs
