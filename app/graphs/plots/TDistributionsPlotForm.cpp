#include "graphs/plots/TDistributionsPlotForm.h"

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
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace graphs {

namespace {

using platform::MsgKind;

QString q(const std::string& s) {
    return platform::fromFileText(s);
}

} // namespace

TDistributionsPlotForm::TDistributionsPlotForm(GraphState& state, tavrel::app::AppFolders& folders,
                                               tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state),
      menuCommands_(std::make_unique<DistributionsCommands>(*this)) {
    setWindowTitle(QStringLiteral("Distributions Plot"));
    help::connectHelp(*this, nullptr, help::DistributionsPlot); // F1: the window's page
    for (int i = 0; i < MaxDistributionSeries; ++i)
        LegendOrder[static_cast<std::size_t>(i)] = i;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    toolBar_ = new QToolBar(this);
    toolBar_->setFixedHeight(30);
    layout->addWidget(toolBar_);
    YAxisComboBox = new QComboBox(this);
    YAxisComboBox->setObjectName(QStringLiteral("YAxisComboBox"));
    YAxisComboBox->setMinimumContentsLength(14);
    connect(YAxisComboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { YAxisComboBoxChange(); });
    paintBox_ = new DistributionsPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    LegendBox = std::make_unique<TLegendPlot>();
    Titles = PlotTitleLabels::OnSurface(paintBox_, state_.graphDrawState, LegendBox.get(),
                                        [this] { return Loaded; });
    buildOutput();
    menuCommands_->buildCommands();
    // Pictures take the graph with a 12-pixel margin each way.
    ShowSizeWhileResizing(
        state_.outputSettings,
        [this] {
            return Loaded && LastLayout.nothingReason.isEmpty() ? GraphSize() + QSize(12, 12) : QSize();
        },
        [this] { paintBox_->update(); });
    ResizingPanel = SizePanel();
    resize(700, 520);
}

TDistributionsPlotForm::~TDistributionsPlotForm() {
    for (auto& label : TextLabels)
        LabelDragController::instance().removeLabel(paintBox_, label.get());
    LabelDragController::instance().removeLegend(paintBox_, LegendBox.get());
    freePointLabels();
    Titles.reset();
    LabelDragController::instance().unregisterHost(paintBox_);
}

QSize TDistributionsPlotForm::GraphSize() const {
    return paintBox_->size();
}

void TDistributionsPlotForm::buildOutput() {
    GraphOutputSource src;
    src.draw = [this](QPainter& p, bool bw, OutputTarget target) {
        PaintAndDraw(p, GraphSize(), bw, target == OutputTarget::Printer);
        for (const auto& label : TextLabels)
            if (label->Visible)
                label->paint(p);
    };
    src.size = [this] { return Loaded && LastLayout.nothingReason.isEmpty() ? GraphSize() : QSize(); };
    bindOutputOptions(src, state_.colorTables, state_.distributionsPlotOptions);
    src.saveType = &PictureSaveType;
    SetOutput(state_.outputSettings, std::move(src));
}

void TDistributionsPlotForm::UpdateButtons() {
    const bool comboOn = PlotMode != 1 && YAxisComboBox->count() > 0;
    YAxisComboBox->setEnabled(comboOn);
    const int i = YAxisComboBox->currentIndex();
    const bool prev = comboOn && i > 0, next = comboOn && i < YAxisComboBox->count() - 1;
    Command(QStringLiteral("Previous"))->setEnabled(prev);
    Command(QStringLiteral("Next"))->setEnabled(next);
    CommandButton(QStringLiteral("Previous"))->setEnabled(prev);
    CommandButton(QStringLiteral("Next"))->setEnabled(next);
    CommandButton(QStringLiteral("SwapAxes"))->setChecked(XAxisSlot == 1);
    SetValueLabels();
    Command(PlotMode == 0   ? QStringLiteral("PlotSingle")
            : PlotMode == 1 ? QStringLiteral("PlotMultiple")
                            : QStringLiteral("PlotFiles"))
        ->setChecked(true);
    Command(XAxisSlot == 0 ? QStringLiteral("XvsY") : QStringLiteral("YvsX"))->setChecked(true);
    Command(QStringLiteral("ReorderCategories"))
        ->setEnabled(LegendEntries().size() > 1 && state_.distributionsPlotOptions.ShowLegend);
}

int TDistributionsPlotForm::runDialog(QDialog& dialog) {
    return Host.RunDialog ? Host.RunDialog(dialog) : dialog.exec();
}

void TDistributionsPlotForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shadesAsked_ = false;
    Output->ForgetLastGraphFileName();
    const auto& printer = platform::systemSeams().printerAvailable;
    const bool canPrint = printer && printer();
    for (const char* name : {"Print", "PrintPreview", "PageSetup"})
        Command(QString::fromLatin1(name))->setEnabled(canPrint);
    CommandButton(QStringLiteral("Print"))->setEnabled(canPrint);
    const bool hide = state_.distributionsPlotOptions.HideToolBar;
    toolBar_->setVisible(!hide);
    // Every showing loads the file anew, in single mode with unswapped axes.
    PlotMode = 0;
    XAxisSlot = 0;
    YAxisSlot = 1;
    UserRange = false;
    LegendBox->Moved = false;
    Titles->ForgetMoves();
    DistributionFileList = QStringList{FileName};
    LoadGraphPoints();
    UpdateButtons();
    shownReason_.clear();
    relayout();
}

