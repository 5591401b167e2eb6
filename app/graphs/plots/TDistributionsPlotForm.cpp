/*
 * Shows the distributions of a data file as a plot with legend, titles and movable labels, for one
 * distribution, several of one file, or one across several files. Showing the window loads the
 * header, fills the combo box and reads the points; relayout() then computes the geometry and asks
 * for a repaint. Commands change plot_, the state shared with the menu commands, then reread the
 * points if the data changed, and finish with UpdateButtons() and relayout(). Screen and outputs
 * both draw through PaintAndDraw(), while mouse hits are tested against lastLayout_, which
 * therefore has to match what is on the screen.
 */
#include "graphs/plots/TDistributionsPlotForm.h"

#include "graphs/common/GraphToolBar.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/plots/DistributionsCommands.h"
#include "graphs/plots/DistributionsPaintBox.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "graphs/plots/TSpeciesListForm.h"
#include "graphs/plots/core/DistributionsPoints.h"
#include "help/HelpService.h"
#include "help/core/HelpTopics.h"
#include "base/Locale.h"
#include "base/core/FileUtils.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace graphs {

namespace {

using platform::MsgKind;

} // namespace

// Builds the window in dependency order: the paint box exists before the titles that sit on it,
// and the legend box before the titles that take its pointer. No file is read here; that waits for
// showEvent().
TDistributionsPlotForm::TDistributionsPlotForm(GraphState& state, tavrel::app::AppFolders& folders,
                                               tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state),
      menuCommands_(std::make_unique<DistributionsCommands>(plot_, *this, state)) {
    setWindowTitle(QStringLiteral("Distributions Plot"));
    help::connectHelp(*this, nullptr, help::DistributionsPlot); // F1: the window's page
    plot_.ResetLegendOrder();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    toolBar_ = MakeToolBarPanel(this);
    layout->addWidget(toolBar_);
    yAxisComboBox_ = new QComboBox(this);
    yAxisComboBox_->setObjectName(QStringLiteral("yAxisComboBox_"));
    yAxisComboBox_->setMinimumContentsLength(14);
    connect(yAxisComboBox_, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { YAxisComboBoxChange(); });
    paintBox_ = new DistributionsPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    legendBox_ = std::make_unique<TLegendPlot>();
    titles_ = PlotTitleLabels::OnSurface(paintBox_, state_.graphDrawState, legendBox_.get(),
                                         [this] { return plot_.Loaded; });
    buildOutput();
    buildCommands();
    // Pictures take the graph with a 12-pixel margin each way.
    ShowSizeWhileResizing(
        state_.outputSettings,
        [this] {
            // An empty size says there is no graph to measure, either because nothing is loaded or
            // because the last layout found nothing to plot.
            return plot_.Loaded && lastLayout_.nothingReason.isEmpty() ? GraphSize() + QSize(12, 12)
                                                                       : QSize();
        },
        [this] { paintBox_->update(); });
    resize(700, 520);
}

// The drag controller is a shared instance that outlives the window and was given raw pointers, so
// each label and the legend are taken out of it while they still exist. The titles go before the
// paint box is unregistered as host, since they were built on it.
TDistributionsPlotForm::~TDistributionsPlotForm() {
    for (auto& label : textLabels_)
        LabelDragController::instance().removeLabel(paintBox_, label.get());
    LabelDragController::instance().removeLegend(paintBox_, legendBox_.get());
    freePointLabels();
    titles_.reset();
    LabelDragController::instance().unregisterHost(paintBox_);
}

QSize TDistributionsPlotForm::GraphSize() const {
    return paintBox_->size();
}

// Hands the output code callbacks instead of a finished picture, so each copy, save or print draws
// the current state. The free text labels are painted after the graph and so lie on top of it;
// PaintAndDraw() does not draw them itself.
void TDistributionsPlotForm::buildOutput() {
    GraphOutputSource src;
    src.draw = [this](QPainter& p, bool bw, OutputTarget target) {
        PaintAndDraw(p, GraphSize(), bw, target == OutputTarget::Printer);
        for (const auto& label : textLabels_)
            if (label->Visible)
                label->paint(p);
    };
    src.size = [this] { return plot_.Loaded && lastLayout_.nothingReason.isEmpty() ? GraphSize() : QSize(); };
    bindOutputOptions(src, state_.colorTables, state_.distributionsPlotOptions);
    src.saveType = &pictureSaveType_;
    SetOutput(state_.outputSettings, std::move(src));
}

