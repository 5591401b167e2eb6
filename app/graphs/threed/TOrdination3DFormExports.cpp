// The three-dimensional graph's score exports and "Add To Second": the File
// menu entries and their handlers, written through the routines the
// two-dimensional graph uses.
#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/common/ScoreExportSteps.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/threed/core/Ordination3DScoreScaling.h"
#include "matrix/core/TChildParams.h"

#include "platform/TextCodec.h"

#include <QAction>
#include <QMenu>

namespace graphs {
namespace {

namespace app = tavrel::app;

// Fills the File menu's score submenu and carries out its entries. A save handler first checks
// that there is something to write, then asks for a path and, for a spreadsheet, the sheet names;
// cancelling at either question leaves nothing changed. It then packs the points or joint-plot
// ends into a table and hands that to the shared writer with busy_ raised, so that another of
// these commands started meanwhile returns at once. The argument kind selects the scores
// throughout: 0 for rows, 1 for columns.
QString entityOf(int kind) {
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    return platform::fromFileText(kind == 0 ? main.rowEntity : main.columnEntity);
}

// Tells whether scores of this kind can be written. A kind other than 0 or 1 is refused, which
// keeps the later sets[kind] lookups in range. The row set must hold points in both cases, and
// kind 1 also needs hasColumns: with 30 row points and no columns, kind 0 gives true and kind 1
// false.
bool pointsOf(int kind) {
    const GraphPoints& g = graphPoints();
    return kind >= 0 && kind <= 1 && !g.sets[0].points.empty() && (kind == 0 || g.hasColumns);
}

} // namespace

// The enabling tests are stored as functions and evaluated on a refresh, not here, so the menu can
// be built before there are scores or a joint plot.
void TOrdination3DForm::BuildScoreExportCommands(QMenu* file) {
    auto add = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                      std::function<bool()> enabled = {}) {
        GraphCommand c;
        c.name = QString::fromLatin1(name);
        c.caption = QString::fromLatin1(caption);
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        CommandTable().add(menu, std::move(c), this);
    };
    QMenu* scores = file->addMenu(QStringLiteral("Sa&ve Scores As"));
    scores->setObjectName(QStringLiteral("SaveScoresAs"));
    QMenu* rows = scores->addMenu(QStringLiteral("&Rows:"));
    add(rows, "SaveRowsAsTextFile", "&Text File", [this] { SaveScoresAsTextFileClick(0); });
    add(rows, "SaveRowsAsSpreadsheet", "&Spreadsheet", [this] { SaveAsSpreadsheetClick(0); });
    QMenu* cols = scores->addMenu(QStringLiteral("&Cols:"));
    const auto columns = [] { return graphPoints().hasColumns; };
    add(
        cols, "SaveColsAsTextFile", "&Text File", [this] { SaveScoresAsTextFileClick(1); }, columns);
    add(
        cols, "SaveColsAsSpreadsheet", "&Spreadsheet", [this] { SaveAsSpreadsheetClick(1); }, columns);
    add(
        scores, "AddToSecond", "&Add To Second:", [this] { AddToSecondClick(); },
        [this] {
            // The scores go in row by row, so the second matrix must have as many rows as the
            // graph declares: with 40 declared rows, a second matrix of 39 leaves the entry
            // disabled.
            return !AddedToSecond && SecondMatrixOpen() &&
                   app::SlotRecord(app::SecondSlot).dataRows == graphPoints().declaredCount(0);
        });
    QMenu* tips = scores->addMenu(QStringLiteral("&Joint Plot Ends"));
    tips->setObjectName(QStringLiteral("SaveJointPlotTips"));
    const auto listed = [this] { return JointPlot != nullptr; };
    add(
        tips, "SaveJointPlotTipsAsTextFile", "&Text File", [this] { SaveJointPlotTipsAsTextFileClick(); }, listed);
    add(
        tips, "SaveJointPlotTipsAsSpreadsheet", "&Spreadsheet File", [this] { SaveJointPlotTipsAsSpreadsheetClick(); },
        listed);
    // Entity names, the joint plot and the second matrix can change between showings, so titles
    // and captions are worked out each time the menu opens. The submenus are enabled here because
    // they are not entries of the command table.
    connect(scores, &QMenu::aboutToShow, this, [this, scores, rows, cols, tips] {
        tips->setEnabled(JointPlot != nullptr);
        rows->setTitle(QStringLiteral("&Rows: ") + entityOf(0));
        cols->setTitle(QStringLiteral("&Cols: ") + entityOf(1));
        cols->setEnabled(graphPoints().hasColumns);
        if (QAction* a = action(QStringLiteral("AddToSecond")))
            a->setText(AddToSecondCaption());
        CommandTable().refresh(scores);
    });
    // The submenus refresh their own commands when they open; the handler above passes just the
    // outer menu to the refresh.
    for (QMenu* m : {rows, cols, tips})
        connect(m, &QMenu::aboutToShow, this, [this, m] { CommandTable().refresh(m); });
}