void TDistributionsPlotForm::resizeEvent(QResizeEvent* event) {
    LastLayout = LayOut(GraphSize());
    GraphWindow::resizeEvent(event);
}

bool TDistributionsPlotForm::LoadGraphPoints() {
    Loaded = false;
    for (int i = 0; i < MaxDistributionSeries; ++i)
        LegendOrder[static_cast<std::size_t>(i)] = i;
    Points.clear();
    YAxisComboBox->clear();
    SelectedDistributions.clear();
    const std::string path = platform::toFileText(FileName);
    std::ifstream in(path, std::ios::binary);
    if (FileName.isEmpty() || !in)
        return false; // a missing file leaves the window empty, quietly
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return false;
    const DistributionsReadStatus st = readDistributionsHeader(in, size, Header);
    if (st == DistributionsReadStatus::Unsupported) {
        platform::ui().messageBox(MsgKind::Error, QFileInfo(FileName).fileName() +
                                                      QStringLiteral(" is not a supported graph file."));
        return false;
    }
    if (st != DistributionsReadStatus::Ok)
        return false;
    for (const auto& item : Header.Items)
        YAxisComboBox->addItem(q(item.first), item.second);
    if (YAxisComboBox->count() > 0)
        YAxisComboBox->setCurrentIndex(0);
    VerticalAxisTitle = q(Header.ValueAxisTitle);
    SelectedDistributions = defaultDistributionSelection(Header);
    if (Header.opensMultiple())
        PlotMode = 1;
    if (!ReadGraphPoints())
        return false;
    AxisTitleTexts[0] = q(Header.XVariableName);
    AxisTitleTexts[1] = VerticalAxisTitle;
    if (!Header.opensMultiple() && Header.singleIndex() > 0) {
        YAxisComboBox->setCurrentIndex(Header.singleIndex());
        ReadGraphPoints();
    }
    Loaded = true;
    return true;
}

bool TDistributionsPlotForm::ReadGraphPoints() {
    Points.clear();
    LabelShown.clear();
    freePointLabels();
    SeriesAbsent.fill(true);
    if (PlotMode == 2) {
        std::vector<std::string> files;
        for (const QString& file : DistributionFileList)
            files.push_back(platform::toFileText(file));
        if (!readDistributionAcrossFiles(files, platform::toFileText(YAxisComboBox->currentText()), Points,
                                         SeriesAbsent))
            return false;
    } else if (!readOpenFile()) {
        return false;
    }
    meanOfDistributionPoints(Points, MeanValue);
    SetCaption();
    return true;
}

