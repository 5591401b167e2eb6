#include "main/project/SlotServices.h"
#include "matrix/core/ImportedMatrixNames.h"

#include "main/runner/TAnalysisRunner.h"
#include "base/Messages.h"
#include "base/core/BatchPlaying.h"
#include "base/core/FileUtils.h"
#include "main/core/ModifiedDialogText.h"
#include "main/core/SlotFileKind.h"
#include "main/core/RunnerFiles.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"
#include "tavrel/WorkFiles.h"
#include "base/StdText.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>
#include <QWidget>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;

namespace {

constexpr const char* TempNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
constexpr const char* WorkNames[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};

QWidget* slotWidget(app::Session& session, int slot) {
    return dynamic_cast<QWidget*>(session.slotTable().record(slot).window);
}

using stdtext::q;

// A discarded slot lets go of its file: the result window keeps its text
// but is no longer being edited; any other slot keeps only its folder.
void letGo(app::TChildParams& record, int slot) {
    record.modified = false;
    if (slot == app::ResultSlot) {
        record.editing = false;
    } else {
        record.path = app::ExtractFilePath(record.path);
        record.fileName.clear();
    }
}

} // namespace

void SlotServices::OpenResultFile() {
    const QString result = runner_.workFile(wf::ResultFile);
    if (!QFileInfo::exists(result))
        return;
    app::TChildParams& slot = session_.slotTable().record(app::ResultSlot);
    const std::string remembered = slot.path;
    slot.path = result.toStdString();
    app::TChildParams* current = session_.currentSlot();
    hosts_.get<SlotOpening>().OpenAText(app::ResultSlot);
    session_.currentSlot() = current;
    if (!slot.path.empty()) {
        slot.path = remembered;
        slot.modified = true;
        hosts_.get<ResultFront>().BringResultToFront();
    }
}

void SlotServices::OpenTavrelErr() {
    ShowRunError(
        platform::fromFileText(app::ErrorFileMessage(runner_.workFile(wf::ErrorFile).toStdString())));
}

void SlotServices::ShowRunError(const QString& text) {
    if (settings_ && settings_->options.AnalysisErrorBeep)
        platform::ui().beep();
    platform::ui().messageBox(platform::MsgKind::Error, text);
    hosts_.get<ResultFront>().BringResultToFront();
    // The failed run's report is not worth keeping; the other slots' unsaved
    // work is not affected by the failure.
    session_.slotTable().record(app::ResultSlot).modified = false;
}

void SlotServices::ShowRunInterrupted(const QString& text) {
    app::TChildParams& result = session_.slotTable().record(app::ResultSlot);
    const bool shown = result.modified;
    ShowRunError(text);
    result.modified = shown;
    hosts_.get<MenuRefresh>().UpdateMenus();
}

void SlotServices::CkTemp(int slot) {
    CkTemp(slot, tavrel::app::BatchPlaying());
}

void SlotServices::CkTemp(int slot, bool batchPlaying) {
    if (slot < app::MainSlot || slot > app::TraitsSlot)
        return;
    // The import that made the matrix, when one did, is told once.
    app::ImportedMatrixName& imported = app::ImportedMatrixNames()[static_cast<std::size_t>(slot)];
    const std::string importedFrom = std::exchange(imported.offered, std::string());
    const QString temp = runner_.workFile(TempNames[slot]);
    if (!QFileInfo::exists(temp))
        return;
    app::TChildParams& record = session_.slotTable().record(slot);
    const QString work = runner_.workFile(WorkNames[slot]);
    // The imported file's name is set before the matrix opens, so that its
    // error list, shown as it opens, names that file too. A matrix made of
    // an imported one not yet saved (repaired, say) keeps that name.
    const auto take = [&] {
        const bool fromImported = importedFrom.empty() && !imported.from.empty() && !record.path.empty() &&
                                  record.path == imported.as;
        record.path = work.toStdString();
        if (!fromImported)
            imported.from = importedFrom;
        imported.as = imported.from.empty() ? std::string() : record.path;
        hosts_.get<SlotOpening>().OpenAMatrix(slot);
    };
    if (batchPlaying) {
        if (runner_.CopyFile(temp, work))
            take();
        return;
    }
    const QString question = QStringLiteral("Do you wish to use ") + QLatin1String(TempNames[slot]) +
                             QStringLiteral(" as the new ") + q(record.name) + QStringLiteral(" Matrix?");
    if (!hosts_.get<SlotQuestions>().AskUseTemp(session_.slotTable(), session_.cellNumberFormat(), slot, temp,
                                                question))
        return;
    if (!ModifiedOK(slot))
        return;
    if (runner_.CopyFile(temp, work)) {
        take();
        record.modified = true;
    }
}

