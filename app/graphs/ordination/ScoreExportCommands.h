// The score exports of the ordination graph window: the row or column
// scores, the joint-plot tips and the group centroids as graph-layout text
// files or spreadsheets, and the row scores added to the second matrix.
// The files are written by the window-free core the three-dimensional
// graph shares.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/common/ScoreExportSteps.h"

#include <string>
#include <vector>

namespace graphs {

class JointPlotCommands;
class LabelCommands;
struct GraphResultHost;

class ScoreExportCommands : private OrdinationCommandBase {
  public:
    ScoreExportCommands(const OrdinationCommandParts& p, JointPlotCommands& jointPlot, LabelCommands& labels,
                        const GraphResultHost& host)
        : OrdinationCommandBase(p), jointPlot_(jointPlot), labels_(labels), host_(host) {}

    void SaveScoresAsTextFileClick(int kind); // 0 rows, 1 columns
    void SaveAsSpreadsheetClick(int kind);
    void SaveJointPlotTipsAsTextFileClick();
    void SaveJointPlotTipsAsSpreadsheetClick();
    void SaveCentroidsAsTextFileClick();
    void SaveCentroidsAsSpreadsheetClick();
    void AddToSecondClick();

    bool HasJointPlotList() const;
    // Rows were added to the second matrix since the window was activated.
    bool ScoresAddedToSecond = false;

  private:
    // The joint-plot tips on the plotted horizontal and vertical axes.
    std::vector<ScoreLine> jointPlotTips() const;
    // The group centroids (mean plotted coordinates per category, in
    // category order); false, with a message, when there is no grouping.
    bool centroids(std::vector<ScoreLine>& out, std::string& variable) const;
    QString entityName(int kind) const;
    // The file name for the row (0) or column (1) scores; empty when there
    // is nothing to save or the user cancelled.
    QString askScorePath(int kind, bool spreadsheet) const;
    QString askJointPlotTipsPath(bool spreadsheet) const;
    // The centroids and the file for them; empty when there is no grouping
    // or the user cancelled.
    QString askCentroidsPath(std::vector<ScoreLine>& lines, std::string& variable, bool spreadsheet);
    // The legend's title when one is drawn, else the grouping variable.
    std::string legendTitleOr(const std::string& variable) const;
    void saveText(const QString& path, const ScoreTextTable& t);
    void saveSheet(const QString& path, const ScoreSheet& sheet);
    GaugeCallbacks gauge() const;
    JointPlotCommands& jointPlot_;
    LabelCommands& labels_;
    const GraphResultHost& host_;
};

} // namespace graphs
