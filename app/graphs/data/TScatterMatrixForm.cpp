/*
 * Shows a scatterplot matrix, each variable plotted against the others, on the screen and in saved
 * or printed output. Showing the window copies the variables' values into the record in
 * GraphState. ScatterMatrixResize then lays the record out, places the title and name labels and
 * marks the paint box's cached image as stale. PaintAndDraw reads that layout for both the image
 * and the outputs. Jittering, preferences and window resizing go back through ScatterMatrixResize,
 * so layout and labels agree before the next paint. Hiding the window marks the data as not
 * loaded, and the next showing reads it again.
 */
#include "graphs/data/TScatterMatrixForm.h"

#include "base/FileChecks.h"
#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/GraphToolBar.h"
#include "graphs/common/ToolBarFlowLayout.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TScatterMatrixOptions.h"
#include "graphs/data/FreeTextLabels.h"
#include "graphs/data/TScatterMatrixOptionsForm.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "help/HelpService.h"
#include "matrix/core/MatrixSingles.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace app = tavrel::app;

namespace graphs {

namespace {

// Index 0 is the title's font, 1 the variable names' and 2 the free text labels'. The index is not
// checked here, so callers must stay within the font table.
QFont fontOf(const GraphState& state, int index) {
    return makeGraphFont(state.scatterMatrixFonts[static_cast<std::size_t>(index)]);
}

// Black and white output overrides the other two modes, and gray scale overrides the colour index.
// The index is clamped to 0 to 31 for the shades, so a stored 40 uses shade 31.
TColor symbolColour(const GraphState& state, bool bw) {
    const TScatterMatrixOptions& o = state.scatterMatrixOptions;
    const int g = checkedBackground(o.GraphColor);
    if (bw)
        return foregroundColor(state.colorTables, g);
    if (o.GrayScale)
        return state.colorTables.shade[static_cast<std::size_t>(std::clamp(o.ColorSymbols, 0, 31))];
    return colorOfIndex(state.colorTables, o.ColorSymbols, g);
}

// Keeps the drawn graph as an image and paints the labels over it. Dragging a label or uncovering
// the window then copies the image instead of drawing the points again.
class ScatterMatrixPaintBox : public QWidget {
  public:
    ScatterMatrixPaintBox(TScatterMatrixForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("ScatterMatrixPaintBox"));
        setMinimumSize(200, 200);
        // Qt does not erase the background of an opaque widget, so paintGraph has to fill the
        // whole rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Needed when the graph itself has changed. A plain update() is enough for labels, which are
    // not part of the image.
    void invalidate() {
        cacheValid_ = false;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        // Drawing lets events through now and then; a paint request that
        // comes in meanwhile waits for the drawing under way.
        if (painting_)
            return;
        painting_ = true;
        paintGraph();
        painting_ = false;
        (void)event;
    }
    void paintGraph() {
        QPainter p(this);
        const TScatterMatrixOptions& o = form_.State().scatterMatrixOptions;
        // Covers the area beside and below the graph too, since the image fills no more than
        // GraphSize().
        p.fillRect(rect(), toQColor(backgroundColor(form_.State().colorTables,
                                                    checkedBackground(o.GraphColor), false)));
        if (form_.Loaded()) {
            // The graph is drawn once into an image and shown from it.
            const qreal ratio = devicePixelRatioF();
            const QSize size = form_.GraphSize();
            // The image is measured in device pixels: a 400 by 400 graph at a ratio of 1.5 needs
            // 600 by 600, so moving to a screen with another ratio also redraws it.
            if (!cacheValid_ || cache_.size() != size * ratio || form_.SizePanel()->Dragging()) {
                cache_ = QImage(size * ratio, QImage::Format_RGB32);
                cache_.setDevicePixelRatio(ratio);
                cache_.fill(toQColor(
                    backgroundColor(form_.State().colorTables, checkedBackground(o.GraphColor), false)));
                // This painter ends with the block, before the image is drawn to the widget; an
                // image should not be read while a painter is still active on it.
                QPainter c(&cache_);
                form_.PaintAndDraw(c, false, false);
                // An image made during a border drag holds the grid without points, so it stays
                // invalid and the next paint after the drag draws the graph in full.
                cacheValid_ = !form_.SizePanel()->Dragging();
            }
            p.drawImage(form_.GraphOrigin(), cache_);
        }
        LabelDragController::instance().paintLabels(this, p);
    }
    // The right button opens the menu of the free text label under the pointer, if there is one.
    // The callback repaints without discarding the image, because these labels are painted over
    // it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton)
            if (TMyLabel* l = form_.TextLabels().At(e->position().toPoint()))
                form_.TextLabels().PopupMenu(l, e->globalPosition().toPoint(), [this] { update(); });
        QWidget::mouseReleaseEvent(e);
    }
    // By default Qt handles a double click like another press; the empty body stops that second
    // press.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

