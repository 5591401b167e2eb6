/*
 * Ties the box plot's model, commands, painter and movable labels together in one window. Showing
 * the window loads the chosen column, builds the boxes and calls Redraw, which lays the graph out
 * and fixes the outliers' places; the paint box then draws through PaintAndDraw, which pictures
 * and printing use as well. Later changes of variable or preferences take the same path from the
 * boxes onwards. The model's SetUpDone flag holds back layout and drawing until the data is ready,
 * and hiding the window drops what belonged to the showing.
 */
#include "graphs/data/TBoxplotGraphForm.h"

#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/GraphToolBar.h"
#include "graphs/common/ToolBarFlowLayout.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TViewForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/data/BoxplotCommands.h"
#include "graphs/data/BoxplotPaintBox.h"
#include "graphs/data/BoxplotPainter.h"
#include "graphs/data/FreeTextLabels.h"
#include "graphs/data/core/BoxplotColumnValues.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "matrix/SlotGuards.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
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
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace app = tavrel::app;

namespace graphs {

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int boxGraphRound(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

// Builds the tool bar, the paint box and the label registrations, then the output and the menus.
// No data is read here; that waits for showEvent, so a window that is never shown loads nothing.
TBoxplotGraphForm::TBoxplotGraphForm(GraphState& state, tavrel::app::SlotTable& table,
                                     tavrel::app::MatrixSingles& singles, tavrel::app::OptionValues& options,
                                     tavrel::app::AppFolders& folders, tavrel::app::WindowPlace& previewPlace,
                                     QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state), table_(table), singles_(singles),
      options_(options), model_(state),
      commands_(std::make_unique<BoxplotCommands>(model_, static_cast<BoxplotView&>(*this))),
      random_(std::random_device{}()) {
    setObjectName(QStringLiteral("BoxplotGraphForm"));
    setWindowTitle(QStringLiteral("Boxplot"));
    help::connectHelp(*this, nullptr, help::Boxplot); // F1: the window's page
    const ToolBarWindowFrame frame = AddMenuBarAndToolBarPanel(this);
    QVBoxLayout* layout = frame.layout;
    ToolBarFlowLayout* bar = frame.row;
    menuBar_ = frame.menuBar;
    toolBar_ = frame.toolBar;
    groupsLabel_ = new QLabel(toolBar_);
    groupsLabel_->setObjectName(QStringLiteral("GroupsLabel"));
    bar->addWidget(groupsLabel_);
    switchButton_ = MakeToolButton(toolBar_, "SwitchGroupsSpeedButton", QStringLiteral("Switch"),
                                   QStringLiteral("Switch grouping variables"), true);
    bar->addWidget(switchButton_);
    bar->addWidget(new QLabel(QStringLiteral("Y:"), toolBar_));
    previousButton_ =
        MakeToolButton(toolBar_, "PreviousYSpeedBtn", QString(), QStringLiteral("Previous axis"));
    previousButton_->setArrowType(Qt::LeftArrow);
    bar->addWidget(previousButton_);
    yAxisComboBox_ = new QComboBox(toolBar_);
    yAxisComboBox_->setObjectName(QStringLiteral("YAxisComboBox"));
    FitToolBarCombo(yAxisComboBox_);
    bar->addWidget(yAxisComboBox_);
    nextButton_ = MakeToolButton(toolBar_, "NextYSpeedBtn", QString(), QStringLiteral("Next axis"));
    nextButton_->setArrowType(Qt::RightArrow);
    bar->addWidget(nextButton_);
    connect(previousButton_, &QToolButton::clicked, this, [this] { StepVariable(-1); });
    connect(nextButton_, &QToolButton::clicked, this, [this] { StepVariable(1); });
    cutoffButton_ =
        MakeToolButton(toolBar_, "OutlierCutoffButton", QString(), QStringLiteral("Outlier cutoff"));
    bar->addWidget(cutoffButton_);
    // The handlers look up textLabels_ and the other members when they run, which is why they can
    // be set up before those objects are created further down.
    BoxplotPaintBox::Handlers handlers;
    handlers.paint = [this](QPainter& p, QSize size) { PaintAndDraw(p, size, false); };
    handlers.leftPress = [this](QPoint at, QPoint global) {
        if (model_.Busy)
            return;
        // The hint is kept in a member as well as shown; an empty one means that no outlier was
        // hit, and no tip appears.
        lastOutlierHint_ = OutlierHint(at);
        if (!lastOutlierHint_.isEmpty())
            QToolTip::showText(global, lastOutlierHint_, paintBox_);
    };
    handlers.rightRelease = [this](QPoint at, QPoint global) {
        if (TMyLabel* l = textLabels_->At(at))
            textLabels_->PopupMenu(l, global, [this] { paintBox_->update(); });
    };
    handlers.doubleClick = [this](QPoint at) { LegendDoubleClick(at); };
    paintBox_ = new BoxplotPaintBox(std::move(handlers), this);
    layout->addWidget(paintBox_, 1);
    // Until the graph is set up the size is an empty QSize, so there is no graph size to show
    // while resizing.
    ShowSizeWhileResizing(
        state_.outputSettings, [this] { return model_.SetUpDone ? GraphSize() : QSize(); },
        [this] { paintBox_->update(); });
    resize(760, 560);
    LabelDragController::HostOptions host;
    host.drawState = &state_.graphDrawState;
    host.labelEdited = [this](TMyLabel* label) {
        titles_->MarkEdited(label);
        paintBox_->update();
    };
    // The paint box has to be registered before any label or legend is added to it, because they
    // are registered under this host.
    LabelDragController::instance().registerHost(paintBox_, host);
    textLabels_ = std::make_unique<FreeTextLabels>(paintBox_);
    titles_ = std::make_unique<PlotTitleLabels>(paintBox_);
    legendBox_ = std::make_unique<TLegendPlot>();
    LabelDragController::LegendRegistration legend;
    legend.legend = legendBox_.get();
    // The legend takes part in dragging just while it is laid out and visible; ComputeLayout
    // switches Visible on and off.
    legend.active = [this] { return model_.SetUpDone && legendBox_->Visible; };
    LabelDragController::instance().addLegend(paintBox_, std::move(legend));
    // activated comes from the user's choice and not from setCurrentIndex. SetupGraph can
    // therefore fill the box without loading a column twice, and StepVariable has to call
    // VariableChange itself.
    connect(yAxisComboBox_, &QComboBox::activated, this, [this](int i) { VariableChange(i); });
    // The button is checkable, so down is its new state and says directly which way round the
    // grouping variables are to be.
    connect(switchButton_, &QToolButton::clicked, this,
            [this](bool down) { commands_->SwitchGroupingVariables(down); });
    connect(cutoffButton_, &QToolButton::clicked, this, [this] { commands_->OutlierCutoffClick(); });
    buildOutput();
    buildCommands();
}

// The order matters: the free labels take themselves off the controller under paintBox_ as they
// are destroyed, so they go while the host is still registered. The paint box itself is a child
// widget and is deleted after this body has run.
TBoxplotGraphForm::~TBoxplotGraphForm() {
    textLabels_.reset();
    titles_.reset();
    LabelDragController::instance().removeLegend(paintBox_, legendBox_.get());
    LabelDragController::instance().unregisterHost(paintBox_);
}

void TBoxplotGraphForm::SetHooks(Hooks hooks) {
    hooks_ = std::move(hooks);
}

// A runDialog hook takes the place of the modal loop and supplies the result; without one the
// dialog runs as usual.
int TBoxplotGraphForm::RunDialog(QDialog& dialog) {
    return hooks_.runDialog ? hooks_.runDialog(dialog) : dialog.exec();
}

// The name must be that of an existing command, since the action found is used without a test for
// null.
void TBoxplotGraphForm::EnableCommand(const QString& name, bool enabled) {
    action(name)->setEnabled(enabled);
}

QString TBoxplotGraphForm::Description() const {
    return AnalysisDescription(options_);
}

std::string TBoxplotGraphForm::RowEntity() const {
    return table_.record(app::MainSlot).rowEntity;
}

// The view is found again by its object name, so repeated calls reuse one window instead of
// opening more. If the file cannot be opened, the view is shown with the text it already had.
void TBoxplotGraphForm::ShowValuesFile(const QString& path) {
    auto* view = findChild<TViewForm*>(QStringLiteral("StatisticsView"));
    if (!view) {
        view = new TViewForm(this);
        view->setObjectName(QStringLiteral("StatisticsView"));
        view->setWindowTitle(QStringLiteral("Boxplot Statistics"));
    }
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        view->setText(platform::fromFileText(f.readAll().toStdString()));
    view->show();
}

// Fills the menus from one table and gives the most used commands a tool bar button as well. The
// command names are the keys by which EnableCommand, RefreshToolBar and the button list find them,
// so a renamed command must be changed in all these places.
void TBoxplotGraphForm::buildCommands() {
    // Makes the action for one axis. xAxis is copied into the inner function, which outlives this
    // call, and RefreshCommands brings the check marks in line with the new state.
    const auto toggle = [this](bool xAxis) {
        return [this, xAxis] {
            commands_->ToggleJitter(xAxis);
            RefreshCommands();
        };
    };
    // The menu actions keep using c after this method ends; it refers to the object that commands_
    // owns, not to a local one.
    BoxplotCommands& c = *commands_;
    // The first text is the menu path, where a slash leads into a submenu. The menu entry for
    // switching the groups has no state of its own, so it asks for the opposite of the present
    // one: with LegendVariable 0 it passes true, otherwise false.
    const std::vector<GraphMenuItem> items = {
        {"&File/Save &Values", "SaveValuesResults", "&Results File", {}, [&c] { c.SaveValues(true); }},
        {"&File/Save &Values", "SaveValuesNew", "&New File", {}, [&c] { c.SaveValues(false); }},
        {"&File", "OpenPreferences", "&Open Preferences", {}, [&c] { c.OpenPreferencesClick(); }},
        {"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, [&c] { c.SavePreferencesAsClick(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { TextLabelClick(); }},
        {"&Edit", "OutlierCutoff", "&Outlier Cutoff", {}, [&c] { c.OutlierCutoffClick(); }},
        {"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [&c] { c.RangeButtonClick(); }},
        {"&Axes", "XAxisJittering", "X Axis &Jittering", {}, toggle(true)},
        {"&Axes", "YAxisJittering", "Y Axis J&ittering", {}, toggle(false)},
        {"&Groups",
         "SwitchGroupingVariables",
         "&Switch Grouping Variables",
         {},
         [this, &c] { c.SwitchGroupingVariables(model_.LegendVariable == 0); }},
        {"&Groups", "ReorderCategories", "&Reorder Categories", {}, [&c] { c.ReorderCategoriesClick(); }},
        {"&Groups", "HideCategories", "&Hide Categories", {}, [&c] { c.HideCategoriesClick(); }},
        {"&Groups", "ReorderGroups", "Reorder &Groups", {}, [&c] { c.ReorderGroupsClick(); }},
        {"&Options", "Preferences", "&Preferences", {}, [&c] { c.PreferencesClick(); }},
    };
    // File and Edit start with the output commands; the table adds the rest.
    QMenu* file = AddMenu(menuBar_, QStringLiteral("&File"), "FileMenu");
    AddSaveCommands(file);
    QMenu* edit = AddMenu(menuBar_, QStringLiteral("&Edit"), "EditMenu");
    AddCopyCommands(edit);
    // The File and Edit menus made above are passed in, so that the table's entries join them
    // instead of starting second menus of the same name.
    const std::vector<QMenu*> menus = AddMenuItems(menuBar_, items, {file, edit});
    // Added after the table's entries so that printing and Close end up at the bottom of the File
    // menu.
    AddPrintCommands(file);
    AddCommand(file, "Close", QStringLiteral("&Close"), [this] { reject(); });
    AddHelpMenu(menuBar_);
    // The commands' states are brought up to date each time one of these menus is about to open.
    for (QMenu* m : menus)
        connect(m, &QMenu::aboutToShow, this, [this] { commands_->MenuUpdateClick(); });
    // Pointers to the model's flags are stored rather than their values, so the check marks follow
    // the flags whenever they are asked for.
    for (auto [name, on] : {std::pair<const char*, const bool*>{"XAxisJittering", &model_.XJitterOn},
                            {"YAxisJittering", &model_.YJitterOn}}) {
        Command* command = CommandTable().find(QString::fromLatin1(name));
        command->checkable = true;
        command->checked = [on] { return *on; };
    }
    // Each button refers to a command by name. Both jitter entries must stay, because
    // RefreshToolBar sets the tips of their buttons.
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
        AddToolButton(toolBar_, QString::fromLatin1(b.command), QString::fromLatin1(b.text),
                      QString::fromLatin1(b.hint));
}

// Describes the graph to the shared output code, which draws it through the same PaintAndDraw as
// the screen.
void TBoxplotGraphForm::buildOutput() {
    GraphOutputSource src;
    src.draw = [this](QPainter& p, bool bw, OutputTarget) {
        // The free labels come last so that they lie over the graph; PaintAndDraw does not draw
        // them.
        PaintAndDraw(p, GraphSize(), bw);
        textLabels_->Paint(p);
    };
    // An empty size stands for a graph that is not set up or has no boxes, and so has nothing to
    // put out.
    src.size = [this] { return model_.SetUpDone && !model_.Boxes.empty() ? GraphSize() : QSize(); };
    bindOutputOptions(src, state_.colorTables, state_.boxplotOptions);
    src.saveType = &pictureSaveType_;
    src.busy = [this] { return model_.Busy; };
    SetOutput(state_.outputSettings, std::move(src));
}

// Brings the tool bar in line with the options and the model. It reads the groupings and the combo
// box's index, so it has to run after these have been changed.
void TBoxplotGraphForm::RefreshToolBar() {
    const TBoxplotOptions& o = state_.boxplotOptions;
    toolBar_->setVisible(!o.HideToolBar);
    cutoffButton_->setText(
        QString::fromStdString(o.MeasureOfSpread == 0 ? o.InterquartileCutoff : o.SDCutoff));
    // The switch button makes sense with two grouping variables alone; with one, just the
    // variable's name is shown, and with none the label is cleared.
    const bool two = model_.TwoGroupings();
    switchButton_->setVisible(two);
    switchButton_->setEnabled(two);
    // setChecked does not emit clicked, so updating the button here does not switch the variables
    // again.
    switchButton_->setChecked(two && model_.LegendVariable == 1);
    if (two)
        groupsLabel_->setText(platform::fromFileText(model_.GroupVariableName()) + QStringLiteral(" : ") +
                              platform::fromFileText(model_.LegendVariableName()));
    else if (model_.Categories[0])
        groupsLabel_->setText(platform::fromFileText(o.GroupingVar));
    else
        groupsLabel_->clear();
    // An empty list has index -1, which disables both arrows: -1 is not above 0, and -1 + 1 is not
    // below a count of 0. With 3 columns and index 2, just the previous arrow is enabled.
    previousButton_->setEnabled(yAxisComboBox_->currentIndex() > 0);
    nextButton_->setEnabled(yAxisComboBox_->currentIndex() + 1 < yAxisComboBox_->count());
    // The percentage goes into the tip, such as "10% X jittering", and is set on both the action
    // and its button.
    for (const auto& [name, percent, axis] : {std::tuple{"XAxisJittering", o.XJitteringPercent, "X"},
                                              std::tuple{"YAxisJittering", o.YJitteringPercent, "Y"}}) {
        const QString hint = QString::number(percent) + QStringLiteral("% ") + QLatin1String(axis) +
                             QStringLiteral(" jittering");
        action(QString::fromLatin1(name))->setToolTip(hint);
        CommandButton(QString::fromLatin1(name))->setToolTip(hint);
    }
}

// The graph is set up anew at each showing, since hideEvent has released the data of the last one.
void TBoxplotGraphForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SetupGraph();
    RefreshCommands();
}

void TBoxplotGraphForm::hideEvent(QHideEvent* event) {
    // Everything of the showing goes with it.
    textLabels_->Clear();
    titles_->ForgetMoves();
    // A legend the user had dragged goes back to the place the layout chooses at the next showing.
    legendBox_->Moved = false;
    model_.EndShowing();
    // The matrix values are released with the showing; LoadBoxMatrixVariable reads them again the
    // next time.
    singles_.free();
    QDialog::hideEvent(event);
}

// Resizes before the set-up, such as the one in the constructor, have nothing to lay out and are
// passed over.
void TBoxplotGraphForm::resizeEvent(QResizeEvent* event) {
    GraphWindow::resizeEvent(event);
    if (model_.SetUpDone && isVisible())
        Redraw();
}

// Prepares a new showing in a fixed order: reset the model, fill the variable list, choose the
// columns, make the category lists, load the values and build the boxes. Each step uses what the
// earlier ones left in the model.
void TBoxplotGraphForm::SetupGraph() {
    model_.BeginShowing();
    Output().ForgetLastGraphFileName();
    RefreshCommands();
    switchButton_->setChecked(false);
    const TBoxplotOptions& o = state_.boxplotOptions;
    const app::TChildParams& data = table_.record(model_.Slot);
    yAxisComboBox_->clear();
    // Just the columns of type Q are offered. The item's data holds the column's index in the
    // matrix, because positions in the list differ from it: with types N, Q, Q the first item
    // carries 1. The loop stops at the shorter of the two lists.
    for (std::size_t c = 0; c < data.columnNames.size() && c < data.columnTypes.size(); ++c)
        if (data.columnTypes[c] == "Q")
            yAxisComboBox_->addItem(platform::fromFileText(data.columnNames[c]), static_cast<int>(c));
    // The variable used last is looked up by name; if this matrix does not have it, the first one
    // offered is taken.
    int index = yAxisComboBox_->findText(platform::fromFileText(o.BoxMatrixVar));
    if (index < 0)
        index = 0;
    yAxisComboBox_->setCurrentIndex(index);
    model_.ChooseColumns(yAxisComboBox_->currentData().toInt(),
                         platform::toFileText(yAxisComboBox_->currentText()),
                         table_.record(model_.GroupingSlot).columnNames);
    std::string tooMany;
    // Too many categories in a grouping variable gives a message naming it, but the set-up goes
    // on.
    if (!model_.MakeCategoryLists(true, hooks_.columnCells, &tooMany))
        TooManyCategoriesMsg(platform::fromFileText(tooMany));
    // Without values SetUpDone is not set, so the window shows its tool bar over an empty graph.
    if (!LoadBoxMatrixVariable()) {
        RefreshToolBar();
        paintBox_->update();
        return;
    }
    model_.MakeBoxLists();
    RefreshToolBar();
    // Must be set before Redraw, which otherwise just repaints without laying anything out.
    model_.SetUpDone = true;
    Redraw();
}

// The old values go first, so that a failed read cannot leave the previous variable's values under
// the new name. The column is moved into the model together with the row names that identify the
// outliers.
bool TBoxplotGraphForm::LoadBoxMatrixVariable() {
    model_.ClearValues();
    BoxplotColumnValues column;
    if (!ReadBoxplotColumn(singles_, table_, model_.Slot, model_.VariableColumn, column))
        return false;
    model_.SetValues(std::move(column), table_.record(model_.Slot).rowNames);
    return true;
}

QSize TBoxplotGraphForm::GraphSize() const {
    return paintBox_->size();
}

// Lays the graph out for an area and places the titles and the legend to match. Although const, it
// changes the objects behind titles_ and legendBox_, so each call leaves them set for the area it
// was last given. Redraw, every painting and the legend's double click call it.
TBoxplotGraphForm::Layout TBoxplotGraphForm::ComputeLayout(QSize area) const {
    // Nothing shows until it is laid out.
    titles_->HideAll();
    legendBox_->Visible = false;
    const BoxplotModel& m = model_;
    if (!m.SetUpDone || m.Values.empty() || m.Boxes.empty())
        return {};
    const TBoxplotOptions& o = state_.boxplotOptions;
    const BoxplotPainter painter(state_);
    const QFontMetrics titleFm(painter.font(BoxplotPainter::TitleFont)),
        axisFm(painter.font(BoxplotPainter::AxisTitleFont));
    BoxplotLayoutInput in;
    in.boxes = &m.Boxes;
    in.groupBoundaries = m.GroupBoundaries;
    in.axisMinimum = m.AxisMinimum;
    in.axisMaximum = m.AxisMaximum;
    in.userRange = m.UserRange;
    in.userTickInterval = m.UserTickInterval;
    in.userTickDecimals = m.UserTickDecimals;
    in.xJitter = m.XJitterOn;
    in.yJitter = m.YJitterOn;
    in.grouped = m.Grouped();
    in.legendShown = m.LegendShown();
    // The legend's place goes both ways: a position the user dragged it to is passed in here, and
    // the layout's answer is written back below.
    in.legendMoved = legendBox_->Moved;
    in.legendLeft = legendBox_->Left;
    in.legendTop = legendBox_->Top;
    // Without a legend its texts are not measured, so the layout reserves no room for them.
    const BoxplotTextSizes text =
        in.legendShown
            ? painter.textSizes(m.LegendCategories(), platform::fromFileText(m.LegendVariableName()))
            : painter.textSizes(nullptr, QString());
    const Layout l = LayOutBoxplot(o, in, text, area.width(), area.height());
    // Taken over even when the layout turns out invalid, so that the legend box agrees with the
    // layout on whether it counts as moved.
    legendBox_->Moved = l.legendMoved;
    if (!l.valid)
        return l;
    legendBox_->Left = l.legend.left();
    legendBox_->Top = l.legend.top();
    legendBox_->Width = l.legend.width();
    legendBox_->Height = l.legend.height();
    legendBox_->Visible = !l.legend.isEmpty();
    // The titles: the graph title centred over the plot at the top, the
    // group axis title centred under it, the value axis title turned at the
    // left, centred on the plot.
    const QColor fore = toQColor(foregroundColor(state_.colorTables, checkedBackground(o.GraphColor)));
    const QRect client(QPoint(0, 0), area);
    const QString title = AnalysisDescription(options_);
    const int centreX = l.plot.left() + l.plot.width() / 2;
    // Half the text's width is taken off the centre: a title 100 pixels wide over a centre at 300
    // starts at 250.
    titles_->Place(PlotTitleLabels::Title, title, painter.font(BoxplotPainter::TitleFont), fore,
                   QPoint(centreX - titleFm.horizontalAdvance(title) / 2, l.titleTop), o.GraphTitle, client);
    // The cross frame has no outer axes, so it gets no axis titles whatever the option says.
    const bool axisTitles = o.AxisTitles && o.FrameType != 2;
    const QString across = platform::fromFileText(m.AxisTitles[0]),
                  up = platform::fromFileText(m.AxisTitles[1]);
    titles_->Place(
        PlotTitleLabels::Across, across, painter.font(BoxplotPainter::AxisTitleFont), fore,
        QPoint(centreX - axisFm.horizontalAdvance(across) / 2, area.height() - 6 - axisFm.height()),
        axisTitles && in.grouped, client);
    // The turned title runs upwards, so its text width becomes a height. With a plot top of 40, a
    // height of 300 and a text of 100 pixels, the length is 103 and the title starts at 40 + 150 -
    // 51 = 139.
    const int upLength = axisFm.horizontalAdvance(up) + 3;
    titles_->Place(PlotTitleLabels::Up, up, painter.font(BoxplotPainter::AxisTitleFont), fore,
                   QPoint(6, l.plot.top() + l.plot.height() / 2 - upLength / 2), axisTitles, client);
    return l;
}

// Lays the graph out for the screen and gives the outliers their places. The jitter is drawn here
// and not while painting, so that plain repaints do not make the points jump and OutlierHint finds
// them where they are seen.
void TBoxplotGraphForm::Redraw() {
    if (!model_.SetUpDone) {
        paintBox_->update();
        return;
    }
    const Layout l = ComputeLayout(paintBox_->size());
    // Kept for HintText, which adds the warning about the box width; it has to be set before the
    // tool tip is made below.
    shrunk_ = l.valid && l.fit.Shrunk;
    if (l.valid) {
        // Outlier places, with new jitter at every layout.
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (std::size_t i = 0; i < model_.Boxes.size(); ++i)
            for (TOutlierRec& o : model_.Boxes[i].Outliers) {
                // The random number lies from 0 up to 1, so the shift is at most half the jitter
                // either way: with jitterX 10, a draw of 0.8 moves the point 3 pixels to the
                // right.
                o.X = l.centres[i] + (l.jitterX ? boxGraphRound((u(random_) - 0.5) * l.jitterX) : 0);
                o.Y = l.yOf(o.Value) + (l.jitterY ? boxGraphRound((u(random_) - 0.5) * l.jitterY) : 0);
            }
    }
    paintBox_->setToolTip(state_.boxplotOptions.ShowHints ? HintText() : QString());
    paintBox_->update();
}

QString TBoxplotGraphForm::HintText() const {
    QString h = QStringLiteral("Left click outlier for name and value");
    if (textLabels_ && !textLabels_->Empty())
        h += QStringLiteral("\r") + QString::fromLatin1(FreeTextLabels::kHint);
    if (shrunk_)
        h += QStringLiteral("\r") + QString::fromLatin1(kBoxWidthWarning);
    return h;
}

// Draws the graph for the screen and for output. The layout is worked out anew for the given area
// instead of being kept from Redraw, so an output of another size gets its own.
void TBoxplotGraphForm::PaintAndDraw(QPainter& painter, QSize area, bool bw) const {
    const Layout l = ComputeLayout(area);
    BoxplotPicture picture;
    picture.boxes = &model_.Boxes;
    picture.grouped = model_.Grouped();
    picture.legendShown = model_.LegendShown();
    picture.meanValue = model_.MeanValue;
    // The jittered places were computed for the paint box's size; in an area of another size they
    // would be wrong, and the outliers are drawn at their values instead.
    picture.outlierPlaces = area == paintBox_->size();
    // The legend's fields stay null without a legend, which the painter allows because it checks
    // legendShown before it uses them.
    if (picture.legendShown) {
        picture.legend = model_.LegendCategories();
        picture.legendTitle = platform::fromFileText(model_.LegendVariableName());
        picture.legendOrder = &model_.LegendOrder;
    }
    // On the screen the title labels paint themselves over the drawing.
    if (painter.device() != paintBox_)
        picture.titles = titles_.get();
    BoxplotPainter(state_).paint(painter, picture, l, area, bw);
}

// Collects the outliers near a click, each as its name and, on the next line, its value to 5
// significant digits (12.34567 gives 12.346). Several hits are parted by a blank line, and no hit
// gives an empty text.
QString TBoxplotGraphForm::OutlierHint(QPoint at) const {
    // The remainder by 32 sets how far from a point a click still counts: a SymbolsRow of 69 gives
    // 5 + 1 = 6.
    const int reach = state_.boxplotOptions.SymbolsRow % 32 + 1;
    QStringList parts;
    for (const BoxplotOutlierHit& hit : model_.OutliersAt(at.x(), at.y(), reach))
        parts << platform::fromFileText(hit.name) + QStringLiteral("\r") + QString::number(hit.value, 'g', 5);
    return parts.join(QStringLiteral("\r\r"));
}

// Switches to another column and keeps the groupings. The item's data gives the matrix column,
// since the index is just a position in the list.
void TBoxplotGraphForm::VariableChange(int index) {
    if (index < 0 || model_.Busy)
        return;
    model_.ChangeVariable(yAxisComboBox_->itemData(index).toInt(),
                          platform::toFileText(yAxisComboBox_->itemText(index)));
    if (!LoadBoxMatrixVariable())
        return;
    // A range the user set belonged to the previous variable's values and would not suit the new
    // ones. It is dropped before the boxes are made.
    model_.UserRange = false;
    model_.MakeBoxLists();
    RefreshToolBar();
    Redraw();
}

// Stops at both ends of the list instead of wrapping round.
void TBoxplotGraphForm::StepVariable(int step) {
    const int i = yAxisComboBox_->currentIndex() + step;
    if (i < 0 || i >= yAxisComboBox_->count())
        return;
    yAxisComboBox_->setCurrentIndex(i);
    VariableChange(i);
}

void TBoxplotGraphForm::LegendDoubleClick(QPoint at) {
    if (model_.Busy || !model_.LegendShown())
        return;
    // Laid out again to learn where the legend is now, as the user may have dragged it; a double
    // click outside it does nothing.
    const Layout l = ComputeLayout(paintBox_->size());
    if (!l.valid || !toQRect(l.legend).contains(at))
        return;
    TLegendSymbolOrderForm form(state_, this);
    if (RunDialog(form) == QDialog::Accepted)
        Redraw();
}

void TBoxplotGraphForm::TextLabelClick() {
    if (!model_.SetUpDone)
        return;
    const int g = checkedBackground(state_.boxplotOptions.GraphColor);
    // Remembers the background the label's colour was chosen for; UpdatePreferences compares
    // against it.
    labelBackground_ = g;
    textLabels_->Add(BoxplotPainter(state_).font(BoxplotPainter::TextLabelFont),
                     toQColor(foregroundColor(state_.colorTables, g)), 3);
    // Besides repainting, this renews the tool tip, which mentions the free labels once there is
    // one.
    Redraw();
}

// Rebuilds the boxes and lays the graph out again under the changed options. While the model is
// busy the call is dropped, not put off.
void TBoxplotGraphForm::UpdatePreferences() {
    if (model_.Busy)
        return;
    const int g = checkedBackground(state_.boxplotOptions.GraphColor);
    // Free labels keep the colours the user gave them unless the background
    // changed under them.
    textLabels_->SetFonts(BoxplotPainter(state_).font(BoxplotPainter::TextLabelFont),
                          toQColor(foregroundColor(state_.colorTables, g)), g != labelBackground_);
    // Has to follow SetFonts, which needs the old background to tell whether it changed.
    labelBackground_ = g;
    if (model_.SetUpDone)
        model_.MakeBoxLists();
    RefreshToolBar();
    Redraw();
}

} // namespace graphs
