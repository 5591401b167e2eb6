#include "graphs/plots/TScatterplotForm.h"

#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TConvexHullsForm.h"
#include "graphs/common/TConvexHullsIntersectionForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/THideConvexHullsForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/HullMembership.h"
#include "graphs/common/core/TGraphSharedSettings.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/plots/ScatterplotPaintBox.h"
#include "graphs/plots/ScatterplotPainter.h"
#include "graphs/plots/TScatterplotOptionsForm.h"
#include "main/Utils.h"
#include "main/core/FileUtils.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"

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

const PreferencesFileCommands& preferencesFile() {
    static const PreferencesFileCommands commands(QStringLiteral("Scatter Plot option file (*.op1)"), QStringLiteral("op1"));
    return commands;
}

QString q(const std::string& s) {
    return platform::fromFileText(s);
}

ScatterSource sourceOf(int slot) {
    const app::TChildParams& r = app::SlotRecord(slot);
    ScatterSource s;
    s.open = !r.fileName.empty();
    s.rows = static_cast<std::int64_t>(r.rowNames.size());
    s.columnNames = r.columnNames;
    s.columnTypes = r.columnTypes;
    return s;
}

QFont fontOf(int index) {
    return ScatterplotPainter::font(index);
}

} // namespace

TScatterplotForm::TScatterplotForm(QWidget* parent) : GraphWindow(parent) {
    setObjectName(QStringLiteral("ScatterplotForm"));
    setWindowTitle(QStringLiteral("Scatterplot"));
    // F1: the page of the window, its dominance-curve part in dominance mode.
    help::connectHelp(*this, nullptr, [this] { return DominanceMode ? help::DominanceCurves : help::Scatterplot; });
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
    buildToolBar(bar);
    layout->addLayout(bar);
    paintBox_ = new ScatterplotPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    // The paint box brings the panel up to date once the layout has sized it.
    ShowSizeWhileResizing([this] { return Loaded && Points.size() > 0 ? PictureSize() : QSize(); },
                          [this] { paintBox_->update(); });
    ResizingPanel = SizePanel();
    LabelDragController::HostOptions host;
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
    LegendBox->onDoubleClick = [this] { LegendEdit(); };
    LabelDragController::LegendRegistration legend;
    legend.legend = LegendBox.get();
    legend.active = [this] { return LegendBox->Visible; };
    LabelDragController::instance().addLegend(paintBox_, legend);
    resize(720, 560);
    connect(XAxisComboBox, &QComboBox::activated, this, [this] { XYAxisComboBoxChange(0); });
    connect(YAxisComboBox, &QComboBox::activated, this, [this] { XYAxisComboBoxChange(1); });
    jitterSeed_ = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    buildCommands();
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

void TScatterplotForm::buildToolBar(QHBoxLayout* bar) {
    const auto button = [&](const char* name, const QString& text, const QString& hint, bool toggle) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(toggle);
        buttons_[QString::fromLatin1(name)] = b;
        return b;
    };
    auto* print = button("PrintSpeedButton", QStringLiteral("Print"), QStringLiteral("Print"), false);
    auto* hulls =
        button("ConvexHullsSpeedButton", QStringLiteral("Hulls"), QStringLiteral("Convex Hulls"), true);
    bar->addWidget(print);
    bar->addWidget(hulls);
    auto* xLabel = new QLabel(QStringLiteral("X:"), this);
    xLabel->setObjectName(QStringLiteral("XScatterLabel"));
    auto* yLabel = new QLabel(QStringLiteral("Y:"), this);
    yLabel->setObjectName(QStringLiteral("YScatterLabel"));
    auto* px = button("PreviousXSpeedBtn", QStringLiteral("<"), QStringLiteral("Previous axis"), false);
    auto* nx = button("NextXSpeedBtn", QStringLiteral(">"), QStringLiteral("Next axis"), false);
    auto* py = button("PreviousYSpeedBtn", QStringLiteral("<"), QStringLiteral("Previous axis"), false);
    auto* ny = button("NextYSpeedBtn", QStringLiteral(">"), QStringLiteral("Next axis"), false);
    bar->addWidget(xLabel);
    bar->addWidget(px);
    bar->addWidget(XAxisComboBox, 1);
    bar->addWidget(nx);
    bar->addWidget(yLabel);
    bar->addWidget(py);
    bar->addWidget(YAxisComboBox, 1);
    bar->addWidget(ny);
    auto* xj = button("XJitteringSpeedButton", QStringLiteral("Jx"), QString(), true);
    auto* yj = button("YJitteringSpeedButton", QStringLiteral("Jy"), QString(), true);
    auto* swap = button("SwapAxisSpeedButton", QStringLiteral("Swap"), QStringLiteral("Swap XY axis"), true);
    auto* range = button("RangeButton", QStringLiteral("Range"), QStringLiteral("Define graph range"), false);
    auto* prefs =
        button("PreferencesSpeedButton", QStringLiteral("Prefs"), QStringLiteral("Preferences"), false);
    auto* text = button("SpeedButton1", QStringLiteral("Text"), QStringLiteral("Text label"), false);
    connect(text, &QToolButton::clicked, this, [this] { TextSpeedButtonClick(); });
    for (QToolButton* b : {xj, yj, swap, range, prefs, text})
        bar->addWidget(b);
    connect(print, &QToolButton::clicked, this, [this] { Output->Print(); });
    connect(hulls, &QToolButton::clicked, this, [this] { ConvexHullsSpeedButtonClick(); });
    connect(px, &QToolButton::clicked, this, [this] { StepVariable(0, -1); });
    connect(nx, &QToolButton::clicked, this, [this] { StepVariable(0, 1); });
    connect(py, &QToolButton::clicked, this, [this] { StepVariable(1, -1); });
    connect(ny, &QToolButton::clicked, this, [this] { StepVariable(1, 1); });
    connect(xj, &QToolButton::clicked, this, [this] { XYJitteringSpeedButtonClick(); });
    connect(yj, &QToolButton::clicked, this, [this] { XYJitteringSpeedButtonClick(); });
    connect(swap, &QToolButton::toggled, this, [this](bool down) { SwapSpeedBtnClick(down); });
    connect(range, &QToolButton::clicked, this, [this] { RangeButtonClick(); });
    connect(prefs, &QToolButton::clicked, this, [this] { PreferencesSpeedButtonClick(); });
    // The buttons that do what a menu command does name it.
    for (auto [b, command] : {std::pair{print, "Print"}, std::pair{range, "DefineGraphRange"},
                              std::pair{prefs, "Preferences"}, std::pair{text, "AddTextLabel"}})
        b->setProperty("command", QString::fromLatin1(command));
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
        PlaceLabels(l);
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
    src.background = [](bool bw) {
        return toQColor(backgroundColor(checkedBackground(ScatterplotOptions().GraphColor), bw));
    };
    src.saveBW = [] { return ScatterplotOptions().SaveBW; };
    src.copyBW = [] { return ScatterplotOptions().CopyBW; };
    src.printBW = [] { return ScatterplotOptions().PrintBW; };
    src.setPrintBW = [](bool on) { ScatterplotOptions().PrintBW = on; };
    src.transparentGif = [] { return ScatterplotOptions().TransparentGif; };
    src.blackAndWhiteNeedsGreys = [] { return ScatterplotOptions().GrayScale; };
    src.saveType = &PictureSaveType;
    SetOutput(std::move(src));
}

