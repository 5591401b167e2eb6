/*
 * Lets code that knows only narrow interfaces reach the main window. Registering puts this object
 * into global pointers, one for each interface, and calls made through them are passed on to the
 * window or its commands. Closing state is respected on the way: guards stop asking once a close
 * is approved, and a closed window is no longer refreshed.
 */
#include "main/window/MainWindowHosts.h"

#include "main/commands/EditCommands.h"
#include "main/commands/MatrixEditCommands.h"
#include "main/window/TMainForm.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"

namespace app = tavrel::app;

void MainWindowHosts::registerWindowHosts() {
    app::MatrixHost() = this;
    app::SlotSaver() = this;
    app::ReopenHost() = this;
}

void MainWindowHosts::registerRunErrorHost() {
    app::RunErrors() = this;
}

// Each pointer is compared first, so that one since taken over by another host is left alone.
MainWindowHosts::~MainWindowHosts() {
    // Nothing may call an interface of a window that is gone.
    if (app::MatrixHost() == this)
        app::MatrixHost() = nullptr;
    if (app::SlotSaver() == this)
        app::SlotSaver() = nullptr;
    if (app::ReopenHost() == this)
        app::ReopenHost() = nullptr;
    if (app::RunErrors() == this)
        app::RunErrors() = nullptr;
}

bool MainWindowHosts::saveMatrixAs(int slot) {
    return form_.SaveAs(slot);
}

void MainWindowHosts::chooseMatrixFonts() {
    form_.editCommands_->ScreenPrinterFonts();
}

void MainWindowHosts::chooseNumberFormat() {
    form_.MatricesNumberFormat();
}

// Without a current slot the request is dropped.
void MainWindowHosts::goToCell() {
    if (app::TChildParams* slot = form_.session().currentSlot())
        form_.matrixEdit_->GoToCellClick(slot->slotNumber);
}

void MainWindowHosts::repairMatrix(int slot) {
    form_.RepairEmptyDataCells(slot);
}

void MainWindowHosts::projectModified() {
    form_.UpdateProjectModified();
}

bool MainWindowHosts::matrixParameters(int slot) {
    return form_.matrixEdit_->MatrixParamsDialog(slot);
}

// Once closeApproved_ is set the answer is true without asking, so the user does not meet the same
// question twice.
bool MainWindowHosts::editedCheck(int slot) {
    return form_.closeApproved_ || form_.slotServices_.EditedOK(slot);
}

bool MainWindowHosts::modifiedCheck(int slot) {
    return form_.closeApproved_ || form_.slotServices_.ModifiedOK(slot);
}

// After the traits matrix closes, the remaining windows are arranged before panels and menus are
// refreshed. Nothing is done when the main window itself has closed.
void MainWindowHosts::matrixWindowClosed(int slot) {
    if (slot == app::TraitsSlot && !form_.closed_)
        form_.ArrangeMatrices();
    if (!form_.closed_) {
        form_.UpdatePanels();
        form_.UpdateMenus();
    }
}

void MainWindowHosts::editMenuUpdate() {
    form_.UpdateMenus();
}

bool MainWindowHosts::copyFile(const QString& from, const QString& to) {
    return form_.runner_.CopyFile(from, to);
}

bool MainWindowHosts::saveSlotAs(int slot) {
    return form_.SaveAs(slot);
}

QMenu* MainWindowHosts::reopenMenu(int kind) {
    // Kinds start at -2: kind -2 gives position 0 and kind 10 gives position 12. Kind -1 falls on
    // position 1, which has no menu, and gives null like any kind out of range.
    const int position = kind + 2;
    return position >= 0 && position < 13 && position != 1 ? form_.reopenMenus_[position] : nullptr;
}

void MainWindowHosts::reopenFile(int kind, const QString& path) {
    form_.ReOpenClick(kind, path);
}

void MainWindowHosts::showRunError(const QString&) {
    // A conversion step that failed left TAVREL.ERR: its report and the
    // error are shown as after a failed analysis.
    form_.slotServices_.OpenResultFile();
    form_.slotServices_.OpenTavrelErr();
}