// Brings combo box, buttons and menu checks in line with plot_, so it has to run after a change of
// mode, axes or selection. In mode 1 the series come from SelectedDistributions, not from the
// combo box, which is therefore disabled. With three items and index 0, Previous is off (0 > 0
// fails) and Next is on (0 < 2).
void TDistributionsPlotForm::UpdateButtons() {
    const bool comboOn = plot_.PlotMode != 1 && yAxisComboBox_->count() > 0;
    yAxisComboBox_->setEnabled(comboOn);
    const int i = yAxisComboBox_->currentIndex();
    const bool prev = comboOn && i > 0, next = comboOn && i < yAxisComboBox_->count() - 1;
    Command(QStringLiteral("Previous"))->setEnabled(prev);
    Command(QStringLiteral("Next"))->setEnabled(next);
    CommandButton(QStringLiteral("Previous"))->setEnabled(prev);
    CommandButton(QStringLiteral("Next"))->setEnabled(next);
    CommandButton(QStringLiteral("SwapAxes"))->setChecked(plot_.XAxisSlot == 1);
    SetValueLabels();
    Command(plot_.PlotMode == 0   ? QStringLiteral("PlotSingle")
            : plot_.PlotMode == 1 ? QStringLiteral("PlotMultiple")
                                  : QStringLiteral("PlotFiles"))
        ->setChecked(true);
    Command(plot_.XAxisSlot == 0 ? QStringLiteral("XvsY") : QStringLiteral("YvsX"))->setChecked(true);
    // Reordering needs at least two entries and a visible legend. In single mode LegendEntries()
    // is empty, so the command is off there.
    Command(QStringLiteral("ReorderCategories"))
        ->setEnabled(LegendEntries().size() > 1 && state_.distributionsPlotOptions.ShowLegend);
}

// A host that supplies RunDialog takes the place of the modal exec(); its result is compared with
// QDialog::Accepted in the same way.
int TDistributionsPlotForm::runDialog(QDialog& dialog) {
    return host_.RunDialog ? host_.RunDialog(dialog) : dialog.exec();
}

// Resets the view before loading, because LoadGraphPoints() may itself switch to mode 1 when the
// header asks for it. plot_.FileName must be set before the window is shown.
void TDistributionsPlotForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    plot_.ShadesAsked = false;
    Output().ForgetLastGraphFileName();
    const auto& printer = platform::systemSeams().printerAvailable;
    const bool canPrint = printer && printer();
    for (const char* name : {"Print", "PrintPreview", "PageSetup"})
        Command(QString::fromLatin1(name))->setEnabled(canPrint);
    CommandButton(QStringLiteral("Print"))->setEnabled(canPrint);
    const bool hide = state_.distributionsPlotOptions.HideToolBar;
    toolBar_->setVisible(!hide);
    // Every showing loads the file anew, in single mode with unswapped axes.
    plot_.PlotMode = 0;
    plot_.XAxisSlot = 0;
    plot_.YAxisSlot = 1;
    plot_.UserRange = false;
    legendBox_->Moved = false;
    titles_->ForgetMoves();
    plot_.DistributionFileList = QStringList{plot_.FileName};
    LoadGraphPoints();
    UpdateButtons();
    // Forgetting the last reason lets relayout() report it again for this showing, even if it is
    // the same one as before.
    shownReason_.clear();
    relayout();
}

// Refreshes lastLayout_ directly instead of through relayout(), so dragging the window border
// brings up no message box when there is nothing to plot.
void TDistributionsPlotForm::resizeEvent(QResizeEvent* event) {
    lastLayout_ = LayOut(GraphSize());
    GraphWindow::resizeEvent(event);
}

