#include "graphs/threed/TOrdination3DForm.h"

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
#include "graphs/threed/TOrdination3DGraphOptionsForm.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

namespace {

// The area below the menu: it shows what PaintAndDraw draws.
class PaintBox : public QWidget {
  public:
    explicit PaintBox(TOrdination3DForm& form) : QWidget(&form), form_(form) {
        setObjectName(QStringLiteral("Ordination3DPaintBox"));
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
        QWidget::mouseDoubleClickEvent(e);
    }

  private:
    TOrdination3DForm& form_;
};

QString q(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TOrdination3DForm::TOrdination3DForm(GraphState& state, const GraphSessionParts& parts, QWidget* parent)
    : GraphWindow(parts.folders, parts.previewPlace, parent), state_(state), parts_(parts) {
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
    Ordination3DPaintBox = new PaintBox(*this);
    row->addWidget(Ordination3DPaintBox, 1);
    SetUpLabels();
    BuildKnobPanel();
    row->addWidget(KnobPanel);
    GraphOutputSource source;
    source.draw = [this](QPainter& p, bool blackAndWhite, OutputTarget) {
        PaintAndDraw(p, Ordination3DPaintBox->size(), blackAndWhite);
    };
    source.size = [this] { return GraphShown ? Ordination3DPaintBox->size() : QSize(); };
    source.background = [this](bool blackAndWhite) {
        return toQColor(
            Ordination3DBackground(state_.colorTables, state_.ordination3DOptions, blackAndWhite));
    };
    source.saveBW = [this] { return state_.ordination3DOptions.SaveBW; };
    source.copyBW = [this] { return state_.ordination3DOptions.CopyBW; };
    source.printBW = [this] { return state_.ordination3DOptions.PrintBW; };
    source.setPrintBW = [this](bool on) { state_.ordination3DOptions.PrintBW = on; };
    source.transparentGif = [this] { return state_.ordination3DOptions.TransparentGif; };
    // The rendered scene keeps its colours: pictures are true colour.
    source.blackAndWhiteNeedsGreys = [] { return true; };
    source.trueColour = [] { return true; };
    source.parent = this;
    source.busy = [this] { return busy_; };
    SetOutput(state_.outputSettings, std::move(source));
    ShowSizeWhileResizing(state_.outputSettings,
                          [this] { return GraphShown ? Ordination3DPaintBox->size() : QSize(); });
    BuildCommands(bar);
    BuildScalingToolButtons();
    layout->insertWidget(0, RotateToolBar);
}

TOrdination3DForm::~TOrdination3DForm() {
    textLabels_->Clear();
    LabelDragController::instance().unregisterHost(Ordination3DPaintBox);
}

void TOrdination3DForm::BuildCommands(QMenuBar* bar) {
    auto add = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                      std::function<bool()> enabled = {}) -> Command& {
        Command c;
        c.name = name;
        c.text = caption;
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        return CommandTable().add(menu, std::move(c), this);
    };
    const auto shown = [this] { return GraphShown; };
    QMenu* file = AddMenu(bar, QStringLiteral("&File"), "FileMenu");
    AddOutputCommand(file, OutputCommand::SaveGraph);
    AddOutputCommand(file, OutputCommand::SaveGraphAs);
    add(
        file, "SaveAnimatedGifAs", "Save &Animated GIF As...", [this] { SaveAnimatedGifAsClick(); }, shown);
    file->addSeparator();
    BuildScoreExportCommands(file);
    file->addSeparator();
    add(file, "OpenPreferences", "&Open Preferences...", [this] { OpenPreferencesClick(); });
    add(file, "SavePreferencesAs", "Sa&ve Preferences As...", [this] { SavePreferencesAsClick(); });
    file->addSeparator();
    AddPrintCommands(file);
    AddOutputCommand(file, OutputCommand::Resolution);
    file->addSeparator();
    add(file, "CloseGraph", "&Close", [this] { reject(); });

    QMenu* edit = AddMenu(bar, QStringLiteral("&Edit"), "EditMenu");
    AddCopyCommands(edit);
    BuildLabelCommands(edit);

    QMenu* plot = AddMenu(bar, QStringLiteral("&Graph"), "GraphMenu");
    Command& scatter = add(plot, "ScatterPlot", "Simple S&catterplot", [this] { ScatterPlotClick(); });
    CommandTable().setCheckable(scatter, shown);
    BuildPlotTypeCommands(plot);

    BuildGroupCommands(bar);
    BuildOrientationCommands(bar);

    QMenu* options = AddMenu(bar, QStringLiteral("&Options"), "OptionsMenu");
    add(options, "Preferences", "&Preferences...", [this] { PreferencesSpeedButtonClick(); });
    AddHelpMenu(bar);
    CommandTable().refresh();
}

void TOrdination3DForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!Activated && !busy_)
        FormActivate();
}

