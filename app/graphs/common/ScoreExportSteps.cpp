/*
 * Holds the steps around a score export: asking for a file or column names, writing under a busy
 * cursor and reporting failures. For a file export, AskScoreFileName() gives the path,
 * AskSheetNames() the headings of a spreadsheet, and SaveScoreText() or SaveScoreSheet() does the
 * writing. AddScoresToSecondMatrix() instead rewrites an open matrix and then drops what was held
 * in memory about the old file. Progress goes to the window through CallbackProgress, and a
 * stopped write returns false without a message.
 */
#include "graphs/common/ScoreExportSteps.h"
#include "base/StdText.h"

#include "base/FileChecks.h"
#include "base/Locale.h"
#include "base/core/FileUtils.h"
#include "base/core/GraphFileReader.h"
#include "base/core/ProgressSink.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/TSpreadParamsForm.h"
#include "graphs/common/core/ScoresToMatrixWriter.h"
#include "matrix/SlotGuards.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"

#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>

namespace graphs {
namespace {

namespace app = tavrel::app;
using platform::MsgKind;

// Lets the writers report to a window's gauge. It keeps a reference to the callbacks, which must
// outlive it.
class CallbackProgress final : public app::ProgressSink {
  public:
    explicit CallbackProgress(const GaugeCallbacks& g) : g_(g) {}
    bool start(const std::string& text) override {
        // A gauge that refuses to load stops the start before loaded_ is set, so finish() does not
        // unload what was not loaded.
        if (g_.load && !g_.load())
            return false;
        loaded_ = static_cast<bool>(g_.load);
        if (g_.text)
            g_.text(platform::fromFileText(text));
        return true;
    }
    // Without a position callback the work goes on, as nothing can cancel it.
    bool step(int permille) override { return !g_.position || g_.position(permille); }
    void finish() override {
        if (loaded_ && g_.unload)
            g_.unload();
        // Cleared so that a second finish() does not unload again.
        loaded_ = false;
    }

  private:
    const GaugeCallbacks& g_;
    bool loaded_ = false;
};

// Override cursors form a stack, so each one set needs its own restore; the destructor gives it on
// early returns and exceptions too. The callers end its scope before showing a message, which then
// appears with the normal cursor.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

void showFailure(const std::string& message, const std::string& reason = {}) {
    platform::ui().messageBox(MsgKind::Error, app::WithReason(platform::fromFileText(message), reason));
}

} // namespace

QString AskScoreFileName(app::SlotTable& table, app::AppFolders& folders, const QString& title, bool sheet) {
    const QString csv = QStringLiteral("Comma-delimited (*.csv)");
    const QString xlsx = QStringLiteral("Microsoft Excel 2007-10 (*.xlsx)");
    const QString filter =
        sheet ? csv + QStringLiteral(";;") + xlsx : QStringLiteral("Graph file (*.gph);;All files (*.*)");
    for (;;) {
        // The newest workbook format is preselected.
        QString chosenFilter = sheet ? xlsx : QString();
        QString path = platform::ui().saveFileName(
            title, QString::fromStdString(app::GetDefaultFolder(folders)), filter, &chosenFilter);
        if (path.isEmpty())
            return {};
        // The dialog hands back the selected filter in chosenFilter, which decides the ending:
        // "scores" becomes "scores.csv" under the comma-delimited filter and "scores.xlsx"
        // otherwise. It is added before the checks so that they see the final name.
        if (QFileInfo(path).suffix().isEmpty())
            path += !sheet                ? QStringLiteral(".gph")
                    : chosenFilter == csv ? QStringLiteral(".csv")
                                          : QStringLiteral(".xlsx");
        int answer = app::CheckReservedFileName(path);
        // Answer 1 leads on to the check against the open slots, whose answer replaces it. After
        // that 6 asks again, 2 gives up and other answers accept the name.
        if (answer == 1)
            answer = app::IsFileInUse(table, path);
        if (answer == 6)
            continue;
        if (answer == 2)
            return {};
        // An unwritable spreadsheet file ends the export as a cancel does, with an empty name,
        // instead of asking again.
        if (sheet && app::CheckFileWritable(path)) // true: read-only or locked
            return {};
        app::SetLastFolder(folders, path.toStdString());
        return path;
    }
}

bool SaveScoreText(const QString& path, const ScoreTextTable& table) {
    ScoreExportResult r;
    {
        BusyCursor busy;
        r = ScoreExport::WriteText(path.toStdString(), table);
    }
    if (!r.ok())
        showFailure(r.message, r.reason);
    return r.ok();
}

bool SaveScoreSheet(const QString& path, const ScoreSheet& sheet, const GaugeCallbacks& gauge) {
    CallbackProgress progress(gauge);
    ScoreExportResult r;
    {
        BusyCursor busy;
        r = ScoreExport::WriteSheet(path.toStdString(), sheet, &progress);
    }
    // Just a real failure gets a message; a write that ended otherwise without success, such as a
    // cancelled one, returns false silently.
    if (r.status == ScoreExportResult::Status::Failed)
        showFailure(r.message, r.reason);
    return r.ok();
}

bool AskSheetNames(QWidget* parent, const QString& path, bool hasY, bool hasZ, bool showSpecies,
                   ScoreSheetNames& names) {
    TSpreadParamsForm form(hasY, hasZ, showSpecies, parent);
    form.setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" Parameters"));
    // On cancel the caller's names stay as they were.
    if (form.exec() != QDialog::Accepted)
        return false;
    names.x = platform::toFileText(form.xName());
    names.y = platform::toFileText(form.yName());
    names.z = platform::toFileText(form.zName());
    names.species = platform::toFileText(form.speciesName());
    return true;
}

