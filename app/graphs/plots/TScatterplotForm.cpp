/*
 * Joins the scatterplot's model, labels, commands and painter in one window and supplies them with
 * what only the window has: matrix columns, fonts, title texts and the size of the paint box. Each
 * drawing starts with ComputeLayout, which turns model and options into a layout; `picture` adds
 * the label positions and the painter draws both. Screen and output share this path, so a printed
 * or saved graph follows the same layout rules. Showing the window resets the per-showing state
 * before the points are loaded, and hiding it releases the matrix numbers and the labels. Redraw
 * also advances the jitter counter, so a plain repaint keeps the points where they were.
 */
#include "graphs/plots/TScatterplotForm.h"

#include "graphs/common/GraphToolBar.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/ScatterplotCommands.h"
#include "graphs/plots/ScatterplotLabels.h"
#include "graphs/plots/ScatterplotPaintBox.h"
#include "graphs/plots/ScatterplotPainter.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "matrix/SlotGuards.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>

namespace app = tavrel::app;

namespace graphs {

namespace {} // namespace

TScatterplotForm::TScatterplotForm(GraphState& state, tavrel::app::SlotTable& table,
                                   tavrel::app::MatrixSingles& singles, tavrel::app::AppFolders& folders,
                                   tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state), table_(table), singles_(singles),
      labels_(std::make_unique<ScatterplotLabels>(*this)),
      commands_(std::make_unique<ScatterplotCommands>(model_, *this, state, table, singles)) {
    setObjectName(QStringLiteral("ScatterplotForm"));
    setWindowTitle(QStringLiteral("Scatterplot"));
    // The model has no access to the matrices; it asks for its columns through this hook, which
    // ends in readColumn.
    model_.ReadColumn = [this](const ScatterVariable& v, std::vector<float>& out) {
        return readColumn(v, out);
    };
    // F1: the page of the window, its dominance-curve part in dominance mode.
    help::connectHelp(*this, nullptr,
                      [this] { return model_.DominanceMode ? help::DominanceCurves : help::Scatterplot; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    QWidget* bar = MakeToolBarPanel(this);
    xAxisComboBox_ = new QComboBox(this);
    xAxisComboBox_->setObjectName(QStringLiteral("XAxisComboBox"));
    xAxisComboBox_->setMaxVisibleItems(16);
    yAxisComboBox_ = new QComboBox(this);
    yAxisComboBox_->setObjectName(QStringLiteral("YAxisComboBox"));
    yAxisComboBox_->setMaxVisibleItems(16);
    FitToolBarCombo(xAxisComboBox_);
    FitToolBarCombo(yAxisComboBox_);
    buildToolBar(*bar->layout());
    layout->addWidget(bar);
    paintBox_ = new ScatterplotPaintBox(*this, this);
    // The stretch factor gives the paint box the height that the tool bar leaves over, and
    // GraphSize takes its size from there.
    layout->addWidget(paintBox_, 1);
    // The paint box brings the panel up to date once the layout has sized it.
    ShowSizeWhileResizing(
        state_.outputSettings,
        [this] { return model_.Loaded && model_.Points.size() > 0 ? PictureSize() : QSize(); },
        [this] { paintBox_->update(); });
    ScatterplotLabels& labels = *labels_;
    LabelDragController::HostOptions host;
    // The label controller is one shared instance; paintBox_ is the key under which this window's
    // labels and legend are registered with it.
    host.drawState = &state_.graphDrawState;
    host.labelEdited = [this](TMyLabel* label) {
        // An edited title keeps its text; the layout makes room for it.
        if (label == labels_->TitleLabel.get() || label == labels_->XAxisLabel.get() ||
            label == labels_->YAxisLabel.get() || label->Name == QStringLiteral("CentroidLabel"))
            label->Tag = 1;
        // Tag is what TitleText tests: nonzero returns the label's own text, zero derives the
        // title from the window or the combo boxes. A redraw is needed because the new text
        // changes the layout.
        Redraw();
    };
    LabelDragController::instance().registerHost(paintBox_, host);
    for (TMyLabel* l :
         {labels.TitleLabel.get(), labels.XAxisLabel.get(), static_cast<TMyLabel*>(labels.YAxisLabel.get())})
        LabelDragController::instance().addLabel(paintBox_, l);
    labels.LegendBox->onDoubleClick = [this] { commands_->LegendEdit(); };
    LabelDragController::LegendRegistration legend;
    legend.legend = labels.LegendBox.get();
    // Asked through a function because the legend's visibility changes after this registration.
    legend.active = [this] { return labels_->LegendBox->Visible; };
    LabelDragController::instance().addLegend(paintBox_, legend);
    resize(720, 560);
    // `activated` comes only from a choice by the user, so the setCurrentIndex calls in
    // showVariableLists and showVariableChoice do not run ChooseVariable again.
    connect(xAxisComboBox_, &QComboBox::activated, this,
            [this] { commands_->ChooseVariable(0, xAxisComboBox_->currentIndex()); });
    connect(yAxisComboBox_, &QComboBox::activated, this,
            [this] { commands_->ChooseVariable(1, yAxisComboBox_->currentIndex()); });
    // Taken from the clock once per window; layoutInput mixes it with the draw counter to seed the
    // jitter.
    jitterSeed_ = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    buildCommands();
    buildOutput();
}

TScatterplotForm::~TScatterplotForm() {
    // The shared controller outlives this window. It has to let go here, while the paint box and
    // the labels still exist; both are destroyed after this body.
    LabelDragController::instance().unregisterHost(paintBox_);
}

// Null for an unknown name. The callers in this class use the result unchecked, so the names they
// pass must be ones the tool bar was built with.
QToolButton* TScatterplotForm::Button(const QString& name) const {
    const auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

int TScatterplotForm::runDialog(QDialog& dialog) {
    // When runDialog_ is set it stands in for the modal loop, and its result is used as the
    // dialog's.
    return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

// The outer size of the output picture, with a 6-pixel frame on each side; an empty size when
// there is no valid layout.
QSize TScatterplotForm::PictureSize() const {
    const Layout l = ComputeLayout(GraphSize());
    if (!l.valid)
        return {};
    int width = l.core.graphWidth;
    // A legend dragged into the plot leaves its own space empty: the
    // picture drops that space, by up to the legend's width + 6, as far as
    // the legend's right edge allows.
    const TLegendPlot& legend = *labels_->LegendBox;
    if (l.core.legendShown && legend.Visible && legend.Moved) {
        // Measured from the graph's left edge, as graphWidth is. With graphWidth 700, core.left 50
        // and a legend 100 wide at 300, `right` is 350; 700 - 6 - 350 = 344 is cut to 106, and the
        // picture becomes 594 + 12 = 606 wide. A legend at 640 has `right` 690 and gives up only
        // 4.
        const int right = legend.Left + legend.Width - l.core.left;
        width -= std::clamp(l.core.graphWidth - 6 - right, 0, legend.Width + 6);
    }
    return {width + 12, l.core.graphHeight + 12};
}

void TScatterplotForm::buildOutput() {
    GraphOutputSource src;
    // The picture is the graph and its legend, framed by 6 pixels.
    src.draw = [this](QPainter& p, bool bw, OutputTarget) {
        const Layout l = ComputeLayout(GraphSize());
        // The labels must be placed for this layout before painting, because the painter gets them
        // as they stand. PaintAndDraw computes the layout again, with the same jitter, since the
        // draw counter has not moved in between.
        labels_->PlaceLabels(l);
        p.save();
        if (l.valid)
            p.translate(6 - l.core.left, 6 - l.core.top);
        PaintAndDraw(p, GraphSize(), bw);
        p.restore();
    };
    src.size = [this] { return model_.Loaded && model_.Points.size() > 0 ? PictureSize() : QSize(); };
    // The 6-pixel frame is in the size and the drawing already: the service
    // adds none of its own.
    src.margin = 0;
    bindOutputOptions(src, state_.colorTables, state_.scatterplotOptions);
    src.blackAndWhiteNeedsGreys = [this] { return state_.scatterplotOptions.GrayScale; };
    src.saveType = &pictureSaveType_;
    SetOutput(state_.outputSettings, std::move(src));
}

void TScatterplotForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Output().ForgetLastGraphFileName();
    const auto& printer = platform::systemSeams().printerAvailable;
    // The seam may hold no function at all, which counts as having no printer.
    const bool canPrint = printer && printer();
    for (const char* name : {"Print", "PrintPreview", "PageSetup", "PrintSetup"})
        Command(QString::fromLatin1(name))->setEnabled(canPrint);
    Button(QStringLiteral("PrintSpeedButton"))->setEnabled(canPrint);
    // Each showing starts from the data range, unswapped and unjittered,
    // without hulls and with every category shown.
    Button(QStringLiteral("ConvexHullsSpeedButton"))->setChecked(false);
    Button(QStringLiteral("SwapAxisSpeedButton"))->setChecked(false);
    Button(QStringLiteral("XJitteringSpeedButton"))->setChecked(false);
    Button(QStringLiteral("YJitteringSpeedButton"))->setChecked(false);
    // The model and the labels are reset before LoadScatterPoints, so that the points are loaded
    // into a fresh state. UpdateButtons comes after the loading because it reads the combo boxes
    // and the group variables.
    model_.StartShowing();
    ScatterplotLabels& labels = *labels_;
    for (TMyLabel* l : {labels.TitleLabel.get(), labels.XAxisLabel.get(),
                        static_cast<TMyLabel*>(labels.YAxisLabel.get())}) {
        // With Moved cleared, `picture` takes the title's place from the layout again; with Tag
        // cleared, TitleText derives its text again, so edits last for one showing.
        l->Moved = false;
        l->Tag = 0;
        l->Offsets(1) = QPoint();
    }
    labels.LegendBox->Moved = false;
    // Hidden categories and hulls are kept in state_.coding, outside the model, and are therefore
    // cleared separately.
    FreeHiddenCategories(state_.coding);
    FreeHiddenHulls(state_.coding);
    commands_->LoadScatterPoints();
    UpdateButtons();
    MenuUpdateClick();
    Redraw();
}

void TScatterplotForm::hideEvent(QHideEvent* event) {
    // The numbers of the matrix are released with the window.
    singles_.free();
    // Replaced by an empty matrix to release its numbers; the next showing loads its points again.
    model_.Dominance = DominanceMatrix();
    FreeHiddenCategories(state_.coding);
    FreeHiddenHulls(state_.coding);
    labels_->freePointLabels();
    labels_->freeCentroidLabels();
    // The controller holds plain pointers to these labels, so each is removed there before clear()
    // destroys it.
    for (auto& l : labels_->TextLabels)
        LabelDragController::instance().removeLabel(paintBox_, l.get());
    labels_->TextLabels.clear();
    QDialog::hideEvent(event);
}

// Fills `out` with one value per row of the variable's column. False for a separator, a matrix
// that cannot be loaded or a column past the end; `out` is then left as it was.
bool TScatterplotForm::readColumn(const ScatterVariable& v, std::vector<float>& out) const {
    // The dominance numbers are held by the model and not in a matrix slot, so they are served
    // before the slot is loaded.
    if (!v.separator() && v.slot == kDominanceSlot) {
        if (v.column >= model_.Dominance.columns)
            return false;
        out = model_.Dominance.column(v.column);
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

// Exactly kMaxLabelledPoints points are still labelled, one more turns all row labels off.
// layoutInput passes the answer on, so the layout knows whether labels count.
bool TScatterplotForm::LabelsShown() const {
    return model_.Loaded && state_.scatterplotOptions.LabelPointsRow &&
           model_.Points.size() <= static_cast<std::size_t>(kMaxLabelledPoints);
}

bool TScatterplotForm::LegendShown() const {
    return model_.LegendShown(state_.scatterplotOptions);
}

void TScatterplotForm::SetHint() {
    // The paint box explains its mouse use while hints are on.
    const TScatterplotOptions& o = state_.scatterplotOptions;
    QString hint;
    if (o.ShowHints) {
        // Toggling single labels by a right click is offered only while points are plotted and the
        // labelling of all points is off.
        hint = o.LabelPointsRow || !o.PlotPointsRow
                   ? QStringLiteral(
                         "Left click on a point to temporarily show the label\nTurn off Label Points in "
                         "Preferences\nto enable labeling individual points")
                   : QStringLiteral(
                         "Left click on a point to temporarily show the label\nRight click on a point to "
                         "toggle label on/off\nRight click graph empty space to pop-up labeling dialog");
        if (!labels_->TextLabels.empty())
            hint += QStringLiteral("\nRight click added text labels to edit, change font/color, or delete");
    }
    // With hints off the text is empty, which removes the tool tip.
    paintBox_->setToolTip(hint);
}

void TScatterplotForm::UpdateButtons() {
    SetHint();
    const auto enable = [this](const char* name, bool on) {
        Button(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("PreviousXSpeedBtn", xAxisComboBox_->currentIndex() > 0);
    // An empty list has index -1 and count 0, and -1 < -1 is false, so both step buttons are off.
    // With 5 items, "next" goes off at index 4.
    enable("NextXSpeedBtn", xAxisComboBox_->currentIndex() < xAxisComboBox_->count() - 1);
    enable("PreviousYSpeedBtn", yAxisComboBox_->currentIndex() > 0);
    enable("NextYSpeedBtn", yAxisComboBox_->currentIndex() < yAxisComboBox_->count() - 1);
    enable("ConvexHullsSpeedButton", !model_.GroupVariables.empty());
    const TScatterplotOptions& o = state_.scatterplotOptions;
    // The percentages are copied into the tips, so this has to run again after the jitter options
    // change.
    Button(QStringLiteral("XJitteringSpeedButton"))
        ->setToolTip(QString::number(o.XJitteringPercent) + QStringLiteral("% X jittering"));
    Button(QStringLiteral("YJitteringSpeedButton"))
        ->setToolTip(QString::number(o.YJitteringPercent) + QStringLiteral("% Y jittering"));
}

QSize TScatterplotForm::GraphSize() const {
    return paintBox_->size();
}

// Gathers what the layout needs. The result holds pointers into the options and the model, and
// functions that use this window, so it must be used before any of them changes or goes away;
// ComputeLayout uses it at once.
ScatterplotLayoutInput TScatterplotForm::layoutInput(const QSize& size) const {
    const TScatterplotOptions& o = state_.scatterplotOptions;
    const ScatterplotModel& m = model_;
    ScatterplotLayoutInput in;
    in.options = &o;
    in.points = &m.Points;
    in.xSlot = m.AxisSlot[0];
    in.ySlot = m.AxisSlot[1];
    in.userRange = m.UserRange;
    in.plotRange = m.PlotRange;
    in.userInterval = m.UserTickInterval;
    in.userDecimals = m.UserTickDecimals;
    in.xJitter = m.XJitterOn;
    in.yJitter = m.YJitterOn;
    // The same draw gives the same jitter until the next layout.
    auto engine = std::make_shared<std::mt19937>(jitterSeed_ ^ (jitterDraw_ * 2654435761u));
    in.uniform = [engine] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(*engine); };
    in.labelsInEffect = LabelsShown();
    // The row label font is set up once and captured, since labelSize may be asked for each point;
    // `measure` builds its font on every call because the font varies.
    const QFontMetrics rowFont(ScatterplotPainter(state_).font(ScatterFontRowLabels));
    in.labelSize = [this, rowFont](std::size_t i) {
        const QString text =
            i < model_.LabelTexts.size() ? platform::fromFileText(model_.LabelTexts[i]) : QString();
        return ScatterTextSize{rowFont.horizontalAdvance(text), rowFont.height()};
    };
    in.measure = [this](int font, const std::string& text) {
        const QFontMetrics fm(ScatterplotPainter(state_).font(font));
        return ScatterTextSize{fm.horizontalAdvance(platform::fromFileText(text)), fm.height()};
    };
    // These are the texts in effect, edited or derived, so the layout makes room for what is
    // really drawn.
    in.title = platform::toFileText(TitleText(0));
    in.axisTitleX = platform::toFileText(TitleText(1));
    in.axisTitleY = platform::toFileText(TitleText(2));
    // Categories exist only with a chosen group variable, which makes GroupVariableIndex usable as
    // an index here. Without them the group fields keep their defaults.
    if (!m.Categories.empty()) {
        in.groupCodes = &m.GroupCodes;
        in.categoryNames = m.Categories;
        in.categoryHidden = [this](int c) { return IsCategoryHidden(state_.coding, c); };
        in.groupVariableName = m.GroupVariables[static_cast<std::size_t>(m.GroupVariableIndex)].name;
    }
    in.hullsOn = m.HullsOn;
    in.clientWidth = size.width();
    in.clientHeight = size.height();
    // `size` is that of the paint box, which lies below the tool bar, so nothing is to be taken
    // off for it.
    in.toolBarHeight = 0;
    return in;
}

// Callers must test `valid` before using the rest: it stays false when nothing is loaded, when
// there are no points or when the layout fails.
TScatterplotForm::Layout TScatterplotForm::ComputeLayout(const QSize& size) const {
    Layout l;
    if (!model_.Loaded || model_.Points.size() == 0)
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
    // Pixel rows grow downwards, so the largest y value gives the top edge. Both corners belong to
    // the rectangle: x0 = 60 and x1 = 460 make it 401 pixels wide.
    const int y0 = c.top + c.py(c.yMaximum), y1 = c.top + c.py(c.yMinimum);
    l.plot = QRect(QPoint(x0, y0), QPoint(x1, y1));
    l.valid = true;
    return l;
}

QPoint TScatterplotForm::PointPixel(const Layout& l, std::size_t i) const {
    return scatterPointPixel(l, model_.AxisSlot, i);
}

// Collects what the painter needs besides the layout. It points into the model and the labels
// without copying them, so it is valid only while they are unchanged.
ScatterplotPicture TScatterplotForm::picture(const Layout& l, bool screen) const {
    const ScatterplotModel& m = model_;
    const ScatterplotLabels& labels = *labels_;
    ScatterplotPicture p;
    p.pointCount = m.Points.size();
    p.groupCodes = &m.GroupCodes;
    p.categories = &m.Categories;
    p.axisSlot = m.AxisSlot;
    p.hullsOn = m.HullsOn;
    p.screen = screen;
    p.title = TitleText(0);
    p.xTitle = TitleText(1);
    p.yTitle = TitleText(2);
    // The titles lie where the layout puts them until the user drags them.
    const auto place = [](const TMyLabel& label, const ScatterPlace& laid) {
        return label.Moved ? QPoint(label.Left, label.Top) : QPoint(laid.left, laid.top);
    };
    p.titleAt = place(*labels.TitleLabel, l.core.title);
    p.xTitleAt = place(*labels.XAxisLabel, l.core.xTitle);
    p.yTitleAt = place(*labels.YAxisLabel, l.core.yTitle);
    // Without a group variable the legend title stays empty.
    if (const ScatterGroupColumn* v = m.GroupVariable())
        p.legendTitle = platform::fromFileText(v->name);
    p.legendMoved = labels.LegendBox->Moved;
    p.legendAt = QPoint(labels.LegendBox->Left, labels.LegendBox->Top);
    p.centroidLabels = &labels.CentroidLabels;
    p.pointLabels = &labels.PointLabels;
    p.textLabels = &labels.TextLabels;
    return p;
}

void TScatterplotForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw, bool screen) const {
    const Layout l = ComputeLayout(size);
    // The painter is called for an invalid layout too, with a null pointer in place of the layout.
    ScatterplotPainter(state_).paint(painter, picture(l, screen), l.valid ? &l.core : nullptr, size, bw);
}

// The text of the graph title (0), the title across (1) or the title up the side (2). Layout and
// painter both take it from here, so the measured text is the drawn one.
QString TScatterplotForm::TitleText(int which) const {
    const ScatterplotLabels& labels = *labels_;
    const TMyLabel* label = which == 0   ? labels.TitleLabel.get()
                            : which == 1 ? labels.XAxisLabel.get()
                                         : labels.YAxisLabel.get();
    if (label->Tag)
        return label->text();
    if (which == 0)
        return windowTitle();
    // AxisSlot[0] is 0 while the x list's variable runs across. Swapped, with "Elev" in the x box
    // and "pH" in the y box, the title across is "pH".
    const QComboBox* across = model_.AxisSlot[0] == 0 ? xAxisComboBox_ : yAxisComboBox_;
    const QComboBox* up = model_.AxisSlot[0] == 0 ? yAxisComboBox_ : xAxisComboBox_;
    return (which == 1 ? across : up)->currentText();
}

void TScatterplotForm::LegendPaintAndDraw(QPainter& painter, const Layout& l, bool bw) const {
    // Draws the legend alone, from a layout the caller has already computed; an invalid one draws
    // nothing.
    if (l.valid)
        ScatterplotPainter(state_).paintLegend(painter, picture(l, false), l.core, bw);
}

void TScatterplotForm::Redraw() {
    // A new count gives new jitter, so call this when the graph has changed; repainting without it
    // keeps the jittered points in place.
    ++jitterDraw_;
    // The cast relies on the constructor having made paintBox_ a ScatterplotPaintBox.
    static_cast<ScatterplotPaintBox*>(paintBox_)->invalidate();
}

// ---- the view of the commands ----

void TScatterplotForm::showVariableLists() {
    const auto fill = [](QComboBox* box, const std::vector<ScatterVariable>& list, int index) {
        box->clear();
        for (const ScatterVariable& v : list)
            box->addItem(platform::fromFileText(v.text));
        // Set after the items are in, since an index has no effect on an empty box; -1 leaves
        // nothing chosen.
        box->setCurrentIndex(index);
    };
    fill(xAxisComboBox_, model_.Lists.x, model_.PreviousItemIndex[0]);
    fill(yAxisComboBox_, model_.Lists.y, model_.PreviousItemIndex[1]);
}

void TScatterplotForm::showVariableChoice(int axis, int index) {
    AxisComboBox(axis)->setCurrentIndex(index);
}

void TScatterplotForm::showSwapped(bool down) {
    // The combo boxes keep their places and variables; only the letters beside them change, to
    // tell which axis each one now feeds. The labels are found by object name, and one that is not
    // found is skipped.
    if (auto* x = findChild<QLabel*>(QStringLiteral("XScatterLabel")))
        x->setText(down ? QStringLiteral("Y:") : QStringLiteral("X:"));
    if (auto* y = findChild<QLabel*>(QStringLiteral("YScatterLabel")))
        y->setText(down ? QStringLiteral("X:") : QStringLiteral("Y:"));
}

void TScatterplotForm::setButtonChecked(const char* name, bool checked) {
    Button(QString::fromLatin1(name))->setChecked(checked);
}

void TScatterplotForm::variablesChanged() {
    labels_->ZeroLabelMoved();
}

void TScatterplotForm::freePointLabels() {
    labels_->freePointLabels();
}

void TScatterplotForm::freeCentroidLabels() {
    labels_->freeCentroidLabels();
}

bool TScatterplotForm::askYesNo(const QString& text) {
    // Yes is the preselected button; any other answer, including closing the box, counts as no.
    return platform::ui().messageBox(platform::MsgKind::Information, text, QString(),
                                     platform::Yes | platform::No, platform::Yes) == platform::Yes;
}

void TScatterplotForm::showError(const QString& text) {
    platform::ui().messageBox(platform::MsgKind::Error, text);
}

bool TScatterplotForm::keepLabellingTooMany(const QString& kind, int count) {
    return TooManyLabelsMsg(kind, count, true);
}

void TScatterplotForm::tooManyCategories(const QString& name) {
    TooManyCategoriesMsg(name);
}

} // namespace graphs