bool SlotServices::ModifiedOK(int slot) {
    app::TChildParams& record = session_.slotTable().record(slot);
    // Within a round each window is asked once; its answer stands.
    if (asking() && modifiedAsked_[static_cast<std::size_t>(slot)])
        return true;
    if (slot == app::ResultSlot && record.window && hosts_.get<SlotEditing>().ResultTextChanged())
        record.editing = true;
    bool ok = true;
    if (record.modified || (slot == app::ResultSlot && record.editing)) {
        switch (CkModifiedOK(slot)) {
        case 1:
        case 6:
            record.modified = false;
            if (slot == app::ResultSlot)
                record.editing = false;
            break;
        case 2:
            ok = false;
            break;
        case 7:
            if (asking()) {
                // Let go only when the command goes through.
                discard_[static_cast<std::size_t>(slot)] = true;
                break;
            }
            letGo(record, slot);
            break;
        default:
            break;
        }
        if (ok && asking())
            modifiedAsked_[static_cast<std::size_t>(slot)] = true;
    }
    hosts_.get<MenuRefresh>().UpdatePanels();
    hosts_.get<MenuRefresh>().UpdateMenus();
    return ok;
}

int SlotServices::CkModifiedOK(int slot) {
    SlotEditing& editing = hosts_.get<SlotEditing>();
    GraphFilesChoice& graphFiles = hosts_.get<GraphFilesChoice>();
    editing.CloseNmsChart();
    app::TChildParams& record = session_.slotTable().record(slot);
    if (!record.window)
        return 1;
    const int remembered = graphFiles.GetGraphFilesChoice();
    if (slot == app::RowSlot)
        graphFiles.SetGraphFilesChoice(0);
    else if (slot == app::ColumnSlot)
        graphFiles.SetGraphFilesChoice(1);
    QWidget* window = slotWidget(session_, slot);
    const Qt::WindowStates saved = window ? window->windowState() : Qt::WindowNoState;
    if (window)
        window->setWindowState(saved | Qt::WindowMaximized);
    QCoreApplication::processEvents();

    // A matrix whose typed cells were already answered for in this round
    // is asked about its unsaved file only.
    const bool edited = record.editing && !(slot <= app::TraitsSlot && asking() &&
                                            editedAsked_[static_cast<std::size_t>(slot)]);
    int result = hosts_.get<SlotQuestions>().ShowModifiedForm(
        app::MakeModifiedDialogText(slot, record.name, record.fileName, record.modified, edited));
    // The save or append the user chose did not happen (declined at a
    // later question, cancelled or failed): the command stops, and says so,
    // since the user's answer was to go on.
    if ((result == 1 && !editing.SaveAs(slot)) || (result == 6 && !editing.AppendResult(slot))) {
        result = 2;
        platform::ui().messageBox(
            platform::MsgKind::Information,
            q(app::SlotQuestionFileName(slot, record.fileName, record.modified)) +
                QStringLiteral(
                    " was not saved, and its window keeps its changes.\r\rThe command did not run."));
    }

    if (slot == app::RowSlot || slot == app::ColumnSlot)
        graphFiles.SetGraphFilesChoice(remembered);
    if (window) {
        window->setWindowState(saved);
        window->lower();
    }
    return result;
}