  private:
    TScatterMatrixForm& form_;
    QImage cache_;
    bool cacheValid_ = false;
    bool painting_ = false;
};

} // namespace

TScatterMatrixForm::TScatterMatrixForm(GraphState& state, tavrel::app::SlotTable& table,
                                       tavrel::app::MatrixSingles& singles,
                                       tavrel::app::OptionValues& options, tavrel::app::AppFolders& folders,
                                       tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state), table_(table), singles_(singles),
      options_(options), random_(std::random_device{}()) {
    setObjectName(QStringLiteral("ScatterMatrixForm"));
    setWindowTitle(QStringLiteral("Scatterplot Matrix"));
    help::connectHelp(*this, nullptr, help::ScatterMatrix); // F1: the window's page
    const ToolBarWindowFrame frame = AddMenuBarAndToolBarPanel(this);
    QVBoxLayout* layout = frame.layout;
    ToolBarFlowLayout* bar = frame.row;
    menuBar_ = frame.menuBar;
    toolBar_ = frame.toolBar;
    xButton_ = MakeToolButton(toolBar_, "XJitteringSpeedButton", QStringLiteral("X"),
                              QStringLiteral("X jittering"), true);
    yButton_ = MakeToolButton(toolBar_, "YJitteringSpeedButton", QStringLiteral("Y"),
                              QStringLiteral("Y jittering"), true);
    bar->addWidget(xButton_);
    bar->addWidget(yButton_);
    paintBox_ = new ScatterMatrixPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    // An empty size means there is no graph to report yet. The second function discards the image
    // so that the drag's changed appearance is drawn.
    ShowSizeWhileResizing(
        state_.outputSettings, [this] { return loaded_ ? GraphSize() : QSize(); },
        [this] { static_cast<ScatterMatrixPaintBox*>(paintBox_)->invalidate(); });
    LabelDragController::HostOptions host;
    host.drawState = &state_.graphDrawState;
    // A title or name edited in place keeps its text.
    host.labelEdited = [this](TMyLabel* label) {
        // placeLabels leaves the text of a label with a nonzero Tag alone; without this mark the
        // next resize would overwrite the edit.
        label->Tag = 1;
        paintBox_->update();
    };
    LabelDragController::instance().registerHost(paintBox_, host);
    textLabels_ = std::make_unique<FreeTextLabels>(paintBox_);
    titleLabel_ = std::make_unique<TMyLabel>();
    titleLabel_->Name = QStringLiteral("TitleLabel");
    LabelDragController::instance().addLabel(paintBox_, titleLabel_.get());
    resize(700, 700);
    buildOutput();
    buildCommands();
    // The jitter buttons run the Axes menu's commands.
    for (auto [button, name] :
         {std::pair{xButton_, "XAxisJittering"}, std::pair{yButton_, "YAxisJittering"}}) {
        // The name must match one registered in buildCommands, because the click handler uses the
        // result of find() without testing it.
        button->setProperty("command", QString::fromLatin1(name));
        connect(button, &QToolButton::clicked, this,
                [this, name] { CommandTable().run(*CommandTable().find(QString::fromLatin1(name))); });
    }
}

