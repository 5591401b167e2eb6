/*
 * Opens, saves and edits the graph preferences and brings the window into line with them. A file
 * that was read and an accepted options form both end in UpdatePreferences, which renews the tool
 * bar, labels, colors and background before the new layout. The two commands for the column points
 * change one setting and ask for the layout directly. Apart from Surface, each method returns at
 * once while BusyFlag is set.
 */
#include "graphs/ordination/PreferenceCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/OrdinationMenus.h"
#include "graphs/ordination/TCustomizeToolBarForm.h"
#include "graphs/ordination/EntityNames.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/GroupingCommands.h"
#include "graphs/ordination/LabelCommands.h"
#include "graphs/ordination/TGraphOptionsForm.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "help/HelpService.h"
#include "base/FileChecks.h"
#include "base/Messages.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

TScatterPlot* PreferenceCommands::Surface() {
    return view_.surface();
}

void PreferenceCommands::OpenPreferencesClick() {
    if (model_.BusyFlag)
        return;
    const QString path =
        platform::ui().openFileName(QStringLiteral("Open Preferences File"),
                                    QString::fromStdString(tavrel::app::GetDefaultFolder(parts_.folders)),
                                    QStringLiteral("Graph 2D option file (*.op2)"));
    if (path.isEmpty())
        return;
    // The folder is recorded before the file is read, so it is kept even when reading fails.
    tavrel::app::SetLastFolder(parts_.folders, path.toStdString());
    // After a failed read the user gets the message and the window is not refreshed.
    if (!ReadGraphOptions(state_, path.toStdString())) {
        tavrel::app::FileAccessError(path);
        return;
    }
    view_.updateButtons();
    // Unlike PreferencesClick, no label source is noted before the read; UpdatePreferences
    // compares with the value held from before.
    UpdatePreferences();
}

void PreferenceCommands::SavePreferencesAsClick() {
    if (model_.BusyFlag)
        return;
    // Goes round again only when the name check asks for another name; each other outcome returns.
    // The dialog then starts from the default name, not from the one just typed.
    for (;;) {
        QString path =
            platform::ui().saveFileName(QStringLiteral("Save Preferences File As"),
                                        QString::fromStdString(tavrel::app::IncludeTrailingSeparator(
                                            tavrel::app::GetDefaultFolder(parts_.folders))) +
                                            QStringLiteral("Graph7.op2"),
                                        QStringLiteral("Graph 2D option file (*.op2)"));
        if (path.isEmpty())
            return;
        // Only a name without a suffix gets one: "plot" becomes "plot.op2", while "plot.txt"
        // stays. This comes before the name check, so that the check and the writing see the same
        // final path.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".op2");
        const int answer = tavrel::app::CheckReservedFileName(path);
        // An answer of 6 leads back to the dialog and 2 gives up without writing; with other
        // answers the file is written.
        if (answer == 6)
            continue;
        if (answer == 2)
            return;
        tavrel::app::SetLastFolder(parts_.folders, path.toStdString());
        std::string reason;
        // A write error is reported with its reason and ends the command too; the loop does not
        // try again.
        if (!WriteGraphOptions(state_, path.toStdString(), &reason))
            platform::ui().messageBox(
                platform::MsgKind::Error,
                tavrel::app::WithReason(QStringLiteral("File access error ") + path, reason));
        return;
    }
}

void PreferenceCommands::PreferencesClick() {
    if (model_.BusyFlag)
        return;
    // Noted before the form can change the option, so that UpdatePreferences can tell a new label
    // source from the old one.
    LabelsFromAtOpen() = state_.graphOptions.LabelsFrom;
    TGraphOptionsForm form(state_, parts_.table, this, model_.PreferencesTabIndex, view_.dialogParent());
    if (form.exec() == QDialog::Accepted)
        UpdatePreferences();
}

void PreferenceCommands::UpdatePreferences() {
    if (model_.BusyFlag)
        return;
    view_.assembleToolBar();
    labels_.CheckLabelsAssigned();
    labels_.SetFonts();
    view_.placeToolBar();
    // Without a surface there is no layer or color list to renew, but the tool bar, fonts and
    // background are still brought up to date.
    if (view_.surface()) {
        view_.surface()->invalidateLayer();
        grouping_.makeColorList(false);
        // A new label source or grouping variable from the preferences
        // takes effect now, the file's names included.
        if (state_.graphOptions.LabelsFrom != 0 || LabelsFromAtOpen() != state_.graphOptions.LabelsFrom)
            grouping_.loadRowLabels();
        // Moved on only after the comparison above. Going from source 2 to 0 loads the row labels
        // once more, because 2 differs from 0; a further call with 0 unchanged does not load them.
        // With a source other than 0 they are loaded on each call.
        LabelsFromAtOpen() = state_.graphOptions.LabelsFrom;
    }
    // Outside the surface block, because the background belongs to the view and is set with or
    // without a surface.
    view_.setGraphBackground(toQColor(
        backgroundColor(state_.colorTables, checkedBackground(state_.graphOptions.GraphColor), false)));
    view_.plexusChanged();
    view_.updateButtons();
    view_.relayout();
}

// Stores the chosen way of showing the column points. That choice has no effect while column
// points are off, so the user is first asked to turn them on.
void PreferenceCommands::SpeciesAsClick(int tag) {
    if (model_.BusyFlag)
        return;
    TGraphOptions& o = state_.graphOptions;
    if (!o.PlotPointsCol) {
        const QString text = "Nothing to plot. Plotting " + ColumnEntityName(parts_) +
                             " requires column points options to be enabled.\rDo you wish that setting made "
                             "for you now and continue?";
        // Anything but Yes leaves both the option and SpeciesAs unchanged.
        if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return;
    }
    // Reached with the option already on or after a Yes, so setting it needs no further test.
    o.PlotPointsCol = true;
    model_.SpeciesAs = tag;
    if (view_.surface())
        view_.surface()->invalidateLayer();
    view_.relayout();
}

void PreferenceCommands::SpeciesLabelFrequencyCutoffClick() {
    if (model_.BusyFlag)
        return;
    TSpeciesFrequencyCutoffForm form(state_, ColumnEntityName(parts_), view_.dialogParent());
    if (form.exec() != QDialog::Accepted)
        return;
    // The threshold is derived from the declared count of point set 0 and the frequency option, so
    // it is worked out again once the form has been accepted. A cancelled form leaves the old
    // threshold and the layout alone.
    state_.coding.speciesFrequencyThreshold =
        speciesFrequencyThreshold(state_.points.declaredCount(0), state_.graphOptionExtras.SpeciesFrequency);
    view_.relayout();
}

} // namespace graphs
