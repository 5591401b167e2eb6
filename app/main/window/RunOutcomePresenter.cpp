/*
 * Turns the outcome of an analysis run into open windows, hints and messages. Apply works in a
 * fixed order: an add-in's graph, the result file, the output files, the graph slots, the import
 * notes and last the temporary matrices. A failed run stops after its error text, and a false
 * return from takeUpFiles or takeUpGraph drops the steps that follow. Files reach the slot windows
 * through the slot table, whose record is filled before the slot is opened. Finish then closes
 * graph slots left without a file and refreshes the menus and panels.
 */
#include "main/window/RunOutcomePresenter.h"

#include "main/transfer/DataConvertTransfer.h"
#include "main/hosts/SlotGuard.h"
#include "main/runner/TAnalysisRunner.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "matrix/core/TChildParams.h"
#include "options/core/OptionValues.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"
#include "tavrel/CategoryList.h"
#include "tavrel/WorkFiles.h"
#include "workbook/core/ImportNotes.h"
#include "base/StdText.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;

namespace {

using stdtext::q;

} // namespace

RunOutcomePresenter::RunOutcomePresenter(Hosts hosts, app::Session& session, TAnalysisRunner& runner,
                                         SlotGuard& slotGuard, OutcomeWindows windows)
    : hosts_(hosts), session_(session), runner_(runner), slotGuard_(slotGuard), windows_(std::move(windows)) {
    // Done last, when the members that Apply and Finish use are in place.
    runner_.SetOutcomeConsumer(this);
}

RunOutcomePresenter::~RunOutcomePresenter() {
    // The runner must outlive the presenter, and from here on it no longer calls it.
    runner_.SetOutcomeConsumer(nullptr);
}

void RunOutcomePresenter::Apply(const app::AnalysisRequest& request, const app::RunOutcome& outcome) {
    // This comes before the failure check, so the add-in's graph opens even when the run failed. A
    // graph row file of the run itself later replaces the path in the same slot.
    if (!outcome.addInGraphFile.empty()) {
        // The add-in's graph file stands in for a graph file of a run.
        app::TChildParams& row = session_.slotTable().record(app::RowSlot);
        row.path = outcome.addInGraphFile;
        row.modified = true;
        hosts_.get<SlotOpening>().OpenAText(app::RowSlot);
    }
    if (outcome.failed) {
        slotGuard_.OpenResultFile();
        if (outcome.interrupted)
            slotGuard_.ShowRunInterrupted(q(outcome.errorText));
        else
            slotGuard_.ShowRunError(q(outcome.errorText));
        return;
    }
    slotGuard_.OpenResultFile();
    // The files come first: when the stress file cannot be copied, the graph slots are not touched
    // either.
    if (!takeUpFiles(request, outcome) || !takeUpGraph(outcome))
        return;
    showModuleImportNotes(request);
    const std::string imported = importedFile(request);
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot) {
        if (outcome.tempMatrices[static_cast<std::size_t>(slot)].empty())
            continue;
        // The name has to be noted before CkTemp offers the matrix. It goes only to the slot the
        // import was made for; other temporary matrices of the run keep theirs.
        if (!imported.empty() && slot == request.options->MatrixOption)
            app::ImportedMatrixNames()[static_cast<std::size_t>(slot)].offered = imported;
        slotGuard_.CkTemp(slot, false);
    }
}

std::string RunOutcomePresenter::importedFile(const app::AnalysisRequest& request) {
    const app::OptionValues& ov = *request.options;
    const bool import =
        (request.module == "DATACONVERT7" || request.module == "LISTDIGEST7") && ov.ImportExportOption == 1;
    if (!import)
        return std::string();
    // The module may have read a converted copy of the user's file, which
    // the options item of the reported name then names.
    const bool copy = QFileInfo(platform::fromFileText(ov.ImportName)).fileName() ==
                      QLatin1String(DataConvertTransfer::ConversionCopy);
    // An empty Filename comes back as an empty string, which Apply takes as no name to offer.
    return copy ? ov.Filename : ov.ImportName;
}

// Without a hintSuppressed function no hint counts as switched off; without showHint none is due.
bool RunOutcomePresenter::hintDue(const app::RunOutcome& outcome, app::RunHint hint) const {
    const bool listed = std::find(outcome.hints.begin(), outcome.hints.end(), hint) != outcome.hints.end();
    return listed && windows_.showHint && !(windows_.hintSuppressed && windows_.hintSuppressed(hint));
}

bool RunOutcomePresenter::takeUpFiles(const app::AnalysisRequest& request, const app::RunOutcome& outcome) {
    // Apply has opened the result file by now, so this tells whether there is a window to show a
    // hint over.
    const bool resultWindow = session_.slotTable().record(app::ResultSlot).window != nullptr;
    const auto hintOverResult = [&](app::RunHint hint) {
        if (resultWindow && hintDue(outcome, hint))
            showHint(hint, app::ResultSlot);
    };
    const auto hand = [](const std::function<void(const QString&)>& window, const std::string& file) {
        if (window)
            window(q(file));
    };
    if (!outcome.dendrogramFile.empty()) {
        hand(windows_.dendrogram, outcome.dendrogramFile);
        hintOverResult(app::RunHint::Dendrogram);
    }
    // The same hint serves both kinds of dendrogram. hintDue is asked again for the second, so a
    // hint switched off in between is not repeated.
    if (!outcome.twoWayDendrogramFile.empty()) {
        hand(windows_.twoWayDendrogram, outcome.twoWayDendrogramFile);
        hintOverResult(app::RunHint::Dendrogram);
    }
    if (!outcome.speciesAreaFile.empty()) {
        hand(windows_.speciesArea, outcome.speciesAreaFile);
        hintOverResult(app::RunHint::SpeciesArea);
    }
    // The run leaves this file under a temporary name; the window gets the path of the copy in the
    // work files. If copying fails, the dominance curves and distributions below are skipped too.
    if (!outcome.tempStressFile.empty()) {
        const QString stress = q(request.workFile(wf::StressFile));
        if (!runner_.CopyFile(q(outcome.tempStressFile), stress))
            return false;
        hand(windows_.stress, stress.toStdString());
        hintOverResult(app::RunHint::Stress);
    }
    if (!outcome.dominanceFile.empty() && windows_.dominanceCurves)
        windows_.dominanceCurves();
    if (!outcome.distributionsFile.empty())
        hand(windows_.distributions, outcome.distributionsFile);
    return true;
}