// The labels leave the controller before they are destroyed and before their host is unregistered.
// The paint box is still alive here, as Qt deletes child widgets later, in the base class
// destructor.
TScatterMatrixForm::~TScatterMatrixForm() {
    textLabels_.reset();
    freeVariableLabels();
    LabelDragController::instance().removeLabel(paintBox_, titleLabel_.get());
    LabelDragController::instance().unregisterHost(paintBox_);
}

// A function set in runDialog_ takes the place of exec(), so a dialog can be answered without
// being run on the screen.
int TScatterMatrixForm::runDialog(QDialog& dialog) {
    return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

// Outputs use the same PaintAndDraw as the screen, with forOutput true so that labels are drawn
// into the picture. An empty size again stands for no loaded graph, and busy reports a layout
// under way.
void TScatterMatrixForm::buildOutput() {
    GraphOutputSource src;
    src.draw = [this](QPainter& p, bool bw, OutputTarget) { PaintAndDraw(p, bw, true); };
    src.size = [this] { return loaded_ ? GraphSize() : QSize(); };
    bindOutputOptions(src, state_.colorTables, state_.scatterMatrixOptions);
    src.saveType = &pictureSaveType_;
    src.busy = [this] { return busy_; };
    src.margin = 0;
    SetOutput(state_.outputSettings, std::move(src));
}

void TScatterMatrixForm::buildCommands() {
    QMenu* file = AddMenu(menuBar_, QStringLiteral("&File"), "FileMenu");
    AddSaveCommands(file);
    AddCommand(file, "OpenPreferences", QStringLiteral("&Open Preferences"), [this] {
        const QString path =
            platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                        QStringLiteral("Scatter Plot Matrix option file (*.op7)"));
        if (path.isEmpty())
            return;
        if (!readRecordFile(path.toStdString(), state_.scatterMatrixOptions, state_.scatterMatrixFonts))
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
        UpdatePreferences();
    });
    AddCommand(file, "SavePreferencesAs", QStringLiteral("Sa&ve Preferences As"), [this] {
        const QString path =
            AskSaveFileName(QStringLiteral("Save Preferences File As"), QStringLiteral("Graph7.op7"),
                            QStringLiteral("Scatter Plot Matrix option file (*.op7)"), QStringLiteral("op7"));
        if (path.isEmpty())
            return;
        std::string reason;
        if (!writeRecordFile(path.toStdString(), state_.scatterMatrixOptions, state_.scatterMatrixFonts,
                             &reason))
            platform::ui().messageBox(
                platform::MsgKind::Error,
                tavrel::app::WithReason(QStringLiteral("File access error ") + path, reason));
    });
    AddPrintCommands(file);
    AddCommand(file, "Close", QStringLiteral("&Close"), [this] { reject(); });
    QMenu* edit = AddMenu(menuBar_, QStringLiteral("&Edit"), "EditMenu");
    AddCopyCommands(edit);
    AddCommand(edit, "AddTextLabel", QStringLiteral("&Add Text Label"), [this] { TextLabelClick(); });
    QMenu* axes = AddMenu(menuBar_, QStringLiteral("&Axes"), "AxesMenu");
    // Each command flips its own axis and passes the other unchanged. With X on and Y off, the Y
    // command calls SetJittering(true, true). The check mark is read from the flags, not kept
    // separately.
    for (bool x : {true, false}) {
        tavrel::app::Command& c = AddCommand(
            axes, x ? "XAxisJittering" : "YAxisJittering",
            x ? QStringLiteral("X Axis &Jittering") : QStringLiteral("Y Axis J&ittering"),
            [this, x] { SetJittering(x ? !xJittering_ : xJittering_, x ? yJittering_ : !yJittering_); });
        CommandTable().setCheckable(c, [this, x] { return x ? xJittering_ : yJittering_; });
    }
    QMenu* options = AddMenu(menuBar_, QStringLiteral("&Options"), "OptionsMenu");
    AddCommand(options, "Preferences", QStringLiteral("&Preferences"), [this] { PreferencesClick(); });
    AddHelpMenu(menuBar_);
    AddToolButton(toolBar_, QStringLiteral("AddTextLabel"), QStringLiteral("Text"),
                  QStringLiteral("Text label"));
    AddToolButton(toolBar_, QStringLiteral("Print"), QStringLiteral("Print"), QStringLiteral("Print"));
    AddToolButton(toolBar_, QStringLiteral("Preferences"), QStringLiteral("Prefs"),
                  QStringLiteral("Preferences"));
}

