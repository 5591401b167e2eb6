/*
 * Answers the analysis commands by passing each call to the main window, the menus, the session,
 * the settings or the command groups. It keeps no data of its own, so references it returns lead
 * straight into the shared settings and session.
 */
#include "main/window/MainCommandsHost.h"

#include "main/commands/NameCommands.h"

#include "graphs/common/core/TGraphOptions.h"
#include "graphs/plots/TNMSChartForm.h"
#include "main/commands/TNMSScoresMsgForm.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"

#include <QDialog>

QWidget* MainCommandsHost::DialogParent() {
    return windows_.MainWindow();
}

int MainCommandsHost::ExecDialog(QDialog& dialog) {
    return windows_.ExecModal(dialog);
}

void MainCommandsHost::UpdateMenus() {
    menus_.UpdateMenus();
}

void MainCommandsHost::RepairDataClick(int slot) {
    mainCommands_.RepairDataClick(slot);
}

int MainCommandsHost::LabelsFrom() {
    return session_.graphOptions().LabelsFrom;
}

void MainCommandsHost::SetVarianceDistance(int measure) {
    session_.graphOptionExtras().VarianceDistance = measure;
}

tavrel::app::RecentList& MainCommandsHost::History(const std::string& section) {
    // Indexing adds an empty list for a section not seen before, so a caller gets a usable list on
    // first use.
    return program_.sharedSettings().histories[section];
}

tavrel::app::AppFolders& MainCommandsHost::Folders() {
    return session_.folders();
}

bool MainCommandsHost::SuppressNMSScoresMsg() {
    return program_.settings().options.SuppressNMSScoresMsg;
}

int MainCommandsHost::NMSScoresMsg() {
    TNMSScoresMsgForm form(program_.settings().options.SuppressNMSScoresMsg, windows_.MainWindow());
    // Accepting gives 1; any other way of closing the dialog gives 2.
    return ExecDialog(form) == QDialog::Accepted ? 1 : 2;
}

void MainCommandsHost::ShowNmsChart(const QString& bitmap, bool open) {
    graphs::TNMSChartForm* chart = groups_.NmsChart();
    // The picture is loaded before `open` is looked at, so with `open` false the chart stays
    // hidden but holds the new picture.
    if (!chart->LoadPicture(bitmap) || !open) {
        chart->hide();
        return;
    }
    chart->ShowBeside(windows_.MainWindow());
}

void MainCommandsHost::HideNmsChart() {
    graphs::TNMSChartForm* chart = groups_.NmsChart();
    chart->ClearPicture();
    chart->hide();
}

void MainCommandsHost::FindUnmatched(int kind) {
    groups_.nameCommands().FindUnmatched(kind);
}

void MainCommandsHost::OpenGraphFile(int slot, const std::string& path) {
    tavrel::app::TChildParams& record = session_.slotTable().record(slot);
    // OpenAText receives only the slot number, so the current slot and the path are set in the
    // record first.
    session_.currentSlot() = &record;
    record.path = path;
    slots_.OpenAText(slot);
    menus_.UpdateProjectModified();
}