void TOrdination3DForm::closeEvent(QCloseEvent* event) {
    // The dialog's own close handling runs reject(), which asks first.
    QDialog::closeEvent(event);
    if (!isVisible())
        CloseGraph();
}

void TOrdination3DForm::reject() {
    VectorSeriesState& v = state_.vectorSeries;
    if (isVisible() && v.hasVectorSeries() && v.modified) {
        const auto answer = platform::ui().messageBox(
            platform::MsgKind::Confirmation,
            QStringLiteral("Do you wish to save modified manual successional vectors?"), QString(),
            platform::Yes | platform::No | platform::Cancel);
        if (answer == platform::Cancel)
            return;
        if (answer == platform::Yes)
            SaveSuccessionalVectorsAs();
    }
    CloseGraph();
    QDialog::reject();
}

void TOrdination3DForm::resizeEvent(QResizeEvent* event) {
    GraphWindow::resizeEvent(event);
    if (GraphShown)
        Ordination3DPaintBox->update();
}

void TOrdination3DForm::FormActivate() {
    busy_ = true;
    GraphShown = false;
    LegendVisible = false;
    ShadeCountAsked = false;
    AddedToSecond = false;
    // A new showing starts from the default view; the viewport's lift stays.
    const int shift = Camera.ViewportShift;
    Camera = TOrdination3DCamera{};
    Camera.ViewportShift = shift;
    VerticalStep = HorizontalStep = 1;
    Dragging = PointHintShown = false;
    GetQuadrant();
    PreviousQuadrant = Quadrant;
    PreviousLabelQuadrant = LabelQuadrant;
    SetRotationDelay();
    UpdateKnobPanel();
    SetRotateHints();
    SetHint();
    RowScreenPoints.clear();
    const GraphReadResult r = readGraphFiles(state_.points, RowGraphFileName, ColumnGraphFileName);
    if (!r.ok()) {
        if (!r.message.empty())
            platform::ui().messageBox(platform::MsgKind::Error, q(r.message));
        busy_ = false;
        // The showing ends once its activation is over.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    for (TGraphRec& p : state_.points.sets[0].points)
        p.FullLabel = p.Name;
    // Grouping by the categorical variables of the second matrix, the one
    // of the ordination graph selected when it is among them.
    GroupCodingState& g = state_.coding;
    const std::string remembered = g.groupVariableName;
    FreeGroupVariableList(state_.coding);
    g.groupVariableIndex = 0;
    const auto& second = parts_.table.record(tavrel::app::SecondSlot);
    makeGroupVariableList(state_.coding, !second.fileName.empty(), second.dataRows,
                          state_.points.declaredCount(0), second.columnNames, second.columnTypes);
    if (g.groupVariableList && g.groupVariableList->empty())
        g.groupVariableList.reset();
    if (g.groupVariableList)
        for (size_t i = 0; i < g.groupVariableList->size(); ++i)
            if ((*g.groupVariableList)[i].name == remembered)
                g.groupVariableIndex = static_cast<int>(i);
    MakeColorList();
    LoadRowLabels();
    FreeHiddenCategories(state_.coding);
    Activated = true;
    busy_ = false;
    CommandTable().refresh();
}

void TOrdination3DForm::MakeColorList() {
    GroupCodingState& g = state_.coding;
    FreeColorCodeList(state_.coding);
    categoryTexts_.clear();
    if (!g.groupVariableList || !SecondMatrixColumnCells)
        return;
    const GroupVariable& v = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)];
    const CategoryCoding coding = codeCategories(SecondMatrixColumnCells(v.column));
    if (coding.tooMany) {
        LegendVisible = false;
        platform::ui().messageBox(platform::MsgKind::Error, q(tooManyCategoriesMessage(v.name)));
        return;
    }
    g.groupCodeList = coding.codes;
    categoryTexts_ = coding.categories;
    groupVariableName_ = v.name;
}

void TOrdination3DForm::LoadRowLabels() {
    std::vector<TGraphRec>& rows = state_.points.sets[0].points;
    const int from = state_.ordination3DOptions.LabelsFrom;
    std::vector<std::string> names, cells;
    if (from == 1 && SecondMatrixRowNames)
        names = SecondMatrixRowNames();
    const GroupCodingState& g = state_.coding;
    if (from == 2 && g.groupVariableList && SecondMatrixColumnCells)
        cells =
            SecondMatrixColumnCells((*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].column);
    const std::vector<std::string> texts =
        rowLabelTexts(from, rows, SecondMatrixRowNames ? &names : nullptr, cells.empty() ? nullptr : &cells);
    if (texts.size() == rows.size())
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].FullLabel = texts[i];
}

