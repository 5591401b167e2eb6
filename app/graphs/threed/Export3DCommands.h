// The 3D graph's exports: the plotted scores and joint-plot ends as text or spreadsheet, the row scores added
// to the second matrix, and the animated GIF.
#pragma once

class QMenu;

namespace graphs {

class TOrdination3DForm;

class Export3DCommands {
  public:
    explicit Export3DCommands(TOrdination3DForm& window) : w(window) {}

    void BuildScoreExportCommands(QMenu* file);
    void SaveScoresAsTextFileClick(int kind);
    void SaveAsSpreadsheetClick(int kind);
    void SaveJointPlotTipsAsTextFileClick();
    void SaveJointPlotTipsAsSpreadsheetClick();
    void AddToSecondClick();
    void SaveAnimatedGifAsClick();

  private:
    TOrdination3DForm& w;
};

} // namespace graphs
