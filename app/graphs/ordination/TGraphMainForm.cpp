#include "graphs/ordination/TGraphMainForm.h"

#include "graphs/common/GraphMessages.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TPtLabelForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TooManyLabelsMsg.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "main/Utils.h"
#include "main/core/FileUtils.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

using tavrel::app::ChildParams;
using tavrel::app::SlotRecord;

namespace {

constexpr int kToolBarHeight = 30;
// The separator line of the overlay list: twelve em dashes.
QString separatorLine() {
    return platform::fromFileText(std::string(12, '\x97'));
}

QString fromBytes(const std::string& s) {
    return platform::fromFileText(s);
}

// Button groups of the toolbar: buttons of one group exclude each other,
// and every group allows all buttons up.
int buttonGroup(int item) {
    switch (item) {
    case TbScatterplot:
    case TbOverlayMain:
    case TbOverlaySecond:
    case TbCorrelationsMain:
    case TbCorrelationsSecond:
    case TbPercentVariance:
    case TbPlexusValues:
        return 1;
    case TbJointPlot:
        return 6;
    case TbSuccessionalVectors:
        return 12;
    case TbGrid:
        return 13;
    case TbConvexHulls:
        return 14;
    case TbContourOverlay:
    case TbHilltops:
        return 15;
    case TbSwapXY:
    case TbTickMarks:
        return 16;
    case TbPlexusWeak:
        return 17;
    case TbPlexusStrong:
        return 18;
    default:
        return 0;
    }
}

const char* itemHint(int item) {
    static const char* hints[TbItemCount] = {"",
                                             "Print",
                                             "Simple scatterplot",
                                             "Overlay main matrix",
                                             "Overlay second matrix",
                                             "Joint plot (biplot)",
                                             "Successional vectors",
                                             "Grid",
                                             "Convex hulls",
                                             "Contour overlay",
                                             "Hilltops",
                                             "Plexus weak association lines",
                                             "Plexus strong association lines",
                                             "Axes",
                                             "Swap XY axis",
                                             "Axis Scaling",
                                             "Reflection",
                                             "Rotate",
                                             "Tick Marks Every X Units",
                                             "Correlations with main matrix",
                                             "Correlations with second matrix",
                                             "% of variance in distance matrix",
                                             "Main matrix plexus values",
                                             "Text label",
                                             "Preferences"};
    return hints[item];
}

// The pictures of the toolbar buttons, drawn as small line figures.
QIcon itemIcon(int item) {
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen thin(Qt::black, 1.2);
    p.setPen(thin);
    auto dot = [&p](double x, double y, const QColor& c = Qt::blue) {
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, y), 1.8, 1.8);
    };
    auto text = [&p](const QString& t, int px = 9) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(px);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, t);
    };
    switch (item) {
    case TbPrint:
        p.drawRect(3, 7, 12, 6);
        p.drawRect(5, 3, 8, 4);
        p.drawRect(5, 11, 8, 4);
        break;
    case TbScatterplot:
        for (auto [x, y] : {std::pair{4, 13}, {8, 6}, {11, 11}, {14, 4}, {6, 9}})
            dot(x, y);
        break;
    case TbOverlayMain:
    case TbOverlaySecond:
        dot(5, 12);
        p.setBrush(Qt::NoBrush);
        p.setPen(thin);
        p.drawEllipse(QPointF(11, 7), 4, 4);
        text(item == TbOverlayMain ? QStringLiteral("1") : QStringLiteral("2"), 8);
        break;
    case TbJointPlot:
        p.drawLine(9, 9, 16, 3);
        p.drawLine(9, 9, 2, 5);
        p.drawLine(9, 9, 12, 16);
        break;
    case TbSuccessionalVectors:
        p.drawPolyline(QPolygonF({QPointF(2, 15), QPointF(7, 9), QPointF(11, 11), QPointF(16, 3)}));
        p.drawLine(16, 3, 12, 4);
        p.drawLine(16, 3, 15, 7);
        break;
    case TbGrid:
        for (int k = 3; k <= 15; k += 4) {
            p.drawLine(k, 3, k, 15);
            p.drawLine(3, k, 15, k);
        }
        break;
    case TbConvexHulls:
        p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(8, 3), QPointF(15, 7), QPointF(12, 15)}));
        dot(9, 9);
        break;
    case TbContourOverlay:
        p.setBrush(Qt::NoBrush);
        for (double r = 2; r <= 7; r += 2.5)
            p.drawEllipse(QPointF(9, 9), r + 1, r);
        break;
    case TbHilltops:
        p.setBrush(QColor(0, 160, 0));
        p.drawEllipse(QPointF(9, 10), 7, 5);
        break;
    case TbPlexusWeak:
    case TbPlexusStrong:
        p.setPen(QPen(Qt::black, item == TbPlexusWeak ? 0.8 : 2.2));
        p.drawLine(4, 13, 14, 5);
        p.drawLine(4, 13, 14, 14);
        dot(4, 13);
        dot(14, 5);
        dot(14, 14);
        break;
    case TbSwapXY:
        text(QStringLiteral("XY"));
        break;
    case TbRotate:
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(3, 3, 12, 12), 30 * 16, 300 * 16);
        p.drawLine(14, 5, 15, 9);
        break;
    case TbTickMarks:
        p.drawLine(2, 12, 16, 12);
        for (int k = 3; k <= 15; k += 4)
            p.drawLine(k, 12, k, 8);
        break;
    case TbCorrelationsMain:
        text(QStringLiteral("r1"));
        break;
    case TbCorrelationsSecond:
        text(QStringLiteral("r2"));
        break;
    case TbPercentVariance:
        text(QStringLiteral("%"));
        break;
    case TbPlexusValues:
        text(QStringLiteral("Px"));
        break;
    case TbTextLabel:
        text(QStringLiteral("A"), 13);
        break;
    case TbPreferences:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(9, 9), 5, 5);
        p.drawEllipse(QPointF(9, 9), 2, 2);
        for (int a = 0; a < 360; a += 45) {
            const double r = a * 3.14159265 / 180;
            p.drawLine(QPointF(9 + 5 * std::cos(r), 9 + 5 * std::sin(r)),
                       QPointF(9 + 7.5 * std::cos(r), 9 + 7.5 * std::sin(r)));
        }
        break;
    default:
        break;
    }
    return QIcon(pm);
}

// The client area: background, surface, legend and labels paint here, and
// the surface's mouse events arrive here.
class GraphClientArea : public QWidget {
  public:
    explicit GraphClientArea(TGraphMainForm* form) : QWidget(form), form_(form) { setMouseTracking(false); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), toQColor(backgroundColor(checkedBackground(GraphOptions().GraphColor), false)));
        if (graphDrawState().drawingToOutput || form_->BusyFlag)
            return;
        TScatterPlot* s = form_->ScatterPlot.get();
        if (!s || !s->Visible)
            return;
        p.save();
        p.translate(s->Layout.left, s->Layout.top);
        p.setClipRect(0, 0, s->Layout.width, s->Layout.height);
        s->PaintAndDraw(p, false);
        p.restore();
        if (s->Legend.Visible)
            s->Legend.PaintBoxPaint(p);
        LabelDragController::instance().paintLabels(this, p);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (form_->TextLabelAt(e->pos()))
            return;
        if (TScatterPlot* s = surfaceAt(e->pos()))
            form_->PaintBoxMouseDown(e->button(), e->pos().x() - s->Layout.left,
                                     e->pos().y() - s->Layout.top);
        else if (form_->ToolBarPanel)
            form_->ToolBarPanel->setFocus();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton)
            if (TMyLabel* label = form_->TextLabelAt(e->pos())) {
                form_->TextLabelMouseUp(label, e->globalPosition().toPoint());
                return;
            }
        if (TScatterPlot* s = surfaceAt(e->pos())) {
            form_->PaintBoxMouseUp(e->button(), e->pos().x() - s->Layout.left, e->pos().y() - s->Layout.top);
            // Keyboard shortcuts keep working after a click on the graph.
            if (form_->ToolBarPanel)
                form_->ToolBarPanel->setFocus();
        }
    }
    void resizeEvent(QResizeEvent*) override { form_->FormResize(); }

  private:
    TScatterPlot* surfaceAt(QPoint p) const {
        TScatterPlot* s = form_->ScatterPlot.get();
        return s && s->Visible && s->bounds().contains(p) ? s : nullptr;
    }
    TGraphMainForm* form_;
};

// Persisting across showings: the axis pair and the grouping variable's name.
int& rememberedAxisPair() {
    static int pair = 1;
    return pair;
}

} // namespace

std::function<std::vector<std::string>(int)>& TGraphMainForm::SecondMatrixColumnCells() {
    static std::function<std::vector<std::string>(int)> hook;
    return hook;
}

std::map<int, std::function<void(TGraphMainForm&)>>& TGraphMainForm::CommandHooks() {
    static std::map<int, std::function<void(TGraphMainForm&)>> hooks;
    return hooks;
}

