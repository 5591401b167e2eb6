/*
 * Shows a two-way clustering as a heat map with a tree on its rows and one on its columns, and
 * lets the user flip nodes, rename items, shift the view and draw outlines. ReadDendrogram fills
 * model_, matrix_ and coding_ and sets loaded_; DendrogramPaintBoxResize then computes layout_
 * from the model and the shared options, and PaintAndDraw draws from these. Mouse and key handlers
 * use layout_ to turn a point into a cell or node, change model_, and run the layout again when
 * positions move. Points from the view are in drawing coordinates, so the scroll offset is
 * subtracted wherever a viewport position is needed. Until loaded_ is set the painting and most
 * commands do nothing.
 */
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "base/FileChecks.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/dendrogram/DendrogramGroupDialogs.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TSelectBoxForm.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/FileDateText.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramWindowSupport.h"
#include "graphs/dendrogram/HeatMapMovables.h"
#include "graphs/dendrogram/HeatMapPainter.h"
#include "graphs/dendrogram/HeatMapView.h"
#include "graphs/dendrogram/TwoWayPainter.h"
#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"
#include "graphs/dendrogram/core/DendrogramLayout.h"
#include "matrix/core/MatrixSingles.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace graphs {

using platform::MsgKind;
namespace dd = tavrel::dendro;

namespace {
// Lines are parted by carriage returns here; drawingHint turns them into newlines before the text
// is shown.
const char* const kMainHint =
    "Left click element or node for value\rRight click elements for outline drawing menu\r"
    "Right click node to flip order\rDrag row or column names to shift view";

} // namespace

TDendrogramTwoWayGraphForm::TDendrogramTwoWayGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                                                       tavrel::app::WindowPlace& previewPlace,
                                                       QWidget* parent)
    : HeatMapWindow(state, folders, previewPlace, parent,
                    QStringLiteral("Cluster Analysis Two-way Dendrogram"), help::TwoWayDendrogram) {
    // The view only reports events; what a press or move means is decided in the three handlers.
    // The third argument of a press is the global position, which tooltips and pop-up menus need.
    view_->MouseMoved = [this](QPoint p) { mouseMoved(p); };
    view_->MousePressed = [this](QPoint p, Qt::MouseButton b, QPoint g) { mousePressed(p, b, g); };
    view_->MouseReleased = [this](QPoint p, Qt::MouseButton b, QPoint) { mouseReleased(p, b); };
    // Only the title has a copy in model_, and SaveFileAsClick writes the model, so an edited
    // title must be copied back here. Characters outside Latin-1 do not survive the conversion.
    // Any label edit runs the layout again, since a longer title can widen the drawing.
    movables_->LabelEdited = [this](TMyLabel* label) {
        if (label == &movables_->Title())
            model_.title = label->text().toLatin1().toStdString();
        DendrogramPaintBoxResize();
    };
    buildMenus();
    // A message during a read must not show the wait cursor.
    groups_.BeforeMessage = [] { QApplication::restoreOverrideCursor(); };
    // The outline tool works directly on the model's list through this pointer. It stays valid
    // because model_ is a member whose contents are replaced in place by a read.
    outlines_->Outlines = &model_.outlines;
}

TDendrogramTwoWayGraphForm::~TDendrogramTwoWayGraphForm() = default;

