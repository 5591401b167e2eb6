// The three-dimensional graph's score exports and "Add To Second": the File
// menu entries and their handlers, written through the routines the
// two-dimensional graph uses; and the animated GIF: asks where, lets the
// recorder turn the view and, when the user asks, plays what it wrote.
#include "graphs/threed/Export3DCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/Ordination3DView.h"
#include "graphs/threed/PlotType3DCommands.h"
#include "graphs/threed/core/Ordination3DModel.h"
#include "matrix/core/SlotTable.h"
#include "options/core/TAnimatedGifOptions.h"
#include "platform/Ui.h"

#include "graphs/common/ScoreExportSteps.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/threed/core/Ordination3DScoreScaling.h"
#include "matrix/core/TChildParams.h"

#include "platform/TextCodec.h"

#include <QFileInfo>

namespace graphs {
namespace {

namespace app = tavrel::app;

// True when scores of this kind can be saved; kind 0 is the rows and 1 the columns, and it later
// indexes g.sets. The first set must hold points in both cases, and columns also need hasColumns.
// The range test turns a bad kind away before it can serve as an index.
bool pointsOf(const GraphPoints& g, int kind) {
    return kind >= 0 && kind <= 1 && !g.sets[0].points.empty() && (kind == 0 || g.hasColumns);
}

} // namespace

// The names are stored in the file's encoding and decoded here for dialog titles; a writer that
// wants file text encodes them again.
QString entityOf(tavrel::app::SlotTable& table, int kind) {
    const app::TChildParams& main = table.record(app::MainSlot);
    return platform::fromFileText(kind == 0 ? main.rowEntity : main.columnEntity);
}

// Asks for the name first and sets Busy around the write alone, so a cancelled dialog returns with
// nothing to undo.
void Export3DCommands::SaveScoresAsTextFileClick(int kind) {
    if (m.Busy || !pointsOf(m.State().points, kind))
        return;
    const QString entity = entityOf(m.Slots(), kind);
    const QString path = AskScoreFileName(
        m.Slots(), m.Folders(), QStringLiteral("Save ") + entity + QStringLiteral(" Scores As"), false);
    if (path.isEmpty())
        return;
    const GraphPoints& g = m.State().points;
    ScoreTextTable t;
    t.title = g.title();
    // The table points at the graph's own points instead of copying them, so they must stay put
    // until SaveScoreText returns.
    t.points = &g.sets[static_cast<std::size_t>(kind)].points;
    t.count = static_cast<std::int64_t>(t.points->size());
    t.entity = platform::toFileText(entity);
    t.axisCount = g.axisCount;
    m.Busy = true;
    SaveScoreText(path, t);
    m.Busy = false;
}

// Two questions come before the write, the file and then the names inside the sheet; cancelling
// either ends the command with Busy untouched.
void Export3DCommands::SaveAsSpreadsheetClick(int kind) {
    if (m.Busy || !pointsOf(m.State().points, kind))
        return;
    const QString path = AskScoreFileName(
        m.Slots(), m.Folders(),
        QStringLiteral("Save ") + entityOf(m.Slots(), kind) + QStringLiteral(" Scores As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    if (!AskSheetNames(v.DialogParent(), path, true, true, true, names))
        return;
    const GraphPoints& g = m.State().points;
    // The block names the row entity for column scores too.
    const ScoreSheet sheet =
        ScoreExport::ScoresSheet(g.sets[static_cast<std::size_t>(kind)].points,
                                 m.Slots().record(app::MainSlot).rowEntity, g.axisCount, names);
    m.Busy = true;
    SaveScoreSheet(path, sheet, {});
    m.Busy = false;
}

// Needs a joint plot, whose vector ends are computed from the current scene and vector scale, so
// the file follows the plot as it is scaled now.
void Export3DCommands::SaveJointPlotTipsAsTextFileClick() {
    if (m.Busy || !m.JointPlot)
        return;
    const QString path =
        AskScoreFileName(m.Slots(), m.Folders(), QStringLiteral("Save Joint Plot Tips As"), false);
    if (path.isEmpty())
        return;
    ScoreTextTable t;
    t.title = m.State().points.title();
    // Tips go out as computed lines with three values, one for each axis, where the score export
    // hands over points.
    t.lines = Ordination3DScoreScaling::JointPlotEnds(*m.JointPlot, m.Scene,
                                                      m.State().graphOptionExtras.VectorScale);
    t.count = static_cast<std::int64_t>(t.lines.size());
    // Already file text, so it needs no conversion.
    t.entity = m.Slots().record(app::SecondSlot).columnEntity;
    t.lineValueCount = 3;
    m.Busy = true;
    SaveScoreText(path, t);
    m.Busy = false;
}

void Export3DCommands::SaveJointPlotTipsAsSpreadsheetClick() {
    if (m.Busy || !m.JointPlot)
        return;
    const QString path =
        AskScoreFileName(m.Slots(), m.Folders(), QStringLiteral("Save Joint Plot Tips As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    if (!AskSheetNames(v.DialogParent(), path, true, true, false, names))
        return;
    const std::vector<ScoreLine> ends = Ordination3DScoreScaling::JointPlotEnds(
        *m.JointPlot, m.Scene, m.State().graphOptionExtras.VectorScale);
    m.Busy = true;
    SaveScoreSheet(path, ScoreExport::JointPlotTipsSheet(ends, 3, names), {});
    m.Busy = false;
}

// Adds the scores once: AddedToSecond blocks a repeat and is set after success alone, so a
// cancelled or failed attempt can be made again.
void Export3DCommands::AddToSecondClick() {
    const GraphPoints& g = m.State().points;
    if (m.Busy || m.AddedToSecond || g.sets[0].points.empty())
        return;
    // Busy only while the matrix is written: the graph keeps its points on
    // the screen while the names are asked for.
    bool added = false;
    AddScoresToSecondMatrix(v.DialogParent(), m.Slots(), m.Singles(), m.Parts().cellFormat, g, true, true,
                            added, {}, [this](bool on) { m.Busy = on; });
    if (!added)
        return;
    m.AddedToSecond = true;
    // A joint plot on screen takes the new columns at once: they join the
    // second matrix's quantitative variables, each with its vector.
    if (!m.JointPlotDown || !m.JointPlot)
        return;
    m.Busy = true;
    const bool built = plotTypes.Create3DJointPlotList();
    m.Busy = false;
    // A list that cannot be rebuilt takes the joint plot off the graph; the commands and scene are
    // refreshed either way, as the flag may have changed.
    if (!built) {
        m.JointPlotDown = false;
        plotTypes.FreeJointPlotList();
    }
    v.RefreshCommands();
    v.RebuildScene();
}

void Export3DCommands::SaveAnimatedGifAsClick() {
    if (!m.GraphShown)
        return;
    // A reference into the graph's state, so the chosen name is remembered for the next dialog.
    TAnimatedGifOptions& o = m.State().animatedGifOptions;
    const QFileInfo last(QString::fromStdString(o.GIFFileName));
    // The earlier name is offered without its last suffix: /data/run.2.gif gives /data/run.2.
    const QString start =
        o.GIFFileName.empty() ? QString() : last.absolutePath() + QLatin1Char('/') + last.completeBaseName();
    QString path = platform::ui().saveFileName(QStringLiteral("Save Animated GIF As"), start,
                                               QStringLiteral("GIF (*.gif)"));
    if (path.isEmpty())
        return;
    // A name with a suffix of its own stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".gif");
    // Stored before recording starts, since RecordAnimation receives no path.
    o.GIFFileName = path.toStdString();
    if (v.RecordAnimation())
        v.PlayAnimation(path.toStdString());
}

} // namespace graphs
