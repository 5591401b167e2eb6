// The NMS scree plot: the final stress of the scaling solutions against
// their dimensionality, the real data as a line through one point per
// dimensionality and, when the file holds randomized runs, a vertical line
// from their minimum to their maximum with symbols at minimum, mean and
// maximum. Created once by the main window and shown modally; it reads its
// file at the first show after the main window named a new one.
#pragma once

#include "graphs/plots/core/StressFileReader.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenuBar;
class QPainter;

namespace graphs {

struct GraphState;

class GraphOutput;
class GraphSizePanel;
class PlotTitleLabels;
class TLegendPlot;
class TMyLabel;

// What the window asks of the main window.
struct StressHost {
    // The main window's "Open NMS Stress File" dialog; true when a file was
    // chosen (it then names the file and clears Loaded).
    std::function<bool()> OpenAStress;
    // The window's file changed (Save Data For Graph As): the main window
    // records it and files it in the stress recent list.
    std::function<void(const QString&)> FileNameChanged;
    // Copies a file; false (after its own message) on failure.
    std::function<bool(const QString& from, const QString& to)> CopyFile;
    // Runs a modal dialog of the window (QDialog::exec unless a test seam is set).
    std::function<int(QDialog&)> RunDialog;
};

class TStressGraphForm : public GraphWindow {
    Q_OBJECT
  public:
    TStressGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                     tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    ~TStressGraphForm() override;

    StressHost Host;
    // "Graph Screen Size", shown while the window is being resized.
    GraphSizePanel* ResizingPanel = nullptr;
    int PictureSaveType = 1;

    // ---- state ----
    QString StressFileName;
    StressData Data;
    bool Loaded = false;
    // The top of the stress axis; rounded to its tick step at each layout
    // while ticks are shown (the rounded value is kept).
    float ScaleMaximum = 0;
    int PreferencesPage = 0;
    std::vector<std::unique_ptr<TMyLabel>> TextLabels;
    // The legend box: laid out in the frame's top right corner until the
    // user drags it; back there at each showing and after the preferences.
    std::unique_ptr<TLegendPlot> LegendBox;
    // The title, "Dimensions" and "Stress", dragged and edited in place;
    // back in their places at every showing.
    std::unique_ptr<PlotTitleLabels> Titles;

    // Reads StressFileName; true on success (messages on failure).
    bool ReadStress();
    void SetCaption();

    // The one drawing routine: curves, frame, ticks, titles, legend and
    // the free text labels, on any painter, in a target of `size` pixels.
    // `layout` lays the axis out first (rounding ScaleMaximum); drawing for
    // output uses the layout of the screen.
    void PaintAndDraw(QPainter& painter, const QSize& size, bool blackAndWhite, bool printing = false);
    QSize GraphSize() const;

    // The laid-out frame and scales of the last layout, for tests.
    struct Layout {
        int FrameLeft = 0, FrameBottom = 0, FrameWidth = 0, FrameHeight = 0;
        int InnerTick = 0, OuterTick = 0;
        double XStep = 0, YScale = 0;
        int XOffset = 0, YOffset = 0;
        int TickInterval = 0, IntervalCount = 0;
        double TickSpacing = 0;
        QRect Legend;
        int x(int k) const;
        int y(float stress) const;
    };
    Layout LastLayout;
    Layout LayOut(const QSize& size);

    QAction* Command(const QString& name) const { return action(name); }

    // Handlers.
    void OpenGraphClick();
    void SaveFileAsClick();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();
    void TextClick();
    void Preferences1Click();
    void UpdatePreferences();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    GraphState& state_;
    void buildCommands();
    void buildOutput();
    int runDialog(QDialog& dialog);

    QMenuBar* menuBar_ = nullptr;
    QWidget* paintBox_ = nullptr;
};

} // namespace graphs
