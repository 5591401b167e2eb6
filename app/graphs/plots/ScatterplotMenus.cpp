// The scatterplot window's tool bar and menus: their buttons and items, what
// each runs, and their enabling and ticks.
#include "graphs/plots/TScatterplotForm.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphToolBar.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/ScatterplotCommands.h"
#include "graphs/plots/ScatterplotLabels.h"
#include "platform/TextCodec.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace graphs {

namespace {} // namespace

// Builds the tool bar from left to right. Each button is stored in buttons_ under its object name,
// and jitterButtonsChanged, rangeClick and MenuUpdateClick ask for buttons by these same names, so
// a renamed button has to be renamed there too. The two axis combo boxes are only placed here, so
// they must exist before this runs.
void TScatterplotForm::buildToolBar(QLayout& bar) {
    const auto button = [&](const char* name, const QString& text, const QString& hint, bool toggle) {
        auto* b = MakeToolButton(this, name, text, hint, toggle);
        buttons_[QString::fromLatin1(name)] = b;
        return b;
    };
    auto* print = button("PrintSpeedButton", QStringLiteral("Print"), QStringLiteral("Print"), false);
    auto* hulls =
        button("ConvexHullsSpeedButton", QStringLiteral("Hulls"), QStringLiteral("Convex Hulls"), true);
    bar.addWidget(print);
    bar.addWidget(hulls);
    auto* xLabel = new QLabel(QStringLiteral("X:"), this);
    xLabel->setObjectName(QStringLiteral("XScatterLabel"));
    auto* yLabel = new QLabel(QStringLiteral("Y:"), this);
    yLabel->setObjectName(QStringLiteral("YScatterLabel"));
    auto* px = button("PreviousXSpeedBtn", QStringLiteral("<"), QStringLiteral("Previous axis"), false);
    auto* nx = button("NextXSpeedBtn", QStringLiteral(">"), QStringLiteral("Next axis"), false);
    auto* py = button("PreviousYSpeedBtn", QStringLiteral("<"), QStringLiteral("Previous axis"), false);
    auto* ny = button("NextYSpeedBtn", QStringLiteral(">"), QStringLiteral("Next axis"), false);
    bar.addWidget(xLabel);
    bar.addWidget(px);
    bar.addWidget(xAxisComboBox_);
    bar.addWidget(nx);
    bar.addWidget(yLabel);
    bar.addWidget(py);
    bar.addWidget(yAxisComboBox_);
    bar.addWidget(ny);
    auto* xj = button("XJitteringSpeedButton", QStringLiteral("Jx"), QString(), true);
    auto* yj = button("YJitteringSpeedButton", QStringLiteral("Jy"), QString(), true);
    auto* swap = button("SwapAxisSpeedButton", QStringLiteral("Swap"), QStringLiteral("Swap XY axis"), true);
    auto* range = button("RangeButton", QStringLiteral("Range"), QStringLiteral("Define graph range"), false);
    auto* prefs =
        button("PreferencesSpeedButton", QStringLiteral("Prefs"), QStringLiteral("Preferences"), false);
    auto* text = button("SpeedButton1", QStringLiteral("Text"), QStringLiteral("Text label"), false);
    QObject::connect(text, &QToolButton::clicked, this, [this] { labels_->TextSpeedButtonClick(); });
    for (QToolButton* b : {xj, yj, swap, range, prefs, text})
        bar.addWidget(b);
    QObject::connect(print, &QToolButton::clicked, this, [this] { Output().Print(); });
    QObject::connect(hulls, &QToolButton::clicked, this,
                     [this] { commands_->ConvexHullsSpeedButtonClick(); });
    // The first argument is the axis, 0 for X and 1 for Y, and the second is the direction of the
    // step, -1 for the "<" buttons and 1 for the ">" buttons.
    QObject::connect(px, &QToolButton::clicked, this, [this] { commands_->StepVariable(0, -1); });
    QObject::connect(nx, &QToolButton::clicked, this, [this] { commands_->StepVariable(0, 1); });
    QObject::connect(py, &QToolButton::clicked, this, [this] { commands_->StepVariable(1, -1); });
    QObject::connect(ny, &QToolButton::clicked, this, [this] { commands_->StepVariable(1, 1); });
    // The jitter buttons listen to clicked, which Qt sends for the user's click but not for
    // toggle() or setChecked(). Code that changes them must therefore call jitterButtonsChanged
    // itself, as the jittering menu items do.
    QObject::connect(xj, &QToolButton::clicked, this, [this] { jitterButtonsChanged(); });
    QObject::connect(yj, &QToolButton::clicked, this, [this] { jitterButtonsChanged(); });
    // This one listens to toggled, which is also sent when code changes the button. The "X vs Y"
    // and "Y vs X" items can therefore just call setChecked, and choosing the order already in use
    // does nothing, because the button's state does not change.
    QObject::connect(swap, &QToolButton::toggled, this, [this](bool down) { commands_->SwapAxes(down); });
    QObject::connect(range, &QToolButton::clicked, this, [this] { rangeClick(); });
    QObject::connect(prefs, &QToolButton::clicked, this,
                     [this] { commands_->PreferencesSpeedButtonClick(); });
    // The buttons that do what a menu command does name it.
    for (auto [b, command] : {std::pair{print, "Print"}, std::pair{range, "DefineGraphRange"},
                              std::pair{prefs, "Preferences"}, std::pair{text, "AddTextLabel"}})
        b->setProperty("command", QString::fromLatin1(command));
}