bool SlotServices::EditedOK(int slot) {
    app::TChildParams& record = session_.slotTable().record(slot);
    SlotEditing& editing = hosts_.get<SlotEditing>();
    const auto index = static_cast<std::size_t>(slot);
    if (asking() && editedAsked_[index])
        return true;
    if (record.window && record.editing && editing.SlotHasChangedCells(slot)) {
        switch (CkModifiedOK(slot)) {
        case 2:
            return false;
        case 6:
            record.modified = false;
            break;
        case 7:
            // Ending editing mode below drops the typed cells.
            if (!asking()) {
                session_.currentSlot() = &record;
                editing.EndEditing(slot);
            }
            break;
        default:
            break;
        }
    }
    if (asking()) {
        // The window stays in editing mode, its cells as typed, until the
        // command goes through.
        editedAsked_[index] = true;
        endEditing_[index] = record.editing;
        session_.currentSlot() = &record;
        return true;
    }
    session_.currentSlot() = &record;
    if (record.editing)
        editing.EndEditing(slot);
    hosts_.get<MenuRefresh>().UpdatePanels();
    hosts_.get<MenuRefresh>().UpdateMenus();
    return true;
}

bool SlotServices::FileOnDiskOK(int slot) {
    if (slot < app::MainSlot || slot > app::TraitsSlot)
        return true;
    app::TChildParams& record = session_.slotTable().record(slot);
    auto* window = dynamic_cast<app::TMatrixForm*>(record.window);
    // A window still holding typed cells shows them, not its file: a reload
    // would drop them. The edit question has spoken for it.
    if (!window || record.editing || !window->FileChangedOnDisk())
        return true;
    const QString name = q(record.name);
    const platform::MsgButton answer = platform::ui().messageBox(
        platform::MsgKind::Warning,
        q(record.path) +
            QStringLiteral("\r\rhas been changed on disk by another program since it was opened or saved "
                           "here. The ") +
            name +
            QStringLiteral(" matrix window shows the matrix as it was; an analysis would read the file as it "
                           "is now.\r\rReload it?\r\rYes reloads the file, so that the window shows what "
                           "will be analysed. No keeps the window as it is and does not run the command."),
        QString(), platform::Yes | platform::No);
    if (answer != platform::Yes)
        return false;
    hosts_.get<SlotOpening>().OpenAMatrix(slot);
    // A file that can no longer be read closes its slot: nothing to run on.
    return record.window != nullptr;
}

void SlotServices::BeginQuestions() {
    ++questionDepth_;
}

void SlotServices::ApplyAnswers() {
    if (!asking())
        return;
    SlotEditing& editing = hosts_.get<SlotEditing>();
    app::TChildParams* current = session_.currentSlot();
    bool applied = false;
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        app::TChildParams& record = session_.slotTable().record(slot);
        if (endEditing_[index] && record.window && record.editing) {
            session_.currentSlot() = &record;
            editing.EndEditing(slot);
            current = &record;
            applied = true;
        }
        endEditing_[index] = false;
        if (!discard_[index])
            continue;
        discard_[index] = false;
        applied = true;
        letGo(record, slot);
    }
    session_.currentSlot() = current;
    if (!applied)
        return;
    hosts_.get<MenuRefresh>().UpdatePanels();
    hosts_.get<MenuRefresh>().UpdateMenus();
}

bool SlotServices::DiscardNoted(int slot) const {
    return asking() && slot >= 0 && slot < app::SlotCount && discard_[static_cast<std::size_t>(slot)];
}

void SlotServices::EndQuestions() {
    if (!asking() || --questionDepth_ > 0)
        return;
    modifiedAsked_ = {};
    editedAsked_ = {};
    discard_ = {};
    endEditing_ = {};
}
