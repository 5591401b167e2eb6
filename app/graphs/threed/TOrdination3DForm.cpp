/*
 * Runs the window of a 3D ordination graph, from reading its files to painting, output and
 * closing. Showing the window leads to FormActivate, which resets the view, reads the points and
 * prepares groups, colours and labels. Ordination3DPaintBoxResize turns points and options into a
 * scene compiled by renderer_, and PaintAndDraw renders that scene for the screen and for output,
 * with labels and legend on top. Two flags in model_ steer this: GraphShown says there is a scene
 * to paint, and Busy keeps painting and preference updates out while work is in progress.
 */
#include "graphs/threed/TOrdination3DForm.h"

#include "base/FileChecks.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/threed/core/Ordination3DScoreScaling.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TAnimationForm.h"
#include "graphs/threed/TAnimationViewerForm.h"
#include "graphs/threed/TOrdination3DGraphOptionsForm.h"
#include "options/core/TAnimatedGifOptions.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "help/HelpService.h"
#include "base/StdText.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

namespace {

// The area below the menu: it shows what PaintAndDraw draws.
class PaintSurface : public QWidget {
  public:
    explicit PaintSurface(TOrdination3DForm& form) : QWidget(&form), form_(form) {
        setObjectName(QStringLiteral("Ordination3DPaintBox"));
        // PaintAndDraw starts by filling the whole area, so Qt need not erase it first, which
        // would flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(200, 150);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        form_.PaintAndDraw(painter, size(), false);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        form_.Ordination3DPaintBoxMouseDown(e->button(), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        form_.Ordination3DPaintBoxMouseMove(p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        form_.Ordination3DPaintBoxMouseUp(e->button(), p.x(), p.y());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && form_.LegendBox().contains(e->position().toPoint())) {
            form_.LegendEdit();
            return;
        }
        // The base class treats a double click as another press, so outside the legend it still
        // reaches Ordination3DPaintBoxMouseDown.
        QWidget::mouseDoubleClickEvent(e);
    }

  private:
    TOrdination3DForm& form_;
};

using stdtext::local8;

} // namespace

// Builds the widgets first, then the output source, then the menus. The source's functions are
// asked at the time of output, so they follow later changes of options and window size.
TOrdination3DForm::TOrdination3DForm(GraphState& state, const GraphSessionParts& parts, QWidget* parent)
    : GraphWindow(parts.folders, parts.previewPlace, parent), model_(state, parts) {
    setObjectName(QStringLiteral("Ordination3DForm"));
    setWindowTitle(QStringLiteral("Graph Ordination 3D"));
    help::connectHelp(*this, nullptr, help::Graph3D); // F1: the window's page
    resize(800, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row, 1);
    paintBox_ = new PaintSurface(*this);
    row->addWidget(paintBox_, 1);
    SetUpLabels();
    BuildKnobPanel();
    row->addWidget(knobPanel_);
    GraphOutputSource source;
    source.draw = [this](QPainter& p, bool blackAndWhite, OutputTarget) {
        // Output is laid out at the size of the paint box, so a saved or printed picture has the
        // same arrangement as the view; a larger one comes from a scaled painter.
        PaintAndDraw(p, paintBox_->size(), blackAndWhite);
    };
    // An empty size stands for no graph to output.
    source.size = [this] { return model_.GraphShown ? paintBox_->size() : QSize(); };
    source.background = [this](bool blackAndWhite) {
        return toQColor(
            Ordination3DBackground(State().colorTables, State().ordination3DOptions, blackAndWhite));
    };
    source.saveBW = [this] { return State().ordination3DOptions.SaveBW; };
    source.copyBW = [this] { return State().ordination3DOptions.CopyBW; };
    source.printBW = [this] { return State().ordination3DOptions.PrintBW; };
    source.setPrintBW = [this](bool on) { State().ordination3DOptions.PrintBW = on; };
    source.transparentGif = [this] { return State().ordination3DOptions.TransparentGif; };
    // The rendered scene keeps its colours: pictures are true colour.
    source.blackAndWhiteNeedsGreys = [] { return true; };
    source.trueColour = [] { return true; };
    source.parent = this;
    source.busy = [this] { return model_.Busy; };
    SetOutput(State().outputSettings, std::move(source));
    ShowSizeWhileResizing(State().outputSettings,
                          [this] { return model_.GraphShown ? paintBox_->size() : QSize(); });
    BuildCommands(bar);
    BuildScalingToolButtons();
    // Index 0 puts the tool bar above the paint area; the menu bar is no item of the layout and
    // stays on top.
    layout->insertWidget(0, rotateToolBar_);
}

