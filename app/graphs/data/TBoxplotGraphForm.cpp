#include "graphs/data/TBoxplotGraphForm.h"

#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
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
#include "graphs/data/FreeTextLabels.h"
#include "graphs/data/TBoxplotOptionsForm.h"
#include "graphs/data/core/BoxValuesFileWriter.h"
#include "graphs/data/core/BoxplotColumnValues.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "main/Utils.h"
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

int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

TBoxplotGraphForm::TBoxplotGraphForm(QWidget* parent) : GraphWindow(parent), random_(std::random_device{}()) {
    setObjectName(QStringLiteral("BoxplotGraphForm"));
    setWindowTitle(QStringLiteral("Boxplot"));
    help::connectHelp(*this, nullptr, help::Boxplot); // F1: the window's page
    std::iota(LegendOrder.begin(), LegendOrder.end(), 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("ToolBarPanel"));
    toolBar_->setFixedHeight(30);
    auto* bar = new QHBoxLayout(toolBar_);
    bar->setContentsMargins(6, 2, 6, 2);
    GroupsLabel = new QLabel(toolBar_);
    GroupsLabel->setObjectName(QStringLiteral("GroupsLabel"));
    bar->addWidget(GroupsLabel);
    switchButton_ = new QToolButton(toolBar_);
    switchButton_->setObjectName(QStringLiteral("SwitchGroupsSpeedButton"));
    switchButton_->setText(QStringLiteral("Switch"));
    switchButton_->setToolTip(QStringLiteral("Switch grouping variables"));
    switchButton_->setCheckable(true);
    bar->addWidget(switchButton_);
    bar->addWidget(new QLabel(QStringLiteral("Y:"), toolBar_));
    previousButton_ = new QToolButton(toolBar_);
    previousButton_->setObjectName(QStringLiteral("PreviousYSpeedBtn"));
    previousButton_->setArrowType(Qt::LeftArrow);
    previousButton_->setToolTip(QStringLiteral("Previous axis"));
    bar->addWidget(previousButton_);
    YAxisComboBox = new QComboBox(toolBar_);
    YAxisComboBox->setObjectName(QStringLiteral("YAxisComboBox"));
    bar->addWidget(YAxisComboBox, 1);
    nextButton_ = new QToolButton(toolBar_);
    nextButton_->setObjectName(QStringLiteral("NextYSpeedBtn"));
    nextButton_->setArrowType(Qt::RightArrow);
    nextButton_->setToolTip(QStringLiteral("Next axis"));
    bar->addWidget(nextButton_);
    connect(previousButton_, &QToolButton::clicked, this, [this] { StepVariable(-1); });
    connect(nextButton_, &QToolButton::clicked, this, [this] { StepVariable(1); });
    cutoffButton_ = new QToolButton(toolBar_);
    cutoffButton_->setObjectName(QStringLiteral("OutlierCutoffButton"));
    cutoffButton_->setToolTip(QStringLiteral("Outlier cutoff"));
    bar->addWidget(cutoffButton_);
    layout->addWidget(toolBar_);
    paintBox_ = new BoxplotPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    ShowSizeWhileResizing([this] { return SetUpDone ? GraphSize() : QSize(); },
                          [this] { paintBox_->update(); });
    ResizingPanel = SizePanel();
    resize(760, 560);
    LabelDragController::HostOptions host;
    host.labelEdited = [this](TMyLabel* label) {
        Titles->MarkEdited(label);
        paintBox_->update();
    };
    LabelDragController::instance().registerHost(paintBox_, host);
    TextLabels = std::make_unique<FreeTextLabels>(paintBox_);
    Titles = std::make_unique<PlotTitleLabels>(paintBox_);
    LegendBox = std::make_unique<TLegendPlot>();
    LabelDragController::LegendRegistration legend;
    legend.legend = LegendBox.get();
    legend.active = [this] { return SetUpDone && LegendBox->Visible; };
    LabelDragController::instance().addLegend(paintBox_, std::move(legend));
    connect(YAxisComboBox, &QComboBox::activated, this, [this](int i) { VariableChange(i); });
    connect(switchButton_, &QToolButton::clicked, this, [this](bool down) { SwitchGroupingVariables(down); });
    connect(cutoffButton_, &QToolButton::clicked, this, [this] { OutlierCutoffClick(); });
    buildOutput();
    buildCommands();
}

