#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/threed/core/Ordination3DScoreScaling.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TGraphSharedSettings.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TOrdination3DGraphOptionsForm.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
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
#include <cmath>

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

// Shift factors of a label edge seen at angle `a` degrees: fx leans the
// text sideways, fy moves it below its anchor as the edge turns away.
void tickLabelShift(int a, double& fx, double& fy) {
    a = ((a % 360) + 360) % 360;
    if (a < 90)
        fx = -a / 180.0;
    else if (a < 270)
        fx = (a - 180) / 180.0;
    else
        fx = (360 - a) / 180.0;
    fy = std::abs(180 - a) / 180.0 - 1.0;
}

int nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

void drawTextAt(QPainter& p, int left, int top, const QString& text) {
    p.drawText(QPoint(left, top + p.fontMetrics().ascent()), text);
}

} // namespace

TOrdination3DForm::TOrdination3DForm(QWidget* parent) : GraphWindow(parent) {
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
    source.background = [](bool blackAndWhite) {
        return toQColor(Ordination3DBackground(Ordination3DOptions(), blackAndWhite));
    };
    source.saveBW = [] { return Ordination3DOptions().SaveBW; };
    source.copyBW = [] { return Ordination3DOptions().CopyBW; };
    source.printBW = [] { return Ordination3DOptions().PrintBW; };
    source.setPrintBW = [](bool on) { Ordination3DOptions().PrintBW = on; };
    source.transparentGif = [] { return Ordination3DOptions().TransparentGif; };
    // The rendered scene keeps its colours: pictures are true colour.
    source.blackAndWhiteNeedsGreys = [] { return true; };
    source.trueColour = [] { return true; };
    source.parent = this;
    source.busy = [this] { return busy_; };
    SetOutput(std::move(source));
    ShowSizeWhileResizing([this] { return GraphShown ? Ordination3DPaintBox->size() : QSize(); });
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
                      std::function<bool()> enabled = {}) -> GraphCommand& {
        GraphCommand c;
        c.name = QString::fromLatin1(name);
        c.caption = QString::fromLatin1(caption);
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        return CommandTable().add(menu, std::move(c), this);
    };
    const auto shown = [this] { return GraphShown; };
    QMenu* file = AddMenu(bar, QStringLiteral("&File"), "FileMenu");
    AddOutputCommand(file, OutputCommand::SaveGraph);
    AddOutputCommand(file, OutputCommand::SaveGraphAs);
    add(file, "SaveAnimatedGifAs", "Save &Animated GIF As...", [this] { SaveAnimatedGifAsClick(); }, shown);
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
    GraphCommand& scatter = add(plot, "ScatterPlot", "Simple S&catterplot", [this] { ScatterPlotClick(); });
    scatter.checkable = true;
    scatter.action->setCheckable(true);
    scatter.checked = shown;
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
    VectorSeriesState& v = vectorSeries();
    if (isVisible() && v.hasVectorSeries() && v.modified) {
        const auto answer = platform::ui().messageBox(
            platform::MsgKind::Confirmation, QStringLiteral("Do you wish to save modified manual successional vectors?"),
            QString(), platform::Yes | platform::No | platform::Cancel);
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
    const GraphReadResult r = readGraphFiles(RowGraphFileName, ColumnGraphFileName);
    if (!r.ok()) {
        if (!r.message.empty())
            platform::ui().messageBox(platform::MsgKind::Error, q(r.message));
        busy_ = false;
        // The showing ends once its activation is over.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    for (TGraphRec& p : graphPoints().sets[0].points)
        p.FullLabel = p.Name;
    // Grouping by the categorical variables of the second matrix, the one
    // of the ordination graph selected when it is among them.
    GroupCodingState& g = groupCoding();
    const std::string remembered = g.groupVariableName;
    FreeGroupVariableList();
    g.groupVariableIndex = 0;
    const auto& second = tavrel::app::SlotRecord(tavrel::app::SecondSlot);
    makeGroupVariableList(!second.fileName.empty(), second.dataRows, graphPoints().declaredCount(0),
                          second.columnNames, second.columnTypes);
    if (g.groupVariableList && g.groupVariableList->empty())
        g.groupVariableList.reset();
    if (g.groupVariableList)
        for (size_t i = 0; i < g.groupVariableList->size(); ++i)
            if ((*g.groupVariableList)[i].name == remembered)
                g.groupVariableIndex = static_cast<int>(i);
    MakeColorList();
    LoadRowLabels();
    FreeHiddenCategories();
    Activated = true;
    busy_ = false;
    CommandTable().refresh();
}

void TOrdination3DForm::MakeColorList() {
    GroupCodingState& g = groupCoding();
    FreeColorCodeList();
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
    std::vector<TGraphRec>& rows = graphPoints().sets[0].points;
    const int from = Ordination3DOptions().LabelsFrom;
    std::vector<std::string> names, cells;
    if (from == 1 && SecondMatrixRowNames)
        names = SecondMatrixRowNames();
    const GroupCodingState& g = groupCoding();
    if (from == 2 && g.groupVariableList && SecondMatrixColumnCells)
        cells = SecondMatrixColumnCells((*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].column);
    const std::vector<std::string> texts =
        rowLabelTexts(from, rows, SecondMatrixRowNames ? &names : nullptr, cells.empty() ? nullptr : &cells);
    if (texts.size() == rows.size())
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].FullLabel = texts[i];
}

