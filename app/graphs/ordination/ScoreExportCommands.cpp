/*
 * Gathers scores from the graph state and hands them to shared writers as text tables or sheets.
 * An export first asks for a path, where an empty path means nothing to save or a cancelled
 * dialog, then fills its table and writes it with the model's BusyFlag raised. Joint-plot tips and
 * group centroids are computed here, while row and column scores come from the stored point sets.
 * Adding row scores to the second matrix takes a different path: it changes the matrix, then
 * refreshes the overlay list, the joint plot and the layout that depend on its columns.
 */
#include "graphs/ordination/ScoreExportCommands.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/EntityNames.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/JointPlotCommands.h"
#include "graphs/ordination/LabelCommands.h"
#include "graphs/ordination/GraphResultHost.h"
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

// Any kind other than 0 gives the column name, so range checking is left to askScorePath, which
// refuses kinds outside 0 and 1.
QString ScoreExportCommands::entityName(int kind) const {
    return kind == 0 ? RowEntityName(parts_) : ColumnEntityName(parts_);
}

// Built anew for each use, so an export takes the callbacks the host holds at that moment.
GaugeCallbacks ScoreExportCommands::gauge() const {
    const GraphResultHost& h = host_;
    return {h.LoadGauge, h.UnloadGauge, h.GaugeText, h.GaugePosition};
}

// A missing overlay and an overlay with an empty list count alike as no joint plot.
bool ScoreExportCommands::HasJointPlotList() const {
    const JointPlotOverlay* o = jointPlot_.overlay();
    return o && !o->List.records.empty();
}

QString ScoreExportCommands::askScorePath(int kind, bool spreadsheet) const {
    const GraphPoints& g = state_.points;
    // An empty row set refuses column scores too, not just row scores. Column scores also need
    // hasColumns.
    if (model_.BusyFlag || kind < 0 || kind > 1 || (kind == 1 && !g.hasColumns) || g.sets[0].points.empty())
        return {};
    return AskScoreFileName(parts_.table, parts_.folders,
                            QStringLiteral("Save ") + entityName(kind) + QStringLiteral(" Scores As"),
                            spreadsheet);
}

QString ScoreExportCommands::askJointPlotTipsPath(bool spreadsheet) const {
    if (model_.BusyFlag || !HasJointPlotList())
        return {};
    return AskScoreFileName(parts_.table, parts_.folders, QStringLiteral("Save Joint Plot Tips As"),
                            spreadsheet);
}

// BusyFlag is up for the whole write. The path questions return empty while it is set, so a second
// export cannot start before this one ends.
void ScoreExportCommands::saveText(const QString& path, const ScoreTextTable& t) {
    model_.BusyFlag = true;
    SaveScoreText(path, t);
    model_.BusyFlag = false;
}

void ScoreExportCommands::saveSheet(const QString& path, const ScoreSheet& sheet) {
    model_.BusyFlag = true;
    SaveScoreSheet(path, sheet, gauge());
    model_.BusyFlag = false;
}

void ScoreExportCommands::SaveScoresAsTextFileClick(int kind) {
    const QString path = askScorePath(kind, false);
    if (path.isEmpty())
        return;
    const GraphPoints& g = state_.points;
    ScoreTextTable t;
    t.title = model_.GraphTitle;
    // The table points at the live point set instead of holding its own list, so that set must
    // stay unchanged until saveText returns.
    t.points = &g.sets[static_cast<std::size_t>(kind)].points;
    t.count = static_cast<std::int64_t>(t.points->size());
    t.entity = platform::toFileText(entityName(kind));
    t.axisCount = g.axisCount;
    // Column scores of a constrained ordination: the biplot tips follow.
    const JointPlotOverlay* joint = jointPlot_.overlay();
    // The tips are added for columns alone, and need both a column file marked as having a biplot
    // and a joint-plot list that is itself a biplot. In other cases the table keeps its points and
    // no lines.
    if (kind == 1 && g.columnFileHasBiplot && joint && joint->List.biplot) {
        for (const JointPlotRecord& r : joint->List.records)
            t.lines.push_back({r.name, {r.plottedTip[0], r.plottedTip[1], r.plottedTip[2]}});
        t.lineNameWidth = 13;
        // Each line holds three tip values whatever the graph's dimension; the count given here is
        // the same axis count as for the points.
        t.lineValueCount = g.axisCount;
    }
    saveText(path, t);
}

