/*
 * Checks row and column names for duplicates and mismatches, and recodes categorical columns. A
 * duplicates request is unfolded into single searches that run in turn until one reports a stop.
 * Names come from the session's slot records, a gauge accompanies long lists, and findings go to a
 * TDupNamesForm that reaches the result file through callbacks. Recoding goes through a work file:
 * the dialog accepts, the result slot is cleared for writing, the report is written, and only then
 * is the slot's temporary matrix replaced.
 */
#include "options/core/OptionValues.h"

#include "main/commands/NameCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/GaugeLoader.h"

#include "main/runner/GaugeProgressSink.h"
#include "main/hosts/SlotGuard.h"
#include "base/FileChecks.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/MatrixWindowOfSlot.h"
#include "matrix/TDupNamesForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/TRecodeCVarsForm.h"
#include "matrix/core/NameCheckReport.h"
#include "matrix/core/NameSearch.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QFile>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

constexpr std::size_t GaugeThreshold = 1000;
// Indexed directly by slot number in RecodeCVarsClick, so a slot passed there has to be 0 to 2.
constexpr const char* TempNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};

// The gauge of a search over more than 1,000 names: loaded for the search
// (unless it was loaded already) and unloaded after it.
class SearchGauge {
  public:
    // The comparison is strict: 1000 names run without a gauge, 1001 with one.
    SearchGauge(GaugeLoader& gauge, std::size_t n) : gauge_(gauge), used_(n > GaugeThreshold) {}
    ~SearchGauge() {
        if (loadedHere_)
            gauge_.UnloadGauge();
    }
    bool start(const QString& status) {
        status_ = status;
        if (!used_)
            return true;
        // Read before loading, because afterwards the gauge is loaded in either case. If loading
        // fails, loadedHere_ stays false and the destructor leaves the gauge alone.
        const bool was = gauge_.isLoaded();
        if (!gauge_.LoadGauge())
            return false;
        loadedHere_ = !was;
        gauge_.update(status);
        return true;
    }
    // Returns false when the search should stop. Without a gauge there is nothing to cancel, so
    // the answer is then true.
    bool step(int perMille, std::uint64_t found, const char* what) {
        if (!used_)
            return true;
        // The text is rewritten only when the count changes. As shown_ starts at 0, the plain
        // status stays until the first find; with 3 finds it ends in ": 3 duplicates found".
        if (found != shown_) {
            shown_ = found;
            gauge_.update(status_ + QStringLiteral(": ") + QString::number(found) + QLatin1String(what));
        }
        return gauge_.gauge(perMille) && gauge_.GaugeAbortState <= 0;
    }

  private:
    GaugeLoader& gauge_;
    bool used_;
    bool loadedHere_ = false;
    QString status_;
    std::uint64_t shown_ = 0;
};

// The callbacks hold references to both hosts, which therefore have to outlive the dialog given
// these services.
TDupNamesForm::ResultServices resultServices(WorkHost& work, MenuRefresh& menus) {
    TDupNamesForm::ResultServices services;
    services.resultCheck = [&work] { return work.slotGuard().ModifiedOK(app::ResultSlot); };
    services.workFolder = work.runner().session().folders().workFolder;
    services.showResult = [&work, &menus] {
        work.slotGuard().OpenResultFile();
        menus.UpdateMenus();
    };
    return services;
}

} // namespace

void NameCommands::FindDuplicateNamesClick(int matrix, int tag) {
    std::vector<int> targets;
    if (matrix == 3)
        targets = {app::MainSlot, app::SecondSlot};
    else if (matrix >= app::MainSlot && matrix <= app::TraitsSlot)
        targets = {matrix};
    else
        return;
    // The list is completed before the first search runs, so that the final one is known and can
    // close without asking to continue. Matrix 3 with tag 2 gives up to four entries: Main rows,
    // Main columns, Second rows, Second columns.
    std::vector<std::pair<int, bool>> searches;
    for (int slot : targets) {
        // A slot without a window is skipped silently; if no target has one, nothing is shown at
        // all.
        if (!session_.slotTable().record(slot).window)
            continue;
        if (tag == 0 || tag == 2)
            searches.push_back({slot, true});
        if (tag == 1 || tag == 2)
            searches.push_back({slot, false});
    }
    for (std::size_t k = 0; k < searches.size(); ++k)
        if (!FindNames(searches[k].first, searches[k].second, k + 1 == searches.size()))
            break;
}