int TOrdination3DForm::RowCategory(int row) const {
    const auto& codes = groupCoding().groupCodeList;
    if (!codes || row < 0 || static_cast<size_t>(row) >= codes->size())
        return -1;
    return (*codes)[static_cast<size_t>(row)];
}

void TOrdination3DForm::ScatterPlotClick() {
    if (!Activated)
        return;
    if (!renderer_.Ready()) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("The 3D graph needs OpenGL. ") +
                                                                renderer_.Error());
        return;
    }
    if (GraphShown && !JointPlotDown && !VectorsDown && !GridDown) {
        // The scatterplot cannot be switched off: a second click keeps it
        // and puts translated points back in place.
        if (PointsTranslated) {
            GraphSharedSettings().VectorTranslation = TranslationNone;
            RecomputeGraphScores();
            Ordination3DPaintBoxResize();
        }
        CommandTable().refresh();
        return;
    }
    if (vectorSeries().rowPatternShown && !VectorsDown && !GridDown) {
        vectorSeries().rowPatternShown = false;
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
    const TOrdination3DOptions& o = Ordination3DOptions();
    const GraphPoints& points = graphPoints();
    Ordination3DSceneInput in;
    in.rows = &points.sets[0].points;
    in.columns = points.hasColumns ? &points.sets[1].points : nullptr;
    in.rowColor = [this, &o](int row) { return GetOrdination3DColorCode(o, RowCategory(row), false); };
    in.rowHidden = [this, &points](int row) {
        // Translated, only the points at the vectors' ends stay.
        return IsRowCategoryHidden(row) ||
               (PointsTranslated && !points.sets[0].points[static_cast<std::size_t>(row)].VectorEnd);
    };
    const bool grouped = groupCoding().groupVariableList.has_value();
    const bool shadesForLines = GraphOptionExtras().ShadesForLines;
    in.columnColor = GetOrdination3DContastColor(o, o.ColorSymbolsCol, shadesForLines, grouped);
    in.frameColor = GetOrdination3DContastColor(o, o.ColorFrame, shadesForLines, grouped);
    in.columnsAsPoints = SpeciesAs != 1;
    in.columnsAsLines = SpeciesAs != 0;
    in.columnLineColor = GetOrdination3DContastColor(o, o.ColorColumnLines, shadesForLines, grouped);
    for (const TGraphRec& p : points.sets[0].points)
        for (std::size_t k = 0; k < 3; ++k)
            in.rowCentroid[k] += p.Coordinates[k];
    if (!points.sets[0].points.empty())
        for (float& c : in.rowCentroid)
            c /= static_cast<float>(points.sets[0].points.size());
    if (JointPlot && JointPlotDown) {
        in.jointPlot = JointPlot.get();
        in.jointPlotColor = GetOrdination3DContastColor(o, o.ColorJointPlots, shadesForLines, grouped);
        in.jointPlotScaling = GraphOptionExtras().VectorScale;
    }
    in.proportionOfMax = ScoreScaling == ScaleProportionOfMax;
    in.customTicks = CustomTicks;
    if (CustomTicks)
        in.userTickIntervals = CustomTickTexts;
    in.snapRangeToTicks = SnapRangeToTicks;
    const VectorSeriesState& vectors = vectorSeries();
    if (vectors.rowPatternShown && !RowPatternLines.empty() && (VectorsDown || GridDown)) {
        in.rowPatternLines = &RowPatternLines;
        in.grid = GridMode;
    }
    if (vectors.manualShown && !vectors.rowPatternShown && VectorsDown)
        in.manualSeries = &vectors.series;
    in.pointsTranslated = PointsTranslated;
    const TColor lineColor =
        GetOrdination3DContastColor(o, GridMode ? o.ColorGrids : o.ColorVectors, shadesForLines, grouped);
    in.vectorColor = [this, &o, lineColor](int row) {
        return o.ColorCodeVectors && o.ColorCode && RowCategory(row) >= 0
                   ? GetOrdination3DColorCode(o, RowCategory(row), false)
                   : lineColor;
    };
    GetQuadrant();
    in.quadrant = Quadrant;
    in.labelQuadrant = LabelQuadrant;
    in.showError = [](const std::string& text) { platform::ui().messageBox(platform::MsgKind::Error, q(text)); };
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
    LegendVisible = o.ShowLegend && o.ColorCode && groupCoding().groupCodeList.has_value();
    Ordination3DPaintBox->update();
    return true;
}