void TScatterplotForm::MenuUpdateClick() {
    Command(QStringLiteral("SaveGraph"))->setEnabled(Loaded);
    Command(QStringLiteral("CopyAsBitmap"))->setText(Output->CopyAsBitmapCaption());
    Command(QStringLiteral("Resolution"))->setText(Output->ResolutionCaption());
    Command(QStringLiteral("EditResolution"))->setText(Output->ResolutionCaption());
    const bool swapped = Button(QStringLiteral("SwapAxisSpeedButton"))->isChecked();
    Command(QStringLiteral("XvsY"))->setChecked(!swapped);
    Command(QStringLiteral("YvsX"))->setChecked(swapped);
    Command(QStringLiteral("XAxisJittering"))->setChecked(XJitterOn);
    Command(QStringLiteral("YAxisJittering"))->setChecked(YJitterOn);
    const bool grouped = !Categories.empty();
    Command(QStringLiteral("ReorderCategories"))
        ->setEnabled(Categories.size() > 1 && ScatterplotOptions().ShowLegend);
    Command(QStringLiteral("HideCategories"))->setEnabled(grouped);
    Command(QStringLiteral("SelectGroupingVariable"))->setEnabled(!GroupVariables.empty());
    Command(QStringLiteral("HideConvexHulls"))->setEnabled(Categories.size() > 1);
    Command(QStringLiteral("ConvexHullsIntersection"))->setEnabled(HullsOn && grouped);
}