void ScoreExportCommands::SaveAsSpreadsheetClick(int kind) {
    const QString path = askScorePath(kind, true);
    if (path.isEmpty())
        return;
    const GraphPoints& g = state_.points;
    ScoreSheetNames names;
    const auto& rows = g.sets[0];
    // The axis flags come from the row set even when column scores are saved. A refusal here ends
    // the command before anything is written.
    if (!AskSheetNames(view_.dialogParent(), path, rows.hasSecondAxis, rows.hasThirdAxis, true, names))
        return;
    saveSheet(path, ScoreExport::ScoresSheet(g.sets[static_cast<std::size_t>(kind)].points,
                                             platform::toFileText(entityName(kind)), g.axisCount, names));
}

// Values come out in plotted order, horizontal then vertical, with 0 in the third place. Without
// an overlay the list is empty.
std::vector<ScoreLine> ScoreExportCommands::jointPlotTips() const {
    std::vector<ScoreLine> tips;
    const JointPlotOverlay* o = jointPlot_.overlay();
    if (!o)
        return tips;
    const auto ax = static_cast<std::size_t>(o->AxisX), ay = static_cast<std::size_t>(o->AxisY);
    const std::array<float, 3>& centre = model_.Axes.centre();
    const ScatterLayoutResult* layout = view_.surface() ? &view_.surface()->Layout : nullptr;
    const double scale = state_.graphOptionExtras.VectorScale / 100.0;
    for (const JointPlotRecord& r : o->List.records) {
        ScoreLine line;
        line.name = r.name;
        if (o->List.biplot) {
            // Biplot tips are stored per axis, so the two plotted axes are picked out and no pixel
            // scaling is applied.
            line.values = {r.plottedTip[ax], r.plottedTip[ay], 0};
        } else if (layout && layout->hScale > 0 && layout->vScale > 0) {
            // The drawn vector's end in score units: the vector length is
            // half the longer side of the data area, in pixels.
            line.values = {centre[ax] + r.signedX * (o->VectorLength / layout->hScale) * scale,
                           centre[ay] + r.signedY * (o->VectorLength / layout->vScale) * scale, 0};
        } else {
            // With no surface, or a scale that is not positive, the division is impossible, so the
            // tip falls on the centre.
            line.values = {centre[ax], centre[ay], 0};
        }
        tips.push_back(std::move(line));
    }
    return tips;
}

void ScoreExportCommands::SaveJointPlotTipsAsTextFileClick() {
    const QString path = askJointPlotTipsPath(false);
    if (path.isEmpty())
        return;
    ScoreTextTable t;
    t.title = model_.GraphTitle;
    t.lines = jointPlotTips();
    t.count = static_cast<std::int64_t>(t.lines.size());
    t.entity = parts_.table.record(app::SecondSlot).columnEntity;
    t.lineValueCount = 2;
    saveText(path, t);
}

