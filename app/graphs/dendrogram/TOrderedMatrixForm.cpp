/*
 * Shows a matrix as a heat map with its rows and columns ranked on a chosen axis, or in matrix
 * order when no axis applies. showEvent starts ReadGraphFiles, which fills the orders, names and
 * coding and ends in SetOrderAxis; that call leads to OrderedMatrixPaintBoxResize, which measures
 * the texts and computes layout_. PaintAndDraw, the mouse handlers and the name editor then work
 * from that same layout_, so what is hit agrees with what is drawn. Grid positions depend on the
 * axis, while items are indices into the matrix and the name lists; RowItemAt and ColumnItemAt
 * turn the first into the second. loaded_ and busy_ hold back layout and painting until the data
 * and sizes are complete.
 */
#include "graphs/dendrogram/TOrderedMatrixForm.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/dendrogram/DendrogramGroupDialogs.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TSelectBoxForm.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/PlotDrawing.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramWindowSupport.h"
#include "graphs/dendrogram/HeatMapMovables.h"
#include "graphs/dendrogram/HeatMapPainter.h"
#include "graphs/dendrogram/HeatMapView.h"
#include "graphs/dendrogram/OrderedMatrixPainter.h"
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
#include <algorithm>

namespace graphs {

using platform::MsgKind;

namespace {
// The group legend of this window lists its categories on one line.
TDendrogramOptions oneLineLegend(const TDendrogramOptions& options) {
    // Works on a copy, so the user's own legend orientation stays as set. Both the measuring and
    // the painting of the group legend go through here; if one used the plain options, the legend
    // would no longer fit the box laid out for it.
    TDendrogramOptions o = options;
    o.LegendOrientation = 1;
    return o;
}
} // namespace

TOrderedMatrixForm::TOrderedMatrixForm(GraphState& state, tavrel::app::AppFolders& folders,
                                       tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : HeatMapWindow(state, folders, previewPlace, parent, QStringLiteral("Ordered Main Matrix"),
                    help::OrderedMatrix) {
    // Points from the view are in drawing coordinates, the ones layout_ uses; the scroll offset is
    // subtracted where the movables are asked, since they are placed in the viewport.
    view_->MousePressed = [this](QPoint p, Qt::MouseButton b, QPoint global) { mousePressed(p, b, global); };
    view_->MouseMoved = [this](QPoint p) {
        if (!outlines_->Drawing())
            return;
        // At least 1, because the spacing is a divisor in the next step. With gridLeft 100 and
        // spacing 12, x = 131 gives column 2; with 20 columns, x = 400 gives 25, which is clamped
        // to 19. A drag beyond the grid therefore keeps the outline on its edge cells.
        const int L = std::max(1, state_.dendrogramOptions.LineSpacing);
        outlines_->MoveTo(QPoint(std::clamp((p.x() - layout_.gridLeft) / L, 0, columns_.count() - 1),
                                 std::clamp((p.y() - layout_.gridTop) / L, 0, rows_.count() - 1)));
    };
    view_->MouseReleased = [this](QPoint p, Qt::MouseButton b, QPoint) {
        // A release that ends an outline stops here, so a right button release does not open a
        // movable's menu as well.
        if (outlines_->Drawing()) {
            outlines_->Release();
            return;
        }
        if (b == Qt::RightButton)
            movables_->PopupAt(p - view_->scroll());
    };
    xAxisLabel_ = std::make_unique<TMyLabel>();
    xAxisLabel_->Name = QStringLiteral("XAxisLabel");
    yAxisLabel_ = std::make_unique<TMyVerticalLabel>();
    yAxisLabel_->Name = QStringLiteral("YAxisLabel");
    movables_->AddLabel(xAxisLabel_.get());
    movables_->AddLabel(yAxisLabel_.get());
    // The main title is kept in title_, which the layout measures, while an axis title is marked
    // through Tag, which OrderedMatrixPaintBoxResize tests before it writes its own text.
    movables_->LabelEdited = [this](TMyLabel* label) {
        if (label == &movables_->Title())
            title_ = label->text().toLatin1().toStdString();
        else
            label->Tag = 1; // an edited axis title keeps its text
        // The new text has another width, so the sizes and places of everything around it are
        // computed again.
        OrderedMatrixPaintBoxResize();
    };
    outlines_->StoreRectified = false;
    // List 3 belongs to axis choice 4, the value orderAxis_ starts with; SetOrderAxis keeps the
    // two in step from then on.
    outlines_->Outlines = &outlineLists_[3];
    buildMenus();
    setHint();
}

// The movables hold the axis titles: they let go of them before the titles go.
TOrderedMatrixForm::~TOrderedMatrixForm() {
    movables_.reset();
}

QString TOrderedMatrixForm::drawingHint() const {
    // The line break splits the hint into two lines, one for each mouse button.
    return QStringLiteral("Left click element for value\nRight click elements for outline drawing menu");
}

void TOrderedMatrixForm::buildMenus() {
    // The axis entries pass 1 to 4 to SetOrderAxis, with 4 standing for no axis. The last argument
    // is a callback that looks the entries up by name, so they have to exist by the time it runs.
    buildMenuBar(
        {},
        {
            {"Axis", "Axis1", "1", {}, [this] { SetOrderAxis(1); }},
            {"Axis", "Axis2", "2", {}, [this] { SetOrderAxis(2); }},
            {"Axis", "Axis3", "3", {}, [this] { SetOrderAxis(3); }},
            {"Axis", "AxisNone", "None", {}, [this] { SetOrderAxis(4); }},
            {"Grou&ps", "SelectGroup", "&Select Grouping Variable", {}, [this] { SelectGroupClick(); }},
            {"Grou&ps", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
            {"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesClick(); }},
        },
        {}, [this] {
            // A QActionGroup is exclusive by default: checking one entry unchecks the others.
            // SetOrderAxis relies on this, as it just checks the new entry.
            auto* axes = new QActionGroup(this);
            for (const char* name : {"Axis1", "Axis2", "Axis3", "AxisNone"}) {
                QAction* a = action(QString::fromLatin1(name));
                a->setCheckable(true);
                axes->addAction(a);
            }
        });
    if (QMenu* groups = menuBar_->findChild<QMenu*>(QStringLiteral("Groups"))) {
        // Stays disabled until ReadGraphFiles has found grouping variables.
        groups->menuAction()->setEnabled(false);
        // The entries are enabled as the menu opens, because the options and the categories can
        // change between two openings. Reordering needs at least two categories and a legend that
        // shows their order.
        connect(groups, &QMenu::aboutToShow, this, [this] {
            const TDendrogramOptions& o = state_.dendrogramOptions;
            action(QStringLiteral("SelectGroup"))->setEnabled(o.SymbolCode || o.ColorCode);
            action(QStringLiteral("ReorderCategories"))
                ->setEnabled(groups_.categories.size() > 1 && o.ShowLegend);
        });
    }
}

// ---- Loading ---------------------------------------------------------------------------------

bool TOrderedMatrixForm::ReadGraphFiles() {
    // Cleared first, so that each early return below leaves a window that lays out and paints
    // nothing. It is set again near the end, when all the data fit together.
    loaded_ = false;
    // Reset before the editor hides, so that a finishEdit call arriving during the hide finds no
    // side and stores nothing into names about to be replaced.
    editedSide_ = -1;
    nameEdit_->hide();
    // Outlines are stored as grid positions, which mean nothing for newly read data, so the lists
    // of all four axis choices are emptied.
    for (auto& list : outlineLists_)
        list.clear();
    outlines_->Reset();
    graphUsed_ = {false, false};
    title_.clear();
    // The host callback may be unset; that counts as a matrix that cannot be loaded.
    matrix_ = host_.LoadMainMatrix ? host_.LoadMainMatrix() : nullptr;
    if (!matrix_)
        return false;
    const auto mainRows = static_cast<int>(matrix_->dataRows());
    const auto mainColumns = static_cast<int>(matrix_->dataColumns());
    std::array<GraphPointSet, 2> sets;
    const QString paths[2] = {host_.RowGraphPath ? host_.RowGraphPath() : QString(),
                              host_.ColumnGraphPath ? host_.ColumnGraphPath() : QString()};
    // Side 0 is the rows and side 1 the columns, here and in graphUsed_, axisTitle and the name
    // hits. A side with an empty path is skipped and has no graph scores to rank by.
    for (int side = 0; side < 2; ++side) {
        if (paths[side].isEmpty())
            continue;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The column graph is read with the row graph's points at hand if a row graph was read
        // before it, which is why the rows come first.
        const GraphReadResult r =
            readGraphFile(paths[side].toLocal8Bit().toStdString(), sets[static_cast<std::size_t>(side)],
                          side == 1 && graphUsed_[0] ? &sets[0] : nullptr);
        // Restored before any message appears, so the message box does not show a wait cursor.
        QApplication::restoreOverrideCursor();
        // A file that reads without error but holds no points also ends the loading, if need be
        // without a message.
        if (!r.ok() || sets[static_cast<std::size_t>(side)].points.empty()) {
            if (!r.message.empty())
                platform::ui().messageBox(MsgKind::Error, LatinText(r.message));
            return false;
        }
        graphUsed_[static_cast<std::size_t>(side)] = true;
        // The row graph's title wins; the column graph's is taken when there is no row graph or
        // its title is empty.
        if (title_.empty())
            title_ = sets[static_cast<std::size_t>(side)].title;
    }
    // A side without a graph is passed as null. The callback supplies the matrix's own names for a
    // side, or an empty list when the host has none to give.
    OrderedMatrixSides sides =
        OrderedMatrixSides::build({graphUsed_[0] ? &sets[0] : nullptr, graphUsed_[1] ? &sets[1] : nullptr},
                                  mainRows, mainColumns, [this](int side) {
                                      const auto& names =
                                          side == 0 ? host_.MainRowNames : host_.MainColumnNames;
                                      return names ? names() : std::vector<std::string>();
                                  });
    axisCount_ = sides.axisCount;
    // One graph is enough to offer axes. With axisCount_ 2, the first two entries are enabled and
    // Axis3 is not; with no graph all three are disabled and the order starts at 4.
    const bool any = graphUsed_[0] || graphUsed_[1];
    action(QStringLiteral("Axis1"))->setEnabled(any);
    action(QStringLiteral("Axis2"))->setEnabled(any && axisCount_ > 1);
    action(QStringLiteral("Axis3"))->setEnabled(any && axisCount_ > 2);
    orderAxis_ = any ? 1 : 4;
    rows_ = std::move(sides.rows);
    columns_ = std::move(sides.columns);
    rowNames_ = std::move(sides.rowNames);
    columnNames_ = std::move(sides.columnNames);
    // Has to come after rowNames_ is filled, since the match with the second matrix compares those
    // names.
    readGroupVariables();
    // Tested after the moves, which leave sizeMessage alone. Returning here keeps loaded_ false,
    // so sides that do not fit the matrix are not drawn.
    if (!sides.sizeMessage.empty()) {
        platform::ui().messageBox(MsgKind::Error, LatinText(sides.sizeMessage));
        return false;
    }
    const tavrel::app::MatrixSingles* m = matrix_;
    // The coding is built over the matrix's own row and column numbers, not grid positions, so a
    // change of axis needs no new coding.
    coding_.build(mainRows, mainColumns, [m](int r, int c) { return m->value(r, c); });
    // Coding 0 is not kept when a cell is negative; the default of the options record takes its
    // place. This changes the options in state_, not a local copy.
    if (coding_.hasNegativeCell() && state_.dendrogramOptions.MatrixCoding == 0)
        state_.dendrogramOptions.MatrixCoding = recordDefaults<TDendrogramOptions>().MatrixCoding;
    // Looked up by name, as in buildMenus; without grouping variables the whole menu stays closed.
    if (QMenu* groups = menuBar_->findChild<QMenu*>(QStringLiteral("Groups")))
        groups->menuAction()->setEnabled(!groups_.variables.empty());
    makeColorList();
    movables_->Title().setText(LatinText(title_));
    movables_->SetTextLabelFonts(makeGraphFont(state_.dendrogramFonts[5]), DendrogramForeground(state_),
                                 DendrogramBackground(state_.dendrogramOptions));
    // Must precede SetOrderAxis, whose layout step does nothing but hide the movables while
    // loaded_ is false.
    loaded_ = true;
    SetOrderAxis(orderAxis_);
    return true;
}

// ---- Group coding ------------------------------------------------------------------------

void TOrderedMatrixForm::readGroupVariables() {
    // Symbols and colours of an earlier grouping are indexed by item, so they are dropped before
    // new rows are matched.
    style_ = {};
    // The rows are coded only when the second matrix names the rows shown
    // here in the same order; a mismatch is reported and the window opens
    // without coding.
    rowsMatchSecond_ = groups_.Match(host_, rowNames_);
}

void TOrderedMatrixForm::SelectGroupClick() {
    // Does nothing during a layout or when there is no variable to choose from.
    if (busy_ || groups_.variables.empty())
        return;
    // An outline half made is given up before the dialog opens, so it does not wait for a release
    // that goes elsewhere.
    outlines_->Cancel();
    if (groups_.Select(state_, this, runDialog_))
        UpdatePreferences();
}

void TOrderedMatrixForm::ReorderCategoriesClick() {
    // Reordering can change the legend, so a confirmed dialog leads to a new layout, not just a
    // repaint.
    if (!busy_ && groups_.Reorder(state_, this, runDialog_, style_))
        OrderedMatrixPaintBoxResize();
}

void TOrderedMatrixForm::SetOrderAxis(int axis) {
    // Keeps the list and name indices below within 0 to 3: a call with 0 becomes axis 1, one with
    // 7 becomes 4, no axis.
    orderAxis_ = std::clamp(axis, 1, 4);
    // Cancelled while Outlines still points to the old list, because an outline being made belongs
    // to the order it was begun in.
    outlines_->Cancel();
    // Each choice has its own list. An outline holds positions, and the same position shows
    // another item once the order changes.
    outlines_->Outlines = &outlineLists_[static_cast<std::size_t>(orderAxis_ - 1)];
    const char* const names[4] = {"Axis1", "Axis2", "Axis3", "AxisNone"};
    action(QString::fromLatin1(names[orderAxis_ - 1]))->setChecked(true);
    setCaption();
    OrderedMatrixPaintBoxResize();
}

QString TOrderedMatrixForm::axisTitle(int side) const {
    // Without an axis the title is what the host calls the rows or columns, empty if it gives no
    // name; on axis 2 it reads "Axis 2 Rank".
    if (orderAxis_ == 4) {
        const auto& entity = side == 0 ? host_.RowEntity : host_.ColumnEntity;
        return entity ? entity() : QString();
    }
    return QStringLiteral("Axis ") + QString::number(orderAxis_) + QStringLiteral(" Rank");
}

// Builds, for graph files a.gph and b.gph on axis 2, "Ordered Main Matrix - a.gph - b.gph - Axis
// 2". A side without a graph adds no file name, and with no axis the two entity names, parted by a
// bar, replace the last piece.
void TOrderedMatrixForm::setCaption() {
    QString caption = QStringLiteral("Ordered Main Matrix");
    const QString paths[2] = {host_.RowGraphPath ? host_.RowGraphPath() : QString(),
                              host_.ColumnGraphPath ? host_.ColumnGraphPath() : QString()};
    for (int side = 0; side < 2; ++side)
        if (graphUsed_[static_cast<std::size_t>(side)])
            caption += QStringLiteral(" - ") + QFileInfo(paths[side]).fileName();
    if (orderAxis_ == 4)
        caption += QStringLiteral(" - ") + (host_.RowEntity ? host_.RowEntity() : QString()) +
                   QStringLiteral(" | ") + (host_.ColumnEntity ? host_.ColumnEntity() : QString());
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
    // While this is set, PaintAndDraw returns at once and so does a nested call of this method, so
    // nobody works with sizes that are half measured.
    busy_ = true;
    const TDendrogramOptions& o = state_.dendrogramOptions;
    const QFontMetrics fm(makeGraphFont(state_.dendrogramFonts[2]));
    // Gathers the measured widths and heights that the layout needs. The fonts used must be the
    // ones used for drawing, or texts would overrun their places.
    OrderedMatrixSizes sizes;
    sizes.rows = rows_.count();
    sizes.columns = columns_.count();
    sizes.nameHeight = fm.height();
    // The widest name on each side sets the room for all names of that side, so one long name
    // widens the whole band.
    for (const std::string& n : rowNames_)
        sizes.maxRowNameWidth = std::max(sizes.maxRowNameWidth, fm.horizontalAdvance(LatinText(n)));
    for (const std::string& n : columnNames_)
        sizes.maxColumnNameWidth = std::max(sizes.maxColumnNameWidth, fm.horizontalAdvance(LatinText(n)));
    symbolSize_ = OrderedMatrixLayout::groupSymbolSize(o, sizes.nameHeight);
    // Room for symbols is kept only if symbols are switched on and a grouping has supplied them.
    sizes.symbols = o.SymbolCode && !style_.itemSymbol.empty();
    const QFontMetrics titleFm(makeGraphFont(state_.dendrogramFonts[0]));
    sizes.titleHeight = titleFm.height();
    sizes.titleWidth = titleFm.horizontalAdvance(LatinText(title_));
    if (HeatMapPainter::groupLegendShown(o, style_)) {
        // The frame is 1048576 each way because the drawing has no size yet; only the legend's own
        // size is taken, and its place comes from the layout.
        const QSize legend =
            DendrogramPainter::legendRect(
                view_->viewport(), HeatMapPainter::legendFrame(1 << 20, 1 << 20, symbolSize_),
                oneLineLegend(state_.dendrogramOptions), state_.dendrogramFonts, style_)
                .size();
        sizes.groupLegendWidth = legend.width();
        sizes.groupLegendHeight = legend.height();
    }
    if (o.ShowMatrixCodingLegend) {
        // The symbol size comes from the same spacing, at least 1, that PaintAndDraw uses, so the
        // painted legend fits the box reserved here.
        const QSize legend = HeatMapPainter::legendSize(
            o, state_.dendrogramFonts,
            HeatMapPainter::codingSymbolSize(std::max(1, static_cast<int>(o.LineSpacing))));
        sizes.codingLegendWidth = legend.width();
        sizes.codingLegendHeight = legend.height();
    }
    // The axis titles: the vertical one right of the grid for ranked rows,
    // the horizontal one under it for ranked columns.
    const QFont axisFont = makeGraphFont(state_.dendrogramFonts[1]);
    const QFontMetrics afm(axisFont);
    for (TMyLabel* label : {xAxisLabel_.get(), static_cast<TMyLabel*>(yAxisLabel_.get())}) {
        label->setFont(axisFont);
        label->FontColor = DendrogramForeground(state_);
    }
    // A nonzero Tag marks a title the user edited; it keeps its text when the axis changes.
    if (!xAxisLabel_->Tag)
        xAxisLabel_->setText(axisTitle(1));
    if (!yAxisLabel_->Tag)
        yAxisLabel_->setText(axisTitle(0));
    // Measured after the text is set. The title stands upright, so its length becomes the height
    // and the font height becomes the width: a text 60 wide gives a height of 63.
    yAxisLabel_->TextLength = afm.horizontalAdvance(yAxisLabel_->text()) + 3;
    yAxisLabel_->Width = afm.height();
    yAxisLabel_->Height = yAxisLabel_->TextLength;
    // An axis title appears for a side that is ranked by a graph; these flags also decide whether
    // the layout keeps room for it.
    yAxisLabel_->Visible = o.AxisTitles && graphUsed_[0];
    xAxisLabel_->Visible = o.AxisTitles && graphUsed_[1];
    sizes.yAxisTitle = yAxisLabel_->Visible;
    sizes.yAxisTitleWidth = yAxisLabel_->Width;
    sizes.xAxisTitle = xAxisLabel_->Visible;
    sizes.xAxisTitleHeight = xAxisLabel_->Height;
    layout_ = OrderedMatrixLayout::compute(o, sizes);
    // Cleared before the view is resized, since a paint or layout set off by the new size would
    // otherwise return without doing anything.
    busy_ = false;
    view_->setDrawingSize(QSize(layout_.width, layout_.height));
    // Comes last because it reads the layout just computed.
    placeMovables();
}

void TOrderedMatrixForm::placeMovables() {
    const TDendrogramOptions& o = state_.dendrogramOptions;
    const QSize drawing(layout_.width, layout_.height);
    TMyLabel& title = movables_->Title();
    title.setFont(makeGraphFont(state_.dendrogramFonts[0]));
    title.FontColor = DendrogramForeground(state_);
    // An empty title stays hidden instead of leaving a label with nothing in it.
    title.Visible = loaded_ && o.ClusterTitle && !title.text().isEmpty();
    // Centred across the drawing: a title 200 wide in a drawing of 800 starts at x = 300, 6 below
    // the top.
    movables_->PlaceTitle(QPoint((layout_.width - title.Width) / 2, 6), drawing);
    QPoint at;
    layout_.xAxisTitleAt(xAxisLabel_->Width, xAxisLabel_->Height, at.rx(), at.ry());
    movables_->PlaceLabel(*xAxisLabel_, at, drawing);
    layout_.yAxisTitleAt(yAxisLabel_->Height, at.rx(), at.ry());
    movables_->PlaceLabel(*yAxisLabel_, at, drawing);
    // Done after the labels are placed, so that hiding them has the last word when nothing is
    // loaded.
    if (!loaded_)
        xAxisLabel_->Visible = yAxisLabel_->Visible = false;
    // An empty layout box, or a window without data, becomes a null rectangle for the legend
    // concerned.
    const auto rect = [this](const OrderedMatrixBox& b) {
        return loaded_ && !b.empty() ? QRect(b.x, b.y, b.width, b.height) : QRect();
    };
    movables_->PlaceLegend(movables_->GroupLegend(), rect(layout_.groupLegend), drawing);
    movables_->PlaceLegend(movables_->CodingLegend(), rect(layout_.codingLegend), drawing);
    view_->viewport()->update();
}

void TOrderedMatrixForm::PaintAndDraw(QPainter& p, bool bw, bool output, const QRect& clip) {
    // layout_ may be out of date or incomplete in these states, so nothing at all is drawn.
    if (!loaded_ || busy_)
        return;
    const TDendrogramOptions& o = state_.dendrogramOptions;
    const int L = std::max(1, o.LineSpacing);
    const QColor fore = DendrogramForeground(state_);
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);
    // The painter receives counts of grid positions plus two functions from position to item. With
    // these it can follow the current order while names, styles and cells stay in matrix order.
    const OrderedMatrixPicture picture{state_,
                                       layout_,
                                       rowNames_,
                                       columnNames_,
                                       style_,
                                       coding_,
                                       matrix_,
                                       rows_.count(),
                                       columns_.count(),
                                       [this](int i) { return RowItemAt(i); },
                                       [this](int j) { return ColumnItemAt(j); },
                                       symbolSize_};
    OrderedMatrixPainter::paint(p, picture, bw, clip);
    // The outlines use the grid's origin and spacing and come after the cells, so they lie on top
    // of them.
    OutlineGrid og;
    og.origin = QPoint(layout_.gridLeft, layout_.gridTop);
    og.lineSpacing = L;
    outlines_->Paint(p, og, bw, output, fore);
    // The legends where they are laid out or were dragged to.
    if (movables_->GroupLegend().Visible)
        PaintPlacedGroupLegend(p, state_, *movables_, style_,
                               HeatMapPainter::legendFrame(layout_.width, layout_.height, symbolSize_),
                               oneLineLegend(state_.dendrogramOptions), bw, output, false);
    if (movables_->CodingLegend().Visible)
        HeatMapPainter::paintLegend(p, state_.colorTables, movables_->DrawingBox(movables_->CodingLegend()),
                                    o, state_.dendrogramFonts, HeatMapPainter::codingSymbolSize(L), bw,
                                    output);
    // On screen the title and the text labels paint themselves over the
    // drawing; pictures and prints take them from here.
    if (output)
        movables_->DrawOnOutput(p, bw, fore);
}

QPoint TOrderedMatrixForm::CellAt(QPoint pt) const {
    // Stays at (-1, -1) when nothing is loaded. In a hit, x is the column and y the row; callers
    // test x alone to detect a miss.
    QPoint cell(-1, -1);
    if (loaded_)
        layout_.cellAt(pt.x(), pt.y(), cell.rx(), cell.ry());
    return cell;
}

void TOrderedMatrixForm::mousePressed(QPoint pt, Qt::MouseButton b, QPoint global) {
    // Presses on the title, the legends and the text labels are theirs.
    if (!outlines_->Drawing() && movables_->At(pt - view_->scroll()))
        return;
    // A press outside the cells, on names or margins, gives up an outline in progress.
    const QPoint cell = CellAt(pt);
    if (cell.x() < 0 || !matrix_) {
        outlines_->Cancel();
        return;
    }
    const QString hint = CellHint(pt);
    if (b == Qt::LeftButton) {
        // Press is asked first: if it takes the cell for an outline, no value is shown; otherwise
        // the click shows the tip.
        if (!outlines_->Press(cell))
            QToolTip::showText(global, hint, view_);
    } else if (b == Qt::RightButton) {
        // Only the first line of the hint goes to the menu: "Plot3, Sp1" followed by a line "2.5"
        // is passed as "Plot3, Sp1".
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
        // Accepting the key keeps it from travelling on to the parent widget.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TOrderedMatrixForm::EditName(QPoint pt) {
    // Names can be edited while they are shown and no outline is under way; a double click on a
    // movable is left to that movable.
    if (!loaded_ || !state_.dendrogramOptions.RowLabels || outlines_->Armed() || outlines_->Drawing() ||
        movables_->At(pt - view_->scroll()))
        return;
    const OrderedMatrixNameHit hit = layout_.nameAt(pt.x(), pt.y());
    // A miss stores a negative side, which also tells finishEdit that no edit is open.
    editedSide_ = hit.side;
    // The item is remembered, not the position, so the new text reaches the right name even if the
    // order changes while the editor is open.
    if (hit.side >= 0)
        editedItem_ = hit.side == 0 ? RowItemAt(hit.position) : ColumnItemAt(hit.position);
    const QPoint at(hit.x, hit.y);
    if (editedSide_ < 0)
        return;
    const std::vector<std::string>& names = editedSide_ == 0 ? rowNames_ : columnNames_;
    const QString name = LatinText(names[static_cast<std::size_t>(editedItem_)]);
    // The hit is in drawing coordinates; taking off the scroll puts the editor over the visible
    // name.
    OpenNameEditor(state_, *nameEdit_, name, at - view_->scroll());
}

void TOrderedMatrixForm::finishEdit(bool store) {
    if (editedSide_ < 0)
        return;
    const int side = editedSide_;
    // Reset before hiding, so a second call caused by the hide returns at the top and the name is
    // not stored twice.
    editedSide_ = -1;
    nameEdit_->hide();
    if (!store)
        return;
    // The names change on screen and in pictures only; no file is written.
    (side == 0 ? rowNames_ : columnNames_)[static_cast<std::size_t>(editedItem_)] =
        nameEdit_->text().toLatin1().toStdString();
    // The edited name may be the widest, or no longer be it, so the name band is measured again.
    OrderedMatrixPaintBoxResize();
}

void TOrderedMatrixForm::OutlineWholeClick() {
    WholeOutlineChoice chosen;
    // A cancelled dialog leaves the list as it was.
    if (!AskWholeOutlines(
            this, host_.MainRecord ? host_.MainRecord() : nullptr, rowNames_, columnNames_,
            [this](QDialog& d) { return runDialog(d); }, chosen))
        return;
    const TDendrogramOptions& o = state_.dendrogramOptions;
    const auto colour = static_cast<TColor>(o.BoxDrawColor);
    const int weight = std::max(1, static_cast<int>(o.WeightBoxes));
    // The outlines go into the list of the axis shown, since they are stored as its positions and
    // would frame other items elsewhere.
    std::vector<OutlineRecord>& list = *outlines_->Outlines;
    // Each chosen name: its first item, then where that item stands now.
    const auto positionOf = [](const std::vector<std::string>& names, const std::string& name, int count,
                               const std::function<int(int)>& itemAt) {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end())
            return -1;
        const int item = static_cast<int>(it - names.begin());
        // The order maps positions to items, so the way back is a search through the positions. A
        // name that is not found gives -1 and adds no outline.
        for (int p = 0; p < count; ++p)
            if (itemAt(p) == item)
                return p;
        return -1;
    };
    for (const std::string& name : chosen.rows) {
        // A row outline spans all columns: position 3 in a grid of 20 columns becomes 0, 3 to 19,
        // 3.
        const int p = positionOf(rowNames_, name, rows_.count(), [this](int q) { return RowItemAt(q); });
        if (p >= 0)
            list.push_back({0, p, columns_.count() - 1, p, colour, weight});
    }
    for (const std::string& name : chosen.columns) {
        // The same for a column, from the first row to the last: position 5 in a grid of 10 rows
        // becomes 5, 0 to 5, 9.
        const int p =
            positionOf(columnNames_, name, columns_.count(), [this](int q) { return ColumnItemAt(q); });
        if (p >= 0)
            list.push_back({p, 0, p, rows_.count() - 1, colour, weight});
    }
    view_->viewport()->update();
}

QString TOrderedMatrixForm::CellHint(QPoint pt) const {
    const QPoint cell = CellAt(pt);
    if (!matrix_ || cell.x() < 0)
        return QString();
    // Names and values share the matrix's own numbering, so the grid place is turned into items
    // once and used for both.
    const int r = RowItemAt(cell.y()), c = ColumnItemAt(cell.x());
    return LatinText(rowNames_[static_cast<std::size_t>(r)]) + QStringLiteral(", ") +
           LatinText(columnNames_[static_cast<std::size_t>(c)]) + QLatin1Char('\n') +
           QString::number(static_cast<double>(matrix_->value(r, c)), 'g', 15);
}

// ---- Commands ---------------------------------------------------------------------------------

void TOrderedMatrixForm::PreferencesClick() {
    runPreferences(TDendrogramTwoWayOptionsForm::Owner::OrderedMatrix, {});
}

void TOrderedMatrixForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimized window
    // returns; reading again then would throw away outlines and edited names.
    if (e->spontaneous())
        return;
    Output().ForgetLastGraphFileName();
    // The dialog is still being shown here, so the closing is queued and runs after this event is
    // finished.
    if (!ReadGraphFiles())
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
}

} // namespace graphs
