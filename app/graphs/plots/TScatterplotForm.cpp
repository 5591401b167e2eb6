#include "graphs/plots/TScatterplotForm.h"

#include "base/core/FileUtils.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/HullMembership.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/plots/ScatterplotCommands.h"
#include "graphs/plots/ScatterplotLabels.h"
#include "graphs/plots/ScatterplotPaintBox.h"
#include "graphs/plots/ScatterplotPainter.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "matrix/SlotGuards.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/TGraphSharedSettings.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QKeySequence>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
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

ScatterSource sourceOf(app::SlotTable& table, int slot) {
    const app::TChildParams& r = table.record(slot);
    ScatterSource s;
    s.open = !r.fileName.empty();
    s.rows = static_cast<std::int64_t>(r.rowNames.size());
    s.columnNames = r.columnNames;
    s.columnTypes = r.columnTypes;
    return s;
}

QFont fontOf(const GraphState& state, int index) {
    return ScatterplotPainter(state).font(index);
}

} // namespace

TScatterplotForm::TScatterplotForm(GraphState& state, tavrel::app::SlotTable& table,
                                   tavrel::app::MatrixSingles& singles, tavrel::app::AppFolders& folders,
                                   tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state), table_(table), singles_(singles),
      labels_(std::make_unique<ScatterplotLabels>(*this)),
      groupCommands_(std::make_unique<ScatterplotCommands>(*this)) {
    setObjectName(QStringLiteral("ScatterplotForm"));
    setWindowTitle(QStringLiteral("Scatterplot"));
    // F1: the page of the window, its dominance-curve part in dominance mode.
    help::connectHelp(*this, nullptr,
                      [this] { return DominanceMode ? help::DominanceCurves : help::Scatterplot; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    XAxisComboBox = new QComboBox(this);
    XAxisComboBox->setObjectName(QStringLiteral("XAxisComboBox"));
    XAxisComboBox->setMaxVisibleItems(16);
    YAxisComboBox = new QComboBox(this);
    YAxisComboBox->setObjectName(QStringLiteral("YAxisComboBox"));
    YAxisComboBox->setMaxVisibleItems(16);
    groupCommands_->buildToolBar(bar);
    layout->addLayout(bar);
    paintBox_ = new ScatterplotPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    // The paint box brings the panel up to date once the layout has sized it.
    ShowSizeWhileResizing(
        state_.outputSettings, [this] { return Loaded && Points.size() > 0 ? PictureSize() : QSize(); },
        [this] { paintBox_->update(); });
    ResizingPanel = SizePanel();
    LabelDragController::HostOptions host;
    host.drawState = &state_.graphDrawState;
    host.labelEdited = [this](TMyLabel* label) {
        // An edited title keeps its text; the layout makes room for it.
        if (label == TitleLabel.get() || label == XAxisLabel.get() || label == YAxisLabel.get() ||
            label->Name == QStringLiteral("CentroidLabel"))
            label->Tag = 1;
        Redraw();
    };
    LabelDragController::instance().registerHost(paintBox_, host);
    TitleLabel = std::make_unique<TMyLabel>();
    XAxisLabel = std::make_unique<TMyLabel>();
    YAxisLabel = std::make_unique<TMyVerticalLabel>();
    for (TMyLabel* l : {TitleLabel.get(), XAxisLabel.get(), static_cast<TMyLabel*>(YAxisLabel.get())})
        LabelDragController::instance().addLabel(paintBox_, l);
    LegendBox = std::make_unique<TLegendPlot>();
    LegendBox->onDoubleClick = [this] { groupCommands_->LegendEdit(); };
    LabelDragController::LegendRegistration legend;
    legend.legend = LegendBox.get();
    legend.active = [this] { return LegendBox->Visible; };
    LabelDragController::instance().addLegend(paintBox_, legend);
    resize(720, 560);
    connect(XAxisComboBox, &QComboBox::activated, this, [this] { XYAxisComboBoxChange(0); });
    connect(YAxisComboBox, &QComboBox::activated, this, [this] { XYAxisComboBoxChange(1); });
    jitterSeed_ = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    groupCommands_->buildCommands();
    buildOutput();
}

TScatterplotForm::~TScatterplotForm() {
    LabelDragController::instance().unregisterHost(paintBox_);
}

QToolButton* TScatterplotForm::Button(const QString& name) const {
    const auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

int TScatterplotForm::runDialog(QDialog& dialog) {
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

QSize TScatterplotForm::PictureSize() const {
    const Layout l = ComputeLayout(GraphSize());
    if (!l.valid)
        return {};
    int width = l.core.graphWidth;
    // A legend dragged into the plot leaves its own space empty: the
    // picture drops that space, by up to the legend's width + 6, as far as
    // the legend's right edge allows.
    if (l.core.legendShown && LegendBox->Visible && LegendBox->Moved) {
        const int right = LegendBox->Left + LegendBox->Width - l.core.left;
        width -= std::clamp(l.core.graphWidth - 6 - right, 0, LegendBox->Width + 6);
    }
    return {width + 12, l.core.graphHeight + 12};
}

void TScatterplotForm::buildOutput() {
    GraphOutputSource src;
    // The picture is the graph and its legend, framed by 6 pixels.
    src.draw = [this](QPainter& p, bool bw, OutputTarget) {
        const Layout l = ComputeLayout(GraphSize());
        labels_->PlaceLabels(l);
        p.save();
        if (l.valid)
            p.translate(6 - l.core.left, 6 - l.core.top);
        PaintAndDraw(p, GraphSize(), bw);
        p.restore();
    };
    src.size = [this] { return Loaded && Points.size() > 0 ? PictureSize() : QSize(); };
    // The 6-pixel frame is in the size and the drawing already: the service
    // adds none of its own.
    src.margin = 0;
    bindOutputOptions(src, state_.colorTables, state_.scatterplotOptions);
    src.blackAndWhiteNeedsGreys = [this] { return state_.scatterplotOptions.GrayScale; };
    src.saveType = &PictureSaveType;
    SetOutput(state_.outputSettings, std::move(src));
}

void TScatterplotForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Output->ForgetLastGraphFileName();
    const auto& printer = platform::systemSeams().printerAvailable;
    const bool canPrint = printer && printer();
    for (const char* name : {"Print", "PrintPreview", "PageSetup", "PrintSetup"})
        Command(QString::fromLatin1(name))->setEnabled(canPrint);
    Button(QStringLiteral("PrintSpeedButton"))->setEnabled(canPrint);
    // Each showing starts from the data range, unswapped and unjittered,
    // without hulls and with every category shown.
    TurnOffSubRange();
    HullsOn = false;
    ShadesAsked = false;
    Button(QStringLiteral("ConvexHullsSpeedButton"))->setChecked(false);
    Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(false);
    Button(QStringLiteral("XJitteringSpeedButton"))->setChecked(false);
    Button(QStringLiteral("YJitteringSpeedButton"))->setChecked(false);
    AxisSlot = {0, 1};
    XJitterOn = YJitterOn = false;
    for (TMyLabel* l : {TitleLabel.get(), XAxisLabel.get(), static_cast<TMyLabel*>(YAxisLabel.get())}) {
        l->Moved = false;
        l->Tag = 0;
        l->Offsets(1) = QPoint();
    }
    LegendBox->Moved = false;
    FreeHiddenCategories(state_.coding);
    FreeHiddenHulls(state_.coding);
    LoadScatterPoints();
    UpdateButtons();
    groupCommands_->MenuUpdateClick();
    Redraw();
}

void TScatterplotForm::hideEvent(QHideEvent* event) {
    // The numbers of the matrix are released with the window.
    singles_.free();
    Dominance = DominanceMatrix();
    FreeHiddenCategories(state_.coding);
    FreeHiddenHulls(state_.coding);
    labels_->freePointLabels();
    labels_->freeCentroidLabels();
    for (auto& l : TextLabels)
        LabelDragController::instance().removeLabel(paintBox_, l.get());
    TextLabels.clear();
    QDialog::hideEvent(event);
}

void TScatterplotForm::TurnOffSubRange() {
    UserRange = false;
}

bool TScatterplotForm::readColumn(const ScatterVariable& v, std::vector<float>& out) const {
    if (!v.separator() && v.slot == kDominanceSlot) {
        if (v.column >= Dominance.columns)
            return false;
        out = Dominance.column(v.column);
        return true;
    }
    if (v.separator() || !app::LoadMatrixSingles(singles_, table_, v.slot))
        return false;
    const app::MatrixSingles& m = singles_;
    if (v.column >= m.dataColumns())
        return false;
    out.resize(static_cast<std::size_t>(m.dataRows()));
    for (std::int64_t r = 0; r < m.dataRows(); ++r)
        out[static_cast<std::size_t>(r)] = m.value(r, v.column);
    return true;
}

void TScatterplotForm::fillCombo(QComboBox* box, const std::vector<ScatterVariable>& list, int index) {
    box->clear();
    for (const ScatterVariable& v : list)
        box->addItem(q(v.text));
    box->setCurrentIndex(index);
}

bool TScatterplotForm::LoadScatterPoints() {
    // Each showing reads the matrices as they are now, never a copy kept
    // from an earlier file in the same slot.
    singles_.free();
    Loaded = false;
    Points = ScatterPoints();
    Categories.clear();
    GroupCodes.clear();
    LabelToggled.clear();
    LabelTexts.clear();
    labels_->freePointLabels();
    Dominance = DominanceMatrix();
    if (DominanceMode) {
        const auto& memory = platform::systemSeams().availableMemory;
        const DominanceReadStatus status = readDominanceMatrix(
            std::filesystem::path(DominanceFile.toStdString()), memory ? memory() : UINT64_MAX, Dominance);
        if (status == DominanceReadStatus::NoMemory)
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Not enough memory"));
        else if (status == DominanceReadStatus::Invalid)
            platform::ui().messageBox(platform::MsgKind::Error,
                                      DominanceFile + QStringLiteral(" is not a valid dominance matrix."));
        Lists = buildDominanceVariableLists(Dominance.columnNames, Dominance.rows,
                                            sourceOf(table_, app::SecondSlot));
    } else {
        Lists = buildScatterVariableLists(Kind,
                                          {sourceOf(table_, app::MainSlot), sourceOf(table_, app::SecondSlot),
                                           sourceOf(table_, app::TraitsSlot)});
    }
    fillCombo(XAxisComboBox, Lists.x, Lists.xIndex);
    fillCombo(YAxisComboBox, Lists.y, Lists.yIndex);
    PreviousItemIndex = {Lists.xIndex, Lists.yIndex};
    GroupVariables.clear();
    GroupVariableIndex = 0;
    groupsMenu_->menuAction()->setVisible(!DominanceMode);
    groupCommands_->rebuildGroupsMenu();
    if (Lists.xIndex < 0 || Lists.yIndex < 0)
        return false;
    const ScatterVariable& xv = Lists.x[static_cast<std::size_t>(Lists.xIndex)];
    std::vector<float> x, y;
    if (!readColumn(xv, x))
        return false;
    const std::vector<std::string>& rowNames =
        xv.slot == kDominanceSlot ? Dominance.rowNames : table_.record(xv.slot).rowNames;
    Points.names = scatterPointNames(rowNames, x.size());
    Points.values[1].assign(x.size(), 0.0f);
    if (!setScatterAxis(Points, 0, x) || !readColumn(Lists.y[static_cast<std::size_t>(Lists.yIndex)], y) ||
        !setScatterAxis(Points, 1, y)) {
        Points = ScatterPoints();
        return false;
    }
    Loaded = true;
    LabelToggled.assign(Points.size(), 0);
    // The categorical columns of a second matrix whose rows are the points.
    if (!DominanceMode)
        GroupVariables = scatterGroupColumns(sourceOf(table_, app::SecondSlot), Points.size());
    // The grouping variable last chosen, when this matrix has it.
    GroupVariableIndex =
        scatterGroupColumnIndex(GroupVariables, state_.graphSharedSettings.ScatterplotGroupVariableName);
    groupCommands_->rebuildGroupsMenu();
    MakeColorList();
    CheckLabelsAssigned();
    LoadRowLabels();
    return true;
}

void TScatterplotForm::LoadRowLabels() {
    // Dominance curves and "Graph Row File" label points by their names;
    // the second matrix's row names or the grouping variable's texts only
    // when they belong to the same rows.
    LabelTexts = Points.names;
    const int from = DominanceMode ? 0 : state_.scatterplotOptions.LabelsFrom;
    const app::TChildParams& second = table_.record(app::SecondSlot);
    if (from == 1 && !second.fileName.empty() && second.rowNames.size() == Points.size()) {
        LabelTexts = second.rowNames;
    } else if (from == 2 && !GroupVariables.empty() && SecondMatrixColumnCells) {
        std::vector<std::string> cells =
            SecondMatrixColumnCells(GroupVariables[static_cast<std::size_t>(GroupVariableIndex)].column);
        if (cells.size() == Points.size())
            LabelTexts = std::move(cells);
    }
}

void TScatterplotForm::CheckLabelsAssigned() {
    TScatterplotOptions& o = state_.scatterplotOptions;
    if (!o.LabelPointsRow || Points.size() <= static_cast<std::size_t>(kMaxLabelledPoints))
        return;
    // Too many to label: the user chooses whether labelling stays on (it
    // then waits for fewer points).
    const app::TChildParams& main = table_.record(app::MainSlot);
    const std::string& kind = DominanceMode            ? main.columnEntity
                              : !main.fileName.empty() ? main.rowEntity
                                                       : table_.record(app::SecondSlot).rowEntity;
    o.LabelPointsRow = TooManyLabelsMsg(q(kind), static_cast<int>(Points.size()), true);
}

bool TScatterplotForm::LabelsShown() const {
    return Loaded && state_.scatterplotOptions.LabelPointsRow &&
           Points.size() <= static_cast<std::size_t>(kMaxLabelledPoints);
}

bool TScatterplotForm::LegendShown() const {
    const TScatterplotOptions& o = state_.scatterplotOptions;
    return !Categories.empty() && o.ShowLegend && (o.ColorCode || o.SymbolCode);
}

void TScatterplotForm::MakeColorList() {
    labels_->freeCentroidLabels();
    Categories.clear();
    GroupCodes.clear();
    if (GroupVariables.empty() || !SecondMatrixColumnCells)
        return;
    const GroupColumn& v = GroupVariables[static_cast<std::size_t>(GroupVariableIndex)];
    const CategoryCoding coding = codeCategories(SecondMatrixColumnCells(v.column));
    if (coding.tooMany) {
        TooManyCategoriesMsg(q(v.name));
        return;
    }
    if (coding.codes.size() != Points.size())
        return;
    Categories = coding.categories;
    GroupCodes = coding.codes;
}

void TScatterplotForm::SelectGroupVariable(int index) {
    if (index < 0 || index >= static_cast<int>(GroupVariables.size()))
        return;
    GroupVariableIndex = index;
    state_.graphSharedSettings.ScatterplotGroupVariableName =
        GroupVariables[static_cast<std::size_t>(index)].name;
    FreeHiddenCategories(state_.coding);
    groupCommands_->rebuildGroupsMenu();
    MakeColorList();
    if (state_.scatterplotOptions.LabelsFrom == 2)
        LoadRowLabels();
    UpdateButtons();
    Redraw();
}

void TScatterplotForm::CkCodingEnabled() {
    const TScatterplotOptions& o = state_.scatterplotOptions;
    if (o.SymbolCode || o.ColorCode)
        return;
    if (platform::ui().messageBox(
            platform::MsgKind::Information,
            QStringLiteral("Group Coding requires Preferences | Groups | Symbol Code Catergories "
                           "and/or Color Code Categories checked.\rDo you wish make that "
                           "setting now?"),
            QString(), platform::Yes | platform::No, platform::Yes) == platform::Yes)
        groupCommands_->PreferencesSpeedButtonClick(0);
}

void TScatterplotForm::SetHint() {
    // The paint box explains its mouse use while hints are on.
    const TScatterplotOptions& o = state_.scatterplotOptions;
    QString hint;
    if (o.ShowHints) {
        hint = o.LabelPointsRow || !o.PlotPointsRow
                   ? QStringLiteral(
                         "Left click on a point to temporarily show the label\nTurn off Label Points in "
                         "Preferences\nto enable labeling individual points")
                   : QStringLiteral(
                         "Left click on a point to temporarily show the label\nRight click on a point to "
                         "toggle label on/off\nRight click graph empty space to pop-up labeling dialog");
        if (!TextLabels.empty())
            hint += QStringLiteral("\nRight click added text labels to edit, change font/color, or delete");
    }
    paintBox_->setToolTip(hint);
}

void TScatterplotForm::XYAxisComboBoxChange(int axis) {
    QComboBox* box = axis == 0 ? XAxisComboBox : YAxisComboBox;
    const auto& list = axis == 0 ? Lists.x : Lists.y;
    int& previous = PreviousItemIndex[static_cast<std::size_t>(axis)];
    const int index = box->currentIndex();
    std::vector<float> column;
    // A choice that cannot be plotted (the separator, a matrix that does not
    // load, another row count) leaves the list showing what is plotted.
    if (!Loaded || index < 0 || index >= static_cast<int>(list.size()) ||
        !readColumn(list[static_cast<std::size_t>(index)], column) || !setScatterAxis(Points, axis, column)) {
        box->setCurrentIndex(previous);
        return;
    }
    previous = index;
    TurnOffSubRange();
    UpdateButtons();
    labels_->ZeroLabelMoved();
    Redraw();
}

void TScatterplotForm::StepVariable(int axis, int step) {
    QComboBox* box = axis == 0 ? XAxisComboBox : YAxisComboBox;
    const auto& list = axis == 0 ? Lists.x : Lists.y;
    int index = box->currentIndex() + step;
    // Never stop on the separator.
    if (index >= 0 && index < static_cast<int>(list.size()) &&
        list[static_cast<std::size_t>(index)].separator())
        index += step;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    box->setCurrentIndex(index);
    XYAxisComboBoxChange(axis);
}

void TScatterplotForm::SwapSpeedBtnClick(bool down) {
    // Down: the X list feeds the vertical axis and the labels say so.
    AxisSlot = down ? std::array<int, 2>{1, 0} : std::array<int, 2>{0, 1};
    if (auto* x = findChild<QLabel*>(QStringLiteral("XScatterLabel")))
        x->setText(down ? QStringLiteral("Y:") : QStringLiteral("X:"));
    if (auto* y = findChild<QLabel*>(QStringLiteral("YScatterLabel")))
        y->setText(down ? QStringLiteral("X:") : QStringLiteral("Y:"));
    Redraw();
}

void TScatterplotForm::XYJitteringSpeedButtonClick() {
    XJitterOn = Button(QStringLiteral("XJitteringSpeedButton"))->isChecked();
    YJitterOn = Button(QStringLiteral("YJitteringSpeedButton"))->isChecked();
    Redraw();
}

void TScatterplotForm::UpdateButtons() {
    SetHint();
    const auto enable = [this](const char* name, bool on) {
        Button(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("PreviousXSpeedBtn", XAxisComboBox->currentIndex() > 0);
    enable("NextXSpeedBtn", XAxisComboBox->currentIndex() < XAxisComboBox->count() - 1);
    enable("PreviousYSpeedBtn", YAxisComboBox->currentIndex() > 0);
    enable("NextYSpeedBtn", YAxisComboBox->currentIndex() < YAxisComboBox->count() - 1);
    enable("ConvexHullsSpeedButton", !GroupVariables.empty());
    const TScatterplotOptions& o = state_.scatterplotOptions;
    Button(QStringLiteral("XJitteringSpeedButton"))
        ->setToolTip(QString::number(o.XJitteringPercent) + QStringLiteral("% X jittering"));
    Button(QStringLiteral("YJitteringSpeedButton"))
        ->setToolTip(QString::number(o.YJitteringPercent) + QStringLiteral("% Y jittering"));
}

QSize TScatterplotForm::GraphSize() const {
    return paintBox_->size();
}

ScatterplotLayoutInput TScatterplotForm::layoutInput(const QSize& size) const {
    const TScatterplotOptions& o = state_.scatterplotOptions;
    ScatterplotLayoutInput in;
    in.options = &o;
    in.points = &Points;
    in.xSlot = AxisSlot[0];
    in.ySlot = AxisSlot[1];
    in.userRange = UserRange;
    in.plotRange = PlotRange;
    in.userInterval = UserTickInterval;
    in.userDecimals = UserTickDecimals;
    in.xJitter = XJitterOn;
    in.yJitter = YJitterOn;
    // The same draw gives the same jitter until the next layout.
    auto engine = std::make_shared<std::mt19937>(jitterSeed_ ^ (jitterDraw_ * 2654435761u));
    in.uniform = [engine] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(*engine); };
    in.labelsInEffect = LabelsShown();
    const QFontMetrics rowFont(fontOf(state_, ScatterFontRowLabels));
    in.labelSize = [this, rowFont](std::size_t i) {
        const QString text = i < LabelTexts.size() ? q(LabelTexts[i]) : QString();
        return ScatterTextSize{rowFont.horizontalAdvance(text), rowFont.height()};
    };
    in.measure = [this](int font, const std::string& text) {
        const QFontMetrics fm(fontOf(state_, font));
        return ScatterTextSize{fm.horizontalAdvance(q(text)), fm.height()};
    };
    in.title = platform::toFileText(titleText(0));
    in.axisTitleX = platform::toFileText(titleText(1));
    in.axisTitleY = platform::toFileText(titleText(2));
    if (!Categories.empty()) {
        in.groupCodes = &GroupCodes;
        in.categoryNames = Categories;
        in.categoryHidden = [this](int c) { return IsCategoryHidden(state_.coding, c); };
        in.groupVariableName = GroupVariables[static_cast<std::size_t>(GroupVariableIndex)].name;
    }
    in.hullsOn = HullsOn;
    in.clientWidth = size.width();
    in.clientHeight = size.height();
    in.toolBarHeight = 0;
    return in;
}

TScatterplotForm::Layout TScatterplotForm::ComputeLayout(const QSize& size) const {
    Layout l;
    if (!Loaded || Points.size() == 0)
        return l;
    l.core = layoutScatterplot(layoutInput(size));
    if (!l.core.ok)
        return l;
    const ScatterplotLayoutResult& c = l.core;
    l.axis = {ScatterAxisRange{c.xMinimum, c.xMaximum}, ScatterAxisRange{c.yMinimum, c.yMaximum}};
    l.interval = c.tickInterval;
    l.decimals = c.decimals;
    l.ticks = c.tickCount;
    l.inRange = c.inRange;
    const int x0 = c.left + c.px(c.xMinimum), x1 = c.left + c.px(c.xMaximum);
    const int y0 = c.top + c.py(c.yMaximum), y1 = c.top + c.py(c.yMinimum);
    l.plot = QRect(QPoint(x0, y0), QPoint(x1, y1));
    l.valid = true;
    return l;
}

QPoint TScatterplotForm::PointPixel(const Layout& l, std::size_t i) const {
    const ScatterplotLayoutResult& c = l.core;
    return QPoint(c.left + c.px(c.plotted[static_cast<std::size_t>(AxisSlot[0])][i]),
                  c.top + c.py(c.plotted[static_cast<std::size_t>(AxisSlot[1])][i]));
}

ScatterplotPicture TScatterplotForm::picture(const Layout& l) const {
    ScatterplotPicture p;
    p.pointCount = Points.size();
    p.groupCodes = &GroupCodes;
    p.categories = &Categories;
    p.axisSlot = AxisSlot;
    p.hullsOn = HullsOn;
    p.screen = ScreenPass;
    p.title = titleText(0);
    p.xTitle = titleText(1);
    p.yTitle = titleText(2);
    // The titles lie where the layout puts them until the user drags them.
    const auto place = [](const TMyLabel& label, const ScatterPlace& laid) {
        return label.Moved ? QPoint(label.Left, label.Top) : QPoint(laid.left, laid.top);
    };
    p.titleAt = place(*TitleLabel, l.core.title);
    p.xTitleAt = place(*XAxisLabel, l.core.xTitle);
    p.yTitleAt = place(*YAxisLabel, l.core.yTitle);
    if (!GroupVariables.empty())
        p.legendTitle = q(GroupVariables[static_cast<std::size_t>(GroupVariableIndex)].name);
    p.legendMoved = LegendBox->Moved;
    p.legendAt = QPoint(LegendBox->Left, LegendBox->Top);
    p.centroidLabels = &CentroidLabels;
    p.pointLabels = &PointLabels;
    p.textLabels = &TextLabels;
    return p;
}

void TScatterplotForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw) const {
    const Layout l = ComputeLayout(size);
    ScatterplotPainter(state_).paint(painter, picture(l), l.valid ? &l.core : nullptr, size, bw);
}

QString TScatterplotForm::titleText(int which) const {
    const TMyLabel* label = which == 0 ? TitleLabel.get() : which == 1 ? XAxisLabel.get() : YAxisLabel.get();
    if (label->Tag)
        return label->text();
    if (which == 0)
        return windowTitle();
    const QComboBox* across = AxisSlot[0] == 0 ? XAxisComboBox : YAxisComboBox;
    const QComboBox* up = AxisSlot[0] == 0 ? YAxisComboBox : XAxisComboBox;
    return (which == 1 ? across : up)->currentText();
}

void TScatterplotForm::LegendPaintAndDraw(QPainter& painter, const Layout& l, bool bw) const {
    if (l.valid)
        ScatterplotPainter(state_).paintLegend(painter, picture(l), l.core, bw);
}

void TScatterplotForm::Redraw() {
    ++jitterDraw_;
    static_cast<ScatterplotPaintBox*>(paintBox_)->invalidate();
}

// ---- preferences ----

void TScatterplotForm::PlaceLabels(const Layout& layout) {
    labels_->PlaceLabels(layout);
}

void TScatterplotForm::ShowPointsHint(QPoint at) {
    labels_->ShowPointsHint(at);
}

void TScatterplotForm::ToggleLabelsAt(QPoint at) {
    labels_->ToggleLabelsAt(at);
}

TMyLabel* TScatterplotForm::TextLabelAt(QPoint at) const {
    return labels_->TextLabelAt(at);
}

void TScatterplotForm::TextDeleteClick(TMyLabel* label) {
    labels_->TextDeleteClick(label);
}

void TScatterplotForm::UpdatePreferences() {
    CheckLabelsAssigned();
    MakeColorList();
    LoadRowLabels();
    UpdateButtons();
    Redraw();
}

} // namespace graphs