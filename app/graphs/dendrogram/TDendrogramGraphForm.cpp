/*
 * Shows a cluster tree read from a file in a scrolling window, and lets the user mark and flip
 * nodes, shift rows, rename rows, colour rows by group, and print over several pages.
 * ReadDendrogram fills tree_, the group coding fills style_, and DendrogramPaintBoxResize turns
 * both with the options into layout_, which painting and mouse handling then use. Until loaded_ is
 * true nothing is drawn. Mouse points and layout_ are in drawing coordinates, while the title,
 * legend and text labels stand in viewport coordinates, so the scroll offset is added or taken off
 * between the two. Screen, export and print share PaintAndDraw.
 */
#include "graphs/dendrogram/TDendrogramGraphForm.h"

#include "matrix/core/TChildParams.h"
#include "matrix/core/ImportedMatrixNames.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/dendrogram/DendrogramGroupDialogs.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TDendrogramPages.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOutputSettings.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramView.h"
#include "graphs/dendrogram/DendrogramWindowSupport.h"
#include "graphs/dendrogram/TDendrogramOptionsForm.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace graphs {

using platform::MsgKind;

namespace {
// Latin-1 has one byte for each character, so characters outside it do not survive the conversion.
std::string bytes(const QString& s) {
    return s.toLatin1().toStdString();
}
// The lower bound matters as much as the upper: the mouse code divides by this spacing, and an
// option of 0 would otherwise divide by zero.
int spacingOf(const TDendrogramOptions& o) {
    return std::clamp<int>(o.LineSpacing, 1, 200);
}

} // namespace

