#include "graphs/plots/DistributionsCommands.h"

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
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <fstream>

namespace graphs {

namespace {

const PreferencesFileCommands& preferencesFile() {
    static const PreferencesFileCommands commands(QStringLiteral("Distributions option file (*.op8)"),
                                                  QStringLiteral("op8"));
    return commands;
}

using platform::MsgKind;

QString q(const std::string& s) {
    return platform::fromFileText(s);
}

} // namespace

void DistributionsCommands::buildCommands() {
    const auto help = [this](const char* which) {
        return [this, which] {
            if (w_.Host.Help)
                w_.Host.Help(which);
        };
    };
    // Each command with the hint of its tool-bar button (null: none).
    const std::vector<std::pair<GraphMenuItem, const char*>> table = {
        {{"&File", "OpenGraph", "Open Data For &Graph", {}, [this] { OpenGraphFileClick(); }}, nullptr},
        {{"&File", "SaveDataAs", "Save &Data For Graph As", {}, [this] { SaveDataAsClick(); }}, nullptr},
        {{"&File", "SaveGraph", "&Save Graph", {}, [this] { w_.Output->SaveGraph(); }}, nullptr},
        {{"&File", "SaveGraphAs", "Save Graph &As", {}, [this] { w_.Output->SaveGraphAs(); }}, nullptr},
        {{"&File", "Resolution", "&Resolution", {}, [this] { w_.Output->Resolution(); }}, nullptr},
        {{"&File", "OpenPreferences", "&Open Preferences", {}, [this] { OpenPreferencesClick(); }}, nullptr},
        {{"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, [this] { SavePreferencesAsClick(); }},
         nullptr},
        {{"&File", "Print", "&Print", {}, [this] { w_.Output->Print(); }}, "Print"},
        {{"&File", "PrintPreview", "Print Pre&view", {}, [this] { w_.Output->PrintPreview(); }}, nullptr},
        {{"&File", "PrintSetup", "Pri&nt Setup", {}, [this] { w_.Output->PrintSetup(); }}, nullptr},
        {{"&File", "PageSetup", "Pa&ge Setup", {}, [this] { w_.Output->PageSetup(); }}, nullptr},
        {{"&File", "Close", "&Close", {}, [this] { w_.close(); }}, nullptr},
        {{"&Edit", "CopyAsMetafile", "&Copy As Metafile", QKeySequence(Qt::CTRL | Qt::Key_C),
          [this] { w_.Output->CopyToClipboard(false); }},
         nullptr},
        {{"&Edit", "CopyAsBitmap", "Copy As &Bitmap", QKeySequence(Qt::CTRL | Qt::Key_B),
          [this] { w_.Output->CopyToClipboard(true); }},
         nullptr},
        {{"&Edit", "EditResolution", "&Resolution", {}, [this] { w_.Output->Resolution(); }}, nullptr},
        {{"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { w_.TextSpeedButtonClick(); }},
         "Text label"},
        {{"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [this] { RangeButtonClick(); }},
         "Define graph range"},
        {{"&Axes", "XvsY", "&X vs Y", {}, [this] { w_.SwapAxes(false); }}, nullptr},
        {{"&Axes", "YvsX", "&Y vs X", {}, [this] { w_.SwapAxes(true); }}, nullptr},
        {{"&Distributions", "Previous", "Pre&vious", {}, [this] { w_.PreviousClick(); }}, "Previous"},
        {{"&Distributions", "Next", "&Next", {}, [this] { w_.NextClick(); }}, "Next"},
        {{"&Distributions",
          "PlotSingle",
          "Plot &Single Distribution",
          {},
          [this] { w_.SingleSpeciesPlotClick(); }},
         "Plot single distribution"},
        {{"&Distributions",
          "PlotMultiple",
          "Plot &Multiple Distributions",
          {},
          [this] { w_.MultipleSpeciesPlotClick(); }},
         "Plot multiple distributions"},
        {{"&Distributions",
          "PlotFiles",
          "Plot Distributions From Multiple &Files",
          {},
          [this] { MultipleFilesClick(); }},
         "Plot distributions from multiple files"},
        {{"&Distributions",
          "ReorderCategories",
          "&Reorder Categories",
          {},
          [this] { ReorderCategoriesClick(); }},
         nullptr},
        {{"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesSpeedButtonClick(); }},
         "Preferences"},
        {{"&Help", "Contents", "&Contents", {}, help("Contents")}, nullptr},
        {{"&Help",
          "FrequentlyAskedQuestions",
          "&Frequently Asked Questions",
          {},
          help("FrequentlyAskedQuestions")},
         nullptr},
        {{"&Help", "TechnicalSupport", "T&echnical Support", {}, help("TechnicalSupport")}, nullptr},
        {{"&Help", "InternetSupport", "&Internet Support", {}, help("InternetSupport")}, nullptr},
        {{"&Help", "About", "&About", {}, help("About")}, nullptr},
    };
    // The value labels and the variable list lead the tool bar.
    w_.xScatterLabel_ = new QLabel(w_.toolBar_);
    w_.xScatterLabel_->setObjectName(QStringLiteral("XScatterLabel"));
    w_.toolBar_->addWidget(w_.xScatterLabel_);
    w_.yScatterLabel_ = new QLabel(QStringLiteral("Y:"), w_.toolBar_);
    w_.yScatterLabel_->setObjectName(QStringLiteral("YScatterLabel"));
    w_.toolBar_->addWidget(w_.yScatterLabel_);
    w_.toolBar_->addWidget(w_.YAxisComboBox);
    std::vector<GraphMenuItem> items;
    for (const auto& entry : table)
        items.push_back(entry.first);
    for (QMenu* menu : w_.AddMenuItems(w_.menuBar_, items)) {
        const QString title = menu->title();
        if (title == QLatin1String("&File") || title == QLatin1String("&Edit"))
            QObject::connect(menu, &QMenu::aboutToShow, &w_, [this] { MenuUpdateClick(); });
        else
            QObject::connect(menu, &QMenu::aboutToShow, &w_, [this] { w_.UpdateButtons(); });
    }
    auto* axes = new QActionGroup(&w_);
    auto* modes = new QActionGroup(&w_);
    for (const auto& [item, toolTip] : table) {
        const QString name = QString::fromLatin1(item.name);
        QAction* a = w_.action(name);
        if (name == QLatin1String("XvsY") || name == QLatin1String("YvsX")) {
            a->setCheckable(true);
            axes->addAction(a);
        } else if (name.startsWith(QLatin1String("Plot"))) {
            a->setCheckable(true);
            modes->addAction(a);
        }
        if (toolTip) {
            QToolButton* b = w_.AddToolButton(w_.toolBar_, name, QString::fromLatin1(toolTip),
                                              QString::fromLatin1(toolTip));
            b->setObjectName(name + QStringLiteral("Button"));
        }
    }
    // The swap button toggles; the Axes menu sets it either way.
    Command swap;
    swap.name = "SwapAxes";
    swap.checkable = true;
    swap.checked = [this] { return w_.XAxisSlot == 1; };
    swap.handler = [this] { w_.SwapAxes(w_.XAxisSlot == 0); };
    w_.CommandTable().add(nullptr, std::move(swap), &w_);
    w_.AddToolButton(w_.toolBar_, QStringLiteral("SwapAxes"), QStringLiteral("Swap axes"),
                     QStringLiteral("Swap axes"))
        ->setObjectName(QStringLiteral("SwapAxisSpeedButton"));
    w_.Command(QStringLiteral("XvsY"))->setChecked(true);
    w_.Command(QStringLiteral("PlotSingle"))->setChecked(true);
}

void DistributionsCommands::MenuUpdateClick() {
    w_.Command(QStringLiteral("SaveGraph"))->setEnabled(!w_.Output->LastGraphFileName().isEmpty());
    w_.Command(QStringLiteral("SaveDataAs"))->setEnabled(w_.PlotMode != 2);
    w_.Command(QStringLiteral("CopyAsBitmap"))->setText(w_.Output->CopyAsBitmapCaption());
    w_.Command(QStringLiteral("Resolution"))->setText(w_.Output->ResolutionCaption());
    w_.Command(QStringLiteral("EditResolution"))->setText(w_.Output->ResolutionCaption());
}

void DistributionsCommands::ReorderCategoriesClick() {
    const auto entries = w_.LegendEntries();
    if (entries.size() < 2 || !w_.State().distributionsPlotOptions.ShowLegend)
        return;
    TReorderCategoriesForm form(w_.State().coding, &w_);
    form.CallerReadsOrder = true;
    form.helpTopic = help::DistributionsCategoryOrder;
    for (const auto& [series, text] : entries)
        form.addCategory(text, series);
    if (w_.runDialog(form) != QDialog::Accepted)
        return;
    // The listed series take the first places in their new order; the
    // others follow as they were.
    std::vector<int> order;
    for (int i = 0; i < form.SortCategoriesListBox->count(); ++i)
        order.push_back(form.SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt());
    for (int series : w_.LegendOrder)
        if (std::find(order.begin(), order.end(), series) == order.end())
            order.push_back(series);
    for (int i = 0; i < MaxDistributionSeries; ++i)
        w_.LegendOrder[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)];
    w_.relayout();
}

void DistributionsCommands::MultipleFilesClick() {
    const QStringList files =
        w_.DistributionFileList.isEmpty() ? QStringList{w_.FileName} : w_.DistributionFileList;
    const auto browse = [this] {
        return platform::ui().openFileName(QStringLiteral("Open Distributions File"),
                                           q(tavrel::app::GetDefaultFolder(w_.Folders())),
                                           QStringLiteral("Distributions file (*.gr);;All files (*.*)"));
    };
    TDistributionFileSpecsForm form(
        files, w_.Host.History ? w_.Host.History() : QStringList(),
        w_.AxisTitleTexts[1].isEmpty() ? w_.VerticalAxisTitle : w_.AxisTitleTexts[1], browse, &w_);
    form.SaveDistrib = [this] {
        const QString before = w_.FileName;
        SaveDataAsClick();
        return w_.FileName != before ? w_.FileName : QString();
    };
    if (w_.runDialog(form) != QDialog::Accepted) {
        w_.UpdateButtons();
        return;
    }
    w_.DistributionFileList = form.Files();
    if (form.FirstFileRemoved) {
        // The first file remaining becomes the open file: its names fill
        // the list of distributions.
        w_.FileName = w_.DistributionFileList.front();
        const QString keep = w_.YAxisComboBox->currentText();
        w_.PlotMode = 0;
        w_.LoadGraphPoints();
        const int i = w_.YAxisComboBox->findText(keep);
        if (i >= 0)
            w_.YAxisComboBox->setCurrentIndex(i);
    }
    w_.PlotMode = 2;
    w_.VerticalAxisTitle = form.Title();
    w_.AxisTitleTexts[1] = w_.VerticalAxisTitle;
    w_.AxisTitleTexts[0] = QStringLiteral("Value");
    w_.reloadPoints();
}

void DistributionsCommands::RangeButtonClick() {
    if (!w_.Loaded || w_.Points.empty())
        return;
    std::vector<AxisRangeRow> rows;
    for (int slot : {w_.XAxisSlot, w_.YAxisSlot}) {
        AxisRangeRow r;
        r.title = platform::toFileText(w_.AxisTitleTexts[slot]);
        float mn = 3.4e38f, mx = -3.4e38f;
        for (const TDistributionPoint& p : w_.Points)
            if (!p.Missing) {
                mn = std::min(mn, p.Value[slot]);
                mx = std::max(mx, p.Value[slot]);
            }
        r.dataMinimum = r.intervalMinimum = mn;
        r.dataMaximum = r.intervalMaximum = mx;
        r.plotMinimum = w_.UserRange ? w_.PlotMinimum[slot] : mn;
        r.plotMaximum = w_.UserRange ? w_.PlotMaximum[slot] : mx;
        r.userInterval = w_.UserTickInterval[slot];
        r.userDecimals = w_.TickDecimals[slot];
        rows.push_back(r);
    }
    TDistributionsPlotOptions& o = w_.State().distributionsPlotOptions;
    AxisRangeDialog dialog(rows, w_.UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::DistributionsRange, &w_);
    if (w_.runDialog(dialog) == QDialog::Accepted) {
        const int axisSlot[2] = {w_.XAxisSlot, w_.YAxisSlot};
        for (int k = 0; k < 2; ++k) {
            const AxisRangeRow& r = dialog.Rows()[static_cast<std::size_t>(k)];
            w_.PlotMinimum[axisSlot[k]] = r.plotMinimum;
            w_.PlotMaximum[axisSlot[k]] = r.plotMaximum;
            w_.UserTickInterval[axisSlot[k]] = r.userInterval;
            w_.TickDecimals[axisSlot[k]] = r.userDecimals;
        }
        w_.UserRange = dialog.UserRange();
        o.TickMarks = dialog.Ticks().TickMarks;
        o.TickLabels = dialog.Ticks().TickLabels;
        o.LabelEveryOtherTick = dialog.Ticks().LabelEveryOtherTick;
    }
    w_.relayout();
}

void DistributionsCommands::OpenGraphFileClick() {
    if (!w_.Host.OpenADistributionsFile || !w_.Host.OpenADistributionsFile())
        return;
    w_.PlotMode = 0;
    w_.XAxisSlot = 0;
    w_.YAxisSlot = 1;
    w_.UserRange = false;
    w_.LoadGraphPoints();
    w_.UpdateButtons();
    w_.shownReason_.clear();
    w_.relayout();
}

void DistributionsCommands::SaveDataAsClick() {
    if (!w_.Loaded)
        return;
    const QStringList history = w_.Host.History ? w_.Host.History() : QStringList();
    const QString initial =
        history.isEmpty() ? q(tavrel::app::GetDefaultFolder(w_.Folders())) : history.front();
    const QString chosen =
        GraphWindow::AskSaveFileName(QStringLiteral("Save Distributions As"), initial,
                                     QStringLiteral("Distributions file (*.gr)"), QStringLiteral("gr"));
    if (chosen.isEmpty())
        return;
    if (!w_.Host.CopyFile || !w_.Host.CopyFile(w_.FileName, chosen))
        return;
    // The copy reopens in single mode on the distribution shown.
    if (!patchDistributionsSettings(platform::toFileText(chosen),
                                    std::max(0, w_.YAxisComboBox->currentIndex())))
        return;
    if (w_.Host.AddToHistory)
        w_.Host.AddToHistory(chosen);
    w_.FileName = chosen;
    w_.SetCaption();
}

void DistributionsCommands::PreferencesSpeedButtonClick() {
    TDistributionsOptionsForm form(
        w_.State(), w_.PlotMode == 0, w_.PreferencesPage, [this] { w_.UpdatePreferences(); }, &w_);
    form.LegendEntries = static_cast<int>(w_.LegendEntries().size());
    form.ShadesAsked = &w_.shadesAsked_;
    const int result = w_.runDialog(form);
    w_.PreferencesPage = form.Page();
    if (result == QDialog::Accepted)
        w_.UpdatePreferences();
}

void DistributionsCommands::OpenPreferencesClick() {
    if (preferencesFile().Open(w_.Folders(), [this](const std::string& path) {
            return ReadDistributionsPlotOptions(w_.State(), path);
        }))
        w_.UpdatePreferences();
}

void DistributionsCommands::SavePreferencesAsClick() {
    preferencesFile().SaveAs(w_.Folders(), [this](const std::string& path) {
        return WriteDistributionsPlotOptions(w_.State(), path);
    });
}

} // namespace graphs