TGraphMainForm::TGraphMainForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Graph Ordination 2D"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    setModal(true);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    ClientArea = new GraphClientArea(this);
    layout->addWidget(ClientArea);
    LabelDragController::HostOptions host;
    host.currentAxisPair = [this] { return AxisPair; };
    host.labelEdited = [this](TMyLabel*) { FormResize(); };
    LabelDragController::instance().registerHost(ClientArea, host);

    StatisticsText = new QTextEdit(ClientArea);
    StatisticsText->setReadOnly(true);
    StatisticsText->hide();
    StatisticsPanel = new QWidget(ClientArea);
    auto* sl = new QHBoxLayout(StatisticsPanel);
    sl->addWidget(new QLabel(QStringLiteral(" Calculating correlations"), StatisticsPanel));
    AbortButton = new QPushButton(QStringLiteral("Abort"), StatisticsPanel);
    sl->addWidget(AbortButton);
    connect(AbortButton, &QPushButton::clicked, this, [] { graphDrawState().gaugeAbortState = 1; });
    StatisticsPanel->hide();
    ResizePanel = new QWidget(ClientArea);
    auto* rl = new QVBoxLayout(ResizePanel);
    rl->addWidget(new QLabel(QStringLiteral("Graph Screen Size"), ResizePanel));
    ResizeLabel = new QLabel(ResizePanel);
    rl->addWidget(ResizeLabel);
    ResizePanel->hide();

    buildToolBar();
    buildMenus();
}

TGraphMainForm::~TGraphMainForm() {
    freeShowing();
    LabelDragController::instance().unregisterHost(ClientArea);
}

// ---------------------------------------------------------------- building

void TGraphMainForm::buildToolBar() {
    ToolBarPanel = new QWidget(ClientArea);
    ToolBarPanel->setFocusPolicy(Qt::StrongFocus);
    ToolBarPanel->setGeometry(0, 0, width(), kToolBarHeight);
    auto makeButton = [this](QWidget* parent, const QString& text, const QString& hint) {
        auto* b = new QToolButton(parent);
        b->setText(text);
        b->setToolTip(hint);
        b->setFixedSize(23, 22);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    for (int item = 1; item < TbItemCount; ++item) {
        if (item == TbAxes || item == TbAxisScaling || item == TbReflection)
            continue;
        QToolButton* b = makeButton(ToolBarPanel, QString(), QString::fromLatin1(itemHint(item)));
        b->setIcon(itemIcon(item));
        b->setCheckable(buttonGroup(item) != 0);
        b->hide();
        ToolButtons[item] = b;
        connect(b, &QToolButton::clicked, this, [this, item] { ToolButtonClick(item); });
    }
    CutoffButton = new QPushButton(QString::fromStdString(GraphOptionExtras().VariableCutoff), ToolBarPanel);
    CutoffButton->setFixedSize(32, 22);
    CutoffButton->hide();

    auto panel = [this](int width) {
        auto* p = new QWidget(ToolBarPanel);
        p->setFixedSize(width, 26);
        p->hide();
        return p;
    };
    AxesPanel = panel(3 * 23);
    const char* axisHints[3] = {"Plot 1 vs 2", "Plot 1 vs 3", "Plot 2 vs 3"};
    for (int i = 0; i < 3; ++i) {
        AxisButtons[i] =
            makeButton(AxesPanel, QString::fromLatin1(axisHints[i]).right(6).remove(QStringLiteral(" vs ")),
                       QString::fromLatin1(axisHints[i]));
        AxisButtons[i]->setCheckable(true);
        AxisButtons[i]->move(23 * i, 2);
        connect(AxisButtons[i], &QToolButton::clicked, this, [this, i] {
            if (BusyFlag)
                return;
            AxisPair = rememberedAxisPair() = i + 1;
            for (int k = 0; k < 3; ++k)
                AxisButtons[k]->setChecked(k == i);
            FormResize();
        });
    }
    ScalingPanel = panel(3 * 23);
    const char* scalingHints[3] = {"Raw scores", "Proportion of max", "Min to max"};
    for (int i = 0; i < 3; ++i) {
        ScalingButtons[i] = makeButton(ScalingPanel, QString::fromLatin1(scalingHints[i]).left(1),
                                       QString::fromLatin1(scalingHints[i]));
        ScalingButtons[i]->setCheckable(true);
        ScalingButtons[i]->move(23 * i, 2);
        connect(ScalingButtons[i], &QToolButton::clicked, this, [this, i] {
            if (BusyFlag)
                return;
            GraphOptionExtras().AxisScaling = static_cast<std::int16_t>(i);
            UpdateButtons();
            FormResize();
        });
    }
    ReflectionPanel = panel(2 * 23);
    ReflectButtons[0] =
        makeButton(ReflectionPanel, QString(QChar(0x2195)), QStringLiteral("Reflect vertically"));
    ReflectButtons[1] =
        makeButton(ReflectionPanel, QString(QChar(0x2194)), QStringLiteral("Reflect horizontally"));
    ReflectButtons[0]->move(0, 2);
    ReflectButtons[1]->move(23, 2);
    OverlayPanel = panel(2 * 23 + 140);
    PreviousOverlayButton = makeButton(OverlayPanel, QStringLiteral("<"), QStringLiteral("Previous overlay"));
    NextOverlayButton = makeButton(OverlayPanel, QStringLiteral(">"), QStringLiteral("Next overlay"));
    PreviousOverlayButton->move(0, 2);
    NextOverlayButton->move(23, 2);
    OverlayVarComboBox = new QComboBox(OverlayPanel);
    OverlayVarComboBox->setToolTip(QStringLiteral("Overlay variable"));
    OverlayVarComboBox->setGeometry(46, 2, 140, 22);
    connect(PreviousOverlayButton, &QToolButton::clicked, this, &TGraphMainForm::OverlaySpinButtonUpClick);
    connect(NextOverlayButton, &QToolButton::clicked, this, &TGraphMainForm::OverlaySpinButtonDownClick);
    connect(OverlayVarComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        OverlayVarComboBoxChange();
        ToolBarPanel->setFocus();
    });
    RetractExpandPanel = panel(2 * 14);
    RetractButton = makeButton(RetractExpandPanel, QStringLiteral("-"), QStringLiteral("Minimize toolbar"));
    ExpandButton = makeButton(RetractExpandPanel, QStringLiteral("+"), QStringLiteral("Maximize toolbar"));
    RetractButton->setFixedSize(14, 22);
    ExpandButton->setFixedSize(14, 22);
    ExpandButton->move(14, 2);
    RetractButton->move(0, 2);
    connect(RetractButton, &QToolButton::clicked, this, [this] {
        GraphOptions().MinToolBar = true;
        AssembleToolBar();
    });
    connect(ExpandButton, &QToolButton::clicked, this, [this] {
        GraphOptions().MinToolBar = false;
        AssembleToolBar();
    });
}