bool NameCommands::FindNames(int slot, bool rows, bool last) {
    app::TChildParams& record = session_.slotTable().record(slot);
    session_.currentSlot() = &record;
    const std::vector<std::string> names = rows ? record.rowNames : record.columnNames;
    const std::string& entity = rows ? record.rowEntity : record.columnEntity;
    const QString status = QStringLiteral("Searching ") + platform::fromFileText(record.name) +
                           QStringLiteral(" Matrix ") + platform::fromFileText(entity);

    std::vector<app::NamePair> pairs;
    std::uint64_t count = 0;
    {
        // The enclosing block ends the gauge before the dialog or message box below opens.
        SearchGauge gauge(work_.gauge(), names.size());
        if (!gauge.start(status))
            return false;
        // This variable shares its name with the namespace alias, but a name before :: is looked
        // up only among namespaces and types, so app::NameSearch below still resolves. The
        // override cursor needs an application object, hence the test.
        const bool app = QApplication::instance() != nullptr;
        if (app)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool done =
            app::NameSearch::FindDuplicates(names, pairs, count, [&gauge](int perMille, std::uint64_t found) {
                return gauge.step(perMille, found, " duplicates found");
            });
        if (app)
            QApplication::restoreOverrideCursor();
        // A cancelled search shows no partial findings, and the false result also ends the
        // caller's remaining searches.
        if (!done)
            return false;
    }

    if (count > 0) {
        TDupNamesForm dialog(app::NameCheckReport::Duplicates(record.name, entity, rows, names, pairs, count),
                             last, resultServices(work_, menus_), windows_.MainWindow());
        // Only AbortResult ends the sequence; closing the dialog with any other result lets the
        // next search run.
        return windows_.ExecModal(dialog) != TDupNamesForm::AbortResult;
    }
    const QString text = QStringLiteral("No duplicates found in ") + platform::fromFileText(record.name) +
                         QStringLiteral(" Matrix ") + platform::fromFileText(entity);
    if (last) {
        platform::ui().messageBox(MsgKind::Information, text);
        return true;
    }
    // Between searches an empty result needs a Yes to go on; every other answer ends the sequence.
    return platform::ui().messageBox(MsgKind::Confirmation,
                                     text + QStringLiteral("\r\rDo you wish to continue searching?"),
                                     QString(), platform::Yes | platform::Abort) == platform::Yes;
}

void NameCommands::FindUnmatched(int kind) {
    if (kind != 1 && kind != 2)
        return;
    const app::TChildParams& main = session_.slotTable().record(app::MainSlot);
    const app::TChildParams& other =
        session_.slotTable().record(kind == 1 ? app::SecondSlot : app::TraitsSlot);
    const std::vector<std::string>& a = kind == 1 ? main.rowNames : main.columnNames;
    const std::vector<std::string>& b = other.rowNames;
    const std::string& entityA = kind == 1 ? main.rowEntity : main.columnEntity;
    const std::string& entityB = other.rowEntity;
    const QString status = QStringLiteral("Searching Main ") + platform::fromFileText(entityA) +
                           (kind == 1 ? QStringLiteral(" and Second ") : QStringLiteral(" and Traits ")) +
                           platform::fromFileText(entityB);
    std::vector<std::size_t> positions;
    {
        // The longer list decides on the gauge: 400 names against 1200 use one.
        SearchGauge gauge(work_.gauge(), std::max(a.size(), b.size()));
        if (!gauge.start(status))
            return;
        positions = app::NameSearch::FindUnmatched(a, b);
        // The comparison takes no progress callback, so the gauge goes straight to 1000 per mille
        // once it is finished. The return value is ignored because nothing is left to stop.
        gauge.step(1000, positions.size(), " unmatched found");
    }
    if (positions.empty()) {
        platform::ui().messageBox(MsgKind::Information, QStringLiteral("Matrices match"));
        return;
    }
    // This is a single search, so the dialog is always told that it is the last.
    TDupNamesForm dialog(app::NameCheckReport::Unmatched(kind, entityA, entityB, a, b, positions), true,
                         resultServices(work_, menus_), windows_.MainWindow());
    windows_.ExecModal(dialog);
}

void NameCommands::RecodeCVarsClick(int slot) {
    auto* window = app::MatrixWindowOfSlot(session_.slotTable(), slot);
    if (!window)
        return;
    app::TChildParams& record = session_.slotTable().record(slot);
    bool categorical = false;
    // One column of type "C" is enough; the test comes first so that the dialog never opens
    // without something to recode.
    for (const std::string& type : record.columnTypes)
        categorical = categorical || type == "C";
    if (!categorical) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Requires at least one 'C' variable."));
        return;
    }
    session_.currentSlot() = &record;
    TAnalysisRunner& runner = work_.runner();
    const QString recoded = runner.workFile("Recoded.qel");
    // Declared outside the block because the dialog that supplies the report is destroyed at the
    // block's end.
    std::string report;
    {
        // Declared ahead of the dialog, which is given a reference to it, and so destroyed after
        // it.
        GaugeProgressSink progress(work_.gauge());
        TRecodeCVarsForm dialog(*window, recoded, progress, windows_.MainWindow());
        dialog.setWindowTitle(platform::fromFileText(record.name) + QStringLiteral(" Matrix ") +
                              dialog.windowTitle());
        if (windows_.ExecModal(dialog) != QDialog::Accepted) {
            QFile::remove(recoded);
            return;
        }
        report = dialog.Report();
    }
    // The result file is about to be written, so its slot must agree first. A refusal drops the
    // recoded file and leaves the matrix as it was.
    if (!work_.slotGuard().ModifiedOK(app::ResultSlot)) {
        QFile::remove(recoded);
        return;
    }
    const QString resultPath = runner.workFile(wf::ResultFile);
    std::string reason;
    // The report is written before the matrix is touched, so a failed write leaves the slot's
    // temporary file unchanged.
    if (!app::WriteResultBlock(resultPath.toStdString(), report, false, &reason)) {
        platform::ui().messageBox(MsgKind::Error,
                                  app::WithReason(QStringLiteral("File access error ") + resultPath, reason));
        QFile::remove(recoded);
        return;
    }
    work_.slotGuard().OpenResultFile();
    // CkTemp runs only after a successful copy, since it is the copy that puts the recoded data in
    // the slot's temporary file.
    if (runner.CopyFile(recoded, runner.workFile(TempNames[slot])))
        work_.slotGuard().CkTemp(slot);
    QFile::remove(recoded);
    menus_.UpdateMenus();
}
