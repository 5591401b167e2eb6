#include "graphs/plots/TDistributionsPlotForm.h"

#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/plots/TDistributionFileSpecsForm.h"
#include "graphs/plots/TDistributionsOptionsForm.h"
#include "graphs/plots/TSpeciesListForm.h"
#include "main/Utils.h"
#include "main/core/FileUtils.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "help/HelpService.h"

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
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace graphs {

namespace {

const PreferencesFileCommands& preferencesFile() {
    static const PreferencesFileCommands commands(QStringLiteral("Distributions option file (*.op8)"), QStringLiteral("op8"));
    return commands;
}

using platform::MsgKind;


QString q(const std::string& s) {
    return platform::fromFileText(s);
}

int rnd(double v) {
    return static_cast<int>(std::nearbyint(v));
}

class DistributionsPaintBox : public QWidget {
  public:
    DistributionsPaintBox(const TDistributionsPlotForm& form, QWidget* parent)
        : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("DistributionsPlotPaintBox"));
        setMinimumSize(200, 150);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        form_.PaintAndDraw(p, size(), false);
        LabelDragController::instance().paintLabels(this, p);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const_cast<TDistributionsPlotForm&>(form_).PointPressed(e->pos(), e->button() == Qt::LeftButton,
                                                                e->globalPosition().toPoint());
        QWidget::mousePressEvent(e);
    }

  private:
    const TDistributionsPlotForm& form_;
};

QString tickText(bool fixed, int decimals, float value) {
    return QString::fromStdString(
        TickLabelText(fixed, decimals, value, tavrel::app::LocaleDecimalSeparator()));
}

// The labelled ticks of an axis: the first always; with each tick labelled
// every tick (every other one with 5 or more intervals when asked), else
// the last one too.
std::vector<std::pair<int, QString>> tickLabels(double minimum, double maximum, float interval, int count,
                                                bool each, int decimals, bool everyOther) {
    std::vector<std::pair<int, QString>> out;
    out.emplace_back(0, tickText(each, decimals, static_cast<float>(minimum)));
    if (each) {
        for (int k = 1; k <= count; ++k) {
            if (everyOther && count >= 5 && k % 2 == 1)
                continue;
            out.emplace_back(k, tickText(true, decimals, static_cast<float>(minimum + k * interval)));
        }
    } else {
        out.emplace_back(count, tickText(false, decimals, static_cast<float>(maximum)));
    }
    return out;
}

// Category-coded colour and symbol of a series in the multiple mode.
TColor seriesColor(int series, int uncodedIndex, bool coded, bool bw) {
    const TDistributionsPlotOptions& o = DistributionsPlotOptions();
    const int background = checkedBackground(o.GraphColor);
    if (bw)
        return foregroundColor(background);
    const int c = std::clamp(series, 0, kCategoryCount - 1);
    const TGraphOptions& g = GraphOptions();
    if (o.GrayScale) {
        const int shade = coded ? g.LegendOneColorOrder[static_cast<std::size_t>(c)] : uncodedIndex;
        return colorTables().shade[static_cast<std::size_t>(std::clamp(shade, 0, kCategoryCount - 1))];
    }
    return colorOfIndex(coded ? g.LegendColorOrder[static_cast<std::size_t>(c)] : uncodedIndex, background);
}

} // namespace

int TDistributionsPlotForm::Layout::x(double v) const {
    return plotLeft + rnd((v - xMin) * xScale);
}

int TDistributionsPlotForm::Layout::y(double v) const {
    return plotBottom - rnd((v - yMin) * yScale);
}

