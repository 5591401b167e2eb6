/*
 * Carries out what the analysis commands ask of the main window. Menu refresh, data repair and
 * name checks are forwarded to the form, while preferences, histories and the hint switch are read
 * from the shared options and settings. The stress chart and graph file requests take several
 * steps in a fixed order.
 */
#include "main/MainCommandsHost.h"

#include "main/NameCommands.h"

#include "graphs/common/core/TGraphOptions.h"
#include "graphs/plots/TNMSChartForm.h"
#include "main/TMainForm.h"
#include "main/TNMSScoresMsgForm.h"
#include "matrix/core/TChildParams.h"

#include <QDialog>

QWidget* MainCommandsHost::DialogParent() { return &form_; }

// A modal runner, when one is set, replaces exec() and its return value counts as the dialog's
// result.
int MainCommandsHost::ExecDialog(QDialog& dialog) {
    return TMainForm::ModalRunner() ? TMainForm::ModalRunner()(dialog) : dialog.exec();
}

void MainCommandsHost::UpdateMenus() { form_.UpdateMenus(); }

void MainCommandsHost::RepairDataClick(int slot) { form_.RepairDataClick(slot); }

int MainCommandsHost::LabelsFrom() {
    return graphs::GraphOptions().LabelsFrom;
}

void MainCommandsHost::SetVarianceDistance(int measure) {
    graphs::GraphOptionExtras().VarianceDistance = measure;
}

tavrel::app::RecentList& MainCommandsHost::History(const std::string& section) {
    return form_.sharedSettings().histories[section];
}

bool MainCommandsHost::SuppressNMSScoresMsg() {
    return form_.settings().options.SuppressNMSScoresMsg;
}

// Gives 1 only when the hint is accepted; closing or rejecting it gives 2.
int MainCommandsHost::NMSScoresMsg() {
    TNMSScoresMsgForm form(form_.settings().options.SuppressNMSScoresMsg, &form_);
    return ExecDialog(form) == QDialog::Accepted ? 1 : 2;
}

void MainCommandsHost::ShowNmsChart(const QString& bitmap) {
    graphs::TNMSChartForm* chart = form_.NmsChart();
    // A bitmap that fails to load hides the chart, so no earlier picture stays on view as if it
    // belonged to this run.
    if (!chart->LoadPicture(bitmap)) {
        chart->hide();
        return;
    }
    chart->show();
}

void MainCommandsHost::HideNmsChart() {
    graphs::TNMSChartForm* chart = form_.NmsChart();
    chart->ClearPicture();
    chart->hide();
}

void MainCommandsHost::FindUnmatched(int kind) {
    form_.nameCommands().FindUnmatched(kind);
}

void MainCommandsHost::OpenGraphFile(int slot, const std::string& path) {
    tavrel::app::TChildParams& record = tavrel::app::SlotRecord(slot);
    // OpenAText receives only the slot number, so the current slot and the new path are set in the
    // record before the call.
    tavrel::app::CurrentSlot() = &record;
    record.path = path;
    form_.OpenAText(slot);
    form_.UpdateProjectModified();
}