// Both are needed: a window to refresh and a file to rewrite.
bool SecondMatrixOpen(app::SlotTable& table) {
    const app::TChildParams& second = table.record(app::SecondSlot);
    return second.window && !second.fileName.empty();
}

QString AddToSecondCaption(app::SlotTable& table) {
    return QStringLiteral("&Add To Second: ") +
           platform::fromFileText(table.record(app::SecondSlot).fileName);
}

bool AddScoresToSecondMatrix(QWidget* parent, app::SlotTable& table, app::MatrixSingles& singles,
                             const app::CellNumberFormatting& cellFormat, const GraphPoints& points,
                             bool hasY, bool hasZ, bool& alreadyAdded, const GaugeCallbacks& gauge,
                             const std::function<void(bool)>& busy) {
    app::TChildParams& second = table.record(app::SecondSlot);
    // The row count is compared only when a second matrix is open, since the test stops at the
    // first failure.
    if (!SecondMatrixOpen(table) || !CheckGraphRowCount(points, QStringLiteral("Second"), second.dataRows))
        return false;
    const QString fileName = stdtext::q(second.fileName);
    if (alreadyAdded) {
        const QString question = platform::fromFileText(table.record(app::MainSlot).rowEntity) +
                                 QStringLiteral(" already added to second matrix ") + fileName +
                                 QStringLiteral(" .\rDo you want to append again?");
        // An answer other than Yes, closing the box included, adds nothing.
        if (platform::ui().messageBox(MsgKind::Information, question, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return false;
    }
    TSpreadParamsForm form(hasY, hasZ, false, parent);
    form.setWindowTitle(fileName + QStringLiteral(" Parameters"));
    if (form.exec() != QDialog::Accepted)
        return false;
    // Three names are passed whatever the number of axes; axisCount goes to the writer beside
    // them.
    const std::array<std::string, 3> names = {platform::toFileText(form.xName()),
                                              platform::toFileText(form.yName()),
                                              platform::toFileText(form.zName())};
    CallbackProgress progress(gauge);
    app::QelWriteResult r;
    // Told after the last dialog, and told false again before a failure is shown, so the window is
    // not marked busy while a box waits for the user.
    busy(true);
    {
        BusyCursor cursor;
        r = ScoresToMatrixWriter::AddScores(second.path, points.sets[0].points, points.axisCount, names,
                                            progress, cellFormat, app::LocaleDecimalSeparator());
    }
    busy(false);
    if (!r.ok()) {
        if (r.status == app::QelWriteResult::Status::Failed)
            showFailure(r.message, r.reason);
        return false;
    }
    // The new file has replaced the old one: only now is the addition done.
    alreadyAdded = true;
    BusyCursor cursor;
    // These lists describe the replaced file, which had fewer columns, so they are emptied before
    // the window is set up again.
    second.rowNames.clear();
    second.columnNames.clear();
    second.columnTypes.clear();
    // The second matrix stays the current one after the return.
    table.current = &second;
    // A window of another type is not refreshed, but the scores still count as added.
    if (auto* window = dynamic_cast<app::TMatrixForm*>(second.window)) {
        window->SetupWindow();
        window->GoToCell(4, second.dataColumns);
    }
    // Numbers loaded from the second slot are out of date now; those of another slot are kept.
    if (singles.loadedSlot() == app::SecondSlot)
        singles.free();
    return true;
}

} // namespace graphs