void TOrdination3DForm::PaintAndDraw(QPainter& painter, QSize size, bool blackAndWhite) {
    const TOrdination3DOptions& o = Ordination3DOptions();
    painter.fillRect(QRect(QPoint(0, 0), size), toQColor(Ordination3DBackground(o, blackAndWhite)));
    if (!GraphShown || busy_)
        return;
    busy_ = true;
    const TColor background = Ordination3DBackground(o, blackAndWhite);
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
        const QRgb ground = toQColor(background).rgb(), ink = toQColor(Ordination3DForeground(o)).rgb();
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
    textLabels_->DrawOnOutput(painter, blackAndWhite, toQColor(Ordination3DForeground(o)), QPoint());
    busy_ = false;
}

int TOrdination3DForm::MaxPictureTiles(QSize size) {
    // At most 16,384 pixels a side, the most a bitmap of the output takes.
    const int side = std::max({size.width(), size.height(), 1});
    return std::max(1, 16384 / side);
}

void TOrdination3DForm::DrawLabels(QPainter& painter, QSize size) {
    const TOrdination3DOptions& o = Ordination3DOptions();
    // A label not placed in this frame cannot be grabbed.
    for (const auto& label : titleLabels_)
        label->Visible = false;
    for (const auto& label : jointPlotLabels_)
        label->Visible = false;
    const Ordination3DFontArray& fonts = Ordination3DFonts();
    painter.setPen(toQColor(Ordination3DForeground(o)));

    // Tick-label and axis-title anchors in one feedback pass. An axis whose
    // every tick is labelled sends all its ticks, another only its ends.
    std::vector<GlPoint> anchors;
    const bool ticks = Scene.TickAnchorsReady && o.TickLabels;
    const int edgeAxis[5] = {0, 0, 1, 1, 2};
    if (ticks)
        for (int e = 0; e < 5; ++e) {
            const auto& a = Scene.TickAnchors[static_cast<size_t>(e)];
            if (a.empty())
                continue;
            if (Scene.LabelEveryTick[edgeAxis[e]])
                anchors.insert(anchors.end(), a.begin(), a.end());
            else {
                anchors.push_back(a.front());
                anchors.push_back(a.back());
            }
        }
    const std::size_t titleStart = anchors.size();
    const bool titles = o.AxisTitles && Scene.AxisTitleAnchorsReady;
    if (titles)
        anchors.insert(anchors.end(), Scene.AxisTitleAnchors.begin(), Scene.AxisTitleAnchors.end());
    const auto at = renderer_.Project(Camera, size, anchors);

    std::size_t item = 0;
    int lastShift[4][2] = {};
    int widestUpright = 0;
    std::array<bool, 4> sides{true, true, true, true};
    if (o.LabelOneAxisSide) {
        const int lq = LabelQuadrant;
        sides = {lq == 0 || lq == 3, lq == 1 || lq == 2, lq == 2 || lq == 3, lq == 0 || lq == 1};
    }
    const int angles[4] = {Camera.HorizontalAngle, Camera.HorizontalAngle - 180, Camera.HorizontalAngle - 270,
                           Camera.HorizontalAngle - 90};
    if (ticks && Camera.LabelsInView()) {
        painter.setFont(makeGraphFont(fonts[5]));
        const QFontMetrics fm = painter.fontMetrics();
        for (int e = 0; e < 5; ++e) {
            const int axis = edgeAxis[e];
            const auto& edgeAnchors = Scene.TickAnchors[static_cast<size_t>(e)];
            if (edgeAnchors.empty())
                continue;
            const int count = Scene.TickCount[axis];
            const bool every = Scene.LabelEveryTick[axis];
            const int items = every ? static_cast<int>(edgeAnchors.size()) : 2;
            double fx = 0, fy = 0;
            if (e < 4)
                tickLabelShift(angles[e], fx, fy);
            for (int i = 0; i < items; ++i, ++item) {
                const int tick = every ? i : (i == 0 ? 0 : count);
                if (every && count >= 5 && tick % 2 == 1 && o.LabelEveryOtherTick)
                    continue;
                if (e == 4 && tick == 0)
                    continue; // the floor's value stands on the other axes
                if (e < 4 && !sides[static_cast<size_t>(e)])
                    continue;
                if (e == 4 && !(o.ZAxis || o.CubeFrame))
                    continue;
                const std::optional<QPointF>& p = at[item];
                if (!p)
                    continue;
                const QString text = q(every ? Scene.TickTexts[axis][static_cast<size_t>(tick)]
                                             : Scene.EndTickTexts[static_cast<size_t>(
                                                   axis == 2 ? (tick == 0 ? 4 : 5) : axis + (tick == 0 ? 0 : 2))]);
                const int w = fm.horizontalAdvance(text), h = fm.height();
                if (e == 4) {
                    widestUpright = std::max(widestUpright, w);
                    drawTextAt(painter, nearest(p->x()) - (w + 6), nearest(p->y()) - h / 2, text);
                    continue;
                }
                const int dx = w / 2 - nearest(30 * fx);
                const int dy = nearest((h + 12) * fy) + 6;
                lastShift[e][0] = dx;
                lastShift[e][1] = dy;
                drawTextAt(painter, nearest(p->x()) - dx, nearest(p->y()) + dy, text);
            }
        }
    }
    if (titles && Camera.LabelsInView()) {
        painter.setFont(makeGraphFont(fonts[3]));
        const QFontMetrics fm = painter.fontMetrics();
        const QString names[5] = {QStringLiteral("Axis 1"), QStringLiteral("Axis 1"), QStringLiteral("Axis 2"),
                                  QStringLiteral("Axis 2"), QStringLiteral("Axis 3")};
        for (int t = 0; t < 5; ++t) {
            const std::optional<QPointF>& p = at[titleStart + static_cast<size_t>(t)];
            const int w = fm.horizontalAdvance(names[t]), h = fm.height();
            if (!p)
                continue;
            if (t == 4) {
                if (o.ZAxis || o.CubeFrame || o.Backdrop)
                    PlaceTitle(painter, 5, nearest(p->x()) - (w + widestUpright + 18), nearest(p->y()) + h / 2 - h,
                               names[t]);
                continue;
            }
            if (!sides[static_cast<size_t>(t)])
                continue;
            double fx = 0, fy = 0;
            tickLabelShift(angles[t], fx, fy);
            int dx = w / 2 - nearest(w * fx) - nearest(144 * fx);
            int dy = nearest((h + 42) * fy) + 18;
            if (o.TickLabels) {
                dx += nearest(std::abs(fx) * 2 * lastShift[t][0]);
                dy += lastShift[t][1] + 12;
            }
            PlaceTitle(painter, 1 + t, nearest(p->x()) - dx, nearest(p->y()) + dy, names[t]);
        }
    }

    // Joint-plot labels at the ends of the shown vectors, in the vectors'
    // colour.
    JointPlotLabelPoints.clear();
    if (JointPlot && JointPlotDown && o.JointPlotLabels) {
        std::vector<GlPoint> ends;
        std::vector<std::size_t> which;
        const auto& records = JointPlot->List.records;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!records[i].shown)
                continue;
            ends.push_back(JointPlot->List.biplot ? Scene.ToGl(records[i].plottedTip)
                                                  : Ordination3DJointPlot::VectorEnd(Scene.JointPlotOrigin,
                                                                                     JointPlot->RSigned[i],
                                                                                     GraphOptionExtras().VectorScale));
            which.push_back(i);
        }
        JointPlotLabelPoints = renderer_.Project(Camera, size, ends);
        if (o.ThreeDLabels && depthOfFrame_) {
            const std::vector<bool> behind = renderer_.Behind(Camera, size, ends, 0.01f);
            for (std::size_t k = 0; k < behind.size(); ++k)
                if (behind[k])
                    JointPlotLabelPoints[k].reset();
        }
        painter.setFont(makeGraphFont(fonts[4]));
        const bool grouped = groupCoding().groupVariableList.has_value();
        painter.setPen(toQColor(
            GetOrdination3DContastColor(o, o.ColorJointPlots, GraphOptionExtras().ShadesForLines, grouped)));
        const int h = painter.fontMetrics().height();
        for (std::size_t k = 0; k < which.size(); ++k)
            if (const auto& p = JointPlotLabelPoints[k])
                PlaceLabel(painter, JointPlotLabel(which[k]), nearest(p->x()), nearest(p->y()) - h,
                           q(records[which[k]].name));
        painter.setPen(toQColor(Ordination3DForeground(o)));
    }

    // Point labels: every point gets its own position or none, so a point
    // outside the view loses only its own label.
    const GraphPoints& points = graphPoints();
    auto pointLabels = [&](int set, bool on, int fontIndex, int symbolSize, bool rows) {
        if (!on || (set == 1 && !points.hasColumns))
            return;
        const auto& list = points.sets[static_cast<size_t>(set)].points;
        std::vector<GlPoint> where;
        where.reserve(list.size());
        for (const TGraphRec& p : list)
            where.push_back(Scene.ToGl(p.Coordinates));
        const auto screen = renderer_.Project(Camera, size, where);
        if (rows)
            RowScreenPoints = screen;
        // A label whose point lies behind other geometry stays hidden; its
        // own symbol (half a diagonal deep) does not count.
        std::vector<bool> behind;
        if (o.ThreeDLabels && depthOfFrame_)
            behind = renderer_.Behind(Camera, size, where, static_cast<float>(symbolSize) * 0.005f * 1.75f + 0.01f);
        painter.setFont(makeGraphFont(fonts[static_cast<size_t>(fontIndex)]));
        const int h = painter.fontMetrics().height();
        for (size_t i = 0; i < list.size(); ++i) {
            if (!screen[i] || (rows && IsRowCategoryHidden(static_cast<int>(i))) || (!behind.empty() && behind[i]))
                continue;
            drawTextAt(painter, nearest(screen[i]->x()) + 2 * symbolSize, nearest(screen[i]->y()) - h,
                       q(rows ? list[i].FullLabel : list[i].Name));
        }
    };
    pointLabels(0, o.LabelPointsRow, 1, o.SymbolRowSize, true);
    pointLabels(1, o.LabelPointsCol, 2, o.SymbolColSize, false);

    if (o.GraphTitle && !points.title().empty()) {
        painter.setFont(makeGraphFont(fonts[0]));
        const QString title = q(points.title());
        PlaceTitle(painter, 0, (size.width() - painter.fontMetrics().horizontalAdvance(title)) / 2, 6, title);
    }
}