void TGraphMainForm::buildMenus() {
    auto add = [this](QMenu* menu, const QString& caption, auto handler, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        Actions[caption] = a;
        return a;
    };
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("&Open Preferences"), [this] { OpenPreferencesClick(); });
    add(file, QStringLiteral("Sa&ve Preferences As"), [this] { SavePreferencesAsClick(); });
    file->addSeparator();
    add(file, QStringLiteral("&Print"), [this] { ToolButtonClick(TbPrint); });
    add(file, QStringLiteral("&Close"), [this] { close(); });
    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    add(
        edit, QStringLiteral("Select &All"), [this] { SelectAllClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_A));
    add(edit, QStringLiteral("&Add Text Label"), [this] { TextSpeedButtonClick(); });
    QMenu* graph = MainMenu->addMenu(QStringLiteral("&Graph"));
    add(graph, QStringLiteral("Simple S&catterplot"), [this] {
        setButtonDown(TbScatterplot, !buttonDown(TbScatterplot));
        ScatterplotClick();
    });
    struct Routed {
        const char* caption;
        int item;
    };
    // Plot kinds and layers carried by their own features; each menu item
    // toggles its button and runs the button's command.
    static const Routed graphItems[] = {{"Overlay From &Main Matrix", TbOverlayMain},
                                        {"Overlay From &Second Matrix", TbOverlaySecond},
                                        {"&Joint Plot (Biplot)", TbJointPlot},
                                        {"Successional &Vectors", TbSuccessionalVectors},
                                        {"&Grid", TbGrid},
                                        {"Convex &Hulls", TbConvexHulls},
                                        {"&Weak Plexus Association Lines", TbPlexusWeak},
                                        {"Stro&ng Plexus Association Lines", TbPlexusStrong},
                                        {"Contour &Overlay", TbContourOverlay},
                                        {"H&illtops", TbHilltops}};
    for (const Routed& r : graphItems) {
        const int item = r.item;
        QAction* a = add(graph, QString::fromLatin1(r.caption), [this, item] {
            if (QToolButton* b = ToolButtons[item]; b && b->isCheckable())
                b->setChecked(!b->isChecked());
            ToolButtonClick(item);
        });
        a->setCheckable(true);
        RoutedActions[item] = a;
    }
    graph->addSeparator();
    add(
        graph, QStringLiteral("&Next Overlay"), [this] { OverlaySpinButtonDownClick(); },
        QKeySequence(Qt::Key_F2));
    add(
        graph, QStringLiteral("&Previous Overlay"), [this] { OverlaySpinButtonUpClick(); },
        QKeySequence(Qt::Key_F3));
    graph->addSeparator();
    for (int tag = 0; tag < 3; ++tag) {
        static const char* captions[3] = {"Species As Poin&ts", "Species As &Lines", "Species As &Both"};
        QAction* a = add(graph, QString::fromLatin1(captions[tag]), [this, tag] { SpeciesAsClick(tag); });
        a->setCheckable(true);
        a->setChecked(tag == SpeciesAs);
    }
    add(graph, QStringLiteral("Species Label Fre&quency Cutoff"),
        [this] { SpeciesLabelFrequencyCutoffClick(); });
    connect(graph, &QMenu::aboutToShow, this, [this] {
        // Graph1Click: captions and ticks from the buttons and the graph.
        const QString entity = ColumnEntityName();
        static const char* suffix[3] = {" As Poin&ts", " As &Lines", " As &Both"};
        static const char* captions[3] = {"Species As Poin&ts", "Species As &Lines", "Species As &Both"};
        const bool hasColumns = graphPoints().hasColumns;
        for (int tag = 0; tag < 3; ++tag) {
            QAction* a = Actions[QString::fromLatin1(captions[tag])];
            a->setText(entity + QString::fromLatin1(suffix[tag]));
            a->setChecked(tag == SpeciesAs);
            a->setEnabled(hasColumns);
        }
        for (auto& [item, action] : RoutedActions) {
            action->setChecked(buttonDown(item));
            action->setEnabled(ToolButtons[item]->isEnabled());
        }
        Actions[QStringLiteral("Simple S&catterplot")]->setCheckable(true);
        Actions[QStringLiteral("Simple S&catterplot")]->setChecked(buttonDown(TbScatterplot));
        QAction* cutoff = Actions[QStringLiteral("Species Label Fre&quency Cutoff")];
        cutoff->setText(entity + " Fre&quency Cutoff For Labels: " +
                        QString::number(GraphOptionExtras().SpeciesFrequency) + "%");
        cutoff->setEnabled(hasColumns && !(ScatterPlot && ScatterPlot->OverlayMode));
    });
    QMenu* statistics = MainMenu->addMenu(QStringLiteral("&Statistics"));
    static const Routed statisticsItems[] = {{"Correlations With &Main Matrix", TbCorrelationsMain},
                                             {"Correlations With &Second Matrix", TbCorrelationsSecond},
                                             {"&Percent Of Variance In Distance Matrix", TbPercentVariance},
                                             {"Ple&xus Values", TbPlexusValues}};
    for (const Routed& r : statisticsItems) {
        const int item = r.item;
        RoutedActions[item] = add(statistics, QString::fromLatin1(r.caption), [this, item] {
            if (QToolButton* b = ToolButtons[item])
                b->setChecked(true);
            ToolButtonClick(item);
        });
    }
    connect(statistics, &QMenu::aboutToShow, this, [this] {
        for (int item : {TbCorrelationsMain, TbCorrelationsSecond, TbPercentVariance, TbPlexusValues})
            RoutedActions[item]->setEnabled(ToolButtons[item]->isEnabled());
    });
    QMenu* groups = MainMenu->addMenu(QStringLiteral("Grou&ps"));
    add(groups, QStringLiteral("&Select Grouping Variable"), [this] { SelectGroupClick(); });
    add(groups, QStringLiteral("&Reorder Categories"), [this] { ReorderCategoriesClick(); });
    add(groups, QStringLiteral("&Hide Categories"), [this] { HideCategoriesClick(); });
    add(groups, QStringLiteral("Hide Con&vex Hulls"), [this] { ToolButtonClick(-2); });
    add(groups, QStringLiteral("&Convex Hulls Intersection"), [this] { ToolButtonClick(-3); });
    connect(groups, &QMenu::aboutToShow, this, &TGraphMainForm::GroupsClick);
    QMenu* options = MainMenu->addMenu(QStringLiteral("&Options"));
    add(options, QStringLiteral("&Preferences"), [this] { ToolButtonClick(TbPreferences); });
}

// ---------------------------------------------------------------- toolbar

int TGraphMainForm::ToolBarHeight() const {
    return GraphOptions().HideToolBar ? 0 : kToolBarHeight;
}

void TGraphMainForm::SetToolBar() {
    ToolBarPanel->setGeometry(0, 0, ClientArea->width(), ToolBarHeight());
    ToolBarPanel->setVisible(ToolBarHeight() > 0);
}

void TGraphMainForm::AssembleToolBar() {
    const bool minimized = GraphOptions().MinToolBar;
    const std::vector<int>& list = minimized ? CustomToolBarList() : FullToolBarList();
    RetractButton->setEnabled(!minimized);
    ExpandButton->setEnabled(minimized);
    for (QToolButton* b : ToolButtons)
        if (b)
            b->hide();
    OverlayPanel->hide();
    AxesPanel->hide();
    ScalingPanel->hide();
    ReflectionPanel->hide();
    CutoffButton->hide();
    for (QFrame* f : Separators)
        delete f;
    Separators.clear();
    int overlayPosition = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == TbOverlayMain || list[i] == TbOverlaySecond)
            overlayPosition = static_cast<int>(i);
    int x = 4;
    auto separator = [&] {
        auto* bevel = new QFrame(ToolBarPanel);
        bevel->setFrameShape(QFrame::VLine);
        bevel->setGeometry(x + 4, 2, 5, 26);
        bevel->show();
        Separators.push_back(bevel);
        x += 4 + 5;
    };
    auto place = [&](QWidget* w) {
        w->move(x, w == CutoffButton || qobject_cast<QToolButton*>(w) ? 4 : 2);
        w->show();
        x += w->width();
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const int item = list[i];
        if (item == TbSeparator) {
            separator();
        } else if (item == TbJointPlot) {
            place(ToolButtons[TbJointPlot]);
            place(CutoffButton);
        } else if (item == TbAxes) {
            place(AxesPanel);
        } else if (item == TbAxisScaling) {
            place(ScalingPanel);
        } else if (item == TbReflection) {
            place(ReflectionPanel);
        } else if (item > 0 && item < TbItemCount && ToolButtons[item]) {
            place(ToolButtons[item]);
            if (static_cast<int>(i) == overlayPosition)
                place(OverlayPanel);
        }
    }
    separator();
    place(RetractExpandPanel);
}

bool TGraphMainForm::buttonDown(int item) const {
    return ToolButtons[item] && ToolButtons[item]->isChecked();
}

void TGraphMainForm::setButtonDown(int item, bool down) {
    if (!ToolButtons[item])
        return;
    if (down)
        if (const int g = buttonGroup(item))
            for (int other = 1; other < TbItemCount; ++other)
                if (other != item && buttonGroup(other) == g && ToolButtons[other])
                    ToolButtons[other]->setChecked(false);
    ToolButtons[item]->setChecked(down);
}

void TGraphMainForm::AllButtonsUp() {
    for (int item :
         {TbScatterplot, TbOverlayMain, TbOverlaySecond, TbJointPlot, TbSuccessionalVectors, TbGrid,
          TbCorrelationsMain, TbCorrelationsSecond, TbPercentVariance, TbPlexusValues, TbTickMarks})
        if (ToolButtons[item])
            ToolButtons[item]->setChecked(false);
}

void TGraphMainForm::UpdateButtons() {
    const bool surfaceVisible = ScatterPlot && ScatterPlot->Visible;
    const bool secondOpen = !SlotRecord(tavrel::app::SecondSlot).fileName.empty();
    const bool printing = platform::systemSeams().printerAvailable &&
                          platform::systemSeams().printerAvailable() &&
                          (surfaceVisible || StatisticsText->isVisible());
    ToolButtons[TbPrint]->setEnabled(printing);
    Actions[QStringLiteral("&Print")]->setEnabled(printing);
    const bool jointPlot = secondOpen && AxisMode == 0;
    ToolButtons[TbJointPlot]->setEnabled(jointPlot);
    CutoffButton->setEnabled(jointPlot);
    ToolButtons[TbSuccessionalVectors]->setEnabled(AxisMode == 0);
    ToolButtons[TbGrid]->setEnabled(AxisMode == 0);
    ToolButtons[TbRotate]->setEnabled(surfaceVisible && AxisMode == 0);
    const int scaling = GraphOptionExtras().AxisScaling;
    for (int i = 0; i < 3; ++i)
        ScalingButtons[i]->setChecked(i == scaling);
    ScalingButtons[1]->setEnabled(AxisMode == 0);
    CutoffButton->setText(QString::fromStdString(GraphOptionExtras().VariableCutoff));
    const bool overlayShown = ScatterPlot && ScatterPlot->OverlayMode;
    OverlayVarComboBox->setEnabled(overlayShown);
    PreviousOverlayButton->setEnabled(overlayShown && OverlayIndex > 0);
    NextOverlayButton->setEnabled(overlayShown && OverlayIndex < OverlayVarComboBox->count() - 1);
    Actions[QStringLiteral("&Previous Overlay")]->setEnabled(PreviousOverlayButton->isEnabled());
    Actions[QStringLiteral("&Next Overlay")]->setEnabled(NextOverlayButton->isEnabled());
    ReflectButtons[1]->setEnabled(AxisMode != 2);
    ReflectButtons[0]->setEnabled(AxisMode != 1);
    ToolButtons[TbConvexHulls]->setEnabled(groupCoding().groupVariableList.has_value());
    // A command whose feature is not part of the program stays disabled.
    for (int item = 1; item < TbItemCount; ++item) {
        if (item == TbScatterplot || item == TbTextLabel || item == TbAxes || item == TbAxisScaling)
            continue;
        if (!CommandHooks().count(item)) {
            if (ToolButtons[item])
                ToolButtons[item]->setEnabled(false);
            if (auto it = RoutedActions.find(item); it != RoutedActions.end())
                it->second->setEnabled(false);
        }
    }
    for (QToolButton* b : ReflectButtons)
        if (!CommandHooks().count(TbReflection))
            b->setEnabled(false);
    CutoffButton->setEnabled(CutoffButton->isEnabled() && CommandHooks().count(TbJointPlot));
    Actions[QStringLiteral("&Print")]->setEnabled(ToolButtons[TbPrint]->isEnabled());
    Actions[QStringLiteral("&Preferences")]->setEnabled(ToolButtons[TbPreferences]->isEnabled());
}