void TScatterMatrixForm::SetToolBar() {
    toolBar_->setVisible(!state_.scatterMatrixOptions.HideToolBar);
}

// The one route by which commands change jittering: it keeps flags, buttons and menu marks in step
// and then lays out again. setChecked does not emit clicked, so setting the buttons here does not
// run their commands a second time.
void TScatterMatrixForm::SetJittering(bool x, bool y) {
    xJittering_ = x;
    yJittering_ = y;
    xButton_->setChecked(x);
    yButton_->setChecked(y);
    RefreshCommands();
    ScatterMatrixResize();
}

void TScatterMatrixForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Output().ForgetLastGraphFileName();
    SetToolBar();
    // Each showing starts without jittering. The flags are set directly because the data may not
    // be loaded yet, and the layout follows at the end.
    xJittering_ = yJittering_ = false;
    xButton_->setChecked(false);
    yButton_->setChecked(false);
    if (!loaded_ && !ReadScatterMatrix()) {
        // The closing is queued because the window is still being shown; rejecting from inside its
        // own show event would hide it halfway through.
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    RefreshCommands();
    ScatterMatrixResize();
}

void TScatterMatrixForm::hideEvent(QHideEvent* event) {
    textLabels_->Clear();
    // The names are those of the showing; the title goes back to its place.
    freeVariableLabels();
    // Clearing Moved lets the title be centred again, and clearing Tag lets placeLabels write a
    // fresh text over an edited one.
    titleLabel_->Moved = false;
    titleLabel_->Tag = 0;
    singles_.free();
    loaded_ = false;
    QDialog::hideEvent(event);
}

void TScatterMatrixForm::resizeEvent(QResizeEvent* event) {
    GraphWindow::resizeEvent(event);
    // Resize events that come before the data is loaded are ignored; showEvent does the first
    // layout itself.
    if (loaded_ && isVisible())
        ScatterMatrixResize();
}

// Copies each variable's column out of its matrix into the record. The variables may come from
// different slots, so the matrix is loaded for each in turn through the shared singles_. A failed
// load returns at once with loaded_ still false, as the caller asks only when nothing is loaded.
bool TScatterMatrixForm::ReadScatterMatrix() {
    TScatterMatrixRecord& r = state_.scatterMatrixRecord;
    for (TScatterMatrixVariable& v : r.Variables) {
        if (!app::LoadMatrixSingles(singles_, table_, v.Slot))
            return false;
        const app::MatrixSingles& m = singles_;
        // Takes the smaller of the expected count and the rows present: 120 values expected from a
        // matrix of 100 rows gives 100.
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(v.ValueCount, m.dataRows()));
        v.Values.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            v.Values[k] = m.value(static_cast<std::int64_t>(k), v.Column);
        // Jitter kept from an earlier showing belongs to the old values, so it is dropped before
        // the extremes are worked out from the new ones.
        for (TScatterMatrixJitter& jit : v.Jitter)
            jit.Values.clear();
        TScatterMatrixRecord::SetExtremes(v);
    }
    loaded_ = r.VariableCount > 0;
    return loaded_;
}

// Height kept free above the grid, or 0 with the title off. A font 20 pixels high gives 32.
// GraphSize and the layout both use it, so the two must not compute it separately.
int TScatterMatrixForm::titleSpace() const {
    return state_.scatterMatrixOptions.GraphTitle ? QFontMetrics(fontOf(state_, 0)).height() + 12 : 0;
}