void TScatterplotForm::buildCommands() {
    const std::vector<GraphMenuItem> table = {
        {"&File", "SaveGraph", "&Save Graph", {}, [this] { Output->SaveGraph(); }},
        {"&File", "SaveGraphAs", "Save Graph &As", {}, [this] { Output->SaveGraphAs(); }},
        {"&File", "Resolution", "&Resolution", {}, [this] { Output->Resolution(); }},
        {"&File", "OpenPreferences", "&Open Preferences", {}, [this] { OpenPreferencesClick(); }},
        {"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, [this] { SavePreferencesAsClick(); }},
        {"&File", "Print", "&Print", {}, [this] { Output->Print(); }},
        {"&File", "PrintPreview", "Print Pre&view", {}, [this] { Output->PrintPreview(); }},
        {"&File", "PrintSetup", "Pri&nt Setup", {}, [this] { Output->PrintSetup(); }},
        {"&File", "PageSetup", "Pa&ge Setup", {}, [this] { Output->PageSetup(); }},
        {"&File", "Exit", "&Close", {}, [this] { reject(); }},
        {"&Edit", "Copy", "&Copy As Metafile", {}, [this] { Output->CopyToClipboard(false); }},
        {"&Edit", "CopyAsBitmap", "Copy As &Bitmap", {}, [this] { Output->CopyToClipboard(true); }},
        {"&Edit", "EditResolution", "&Resolution", {}, [this] { Output->Resolution(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { TextSpeedButtonClick(); }},
        {"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [this] { RangeButtonClick(); }},
        {"&Axes", "XAxisJittering", "X Axis &Jittering", {},
         [this] {
             Button(QStringLiteral("XJitteringSpeedButton"))->toggle();
             XYJitteringSpeedButtonClick();
         }},
        {"&Axes", "YAxisJittering", "Y Axis J&ittering", {},
         [this] {
             Button(QStringLiteral("YJitteringSpeedButton"))->toggle();
             XYJitteringSpeedButtonClick();
         }},
        {"&Axes", "XvsY", "&X vs Y", {},
         [this] { Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(false); }},
        {"&Axes", "YvsX", "&Y vs X", {},
         [this] { Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(true); }},
        {"&Groups", "SelectGroupingVariable", "&Select Grouping Variable", {}, [this] { SelectGroupClick(); }},
        {"&Groups", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
        {"&Groups", "HideCategories", "&Hide Categories", {}, [this] { HideCategoriesClick(); }},
        {"&Groups", "HideConvexHulls", "Hide Con&vex Hulls", {}, [this] { HideConvexHullsClick(); }},
        {"&Groups", "ConvexHullsIntersection", "&Convex Hulls Intersection", {},
         [this] { ConvexHullIsIntersectionClick(); }},
        {"O&ptions", "Preferences", "&Preferences", {}, [this] { PreferencesSpeedButtonClick(); }},
    };
    for (QMenu* menu : AddMenuItems(menuBar_, table)) {
        connect(menu, &QMenu::aboutToShow, this, [this] { MenuUpdateClick(); });
        if (menu->title() == QLatin1String("&Groups")) {
            groupsMenu_ = menu;
            groupsMenu_->setObjectName(QStringLiteral("GroupsMenu"));
        }
    }
    for (const char* name : {"XAxisJittering", "YAxisJittering", "XvsY", "YvsX"})
        Command(QString::fromLatin1(name))->setCheckable(true);
    Command(QStringLiteral("Copy"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Command(QStringLiteral("CopyAsBitmap"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    AddHelpMenu(menuBar_);
}

void TScatterplotForm::rebuildGroupsMenu() {
    // The grouping variables head the menu, the one in use ticked; the
    // group commands follow.
    for (QAction* a : groupsMenu_->actions())
        if (a->property("groupVariable").isValid() || a->isSeparator())
            groupsMenu_->removeAction(a), a->deleteLater();
    QAction* first = groupsMenu_->actions().isEmpty() ? nullptr : groupsMenu_->actions().front();
    for (std::size_t i = 0; i < GroupVariables.size(); ++i) {
        auto* a = new QAction(q(GroupVariables[i].name), groupsMenu_);
        a->setProperty("groupVariable", static_cast<int>(i));
        a->setCheckable(true);
        a->setChecked(static_cast<int>(i) == GroupVariableIndex);
        connect(a, &QAction::triggered, this, [this, i] {
            SelectGroupVariable(static_cast<int>(i));
            CkCodingEnabled();
        });
        groupsMenu_->insertAction(first, a);
    }
    if (!GroupVariables.empty())
        groupsMenu_->insertSeparator(first);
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
    FreeHiddenCategories();
    FreeHiddenHulls();
    LoadScatterPoints();
    UpdateButtons();
    MenuUpdateClick();
    Redraw();
}

void TScatterplotForm::hideEvent(QHideEvent* event) {
    // The numbers of the matrix are released with the window.
    app::FreeMatrixSingles();
    Dominance = DominanceMatrix();
    FreeHiddenCategories();
    FreeHiddenHulls();
    freePointLabels();
    freeCentroidLabels();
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
    if (v.separator() || !app::LoadMatrixSingles(v.slot))
        return false;
    const app::MatrixSingles& m = app::TheMatrixSingles();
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
    app::FreeMatrixSingles();
    Loaded = false;
    Points = ScatterPoints();
    Categories.clear();
    GroupCodes.clear();
    LabelToggled.clear();
    LabelTexts.clear();
    freePointLabels();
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
        Lists = buildDominanceVariableLists(Dominance.columnNames, Dominance.rows, sourceOf(app::SecondSlot));
    } else {
        Lists = buildScatterVariableLists(
            Kind, {sourceOf(app::MainSlot), sourceOf(app::SecondSlot), sourceOf(app::TraitsSlot)});
    }
    fillCombo(XAxisComboBox, Lists.x, Lists.xIndex);
    fillCombo(YAxisComboBox, Lists.y, Lists.yIndex);
    PreviousItemIndex = {Lists.xIndex, Lists.yIndex};
    GroupVariables.clear();
    GroupVariableIndex = 0;
    groupsMenu_->menuAction()->setVisible(!DominanceMode);
    rebuildGroupsMenu();
    if (Lists.xIndex < 0 || Lists.yIndex < 0)
        return false;
    const ScatterVariable& xv = Lists.x[static_cast<std::size_t>(Lists.xIndex)];
    std::vector<float> x, y;
    if (!readColumn(xv, x))
        return false;
    const std::vector<std::string>& rowNames =
        xv.slot == kDominanceSlot ? Dominance.rowNames : app::SlotRecord(xv.slot).rowNames;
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
        GroupVariables = scatterGroupColumns(sourceOf(app::SecondSlot), Points.size());
    // The grouping variable last chosen, when this matrix has it.
    GroupVariableIndex = scatterGroupColumnIndex(GroupVariables, GraphSharedSettings().ScatterplotGroupVariableName);
    rebuildGroupsMenu();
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
    const int from = DominanceMode ? 0 : ScatterplotOptions().LabelsFrom;
    const app::TChildParams& second = app::SlotRecord(app::SecondSlot);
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
    TScatterplotOptions& o = ScatterplotOptions();
    if (!o.LabelPointsRow || Points.size() <= static_cast<std::size_t>(kMaxLabelledPoints))
        return;
    // Too many to label: the user chooses whether labelling stays on (it
    // then waits for fewer points).
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    const std::string& kind = DominanceMode            ? main.columnEntity
                              : !main.fileName.empty() ? main.rowEntity
                                                       : app::SlotRecord(app::SecondSlot).rowEntity;
    o.LabelPointsRow = TooManyLabelsMsg(q(kind), static_cast<int>(Points.size()), true);
}

bool TScatterplotForm::LabelsShown() const {
    return Loaded && ScatterplotOptions().LabelPointsRow &&
           Points.size() <= static_cast<std::size_t>(kMaxLabelledPoints);
}

bool TScatterplotForm::LegendShown() const {
    const TScatterplotOptions& o = ScatterplotOptions();
    return !Categories.empty() && o.ShowLegend && (o.ColorCode || o.SymbolCode);
}

void TScatterplotForm::MakeColorList() {
    freeCentroidLabels();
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
    GraphSharedSettings().ScatterplotGroupVariableName = GroupVariables[static_cast<std::size_t>(index)].name;
    FreeHiddenCategories();
    rebuildGroupsMenu();
    MakeColorList();
    if (ScatterplotOptions().LabelsFrom == 2)
        LoadRowLabels();
    UpdateButtons();
    Redraw();
}

void TScatterplotForm::CkCodingEnabled() {
    const TScatterplotOptions& o = ScatterplotOptions();
    if (o.SymbolCode || o.ColorCode)
        return;
    if (platform::ui().messageBox(
            platform::MsgKind::Information,
            QStringLiteral("Group Coding requires Preferences | Groups | Symbol Code Catergories "
                           "and/or Color Code Categories checked.\rDo you wish make that "
                           "setting now?"),
            QString(), platform::Yes | platform::No, platform::Yes) == platform::Yes)
        PreferencesSpeedButtonClick(0);
}

void TScatterplotForm::SetHint() {
    // The paint box explains its mouse use while hints are on.
    const TScatterplotOptions& o = ScatterplotOptions();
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
    ZeroLabelMoved();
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
    const TScatterplotOptions& o = ScatterplotOptions();
    Button(QStringLiteral("XJitteringSpeedButton"))
        ->setToolTip(QString::number(o.XJitteringPercent) + QStringLiteral("% X jittering"));
    Button(QStringLiteral("YJitteringSpeedButton"))
        ->setToolTip(QString::number(o.YJitteringPercent) + QStringLiteral("% Y jittering"));
}

QSize TScatterplotForm::GraphSize() const {
    return paintBox_->size();
}

ScatterplotLayoutInput TScatterplotForm::layoutInput(const QSize& size) const {
    const TScatterplotOptions& o = ScatterplotOptions();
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
    const QFontMetrics rowFont(fontOf(ScatterFontRowLabels));
    in.labelSize = [this, rowFont](std::size_t i) {
        const QString text = i < LabelTexts.size() ? q(LabelTexts[i]) : QString();
        return ScatterTextSize{rowFont.horizontalAdvance(text), rowFont.height()};
    };
    in.measure = [](int font, const std::string& text) {
        const QFontMetrics fm(fontOf(font));
        return ScatterTextSize{fm.horizontalAdvance(q(text)), fm.height()};
    };
    in.title = platform::toFileText(titleText(0));
    in.axisTitleX = platform::toFileText(titleText(1));
    in.axisTitleY = platform::toFileText(titleText(2));
    if (!Categories.empty()) {
        in.groupCodes = &GroupCodes;
        in.categoryNames = Categories;
        in.categoryHidden = [](int c) { return IsCategoryHidden(c); };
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
    ScatterplotPainter::paint(painter, picture(l), l.valid ? &l.core : nullptr, size, bw);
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
        ScatterplotPainter::paintLegend(painter, picture(l), l.core, bw);
}


void TScatterplotForm::RangeButtonClick() {
    if (!Loaded)
        return;
    Button(QStringLiteral("RangeButton"))->setDown(false);
    const std::vector<std::uint8_t> all(Points.size(), 1);
    std::vector<AxisRangeRow> rows(2);
    for (std::size_t a = 0; a < 2; ++a) {
        const auto slot = static_cast<std::size_t>(AxisSlot[a]);
        AxisRangeRow& row = rows[a];
        row.title = (slot == 0 ? XAxisComboBox : YAxisComboBox)->currentText().toStdString();
        ScatterAxisRange data;
        scatterDataRange(Points, static_cast<int>(slot), all, data);
        row.dataMinimum = row.intervalMinimum = data.minimum;
        row.dataMaximum = row.intervalMaximum = data.maximum;
        // Without a range of the user's, the dialog starts from the data.
        if (!UserRange)
            PlotRange[slot] = data;
        row.plotMinimum = PlotRange[slot].minimum;
        row.plotMaximum = PlotRange[slot].maximum;
        row.userInterval = UserTickInterval[a];
        row.userDecimals = UserTickDecimals[a];
    }
    TScatterplotOptions& o = ScatterplotOptions();
    AxisRangeDialog dialog(rows, UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::ScatterplotRange, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        for (std::size_t a = 0; a < 2; ++a) {
            const auto slot = static_cast<std::size_t>(AxisSlot[a]);
            PlotRange[slot] = {dialog.Rows()[a].plotMinimum, dialog.Rows()[a].plotMaximum};
            UserTickInterval[a] = dialog.Rows()[a].userInterval;
            UserTickDecimals[a] = dialog.Rows()[a].userDecimals;
        }
        UserRange = dialog.UserRange();
        const AxisRangeDialog::TickOptions t = dialog.Ticks();
        o.TickMarks = t.TickMarks;
        o.TickLabels = t.TickLabels;
        o.LabelEveryOtherTick = t.LabelEveryOtherTick;
    }
    Redraw();
}

void TScatterplotForm::Redraw() {
    ++jitterDraw_;
    static_cast<ScatterplotPaintBox*>(paintBox_)->invalidate();
}

QString TScatterplotForm::PointsHint(QPoint at) const {
    const Layout l = ComputeLayout(GraphSize());
    if (!l.valid)
        return {};
    // Every drawn point under the mouse, so that points on top of each
    // other are all named.
    const int reach = ScatterplotOptions().SymbolsRow % 32 + 1;
    const auto xs = static_cast<std::size_t>(AxisSlot[0]), ys = static_cast<std::size_t>(AxisSlot[1]);
    const bool grouped = GroupCodes.size() == Points.size() && !Categories.empty();
    QStringList parts;
    const auto hidden = [&](std::size_t i) { return grouped && IsCategoryHidden(GroupCodes[i]); };
    for (const std::size_t i : scatterPointsNear(l.core, AxisSlot[0], AxisSlot[1], at.x(), at.y(), reach, hidden))
        parts << q(Points.names[i]) + QLatin1Char('\n') + QStringLiteral("X: ") +
                         QString::number(static_cast<double>(l.core.plotted[xs][i]), 'g', 5) +
                         QStringLiteral(", Y: ") +
                         QString::number(static_cast<double>(l.core.plotted[ys][i]), 'g', 5);
    // Centroids under the mouse add their category and size.
    const TScatterplotOptions& o = ScatterplotOptions();
    if (grouped && o.GroupCentroids) {
        const int size = o.GroupCentroidsSymbol % 32;
        for (const std::size_t k : scatterCentroidsNear(l.core, at.x(), at.y(), size)) {
            const ScatterCentroid& c = l.core.centroids[k];
            parts << QStringLiteral("Centroid: ") + q(Categories[k]) + QLatin1Char('\n') + QStringLiteral("X: ") +
                         QString::number(static_cast<double>(c.x), 'g', 5) + QStringLiteral(", Y: ") +
                         QString::number(static_cast<double>(c.y), 'g', 5) + QLatin1Char('\n') +
                         QStringLiteral("Points: ") + QString::number(c.count);
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

void TScatterplotForm::ShowPointsHint(QPoint at) {
    if (!ScatterplotOptions().PlotPointsRow)
        return;
    LastHint = PointsHint(at);
    if (!LastHint.isEmpty())
        QToolTip::showText(paintBox_->mapToGlobal(at), LastHint, paintBox_, QRect(), 2500);
}

void TScatterplotForm::ToggleLabelsAt(QPoint at) {
    if (TMyLabel* label = TextLabelAt(at)) {
        textLabelMenu(label, paintBox_->mapToGlobal(at));
        return;
    }
    // Labels one by one, only while labelling every point is off.
    const TScatterplotOptions& o = ScatterplotOptions();
    if (!o.PlotPointsRow || o.LabelPointsRow)
        return;
    const Layout l = ComputeLayout(GraphSize());
    if (!l.valid)
        return;
    const int reach = o.SymbolsRow % 32 + 1;
    const std::vector<std::size_t> hit = scatterPointsNear(l.core, AxisSlot[0], AxisSlot[1], at.x(), at.y(), reach);
    for (const std::size_t i : hit)
        LabelToggled[i] = LabelToggled[i] ? 0 : 1;
    if (hit.empty()) {
        LabelPointsDialog();
        return;
    }
    PlaceLabels(l);
    paintBox_->update();
}

void TScatterplotForm::LabelPointsDialog() {
    // The rows with their labels shown now, for the user to mark.
    LabelPickList& rows = RowLabelPicks();
    rows.clear();
    ColumnLabelPicks().clear();
    for (std::size_t i = 0; i < Points.size(); ++i)
        rows.emplace_back(q(Points.names[i]), i < LabelToggled.size() && LabelToggled[i] ? 1 : 0);
    if (rows.empty())
        return;
    TPtLabelForm form(this);
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    form.StandsLabel->setText(q(DominanceMode ? Dominance.rowEntity : main.rowEntity));
    form.SpeciesLabel->setText(q(DominanceMode ? Dominance.columnEntity : main.columnEntity));
    if (runDialog(form) != QDialog::Accepted)
        return;
    std::size_t marked = 0;
    for (const auto& [name, mark] : rows)
        marked += mark ? 1 : 0;
    if (marked > static_cast<std::size_t>(kMaxLabelledPoints)) {
        const std::string& kind = DominanceMode            ? main.columnEntity
                                  : !main.fileName.empty() ? main.rowEntity
                                                           : app::SlotRecord(app::SecondSlot).rowEntity;
        TooManyLabelsMsg(q(kind), static_cast<int>(marked), false);
        return;
    }
    LabelToggled.assign(Points.size(), 0);
    for (std::size_t i = 0; i < rows.size() && i < LabelToggled.size(); ++i)
        LabelToggled[i] = rows[i].second ? 1 : 0;
    PlaceLabels(ComputeLayout(GraphSize()));
    paintBox_->update();
}

// ---- labels ----

void TScatterplotForm::freePointLabels() {
    for (auto& l : PointLabels)
        if (l)
            LabelDragController::instance().removeLabel(paintBox_, l.get());
    PointLabels.clear();
}

void TScatterplotForm::freeCentroidLabels() {
    for (auto& l : CentroidLabels)
        if (l)
            LabelDragController::instance().removeLabel(paintBox_, l.get());
    CentroidLabels.clear();
}

void TScatterplotForm::ZeroLabelMoved() {
    // New variables bring their own axis titles.
    XAxisLabel->Tag = 0;
    YAxisLabel->Tag = 0;
    for (auto& l : CentroidLabels)
        if (l) {
            l->Offsets(1) = QPoint();
            l->Moved = false;
        }
    for (auto& l : PointLabels)
        if (l) {
            l->Offsets(1) = QPoint();
            l->Moved = false;
        }
}

void TScatterplotForm::PlaceLabels(const Layout& l) {
    const TScatterplotOptions& o = ScatterplotOptions();
    // Titles and legend: where the layout puts them, unless the user moved
    // them and they are still inside the window.
    const QRect client(QPoint(0, 0), GraphSize());
    const QColor ink = toQColor(foregroundColor(checkedBackground(o.GraphColor)));
    const auto placeTitle = [&](TMyLabel& label, int which, int font, const ScatterPlace& laid, bool shown) {
        label.setFont(fontOf(font));
        label.FontColor = ink;
        label.setText(titleText(which));
        if (which == 2) {
            auto& vertical = static_cast<TMyVerticalLabel&>(label);
            vertical.TextLength = QFontMetrics(label.Font).horizontalAdvance(label.text());
            vertical.Width = laid.width;
            vertical.Height = laid.height;
        }
        if (label.Moved && !client.contains(label.bounds()))
            label.Moved = false;
        if (!label.Moved) {
            label.Left = laid.left;
            label.Top = laid.top;
        }
        label.Visible = shown && l.valid;
    };
    if (l.valid) {
        placeTitle(*TitleLabel, 0, ScatterFontGraphTitle, l.core.title, o.GraphTitle);
        placeTitle(*XAxisLabel, 1, ScatterFontAxisTitles, l.core.xTitle, o.AxisTitles);
        placeTitle(*YAxisLabel, 2, ScatterFontAxisTitles, l.core.yTitle, o.AxisTitles);
        LegendBox->Width = l.core.legend.width;
        LegendBox->Height = l.core.legend.height;
        if (LegendBox->Moved && !client.contains(LegendBox->bounds()))
            LegendBox->Moved = false;
        if (!LegendBox->Moved) {
            LegendBox->Left = l.core.legend.left;
            LegendBox->Top = l.core.legend.top;
        }
        LegendBox->Visible = l.core.legendShown;
    } else {
        TitleLabel->Visible = XAxisLabel->Visible = YAxisLabel->Visible = LegendBox->Visible = false;
    }
    placeCentroidLabels(l);
    const bool all = LabelsShown();
    const bool any =
        all || std::any_of(LabelToggled.begin(), LabelToggled.end(), [](std::uint8_t t) { return t; });
    if (!l.valid || !any || Points.size() > static_cast<std::size_t>(kMaxLabelledPoints)) {
        for (auto& label : PointLabels)
            if (label)
                label->Visible = false;
        return;
    }
    PointLabels.resize(Points.size());
    const QFont font = fontOf(ScatterFontRowLabels);
    const QColor colour = toQColor(foregroundColor(checkedBackground(o.GraphColor)));
    const auto xs = static_cast<std::size_t>(AxisSlot[0]);
    const bool grouped = GroupCodes.size() == Points.size() && !Categories.empty();
    const int symbolSize = o.SymbolsRow % 32;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const bool shown = l.inRange[i] && !(grouped && IsCategoryHidden(GroupCodes[i])) &&
                           (all || (i < LabelToggled.size() && LabelToggled[i]));
        std::unique_ptr<TMyLabel>& label = PointLabels[i];
        if (!shown) {
            if (label)
                label->Visible = false;
            continue;
        }
        if (!label) {
            label = std::make_unique<TMyLabel>();
            LabelDragController::instance().addLabel(paintBox_, label.get());
        }
        label->setFont(font);
        label->FontColor = colour;
        label->setText(q(i < LabelTexts.size() ? LabelTexts[i] : Points.names[i]));
        // Bottom at the anchor above the symbol; left of the point in the
        // left half with quadrant labelling.
        const QPoint at = PointPixel(l, i);
        const int anchorY = o.PlotPointsRow ? at.y() - symbolSize - 2 : at.y();
        int shift = all ? l.core.labelShift[i] : 0;
        if (!all && o.QuadrantLabeling && Points.values[xs][i] < Points.mean[xs])
            shift = label->Width;
        label->Left = at.x() - shift + label->Offsets(1).x();
        label->Top = anchorY - label->Height + label->Offsets(1).y();
        label->Visible = true;
    }
}

void TScatterplotForm::placeCentroidLabels(const Layout& l) {
    const TScatterplotOptions& o = ScatterplotOptions();
    const bool grouped = GroupCodes.size() == Points.size() && !Categories.empty();
    if (!l.valid || !grouped || !o.GroupCentroidLabels) {
        for (auto& label : CentroidLabels)
            if (label)
                label->Visible = false;
        return;
    }
    CentroidLabels.resize(Categories.size());
    const QFont font = fontOf(ScatterFontGroupCentroids);
    const QColor colour = toQColor(foregroundColor(checkedBackground(o.GraphColor)));
    const int size = o.GroupCentroidsSymbol % 32;
    const auto xs = static_cast<std::size_t>(AxisSlot[0]);
    for (std::size_t k = 0; k < Categories.size(); ++k) {
        std::unique_ptr<TMyLabel>& label = CentroidLabels[k];
        const bool shown = k < l.core.centroids.size() && l.core.centroids[k].inRange &&
                           !IsCategoryHidden(static_cast<int>(k)) &&
                           !(l.core.centroids[k].count == 1 && (o.LabelPointsRow || o.PlotPointsRow));
        if (!shown) {
            if (label)
                label->Visible = false;
            continue;
        }
        if (!label) {
            label = std::make_unique<TMyLabel>();
            label->Name = QStringLiteral("CentroidLabel");
            LabelDragController::instance().addLabel(paintBox_, label.get());
        }
        label->setFont(font);
        label->FontColor = colour;
        // A label edited in place keeps its text.
        if (!label->Tag)
            label->setText(q(Categories[k]));
        // Its bottom size + 2 pixels above the centroid, left of it in the
        // left half with quadrant labelling, plus where it was dragged.
        const ScatterCentroid& ct = l.core.centroids[k];
        const QPoint at(l.core.left + l.core.px(ct.x), l.core.top + l.core.py(ct.y));
        const int shift = o.QuadrantLabeling && ct.x < Points.mean[xs] ? label->Width : 0;
        label->Left = at.x() - shift + label->Offsets(1).x();
        label->Top = at.y() - size - 2 - label->Height + label->Offsets(1).y();
        label->Visible = true;
    }
}

void TScatterplotForm::TextSpeedButtonClick() {
    auto l = std::make_unique<TMyLabel>();
    l->Left = 3;
    l->Top = 3;
    l->setFont(fontOf(ScatterFontTextLabels));
    l->FontColor = toQColor(foregroundColor(checkedBackground(ScatterplotOptions().GraphColor)));
    l->setText(QStringLiteral("Enter text and then drag to position"));
    l->Visible = true;
    LabelDragController::instance().addLabel(paintBox_, l.get());
    TMyLabel* added = l.get();
    TextLabels.push_back(std::move(l));
    paintBox_->setToolTip(
        QStringLiteral("Right click added text labels to edit, change font/color, or delete"));
    paintBox_->update();
    startLabelEdit(added);
}

void TScatterplotForm::startLabelEdit(TMyLabel* label) {
    // In-place editing opens the way a double click on the label opens it.
    const QPointF at = QPointF(label->bounds().center());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, paintBox_->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(paintBox_, &dbl);
}

TMyLabel* TScatterplotForm::TextLabelAt(QPoint at) const {
    for (auto it = TextLabels.rbegin(); it != TextLabels.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(at))
            return it->get();
    return nullptr;
}

void TScatterplotForm::TextDeleteClick(TMyLabel* label) {
    for (auto it = TextLabels.begin(); it != TextLabels.end(); ++it)
        if (it->get() == label) {
            LabelDragController::instance().removeLabel(paintBox_, label);
            TextLabels.erase(it);
            break;
        }
    SetHint();
    paintBox_->update();
}

void TScatterplotForm::textLabelMenu(TMyLabel* label, QPoint global) {
    QMenu menu(this);
    QAction* edit = menu.addAction(QStringLiteral("Edit"));
    QAction* font = menu.addAction(QStringLiteral("Font"));
    QAction* color = menu.addAction(QStringLiteral("Color"));
    QAction* del = menu.addAction(QStringLiteral("Delete"));
    QAction* chosen = menu.exec(global);
    if (chosen == edit) {
        startLabelEdit(label);
    } else if (chosen == font) {
        QFont f = label->Font;
        if (platform::ui().chooseFont(f))
            label->setFont(f);
    } else if (chosen == color) {
        QColor c = label->FontColor;
        if (platform::ui().chooseColor(c))
            label->FontColor = c;
    } else if (chosen == del) {
        TextDeleteClick(label);
        return;
    }
    paintBox_->update();
}

// ---- groups ----

void TScatterplotForm::ConvexHullsSpeedButtonClick() {
    QToolButton* b = Button(QStringLiteral("ConvexHullsSpeedButton"));
    // The button stays down whatever its state; only Cancel raises it.
    b->setChecked(true);
    HullsOn = true;
    const int background = checkedBackground(ScatterplotOptions().GraphColor);
    TConvexHullsForm form(this, backgroundColor(background, false), foregroundColor(background));
    TConvexHullsForm::Owner owner;
    owner.grayScale = &ScatterplotOptions().GrayScale;
    owner.background = [] { return static_cast<int>(ScatterplotOptions().GraphColor); };
    owner.symbolColor = [] { return static_cast<int>(ScatterplotOptions().ColorSymbolsRow); };
    owner.preferences = [this] { PreferencesSpeedButtonClick(); };
    form.setOwner(std::move(owner));
    if (runDialog(form) != QDialog::Accepted) {
        b->setChecked(false);
        HullsOn = false;
    }
    Redraw();
}

void TScatterplotForm::HideCategoriesClick() {
    if (Categories.empty())
        return;
    THideCategoriesForm form(this);
    form.helpTopic = help::ScatterplotCategories;
    const OrderArray& order = groupCoding().categoryOrder;
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(Categories.size()))
            form.addCategory(q(Categories[static_cast<std::size_t>(k)]), k);
    }
    TScatterplotOptions& o = ScatterplotOptions();
    form.SymbolCodeCheckBox->setChecked(o.SymbolCode);
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (runDialog(form) != QDialog::Accepted)
        return;
    o.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    Redraw();
}

void TScatterplotForm::SelectGroupClick() {
    if (GroupVariables.empty())
        return;
    // The dialog lists the shared variable list: this window's variables
    // stand in it while the dialog is open, and the other graphs' list is
    // put back afterwards.
    GroupCodingState& g = groupCoding();
    const auto savedList = g.groupVariableList;
    const int savedIndex = g.groupVariableIndex;
    std::vector<GroupVariable> mine;
    for (const GroupColumn& v : GroupVariables)
        mine.push_back({v.name, v.column});
    g.groupVariableList = std::move(mine);
    g.groupVariableIndex = GroupVariableIndex;
    TColorGroupForm form(this);
    form.helpTopic = help::ScatterplotGroupColors;
    TScatterplotOptions& o = ScatterplotOptions();
    form.SymbolCodeCheckBox->setChecked(o.SymbolCode);
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    const bool ok = runDialog(form) == QDialog::Accepted;
    const int chosen = g.groupVariableIndex;
    g.groupVariableList = savedList;
    g.groupVariableIndex = savedIndex;
    if (!ok)
        return;
    o.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    SelectGroupVariable(chosen);
    CkCodingEnabled();
}

void TScatterplotForm::LegendEdit() {
    TLegendSymbolOrderForm form(this);
    form.BackgroundSetting = checkedBackground(ScatterplotOptions().GraphColor);
    form.ShadeMode = ScatterplotOptions().GrayScale;
    if (runDialog(form) == QDialog::Accepted)
        Redraw();
}

void TScatterplotForm::HideConvexHullsClick() {
    if (Categories.size() < 2)
        return;
    THideConvexHullsForm form(this);
    const OrderArray& order = groupCoding().categoryOrder;
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(Categories.size()))
            form.addCategory(q(Categories[static_cast<std::size_t>(k)]), k);
    }
    if (runDialog(form) == QDialog::Accepted)
        Redraw();
}

void TScatterplotForm::ReorderCategoriesClick() {
    if (Categories.size() < 2)
        return;
    TReorderCategoriesForm form(this);
    form.helpTopic = help::ScatterplotGroupColors;
    const OrderArray& order = groupCoding().categoryOrder;
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(Categories.size()))
            form.addCategory(q(Categories[static_cast<std::size_t>(k)]), k);
    }
    if (runDialog(form) == QDialog::Accepted)
        Redraw();
}

void TScatterplotForm::ConvexHullIsIntersectionClick() {
    const Layout l = ComputeLayout(GraphSize());
    if (!HullsOn || Categories.empty() || !l.valid)
        return;
    const auto xs = static_cast<std::size_t>(AxisSlot[0]), ys = static_cast<std::size_t>(AxisSlot[1]);
    const GroupHulls hulls =
        computeGroupHulls(GroupCodes, l.core.plotted[xs].data(), l.core.plotted[ys].data(), Points.size());
    std::vector<std::int32_t> groups;
    HullMembershipNames names;
    const OrderArray& order = groupCoding().categoryOrder;
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(Categories.size())) {
            groups.push_back(k);
            names.groupNames.push_back(Categories[static_cast<std::size_t>(k)]);
        }
    }
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    names.rowEntity = !main.fileName.empty() ? main.rowEntity : app::SlotRecord(app::SecondSlot).rowEntity;
    names.groupVariable = GroupVariables[static_cast<std::size_t>(GroupVariableIndex)].name;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        names.rowNames.push_back(Points.names[i]);
        names.rowGroupNames.push_back(Categories[static_cast<std::size_t>(GroupCodes[i])]);
    }
    HullMembershipTable table = buildHullMembership(
        GroupCodes, groups, hulls,
        [&](std::int32_t row) {
            const QPoint p = PointPixel(l, static_cast<std::size_t>(row));
            return Pixel{p.x(), p.y()};
        },
        Points.size());
    TConvexHullsIntersectionForm form(std::move(table), std::move(names), this);
    runDialog(form);
}

// ---- preferences ----

void TScatterplotForm::UpdatePreferences() {
    CheckLabelsAssigned();
    MakeColorList();
    LoadRowLabels();
    UpdateButtons();
    Redraw();
}

void TScatterplotForm::PreferencesSpeedButtonClick(int page) {
    ScatterplotPreferencesContext ctx;
    ctx.dominanceMode = DominanceMode;
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    ctx.rowEntity = q(DominanceMode ? Dominance.rowEntity : main.rowEntity);
    for (const GroupColumn& v : GroupVariables)
        ctx.groupVariables << q(v.name);
    ctx.groupVariableIndex = GroupVariableIndex;
    ctx.categoryCount = static_cast<int>(Categories.size());
    ctx.hullsOn = HullsOn;
    ctx.page = page >= 0 ? page : PreferencesPage;
    ctx.shadesAsked = &ShadesAsked;
    ctx.updatePreferences = [this] { UpdatePreferences(); };
    ctx.selectGroupVariable = [this](int index) { SelectGroupVariable(index); };
    TScatterplotOptionsForm form(std::move(ctx), this);
    const int result = runDialog(form);
    PreferencesPage = form.Page();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

void TScatterplotForm::OpenPreferencesClick() {
    if (preferencesFile().Open([](const std::string& path) { return ReadScatterplotOptions(path); }))
        UpdatePreferences();
}

void TScatterplotForm::SavePreferencesAsClick() {
    preferencesFile().SaveAs([](const std::string& path) { return WriteScatterplotOptions(path); });
}

} // namespace graphs