void TGraphMainForm::ToolButtonClick(int item) {
    if (BusyFlag)
        return;
    if (item == TbScatterplot) {
        setButtonDown(TbScatterplot, buttonDown(TbScatterplot));
        ScatterplotClick();
        return;
    }
    if (item == TbTextLabel) {
        TextSpeedButtonClick();
        return;
    }
    QToolButton* button = item > 0 && item < TbItemCount ? ToolButtons[item] : nullptr;
    if (button && button->isCheckable())
        setButtonDown(item, button->isChecked());
    auto it = CommandHooks().find(item);
    if (it != CommandHooks().end() && it->second)
        it->second(*this);
    else if (button && button->isCheckable())
        button->setChecked(false); // the feature is not available: leave its button up
}

// ---------------------------------------------------------------- life

void TGraphMainForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
    if (!activationQueued_) {
        activationQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            activationQueued_ = false;
            if (isVisible())
                FormActivate();
        });
    }
}

void TGraphMainForm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormActivate();
}

void TGraphMainForm::SetPlexusHintAndState() {
    const TGraphOptions& o = GraphOptions();
    ToolButtons[TbPlexusWeak]->setToolTip(QStringLiteral("Weak plexus association lines: ") +
                                          fromBytes(o.WeakAssociation));
    ToolButtons[TbPlexusStrong]->setToolTip(QStringLiteral("Strong plexus association lines: ") +
                                            fromBytes(o.StrongAssociation));
    ToolButtons[TbPlexusWeak]->setChecked(o.ShowWeakPlexus && ToolButtons[TbPlexusWeak]->isEnabled());
    ToolButtons[TbPlexusStrong]->setChecked(o.ShowStrongPlexus && ToolButtons[TbPlexusStrong]->isEnabled());
}

void TGraphMainForm::FormShow() {
    AssembleToolBar();
    auto hasQuantitative = [](int slot) {
        const auto& r = SlotRecord(slot);
        if (r.fileName.empty())
            return false;
        for (const std::string& t : r.columnTypes)
            if (t == "Q")
                return true;
        return false;
    };
    const bool quantitative =
        hasQuantitative(tavrel::app::MainSlot) || hasQuantitative(tavrel::app::SecondSlot);
    ToolButtons[TbContourOverlay]->setEnabled(quantitative);
    ToolButtons[TbHilltops]->setEnabled(quantitative);
    for (int item : {TbConvexHulls, TbContourOverlay, TbHilltops})
        ToolButtons[item]->setChecked(false);
    Activated = false;
    AllButtonsUp();
}

void TGraphMainForm::FormActivate() {
    if (Activated || BusyFlag)
        return;
    BusyFlag = true;
    // 1. Background.
    QPalette pal = ClientArea->palette();
    pal.setColor(QPalette::Window,
                 toQColor(backgroundColor(checkedBackground(GraphOptions().GraphColor), false)));
    ClientArea->setPalette(pal);
    // 2. The graph files of the Row and Column slots.
    const auto& rowSlot = SlotRecord(tavrel::app::RowSlot);
    const auto& colSlot = SlotRecord(tavrel::app::ColumnSlot);
    const QString rowPath = rowSlot.fileName.empty() ? QString() : QString::fromStdString(rowSlot.path);
    const QString colPath = colSlot.fileName.empty() ? QString() : QString::fromStdString(colSlot.path);
    if (rowPath.isEmpty() || !ReadGraphFiles(rowPath, colPath)) {
        BusyFlag = false;
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // 3. Species frequencies: the label frequency count.
    GroupCodingState& g = groupCoding();
    countMainMatrixFrequencies();
    g.speciesFrequencyThreshold =
        speciesFrequencyThreshold(graphPoints().declaredCount(0), GraphOptionExtras().SpeciesFrequency);
    // 5. Rotations and reflections start afresh; the axis pair is kept.
    Rotation = GraphRotationState{};
    AxisPair = rememberedAxisPair();
    if (AxisPair == 3 && graphPoints().axisCount < 3)
        AxisPair = 1;
    for (int k = 0; k < 3; ++k)
        AxisButtons[k]->setChecked(k == AxisPair - 1);
    // 6. Grouping.
    makeGroupVariableList();
    for (QAction* a : MainMenu->actions())
        if (a->text() == QStringLiteral("Grou&ps"))
            a->setEnabled(groupCoding().groupVariableList.has_value());
    // 7-8. Toolbar and enabling.
    SetToolBar();
    const bool secondOpen = !SlotRecord(tavrel::app::SecondSlot).fileName.empty();
    ToolButtons[TbOverlaySecond]->setEnabled(secondOpen);
    ToolButtons[TbCorrelationsSecond]->setEnabled(secondOpen);
    ToolButtons[TbPlexusWeak]->setEnabled(graphPoints().hasColumns);
    ToolButtons[TbPlexusStrong]->setEnabled(graphPoints().hasColumns);
    ToolButtons[TbJointPlot]->setChecked(false);
    // 9.
    UpdateButtons();
    ToolButtons[TbJointPlot]->setToolTip(secondOpen && AxisMode == 0
                                             ? QStringLiteral("Joint plot (biplot)")
                                             : QStringLiteral("Joint plot (biplot) requires second matrix"));
    SetPlexusHintAndState();
    // 10.
    Activated = true;
    FreeHiddenCategories();
    BusyFlag = false;
}

void TGraphMainForm::countMainMatrixFrequencies() {
    FreeSpeciesFrequencies();
    auto& main = SlotRecord(tavrel::app::MainSlot);
    if (!main.window)
        return;
    tavrel::app::MatrixSingles singles;
    if (!main.window->ReadMatrix(singles))
        return;
    const auto rows = singles.dataRows();
    const auto columns = singles.dataColumns();
    std::vector<std::vector<float>> values(static_cast<size_t>(rows));
    for (std::int64_t r = 0; r < rows; ++r) {
        values[static_cast<size_t>(r)].resize(static_cast<size_t>(columns));
        for (std::int64_t c = 0; c < columns; ++c)
            values[static_cast<size_t>(r)][static_cast<size_t>(c)] = singles.value(r, c);
    }
    countSpeciesFrequencies(values, static_cast<int>(columns));
}

void TGraphMainForm::makeGroupVariableList() {
    GroupCodingState& g = groupCoding();
    const std::string remembered = g.groupVariableName;
    FreeGroupVariableList();
    g.groupVariableIndex = 0;
    const auto& second = SlotRecord(tavrel::app::SecondSlot);
    graphs::makeGroupVariableList(!second.fileName.empty(), second.dataRows, graphPoints().declaredCount(0),
                                  second.columnNames, second.columnTypes);
    if (g.groupVariableList && g.groupVariableList->empty())
        g.groupVariableList.reset();
    if (g.groupVariableList)
        for (size_t i = 0; i < g.groupVariableList->size(); ++i)
            if ((*g.groupVariableList)[i].name == remembered)
                g.groupVariableIndex = static_cast<int>(i);
}

void TGraphMainForm::freeLegendLabels() {
    ColorCodeLabels().clear();
    if (!ScatterPlot)
        return;
    if (ScatterPlot->LegendTitle)
        unregisterLabel(ScatterPlot->LegendTitle.get());
    for (auto& l : ScatterPlot->LegendEntries)
        unregisterLabel(l.get());
    ScatterPlot->Legend.TitleLabel = nullptr;
    ScatterPlot->LegendTitle.reset();
    ScatterPlot->LegendEntries.clear();
}

void TGraphMainForm::loadRowLabels() {
    const auto& second = SlotRecord(tavrel::app::SecondSlot);
    const std::vector<std::string>* names = second.fileName.empty() ? nullptr : &second.rowNames;
    std::vector<std::string> cells;
    const GroupCodingState& g = groupCoding();
    if (g.groupVariableList && SecondMatrixColumnCells() && g.groupVariableIndex >= 0 &&
        g.groupVariableIndex < static_cast<int>(g.groupVariableList->size()))
        cells = SecondMatrixColumnCells()(
            (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].column);
    LoadRowLabels(GraphOptions().LabelsFrom, names, cells.empty() ? nullptr : &cells);
}

void TGraphMainForm::makeColorList(bool newLabels) {
    GroupCodingState& g = groupCoding();
    categoryNames_.clear();
    if (!ScatterPlot || !g.groupVariableList || !SecondMatrixColumnCells())
        return;
    const GroupVariable& v = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)];
    const std::vector<std::string> cells = SecondMatrixColumnCells()(v.column);
    if (!MakeColorCodeList(cells, fromBytes(v.name))) {
        freeLegendLabels();
        ScatterPlot->CodingPossible = false;
        return;
    }
    categoryNames_ = codeCategories(cells).categories;
    g.groupVariableName = v.name;
    ScatterPlot->CodingPossible = true;
    if (!newLabels && ScatterPlot->LegendTitle) {
        // Keep the legend's labels (and where the user put them); refresh their fonts.
        ScatterPlot->LegendTitle->setFont(fontOf(FontLegendLabels));
        for (auto& l : ScatterPlot->LegendEntries)
            l->setFont(fontOf(FontLegendLabels));
        return;
    }
    freeLegendLabels();
    if (newLabels)
        g.categoryOrder = TGraphOptions::identityOrder();
    ScatterPlot->LegendTitle = std::make_unique<TMyLabel>();
    ScatterPlot->LegendTitle->setFont(fontOf(FontLegendLabels));
    ScatterPlot->LegendTitle->setText(fromBytes(v.name));
    ScatterPlot->Legend.TitleLabel = ScatterPlot->LegendTitle.get();
    registerLabel(ScatterPlot->LegendTitle.get());
    ScatterPlot->LegendEntries.clear();
    ColorCodeLabels().clear();
    for (size_t c = 0; c < categoryNames_.size(); ++c) {
        auto l = std::make_unique<TMyLabel>();
        l->setFont(fontOf(FontLegendLabels));
        l->setText(fromBytes(categoryNames_[c]));
        l->Tag = static_cast<int>(c);
        ColorCodeLabels().push_back(l.get());
        registerLabel(l.get());
        ScatterPlot->LegendEntries.push_back(std::move(l));
    }
}