// Without a `checked` function the command stays a plain one. The returned reference lets the
// caller adjust the entry, as BuildCommands does to make the scatterplot command checkable.
Command& TOrdination3DForm::AddCommand(QMenu* menu, const char* name, const char* caption,
                                       std::function<void()> handler, std::function<bool()> enabled,
                                       std::function<bool()> checked) {
    Command c;
    c.name = name;
    c.text = caption;
    c.handler = std::move(handler);
    c.enabled = std::move(enabled);
    if (checked) {
        c.checkable = true;
        c.checked = std::move(checked);
    }
    return CommandTable().add(menu, std::move(c), this);
}

// The paint box is a child widget and is deleted only after this body, so the labels are cleared
// while it still exists. The drag controller is shared and outlives the window; it must not keep a
// pointer to this paint box.
TOrdination3DForm::~TOrdination3DForm() {
    textLabels_->Clear();
    LabelDragController::instance().unregisterHost(paintBox_);
}

void TOrdination3DForm::BuildCommands(QMenuBar* bar) {
    // Evaluated when the commands are refreshed, not once here, so code that changes GraphShown
    // has to refresh the command table for the menus to follow.
    const auto shown = [this] { return model_.GraphShown; };
    QMenu* file = AddMenu(bar, QStringLiteral("&File"), "FileMenu");
    AddOutputCommand(file, OutputCommand::SaveGraph);
    AddOutputCommand(file, OutputCommand::SaveGraphAs);
    AddCommand(
        file, "SaveAnimatedGifAs", "Save &Animated GIF As...", [this] { exports_.SaveAnimatedGifAsClick(); },
        shown);
    file->addSeparator();
    BuildScoreExportCommands(file);
    file->addSeparator();
    AddCommand(file, "OpenPreferences", "&Open Preferences...", [this] { OpenPreferencesClick(); });
    AddCommand(file, "SavePreferencesAs", "Sa&ve Preferences As...", [this] { SavePreferencesAsClick(); });
    file->addSeparator();
    AddPrintCommands(file);
    AddOutputCommand(file, OutputCommand::Resolution);
    file->addSeparator();
    // Goes through reject, so this way of closing also asks about modified vectors.
    AddCommand(file, "CloseGraph", "&Close", [this] { reject(); });

    QMenu* edit = AddMenu(bar, QStringLiteral("&Edit"), "EditMenu");
    AddCopyCommands(edit);
    BuildLabelCommands(edit);

    QMenu* plot = AddMenu(bar, QStringLiteral("&Graph"), "GraphMenu");
    Command& scatter = AddCommand(plot, "ScatterPlot", "Simple S&catterplot", [this] { ScatterPlotClick(); });
    CommandTable().setCheckable(scatter, shown);
    BuildPlotTypeCommands(plot);

    BuildGroupCommands(bar);
    BuildOrientationCommands(bar);

    QMenu* options = AddMenu(bar, QStringLiteral("&Options"), "OptionsMenu");
    AddCommand(options, "Preferences", "&Preferences...", [this] { PreferencesSpeedButtonClick(); });
    AddHelpMenu(bar);
    CommandTable().refresh();
}

// A window can be shown again, for instance after being minimised; Activated keeps that from
// reading the files and resetting the view a second time.
void TOrdination3DForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!model_.Activated && !model_.Busy)
        FormActivate();
}

void TOrdination3DForm::closeEvent(QCloseEvent* event) {
    // The dialog's own close handling runs reject(), which asks first.
    QDialog::closeEvent(event);
    // After Cancel in reject the dialog is still visible and the graph must stay. When it did
    // close, reject has already called CloseGraph, so that method has to bear being run twice for
    // one closing.
    if (!isVisible())
        CloseGraph();
}