// Loads header and points, and sets Loaded only at the very end, so an early return leaves the
// window marked as empty. The combo box must be filled before ReadGraphPoints(), which takes the
// column from it. Only an unsupported file is reported to the user here; other failures just
// return false.
bool TDistributionsPlotForm::LoadGraphPoints() {
    plot_.Loaded = false;
    plot_.ResetLegendOrder();
    plot_.Points.clear();
    yAxisComboBox_->clear();
    plot_.SelectedDistributions.clear();
    const std::string path = platform::toFileText(plot_.FileName);
    std::ifstream in(path, std::ios::binary);
    if (plot_.FileName.isEmpty() || !in)
        return false; // a missing file leaves the window empty, quietly
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return false;
    const DistributionsReadStatus st = readDistributionsHeader(in, size, plot_.Header);
    if (st == DistributionsReadStatus::Unsupported) {
        platform::ui().messageBox(MsgKind::Error, QFileInfo(plot_.FileName).fileName() +
                                                      QStringLiteral(" is not a supported graph file."));
        return false;
    }
    if (st != DistributionsReadStatus::Ok)
        return false;
    // The item's second value travels as the combo entry's data. readOpenFile() uses it as the
    // column to read, so it need not equal the position in the list.
    for (const auto& item : plot_.Header.Items)
        yAxisComboBox_->addItem(platform::fromFileText(item.first), item.second);
    if (yAxisComboBox_->count() > 0)
        yAxisComboBox_->setCurrentIndex(0);
    plot_.VerticalAxisTitle = platform::fromFileText(plot_.Header.ValueAxisTitle);
    plot_.SelectedDistributions = defaultDistributionSelection(plot_.Header);
    // The mode has to be settled before the points are read, because it decides which reader
    // ReadGraphPoints() uses.
    if (plot_.Header.opensMultiple())
        plot_.PlotMode = 1;
    if (!ReadGraphPoints())
        return false;
    plot_.AxisTitleTexts[0] = platform::fromFileText(plot_.Header.XVariableName);
    plot_.AxisTitleTexts[1] = plot_.VerticalAxisTitle;
    // The first read used entry 0, so a second one is needed only when the header names a later
    // entry. Setting the index from code does not emit activated(), hence the explicit read.
    if (!plot_.Header.opensMultiple() && plot_.Header.singleIndex() > 0) {
        yAxisComboBox_->setCurrentIndex(plot_.Header.singleIndex());
        ReadGraphPoints();
    }
    plot_.Loaded = true;
    return true;
}

// Replaces the points for the current mode and drops everything indexed by point: the label
// switches and the label objects. Kept labels would show the names of the old rows, since
// PlacePointLabels() sets a label's text only when it creates it. On failure it returns before the
// mean values and the caption are updated.
bool TDistributionsPlotForm::ReadGraphPoints() {
    plot_.Points.clear();
    plot_.LabelShown.clear();
    freePointLabels();
    // Every series starts as absent. In single mode readOpenFile() clears entry 0 after a good
    // read; the other readers are handed the array to fill in.
    plot_.SeriesAbsent.fill(true);
    if (plot_.PlotMode == 2) {
        std::vector<std::string> files;
        for (const QString& file : plot_.DistributionFileList)
            files.push_back(platform::toFileText(file));
        if (!readDistributionAcrossFiles(files, platform::toFileText(yAxisComboBox_->currentText()),
                                         plot_.Points, plot_.SeriesAbsent))
            return false;
    } else if (!readOpenFile()) {
        return false;
    }
    meanOfDistributionPoints(plot_.Points, plot_.MeanValue);
    SetCaption();
    return true;
}

// Serves modes 0 and 1 only, as the caller handles mode 2 before it gets here. An empty combo box
// gives column -1.
bool TDistributionsPlotForm::readOpenFile() {
    const std::string path = platform::toFileText(plot_.FileName);
    if (plot_.PlotMode != 0)
        return readDistributionsItemsOfFile(path, plot_.SelectedDistributions, plot_.Points,
                                            plot_.SeriesAbsent);
    const int column = yAxisComboBox_->currentIndex() >= 0 ? yAxisComboBox_->currentData().toInt() : -1;
    if (!readDistributionsColumnOfFile(path, column, plot_.Points))
        return false;
    plot_.SeriesAbsent[0] = false;
    return true;
}

// Pairs each series number with its legend text, in the order the user chose; single mode gives an
// empty list. The layout, the picture and the reorder command all use it, so they agree on the
// entries.
std::vector<std::pair<int, QString>> TDistributionsPlotForm::LegendEntries() const {
    std::vector<std::pair<int, QString>> out;
    if (plot_.PlotMode == 1) {
        int series = 0;
        // Series numbers are handed out only to valid indices. With six items and a selection of
        // 4, 9, 1, item 4 becomes series 0, 9 is skipped and 1 becomes series 1.
        for (int index : plot_.SelectedDistributions)
            if (index >= 0 && index < yAxisComboBox_->count() && series < MaxDistributionSeries)
                out.emplace_back(series++, yAxisComboBox_->itemText(index));
    } else if (plot_.PlotMode == 2) {
        // Here a series keeps the position of its file. If the second of three files is absent,
        // the entries are series 0 and 2, not 0 and 1.
        for (int series = 0; series < plot_.DistributionFileList.size() && series < MaxDistributionSeries;
             ++series)
            if (!plot_.SeriesAbsent[static_cast<std::size_t>(series)])
                out.emplace_back(series, QFileInfo(plot_.DistributionFileList[series]).completeBaseName());
    }
    // Entries follow the legend order the user chose.
    std::vector<std::pair<int, QString>> ordered;
    // A series that LegendOrder does not contain drops out of the result, so the order has to
    // cover all series in use.
    for (int series : plot_.LegendOrder)
        for (const auto& e : out)
            if (e.first == series)
                ordered.push_back(e);
    return ordered;
}