void TGraphMainForm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // The dialog's own close handling would go through reject(), which here
    // only requests an abort; closing ends the showing directly.
    QDialog::done(QDialog::Rejected);
    e->accept();
}

void TGraphMainForm::reject() {
    // Escape asks the running statistics to stop; it never closes the window.
    graphDrawState().gaugeAbortState = 1;
}

bool TGraphMainForm::FormCloseQuery() {
    freeShowing();
    return true;
}

void TGraphMainForm::freeShowing() {
    FreeGraphs();
    for (auto& set : graphPoints().sets)
        for (TGraphRec& p : set.points)
            if (p.Label)
                unregisterLabel(p.Label.get());
    graphPoints().clear();
    FreeSpeciesFrequencies();
    FreeColorCodeList();
    FreeGroupVariableList();
    FreeHiddenCategories();
    FreeHiddenHulls();
    FreeSelectedObservations();
    ColorCodeLabels().clear();
    if (ScatterPlot) {
        for (TMyLabel* l : {static_cast<TMyLabel*>(ScatterPlot->TitleLabel.get()),
                            static_cast<TMyLabel*>(ScatterPlot->AxisTitleX.get()),
                            static_cast<TMyLabel*>(ScatterPlot->AxisTitleY.get())})
            if (l)
                unregisterLabel(l);
        LabelDragController::instance().removeLegend(ClientArea, &ScatterPlot->Legend);
        freeLegendLabels();
    }
    ScatterPlot.reset();
    Activated = false;
}

void TGraphMainForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    SetToolBar();
}