// The common way out for Escape, the Close command, the window's close button and a failed
// activation. The question appears only for a visible window with modified vectors, and Cancel
// leaves everything as it was.
void TOrdination3DForm::reject() {
    VectorSeriesState& v = State().vectorSeries;
    if (isVisible() && v.hasVectorSeries() && v.modified) {
        const auto answer = platform::ui().messageBox(
            platform::MsgKind::Confirmation,
            QStringLiteral("Do you wish to save modified manual successional vectors?"), QString(),
            platform::Yes | platform::No | platform::Cancel);
        if (answer == platform::Cancel)
            return;
        if (answer == platform::Yes)
            plotTypes_.SaveSuccessionalVectorsAs();
    }
    CloseGraph();
    QDialog::reject();
}

void TOrdination3DForm::resizeEvent(QResizeEvent* event) {
    GraphWindow::resizeEvent(event);
    // A new window size needs only a repaint: the compiled scene does not depend on it, and
    // PaintAndDraw renders at whatever size it is given.
    if (model_.GraphShown)
        paintBox_->update();
}

// Prepares one showing of the window. Busy stays set throughout, because a message box runs the
// event loop and a repaint may arrive half way; PaintAndDraw then fills the background and stops.
// Both ways out clear it again.
void TOrdination3DForm::FormActivate() {
    model_.Busy = true;
    // A new showing starts from the default view; the viewport's lift stays.
    model_.StartShowing();
    rotation_.SetRotationDelay();
    UpdateKnobPanel();
    ShowRotation();
    ShowHint();
    rowScreenPoints_.clear();
    const GraphReadResult r =
        readGraphFiles(State().points, model_.RowGraphFileName, model_.ColumnGraphFileName);
    if (!r.ok()) {
        // The reader may fail without a text; the window then closes without a message.
        if (!r.message.empty())
            platform::ui().messageBox(platform::MsgKind::Error, local8(r.message));
        model_.Busy = false;
        // The showing ends once its activation is over.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    for (TGraphRec& p : State().points.sets[0].points)
        p.FullLabel = p.Name;
    // Grouping by the categorical variables of the second matrix, the one
    // of the ordination graph selected when it is among them.
    GroupCodingState& g = State().coding;
    // Copied before the list is freed and rebuilt, so the earlier choice can be looked up by name
    // among the new variables. If it is gone, index 0 stays selected.
    const std::string remembered = g.groupVariableName;
    FreeGroupVariableList(State().coding);
    g.groupVariableIndex = 0;
    const auto& second = model_.Slots().record(tavrel::app::SecondSlot);
    makeGroupVariableList(State().coding, !second.fileName.empty(), second.dataRows,
                          State().points.declaredCount(0), second.columnNames, second.columnTypes);
    // An empty list is dropped, so that has_value() means there is at least one variable to group
    // by; the scene's colours depend on that test.
    if (g.groupVariableList && g.groupVariableList->empty())
        g.groupVariableList.reset();
    if (g.groupVariableList)
        for (size_t i = 0; i < g.groupVariableList->size(); ++i)
            if ((*g.groupVariableList)[i].name == remembered)
                g.groupVariableIndex = static_cast<int>(i);
    ShowColorListError(model_.MakeColorList());
    model_.LoadRowLabels();
    FreeHiddenCategories(State().coding);
    // Set only after everything is loaded: until then UpdatePreferences returns at once. The
    // refresh comes last so that the commands see the final flags.
    model_.Activated = true;
    model_.Busy = false;
    CommandTable().refresh();
}

// Rebuilds the scene, whatever the name says: it gathers points, colours and switches into one
// input, has the scene built from it and asks for a repaint. It must run after any change that
// alters what is drawn, while a mere turn of the view needs only Redraw. Returns false when no
// graph is shown or nothing could be plotted.
bool TOrdination3DForm::Ordination3DPaintBoxResize() {
    if (!model_.GraphShown)
        return false;
    const TOrdination3DOptions& o = State().ordination3DOptions;
    const GraphPoints& points = State().points;
    // The input holds pointers to the points and to data in model_, not copies, so these must not
    // change before Compile returns.
    Ordination3DSceneInput in;
    in.rows = &points.sets[0].points;
    in.columns = points.hasColumns ? &points.sets[1].points : nullptr;
    in.rowColor = [this, &o](int row) {
        return GetOrdination3DColorCode(State(), o, model_.RowCategory(row), false);
    };
    in.rowHidden = [this, &points](int row) {
        // Translated, only the points at the vectors' ends stay.
        return IsRowCategoryHidden(State().coding, row) ||
               (model_.PointsTranslated && !points.sets[0].points[static_cast<std::size_t>(row)].VectorEnd);
    };
    const bool grouped = State().coding.groupVariableList.has_value();
    const bool shadesForLines = State().graphOptionExtras.ShadesForLines;
    in.columnColor = GetOrdination3DContastColor(State(), o, o.ColorSymbolsCol, shadesForLines, grouped);
    in.frameColor = GetOrdination3DContastColor(State(), o, o.ColorFrame, shadesForLines, grouped);
    // SpeciesAs 0 draws columns as points only, 1 as lines only, and any other value as both.
    in.columnsAsPoints = model_.SpeciesAs != 1;
    in.columnsAsLines = model_.SpeciesAs != 0;
    in.columnLineColor = GetOrdination3DContastColor(State(), o, o.ColorColumnLines, shadesForLines, grouped);
    // The centroid is the mean over all rows, hidden ones included, so hiding a group does not
    // move it. First coordinates of 1, 2 and 6 give 9 / 3 = 3. Without rows the division is
    // skipped.
    for (const TGraphRec& p : points.sets[0].points)
        for (std::size_t k = 0; k < 3; ++k)
            in.rowCentroid[k] += p.Coordinates[k];
    if (!points.sets[0].points.empty())
        for (float& c : in.rowCentroid)
            c /= static_cast<float>(points.sets[0].points.size());
    if (model_.JointPlot && model_.JointPlotDown) {
        in.jointPlot = model_.JointPlot.get();
        in.jointPlotColor =
            GetOrdination3DContastColor(State(), o, o.ColorJointPlots, shadesForLines, grouped);
        in.jointPlotScaling = State().graphOptionExtras.VectorScale;
    }
    in.proportionOfMax = model_.ScoreScaling == ScaleProportionOfMax;
    in.customTicks = model_.CustomTicks;
    if (model_.CustomTicks)
        in.userTickIntervals = model_.CustomTickTexts;
    in.snapRangeToTicks = model_.SnapRangeToTicks;
    const VectorSeriesState& vectors = State().vectorSeries;
    // Row pattern lines serve both vectors and grid, so either switch brings them in; GridMode
    // tells the scene which of the two to draw.
    if (vectors.rowPatternShown && !model_.RowPatternLines.empty() &&
        (model_.VectorsDown || model_.GridDown)) {
        in.rowPatternLines = &model_.RowPatternLines;
        in.grid = model_.GridMode;
    }
    // Row pattern and manual series exclude each other. If both are flagged as shown, the pattern
    // wins, even when it has no lines.
    if (vectors.manualShown && !vectors.rowPatternShown && model_.VectorsDown)
        in.manualSeries = &vectors.series;
    in.pointsTranslated = model_.PointsTranslated;
    const TColor lineColor = GetOrdination3DContastColor(
        State(), o, model_.GridMode ? o.ColorGrids : o.ColorVectors, shadesForLines, grouped);
    // A row's vector takes its category's colour only when both colour options are on and the row
    // has a category; a negative one falls back to the common line colour.
    in.vectorColor = [this, &o, lineColor](int row) {
        return o.ColorCodeVectors && o.ColorCode && model_.RowCategory(row) >= 0
                   ? GetOrdination3DColorCode(State(), o, model_.RowCategory(row), false)
                   : lineColor;
    };
    model_.GetQuadrant();
    in.quadrant = model_.Quadrant;
    in.labelQuadrant = model_.LabelQuadrant;
    in.showError = [](const std::string& text) {
        platform::ui().messageBox(platform::MsgKind::Error, local8(text));
    };
    const bool built = renderer_.Compile([&](TSceneSink& sink) { return model_.Scene.Build(o, in, sink); });
    if (!built) {
        // With GraphShown off, painting leaves just the background, the output size becomes empty,
        // and the refresh below disables the commands that need a graph.
        model_.GraphShown = false;
        model_.LegendVisible = false;
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QString::fromLatin1(TOrdination3DScene::NothingToPlotMessage));
        CommandTable().refresh();
        paintBox_->update();
        return false;
    }
    // A legend needs the option, colour coding and a list of group codes; without any one of them
    // there is nothing to explain.
    model_.LegendVisible = o.ShowLegend && o.ColorCode && State().coding.groupCodeList.has_value();
    paintBox_->update();
    return true;
}