void TOrdination3DForm::DrawLegend(QPainter& painter, QSize size, bool blackAndWhite) {
    const TOrdination3DOptions& o = Ordination3DOptions();
    painter.setFont(makeGraphFont(Ordination3DFonts()[6]));
    const QFontMetrics fm = painter.fontMetrics();
    const QString title = q(groupVariableName_);
    const int frame = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
    const int row = std::max(16, fm.height());
    // The categories in the order the user gave them.
    std::vector<std::size_t> legendOrder;
    for (const std::int32_t c : groupCoding().categoryOrder)
        if (c >= 0 && static_cast<std::size_t>(c) < categoryTexts_.size() &&
            std::find(legendOrder.begin(), legendOrder.end(), static_cast<std::size_t>(c)) == legendOrder.end())
            legendOrder.push_back(static_cast<std::size_t>(c));
    for (std::size_t k = 0; k < categoryTexts_.size(); ++k)
        if (std::find(legendOrder.begin(), legendOrder.end(), k) == legendOrder.end())
            legendOrder.push_back(k);
    int widest = 0, shown = 0;
    for (const std::size_t k : legendOrder)
        if (!IsCategoryHidden(static_cast<int>(k))) {
            widest = std::max(widest, fm.horizontalAdvance(q(categoryTexts_[k])) + 3);
            ++shown;
        }
    const int titleWidth = fm.horizontalAdvance(title);
    const int width = frame + (10 + widest + 6 < titleWidth ? titleWidth + 12 : 10 + widest + 18);
    const int height = 2 * frame + fm.height() + 6 + shown * row + 12;
    const QRect box(size.width() - 6 - width, 6, width, height);
    legendBox_ = box;
    const QColor fg = toQColor(Ordination3DForeground(o));
    if (!o.TransparentLegends)
        painter.fillRect(box, toQColor(Ordination3DBackground(o, blackAndWhite)));
    if (frame > 0)
        for (int i = 0; i < frame; ++i)
            painter.setPen(fg), painter.setBrush(Qt::NoBrush),
                painter.drawRect(box.adjusted(i, i, -1 - i, -1 - i));
    painter.setPen(fg);
    drawTextAt(painter, box.left() + (width - titleWidth) / 2, box.top() + frame + 6, title);
    const int symbolX = box.left() + (width - 10 - widest) / 2 + 4 + 1;
    int y = box.top() + frame + 6 + fm.height() + 6;
    const bool solid = o.SymbolRow == 1 || o.SymbolRow == 3;
    for (const std::size_t k : legendOrder) {
        if (IsCategoryHidden(static_cast<int>(k)))
            continue;
        const QColor c = toQColor(GetOrdination3DColorCode(o, static_cast<int>(k), blackAndWhite));
        const QRect symbol(symbolX - 4, y + row / 2 - 4, 8, 8);
        if (solid)
            painter.fillRect(symbol, c);
        else {
            painter.setPen(c);
            painter.drawRect(symbol.adjusted(0, 0, -1, -1));
        }
        painter.setPen(fg);
        drawTextAt(painter, symbolX + 4 + 7, y + (row - fm.height()) / 2, q(categoryTexts_[k]));
        y += row;
    }
}

