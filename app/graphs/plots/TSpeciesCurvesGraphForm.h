// The species-area curves window: the species curve and, where the file has
// one, the distance curve against the number of subplots, each with a band
// of plus and minus two standard deviations.
#pragma once

#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/plots/core/SpeciesAreaFileReader.h"
#include "graphs/plots/core/SpeciesCurvesScales.h"

#include "graphs/plots/DataFileGraphWindow.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QMenuBar;
class QPainter;

namespace graphs {

struct GraphState;

class GraphOutput;
class TLegendPlot;
class TMyLabel;
class TMyVerticalLabel;
class TextLabelSet;

// What the window asks of the main window.
using SpeciesAreaHost = DataFileHost;

class TSpeciesCurvesGraphForm : public DataFileGraphWindow {
    Q_OBJECT
  public:
    TSpeciesCurvesGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                            tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~TSpeciesCurvesGraphForm() override;

    const SpeciesAreaData& Data() const { return data_; }
    // The window's own plot range and tick intervals (no other window
    // shares them); reset at every read and at every show.
    const SpeciesAreaRange& Range() const { return range_; }

    // Back to the data range: UserRange off.
    void TurnOffSubRange();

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
    TMyLabel& TitleLabel() const { return *titleLabel_; }
    TLegendPlot& Legend() const { return *legend_; }
    TextLabelSet& TextLabels() const { return *textLabels_; }

    // Commands by name (menu items and tool bar buttons share them).
    QAction* Command(const QString& name) const { return action(name); }

    // Handlers.
    void RangeButtonClick();
    void PreferencesSpeedButtonClick();
    void UpdatePreferences() override;

  protected:
    DataFileRead readFile(const std::string& path, const std::function<bool()>& aborted) override;
    void fileRead() override;
    void startShowing() override;
    void showAgain() override;

  private:
    void buildCommands();
    void buildOutput();
    void buildLabels();

    QMenuBar* menuBar_ = nullptr;
    QWidget* toolBar_ = nullptr; // the tool-bar panel
    SpeciesAreaData data_;
    SpeciesAreaRange range_;
    std::unique_ptr<TMyLabel> titleLabel_;
    std::unique_ptr<TMyLabel> subplotsTitleLabel_;
    std::unique_ptr<TMyVerticalLabel> speciesTitleLabel_;
    std::unique_ptr<TMyVerticalLabel> distanceTitleLabel_;
    std::unique_ptr<TLegendPlot> legend_;
    std::unique_ptr<TextLabelSet> textLabels_;
};

} // namespace graphs
