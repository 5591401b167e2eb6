#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/TGraphOptionsForm.h"

#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/OrdinationClientArea.h"
#include "graphs/ordination/OrdinationMenus.h"
#include "graphs/ordination/TCustomizeToolBarForm.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "graphs/ordination/core/OrdinationLayoutInput.h"
#include "help/HelpService.h"
#include "base/Locale.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

namespace {

QString graphFromBytes(const std::string& s) {
    return platform::fromFileText(s);
}

// Persisting across showings: the axis pair and the swap.
struct RememberedAxes {
    int pair = 1;
    bool swapped = false;
};
RememberedAxes& rememberedAxes() {
    static RememberedAxes axes;
    return axes;
}

} // namespace

TGraphMainForm::TGraphMainForm(GraphState& state, const GraphSessionParts& parts, QWidget* parent)
    : GraphWindow(parts.folders, parts.previewPlace, parent), state_(state), parts_(parts) {
    setWindowTitle(QStringLiteral("Graph Ordination 2D"));
    help::connectHelp(*this, nullptr, help::OrdinationGraph); // F1: the window's page
    jitterRandom_.seed(static_cast<unsigned>(platform::clockSeed()) + 1u);
    model_.Axes.setSwapped(rememberedAxes().swapped);
    model_.Axes.choosePair(rememberedAxes().pair);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    setModal(true);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ui_.MainMenu = new QMenuBar(this);
    layout->setMenuBar(ui_.MainMenu);
    ui_.ClientArea = new GraphClientArea(this);
    layout->addWidget(ui_.ClientArea);
    LabelDragController::HostOptions host;
    host.drawState = &state_.graphDrawState;
    host.currentAxisPair = [this] { return model_.Axes.currentPair(); };
    host.labelEdited = [this](TMyLabel* label) { labels_.labelEdited(label); };
    LabelDragController::instance().registerHost(ui_.ClientArea, host);

    ui_.StatisticsText = new QTextEdit(ui_.ClientArea);
    ui_.StatisticsText->setReadOnly(true);
    ui_.StatisticsText->hide();
    ui_.StatisticsPanel = new QWidget(ui_.ClientArea);
    auto* sl = new QHBoxLayout(ui_.StatisticsPanel);
    sl->addWidget(new QLabel(QStringLiteral(" Calculating correlations"), ui_.StatisticsPanel));
    ui_.AbortButton = new QPushButton(QStringLiteral("Abort"), ui_.StatisticsPanel);
    sl->addWidget(ui_.AbortButton);
    connect(ui_.AbortButton, &QPushButton::clicked, this,
            [this] { state_.graphDrawState.gaugeAbortState = 1; });
    ui_.StatisticsPanel->hide();

    toolBar_.build();
    SetOutput(state_.outputSettings, outputCmds_.outputSource());
    // While the border is dragged the panel shows the graph's size; the
    // contours and hilltops wait until the drag is over.
    ShowSizeWhileResizing(
        state_.outputSettings, [this] { return Output().Source().size(); },
        [this] { ui_.ClientArea->update(); });
    ui_.ResizePanel = SizePanel();
    OrdinationMenus(*this, ui_).build();
    AddHelpMenu(ui_.MainMenu);
    // Each tool-bar button names the command it runs.
    for (int item = 1; item < TbItemCount; ++item)
        if (const Command* c = CommandTable().forToolItem(item); c && ui_.ToolButtons[item])
            ui_.ToolButtons[item]->setProperty("command", QString::fromStdString(c->name));
    if (const Command* c = CommandTable().find(QStringLiteral("JointPlotCutoff")))
        ui_.CutoffButton->setProperty("command", QString::fromStdString(c->name));
}

TGraphMainForm::~TGraphMainForm() {
    freeShowing();
    LabelDragController::instance().unregisterHost(ui_.ClientArea);
}

// ---------------------------------------------------------------- building

// ---------------------------------------------------------------- toolbar

// ---------------------------------------------------------------- life

void TGraphMainForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
    if (!activationQueued_) {
        activationQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            activationQueued_ = false;
            if (isVisible())
                FormActivate();
        });
    }
}

void TGraphMainForm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormActivate();
}

