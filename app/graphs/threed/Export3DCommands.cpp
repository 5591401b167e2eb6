// The three-dimensional graph's score exports and "Add To Second": the File
// menu entries and their handlers, written through the routines the
// two-dimensional graph uses; and the animated GIF: asks where, lets the
// recorder turn the view and, when the user asks, plays what it wrote.
#include "graphs/threed/Export3DCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/TAnimationForm.h"
#include "graphs/threed/TAnimationViewerForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "matrix/core/SlotTable.h"
#include "options/core/TAnimatedGifOptions.h"
#include "platform/Ui.h"

#include "graphs/common/ScoreExportSteps.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/threed/core/Ordination3DScoreScaling.h"
#include "matrix/core/TChildParams.h"

#include "platform/TextCodec.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace graphs {
namespace {

namespace app = tavrel::app;

QString entityOf(app::SlotTable& table, int kind) {
    const app::TChildParams& main = table.record(app::MainSlot);
    return platform::fromFileText(kind == 0 ? main.rowEntity : main.columnEntity);
}

bool pointsOf(const GraphPoints& g, int kind) {
    return kind >= 0 && kind <= 1 && !g.sets[0].points.empty() && (kind == 0 || g.hasColumns);
}

} // namespace

void Export3DCommands::BuildScoreExportCommands(QMenu* file) {
    auto add = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                      std::function<bool()> enabled = {}) {
        Command c;
        c.name = name;
        c.text = caption;
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        w.CommandTable().add(menu, std::move(c), &w);
    };
    QMenu* scores = file->addMenu(QStringLiteral("Sa&ve Scores As"));
    scores->setObjectName(QStringLiteral("SaveScoresAs"));
    QMenu* rows = scores->addMenu(QStringLiteral("&Rows:"));
    add(rows, "SaveRowsAsTextFile", "&Text File", [this] { w.SaveScoresAsTextFileClick(0); });
    add(rows, "SaveRowsAsSpreadsheet", "&Spreadsheet", [this] { w.SaveAsSpreadsheetClick(0); });
    QMenu* cols = scores->addMenu(QStringLiteral("&Cols:"));
    const auto columns = [this] { return w.State().points.hasColumns; };
    add(
        cols, "SaveColsAsTextFile", "&Text File", [this] { w.SaveScoresAsTextFileClick(1); }, columns);
    add(
        cols, "SaveColsAsSpreadsheet", "&Spreadsheet", [this] { w.SaveAsSpreadsheetClick(1); }, columns);
    add(
        scores, "AddToSecond", "&Add To Second:", [this] { w.AddToSecondClick(); },
        [this] {
            return !w.AddedToSecond && SecondMatrixOpen(w.Slots()) &&
                   w.Slots().record(app::SecondSlot).dataRows == w.State().points.declaredCount(0);
        });
    QMenu* tips = scores->addMenu(QStringLiteral("&Joint Plot Ends"));
    tips->setObjectName(QStringLiteral("SaveJointPlotTips"));
    const auto listed = [this] { return w.JointPlot != nullptr; };
    add(
        tips, "SaveJointPlotTipsAsTextFile", "&Text File", [this] { w.SaveJointPlotTipsAsTextFileClick(); },
        listed);
    add(
        tips, "SaveJointPlotTipsAsSpreadsheet", "&Spreadsheet File",
        [this] { w.SaveJointPlotTipsAsSpreadsheetClick(); }, listed);
    QObject::connect(scores, &QMenu::aboutToShow, &w, [this, scores, rows, cols, tips] {
        tips->setEnabled(w.JointPlot != nullptr);
        rows->setTitle(QStringLiteral("&Rows: ") + entityOf(w.Slots(), 0));
        cols->setTitle(QStringLiteral("&Cols: ") + entityOf(w.Slots(), 1));
        cols->setEnabled(w.State().points.hasColumns);
        if (QAction* a = w.action(QStringLiteral("AddToSecond")))
            a->setText(AddToSecondCaption(w.Slots()));
        w.CommandTable().refresh(scores);
    });
    for (QMenu* m : {rows, cols, tips})
        QObject::connect(m, &QMenu::aboutToShow, &w, [this, m] { w.CommandTable().refresh(m); });
}

void Export3DCommands::SaveScoresAsTextFileClick(int kind) {
    if (w.busy_ || !pointsOf(w.State().points, kind))
        return;
    const QString entity = entityOf(w.Slots(), kind);
    const QString path = AskScoreFileName(
        w.Slots(), w.Folders(), QStringLiteral("Save ") + entity + QStringLiteral(" Scores As"), false);
    if (path.isEmpty())
        return;
    const GraphPoints& g = w.State().points;
    ScoreTextTable t;
    t.title = g.title();
    t.points = &g.sets[static_cast<std::size_t>(kind)].points;
    t.count = static_cast<std::int64_t>(t.points->size());
    t.entity = platform::toFileText(entity);
    t.axisCount = g.axisCount;
    w.busy_ = true;
    SaveScoreText(path, t);
    w.busy_ = false;
}

