#include "graphs/dendrogram/TOrderedMatrixForm.h"

#include "graphs/dendrogram/DendrogramGroupDialogs.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TSelectBoxForm.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/HeatMapMovables.h"
#include "graphs/dendrogram/HeatMapPainter.h"
#include "graphs/dendrogram/HeatMapView.h"
#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"
#include "matrix/core/MatrixSingles.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShowEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

using platform::MsgKind;

namespace {
QString latin(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
int background() {
    return checkedBackground(DendrogramOptions().GraphColor);
}
QColor foreground() {
    return toQColor(foregroundColor(background()));
}
// The group legend of this window lists its categories on one line; the
// dendrogram's legend routine draws it in a frame of the drawing's size.
DendrogramLayout legendFrame(int width, int height, int symbolSize) {
    DendrogramLayout l;
    l.width = width;
    l.height = height;
    l.symbolRadius = symbolSize;
    return l;
}
TDendrogramOptions oneLineLegend() {
    TDendrogramOptions o = DendrogramOptions();
    o.LegendOrientation = 1;
    return o;
}
bool groupLegendShown(const TDendrogramOptions& o, const DendrogramRowStyle& style) {
    return o.ShowLegend && !style.categories.empty() && (o.SymbolCode || (o.RowLabels && o.ColorCode));
}
int codingSymbolSize(int L) {
    return std::max(3, (L - 1) / 2 - 2);
}
} // namespace

TOrderedMatrixForm::TOrderedMatrixForm(QWidget* parent) : GraphWindow(parent) {
    setWindowTitle(QStringLiteral("Ordered Main Matrix"));
    help::connectHelp(*this, nullptr, help::OrderedMatrix); // F1: the window's page
    resize(594, 534);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    box->setMenuBar(menuBar_);
    view_ = new HeatMapView(this);
    box->addWidget(view_);
    view_->PaintRect = [this](QPainter& p, const QRect& exposed) {
        p.fillRect(exposed, toQColor(backgroundColor(background(), false)));
        PaintAndDraw(p, false, false, exposed);
    };
    view_->MousePressed = [this](QPoint p, Qt::MouseButton b, QPoint global) { mousePressed(p, b, global); };
    view_->MouseMoved = [this](QPoint p) {
        if (!outlines_->Drawing())
            return;
        const int L = std::max(1, DendrogramOptions().LineSpacing);
        outlines_->MoveTo(QPoint(std::clamp((p.x() - gridLeft_) / L, 0, columns_.count() - 1),
                                 std::clamp((p.y() - gridTop_) / L, 0, rows_.count() - 1)));
    };
    view_->MouseReleased = [this](QPoint p, Qt::MouseButton b, QPoint) {
        if (outlines_->Drawing()) {
            outlines_->Release();
            return;
        }
        if (b == Qt::RightButton)
            movables_->PopupAt(p - view_->scroll());
    };
    view_->DoubleClicked = [this](QPoint p) { EditName(p); };
    movables_ = std::make_unique<HeatMapMovables>(view_);
    movables_->Active = [this] { return loaded_; };
    xAxisLabel_ = std::make_unique<TMyLabel>();
    xAxisLabel_->Name = QStringLiteral("XAxisLabel");
    yAxisLabel_ = std::make_unique<TMyVerticalLabel>();
    yAxisLabel_->Name = QStringLiteral("YAxisLabel");
    movables_->AddLabel(xAxisLabel_.get());
    movables_->AddLabel(yAxisLabel_.get());
    movables_->LabelEdited = [this](TMyLabel* label) {
        if (label == &movables_->Title())
            title_ = label->text().toLatin1().toStdString();
        else
            label->Tag = 1; // an edited axis title keeps its text
        OrderedMatrixPaintBoxResize();
    };
    movables_->TextLabelsChanged = [this] { setHint(); };
    movables_->GroupLegend().onDoubleClick = [this] { LegendEdit(); };
    nameEdit_ = new QLineEdit(view_->viewport());
    nameEdit_->hide();
    nameEdit_->installEventFilter(this);
    outlines_ = new OutlineEditor(this);
    outlines_->StoreRectified = false;
    outlines_->Outlines = &outlineLists_[3];
    outlines_->Repaint = [this] { view_->viewport()->update(); };
    outlines_->OutlineWhole = [this] { OutlineWholeClick(); };
    outlines_->RunPopup = [this](QMenu& menu, QPoint at) {
        if (RunPopup)
            RunPopup(menu, at);
        else
            menu.exec(at);
    };
    outlines_->ArmedChanged = [this](bool armed) {
        if (armed)
            view_->setToolTip(QStringLiteral("Left click element for outline starting corner\nand drag to outline "
                                             "opposite ending corner"));
        else
            setHint();
        if (armed)
            view_->viewport()->setCursor(Qt::CrossCursor);
        else
            view_->viewport()->unsetCursor();
    };
    GraphOutputSource source;
    // The service maps the drawing's own pixels onto the picture once:
    // the drawing is made at screen scale whatever the resolution.
    source.draw = [this](QPainter& p, bool bw, OutputTarget) {
        PaintAndDraw(p, bw, true, QRect(0, 0, width_, height_));
    };
    source.size = [this] { return loaded_ ? QSize(width_, height_) : QSize(); };
    source.margin = 0;
    source.background = [](bool bw) { return toQColor(backgroundColor(background(), bw)); };
    source.saveBW = [] { return DendrogramOptions().SaveBW; };
    source.copyBW = [] { return DendrogramOptions().CopyBW; };
    source.printBW = [] { return DendrogramOptions().PrintBW; };
    source.setPrintBW = [](bool on) { DendrogramOptions().PrintBW = on; };
    source.transparentGif = [] { return DendrogramOptions().TransparentGif; };
    source.blackAndWhiteNeedsGreys = [] {
        return background() == 1 || DendrogramOptions().MatrixCoding != 0;
    };
    source.trueColour = [] { return true; };
    source.parent = this;
    source.busy = [this] { return busy_; };
    SetOutput(std::move(source));
    buildMenus();
    setHint();
}

TOrderedMatrixForm::~TOrderedMatrixForm() = default;

void TOrderedMatrixForm::setHint() {
    QString hint = QStringLiteral("Left click element for value\nRight click elements for outline drawing menu");
    if (movables_ && !movables_->TextLabels().Empty())
        hint += QLatin1Char('\n') + TextLabelSet::Hint();
    view_->setToolTip(DendrogramOptions().ShowHints ? hint : QString());
}

int TOrderedMatrixForm::runDialog(QDialog& d) {
    return RunDialog ? RunDialog(d) : d.exec();
}

QAction* TOrderedMatrixForm::action(const QString& name) const {
    if (QAction* a = GraphWindow::action(name))
        return a;
    return outlines_->action(name);
}

void TOrderedMatrixForm::buildMenus() {
    const std::vector<GraphMenuItem> table = {
        {"&File", "SaveGraph", "&Save Graph", {}, [this] { Output->SaveGraph(); }},
        {"&File", "SaveGraphAs", "Save Graph &As", {}, [this] { Output->SaveGraphAs(); }},
        {"&File", "Resolution", "&Resolution", {}, [this] { Output->Resolution(); }},
        {"&File",
         "OpenPreferences",
         "&Open Preferences",
         {},
         [this] {
             const QString path =
                 platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                             QStringLiteral("Dendrogram option file (*.op4)"));
             if (path.isEmpty())
                 return;
             if (!ReadDendrogramOptions(path.toLocal8Bit().toStdString()))
                 platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not access ") + path);
             else
                 UpdatePreferences();
         }},
        {"&File",
         "SavePreferencesAs",
         "Sa&ve Preferences As",
         {},
         [] {
             const QString path = platform::ui().saveFileName(
                 QStringLiteral("Save Preferences File As"), QStringLiteral("Graph7.op4"),
                 QStringLiteral("Dendrogram option file (*.op4)"));
             if (!path.isEmpty() && !WriteDendrogramOptions(path.toLocal8Bit().toStdString()))
                 platform::ui().messageBox(MsgKind::Error, QStringLiteral("File access error ") + path);
         }},
        {"&File",
         "Print",
         "&Print",
         {},
         [this] {
             // The heat map prints on one page.
             DendrogramPrintingPages() = 1;
             Output->Print();
         }},
        {"&File", "PrintPreview", "Print Pre&view", {}, [this] { Output->PrintPreview(); }},
        {"&File", "PrintSetup", "Pri&nt Setup", {}, [this] { Output->PrintSetup(); }},
        {"&File", "PageSetup", "Pa&ge Setup", {}, [this] { Output->PageSetup(); }},
        {"&File", "Close", "&Close", {}, [this] { reject(); }},
        {"&Edit", "CopyMetafile", "&Copy As Metafile", QKeySequence(Qt::CTRL | Qt::Key_C),
         [this] { Output->CopyToClipboard(false); }},
        {"&Edit", "CopyBitmap", "Copy As &Bitmap", QKeySequence(Qt::CTRL | Qt::Key_B),
         [this] { Output->CopyToClipboard(true); }},
        {"&Edit", "EditResolution", "&Resolution", {}, [this] { Output->Resolution(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, [this] { TextSpeedButtonClick(); }},
        {"Axis", "Axis1", "1", {}, [this] { SetOrderAxis(1); }},
        {"Axis", "Axis2", "2", {}, [this] { SetOrderAxis(2); }},
        {"Axis", "Axis3", "3", {}, [this] { SetOrderAxis(3); }},
        {"Axis", "AxisNone", "None", {}, [this] { SetOrderAxis(4); }},
        {"Grou&ps", "SelectGroup", "&Select Grouping Variable", {}, [this] { SelectGroupClick(); }},
        {"Grou&ps", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
        {"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesClick(); }},
    };
    for (QMenu* menu : AddMenuItems(menuBar_, table)) {
        menu->setObjectName(menu->title().remove(QLatin1Char('&')));
        // Opening a menu ends any outline being drawn.
        connect(menu, &QMenu::aboutToShow, this, [this] { outlines_->Cancel(); });
    }
    auto* axes = new QActionGroup(this);
    for (const char* name : {"Axis1", "Axis2", "Axis3", "AxisNone"}) {
        QAction* a = action(QString::fromLatin1(name));
        a->setCheckable(true);
        axes->addAction(a);
    }
    AddHelpMenu(menuBar_);
    if (QMenu* groups = menuBar_->findChild<QMenu*>(QStringLiteral("Groups"))) {
        groups->menuAction()->setEnabled(false);
        connect(groups, &QMenu::aboutToShow, this, [this] {
            const TDendrogramOptions& o = DendrogramOptions();
            action(QStringLiteral("SelectGroup"))->setEnabled(o.SymbolCode || o.ColorCode);
            action(QStringLiteral("ReorderCategories"))->setEnabled(categories_.size() > 1 && o.ShowLegend);
        });
    }
    for (const char* name : {"File", "Edit"})
        if (QMenu* menu = menuBar_->findChild<QMenu*>(QString::fromLatin1(name)))
            connect(menu, &QMenu::aboutToShow, this, [this] {
                action(QStringLiteral("SaveGraph"))->setEnabled(!Output->LastGraphFileName().isEmpty());
                action(QStringLiteral("CopyBitmap"))->setText(Output->CopyAsBitmapCaption());
                action(QStringLiteral("Resolution"))->setText(Output->ResolutionCaption());
                action(QStringLiteral("EditResolution"))->setText(Output->ResolutionCaption());
            });
}

// ---- Loading ---------------------------------------------------------------------------------

bool TOrderedMatrixForm::ReadGraphFiles() {
    loaded_ = false;
    editedSide_ = -1;
    nameEdit_->hide();
    for (auto& list : outlineLists_)
        list.clear();
    outlines_->Reset();
    graphUsed_ = {false, false};
    title_.clear();
    matrix_ = Host.LoadMainMatrix ? Host.LoadMainMatrix() : nullptr;
    if (!matrix_)
        return false;
    const auto mainRows = static_cast<int>(matrix_->dataRows());
    const auto mainColumns = static_cast<int>(matrix_->dataColumns());
    std::array<GraphPointSet, 2> sets;
    const QString paths[2] = {Host.RowGraphPath ? Host.RowGraphPath() : QString(),
                              Host.ColumnGraphPath ? Host.ColumnGraphPath() : QString()};
    for (int side = 0; side < 2; ++side) {
        if (paths[side].isEmpty())
            continue;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const GraphReadResult r =
            readGraphFile(paths[side].toLocal8Bit().toStdString(), sets[static_cast<std::size_t>(side)],
                          side == 1 && graphUsed_[0] ? &sets[0] : nullptr);
        QApplication::restoreOverrideCursor();
        if (!r.ok() || sets[static_cast<std::size_t>(side)].points.empty()) {
            if (!r.message.empty())
                platform::ui().messageBox(MsgKind::Error, latin(r.message));
            return false;
        }
        graphUsed_[static_cast<std::size_t>(side)] = true;
        if (title_.empty())
            title_ = sets[static_cast<std::size_t>(side)].title;
    }
    axisCount_ = 1;
    for (const GraphPointSet& s : sets) {
        if (s.hasSecondAxis)
            axisCount_ = std::max(axisCount_, 2);
        if (s.hasThirdAxis)
            axisCount_ = 3;
    }
    const bool any = graphUsed_[0] || graphUsed_[1];
    action(QStringLiteral("Axis1"))->setEnabled(any);
    action(QStringLiteral("Axis2"))->setEnabled(any && axisCount_ > 1);
    action(QStringLiteral("Axis3"))->setEnabled(any && axisCount_ > 2);
    orderAxis_ = any ? 1 : 4;
    // Each side in its graph file's order, or the matrix's own.
    const auto fill = [&](int side, OrderedMatrixOrder& order, std::vector<std::string>& names,
                          const std::function<std::vector<std::string>()>& mainNames, int mainCount) {
        names.clear();
        if (graphUsed_[static_cast<std::size_t>(side)]) {
            std::vector<std::array<float, 3>> scores;
            for (const TGraphRec& rec : sets[static_cast<std::size_t>(side)].points) {
                names.push_back(rec.Name);
                scores.push_back(rec.Scores);
            }
            order.assignScores(scores, axisCount_);
        } else {
            if (mainNames)
                names = mainNames();
            names.resize(static_cast<std::size_t>(mainCount));
            order.assignNatural(mainCount);
        }
    };
    fill(0, rows_, rowNames_, Host.MainRowNames, mainRows);
    fill(1, columns_, columnNames_, Host.MainColumnNames, mainColumns);
    readGroupVariables();
    if (graphUsed_[0] && rows_.count() != mainRows) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Rows of main matrix of ") +
                                                      QString::number(mainRows) +
                                                      QStringLiteral(" does not match rows of graph file."));
        return false;
    }
    if (graphUsed_[1] && columns_.count() != mainColumns) {
        platform::ui().messageBox(
            MsgKind::Error, QStringLiteral("Columns of main matrix of ") + QString::number(mainColumns) +
                                QStringLiteral(" does not match ") + QString::number(columns_.count()) +
                                QStringLiteral(" columns of graph file."));
        return false;
    }
    const tavrel::app::MatrixSingles* m = matrix_;
    coding_.build(mainRows, mainColumns, [m](int r, int c) { return m->value(r, c); });
    if (coding_.hasNegativeCell() && DendrogramOptions().MatrixCoding == 0)
        DendrogramOptions().MatrixCoding = DendrogramOptionDefaults().MatrixCoding;
    if (QMenu* groups = menuBar_->findChild<QMenu*>(QStringLiteral("Groups")))
        groups->menuAction()->setEnabled(!groupVariables_.empty());
    makeColorList();
    movables_->Title().setText(latin(title_));
    movables_->SetTextLabelFonts(makeGraphFont(DendrogramFonts()[5]), foreground(), background());
    loaded_ = true;
    SetOrderAxis(orderAxis_);
    return true;
}

// ---- Group coding ------------------------------------------------------------------------

void TOrderedMatrixForm::readGroupVariables() {
    groupVariables_.clear();
    selectedGroupVariable_ = 0;
    categories_.clear();
    legendOrder_.clear();
    style_ = {};
    rowsMatchSecond_ = false;
    // The rows are coded only when the second matrix names the rows shown
    // here in the same order; a mismatch is reported and the window opens
    // without coding.
    if (!Host.SecondOpen || !Host.SecondOpen() || !Host.SecondRowNames)
        return;
    const std::vector<std::string> second = Host.SecondRowNames();
    if (second.size() != rowNames_.size())
        return;
    for (std::size_t i = 0; i < rowNames_.size(); ++i) {
        if (rowNames_[i] == second[i])
            continue;
        platform::ui().messageBox(
            MsgKind::Error, QStringLiteral("Row ") + QString::number(static_cast<int>(i) + 5) +
                                QStringLiteral(": ") + Host.MainSlotName + QStringLiteral(" matrix \"") +
                                latin(rowNames_[i]) + QStringLiteral("\" does not match ") + Host.SecondSlotName +
                                QStringLiteral(" matrix \"") + latin(second[i]) +
                                QStringLiteral("\".\r\rCan not color code or symbol code dendrogram."));
        return;
    }
    rowsMatchSecond_ = true;
    if (Host.SecondCategoricalColumns)
        groupVariables_ = Host.SecondCategoricalColumns();
}

void TOrderedMatrixForm::makeColorList() {
    style_ = {};
    const TDendrogramOptions& o = DendrogramOptions();
    if (!(o.ColorCode || o.SymbolCode) || groupVariables_.empty() || !Host.SecondColumnCells) {
        categories_.clear();
        return;
    }
    const auto& variable = groupVariables_[static_cast<std::size_t>(
        std::clamp(selectedGroupVariable_, 0, static_cast<int>(groupVariables_.size()) - 1))];
    const auto result =
        DendrogramGroupStyle::build(variable.first, Host.SecondColumnCells(variable.second),
                                    static_cast<int>(rowNames_.size()), categories_, legendOrder_, style_);
    if (result == DendrogramGroupStyle::Result::TooMany)
        platform::ui().messageBox(MsgKind::Information, latin(tooManyCategoriesMessage(variable.first)));
}

void TOrderedMatrixForm::SelectGroupClick() {
    if (busy_ || groupVariables_.empty())
        return;
    outlines_->Cancel();
    if (!SelectDendrogramGroup(this, groupVariables_, selectedGroupVariable_, RunDialog))
        return;
    legendOrder_.clear();
    UpdatePreferences();
}

void TOrderedMatrixForm::ReorderCategoriesClick() {
    if (busy_ || categories_.empty())
        return;
    if (!ReorderDendrogramCategories(this, categories_, legendOrder_, RunDialog))
        return;
    style_.legendOrder = legendOrder_;
    OrderedMatrixPaintBoxResize();
}

void TOrderedMatrixForm::LegendEdit() {
    if (categories_.empty())
        return;
    if (EditDendrogramLegend(this, categories_, RunDialog))
        UpdatePreferences();
}

void TOrderedMatrixForm::TextSpeedButtonClick() {
    if (!loaded_)
        return;
    outlines_->Cancel();
    movables_->TextLabels().Add(makeGraphFont(DendrogramFonts()[5]), foreground(), QPoint(3, 3));
    setHint();
}

void TOrderedMatrixForm::SetOrderAxis(int axis) {
    orderAxis_ = std::clamp(axis, 1, 4);
    outlines_->Cancel();
    outlines_->Outlines = &outlineLists_[static_cast<std::size_t>(orderAxis_ - 1)];
    const char* const names[4] = {"Axis1", "Axis2", "Axis3", "AxisNone"};
    action(QString::fromLatin1(names[orderAxis_ - 1]))->setChecked(true);
    setCaption();
    OrderedMatrixPaintBoxResize();
}

QString TOrderedMatrixForm::axisTitle(int side) const {
    if (orderAxis_ == 4) {
        const auto& entity = side == 0 ? Host.RowEntity : Host.ColumnEntity;
        return entity ? entity() : QString();
    }
    return QStringLiteral("Axis ") + QString::number(orderAxis_) + QStringLiteral(" Rank");
}

void TOrderedMatrixForm::setCaption() {
    QString caption = QStringLiteral("Ordered Main Matrix");
    const QString paths[2] = {Host.RowGraphPath ? Host.RowGraphPath() : QString(),
                              Host.ColumnGraphPath ? Host.ColumnGraphPath() : QString()};
    for (int side = 0; side < 2; ++side)
        if (graphUsed_[static_cast<std::size_t>(side)])
            caption += QStringLiteral(" - ") + QFileInfo(paths[side]).fileName();
    if (orderAxis_ == 4)
        caption += QStringLiteral(" - ") + (Host.RowEntity ? Host.RowEntity() : QString()) +
                   QStringLiteral(" | ") + (Host.ColumnEntity ? Host.ColumnEntity() : QString());
    else
        caption += QStringLiteral(" - Axis ") + QString::number(orderAxis_);
    setWindowTitle(caption);
}

// ---- Layout and drawing ------------------------------------------------------------------

void TOrderedMatrixForm::OrderedMatrixPaintBoxResize() {
    if (!loaded_ && !busy_)
        placeMovables(); // nothing to show: every movable hides
    if (!loaded_ || busy_)
        return;
    busy_ = true;
    const TDendrogramOptions& o = DendrogramOptions();
    const int L = std::max(1, o.LineSpacing);
    const QFontMetrics fm(makeGraphFont(DendrogramFonts()[2]));
    int rowWidth = 0, columnWidth = 0;
    for (const std::string& n : rowNames_)
        rowWidth = std::max(rowWidth, fm.horizontalAdvance(latin(n)));
    for (const std::string& n : columnNames_)
        columnWidth = std::max(columnWidth, fm.horizontalAdvance(latin(n)));
    const int H = fm.height();
    maxRowNameWidth_ = rowWidth;
    maxColumnNameWidth_ = columnWidth;
    halfHeight_ = H / 2;
    symbolSize_ = std::max(3, o.FontSizeControlled ? (H - 2) / 3 - 2 : static_cast<int>(o.SymbolSize));
    int left = 6, top = 6;
    if (o.RowLabels) {
        left = rowWidth + 12;
        top = columnWidth + 12;
    }
    if (o.SymbolCode && !style_.itemSymbol.empty())
        left += 2 * symbolSize_ + 8;
    const int columnBand = o.RowLabels ? columnWidth + 6 : 0;
    titleHeight_ = o.ClusterTitle ? QFontMetrics(makeGraphFont(DendrogramFonts()[0])).height() + 12 : 0;
    int smallest = 24;
    QSize groupLegend, codingLegend;
    if (groupLegendShown(o, style_))
        groupLegend = DendrogramPainter::legendRect(view_->viewport(), legendFrame(1 << 20, 1 << 20, symbolSize_),
                                                    oneLineLegend(), DendrogramFonts(), style_)
                          .size();
    if (o.ShowMatrixCodingLegend)
        codingLegend = HeatMapPainter::legendSize(o, codingSymbolSize(L));
    if (!groupLegend.isEmpty())
        top += groupLegend.height() + 18;
    else if (!codingLegend.isEmpty())
        top += codingLegend.height() + 18;
    smallest += groupLegend.width() + codingLegend.width();
    // The axis titles: the vertical one right of the grid for ranked rows,
    // the horizontal one under it for ranked columns.
    const QFont axisFont = makeGraphFont(DendrogramFonts()[1]);
    const QFontMetrics afm(axisFont);
    int rightMargin = 0, bottomMargin = 0;
    for (TMyLabel* label : {xAxisLabel_.get(), static_cast<TMyLabel*>(yAxisLabel_.get())}) {
        label->setFont(axisFont);
        label->FontColor = foreground();
    }
    if (!xAxisLabel_->Tag)
        xAxisLabel_->setText(axisTitle(1));
    if (!yAxisLabel_->Tag)
        yAxisLabel_->setText(axisTitle(0));
    yAxisLabel_->TextLength = afm.horizontalAdvance(yAxisLabel_->text()) + 3;
    yAxisLabel_->Width = afm.height();
    yAxisLabel_->Height = yAxisLabel_->TextLength;
    yAxisLabel_->Visible = o.AxisTitles && graphUsed_[0];
    xAxisLabel_->Visible = o.AxisTitles && graphUsed_[1];
    if (yAxisLabel_->Visible)
        rightMargin = yAxisLabel_->Width + 12;
    if (xAxisLabel_->Visible)
        bottomMargin = xAxisLabel_->Height + 12;
    gridLeft_ = left;
    gridTop_ = titleHeight_ + top;
    const int extra = L >= H ? L / 2 + H / 2 : H;
    extraSpace_ = extra;
    height_ = L * (std::max(1, rows_.count()) - 1) + gridTop_ + extra + bottomMargin + 6;
    width_ = L * (std::max(1, columns_.count()) - 1) + gridLeft_ + extra + rightMargin + 6;
    if (o.ClusterTitle)
        width_ = std::max(
            width_, QFontMetrics(makeGraphFont(DendrogramFonts()[0])).horizontalAdvance(latin(title_)) + 6);
    if (width_ < smallest) {
        gridLeft_ += (smallest - width_) / 2;
        width_ = smallest;
    }
    // The legends side by side above the column names, the group legend
    // first.
    const int gap = !groupLegend.isEmpty() && !codingLegend.isEmpty() ? 12 : 0;
    const int legendsLeft = (width_ - groupLegend.width() - gap - codingLegend.width()) / 2;
    groupLegendBox_ = groupLegend.isEmpty()
                          ? QRect()
                          : QRect(QPoint(legendsLeft, gridTop_ - groupLegend.height() - columnBand - 12), groupLegend);
    codingLegendBox_ =
        codingLegend.isEmpty()
            ? QRect()
            : QRect(QPoint(legendsLeft + groupLegend.width() + gap, gridTop_ - codingLegend.height() - columnBand - 12),
                    codingLegend);
    busy_ = false;
    view_->setDrawingSize(QSize(width_, height_));
    placeMovables();
}

void TOrderedMatrixForm::placeMovables() {
    const TDendrogramOptions& o = DendrogramOptions();
    const QSize drawing(width_, height_);
    TMyLabel& title = movables_->Title();
    title.setFont(makeGraphFont(DendrogramFonts()[0]));
    title.FontColor = foreground();
    title.Visible = loaded_ && o.ClusterTitle && !title.text().isEmpty();
    movables_->PlaceTitle(QPoint((width_ - title.Width) / 2, 6), drawing);
    const int L = std::max(1, static_cast<int>(o.LineSpacing));
    movables_->PlaceLabel(*xAxisLabel_, QPoint((width_ - xAxisLabel_->Width) / 2, height_ - xAxisLabel_->Height - 6),
                          drawing);
    movables_->PlaceLabel(*yAxisLabel_,
                          QPoint(gridLeft_ + L * (std::max(1, columns_.count()) - 1) + extraSpace_ + 6,
                                 gridTop_ + 6 + (L * (std::max(1, rows_.count()) - 1) - yAxisLabel_->Height) / 2),
                          drawing);
    if (!loaded_)
        xAxisLabel_->Visible = yAxisLabel_->Visible = false;
    movables_->PlaceLegend(movables_->GroupLegend(), loaded_ ? groupLegendBox_ : QRect(), drawing);
    movables_->PlaceLegend(movables_->CodingLegend(), loaded_ ? codingLegendBox_ : QRect(), drawing);
    view_->viewport()->update();
}

void TOrderedMatrixForm::PaintAndDraw(QPainter& p, bool bw, bool output, const QRect& clip) {
    if (!loaded_ || busy_)
        return;
    const TDendrogramOptions& o = DendrogramOptions();
    const int L = std::max(1, o.LineSpacing);
    const QColor fore = foreground();
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);
    const QFont nameFont = makeGraphFont(DendrogramFonts()[2]);
    const QFontMetrics nfm(nameFont);
    p.setFont(nameFont);
    const bool symbols = o.SymbolCode && !style_.itemSymbol.empty();
    if (o.RowLabels || symbols) {
        const int symbolGap = o.RowLabels ? maxRowNameWidth_ + 12 : 6;
        GdiCanvas canvas(p);
        for (int i = 0; i < rows_.count(); ++i) {
            const int y = gridTop_ + L * i + L / 2 - halfHeight_;
            if (y > clip.bottom() || y + std::max(nfm.height(), L) < clip.top())
                continue;
            const auto item = static_cast<std::size_t>(RowItemAt(i));
            const bool coded = item < style_.itemColor.size();
            const TColor colour = coded && !bw ? style_.itemColor[item] : foregroundColor(background());
            if (symbols && coded)
                DrawPlotSymbol(canvas, QPoint(gridLeft_ - symbolSize_ - symbolGap - 1, gridTop_ + L * i + L / 2),
                               style_.itemSymbol[item], symbolSize_, colour);
            if (o.RowLabels) {
                p.setFont(nameFont);
                p.setBrush(Qt::NoBrush);
                p.setPen(toQColor(colour));
                p.drawText(QPoint(gridLeft_ - maxRowNameWidth_ - 6, y + nfm.ascent()), latin(rowNames_[item]));
            }
        }
        p.setPen(fore);
        p.setBrush(Qt::NoBrush);
        p.setFont(nameFont);
    }
    if (o.RowLabels) {
        for (int j = 0; j < columns_.count(); ++j) {
            const int x = gridLeft_ + L * j + L / 2 - halfHeight_;
            if (x > clip.right() || x + nfm.height() < clip.left())
                continue;
            p.save();
            p.translate(x, gridTop_ - 6);
            p.rotate(-90);
            p.drawText(QPoint(0, nfm.ascent()),
                       latin(columnNames_[static_cast<std::size_t>(ColumnItemAt(j))]));
            p.restore();
        }
    }
    if (matrix_) {
        const tavrel::app::MatrixSingles* m = matrix_;
        HeatMapGrid grid;
        grid.origin = QPoint(gridLeft_, gridTop_);
        grid.lineSpacing = L;
        grid.rows = rows_.count();
        grid.columns = columns_.count();
        grid.rowItem = [this](int i) { return RowItemAt(i); };
        grid.columnItem = [this](int j) { return ColumnItemAt(j); };
        grid.value = [m](int r, int c) { return m->value(r, c); };
        HeatMapPainter::paintCells(p, coding_, o, CodingVariant::OrderedMatrix, bw, grid, clip);
    }
    OutlineGrid og;
    og.origin = QPoint(gridLeft_, gridTop_);
    og.lineSpacing = L;
    outlines_->Paint(p, og, bw, output, fore);
    // The legends where they are laid out or were dragged to.
    if (movables_->GroupLegend().Visible) {
        DendrogramRowStyle placed = style_;
        placed.legendMoved = true;
        placed.legendTopLeft = movables_->DrawingBox(movables_->GroupLegend()).topLeft();
        DendrogramPaintRequest r;
        r.blackAndWhite = bw;
        r.output = output;
        DendrogramPainter::paintLegend(p, legendFrame(width_, height_, symbolSize_), oneLineLegend(),
                                       DendrogramFonts(), placed, r);
    }
    if (movables_->CodingLegend().Visible)
        HeatMapPainter::paintLegend(p, movables_->DrawingBox(movables_->CodingLegend()), o, codingSymbolSize(L),
                                    bw, output);
    // On screen the title and the text labels paint themselves over the
    // drawing; pictures and prints take them from here.
    if (output)
        movables_->DrawOnOutput(p, bw, fore);
}

QPoint TOrderedMatrixForm::CellAt(QPoint pt) const {
    const int L = std::max(1, DendrogramOptions().LineSpacing);
    if (!loaded_ || pt.x() < gridLeft_ || pt.y() < gridTop_)
        return {-1, -1};
    const int j = (pt.x() - gridLeft_) / L, i = (pt.y() - gridTop_) / L;
    if (i >= rows_.count() || j >= columns_.count())
        return {-1, -1};
    return {j, i};
}

void TOrderedMatrixForm::mousePressed(QPoint pt, Qt::MouseButton b, QPoint global) {
    // Presses on the title, the legends and the text labels are theirs.
    if (!outlines_->Drawing() && movables_->At(pt - view_->scroll()))
        return;
    const QPoint cell = CellAt(pt);
    if (cell.x() < 0 || !matrix_) {
        outlines_->Cancel();
        return;
    }
    const QString hint = CellHint(pt);
    if (b == Qt::LeftButton) {
        if (!outlines_->Press(cell))
            QToolTip::showText(global, hint, view_);
    } else if (b == Qt::RightButton) {
        outlines_->PopUp(cell, hint.section(QLatin1Char('\n'), 0, 0), global);
    }
}

void TOrderedMatrixForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Escape ends an outline being made; with none, it closes the window
        // as it does every other graph window.
        if (!outlines_->Armed() && !outlines_->Drawing()) {
            reject();
            return;
        }
        outlines_->Cancel();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TOrderedMatrixForm::EditName(QPoint pt) {
    if (!loaded_ || !DendrogramOptions().RowLabels || outlines_->Armed() || outlines_->Drawing() ||
        movables_->At(pt - view_->scroll()))
        return;
    const int L = std::max(1, DendrogramOptions().LineSpacing);
    const int h = halfHeight_;
    editedSide_ = -1;
    QPoint at;
    if (pt.x() >= gridLeft_ - maxRowNameWidth_ - 6 && pt.x() <= gridLeft_ &&
        pt.y() + h - gridTop_ - L / 2 >= 0) {
        const int i = (pt.y() + h - gridTop_ - L / 2) / L;
        if (i < rows_.count()) {
            editedSide_ = 0;
            editedItem_ = RowItemAt(i);
            at = QPoint(gridLeft_ - maxRowNameWidth_ - 6, gridTop_ + L * i + L / 2 - h);
        }
    } else if (pt.y() >= gridTop_ - maxColumnNameWidth_ - 6 && pt.y() <= gridTop_ &&
               pt.x() + h - gridLeft_ - L / 2 >= 0) {
        const int j = (pt.x() + h - gridLeft_ - L / 2) / L;
        if (j < columns_.count()) {
            editedSide_ = 1;
            editedItem_ = ColumnItemAt(j);
            at = QPoint(gridLeft_ + L * j + L / 2 - h, gridTop_ - 6);
        }
    }
    if (editedSide_ < 0)
        return;
    const std::vector<std::string>& names = editedSide_ == 0 ? rowNames_ : columnNames_;
    const QString name = latin(names[static_cast<std::size_t>(editedItem_)]);
    const QFont font = makeGraphFont(DendrogramFonts()[2]);
    nameEdit_->setFont(font);
    nameEdit_->setText(name);
    nameEdit_->setMaxLength(255);
    nameEdit_->resize(QFontMetrics(font).horizontalAdvance(name) + 8 + 24, nameEdit_->sizeHint().height());
    nameEdit_->move(at - view_->scroll());
    nameEdit_->deselect();
    nameEdit_->show();
    nameEdit_->setFocus();
}

void TOrderedMatrixForm::finishEdit(bool store) {
    if (editedSide_ < 0)
        return;
    const int side = editedSide_;
    editedSide_ = -1;
    nameEdit_->hide();
    if (!store)
        return;
    // The names change on screen and in pictures only; no file is written.
    (side == 0 ? rowNames_ : columnNames_)[static_cast<std::size_t>(editedItem_)] =
        nameEdit_->text().toLatin1().toStdString();
    OrderedMatrixPaintBoxResize();
}

bool TOrderedMatrixForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == nameEdit_) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                finishEdit(key != Qt::Key_Escape);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            finishEdit(true);
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TOrderedMatrixForm::OutlineWholeClick() {
    TSelectBoxForm form(this);
    for (const std::string& n : rowNames_)
        form.RowsListBox->addItem(latin(n));
    for (const std::string& n : columnNames_)
        form.ColsListBox->addItem(latin(n));
    if (runDialog(form) != QDialog::Accepted)
        return;
    const TDendrogramOptions& o = DendrogramOptions();
    const auto colour = static_cast<TColor>(o.BoxDrawColor);
    const int weight = std::max(1, static_cast<int>(o.WeightBoxes));
    std::vector<OutlineRecord>& list = *outlines_->Outlines;
    // Each chosen name: its first item, then where that item stands now.
    const auto positionOf = [](const std::vector<std::string>& names, const std::string& name, int count,
                               const std::function<int(int)>& itemAt) {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end())
            return -1;
        const int item = static_cast<int>(it - names.begin());
        for (int p = 0; p < count; ++p)
            if (itemAt(p) == item)
                return p;
        return -1;
    };
    for (int i = 0; i < form.RowsListBox->count(); ++i)
        if (form.RowsListBox->item(i)->isSelected()) {
            const int p = positionOf(rowNames_, form.RowsListBox->item(i)->text().toLatin1().toStdString(),
                                     rows_.count(), [this](int q) { return RowItemAt(q); });
            if (p >= 0)
                list.push_back({0, p, columns_.count() - 1, p, colour, weight});
        }
    for (int i = 0; i < form.ColsListBox->count(); ++i)
        if (form.ColsListBox->item(i)->isSelected()) {
            const int p = positionOf(columnNames_, form.ColsListBox->item(i)->text().toLatin1().toStdString(),
                                     columns_.count(), [this](int q) { return ColumnItemAt(q); });
            if (p >= 0)
                list.push_back({p, 0, p, rows_.count() - 1, colour, weight});
        }
    view_->viewport()->update();
}

