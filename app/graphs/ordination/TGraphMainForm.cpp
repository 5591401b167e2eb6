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

QString fromBytes(const std::string& s) {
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
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    ClientArea = new GraphClientArea(this);
    layout->addWidget(ClientArea);
    LabelDragController::HostOptions host;
    host.drawState = &state_.graphDrawState;
    host.currentAxisPair = [this] { return model_.Axes.currentPair(); };
    host.labelEdited = [this](TMyLabel* label) { labelEdited(label); };
    LabelDragController::instance().registerHost(ClientArea, host);

    StatisticsText = new QTextEdit(ClientArea);
    StatisticsText->setReadOnly(true);
    StatisticsText->hide();
    StatisticsPanel = new QWidget(ClientArea);
    auto* sl = new QHBoxLayout(StatisticsPanel);
    sl->addWidget(new QLabel(QStringLiteral(" Calculating correlations"), StatisticsPanel));
    AbortButton = new QPushButton(QStringLiteral("Abort"), StatisticsPanel);
    sl->addWidget(AbortButton);
    connect(AbortButton, &QPushButton::clicked, this, [this] { state_.graphDrawState.gaugeAbortState = 1; });
    StatisticsPanel->hide();

    ToolBar.build();
    connectOutput();
    // While the border is dragged the panel shows the graph's size; the
    // contours and hilltops wait until the drag is over.
    ShowSizeWhileResizing(
        state_.outputSettings, [this] { return Output->Source().size(); }, [this] { ClientArea->update(); });
    ResizePanel = SizePanel();
    OrdinationMenus(*this).build();
    // Each tool-bar button names the command it runs.
    for (int item = 1; item < TbItemCount; ++item)
        if (const Command* c = Commands.forToolItem(item); c && ToolButtons[item])
            ToolButtons[item]->setProperty("command", QString::fromStdString(c->name));
    if (const Command* c = Commands.find(QStringLiteral("JointPlotCutoff")))
        CutoffButton->setProperty("command", QString::fromStdString(c->name));
}

TGraphMainForm::~TGraphMainForm() {
    freeShowing();
    LabelDragController::instance().unregisterHost(ClientArea);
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
    AssembleToolBar();
    for (int item : {TbConvexHulls, TbContourOverlay, TbHilltops})
        ToolButtons[item]->setChecked(false);
    model_.Activated = false;
    AllButtonsUp();
    UpdateButtons();
}

void TGraphMainForm::FormActivate() {
    if (model_.Activated || model_.BusyFlag)
        return;
    model_.BusyFlag = true;
    ScoreExports.ScoresAddedToSecond = false;
    model_.ShadesQuestionAsked = false;
    LabelsFromAtOpen() = state_.graphOptions.LabelsFrom;
    // 1. Background.
    setGraphBackground(
        toQColor(backgroundColor(state_.colorTables, checkedBackground(state_.graphOptions.GraphColor), false)));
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
    makeGroupVariableList();
    if (auto* groups = MainMenu->findChild<QMenu*>(QStringLiteral("GroupsMenu")))
        groups->menuAction()->setEnabled(state_.coding.groupVariableList.has_value());
    // 7-8. Toolbar and enabling.
    SetToolBar();
    const bool secondOpen = !parts_.table.record(tavrel::app::SecondSlot).fileName.empty();
    ToolButtons[TbJointPlot]->setChecked(false);
    // 9.
    UpdateButtons();
    ToolButtons[TbJointPlot]->setToolTip(ToolButtons[TbJointPlot]->isEnabled() || secondOpen
                                             ? QStringLiteral("Joint plot (biplot)")
                                             : QStringLiteral("Joint plot (biplot) requires second matrix"));
    SetPlexusHintAndState();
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
    if (!Vectors.CloseQuery())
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
    if (ScatterPlot) {
        for (TMyLabel* l : {static_cast<TMyLabel*>(ScatterPlot->TitleLabel.get()),
                            static_cast<TMyLabel*>(ScatterPlot->AxisTitleX.get()),
                            static_cast<TMyLabel*>(ScatterPlot->AxisTitleY.get())})
            if (l)
                unregisterLabel(l);
        for (const ScreenItem& item : ScatterPlot->ScreenItems)
            LabelDragController::instance().removeLegend(ClientArea, item.box);
        freeLegendLabels();
    }
    JointPlotting.FreeJointPlotList();
    Contours.FreeContours();
    HillTops.FreeHillTops();
    ScatterPlot.reset();
    model_.Activated = false;
}

void TGraphMainForm::resizeEvent(QResizeEvent* e) {
    GraphWindow::resizeEvent(e);
    SetToolBar();
}