int TOrdination3DForm::RowCategory(int row) const {
    const auto& codes = state_.coding.groupCodeList;
    if (!codes || row < 0 || static_cast<size_t>(row) >= codes->size())
        return -1;
    return (*codes)[static_cast<size_t>(row)];
}

void TOrdination3DForm::ScatterPlotClick() {
    if (!Activated)
        return;
    if (!renderer_.Ready()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The 3D graph needs OpenGL. ") + renderer_.Error());
        return;
    }
    if (GraphShown && !JointPlotDown && !VectorsDown && !GridDown) {
        // The scatterplot cannot be switched off: a second click keeps it
        // and puts translated points back in place.
        if (PointsTranslated) {
            state_.graphSharedSettings.VectorTranslation = TranslationNone;
            RecomputeGraphScores();
            Ordination3DPaintBoxResize();
        }
        CommandTable().refresh();
        return;
    }
    if (state_.vectorSeries.rowPatternShown && !VectorsDown && !GridDown) {
        state_.vectorSeries.rowPatternShown = false;
        RowPatternLines.clear();
        RecomputeGraphScores();
    }
    GraphShown = true;
    Ordination3DPaintBoxResize();
    CommandTable().refresh();
}

bool TOrdination3DForm::Ordination3DPaintBoxResize() {
    if (!GraphShown)
        return false;
    const TOrdination3DOptions& o = state_.ordination3DOptions;
    const GraphPoints& points = state_.points;
    Ordination3DSceneInput in;
    in.rows = &points.sets[0].points;
    in.columns = points.hasColumns ? &points.sets[1].points : nullptr;
    in.rowColor = [this, &o](int row) {
        return GetOrdination3DColorCode(state_, o, RowCategory(row), false);
    };
    in.rowHidden = [this, &points](int row) {
        // Translated, only the points at the vectors' ends stay.
        return IsRowCategoryHidden(state_.coding, row) ||
               (PointsTranslated && !points.sets[0].points[static_cast<std::size_t>(row)].VectorEnd);
    };
    const bool grouped = state_.coding.groupVariableList.has_value();
    const bool shadesForLines = state_.graphOptionExtras.ShadesForLines;
    in.columnColor = GetOrdination3DContastColor(state_, o, o.ColorSymbolsCol, shadesForLines, grouped);
    in.frameColor = GetOrdination3DContastColor(state_, o, o.ColorFrame, shadesForLines, grouped);
    in.columnsAsPoints = SpeciesAs != 1;
    in.columnsAsLines = SpeciesAs != 0;
    in.columnLineColor = GetOrdination3DContastColor(state_, o, o.ColorColumnLines, shadesForLines, grouped);
    for (const TGraphRec& p : points.sets[0].points)
        for (std::size_t k = 0; k < 3; ++k)
            in.rowCentroid[k] += p.Coordinates[k];
    if (!points.sets[0].points.empty())
        for (float& c : in.rowCentroid)
            c /= static_cast<float>(points.sets[0].points.size());
    if (JointPlot && JointPlotDown) {
        in.jointPlot = JointPlot.get();
        in.jointPlotColor =
            GetOrdination3DContastColor(state_, o, o.ColorJointPlots, shadesForLines, grouped);
        in.jointPlotScaling = state_.graphOptionExtras.VectorScale;
    }
    in.proportionOfMax = ScoreScaling == ScaleProportionOfMax;
    in.customTicks = CustomTicks;
    if (CustomTicks)
        in.userTickIntervals = CustomTickTexts;
    in.snapRangeToTicks = SnapRangeToTicks;
    const VectorSeriesState& vectors = state_.vectorSeries;
    if (vectors.rowPatternShown && !RowPatternLines.empty() && (VectorsDown || GridDown)) {
        in.rowPatternLines = &RowPatternLines;
        in.grid = GridMode;
    }
    if (vectors.manualShown && !vectors.rowPatternShown && VectorsDown)
        in.manualSeries = &vectors.series;
    in.pointsTranslated = PointsTranslated;
    const TColor lineColor = GetOrdination3DContastColor(state_, o, GridMode ? o.ColorGrids : o.ColorVectors,
                                                         shadesForLines, grouped);
    in.vectorColor = [this, &o, lineColor](int row) {
        return o.ColorCodeVectors && o.ColorCode && RowCategory(row) >= 0
                   ? GetOrdination3DColorCode(state_, o, RowCategory(row), false)
                   : lineColor;
    };
    GetQuadrant();
    in.quadrant = Quadrant;
    in.labelQuadrant = LabelQuadrant;
    in.showError = [](const std::string& text) {
        platform::ui().messageBox(platform::MsgKind::Error, q(text));
    };
    const bool built = renderer_.Compile([&](TSceneSink& sink) { return Scene.Build(o, in, sink); });
    if (!built) {
        GraphShown = false;
        LegendVisible = false;
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QString::fromLatin1(TOrdination3DScene::NothingToPlotMessage));
        CommandTable().refresh();
        Ordination3DPaintBox->update();
        return false;
    }
    LegendVisible = o.ShowLegend && o.ColorCode && state_.coding.groupCodeList.has_value();
    Ordination3DPaintBox->update();
    return true;
}