// Passes the state of both buttons together, so one function serves either button. It reads the
// buttons rather than the model, so it must run after the button has changed.
void TScatterplotForm::jitterButtonsChanged() {
    commands_->SetJitter(Button(QStringLiteral("XJitteringSpeedButton"))->isChecked(),
                         Button(QStringLiteral("YJitteringSpeedButton"))->isChecked());
}

// Both the tool button and the "Define Graph Range" item come here, so the button is set to its
// raised state before the command runs, whichever of them started it.
void TScatterplotForm::rangeClick() {
    Button(QStringLiteral("RangeButton"))->setDown(false);
    commands_->RangeButtonClick();
}

// Runs whenever one of the menus made by buildCommands is about to open, and refreshes the
// commands of all of them, not just the one opening. Captions, ticks and enabling are thus worked
// out from the model, the options and the buttons at that moment, and may be out of date while no
// menu is open.
void TScatterplotForm::MenuUpdateClick() {
    Command(QStringLiteral("SaveGraph"))->setEnabled(model_.Loaded);
    Command(QStringLiteral("CopyAsBitmap"))->setText(Output().CopyAsBitmapCaption());
    Command(QStringLiteral("Resolution"))->setText(Output().ResolutionCaption());
    Command(QStringLiteral("EditResolution"))->setText(Output().ResolutionCaption());
    // The axis order is read from the swap button, while the jitter ticks below come from the
    // model. Qt flips a checkable item by itself when it is chosen, so choosing "X vs Y" while it
    // is ticked would untick it; setting both items here puts the pair right at the next opening.
    const bool swapped = Button(QStringLiteral("SwapAxisSpeedButton"))->isChecked();
    Command(QStringLiteral("XvsY"))->setChecked(!swapped);
    Command(QStringLiteral("YvsX"))->setChecked(swapped);
    Command(QStringLiteral("XAxisJittering"))->setChecked(model_.XJitterOn);
    Command(QStringLiteral("YAxisJittering"))->setChecked(model_.YJitterOn);
    const bool grouped = !model_.Categories.empty();
    // Reordering needs at least two categories and a visible legend: three categories with the
    // legend switched off leave the item disabled.
    Command(QStringLiteral("ReorderCategories"))
        ->setEnabled(model_.Categories.size() > 1 && state_.scatterplotOptions.ShowLegend);
    Command(QStringLiteral("HideCategories"))->setEnabled(grouped);
    Command(QStringLiteral("SelectGroupingVariable"))->setEnabled(!model_.GroupVariables.empty());
    Command(QStringLiteral("HideConvexHulls"))->setEnabled(model_.Categories.size() > 1);
    // HullsOn alone is not enough, since it may be set while there are no categories to draw hulls
    // for.
    Command(QStringLiteral("ConvexHullsIntersection"))->setEnabled(model_.HullsOn && grouped);
}