void TGraphMainForm::keyPressEvent(QKeyEvent* e) {
    if (graphDrawState().labelEditing)
        return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Escape:
        graphDrawState().gaugeAbortState = 1;
        return;
    case Qt::Key_N:
        OverlaySpinButtonDownClick();
        return;
    case Qt::Key_P:
        OverlaySpinButtonUpClick();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- surface

QFont TGraphMainForm::fontOf(int index) const {
    return makeGraphFont(GraphFonts()[static_cast<size_t>(index)]);
}

void TGraphMainForm::registerLabel(TMyLabel* label) {
    LabelDragController::instance().addLabel(ClientArea, label);
}
void TGraphMainForm::unregisterLabel(TMyLabel* label) {
    LabelDragController::instance().removeLabel(ClientArea, label);
}

QString TGraphMainForm::RowEntityName() const {
    const std::string& e = SlotRecord(tavrel::app::MainSlot).rowEntity;
    return e.empty() ? QStringLiteral("rows") : fromBytes(e);
}

QString TGraphMainForm::ColumnEntityName() const {
    const std::string& e = SlotRecord(tavrel::app::MainSlot).columnEntity;
    return e.empty() ? QStringLiteral("Species") : fromBytes(e);
}

void TGraphMainForm::CreateScatterPlot(int mode) {
    if (ScatterPlot) {
        for (auto& set : graphPoints().sets)
            for (TGraphRec& p : set.points)
                if (p.Label)
                    for (int k = 1; k <= 3; ++k)
                        p.Label->Offsets(k) = QPoint();
        ScatterPlot->OverlayMode = false;
        ScatterPlot->Mode = mode;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScatterPlot = std::make_unique<TScatterPlot>();
    TScatterPlot& s = *ScatterPlot;
    s.Mode = mode;
    s.TitleLabel = std::make_unique<TMyLabel>();
    s.TitleLabel->Name = QStringLiteral("TitleLabel");
    s.TitleLabel->setFont(fontOf(FontGraphTitle));
    s.TitleLabel->setText(fromBytes(graphPoints().title()));
    s.AxisTitleX = std::make_unique<TMyLabel>();
    s.AxisTitleX->setFont(fontOf(FontAxisTitles));
    s.AxisTitleY = std::make_unique<TMyVerticalLabel>();
    s.AxisTitleY->setFont(fontOf(FontAxisTitles));
    registerLabel(s.TitleLabel.get());
    registerLabel(s.AxisTitleX.get());
    registerLabel(s.AxisTitleY.get());
    LabelDragController::LegendRegistration reg;
    reg.legend = &s.Legend;
    reg.companions = [this] {
        std::vector<TMyLabel*> out;
        if (ScatterPlot && ScatterPlot->LegendTitle)
            out.push_back(ScatterPlot->LegendTitle.get());
        if (ScatterPlot)
            for (auto& l : ScatterPlot->LegendEntries)
                out.push_back(l.get());
        return out;
    };
    LabelDragController::instance().addLegend(ClientArea, reg);
    s.Legend.onDoubleClick = [this] { LegendEdit(); };
    CheckLabelsAssigned();
    makeColorList();
    if (GraphOptions().LabelsFrom != 0)
        loadRowLabels();
    QApplication::restoreOverrideCursor();
}

TMyLabel* TGraphMainForm::SetupLabel(int list, int index) {
    TGraphRec& p = graphPoints().sets[static_cast<size_t>(list)].points[static_cast<size_t>(index)];
    if (!p.Label) {
        p.Label = std::make_shared<TMyLabel>();
        registerLabel(p.Label.get());
    }
    if (p.Label->text().isEmpty())
        p.Label->setText(fromBytes(p.Name));
    p.Label->setFont(fontOf(list == 0 ? FontRowLabels : FontColumnLabels));
    p.Label->FontColor = toQColor(colorTables().foregroundBW[checkedBackground(GraphOptions().GraphColor)]);
    return p.Label.get();
}

void TGraphMainForm::CheckLabelsAssigned() {
    if (!ScatterPlot)
        return;
    TGraphOptions& o = GraphOptions();
    graphDrawState().gaugeAbortState = 0;
    GraphPoints& gp = graphPoints();
    for (int list = 0; list < 2; ++list) {
        bool& pref = list == 0 ? o.LabelPointsRow : o.LabelPointsCol;
        if (pref)
            ScatterPlot->LabelsExist[list] = false;
        if (list == 1 && !gp.hasColumns)
            continue;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        if (pts.empty() || ScatterPlot->LabelsExist[list] || !pref)
            continue;
        const int n = static_cast<int>(pts.size());
        if (n > kMaxLabelledPoints) {
            pref = TooManyLabelsMsg(list == 0 ? RowEntityName() : ColumnEntityName(), n, true);
            continue;
        }
        bool aborted = false;
        std::vector<int> made;
        for (int i = 0; i < n; ++i) {
            if (i % 50 == 0 && UserAborted()) {
                aborted = true;
                break;
            }
            if (!pts[static_cast<size_t>(i)].Label) {
                SetupLabel(list, i);
                made.push_back(i);
            }
        }
        if (aborted) {
            for (int i : made) {
                unregisterLabel(pts[static_cast<size_t>(i)].Label.get());
                pts[static_cast<size_t>(i)].Label.reset();
            }
            return;
        }
        ScatterPlot->LabelsExist[list] = true;
    }
}

void TGraphMainForm::SetFonts() {
    if (!ScatterPlot)
        return;
    for (int list = 0; list < 2; ++list)
        for (TGraphRec& p : graphPoints().sets[static_cast<size_t>(list)].points)
            if (p.Label)
                p.Label->setFont(fontOf(list == 0 ? FontRowLabels : FontColumnLabels));
    ScatterPlot->TitleLabel->setFont(fontOf(FontGraphTitle));
    ScatterPlot->AxisTitleX->setFont(fontOf(FontAxisTitles));
    ScatterPlot->AxisTitleY->setFont(fontOf(FontAxisTitles));
    for (auto& l : ScatterPlot->TextLabels)
        l->setFont(fontOf(FontTextLabels));
}

void TGraphMainForm::FreeGraphs() {
    if (ScatterPlot) {
        for (auto& l : ScatterPlot->TextLabels)
            unregisterLabel(l.get());
        ScatterPlot->TextLabels.clear();
        ScatterPlot->Visible = false;
        ScatterPlot->OverlayMode = false;
        ScatterPlot->QuantitativeOverlayMode = false;
        ScatterPlot->ShowQuantitative = false;
        ScatterPlot->Mode = -1;
        ScatterPlot->TitleLabel->Visible = false;
        ScatterPlot->AxisTitleX->Visible = false;
        ScatterPlot->AxisTitleY->Visible = false;
        ScatterPlot->Legend.Visible = false;
        if (ScatterPlot->LegendTitle)
            ScatterPlot->LegendTitle->Visible = false;
        for (auto& l : ScatterPlot->LegendEntries)
            l->Visible = false;
    }
    for (auto& set : graphPoints().sets)
        for (TGraphRec& p : set.points)
            if (p.Label)
                p.Label->Visible = false;
    StatisticsText->hide();
    StatisticsPanel->hide();
    OverlayVarComboBox->clear();
    OverlayIndex = -1;
    ClientArea->update();
}

ScatterLayoutInput TGraphMainForm::layoutInput() {
    ScatterLayoutInput in;
    GraphPoints& gp = graphPoints();
    in.lists[0] = gp.sets[0].points.empty() ? nullptr : &gp.sets[0].points;
    in.lists[1] = gp.hasColumns && !gp.sets[1].points.empty() ? &gp.sets[1].points : nullptr;
    in.labelsExist = ScatterPlot->LabelsExist;
    in.labelExtent = [](int list, int index) {
        const TGraphRec& p = graphPoints().sets[static_cast<size_t>(list)].points[static_cast<size_t>(index)];
        return p.Label ? TextExtent{p.Label->Width, p.Label->Height} : TextExtent{};
    };
    in.measure = [this](int font, const std::string& text) {
        const QFontMetrics fm(fontOf(font));
        return TextExtent{fm.horizontalAdvance(fromBytes(text)), fm.height()};
    };
    in.options = &GraphOptions();
    in.axisScaling = GraphOptionExtras().AxisScaling;
    static const int pairs[4][2] = {{0, 1}, {0, 1}, {0, 2}, {1, 2}};
    in.axisX = pairs[AxisPair][0];
    in.axisY = pairs[AxisPair][1];
    in.axisMode = AxisMode;
    in.axisCentre = gp.rowScoreMeans;
    in.speciesAs = SpeciesAs;
    in.quantitativeOverlay = ScatterPlot->QuantitativeOverlayMode;
    GroupCodingState& g = groupCoding();
    if (g.groupCodeList && ScatterPlot->CodingPossible) {
        in.groupCodes = &*g.groupCodeList;
        in.categoryNames = categoryNames_;
        in.groupVariableName = g.groupVariableName;
        in.categoryHidden = [](int c) { return IsCategoryHidden(c); };
        in.categoryOrder = g.categoryOrder;
    }
    in.graphTitle = gp.title();
    static const char* axisCaptions[3] = {"Axis 1", "Axis 2", "Axis 3"};
    in.axisTitleX = axisCaptions[in.axisX];
    in.axisTitleY = AxisMode == 3 ? "Rank" : axisCaptions[in.axisY];
    in.clientWidth = ClientArea->width();
    in.clientHeight = ClientArea->height();
    in.toolBarHeight = ToolBarHeight();
    return in;
}

void TGraphMainForm::applyLayoutPlaces() {
    TScatterPlot& s = *ScatterPlot;
    const ScatterLayoutResult& L = s.Layout;
    const QRect graph(L.left, L.top, L.graphWidth, L.graphHeight);
    auto place = [&graph](TMyLabel* l, const ItemPlace& p) {
        if (!l)
            return;
        // A label the user dragged keeps its place while it lies within the graph.
        if (l->Moved && graph.contains(l->bounds()))
            return;
        l->Moved = false;
        l->Left = p.left;
        l->Top = p.top;
    };
    static const char* axisCaptions[3] = {"Axis 1", "Axis 2", "Axis 3"};
    static const int pairs[4][2] = {{0, 1}, {0, 1}, {0, 2}, {1, 2}};
    s.AxisTitleX->setText(QString::fromLatin1(axisCaptions[pairs[AxisPair][0]]));
    s.AxisTitleY->setText(AxisMode == 3 ? QStringLiteral("Rank")
                                        : QString::fromLatin1(axisCaptions[pairs[AxisPair][1]]));
    s.AxisTitleY->Width = L.axisTitleY.width;
    s.AxisTitleY->Height = L.axisTitleY.height;
    s.AxisTitleY->TextLength = L.verticalTitleTextLength;
    place(s.TitleLabel.get(), L.title);
    place(s.AxisTitleX.get(), L.axisTitleX);
    place(s.AxisTitleY.get(), L.axisTitleY);
    s.Legend.Visible = L.legend.shown && s.Mode >= 0;
    if (L.legend.shown) {
        if (!(s.Legend.Moved && graph.contains(s.Legend.bounds()))) {
            s.Legend.Moved = false;
            s.Legend.Left = L.legend.left;
            s.Legend.Top = L.legend.top;
            if (s.LegendTitle) {
                s.LegendTitle->Left = L.legendTitle.left;
                s.LegendTitle->Top = L.legendTitle.top;
            }
            for (size_t c = 0; c < s.LegendEntries.size() && c < L.legendEntries.size(); ++c) {
                s.LegendEntries[c]->Left = L.legendEntries[c].left;
                s.LegendEntries[c]->Top = L.legendEntries[c].top;
            }
        }
        s.Legend.Width = L.legend.width;
        s.Legend.Height = L.legend.height;
        s.Legend.SymbolSize = L.legendSymbolSize;
        s.Legend.SymbolX = L.legendIndent;
        if (s.LegendTitle)
            s.LegendTitle->Visible = true;
        for (size_t c = 0; c < s.LegendEntries.size() && c < L.legendEntries.size(); ++c)
            s.LegendEntries[c]->Visible = L.legendEntries[c].shown;
    }
    // The layout hides the point labels; drawing shows the ones that stay.
    for (int list = 0; list < 2; ++list)
        if (!s.LabelsKept[list])
            for (TGraphRec& p : graphPoints().sets[static_cast<size_t>(list)].points)
                if (p.Label)
                    p.Label->Visible = false;
}

void TGraphMainForm::FormResize() {
    if (!ScatterPlot || !ScatterPlot->Visible || BusyFlag)
        return;
    BusyFlag = true;
    ToolBarPanel->setFocus();
    TScatterPlot& s = *ScatterPlot;
    GraphPoints& gp = graphPoints();
    s.Lists[0] = gp.sets[0].points.empty() ? nullptr : &gp.sets[0].points;
    s.Lists[1] = gp.hasColumns && !gp.sets[1].points.empty() ? &gp.sets[1].points : nullptr;
    static const int pairs[4][2] = {{0, 1}, {0, 1}, {0, 2}, {1, 2}};
    s.AxisX = pairs[AxisPair][0];
    s.AxisY = pairs[AxisPair][1];
    s.AxisPair = AxisPair;
    s.AxisMode = AxisMode;
    s.SpeciesAs = SpeciesAs;
    s.SpeciesFrequencies = groupCoding().speciesFrequencies ? &*groupCoding().speciesFrequencies : nullptr;
    s.SpeciesFrequencyThreshold = groupCoding().speciesFrequencyThreshold;
    const ScatterLayoutResult r = layoutScatterPlot(layoutInput());
    BusyFlag = false;
    if (!r.ok) {
        s.setLayout(ScatterLayoutResult{});
        s.Legend.Visible = false;
        platform::ui().messageBox(
            platform::MsgKind::Information,
            QStringLiteral("Nothing to plot. Check Graph Options Plot Points and/or Label Points"));
        ClientArea->update();
        return;
    }
    s.setLayout(r);
    applyLayoutPlaces();
    SetHint();
    ClientArea->update();
}

int TGraphMainForm::GetGraphWidth() const {
    if (!ScatterPlot)
        return 0;
    const ScatterLayoutResult& L = ScatterPlot->Layout;
    int candidate = 0;
    if (ScatterPlot->Legend.Visible) {
        const TLegendPlot& g = ScatterPlot->Legend;
        candidate = std::min(g.Width + 6, L.graphWidth + L.left - g.Left - g.Width);
    }
    return L.graphWidth - candidate;
}

int TGraphMainForm::GraphHeight() const {
    return ScatterPlot ? ScatterPlot->Layout.graphHeight : 0;
}

void TGraphMainForm::PaintGraph(QPainter& painter, bool blackAndWhite) {
    if (!ScatterPlot || !ScatterPlot->Visible)
        return;
    painter.fillRect(QRect(0, 0, GetGraphWidth(), GraphHeight()),
                     toQColor(backgroundColor(checkedBackground(GraphOptions().GraphColor), blackAndWhite)));
    ScatterPlot->PaintAndDraw(painter, blackAndWhite);
}

// ---------------------------------------------------------------- commands

void TGraphMainForm::ScatterplotClick() {
    if (BusyFlag)
        return;
    const bool down = buttonDown(TbScatterplot);
    FreeGraphs();
    if (!down) {
        UpdateButtons();
        return;
    }
    CreateScatterPlot(0);
    ScatterPlot->Visible = true;
    UpdateButtons();
    FormResize();
}

void TGraphMainForm::OpenPreferencesClick() {
    if (BusyFlag)
        return;
    const QString path = platform::ui().openFileName(QStringLiteral("Open Preferences File"),
                                                     QString::fromStdString(tavrel::app::GetDefaultFolder()),
                                                     QStringLiteral("Graph 2D option file (*.op2)"));
    if (path.isEmpty())
        return;
    tavrel::app::SetLastFolder(path.toStdString());
    if (!ReadGraphOptions(path.toStdString())) {
        tavrel::app::FileAccessError(path);
        return;
    }
    UpdateButtons();
    UpdatePreferences();
}

void TGraphMainForm::SavePreferencesAsClick() {
    if (BusyFlag)
        return;
    for (;;) {
        QString path = platform::ui().saveFileName(
            QStringLiteral("Save Preferences File As"),
            QString::fromStdString(tavrel::app::IncludeTrailingSeparator(tavrel::app::GetDefaultFolder())) +
                QStringLiteral("Graph7.op2"),
            QStringLiteral("Graph 2D option file (*.op2)"));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".op2");
        const int answer = tavrel::app::CheckReservedFileName(path);
        if (answer == 6)
            continue;
        if (answer == 2)
            return;
        tavrel::app::SetLastFolder(path.toStdString());
        if (!WriteGraphOptions(path.toStdString()))
            tavrel::app::FileAccessError(path);
        return;
    }
}

void TGraphMainForm::UpdatePreferences() {
    if (BusyFlag)
        return;
    AssembleToolBar();
    CheckLabelsAssigned();
    SetFonts();
    SetToolBar();
    if (ScatterPlot) {
        ScatterPlot->invalidateLayer();
        makeColorList(false);
        if (GraphOptions().LabelsFrom != 0)
            loadRowLabels();
    }
    QPalette pal = ClientArea->palette();
    pal.setColor(QPalette::Window,
                 toQColor(backgroundColor(checkedBackground(GraphOptions().GraphColor), false)));
    ClientArea->setPalette(pal);
    SetPlexusHintAndState();
    UpdateButtons();
    FormResize();
}

void TGraphMainForm::SpeciesAsClick(int tag) {
    if (BusyFlag)
        return;
    TGraphOptions& o = GraphOptions();
    if (!o.PlotPointsCol) {
        const QString text = "Nothing to plot. Plotting " + ColumnEntityName() +
                             " requires column points options to be enabled.\rDo you wish that setting made "
                             "for you now and continue?";
        if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return;
    }
    o.PlotPointsCol = true;
    SpeciesAs = tag;
    if (ScatterPlot)
        ScatterPlot->invalidateLayer();
    FormResize();
}

void TGraphMainForm::SpeciesLabelFrequencyCutoffClick() {
    if (BusyFlag)
        return;
    TSpeciesFrequencyCutoffForm form(ColumnEntityName(), this);
    if (form.exec() != QDialog::Accepted)
        return;
    groupCoding().speciesFrequencyThreshold =
        speciesFrequencyThreshold(graphPoints().declaredCount(0), GraphOptionExtras().SpeciesFrequency);
    FormResize();
}

void TGraphMainForm::TextSpeedButtonClick() {
    if (BusyFlag || !ScatterPlot)
        return;
    auto l = std::make_unique<TMyLabel>();
    l->Left = 3;
    l->Top = ToolBarHeight() + 3;
    l->setFont(fontOf(FontTextLabels));
    l->FontColor = toQColor(colorTables().foregroundBW[checkedBackground(GraphOptions().GraphColor)]);
    l->setText(QStringLiteral("Enter text and then drag to position"));
    l->Visible = true;
    registerLabel(l.get());
    TMyLabel* added = l.get();
    ScatterPlot->TextLabels.push_back(std::move(l));
    SetHint();
    ClientArea->update();
    startLabelEdit(added);
}

void TGraphMainForm::TextDeleteClick(TMyLabel* label) {
    if (!ScatterPlot)
        return;
    auto& v = ScatterPlot->TextLabels;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == label) {
            unregisterLabel(label);
            v.erase(it);
            break;
        }
    SetHint();
    ClientArea->update();
}