void TOrdination3DForm::PaintAndDraw(QPainter& painter, QSize size, bool blackAndWhite) {
    const TOrdination3DOptions& o = state_.ordination3DOptions;
    painter.fillRect(QRect(QPoint(0, 0), size),
                     toQColor(Ordination3DBackground(state_.colorTables, o, blackAndWhite)));
    if (!GraphShown || busy_)
        return;
    busy_ = true;
    const TColor background = Ordination3DBackground(state_.colorTables, o, blackAndWhite);
    // A picture above 100 % (the painter scaled by the output service) gets
    // the scene rendered in whole-number tiles per side, so it is as sharp
    // as the view is on screen; the labels then scale with the painter.
    const int tiles = std::clamp(static_cast<int>(std::floor(painter.worldTransform().m11() + 1e-6)), 1,
                                 MaxPictureTiles(size));
    QImage picture = renderer_.RenderTiled(Camera, size, background, tiles);
    // Only a single frame leaves its depths for "Hide labels that are
    // behind graph".
    depthOfFrame_ = tiles == 1 && !picture.isNull();
    if (blackAndWhite && !picture.isNull()) {
        // Black-and-white output: everything the scene drew takes the one
        // foreground colour of the background.
        const QRgb ground = toQColor(background).rgb(),
                   ink = toQColor(Ordination3DForeground(state_.colorTables, o)).rgb();
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = line[x] == ground ? ground : ink;
        }
    }
    if (!picture.isNull())
        painter.drawImage(QRectF(0, 0, size.width(), size.height()), picture);
    DrawLabels(painter, size);
    legendBox_ = QRect();
    if (LegendVisible)
        DrawLegend(painter, size, blackAndWhite);
    textLabels_->DrawOnOutput(painter, blackAndWhite, toQColor(Ordination3DForeground(state_.colorTables, o)),
                              QPoint());
    busy_ = false;
}

int TOrdination3DForm::MaxPictureTiles(QSize size) {
    // At most 16,384 pixels a side, the most a bitmap of the output takes.
    const int side = std::max({size.width(), size.height(), 1});
    return std::max(1, 16384 / side);
}

void TOrdination3DForm::OpenPreferencesClick() {
    const QString path = platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                                     QStringLiteral("Graph 3D option file (*.op3)"));
    if (path.isEmpty())
        return;
    if (!ReadOrdination3DOptions(state_, path.toStdString())) {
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
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".op3");
    if (!WriteOrdination3DOptions(state_, path.toStdString()))
        platform::ui().messageBox(platform::MsgKind::Error, path + QStringLiteral(" save failed"));
}

void TOrdination3DForm::PreferencesSpeedButtonClick() {
    if (busy_)
        return;
    // The dialog edits the rotation delay: rotation stops while it is open.
    XContinuousDown = YContinuousDown = false;
    Timer->stop();
    TOrdination3DGraphOptionsForm dialog(state_, this, [this] { UpdatePreferences(); });
    dialog.PreferencesPageControl->setCurrentIndex(OptionsPage);
    dialog.CategoryCount = static_cast<int>(categoryTexts_.size());
    dialog.ShadeCountAsked = &ShadeCountAsked;
    const int result = dialog.exec();
    OptionsPage = dialog.PreferencesPageControl->currentIndex();
    if (result == QDialog::Accepted)
        UpdatePreferences();
    else
        Ordination3DPaintBox->update();
}

void TOrdination3DForm::UpdatePreferences() {
    if (busy_ || !Activated)
        return;
    MakeColorList();
    LoadRowLabels();
    SetRotationDelay();
    UpdateKnobPanel();
    SetRotateHints();
    SetHint();
    if (GraphShown)
        Ordination3DPaintBoxResize();
    Ordination3DPaintBox->update();
}

void TOrdination3DForm::CloseGraph() {
    XContinuousDown = YContinuousDown = false;
    Dragging = false;
    Timer->stop();
    GraphShown = false;
    Activated = false;
    LegendVisible = false;
    RowScreenPoints.clear();
    FreeColorCodeList(state_.coding);
    categoryTexts_.clear();
    FreeJointPlotList();
    JointPlotDown = VectorsDown = GridDown = GridMode = false;
    RowPatternLines.clear();
    PointsTranslated = false;
    textLabels_->Clear();
    state_.vectorSeries.clearVectorSeries();
    state_.coding.vectors.gridShown = false;
}

} // namespace graphs
