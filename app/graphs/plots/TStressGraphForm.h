// The NMS scree plot: the final stress of the scaling solutions against
// their dimensionality, the real data as a line through one point per
// dimensionality and, when the file holds randomized runs, a vertical line
// from their minimum to their maximum with symbols at minimum, mean and
// maximum.
#pragma once

#include "graphs/plots/core/StressFileReader.h"

#include "graphs/plots/DataFileGraphWindow.h"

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
using StressHost = DataFileHost;

class TStressGraphForm : public DataFileGraphWindow {
    Q_OBJECT
  public:
    TStressGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                     tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~TStressGraphForm() override;

    // "Graph Screen Size", shown while the window is being resized.
    GraphSizePanel* ResizingPanel() const { return SizePanel(); }

    const StressData& Data() const { return data_; }
    // The top of the stress axis; rounded to its tick step at each layout
    // while ticks are shown (the rounded value is kept).
    float ScaleMaximum() const { return scaleMaximum_; }
    // The free text labels.
    const std::vector<std::unique_ptr<TMyLabel>>& TextLabels() const { return textLabels_; }
    // The legend box: laid out in the frame's top right corner until the
    // user drags it; back there at each showing and after the preferences.
    TLegendPlot& LegendBox() const { return *legendBox_; }
    // The title, "Dimensions" and "Stress", dragged and edited in place;
    // back in their places at every showing.
    PlotTitleLabels& Titles() const { return *titles_; }

    // The one drawing routine: curves, frame, ticks, titles, legend and
    // the free text labels, on any painter, in a target of `size` pixels.
    // The axis is laid out first (rounding ScaleMaximum).
    void PaintAndDraw(QPainter& painter, const QSize& size, bool blackAndWhite, bool printing = false);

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
    const Layout& LastLayout() const { return lastLayout_; }
    Layout LayOut(const QSize& size);

    QAction* Command(const QString& name) const { return action(name); }

    // Handlers.
    void TextClick();
    void Preferences1Click();
    void UpdatePreferences() override;

  protected:
    DataFileRead readFile(const std::string& path, const std::function<bool()>& aborted) override;
    void fileRead() override;
    void startShowing() override;

  private:
    void buildCommands();
    void buildOutput();

    QMenuBar* menuBar_ = nullptr;
    StressData data_;
    float scaleMaximum_ = 0;
    std::vector<std::unique_ptr<TMyLabel>> textLabels_;
    std::unique_ptr<TLegendPlot> legendBox_;
    std::unique_ptr<PlotTitleLabels> titles_;
    Layout lastLayout_;
};

} // namespace graphs
