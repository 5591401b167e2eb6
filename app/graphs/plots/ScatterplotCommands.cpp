#include "graphs/plots/ScatterplotCommands.h"

#include "base/core/FileUtils.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/GraphToolBar.h"
#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TConvexHullsForm.h"
#include "graphs/common/TConvexHullsIntersectionForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/THideConvexHullsForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/HullMembership.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/plots/ScatterplotLabels.h"
#include "graphs/plots/ScatterplotPaintBox.h"
#include "graphs/plots/ScatterplotPainter.h"
#include "graphs/plots/TScatterplotOptionsForm.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/TGraphSharedSettings.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>

namespace app = tavrel::app;

namespace graphs {

namespace {

QString q(const std::string& s) {
    return platform::fromFileText(s);
}

const PreferencesFileCommands& preferencesFile() {
    static const PreferencesFileCommands commands(QStringLiteral("Scatter Plot option file (*.op1)"),
                                                  QStringLiteral("op1"));
    return commands;
}

// The categories, in the order the user gave them, into a dialog's list.
template <class Form>
void addCategoriesInOrder(const GroupCodingState& coding, Form& form,
                          const std::vector<std::string>& categories) {
    const OrderArray& order = coding.categoryOrder;
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(categories.size()))
            form.addCategory(q(categories[static_cast<std::size_t>(k)]), k);
    }
}

} // namespace

void ScatterplotCommands::buildToolBar(QHBoxLayout* bar) {
    const auto button = [&](const char* name, const QString& text, const QString& hint, bool toggle) {
        auto* b = MakeToolButton(&w_, name, text, hint, toggle);
        w_.buttons_[QString::fromLatin1(name)] = b;
        return b;
    };
    auto* print = button("PrintSpeedButton", QStringLiteral("Print"), QStringLiteral("Print"), false);
    auto* hulls =
        button("ConvexHullsSpeedButton", QStringLiteral("Hulls"), QStringLiteral("Convex Hulls"), true);
    bar->addWidget(print);
    bar->addWidget(hulls);
    auto* xLabel = new QLabel(QStringLiteral("X:"), &w_);
    xLabel->setObjectName(QStringLiteral("XScatterLabel"));
    auto* yLabel = new QLabel(QStringLiteral("Y:"), &w_);
    yLabel->setObjectName(QStringLiteral("YScatterLabel"));
    auto* px = button("PreviousXSpeedBtn", QStringLiteral("<"), QStringLiteral("Previous axis"), false);
    auto* nx = button("NextXSpeedBtn", QStringLiteral(">"), QStringLiteral("Next axis"), false);
    auto* py = button("PreviousYSpeedBtn", QStringLiteral("<"), QStringLiteral("Previous axis"), false);
    auto* ny = button("NextYSpeedBtn", QStringLiteral(">"), QStringLiteral("Next axis"), false);
    bar->addWidget(xLabel);
    bar->addWidget(px);
    bar->addWidget(w_.XAxisComboBox, 1);
    bar->addWidget(nx);
    bar->addWidget(yLabel);
    bar->addWidget(py);
    bar->addWidget(w_.YAxisComboBox, 1);
    bar->addWidget(ny);
    auto* xj = button("XJitteringSpeedButton", QStringLiteral("Jx"), QString(), true);
    auto* yj = button("YJitteringSpeedButton", QStringLiteral("Jy"), QString(), true);
    auto* swap = button("SwapAxisSpeedButton", QStringLiteral("Swap"), QStringLiteral("Swap XY axis"), true);
    auto* range = button("RangeButton", QStringLiteral("Range"), QStringLiteral("Define graph range"), false);
    auto* prefs =
        button("PreferencesSpeedButton", QStringLiteral("Prefs"), QStringLiteral("Preferences"), false);
    auto* text = button("SpeedButton1", QStringLiteral("Text"), QStringLiteral("Text label"), false);
    QObject::connect(text, &QToolButton::clicked, &w_, [this] { w_.labels_->TextSpeedButtonClick(); });
    for (QToolButton* b : {xj, yj, swap, range, prefs, text})
        bar->addWidget(b);
    QObject::connect(print, &QToolButton::clicked, &w_, [this] { w_.Output->Print(); });
    QObject::connect(hulls, &QToolButton::clicked, &w_, [this] { ConvexHullsSpeedButtonClick(); });
    QObject::connect(px, &QToolButton::clicked, &w_, [this] { w_.StepVariable(0, -1); });
    QObject::connect(nx, &QToolButton::clicked, &w_, [this] { w_.StepVariable(0, 1); });
    QObject::connect(py, &QToolButton::clicked, &w_, [this] { w_.StepVariable(1, -1); });
    QObject::connect(ny, &QToolButton::clicked, &w_, [this] { w_.StepVariable(1, 1); });
    QObject::connect(xj, &QToolButton::clicked, &w_, [this] { w_.XYJitteringSpeedButtonClick(); });
    QObject::connect(yj, &QToolButton::clicked, &w_, [this] { w_.XYJitteringSpeedButtonClick(); });
    QObject::connect(swap, &QToolButton::toggled, &w_, [this](bool down) { w_.SwapSpeedBtnClick(down); });
    QObject::connect(range, &QToolButton::clicked, &w_, [this] { RangeButtonClick(); });
    QObject::connect(prefs, &QToolButton::clicked, &w_, [this] { PreferencesSpeedButtonClick(); });
    // The buttons that do what a menu command does name it.
    for (auto [b, command] : {std::pair{print, "Print"}, std::pair{range, "DefineGraphRange"},
                              std::pair{prefs, "Preferences"}, std::pair{text, "AddTextLabel"}})
        b->setProperty("command", QString::fromLatin1(command));
}

