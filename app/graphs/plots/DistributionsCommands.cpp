/*
 * Carries out the menu and button commands of the distributions window. A command typically opens
 * a dialog on values taken from the shared plot state and options, writes the accepted values
 * back, and asks the view to reload, lay out or refresh. Loading depends on the plot mode and the
 * file name, so these are set before the view is told to load. Services of the main window are
 * reached through host callbacks, each tested before it is called.
 */
#include "graphs/plots/DistributionsCommands.h"

#include "graphs/common/GraphWindow.h"
#include "graphs/plots/DistributionsPlotState.h"
#include "graphs/plots/DistributionsView.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/plots/DistributionsPaintBox.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "graphs/plots/TDistributionFileSpecsForm.h"
#include "graphs/plots/TDistributionsOptionsForm.h"
#include "graphs/plots/core/DistributionsPoints.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "base/core/FileUtils.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <fstream>

namespace graphs {

namespace {

const PreferencesFileCommands& preferencesFile() {
    // Built at the first use and shared by the open and save commands, so both work with the same
    // filter and suffix.
    static const PreferencesFileCommands commands(QStringLiteral("Distributions option file (*.op8)"),
                                                  QStringLiteral("op8"));
    return commands;
}

using platform::MsgKind;

} // namespace

void DistributionsCommands::ReorderCategoriesClick() {
    const auto entries = view_.legendEntries();
    // An order needs at least two entries, and without a legend there is nothing to show it.
    if (entries.size() < 2 || !state_.distributionsPlotOptions.ShowLegend)
        return;
    TReorderCategoriesForm form(state_.coding, view_.dialogParent());
    form.setCallerReadsOrder();
    form.setHelpTopic(help::DistributionsCategoryOrder);
    for (const auto& [series, text] : entries)
        form.addCategory(text, series);
    if (view_.runDialog(form) != QDialog::Accepted)
        return;
    // The listed series take the first places in their new order; the
    // others follow as they were.
    std::vector<int> order = form.categoryOrder();
    // Series the legend does not list keep their relative order behind the listed ones. If the
    // order was 0, 1, 2, 3 and the dialog returns 2, 0, the result is 2, 0, 1, 3. It is built in a
    // separate vector because the old order is still being read here.
    for (int series : plot_.LegendOrder)
        if (std::find(order.begin(), order.end(), series) == order.end())
            order.push_back(series);
    for (int i = 0; i < MaxDistributionSeries; ++i)
        plot_.LegendOrder[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)];
    view_.relayout();
}

void DistributionsCommands::MultipleFilesClick() {
    // Without a list from an earlier use, the dialog starts with the file now open.
    const QStringList files =
        plot_.DistributionFileList.isEmpty() ? QStringList{plot_.FileName} : plot_.DistributionFileList;
    const auto browse = [this] {
        return platform::ui().openFileName(
            QStringLiteral("Open Distributions File"),
            platform::fromFileText(tavrel::app::GetDefaultFolder(view_.folders())),
            QStringLiteral("Distributions file (*.gr);;All files (*.*)"));
    };
    TDistributionFileSpecsForm form(files, view_.host().History ? view_.host().History() : QStringList(),
                                    plot_.AxisTitleTexts[1].isEmpty() ? plot_.VerticalAxisTitle
                                                                      : plot_.AxisTitleTexts[1],
                                    browse, view_.dialogParent());
    // The save command returns no result, so success is recognised by a changed file name. An
    // empty string tells the form that no new file came of it.
    form.SetSaveDistrib([this] {
        const QString before = plot_.FileName;
        SaveDataAsClick();
        return plot_.FileName != before ? plot_.FileName : QString();
    });
    // A save made from inside the dialog stays in force after a cancel; the list, the mode and the
    // titles are left alone.
    if (view_.runDialog(form) != QDialog::Accepted) {
        view_.updateButtons();
        return;
    }
    plot_.DistributionFileList = form.Files();
    if (form.FirstFileRemoved()) {
        // The first file remaining becomes the open file: its names fill
        // the list of distributions.
        plot_.FileName = plot_.DistributionFileList.front();
        // The name is taken before loading, which refills the list of distributions, and is then
        // used to choose the same distribution in the new file.
        const QString keep = view_.distributionName();
        // The open file is loaded in mode 0 first; mode 2 is set below, before the points are read
        // again for the whole list.
        plot_.PlotMode = 0;
        view_.loadGraphPoints();
        view_.chooseDistribution(keep);
    }
    plot_.PlotMode = 2;
    plot_.VerticalAxisTitle = form.Title();
    // The title is stored twice: the axis text is what the dialog offers next time, and the other
    // one serves only when that text is empty.
    plot_.AxisTitleTexts[1] = plot_.VerticalAxisTitle;
    plot_.AxisTitleTexts[0] = QStringLiteral("Value");
    view_.reloadPoints();
}