// Returns the index of the first point in reading order near the position, or -1. Where symbols
// overlap, the earlier point wins.
int TDistributionsPlotForm::HitPoint(QPoint at) const {
    const TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    if (!plot_.Loaded || !o.DistributionsPoints || !lastLayout_.nothingReason.isEmpty())
        return -1;
    // The remainder by 32 is the symbol's reach in pixels, as in LayOut() and PlacePointLabels();
    // one pixel is added as tolerance. A Symbols value of 70 gives 6, so a press up to 7 pixels
    // away in each direction counts as a hit.
    const int reach = o.Symbols % 32 + 1;
    for (std::size_t i = 0; i < plot_.Points.size(); ++i) {
        const TDistributionPoint& p = plot_.Points[i];
        if (p.Missing)
            continue;
        const int x = lastLayout_.x(p.Value[plot_.XAxisSlot]), y = lastLayout_.y(p.Value[plot_.YAxisSlot]);
        if (std::abs(x - at.x()) <= reach && std::abs(y - at.y()) <= reach)
            return static_cast<int>(i);
    }
    return -1;
}

// A left press on a point shows its name and values, a right press switches its label, and a right
// press on free space opens the list of labels. The movable items are tested first, so pressing
// one that covers a point does not also act on the point.
void TDistributionsPlotForm::PointPressed(QPoint at, bool leftButton, QPoint globalAt) {
    // Presses on the titles, the legend and the text labels are theirs.
    for (PlotTitleLabels::Which which :
         {PlotTitleLabels::Title, PlotTitleLabels::Across, PlotTitleLabels::Up})
        if (titles_->Label(which).Visible && titles_->Label(which).bounds().contains(at))
            return;
    if (legendBox_->Visible && legendBox_->bounds().contains(at))
        return;
    for (const auto& label : textLabels_)
        if (label->Visible && label->bounds().contains(at))
            return;
    for (const auto& label : pointLabels_)
        if (label && label->Visible && label->bounds().contains(at))
            return;
    // With every point labelled, a right press has nothing to switch.
    if (!leftButton && state_.distributionsPlotOptions.DistributionsLabels)
        return;
    const int i = HitPoint(at);
    if (i < 0) {
        if (!leftButton && state_.distributionsPlotOptions.DistributionsPoints && plot_.Loaded)
            LabelPointsDialog();
        return;
    }
    const TDistributionPoint& p = plot_.Points[static_cast<std::size_t>(i)];
    if (leftButton) {
        // The values appear in stored order, not axis order, so swapping the axes does not change
        // the hint. Five significant digits turn 1234.567 into 1234.6.
        lastHint_ = QStringLiteral("Sequence ") + platform::fromFileText(p.Name) + QStringLiteral("\n") +
                    QString::number(static_cast<double>(p.Value[0]), 'g', 5) + QStringLiteral(", ") +
                    QString::number(static_cast<double>(p.Value[1]), 'g', 5);
        QToolTip::showText(globalAt, lastHint_, paintBox_, QRect(), 2500);
        return;
    }
    // ReadGraphPoints() leaves LabelShown empty, so it is brought to the length of Points before
    // it is indexed. Switches already set are kept, and new ones start as off.
    plot_.LabelShown.resize(plot_.Points.size(), 0);
    plot_.LabelShown[static_cast<std::size_t>(i)] = !plot_.LabelShown[static_cast<std::size_t>(i)];
    paintBox_->update();
}

