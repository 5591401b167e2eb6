#include "graphs/data/TBoxplotGraphForm.h"

#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/GraphToolBar.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TLegendPlot.h"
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
#include "graphs/data/core/BoxValuesFileWriter.h"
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

TBoxplotGraphForm::TBoxplotGraphForm(GraphState& state, tavrel::app::SlotTable& table,
                                     tavrel::app::MatrixSingles& singles, tavrel::app::OptionValues& options,
                                     tavrel::app::AppFolders& folders, tavrel::app::WindowPlace& previewPlace,
                                     QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state), table_(table), singles_(singles),
      options_(options), menuCommands_(std::make_unique<BoxplotCommands>(*this)),
      random_(std::random_device{}()) {
    setObjectName(QStringLiteral("BoxplotGraphForm"));
    setWindowTitle(QStringLiteral("Boxplot"));
    help::connectHelp(*this, nullptr, help::Boxplot); // F1: the window's page
    std::iota(LegendOrder.begin(), LegendOrder.end(), 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    QHBoxLayout* bar = nullptr;
    toolBar_ = AddToolBarPanel(this, layout, bar);
    GroupsLabel = new QLabel(toolBar_);
    GroupsLabel->setObjectName(QStringLiteral("GroupsLabel"));
    bar->addWidget(GroupsLabel);
    switchButton_ = MakeToolButton(toolBar_, "SwitchGroupsSpeedButton", QStringLiteral("Switch"),
                                   QStringLiteral("Switch grouping variables"), true);
    bar->addWidget(switchButton_);
    bar->addWidget(new QLabel(QStringLiteral("Y:"), toolBar_));
    previousButton_ =
        MakeToolButton(toolBar_, "PreviousYSpeedBtn", QString(), QStringLiteral("Previous axis"));
    previousButton_->setArrowType(Qt::LeftArrow);
    bar->addWidget(previousButton_);
    YAxisComboBox = new QComboBox(toolBar_);
    YAxisComboBox->setObjectName(QStringLiteral("YAxisComboBox"));
    bar->addWidget(YAxisComboBox, 1);
    nextButton_ = MakeToolButton(toolBar_, "NextYSpeedBtn", QString(), QStringLiteral("Next axis"));
    nextButton_->setArrowType(Qt::RightArrow);
    bar->addWidget(nextButton_);
    connect(previousButton_, &QToolButton::clicked, this, [this] { StepVariable(-1); });
    connect(nextButton_, &QToolButton::clicked, this, [this] { StepVariable(1); });
    cutoffButton_ =
        MakeToolButton(toolBar_, "OutlierCutoffButton", QString(), QStringLiteral("Outlier cutoff"));
    bar->addWidget(cutoffButton_);
    paintBox_ = new BoxplotPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    ShowSizeWhileResizing(
        state_.outputSettings, [this] { return SetUpDone ? GraphSize() : QSize(); },
        [this] { paintBox_->update(); });
    ResizingPanel = SizePanel();
    resize(760, 560);
    LabelDragController::HostOptions host;
    host.drawState = &state_.graphDrawState;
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
    connect(cutoffButton_, &QToolButton::clicked, this, [this] { menuCommands_->OutlierCutoffClick(); });
    buildOutput();
    menuCommands_->buildCommands();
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
    bindOutputOptions(src, state_.colorTables, state_.boxplotOptions);
    src.saveType = &PictureSaveType;
    src.busy = [this] { return BusyFlag; };
    SetOutput(state_.outputSettings, std::move(src));
}

void TBoxplotGraphForm::SetButtons() {
    const TBoxplotOptions& o = state_.boxplotOptions;
    toolBar_->setVisible(!o.HideToolBar);
    cutoffButton_->setText(
        QString::fromStdString(o.MeasureOfSpread == 0 ? o.InterquartileCutoff : o.SDCutoff));
    const bool two = Categories[0] && Categories[1];
    switchButton_->setVisible(two);
    switchButton_->setEnabled(two);
    const TBoxplotOptions& opt = state_.boxplotOptions;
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
    FreeHiddenCategories(state_.coding);
    singles_.free();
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
    FreeHiddenCategories(state_.coding);
    const TBoxplotOptions& o = state_.boxplotOptions;
    const app::TChildParams& data = table_.record(Slot);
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
    const app::TChildParams& grouping = table_.record(GroupingSlot);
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
    const TBoxplotOptions& o = state_.boxplotOptions;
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
    if (!ReadBoxplotColumn(singles_, table_, Slot, VariableColumn, column))
        return false;
    Values = std::move(column.values);
    DataMinimum = column.minimum;
    DataMaximum = column.maximum;
    MeanValue = column.mean;
    AxisMinimum = DataMinimum;
    AxisMaximum = DataMaximum;
    RowNames = table_.record(Slot).rowNames;
    return true;
}

void TBoxplotGraphForm::MakeBoxLists(bool /*newLabels*/) {
    const TBoxplotOptions& o = state_.boxplotOptions;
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
            in.HiddenLegendCategories[static_cast<std::size_t>(c)] = IsCategoryHidden(state_.coding, c);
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
    const TBoxplotOptions& o = state_.boxplotOptions;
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
    const TBoxplotOptions& o = state_.boxplotOptions;
    const QFontMetrics titleFm(BoxplotPainter(state_).font(BoxplotPainter::TitleFont)),
        axisFm(BoxplotPainter(state_).font(BoxplotPainter::AxisTitleFont));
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
        in.legendShown
            ? BoxplotPainter(state_).textSizes(Categories[static_cast<std::size_t>(LegendVariable)].get(),
                                               q(LegendVariable == 0 ? o.GroupingVar : o.NestingVar))
            : BoxplotPainter(state_).textSizes(nullptr, QString());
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
    const QColor fore = toQColor(foregroundColor(state_.colorTables, checkedBackground(o.GraphColor)));
    const QRect client(QPoint(0, 0), area);
    const QString title = AnalysisDescription(options_);
    const int centreX = l.plot.left() + l.plot.width() / 2;
    Titles->Place(PlotTitleLabels::Title, title, BoxplotPainter(state_).font(BoxplotPainter::TitleFont), fore,
                  QPoint(centreX - titleFm.horizontalAdvance(title) / 2, l.titleTop), o.GraphTitle, client);
    const bool axisTitles = o.AxisTitles && o.FrameType != 2;
    Titles->Place(PlotTitleLabels::Across, AxisTitleTexts[0],
                  BoxplotPainter(state_).font(BoxplotPainter::AxisTitleFont), fore,
                  QPoint(centreX - axisFm.horizontalAdvance(AxisTitleTexts[0]) / 2,
                         area.height() - 6 - axisFm.height()),
                  axisTitles && in.grouped, client);
    const int upLength = axisFm.horizontalAdvance(AxisTitleTexts[1]) + 3;
    Titles->Place(PlotTitleLabels::Up, AxisTitleTexts[1],
                  BoxplotPainter(state_).font(BoxplotPainter::AxisTitleFont), fore,
                  QPoint(6, l.plot.top() + l.plot.height() / 2 - upLength / 2), axisTitles, client);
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
    paintBox_->setToolTip(state_.boxplotOptions.ShowHints ? HintText() : QString());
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
        const TBoxplotOptions& o = state_.boxplotOptions;
        picture.legendTitle = q(LegendVariable == 0 ? o.GroupingVar : o.NestingVar);
        picture.legendOrder = &LegendOrder;
    }
    // On the screen the title labels paint themselves over the drawing.
    if (painter.device() != paintBox_)
        picture.titles = Titles.get();
    BoxplotPainter(state_).paint(painter, picture, l, area, bw);
}