void Export3DCommands::SaveAsSpreadsheetClick(int kind) {
    if (w.busy_ || !pointsOf(w.State().points, kind))
        return;
    const QString path = AskScoreFileName(
        w.Slots(), w.Folders(),
        QStringLiteral("Save ") + entityOf(w.Slots(), kind) + QStringLiteral(" Scores As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    if (!AskSheetNames(&w, path, true, true, true, names))
        return;
    const GraphPoints& g = w.State().points;
    // The block names the row entity for column scores too.
    const ScoreSheet sheet =
        ScoreExport::ScoresSheet(g.sets[static_cast<std::size_t>(kind)].points,
                                 w.Slots().record(app::MainSlot).rowEntity, g.axisCount, names);
    w.busy_ = true;
    SaveScoreSheet(path, sheet, {});
    w.busy_ = false;
}

void Export3DCommands::SaveJointPlotTipsAsTextFileClick() {
    if (w.busy_ || !w.JointPlot)
        return;
    const QString path =
        AskScoreFileName(w.Slots(), w.Folders(), QStringLiteral("Save Joint Plot Tips As"), false);
    if (path.isEmpty())
        return;
    ScoreTextTable t;
    t.title = w.State().points.title();
    t.lines = Ordination3DScoreScaling::JointPlotEnds(*w.JointPlot, w.Scene,
                                                      w.State().graphOptionExtras.VectorScale);
    t.count = static_cast<std::int64_t>(t.lines.size());
    t.entity = w.Slots().record(app::SecondSlot).columnEntity;
    t.lineValueCount = 3;
    w.busy_ = true;
    SaveScoreText(path, t);
    w.busy_ = false;
}

void Export3DCommands::SaveJointPlotTipsAsSpreadsheetClick() {
    if (w.busy_ || !w.JointPlot)
        return;
    const QString path =
        AskScoreFileName(w.Slots(), w.Folders(), QStringLiteral("Save Joint Plot Tips As"), true);
    if (path.isEmpty())
        return;
    ScoreSheetNames names;
    if (!AskSheetNames(&w, path, true, true, false, names))
        return;
    const std::vector<ScoreLine> ends = Ordination3DScoreScaling::JointPlotEnds(
        *w.JointPlot, w.Scene, w.State().graphOptionExtras.VectorScale);
    w.busy_ = true;
    SaveScoreSheet(path, ScoreExport::JointPlotTipsSheet(ends, 3, names), {});
    w.busy_ = false;
}

void Export3DCommands::AddToSecondClick() {
    const GraphPoints& g = w.State().points;
    if (w.busy_ || w.AddedToSecond || g.sets[0].points.empty())
        return;
    w.busy_ = true;
    bool added = false;
    AddScoresToSecondMatrix(&w, w.Slots(), w.Singles(), w.Parts().cellFormat, g, true, true, added, {});
    w.busy_ = false;
    if (!added)
        return;
    w.AddedToSecond = true;
    // A joint plot on screen takes the new columns at once: they join the
    // second matrix's quantitative variables, each with its vector.
    if (!w.JointPlotDown || !w.JointPlot)
        return;
    w.busy_ = true;
    const bool built = w.Create3DJointPlotList();
    w.busy_ = false;
    if (!built) {
        w.JointPlotDown = false;
        w.FreeJointPlotList();
    }
    w.CommandTable().refresh();
    w.Ordination3DPaintBoxResize();
}

void Export3DCommands::SaveAnimatedGifAsClick() {
    if (!w.GraphShown)
        return;
    TAnimatedGifOptions& o = w.State().animatedGifOptions;
    const QFileInfo last(QString::fromStdString(o.GIFFileName));
    const QString start =
        o.GIFFileName.empty() ? QString() : last.absolutePath() + QLatin1Char('/') + last.completeBaseName();
    QString path = platform::ui().saveFileName(QStringLiteral("Save Animated GIF As"), start,
                                               QStringLiteral("GIF (*.gif)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".gif");
    o.GIFFileName = path.toStdString();
    int outcome = 0;
    {
        TAnimationForm recorder(w);
        if (recorder.exec() == QDialog::Accepted)
            outcome = recorder.Outcome();
    }
    if (outcome != 3)
        return;
    TAnimationViewerForm viewer(w.State().animatedGifOptions, path, &w);
    // Only a transparent background lets the viewer's colour show through.
    viewer.BackgroundColorButton->setVisible(w.State().animatedGifOptions.Transparent);
    // The graph waits while the viewer plays.
    w.setCursor(Qt::WaitCursor);
    viewer.exec();
    w.unsetCursor();
}

} // namespace graphs