void ScatterplotCommands::MenuUpdateClick() {
    w_.Command(QStringLiteral("SaveGraph"))->setEnabled(w_.Loaded);
    w_.Command(QStringLiteral("CopyAsBitmap"))->setText(w_.Output->CopyAsBitmapCaption());
    w_.Command(QStringLiteral("Resolution"))->setText(w_.Output->ResolutionCaption());
    w_.Command(QStringLiteral("EditResolution"))->setText(w_.Output->ResolutionCaption());
    const bool swapped = w_.Button(QStringLiteral("SwapAxisSpeedButton"))->isChecked();
    w_.Command(QStringLiteral("XvsY"))->setChecked(!swapped);
    w_.Command(QStringLiteral("YvsX"))->setChecked(swapped);
    w_.Command(QStringLiteral("XAxisJittering"))->setChecked(w_.XJitterOn);
    w_.Command(QStringLiteral("YAxisJittering"))->setChecked(w_.YJitterOn);
    const bool grouped = !w_.Categories.empty();
    w_.Command(QStringLiteral("ReorderCategories"))
        ->setEnabled(w_.Categories.size() > 1 && w_.State().scatterplotOptions.ShowLegend);
    w_.Command(QStringLiteral("HideCategories"))->setEnabled(grouped);
    w_.Command(QStringLiteral("SelectGroupingVariable"))->setEnabled(!w_.GroupVariables.empty());
    w_.Command(QStringLiteral("HideConvexHulls"))->setEnabled(w_.Categories.size() > 1);
    w_.Command(QStringLiteral("ConvexHullsIntersection"))->setEnabled(w_.HullsOn && grouped);
}