void DistributionsCommands::RangeButtonClick() {
    if (!plot_.Loaded || plot_.Points.empty())
        return;
    std::vector<AxisRangeRow> rows;
    // The x axis is pushed first and the y axis second; the code that takes the results back
    // relies on this order.
    for (int slot : {plot_.XAxisSlot, plot_.YAxisSlot}) {
        AxisRangeRow r;
        r.title = platform::toFileText(plot_.AxisTitleTexts[slot]);
        // The starting values lie at the far ends of the float range, so the first point that is
        // not missing replaces both. Values 2 and 5 with a third one missing give 2 to 5.
        float mn = 3.4e38f, mx = -3.4e38f;
        for (const TDistributionPoint& p : plot_.Points)
            if (!p.Missing) {
                mn = std::min(mn, p.Value[slot]);
                mx = std::max(mx, p.Value[slot]);
            }
        r.dataMinimum = r.intervalMinimum = mn;
        r.dataMaximum = r.intervalMaximum = mx;
        // The dialog opens with the user's own limits if they are in force, else with the extent
        // of the data.
        r.plotMinimum = plot_.UserRange ? plot_.PlotMinimum[slot] : mn;
        r.plotMaximum = plot_.UserRange ? plot_.PlotMaximum[slot] : mx;
        r.userInterval = plot_.UserTickInterval[slot];
        r.userDecimals = plot_.TickDecimals[slot];
        rows.push_back(r);
    }
    TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    AxisRangeDialog dialog(rows, plot_.UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::DistributionsRange, view_.dialogParent());
    if (view_.runDialog(dialog) == QDialog::Accepted) {
        // Row k of the dialog belongs to the slot at the same place here, so limits, interval and
        // decimals return to the slot they came from.
        const int axisSlot[2] = {plot_.XAxisSlot, plot_.YAxisSlot};
        for (int k = 0; k < 2; ++k) {
            const AxisRangeRow& r = dialog.Rows()[static_cast<std::size_t>(k)];
            plot_.PlotMinimum[axisSlot[k]] = r.plotMinimum;
            plot_.PlotMaximum[axisSlot[k]] = r.plotMaximum;
            plot_.UserTickInterval[axisSlot[k]] = r.userInterval;
            plot_.TickDecimals[axisSlot[k]] = r.userDecimals;
        }
        plot_.UserRange = dialog.UserRange();
        o.TickMarks = dialog.Ticks().TickMarks;
        o.TickLabels = dialog.Ticks().TickLabels;
        o.LabelEveryOtherTick = dialog.Ticks().LabelEveryOtherTick;
    }
    // The layout is redone after a cancel as well.
    view_.relayout();
}

void DistributionsCommands::OpenGraphFileClick() {
    if (!view_.host().OpenADistributionsFile || !view_.host().OpenADistributionsFile())
        return;
    // The mode, the axes and the range belong to the previous file and are reset before loading. A
    // range kept from it could leave the new points outside the plot.
    plot_.PlotMode = 0;
    plot_.XAxisSlot = 0;
    plot_.YAxisSlot = 1;
    plot_.UserRange = false;
    view_.loadGraphPoints();
    view_.updateButtons();
    view_.forgetNothingReason();
    view_.relayout();
}

void DistributionsCommands::SaveDataAsClick() {
    if (!plot_.Loaded)
        return;
    // The dialog starts from the most recent file, or from the default folder when there is no
    // history.
    const QStringList history = view_.host().History ? view_.host().History() : QStringList();
    const QString initial = history.isEmpty()
                                ? platform::fromFileText(tavrel::app::GetDefaultFolder(view_.folders()))
                                : history.front();
    const QString chosen =
        GraphWindow::AskSaveFileName(QStringLiteral("Save Distributions As"), initial,
                                     QStringLiteral("Distributions file (*.gr)"), QStringLiteral("gr"));
    if (chosen.isEmpty())
        return;
    // The window takes the new name only after both the copy and the change to its settings have
    // succeeded; if either fails, it stays on its present file.
    if (!view_.host().CopyFile || !view_.host().CopyFile(plot_.FileName, chosen))
        return;
    // The copy reopens in single mode on the distribution shown.
    if (!patchDistributionsSettings(platform::toFileText(chosen), std::max(0, view_.distributionIndex())))
        return;
    if (view_.host().AddToHistory)
        view_.host().AddToHistory(chosen);
    plot_.FileName = chosen;
    view_.setCaption();
}

void DistributionsCommands::PreferencesSpeedButtonClick() {
    // The callback lets the form have its changes shown while it is still open.
    TDistributionsOptionsForm form(
        state_, plot_.PlotMode == 0, plot_.PreferencesPage, [this] { view_.updatePreferences(); },
        view_.dialogParent());
    form.SetShadesQuestion(static_cast<int>(view_.legendEntries().size()), &plot_.ShadesAsked);
    const int result = view_.runDialog(form);
    // The page is remembered after a cancel too, so the next call opens where the user left off.
    plot_.PreferencesPage = form.Page();
    if (result == QDialog::Accepted)
        view_.updatePreferences();
}

void DistributionsCommands::OpenPreferencesClick() {
    // The record is read straight into the options and fonts in use, so the view has to be
    // refreshed once that succeeds.
    if (preferencesFile().Open(view_.folders(), [this](const std::string& path) {
            return readRecordFile(path, state_.distributionsPlotOptions, state_.distributionsPlotFonts);
        }))
        view_.updatePreferences();
}

void DistributionsCommands::SavePreferencesAsClick() {
    preferencesFile().SaveAs(view_.folders(), [this](const std::string& path, std::string* reason) {
        return writeRecordFile(path, state_.distributionsPlotOptions, state_.distributionsPlotFonts, reason);
    });
}

} // namespace graphs