QString TOrderedMatrixForm::CellHint(QPoint pt) const {
    const int L = std::max(1, DendrogramOptions().LineSpacing);
    if (!loaded_ || !matrix_ || pt.x() < gridLeft_ || pt.y() < gridTop_)
        return QString();
    const int j = (pt.x() - gridLeft_) / L, i = (pt.y() - gridTop_) / L;
    if (i >= rows_.count() || j >= columns_.count())
        return QString();
    const int r = RowItemAt(i), c = ColumnItemAt(j);
    return latin(rowNames_[static_cast<std::size_t>(r)]) + QStringLiteral(", ") +
           latin(columnNames_[static_cast<std::size_t>(c)]) + QLatin1Char('\n') +
           QString::number(static_cast<double>(matrix_->value(r, c)), 'g', 15);
}

// ---- Commands ---------------------------------------------------------------------------------

void TOrderedMatrixForm::UpdatePreferences() {
    makeColorList();
    setHint();
    movables_->SetTextLabelFonts(makeGraphFont(DendrogramFonts()[5]), foreground(), background());
    OrderedMatrixPaintBoxResize();
    view_->viewport()->update();
}

void TOrderedMatrixForm::PreferencesClick() {
    TDendrogramTwoWayOptionsForm form(
        this, preferencesTab_, TDendrogramTwoWayOptionsForm::Owner::OrderedMatrix, coding_.hasNegativeCell());
    form.ApplySettings = [this] { UpdatePreferences(); };
    form.RunDialog = RunDialog;
    const int result = runDialog(form);
    preferencesTab_ = form.CurrentTab();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

void TOrderedMatrixForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    Output->ForgetLastGraphFileName();
    if (!ReadGraphFiles())
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
}

} // namespace graphs