// Makes the menus from one table. The second field of a row is the name that Command() is asked
// for, here and in MenuUpdateClick, so the two must agree. The lookups after the table need the
// items to exist, so they have to stay below AddMenuItems.
void TScatterplotForm::buildCommands() {
    const std::vector<GraphMenuItem> table = {
        {"&File", "SaveGraph", "&Save Graph", {}, [this] { Output().SaveGraph(); }},
        {"&File", "SaveGraphAs", "Save Graph &As", {}, [this] { Output().SaveGraphAs(); }},
        {"&File", "Resolution", "&Resolution", {}, [this] { Output().Resolution(); }},
        {"&File", "OpenPreferences", "&Open Preferences", {}, [this] { commands_->OpenPreferencesClick(); }},
        {"&File",
         "SavePreferencesAs",
         "Sa&ve Preferences As",
         {},
         [this] { commands_->SavePreferencesAsClick(); }},
        {"&File", "Print", "&Print", {}, [this] { Output().Print(); }},
        {"&File", "PrintPreview", "Print Pre&view", {}, [this] { Output().PrintPreview(); }},
        {"&File", "PrintSetup", "Pri&nt Setup", {}, [this] { Output().PrintSetup(); }},
        {"&File", "PageSetup", "Pa&ge Setup", {}, [this] { Output().PageSetup(); }},
        {"&File", "Exit", "&Close", {}, [this] { reject(); }},
        {"&Edit", "Copy", "&Copy As Metafile", {}, [this] { Output().CopyToClipboard(false); }},
        {"&Edit", "CopyAsBitmap", "Copy As &Bitmap", {}, [this] { Output().CopyToClipboard(true); }},
        {"&Edit", "EditResolution", "&Resolution", {}, [this] { Output().Resolution(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { labels_->TextSpeedButtonClick(); }},
        {"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [this] { rangeClick(); }},
        {"&Axes",
         "XAxisJittering",
         "X Axis &Jittering",
         {},
         [this] {
             // toggle() does not send clicked, so the button's own connection stays silent and the
             // new state has to be passed on by the next call.
             Button(QStringLiteral("XJitteringSpeedButton"))->toggle();
             jitterButtonsChanged();
         }},
        {"&Axes",
         "YAxisJittering",
         "Y Axis J&ittering",
         {},
         [this] {
             // As for the X axis: the button is flipped first, then both states are read and
             // passed on.
             Button(QStringLiteral("YJitteringSpeedButton"))->toggle();
             jitterButtonsChanged();
         }},
        {"&Axes",
         "XvsY",
         "&X vs Y",
         {},
         [this] { Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(false); }},
        {"&Axes",
         "YvsX",
         "&Y vs X",
         {},
         [this] { Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(true); }},
        {"&Groups",
         "SelectGroupingVariable",
         "&Select Grouping Variable",
         {},
         [this] { commands_->SelectGroupClick(); }},
        {"&Groups",
         "ReorderCategories",
         "&Reorder Categories",
         {},
         [this] { commands_->ReorderCategoriesClick(); }},
        {"&Groups", "HideCategories", "&Hide Categories", {}, [this] { commands_->HideCategoriesClick(); }},
        {"&Groups",
         "HideConvexHulls",
         "Hide Con&vex Hulls",
         {},
         [this] { commands_->HideConvexHullsClick(); }},
        {"&Groups",
         "ConvexHullsIntersection",
         "&Convex Hulls Intersection",
         {},
         [this] { commands_->ConvexHullIsIntersectionClick(); }},
        {"O&ptions", "Preferences", "&Preferences", {}, [this] { commands_->PreferencesSpeedButtonClick(); }},
    };
    for (QMenu* menu : AddMenuItems(menuBar_, table)) {
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] { MenuUpdateClick(); });
        // The title is compared with its ampersand, exactly as written in the table. If the two
        // differ, groupsMenu_ is not set here, and showGroupVariables uses it without a check.
        if (menu->title() == QLatin1String("&Groups")) {
            groupsMenu_ = menu;
            groupsMenu_->setObjectName(QStringLiteral("GroupsMenu"));
        }
    }
    // MenuUpdateClick ticks these four, and Qt shows a tick only on a checkable action.
    for (const char* name : {"XAxisJittering", "YAxisJittering", "XvsY", "YvsX"})
        Command(QString::fromLatin1(name))->setCheckable(true);
    // A shortcut runs its command without opening a menu, so MenuUpdateClick has not run just
    // before it.
    Command(QStringLiteral("Copy"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Command(QStringLiteral("CopyAsBitmap"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // Added after the loop, so opening the help menu does not go through MenuUpdateClick.
    AddHelpMenu(menuBar_);
}

// Rebuilds the upper part of the Groups menu from the model, so it must run again when the list of
// grouping variables changes, and only after buildCommands has set groupsMenu_. Old items go
// through deleteLater, so a rebuild started by one of them does not destroy it while its signal is
// still being handled.
void TScatterplotForm::showGroupVariables() {
    groupsMenu_->menuAction()->setVisible(!model_.DominanceMode);
    // The grouping variables head the menu, the one in use ticked; the
    // group commands follow.
    for (QAction* a : groupsMenu_->actions())
        if (a->property("groupVariable").isValid() || a->isSeparator())
            groupsMenu_->removeAction(a), a->deleteLater();
    // The first item left after the removal is a group command. Inserting each variable before
    // this same item keeps the model's order: A, then B, gives A, B, command. With a null pointer
    // Qt appends instead.
    QAction* first = groupsMenu_->actions().isEmpty() ? nullptr : groupsMenu_->actions().front();
    for (std::size_t i = 0; i < model_.GroupVariables.size(); ++i) {
        // The variable's command, "GroupVariable" + its place, made the first
        // time a list is that long and kept for the next list.
        const int index = static_cast<int>(i);
        const std::string name = "GroupVariable" + std::to_string(i);
        // Commands are added once per place and are not removed when the list gets shorter, so
        // they must not hold anything of a particular list except the place.
        if (!CommandTable().table().find(name)) {
            tavrel::app::Command c;
            c.name = name;
            c.checkable = true;
            // Looks at the model each time it is asked, so a kept command stays right after the
            // list or the choice changes.
            c.checked = [this, index] { return index == model_.GroupVariableIndex; };
            c.handler = [this, index] {
                // A command can outlive the list it was made for: "GroupVariable4", made for five
                // variables, does nothing while there are only three.
                if (index >= static_cast<int>(model_.GroupVariables.size()))
                    return;
                commands_->SelectGroupVariable(index);
                commands_->CkCodingEnabled();
            };
            CommandTable().add(nullptr, std::move(c), this);
        }
        auto* a = new QAction(platform::fromFileText(model_.GroupVariables[i].name), groupsMenu_);
        a->setObjectName(QString::fromStdString(name));
        // Marks the item so that the removal loop finds it at the next call. The loop tests
        // whether the property exists, not its value, so place 0 counts too.
        a->setProperty("groupVariable", index);
        a->setCheckable(true);
        a->setChecked(index == model_.GroupVariableIndex);
        // The action is new at each call, while the command it is bound to by name may be an older
        // one.
        CommandTable().bind(a, name, this);
        groupsMenu_->insertAction(first, a);
    }
    // With no variables there is no separator, so the menu does not start with one. The removal
    // loop takes away every separator in this menu, so one added elsewhere would not survive a
    // rebuild.
    if (!model_.GroupVariables.empty())
        groupsMenu_->insertSeparator(first);
}

} // namespace graphs
