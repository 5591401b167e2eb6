#include "graphs/ordination/ScoreExportCommands.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/core/CategoryTable.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"

#include "platform/TextCodec.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <map>

namespace graphs {
namespace {

namespace app = tavrel::app;

} // namespace

QString ScoreExportCommands::entityName(int kind) const {
    return kind == 0 ? w_.RowEntityName() : w_.ColumnEntityName();
}

GaugeCallbacks ScoreExportCommands::gauge() const {
    const GraphResultHost& h = w_.ResultHost;
    return {h.LoadGauge, h.UnloadGauge, h.GaugeText, h.GaugePosition};
}

bool ScoreExportCommands::HasJointPlotList() const {
    const JointPlotOverlay* o = w_.JointPlotting.overlay();
    return o && !o->List.records.empty();
}

void ScoreExportCommands::SaveScoresAsTextFileClick(int kind) {
    const GraphPoints& g = w_.State().points;
    if (w_.Model().BusyFlag || kind < 0 || kind > 1 || (kind == 1 && !g.hasColumns) || g.sets[0].points.empty())
        return;
    const QString entity = entityName(kind);
    const QString path =
        AskScoreFileName(w_.Parts().table, w_.Parts().folders,
                         QStringLiteral("Save ") + entity + QStringLiteral(" Scores As"), false);
    if (path.isEmpty())
        return;
    ScoreTextTable t;
    t.title = w_.Model().GraphTitle;
    t.points = &g.sets[static_cast<std::size_t>(kind)].points;
    t.count = static_cast<std::int64_t>(t.points->size());
    t.entity = platform::toFileText(entity);
    t.axisCount = g.axisCount;
    // Column scores of a constrained ordination: the biplot tips follow.
    const JointPlotOverlay* joint = w_.JointPlotting.overlay();
    if (kind == 1 && g.columnFileHasBiplot && joint && joint->List.biplot) {
        for (const JointPlotRecord& r : joint->List.records)
            t.lines.push_back({r.name, {r.plottedTip[0], r.plottedTip[1], r.plottedTip[2]}});
        t.lineNameWidth = 13;
        t.lineValueCount = g.axisCount;
    }
    w_.Model().BusyFlag = true;
    SaveScoreText(path, t);
    w_.Model().BusyFlag = false;
}

void ScoreExportCommands::SaveAsSpreadsheetClick(int kind) {
    const GraphPoints& g = w_.State().points;
    if (w_.Model().BusyFlag || kind < 0 || kind > 1 || (kind == 1 && !g.hasColumns) || g.sets[0].points.empty())
        return;
    const QString entity = entityName(kind);
    const QString path =
        AskScoreFileName(w_.Parts().table, w_.Parts().folders,
                         QStringLiteral("Save ") + entity + QStringLiteral(" Scores As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    const auto& rows = g.sets[0];
    if (!AskSheetNames(&w_, path, rows.hasSecondAxis, rows.hasThirdAxis, true, names))
        return;
    const ScoreSheet sheet = ScoreExport::ScoresSheet(g.sets[static_cast<std::size_t>(kind)].points,
                                                      platform::toFileText(entity), g.axisCount, names);
    w_.Model().BusyFlag = true;
    SaveScoreSheet(path, sheet, gauge());
    w_.Model().BusyFlag = false;
}

std::vector<ScoreLine> ScoreExportCommands::jointPlotTips() const {
    std::vector<ScoreLine> tips;
    const JointPlotOverlay* o = w_.JointPlotting.overlay();
    if (!o)
        return tips;
    const auto ax = static_cast<std::size_t>(o->AxisX), ay = static_cast<std::size_t>(o->AxisY);
    const std::array<float, 3>& centre = w_.Model().Axes.centre();
    const ScatterLayoutResult* layout = w_.ScatterPlot ? &w_.ScatterPlot->Layout : nullptr;
    const double scale = w_.State().graphOptionExtras.VectorScale / 100.0;
    for (const JointPlotRecord& r : o->List.records) {
        ScoreLine line;
        line.name = r.name;
        if (o->List.biplot) {
            line.values = {r.plottedTip[ax], r.plottedTip[ay], 0};
        } else if (layout && layout->hScale > 0 && layout->vScale > 0) {
            // The drawn vector's end in score units: the vector length is
            // half the longer side of the data area, in pixels.
            line.values = {centre[ax] + r.signedX * (o->VectorLength / layout->hScale) * scale,
                           centre[ay] + r.signedY * (o->VectorLength / layout->vScale) * scale, 0};
        } else {
            line.values = {centre[ax], centre[ay], 0};
        }
        tips.push_back(std::move(line));
    }
    return tips;
}

void ScoreExportCommands::SaveJointPlotTipsAsTextFileClick() {
    if (w_.Model().BusyFlag || !HasJointPlotList())
        return;
    const QString path = AskScoreFileName(w_.Parts().table, w_.Parts().folders,
                                          QStringLiteral("Save Joint Plot Tips As"), false);
    if (path.isEmpty())
        return;
    ScoreTextTable t;
    t.title = w_.Model().GraphTitle;
    t.lines = jointPlotTips();
    t.count = static_cast<std::int64_t>(t.lines.size());
    t.entity = w_.Parts().table.record(app::SecondSlot).columnEntity;
    t.lineValueCount = 2;
    w_.Model().BusyFlag = true;
    SaveScoreText(path, t);
    w_.Model().BusyFlag = false;
}

void ScoreExportCommands::SaveJointPlotTipsAsSpreadsheetClick() {
    if (w_.Model().BusyFlag || !HasJointPlotList())
        return;
    const QString path = AskScoreFileName(w_.Parts().table, w_.Parts().folders,
                                          QStringLiteral("Save Joint Plot Tips As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    if (!AskSheetNames(&w_, path, w_.State().points.sets[0].hasSecondAxis, false, false, names))
        return;
    const std::vector<ScoreLine> tips = jointPlotTips();
    w_.Model().BusyFlag = true;
    SaveScoreSheet(path, ScoreExport::JointPlotTipsSheet(tips, 2, names), gauge());
    w_.Model().BusyFlag = false;
}

bool ScoreExportCommands::centroids(std::vector<ScoreLine>& out, std::string& variable) const {
    const GroupCodingState& g = w_.State().coding;
    if (!g.groupVariableList || !w_.Model().SecondMatrixColumnCells || g.groupVariableIndex < 0 ||
        g.groupVariableIndex >= static_cast<int>(g.groupVariableList->size()))
        return false;
    const GroupVariable& v = (*g.groupVariableList)[static_cast<std::size_t>(g.groupVariableIndex)];
    const std::vector<std::string> cells = w_.Model().SecondMatrixColumnCells(v.column);
    CategoryTable table;
    if (!table.build(v.name, cells)) {
        TooManyCategoriesMsg(platform::fromFileText(v.name));
        return false;
    }
    std::map<std::string, int> index;
    for (int c = 0; c < table.count(); ++c)
        index.emplace(table.name(c), c);
    const std::vector<TGraphRec>& points = w_.State().points.sets[0].points;
    std::vector<std::array<double, 3>> sums(static_cast<std::size_t>(table.count()));
    std::vector<int> members(static_cast<std::size_t>(table.count()));
    for (std::size_t j = 0; j < points.size() && j < cells.size(); ++j) {
        const auto it = index.find(cells[j]);
        if (it == index.end())
            continue;
        const auto c = static_cast<std::size_t>(it->second);
        for (std::size_t a = 0; a < 3; ++a)
            sums[c][a] += points[j].Coordinates[a];
        ++members[c];
    }
    out.clear();
    for (int c = 0; c < table.count(); ++c) {
        const auto k = static_cast<std::size_t>(c);
        if (members[k] == 0)
            continue;
        ScoreLine line;
        line.name = table.name(c);
        for (std::size_t a = 0; a < 3; ++a)
            line.values[a] = sums[k][a] / members[k];
        out.push_back(std::move(line));
    }
    variable = v.name;
    return true;
}

void ScoreExportCommands::SaveCentroidsAsTextFileClick() {
    if (w_.Model().BusyFlag)
        return;
    std::vector<ScoreLine> lines;
    std::string variable;
    if (!centroids(lines, variable))
        return;
    const QString path = AskScoreFileName(
        w_.Parts().table, w_.Parts().folders,
        QStringLiteral("Save ") + platform::fromFileText(variable) + QStringLiteral(" Centroids As"), false);
    if (path.isEmpty())
        return;
    ScoreTextTable t;
    t.title = w_.Model().GraphTitle;
    t.count = static_cast<std::int64_t>(lines.size());
    t.entity = w_.ScatterPlot && w_.ScatterPlot->LegendTitle
                   ? platform::toFileText(w_.ScatterPlot->LegendTitle->text())
                   : variable;
    t.lines = std::move(lines);
    t.lineValueCount = w_.State().points.axisCount == 3 ? 3 : 2;
    w_.Model().BusyFlag = true;
    SaveScoreText(path, t);
    w_.Model().BusyFlag = false;
}

void ScoreExportCommands::SaveCentroidsAsSpreadsheetClick() {
    if (w_.Model().BusyFlag)
        return;
    std::vector<ScoreLine> lines;
    std::string variable;
    if (!centroids(lines, variable))
        return;
    const QString path =
        AskScoreFileName(w_.Parts().table, w_.Parts().folders, QStringLiteral("Save Centroids As"), true);
    if (path.isEmpty())
        return;
    const std::string legend = w_.ScatterPlot && w_.ScatterPlot->LegendTitle
                                   ? platform::toFileText(w_.ScatterPlot->LegendTitle->text())
                                   : variable;
    w_.Model().BusyFlag = true;
    SaveScoreSheet(path,
                   ScoreExport::CentroidsSheet(lines, w_.Model().GraphTitle, legend, w_.State().points.axisCount),
                   gauge());
    w_.Model().BusyFlag = false;
}

void ScoreExportCommands::AddToSecondClick() {
    const GraphPoints& g = w_.State().points;
    if (w_.Model().BusyFlag || g.sets[0].points.empty())
        return;
    w_.Model().BusyFlag = true;
    const bool added = AddScoresToSecondMatrix(&w_, w_.Parts().table, w_.Parts().singles,
                                               w_.Parts().cellFormat, g, g.sets[0].hasSecondAxis,
                                               g.sets[0].hasThirdAxis, ScoresAddedToSecond, gauge());
    w_.Model().BusyFlag = false;
    if (!added)
        return;
    // The overlay list and the joint plot see the new columns.
    if (w_.ButtonDown(TbOverlaySecond) && w_.OverlayVarComboBox) {
        const int index = w_.OverlayVarComboBox->currentIndex();
        QSignalBlocker block(w_.OverlayVarComboBox);
        w_.OverlayVarComboBox->clear();
        for (const std::string& name : w_.Parts().table.record(app::SecondSlot).columnNames)
            w_.OverlayVarComboBox->addItem(platform::fromFileText(name));
        w_.OverlayVarComboBox->setCurrentIndex(index);
        app::LoadMatrixSingles(w_.Parts().singles, w_.Parts().table, app::SecondSlot);
    }
    if (w_.JointPlotting.overlay()) {
        w_.JointPlotting.FreeJointPlotList();
        w_.JointPlotting.CreateJointPlotList();
        w_.SetFonts();
    }
    w_.FormResize();
}

} // namespace graphs
