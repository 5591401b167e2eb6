// The main window's New Project command: a new project file named in a
// dialog, the program reset as chosen, and the slots filled from the user
// data folder's files: matrix files opened, workbooks and WK1 worksheets
// imported into work matrices through the import commands, graph and
// result files opened as text.
#include "main/project/ProjectCommands.h"
#include "base/ModalDialogs.h"
#include "main/project/TNewProjectExcelTypeForm.h"
#include "main/project/TNewProjectForm.h"
#include "base/RecentMenus.h"
#include "main/transfer/WorkbookTransfers.h"
#include "base/core/FileUtils.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/hosts/SlotGuard.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <array>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;

namespace {

// Both tables are indexed by the slot number itself, so they serve slots 0 to 2 only; the caller's
// test against TraitsSlot has to come first.
constexpr const char* kWorkNames[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
constexpr const char* kTempNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};

} // namespace

// Imports `source` into the slot's temporary matrix, copies that to the slot's work matrix and
// opens the copy. False means a cancelled type dialog, a failed import or copy, or a matrix that
// got no window. `lastExcelType` carries the accepted type from one workbook to the next dialog; a
// WK1 file neither reads nor changes it.
bool ProjectCommands::importIntoSlot(int slot, const QString& source,
                                     std::optional<app::TransferFileType>& lastExcelType) {
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    const QString ext = QFileInfo(source).suffix().toLower();
    runner_.session().currentSlot() = &r;
    // The import calls below take only the slot and flags, so the source name has to be in the
    // options before them.
    WorkbookTransfers::SetImportName(runner_.session().options(), source.toStdString());
    bool imported = false;
    if (ext == QLatin1String("wk1")) {
        imported = transfers_->DoWk1Import(slot, true, false);
    } else {
        TNewProjectExcelTypeForm ask(QString::fromStdString(r.name), QFileInfo(source).fileName(),
                                     lastExcelType, host_.MainWindow());
        const int answer = ModalDialogs::Exec(ask);
        if (answer != QDialog::Accepted)
            return false;
        lastExcelType = ask.type();
        // Set again because the modal dialog ran its own event loop since the first assignment.
        runner_.session().currentSlot() = &r;
        imported = lastExcelType == app::TransferFileType::Excel
                       ? transfers_->DoExcelImport(slot, false, true, false)
                       : transfers_->DoExcelSimpleImport(slot, true, false);
    }
    if (!imported)
        return false;
    const QString work = runner_.workFile(kWorkNames[slot]);
    if (!runner_.CopyFile(runner_.workFile(kTempNames[slot]), work))
        return false;
    r.path = work.toStdString();
    host_.OpenAMatrix(slot);
    // OpenAMatrix returns nothing, so a missing window is how a failed open shows. The source name
    // is noted only after this test.
    if (!r.window)
        return false;
    app::ImportedSourceFiles()[slot] = source.toStdString();
    // The imported data has so far been written only to a work file, so the slot counts as
    // unsaved.
    r.modified = true;
    return true;
}

void ProjectCommands::NewProjectClick() {
    TNewProjectForm form(shared_, QString::fromStdString(runner_.session().folders().userDataFolder),
                         QString::fromStdString(runner_.session().folders().documentsFolder) +
                             QStringLiteral("Projects/"),
                         host_.MainWindow());
    const int result = ModalDialogs::Exec(form);
    if (result != QDialog::Accepted)
        return;
    const std::array<QString, app::SlotCount> paths = form.SlotPaths();
    // The windows' answers take effect only when the new project goes ahead.
    SlotQuestionRound round(slotGuard_);
    // Either refusal returns before any setting, folder or window has changed, and the round's end
    // drops the noted discards.
    if (!slotsAgreeToClose() || !host_.CkProjectModified())
        return;
    // The round lasts until the function returns, so closing windows further down does not ask
    // about them a second time.
    round.GoThrough();

    const QString project = form.ProjectFile();
    QDir().mkpath(QFileInfo(project).absolutePath());
    settings_.project = project.toStdString();
    runner_.session().folders().userDataFolder =
        app::IncludeTrailingSeparator(form.UserDataFolder().toStdString());
    shared_.userDataFolder = runner_.session().folders().userDataFolder;
    // Closing and clearing come before the slots are filled: done later, they would close the new
    // windows and drop the history entries the loop adds.
    if (shared_.closeFiles)
        host_.CloseAllFiles();
    if (shared_.clearHistories)
        host_.ClearAllHistories();
    if (shared_.restoreAnalysisDefaults)
        host_.RestoreAnalyses();
    if (shared_.restoreGraphsDefaults)
        host_.RestoreGraphs();

    bool anyImported = false;
    std::optional<app::TransferFileType> lastExcelType;
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        // A slot without a path is left alone, so it keeps its open file unless closeFiles has
        // closed it.
        const QString& path = paths[slot];
        if (path.isEmpty())
            continue;
        app::TChildParams& r = runner_.session().slotTable().record(slot);
        // The slot takes the new file: what it held goes (its changes were
        // asked about above).
        if (r.window)
            host_.CloseAClick(slot);
        // Only the last suffix counts, in lower case: "Data.v2.XLSX" gives "xlsx" and is imported
        // in a matrix slot, while past TraitsSlot the same file is opened as text.
        const QString ext = QFileInfo(path).suffix().toLower();
        if (ext == QLatin1String("qel") && slot <= app::TraitsSlot) {
            r.path = path.toStdString();
            app::AddToRecentList(runner_.session().folders(), slot, r.history, path);
            host_.OpenAMatrix(slot);
        } else if ((ext == QLatin1String("xls") || ext == QLatin1String("xlsx") ||
                    ext == QLatin1String("wk1")) &&
                   slot <= app::TraitsSlot) {
            // A failed or cancelled import ends the command; the project is
            // not written.
            if (!importIntoSlot(slot, path, lastExcelType)) {
                // This exit skips the refresh at the end of the function, so it does its own;
                // slots filled before this one stay filled.
                host_.UpdateMenus();
                host_.UpdatePanels();
                return;
            }
            anyImported = true;
        } else if (slot > app::TraitsSlot) {
            r.path = path.toStdString();
            app::AddToRecentList(runner_.session().folders(), slot, r.history, path);
            host_.OpenAText(slot);
        }
        host_.UpdateMenus();
    }
    host_.ArrangeMatrices();
    // One import is enough to choose the saving of matrices too; without saveImported the imported
    // ones stay unsaved work.
    if (anyImported && shared_.saveImported)
        SaveProjectAndImportedFiles();
    else
        SaveTheProject();
    host_.UpdateReopenMenu();
    host_.UpdatePanels();
}

// Offers SaveAs for each matrix slot that has both a window and a noted import source, so matrices
// opened directly are passed over. The project is written last, after the slots have had their
// saves, and the result returned is that of the project alone.
bool ProjectCommands::SaveProjectAndImportedFiles() {
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
        if (runner_.session().slotTable().record(slot).window && !app::ImportedSourceFiles()[slot].empty())
            host_.SaveAs(slot);
    return SaveTheProject();
}
