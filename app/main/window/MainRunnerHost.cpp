/*
 * Passes a runner's requests on to the main window or to one of the command objects it holds. The
 * object keeps nothing but a reference to the window, so it must not outlive it, and settings and
 * slot states are read afresh at each call. Calls that go through batch_ or matrixEdit_ need those
 * command objects to have been made already, while those that look at a slot's window or at the
 * NMS chart allow for there being none.
 */
#include "main/window/MainRunnerHost.h"

#include "base/ModalDialogs.h"
#include "main/batch/BatchCommands.h"
#include "main/commands/DendrogramCommands.h"
#include "main/runner/GaugeProgressSink.h"
#include "main/window/HintWindows.h"
#include "main/commands/MatrixEditCommands.h"
#include "main/commands/PlotFileCommands.h"
#include "main/commands/ScatterplotCommand.h"
#include "main/commands/SpeciesAreaCommands.h"
#include "main/window/TMainForm.h"
#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "main/commands/TwoWayDendrogramCommands.h"
#include "main/transfer/WorkbookTransfers.h"
#include "base/FileChecks.h"
#include "graphs/plots/TNMSChartForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"

namespace app = tavrel::app;

QWidget* MainRunnerHost::MainWindow() {
    return &form_;
}

GaugeLoader* MainRunnerHost::Gauge() {
    return &form_.gauge_;
}

void MainRunnerHost::OpenAText(int slot) {
    form_.OpenAText(slot);
}

void MainRunnerHost::OpenAMatrix(int slot) {
    form_.OpenAMatrix(slot);
}

void MainRunnerHost::CloseAClick(int slot) {
    form_.CloseAClick(slot);
}

bool MainRunnerHost::SaveAs(int slot) {
    return form_.SaveAs(slot);
}

bool MainRunnerHost::AppendResult(int slot) {
    return form_.AppendResult(slot);
}

void MainRunnerHost::UpdateMenus() {
    form_.UpdateMenus();
}

void MainRunnerHost::UpdatePanels() {
    form_.UpdatePanels();
}

void MainRunnerHost::EndEditing(int slot) {
    form_.matrixEdit_->EndEditing(slot);
}

bool MainRunnerHost::SlotHasChangedCells(int slot) {
    // The cast gives null for a slot without a window as well as for a window of another type, so
    // both count as having no changed cells.
    auto* m = dynamic_cast<app::TMatrixForm*>(form_.session_.slotTable().record(slot).window);
    return m && m->Modified();
}

bool MainRunnerHost::ResultTextChanged() {
    auto* t = dynamic_cast<TTextForm*>(form_.session_.slotTable().record(app::ResultSlot).window);
    return t && t->TextChanged(0);
}

void MainRunnerHost::BringResultToFront() {
    form_.BringResultToFront();
}

int MainRunnerHost::GetGraphFilesChoice() {
    return form_.GetGraphFilesChoice();
}

void MainRunnerHost::SetGraphFilesChoice(int choice) {
    form_.SetGraphFilesChoice(choice);
}

void MainRunnerHost::CloseNmsChart() {
    // The chart is hidden, not destroyed, so the window's pointer to it can still be used
    // afterwards.
    if (form_.nmsChart_)
        form_.nmsChart_->hide();
}

void MainRunnerHost::GetRecording(const QString& module, int type) {
    form_.batch_->GetRecording(module, type);
}

void MainRunnerHost::Batch() {
    form_.batch_->Batch();
}

bool MainRunnerHost::AnalysisEndBeep() {
    return form_.settings_.options.AnalysisEndBeep;
}

bool MainRunnerHost::AnalysisErrorBeep() {
    return form_.settings_.options.AnalysisErrorBeep;
}

bool MainRunnerHost::NeedsSeparatorConversion() {
    return WorkbookTransfers::NeedsSeparatorConversion();
}

bool MainRunnerHost::ConvertFileToLocalSeparators(const QString& file) {
    GaugeProgressSink progress(form_.gauge_);
    return app::ConvertFileToLocalSeparators(file, progress);
}

int MainRunnerHost::ShowModifiedForm(const app::ModifiedDialogText& text) {
    TModifiedForm form(text, &form_);
    const int result = ModalDialogs::Exec(form);
    // Qt's code for a rejected dialog is 0; it is turned into 2 here, so the caller never receives
    // 0. Other results pass unchanged: 1 stays 1.
    return result == 0 ? 2 : result;
}

int MainRunnerHost::ExecAskUseTemp(QDialog& form) {
    return ModalDialogs::Exec(form);
}