// Paints one complete picture, on the screen or for output, from back to front: background, scene,
// labels, legend, text labels. The background is filled before the early return, so the area is
// painted even without a graph.
void TOrdination3DForm::PaintAndDraw(QPainter& painter, QSize size, bool blackAndWhite) {
    const TOrdination3DOptions& o = State().ordination3DOptions;
    painter.fillRect(QRect(QPoint(0, 0), size),
                     toQColor(Ordination3DBackground(State().colorTables, o, blackAndWhite)));
    if (!model_.GraphShown || model_.Busy)
        return;
    // Keeps a second paint from starting inside this one, should drawing let events through.
    model_.Busy = true;
    const TColor background = Ordination3DBackground(State().colorTables, o, blackAndWhite);
    // A picture above 100 % (the painter scaled by the output service) gets
    // the scene rendered in whole-number tiles per side, so it is as sharp
    // as the view is on screen; the labels then scale with the painter.
    const int tiles = std::clamp(static_cast<int>(std::floor(painter.worldTransform().m11() + 1e-6)), 1,
                                 MaxPictureTiles(size));
    // Tiles follow the painter's horizontal scale, rounded down: 2.5 gives 2, and drawImage
    // stretches the rest. The small addend keeps a scale of 3 stored as 2.9999999 from falling to
    // 2.
    QImage picture = renderer_.RenderTiled(model_.Camera, size, background, tiles);
    // Only a single frame leaves its depths for "Hide labels that are
    // behind graph".
    depthOfFrame_ = tiles == 1 && !picture.isNull();
    if (blackAndWhite && !picture.isNull()) {
        // Black-and-white output: everything the scene drew takes the one
        // foreground colour of the background.
        const QRgb ground = toQColor(background).rgb(),
                   ink = toQColor(Ordination3DForeground(State().colorTables, o)).rgb();
        // The loop reads four bytes a pixel, so the renderer has to deliver a 32-bit picture. The
        // comparison is exact: a blended pixel at the edge of a line differs from the background
        // and turns fully into ink.
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = line[x] == ground ? ground : ink;
        }
    }
    if (!picture.isNull()) {
        // A PDF keeps the scene's pixels as drawn (lines and symbols of a
        // few flat colours), not a JPEG of them.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        // The target is the unscaled size. At 200 %, a view of 400 x 300 is rendered at 800 x 600
        // and drawn into 400 x 300, which the painter doubles again, so no pixel is lost.
        painter.drawImage(QRectF(0, 0, size.width(), size.height()), picture);
    }
    DrawLabels(painter, size);
    // Emptied first, so that a legend no longer drawn leaves no area behind that still answers to
    // a double click.
    legendBox_ = QRect();
    if (model_.LegendVisible)
        DrawLegend(painter, size, blackAndWhite);
    textLabels_->DrawOnOutput(painter, blackAndWhite,
                              toQColor(Ordination3DForeground(State().colorTables, o)), QPoint());
    model_.Busy = false;
}