TDendrogramGraphForm::TDendrogramGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                                           tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state) {
    setWindowTitle(QStringLiteral("Cluster Analysis Dendrogram"));
    help::connectHelp(*this, nullptr, help::DendrogramWindow); // F1: the window's page
    resize(640, 520);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    box->setMenuBar(menuBar_);
    view_ = new DendrogramView(this);
    box->addWidget(view_);
    // Each band is filled with the background before the tree is drawn on it. Only this request
    // sets storeNodes; the circle below, like NodeAt, works from NodeX and NodeY, so the painting
    // must come first.
    view_->PaintBand = [this](QPainter& p, int top, int bottom) {
        p.fillRect(QRect(0, top, view_->viewport()->width(), bottom - top),
                   toQColor(backgroundColor(state_.colorTables,
                                            checkedBackground(state_.dendrogramOptions.GraphColor), false)));
        DendrogramPaintRequest r;
        r.storeNodes = true;
        r.bandTop = top;
        r.bandBottom = bottom;
        PaintAndDraw(p, false, r);
        // marked_ may be -1 for no node, and is tested against the present tree before it is used
        // as an index.
        if (marked_ >= 0 && marked_ < static_cast<int>(tree_.fusions().size())) {
            // The marked node's circle.
            const FusionRecord& f = tree_.fusions()[static_cast<std::size_t>(marked_)];
            // The circle grows with the row spacing: a spacing of 12 gives h = 6 and a box from
            // NodeX - 5 to NodeX + 5, 11 pixels wide.
            const int h = spacingOf(state_.dendrogramOptions) / 2;
            const int bg = checkedBackground(state_.dendrogramOptions.GraphColor);
            p.setPen(toQColor(foregroundColor(state_.colorTables, bg)));
            p.setBrush(toQColor(backgroundColor(state_.colorTables, bg, false)));
            p.drawEllipse(
                QRect(QPoint(f.NodeX - h + 1, f.NodeY - h + 1), QPoint(f.NodeX + h - 1, f.NodeY + h - 1)));
        }
    };
    view_->Resized = [this] { DendrogramPaintBoxResize(); };
    view_->MouseMoved = [this](QPoint p) { mouseMoved(p); };
    view_->MousePressed = [this](QPoint p, Qt::MouseButton b) { mousePressed(p, b); };
    view_->MouseReleased = [this](QPoint p, Qt::MouseButton b) { mouseReleased(p, b); };
    view_->DoubleClicked = [this](QPoint p) { editRowLabel(p); };
    // The title, the legend and the text labels lie on the viewport and
    // move with the drawing when it scrolls.
    titleLabel_ = std::make_unique<TMyLabel>();
    titleLabel_->Name = QStringLiteral("TitleLabel");
    legend_ = std::make_unique<TLegendPlot>();
    LabelDragController::HostOptions host;
    host.drawState = &state_.graphDrawState;
    host.labelEdited = [this](TMyLabel*) { view_->viewport()->update(); };
    LabelDragController::instance().registerHost(view_->viewport(), host);
    // The controller drags only with a button down; the node under the
    // pointer is still marked as it moves.
    view_->viewport()->setMouseTracking(true);
    LabelDragController::instance().addLabel(view_->viewport(), titleLabel_.get());
    LabelDragController::LegendRegistration legendReg;
    legendReg.legend = legend_.get();
    // The legend's place is kept in drawing coordinates: a Top of 40 with the view scrolled by 100
    // is stored as 140. It goes into the members as well as style_, because makeColorList resets
    // style_ and fills these two fields back from the members.
    legendReg.markMoved = [this] {
        legendMoved_ = true;
        legendPos_ = QPoint(legend_->Left, legend_->Top + view_->scrollY());
        style_.legendMoved = true;
        style_.legendTopLeft = legendPos_;
    };
    legendReg.active = [this] { return loaded_; };
    // A double click on the legend opens the group symbols and colours.
    legend_->onDoubleClick = [this] { LegendEdit(); };
    LabelDragController::instance().addLegend(view_->viewport(), legendReg);
    textLabels_ = std::make_unique<TextLabelSet>(view_->viewport());
    textLabels_->Changed = [this] { setNormalHint(); };
    view_->PaintOverlay = [this](QPainter& p) {
        LabelDragController::instance().paintLabels(view_->viewport(), p);
    };
    // These objects hold viewport positions, so they are moved against the scroll to stay on the
    // same spot of the drawing.
    view_->Scrolled = [this](int dy) {
        titleLabel_->moveBy(0, -dy);
        legend_->moveBy(0, -dy);
        textLabels_->MoveAll(0, -dy);
    };
    // The one editor is a child of the viewport and is reused for whichever row is renamed. Its
    // events pass through eventFilter, which decides when the edit ends.
    rowEdit_ = new QLineEdit(view_->viewport());
    rowEdit_->hide();
    rowEdit_->installEventFilter(this);
    GraphOutputSource source;
    // Used for the picture as a whole, so no band is set. Lines are thickened for the printer
    // alone.
    source.draw = [this](QPainter& p, bool blackAndWhite, OutputTarget target) {
        DendrogramPaintRequest r;
        r.output = true;
        r.thickerLines = target == OutputTarget::Printer;
        PaintAndDraw(p, blackAndWhite, r);
    };
    // The picture is the whole drawing, every row included.
    source.size = [this] { return loaded_ ? QSize(layout_.width, layout_.height) : QSize(); };
    source.margin = 0;
    source.background = [this](bool bw) {
        return toQColor(
            backgroundColor(state_.colorTables, checkedBackground(state_.dendrogramOptions.GraphColor), bw));
    };
    source.saveBW = [this] { return state_.dendrogramOptions.SaveBW; };
    source.copyBW = [this] { return state_.dendrogramOptions.CopyBW; };
    source.printBW = [this] { return state_.dendrogramOptions.PrintBW; };
    source.setPrintBW = [this](bool on) { state_.dendrogramOptions.PrintBW = on; };
    source.transparentGif = [this] { return state_.dendrogramOptions.TransparentGif; };
    // A gray background keeps its grey in black and white.
    source.blackAndWhiteNeedsGreys = [this] {
        return checkedBackground(state_.dendrogramOptions.GraphColor) == 1;
    };
    source.parent = this;
    // Printed and previewed, the tree spreads over the pages the user asks
    // for; each page shows its band of the drawing.
    source.pageCount = [this] { return std::clamp(state_.dendrogramPrintingPages, 1, 100); };
    source.setPageCount = [this](int pages) { state_.dendrogramPrintingPages = std::clamp(pages, 1, 100); };
    source.pageSize = [this](int pages, int) { return pageExtent(pages); };
    source.drawPage = [this](QPainter& p, bool blackAndWhite, int pages, int page) {
        // Pages arrive here counted from 0, but pageBand counts from 1 as in PrintPages, so page 0
        // asks for band 1.
        paintPage(p, blackAndWhite, pageBand(layout_.height, pages, page + 1));
    };
    source.print = [this] { PrintClick(); };
    // The source is moved away here, so its callbacks must be set before this line.
    SetOutput(state_.outputSettings, std::move(source));
    buildMenus();
    ShowOutputStateInMenus(*this, menuBar_);
    setNormalHint();
}

// The labels are cleared and the host unregistered while the viewport still exists: as a child
// widget it is destroyed later, by the QWidget base. Without this the shared controller would keep
// an entry for a viewport that is gone.
TDendrogramGraphForm::~TDendrogramGraphForm() {
    textLabels_->Clear();
    LabelDragController::instance().unregisterHost(view_->viewport());
}

// Dialogs opened through here can be answered by a caller's function; runDialog_ is also handed on
// to the group dialogs and the preferences form. Either way the result is the dialog's code.
int TDendrogramGraphForm::runDialog(QDialog& d) {
    return runDialog_ ? runDialog_(d) : d.exec();
}