void TScatterMatrixForm::ScatterMatrixResize() {
    if (!loaded_ || busy_)
        return;
    // A nested call returns at the test above while this is set. The preferences are refused
    // meanwhile, and the outputs read the flag through their busy function.
    busy_ = true;
    const TScatterMatrixOptions& o = state_.scatterMatrixOptions;
    // An axis with jittering off passes 0 percent, whatever percentage the preferences hold.
    const int jitter[2] = {xJittering_ ? o.XJitteringPercent : 0, yJittering_ ? o.YJitteringPercent : 0};
    state_.scatterMatrixRecord.Layout(paintBox_->width() + 6 - o.WeightFrame,
                                      paintBox_->height() + 6 - o.WeightFrame, 0, titleSpace(), o.WeightFrame,
                                      o.SymbolsScatterMatrix % 32, jitter, random_);
    busy_ = false;
    // Follows the layout because the label positions are computed from the new GridSize and
    // PanelSize.
    placeLabels();
    static_cast<ScatterMatrixPaintBox*>(paintBox_)->invalidate();
}

// The controller was given plain pointers, so each label is removed there before clear() destroys
// it.
void TScatterMatrixForm::freeVariableLabels() {
    for (auto& l : variableLabels_)
        LabelDragController::instance().removeLabel(paintBox_, l.get());
    variableLabels_.clear();
}

void TScatterMatrixForm::placeLabels() {
    const TScatterMatrixRecord& r = state_.scatterMatrixRecord;
    const TScatterMatrixOptions& o = state_.scatterMatrixOptions;
    const QColor fg = toQColor(foregroundColor(state_.colorTables, checkedBackground(o.GraphColor)));
    const QRect client = paintBox_->rect();
    const QPoint origin = GraphOrigin();
    // Shared by the title and the names: font and colour are always renewed, but the text only
    // while unedited and the position only while unmoved.
    const auto place = [&](TMyLabel& label, const QString& text, const QFont& font, QPoint laid) {
        label.setFont(font);
        label.FontColor = fg;
        if (!label.Tag)
            label.setText(text);
        // A label dragged to a spot that a smaller window no longer fully contains returns to its
        // computed place, so it cannot be lost outside the window.
        if (label.Moved && !client.contains(label.bounds()))
            label.Moved = false;
        if (!label.Moved) {
            label.Left = laid.x();
            label.Top = laid.y();
        }
        label.Visible = true;
    };
    // The title centred over the graph, 6 pixels below its top.
    const QFont titleFont = fontOf(state_, 0);
    const QString title = AnalysisDescription(options_);
    place(*titleLabel_, title, titleFont,
          origin + QPoint((GraphSize().width() - QFontMetrics(titleFont).horizontalAdvance(title)) / 2, 6));
    // place() has just made the label visible, so the preference has to be applied after it.
    titleLabel_->Visible = loaded_ && o.GraphTitle;
    // Each name centred in its square down the diagonal.
    const auto n = static_cast<std::size_t>(std::max(0, r.VariableCount));
    // Labels are rebuilt only when the number of variables changes. Otherwise the same objects are
    // placed again, which keeps moved and edited names through a resize.
    if (variableLabels_.size() != n) {
        freeVariableLabels();
        for (std::size_t i = 0; i < n; ++i) {
            auto label = std::make_unique<TMyLabel>();
            label->Name = QStringLiteral("VariableLabel");
            LabelDragController::instance().addLabel(paintBox_, label.get());
            variableLabels_.push_back(std::move(label));
        }
    }
    const QFont nameFont = fontOf(state_, 1);
    const QFontMetrics fm(nameFont);
    for (std::size_t i = 0; i < n; ++i) {
        const QString name = platform::fromFileText(r.Variables[i].Name);
        // The diagonal squares hold no points, which leaves them free for the names. PanelRect
        // works in graph coordinates, so the origin is added to reach the paint box's.
        const QRect square = PanelRect(static_cast<int>(i), static_cast<int>(i)).translated(origin);
        place(*variableLabels_[i], name, nameFont,
              QPoint(square.left() + (square.width() - fm.horizontalAdvance(name)) / 2,
                     square.top() + (square.height() - fm.height()) / 2));
    }
}