bool TDistributionsPlotForm::readOpenFile() {
    const std::string path = platform::toFileText(FileName);
    if (PlotMode != 0)
        return readDistributionsItemsOfFile(path, SelectedDistributions, Points, SeriesAbsent);
    const int column = YAxisComboBox->currentIndex() >= 0 ? YAxisComboBox->currentData().toInt() : -1;
    if (!readDistributionsColumnOfFile(path, column, Points))
        return false;
    SeriesAbsent[0] = false;
    return true;
}

std::vector<std::pair<int, QString>> TDistributionsPlotForm::LegendEntries() const {
    std::vector<std::pair<int, QString>> out;
    if (PlotMode == 1) {
        int series = 0;
        for (int index : SelectedDistributions)
            if (index >= 0 && index < YAxisComboBox->count() && series < MaxDistributionSeries)
                out.emplace_back(series++, YAxisComboBox->itemText(index));
    } else if (PlotMode == 2) {
        for (int series = 0; series < DistributionFileList.size() && series < MaxDistributionSeries; ++series)
            if (!SeriesAbsent[static_cast<std::size_t>(series)])
                out.emplace_back(series, QFileInfo(DistributionFileList[series]).completeBaseName());
    }
    // Entries follow the legend order the user chose.
    std::vector<std::pair<int, QString>> ordered;
    for (int series : LegendOrder)
        for (const auto& e : out)
            if (e.first == series)
                ordered.push_back(e);
    return ordered;
}

int TDistributionsPlotForm::HitPoint(QPoint at) const {
    const TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    if (!Loaded || !o.DistributionsPoints || !LastLayout.nothingReason.isEmpty())
        return -1;
    const int reach = o.Symbols % 32 + 1;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const TDistributionPoint& p = Points[i];
        if (p.Missing)
            continue;
        const int x = LastLayout.x(p.Value[XAxisSlot]), y = LastLayout.y(p.Value[YAxisSlot]);
        if (std::abs(x - at.x()) <= reach && std::abs(y - at.y()) <= reach)
            return static_cast<int>(i);
    }
    return -1;
}

void TDistributionsPlotForm::PointPressed(QPoint at, bool leftButton, QPoint globalAt) {
    // Presses on the titles, the legend and the text labels are theirs.
    for (PlotTitleLabels::Which which :
         {PlotTitleLabels::Title, PlotTitleLabels::Across, PlotTitleLabels::Up})
        if (Titles->Label(which).Visible && Titles->Label(which).bounds().contains(at))
            return;
    if (LegendBox->Visible && LegendBox->bounds().contains(at))
        return;
    for (const auto& label : TextLabels)
        if (label->Visible && label->bounds().contains(at))
            return;
    for (const auto& label : PointLabels)
        if (label && label->Visible && label->bounds().contains(at))
            return;
    // With every point labelled, a right press has nothing to switch.
    if (!leftButton && state_.distributionsPlotOptions.DistributionsLabels)
        return;
    const int i = HitPoint(at);
    if (i < 0) {
        if (!leftButton && state_.distributionsPlotOptions.DistributionsPoints && Loaded)
            LabelPointsDialog();
        return;
    }
    const TDistributionPoint& p = Points[static_cast<std::size_t>(i)];
    if (leftButton) {
        LastHint = QStringLiteral("Sequence ") + q(p.Name) + QStringLiteral("\n") +
                   QString::number(static_cast<double>(p.Value[0]), 'g', 5) + QStringLiteral(", ") +
                   QString::number(static_cast<double>(p.Value[1]), 'g', 5);
        QToolTip::showText(globalAt, LastHint, paintBox_, QRect(), 2500);
        return;
    }
    LabelShown.resize(Points.size(), 0);
    LabelShown[static_cast<std::size_t>(i)] = !LabelShown[static_cast<std::size_t>(i)];
    paintBox_->update();
}

