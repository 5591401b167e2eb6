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
#include "graphs/ordination/TGraphMainForm.h"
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

void PreferenceCommands::OpenPreferencesClick() {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    const QString path = platform::ui().openFileName(
        QStringLiteral("Open Preferences File"),
        QString::fromStdString(tavrel::app::GetDefaultFolder(form_.Parts().folders)),
        QStringLiteral("Graph 2D option file (*.op2)"));
    if (path.isEmpty())
        return;
    tavrel::app::SetLastFolder(form_.Parts().folders, path.toStdString());
    if (!ReadGraphOptions(win->State(), path.toStdString())) {
        tavrel::app::FileAccessError(path);
        return;
    }
    win->UpdateButtons();
    win->UpdatePreferences();
}

void PreferenceCommands::SavePreferencesAsClick() {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    for (;;) {
        QString path =
            platform::ui().saveFileName(QStringLiteral("Save Preferences File As"),
                                        QString::fromStdString(tavrel::app::IncludeTrailingSeparator(
                                            tavrel::app::GetDefaultFolder(form_.Parts().folders))) +
                                            QStringLiteral("Graph7.op2"),
                                        QStringLiteral("Graph 2D option file (*.op2)"));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".op2");
        const int answer = tavrel::app::CheckReservedFileName(path);
        if (answer == 6)
            continue;
        if (answer == 2)
            return;
        tavrel::app::SetLastFolder(form_.Parts().folders, path.toStdString());
        if (!WriteGraphOptions(win->State(), path.toStdString()))
            tavrel::app::FileAccessError(path);
        return;
    }
}

void PreferenceCommands::PreferencesClick() {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    LabelsFromAtOpen() = form_.State().graphOptions.LabelsFrom;
    TGraphOptionsForm form(win->State(), win->Parts().table, win, win->Model().PreferencesTabIndex);
    if (form.exec() == QDialog::Accepted)
        win->UpdatePreferences();
}

void PreferenceCommands::UpdatePreferences() {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    win->AssembleToolBar();
    win->CheckLabelsAssigned();
    win->SetFonts();
    win->SetToolBar();
    if (win->ScatterPlot) {
        win->ScatterPlot->invalidateLayer();
        win->makeColorList(false);
        // A new label source or grouping variable from the preferences
        // takes effect now, the file's names included.
        if (form_.State().graphOptions.LabelsFrom != 0 ||
            LabelsFromAtOpen() != form_.State().graphOptions.LabelsFrom)
            win->loadRowLabels();
        LabelsFromAtOpen() = form_.State().graphOptions.LabelsFrom;
    }
    QPalette pal = win->ClientArea->palette();
    pal.setColor(QPalette::Window,
                 toQColor(backgroundColor(form_.State().colorTables,
                                          checkedBackground(form_.State().graphOptions.GraphColor), false)));
    win->ClientArea->setPalette(pal);
    win->SetPlexusHintAndState();
    win->UpdateButtons();
    win->FormResize();
}

void PreferenceCommands::SpeciesAsClick(int tag) {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    TGraphOptions& o = form_.State().graphOptions;
    if (!o.PlotPointsCol) {
        const QString text = "Nothing to plot. Plotting " + ColumnEntityName(win->Parts()) +
                             " requires column points options to be enabled.\rDo you wish that setting made "
                             "for you now and continue?";
        if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return;
    }
    o.PlotPointsCol = true;
    win->Model().SpeciesAs = tag;
    if (win->ScatterPlot)
        win->ScatterPlot->invalidateLayer();
    win->FormResize();
}

void PreferenceCommands::SpeciesLabelFrequencyCutoffClick() {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    TSpeciesFrequencyCutoffForm form(win->State(), ColumnEntityName(win->Parts()), win);
    if (form.exec() != QDialog::Accepted)
        return;
    form_.State().coding.speciesFrequencyThreshold = speciesFrequencyThreshold(
        form_.State().points.declaredCount(0), form_.State().graphOptionExtras.SpeciesFrequency);
    win->FormResize();
}

} // namespace graphs