// Six pixels of margin on either side make the 12, and the extra frame weight is for the last bar.
// A grid of 600 with a frame of 2 is 614 wide; the height adds the title space.
QSize TScatterMatrixForm::GraphSize() const {
    const TScatterMatrixRecord& r = state_.scatterMatrixRecord;
    const int w = state_.scatterMatrixOptions.WeightFrame;
    return QSize(r.GridSize + w + 12, r.GridSize + titleSpace() + w + 12);
}

// Centres the graph across the paint box and keeps it at the top. In a box 700 wide a graph of 640
// starts at 30; a wider graph starts at 0 rather than at a negative position.
QPoint TScatterMatrixForm::GraphOrigin() const {
    return QPoint(std::max(0, (paintBox_->width() - GraphSize().width()) / 2), 0);
}

// Measured up from the bottom margin, so the title space above needs no separate term. With a
// height of 400, a grid of 300 and panels of 100, row 0 starts at 94 and row 2 at 294.
QRect TScatterMatrixForm::PanelRect(int row, int column) const {
    const TScatterMatrixRecord& r = state_.scatterMatrixRecord;
    const int p = GraphSize().height();
    const int top = p - 6 - r.GridSize + row * r.PanelSize;
    return QRect(6 + column * r.PanelSize, top, r.PanelSize, r.PanelSize);
}