void ScatterplotCommands::buildCommands() {
    const std::vector<GraphMenuItem> table = {
        {"&File", "SaveGraph", "&Save Graph", {}, [this] { w_.Output->SaveGraph(); }},
        {"&File", "SaveGraphAs", "Save Graph &As", {}, [this] { w_.Output->SaveGraphAs(); }},
        {"&File", "Resolution", "&Resolution", {}, [this] { w_.Output->Resolution(); }},
        {"&File", "OpenPreferences", "&Open Preferences", {}, [this] { OpenPreferencesClick(); }},
        {"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, [this] { SavePreferencesAsClick(); }},
        {"&File", "Print", "&Print", {}, [this] { w_.Output->Print(); }},
        {"&File", "PrintPreview", "Print Pre&view", {}, [this] { w_.Output->PrintPreview(); }},
        {"&File", "PrintSetup", "Pri&nt Setup", {}, [this] { w_.Output->PrintSetup(); }},
        {"&File", "PageSetup", "Pa&ge Setup", {}, [this] { w_.Output->PageSetup(); }},
        {"&File", "Exit", "&Close", {}, [this] { w_.reject(); }},
        {"&Edit", "Copy", "&Copy As Metafile", {}, [this] { w_.Output->CopyToClipboard(false); }},
        {"&Edit", "CopyAsBitmap", "Copy As &Bitmap", {}, [this] { w_.Output->CopyToClipboard(true); }},
        {"&Edit", "EditResolution", "&Resolution", {}, [this] { w_.Output->Resolution(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { w_.labels_->TextSpeedButtonClick(); }},
        {"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [this] { RangeButtonClick(); }},
        {"&Axes",
         "XAxisJittering",
         "X Axis &Jittering",
         {},
         [this] {
             w_.Button(QStringLiteral("XJitteringSpeedButton"))->toggle();
             w_.XYJitteringSpeedButtonClick();
         }},
        {"&Axes",
         "YAxisJittering",
         "Y Axis J&ittering",
         {},
         [this] {
             w_.Button(QStringLiteral("YJitteringSpeedButton"))->toggle();
             w_.XYJitteringSpeedButtonClick();
         }},
        {"&Axes",
         "XvsY",
         "&X vs Y",
         {},
         [this] { w_.Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(false); }},
        {"&Axes",
         "YvsX",
         "&Y vs X",
         {},
         [this] { w_.Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(true); }},
        {"&Groups",
         "SelectGroupingVariable",
         "&Select Grouping Variable",
         {},
         [this] { SelectGroupClick(); }},
        {"&Groups", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
        {"&Groups", "HideCategories", "&Hide Categories", {}, [this] { HideCategoriesClick(); }},
        {"&Groups", "HideConvexHulls", "Hide Con&vex Hulls", {}, [this] { HideConvexHullsClick(); }},
        {"&Groups",
         "ConvexHullsIntersection",
         "&Convex Hulls Intersection",
         {},
         [this] { ConvexHullIsIntersectionClick(); }},
        {"O&ptions", "Preferences", "&Preferences", {}, [this] { PreferencesSpeedButtonClick(); }},
    };
    for (QMenu* menu : w_.AddMenuItems(w_.menuBar_, table)) {
        QObject::connect(menu, &QMenu::aboutToShow, &w_, [this] { MenuUpdateClick(); });
        if (menu->title() == QLatin1String("&Groups")) {
            w_.groupsMenu_ = menu;
            w_.groupsMenu_->setObjectName(QStringLiteral("GroupsMenu"));
        }
    }
    for (const char* name : {"XAxisJittering", "YAxisJittering", "XvsY", "YvsX"})
        w_.Command(QString::fromLatin1(name))->setCheckable(true);
    w_.Command(QStringLiteral("Copy"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    w_.Command(QStringLiteral("CopyAsBitmap"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    w_.AddHelpMenu(w_.menuBar_);
}

void ScatterplotCommands::rebuildGroupsMenu() {
    // The grouping variables head the menu, the one in use ticked; the
    // group commands follow.
    for (QAction* a : w_.groupsMenu_->actions())
        if (a->property("groupVariable").isValid() || a->isSeparator())
            w_.groupsMenu_->removeAction(a), a->deleteLater();
    QAction* first = w_.groupsMenu_->actions().isEmpty() ? nullptr : w_.groupsMenu_->actions().front();
    for (std::size_t i = 0; i < w_.GroupVariables.size(); ++i) {
        // The variable's command, "GroupVariable" + its place, made the first
        // time a list is that long and kept for the next list.
        const int index = static_cast<int>(i);
        const std::string name = "GroupVariable" + std::to_string(i);
        if (!w_.CommandTable().table().find(name)) {
            tavrel::app::Command c;
            c.name = name;
            c.checkable = true;
            c.checked = [this, index] { return index == w_.GroupVariableIndex; };
            c.handler = [this, index] {
                if (index >= static_cast<int>(w_.GroupVariables.size()))
                    return;
                w_.SelectGroupVariable(index);
                w_.CkCodingEnabled();
            };
            w_.CommandTable().add(nullptr, std::move(c), &w_);
        }
        auto* a = new QAction(q(w_.GroupVariables[i].name), w_.groupsMenu_);
        a->setObjectName(QString::fromStdString(name));
        a->setProperty("groupVariable", index);
        a->setCheckable(true);
        a->setChecked(index == w_.GroupVariableIndex);
        w_.CommandTable().bind(a, name, &w_);
        w_.groupsMenu_->insertAction(first, a);
    }
    if (!w_.GroupVariables.empty())
        w_.groupsMenu_->insertSeparator(first);
}

void ScatterplotCommands::RangeButtonClick() {
    if (!w_.Loaded)
        return;
    w_.Button(QStringLiteral("RangeButton"))->setDown(false);
    const std::vector<std::uint8_t> all(w_.Points.size(), 1);
    std::vector<AxisRangeRow> rows(2);
    for (std::size_t a = 0; a < 2; ++a) {
        const auto slot = static_cast<std::size_t>(w_.AxisSlot[a]);
        AxisRangeRow& row = rows[a];
        row.title = (slot == 0 ? w_.XAxisComboBox : w_.YAxisComboBox)->currentText().toStdString();
        ScatterAxisRange data;
        scatterDataRange(w_.Points, static_cast<int>(slot), all, data);
        row.dataMinimum = row.intervalMinimum = data.minimum;
        row.dataMaximum = row.intervalMaximum = data.maximum;
        // Without a range of the user's, the dialog starts from the data.
        if (!w_.UserRange)
            w_.PlotRange[slot] = data;
        row.plotMinimum = w_.PlotRange[slot].minimum;
        row.plotMaximum = w_.PlotRange[slot].maximum;
        row.userInterval = w_.UserTickInterval[a];
        row.userDecimals = w_.UserTickDecimals[a];
    }
    TScatterplotOptions& o = w_.State().scatterplotOptions;
    AxisRangeDialog dialog(rows, w_.UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::ScatterplotRange, &w_);
    if (w_.runDialog(dialog) == QDialog::Accepted) {
        for (std::size_t a = 0; a < 2; ++a) {
            const auto slot = static_cast<std::size_t>(w_.AxisSlot[a]);
            w_.PlotRange[slot] = {dialog.Rows()[a].plotMinimum, dialog.Rows()[a].plotMaximum};
            w_.UserTickInterval[a] = dialog.Rows()[a].userInterval;
            w_.UserTickDecimals[a] = dialog.Rows()[a].userDecimals;
        }
        w_.UserRange = dialog.UserRange();
        const AxisRangeDialog::TickOptions t = dialog.Ticks();
        o.TickMarks = t.TickMarks;
        o.TickLabels = t.TickLabels;
        o.LabelEveryOtherTick = t.LabelEveryOtherTick;
    }
    w_.Redraw();
}

void ScatterplotCommands::ConvexHullsSpeedButtonClick() {
    QToolButton* b = w_.Button(QStringLiteral("ConvexHullsSpeedButton"));
    // The button stays down whatever its state; only Cancel raises it.
    b->setChecked(true);
    w_.HullsOn = true;
    const int background = checkedBackground(w_.State().scatterplotOptions.GraphColor);
    TConvexHullsForm form(w_.State(), &w_, backgroundColor(w_.State().colorTables, background, false),
                          foregroundColor(w_.State().colorTables, background));
    TConvexHullsForm::Owner owner;
    owner.grayScale = &w_.State().scatterplotOptions.GrayScale;
    owner.background = [this] { return static_cast<int>(w_.State().scatterplotOptions.GraphColor); };
    owner.symbolColor = [this] { return static_cast<int>(w_.State().scatterplotOptions.ColorSymbolsRow); };
    owner.preferences = [this] { PreferencesSpeedButtonClick(); };
    form.setOwner(std::move(owner));
    if (w_.runDialog(form) != QDialog::Accepted) {
        b->setChecked(false);
        w_.HullsOn = false;
    }
    w_.Redraw();
}

void ScatterplotCommands::HideCategoriesClick() {
    if (w_.Categories.empty())
        return;
    THideCategoriesForm form(w_.State().coding, &w_);
    form.helpTopic = help::ScatterplotCategories;
    addCategoriesInOrder(w_.State().coding, form, w_.Categories);
    TScatterplotOptions& o = w_.State().scatterplotOptions;
    setCodingBoxes(form, o);
    if (w_.runDialog(form) != QDialog::Accepted)
        return;
    takeCodingBoxes(form, o);
    w_.Redraw();
}

void ScatterplotCommands::SelectGroupClick() {
    if (w_.GroupVariables.empty())
        return;
    // The dialog lists the shared variable list: this window's variables
    // stand in it while the dialog is open, and the other graphs' list is
    // put back afterwards.
    GroupCodingState& g = w_.State().coding;
    const auto savedList = g.groupVariableList;
    const int savedIndex = g.groupVariableIndex;
    std::vector<GroupVariable> mine;
    for (const ScatterGroupColumn& v : w_.GroupVariables)
        mine.push_back({v.name, v.column});
    g.groupVariableList = std::move(mine);
    g.groupVariableIndex = w_.GroupVariableIndex;
    TColorGroupForm form(w_.State().coding, &w_);
    form.helpTopic = help::ScatterplotGroupColors;
    TScatterplotOptions& o = w_.State().scatterplotOptions;
    setCodingBoxes(form, o);
    const bool ok = w_.runDialog(form) == QDialog::Accepted;
    const int chosen = g.groupVariableIndex;
    g.groupVariableList = savedList;
    g.groupVariableIndex = savedIndex;
    if (!ok)
        return;
    takeCodingBoxes(form, o);
    w_.SelectGroupVariable(chosen);
    w_.CkCodingEnabled();
}

void ScatterplotCommands::LegendEdit() {
    TLegendSymbolOrderForm form(w_.State(), &w_);
    form.BackgroundSetting = checkedBackground(w_.State().scatterplotOptions.GraphColor);
    form.ShadeMode = w_.State().scatterplotOptions.GrayScale;
    if (w_.runDialog(form) == QDialog::Accepted)
        w_.Redraw();
}

void ScatterplotCommands::HideConvexHullsClick() {
    if (w_.Categories.size() < 2)
        return;
    THideConvexHullsForm form(w_.State().coding, &w_);
    addCategoriesInOrder(w_.State().coding, form, w_.Categories);
    if (w_.runDialog(form) == QDialog::Accepted)
        w_.Redraw();
}

void ScatterplotCommands::ReorderCategoriesClick() {
    if (w_.Categories.size() < 2)
        return;
    TReorderCategoriesForm form(w_.State().coding, &w_);
    form.helpTopic = help::ScatterplotGroupColors;
    addCategoriesInOrder(w_.State().coding, form, w_.Categories);
    if (w_.runDialog(form) == QDialog::Accepted)
        w_.Redraw();
}

void ScatterplotCommands::ConvexHullIsIntersectionClick() {
    const TScatterplotForm::Layout l = w_.ComputeLayout(w_.GraphSize());
    if (!w_.HullsOn || w_.Categories.empty() || !l.valid)
        return;
    const auto xs = static_cast<std::size_t>(w_.AxisSlot[0]), ys = static_cast<std::size_t>(w_.AxisSlot[1]);
    const GroupHulls hulls = computeGroupHulls(w_.GroupCodes, l.core.plotted[xs].data(),
                                               l.core.plotted[ys].data(), w_.Points.size());
    std::vector<std::int32_t> groups;
    HullMembershipNames names;
    const OrderArray& order = w_.State().coding.categoryOrder;
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(w_.Categories.size())) {
            groups.push_back(k);
            names.groupNames.push_back(w_.Categories[static_cast<std::size_t>(k)]);
        }
    }
    const app::TChildParams& main = w_.Slots().record(app::MainSlot);
    names.rowEntity = !main.fileName.empty() ? main.rowEntity : w_.Slots().record(app::SecondSlot).rowEntity;
    names.groupVariable = w_.GroupVariables[static_cast<std::size_t>(w_.GroupVariableIndex)].name;
    for (std::size_t i = 0; i < w_.Points.size(); ++i) {
        names.rowNames.push_back(w_.Points.names[i]);
        names.rowGroupNames.push_back(w_.Categories[static_cast<std::size_t>(w_.GroupCodes[i])]);
    }
    HullMembershipTable table = buildHullMembership(
        w_.GroupCodes, groups, hulls,
        [&](std::int32_t row) {
            const QPoint p = w_.PointPixel(l, static_cast<std::size_t>(row));
            return Pixel{p.x(), p.y()};
        },
        w_.Points.size());
    TConvexHullsIntersectionForm form(std::move(table), std::move(names), w_.Folders(), &w_);
    w_.runDialog(form);
}

void ScatterplotCommands::PreferencesSpeedButtonClick(int page) {
    ScatterplotPreferencesContext ctx;
    ctx.dominanceMode = w_.DominanceMode;
    const app::TChildParams& main = w_.Slots().record(app::MainSlot);
    ctx.rowEntity = q(w_.DominanceMode ? w_.Dominance.rowEntity : main.rowEntity);
    for (const ScatterGroupColumn& v : w_.GroupVariables)
        ctx.groupVariables << q(v.name);
    ctx.groupVariableIndex = w_.GroupVariableIndex;
    ctx.categoryCount = static_cast<int>(w_.Categories.size());
    ctx.hullsOn = w_.HullsOn;
    ctx.page = page >= 0 ? page : w_.PreferencesPage;
    ctx.shadesAsked = &w_.ShadesAsked;
    ctx.updatePreferences = [this] { w_.UpdatePreferences(); };
    ctx.selectGroupVariable = [this](int index) { w_.SelectGroupVariable(index); };
    TScatterplotOptionsForm form(w_.State(), std::move(ctx), &w_);
    const int result = w_.runDialog(form);
    w_.PreferencesPage = form.Page();
    if (result == QDialog::Accepted)
        w_.UpdatePreferences();
}

void ScatterplotCommands::OpenPreferencesClick() {
    if (preferencesFile().Open(w_.Folders(), [this](const std::string& path) {
            return ReadScatterplotOptions(w_.State(), path);
        }))
        w_.UpdatePreferences();
}

void ScatterplotCommands::SavePreferencesAsClick() {
    preferencesFile().SaveAs(
        w_.Folders(), [this](const std::string& path) { return WriteScatterplotOptions(w_.State(), path); });
}

} // namespace graphs