void TDendrogramGraphForm::buildMenus() {
    ClusterMenuHandlers handlers;
    handlers.openPreferences = [this] {
        // The window is recomputed only when a preferences file was really taken in.
        if (OpenDendrogramPreferences(state_))
            UpdatePreferences();
    };
    handlers.savePreferencesAs = [this] {
        SaveDendrogramPreferencesAs(state_, host_.CheckReservedFileName, QStringLiteral("Could not write "));
    };
    handlers.print = [this] { PrintClick(); };
    handlers.addTextLabel = [this] { TextSpeedButtonClick(); };
    handlers.editResolutionCaption = "Resolution";
    const std::vector<GraphMenuItem> table = ClusterGraphMenuTable(
        *this, handlers,
        {
            {"&File", "OpenData", "Open Data For &Graph", {}, [this] { OpenDataClick(); }},
            {"&File", "SaveDataAs", "Save &Data For Graph As", {}, [this] { SaveDataAsClick(); }},
        },
        {
            {"Grou&ps", "SelectGroup", "&Select Grouping Variable", {}, [this] { SelectGroupClick(); }},
            {"Grou&ps", "ReorderCategories", "&Reorder Categories", {}, [this] { ReorderCategoriesClick(); }},
            {"&Options", "Preferences", "&Preferences", {}, [this] { PreferencesClick(); }},
        });
    for (QMenu* menu : AddMenuItems(menuBar_, table)) {
        // The object name is the title without its mnemonic mark, so "Grou&ps" becomes "Groups".
        // ReadDendrogram finds the menu by that name to switch it on or off, so a new title needs
        // a change there too.
        menu->setObjectName(menu->title().remove(QLatin1Char('&')));
    }
    AddHelpMenu(menuBar_);
}

// ---- Reading ---------------------------------------------------------------------

void TDendrogramGraphForm::invalidFile(int line) {
    QString text = host_.CurrentFile() + QStringLiteral(" invalid dendrogram file.");
    if (line > 0)
        text += QStringLiteral(" Error in line ") + QString::number(line);
    platform::ui().messageBox(MsgKind::Error, text);
    if (host_.SetCurrentFile)
        host_.SetCurrentFile(QString());
}

// Drops the old tree, shift, marking and groups before anything can fail, so each failing path
// ends in an empty window. It returns true only once the new tree is laid out. Failures show a
// message, except a stop by the user.
bool TDendrogramGraphForm::ReadDendrogram() {
    rowShift_ = 0;
    marked_ = -1;
    loaded_ = false;
    tree_.clear();
    style_ = {};
    groups_.Clear();
    const QString path = host_.CurrentFile ? host_.CurrentFile() : QString();
    const std::string local = path.toLocal8Bit().toStdString();
    if (path.isEmpty() || !QFileInfo(path).isReadable() || QFileInfo(path).isDir()) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not access ") + path);
        DendrogramPaintBoxResize();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Escape stops a long read (the key handler raises the abort request).
    state_.graphDrawState.gaugeAbortState = 0;
    // While this is set, Escape in keyPressEvent raises the abort request instead of closing the
    // window. The callback passed to the reader looks at that request.
    reading_ = true;
    tavrel::dendro::DendrogramReadResult r = tavrel::dendro::readDendrogramFile(
        local, tavrel::dendro::DendrogramKind::OneWay, [this] { return UserAborted(state_.graphDrawState); });
    reading_ = false;
    state_.graphDrawState.gaugeAbortState = 0;
    QApplication::restoreOverrideCursor();
    // Tested before r.ok, so a stopped read is not reported as an invalid file.
    if (r.aborted) {
        // Stopped by the user: no message, nothing shown.
        DendrogramPaintBoxResize();
        return false;
    }
    if (!r.ok) {
        // A line is named once a fusion line has been taken in.
        invalidFile(r.file.rows.fusions.empty() ? 0 : r.errorLine);
        DendrogramPaintBoxResize();
        return false;
    }
    tree_.assign(r.file);
    // A new tree puts its title and legend back in their places.
    titleLabel_->setText(LatinText(tree_.title()));
    titleLabel_->Moved = false;
    legendMoved_ = false;
    // The names check against the second matrix decides whether the rows
    // can be coded by its groups.
    groups_.Match(host_, tree_.itemNames());
    if (QMenu* groups = menuBar_->findChild<QMenu*>(QStringLiteral("Groups")))
        groups->menuAction()->setEnabled(!groups_.variables.empty());
    makeColorList();
    setWindowTitle(QStringLiteral("Cluster Analysis Dendrogram - ") + QFileInfo(path).fileName() +
                   otherDataNote());
    // Set before the layout call, which would otherwise empty the layout and give the view a
    // height of 0.
    loaded_ = true;
    DendrogramPaintBoxResize();
    return true;
}