void TGraphMainForm::keyPressEvent(QKeyEvent* e) {
    if (state_.graphDrawState.labelEditing)
        return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Escape:
        state_.graphDrawState.gaugeAbortState = 1;
        return;
    case Qt::Key_N:
        OverlaySpinButtonDownClick();
        return;
    case Qt::Key_P:
        OverlaySpinButtonUpClick();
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
    LabelDragController::instance().addLabel(ClientArea, label);
}
void TGraphMainForm::unregisterLabel(TMyLabel* label) {
    LabelDragController::instance().removeLabel(ClientArea, label);
}

void TGraphMainForm::setOverlayEntries(const QStringList& entries, int current) {
    const QSignalBlocker block(OverlayVarComboBox);
    OverlayVarComboBox->clear();
    OverlayVarComboBox->addItems(entries);
    OverlayVarComboBox->setCurrentIndex(current);
}
int TGraphMainForm::overlayCount() const {
    return OverlayVarComboBox->count();
}
QString TGraphMainForm::overlayText(int index) const {
    return OverlayVarComboBox->itemText(index);
}
int TGraphMainForm::overlayCurrent() const {
    return OverlayVarComboBox->currentIndex();
}
void TGraphMainForm::setOverlayCurrent(int index) {
    OverlayVarComboBox->setCurrentIndex(index);
}

void TGraphMainForm::CreateScatterPlot(int mode) {
    if (ScatterPlot) {
        ZeroLabelMoved();
        ScatterPlot->OverlayMode = false;
        ScatterPlot->Mode = mode;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each showing of the graph starts without a saved picture.
    Output->ForgetLastGraphFileName();
    ScatterPlot = std::make_unique<TScatterPlot>(state_);
    TScatterPlot& s = *ScatterPlot;
    s.Mode = mode;
    ConvexHulls.InstallLayer();
    Plexus.InstallLayer();
    Contours.InstallLayer();
    HillTops.InstallLayer();
    s.TitleLabel = std::make_unique<TMyLabel>();
    s.TitleLabel->Name = QStringLiteral("TitleLabel");
    s.TitleLabel->setFont(fontOf(FontGraphTitle));
    s.TitleLabel->setText(fromBytes(model_.GraphTitle));
    s.AxisTitleX = std::make_unique<TMyLabel>();
    s.AxisTitleX->setFont(fontOf(FontAxisTitles));
    s.AxisTitleY = std::make_unique<TMyVerticalLabel>();
    s.AxisTitleY->setFont(fontOf(FontAxisTitles));
    registerLabel(s.TitleLabel.get());
    registerLabel(s.AxisTitleX.get());
    registerLabel(s.AxisTitleY.get());
    s.Legend.onDoubleClick = [this] { LegendEdit(); };
    for (const ScreenItem& item : s.ScreenItems)
        registerScreenItem(item);
    CheckLabelsAssigned();
    makeColorList();
    if (state_.graphOptions.LabelsFrom != 0)
        loadRowLabels();
    QApplication::restoreOverrideCursor();
}

void TGraphMainForm::FreeGraphs() {
    if (ScatterPlot) {
        for (auto& l : ScatterPlot->TextLabels)
            unregisterLabel(l.get());
        ScatterPlot->TextLabels.clear();
        ScatterPlot->Visible = false;
        ScatterPlot->OverlayMode = false;
        ScatterPlot->QuantitativeOverlayMode = false;
        ScatterPlot->ShowQuantitative = false;
        ScatterPlot->Mode = -1;
        ScatterPlot->TitleLabel->Visible = false;
        ScatterPlot->AxisTitleX->Visible = false;
        ScatterPlot->AxisTitleY->Visible = false;
        ScatterPlot->Legend.Visible = false;
        if (ScatterPlot->LegendTitle)
            ScatterPlot->LegendTitle->Visible = false;
        for (auto& l : ScatterPlot->LegendEntries)
            l->Visible = false;
        for (auto& l : ScatterPlot->CategoryLabels)
            l->Visible = false;
    }
    for (auto& set : state_.points.sets)
        for (TGraphRec& p : set.points)
            if (p.Label)
                p.Label->Visible = false;
    JointPlotting.HideLabels();
    Contours.HideLegendLabels();
    Overlays.HideStripLabels();
    StatisticsText->hide();
    StatisticsPanel->hide();
    OverlayVarComboBox->clear();
    model_.OverlayIndex = -1;
    ClientArea->update();
}

ScatterLayoutInput TGraphMainForm::layoutInput() {
    OrdinationLayoutChoices c;
    c.options = &state_.graphOptions;
    c.axisScaling = state_.graphOptionExtras.AxisScaling;
    c.translated = Vectors.Translated();
    c.decimalSeparator = tavrel::app::LocaleDecimalSeparator();
    c.customTicks = model_.TickMethod == 1;
    c.xIncrement = model_.XIncrement;
    c.yIncrement = model_.YIncrement;
    c.speciesAs = model_.SpeciesAs;
    c.quantitativeOverlay = ScatterPlot->QuantitativeOverlayMode;
    c.labelsExist = ScatterPlot->LabelsExist;
    GroupCodingState& g = state_.coding;
    if (g.groupCodeList && ScatterPlot->CodingPossible) {
        c.groupCodes = &*g.groupCodeList;
        c.categoryNames = model_.Categories.names();
        c.groupVariableName = g.groupVariableName;
        c.categoryOrder = g.categoryOrder;
    }
    c.graphTitle = model_.GraphTitle;
    c.clientWidth = ClientArea->width();
    c.clientHeight = ClientArea->height();
    c.toolBarHeight = ToolBarHeight();
    ScatterLayoutInput in = ordinationLayoutInput(state_.points, model_.Axes, c);
    // What needs the widgets: label sizes, fonts, the jitter's generator and the overlays.
    in.labelExtent = [this](int list, int index) {
        const TGraphRec& p = state_.points.sets[static_cast<size_t>(list)].points[static_cast<size_t>(index)];
        return p.Label ? TextExtent{p.Label->Width, p.Label->Height} : TextExtent{};
    };
    in.measure = [this](int font, const std::string& text) {
        const QFontMetrics fm(fontOf(font));
        return TextExtent{fm.horizontalAdvance(fromBytes(text)), fm.height()};
    };
    in.uniformRandom = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(jitterRandom_); };
    if (JointPlotOverlay* joint = JointPlotting.overlay())
        in.overlays.push_back(joint);
    if (TOverlayAxisPlot* strips = Overlays.LayoutStrips())
        in.overlays.push_back(strips);
    if (ScatterOverlay* contours = Contours.LayoutOverlay())
        in.overlays.push_back(contours);
    if (ScatterOverlay* hills = HillTops.LayoutOverlay())
        in.overlays.push_back(hills);
    if (c.groupCodes)
        in.categoryHidden = [this](int category) { return IsCategoryHidden(state_.coding, category); };
    return in;
}