void TDistributionsPlotForm::LabelPointsDialog() {
    LabelShown.resize(Points.size(), 0);
    LabelPickList& picks = RowLabelPicks();
    picks.clear();
    for (std::size_t k = 0; k < Points.size(); ++k)
        picks.emplace_back(q(Points[k].Name), LabelShown[k] ? 1 : 0);
    ColumnLabelPicks().clear();
    if (picks.empty())
        return;
    TPtLabelForm form(this);
    form.StandsLabel->setText(QStringLiteral("Sequence"));
    if (runDialog(form) == QDialog::Accepted)
        for (std::size_t k = 0; k < Points.size() && k < picks.size(); ++k)
            LabelShown[k] = picks[k].second != 0;
    paintBox_->update();
}

void TDistributionsPlotForm::SetCaption() {
    QString names = QFileInfo(FileName).fileName();
    if (PlotMode == 2) {
        QStringList all;
        for (const QString& f : DistributionFileList)
            all << QFileInfo(f).fileName();
        names = all.join(QStringLiteral(" - "));
    }
    setWindowTitle(QStringLiteral("Distributions Plot - ") + names);
}

TDistributionsPlotForm::Layout TDistributionsPlotForm::LayOut(const QSize& size) const {
    const TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    const DistributionsPlotFontArray& fonts = state_.distributionsPlotFonts;
    LegendBox->Visible = false; // until a legend is laid out
    Titles->HideAll();          // until the titles are laid out
    DistributionsLayoutInput in;
    in.points = &Points;
    in.xSlot = XAxisSlot;
    in.ySlot = YAxisSlot;
    in.userRange = UserRange;
    for (int k = 0; k < 2; ++k) {
        in.minimum[k] = PlotMinimum[k];
        in.maximum[k] = PlotMaximum[k];
        in.userTickInterval[k] = UserTickInterval[k];
        in.tickDecimals[k] = TickDecimals[k];
        in.meanValue[k] = MeanValue[k];
    }
    in.coded = PlotMode != 0;
    in.legendMoved = LegendBox->Moved;
    in.legendLeft = LegendBox->Left;
    in.legendTop = LegendBox->Top;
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
    text.legendTitleWidth = legendMetrics.horizontalAdvance(VerticalAxisTitle);
    if (in.coded)
        for (const auto& entry : LegendEntries()) {
            ++in.legendEntries;
            text.legendEntryWidth =
                std::max(text.legendEntryWidth, legendMetrics.horizontalAdvance(entry.second));
        }
    Layout l;
    static_cast<DistributionsGeometry&>(l) = LayOutDistributions(o, in, text, size.width(), size.height());
    switch (l.nothing) {
    case DistributionsNothing::None:
        break;
    case DistributionsNothing::NothingChosen:
        l.nothingReason =
            QStringLiteral("Check Graph Options Label Points and/or Plot Points and/or Plot Lines.");
        return l;
    case DistributionsNothing::TooManyMissing:
        l.nothingReason = QStringLiteral("Too many missing values.");
        return l;
    case DistributionsNothing::RangeExcludes:
        l.nothingReason = QStringLiteral("User-defined graph range excludes values.");
        return l;
    }
    if (l.legendWidth > 0)
        l.legend = QRect(l.legendLeft, l.legendTop, l.legendWidth, l.legendHeight);
    LegendBox->Left = l.legend.left();
    LegendBox->Top = l.legend.top();
    LegendBox->Width = l.legend.width();
    LegendBox->Height = l.legend.height();
    LegendBox->Visible = !l.legend.isEmpty();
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
    const QString title = q(Header.Title);
    Titles->Place(PlotTitleLabels::Title, title, titleFont, fore,
                  QPoint(plotCentre - tfm.horizontalAdvance(title) / 2, 6), o.GraphTitle, client);
    const QString xt = AxisTitleTexts[XAxisSlot], yt = AxisTitleTexts[YAxisSlot];
    const int yLength = afm.horizontalAdvance(yt) + 3;
    // The frame as it is drawn.
    const int drawnRight = l.plotLeft + l.plotWidth + s + 6 + wf;
    const int drawnTop = l.plotBottom - l.plotHeight - s - 6 - wf, drawnBottom = l.plotBottom + s + 6 + wf;
    const QPoint across =
        centred ? QPoint(drawnRight - afm.horizontalAdvance(xt), l.centreY - afm.height() - wf - 6)
                : QPoint(plotCentre - afm.horizontalAdvance(xt) / 2, size.height() - afm.height() - 6);
    const QPoint up = centred ? QPoint(l.centreX + wf + 6, drawnTop)
                              : QPoint(6, (drawnTop + drawnBottom + yLength) / 2 - yLength);
    Titles->Place(PlotTitleLabels::Across, xt, axisFont, fore, across, o.AxisTitles, client);
    Titles->Place(PlotTitleLabels::Up, yt, axisFont, fore, up, o.AxisTitles, client);
    return l;
}

