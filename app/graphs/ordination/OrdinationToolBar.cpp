#include "graphs/ordination/OrdinationToolBar.h"

#include "graphs/common/core/GraphState.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/ordination/TCustomizeToolBarForm.h"
#include "base/CommandActions.h"
#include "graphs/ordination/AxisCommands.h"
#include "graphs/ordination/GraphResultHost.h"
#include "graphs/ordination/JointPlotCommands.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/OrdinationWidgets.h"
#include "graphs/ordination/OverlayListCommands.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "graphs/ordination/core/ToolBarCustomization.h"
#include "platform/TextCodec.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace graphs {

using tavrel::app::Command;

namespace {

constexpr int kToolBarHeight = 30;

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

} // namespace

void OrdinationToolBar::build() {
    QWidget* const win = view_.dialogParent();
    ui_.ToolBarPanel = new QWidget(ui_.ClientArea);
    ui_.ToolBarPanel->setObjectName(QStringLiteral("ToolBarPanel"));
    ui_.ToolBarPanel->setFocusPolicy(Qt::StrongFocus);
    ui_.ToolBarPanel->setGeometry(0, 0, win->width(), kToolBarHeight);
    // A right click on the toolbar or any of its buttons customizes it.
    ui_.ToolBarPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui_.ToolBarPanel, &QWidget::customContextMenuRequested, win,
                     [this] { this->customize(); });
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
        QToolButton* b = makeButton(ui_.ToolBarPanel, QString(), QString::fromLatin1(itemHint(item)));
        b->setIcon(itemIcon(item));
        b->setCheckable(buttonGroup(item) != 0);
        b->hide();
        ui_.ToolButtons[item] = b;
        QObject::connect(b, &QToolButton::clicked, win, [this, item] { this->click(item); });
    }
    ui_.CutoffButton =
        new QPushButton(QString::fromStdString(state_.graphOptionExtras.VariableCutoff), ui_.ToolBarPanel);
    ui_.CutoffButton->setFixedSize(32, 22);
    ui_.CutoffButton->hide();
    QObject::connect(ui_.CutoffButton, &QPushButton::clicked, win,
                     [this] { jointPlot_.VariableCutoffButtonClick(); });

    auto panel = [this](int width) {
        auto* p = new QWidget(ui_.ToolBarPanel);
        p->setFixedSize(width, 26);
        p->hide();
        return p;
    };
    ui_.AxesPanel = panel(3 * 23);
    const char* axisHints[3] = {"Plot 1 vs 2", "Plot 1 vs 3", "Plot 2 vs 3"};
    for (int i = 0; i < 3; ++i) {
        ui_.AxisButtons[i] = makeButton(
            ui_.AxesPanel, QString::fromLatin1(axisHints[i]).right(6).remove(QStringLiteral(" vs ")),
            QString::fromLatin1(axisHints[i]));
        ui_.AxisButtons[i]->setCheckable(true);
        ui_.AxisButtons[i]->move(23 * i, 2);
        QObject::connect(ui_.AxisButtons[i], &QToolButton::clicked, win,
                         [this, i] { axes_.AxisPairClick(i + 1); });
    }
    ui_.ScalingPanel = panel(3 * 23);
    const char* scalingHints[3] = {"Raw scores", "Proportion of max", "Min to max"};
    for (int i = 0; i < 3; ++i) {
        ui_.ScalingButtons[i] = makeButton(ui_.ScalingPanel, QString::fromLatin1(scalingHints[i]).left(1),
                                           QString::fromLatin1(scalingHints[i]));
        ui_.ScalingButtons[i]->setCheckable(true);
        ui_.ScalingButtons[i]->move(23 * i, 2);
        QObject::connect(ui_.ScalingButtons[i], &QToolButton::clicked, win,
                         [this, i] { axes_.ScalingClick(i); });
    }
    ui_.ReflectionPanel = panel(2 * 23);
    ui_.ReflectButtons[0] =
        makeButton(ui_.ReflectionPanel, QString(QChar(0x2195)), QStringLiteral("Reflect vertically"));
    ui_.ReflectButtons[1] =
        makeButton(ui_.ReflectionPanel, QString(QChar(0x2194)), QStringLiteral("Reflect horizontally"));
    ui_.ReflectButtons[0]->move(0, 2);
    ui_.ReflectButtons[1]->move(23, 2);
    for (int k = 0; k < 2; ++k) {
        ui_.ReflectButtons[k]->setCheckable(true);
        const int position = k == 0 ? 2 : 1; // the button's tag
        QObject::connect(ui_.ReflectButtons[k], &QToolButton::clicked, win,
                         [this, position] { axes_.ReflectionClick(position); });
    }
    ui_.OverlayPanel = panel(2 * 23 + 140);
    ui_.PreviousOverlayButton =
        makeButton(ui_.OverlayPanel, QStringLiteral("<"), QStringLiteral("Previous overlay"));
    ui_.NextOverlayButton = makeButton(ui_.OverlayPanel, QStringLiteral(">"), QStringLiteral("Next overlay"));
    ui_.PreviousOverlayButton->move(0, 2);
    ui_.NextOverlayButton->move(23, 2);
    ui_.OverlayVarComboBox = new QComboBox(ui_.OverlayPanel);
    ui_.OverlayVarComboBox->setToolTip(QStringLiteral("Overlay variable"));
    ui_.OverlayVarComboBox->setGeometry(46, 2, 140, 22);
    QObject::connect(ui_.PreviousOverlayButton, &QToolButton::clicked, win,
                     [this] { overlayList_.OverlaySpinButtonUpClick(); });
    QObject::connect(ui_.NextOverlayButton, &QToolButton::clicked, win,
                     [this] { overlayList_.OverlaySpinButtonDownClick(); });
    QObject::connect(ui_.OverlayVarComboBox, QOverload<int>::of(&QComboBox::activated), win, [this](int) {
        overlayList_.OverlayVarComboBoxChange();
        ui_.ToolBarPanel->setFocus();
    });
    ui_.RetractExpandPanel = panel(2 * 14);
    ui_.RetractButton =
        makeButton(ui_.RetractExpandPanel, QStringLiteral("-"), QStringLiteral("Minimize toolbar"));
    ui_.ExpandButton =
        makeButton(ui_.RetractExpandPanel, QStringLiteral("+"), QStringLiteral("Maximize toolbar"));
    ui_.RetractButton->setFixedSize(14, 22);
    ui_.ExpandButton->setFixedSize(14, 22);
    ui_.ExpandButton->move(14, 2);
    ui_.RetractButton->move(0, 2);
    QObject::connect(ui_.RetractButton, &QToolButton::clicked, win, [this] {
        state_.graphOptions.MinToolBar = true;
        this->assemble();
    });
    QObject::connect(ui_.ExpandButton, &QToolButton::clicked, win, [this] {
        state_.graphOptions.MinToolBar = false;
        this->assemble();
    });
}