// Exchanges the switches with the dialog through the shared pick list: row k stands for point k on
// the way in and on the way out. The list is copied back only after OK, so Cancel leaves the
// labels as they were.
void TDistributionsPlotForm::LabelPointsDialog() {
    plot_.LabelShown.resize(plot_.Points.size(), 0);
    LabelPickList& picks = RowLabelPicks();
    picks.clear();
    for (std::size_t k = 0; k < plot_.Points.size(); ++k)
        picks.emplace_back(platform::fromFileText(plot_.Points[k].Name), plot_.LabelShown[k] ? 1 : 0);
    ColumnLabelPicks().clear();
    if (picks.empty())
        return;
    TPtLabelForm form(this);
    form.setRowCaption(QStringLiteral("Sequence"));
    if (runDialog(form) == QDialog::Accepted)
        for (std::size_t k = 0; k < plot_.Points.size() && k < picks.size(); ++k)
            plot_.LabelShown[k] = picks[k].second != 0;
    paintBox_->update();
}

void TDistributionsPlotForm::SetCaption() {
    QString names = QFileInfo(plot_.FileName).fileName();
    if (plot_.PlotMode == 2) {
        QStringList all;
        for (const QString& f : plot_.DistributionFileList)
            all << QFileInfo(f).fileName();
        names = all.join(QStringLiteral(" - "));
    }
    setWindowTitle(QStringLiteral("Distributions Plot - ") + names);
}

// Computes the geometry for a size and, although const, also moves and shows or hides the legend
// box and the titles. Both are hidden first, so the early returns for "nothing to plot" leave none
// standing from an earlier layout. It runs for resizing, for relayout() and again for each
// drawing.
TDistributionsPlotForm::Layout TDistributionsPlotForm::LayOut(const QSize& size) const {
    const TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    const FontsOf<TDistributionsPlotOptions>& fonts = state_.distributionsPlotFonts;
    legendBox_->Visible = false; // until a legend is laid out
    titles_->HideAll();          // until the titles are laid out
    DistributionsLayoutInput in;
    // Assigns only the base part of the input, so that layout and drawing work from the same
    // points, slots and user range.
    static_cast<DistributionsShownPoints&>(in) = shownPoints();
    for (int k = 0; k < 2; ++k) {
        in.userTickInterval[k] = plot_.UserTickInterval[k];
        in.tickDecimals[k] = plot_.TickDecimals[k];
        in.meanValue[k] = plot_.MeanValue[k];
    }
    in.coded = plot_.PlotMode != 0;
    // A legend the user has dragged passes its position into the layout, which otherwise would not
    // know of the move.
    in.legendMoved = legendBox_->Moved;
    in.legendLeft = legendBox_->Left;
    in.legendTop = legendBox_->Top;
    in.decimalSeparator = tavrel::app::LocaleDecimalSeparator();
    const QFontMetrics tickMetrics(makeGraphFont(fonts[3])), legendMetrics(makeGraphFont(fonts[4]));
    DistributionsTextSizes text;
    text.titleHeight = QFontMetrics(makeGraphFont(fonts[0])).height();
    text.axisTitleHeight = QFontMetrics(makeGraphFont(fonts[2])).height();
    text.tickHeight = tickMetrics.height();
    text.tickWidth = [&tickMetrics](const std::string& t) {
        return tickMetrics.horizontalAdvance(QString::fromStdString(t));
    };
    text.legendHeight = legendMetrics.height();
    text.legendTitleWidth = legendMetrics.horizontalAdvance(plot_.VerticalAxisTitle);
    if (in.coded)
        for (const auto& entry : LegendEntries()) {
            ++in.legendEntries;
            // The widest text sets the entry width: 40, 65 and 52 pixels give 65.
            text.legendEntryWidth =
                std::max(text.legendEntryWidth, legendMetrics.horizontalAdvance(entry.second));
        }
    Layout l;
    static_cast<DistributionsGeometry&>(l) = LayOutDistributions(o, in, text, size.width(), size.height());
    switch (l.nothing) {
    case DistributionsNothing::None:
        break;
    case DistributionsNothing::NothingChosen:
        l.nothingReason = QStringLiteral(
            "Check Graph Options Label plot_.Points and/or Plot plot_.Points and/or Plot Lines.");
        return l;
    case DistributionsNothing::TooManyMissing:
        l.nothingReason = QStringLiteral("Too many missing values.");
        return l;
    case DistributionsNothing::RangeExcludes:
        l.nothingReason = QStringLiteral("User-defined graph range excludes values.");
        return l;
    }
    // Without a legend the rectangle stays null, so the legend box gets no extent and remains
    // hidden.
    if (l.legendWidth > 0)
        l.legend = QRect(l.legendLeft, l.legendTop, l.legendWidth, l.legendHeight);
    legendBox_->Left = l.legend.left();
    legendBox_->Top = l.legend.top();
    legendBox_->Width = l.legend.width();
    legendBox_->Height = l.legend.height();
    legendBox_->Visible = !l.legend.isEmpty();
    const bool centred = o.FrameType == 2;
    const int wf = o.WeightFrame;
    const int s = o.DistributionsPoints ? o.Symbols % 32 : 0;
    // The titles: the graph title centred over the plot at the top; the
    // axis titles beside the axes of a centred frame, else centred under
    // and beside the plot.
    const QColor fore = toQColor(foregroundColor(state_.colorTables, checkedBackground(o.GraphColor)));
    const QRect client(QPoint(0, 0), size);
    const int plotCentre = l.plotLeft + l.plotWidth / 2;
    const QFont titleFont = makeGraphFont(fonts[0]), axisFont = makeGraphFont(fonts[2]);
    const QFontMetrics tfm(titleFont), afm(axisFont);
    const QString title = platform::fromFileText(plot_.Header.Title);
    titles_->Place(PlotTitleLabels::Title, title, titleFont, fore,
                   QPoint(plotCentre - tfm.horizontalAdvance(title) / 2, 6), o.GraphTitle, client);
    const QString xt = plot_.AxisTitleTexts[plot_.XAxisSlot], yt = plot_.AxisTitleTexts[plot_.YAxisSlot];
    const int yLength = afm.horizontalAdvance(yt) + 3;
    // The frame as it is drawn.
    const int drawnRight = l.plotLeft + l.plotWidth + s + 6 + wf;
    const int drawnTop = l.plotBottom - l.plotHeight - s - 6 - wf, drawnBottom = l.plotBottom + s + 6 + wf;
    const QPoint across =
        centred ? QPoint(drawnRight - afm.horizontalAdvance(xt), l.centreY - afm.height() - wf - 6)
                : QPoint(plotCentre - afm.horizontalAdvance(xt) / 2, size.height() - afm.height() - 6);
    // Centres the vertical title on the drawn frame. With top 40, bottom 340 and a length of 81,
    // (40 + 340 + 81) / 2 - 81 gives 149, so the title runs from 149 to 230 around the middle at
    // 190.
    const QPoint up = centred ? QPoint(l.centreX + wf + 6, drawnTop)
                              : QPoint(6, (drawnTop + drawnBottom + yLength) / 2 - yLength);
    titles_->Place(PlotTitleLabels::Across, xt, axisFont, fore, across, o.AxisTitles, client);
    titles_->Place(PlotTitleLabels::Up, yt, axisFont, fore, up, o.AxisTitles, client);
    return l;
}

