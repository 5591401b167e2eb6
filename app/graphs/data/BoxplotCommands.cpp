/*
 * Carries out the menu and dialog commands of the box plot window. A typical command checks that
 * the model is ready, fills a dialog from it, and only after acceptance passes the result to the
 * model and has the view redraw. The model's Busy flag is the shared guard: WriteValuesFile()
 * raises it while it works, and many of the other commands return at once while it is set.
 * Preferences and values files take their paths from the platform's file dialogs, and failures are
 * reported in a message box.
 */
#include "graphs/data/BoxplotCommands.h"

#include "base/FileChecks.h"
#include "base/core/FileUtils.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TOutliersCutoffForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/data/BoxplotView.h"
#include "graphs/data/TBoxplotOptionsForm.h"
#include "graphs/data/core/BoxValuesFileWriter.h"
#include "graphs/data/core/BoxplotModel.h"
#include "help/core/HelpTopics.h"
#include "matrix/SlotGuards.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QListWidget>
#include <QLocale>

#include <vector>

namespace graphs {

namespace {

// A template because it serves two different form classes, of which it needs only addCategory().
// Entries are added in the order given, so the caller decides the order the form receives.
template <class Form> void addCategories(Form& form, const std::vector<BoxplotCategoryEntry>& entries) {
    for (const BoxplotCategoryEntry& e : entries)
        form.addCategory(platform::fromFileText(e.name), e.category);
}

} // namespace

void BoxplotCommands::MenuUpdateClick() {
    // The states are fetched once, so the four commands are set from the same view of the model.
    const BoxplotGroupCommandStates s = model_.GroupCommandStates();
    view_.EnableCommand(QStringLiteral("ReorderCategories"), s.reorderCategories);
    view_.EnableCommand(QStringLiteral("ReorderGroups"), s.reorderGroups);
    view_.EnableCommand(QStringLiteral("HideCategories"), s.hideCategories);
    view_.EnableCommand(QStringLiteral("SwitchGroupingVariables"), s.switchVariables);
}

void BoxplotCommands::ToggleJitter(bool xAxis) {
    // A reference to the chosen flag lets one line flip either of them in the model.
    bool& on = xAxis ? model_.XJitterOn : model_.YJitterOn;
    on = !on;
    view_.Redraw();
}

void BoxplotCommands::SwitchGroupingVariables(bool down) {
    // When the model refuses the switch, neither the tool bar nor the plot is touched.
    if (!model_.SwitchGroupingVariables(down))
        return;
    view_.RefreshToolBar();
    view_.Redraw();
}

void BoxplotCommands::ReorderCategoriesClick() {
    if (!model_.LegendCategories())
        return;
    TReorderCategoriesForm form(model_.State().coding, view_.DialogParent());
    // The form is told that its caller takes over the order, which is read back below once the
    // dialog is accepted.
    form.setCallerReadsOrder();
    addCategories(form, model_.LegendEntriesInOrder());
    if (view_.RunDialog(form) != QDialog::Accepted)
        return;
    model_.SetLegendOrder(form.categoryOrder());
    view_.Redraw();
}

void BoxplotCommands::ReorderGroupsClick() {
    TReorderCategoriesForm form(model_.State().coding, view_.DialogParent());
    form.setWindowTitle(QStringLiteral("Reorder Groups"));
    form.setCallerReadsOrder();
    // Works on the groups in box order, where ReorderCategoriesClick() works on the legend
    // entries; the same form serves both.
    addCategories(form, model_.GroupsInBoxOrder());
    if (view_.RunDialog(form) != QDialog::Accepted)
        return;
    model_.ReorderGroups(form.categoryOrder());
    view_.Redraw();
}

void BoxplotCommands::HideCategoriesClick() {
    if (model_.Busy || !model_.LegendCategories())
        return;
    THideCategoriesForm form(model_.State().coding, view_.DialogParent());
    TBoxplotOptions& o = model_.Options();
    addCategories(form, model_.LegendEntriesInOrder());
    // The coding boxes are filled from the options before the dialog runs and taken back only
    // after acceptance. The model is told before the redraw, so that the plot is drawn from its
    // updated state.
    setCodingBoxes(form, o);
    if (view_.RunDialog(form) != QDialog::Accepted)
        return;
    takeCodingBoxes(form, o);
    model_.CategoriesHidden();
    view_.Redraw();
}

void BoxplotCommands::OutlierCutoffClick() {
    if (model_.Busy)
        return;
    TOutliersCutoffForm form(model_.Options(), view_.DialogParent());
    if (view_.RunDialog(form) != QDialog::Accepted)
        return;
    // The form was given the options, so no value is copied back here; the model only has to be
    // told that the cutoff changed.
    model_.CutoffChanged();
    view_.RefreshToolBar();
    view_.Redraw();
}

void BoxplotCommands::RangeButtonClick() {
    // Before the set-up is done there is no range to offer.
    if (model_.Busy || !model_.SetUpDone)
        return;
    AxisRangeRow row;
    row.title = model_.AxisTitles[1];
    row.dataMinimum = model_.DataMinimum;
    row.dataMaximum = model_.DataMaximum;
    // The interval limits start from the data limits, while the plot limits carry the range the
    // axis has now.
    row.intervalMinimum = model_.DataMinimum;
    row.intervalMaximum = model_.DataMaximum;
    row.plotMinimum = model_.AxisMinimum;
    row.plotMaximum = model_.AxisMaximum;
    row.userInterval = model_.UserTickInterval;
    row.userDecimals = model_.UserTickDecimals;
    TBoxplotOptions& o = model_.Options();
    AxisRangeDialog dialog({row}, model_.UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::BoxplotRange, view_.DialogParent());
    if (view_.RunDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog was given a single row, so the front row is the edited one. The reference points
    // into the dialog, which lives until this method ends.
    const AxisRangeRow& r = dialog.Rows().front();
    // The tick options are stored before SetRange(), so they are already current when the model
    // takes the new range.
    o.TickMarks = dialog.Ticks().TickMarks;
    o.TickLabels = dialog.Ticks().TickLabels;
    o.LabelEveryOtherTick = dialog.Ticks().LabelEveryOtherTick;
    model_.SetRange(dialog.UserRange(), r.plotMinimum, r.plotMaximum, r.userInterval, r.userDecimals);
    view_.Redraw();
}

void BoxplotCommands::PreferencesClick() {
    if (model_.Busy)
        return;
    TBoxplotOptionsForm form(model_, view_, view_.DialogParent());
    form.PageControl(model_.PreferencesPage);
    const int result = view_.RunDialog(form);
    // The page is remembered even after a cancel, so the next opening returns to it; only
    // acceptance updates the view.
    model_.PreferencesPage = form.Page();
    if (result == QDialog::Accepted)
        view_.UpdatePreferences();
}

void BoxplotCommands::OpenPreferencesClick() {
    const QString path = platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                                     QStringLiteral("Boxplot option file (*.op9)"));
    if (path.isEmpty())
        return;
    // The file is read straight into the options and fonts of the state. The view is updated only
    // when the whole read succeeds.
    if (!readRecordFile(path.toStdString(), model_.State().boxplotOptions, model_.State().boxplotFonts)) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
        return;
    }
    view_.UpdatePreferences();
}