int OrdinationToolBar::barHeight() const {
    // The bar spans the window (the client area has no margins); the
    // window's width holds also before the layout has run.
    return state_.graphOptions.HideToolBar ? 0 : kToolBarHeight * flow(view_.dialogParent()->width(), false);
}

void OrdinationToolBar::place() {
    QWidget* const win = view_.dialogParent();
    flow(win->width(), true);
    ui_.ToolBarPanel->setGeometry(0, 0, ui_.ClientArea->width(), this->barHeight());
    ui_.ToolBarPanel->setVisible(this->barHeight() > 0);
}

int OrdinationToolBar::flow(int width, bool apply) const {
    const auto isSeparator = [this](const QWidget* w) {
        return std::find(ui_.Separators.begin(), ui_.Separators.end(), w) != ui_.Separators.end();
    };
    // A separator takes 4 pixels before its 5-pixel bevel.
    const auto advance = [&](const QWidget* w) { return isSeparator(w) ? 4 + 5 : w->width(); };
    const int right = std::max(width - 4, 4 + 1);
    int x = 4, row = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        QWidget* w = order_[i];
        if (isSeparator(w)) {
            int group = 0;
            for (std::size_t j = i + 1; j < order_.size() && !isSeparator(order_[j]); ++j)
                group += order_[j]->width();
            if (x > 4 && x + advance(w) + group > right) {
                // The next group starts a row of its own; the separator
                // would only end this one.
                ++row;
                x = 4;
                if (apply)
                    w->hide();
                continue;
            }
            if (apply) {
                w->setGeometry(x + 4, row * kToolBarHeight + 2, 5, 26);
                w->show();
            }
            x += advance(w);
            continue;
        }
        if (x > 4 && x + advance(w) > right) {
            ++row;
            x = 4;
        }
        if (apply) {
            const bool button = w == ui_.CutoffButton || qobject_cast<QToolButton*>(w);
            w->move(x, row * kToolBarHeight + (button ? 4 : 2));
            w->show();
        }
        x += advance(w);
    }
    return row + 1;
}