void ScoreExportCommands::SaveJointPlotTipsAsSpreadsheetClick() {
    const QString path = askJointPlotTipsPath(true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    // The third-axis flag is false even in a 3D graph, because jointPlotTips fills two plotted
    // values.
    if (!AskSheetNames(view_.dialogParent(), path, state_.points.sets[0].hasSecondAxis, false, false, names))
        return;
    saveSheet(path, ScoreExport::JointPlotTipsSheet(jointPlotTips(), 2, names));
}

// Without a valid grouping this returns false silently; the message appears when the category
// table cannot be built. In both cases `out` and `variable` stay untouched.
bool ScoreExportCommands::centroids(std::vector<ScoreLine>& out, std::string& variable) const {
    const GroupCodingState& g = state_.coding;
    if (!g.groupVariableList || !model_.SecondMatrixColumnCells || g.groupVariableIndex < 0 ||
        g.groupVariableIndex >= static_cast<int>(g.groupVariableList->size()))
        return false;
    const GroupVariable& v = (*g.groupVariableList)[static_cast<std::size_t>(g.groupVariableIndex)];
    const std::vector<std::string> cells = model_.SecondMatrixColumnCells(v.column);
    CategoryTable table;
    if (!table.build(v.name, cells)) {
        TooManyCategoriesMsg(platform::fromFileText(v.name));
        return false;
    }
    std::map<std::string, int> index;
    for (int c = 0; c < table.count(); ++c)
        index.emplace(table.name(c), c);
    const std::vector<TGraphRec>& points = state_.points.sets[0].points;
    std::vector<std::array<double, 3>> sums(static_cast<std::size_t>(table.count()));
    std::vector<int> members(static_cast<std::size_t>(table.count()));
    // Points and cells pair by position, and the loop stops at the shorter list. A row whose cell
    // is not a category in the table adds to neither the sum nor the count.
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
        // A category without plotted rows is left out, which also avoids dividing by zero. Two
        // members at 1.0 and 3.0 on an axis give 4.0 / 2 = 2.0.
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

std::string ScoreExportCommands::legendTitleOr(const std::string& variable) const {
    return view_.surface() && view_.surface()->LegendTitle
               ? platform::toFileText(view_.surface()->LegendTitle->text())
               : variable;
}

QString ScoreExportCommands::askCentroidsPath(std::vector<ScoreLine>& lines, std::string& variable,
                                              bool spreadsheet) {
    // The centroids are worked out before the name is asked, so a graph that cannot give them
    // never opens the file dialog. Callers use `lines` and `variable` after a non-empty path.
    if (model_.BusyFlag || !centroids(lines, variable))
        return {};
    const QString title = spreadsheet ? QStringLiteral("Save Centroids As")
                                      : QStringLiteral("Save ") + platform::fromFileText(variable) +
                                            QStringLiteral(" Centroids As");
    return AskScoreFileName(parts_.table, parts_.folders, title, spreadsheet);
}

void ScoreExportCommands::SaveCentroidsAsTextFileClick() {
    std::vector<ScoreLine> lines;
    std::string variable;
    const QString path = askCentroidsPath(lines, variable, false);
    if (path.isEmpty())
        return;
    ScoreTextTable t;
    t.title = model_.GraphTitle;
    // The count must be read before the lines are moved into the table below, since the moved-from
    // list can no longer be relied on.
    t.count = static_cast<std::int64_t>(lines.size());
    t.entity = legendTitleOr(variable);
    t.lines = std::move(lines);
    // Any axis count other than 3 is written with two values, although three are computed per
    // centroid.
    t.lineValueCount = state_.points.axisCount == 3 ? 3 : 2;
    saveText(path, t);
}

void ScoreExportCommands::SaveCentroidsAsSpreadsheetClick() {
    std::vector<ScoreLine> lines;
    std::string variable;
    const QString path = askCentroidsPath(lines, variable, true);
    if (path.isEmpty())
        return;
    saveSheet(path, ScoreExport::CentroidsSheet(lines, model_.GraphTitle, legendTitleOr(variable),
                                                state_.points.axisCount));
}

void ScoreExportCommands::AddToSecondClick() {
    const GraphPoints& g = state_.points;
    if (model_.BusyFlag || g.sets[0].points.empty())
        return;
    // Busy only while the matrix is written: the graph stays drawn while
    // the names are asked for.
    const bool added = AddScoresToSecondMatrix(
        view_.dialogParent(), parts_.table, parts_.singles, parts_.cellFormat, g, g.sets[0].hasSecondAxis,
        g.sets[0].hasThirdAxis, ScoresAddedToSecond, gauge(), [this](bool on) { model_.BusyFlag = on; });
    if (!added)
        return;
    // The overlay list and the joint plot see the new columns.
    if (view_.buttonDown(TbOverlaySecond)) {
        // The list is rebuilt from the matrix's present column names, keeping the current entry,
        // and the singles are loaded again to match. With the overlay button up, neither is
        // touched.
        QStringList entries;
        for (const std::string& name : parts_.table.record(app::SecondSlot).columnNames)
            entries << platform::fromFileText(name);
        view_.setOverlayEntries(entries, view_.overlayCurrent());
        app::LoadMatrixSingles(parts_.singles, parts_.table, app::SecondSlot);
    }
    if (jointPlot_.overlay()) {
        // The order matters: the old list is freed before a new one is made from the changed
        // matrix, and the fonts are set once the new list is in place.
        jointPlot_.FreeJointPlotList();
        jointPlot_.CreateJointPlotList();
        labels_.SetFonts();
    }
    view_.relayout();
}

} // namespace graphs