void BoxplotCommands::SavePreferencesAsClick() {
    QString path =
        platform::ui().saveFileName(QStringLiteral("Save Preferences File As"), QStringLiteral("Graph7.op9"),
                                    QStringLiteral("Boxplot option file (*.op9)"));
    if (path.isEmpty())
        return;
    // Only a name without a suffix gets one: "plot" becomes "plot.op9", while "plot.txt" stays as
    // typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".op9");
    std::string reason;
    if (!writeRecordFile(path.toStdString(), model_.State().boxplotOptions, model_.State().boxplotFonts,
                         &reason))
        platform::ui().messageBox(
            platform::MsgKind::Error,
            tavrel::app::WithReason(QStringLiteral("File access error ") + path, reason));
}

void BoxplotCommands::SaveValues(bool resultsFile) {
    if (model_.Busy || !model_.SetUpDone)
        return;
    TBoxplotOptions& o = model_.Options();
    const BoxplotResultFile& result = view_.ResultFile();
    QString path;
    // The results file needs no question, as its path comes from a callback; without that callback
    // the command does nothing.
    if (resultsFile) {
        if (!result.path)
            return;
        path = result.path();
    } else {
        for (;;) {
            // The filter is preselected to suit the last file name and comes back as the user's
            // choice. A name typed without a suffix then follows it: "values" becomes "values.csv"
            // under the comma-delimited filter and "values.txt" under either of the others.
            QString filter = BoxValuesFileWriter::IsCsvName(o.StatisticsFile)
                                 ? QStringLiteral("Comma-delimited (*.csv)")
                                 : QStringLiteral("Text file (*.txt)");
            path = platform::ui().saveFileName(
                QStringLiteral("Save Boxplot Values As"), platform::fromFileText(o.StatisticsFile),
                QStringLiteral("Text file (*.txt);;Comma-delimited (*.csv);;All files (*.*)"), &filter);
            if (path.isEmpty())
                return;
            if (QFileInfo(path).suffix().isEmpty())
                path +=
                    filter.contains(QStringLiteral("csv")) ? QStringLiteral(".csv") : QStringLiteral(".txt");
            // The check runs after the suffix is added, so it judges the name that would really be
            // written.
            const int answer = tavrel::app::CheckReservedFileName(path);
            if (answer == 6) // ask again
                continue;
            if (answer == 2) // cancelled
                return;
            break;
        }
        // Stored only once a name is settled, so a cancelled dialog keeps the previous name as the
        // next suggestion.
        o.StatisticsFile = platform::toFileText(path);
    }
    // Captures the path by reference, which works because the path no longer changes and the call
    // happens within this method.
    const auto write = [&] { return WriteValuesFile(path); };
    // For the results file a modifiedOK callback, when set, receives the write and its result
    // decides; otherwise the file is written directly. A false result ends the command before
    // anything is opened or shown.
    if (!(resultsFile && result.modifiedOK ? result.modifiedOK(write) : write()))
        return;
    if (resultsFile && result.open)
        result.open();
    view_.ShowValuesFile(path);
}

bool BoxplotCommands::WriteValuesFile(const QString& path) {
    // Blocks the commands that test Busy while the text is built and written. The flag is cleared
    // before the error message, so they are not still blocked while that message is open.
    model_.Busy = true;
    BoxValuesFileInput in;
    in.Csv = BoxValuesFileWriter::IsCsvName(path.toStdString());
    in.Description = platform::toFileText(view_.Description());
    model_.FillValuesFile(in);
    // A separator outside Latin-1, such as the Arabic one, converts to 0 and is replaced by a
    // point.
    in.DecimalSeparator = QLocale().decimalPoint().at(0).toLatin1();
    if (!in.DecimalSeparator)
        in.DecimalSeparator = '.';
    const BoxplotResultFile& result = view_.ResultFile();
    in.DateLine = result.dateLine ? result.dateLine() : std::string();
    const std::string text = BoxValuesFileWriter::Text(in);
    std::string reason;
    const bool ok = tavrel::app::WriteFileReplacing(path.toStdString(), text, &reason);
    model_.Busy = false;
    if (!ok)
        platform::ui().messageBox(
            platform::MsgKind::Error,
            tavrel::app::WithReason(QStringLiteral("File access error ") + path, reason));
    return ok;
}

} // namespace graphs