bool RunOutcomePresenter::takeUpGraph(const app::RunOutcome& outcome) {
    // A column file without a row file is not opened.
    if (outcome.graphRowFile.empty())
        return true;
    app::TChildParams& row = session_.slotTable().record(app::RowSlot);
    // OpenAText is given only the slot number, so the record must hold the new path before the
    // call.
    row.path = outcome.graphRowFile;
    row.modified = true;
    hosts_.get<SlotOpening>().OpenAText(app::RowSlot);
    if (!outcome.graphColumnFile.empty()) {
        app::TChildParams& column = session_.slotTable().record(app::ColumnSlot);
        column.path = outcome.graphColumnFile;
        column.modified = true;
        hosts_.get<SlotOpening>().OpenAText(app::ColumnSlot);
    }
    if (!hintDue(outcome, app::RunHint::Ordination))
        return true;
    // Without the graph row window there is nothing to point at, and the
    // temporary matrices are not offered either.
    if (!row.window)
        return false;
    // The choice is 2 only while the hint is shown; the user's own choice is put back afterwards.
    const int remembered = hosts_.get<GraphFilesChoice>().GetGraphFilesChoice();
    hosts_.get<GraphFilesChoice>().SetGraphFilesChoice(2);
    showHint(app::RunHint::Ordination, app::RowSlot);
    hosts_.get<GraphFilesChoice>().SetGraphFilesChoice(remembered);
    return true;
}

// The window state is restored as soon as the hint function returns, so that function must block
// while the hint is read and leave the window alive. With no window in the slot, or one that is no
// QWidget, the hint is shown all the same.
void RunOutcomePresenter::showHint(app::RunHint hint, int slot) {
    auto* window = dynamic_cast<QWidget*>(session_.slotTable().record(slot).window);
    const Qt::WindowStates saved = window ? window->windowState() : Qt::WindowNoState;
    // Adding the flag keeps the other state bits; the saved value brings back exactly the earlier
    // state.
    if (window)
        window->setWindowState(saved | Qt::WindowMaximized);
    windows_.showHint(hint);
    if (window)
        window->setWindowState(saved);
}

void RunOutcomePresenter::showModuleImportNotes(const app::AnalysisRequest& request) {
    // The conversion module cuts names to 12 characters and categories to
    // 20; the user hears of each one when the import ends, before the
    // matrix is offered.
    const app::OptionValues& ov = *request.options;
    // Narrower than importedFile: a LISTDIGEST7 import gets its name offered but no notes.
    if (request.module != "DATACONVERT7" || ov.ImportExportOption != 1)
        return;
    // The notes are drawn from the run's result file; if it cannot be opened, the import goes on
    // without a message.
    QFile report(q(request.workFile(wf::ResultFile)));
    if (!report.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = report.readAll();
    const std::string reportText(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    app::ImportNotes notes;
    notes.reportedCut = app::ChangesListedInReport(reportText, app::CutNamesLine);
    notes.categories = app::ChangesListedInReport(reportText, tavrel::qel::CutCategoriesTitle);
    const QString read = QFileInfo(platform::fromFileText(ov.ImportName)).fileName();
    // The module may have read a converted copy of the user's file, which
    // the options item of the reported name then names.
    const QString user = QFileInfo(platform::fromFileText(ov.Filename)).fileName();
    // Three cases: the file the module read, if it was not the converted copy; otherwise the name
    // in Filename; and "The file" when that is empty too.
    const std::string name = read != QLatin1String(DataConvertTransfer::ConversionCopy) ? read.toStdString()
                             : user.isEmpty() ? std::string("The file")
                                              : user.toStdString();
    const std::string text = app::ImportNotesText(name, notes);
    // An empty text means there is nothing to tell, and no box appears.
    if (!text.empty())
        platform::ui().messageBox(platform::MsgKind::Information, QString::fromUtf8(text.c_str()));
}

void RunOutcomePresenter::Finish(bool graphExpected) {
    // When a graph was expected, a slot whose work file is missing is closed, so that it does not
    // go on showing an earlier graph. With only the row file present, say, just the column slot
    // closes.
    if (graphExpected) {
        if (!QFileInfo::exists(runner_.workFile(wf::GraphRowFile)))
            hosts_.get<SlotClosing>().CloseAClick(app::RowSlot);
        if (!QFileInfo::exists(runner_.workFile(wf::GraphColFile)))
            hosts_.get<SlotClosing>().CloseAClick(app::ColumnSlot);
    }
    // After the closings, so that menus and panels reflect the slots still open.
    hosts_.get<MenuRefresh>().UpdateMenus();
    hosts_.get<MenuRefresh>().UpdatePanels();
    if (session_.slotTable().record(app::ResultSlot).window)
        hosts_.get<ResultFront>().BringResultToFront();
}