void TGraphMainForm::OverlayVarComboBoxChange() {
    if (!ScatterPlot)
        return;
    OverlayIndex = OverlayVarComboBox->currentIndex();
    auto it = CommandHooks().find(-1); // the overlay variable choice of the overlay feature
    if (it != CommandHooks().end() && it->second)
        it->second(*this);
    UpdateButtons();
    FormResize();
}

void TGraphMainForm::OverlaySpinButtonDownClick() {
    if (BusyFlag || graphDrawState().labelEditing)
        return;
    const int n = OverlayVarComboBox->count();
    int i = OverlayVarComboBox->currentIndex() + 1;
    while (i < n && OverlayVarComboBox->itemText(i) == separatorLine())
        ++i;
    if (i >= n)
        return;
    OverlayVarComboBox->setCurrentIndex(i);
    OverlayVarComboBoxChange();
}

void TGraphMainForm::OverlaySpinButtonUpClick() {
    if (BusyFlag || graphDrawState().labelEditing)
        return;
    int i = OverlayVarComboBox->currentIndex() - 1;
    while (i >= 0 && OverlayVarComboBox->itemText(i) == separatorLine())
        --i;
    if (i < 0)
        return;
    OverlayVarComboBox->setCurrentIndex(i);
    OverlayVarComboBoxChange();
}

void TGraphMainForm::SelectAllClick() {
    if (StatisticsText->isVisible()) {
        StatisticsText->selectAll();
        StatisticsText->setFocus();
    }
}

// ---------------------------------------------------------------- mouse

void TGraphMainForm::SetHint() {
    const TGraphOptions& o = GraphOptions();
    GraphPoints& gp = graphPoints();
    const bool rowsOpen = !gp.sets[0].points.empty() && o.PlotPointsRow && !o.LabelPointsRow;
    const bool colsOpen = gp.hasColumns && o.PlotPointsCol && !o.LabelPointsCol;
    if (rowsOpen || colsOpen)
        SurfaceHint =
            QStringLiteral("Left click on a point to temporarily show the label\rRight click on a point to "
                           "toggle label on/off\rRight click graph empty space to pop-up labeling dialog");
    else
        SurfaceHint =
            QStringLiteral("Left click on a point to temporarily show the label\rTurn off Label Points in "
                           "Preferences\rto enable labeling individual points");
    if (ScatterPlot && !ScatterPlot->TextLabels.empty())
        SurfaceHint +=
            QStringLiteral("\rRight click added text labels to edit, change font/color, or delete");
    ClientArea->setToolTip(o.ShowHints ? QString(SurfaceHint).replace('\r', '\n') : QString());
}

void TGraphMainForm::PaintBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (BusyFlag || !ScatterPlot || !ScatterPlot->Visible)
        return;
    BusyFlag = true;
    ScatterPlot->PointHit = false;
    PaintBoxLabelToggle(button, true, y, x);
    BusyFlag = false;
}

void TGraphMainForm::PaintBoxMouseUp(Qt::MouseButton button, int x, int y) {
    if (!ScatterPlot)
        return;
    (void)x;
    (void)y;
    if (button == Qt::LeftButton)
        SetHint();
    else if (button == Qt::RightButton && !ScatterPlot->PointHit)
        LabelPointsDialog();
}

void TGraphMainForm::PaintBoxLabelToggle(Qt::MouseButton button, bool press, int y, int x) {
    TScatterPlot& s = *ScatterPlot;
    const TGraphOptions& o = GraphOptions();
    GraphPoints& gp = graphPoints();
    QString hint;
    for (int list = 0; list < 2; ++list) {
        if (list == 1 && !gp.hasColumns)
            continue;
        const bool plotted = list == 0 ? o.PlotPointsRow : o.PlotPointsCol;
        const bool labelledByPreference = list == 0 ? o.LabelPointsRow : o.LabelPointsCol;
        if (!plotted || (button == Qt::RightButton && labelledByPreference))
            continue;
        const int d = (list == 0 ? o.SymbolsRow : o.SymbolsCol) % 32;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        for (size_t i = 0; i < pts.size(); ++i) {
            if (list == 0 && IsRowCategoryHidden(static_cast<int>(i)))
                continue;
            const QPoint p = s.pixelOf(list, static_cast<int>(i));
            if (std::abs(x - p.x()) > d + 1 || std::abs(y - p.y()) > d + 1)
                continue;
            s.PointHit = true;
            TMyLabel* label = SetupLabel(list, static_cast<int>(i));
            label->Left = s.Layout.left + p.x();
            label->Top = s.Layout.top + p.y() - label->Height - d - 2;
            if (!press) {
                SetHint();
            } else if (button == Qt::RightButton) {
                label->Visible = !label->Visible;
                s.LabelsKept[static_cast<size_t>(list)] = true;
            } else if (button == Qt::LeftButton) {
                if (!hint.isEmpty())
                    hint += QStringLiteral("\n\n");
                const TGraphRec& r = pts[i];
                hint += fromBytes(r.Name) + "\nX: " + QString::number(r.Coordinates[s.AxisX], 'g', 5) +
                        ", Y: " + QString::number(r.Coordinates[s.AxisY], 'g', 5);
            }
        }
    }
    if (button == Qt::LeftButton && press && o.GroupCentroids && groupCoding().groupCodeList) {
        const int d = o.GroupCentroidsSymbol % 32;
        for (int c = 0; c < s.Layout.centroidCount; ++c) {
            const GroupCentroidPlace& g = s.Layout.centroids[c];
            if (g.count == 0)
                continue;
            const int px = s.Layout.px(g.x), py = s.Layout.py(g.y);
            if (std::abs(x - px) > d + 1 || std::abs(y - py) > d + 1)
                continue;
            s.PointHit = true;
            if (IsCategoryHidden(c))
                continue;
            if (!hint.isEmpty())
                hint += QStringLiteral("\n\n");
            hint +=
                "Centroid: " +
                fromBytes(c < static_cast<int>(categoryNames_.size()) ? categoryNames_[c] : std::string()) +
                "\nX: " + QString::number(g.x, 'g', 5) + ", Y: " + QString::number(g.y, 'g', 5) +
                "\nPoints: " + QString::number(g.count);
            break;
        }
    }
    PointHint = hint;
    if (!hint.isEmpty()) {
        ClientArea->setToolTip(hint);
        QToolTip::showText(QCursor::pos(), hint, ClientArea, QRect(), 2500);
    }
    ClientArea->update();
}