namespace {

// The names as a sorted list, blanks around each left out.
std::vector<std::string> sortedNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string& n : names) {
        const std::size_t first = n.find_first_not_of(' ');
        // A name of blanks alone becomes empty. For " a b " the first letter is at 1 and the last
        // at 3, so 3 characters, "a b", are kept; inner blanks stay.
        out.push_back(first == std::string::npos ? std::string()
                                                 : n.substr(first, n.find_last_not_of(' ') - first + 1));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

QString TDendrogramGraphForm::otherDataNote() const {
    // A tree is of the main matrix when its items are that matrix's rows or
    // its columns; the window otherwise says it is of other data (a tree
    // from before rows were deleted, or of another matrix).
    const tavrel::app::TChildParams* main = host_.MainRecord ? host_.MainRecord() : nullptr;
    if (!main || !main->window || main->fileName.empty())
        return {};
    // Sorting makes the comparison blind to the order the tree puts its items in, but repeated
    // names still count: A, B, B does not equal A, B.
    const std::vector<std::string> items = sortedNames(tree_.itemNames());
    if (items == sortedNames(main->rowNames) || items == sortedNames(main->columnNames))
        return {};
    return QStringLiteral(" (") + QString::number(static_cast<qsizetype>(items.size())) +
           QStringLiteral(" items: not the rows or columns of the main matrix ") +
           QString::fromStdString(tavrel::app::ShownFileName(*main)) + QLatin1Char(')');
}

// Starts from an empty style so that nothing of the former grouping remains, then puts the
// legend's place back, which would otherwise be lost at each change of preferences.
void TDendrogramGraphForm::makeColorList() {
    style_ = {};
    style_.legendMoved = legendMoved_;
    style_.legendTopLeft = legendPos_;
    groups_.Build(host_, tree_.rowCount(), style_);
}

// ---- Layout and drawing ------------------------------------------------------------

DendrogramMetrics TDendrogramGraphForm::measure() const {
    const FontsOf<TDendrogramOptions>& fonts = state_.dendrogramFonts;
    DendrogramMetrics m;
    const QFontMetrics rowFm(makeGraphFont(fonts[2]));
    for (const DendrogramItemRecord& r : tree_.rows())
        m.labelWidth = std::max(m.labelWidth, rowFm.horizontalAdvance(LatinText(r.Name)));
    m.labelHeight = rowFm.height();
    m.headerHeight = QFontMetrics(makeGraphFont(fonts[1])).height();
    const QFontMetrics tickFm(makeGraphFont(fonts[3]));
    m.tickLabelHeight = tickFm.height();
    m.titleHeight = QFontMetrics(makeGraphFont(fonts[0])).height();
    m.zeroTickWidth = tickFm.horizontalAdvance(QStringLiteral("0"));
    m.largestTickWidth = tickFm.horizontalAdvance(LatinText(GetDenFloat(tree_.largestDistance())));
    m.hundredWidth = tickFm.horizontalAdvance(QStringLiteral("100"));
    return m;
}

// Recomputes the layout and everything that hangs on it; call it after a change to the tree, the
// options, the row shift or the width. The legend can be measured only against a first layout,
// which may then give up room for it, so the height and labels are set last.
void TDendrogramGraphForm::DendrogramPaintBoxResize() {
    if (!loaded_) {
        layout_ = {};
        view_->setDrawingHeight(0);
        return;
    }
    layout_ = DendrogramLayout::compute(state_.dendrogramOptions, measure(), view_->viewport()->width(),
                                        tree_.rowCount(), rowShift_, !style_.itemColor.empty());
    // The legend stands at the top right, where the last fusions join: at
    // its own place it takes a band right of the tree and the scales
    // instead of covering them. A legend the user put elsewhere takes none.
    const QRect legend = DendrogramPainter::legendRect(view_->viewport(), layout_, state_.dendrogramOptions,
                                                       state_.dendrogramFonts, style_);
    // The legend counts as unmoved when it stands exactly at its standard corner. In a drawing 600
    // wide, a legend 120 wide has its left at 474, and 132 pixels are reserved: its width and 6 on
    // either side.
    if (!legend.isEmpty() &&
        legend.topLeft() == QPoint(layout_.width - legend.width() - 6, layout_.treeTop + 6))
        layout_.reserveRight(legend.width() + 12);
    view_->setDrawingHeight(layout_.height);
    placeLabels();
}

// Puts the title and legend at their viewport positions for the present layout and scroll. The
// legend's box is computed again because reserveRight may have changed the layout since.
void TDendrogramGraphForm::placeLabels() {
    const TDendrogramOptions& o = state_.dendrogramOptions;
    const int scroll = view_->scrollY();
    titleLabel_->setFont(makeGraphFont(state_.dendrogramFonts[0]));
    titleLabel_->FontColor = toQColor(foregroundColor(state_.colorTables, checkedBackground(o.GraphColor)));
    titleLabel_->Visible = loaded_ && o.ClusterTitle;
    // A title dragged out of the drawing goes back to the top centre.
    const int top = titleLabel_->Top + scroll;
    if (titleLabel_->Moved &&
        (titleLabel_->Left < 0 || titleLabel_->Left > layout_.width - titleLabel_->Width || top < 0 ||
         top > layout_.height - titleLabel_->Height))
        titleLabel_->Moved = false;
    if (!titleLabel_->Moved) {
        // With a drawing 600 wide and a title 200 wide, Left is 200. Scrolled by 50, Top is 6 - 50
        // = -44, above the visible part.
        titleLabel_->Left = (layout_.width - titleLabel_->Width) / 2;
        titleLabel_->Top = 6 - scroll;
    }
    const QRect box =
        loaded_ ? DendrogramPainter::legendRect(view_->viewport(), layout_, o, state_.dendrogramFonts, style_)
                : QRect();
    legend_->Visible = !box.isEmpty();
    legend_->Left = box.left();
    legend_->Top = box.top() - scroll;
    legend_->Width = box.width();
    legend_->Height = box.height();
}

QPoint TDendrogramGraphForm::toViewport(QPoint p) const {
    return QPoint(p.x(), p.y() - view_->scrollY());
}

// Takes a viewport point, so callers holding a drawing point convert it with toViewport first. A
// hidden title or legend does not catch the mouse.
bool TDendrogramGraphForm::onLabel(QPoint v) const {
    return (titleLabel_->Visible && titleLabel_->bounds().contains(v)) ||
           (legend_->Visible && legend_->bounds().contains(v)) || textLabels_->At(v) != nullptr;
}

void TDendrogramGraphForm::TextSpeedButtonClick() {
    if (!loaded_)
        return;
    const int background = checkedBackground(state_.dendrogramOptions.GraphColor);
    textLabels_->Add(makeGraphFont(state_.dendrogramFonts[5]),
                     toQColor(foregroundColor(state_.colorTables, background)), QPoint(3, 3));
}

// The one way to the painter for screen, picture and page. It completes a copy of the request with
// the title's text and place, so callers set only what differs between them: the band, the output
// flag, line thickness and node storing.
void TDendrogramGraphForm::PaintAndDraw(QPainter& painter, bool blackAndWhite,
                                        const DendrogramPaintRequest& request) {
    if (!loaded_)
        return;
    DendrogramPaintRequest r = request;
    r.blackAndWhite = blackAndWhite;
    // On output the title and the text labels are drawn where the user left
    // them (on screen they paint themselves over the drawing).
    const int scroll = view_->scrollY();
    // A title given in the request takes precedence over the label's text.
    if (r.title.isEmpty())
        r.title = titleLabel_->text();
    r.titlePlaced = true;
    r.titleTopLeft = QPoint(titleLabel_->Left, titleLabel_->Top + scroll);
    DendrogramPainter::paint(painter, state_.colorTables, tree_, layout_, state_.dendrogramOptions,
                             state_.dendrogramFonts, style_, r);
    // Text labels hold viewport positions, so the offset carries the scroll and, for a printed
    // page, the start of its band: a band from 800 with the view scrolled by 100 gives 700, a
    // whole picture -100.
    if (r.output)
        textLabels_->DrawOnOutput(
            painter, blackAndWhite,
            toQColor(
                foregroundColor(state_.colorTables, checkedBackground(state_.dendrogramOptions.GraphColor))),
            QPoint(0, (r.printedPage ? r.bandTop : 0) - scroll));
}

// The shift is the number of rows skipped at the top, from 0 to the row count less 1, so at least
// one row stays in view. Values outside are ignored, not limited, and an unchanged shift costs no
// layout.
void TDendrogramGraphForm::SetRowShift(int shift) {
    if (shift < 0 || shift > std::max(0, tree_.rowCount() - 1) || shift == rowShift_)
        return;
    rowShift_ = shift;
    DendrogramPaintBoxResize();
}

// ---- Nodes -------------------------------------------------------------------------

int TDendrogramGraphForm::NodeAt(QPoint p) const {
    const auto& fusions = tree_.fusions();
    for (std::size_t k = 0; k < fusions.size(); ++k)
        if (nodeMarkerContains(fusions[k].NodeX, fusions[k].NodeY, spacingOf(state_.dendrogramOptions), p.x(),
                               p.y()))
            return static_cast<int>(k);
    return -1;
}

// k must be a valid index. A distance of 2.5 on a scale divisor of 10 leaves (1 - 0.25) * 100 =
// 75.0% information. With 9 fusions, k = 0 reads "10 groups to 9 groups" and k = 8 reads "2 groups
// to 1 group", which is why the last one gets no s.
QString TDendrogramGraphForm::NodeHint(int k) const {
    const FusionRecord& f = tree_.fusions()[static_cast<std::size_t>(k)];
    const int count = static_cast<int>(tree_.fusions().size());
    const double info = (1.0 - static_cast<double>(f.Distance) / tree_.scaleDivisor()) * 100.0;
    QString text = QString::number(static_cast<double>(f.Distance), 'f', 3) + QStringLiteral(" Distance\r") +
                   QString::number(info, 'f', 1) + QStringLiteral("% Information Remaining\r") +
                   QString::number(count - k + 1) + QStringLiteral(" groups to ") +
                   QString::number(count - k) + QStringLiteral(" group");
    if (k != count - 1)
        text += QLatin1Char('s');
    return text;
}

bool TDendrogramGraphForm::FlipNode(int k) {
    if (!tree_.flip(k))
        return false;
    // The flip moves nodes about, so the old marking is dropped before the new layout and repaint.
    marked_ = -1;
    DendrogramPaintBoxResize();
    view_->viewport()->update();
    return true;
}

// Puts the general help back as the tooltip, in place of a node's values. The lines on text labels
// are added only while there are some, and with ShowHints off the tooltip is empty.
void TDendrogramGraphForm::setNormalHint() {
    QString hint = QStringLiteral(
        "Left click node for value\nRight click node to flip order\nDrag row names to shift view");
    if (textLabels_ && !textLabels_->Empty())
        hint += QLatin1Char('\n') + TextLabelSet::Hint();
    view_->viewport()->setToolTip(state_.dendrogramOptions.ShowHints ? hint : QString());
}

void TDendrogramGraphForm::mouseMoved(QPoint p) {
    if (dragging_) {
        const int screenY = p.y() - view_->scrollY();
        // Whole rows moved since the drag began, upwards counted as positive, so pulling the names
        // up raises the shift. The difference is taken in viewport coordinates, which do not
        // change if the drawing scrolls.
        const int n = (dragY_ - screenY) / spacingOf(state_.dendrogramOptions);
        if (n != 0) {
            // The part of a row left over is kept for the next move, so slow drags are not lost.
            // With spacing 12, dragY_ 200 and the mouse at 170, n is 2 and dragY_ becomes 170 + 6
            // = 176.
            dragY_ = screenY + (dragY_ - screenY) % spacingOf(state_.dendrogramOptions);
            const int shift = rowShift_ + n;
            if (shift >= 0 && shift <= tree_.rowCount() - 1)
                SetRowShift(shift);
        }
        return;
    }
    const int k = NodeAt(p);
    // A repaint is asked for only when the marked node changes, not at each mouse move.
    if (k != marked_) {
        marked_ = k;
        view_->viewport()->update();
    }
}

void TDendrogramGraphForm::mousePressed(QPoint p, Qt::MouseButton button) {
    // Presses on the title, the legend and the text labels are theirs.
    if (onLabel(toViewport(p)))
        return;
    if (marked_ < 0) {
        // With no node marked, a press in the column of row names below treeTop starts a row drag.
        // The button is not looked at, so either one will do.
        if (p.x() >= 6 && p.x() <= layout_.leftMargin && p.y() >= layout_.treeTop) {
            dragging_ = true;
            dragY_ = p.y() - view_->scrollY();
            view_->viewport()->setCursor(Qt::ForbiddenCursor);
        }
        return;
    }
    if (button == Qt::LeftButton) {
        const QString hint = NodeHint(marked_);
        // Set as the tooltip too, not just shown once; mouseReleased puts the normal hint back.
        view_->viewport()->setToolTip(hint);
        QToolTip::showText(view_->viewport()->mapToGlobal(QPoint(p.x(), p.y() - view_->scrollY())), hint,
                           view_->viewport());
    } else if (button == Qt::RightButton) {
        const int k = marked_;
        FlipNode(k);
        // FlipNode clears the marking, so the pointer's position is looked up again at once
        // instead of waiting for the next move.
        mouseMoved(p);
    }
}

void TDendrogramGraphForm::mouseReleased(QPoint p, Qt::MouseButton button) {
    // The text label's menu opens on release of the right button, but not at the end of a row
    // drag, which must reach the block below to be closed.
    if (button == Qt::RightButton && !dragging_)
        if (TMyLabel* label = textLabels_->At(toViewport(p))) {
            textLabels_->Popup(label, view_->viewport()->mapToGlobal(toViewport(p)));
            return;
        }
    if (dragging_) {
        dragging_ = false;
        view_->viewport()->unsetCursor();
        return;
    }
    setNormalHint();
}

// ---- Row labels --------------------------------------------------------------------

void TDendrogramGraphForm::editRowLabel(QPoint p) {
    if (onLabel(toViewport(p)))
        return;
    if (!state_.dendrogramOptions.RowLabels || p.x() < 6 || p.x() > layout_.leftMargin ||
        p.y() < layout_.treeTop)
        return;
    // d is the row as drawn and position the row in the tree. With treeTop 60, spacing 12, a click
    // at 90 and a shift of 5, d is 2 and position 7. The test against treeTop above keeps d from
    // being negative.
    const int d = (p.y() - layout_.treeTop) / spacingOf(state_.dendrogramOptions);
    const int position = d + rowShift_;
    if (position >= tree_.rowCount())
        return;
    editPosition_ = position;
    editing_ = true;
    const QFont f = makeGraphFont(state_.dendrogramFonts[2]);
    const QString text = LatinText(tree_.rows()[static_cast<std::size_t>(position)].Name);
    rowEdit_->setFont(f);
    rowEdit_->setText(text);
    // Placed by d, not position, since the shifted rows are not drawn; the scroll is taken off
    // because the editor lives in the viewport.
    rowEdit_->setGeometry(4, d * spacingOf(state_.dendrogramOptions) + layout_.treeTop - view_->scrollY() - 2,
                          QFontMetrics(f).horizontalAdvance(text) + 8, QFontMetrics(f).height() + 4);
    rowEdit_->setCursorPosition(0);
    rowEdit_->show();
    rowEdit_->setFocus();
}

void TDendrogramGraphForm::finishEdit(bool store) {
    if (!editing_)
        return;
    // Cleared before hide(), which can take the focus away and so lead to another call; that call
    // then returns at once and the name is not stored twice.
    editing_ = false;
    if (store)
        tree_.setRowName(editPosition_, bytes(rowEdit_->text()));
    rowEdit_->hide();
    // Needed because the new name may be wider or narrower than the widest so far, which moves the
    // left margin.
    DendrogramPaintBoxResize();
}

// True stops the event from reaching the editor. Other objects' events, and those NameEditorEvent
// does not take, go on to QDialog.
bool TDendrogramGraphForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == rowEdit_ && NameEditorEvent(e, [this](bool store) { finishEdit(store); }))
        return true;
    return QDialog::eventFilter(watched, e);
}