void TGraphMainForm::applyLayoutPlaces() {
    TScatterPlot& s = *ScatterPlot;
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
    s.TitleLabel->setText(fromBytes(model_.GraphTitle));
    s.AxisTitleX->setText(fromBytes(model_.Axes.horizontalTitle()));
    s.AxisTitleY->setText(fromBytes(model_.Axes.verticalTitle()));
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
    if (!ScatterPlot || !ScatterPlot->Visible || model_.BusyFlag)
        return;
    model_.BusyFlag = true;
    ToolBarPanel->setFocus();
    TScatterPlot& s = *ScatterPlot;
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
        ClientArea->update();
        return;
    }
    s.setLayout(r);
    applyLayoutPlaces();
    SetHint();
    ClientArea->update();
}

int TGraphMainForm::GetGraphWidth() const {
    if (!ScatterPlot)
        return 0;
    auto extent = [](const TLegendPlot& l) { return LegendExtent{l.Visible, l.Left, l.Width}; };
    const ScatterLayoutResult& L = ScatterPlot->Layout;
    return pictureWidth(L.graphWidth, L.left, {extent(ScatterPlot->Legend), extent(HillTops.LegendBox())});
}

int TGraphMainForm::GraphHeight() const {
    return ScatterPlot ? ScatterPlot->Layout.graphHeight : 0;
}

void TGraphMainForm::PaintGraph(QPainter& painter, bool blackAndWhite) {
    if (!ScatterPlot || !ScatterPlot->Visible)
        return;
    painter.fillRect(
        QRect(0, 0, GetGraphWidth(), GraphHeight()),
        toQColor(backgroundColor(state_.colorTables, checkedBackground(state_.graphOptions.GraphColor),
                                 blackAndWhite)));
    ScatterPlot->PaintAndDraw(painter, blackAndWhite);
}

// ---------------------------------------------------------------- commands

void TGraphMainForm::ScatterplotClick() {
    if (model_.BusyFlag)
        return;
    const bool down = buttonDown(TbScatterplot);
    FreeGraphs();
    if (!down) {
        UpdateButtons();
        return;
    }
    CreateScatterPlot(0);
    ScatterPlot->Visible = true;
    if (buttonDown(TbJointPlot) && !JointPlotting.CreateJointPlotList())
        setButtonDown(TbJointPlot, false);
    UpdateButtons();
    FormResize();
}

void TGraphMainForm::SelectAllClick() {
    if (StatisticsText->isVisible()) {
        StatisticsText->selectAll();
        StatisticsText->setFocus();
    }
}

void TGraphMainForm::showPointHint(const QString& hint) {
    PointHint = hint;
    if (!hint.isEmpty()) {
        ClientArea->setToolTip(hint);
        QToolTip::showText(QCursor::pos(), hint, ClientArea, QRect(), 2500);
    }
}