void OrdinationToolBar::assemble() {
    const bool minimized = state_.graphOptions.MinToolBar;
    const std::vector<int>& list = minimized ? CustomToolBarList() : FullToolBarList();
    ui_.RetractButton->setEnabled(!minimized);
    ui_.ExpandButton->setEnabled(minimized);
    for (QToolButton* b : ui_.ToolButtons)
        if (b)
            b->hide();
    ui_.OverlayPanel->hide();
    ui_.AxesPanel->hide();
    ui_.ScalingPanel->hide();
    ui_.ReflectionPanel->hide();
    ui_.CutoffButton->hide();
    for (QFrame* f : ui_.Separators)
        delete f;
    ui_.Separators.clear();
    int overlayPosition = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == TbOverlayMain || list[i] == TbOverlaySecond)
            overlayPosition = static_cast<int>(i);
    // The items in order; their places follow the window's width (place()).
    order_.clear();
    auto separator = [&] {
        auto* bevel = new QFrame(ui_.ToolBarPanel);
        bevel->setFrameShape(QFrame::VLine);
        bevel->resize(5, 26);
        ui_.Separators.push_back(bevel);
        order_.push_back(bevel);
    };
    auto place = [&](QWidget* w) {
        // An item listed twice stands at its last place.
        order_.erase(std::remove(order_.begin(), order_.end(), w), order_.end());
        order_.push_back(w);
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const int item = list[i];
        if (item == TbSeparator) {
            separator();
        } else if (item == TbJointPlot) {
            place(ui_.ToolButtons[TbJointPlot]);
            place(ui_.CutoffButton);
        } else if (item == TbAxes) {
            place(ui_.AxesPanel);
        } else if (item == TbAxisScaling) {
            place(ui_.ScalingPanel);
        } else if (item == TbReflection) {
            place(ui_.ReflectionPanel);
        } else if (item > 0 && item < TbItemCount && ui_.ToolButtons[item]) {
            place(ui_.ToolButtons[item]);
            if (static_cast<int>(i) == overlayPosition)
                place(ui_.OverlayPanel);
        }
    }
    separator();
    place(ui_.RetractExpandPanel);
    for (QWidget* w : order_)
        w->show();
    // The bar's height may change with its rows: the graph below follows.
    this->place();
}

bool OrdinationToolBar::down(int item) const {
    return ui_.ToolButtons[item] && ui_.ToolButtons[item]->isChecked();
}

void OrdinationToolBar::setDown(int item, bool down) {
    if (!ui_.ToolButtons[item])
        return;
    if (down)
        if (const int g = buttonGroup(item))
            for (int other = 1; other < TbItemCount; ++other)
                if (other != item && buttonGroup(other) == g && ui_.ToolButtons[other])
                    ui_.ToolButtons[other]->setChecked(false);
    ui_.ToolButtons[item]->setChecked(down);
}

void OrdinationToolBar::allUp() {
    for (int item : {TbScatterplot, TbOverlayMain, TbOverlaySecond, TbJointPlot, TbSuccessionalVectors,
                     TbGrid, TbCorrelationsMain, TbCorrelationsSecond, TbPercentVariance, TbPlexusValues})
        if (ui_.ToolButtons[item])
            ui_.ToolButtons[item]->setChecked(false);
    this->turnOffCustomTicks();
}

void OrdinationToolBar::customize() {
    QWidget* const win = view_.dialogParent();
    if (model_.BusyFlag)
        return;
    auto text = [](int item) {
        switch (item) {
        case TbSeparator:
            return QStringLiteral("<Separator>");
        case TbRotate:
            return QStringLiteral("Rotation");
        default:
            // The other fixed texts ("Axes", "Axis Scaling", "Reflection",
            // the two plexus lines) are those of the hint table.
            return QString::fromLatin1(itemHint(item));
        }
    };
    auto icon = [this](int item) {
        QWidget* w = item == TbAxes                   ? ui_.AxesPanel
                     : item == TbAxisScaling          ? ui_.ScalingPanel
                     : item == TbReflection           ? ui_.ReflectionPanel
                     : item > 0 && item < TbItemCount ? static_cast<QWidget*>(ui_.ToolButtons[item])
                                                      : nullptr;
        if (!w) {
            // The separator: a short black vertical line.
            QPixmap line(7, 22);
            line.fill(Qt::transparent);
            QPainter p(&line);
            p.setPen(Qt::black);
            p.drawLine(3, 0, 3, 21);
            return QIcon(line);
        }
        return QIcon(w->grab());
    };
    TCustomizeToolBarForm form(state_, text, icon, win);
    if (form.exec() != QDialog::Accepted)
        return;
    this->assemble();
    this->place();
    view_.relayout(); // a hidden or shown toolbar changes the graph's room
    if (host_.ProjectModified)
        host_.ProjectModified();
}