// With Ctrl the Home, End, Up and Down keys shift the rows through SetRowShift, which ignores
// steps past either end; without it they scroll the view. Handled keys return without calling
// QDialog, so they have no second effect there.
void TDendrogramGraphForm::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int last = std::max(0, tree_.rowCount() - 1);
    switch (e->key()) {
    case Qt::Key_End:
        if (ctrl)
            SetRowShift(last);
        else
            view_->setScrollY(layout_.height);
        return;
    case Qt::Key_Home:
        if (ctrl)
            SetRowShift(0);
        else
            view_->setScrollY(0);
        return;
    case Qt::Key_Up:
        if (ctrl)
            SetRowShift(rowShift_ + 1);
        else
            view_->setScrollY(view_->scrollY() -
                              QFontMetrics(makeGraphFont(state_.dendrogramFonts[2])).height());
        return;
    case Qt::Key_Down:
        if (ctrl)
            SetRowShift(rowShift_ - 1);
        else
            view_->setScrollY(view_->scrollY() +
                              QFontMetrics(makeGraphFont(state_.dendrogramFonts[2])).height());
        return;
    case Qt::Key_PageUp:
        view_->setScrollY(view_->scrollY() - view_->viewport()->height());
        return;
    case Qt::Key_PageDown:
        view_->setScrollY(view_->scrollY() + view_->viewport()->height());
        return;
    case Qt::Key_Escape:
        // Escape stops a read in progress; otherwise it closes the window
        // as it does every other graph window.
        if (reading_)
            state_.graphDrawState.gaugeAbortState = 1;
        else
            reject();
        setNormalHint();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TDendrogramGraphForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, as when a minimised window is restored.
    // Reading again then would throw away the row shift, flips and renamed rows.
    if (e->spontaneous())
        return;
    // Each showing reads the file anew; a file that fails closes the window.
    Output().ForgetLastGraphFileName();
    askedAboutShades_ = false;
    if (!ReadDendrogram())
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
}