void TGraphMainForm::setGraphBackground(const QColor& color) {
    QPalette pal = ClientArea->palette();
    pal.setColor(QPalette::Window, color);
    ClientArea->setPalette(pal);
}

void TGraphMainForm::repaintGraph() {
    ClientArea->update();
}

bool TGraphMainForm::statisticsShown() const {
    return StatisticsText->isVisible();
}

void TGraphMainForm::setCutoffText(const QString& text) {
    CutoffButton->setText(text);
}

bool TGraphMainForm::resizing() const {
    return ResizePanel->isVisible();
}

// ---------------------------------------------------------------- axes

void TGraphMainForm::UpdateAxis() {
    model_.Axes.recompute(state_.points, state_.graphOptionExtras.AxisScaling);
    Vectors.ApplyTranslation();
    // The overlay's sizes, strips, r and tau follow the plotted axes.
    if (ScatterPlot && ScatterPlot->QuantitativeOverlayMode) {
        Overlays.UpdateSymbolSizes();
        ScatterPlot->invalidateLayer();
    }
    JointPlotting.Update();
    rememberedAxes() = {model_.Axes.mode() == TwoAxes ? model_.Axes.currentPair() : rememberedAxes().pair,
                        model_.Axes.swapped()};
    if (model_.Axes.mode() != TwoAxes)
        state_.graphOptionExtras.OneAxis = model_.Axes.mode();
    UpdateButtons();
    FormResize();
}

void TGraphMainForm::UpdateAxisButtons() {
    UpdateButtons();
}

void TGraphMainForm::ZeroLabelMoved() {
    // Where the user dragged point and category labels no longer fits the
    // turned or new graph.
    for (auto& set : state_.points.sets)
        for (TGraphRec& p : set.points)
            if (p.Label)
                for (int k = 1; k <= 3; ++k)
                    p.Label->Offsets(k) = QPoint();
    if (ScatterPlot)
        for (auto& l : ScatterPlot->CategoryLabels)
            for (int k = 1; k <= 3; ++k)
                l->Offsets(k) = QPoint();
}

void TGraphMainForm::CorrelationsClick(int slot) {
    GraphStatistics(*this).CorrelationsButtonClick(slot);
}

void TGraphMainForm::PercentVarianceClick() {
    GraphStatistics(*this).PercentVarianceSpeedButtonClick();
}

// ---------------------------------------------------------------- mouse

void TGraphMainForm::SetHint() {
    const TGraphOptions& o = state_.graphOptions;
    GraphPoints& gp = state_.points;
    const bool rowsOpen = !gp.sets[0].points.empty() && o.PlotPointsRow && !o.LabelPointsRow;
    const bool colsOpen = gp.hasColumns && o.PlotPointsCol && !o.LabelPointsCol;
    if (rowsOpen || colsOpen)
        SurfaceHint =
            QStringLiteral("Left click on a point to temporarily show the label\rRight click on a point to "
                           "toggle label on/off\rRight click graph empty space to pop-up labeling dialog");
    else
        SurfaceHint =
            QStringLiteral("Left click on a point to temporarily show the label\rTurn off Label Points in "
                           "Preferences\rto enable labeling individual points");
    if (ScatterPlot && !ScatterPlot->TextLabels.empty())
        SurfaceHint +=
            QStringLiteral("\rRight click added text labels to edit, change font/color, or delete");
    ClientArea->setToolTip(o.ShowHints ? QString(SurfaceHint).replace('\r', '\n') : QString());
}

void TGraphMainForm::PaintBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (model_.BusyFlag || !ScatterPlot || !ScatterPlot->Visible)
        return;
    model_.BusyFlag = true;
    ScatterPlot->PointHit = false;
    PaintBoxLabelToggle(button, true, y, x);
    model_.BusyFlag = false;
}

void TGraphMainForm::PaintBoxMouseUp(Qt::MouseButton button, int x, int y) {
    if (!ScatterPlot)
        return;
    (void)x;
    (void)y;
    if (button == Qt::LeftButton)
        SetHint();
    else if (button == Qt::RightButton && !ScatterPlot->PointHit)
        LabelPointsDialog();
}

// ---------------------------------------------------------------- groups

// The label controller hit-tests and drags the surface's screen items.
void TGraphMainForm::registerScreenItem(const ScreenItem& item) {
    LabelDragController::LegendRegistration reg;
    reg.legend = item.box;
    reg.companions = item.companions;
    LabelDragController::instance().addLegend(ClientArea, reg);
}

void TGraphMainForm::AddScreenItem(ScreenItem item) {
    if (!ScatterPlot || !item.box)
        return;
    ScatterPlot->ScreenItems.push_back(std::move(item));
    registerScreenItem(ScatterPlot->ScreenItems.back());
    ClientArea->update();
}

// ---------------------------------------------------------------- free text labels

} // namespace graphs
