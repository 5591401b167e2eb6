#include "graphs/data/BoxplotCommands.h"

#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TOutliersCutoffForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TViewForm.h"
#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/data/BoxplotPaintBox.h"
#include "graphs/data/BoxplotPainter.h"
#include "graphs/data/TBoxplotOptionsForm.h"
#include "graphs/data/core/BoxValuesFileWriter.h"
#include "graphs/data/core/BoxplotColumnValues.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "matrix/SlotGuards.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace app = tavrel::app;

namespace graphs {

namespace {

QString q(const std::string& s) {
    return platform::fromFileText(s);
}

// The legend's categories, in the legend's order, into a dialog's list.
template <class Form>
void addLegendCategories(Form& form, const BoxplotCategoryList& legend, const std::array<int, 32>& order) {
    for (int k = 0; k < legend.Count(); ++k) {
        const int c = order[static_cast<std::size_t>(k)];
        if (c >= 0 && c < legend.Count())
            form.addCategory(q(legend.Names[static_cast<std::size_t>(c)]), c);
    }
}

} // namespace

void BoxplotCommands::buildCommands() {
    const auto toggle = [this](bool& on) {
        return [this, &on] {
            on = !on;
            w_.Redraw();
            w_.RefreshCommands();
        };
    };
    const std::vector<GraphMenuItem> items = {
        {"&File/Save &Values", "SaveValuesResults", "&Results File", {}, [this] { SaveValues(true); }},
        {"&File/Save &Values", "SaveValuesNew", "&New File", {}, [this] { SaveValues(false); }},
        {"&File", "OpenPreferences", "&Open Preferences", {}, [this] { OpenPreferencesClick(); }},
        {"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, [this] { SavePreferencesAsClick(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { w_.TextLabelClick(); }},
        {"&Edit", "OutlierCutoff", "&Outlier Cutoff", {}, [this] { OutlierCutoffClick(); }},
        {"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [this] { RangeButtonClick(); }},
        {"&Axes", "XAxisJittering", "X Axis &Jittering", {}, toggle(w_.XJitterOn)},
        {"&Axes", "YAxisJittering", "Y Axis J&ittering", {}, toggle(w_.YJitterOn)},
        {"&Groups",
         "SwitchGroupingVariables",
         "&Switch Grouping Variables",
         {},
         [this] { w_.SwitchGroupingVariables(w_.LegendVariable == 0); }},
        {"&Groups", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
        {"&Groups", "HideCategories", "&Hide Categories", {}, [this] { HideCategoriesClick(); }},
        {"&Groups", "ReorderGroups", "Reorder &Groups", {}, [this] { ReorderGroupsClick(); }},
        {"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesClick(); }},
    };
    // File and Edit start with the output commands; the table adds the rest.
    QMenu* file = w_.AddMenu(w_.menuBar_, QStringLiteral("&File"), "FileMenu");
    w_.AddSaveCommands(file);
    QMenu* edit = w_.AddMenu(w_.menuBar_, QStringLiteral("&Edit"), "EditMenu");
    w_.AddCopyCommands(edit);
    const std::vector<QMenu*> menus = w_.AddMenuItems(w_.menuBar_, items, {file, edit});
    w_.AddPrintCommands(file);
    w_.AddCommand(file, "Close", QStringLiteral("&Close"), [this] { w_.reject(); });
    w_.AddHelpMenu(w_.menuBar_);
    for (QMenu* m : menus)
        QObject::connect(m, &QMenu::aboutToShow, &w_, [this] { MenuUpdateClick(); });
    for (auto [name, on] : {std::pair<const char*, bool*>{"XAxisJittering", &w_.XJitterOn},
                            {"YAxisJittering", &w_.YJitterOn}}) {
        Command* c = w_.CommandTable().find(QString::fromLatin1(name));
        c->checkable = true;
        c->checked = [on] { return *on; };
    }
    const struct {
        const char* command;
        const char* text;
        const char* hint;
    } buttons[] = {
        {"Print", "Print", "Print"},
        {"Preferences", "Prefs", "Preferences"},
        {"AddTextLabel", "Text", "Text label"},
        {"DefineGraphRange", "Range", "Define graph range"},
        {"XAxisJittering", "X Jitter", "X jittering"},
        {"YAxisJittering", "Y Jitter", "Y jittering"},
    };
    for (const auto& b : buttons)
        w_.AddToolButton(w_.toolBar_, QString::fromLatin1(b.command), QString::fromLatin1(b.text),
                         QString::fromLatin1(b.hint));
}

void BoxplotCommands::MenuUpdateClick() {
    const int legendCount = w_.Categories[w_.LegendVariable] ? w_.Categories[w_.LegendVariable]->Count() : 0;
    w_.Command(QStringLiteral("ReorderCategories"))
        ->setEnabled(w_.State().boxplotOptions.ShowLegend && legendCount > 1);
    w_.Command(QStringLiteral("ReorderGroups"))
        ->setEnabled(legendCount > 1 ||
                     (w_.Categories[w_.GroupVariable] && w_.Categories[w_.GroupVariable]->Count() > 1));
    w_.Command(QStringLiteral("HideCategories"))->setEnabled(legendCount >= 1);
    w_.Command(QStringLiteral("SwitchGroupingVariables"))->setEnabled(w_.Categories[0] && w_.Categories[1]);
}

void BoxplotCommands::ReorderCategoriesClick() {
    const BoxplotCategoryList* legend = w_.Categories[static_cast<std::size_t>(w_.LegendVariable)].get();
    if (!legend)
        return;
    TReorderCategoriesForm form(w_.State().coding, &w_);
    form.CallerReadsOrder = true;
    addLegendCategories(form, *legend, w_.LegendOrder);
    if (w_.runDialog(form) != QDialog::Accepted)
        return;
    for (int i = 0; i < form.SortCategoriesListBox->count() && i < 32; ++i)
        w_.LegendOrder[static_cast<std::size_t>(i)] =
            form.SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt();
    if (w_.Categories[0] && w_.Categories[1])
        OrderBoxesByLegend(w_.Boxes, w_.LegendOrder);
    w_.Redraw();
}

void BoxplotCommands::ReorderGroupsClick() {
    TReorderCategoriesForm form(w_.State().coding, &w_);
    form.setWindowTitle(QStringLiteral("Reorder Groups"));
    form.CallerReadsOrder = true;
    std::vector<int> seen;
    for (const TBoxPlotValuesRec& b : w_.Boxes)
        if (std::find(seen.begin(), seen.end(), b.GroupCategory) == seen.end()) {
            seen.push_back(b.GroupCategory);
            form.addCategory(q(b.GroupName), b.GroupCategory);
        }
    if (w_.runDialog(form) != QDialog::Accepted)
        return;
    std::vector<TBoxPlotValuesRec> ordered;
    ordered.reserve(w_.Boxes.size());
    for (int i = 0; i < form.SortCategoriesListBox->count(); ++i) {
        const int gcat = form.SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt();
        for (TBoxPlotValuesRec& b : w_.Boxes)
            if (b.GroupCategory == gcat)
                ordered.push_back(std::move(b));
    }
    if (ordered.size() == w_.Boxes.size())
        w_.Boxes = std::move(ordered);
    w_.Redraw();
}

void BoxplotCommands::HideCategoriesClick() {
    if (w_.BusyFlag)
        return;
    const BoxplotCategoryList* legend = w_.Categories[static_cast<std::size_t>(w_.LegendVariable)].get();
    if (!legend)
        return;
    THideCategoriesForm form(w_.State().coding, &w_);
    TBoxplotOptions& o = w_.State().boxplotOptions;
    addLegendCategories(form, *legend, w_.LegendOrder);
    setCodingBoxes(form, o);
    if (w_.runDialog(form) != QDialog::Accepted)
        return;
    takeCodingBoxes(form, o);
    w_.MakeBoxLists(false);
    if (w_.Categories[0] && w_.Categories[1])
        OrderBoxesByLegend(w_.Boxes, w_.LegendOrder);
    w_.Redraw();
}

void BoxplotCommands::OutlierCutoffClick() {
    if (w_.BusyFlag)
        return;
    TOutliersCutoffForm form(w_.State().boxplotOptions, &w_);
    if (w_.runDialog(form) != QDialog::Accepted)
        return;
    w_.UserRange = false;
    w_.MakeBoxLists(false);
    w_.SetButtons();
    w_.Redraw();
}

void BoxplotCommands::RangeButtonClick() {
    if (w_.BusyFlag || !w_.SetUpDone)
        return;
    AxisRangeRow row;
    row.title = platform::toFileText(w_.AxisTitleTexts[1]);
    row.dataMinimum = w_.DataMinimum;
    row.dataMaximum = w_.DataMaximum;
    row.intervalMinimum = w_.DataMinimum;
    row.intervalMaximum = w_.DataMaximum;
    row.plotMinimum = w_.AxisMinimum;
    row.plotMaximum = w_.AxisMaximum;
    row.userInterval = w_.UserTickInterval;
    row.userDecimals = w_.UserTickDecimals;
    TBoxplotOptions& o = w_.State().boxplotOptions;
    AxisRangeDialog dialog({row}, w_.UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::BoxplotRange, &w_);
    if (w_.runDialog(dialog) != QDialog::Accepted)
        return;
    const AxisRangeRow& r = dialog.Rows().front();
    w_.UserRange = dialog.UserRange();
    w_.AxisMinimum = w_.UserRange ? r.plotMinimum : w_.DataMinimum;
    w_.AxisMaximum = w_.UserRange ? r.plotMaximum : w_.DataMaximum;
    w_.UserTickInterval = r.userInterval;
    w_.UserTickDecimals = r.userDecimals;
    o.TickMarks = dialog.Ticks().TickMarks;
    o.TickLabels = dialog.Ticks().TickLabels;
    o.LabelEveryOtherTick = dialog.Ticks().LabelEveryOtherTick;
    w_.MakeBoxLists(false);
    w_.Redraw();
}

void BoxplotCommands::PreferencesClick() {
    if (w_.BusyFlag)
        return;
    TBoxplotOptionsForm form(w_, &w_);
    form.PageControl(w_.preferencesPage_);
    const int result = w_.runDialog(form);
    w_.preferencesPage_ = form.CurrentPage();
    if (result == QDialog::Accepted)
        w_.UpdatePreferences();
}

void BoxplotCommands::OpenPreferencesClick() {
    const QString path = platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                                     QStringLiteral("Boxplot option file (*.op9)"));
    if (path.isEmpty())
        return;
    if (!ReadBoxplotOptions(w_.State(), path.toStdString())) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
        return;
    }
    w_.UpdatePreferences();
}

void BoxplotCommands::SavePreferencesAsClick() {
    QString path =
        platform::ui().saveFileName(QStringLiteral("Save Preferences File As"), QStringLiteral("Graph7.op9"),
                                    QStringLiteral("Boxplot option file (*.op9)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".op9");
    if (!WriteBoxplotOptions(w_.State(), path.toStdString()))
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
}

void BoxplotCommands::SaveValues(bool resultsFile) {
    if (w_.BusyFlag || !w_.SetUpDone)
        return;
    TBoxplotOptions& o = w_.State().boxplotOptions;
    QString path;
    if (resultsFile) {
        if (w_.ResultModifiedOK && !w_.ResultModifiedOK())
            return;
        if (!w_.ResultFilePath)
            return;
        path = w_.ResultFilePath();
    } else {
        for (;;) {
            QString filter = BoxValuesFileWriter::IsCsvName(o.StatisticsFile)
                                 ? QStringLiteral("Comma-delimited (*.csv)")
                                 : QStringLiteral("Text file (*.txt)");
            path = platform::ui().saveFileName(
                QStringLiteral("Save Boxplot Values As"), q(o.StatisticsFile),
                QStringLiteral("Text file (*.txt);;Comma-delimited (*.csv);;All files (*.*)"), &filter);
            if (path.isEmpty())
                return;
            if (QFileInfo(path).suffix().isEmpty())
                path +=
                    filter.contains(QStringLiteral("csv")) ? QStringLiteral(".csv") : QStringLiteral(".txt");
            const int answer = tavrel::app::CheckReservedFileName(path);
            if (answer == 6) // ask again
                continue;
            if (answer == 2) // cancelled
                return;
            break;
        }
        o.StatisticsFile = platform::toFileText(path);
    }
    if (!WriteValuesFile(path))
        return;
    if (resultsFile && w_.OpenResultFile)
        w_.OpenResultFile();
    auto* view = w_.findChild<TViewForm*>(QStringLiteral("StatisticsView"));
    if (!view) {
        view = new TViewForm(&w_);
        view->setObjectName(QStringLiteral("StatisticsView"));
        view->setWindowTitle(QStringLiteral("Boxplot Statistics"));
    }
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        view->Memo->setPlainText(platform::fromFileText(f.readAll().toStdString()));
    view->show();
}

bool BoxplotCommands::WriteValuesFile(const QString& path) {
    w_.BusyFlag = true;
    const TBoxplotOptions& o = w_.State().boxplotOptions;
    BoxValuesFileInput in;
    in.Csv = BoxValuesFileWriter::IsCsvName(path.toStdString());
    in.Description = platform::toFileText(AnalysisDescription(w_.Options()));
    in.VariableName = platform::toFileText(w_.AxisTitleTexts[1]);
    in.GroupingCount = w_.Categories[0] && w_.Categories[1] ? 2 : w_.Categories[0] ? 1 : 0;
    const std::string names[2] = {o.GroupingVar, o.NestingVar};
    in.GroupVariableName = names[w_.GroupVariable];
    in.LegendVariableName = in.GroupingCount == 2 ? names[w_.LegendVariable] : names[0];
    in.Measure = o.MeasureOfSpread;
    in.AxisMaximum = w_.AxisMaximum;
    in.Boxes = &w_.Boxes;
    in.MissingBoxes = &w_.MissingBoxes;
    in.DecimalSeparator = QLocale().decimalPoint().at(0).toLatin1();
    if (!in.DecimalSeparator)
        in.DecimalSeparator = '.';
    in.DateLine = w_.DateLine ? w_.DateLine() : std::string();
    const std::string text = BoxValuesFileWriter::Text(in);
    QSaveFile file(path);
    const bool ok =
        file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
        file.commit();
    w_.BusyFlag = false;
    if (!ok)
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
    return ok;
}

} // namespace graphs