int TOrdination3DForm::MaxPictureTiles(QSize size) {
    // At most 16,384 pixels a side, the most a bitmap of the output takes.
    const int side = std::max({size.width(), size.height(), 1});
    // A side of 800 allows 16384 / 800 = 20 tiles. A side of 20000 would give 0, which is raised
    // to 1: the caller's clamp needs an upper bound not below its lower one. The 1 in the maximum
    // above avoids a division by zero for an empty size.
    return std::max(1, 16384 / side);
}

void TOrdination3DForm::OpenPreferencesClick() {
    const QString path = platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                                     QStringLiteral("Graph 3D option file (*.op3)"));
    if (path.isEmpty())
        return;
    // The file is read straight into the options and fonts in use; UpdatePreferences then brings
    // colours, labels and scene into line with them.
    if (!readRecordFile(path.toStdString(), State().ordination3DOptions, State().ordination3DFonts)) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
        return;
    }
    UpdatePreferences();
}

void TOrdination3DForm::SavePreferencesAsClick() {
    QString path =
        platform::ui().saveFileName(QStringLiteral("Save Preferences File As"), QStringLiteral("Graph7.op3"),
                                    QStringLiteral("Graph 3D option file (*.op3)"));
    if (path.isEmpty())
        return;
    // Only a name without any suffix is completed: "plot" becomes "plot.op3", while "plot.old"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".op3");
    std::string reason;
    if (!writeRecordFile(path.toStdString(), State().ordination3DOptions, State().ordination3DFonts, &reason))
        platform::ui().messageBox(platform::MsgKind::Error,
                                  tavrel::app::WithReason(path + QStringLiteral(" save failed"), reason));
}