TBoxplotGraphForm::~TBoxplotGraphForm() {
    TextLabels.reset();
    Titles.reset();
    LabelDragController::instance().removeLegend(paintBox_, LegendBox.get());
    LabelDragController::instance().unregisterHost(paintBox_);
}

int TBoxplotGraphForm::runDialog(QDialog& dialog) {
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

void TBoxplotGraphForm::buildOutput() {
    GraphOutputSource src;
    src.draw = [this](QPainter& p, bool bw, OutputTarget) {
        PaintAndDraw(p, GraphSize(), bw);
        TextLabels->Paint(p);
    };
    src.size = [this] { return SetUpDone && !Boxes.empty() ? GraphSize() : QSize(); };
    src.background = [](bool bw) {
        return toQColor(backgroundColor(checkedBackground(BoxplotOptions().GraphColor), bw));
    };
    src.saveBW = [] { return BoxplotOptions().SaveBW; };
    src.copyBW = [] { return BoxplotOptions().CopyBW; };
    src.printBW = [] { return BoxplotOptions().PrintBW; };
    src.setPrintBW = [](bool on) { BoxplotOptions().PrintBW = on; };
    src.transparentGif = [] { return BoxplotOptions().TransparentGif; };
    src.blackAndWhiteNeedsGreys = [] { return BoxplotOptions().GraphColor == 1; };
    src.saveType = &PictureSaveType;
    src.busy = [this] { return BusyFlag; };
    SetOutput(std::move(src));
}

void TBoxplotGraphForm::buildCommands() {
    const auto toggle = [this](bool& on) {
        return [this, &on] {
            on = !on;
            Redraw();
            RefreshCommands();
        };
    };
    const std::vector<GraphMenuItem> items = {
        {"&File/Save &Values", "SaveValuesResults", "&Results File", {}, [this] { SaveValues(true); }},
        {"&File/Save &Values", "SaveValuesNew", "&New File", {}, [this] { SaveValues(false); }},
        {"&File", "OpenPreferences", "&Open Preferences", {}, [this] { OpenPreferencesClick(); }},
        {"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, [this] { SavePreferencesAsClick(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { TextLabelClick(); }},
        {"&Edit", "OutlierCutoff", "&Outlier Cutoff", {}, [this] { OutlierCutoffClick(); }},
        {"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [this] { RangeButtonClick(); }},
        {"&Axes", "XAxisJittering", "X Axis &Jittering", {}, toggle(XJitterOn)},
        {"&Axes", "YAxisJittering", "Y Axis J&ittering", {}, toggle(YJitterOn)},
        {"&Groups",
         "SwitchGroupingVariables",
         "&Switch Grouping Variables",
         {},
         [this] { SwitchGroupingVariables(LegendVariable == 0); }},
        {"&Groups", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
        {"&Groups", "HideCategories", "&Hide Categories", {}, [this] { HideCategoriesClick(); }},
        {"&Groups", "ReorderGroups", "Reorder &Groups", {}, [this] { ReorderGroupsClick(); }},
        {"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesClick(); }},
    };
    // File and Edit start with the output commands; the table adds the rest.
    QMenu* file = AddMenu(menuBar_, QStringLiteral("&File"), "FileMenu");
    AddSaveCommands(file);
    QMenu* edit = AddMenu(menuBar_, QStringLiteral("&Edit"), "EditMenu");
    AddCopyCommands(edit);
    const std::vector<QMenu*> menus = AddMenuItems(menuBar_, items, {file, edit});
    AddPrintCommands(file);
    AddCommand(file, "Close", QStringLiteral("&Close"), [this] { reject(); });
    AddHelpMenu(menuBar_);
    for (QMenu* m : menus)
        connect(m, &QMenu::aboutToShow, this, [this] { MenuUpdateClick(); });
    for (auto [name, on] :
         {std::pair<const char*, bool*>{"XAxisJittering", &XJitterOn}, {"YAxisJittering", &YJitterOn}}) {
        GraphCommand* c = CommandTable().find(QString::fromLatin1(name));
        c->checkable = true;
        c->action->setCheckable(true);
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
        AddToolButton(toolBar_, QString::fromLatin1(b.command), QString::fromLatin1(b.text),
                      QString::fromLatin1(b.hint));
}

void TBoxplotGraphForm::MenuUpdateClick() {
    const int legendCount = Categories[LegendVariable] ? Categories[LegendVariable]->Count() : 0;
    Command(QStringLiteral("ReorderCategories"))->setEnabled(BoxplotOptions().ShowLegend && legendCount > 1);
    Command(QStringLiteral("ReorderGroups"))
        ->setEnabled(legendCount > 1 ||
                     (Categories[GroupVariable] && Categories[GroupVariable]->Count() > 1));
    Command(QStringLiteral("HideCategories"))->setEnabled(legendCount >= 1);
    Command(QStringLiteral("SwitchGroupingVariables"))->setEnabled(Categories[0] && Categories[1]);
}

void TBoxplotGraphForm::SetButtons() {
    const TBoxplotOptions& o = BoxplotOptions();
    toolBar_->setVisible(!o.HideToolBar);
    cutoffButton_->setText(
        QString::fromStdString(o.MeasureOfSpread == 0 ? o.InterquartileCutoff : o.SDCutoff));
    const bool two = Categories[0] && Categories[1];
    switchButton_->setVisible(two);
    switchButton_->setEnabled(two);
    const TBoxplotOptions& opt = BoxplotOptions();
    if (two)
        GroupsLabel->setText(q(LegendVariable == 0 ? opt.NestingVar : opt.GroupingVar) +
                             QStringLiteral(" : ") +
                             q(LegendVariable == 0 ? opt.GroupingVar : opt.NestingVar));
    else if (Categories[0])
        GroupsLabel->setText(q(opt.GroupingVar));
    else
        GroupsLabel->clear();
    previousButton_->setEnabled(YAxisComboBox->currentIndex() > 0);
    nextButton_->setEnabled(YAxisComboBox->currentIndex() + 1 < YAxisComboBox->count());
    for (const auto& [name, percent, axis] : {std::tuple{"XAxisJittering", o.XJitteringPercent, "X"},
                                              std::tuple{"YAxisJittering", o.YJitteringPercent, "Y"}}) {
        const QString hint = QString::number(percent) + QStringLiteral("% ") + QLatin1String(axis) +
                             QStringLiteral(" jittering");
        Command(QString::fromLatin1(name))->setToolTip(hint);
        CommandButton(QString::fromLatin1(name))->setToolTip(hint);
    }
}

void TBoxplotGraphForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SetupGraph();
    RefreshCommands();
}

void TBoxplotGraphForm::hideEvent(QHideEvent* event) {
    // Everything of the showing goes with it.
    TextLabels->Clear();
    Titles->ForgetMoves();
    LegendBox->Moved = false;
    Boxes.clear();
    MissingBoxes.clear();
    Categories[0].reset();
    Categories[1].reset();
    Values.clear();
    Values.shrink_to_fit();
    SetUpDone = false;
    FreeHiddenCategories();
    app::FreeMatrixSingles();
    QDialog::hideEvent(event);
}

void TBoxplotGraphForm::resizeEvent(QResizeEvent* event) {
    GraphWindow::resizeEvent(event);
    if (SetUpDone && isVisible())
        Redraw();
}

void TBoxplotGraphForm::resetCategoryState() {
    std::iota(LegendOrder.begin(), LegendOrder.end(), 0);
}

void TBoxplotGraphForm::SetupGraph() {
    SetUpDone = false;
    ShadesAsked = false;
    Output->ForgetLastGraphFileName();
    UserRange = false;
    UserTickInterval = 0;
    XJitterOn = YJitterOn = false;
    RefreshCommands();
    switchButton_->setChecked(false);
    FreeHiddenCategories();
    const TBoxplotOptions& o = BoxplotOptions();
    const app::TChildParams& data = app::SlotRecord(Slot);
    YAxisComboBox->clear();
    for (std::size_t c = 0; c < data.columnNames.size() && c < data.columnTypes.size(); ++c)
        if (data.columnTypes[c] == "Q")
            YAxisComboBox->addItem(q(data.columnNames[c]), static_cast<int>(c));
    int index = YAxisComboBox->findText(q(o.BoxMatrixVar));
    if (index < 0)
        index = 0;
    YAxisComboBox->setCurrentIndex(index);
    VariableColumn = YAxisComboBox->currentData().toInt();
    AxisTitleTexts[1] = YAxisComboBox->currentText();
    const app::TChildParams& grouping = app::SlotRecord(GroupingSlot);
    GroupingColumns = {-1, -1};
    for (std::size_t c = 0; c < grouping.columnNames.size(); ++c) {
        if (GroupingVariableCount >= 1 && grouping.columnNames[c] == o.GroupingVar)
            GroupingColumns[0] = static_cast<int>(c);
        if (GroupingVariableCount >= 2 && grouping.columnNames[c] == o.NestingVar)
            GroupingColumns[1] = static_cast<int>(c);
    }
    AxisTitleTexts[0] = q(GroupingVariableCount >= 2 ? o.NestingVar : o.GroupingVar);
    LegendVariable = 0;
    GroupVariable = 1;
    MakeCategoryLists(true);
    if (!LoadBoxMatrixVariable()) {
        SetButtons();
        paintBox_->update();
        return;
    }
    MakeBoxLists(true);
    SetButtons();
    SetUpDone = true;
    Redraw();
}

bool TBoxplotGraphForm::MakeCategoryLists(bool resetOrder) {
    if (resetOrder)
        resetCategoryState();
    Categories[0].reset();
    Categories[1].reset();
    if (!ColumnCells)
        return true;
    const TBoxplotOptions& o = BoxplotOptions();
    const bool use[2] = {o.UseGroupingVar && GroupingVariableCount >= 1,
                         o.UseNestingVar && GroupingVariableCount >= 2};
    for (int i = 0; i < 2; ++i) {
        if (!use[i] || GroupingColumns[static_cast<std::size_t>(i)] < 0)
            continue;
        auto list = std::make_unique<BoxplotCategoryList>();
        if (!list->Make(ColumnCells(GroupingSlot, GroupingColumns[static_cast<std::size_t>(i)]))) {
            TooManyCategoriesMsg(q(i == 0 ? o.GroupingVar : o.NestingVar));
            Categories[0].reset();
            Categories[1].reset();
            return false;
        }
        Categories[static_cast<std::size_t>(i)] = std::move(list);
    }
    return true;
}

bool TBoxplotGraphForm::LoadBoxMatrixVariable() {
    Values.clear();
    BoxplotColumnValues column;
    if (!ReadBoxplotColumn(Slot, VariableColumn, column))
        return false;
    Values = std::move(column.values);
    DataMinimum = column.minimum;
    DataMaximum = column.maximum;
    MeanValue = column.mean;
    AxisMinimum = DataMinimum;
    AxisMaximum = DataMaximum;
    RowNames = app::SlotRecord(Slot).rowNames;
    return true;
}

void TBoxplotGraphForm::MakeBoxLists(bool /*newLabels*/) {
    const TBoxplotOptions& o = BoxplotOptions();
    if (!UserRange) {
        AxisMinimum = DataMinimum;
        AxisMaximum = DataMaximum;
    }
    BoxplotBuildInput in;
    in.Values = &Values;
    in.RowNames = &RowNames;
    in.VariableName = platform::toFileText(AxisTitleTexts[1]);
    in.Measure = std::clamp<int>(o.MeasureOfSpread, 0, 2);
    in.Cutoff = CutoffValue(in.Measure == 0 ? o.InterquartileCutoff : o.SDCutoff);
    const std::string names[2] = {o.GroupingVar, o.NestingVar};
    if (Categories[0] && Categories[1]) {
        in.Legend = Categories[static_cast<std::size_t>(LegendVariable)].get();
        in.Group = Categories[static_cast<std::size_t>(GroupVariable)].get();
        in.LegendVariableName = names[LegendVariable];
        in.GroupVariableName = names[GroupVariable];
    } else if (Categories[0]) {
        in.Legend = Categories[0].get();
        in.LegendVariableName = names[0];
    }
    if (in.Legend) {
        in.HiddenLegendCategories.assign(static_cast<std::size_t>(in.Legend->Count()), false);
        for (int c = 0; c < in.Legend->Count(); ++c)
            in.HiddenLegendCategories[static_cast<std::size_t>(c)] = IsCategoryHidden(c);
    }
    BoxplotBoxes built = BuildBoxes(in);
    Boxes = std::move(built.Boxes);
    MissingBoxes = std::move(built.MissingBoxes);
    GroupBoundaries = built.GroupBoundaries;
    // Mean-based boxes with whiskers widen the automatic range to their ends.
    if (!UserRange && o.Whiskers && in.Measure != 0)
        WidenRangeToWhiskers(Boxes, AxisMinimum, AxisMaximum);
}

int TBoxplotGraphForm::LegendEntryCount() const {
    const auto& legend = Categories[static_cast<std::size_t>(LegendVariable)];
    return legend ? legend->Count() : 0;
}

bool TBoxplotGraphForm::LegendShown() const {
    const TBoxplotOptions& o = BoxplotOptions();
    return Grouped() && o.ShowLegend && (o.SymbolCode || o.ColorCode);
}

QSize TBoxplotGraphForm::GraphSize() const {
    return paintBox_->size();
}

int TBoxplotGraphForm::YOf(const Layout& l, double v) const {
    return l.yOf(v);
}

TBoxplotGraphForm::Layout TBoxplotGraphForm::ComputeLayout(QSize area) const {
    // Nothing shows until it is laid out.
    Titles->HideAll();
    LegendBox->Visible = false;
    if (!SetUpDone || Values.empty() || Boxes.empty())
        return {};
    const TBoxplotOptions& o = BoxplotOptions();
    const QFontMetrics titleFm(BoxplotPainter::font(BoxplotPainter::TitleFont)),
        axisFm(BoxplotPainter::font(BoxplotPainter::AxisTitleFont));
    BoxplotLayoutInput in;
    in.boxes = &Boxes;
    in.groupBoundaries = GroupBoundaries;
    in.axisMinimum = AxisMinimum;
    in.axisMaximum = AxisMaximum;
    in.userRange = UserRange;
    in.userTickInterval = UserTickInterval;
    in.userTickDecimals = UserTickDecimals;
    in.xJitter = XJitterOn;
    in.yJitter = YJitterOn;
    in.grouped = Grouped();
    in.legendShown = LegendShown();
    in.legendMoved = LegendBox->Moved;
    in.legendLeft = LegendBox->Left;
    in.legendTop = LegendBox->Top;
    const BoxplotTextSizes text =
        in.legendShown ? BoxplotPainter::textSizes(Categories[static_cast<std::size_t>(LegendVariable)].get(),
                                                   q(LegendVariable == 0 ? o.GroupingVar : o.NestingVar))
                       : BoxplotPainter::textSizes(nullptr, QString());
    const Layout l = LayOutBoxplot(o, in, text, area.width(), area.height());
    LegendBox->Moved = l.legendMoved;
    if (!l.valid)
        return l;
    LegendBox->Left = l.legend.left();
    LegendBox->Top = l.legend.top();
    LegendBox->Width = l.legend.width();
    LegendBox->Height = l.legend.height();
    LegendBox->Visible = !l.legend.isEmpty();
    // The titles: the graph title centred over the plot at the top, the
    // group axis title centred under it, the value axis title turned at the
    // left, centred on the plot.
    const QColor fore = toQColor(foregroundColor(checkedBackground(o.GraphColor)));
    const QRect client(QPoint(0, 0), area);
    const QString title = AnalysisDescription();
    const int centreX = l.plot.left() + l.plot.width() / 2;
    Titles->Place(PlotTitleLabels::Title, title, BoxplotPainter::font(BoxplotPainter::TitleFont), fore,
                  QPoint(centreX - titleFm.horizontalAdvance(title) / 2, l.titleTop), o.GraphTitle, client);
    const bool axisTitles = o.AxisTitles && o.FrameType != 2;
    Titles->Place(PlotTitleLabels::Across, AxisTitleTexts[0],
                  BoxplotPainter::font(BoxplotPainter::AxisTitleFont), fore,
                  QPoint(centreX - axisFm.horizontalAdvance(AxisTitleTexts[0]) / 2,
                         area.height() - 6 - axisFm.height()),
                  axisTitles && in.grouped, client);
    const int upLength = axisFm.horizontalAdvance(AxisTitleTexts[1]) + 3;
    Titles->Place(PlotTitleLabels::Up, AxisTitleTexts[1], BoxplotPainter::font(BoxplotPainter::AxisTitleFont),
                  fore, QPoint(6, l.plot.top() + l.plot.height() / 2 - upLength / 2), axisTitles, client);
    return l;
}

void TBoxplotGraphForm::Redraw() {
    if (!SetUpDone) {
        paintBox_->update();
        return;
    }
    const Layout l = ComputeLayout(paintBox_->size());
    shrunk_ = l.valid && l.fit.Shrunk;
    if (l.valid) {
        // Outlier places, with new jitter at every layout.
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (std::size_t i = 0; i < Boxes.size(); ++i)
            for (TOutlierRec& o : Boxes[i].Outliers) {
                o.X = l.centres[i] + (l.jitterX ? roundEven((u(random_) - 0.5) * l.jitterX) : 0);
                o.Y = YOf(l, o.Value) + (l.jitterY ? roundEven((u(random_) - 0.5) * l.jitterY) : 0);
            }
    }
    paintBox_->setToolTip(BoxplotOptions().ShowHints ? HintText() : QString());
    paintBox_->update();
}

QString TBoxplotGraphForm::HintText() const {
    QString h = QStringLiteral("Left click outlier for name and value");
    if (TextLabels && !TextLabels->Empty())
        h += QStringLiteral("\r") + QString::fromLatin1(FreeTextLabels::kHint);
    if (shrunk_)
        h += QStringLiteral("\r") + QString::fromLatin1(kBoxWidthWarning);
    return h;
}

void TBoxplotGraphForm::PaintAndDraw(QPainter& painter, QSize area, bool bw) const {
    const Layout l = ComputeLayout(area);
    BoxplotPicture picture;
    picture.boxes = &Boxes;
    picture.grouped = Grouped();
    picture.legendShown = LegendShown();
    picture.meanValue = MeanValue;
    picture.outlierPlaces = area == paintBox_->size();
    if (picture.legendShown) {
        picture.legend = Categories[static_cast<std::size_t>(LegendVariable)].get();
        const TBoxplotOptions& o = BoxplotOptions();
        picture.legendTitle = q(LegendVariable == 0 ? o.GroupingVar : o.NestingVar);
        picture.legendOrder = &LegendOrder;
    }
    // On the screen the title labels paint themselves over the drawing.
    if (painter.device() != paintBox_)
        picture.titles = Titles.get();
    BoxplotPainter::paint(painter, picture, l, area, bw);
}

QString TBoxplotGraphForm::OutlierHint(QPoint at) const {
    if (!SetUpDone)
        return {};
    const int reach = BoxplotOptions().SymbolsRow % 32 + 1;
    QStringList parts;
    for (const TBoxPlotValuesRec& b : Boxes)
        for (const TOutlierRec& o : b.Outliers)
            if (std::abs(o.X - at.x()) <= reach && std::abs(o.Y - at.y()) <= reach)
                parts << q(o.Name) + QStringLiteral("\r") + QString::number(o.Value, 'g', 5);
    return parts.join(QStringLiteral("\r\r"));
}

void TBoxplotGraphForm::VariableChange(int index) {
    if (index < 0 || BusyFlag)
        return;
    VariableColumn = YAxisComboBox->itemData(index).toInt();
    AxisTitleTexts[1] = YAxisComboBox->itemText(index);
    BoxplotOptions().BoxMatrixVar = platform::toFileText(AxisTitleTexts[1]);
    if (!LoadBoxMatrixVariable())
        return;
    UserRange = false;
    MakeBoxLists(true);
    SetButtons();
    Redraw();
}

void TBoxplotGraphForm::StepVariable(int step) {
    const int i = YAxisComboBox->currentIndex() + step;
    if (i < 0 || i >= YAxisComboBox->count())
        return;
    YAxisComboBox->setCurrentIndex(i);
    VariableChange(i);
}

void TBoxplotGraphForm::SwitchGroupingVariables(bool down) {
    if (!(Categories[0] && Categories[1]))
        return;
    switchButton_->setChecked(down);
    LegendVariable = down ? 1 : 0;
    GroupVariable = down ? 0 : 1;
    const TBoxplotOptions& o = BoxplotOptions();
    AxisTitleTexts[0] = q(GroupVariable == 0 ? o.GroupingVar : o.NestingVar);
    FreeHiddenCategories();
    resetCategoryState();
    MakeBoxLists(true);
    SetButtons();
    Redraw();
}

void TBoxplotGraphForm::ReorderCategoriesClick() {
    const BoxplotCategoryList* legend = Categories[static_cast<std::size_t>(LegendVariable)].get();
    if (!legend)
        return;
    TReorderCategoriesForm form(this);
    form.CallerReadsOrder = true;
    for (int k = 0; k < legend->Count(); ++k) {
        const int c = LegendOrder[static_cast<std::size_t>(k)];
        if (c >= 0 && c < legend->Count())
            form.addCategory(q(legend->Names[static_cast<std::size_t>(c)]), c);
    }
    if (runDialog(form) != QDialog::Accepted)
        return;
    for (int i = 0; i < form.SortCategoriesListBox->count() && i < 32; ++i)
        LegendOrder[static_cast<std::size_t>(i)] =
            form.SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt();
    if (Categories[0] && Categories[1])
        OrderBoxesByLegend(Boxes, LegendOrder);
    Redraw();
}

void TBoxplotGraphForm::ReorderGroupsClick() {
    TReorderCategoriesForm form(this);
    form.setWindowTitle(QStringLiteral("Reorder Groups"));
    form.CallerReadsOrder = true;
    std::vector<int> seen;
    for (const TBoxPlotValuesRec& b : Boxes)
        if (std::find(seen.begin(), seen.end(), b.GroupCategory) == seen.end()) {
            seen.push_back(b.GroupCategory);
            form.addCategory(q(b.GroupName), b.GroupCategory);
        }
    if (runDialog(form) != QDialog::Accepted)
        return;
    std::vector<TBoxPlotValuesRec> ordered;
    ordered.reserve(Boxes.size());
    for (int i = 0; i < form.SortCategoriesListBox->count(); ++i) {
        const int gcat = form.SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt();
        for (TBoxPlotValuesRec& b : Boxes)
            if (b.GroupCategory == gcat)
                ordered.push_back(std::move(b));
    }
    if (ordered.size() == Boxes.size())
        Boxes = std::move(ordered);
    Redraw();
}

void TBoxplotGraphForm::HideCategoriesClick() {
    if (BusyFlag)
        return;
    const BoxplotCategoryList* legend = Categories[static_cast<std::size_t>(LegendVariable)].get();
    if (!legend)
        return;
    THideCategoriesForm form(this);
    TBoxplotOptions& o = BoxplotOptions();
    for (int k = 0; k < legend->Count(); ++k) {
        const int c = LegendOrder[static_cast<std::size_t>(k)];
        if (c >= 0 && c < legend->Count())
            form.addCategory(q(legend->Names[static_cast<std::size_t>(c)]), c);
    }
    form.SymbolCodeCheckBox->setChecked(o.SymbolCode);
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (runDialog(form) != QDialog::Accepted)
        return;
    o.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    MakeBoxLists(false);
    if (Categories[0] && Categories[1])
        OrderBoxesByLegend(Boxes, LegendOrder);
    Redraw();
}

void TBoxplotGraphForm::LegendDoubleClick(QPoint at) {
    if (BusyFlag || !LegendShown())
        return;
    const Layout l = ComputeLayout(paintBox_->size());
    if (!l.valid || !toQRect(l.legend).contains(at))
        return;
    TLegendSymbolOrderForm form(this);
    if (runDialog(form) == QDialog::Accepted)
        Redraw();
}

void TBoxplotGraphForm::OutlierCutoffClick() {
    if (BusyFlag)
        return;
    TOutliersCutoffForm form(this);
    if (runDialog(form) != QDialog::Accepted)
        return;
    UserRange = false;
    MakeBoxLists(false);
    SetButtons();
    Redraw();
}

void TBoxplotGraphForm::RangeButtonClick() {
    if (BusyFlag || !SetUpDone)
        return;
    AxisRangeRow row;
    row.title = platform::toFileText(AxisTitleTexts[1]);
    row.dataMinimum = DataMinimum;
    row.dataMaximum = DataMaximum;
    row.intervalMinimum = DataMinimum;
    row.intervalMaximum = DataMaximum;
    row.plotMinimum = AxisMinimum;
    row.plotMaximum = AxisMaximum;
    row.userInterval = UserTickInterval;
    row.userDecimals = UserTickDecimals;
    TBoxplotOptions& o = BoxplotOptions();
    AxisRangeDialog dialog({row}, UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::BoxplotRange, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const AxisRangeRow& r = dialog.Rows().front();
    UserRange = dialog.UserRange();
    AxisMinimum = UserRange ? r.plotMinimum : DataMinimum;
    AxisMaximum = UserRange ? r.plotMaximum : DataMaximum;
    UserTickInterval = r.userInterval;
    UserTickDecimals = r.userDecimals;
    o.TickMarks = dialog.Ticks().TickMarks;
    o.TickLabels = dialog.Ticks().TickLabels;
    o.LabelEveryOtherTick = dialog.Ticks().LabelEveryOtherTick;
    MakeBoxLists(false);
    Redraw();
}

void TBoxplotGraphForm::TextLabelClick() {
    if (!SetUpDone)
        return;
    const int g = checkedBackground(BoxplotOptions().GraphColor);
    labelBackground_ = g;
    TextLabels->Add(BoxplotPainter::font(BoxplotPainter::TextLabelFont), toQColor(foregroundColor(g)), 3);
    Redraw();
}

void TBoxplotGraphForm::PreferencesClick() {
    if (BusyFlag)
        return;
    TBoxplotOptionsForm form(*this, this);
    form.PageControl(preferencesPage_);
    const int result = runDialog(form);
    preferencesPage_ = form.CurrentPage();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

void TBoxplotGraphForm::UpdatePreferences() {
    if (BusyFlag)
        return;
    const int g = checkedBackground(BoxplotOptions().GraphColor);
    // Free labels keep the colours the user gave them unless the background
    // changed under them.
    TextLabels->SetFonts(BoxplotPainter::font(BoxplotPainter::TextLabelFont), toQColor(foregroundColor(g)),
                         g != labelBackground_);
    labelBackground_ = g;
    if (SetUpDone)
        MakeBoxLists(false);
    SetButtons();
    Redraw();
}

void TBoxplotGraphForm::OpenPreferencesClick() {
    const QString path = platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                                     QStringLiteral("Boxplot option file (*.op9)"));
    if (path.isEmpty())
        return;
    if (!ReadBoxplotOptions(path.toStdString())) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
        return;
    }
    UpdatePreferences();
}

void TBoxplotGraphForm::SavePreferencesAsClick() {
    QString path =
        platform::ui().saveFileName(QStringLiteral("Save Preferences File As"), QStringLiteral("Graph7.op9"),
                                    QStringLiteral("Boxplot option file (*.op9)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".op9");
    if (!WriteBoxplotOptions(path.toStdString()))
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
}

void TBoxplotGraphForm::SaveValues(bool resultsFile) {
    if (BusyFlag || !SetUpDone)
        return;
    TBoxplotOptions& o = BoxplotOptions();
    QString path;
    if (resultsFile) {
        if (ResultModifiedOK && !ResultModifiedOK())
            return;
        if (!ResultFilePath)
            return;
        path = ResultFilePath();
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
    if (resultsFile && OpenResultFile)
        OpenResultFile();
    auto* view = findChild<TViewForm*>(QStringLiteral("StatisticsView"));
    if (!view) {
        view = new TViewForm(this);
        view->setObjectName(QStringLiteral("StatisticsView"));
        view->setWindowTitle(QStringLiteral("Boxplot Statistics"));
    }
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        view->Memo->setPlainText(platform::fromFileText(f.readAll().toStdString()));
    view->show();
}

bool TBoxplotGraphForm::WriteValuesFile(const QString& path) {
    BusyFlag = true;
    const TBoxplotOptions& o = BoxplotOptions();
    BoxValuesFileInput in;
    in.Csv = BoxValuesFileWriter::IsCsvName(path.toStdString());
    in.Description = platform::toFileText(AnalysisDescription());
    in.VariableName = platform::toFileText(AxisTitleTexts[1]);
    in.GroupingCount = Categories[0] && Categories[1] ? 2 : Categories[0] ? 1 : 0;
    const std::string names[2] = {o.GroupingVar, o.NestingVar};
    in.GroupVariableName = names[GroupVariable];
    in.LegendVariableName = in.GroupingCount == 2 ? names[LegendVariable] : names[0];
    in.Measure = o.MeasureOfSpread;
    in.AxisMaximum = AxisMaximum;
    in.Boxes = &Boxes;
    in.MissingBoxes = &MissingBoxes;
    in.DecimalSeparator = QLocale().decimalPoint().at(0).toLatin1();
    if (!in.DecimalSeparator)
        in.DecimalSeparator = '.';
    in.DateLine = DateLine ? DateLine() : std::string();
    const std::string text = BoxValuesFileWriter::Text(in);
    QSaveFile file(path);
    const bool ok =
        file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
        file.commit();
    BusyFlag = false;
    if (!ok)
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
    return ok;
}

} // namespace graphs