void TGraphMainForm::FormShow() {
    toolBar_.assemble();
    for (int item : {TbConvexHulls, TbContourOverlay, TbHilltops})
        ui_.ToolButtons[item]->setChecked(false);
    model_.Activated = false;
    toolBar_.allUp();
    toolBar_.update();
}

void TGraphMainForm::FormActivate() {
    if (model_.Activated || model_.BusyFlag)
        return;
    model_.BusyFlag = true;
    scoreExports_.ScoresAddedToSecond = false;
    model_.ShadesQuestionAsked = false;
    LabelsFromAtOpen() = state_.graphOptions.LabelsFrom;
    // 1. Background.
    setGraphBackground(toQColor(
        backgroundColor(state_.colorTables, checkedBackground(state_.graphOptions.GraphColor), false)));
    // 2. The graph files of the Row and Column slots.
    const auto& rowSlot = parts_.table.record(tavrel::app::RowSlot);
    const auto& colSlot = parts_.table.record(tavrel::app::ColumnSlot);
    const QString rowPath = rowSlot.fileName.empty() ? QString() : QString::fromStdString(rowSlot.path);
    const QString colPath = colSlot.fileName.empty() ? QString() : QString::fromStdString(colSlot.path);
    if (rowPath.isEmpty() || !ReadGraphFiles(state_, rowPath, colPath)) {
        model_.BusyFlag = false;
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    GraphPoints& gp = state_.points;
    model_.GraphTitle = gp.title();
    model_.SpeciesAs = speciesAsOnOpening(gp);
    // 3. Species frequencies: the label frequency count.
    GroupCodingState& g = state_.coding;
    countMainMatrixFrequencies();
    g.speciesFrequencyThreshold =
        speciesFrequencyThreshold(gp.declaredCount(0), state_.graphOptionExtras.SpeciesFrequency);
    // 5. Rotations and reflections start afresh; the pair the file offers
    // is kept; a file of one axis shows it alone.
    model_.Axes.startShowing(gp.axisCount, state_.graphOptionExtras.OneAxis);
    model_.StatisticsWritten = false;
    model_.LastRotateVariable = {-1, -1};
    model_.Axes.recompute(gp, state_.graphOptionExtras.AxisScaling);
    // 6. Grouping.
    grouping_.makeGroupVariableList();
    if (auto* groups = ui_.MainMenu->findChild<QMenu*>(QStringLiteral("GroupsMenu")))
        groups->menuAction()->setEnabled(state_.coding.groupVariableList.has_value());
    // 7-8. Toolbar and enabling.
    toolBar_.place();
    const bool secondOpen = !parts_.table.record(tavrel::app::SecondSlot).fileName.empty();
    ui_.ToolButtons[TbJointPlot]->setChecked(false);
    // 9.
    toolBar_.update();
    ui_.ToolButtons[TbJointPlot]->setToolTip(
        ui_.ToolButtons[TbJointPlot]->isEnabled() || secondOpen
            ? QStringLiteral("Joint plot (biplot)")
            : QStringLiteral("Joint plot (biplot) requires second matrix"));
    toolBar_.setPlexusHintAndState();
    // 10.
    model_.Activated = true;
    FreeHiddenCategories(state_.coding);
    model_.BusyFlag = false;
}

void TGraphMainForm::countMainMatrixFrequencies() {
    FreeSpeciesFrequencies(state_.coding);
    auto& main = parts_.table.record(tavrel::app::MainSlot);
    if (!main.window)
        return;
    tavrel::app::MatrixSingles singles;
    if (!main.window->ReadMatrix(singles))
        return;
    const auto rows = singles.dataRows();
    const auto columns = singles.dataColumns();
    std::vector<std::vector<float>> values(static_cast<size_t>(rows));
    for (std::int64_t r = 0; r < rows; ++r) {
        values[static_cast<size_t>(r)].resize(static_cast<size_t>(columns));
        for (std::int64_t c = 0; c < columns; ++c)
            values[static_cast<size_t>(r)][static_cast<size_t>(c)] = singles.value(r, c);
    }
    countSpeciesFrequencies(state_.coding, values, static_cast<int>(columns));
}

void TGraphMainForm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // The dialog's own close handling would go through reject(), which here
    // only requests an abort; closing ends the showing directly.
    QDialog::done(QDialog::Rejected);
    e->accept();
}

