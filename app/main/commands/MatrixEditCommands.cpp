#include "options/core/OptionValues.h"

#include "main/commands/MatrixEditCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/GaugeLoader.h"

#include "main/runner/GaugeProgressSink.h"
#include "main/hosts/SlotGuard.h"
#include "matrix/MatrixFileSaver.h"
#include "matrix/MatrixWindowOfSlot.h"
#include "matrix/TGoToCellForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/TMatrixParamsForm.h"
#include "matrix/core/EditedMatrixWriter.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "session/core/Session.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QTableView>

namespace app = tavrel::app;

namespace {

app::TMatrixForm* matrixWindow(app::SlotTable& table, int slot) {
    return app::MatrixWindowOfSlot(table, slot);
}

QStringList shown(const std::vector<std::string>& names) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& n : names)
        out << platform::fromFileText(n);
    return out;
}

// "Save As Graph Row" shares its F2 key with the grid's own editing key
// while a matrix is edited.
void setGraphRowSaveKey(WindowHost& form, bool on) {
    if (QAction* a = form.action(QStringLiteral("SaveAsGraphRow")))
        a->setShortcut(on ? QKeySequence(QStringLiteral("F2")) : QKeySequence());
}

void setOptionsMenu(WindowHost& form, bool on) {
    if (QMenu* options = form.menu(QStringLiteral("OptionsMenu")))
        options->menuAction()->setEnabled(on);
}

} // namespace

void MatrixEditCommands::EditMatrixClick(int slot) {
    app::TMatrixForm* window = matrixWindow(session_.slotTable(), slot);
    if (!window)
        return;
    app::TChildParams& record = session_.slotTable().record(slot);
    session_.currentSlot() = &record;
    // What the window shows now is what a save writes, with the typed
    // cells: another program writing the file meanwhile cannot change it.
    if (!record.editing)
        window->HoldFileAsRead();
    setGraphRowSaveKey(windows_, false);
    record.editing = true;
    window->StartEditGrid();
    window->SetModified(false);
    window->setFocus();
    window->StringGrid1()->setFocus();
    setOptionsMenu(windows_, false);
    menus_.UpdateMenus();
}

void MatrixEditCommands::EndEditing(int slot) {
    app::TMatrixForm* window = matrixWindow(session_.slotTable(), slot);
    if (!window)
        return;
    app::TChildParams& record = session_.slotTable().record(slot);
    record.editing = false;
    // Dropped edits may have changed the slot's declared counts and entity
    // names (the parameters dialog writes them into the slot): the file's
    // own header is read again.
    const bool dropped = window->HasEdits();
    window->EndEditGrid();
    if (dropped) {
        session_.currentSlot() = &record;
        window->SetupIndex();
        window->SetupRowCol();
    }
    window->SetModified(false);
    setGraphRowSaveKey(windows_, true);
    // Options comes back when no other matrix is still being edited.
    bool anyEditing = false;
    for (int s = app::MainSlot; s <= app::TraitsSlot; ++s)
        anyEditing =
            anyEditing || (session_.slotTable().record(s).window && session_.slotTable().record(s).editing);
    setOptionsMenu(windows_, !anyEditing);
    menus_.UpdateMenus();
}

void MatrixEditCommands::MatrixEndEditClick(int slot) {
    if (!matrixWindow(session_.slotTable(), slot))
        return;
    session_.currentSlot() = &session_.slotTable().record(slot);
    // The "edited" check saves, discards or keeps the typed changes, and
    // ends editing mode when it passes.
    work_.slotGuard().EditedOK(slot);
}

bool MatrixEditCommands::SaveEdit(const QString& path) {
    app::TChildParams* record = session_.currentSlot();
    app::TMatrixForm* window = record ? matrixWindow(session_.slotTable(), record->slotNumber) : nullptr;
    if (!window)
        return false;
    const std::unique_ptr<app::MatrixCellInput> input = window->CellInput(true);
    app::MatrixCellInput& cells = *input;
    app::EditedMatrixWriter writer(record->dataRows, record->dataColumns, cells);
    GaugeProgressSink progress(work_.gauge());
    const app::QelWriteResult result =
        writer.write(std::filesystem::path(QFile::encodeName(path).toStdString()), progress,
                     app::MatrixFileSaver::writer());
    if (!result.ok()) {
        app::MatrixFileSaver::report(result);
        return false;
    }
    // The window stays marked edited until the edits reach the slot's file
    // (the caller's copy may still fail), so that no later question about
    // them is skipped.
    return true;
}

bool MatrixEditCommands::MatrixParamsDialog(int slot) {
    if (!matrixWindow(session_.slotTable(), slot))
        return false;
    TMatrixParamsForm dialog(session_.slotTable(), slot, windows_.MainWindow());
    return windows_.ExecModal(dialog) == QDialog::Accepted;
}

void MatrixEditCommands::MatrixParametersClick(int slot) {
    app::TMatrixForm* window = matrixWindow(session_.slotTable(), slot);
    if (!window)
        return;
    session_.currentSlot() = &session_.slotTable().record(slot);
    // Changed header cells start an edit: the window holds its file first.
    if (!session_.slotTable().record(slot).editing)
        window->HoldFileAsRead();
    if (!MatrixParamsDialog(slot))
        return;
    if (!window->SetParameters())
        return;
    // Changed header cells are typed texts: the window is being edited.
    if (!session_.slotTable().record(slot).editing) {
        // The typed header cells survive the switch into editing mode.
        EditMatrixClick(slot);
    }
    window->SetModified(true);
    menus_.UpdateMenus();
}

void MatrixEditCommands::GoToCellClick(int slot) {
    app::TMatrixForm* window = matrixWindow(session_.slotTable(), slot);
    if (!window)
        return;
    app::TChildParams& record = session_.slotTable().record(slot);
    session_.currentSlot() = &record;
    QAbstractItemModel* model = window->StringGrid1()->model();
    TGoToCellForm dialog(platform::fromFileText(record.name), shown(record.columnNames),
                         shown(record.rowNames), model->rowCount(), model->columnCount(),
                         windows_.MainWindow());
    if (windows_.ExecModal(dialog) != QDialog::Accepted)
        return;
    window->GoToCell(dialog.Row(), dialog.Column());
}