// Takes the labels out of the drag controller before they are destroyed, since it holds raw
// pointers to them. Points that never had a label have a null entry.
void TDistributionsPlotForm::freePointLabels() {
    for (const auto& label : pointLabels_)
        if (label)
            LabelDragController::instance().removeLabel(paintBox_, label.get());
    pointLabels_.clear();
}

// Lays out and repaints, and tells the user once why nothing can be plotted. The same reason stays
// silent on later calls until a layout succeeds or the window is shown again; a different reason
// is reported at once.
void TDistributionsPlotForm::relayout() {
    lastLayout_ = LayOut(GraphSize());
    paintBox_->update();
    if (plot_.Loaded && !lastLayout_.nothingReason.isEmpty() && lastLayout_.nothingReason != shownReason_) {
        shownReason_ = lastLayout_.nothingReason;
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("Nothing to plot. ") + lastLayout_.nothingReason);
    } else if (lastLayout_.nothingReason.isEmpty()) {
        shownReason_.clear();
    }
}

// Describes which points are shown, with a pointer to plot_.Points instead of a copy. The result
// is meant for immediate use, as a later read changes the points behind it.
DistributionsShownPoints TDistributionsPlotForm::shownPoints() const {
    DistributionsShownPoints shown;
    shown.points = &plot_.Points;
    shown.xSlot = plot_.XAxisSlot;
    shown.ySlot = plot_.YAxisSlot;
    shown.userRange = plot_.UserRange;
    for (int k = 0; k < 2; ++k) {
        shown.minimum[k] = plot_.PlotMinimum[k];
        shown.maximum[k] = plot_.PlotMaximum[k];
    }
    return shown;
}