// ---- Commands ----------------------------------------------------------------------

void TDendrogramGraphForm::OpenDataClick() {
    // The file is read only after the host's open command reports success. Unlike on showing, a
    // failed read here leaves the window open and empty.
    if (host_.OpenADendrogram && host_.OpenADendrogram()) {
        ReadDendrogram();
        view_->setScrollY(0);
    }
}

void TDendrogramGraphForm::SaveDataAsClick() {
    const QString current = host_.CurrentFile();
    const QString path =
        AskDendrogramSaveName(host_.CheckReservedFileName, QStringLiteral("Save Dendrogram As"), QString(),
                              QStringLiteral("Dendrogram file (*.den);;All files (*.*)"));
    if (path.isEmpty())
        return;
    // The host gets just the two paths and tree_ takes no part. On success the window goes over to
    // the new file and its name appears in the title.
    if (host_.CopyFile && host_.CopyFile(current, path)) {
        host_.SetCurrentFile(path);
        setWindowTitle(QStringLiteral("Cluster Analysis Dendrogram - ") + QFileInfo(path).fileName());
    }
    if (host_.AddToHistory)
        host_.AddToHistory(path);
}

// The colours come first because the layout asks whether style_.itemColor is empty; the other way
// round it would be computed for the former grouping.
void TDendrogramGraphForm::UpdatePreferences() {
    makeColorList();
    setNormalHint();
    DendrogramPaintBoxResize();
}