void TGraphMainForm::reject() {
    // Escape asks the running statistics to stop; it never closes the window.
    state_.graphDrawState.gaugeAbortState = 1;
}

bool TGraphMainForm::FormCloseQuery() {
    // A running command (the statistics, an overlay, the labels) lets
    // messages through for its gauge and "Abort" while it still reads the
    // point lists, so a close that arrives then must not free them under
    // it: the close asks the command to stop, as "Abort" does, and the
    // window stays open until the command has ended.
    if (model_.BusyFlag) {
        state_.graphDrawState.gaugeAbortState = 1;
        return false;
    }
    if (!vectors_.CloseQuery())
        return false;
    freeShowing();
    return true;
}

void TGraphMainForm::freeShowing() {
    FreeGraphs();
    for (auto& set : state_.points.sets)
        for (TGraphRec& p : set.points)
            if (p.Label)
                unregisterLabel(p.Label.get());
    state_.points.clear();
    FreeSpeciesFrequencies(state_.coding);
    FreeColorCodeList(state_.coding);
    FreeGroupVariableList(state_.coding);
    FreeHiddenCategories(state_.coding);
    FreeHiddenHulls(state_.coding);
    FreeSelectedObservations(state_.coding);
    ColorCodeLabels().clear();
    if (scatterPlot_) {
        for (TMyLabel* l : {static_cast<TMyLabel*>(scatterPlot_->TitleLabel.get()),
                            static_cast<TMyLabel*>(scatterPlot_->AxisTitleX.get()),
                            static_cast<TMyLabel*>(scatterPlot_->AxisTitleY.get())})
            if (l)
                unregisterLabel(l);
        for (const ScreenItem& item : scatterPlot_->ScreenItems)
            LabelDragController::instance().removeLegend(ui_.ClientArea, item.box);
        grouping_.freeLegendLabels();
    }
    jointPlotting_.FreeJointPlotList();
    contours_.FreeContours();
    hillTops_.FreeHillTops();
    scatterPlot_.reset();
    model_.Activated = false;
}

void TGraphMainForm::resizeEvent(QResizeEvent* e) {
    GraphWindow::resizeEvent(e);
    toolBar_.place();
}