void TGraphMainForm::LabelPointsDialog() {
    const TGraphOptions& o = GraphOptions();
    GraphPoints& gp = graphPoints();
    RowLabelPicks().clear();
    ColumnLabelPicks().clear();
    const bool offerRows = o.PlotPointsRow && !o.LabelPointsRow;
    const bool offerCols =
        gp.hasColumns && o.PlotPointsCol && !o.LabelPointsCol && !ScatterPlot->QuantitativeOverlayMode;
    auto fill = [](LabelPickList& picks, const std::vector<TGraphRec>& pts) {
        for (const TGraphRec& p : pts)
            picks.emplace_back(fromBytes(p.Name), p.Label && p.Label->Visible ? 1 : 0);
    };
    if (offerRows)
        fill(RowLabelPicks(), gp.sets[0].points);
    if (offerCols)
        fill(ColumnLabelPicks(), gp.sets[1].points);
    if (RowLabelPicks().empty() && ColumnLabelPicks().empty())
        return;
    TPtLabelForm form(this);
    form.StandsLabel->setText(RowEntityName());
    form.SpeciesLabel->setText(ColumnEntityName());
    if (form.exec() != QDialog::Accepted)
        return;
    for (int list = 0; list < 2; ++list) {
        const LabelPickList& picks = list == 0 ? RowLabelPicks() : ColumnLabelPicks();
        if (picks.empty())
            continue;
        int marked = 0;
        for (const auto& pick : picks)
            marked += pick.second != 0;
        if (marked > kMaxLabelledPoints) {
            TooManyLabelsMsg(list == 0 ? RowEntityName() : ColumnEntityName(), marked, false);
            continue;
        }
        const int d = (list == 0 ? o.SymbolsRow : o.SymbolsCol) % 32;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        for (size_t i = 0; i < picks.size() && i < pts.size(); ++i) {
            if (picks[i].second) {
                TMyLabel* label = SetupLabel(list, static_cast<int>(i));
                const QPoint p = ScatterPlot->pixelOf(list, static_cast<int>(i));
                label->Left = ScatterPlot->Layout.left + p.x();
                label->Top = ScatterPlot->Layout.top + p.y() - label->Height - d - 2;
                label->Visible = true;
            } else if (pts[i].Label) {
                pts[i].Label->Visible = false;
            }
        }
        ScatterPlot->LabelsKept[static_cast<size_t>(list)] = true;
    }
    ClientArea->update();
}

// ---------------------------------------------------------------- groups

void TGraphMainForm::GroupsClick() {
    const int categories = static_cast<int>(categoryNames_.size());
    Actions[QStringLiteral("&Hide Categories")]->setEnabled(ScatterPlot != nullptr);
    Actions[QStringLiteral("&Reorder Categories")]->setEnabled(ScatterPlot && categories > 1 &&
                                                               GraphOptions().ShowLegend);
    Actions[QStringLiteral("Hide Con&vex Hulls")]->setEnabled(ScatterPlot && categories > 1);
    Actions[QStringLiteral("&Convex Hulls Intersection")]->setEnabled(buttonDown(TbConvexHulls));
}

void TGraphMainForm::SelectGroupClick() {
    if (BusyFlag)
        return;
    TGraphOptions& o = GraphOptions();
    TColorGroupForm form(this);
    form.SymbolCodeCheckBox->setChecked(o.SymbolCode);
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    FreeHiddenCategories();
    GroupCodingState& g = groupCoding();
    if (g.groupVariableList && g.groupVariableIndex >= 0 &&
        g.groupVariableIndex < static_cast<int>(g.groupVariableList->size()))
        g.groupVariableName = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].name;
    makeColorList(true);
    if (GraphOptions().LabelsFrom == 2)
        loadRowLabels();
    if (ScatterPlot)
        ScatterPlot->invalidateLayer();
    CkCodingEnabled();
    FormResize();
}

bool TGraphMainForm::CkCodingEnabled() {
    if (!ScatterPlot)
        return true;
    const TGraphOptions& o = GraphOptions();
    const bool vectors = ScatterPlot->Mode > 3;
    if (o.SymbolCode || o.ColorCode || (vectors && o.ColorCodeVectors))
        return true;
    QString text = QStringLiteral(
        "Group Coding requires Preferences | Groups | Symbol Code Catergories and/or Color Code Categories");
    if (vectors)
        text += QStringLiteral(" and/or Color Code Vectors");
    text += QStringLiteral(" checked.\rDo you wish make that setting now?");
    if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                  platform::Yes | platform::No) == platform::Yes)
        ToolButtonClick(TbPreferences);
    return false;
}

void TGraphMainForm::ReorderCategoriesClick() {
    if (BusyFlag || !ScatterPlot)
        return;
    TReorderCategoriesForm form(this);
    const auto& order = groupCoding().categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<size_t>(position)];
        if (c >= 0 && c < static_cast<int>(categoryNames_.size()))
            form.addCategory(fromBytes(categoryNames_[static_cast<size_t>(c)]), c);
    }
    if (form.exec() == QDialog::Accepted)
        FormResize();
}

void TGraphMainForm::HideCategoriesClick() {
    if (BusyFlag || !ScatterPlot)
        return;
    if (!groupCoding().groupCodeList)
        makeColorList(true);
    TGraphOptions& o = GraphOptions();
    THideCategoriesForm form(this);
    const auto& order = groupCoding().categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<size_t>(position)];
        if (c >= 0 && c < static_cast<int>(categoryNames_.size()))
            form.addCategory(fromBytes(categoryNames_[static_cast<size_t>(c)]), c);
    }
    form.SymbolCodeCheckBox->setChecked(o.SymbolCode);
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    if (!o.SymbolCode && !o.ColorCode)
        ScatterPlot->Legend.Visible = false;
    ScatterPlot->invalidateLayer();
    FormResize();
}

void TGraphMainForm::LegendEdit() {
    if (BusyFlag || !ScatterPlot)
        return;
    TLegendSymbolOrderForm form(this);
    if (form.exec() == QDialog::Accepted) {
        ScatterPlot->invalidateLayer();
        FormResize();
    }
}

// ---------------------------------------------------------------- free text labels

TMyLabel* TGraphMainForm::TextLabelAt(QPoint clientPos) const {
    if (!ScatterPlot)
        return nullptr;
    for (auto it = ScatterPlot->TextLabels.rbegin(); it != ScatterPlot->TextLabels.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(clientPos))
            return it->get();
    return nullptr;
}

void TGraphMainForm::startLabelEdit(TMyLabel* label) {
    // In-place editing opens the way a double click on the label opens it.
    const QPointF at = QPointF(label->bounds().center());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, ClientArea->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ClientArea, &dbl);
}

void TGraphMainForm::TextLabelMouseUp(TMyLabel* label, QPoint globalPos) {
    QMenu menu(this);
    QAction* edit = menu.addAction(QStringLiteral("Edit"));
    QAction* font = menu.addAction(QStringLiteral("Font"));
    QAction* color = menu.addAction(QStringLiteral("Color"));
    QAction* del = menu.addAction(QStringLiteral("Delete"));
    QAction* chosen = menu.exec(globalPos);
    if (chosen == edit)
        TextEditClick(label);
    else if (chosen == font)
        TextFontClick(label);
    else if (chosen == color)
        TextColorClick(label);
    else if (chosen == del)
        TextDeleteClick(label);
}

void TGraphMainForm::TextEditClick(TMyLabel* label) {
    startLabelEdit(label);
}

void TGraphMainForm::TextFontClick(TMyLabel* label) {
    QFont f = label->Font;
    if (!platform::ui().chooseFont(f))
        return;
    label->setFont(f);
    FormResize();
    ClientArea->update();
}

void TGraphMainForm::TextColorClick(TMyLabel* label) {
    QColor c = label->FontColor;
    if (!platform::ui().chooseColor(c))
        return;
    label->FontColor = c;
    ClientArea->update();
}

} // namespace graphs