DistributionsPicture TDistributionsPlotForm::Picture() const {
    DistributionsPicture picture;
    static_cast<DistributionsShownPoints&>(picture) = shownPoints();
    picture.coded = plot_.PlotMode != 0;
    picture.legendTitle = plot_.VerticalAxisTitle;
    picture.legendEntries = LegendEntries();
    return picture;
}

// Creates labels lazily, one slot per point, and reuses them in later drawings, which is how a
// dragged offset survives a repaint. It only shows labels; PaintAndDraw() has to hide them all
// beforehand, or those switched off would stay visible.
void TDistributionsPlotForm::PlacePointLabels(const DistributionsPicture& picture, const Layout& l) const {
    // Point labels are movable labels: each sits with its bottom s + 2
    // above its point plus where it was dragged.
    const TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    const QFont rowFont = makeGraphFont(state_.distributionsPlotFonts[1]);
    const QColor fore = toQColor(foregroundColor(state_.colorTables, checkedBackground(o.GraphColor)));
    const int s = o.DistributionsPoints ? o.Symbols % 32 : 0;
    pointLabels_.resize(plot_.Points.size());
    for (std::size_t index = 0; index < plot_.Points.size(); ++index) {
        const TDistributionPoint& p = plot_.Points[index];
        if (!picture.shown(p) ||
            !(o.DistributionsLabels || (index < plot_.LabelShown.size() && plot_.LabelShown[index])))
            continue;
        std::unique_ptr<TMyLabel>& label = pointLabels_[index];
        if (!label) {
            label = std::make_unique<TMyLabel>();
            label->Name = QStringLiteral("PointLabel");
            label->setText(platform::fromFileText(p.Name));
            LabelDragController::instance().addLabel(paintBox_, label.get());
        }
        // The font is set before the position because the label's height enters the calculation of
        // its top.
        label->setFont(rowFont);
        label->FontColor = fore;
        const int x = l.x(p.Value[plot_.XAxisSlot]), y = l.y(p.Value[plot_.YAxisSlot]);
        label->Left = x + label->Offsets(1).x();
        // With y 200, s 6 and a height of 14 the top is 200 - 6 - 2 - 14 = 178, and the dragged
        // offset is added to that.
        label->Top = y - s - 2 - label->Height + label->Offsets(1).y();
        label->Visible = true;
    }
}

// Draws the graph for screen, file or printer. It lays out anew for the given size instead of
// using lastLayout_, and places the point labels before the painter needs them.
void TDistributionsPlotForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw,
                                          bool printing) const {
    // Point labels show when placed for this drawing.
    for (const auto& label : pointLabels_)
        if (label)
            label->Visible = false;
    DistributionsPicture picture = Picture();
    Layout l;
    bool drawn = false;
    if (plot_.Loaded && !plot_.Points.empty()) {
        l = LayOut(size);
        drawn = l.drawable();
    }
    if (drawn) {
        PlacePointLabels(picture, l);
        // On the screen the labels and titles paint themselves over the
        // drawing; outputs take them where they lie.
        if (painter.device() != paintBox_) {
            picture.titles = titles_.get();
            picture.pointLabels.assign(plot_.Points.size(), nullptr);
            for (std::size_t k = 0; k < pointLabels_.size() && k < plot_.Points.size(); ++k)
                if (pointLabels_[k] && pointLabels_[k]->Visible)
                    picture.pointLabels[k] = pointLabels_[k].get();
        }
    }
    // The painter is called even when there is nothing to plot; a null layout tells it so.
    DistributionsPainter(state_).paint(painter, picture, drawn ? &l : nullptr, size, bw, printing);
}

// ---------------------------------------------------------------- commands

void TDistributionsPlotForm::reloadPoints() {
    plot_.UserRange = false;
    // New legend entries start in series order.
    plot_.ResetLegendOrder();
    ReadGraphPoints();
    UpdateButtons();
    relayout();
}

void TDistributionsPlotForm::YAxisComboBoxChange() {
    ReadGraphPoints();
    UpdateButtons();
    relayout();
}

void TDistributionsPlotForm::SingleSpeciesPlotClick() {
    plot_.PlotMode = 0;
    plot_.AxisTitleTexts[0] = platform::fromFileText(plot_.Header.XVariableName);
    reloadPoints();
}