QString TDendrogramTwoWayGraphForm::drawingHint() const {
    return QString::fromLatin1(kMainHint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void TDendrogramTwoWayGraphForm::buildMenus() {
    // The reserved-name check is read when the command runs: the main
    // window sets it after building the window.
    buildMenuBar(
        {
            {"&File", "OpenData", "&Open Data For Graph", {}, [this] { OpenDataClick(); }},
            {"&File", "SaveDataAs", "Save &Data For Graph As", {}, [this] { SaveFileAsClick(); }},
        },
        {
            {"Grou&ps", "SelectGroup", "&Select Grouping Variable", {}, [this] { SelectGroupClick(); }},
            {"Grou&ps", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
            {"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesClick(); }},
        },
        [this](const QString& name) {
            // With no check supplied by the host, each name gets 0.
            return host_.CheckReservedFileName ? host_.CheckReservedFileName(name) : 0;
        },
        {});
}

// ---- Reading -------------------------------------------------------------------------

void TDendrogramTwoWayGraphForm::invalidMsg() {
    // Undoes the wait cursor set by ReadDendrogram, so the message box appears with the normal
    // one.
    QApplication::restoreOverrideCursor();
    // CurrentFile needs no test here: ReadDendrogram calls this only after it got a non-empty
    // path, which requires that callback. The name must be read before the host's current file is
    // emptied below.
    platform::ui().messageBox(MsgKind::Error,
                              host_.CurrentFile() + QStringLiteral(" invalid two-way dendrogram file."));
    if (host_.SetCurrentFile)
        host_.SetCurrentFile(QString());
}

// Loads the matrix and the dendrogram file, checks that they belong together, and only then
// replaces the model. A false return leaves loaded_ as it was, so the callers decide what a
// failure means: showEvent closes the window, OpenDataClick clears the drawing and keeps it open.
bool TDendrogramTwoWayGraphForm::ReadDendrogram() {
    // The first visible row and column of the previous file could lie beyond the end of a smaller
    // new one.
    model_.firstVisible[0] = model_.firstVisible[1] = 0;
    matrix_ = host_.LoadMainMatrix ? host_.LoadMainMatrix() : nullptr;
    if (!matrix_)
        return false;
    const QString path = host_.CurrentFile ? host_.CurrentFile() : QString();
    if (path.isEmpty() || !QFileInfo(path).isReadable() || QFileInfo(path).isDir()) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not access ") + path);
        return false;
    }
    // Qt keeps override cursors on a stack, so each way out from here on must restore exactly
    // once. Messages also restore first, and the date question sets the cursor again when the user
    // goes on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Escape stops a long read (the key handler raises the abort request).
    state_.graphDrawState.gaugeAbortState = 0;
    // While this is set, Escape in keyPressEvent raises the abort state instead of closing the
    // window. The callback given to the reader passes on what UserAborted finds there.
    reading_ = true;
    dd::DendrogramReadResult r =
        dd::readDendrogramFile(path.toLocal8Bit().toStdString(), dd::DendrogramKind::TwoWay,
                               [this] { return UserAborted(state_.graphDrawState); });
    reading_ = false;
    state_.graphDrawState.gaugeAbortState = 0;
    if (r.aborted) {
        // Stopped by the user: no message, and the window closes.
        QApplication::restoreOverrideCursor();
        return false;
    }
    if (!r.ok) {
        invalidMsg();
        return false;
    }
    // The file names the matrix the clustering used by its date. The
    // clustering run is handed the matrix's age in the option file's form
    // and writes that; a file saved elsewhere may hold the file time.
    const QString mainPath = host_.MainMatrixPath ? host_.MainMatrixPath() : QString();
    // The date is compared in two forms: the text from GetFileDateText and the file time written
    // with a twelve-hour clock and no leading zeros in month, day or hour. A main matrix that
    // cannot be found gives an empty second form.
    const std::string now = GetFileDateText(mainPath.toLocal8Bit().toStdString());
    const QFileInfo mainInfo(mainPath);
    const std::string age =
        mainInfo.exists()
            ? mainInfo.lastModified().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")).toStdString()
            : std::string();
    // A different date only raises a question, because the matrix may still fit. Any answer but
    // Yes ends the read with the model untouched.
    if (!matrixDateMatches(r.file.dateText, now, age)) {
        QApplication::restoreOverrideCursor();
        const platform::MsgButton answer = platform::ui().messageBox(
            MsgKind::Warning,
            QStringLiteral(
                "Main matrix file date does not match the date on matrix used to create the dendrogram.\r"
                "Do you wish to continue?"),
            QString(), platform::Yes | platform::No);
        if (answer != platform::Yes)
            return false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // A different size cannot be waved through like the date: item numbers from the dendrogram
    // index the matrix directly, for instance when a cell is clicked, and would reach past its
    // rows or columns.
    const std::string mismatch = matrixSizeMismatch(matrix_->dataRows(), matrix_->dataColumns(),
                                                    static_cast<std::int64_t>(r.file.rows.names.size()),
                                                    static_cast<std::int64_t>(r.file.columns.names.size()));
    if (!mismatch.empty()) {
        QApplication::restoreOverrideCursor();
        platform::ui().messageBox(MsgKind::Error, LatinText(mismatch));
        return false;
    }
    // Comes after all the checks on the file, so a refused file does not overwrite the model. The
    // group matching below takes the row names from the new model and therefore has to follow.
    model_.assign(r.file);
    const bool built = makeGrayScale();
    QApplication::restoreOverrideCursor();
    if (!built)
        return false;
    outlines_->Reset();
    // The marked node is an index into the fusions of the old tree and may not exist in the new
    // one.
    markedNode_ = markedPart_ = -1;
    readGroupVariables();
    movables_->Title().setText(LatinText(model_.title));
    movables_->SetTextLabelFonts(makeGraphFont(state_.dendrogramFonts[5]), DendrogramForeground(state_),
                                 DendrogramBackground(state_.dendrogramOptions));
    setHint();
    setWindowTitle(QStringLiteral("Cluster Analysis Two-way Dendrogram - ") + QFileInfo(path).fileName());
    // Must be set before the layout call, which otherwise computes nothing and only hides the
    // movables.
    loaded_ = true;
    DendrogramPaintBoxResize();
    return true;
}

// Builds the cell coding from the whole matrix, reading values through a callback. It fails only
// when there is no matrix. The coding option may be changed on the way, and since it lives in the
// shared state_, the change outlasts this picture.
bool TDendrogramTwoWayGraphForm::makeGrayScale() {
    if (!matrix_)
        return false;
    const tavrel::app::MatrixSingles* m = matrix_;
    coding_.build(static_cast<int>(m->dataRows()), static_cast<int>(m->dataColumns()),
                  [m](int r, int c) { return m->value(r, c); });
    // Presence-absence means nothing with negative cells.
    if (coding_.hasNegativeCell() && state_.dendrogramOptions.MatrixCoding == 0)
        state_.dendrogramOptions.MatrixCoding = recordDefaults<TDendrogramOptions>().MatrixCoding;
    return true;
}

// ---- Group coding ------------------------------------------------------------------------

void TDendrogramTwoWayGraphForm::readGroupVariables() {
    // The rows are coded only when the second matrix names the same rows in
    // the same order; a mismatch is reported but never fails the read.
    groups_.Match(host_, model_.parts[0].tree.itemNames());
    // The menu is found by its object name, not by its title, which carries an ampersand.
    // Disabling the menu's action greys the whole entry in the menu bar when there is no variable
    // to group by.
    if (QMenu* groups = menuBar_->findChild<QMenu*>(QStringLiteral("Groups")))
        groups->menuAction()->setEnabled(!groups_.variables.empty());
    makeColorList();
}

void TDendrogramTwoWayGraphForm::SelectGroupClick() {
    // Select returns true when there is something to apply; the choice then goes through
    // UpdatePreferences, while a reordering below only repaints with the layout as it stands.
    if (!busy_ && groups_.Select(state_, this, runDialog_))
        UpdatePreferences();
}

void TDendrogramTwoWayGraphForm::ReorderCategoriesClick() {
    if (!busy_ && groups_.Reorder(state_, this, runDialog_, style_))
        view_->viewport()->update();
}

QRect TDendrogramTwoWayGraphForm::GroupLegendRect() const {
    const TDendrogramOptions& o = state_.dendrogramOptions;
    // An empty rectangle means that no group legend is on show. The option and the movable's own
    // Visible flag are both tested, because either can keep the legend off the drawing.
    if (!loaded_ || !HeatMapPainter::groupLegendShown(o, style_) || !movables_->GroupLegend().Visible)
        return {};
    return movables_->DrawingBox(movables_->GroupLegend());
}

// ---- Layout and drawing ----------------------------------------------------------------

void TDendrogramTwoWayGraphForm::DendrogramPaintBoxResize() {
    // Recomputes layout_ and then places everything that depends on it; it is to be called after
    // any change to names, node order, first visible items or fonts. The busy_ flag turns a nested
    // call into a plain repaint request, so the layout is not computed inside itself.
    if (!loaded_ || busy_) {
        if (!loaded_)
            placeMovables(); // nothing to show: every movable hides
        view_->viewport()->update();
        return;
    }
    busy_ = true;
    layout_ = TwoWayLayout::compute(
        state_.dendrogramOptions, TwoWayPainter::measure(state_, model_, style_, view_->viewport()),
        model_.parts[0].count(), model_.parts[1].count(), model_.firstVisible[0], model_.firstVisible[1]);
    const TDendrogramOptions& o = state_.dendrogramOptions;
    int width = layout_.width, height = layout_.height;
    if (o.ClusterTitle) {
        const QFontMetrics fm(makeGraphFont(state_.dendrogramFonts[0]));
        // Widens the drawing so a long title is not cut. With a layout 300 wide and a title 350
        // wide the width becomes 362, and centring the title then leaves (362 - 350) / 2 = 6
        // pixels on each side.
        width = std::max(width, fm.horizontalAdvance(LatinText(model_.title)) + 12);
    }
    if (o.ShowMatrixCodingLegend)
        width = std::max(width, layout_.leftMargin +
                                    HeatMapPainter::legendSize(o, state_.dendrogramFonts, 4).width() + 12);
    // The widened size is stored back because placeMovables centres the title by it and
    // PaintAndDraw derives the legend frame from it.
    layout_.width = width;
    layout_.height = height;
    // Cleared before the view is resized: PaintAndDraw returns at once while this is set, so a
    // repaint started by the resize would otherwise draw nothing.
    busy_ = false;
    view_->setDrawingSize(QSize(width, height));
    placeMovables();
}

// Puts the title and the two legends where layout_ wants them. It also runs with nothing loaded:
// the title's Visible then becomes false and both legend boxes stay empty, which is how the
// movables are hidden.
void TDendrogramTwoWayGraphForm::placeMovables() {
    const TDendrogramOptions& o = state_.dendrogramOptions;
    const TwoWayLayout& g = layout_;
    const QSize drawing(g.width, g.height);
    TMyLabel& title = movables_->Title();
    title.setFont(makeGraphFont(state_.dendrogramFonts[0]));
    title.FontColor = DendrogramForeground(state_);
    title.Visible = loaded_ && o.ClusterTitle && !title.text().isEmpty();
    // Centred across the drawing, 6 pixels from the top. A title 150 wide in a drawing 400 wide
    // starts at x = 125.
    movables_->PlaceTitle(QPoint((g.width - title.Width) / 2, 6), drawing);
    // The matrix-coding legend stands over the row tree, 12 pixels above
    // the row scales; the group legend above it.
    TwoWayBox coding, group;
    // The coding legend has to be placed first, since the box of the group legend is worked out
    // from it. When the coding legend is off, its empty box is passed on.
    if (loaded_ && o.ShowMatrixCodingLegend) {
        const QSize s =
            HeatMapPainter::legendSize(o, state_.dendrogramFonts, HeatMapPainter::codingSymbolSize(g.L));
        coding = g.codingLegendBox(s.width(), s.height());
    }
    if (loaded_ && HeatMapPainter::groupLegendShown(o, style_)) {
        const QSize s = DendrogramPainter::legendRect(
                            view_->viewport(), HeatMapPainter::legendFrame(g.width, g.height, g.symbolSize),
                            o, state_.dendrogramFonts, style_)
                            .size();
        group = g.groupLegendBox(s.width(), s.height(), coding);
    }
    const auto rect = [](const TwoWayBox& b) {
        return b.empty() ? QRect() : QRect(b.x, b.y, b.width, b.height);
    };
    movables_->PlaceLegend(movables_->GroupLegend(), rect(group), drawing);
    movables_->PlaceLegend(movables_->CodingLegend(), rect(coding), drawing);
    view_->viewport()->update();
}

// Draws the same picture for the screen and for output, from back to front: heat map and trees,
// outlines, node marker, legends, labels. It reads layout_ and does not recompute it, so a change
// to the model needs a layout run before the next paint.
void TDendrogramTwoWayGraphForm::PaintAndDraw(QPainter& p, bool bw, bool output, const QRect& clip) {
    if (!loaded_ || busy_)
        return;
    const TDendrogramOptions& o = state_.dendrogramOptions;
    const TwoWayLayout& g = layout_;
    const QColor fore = DendrogramForeground(state_);
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);
    TwoWayPicture picture{state_, model_, layout_, style_, coding_, matrix_};
    TwoWayPainter::paint(p, picture, bw, output, clip);
    // Outlines, cut at the first visible row and column.
    OutlineGrid og;
    og.origin = QPoint(g.cellLeft, g.cellTop);
    og.lineSpacing = g.L;
    og.firstRow = model_.firstVisible[0];
    og.firstColumn = model_.firstVisible[1];
    outlines_->Paint(p, og, bw, output, fore);
    // The marker only follows the mouse pointer, so it is left out of pictures and prints.
    if (!output && markedNode_ >= 0)
        TwoWayPainter::paintMarkedNode(p, picture, markedPart_, markedNode_);
    // The legends where they are laid out or were dragged to.
    if (movables_->CodingLegend().Visible)
        HeatMapPainter::paintLegend(p, state_.colorTables, movables_->DrawingBox(movables_->CodingLegend()),
                                    o, state_.dendrogramFonts, HeatMapPainter::codingSymbolSize(g.L), bw,
                                    output);
    if (movables_->GroupLegend().Visible) // lines thicker on output, as the scales of this window
        PaintPlacedGroupLegend(p, state_, *movables_, style_,
                               HeatMapPainter::legendFrame(g.width, g.height, g.symbolSize), o, bw, output,
                               output);
    // On screen the title and the text labels paint themselves over the
    // drawing; pictures and prints take them from here.
    if (output)
        movables_->DrawOnOutput(p, bw, fore);
}

// ---- Mouse and keys ------------------------------------------------------------------------

QPoint TDendrogramTwoWayGraphForm::CellAt(QPoint pt) const {
    // The result holds the column position in x and the row position in y, counted in display
    // order, not matrix order. A negative x tells the caller that the point is on no cell.
    if (!loaded_)
        return {-1, -1};
    const TwoWayPoint cell = layout_.cellAt(pt.x(), pt.y(), model_.parts[0].count(), model_.parts[1].count());
    return {cell.x, cell.y};
}

QPoint TDendrogramTwoWayGraphForm::CellCentre(int column, int row) const {
    // Positions count from the cell at cellLeft and cellTop. With cellLeft 100 and a line spacing
    // of 9, column 3 has its centre at 100 + 27 + 4 = 131.
    return {layout_.cellLeft + layout_.L * column + layout_.L / 2,
            layout_.cellTop + layout_.L * row + layout_.L / 2};
}

// Tries the row tree (part 0) and then the column tree (part 1), and returns the first fusion near
// the point. The loop counts in the caller's variable itself, so on a hit part already names the
// right tree; on a miss both part and the result are -1.
int TDendrogramTwoWayGraphForm::nodeAt(QPoint pt, int& part) const {
    for (part = 0; part < 2; ++part) {
        const auto& fusions = model_.parts[static_cast<std::size_t>(part)].tree.fusions();
        for (std::size_t k = 0; k < fusions.size(); ++k)
            if (layout_.nearNode(part, fusions[k].NodeX, fusions[k].NodeY, pt.x(), pt.y()))
                return static_cast<int>(k);
    }
    part = -1;
    return -1;
}

// k comes from a search of tree.fusions() but is used here on the part's own list, so the two must
// keep the same order. With 9 fusions, k = 7 gives m = 2 and the text "3 groups to 2 groups"; the
// last, k = 8, gives "2 groups to 1 group". A distance of 0.5 with minimum 0 and range 2 leaves
// 75.0% of the information.
QString TDendrogramTwoWayGraphForm::nodeHint(int part, int k) const {
    const TwoWayPart& tp = model_.parts[static_cast<std::size_t>(part)];
    const float d = static_cast<float>(tp.fusions[static_cast<std::size_t>(k)].objective);
    const int m = static_cast<int>(tp.fusions.size()) - k;
    return QString::number(static_cast<double>(d), 'f', 3) + QStringLiteral(" Distance\n") +
           QString::number((1.0 - static_cast<double>((d - tp.minDistance) / tp.range)) * 100.0, 'f', 1) +
           QStringLiteral("% Information Remaining\n") + QString::number(m + 1) +
           QStringLiteral(" groups to ") + QString::number(m) + QStringLiteral(" group") +
           (m == 1 ? QString() : QStringLiteral("s"));
}

// Offers the press to one taker after another: movables, marked node, name bands, cells. The order
// matters because their areas can overlap, and the first that applies ends the search.
void TDendrogramTwoWayGraphForm::mousePressed(QPoint pt, Qt::MouseButton b, QPoint global) {
    if (!loaded_)
        return;
    // Presses on the title, the legends and the text labels are theirs.
    if (!outlines_->Drawing() && movables_->At(pt - view_->scroll()))
        return;
    const TwoWayLayout& g = layout_;
    // The node is the one mouseMoved marked last. An armed outline that has not begun takes
    // precedence, so that its first corner can be set on a cell close to a node.
    if (markedNode_ >= 0 && !(outlines_->Armed() && !outlines_->Drawing())) {
        if (b == Qt::LeftButton) {
            QToolTip::showText(global, nodeHint(markedPart_, markedNode_), view_);
        } else if (b == Qt::RightButton) {
            // Flipping moves nodes, so the marker is dropped, the layout is computed anew, and
            // only then is the mouse position examined again to mark whatever node now lies under
            // the pointer.
            model_.parts[static_cast<std::size_t>(markedPart_)].tree.flip(markedNode_);
            markedNode_ = markedPart_ = -1;
            DendrogramPaintBoxResize();
            mouseMoved(pt);
        }
        return;
    }
    // The row names form an upright band and the column names a level one. In the corner where
    // they cross both tests hold, and the drag then shifts rows and columns together.
    const bool inRowNames =
        pt.x() >= g.rowLeavesX && pt.x() <= g.columnRegionLeft && pt.y() >= g.columnLeavesY;
    const bool inColumnNames =
        pt.y() >= g.columnLeavesY && pt.y() <= g.rowRegionTop && pt.x() >= g.rowLeavesX;
    if (inRowNames || inColumnNames) {
        cancelBox();
        draggingRows_ = inRowNames;
        draggingColumns_ = inColumnNames;
        // Kept in viewport coordinates, as mouseMoved passes them too. In drawing coordinates a
        // change of scroll would look like a movement of the mouse.
        rowDrag_.start = pt.y() - view_->scroll().y();
        columnDrag_.start = pt.x() - view_->scroll().x();
        view_->viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPoint cell = CellAt(pt);
    if (cell.x() < 0) {
        cancelBox();
        return;
    }
    // The cell gives display positions. The matrix needs the item numbers behind them, which
    // itemAt supplies, whereas tree.rows() is already in display order and takes the position as
    // it is.
    const int r = model_.parts[0].itemAt(cell.y()), c = model_.parts[1].itemAt(cell.x());
    const QString names = LatinText(model_.parts[0].tree.rows()[static_cast<std::size_t>(cell.y())].Name) +
                          QStringLiteral(", ") +
                          LatinText(model_.parts[1].tree.rows()[static_cast<std::size_t>(cell.x())].Name);
    const QString hint = names + QLatin1Char('\n') +
                         QString::number(matrix_ ? static_cast<double>(matrix_->value(r, c)) : 0.0, 'g', 15);
    if (b == Qt::LeftButton) {
        // The outline tool gets the left press first; the cell's names and value are shown only
        // when it does not take it.
        if (!outlines_->Press(cell))
            QToolTip::showText(global, hint, view_);
    } else if (b == Qt::RightButton) {
        outlines_->PopUp(cell, names, global);
    }
}

void TDendrogramTwoWayGraphForm::mouseMoved(QPoint pt) {
    if (!loaded_)
        return;
    if (draggingRows_ || draggingColumns_) {
        // Each drag updates its entry of firstVisible and reports whether it changed. Small
        // movements within one line thus cost no new layout.
        bool changed = false;
        if (draggingRows_)
            changed |= rowDrag_.moveTo(pt.y() - view_->scroll().y(), layout_.L, model_.firstVisible[0],
                                       model_.parts[0].count());
        if (draggingColumns_)
            changed |= columnDrag_.moveTo(pt.x() - view_->scroll().x(), layout_.L, model_.firstVisible[1],
                                          model_.parts[1].count());
        if (changed)
            DendrogramPaintBoxResize();
        return;
    }
    if (outlines_->Drawing()) {
        // The corner follows the mouse but stays within the visible columns: with cellLeft 100 and
        // spacing 10, x = 145 gives column 4, while x = 87 gives -1 and is raised to the first
        // visible one. The clamp requires firstVisible to be below the item count.
        const int q = std::clamp((pt.x() - layout_.cellLeft) / std::max(1, layout_.L), model_.firstVisible[1],
                                 model_.parts[1].count() - 1);
        const int r = std::clamp((pt.y() - layout_.cellTop) / std::max(1, layout_.L), model_.firstVisible[0],
                                 model_.parts[0].count() - 1);
        outlines_->MoveTo(QPoint(q, r));
        return;
    }
    int part = -1;
    const int k = nodeAt(pt, part);
    // Repaints only when the marked node changes, since this runs on each mouse movement.
    if (k != markedNode_ || part != markedPart_) {
        markedNode_ = k;
        markedPart_ = part;
        view_->viewport()->update();
    }
}

// A release first ends a drag of the names, then an outline being drawn. Only when neither was
// going on can a right button release open the menu of a movable.
void TDendrogramTwoWayGraphForm::mouseReleased(QPoint pt, Qt::MouseButton b) {
    if (draggingRows_ || draggingColumns_) {
        draggingRows_ = draggingColumns_ = false;
        view_->viewport()->unsetCursor();
        return;
    }
    if (outlines_->Drawing()) {
        outlines_->Release();
        return;
    }
    if (b == Qt::RightButton)
        movables_->PopupAt(pt - view_->scroll());
}

void TDendrogramTwoWayGraphForm::cancelBox() {
    outlines_->Cancel();
}

// Opens the line editor over the row or column name at the point. It stays shut while an outline
// is armed or being drawn, and on movables, where the click has another meaning.
void TDendrogramTwoWayGraphForm::EditName(QPoint pt) {
    if (!loaded_ || !state_.dendrogramOptions.RowLabels || outlines_->Armed() || outlines_->Drawing() ||
        movables_->At(pt - view_->scroll()))
        return;
    const TwoWayLayout& g = layout_;
    const int L = std::max(1, g.L);
    editedPart_ = -1;
    QPoint at;
    // The lower bound on y keeps the position from going negative. With rowTop 60 and spacing 12,
    // y = 100 gives position 3, and the editor goes to y = 60 + 36 - 2 = 94.
    if (pt.x() >= g.rowLeavesX && pt.x() <= g.cellLeft && pt.y() >= g.rowTop) {
        const int position = (pt.y() - g.rowTop) / L;
        if (position < model_.parts[0].count()) {
            editedPart_ = 0;
            editedPosition_ = position;
            at = QPoint(g.rowLeavesX + g.nameOffset - 2, g.rowTop + L * position - 2);
        }
    }
    // Tried only when no row name was hit, so row names win where the two areas meet.
    if (editedPart_ < 0 && pt.y() >= g.columnLeavesY && pt.y() <= g.cellTop && pt.x() >= g.columnLeft) {
        const int position = (pt.x() - g.columnLeft) / L;
        if (position < model_.parts[1].count()) {
            editedPart_ = 1;
            editedPosition_ = position;
            at = QPoint(g.columnLeft + L * position - 2, g.columnLeavesY + g.maxColumnNameWidth + 4);
        }
    }
    if (editedPart_ < 0)
        return;
    const QString name = LatinText(model_.parts[static_cast<std::size_t>(editedPart_)]
                                       .tree.rows()[static_cast<std::size_t>(editedPosition_)]
                                       .Name);
    // The place was worked out in drawing coordinates, but the editor needs its place in the
    // viewport.
    OpenNameEditor(state_, *nameEdit_, name, at - view_->scroll());
}

void TDendrogramTwoWayGraphForm::finishEdit(bool store) {
    if (editedPart_ < 0)
        return;
    const int part = editedPart_;
    // Cleared before the editor is hidden: should hiding it lead to a second call, that call finds
    // no edit open and returns, so the name is not stored twice.
    editedPart_ = -1;
    nameEdit_->hide();
    if (!store)
        return;
    // The position is in display order, as EditName recorded it. The layout follows because the
    // width of the names takes part in it.
    model_.parts[static_cast<std::size_t>(part)].tree.setRowName(editedPosition_,
                                                                 nameEdit_->text().toLatin1().toStdString());
    DendrogramPaintBoxResize();
}

// Plain keys move the scroll bars, which keep their values within range by themselves. With Ctrl,
// Home, End and the arrows change which rows and columns are shown at all; that alters the model's
// view and needs a new layout.
void TDendrogramTwoWayGraphForm::keyPressEvent(QKeyEvent* e) {
    using Shift = TwoWayDendrogram::ViewShift;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QScrollBar* v = view_->verticalScrollBar();
    QScrollBar* h = view_->horizontalScrollBar();
    const int step = std::max(1, layout_.maxLabelHeight);
    bool relayout = false;
    switch (e->key()) {
    case Qt::Key_Escape:
        // Escape stops a read or ends an outline being made; with neither,
        // it closes the window as it does every other graph window.
        if (reading_) {
            // Only raises the request; the read itself ends later, when its callback sees it. The
            // event is accepted below and not handed to QDialog, which would close the window on
            // Escape.
            state_.graphDrawState.gaugeAbortState = 1;
        } else if (!outlines_->Armed() && !outlines_->Drawing()) {
            reject();
            return;
        }
        cancelBox();
        e->accept();
        return;
    case Qt::Key_PageUp:
        v->setValue(v->value() - view_->viewport()->height());
        break;
    case Qt::Key_PageDown:
        v->setValue(v->value() + view_->viewport()->height());
        break;
    case Qt::Key_Home:
        if (ctrl)
            relayout = model_.shiftView(Shift::ShowAll);
        else
            view_->setScroll(QPoint(0, 0));
        break;
    case Qt::Key_End:
        if (ctrl)
            relayout = model_.shiftView(Shift::ShowLast);
        else
            view_->setScroll(QPoint(h->maximum(), v->maximum()));
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = e->key() == Qt::Key_Left;
        if (!ctrl)
            h->setValue(h->value() + (left ? -step : step));
        else
            relayout = model_.shiftView(left ? Shift::ColumnOut : Shift::ColumnIn);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = e->key() == Qt::Key_Up;
        if (!ctrl)
            v->setValue(v->value() + (up ? -step : step));
        else
            relayout = model_.shiftView(up ? Shift::RowOut : Shift::RowIn);
        break;
    }
    default:
        QDialog::keyPressEvent(e);
        return;
    }
    if (relayout)
        DendrogramPaintBoxResize();
}

void TDendrogramTwoWayGraphForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They must not read the file again, which would discard edits and outlines.
    if (e->spontaneous())
        return;
    askedAboutShades_ = false;
    outlines_->Reset();
    markedNode_ = markedPart_ = -1;
    editedPart_ = -1;
    nameEdit_->hide();
    // Keeps a repaint during the read from drawing the previous file.
    loaded_ = false;
    Output().ForgetLastGraphFileName();
    // Closing is queued so that it happens after this show event has been dealt with, not in the
    // middle of it.
    if (!ReadDendrogram())
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
}

// ---- Commands ---------------------------------------------------------------------------------

void TDendrogramTwoWayGraphForm::OpenDataClick() {
    if (!host_.OpenATwoWayDendrogram || !host_.OpenATwoWayDendrogram())
        return;
    if (!ReadDendrogram()) {
        // The client area is cleared; the window stays open.
        loaded_ = false;
        // An empty size removes the old drawing area; with loaded_ false nothing is painted into
        // it.
        view_->setDrawingSize(QSize());
    }
    view_->setScroll(QPoint(0, 0));
}

void TDendrogramTwoWayGraphForm::SaveFileAsClick() {
    if (!loaded_)
        return;
    const QString path =
        AskDendrogramSaveName(host_.CheckReservedFileName, QStringLiteral("Save Two-way Dendrogram As"),
                              QString(), QStringLiteral("Dendrogram two way file (*.twd);;All files (*.*)"));
    if (path.isEmpty())
        return;
    // A write that fails leaves the previous file in place and current.
    std::string reason;
    // What is written is the model as it stands, with edited title and names. The host's current
    // file, the window title and the history are touched only after the write has succeeded.
    if (!writeFileReplacing(path.toLocal8Bit().toStdString(), dd::formatTwoWayForWindow(model_.toFile()),
                            &reason)) {
        platform::ui().messageBox(
            MsgKind::Error, tavrel::app::WithReason(QStringLiteral("File access error ") + path, reason));
        return;
    }
    if (host_.SetCurrentFile)
        host_.SetCurrentFile(path);
    setWindowTitle(QStringLiteral("Cluster Analysis Two-way Dendrogram - ") + QFileInfo(path).fileName());
    if (host_.AddToHistory)
        host_.AddToHistory(path);
}

void TDendrogramTwoWayGraphForm::PreferencesClick() {
    // The form gets the address of the flag, not its value, so that it can note that the shades
    // question was asked. The flag lives here because it must outlast one run of the dialog;
    // showEvent clears it.
    runPreferences(TDendrogramTwoWayOptionsForm::Owner::TwoWay, [this](TDendrogramTwoWayOptionsForm& form) {
        form.SetGroupCoding(!groups_.variables.empty(), static_cast<int>(groups_.categories.size()),
                            &askedAboutShades_);
    });
}

void TDendrogramTwoWayGraphForm::OutlineWholeClick() {
    // Collects one tree's names in display order, so the lists offered match what the window shows
    // from top to bottom and from left to right.
    const auto names = [this](int part) {
        std::vector<std::string> out;
        for (const DendrogramItemRecord& r : model_.parts[part].tree.rows())
            out.push_back(r.Name);
        return out;
    };
    WholeOutlineChoice chosen;
    if (!AskWholeOutlines(
            this, host_.MainRecord ? host_.MainRecord() : nullptr, names(0), names(1),
            [this](QDialog& d) { return runDialog(d); }, chosen))
        return;
    const TDendrogramOptions& o = state_.dendrogramOptions;
    // New outlines take the box colour and weight set in the options at this moment.
    model_.outlineWhole(TwoWayDendrogram::Rows, chosen.rows, static_cast<TColor>(o.BoxDrawColor),
                        o.WeightBoxes);
    model_.outlineWhole(TwoWayDendrogram::Columns, chosen.columns, static_cast<TColor>(o.BoxDrawColor),
                        o.WeightBoxes);
    view_->viewport()->update();
}

} // namespace graphs