void OrdinationToolBar::turnOffCustomTicks() {
    if (ui_.ToolButtons[TbTickMarks])
        ui_.ToolButtons[TbTickMarks]->setChecked(false);
    model_.TickMethod = 0;
}

void OrdinationToolBar::update() {
    // Every toolbar button follows its command: its rule, and whether the
    // command is part of this version at all.
    for (int item = 1; item < TbItemCount; ++item)
        if (QToolButton* b = ui_.ToolButtons[item]) {
            const Command* c = commands_.forToolItem(item);
            b->setEnabled(c && commands_.buttonEnabled(*c));
            if (!b->isEnabled() && b->isCheckable() && !(c && c->handler))
                b->setChecked(false);
        }
    const Command* joint = commands_.find(QStringLiteral("JointPlotCutoff"));
    ui_.CutoffButton->setEnabled(joint && commands_.buttonEnabled(*joint));
    ui_.CutoffButton->setText(QString::fromStdString(state_.graphOptionExtras.VariableCutoff));
    for (int k = 0; k < 3; ++k) {
        const Command* pair = commands_.find(QStringLiteral("AxesPair") + QString::number(k + 1));
        ui_.AxisButtons[k]->setEnabled(commands_.buttonEnabled(*pair));
        ui_.AxisButtons[k]->setChecked(model_.Axes.mode() == TwoAxes && model_.Axes.currentPair() == k + 1);
        const Command* scaling = commands_.find(QStringLiteral("Scaling") + QString::number(k));
        ui_.ScalingButtons[k]->setEnabled(commands_.buttonEnabled(*scaling));
        ui_.ScalingButtons[k]->setChecked(state_.graphOptionExtras.AxisScaling == k);
    }
    if (ui_.ToolButtons[TbSwapXY])
        ui_.ToolButtons[TbSwapXY]->setChecked(model_.Axes.swapped());
    this->setFlipButtons();
    const Command* flipV = commands_.find(QStringLiteral("ReflectVertically"));
    const Command* flipH = commands_.find(QStringLiteral("ReflectHorizontally"));
    ui_.ReflectButtons[0]->setEnabled(commands_.buttonEnabled(*flipV));
    ui_.ReflectButtons[1]->setEnabled(commands_.buttonEnabled(*flipH));
    const bool overlayShown = view_.surface() && view_.surface()->OverlayMode;
    ui_.OverlayVarComboBox->setEnabled(overlayShown);
    ui_.PreviousOverlayButton->setEnabled(
        commands_.buttonEnabled(*commands_.find(QStringLiteral("PreviousOverlay"))));
    ui_.NextOverlayButton->setEnabled(
        commands_.buttonEnabled(*commands_.find(QStringLiteral("NextOverlay"))));
    this->setRotateHint();
    commands_.refresh();
}

void OrdinationToolBar::setRotateHint() {
    if (QToolButton* rotate = ui_.ToolButtons[TbRotate])
        rotate->setToolTip(QStringLiteral("Rotated ") +
                           QString::number(model_.Axes.rotation(model_.Axes.currentPair())) +
                           QStringLiteral(" degrees"));
}

void OrdinationToolBar::setFlipButtons() {
    ui_.ReflectButtons[0]->setChecked(model_.Axes.reflected(model_.Axes.verticalAxis()));
    ui_.ReflectButtons[1]->setChecked(model_.Axes.reflected(model_.Axes.horizontalAxis()));
}

void OrdinationToolBar::click(int item) {
    if (model_.BusyFlag)
        return;
    QToolButton* button = item > 0 && item < TbItemCount ? ui_.ToolButtons[item] : nullptr;
    if (button && button->isCheckable())
        setDown(item, button->isChecked());
    Command* c = commands_.forToolItem(item);
    if (c && c->handler)
        c->handler();
    else if (button && button->isCheckable())
        button->setChecked(false); // a command of a later version: its button stays up
}

void OrdinationToolBar::setPlexusHintAndState() {
    const TGraphOptions& o = state_.graphOptions;
    ui_.ToolButtons[TbPlexusWeak]->setToolTip(QStringLiteral("Weak plexus association lines: ") +
                                              fromBytes(o.WeakAssociation));
    ui_.ToolButtons[TbPlexusStrong]->setToolTip(QStringLiteral("Strong plexus association lines: ") +
                                                fromBytes(o.StrongAssociation));
    ui_.ToolButtons[TbPlexusWeak]->setChecked(o.ShowWeakPlexus && ui_.ToolButtons[TbPlexusWeak]->isEnabled());
    ui_.ToolButtons[TbPlexusStrong]->setChecked(o.ShowStrongPlexus &&
                                                ui_.ToolButtons[TbPlexusStrong]->isEnabled());
}

} // namespace graphs