void TDendrogramGraphForm::ReorderCategoriesClick() {
    // Reorder works on style_ directly, so a repaint is enough and no new layout is made.
    if (groups_.Reorder(state_, this, runDialog_, style_))
        view_->viewport()->update();
}

void TDendrogramGraphForm::LegendEdit() {
    if (groups_.EditLegend(state_, this, runDialog_))
        UpdatePreferences();
}

void TDendrogramGraphForm::PreferencesClick() {
    TDendrogramOptionsForm form(state_, this, preferencesTab_);
    form.SetShadesQuestion(static_cast<int>(groups_.categories.size()), &askedAboutShades_);
    // The form can call this while it is still open, and acceptance below updates once more. The
    // page last shown is remembered even if the form is cancelled.
    form.SetApplySettings([this] { UpdatePreferences(); });
    form.SetRunDialog(runDialog_);
    const int result = runDialog(form);
    preferencesTab_ = form.Page();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

void TDendrogramGraphForm::SelectGroupClick() {
    if (groups_.Select(state_, this, runDialog_))
        UpdatePreferences();
}

// ---- Printing ----------------------------------------------------------------------

int TDendrogramGraphForm::SuggestedPages(int pageHeight, int printerDpi) const {
    const double s = static_cast<double>(printerDpi) / kReferenceDpi;
    const double fill =
        std::max(1, pageHeight * std::clamp<int>(state_.outputSettings.PrintPagePercent, 1, 100) / 100);
    return std::max(1, static_cast<int>(std::ceil(layout_.height * s / fill)));
}

// Each page gets the height of a band plus two half text heights, so all pages share one size and
// therefore one print scale.
QSize TDendrogramGraphForm::pageExtent(int pages) const {
    // A row whose text begins at the bottom of a band is drawn whole.
    return QSize(layout_.width, pageBandHeight(layout_.height, pages) + 2 * layout_.halfHeight);
}

void TDendrogramGraphForm::paintPage(QPainter& p, bool blackAndWhite, const PageBand& band) {
    DendrogramPaintRequest r;
    r.output = true;
    r.printedPage = true;
    r.thickerLines = true;
    r.bandTop = band.top;
    r.bandBottom = band.bottom;
    PaintAndDraw(p, blackAndWhite, r);
}

// Prints pages from to to, both counted from 1 and included, and returns how many were printed. If
// the printer cannot be started the loop ends, and the count covers the pages done before.
int TDendrogramGraphForm::PrintPages(QPrinter& printer, int pages, int from, int to) {
    if (!loaded_)
        return 0;
    pages = std::max(1, pages);
    int jobs = 0;
    const QString baseName = printer.outputFileName();
    for (int page = 1; page <= pages; ++page) {
        if (page < from || page > to)
            continue;
        const PageBand band = pageBand(layout_.height, pages, page);
        // Each page is a job of its own; to a file, each job gets its own.
        if (!baseName.isEmpty() && to > from) {
            QFileInfo info(baseName);
            printer.setOutputFileName(info.path() + QLatin1Char('/') + info.completeBaseName() +
                                      QLatin1Char('-') + QString::number(page) + QLatin1Char('.') +
                                      info.suffix());
        }
        printer.setDocName(QStringLiteral("Tavrel"));
        QPainter p;
        if (!p.begin(&printer))
            break;
        // The band fills the page's share of the page setup, equally scaled
        // both ways, placed in the free space as the page setup says.
        const QRect pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
        const QSize extent = pageExtent(pages);
        const TOutputSettings& out = state_.outputSettings;
        const double share = std::clamp<int>(out.PrintPagePercent, 1, 100) / 100.0;
        // The smaller ratio wins so that both directions fit. On 4000 by 6000 pixels at full
        // share, an extent of 800 by 1000 gives 5 and 6, so 5 is used; 1000 pixels stay free in
        // height, and a top margin of 50% takes 500 of them.
        const double scale = std::min(pageRect.width() * share / std::max(1, extent.width()),
                                      pageRect.height() * share / std::max(1, extent.height()));
        const double freeX = pageRect.width() - extent.width() * scale;
        const double freeY = pageRect.height() - extent.height() * scale;
        // The margins are in printer pixels, so the shift must come before the scaling.
        p.translate(freeX * std::clamp<int>(out.PrintLeftMarginPercent, 0, 100) / 100.0,
                    freeY * std::clamp<int>(out.PrintTopMarginPercent, 0, 100) / 100.0);
        p.scale(scale, scale);
        // Keeps what belongs to the neighbouring bands from running out of this page's area into
        // the margins.
        p.setClipRect(QRect(QPoint(0, 0), extent));
        const bool bw = state_.dendrogramOptions.PrintBW;
        p.fillRect(QRect(QPoint(0, 0), extent),
                   toQColor(backgroundColor(state_.colorTables,
                                            checkedBackground(state_.dendrogramOptions.GraphColor), bw)));
        paintPage(p, bw, band);
        p.end();
        ++jobs;
    }
    // The name was changed for each page; putting it back lets the next print start from the name
    // the user chose.
    printer.setOutputFileName(baseName);
    return jobs;
}

// Asks for the number of pages first, with a suggestion worked out from the printer's present
// page, then shows the print dialog, whose range is limited by that number. Cancelling either one
// prints nothing.
void TDendrogramGraphForm::PrintClick() {
    if (!loaded_)
        return;
    QPrinter& printer = GraphPrinter();
    TDendrogramPages pagesForm(state_.dendrogramPrintingPages, this);
    const QRect pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
    pagesForm.suggestPages(SuggestedPages(pageRect.height(), printer.resolution()));
    if (runDialog(pagesForm) != QDialog::Accepted)
        return;
    // Read only after the pages dialog was accepted, so that it picks up the answer.
    const int pages = std::max(1, state_.dendrogramPrintingPages);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (pages > 1) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, pages);
    }
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    int from = 1, to = pages;
    if (printer.printRange() == QPrinter::PageRange) {
        // Qt gives 0 for a page number not set, which becomes the first or last page here. Of 4
        // pages, a range of 2 to 9 prints 2 to 4.
        from = std::max(1, printer.fromPage());
        to = std::min(pages, printer.toPage() > 0 ? printer.toPage() : pages);
    }
    PrintPages(printer, pages, from, to);
}

} // namespace graphs