void TGraphMainForm::keyPressEvent(QKeyEvent* e) {
    if (state_.graphDrawState.labelEditing)
        return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Escape:
        state_.graphDrawState.gaugeAbortState = 1;
        return;
    case Qt::Key_N:
        overlayList_.OverlaySpinButtonDownClick();
        return;
    case Qt::Key_P:
        overlayList_.OverlaySpinButtonUpClick();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- surface

QFont TGraphMainForm::fontOf(int index) const {
    return makeGraphFont(state_.graphFonts[static_cast<size_t>(index)]);
}

void TGraphMainForm::registerLabel(TMyLabel* label) {
    LabelDragController::instance().addLabel(ui_.ClientArea, label);
}
void TGraphMainForm::unregisterLabel(TMyLabel* label) {
    LabelDragController::instance().removeLabel(ui_.ClientArea, label);
}

void TGraphMainForm::setOverlayEntries(const QStringList& entries, int current) {
    const QSignalBlocker block(ui_.OverlayVarComboBox);
    ui_.OverlayVarComboBox->clear();
    ui_.OverlayVarComboBox->addItems(entries);
    ui_.OverlayVarComboBox->setCurrentIndex(current);
}
int TGraphMainForm::overlayCount() const {
    return ui_.OverlayVarComboBox->count();
}
QString TGraphMainForm::overlayText(int index) const {
    return ui_.OverlayVarComboBox->itemText(index);
}
int TGraphMainForm::overlayCurrent() const {
    return ui_.OverlayVarComboBox->currentIndex();
}
void TGraphMainForm::setOverlayCurrent(int index) {
    ui_.OverlayVarComboBox->setCurrentIndex(index);
}

void TGraphMainForm::CreateScatterPlot(int mode) {
    if (scatterPlot_) {
        ZeroLabelMoved();
        scatterPlot_->OverlayMode = false;
        scatterPlot_->Mode = mode;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each showing of the graph starts without a saved picture.
    Output().ForgetLastGraphFileName();
    scatterPlot_ = std::make_unique<TScatterPlot>(state_);
    TScatterPlot& s = *scatterPlot_;
    s.Mode = mode;
    convexHulls_.InstallLayer();
    plexus_.InstallLayer();
    contours_.InstallLayer();
    hillTops_.InstallLayer();
    s.TitleLabel = std::make_unique<TMyLabel>();
    s.TitleLabel->Name = QStringLiteral("TitleLabel");
    s.TitleLabel->setFont(fontOf(FontGraphTitle));
    s.TitleLabel->setText(graphFromBytes(model_.GraphTitle));
    s.AxisTitleX = std::make_unique<TMyLabel>();
    s.AxisTitleX->setFont(fontOf(FontAxisTitles));
    s.AxisTitleY = std::make_unique<TMyVerticalLabel>();
    s.AxisTitleY->setFont(fontOf(FontAxisTitles));
    registerLabel(s.TitleLabel.get());
    registerLabel(s.AxisTitleX.get());
    registerLabel(s.AxisTitleY.get());
    s.Legend.onDoubleClick = [this] { grouping_.LegendEdit(); };
    for (const ScreenItem& item : s.ScreenItems)
        registerScreenItem(item);
    labels_.CheckLabelsAssigned();
    grouping_.makeColorList(true);
    if (state_.graphOptions.LabelsFrom != 0)
        grouping_.loadRowLabels();
    QApplication::restoreOverrideCursor();
}

void TGraphMainForm::FreeGraphs() {
    if (scatterPlot_) {
        for (auto& l : scatterPlot_->TextLabels)
            unregisterLabel(l.get());
        scatterPlot_->TextLabels.clear();
        scatterPlot_->Visible = false;
        scatterPlot_->OverlayMode = false;
        scatterPlot_->QuantitativeOverlayMode = false;
        scatterPlot_->ShowQuantitative = false;
        scatterPlot_->Mode = -1;
        scatterPlot_->TitleLabel->Visible = false;
        scatterPlot_->AxisTitleX->Visible = false;
        scatterPlot_->AxisTitleY->Visible = false;
        scatterPlot_->Legend.Visible = false;
        if (scatterPlot_->LegendTitle)
            scatterPlot_->LegendTitle->Visible = false;
        for (auto& l : scatterPlot_->LegendEntries)
            l->Visible = false;
        for (auto& l : scatterPlot_->CategoryLabels)
            l->Visible = false;
    }
    for (auto& set : state_.points.sets)
        for (TGraphRec& p : set.points)
            if (p.Label)
                p.Label->Visible = false;
    jointPlotting_.HideLabels();
    contours_.HideLegendLabels();
    overlays_.HideStripLabels();
    ui_.StatisticsText->hide();
    ui_.StatisticsPanel->hide();
    ui_.OverlayVarComboBox->clear();
    model_.OverlayIndex = -1;
    ui_.ClientArea->update();
}

ScatterLayoutInput TGraphMainForm::layoutInput() {
    OrdinationLayoutChoices c;
    c.options = &state_.graphOptions;
    c.axisScaling = state_.graphOptionExtras.AxisScaling;
    c.translated = vectors_.Translated();
    c.decimalSeparator = tavrel::app::LocaleDecimalSeparator();
    c.customTicks = model_.TickMethod == 1;
    c.xIncrement = model_.XIncrement;
    c.yIncrement = model_.YIncrement;
    c.speciesAs = model_.SpeciesAs;
    c.quantitativeOverlay = scatterPlot_->QuantitativeOverlayMode;
    c.labelsExist = scatterPlot_->LabelsExist;
    GroupCodingState& g = state_.coding;
    if (g.groupCodeList && scatterPlot_->CodingPossible) {
        c.groupCodes = &*g.groupCodeList;
        c.categoryNames = model_.Categories.names();
        c.groupVariableName = g.groupVariableName;
        c.categoryOrder = g.categoryOrder;
    }
    c.graphTitle = model_.GraphTitle;
    c.clientWidth = ui_.ClientArea->width();
    c.clientHeight = ui_.ClientArea->height();
    c.toolBarHeight = toolBar_.barHeight();
    ScatterLayoutInput in = ordinationLayoutInput(state_.points, model_.Axes, c);
    // What needs the widgets: label sizes, fonts, the jitter's generator and the overlays.
    in.labelExtent = [this](int list, int index) {
        const TGraphRec& p = state_.points.sets[static_cast<size_t>(list)].points[static_cast<size_t>(index)];
        return p.Label ? TextExtent{p.Label->Width, p.Label->Height} : TextExtent{};
    };
    in.measure = [this](int font, const std::string& text) {
        const QFontMetrics fm(fontOf(font));
        return TextExtent{fm.horizontalAdvance(graphFromBytes(text)), fm.height()};
    };
    in.uniformRandom = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(jitterRandom_); };
    if (JointPlotOverlay* joint = jointPlotting_.overlay())
        in.overlays.push_back(joint);
    if (TOverlayAxisPlot* strips = overlays_.LayoutStrips())
        in.overlays.push_back(strips);
    if (ScatterOverlay* contours = contours_.LayoutOverlay())
        in.overlays.push_back(contours);
    if (ScatterOverlay* hills = hillTops_.LayoutOverlay())
        in.overlays.push_back(hills);
    if (c.groupCodes)
        in.categoryHidden = [this](int category) { return IsCategoryHidden(state_.coding, category); };
    return in;
}

void TGraphMainForm::applyLayoutPlaces() {
    TScatterPlot& s = *scatterPlot_;
    const ScatterLayoutResult& L = s.Layout;
    const QRect graph(L.left, L.top, L.graphWidth, L.graphHeight);
    auto place = [&graph](TMyLabel* l, const ItemPlace& p) {
        if (!l)
            return;
        // A label the user dragged keeps its place while it lies within the graph.
        if (l->Moved && graph.contains(l->bounds()))
            return;
        l->Moved = false;
        l->Left = p.left;
        l->Top = p.top;
    };
    s.TitleLabel->setText(graphFromBytes(model_.GraphTitle));
    s.AxisTitleX->setText(graphFromBytes(model_.Axes.horizontalTitle()));
    s.AxisTitleY->setText(graphFromBytes(model_.Axes.verticalTitle()));
    s.AxisTitleY->Width = L.axisTitleY.width;
    s.AxisTitleY->Height = L.axisTitleY.height;
    s.AxisTitleY->TextLength = L.verticalTitleTextLength;
    place(s.TitleLabel.get(), L.title);
    place(s.AxisTitleX.get(), L.axisTitleX);
    place(s.AxisTitleY.get(), L.axisTitleY);
    s.Legend.Visible = L.legend.shown && s.Mode >= 0;
    if (L.legend.shown) {
        if (!(s.Legend.Moved && graph.contains(s.Legend.bounds()))) {
            s.Legend.Moved = false;
            s.Legend.Left = L.legend.left;
            s.Legend.Top = L.legend.top;
            if (s.LegendTitle) {
                s.LegendTitle->Left = L.legendTitle.left;
                s.LegendTitle->Top = L.legendTitle.top;
            }
            for (size_t c = 0; c < s.LegendEntries.size() && c < L.legendEntries.size(); ++c) {
                s.LegendEntries[c]->Left = L.legendEntries[c].left;
                s.LegendEntries[c]->Top = L.legendEntries[c].top;
            }
        }
        s.Legend.Width = L.legend.width;
        s.Legend.Height = L.legend.height;
        s.Legend.SymbolSize = L.legendSymbolSize;
        s.Legend.SymbolX = L.legendIndent;
        if (s.LegendTitle)
            s.LegendTitle->Visible = true;
        for (size_t c = 0; c < s.LegendEntries.size() && c < L.legendEntries.size(); ++c)
            s.LegendEntries[c]->Visible = L.legendEntries[c].shown;
    }
    // The layout hides the point labels; drawing shows the ones that stay.
    for (int list = 0; list < 2; ++list)
        if (!s.LabelsKept[list])
            for (TGraphRec& p : state_.points.sets[static_cast<size_t>(list)].points)
                if (p.Label)
                    p.Label->Visible = false;
}

void TGraphMainForm::FormResize() {
    if (!scatterPlot_ || !scatterPlot_->Visible || model_.BusyFlag)
        return;
    model_.BusyFlag = true;
    ui_.ToolBarPanel->setFocus();
    TScatterPlot& s = *scatterPlot_;
    GraphPoints& gp = state_.points;
    s.Lists[0] = gp.sets[0].points.empty() ? nullptr : &gp.sets[0].points;
    s.Lists[1] = gp.hasColumns && !gp.sets[1].points.empty() ? &gp.sets[1].points : nullptr;
    s.AxisX = model_.Axes.horizontalAxis() - 1;
    s.AxisY = model_.Axes.verticalAxis() - 1;
    s.AxisPair = model_.Axes.currentPair();
    s.AxisMode = model_.Axes.mode();
    // One-axis layouts start from the stored scores (the jitter is new).
    if (model_.Axes.mode() == OneAxisHorizontal || model_.Axes.mode() == OneAxisVertical)
        model_.Axes.recompute(gp, state_.graphOptionExtras.AxisScaling);
    s.SpeciesAs = model_.SpeciesAs;
    s.SpeciesFrequencies = state_.coding.speciesFrequencies ? &*state_.coding.speciesFrequencies : nullptr;
    s.SpeciesFrequencyThreshold = state_.coding.speciesFrequencyThreshold;
    const ScatterLayoutResult r = layoutScatterPlot(layoutInput());
    model_.BusyFlag = false;
    if (!r.ok) {
        s.setLayout(ScatterLayoutResult{});
        s.Legend.Visible = false;
        platform::ui().messageBox(
            platform::MsgKind::Information,
            QStringLiteral("Nothing to plot. Check Graph Options Plot Points and/or Label Points"));
        ui_.ClientArea->update();
        return;
    }
    s.setLayout(r);
    applyLayoutPlaces();
    SetHint();
    ui_.ClientArea->update();
}

int TGraphMainForm::GetGraphWidth() const {
    if (!scatterPlot_)
        return 0;
    auto extent = [](const TLegendPlot& l) { return LegendExtent{l.Visible, l.Left, l.Width}; };
    const ScatterLayoutResult& L = scatterPlot_->Layout;
    return pictureWidth(L.graphWidth, L.left, {extent(scatterPlot_->Legend), extent(hillTops_.LegendBox())});
}

QSize TGraphMainForm::graphSize() const {
    return scatterPlot_ && scatterPlot_->Visible ? QSize(GetGraphWidth(), GraphHeight()) : QSize();
}

int TGraphMainForm::GraphHeight() const {
    return scatterPlot_ ? scatterPlot_->Layout.graphHeight : 0;
}

void TGraphMainForm::PaintGraph(QPainter& painter, bool blackAndWhite) {
    if (!scatterPlot_ || !scatterPlot_->Visible)
        return;
    painter.fillRect(
        QRect(0, 0, GetGraphWidth(), GraphHeight()),
        toQColor(backgroundColor(state_.colorTables, checkedBackground(state_.graphOptions.GraphColor),
                                 blackAndWhite)));
    scatterPlot_->PaintAndDraw(painter, blackAndWhite);
}

// ---------------------------------------------------------------- commands

void TGraphMainForm::ScatterplotClick() {
    if (model_.BusyFlag)
        return;
    const bool down = buttonDown(TbScatterplot);
    FreeGraphs();
    if (!down) {
        toolBar_.update();
        return;
    }
    CreateScatterPlot(0);
    scatterPlot_->Visible = true;
    if (buttonDown(TbJointPlot) && !jointPlotting_.CreateJointPlotList())
        setButtonDown(TbJointPlot, false);
    toolBar_.update();
    FormResize();
}

void TGraphMainForm::SelectAllClick() {
    if (ui_.StatisticsText->isVisible()) {
        ui_.StatisticsText->selectAll();
        ui_.StatisticsText->setFocus();
    }
}

void TGraphMainForm::showPointHint(const QString& hint) {
    pointHint_ = hint;
    if (!hint.isEmpty()) {
        ui_.ClientArea->setToolTip(hint);
        QToolTip::showText(QCursor::pos(), hint, ui_.ClientArea, QRect(), 2500);
    }
}

void TGraphMainForm::setGraphBackground(const QColor& color) {
    QPalette pal = ui_.ClientArea->palette();
    pal.setColor(QPalette::Window, color);
    ui_.ClientArea->setPalette(pal);
}

void TGraphMainForm::repaintGraph() {
    ui_.ClientArea->update();
}

bool TGraphMainForm::statisticsShown() const {
    return ui_.StatisticsText->isVisible();
}

void TGraphMainForm::setCutoffText(const QString& text) {
    ui_.CutoffButton->setText(text);
}

bool TGraphMainForm::resizing() const {
    return ui_.ResizePanel->isVisible();
}

// ---------------------------------------------------------------- axes

void TGraphMainForm::UpdateAxis() {
    model_.Axes.recompute(state_.points, state_.graphOptionExtras.AxisScaling);
    vectors_.ApplyTranslation();
    // The overlay's sizes, strips, r and tau follow the plotted axes.
    if (scatterPlot_ && scatterPlot_->QuantitativeOverlayMode) {
        overlays_.UpdateSymbolSizes();
        scatterPlot_->invalidateLayer();
    }
    jointPlotting_.Update();
    rememberedAxes() = {model_.Axes.mode() == TwoAxes ? model_.Axes.currentPair() : rememberedAxes().pair,
                        model_.Axes.swapped()};
    if (model_.Axes.mode() != TwoAxes)
        state_.graphOptionExtras.OneAxis = model_.Axes.mode();
    toolBar_.update();
    FormResize();
}

void TGraphMainForm::ZeroLabelMoved() {
    // Where the user dragged point and category labels no longer fits the
    // turned or new graph.
    for (auto& set : state_.points.sets)
        for (TGraphRec& p : set.points)
            if (p.Label)
                for (int k = 1; k <= 3; ++k)
                    p.Label->Offsets(k) = QPoint();
    if (scatterPlot_)
        for (auto& l : scatterPlot_->CategoryLabels)
            for (int k = 1; k <= 3; ++k)
                l->Offsets(k) = QPoint();
}

// ---------------------------------------------------------------- mouse

void TGraphMainForm::SetHint() {
    const TGraphOptions& o = state_.graphOptions;
    GraphPoints& gp = state_.points;
    const bool rowsOpen = !gp.sets[0].points.empty() && o.PlotPointsRow && !o.LabelPointsRow;
    const bool colsOpen = gp.hasColumns && o.PlotPointsCol && !o.LabelPointsCol;
    if (rowsOpen || colsOpen)
        surfaceHint_ =
            QStringLiteral("Left click on a point to temporarily show the label\rRight click on a point to "
                           "toggle label on/off\rRight click graph empty space to pop-up labeling dialog");
    else
        surfaceHint_ =
            QStringLiteral("Left click on a point to temporarily show the label\rTurn off Label Points in "
                           "Preferences\rto enable labeling individual points");
    if (scatterPlot_ && !scatterPlot_->TextLabels.empty())
        surfaceHint_ +=
            QStringLiteral("\rRight click added text labels to edit, change font/color, or delete");
    ui_.ClientArea->setToolTip(o.ShowHints ? QString(surfaceHint_).replace('\r', '\n') : QString());
}

void TGraphMainForm::PaintBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (model_.BusyFlag || !scatterPlot_ || !scatterPlot_->Visible)
        return;
    model_.BusyFlag = true;
    scatterPlot_->PointHit = false;
    labels_.PaintBoxLabelToggle(button, true, y, x);
    model_.BusyFlag = false;
}

void TGraphMainForm::PaintBoxMouseUp(Qt::MouseButton button, int x, int y) {
    if (!scatterPlot_)
        return;
    (void)x;
    (void)y;
    if (button == Qt::LeftButton)
        SetHint();
    else if (button == Qt::RightButton && !scatterPlot_->PointHit)
        labels_.LabelPointsDialog();
}

// ---------------------------------------------------------------- groups

// The label controller hit-tests and drags the surface's screen items.
void TGraphMainForm::registerScreenItem(const ScreenItem& item) {
    LabelDragController::LegendRegistration reg;
    reg.legend = item.box;
    reg.companions = item.companions;
    LabelDragController::instance().addLegend(ui_.ClientArea, reg);
}

void TGraphMainForm::AddScreenItem(ScreenItem item) {
    if (!scatterPlot_ || !item.box)
        return;
    scatterPlot_->ScreenItems.push_back(std::move(item));
    registerScreenItem(scatterPlot_->ScreenItems.back());
    ui_.ClientArea->update();
}

// ---------------------------------------------------------------- free text labels

} // namespace graphs