QString TBoxplotGraphForm::OutlierHint(QPoint at) const {
    if (!SetUpDone)
        return {};
    const int reach = state_.boxplotOptions.SymbolsRow % 32 + 1;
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
    state_.boxplotOptions.BoxMatrixVar = platform::toFileText(AxisTitleTexts[1]);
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
    const TBoxplotOptions& o = state_.boxplotOptions;
    AxisTitleTexts[0] = q(GroupVariable == 0 ? o.GroupingVar : o.NestingVar);
    FreeHiddenCategories(state_.coding);
    resetCategoryState();
    MakeBoxLists(true);
    SetButtons();
    Redraw();
}

void TBoxplotGraphForm::LegendDoubleClick(QPoint at) {
    if (BusyFlag || !LegendShown())
        return;
    const Layout l = ComputeLayout(paintBox_->size());
    if (!l.valid || !toQRect(l.legend).contains(at))
        return;
    TLegendSymbolOrderForm form(state_, this);
    if (runDialog(form) == QDialog::Accepted)
        Redraw();
}

void TBoxplotGraphForm::TextLabelClick() {
    if (!SetUpDone)
        return;
    const int g = checkedBackground(state_.boxplotOptions.GraphColor);
    labelBackground_ = g;
    TextLabels->Add(BoxplotPainter(state_).font(BoxplotPainter::TextLabelFont),
                    toQColor(foregroundColor(state_.colorTables, g)), 3);
    Redraw();
}

void TBoxplotGraphForm::UpdatePreferences() {
    if (BusyFlag)
        return;
    const int g = checkedBackground(state_.boxplotOptions.GraphColor);
    // Free labels keep the colours the user gave them unless the background
    // changed under them.
    TextLabels->SetFonts(BoxplotPainter(state_).font(BoxplotPainter::TextLabelFont),
                         toQColor(foregroundColor(state_.colorTables, g)), g != labelBackground_);
    labelBackground_ = g;
    if (SetUpDone)
        MakeBoxLists(false);
    SetButtons();
    Redraw();
}

} // namespace graphs