// Draws in graph coordinates from the laid-out record and changes no layout, so
// ScatterMatrixResize must have run first. forOutput decides whether labels are included and
// whether waiting events are let through.
void TScatterMatrixForm::PaintAndDraw(QPainter& painter, bool bw, bool forOutput) const {
    const TScatterMatrixRecord& r = state_.scatterMatrixRecord;
    if (!loaded_ || r.VariableCount <= 0)
        return;
    const TScatterMatrixOptions& o = state_.scatterMatrixOptions;
    const int g = checkedBackground(o.GraphColor);
    const QColor fg = toQColor(foregroundColor(state_.colorTables, g));
    const QSize size = GraphSize();
    const int n = r.VariableCount, P = size.height(), W = o.WeightFrame, step = r.PanelSize;
    // The grid: n + 1 bars each way.
    const int b = W;
    // Three variables need four bars each way. The vertical bars are longer by one bar width, so
    // that they close the corner with the topmost horizontal bar.
    for (int k = 0; k <= n; ++k) {
        painter.fillRect(QRect(6 + k * step, P - 6 - r.GridSize - b, b, r.GridSize + b), fg);
        painter.fillRect(QRect(6, P - 6 - k * step - b, r.GridSize + b, b), fg);
    }
    // The title and the names: on the screen the labels paint themselves
    // over the graph; an output takes their texts where they lie. Labels
    // lie on the paint box, the graph sits at its origin there.
    if (forOutput) {
        painter.save();
        // Shifts by the origin so that a label at x 150 over a graph starting at 30 lands at 120
        // in the output.
        painter.translate(-GraphOrigin());
        if (titleLabel_->Visible)
            titleLabel_->paint(painter);
        for (const auto& l : variableLabels_)
            if (l->Visible)
                l->paint(painter);
        painter.restore();
    }
    if (!forOutput && SizePanel()->Dragging())
        return; // only the grid follows a drag of the window border
    GdiCanvas canvas(painter);
    const TColor colour = symbolColour(state_, bw);
    // Shape and size share one number: 70 is shape 2 with size 6, since 70 = 2 * 32 + 6.
    const int shape = o.SymbolsScatterMatrix / 32, symbolSize = o.SymbolsScatterMatrix % 32;
    long long drawn = 0;
    // A symbol drawn again at the same pixel changes nothing: with a million
    // rows most points of a panel share pixels, so each pixel is drawn once.
    const int gw = size.width(), gh = size.height();
    // One byte for each pixel of the graph. Marking the centre is enough because every symbol in
    // this drawing has the same shape, size and colour.
    std::vector<std::uint8_t> done(
        static_cast<std::size_t>(std::max(0, gw)) * static_cast<std::size_t>(std::max(0, gh)), 0);
    for (int i = 0; i < n; ++i) {
        const TScatterMatrixVariable& vy = r.Variables[static_cast<std::size_t>(i)];
        // The bottom edge of row i, from which y is counted upwards. With P 400, three variables
        // and a step of 100, row 0 ends at 194 and row 2 at 394, six pixels above the lower edge.
        const int rowBottom = P - 6 - step * (n - 1) + i * step;
        for (int j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const TScatterMatrixVariable& vx = r.Variables[static_cast<std::size_t>(j)];
            const int columnStart = 6 + j * step;
            // The two columns can differ in length when they come from different matrices; rows
            // are paired up to the end of the shorter one.
            const std::size_t count = std::min(vx.Values.size(), vy.Values.size());
            for (std::size_t k = 0; k < count; ++k) {
                const int x = columnStart + TScatterMatrixRecord::Position(vx, k, 0, xJittering_);
                const int y = rowBottom - TScatterMatrixRecord::Position(vy, k, 1, yJittering_);
                // Guards the index into the pixel table. A point outside the graph is not recorded
                // there and goes straight to the drawing call.
                if (x >= 0 && y >= 0 && x < gw && y < gh) {
                    std::uint8_t& seen = done[static_cast<std::size_t>(y) * static_cast<std::size_t>(gw) +
                                              static_cast<std::size_t>(x)];
                    if (seen)
                        continue;
                    seen = 1;
                }
                DrawPlotSymbol(canvas, QPoint(x, y), shape, symbolSize, colour);
                // Keeps the window responsive during a long drawing. User input is held back so
                // that no command starts in the middle, and a repaint arriving now is stopped by
                // painting_. Outputs run without a break.
                if (!forOutput && ++drawn % kPointsPerEventPump == 0)
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
    }
    // Free text labels are drawn last so that they lie over the points, as they do on the screen.
    if (forOutput) {
        painter.save();
        painter.translate(-GraphOrigin());
        textLabels_->Paint(painter);
        painter.restore();
    }
}

void TScatterMatrixForm::TextLabelClick() {
    if (!loaded_)
        return;
    const int g = checkedBackground(state_.scatterMatrixOptions.GraphColor);
    // Records the background the label's colour was chosen for; UpdatePreferences compares against
    // it to decide whether to recolour.
    labelBackground_ = g;
    textLabels_->Add(fontOf(state_, 2), toQColor(foregroundColor(state_.colorTables, g)), 3);
}

void TScatterMatrixForm::PreferencesClick() {
    if (busy_)
        return;
    TScatterMatrixOptionsForm form(*this, this);
    form.PageControl(preferencesPage_);
    const int result = runDialog(form);
    // The page is remembered after Cancel too, so the dialog reopens where the user left it.
    preferencesPage_ = form.Page();
    if (result == QDialog::Accepted)
        UpdatePreferences();
    // Returning from the preferences leaves jittering off.
    SetJittering(false, false);
}

// Applies the current options to the window: tool bar, label fonts, then layout and repaint.
// Reading a preferences file and accepting the dialog both end here.
void TScatterMatrixForm::UpdatePreferences() {
    SetToolBar();
    const int g = checkedBackground(state_.scatterMatrixOptions.GraphColor);
    // Free labels keep the colours the user gave them unless the background
    // changed under them.
    textLabels_->SetFonts(fontOf(state_, 2), toQColor(foregroundColor(state_.colorTables, g)),
                          g != labelBackground_);
    // Updated after the comparison above; setting it earlier would hide the change of background
    // from SetFonts.
    labelBackground_ = g;
    ScatterMatrixResize();
}

} // namespace graphs