void TOrdination3DForm::PreferencesSpeedButtonClick() {
    if (model_.Busy)
        return;
    // The dialog edits the rotation delay: rotation stops while it is open.
    model_.XContinuousDown = model_.YContinuousDown = false;
    timer_->stop();
    // The callback lets the dialog apply changes while it is still open, by the same route as
    // closing it with OK.
    TOrdination3DGraphOptionsForm dialog(State(), this, [this] { UpdatePreferences(); });
    dialog.ShowPage(model_.OptionsPage);
    dialog.askShadeCount(static_cast<int>(model_.CategoryTexts.size()), &model_.ShadeCountAsked);
    const int result = dialog.exec();
    // Kept whether the dialog was accepted or not, so the next opening starts on the page last
    // used.
    model_.OptionsPage = dialog.Page();
    if (result == QDialog::Accepted)
        UpdatePreferences();
    else
        paintBox_->update();
}

// Brings everything derived from the options up to date. Colours and row labels are renewed before
// the scene is rebuilt, since the rebuild looks up row colours. Without a graph only the repaint
// remains, which shows a changed background.
void TOrdination3DForm::UpdatePreferences() {
    if (model_.Busy || !model_.Activated)
        return;
    ShowColorListError(model_.MakeColorList());
    model_.LoadRowLabels();
    rotation_.SetRotationDelay();
    UpdateKnobPanel();
    ShowRotation();
    ShowHint();
    if (model_.GraphShown)
        Ordination3DPaintBoxResize();
    paintBox_->update();
}

void TOrdination3DForm::CloseGraph() {
    // Stopped first, so that no tick turns a graph whose showing is being ended.
    timer_->stop();
    model_.EndShowing();
    rowScreenPoints_.clear();
    textLabels_->Clear();
}

void TOrdination3DForm::ShowColorListError(const std::string& message) {
    if (!message.empty())
        platform::ui().messageBox(platform::MsgKind::Error, local8(message));
}

// Schedules a repaint of the compiled scene with the current camera; changed options or points
// need Ordination3DPaintBoxResize instead.
void TOrdination3DForm::Redraw() {
    paintBox_->update();
}

void TOrdination3DForm::RefreshCommands() {
    CommandTable().refresh();
}

// Tells whether OpenGL is available and reports a failure itself, so a caller only has to give up
// on false.
bool TOrdination3DForm::CanRender() {
    if (renderer_.Ready())
        return true;
    platform::ui().messageBox(platform::MsgKind::Error,
                              QStringLiteral("The 3D graph needs OpenGL. ") + renderer_.Error());
    return false;
}

// A timer that is already running takes up the new interval at once.
void TOrdination3DForm::SetRotationInterval(int milliseconds) {
    timer_->setInterval(milliseconds);
}

// Starting a running timer begins its interval anew, so repeated calls faster than the interval
// would hold back the next tick.
void TOrdination3DForm::RunRotationTimer(bool run) {
    if (run)
        timer_->start();
    else
        timer_->stop();
}

bool TOrdination3DForm::RotationTimerRunning() const {
    return timer_->isActive();
}

// The flags and the timer go together: a stopped timer with a flag still set would leave the model
// claiming a rotation. The null test allows a call before the timer has been created.
void TOrdination3DForm::StopContinuousRotation() {
    model_.XContinuousDown = model_.YContinuousDown = false;
    if (timer_)
        timer_->stop();
}

// Blocks until the recorder closes. Accepting the dialog is not enough for true; its outcome must
// be 3 as well.
bool TOrdination3DForm::RecordAnimation() {
    TAnimationForm recorder(*this);
    return recorder.exec() == QDialog::Accepted && recorder.Outcome() == 3;
}

// Blocks until the viewer is closed. The path is taken as UTF-8, the encoding fromStdString
// expects.
void TOrdination3DForm::PlayAnimation(const std::string& path) {
    TAnimationViewerForm viewer(State().animatedGifOptions, QString::fromStdString(path), this);
    // The graph waits while the viewer plays.
    setCursor(Qt::WaitCursor);
    viewer.exec();
    unsetCursor();
}

} // namespace graphs
