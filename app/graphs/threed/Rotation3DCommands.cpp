// The three-dimensional graph's turning, camera and mouse: one-degree
// steps from the menu and the dial panel, continuous rotation on a timer,
// the two knobs, dragging, pan and zoom, the rotation popup and the hints
// naming the points under the mouse.
#include "graphs/threed/Rotation3DCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TKnob.h"
#include "graphs/threed/core/Ordination3DRotation.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

namespace {

QString q(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

// Hints keep the system's "\r" line breaks; Qt wants "\n".
QString hintText(const std::string& s) {
    QString t = q(s);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

const char* const hintPanUp[] = {"PanUp", "Pan up"};
const char* const hintPanDown[] = {"PanDown", "Pan down"};
const char* const hintZoomIn[] = {"ZoomIn", "Zoom in"};
const char* const hintZoomOut[] = {"ZoomOut", "Zoom out"};

void Rotation3DCommands::BuildOrientationCommands(QMenuBar* bar) {
    w.Timer = new QTimer(&w);
    QObject::connect(w.Timer, &QTimer::timeout, &w, [this] { w.TimerTimer(); });

    auto add = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                      std::function<bool()> enabled) -> Command& {
        Command c;
        c.name = name;
        c.text = caption;
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        return w.CommandTable().add(menu, std::move(c), &w);
    };
    const auto shown = [this] { return w.GraphShown; };
    const auto faster = [this] {
        return w.GraphShown && w.State().ordination3DOptions.RotationDelay > MinRotationDelay;
    };
    const auto slower = [this] {
        return w.GraphShown && w.State().ordination3DOptions.RotationDelay < MaxRotationDelay;
    };

    QMenu* orientation = bar->addMenu(QStringLiteral("O&rientation"));
    orientation->setObjectName(QStringLiteral("Orientation"));
    QMenu* horizontal = orientation->addMenu(QStringLiteral("Rotate &Horizontally"));
    add(
        horizontal, "YCounterClockwise", "&Left", [this] { w.YCounterClick(-1); }, shown);
    add(
        horizontal, "YClockwise", "&Right", [this] { w.YCounterClick(+1); }, shown);
    Command& yc = add(
        horizontal, "YContinuously", "&Continuously",
        [this] {
            w.YContinuousDown = !w.YContinuousDown;
            w.RotateContinuousSpeedButtonClick();
        },
        shown);
    w.CommandTable().setCheckable(yc, [this] { return w.YContinuousDown; });
    QMenu* vertical = orientation->addMenu(QStringLiteral("Rotate &Vertically"));
    add(
        vertical, "XCounterClockwise", "&Up", [this] { w.XCounterClick(+1); }, shown);
    add(
        vertical, "XClockwise", "&Down", [this] { w.XCounterClick(-1); }, shown);
    Command& xc = add(
        vertical, "XContinuously", "&Continuously",
        [this] {
            w.XContinuousDown = !w.XContinuousDown;
            w.RotateContinuousSpeedButtonClick();
        },
        shown);
    w.CommandTable().setCheckable(xc, [this] { return w.XContinuousDown; });
    orientation->addSeparator();
    add(
        orientation, "PanUp", "Pan &Up", [this] { w.CameraTripodSpeedButtonClick(+1); }, shown);
    add(
        orientation, "PanDown", "Pan &Down", [this] { w.CameraTripodSpeedButtonClick(-1); }, shown);
    add(
        orientation, "ZoomIn", "Zoom &In", [this] { w.CameraZoomSpeedButtonClick(+1); }, shown);
    add(
        orientation, "ZoomOut", "Zoom &Out", [this] { w.CameraZoomSpeedButtonClick(-1); }, shown);
    for (const char* const* t : {hintPanUp, hintPanDown, hintZoomIn, hintZoomOut})
        w.action(QString::fromLatin1(t[0]))->setToolTip(QString::fromLatin1(t[1]));
    for (const char* name : {"YContinuously", "XContinuously"})
        w.action(QString::fromLatin1(name))->setToolTip(QStringLiteral("Rotate continuously"));
    orientation->addSeparator();
    add(
        orientation, "FasterContinuousRotation", "&Faster Continuous Rotation",
        [this] { w.RotationDelayButtonClick(-1); }, faster);
    add(
        orientation, "SlowerContinuousRotation", "&Slower Continuous Rotation",
        [this] { w.RotationDelayButtonClick(+1); }, slower);
    for (QMenu* m : {orientation, horizontal, vertical})
        QObject::connect(m, &QMenu::aboutToShow, &w, [this, m] { w.CommandTable().refresh(m); });

    // The tool bar's speed buttons: each mirrors its menu command's
    // enabling, tick and hint, and runs it.
    w.RotateToolBar = new QToolBar(&w);
    w.RotateToolBar->setObjectName(QStringLiteral("RotateToolBar"));
    w.RotateToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const char* const buttons[][3] = {
        {"YRotateCounterSpeedButton", "YCounterClockwise", "\u25C0"},
        {"YRotateClockwiseSpeedButton", "YClockwise", "\u25B6"},
        {"YRotateContinuousSpeedButton", "YContinuously", "\u21BB"},
        {"XRotateClockwiseSpeedButton", "XCounterClockwise", "\u25B2"},
        {"XRotateCounterSpeedButton", "XClockwise", "\u25BC"},
        {"XRotateContinuousSpeedButton", "XContinuously", "\u21BA"},
        {"PanUpSpeedButton", "PanUp", "\u21E7"},
        {"PanDownSpeedButton", "PanDown", "\u21E9"},
        {"ZoomInSpeedButton", "ZoomIn", "+"},
        {"ZoomOutSpeedButton", "ZoomOut", "\u2212"},
        {"FasterRotationSpeedButton", "FasterContinuousRotation", "\u00BB"},
        {"SlowerRotationSpeedButton", "SlowerContinuousRotation", "\u00AB"},
    };
    for (const auto& b : buttons) {
        QAction* command = w.action(QString::fromLatin1(b[1]));
        auto* button = new QAction(QString::fromUtf8(b[2]), w.RotateToolBar);
        button->setObjectName(QString::fromLatin1(b[0]));
        button->setProperty("command", QString::fromLatin1(b[1]));
        button->setCheckable(command->isCheckable());
        w.RotateToolBar->addAction(button);
        auto mirror = [button, command] {
            button->setEnabled(command->isEnabled());
            button->setChecked(command->isChecked());
            button->setToolTip(command->toolTip());
        };
        mirror();
        QObject::connect(command, &QAction::changed, button, mirror);
        // The button runs its menu command; the pass after it sets both.
        w.CommandTable().bind(button, b[1], &w);
        QObject::connect(button, &QAction::triggered, &w, [this, mirror] {
            w.CommandTable().refresh();
            mirror();
        });
    }

    w.RotationPopupMenu = new QMenu(&w);
    w.RotationPopupMenu->setObjectName(QStringLiteral("RotationPopupMenu"));
    const char* const items[][2] = {
        {"StopRotate", "Stop Continuous Rotation "},    {"FasterRotate", "Faster Continuous Rotation"},
        {"SlowerRotate", "Slower Continuous Rotation"}, {"HorizontalStart", "Horizontal Start Position"},
        {"VerticalStart", "Vertical Start Postion"},    {"BothStart", "Default Start Position"}};
    for (int tag = 0; tag < 6; ++tag) {
        Command c;
        c.name = items[tag][0];
        c.text = items[tag][1];
        c.handler = [this, tag] { w.RotationPopupMenuClick(tag); };
        if (tag == 0)
            c.enabled = [this] { return w.XContinuousDown || w.YContinuousDown; };
        else if (tag == 1)
            c.enabled = [this] { return w.State().ordination3DOptions.RotationDelay > MinRotationDelay; };
        else if (tag == 2)
            c.enabled = [this] { return w.State().ordination3DOptions.RotationDelay < MaxRotationDelay; };
        w.CommandTable().add(w.RotationPopupMenu, std::move(c), &w);
    }
    QObject::connect(w.RotationPopupMenu, &QMenu::aboutToShow, &w, [this] { w.RotationPopupMenuPopup(); });
}

void Rotation3DCommands::BuildKnobPanel() {
    w.KnobPanel = new QWidget(&w);
    w.KnobPanel->setObjectName(QStringLiteral("KnobPanel"));
    auto* column = new QVBoxLayout(w.KnobPanel);
    column->setContentsMargins(4, 4, 4, 4);
    auto button = [this](const char* name, const QString& text, std::function<void()> click) {
        auto* b = new QToolButton(w.KnobPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        QObject::connect(b, &QToolButton::clicked, &w, std::move(click));
        return b;
    };
    column->addWidget(button("SpeedButton6", QStringLiteral("x"), [this] { w.SpeedButton6Click(); }), 0,
                      Qt::AlignRight);
    auto knob = [&](const char* name, const char* labelName, int tag, TKnob*& k, QLabel*& label,
                    QToolButton* down, QToolButton* up) {
        k = new TKnob(w.KnobPanel);
        k->setObjectName(QString::fromLatin1(name));
        k->setProperty("Tag", tag);
        k->setFixedSize(40, 40);
        k->SetMax(360);
        k->OnChange = [this](TKnob& changed) { w.KnobChange(changed); };
        label = new QLabel(w.KnobPanel);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setAlignment(Qt::AlignCenter);
        auto* line = new QHBoxLayout;
        line->addWidget(down);
        line->addWidget(k);
        line->addWidget(up);
        column->addLayout(line);
        column->addWidget(label);
    };
    knob("HorizonalKnob", "HorizonalKnobLabel", 0, w.HorizonalKnob, w.HorizonalKnobLabel,
         button("SpeedButton2", QStringLiteral("<"), [this] { w.YCounterClick(-1); }),
         button("SpeedButton3", QStringLiteral(">"), [this] { w.YCounterClick(+1); }));
    knob("VerticalKnob", "VerticalKnobLabel", 1, w.VerticalKnob, w.VerticalKnobLabel,
         button("SpeedButton5", QStringLiteral("v"), [this] { w.XCounterClick(-1); }),
         button("SpeedButton4", QStringLiteral("^"), [this] { w.XCounterClick(+1); }));
    column->addStretch(1);
}

void Rotation3DCommands::XCounterClick(int tag) {
    w.VerticalStep = tag;
    w.Camera.VerticalAngle = StepOrdination3DAngle(w.Camera.VerticalAngle, w.VerticalStep);
    w.SetRotateHints();
    w.Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::YCounterClick(int tag) {
    w.HorizontalStep = tag;
    w.Camera.HorizontalAngle = StepOrdination3DAngle(w.Camera.HorizontalAngle, w.HorizontalStep);
    w.SetRotateHints();
    w.Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::GetQuadrant() {
    GetOrdination3DQuadrant(w.Camera.HorizontalAngle, w.Camera.VerticalAngle, w.Quadrant, w.LabelQuadrant);
}

void Rotation3DCommands::Ordination3DPaintBoxPaintOrResize() {
    w.GetQuadrant();
    const TOrdination3DOptions& o = w.State().ordination3DOptions;
    if ((w.Quadrant == w.PreviousQuadrant && w.LabelQuadrant == w.PreviousLabelQuadrant) ||
        !(o.ZAxis || o.Backdrop)) {
        w.Ordination3DPaintBox->update();
        return;
    }
    // The edges that carry titles and tick labels change with the view.
    w.PreviousQuadrant = w.Quadrant;
    w.PreviousLabelQuadrant = w.LabelQuadrant;
    w.Ordination3DPaintBoxResize();
}

void Rotation3DCommands::SetRotateHints() {
    auto tip = [this](const char* name, const std::string& text) {
        if (QAction* a = w.action(QString::fromLatin1(name)))
            a->setToolTip(hintText(text));
    };
    tip("XCounterClockwise", RotatedUpHint(w.Camera.VerticalAngle));
    tip("XClockwise", RotatedDownHint(w.Camera.VerticalAngle));
    // Each hint says how far the view stands turned, counted the way of
    // the opposite step.
    tip("YClockwise", RotatedLeftHint(w.Camera.HorizontalAngle));
    tip("YCounterClockwise", RotatedRightHint(w.Camera.HorizontalAngle));
    const int delay = w.State().ordination3DOptions.RotationDelay;
    tip("FasterContinuousRotation", RotationSpeedHint(true, delay));
    tip("SlowerContinuousRotation", RotationSpeedHint(false, delay));
    w.SetKnobAngles();
    w.VerticalKnobLabel->setText(QString::number(w.Camera.VerticalAngle));
    w.HorizonalKnobLabel->setText(QString::number(w.Camera.HorizontalAngle));
}

void Rotation3DCommands::SetHint() {
    w.Ordination3DPaintBox->setToolTip(
        w.State().ordination3DOptions.ShowHints
            ? QStringLiteral(
                  "Left click on a point to temporarily show the label\nRight click to set rotation\n"
                  "Drag graph to rotate") +
                  (w.TextLabels().Empty() ? QString() : QLatin1Char('\n') + TextLabelSet::Hint())
            : QString());
}

void Rotation3DCommands::SetKnobAngles() {
    if (!w.KnobPanel->isVisibleTo(&w))
        return;
    // Moving the knobs to the angles is no turn of the user's.
    w.settingKnobs_ = true;
    w.HorizonalKnob->SetPosition(w.Camera.HorizontalAngle);
    w.VerticalKnob->SetPosition(w.Camera.VerticalAngle);
    w.settingKnobs_ = false;
}

void Rotation3DCommands::KnobChange(TKnob& knob) {
    if (w.busy_ || w.settingKnobs_)
        return;
    w.busy_ = true;
    if (knob.property("Tag").toInt() == 0)
        w.Camera.HorizontalAngle = knob.Position();
    else
        w.Camera.VerticalAngle = knob.Position();
    w.SetRotateHints();
    w.busy_ = false;
    w.Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::SpeedButton6Click() {
    w.State().ordination3DOptions.ThreeDDials = false;
    w.UpdateKnobPanel();
}

void Rotation3DCommands::UpdateKnobPanel() {
    w.KnobPanel->setVisible(w.State().ordination3DOptions.ThreeDDials);
    w.SetKnobAngles();
}

void Rotation3DCommands::SetRotationDelay() {
    w.Timer->setInterval(w.State().ordination3DOptions.RotationDelay * RotationDelayUnitMs);
}

void Rotation3DCommands::RotateContinuousSpeedButtonClick() {
    const bool wasRunning = w.Timer->isActive();
    const bool run = w.XContinuousDown || w.YContinuousDown;
    if (run && !wasRunning) {
        w.Timer->start();
        // Labels are not placed frame by frame unless asked for.
        if (!w.State().ordination3DOptions.ContinuousLabeling)
            w.LegendVisible = false;
    } else if (!run && wasRunning) {
        w.Timer->stop();
        if (!w.State().ordination3DOptions.ContinuousLabeling)
            w.Ordination3DPaintBoxResize();
    }
    w.CommandTable().refresh();
}

void Rotation3DCommands::TimerTimer() {
    if (w.busy_)
        return;
    if (!((w.VerticalStep != 0 && w.XContinuousDown) || (w.HorizontalStep != 0 && w.YContinuousDown)))
        return;
    if (w.XContinuousDown)
        w.Camera.VerticalAngle = StepOrdination3DAngle(w.Camera.VerticalAngle, w.VerticalStep);
    if (w.YContinuousDown)
        w.Camera.HorizontalAngle = StepOrdination3DAngle(w.Camera.HorizontalAngle, w.HorizontalStep);
    w.SetRotateHints();
    w.Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::CameraTripodSpeedButtonClick(int tag) {
    w.Camera.ViewportShift += tag * 10;
    w.Ordination3DPaintBox->update();
}

void Rotation3DCommands::CameraZoomSpeedButtonClick(int tag) {
    w.Camera.ZoomOffset = ZoomedOffset(w.Camera.ZoomOffset, tag);
    w.Ordination3DPaintBox->update();
}

void Rotation3DCommands::RotationDelayButtonClick(int tag) {
    int& delay = w.State().ordination3DOptions.RotationDelay;
    // The controls are disabled at the bounds; the clamp keeps a stray call
    // from leaving the range the dialog and settings file accept.
    delay = std::clamp(delay + tag, MinRotationDelay, MaxRotationDelay);
    w.SetRotateHints();
    w.SetRotationDelay();
    w.CommandTable().refresh();
}

void Rotation3DCommands::RotationPopupMenuPopup() {
    w.CommandTable().refresh(w.RotationPopupMenu);
}

void Rotation3DCommands::RotationPopupMenuClick(int tag) {
    int& delay = w.State().ordination3DOptions.RotationDelay;
    switch (tag) {
    case 0:
        w.XContinuousDown = w.YContinuousDown = false;
        w.RotateContinuousSpeedButtonClick();
        break;
    case 1:
        delay = std::max(MinRotationDelay, delay - 1);
        break;
    case 2:
        delay = std::min(MaxRotationDelay, delay + 1);
        break;
    case 3:
        w.Camera.HorizontalAngle = TOrdination3DCamera::DefaultHorizontalAngle;
        break;
    case 4:
        w.Camera.VerticalAngle = TOrdination3DCamera::DefaultVerticalAngle;
        break;
    case 5:
        w.Camera.HorizontalAngle = TOrdination3DCamera::DefaultHorizontalAngle;
        w.Camera.VerticalAngle = TOrdination3DCamera::DefaultVerticalAngle;
        break;
    default:
        return;
    }
    w.SetRotateHints();
    w.SetRotationDelay();
    w.Ordination3DPaintBoxPaintOrResize();
    w.CommandTable().refresh();
}

void Rotation3DCommands::Ordination3DPaintBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (w.XContinuousDown || w.YContinuousDown || w.busy_)
        return;
    // A press on a title or text label drags or edits the label.
    if (w.LabelAt(QPoint(x, y)))
        return;
    w.busy_ = true;
    w.PointHintShown = false;
    w.PointHint.clear();
    const TOrdination3DOptions& o = w.State().ordination3DOptions;
    if (button == Qt::LeftButton && w.GraphShown) {
        const QSize size = w.Ordination3DPaintBox->size();
        const std::string axes[3] = {"Axis 1", "Axis 2", "Axis 3"};
        const GraphPoints& points = w.State().points;
        auto test = [&](int set, bool plotted) {
            if (!plotted || (set == 1 && !points.hasColumns))
                return;
            const auto& list = points.sets[static_cast<size_t>(set)].points;
            std::vector<GlPoint> where;
            where.reserve(list.size());
            for (const TGraphRec& p : list)
                where.push_back(w.Scene.ToGl(p.Coordinates));
            const auto screen = w.renderer_.Project(w.Camera, size, where);
            for (size_t i = 0; i < list.size(); ++i) {
                if (!screen[i] || (set == 0 && IsRowCategoryHidden(w.State().coding, static_cast<int>(i))))
                    continue;
                // Projected positions have their origin at the top left.
                if (!Ordination3DPointHit(screen[i]->x(), size.height() - screen[i]->y(), x, y,
                                          size.height()))
                    continue;
                const float c[3] = {list[i].Coordinates[0], list[i].Coordinates[1], list[i].Coordinates[2]};
                AppendHintPart(w.PointHint, Ordination3DPointHint(list[i].Name, axes, c));
                w.PointHintShown = true;
            }
        };
        test(0, o.PlotPointsRow);
        test(1, o.PlotPointsCol);
        if (w.PointHintShown)
            QToolTip::showText(w.Ordination3DPaintBox->mapToGlobal(QPoint(x, y)), hintText(w.PointHint),
                               w.Ordination3DPaintBox, QRect(), 2500);
    }
    w.LastMouseX = x;
    w.LastMouseY = y;
    if (button == Qt::LeftButton && !w.PointHintShown)
        w.Dragging = true;
    w.busy_ = false;
}

void Rotation3DCommands::Ordination3DPaintBoxMouseMove(int x, int y) {
    if (!w.Dragging)
        return;
    if (!w.busy_) {
        // One degree a pixel: moving right or down lowers the angles.
        w.Camera.HorizontalAngle = FoldDraggedAngle(w.Camera.HorizontalAngle + w.LastMouseX - x);
        w.Camera.VerticalAngle = FoldDraggedAngle(w.Camera.VerticalAngle + w.LastMouseY - y);
        w.SetRotateHints();
        w.Ordination3DPaintBoxPaintOrResize();
    }
    w.LastMouseX = x;
    w.LastMouseY = y;
}

void Rotation3DCommands::Ordination3DPaintBoxMouseUp(Qt::MouseButton button, int x, int y) {
    w.SetHint();
    if (w.Dragging) {
        w.Dragging = false;
        // A drag ends with the labels placed for the final view.
        w.Ordination3DPaintBoxResize();
        return;
    }
    if (button == Qt::RightButton)
        if (TMyLabel* label = w.TextLabels().At(QPoint(x, y))) {
            w.TextLabels().Popup(label, w.Ordination3DPaintBox->mapToGlobal(QPoint(x, y)));
            return;
        }
    if (button == Qt::RightButton && !w.PointHintShown)
        w.RotationPopupMenu->popup(w.Ordination3DPaintBox->mapToGlobal(QPoint(x, y)));
}

} // namespace graphs