// The list is offered with the current selection ticked, and the chosen rows are again positions
// in the combo box. Mode, selection and titles are all set before reloadPoints(), which reads and
// lays out from them.
void TDistributionsPlotForm::MultipleSpeciesPlotClick() {
    TSpeciesListForm form(this);
    for (int i = 0; i < yAxisComboBox_->count(); ++i)
        form.addItem(yAxisComboBox_->itemText(i),
                     std::find(plot_.SelectedDistributions.begin(), plot_.SelectedDistributions.end(), i) !=
                         plot_.SelectedDistributions.end());
    form.setTitle(plot_.AxisTitleTexts[1].isEmpty() ? plot_.VerticalAxisTitle : plot_.AxisTitleTexts[1]);
    if (runDialog(form) != QDialog::Accepted) {
        // After Cancel the menu check goes back to the mode that is still in use.
        UpdateButtons();
        return;
    }
    plot_.PlotMode = 1;
    plot_.SelectedDistributions = form.Selected();
    plot_.VerticalAxisTitle = form.Title();
    plot_.AxisTitleTexts[1] = plot_.VerticalAxisTitle;
    plot_.AxisTitleTexts[0] = platform::fromFileText(plot_.Header.XVariableName);
    reloadPoints();
}

// Steps only in single mode; the test for i <= 0 covers both the first entry and an empty combo
// box. YAxisComboBoxChange() is called by hand because setting the index from code does not emit
// activated().
void TDistributionsPlotForm::PreviousClick() {
    const int i = yAxisComboBox_->currentIndex();
    if (plot_.PlotMode != 0 || i <= 0)
        return;
    yAxisComboBox_->setCurrentIndex(i - 1);
    YAxisComboBoxChange();
}

void TDistributionsPlotForm::NextClick() {
    const int i = yAxisComboBox_->currentIndex();
    if (plot_.PlotMode != 0 || i < 0 || i >= yAxisComboBox_->count() - 1)
        return;
    yAxisComboBox_->setCurrentIndex(i + 1);
    YAxisComboBoxChange();
}

void TDistributionsPlotForm::SetValueLabels() {
    // The horizontal axis shows the x variable (or "Value" across files);
    // swapped, that list feeds the vertical axis.
    const QString what =
        plot_.PlotMode == 2 ? QStringLiteral("Value") : platform::fromFileText(plot_.Header.XVariableName);
    const bool swapped = plot_.XAxisSlot == 1;
    xScatterLabel_->setText((swapped ? QStringLiteral("Y: ") : QStringLiteral("X: ")) + what);
    yScatterLabel_->setText(swapped ? QStringLiteral("X:") : QStringLiteral("Y:"));
}

// Only the slots change places. The points keep their stored values, so nothing is read again.
void TDistributionsPlotForm::SwapAxes(bool swapped) {
    plot_.XAxisSlot = swapped ? 1 : 0;
    plot_.YAxisSlot = swapped ? 0 : 1;
    UpdateButtons();
    relayout();
}

// textLabels_ owns the label while the drag controller holds its raw pointer. Moving the
// unique_ptr into the list does not move the label itself, so the pointer registered just before
// stays valid. Reading new points leaves these labels alone.
void TDistributionsPlotForm::TextSpeedButtonClick() {
    auto label = std::make_unique<TMyLabel>();
    label->Name = QStringLiteral("TextLabel");
    label->setFont(makeGraphFont(state_.distributionsPlotFonts[5]));
    label->FontColor = toQColor(
        foregroundColor(state_.colorTables, checkedBackground(state_.distributionsPlotOptions.GraphColor)));
    label->setText(QStringLiteral("Enter text and then drag to position"));
    label->Left = 3;
    label->Top = 3;
    label->Visible = true;
    LabelDragController::instance().addLabel(paintBox_, label.get());
    textLabels_.push_back(std::move(label));
    paintBox_->update();
}

// Options affect only appearance and layout, so the points are not read again.
void TDistributionsPlotForm::UpdatePreferences() {
    toolBar_->setVisible(!state_.distributionsPlotOptions.HideToolBar);
    UpdateButtons();
    relayout();
}

// Gives -1 when the combo box is empty.
int TDistributionsPlotForm::distributionIndex() const {
    return yAxisComboBox_->currentIndex();
}

QString TDistributionsPlotForm::distributionName() const {
    return yAxisComboBox_->currentText();
}

// Only moves the selection; an unknown name changes nothing. No signal triggers a read here, so
// the caller has to have the points read afterwards.
void TDistributionsPlotForm::chooseDistribution(const QString& name) {
    const int i = yAxisComboBox_->findText(name);
    if (i >= 0)
        yAxisComboBox_->setCurrentIndex(i);
}

} // namespace graphs