void TOrdination3DForm::OpenPreferencesClick() {
    const QString path = platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(),
                                                     QStringLiteral("Graph 3D option file (*.op3)"));
    if (path.isEmpty())
        return;
    if (!ReadOrdination3DOptions(path.toStdString())) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("File access error ") + path);
        return;
    }
    UpdatePreferences();
}

void TOrdination3DForm::SavePreferencesAsClick() {
    QString path = platform::ui().saveFileName(QStringLiteral("Save Preferences File As"), QStringLiteral("Graph7.op3"),
                                               QStringLiteral("Graph 3D option file (*.op3)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".op3");
    if (!WriteOrdination3DOptions(path.toStdString()))
        platform::ui().messageBox(platform::MsgKind::Error, path + QStringLiteral(" save failed"));
}

void TOrdination3DForm::PreferencesSpeedButtonClick() {
    if (busy_)
        return;
    // The dialog edits the rotation delay: rotation stops while it is open.
    XContinuousDown = YContinuousDown = false;
    Timer->stop();
    TOrdination3DGraphOptionsForm dialog(this, [this] { UpdatePreferences(); });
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
    FreeColorCodeList();
    categoryTexts_.clear();
    FreeJointPlotList();
    JointPlotDown = VectorsDown = GridDown = GridMode = false;
    RowPatternLines.clear();
    PointsTranslated = false;
    textLabels_->Clear();
    vectorSeries().clearVectorSeries();
    groupCoding().vectors.gridShown = false;
}

} // namespace graphs