void TDistributionsPlotForm::freePointLabels() {
    for (const auto& label : PointLabels)
        if (label)
            LabelDragController::instance().removeLabel(paintBox_, label.get());
    PointLabels.clear();
}

void TDistributionsPlotForm::relayout() {
    LastLayout = LayOut(GraphSize());
    paintBox_->update();
    if (Loaded && !LastLayout.nothingReason.isEmpty() && LastLayout.nothingReason != shownReason_) {
        shownReason_ = LastLayout.nothingReason;
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("Nothing to plot. ") + LastLayout.nothingReason);
    } else if (LastLayout.nothingReason.isEmpty()) {
        shownReason_.clear();
    }
}

DistributionsPicture TDistributionsPlotForm::Picture() const {
    DistributionsPicture picture;
    picture.points = &Points;
    picture.xSlot = XAxisSlot;
    picture.ySlot = YAxisSlot;
    picture.userRange = UserRange;
    for (int k = 0; k < 2; ++k) {
        picture.minimum[k] = PlotMinimum[k];
        picture.maximum[k] = PlotMaximum[k];
    }
    picture.coded = PlotMode != 0;
    picture.legendTitle = VerticalAxisTitle;
    picture.legendEntries = LegendEntries();
    return picture;
}

void TDistributionsPlotForm::PlacePointLabels(const DistributionsPicture& picture, const Layout& l) const {
    // Point labels are movable labels: each sits with its bottom s + 2
    // above its point plus where it was dragged.
    const TDistributionsPlotOptions& o = state_.distributionsPlotOptions;
    const QFont rowFont = makeGraphFont(state_.distributionsPlotFonts[1]);
    const QColor fore = toQColor(foregroundColor(state_.colorTables, checkedBackground(o.GraphColor)));
    const int s = o.DistributionsPoints ? o.Symbols % 32 : 0;
    PointLabels.resize(Points.size());
    for (std::size_t index = 0; index < Points.size(); ++index) {
        const TDistributionPoint& p = Points[index];
        if (!picture.shown(p) || !(o.DistributionsLabels || (index < LabelShown.size() && LabelShown[index])))
            continue;
        std::unique_ptr<TMyLabel>& label = PointLabels[index];
        if (!label) {
            label = std::make_unique<TMyLabel>();
            label->Name = QStringLiteral("PointLabel");
            label->setText(q(p.Name));
            LabelDragController::instance().addLabel(paintBox_, label.get());
        }
        label->setFont(rowFont);
        label->FontColor = fore;
        const int x = l.x(p.Value[XAxisSlot]), y = l.y(p.Value[YAxisSlot]);
        label->Left = x + label->Offsets(1).x();
        label->Top = y - s - 2 - label->Height + label->Offsets(1).y();
        label->Visible = true;
    }
}

void TDistributionsPlotForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw,
                                          bool printing) const {
    // Point labels show when placed for this drawing.
    for (const auto& label : PointLabels)
        if (label)
            label->Visible = false;
    DistributionsPicture picture = Picture();
    Layout l;
    bool drawn = false;
    if (Loaded && !Points.empty()) {
        l = LayOut(size);
        drawn = l.drawable();
    }
    if (drawn) {
        PlacePointLabels(picture, l);
        // On the screen the labels and titles paint themselves over the
        // drawing; outputs take them where they lie.
        if (painter.device() != paintBox_) {
            picture.titles = Titles.get();
            picture.pointLabels.assign(Points.size(), nullptr);
            for (std::size_t k = 0; k < PointLabels.size() && k < Points.size(); ++k)
                if (PointLabels[k] && PointLabels[k]->Visible)
                    picture.pointLabels[k] = PointLabels[k].get();
        }
    }
    DistributionsPainter(state_).paint(painter, picture, drawn ? &l : nullptr, size, bw, printing);
}

// ---------------------------------------------------------------- commands

void TDistributionsPlotForm::reloadPoints() {
    UserRange = false;
    // New legend entries start in series order.
    for (int i = 0; i < MaxDistributionSeries; ++i)
        LegendOrder[static_cast<std::size_t>(i)] = i;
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
    PlotMode = 0;
    AxisTitleTexts[0] = q(Header.XVariableName);
    reloadPoints();
}

void TDistributionsPlotForm::MultipleSpeciesPlotClick() {
    TSpeciesListForm form(this);
    for (int i = 0; i < YAxisComboBox->count(); ++i)
        form.addItem(YAxisComboBox->itemText(i),
                     std::find(SelectedDistributions.begin(), SelectedDistributions.end(), i) !=
                         SelectedDistributions.end());
    form.setTitle(AxisTitleTexts[1].isEmpty() ? VerticalAxisTitle : AxisTitleTexts[1]);
    if (runDialog(form) != QDialog::Accepted) {
        UpdateButtons();
        return;
    }
    PlotMode = 1;
    SelectedDistributions = form.Selected();
    VerticalAxisTitle = form.Title();
    AxisTitleTexts[1] = VerticalAxisTitle;
    AxisTitleTexts[0] = q(Header.XVariableName);
    reloadPoints();
}

void TDistributionsPlotForm::PreviousClick() {
    const int i = YAxisComboBox->currentIndex();
    if (PlotMode != 0 || i <= 0)
        return;
    YAxisComboBox->setCurrentIndex(i - 1);
    YAxisComboBoxChange();
}

void TDistributionsPlotForm::NextClick() {
    const int i = YAxisComboBox->currentIndex();
    if (PlotMode != 0 || i < 0 || i >= YAxisComboBox->count() - 1)
        return;
    YAxisComboBox->setCurrentIndex(i + 1);
    YAxisComboBoxChange();
}

void TDistributionsPlotForm::SetValueLabels() {
    // The horizontal axis shows the x variable (or "Value" across files);
    // swapped, that list feeds the vertical axis.
    const QString what = PlotMode == 2 ? QStringLiteral("Value") : q(Header.XVariableName);
    const bool swapped = XAxisSlot == 1;
    xScatterLabel_->setText((swapped ? QStringLiteral("Y: ") : QStringLiteral("X: ")) + what);
    yScatterLabel_->setText(swapped ? QStringLiteral("X:") : QStringLiteral("Y:"));
}

void TDistributionsPlotForm::SwapAxes(bool swapped) {
    XAxisSlot = swapped ? 1 : 0;
    YAxisSlot = swapped ? 0 : 1;
    UpdateButtons();
    relayout();
}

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
    TextLabels.push_back(std::move(label));
    paintBox_->update();
}

void TDistributionsPlotForm::UpdatePreferences() {
    toolBar_->setVisible(!state_.distributionsPlotOptions.HideToolBar);
    UpdateButtons();
    relayout();
}

} // namespace graphs