TDistributionsPlotForm::TDistributionsPlotForm(QWidget* parent) : GraphWindow(parent) {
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
    LabelDragController::HostOptions host;
    host.labelEdited = [this](TMyLabel* label) {
        Titles->MarkEdited(label);
        paintBox_->update();
    };
    LabelDragController::instance().registerHost(paintBox_, host);
    LegendBox = std::make_unique<TLegendPlot>();
    LabelDragController::LegendRegistration legend;
    legend.legend = LegendBox.get();
    legend.companions = [] { return std::vector<TMyLabel*>(); };
    legend.active = [this] { return Loaded; };
    LabelDragController::instance().addLegend(paintBox_, std::move(legend));
    Titles = std::make_unique<PlotTitleLabels>(paintBox_);
    buildOutput();
    buildCommands();
    // Pictures take the graph with a 12-pixel margin each way.
    ShowSizeWhileResizing([this] { return Loaded && LastLayout.nothingReason.isEmpty() ? GraphSize() + QSize(12, 12) : QSize(); },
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
    src.background = [](bool bw) {
        return toQColor(backgroundColor(checkedBackground(DistributionsPlotOptions().GraphColor), bw));
    };
    src.saveBW = [] { return DistributionsPlotOptions().SaveBW; };
    src.copyBW = [] { return DistributionsPlotOptions().CopyBW; };
    src.printBW = [] { return DistributionsPlotOptions().PrintBW; };
    src.setPrintBW = [](bool on) { DistributionsPlotOptions().PrintBW = on; };
    src.transparentGif = [] { return DistributionsPlotOptions().TransparentGif; };
    src.blackAndWhiteNeedsGreys = [] { return DistributionsPlotOptions().GraphColor == 1; };
    src.saveType = &PictureSaveType;
    SetOutput(std::move(src));
}

void TDistributionsPlotForm::buildCommands() {
    const auto help = [this](const char* which) {
        return [this, which] {
            if (Host.Help)
                Host.Help(which);
        };
    };
    // Each command with the hint of its tool-bar button (null: none).
    const std::vector<std::pair<GraphMenuItem, const char*>> table = {
        {{"&File", "OpenGraph", "Open Data For &Graph", {}, [this] { OpenGraphFileClick(); }}, nullptr},
        {{"&File", "SaveDataAs", "Save &Data For Graph As", {}, [this] { SaveDataAsClick(); }}, nullptr},
        {{"&File", "SaveGraph", "&Save Graph", {}, [this] { Output->SaveGraph(); }}, nullptr},
        {{"&File", "SaveGraphAs", "Save Graph &As", {}, [this] { Output->SaveGraphAs(); }}, nullptr},
        {{"&File", "Resolution", "&Resolution", {}, [this] { Output->Resolution(); }}, nullptr},
        {{"&File", "OpenPreferences", "&Open Preferences", {}, [this] { OpenPreferencesClick(); }}, nullptr},
        {{"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, [this] { SavePreferencesAsClick(); }}, nullptr},
        {{"&File", "Print", "&Print", {}, [this] { Output->Print(); }}, "Print"},
        {{"&File", "PrintPreview", "Print Pre&view", {}, [this] { Output->PrintPreview(); }}, nullptr},
        {{"&File", "PrintSetup", "Pri&nt Setup", {}, [this] { Output->PrintSetup(); }}, nullptr},
        {{"&File", "PageSetup", "Pa&ge Setup", {}, [this] { Output->PageSetup(); }}, nullptr},
        {{"&File", "Close", "&Close", {}, [this] { close(); }}, nullptr},
        {{"&Edit", "CopyAsMetafile", "&Copy As Metafile", QKeySequence(Qt::CTRL | Qt::Key_C),
          [this] { Output->CopyToClipboard(false); }},
         nullptr},
        {{"&Edit", "CopyAsBitmap", "Copy As &Bitmap", QKeySequence(Qt::CTRL | Qt::Key_B),
          [this] { Output->CopyToClipboard(true); }},
         nullptr},
        {{"&Edit", "EditResolution", "&Resolution", {}, [this] { Output->Resolution(); }}, nullptr},
        {{"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { TextSpeedButtonClick(); }}, "Text label"},
        {{"&Axes", "DefineGraphRange", "&Define Graph Range", {}, [this] { RangeButtonClick(); }},
         "Define graph range"},
        {{"&Axes", "XvsY", "&X vs Y", {}, [this] { SwapAxes(false); }}, nullptr},
        {{"&Axes", "YvsX", "&Y vs X", {}, [this] { SwapAxes(true); }}, nullptr},
        {{"&Distributions", "Previous", "Pre&vious", {}, [this] { PreviousClick(); }}, "Previous"},
        {{"&Distributions", "Next", "&Next", {}, [this] { NextClick(); }}, "Next"},
        {{"&Distributions", "PlotSingle", "Plot &Single Distribution", {}, [this] { SingleSpeciesPlotClick(); }},
         "Plot single distribution"},
        {{"&Distributions", "PlotMultiple", "Plot &Multiple Distributions", {},
          [this] { MultipleSpeciesPlotClick(); }},
         "Plot multiple distributions"},
        {{"&Distributions", "PlotFiles", "Plot Distributions From Multiple &Files", {},
          [this] { MultipleFilesClick(); }},
         "Plot distributions from multiple files"},
        {{"&Distributions", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
         nullptr},
        {{"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesSpeedButtonClick(); }}, "Preferences"},
        {{"&Help", "Contents", "&Contents", {}, help("Contents")}, nullptr},
        {{"&Help", "FrequentlyAskedQuestions", "&Frequently Asked Questions", {}, help("FrequentlyAskedQuestions")},
         nullptr},
        {{"&Help", "TechnicalSupport", "T&echnical Support", {}, help("TechnicalSupport")}, nullptr},
        {{"&Help", "InternetSupport", "&Internet Support", {}, help("InternetSupport")}, nullptr},
        {{"&Help", "About", "&About", {}, help("About")}, nullptr},
    };
    // The value labels and the variable list lead the tool bar.
    xScatterLabel_ = new QLabel(toolBar_);
    xScatterLabel_->setObjectName(QStringLiteral("XScatterLabel"));
    toolBar_->addWidget(xScatterLabel_);
    yScatterLabel_ = new QLabel(QStringLiteral("Y:"), toolBar_);
    yScatterLabel_->setObjectName(QStringLiteral("YScatterLabel"));
    toolBar_->addWidget(yScatterLabel_);
    toolBar_->addWidget(YAxisComboBox);
    std::vector<GraphMenuItem> items;
    for (const auto& entry : table)
        items.push_back(entry.first);
    for (QMenu* menu : AddMenuItems(menuBar_, items)) {
        const QString title = menu->title();
        if (title == QLatin1String("&File") || title == QLatin1String("&Edit"))
            connect(menu, &QMenu::aboutToShow, this, [this] { MenuUpdateClick(); });
        else
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateButtons(); });
    }
    auto* axes = new QActionGroup(this);
    auto* modes = new QActionGroup(this);
    for (const auto& [item, toolTip] : table) {
        const QString name = QString::fromLatin1(item.name);
        QAction* a = action(name);
        if (name == QLatin1String("XvsY") || name == QLatin1String("YvsX")) {
            a->setCheckable(true);
            axes->addAction(a);
        } else if (name.startsWith(QLatin1String("Plot"))) {
            a->setCheckable(true);
            modes->addAction(a);
        }
        if (toolTip) {
            QToolButton* b = AddToolButton(toolBar_, name, QString::fromLatin1(toolTip), QString::fromLatin1(toolTip));
            b->setObjectName(name + QStringLiteral("Button"));
        }
    }
    // The swap button toggles; the Axes menu sets it either way.
    GraphCommand swap;
    swap.name = QStringLiteral("SwapAxes");
    swap.checkable = true;
    swap.checked = [this] { return XAxisSlot == 1; };
    swap.handler = [this] { SwapAxes(XAxisSlot == 0); };
    CommandTable().add(nullptr, std::move(swap), this);
    AddToolButton(toolBar_, QStringLiteral("SwapAxes"), QStringLiteral("Swap axes"), QStringLiteral("Swap axes"))
        ->setObjectName(QStringLiteral("SwapAxisSpeedButton"));
    Command(QStringLiteral("XvsY"))->setChecked(true);
    Command(QStringLiteral("PlotSingle"))->setChecked(true);
}

void TDistributionsPlotForm::MenuUpdateClick() {
    Command(QStringLiteral("SaveGraph"))->setEnabled(!Output->LastGraphFileName().isEmpty());
    Command(QStringLiteral("SaveDataAs"))->setEnabled(PlotMode != 2);
    Command(QStringLiteral("CopyAsBitmap"))->setText(Output->CopyAsBitmapCaption());
    Command(QStringLiteral("Resolution"))->setText(Output->ResolutionCaption());
    Command(QStringLiteral("EditResolution"))->setText(Output->ResolutionCaption());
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
        ->setEnabled(LegendEntries().size() > 1 && DistributionsPlotOptions().ShowLegend);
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
    const bool hide = DistributionsPlotOptions().HideToolBar;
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
        // One series per file, counted whether or not the file holds the
        // chosen distribution, so that later files keep their colours.
        const std::string wanted = platform::toFileText(YAxisComboBox->currentText());
        std::int32_t series = 0;
        for (const QString& file : DistributionFileList) {
            if (series >= MaxDistributionSeries)
                break;
            const std::string p = platform::toFileText(file);
            std::ifstream fin(p, std::ios::binary);
            std::error_code fec;
            const auto fsize = std::filesystem::file_size(p, fec);
            if (!fin || fec)
                continue;
            DistributionsHeader fh;
            const DistributionsReadStatus st = readDistributionsHeader(fin, fsize, fh);
            if (st == DistributionsReadStatus::Unsupported) {
                Points.clear();
                return false;
            }
            if (st != DistributionsReadStatus::Ok)
                continue;
            for (const auto& item : fh.Items)
                if (item.first == wanted) {
                    readDistributionColumn(fin, fsize, fh, item.second, series, Points);
                    SeriesAbsent[static_cast<std::size_t>(series)] = false;
                    break;
                }
            ++series;
        }
    } else if (!readOpenFile()) {
        return false;
    }
    double sum[2] = {0, 0};
    std::size_t n = 0;
    for (const TDistributionPoint& p : Points) {
        if (p.Missing)
            continue;
        sum[0] += p.Value[0];
        sum[1] += p.Value[1];
        ++n;
    }
    if (n > 0) {
        MeanValue[0] = static_cast<float>(sum[0] / static_cast<double>(n));
        MeanValue[1] = static_cast<float>(sum[1] / static_cast<double>(n));
    }
    SetCaption();
    return true;
}

bool TDistributionsPlotForm::readOpenFile() {
    const std::string path = platform::toFileText(FileName);
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    DistributionsHeader h;
    if (!in || ec || readDistributionsHeader(in, size, h) != DistributionsReadStatus::Ok)
        return false;
    if (PlotMode == 0) {
        if (YAxisComboBox->currentIndex() >= 0)
            readDistributionColumn(in, size, h, YAxisComboBox->currentData().toInt(), 0, Points);
        SeriesAbsent[0] = false;
    } else {
        std::int32_t series = 0;
        for (int index : SelectedDistributions) {
            if (index < 0 || index >= static_cast<int>(h.Items.size()) || series >= MaxDistributionSeries)
                continue;
            readDistributionColumn(in, size, h, h.Items[static_cast<std::size_t>(index)].second, series,
                                   Points);
            SeriesAbsent[static_cast<std::size_t>(series)] = false;
            ++series;
        }
    }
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
    const TDistributionsPlotOptions& o = DistributionsPlotOptions();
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
    for (PlotTitleLabels::Which which : {PlotTitleLabels::Title, PlotTitleLabels::Across, PlotTitleLabels::Up})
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
    if (!leftButton && DistributionsPlotOptions().DistributionsLabels)
        return;
    const int i = HitPoint(at);
    if (i < 0) {
        if (!leftButton && DistributionsPlotOptions().DistributionsPoints && Loaded)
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

void TDistributionsPlotForm::ReorderCategoriesClick() {
    const auto entries = LegendEntries();
    if (entries.size() < 2 || !DistributionsPlotOptions().ShowLegend)
        return;
    TReorderCategoriesForm form(this);
    form.CallerReadsOrder = true;
    form.helpTopic = help::DistributionsCategoryOrder;
    for (const auto& [series, text] : entries)
        form.addCategory(text, series);
    if (runDialog(form) != QDialog::Accepted)
        return;
    // The listed series take the first places in their new order; the
    // others follow as they were.
    std::vector<int> order;
    for (int i = 0; i < form.SortCategoriesListBox->count(); ++i)
        order.push_back(form.SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt());
    for (int series : LegendOrder)
        if (std::find(order.begin(), order.end(), series) == order.end())
            order.push_back(series);
    for (int i = 0; i < MaxDistributionSeries; ++i)
        LegendOrder[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)];
    relayout();
}

void TDistributionsPlotForm::MultipleFilesClick() {
    const QStringList files = DistributionFileList.isEmpty() ? QStringList{FileName} : DistributionFileList;
    const auto browse = [] {
        return platform::ui().openFileName(QStringLiteral("Open Distributions File"),
                                           q(tavrel::app::GetDefaultFolder()),
                                           QStringLiteral("Distributions file (*.gr);;All files (*.*)"));
    };
    TDistributionFileSpecsForm form(files, Host.History ? Host.History() : QStringList(),
                                    AxisTitleTexts[1].isEmpty() ? VerticalAxisTitle : AxisTitleTexts[1],
                                    browse, this);
    form.SaveDistrib = [this] {
        const QString before = FileName;
        SaveDataAsClick();
        return FileName != before ? FileName : QString();
    };
    if (runDialog(form) != QDialog::Accepted) {
        UpdateButtons();
        return;
    }
    DistributionFileList = form.Files();
    if (form.FirstFileRemoved) {
        // The first file remaining becomes the open file: its names fill
        // the list of distributions.
        FileName = DistributionFileList.front();
        const QString keep = YAxisComboBox->currentText();
        PlotMode = 0;
        LoadGraphPoints();
        const int i = YAxisComboBox->findText(keep);
        if (i >= 0)
            YAxisComboBox->setCurrentIndex(i);
    }
    PlotMode = 2;
    VerticalAxisTitle = form.Title();
    AxisTitleTexts[1] = VerticalAxisTitle;
    AxisTitleTexts[0] = QStringLiteral("Value");
    reloadPoints();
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
    const TDistributionsPlotOptions& o = DistributionsPlotOptions();
    const DistributionsPlotFontArray& fonts = DistributionsPlotFonts();
    Layout l;
    LegendBox->Visible = false; // until a legend is laid out
    Titles->HideAll();          // until the titles are laid out
    const bool labels = o.DistributionsLabels;
    if (!labels && !o.DistributionsPoints && !o.DistributionsLines) {
        l.nothingReason =
            QStringLiteral("Check Graph Options Label Points and/or Plot Points and/or Plot Lines.");
        return l;
    }
    float xmin = 3.4e38f, xmax = -3.4e38f, ymin = 3.4e38f, ymax = -3.4e38f;
    int nonMissing = 0, inRange = 0;
    for (const TDistributionPoint& p : Points) {
        if (p.Missing)
            continue;
        ++nonMissing;
        const float x = p.Value[XAxisSlot], y = p.Value[YAxisSlot];
        const bool in = !UserRange || (x >= PlotMinimum[XAxisSlot] && x <= PlotMaximum[XAxisSlot] &&
                                       y >= PlotMinimum[YAxisSlot] && y <= PlotMaximum[YAxisSlot]);
        if (!in)
            continue;
        ++inRange;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    if (nonMissing < 2) {
        l.nothingReason = QStringLiteral("Too many missing values.");
        return l;
    }
    if (inRange < 2) {
        l.nothingReason = QStringLiteral("User-defined graph range excludes values.");
        return l;
    }
    if (UserRange) {
        xmin = std::min(xmin, PlotMinimum[XAxisSlot]);
        xmax = std::max(xmax, PlotMaximum[XAxisSlot]);
        ymin = std::min(ymin, PlotMinimum[YAxisSlot]);
        ymax = std::max(ymax, PlotMaximum[YAxisSlot]);
    }
    widenSmallRange(xmin, xmax);
    widenSmallRange(ymin, ymax);
    float xr = xmax - xmin, yr = ymax - ymin;
    l.xInterval = xr / 8;
    l.yInterval = yr / 8;
    if (o.TickMarks && o.TickLabels) {
        const auto axis = [&](int slot, float& mn, float& mx, float& range, float& interval, int& count,
                              int& dec, bool& each) {
            if (UserRange && UserTickInterval[slot] != 0) {
                interval = UserTickInterval[slot];
                count = static_cast<int>(std::floor(range / interval));
                dec = TickDecimals[slot];
                each = true;
            } else {
                dec = 0;
                each = CalcTickIntervals(mn, mx, range, interval, count, dec, std::string(), 1);
            }
        };
        axis(XAxisSlot, xmin, xmax, xr, l.xInterval, l.xTickCount, l.xDecimals, l.xEachTick);
        axis(YAxisSlot, ymin, ymax, yr, l.yInterval, l.yTickCount, l.yDecimals, l.yEachTick);
    }
    l.xMin = xmin;
    l.xMax = xmax;
    l.yMin = ymin;
    l.yMax = ymax;
    const bool centred = o.FrameType == 2;
    const int wf = o.WeightFrame;
    const int s = o.DistributionsPoints ? o.Symbols % 32 : 0;
    int rightMargin = 2 * wf, topMargin = 2 * wf;
    if (s > 0) {
        rightMargin += 2 * (s + 1);
        topMargin += 2 * (s + 1);
    }
    int outer = 0, inner = 0;
    if (o.TickMarks && !centred) {
        if (o.TickType == 0 || o.TickType == 2)
            inner = 4;
        if (o.TickType == 1 || o.TickType == 2)
            outer = 4;
    }
    int bottomLabel = 0, leftLabel = 0;
    const bool labelled = o.TickMarks && o.TickLabels;
    if (labelled) {
        const QFontMetrics fm(makeGraphFont(fonts[3]));
        bottomLabel = fm.height() + (centred ? 0 : 12);
        int widest = 0;
        for (const auto& t :
             tickLabels(ymin, ymax, l.yInterval, l.yTickCount, l.yEachTick, l.yDecimals, false))
            widest = std::max(widest, fm.horizontalAdvance(t.second));
        leftLabel = centred ? 0 : widest + 12;
        const int lastX = fm.horizontalAdvance(tickText(l.xEachTick, l.xDecimals, xmax));
        rightMargin = std::max(rightMargin, lastX / 2 - s - wf - 6 + rightMargin);
        topMargin = std::max(topMargin, fm.height() / 2);
    }
    int leftSpace = 0, bottomSpace = 0;
    if (o.AxisTitles && !centred) {
        const QFontMetrics afm(makeGraphFont(fonts[2]));
        leftSpace = afm.height() + 6 + (labelled ? 0 : 6);
        bottomSpace = afm.height() + 6 + (labelled ? 0 : 6);
    }
    const int topSpace = o.GraphTitle ? QFontMetrics(makeGraphFont(fonts[0])).height() + 12 : 0;
    leftSpace += leftLabel;
    bottomSpace += bottomLabel;
    // The legend of the overlaid distributions.
    int legendSpace = 0;
    if (PlotMode != 0 && o.ShowLegend && (o.SymbolCode || o.ColorCode)) {
        const QFontMetrics lfm(makeGraphFont(fonts[4]));
        const int fw = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
        const int sl = o.Symbols % 32;
        const int entryH = std::max(lfm.height(), 2 * sl + 8);
        int entries = 0, textW = 0;
        for (const auto& entry : LegendEntries()) {
            ++entries;
            textW = std::max(textW, lfm.horizontalAdvance(entry.second));
        }
        textW += 3;
        const int titleW = lfm.horizontalAdvance(VerticalAxisTitle);
        const int symbolColumn = 2 * sl + 2;
        const int w = symbolColumn + textW + 6 < titleW ? titleW + fw + 12 : fw + symbolColumn + textW + 18;
        const int h = 2 * fw + lfm.height() + 6 + entries * entryH + 12;
        legendSpace = w + 6;
        int left = size.width() - 6 - w, top = 6 + topSpace;
        // A dragged legend keeps each coordinate while it still fits along it.
        if (LegendBox->Moved) {
            if (LegendBox->Left >= 0 && LegendBox->Left <= size.width() - w)
                left = LegendBox->Left;
            if (LegendBox->Top >= 0 && LegendBox->Top <= size.height() - h)
                top = LegendBox->Top;
        }
        l.legend = QRect(left, top, w, h);
    }
    LegendBox->Left = l.legend.left();
    LegendBox->Top = l.legend.top();
    LegendBox->Width = l.legend.width();
    LegendBox->Height = l.legend.height();
    LegendBox->Visible = !l.legend.isEmpty();
    const int frameLeft = 6 + leftSpace + outer, frameTop = 6 + topSpace;
    const int frameRight = size.width() - 6 - legendSpace,
              frameBottom = size.height() - 6 - bottomSpace - outer;
    l.plotLeft = frameLeft + wf + inner + s + 6;
    l.plotBottom = frameBottom - wf - inner - s - 6;
    l.plotWidth = frameRight - rightMargin - l.plotLeft;
    l.plotHeight = l.plotBottom - (frameTop + topMargin);
    l.xScale = xr > 0 ? l.plotWidth / static_cast<double>(xr) : 0;
    l.yScale = yr > 0 ? l.plotHeight / static_cast<double>(yr) : 0;
    l.centreX = l.x(MeanValue[XAxisSlot]);
    l.centreY = l.y(MeanValue[YAxisSlot]);
    // The titles: the graph title centred over the plot at the top; the
    // axis titles beside the axes of a centred frame, else centred under
    // and beside the plot.
    const QColor fore = toQColor(foregroundColor(checkedBackground(o.GraphColor)));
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

void TDistributionsPlotForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw,
                                          bool printing) const {
    const TDistributionsPlotOptions& o = DistributionsPlotOptions();
    const DistributionsPlotFontArray& fonts = DistributionsPlotFonts();
    const int background = checkedBackground(o.GraphColor);
    const TColor fore = foregroundColor(background);
    GdiCanvas c(painter);
    c.fillRect(0, 0, size.width(), size.height(), backgroundColor(background, bw));
    // Point labels show when the drawing places them.
    for (const auto& label : PointLabels)
        if (label)
            label->Visible = false;
    if (!Loaded || Points.empty())
        return;
    const Layout l = LayOut(size);
    if (!l.nothingReason.isEmpty() || l.plotWidth <= 0 || l.plotHeight <= 0)
        return;
    const bool coded = PlotMode != 0;
    const bool centred = o.FrameType == 2;
    const int wf = o.WeightFrame + (printing ? 1 : 0);
    const int s = o.DistributionsPoints ? o.Symbols % 32 : 0;
    const int shape = std::clamp(o.Symbols / 32, 0, 31);
    const auto pointColor = [&](int series) {
        return seriesColor(series, o.ColorSymbols, coded && o.ColorCode, bw);
    };
    const auto lineColor = [&](int series) {
        return seriesColor(series, o.ColorDistributionsLines, coded && o.ColorCode, bw);
    };
    const auto symbolOf = [&](int series) {
        return coded && o.SymbolCode ? GraphOptions().LegendSymbolOrder[static_cast<std::size_t>(
                                           std::clamp(series, 0, kCategoryCount - 1))] %
                                           32
                                     : shape;
    };
    const auto in = [&](const TDistributionPoint& p) {
        if (p.Missing)
            return false;
        if (!UserRange)
            return true;
        const float x = p.Value[XAxisSlot], y = p.Value[YAxisSlot];
        return x >= PlotMinimum[XAxisSlot] && x <= PlotMaximum[XAxisSlot] && y >= PlotMinimum[YAxisSlot] &&
               y <= PlotMaximum[YAxisSlot];
    };

    // Frame: box, standard axes, or two lines crossing at the means.
    const int frameLeft = l.plotLeft - s - 6 - wf, frameBottom = l.plotBottom + s + 6 + wf;
    const int frameRight = l.plotLeft + l.plotWidth + s + 6 + wf,
              frameTop = l.plotBottom - l.plotHeight - s - 6 - wf;
    int tickIn = 0, tickOut = 0;
    if (o.TickMarks) {
        tickIn = o.TickType == 0 || o.TickType == 2 || centred ? 4 : 0;
        tickOut = o.TickType == 1 || o.TickType == 2 || centred ? 4 : 0;
    }
    int axisX = frameLeft, axisY = frameBottom; // where the ticks run
    if (centred) {
        axisX = l.centreX;
        axisY = l.centreY;
        c.fillRect(l.centreX - wf / 2, frameTop, l.centreX - wf / 2 + wf, frameBottom, fore);
        c.fillRect(frameLeft, l.centreY - wf / 2, frameRight, l.centreY - wf / 2 + wf, fore);
    } else {
        c.fillRect(frameLeft, frameTop, frameLeft + wf, frameBottom, fore);
        c.fillRect(frameLeft, frameBottom - wf, frameRight, frameBottom, fore);
        if (o.FrameType == 0) {
            c.fillRect(frameLeft, frameTop, frameRight, frameTop + wf, fore);
            c.fillRect(frameRight - wf, frameTop, frameRight, frameBottom, fore);
        }
    }
    // Ticks and their labels.
    if (o.TickMarks) {
        const int tw = o.WeightTicks + (printing ? 1 : 0);
        const double xSpacing = l.xTickCount > 0 ? (l.xMax - l.xMin) * l.xScale / l.xTickCount : 0;
        const double ySpacing = l.yTickCount > 0 ? (l.yMax - l.yMin) * l.yScale / l.yTickCount : 0;
        const int xBase = centred ? axisY : frameBottom - wf / 2;
        const int yBase = centred ? axisX : frameLeft + wf / 2;
        for (int k = 0; k <= l.xTickCount; ++k) {
            const int x = l.plotLeft + rnd(k * xSpacing);
            c.fillRect(x - tw / 2, xBase - wf / 2 - tickIn, x - tw / 2 + tw, xBase + wf - wf / 2 + tickOut,
                       fore);
        }
        for (int k = 0; k <= l.yTickCount; ++k) {
            const int y = l.plotBottom - rnd(k * ySpacing);
            c.fillRect(yBase - wf / 2 - tickOut, y - tw / 2, yBase + wf - wf / 2 + tickIn, y - tw / 2 + tw,
                       fore);
        }
        if (o.TickLabels) {
            const QFont f = makeGraphFont(fonts[3]);
            const QFontMetrics fm(f);
            c.setFont(f);
            c.setTextColor(fore);
            c.setTextBackground(false);
            for (const auto& [k, text] : tickLabels(l.xMin, l.xMax, l.xInterval, l.xTickCount, l.xEachTick,
                                                    l.xDecimals, o.LabelEveryOtherTick)) {
                const int x = l.plotLeft + rnd(k * xSpacing);
                c.textOut(x - fm.horizontalAdvance(text) / 2, xBase + wf + tickOut + 6, text);
            }
            for (const auto& [k, text] : tickLabels(l.yMin, l.yMax, l.yInterval, l.yTickCount, l.yEachTick,
                                                    l.yDecimals, o.LabelEveryOtherTick)) {
                const int y = l.plotBottom - rnd(k * ySpacing);
                c.textOut(yBase - wf - tickOut - 6 - fm.horizontalAdvance(text), y - fm.height() / 2, text);
            }
        }
    }
    // Curves: a series is one line over its points, stepping over missing
    // and out-of-range rows rather than breaking at them.
    if (o.DistributionsLines) {
        c.setPen(lineColor(0), std::max<int>(1, o.WeightLines));
        int series = -1;
        bool started = false;
        for (const TDistributionPoint& p : Points) {
            if (p.Series != series) {
                series = p.Series;
                started = false;
                c.setPen(lineColor(series), std::max<int>(1, o.WeightLines));
            }
            if (!in(p))
                continue;
            const int x = l.x(p.Value[XAxisSlot]), y = l.y(p.Value[YAxisSlot]);
            if (started)
                c.lineTo(x, y);
            c.moveTo(x, y);
            started = true;
        }
    }
    // Point labels are movable labels: each sits with its bottom s + 2
    // above its point plus where it was dragged. On the screen they paint
    // themselves; outputs take their texts where they lie.
    const QFont rowFont = makeGraphFont(fonts[1]);
    const bool screen = painter.device() == paintBox_;
    PointLabels.resize(Points.size());
    for (const TDistributionPoint& p : Points) {
        if (!in(p))
            continue;
        const int x = l.x(p.Value[XAxisSlot]), y = l.y(p.Value[YAxisSlot]);
        if (o.DistributionsPoints)
            DrawPlotSymbol(c, QPoint(x, y), symbolOf(p.Series), s, pointColor(p.Series));
        const std::size_t index = static_cast<std::size_t>(&p - Points.data());
        if (o.DistributionsLabels || (index < LabelShown.size() && LabelShown[index])) {
            std::unique_ptr<TMyLabel>& label = PointLabels[index];
            if (!label) {
                label = std::make_unique<TMyLabel>();
                label->Name = QStringLiteral("PointLabel");
                label->setText(q(p.Name));
                LabelDragController::instance().addLabel(paintBox_, label.get());
            }
            label->setFont(rowFont);
            label->FontColor = toQColor(fore);
            label->Left = x + label->Offsets(1).x();
            label->Top = y - s - 2 - label->Height + label->Offsets(1).y();
            label->Visible = true;
            if (!screen)
                label->paint(painter);
        }
    }
    // Titles: on the screen the labels paint themselves over the drawing.
    if (painter.device() != paintBox_)
        Titles->DrawOnOutput(painter, toQColor(fore));
    // Legend of the overlaid distributions.
    if (!l.legend.isEmpty()) {
        const QRect& box = l.legend;
        const int fw = o.ShowLegendFrame ? o.WeightLegendFrame + (printing ? 1 : 0) : 0;
        if (!o.TransparentLegends)
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height(),
                       backgroundColor(background, bw));
        if (fw > 0) {
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + fw, fore);
            c.fillRect(box.left(), box.top() + box.height() - fw, box.left() + box.width(),
                       box.top() + box.height(), fore);
            c.fillRect(box.left(), box.top(), box.left() + fw, box.top() + box.height(), fore);
            c.fillRect(box.left() + box.width() - fw, box.top(), box.left() + box.width(),
                       box.top() + box.height(), fore);
        }
        const QFont f = makeGraphFont(fonts[4]);
        const QFontMetrics fm(f);
        c.setFont(f);
        c.setTextColor(fore);
        c.textOut(box.left() + (box.width() - fm.horizontalAdvance(VerticalAxisTitle)) / 2,
                  box.top() + fw + 6, VerticalAxisTitle);
        const int sl = o.Symbols % 32;
        const int entryH = std::max(fm.height(), 2 * sl + 8);
        int yEntry = box.top() + fw + 6 + fm.height() + 6;
        for (const auto& [series, text] : LegendEntries()) {
            const int cx = box.left() + fw + 6 + sl + 1, cy = yEntry + entryH / 2;
            if (o.DistributionsPoints) {
                DrawPlotSymbol(c, QPoint(cx, cy), symbolOf(series), sl, pointColor(series));
            } else {
                const int lw = o.WeightLines;
                c.fillRect(cx - sl - 1, cy - lw / 2 - 1, cx + sl + 2, cy + lw, lineColor(series));
            }
            c.setTextColor(fore);
            c.textOut(cx + sl + 7, cy - fm.height() / 2, text);
            yEntry += entryH;
        }
    }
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

void TDistributionsPlotForm::RangeButtonClick() {
    if (!Loaded || Points.empty())
        return;
    std::vector<AxisRangeRow> rows;
    for (int slot : {XAxisSlot, YAxisSlot}) {
        AxisRangeRow r;
        r.title = platform::toFileText(AxisTitleTexts[slot]);
        float mn = 3.4e38f, mx = -3.4e38f;
        for (const TDistributionPoint& p : Points)
            if (!p.Missing) {
                mn = std::min(mn, p.Value[slot]);
                mx = std::max(mx, p.Value[slot]);
            }
        r.dataMinimum = r.intervalMinimum = mn;
        r.dataMaximum = r.intervalMaximum = mx;
        r.plotMinimum = UserRange ? PlotMinimum[slot] : mn;
        r.plotMaximum = UserRange ? PlotMaximum[slot] : mx;
        r.userInterval = UserTickInterval[slot];
        r.userDecimals = TickDecimals[slot];
        rows.push_back(r);
    }
    TDistributionsPlotOptions& o = DistributionsPlotOptions();
    AxisRangeDialog dialog(rows, UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::DistributionsRange, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        const int axisSlot[2] = {XAxisSlot, YAxisSlot};
        for (int k = 0; k < 2; ++k) {
            const AxisRangeRow& r = dialog.Rows()[static_cast<std::size_t>(k)];
            PlotMinimum[axisSlot[k]] = r.plotMinimum;
            PlotMaximum[axisSlot[k]] = r.plotMaximum;
            UserTickInterval[axisSlot[k]] = r.userInterval;
            TickDecimals[axisSlot[k]] = r.userDecimals;
        }
        UserRange = dialog.UserRange();
        o.TickMarks = dialog.Ticks().TickMarks;
        o.TickLabels = dialog.Ticks().TickLabels;
        o.LabelEveryOtherTick = dialog.Ticks().LabelEveryOtherTick;
    }
    relayout();
}

void TDistributionsPlotForm::TextSpeedButtonClick() {
    auto label = std::make_unique<TMyLabel>();
    label->Name = QStringLiteral("TextLabel");
    label->setFont(makeGraphFont(DistributionsPlotFonts()[5]));
    label->FontColor = toQColor(foregroundColor(checkedBackground(DistributionsPlotOptions().GraphColor)));
    label->setText(QStringLiteral("Enter text and then drag to position"));
    label->Left = 3;
    label->Top = 3;
    label->Visible = true;
    LabelDragController::instance().addLabel(paintBox_, label.get());
    TextLabels.push_back(std::move(label));
    paintBox_->update();
}

void TDistributionsPlotForm::OpenGraphFileClick() {
    if (!Host.OpenADistributionsFile || !Host.OpenADistributionsFile())
        return;
    PlotMode = 0;
    XAxisSlot = 0;
    YAxisSlot = 1;
    UserRange = false;
    LoadGraphPoints();
    UpdateButtons();
    shownReason_.clear();
    relayout();
}

void TDistributionsPlotForm::SaveDataAsClick() {
    if (!Loaded)
        return;
    const QStringList history = Host.History ? Host.History() : QStringList();
    const QString initial = history.isEmpty() ? q(tavrel::app::GetDefaultFolder()) : history.front();
    const QString chosen = AskSaveFileName(QStringLiteral("Save Distributions As"), initial,
                                           QStringLiteral("Distributions file (*.gr)"), QStringLiteral("gr"));
    if (chosen.isEmpty())
        return;
    if (!Host.CopyFile || !Host.CopyFile(FileName, chosen))
        return;
    // The copy reopens in single mode on the distribution shown.
    if (!patchDistributionsSettings(platform::toFileText(chosen), std::max(0, YAxisComboBox->currentIndex())))
        return;
    if (Host.AddToHistory)
        Host.AddToHistory(chosen);
    FileName = chosen;
    SetCaption();
}

void TDistributionsPlotForm::PreferencesSpeedButtonClick() {
    TDistributionsOptionsForm form(
        PlotMode == 0, PreferencesPage, [this] { UpdatePreferences(); }, this);
    form.LegendEntries = static_cast<int>(LegendEntries().size());
    form.ShadesAsked = &shadesAsked_;
    const int result = runDialog(form);
    PreferencesPage = form.Page();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

void TDistributionsPlotForm::UpdatePreferences() {
    toolBar_->setVisible(!DistributionsPlotOptions().HideToolBar);
    UpdateButtons();
    relayout();
}

void TDistributionsPlotForm::OpenPreferencesClick() {
    if (preferencesFile().Open([](const std::string& path) { return ReadDistributionsPlotOptions(path); }))
        UpdatePreferences();
}

void TDistributionsPlotForm::SavePreferencesAsClick() {
    preferencesFile().SaveAs([](const std::string& path) { return WriteDistributionsPlotOptions(path); });
}

} // namespace graphs
