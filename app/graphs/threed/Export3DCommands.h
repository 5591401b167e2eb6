// The 3D graph's exports: the plotted scores and joint-plot ends as text or spreadsheet, the row scores added
// to the second matrix, and the animated GIF.
#pragma once

#include <QString>

namespace tavrel::app {
struct SlotTable;
}

namespace graphs {

// The entity of the rows (kind 0) or columns (1) of the main matrix.
QString entityOf(tavrel::app::SlotTable& table, int kind);

class Ordination3DModel;
class Ordination3DView;
class PlotType3DCommands;

class Export3DCommands {
  public:
    // `plotTypes` rebuilds the joint plot after the row scores went to the second matrix.
    Export3DCommands(Ordination3DModel& model, Ordination3DView& view, PlotType3DCommands& plotTypes)
        : m(model), v(view), plotTypes(plotTypes) {}

    void SaveScoresAsTextFileClick(int kind);
    void SaveAsSpreadsheetClick(int kind);
    void SaveJointPlotTipsAsTextFileClick();
    void SaveJointPlotTipsAsSpreadsheetClick();
    void AddToSecondClick();
    void SaveAnimatedGifAsClick();

  private:
    Ordination3DModel& m;
    Ordination3DView& v;
    PlotType3DCommands& plotTypes;
};

} // namespace graphs
