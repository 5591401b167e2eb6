// The distributions plot window's menus and tool bar: their items and
// buttons, what each runs, and the captions that follow the output settings.
#include "graphs/plots/TDistributionsPlotForm.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/plots/DistributionsCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLayout>
#include <QToolButton>

namespace graphs {

// One table drives everything here: the menus, the tool-bar buttons and the two check groups are
// made from its entries, and the name in each entry is the key by which action() and Command()
// find the item later. A renamed entry must be renamed in the comparisons below and in
// MenuUpdateClick too. The handlers look up menuCommands_ and Output() when they run, not while
// the table is built.
void TDistributionsPlotForm::buildCommands() {
    // Only the pointer is captured, so the argument must outlive the menu, as string literals do.
    // host_.Help is tested at each call: it may be set after the menus are built, and while it is
    // empty the item does nothing.
    const auto help = [this](const char* which) {
        return [this, which] {
            if (host_.Help)
                host_.Help(which);
        };
    };
    // Each command with the hint of its tool-bar button (null: none).
    const std::vector<std::pair<GraphMenuItem, const char*>> table = {
        {{"&File", "OpenGraph", "Open Data For &Graph", {}, [this] { menuCommands_->OpenGraphFileClick(); }},
         nullptr},
        {{"&File", "SaveDataAs", "Save &Data For Graph As", {}, [this] { menuCommands_->SaveDataAsClick(); }},
         nullptr},
        {{"&File", "SaveGraph", "&Save Graph", {}, [this] { Output().SaveGraph(); }}, nullptr},
        {{"&File", "SaveGraphAs", "Save Graph &As", {}, [this] { Output().SaveGraphAs(); }}, nullptr},
        {{"&File", "Resolution", "&Resolution", {}, [this] { Output().Resolution(); }}, nullptr},
        {{"&File",
          "OpenPreferences",
          "&Open Preferences",
          {},
          [this] { menuCommands_->OpenPreferencesClick(); }},
         nullptr},
        {{"&File",
          "SavePreferencesAs",
          "Sa&ve Preferences As",
          {},
          [this] { menuCommands_->SavePreferencesAsClick(); }},
         nullptr},
        {{"&File", "Print", "&Print", {}, [this] { Output().Print(); }}, "Print"},
        {{"&File", "PrintPreview", "Print Pre&view", {}, [this] { Output().PrintPreview(); }}, nullptr},
        {{"&File", "PrintSetup", "Pri&nt Setup", {}, [this] { Output().PrintSetup(); }}, nullptr},
        {{"&File", "PageSetup", "Pa&ge Setup", {}, [this] { Output().PageSetup(); }}, nullptr},
        {{"&File", "Close", "&Close", {}, [this] { close(); }}, nullptr},
        {{"&Edit", "CopyAsMetafile", "&Copy As Metafile", QKeySequence(Qt::CTRL | Qt::Key_C),
          [this] { Output().CopyToClipboard(false); }},
         nullptr},
        {{"&Edit", "CopyAsBitmap", "Copy As &Bitmap", QKeySequence(Qt::CTRL | Qt::Key_B),
          [this] { Output().CopyToClipboard(true); }},
         nullptr},
        {{"&Edit", "EditResolution", "&Resolution", {}, [this] { Output().Resolution(); }}, nullptr},
        {{"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { TextSpeedButtonClick(); }}, "Text label"},
        {{"&Axes",
          "DefineGraphRange",
          "&Define Graph Range",
          {},
          [this] { menuCommands_->RangeButtonClick(); }},
         "Define graph range"},
        {{"&Axes", "XvsY", "&X vs Y", {}, [this] { SwapAxes(false); }}, nullptr},
        {{"&Axes", "YvsX", "&Y vs X", {}, [this] { SwapAxes(true); }}, nullptr},
        {{"&Distributions", "Previous", "Pre&vious", {}, [this] { PreviousClick(); }}, "Previous"},
        {{"&Distributions", "Next", "&Next", {}, [this] { NextClick(); }}, "Next"},
        {{"&Distributions",
          "PlotSingle",
          "Plot &Single Distribution",
          {},
          [this] { SingleSpeciesPlotClick(); }},
         "Plot single distribution"},
        {{"&Distributions",
          "PlotMultiple",
          "Plot &Multiple Distributions",
          {},
          [this] { MultipleSpeciesPlotClick(); }},
         "Plot multiple distributions"},
        {{"&Distributions",
          "PlotFiles",
          "Plot Distributions From Multiple &Files",
          {},
          [this] { menuCommands_->MultipleFilesClick(); }},
         "Plot distributions from multiple files"},
        {{"&Distributions",
          "ReorderCategories",
          "&Reorder Categories",
          {},
          [this] { menuCommands_->ReorderCategoriesClick(); }},
         nullptr},
        {{"&Options",
          "Preferences",
          "&Preferences",
          {},
          [this] { menuCommands_->PreferencesSpeedButtonClick(); }},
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
    xScatterLabel_ = new QLabel(toolBar_);
    xScatterLabel_->setObjectName(QStringLiteral("XScatterLabel"));
    toolBar_->layout()->addWidget(xScatterLabel_);
    yScatterLabel_ = new QLabel(QStringLiteral("Y:"), toolBar_);
    yScatterLabel_->setObjectName(QStringLiteral("YScatterLabel"));
    toolBar_->layout()->addWidget(yScatterLabel_);
    // The list is only placed here, so yAxisComboBox_ must exist before this call, as must
    // toolBar_ and its layout, because layout() returns null for a widget without one.
    toolBar_->layout()->addWidget(yAxisComboBox_);
    // The menus take the items without their hints; the table is kept for the loop below, which
    // needs both.
    std::vector<GraphMenuItem> items;
    for (const auto& entry : table)
        items.push_back(entry.first);
    // Refreshing on aboutToShow brings states and captions up to date just before the user sees
    // them. The titles are compared with their ampersands, so a changed "&File" or "&Edit" in the
    // table would drop that menu into the other branch, and MenuUpdateClick would no longer run
    // for it.
    for (QMenu* menu : AddMenuItems(menuBar_, items)) {
        const QString title = menu->title();
        if (title == QLatin1String("&File") || title == QLatin1String("&Edit"))
            QObject::connect(menu, &QMenu::aboutToShow, this, [this] { MenuUpdateClick(); });
        else
            QObject::connect(menu, &QMenu::aboutToShow, this, [this] { UpdateButtons(); });
    }
    // Action groups are exclusive by default: checking one item unchecks the others in its group,
    // so one axis order and one plot mode show as chosen.
    auto* axes = new QActionGroup(this);
    auto* modes = new QActionGroup(this);
    for (const auto& [item, toolTip] : table) {
        const QString name = QString::fromLatin1(item.name);
        QAction* a = action(name);
        if (name == QLatin1String("XvsY") || name == QLatin1String("YvsX")) {
            a->setCheckable(true);
            axes->addAction(a);
        } else if (name.startsWith(QLatin1String("Plot"))) {
            // The prefix catches PlotSingle, PlotMultiple and PlotFiles. A new command whose name
            // starts with "Plot" would become checkable and join this group as well.
            a->setCheckable(true);
            modes->addAction(a);
        }
        if (toolTip) {
            QToolButton* b =
                AddToolButton(toolBar_, name, QString::fromLatin1(toolTip), QString::fromLatin1(toolTip));
            // The object name is built from the command's name, so "Print" gives "PrintButton".
            b->setObjectName(name + QStringLiteral("Button"));
        }
    }
    // The swap button toggles; the Axes menu sets it either way.
    graphs::Command swap;
    swap.name = "SwapAxes";
    swap.checkable = true;
    // The state is read from XAxisSlot, not stored with the button. The handler asks for the
    // opposite of the present state: slot 0 calls SwapAxes(true), as "Y vs X" does, and slot 1
    // calls SwapAxes(false), as "X vs Y" does.
    swap.checked = [this] { return plot_.XAxisSlot == 1; };
    swap.handler = [this] { SwapAxes(plot_.XAxisSlot == 0); };
    CommandTable().add(nullptr, std::move(swap), this);
    AddToolButton(toolBar_, QStringLiteral("SwapAxes"), QStringLiteral("Swap axes"),
                  QStringLiteral("Swap axes"))
        ->setObjectName(QStringLiteral("SwapAxisSpeedButton"));
    // These checks match the plot's starting state, XAxisSlot 0 and PlotMode 0. setChecked emits
    // toggled but not triggered.
    Command(QStringLiteral("XvsY"))->setChecked(true);
    Command(QStringLiteral("PlotSingle"))->setChecked(true);
}

void TDistributionsPlotForm::MenuUpdateClick() {
    // Save Graph stays disabled until the output has a last file name to write to again.
    Command(QStringLiteral("SaveGraph"))->setEnabled(!Output().LastGraphFileName().isEmpty());
    // In mode 2 the plot draws on several files, and saving its data is turned off.
    Command(QStringLiteral("SaveDataAs"))->setEnabled(plot_.PlotMode != 2);
    Command(QStringLiteral("CopyAsBitmap"))->setText(Output().CopyAsBitmapCaption());
    // The resolution command stands in both menus under two names, so both captions are set
    // together or the menus would disagree.
    Command(QStringLiteral("Resolution"))->setText(Output().ResolutionCaption());
    Command(QStringLiteral("EditResolution"))->setText(Output().ResolutionCaption());
}

} // namespace graphs