// The test is repeated here because the row entries carry no enabling test of their own.
void TOrdination3DForm::SaveScoresAsTextFileClick(int kind) {
    if (busy_ || !pointsOf(kind))
        return;
    const QString entity = entityOf(kind);
    const QString path =
        AskScoreFileName(QStringLiteral("Save ") + entity + QStringLiteral(" Scores As"), false);
    if (path.isEmpty())
        return;
    const GraphPoints& g = graphPoints();
    ScoreTextTable t;
    t.title = g.title();
    // The table borrows the points instead of copying them, so the graph's sets must stay
    // unchanged until SaveScoreText returns.
    t.points = &g.sets[static_cast<std::size_t>(kind)].points;
    t.count = static_cast<std::int64_t>(t.points->size());
    // The name was decoded for the dialog title and is encoded again for the file.
    t.entity = platform::toFileText(entity);
    t.axisCount = g.axisCount;
    busy_ = true;
    SaveScoreText(path, t);
    busy_ = false;
}

void TOrdination3DForm::SaveAsSpreadsheetClick(int kind) {
    if (busy_ || !pointsOf(kind))
        return;
    const QString path =
        AskScoreFileName(QStringLiteral("Save ") + entityOf(kind) + QStringLiteral(" Scores As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    if (!AskSheetNames(this, path, true, true, true, names))
        return;
    const GraphPoints& g = graphPoints();
    // The block names the row entity for column scores too.
    const ScoreSheet sheet =
        ScoreExport::ScoresSheet(g.sets[static_cast<std::size_t>(kind)].points,
                                 app::SlotRecord(app::MainSlot).rowEntity, g.axisCount, names);
    busy_ = true;
    SaveScoreSheet(path, sheet, {});
    busy_ = false;
}

void TOrdination3DForm::SaveJointPlotTipsAsTextFileClick() {
    if (busy_ || !JointPlot)
        return;
    const QString path = AskScoreFileName(QStringLiteral("Save Joint Plot Tips As"), false);
    if (path.isEmpty())
        return;
    // The ends are computed lines, not graph points, so they go into the table's own lines and
    // points is left unset.
    ScoreTextTable t;
    t.title = graphPoints().title();
    t.lines = Ordination3DScoreScaling::JointPlotEnds(*JointPlot, Scene, GraphOptionExtras().VectorScale);
    t.count = static_cast<std::int64_t>(t.lines.size());
    // The joint plot's variables are columns of the second matrix, hence its column entity; the
    // name is still in file encoding and needs no conversion.
    t.entity = app::SlotRecord(app::SecondSlot).columnEntity;
    // One value for each of the three axes; the spreadsheet export passes the same 3.
    t.lineValueCount = 3;
    busy_ = true;
    SaveScoreText(path, t);
    busy_ = false;
}

void TOrdination3DForm::SaveJointPlotTipsAsSpreadsheetClick() {
    if (busy_ || !JointPlot)
        return;
    const QString path = AskScoreFileName(QStringLiteral("Save Joint Plot Tips As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    if (!AskSheetNames(this, path, true, true, false, names))
        return;
    // Computed after the dialogs from the current scene and vector scale, as in the text export,
    // so both formats give the same ends for the same view settings.
    const std::vector<ScoreLine> ends =
        Ordination3DScoreScaling::JointPlotEnds(*JointPlot, Scene, GraphOptionExtras().VectorScale);
    busy_ = true;
    SaveScoreSheet(path, ScoreExport::JointPlotTipsSheet(ends, 3, names), {});
    busy_ = false;
}

void TOrdination3DForm::AddToSecondClick() {
    const GraphPoints& g = graphPoints();
    if (busy_ || AddedToSecond || g.sets[0].points.empty())
        return;
    busy_ = true;
    bool added = false;
    AddScoresToSecondMatrix(this, g.axisCount, true, true, added, {});
    busy_ = false;
    // Set only when the scores really went in. A cancelled or failed attempt leaves the entry
    // available, while a success blocks a second addition both here and in the menu's enabling
    // test.
    if (added)
        AddedToSecond = true;
}

} // namespace graphs
