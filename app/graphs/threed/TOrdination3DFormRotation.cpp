// The three-dimensional graph's turning, camera and mouse: one-degree
// steps from the menu and the dial panel, continuous rotation on a timer,
// the two knobs, dragging, pan and zoom, the rotation popup and the hints
// naming the points under the mouse.
#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"

#include "graphs/common/core/GraphFileReader.h"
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

// The length is passed along, so the conversion does not depend on a terminating null.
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

// The first string is the command's name and the second its tip. Being const at namespace scope,
// these arrays are local to this source file even outside the unnamed namespace.
const char* const hintPanUp[] = {"PanUp", "Pan up"};
const char* const hintPanDown[] = {"PanDown", "Pan down"};
const char* const hintZoomIn[] = {"ZoomIn", "Zoom in"};
const char* const hintZoomOut[] = {"ZoomOut", "Zoom out"};

void TOrdination3DForm::BuildOrientationCommands(QMenuBar* bar) {
    // Only the tick is wired here. SetRotationDelay gives the timer its interval and
    // RotateContinuousSpeedButtonClick starts and stops it.
    Timer = new QTimer(this);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

    // The returned reference lets the caller finish a command after it is in the table. yc and xc
    // are used again after more commands have been added, so the table has to keep its entries in
    // place as it grows.
    auto add = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                      std::function<bool()> enabled) -> GraphCommand& {
        GraphCommand c;
        c.name = QString::fromLatin1(name);
        c.caption = QString::fromLatin1(caption);
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        return CommandTable().add(menu, std::move(c), this);
    };
    const auto shown = [this] { return GraphShown; };
    // The delay is the time between turns, so less delay is more speed: Faster steps it by -1 down
    // to the minimum, Slower by +1 up to the maximum.
    const auto faster = [this] {
        return GraphShown && Ordination3DOptions().RotationDelay > MinRotationDelay;
    };
    const auto slower = [this] {
        return GraphShown && Ordination3DOptions().RotationDelay < MaxRotationDelay;
    };

    QMenu* orientation = bar->addMenu(QStringLiteral("O&rientation"));
    orientation->setObjectName(QStringLiteral("Orientation"));
    QMenu* horizontal = orientation->addMenu(QStringLiteral("Rotate &Horizontally"));
    add(
        horizontal, "YCounterClockwise", "&Left", [this] { YCounterClick(-1); }, shown);
    add(
        horizontal, "YClockwise", "&Right", [this] { YCounterClick(+1); }, shown);
    // The flag has to be flipped first, because RotateContinuousSpeedButtonClick reads both flags
    // to decide whether the timer should run.
    GraphCommand& yc = add(
        horizontal, "YContinuously", "&Continuously",
        [this] {
            YContinuousDown = !YContinuousDown;
            RotateContinuousSpeedButtonClick();
        },
        shown);
    // The action already exists by the time add returns, so it is made checkable directly as well
    // as in the command's record. The tool bar loop below copies this from the action.
    yc.checkable = true;
    yc.action->setCheckable(true);
    yc.checked = [this] { return YContinuousDown; };
    QMenu* vertical = orientation->addMenu(QStringLiteral("Rotate &Vertically"));
    add(
        vertical, "XCounterClockwise", "&Up", [this] { XCounterClick(+1); }, shown);
    add(
        vertical, "XClockwise", "&Down", [this] { XCounterClick(-1); }, shown);
    GraphCommand& xc = add(
        vertical, "XContinuously", "&Continuously",
        [this] {
            XContinuousDown = !XContinuousDown;
            RotateContinuousSpeedButtonClick();
        },
        shown);
    xc.checkable = true;
    xc.action->setCheckable(true);
    xc.checked = [this] { return XContinuousDown; };
    orientation->addSeparator();
    add(
        orientation, "PanUp", "Pan &Up", [this] { CameraTripodSpeedButtonClick(+1); }, shown);
    add(
        orientation, "PanDown", "Pan &Down", [this] { CameraTripodSpeedButtonClick(-1); }, shown);
    add(
        orientation, "ZoomIn", "Zoom &In", [this] { CameraZoomSpeedButtonClick(+1); }, shown);
    add(
        orientation, "ZoomOut", "Zoom &Out", [this] { CameraZoomSpeedButtonClick(-1); }, shown);
    for (const char* const* t : {hintPanUp, hintPanDown, hintZoomIn, hintZoomOut})
        action(QString::fromLatin1(t[0]))->setToolTip(QString::fromLatin1(t[1]));
    yc.action->setToolTip(QStringLiteral("Rotate continuously"));
    xc.action->setToolTip(QStringLiteral("Rotate continuously"));
    orientation->addSeparator();
    add(
        orientation, "FasterContinuousRotation", "&Faster Continuous Rotation",
        [this] { RotationDelayButtonClick(-1); }, faster);
    add(
        orientation, "SlowerContinuousRotation", "&Slower Continuous Rotation",
        [this] { RotationDelayButtonClick(+1); }, slower);
    for (QMenu* m : {orientation, horizontal, vertical})
        connect(m, &QMenu::aboutToShow, this, [this, m] { CommandTable().refresh(m); });

    // The tool bar's speed buttons: each mirrors its menu command's
    // enabling, tick and hint, and runs it.
    RotateToolBar = new QToolBar(this);
    RotateToolBar->setObjectName(QStringLiteral("RotateToolBar"));
    RotateToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Button name, command name, caption. The command name is looked up without a null check, so
    // each one has to be among the commands added above.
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
        QAction* command = action(QString::fromLatin1(b[1]));
        auto* button = new QAction(QString::fromUtf8(b[2]), RotateToolBar);
        button->setObjectName(QString::fromLatin1(b[0]));
        button->setProperty("command", QString::fromLatin1(b[1]));
        button->setCheckable(command->isCheckable());
        RotateToolBar->addAction(button);
        // The command is the one source of enabling, tick and tip. Changes to it flow to the
        // button through the changed signal, so code elsewhere only needs to set the command.
        auto mirror = [button, command] {
            button->setEnabled(command->isEnabled());
            button->setChecked(command->isChecked());
            button->setToolTip(command->toolTip());
        };
        mirror();
        connect(command, &QAction::changed, button, mirror);
        // Triggering a checkable action flips its own tick as well, both on the button and on the
        // command. The refresh sets the command from its flag, and mirror then copies that to the
        // button.
        connect(button, &QAction::triggered, this, [this, command, mirror] {
            if (command->isEnabled())
                command->trigger();
            CommandTable().refresh();
            mirror();
        });
    }

    RotationPopupMenu = new QMenu(this);
    RotationPopupMenu->setObjectName(QStringLiteral("RotationPopupMenu"));
    const char* const items[][2] = {
        {"StopRotate", "Stop Continuous Rotation "},    {"FasterRotate", "Faster Continuous Rotation"},
        {"SlowerRotate", "Slower Continuous Rotation"}, {"HorizontalStart", "Horizontal Start Position"},
        {"VerticalStart", "Vertical Start Postion"},    {"BothStart", "Default Start Position"}};
    // The row number is used in two other places: RotationPopupMenuClick switches on it, and
    // RotationPopupMenuPopup enables the first three entries by position. All three have to change
    // together.
    for (int tag = 0; tag < 6; ++tag) {
        QAction* a = RotationPopupMenu->addAction(QString::fromLatin1(items[tag][1]));
        a->setObjectName(QString::fromLatin1(items[tag][0]));
        connect(a, &QAction::triggered, this, [this, tag] { RotationPopupMenuClick(tag); });
    }
    connect(RotationPopupMenu, &QMenu::aboutToShow, this, [this] { RotationPopupMenuPopup(); });
}

// Fills the knob and label members that SetRotateHints and SetKnobAngles use without a null check,
// so it has to run before any turn of the view.
void TOrdination3DForm::BuildKnobPanel() {
    KnobPanel = new QWidget(this);
    KnobPanel->setObjectName(QStringLiteral("KnobPanel"));
    auto* column = new QVBoxLayout(KnobPanel);
    column->setContentsMargins(4, 4, 4, 4);
    auto button = [this](const char* name, const QString& text, std::function<void()> click) {
        auto* b = new QToolButton(KnobPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        connect(b, &QToolButton::clicked, this, std::move(click));
        return b;
    };
    column->addWidget(button("SpeedButton6", QStringLiteral("x"), [this] { SpeedButton6Click(); }), 0,
                      Qt::AlignRight);
    // The knob and label parameters are references to the form's members, which the helper sets.
    // It captures by reference because it is not kept after this method.
    auto knob = [&](const char* name, const char* labelName, int tag, TKnob*& k, QLabel*& label,
                    QToolButton* down, QToolButton* up) {
        k = new TKnob(KnobPanel);
        k->setObjectName(QString::fromLatin1(name));
        k->setProperty("Tag", tag);
        k->setFixedSize(40, 40);
        k->SetMax(360);
        k->OnChange = [this](TKnob& changed) { KnobChange(changed); };
        label = new QLabel(KnobPanel);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setAlignment(Qt::AlignCenter);
        auto* line = new QHBoxLayout;
        line->addWidget(down);
        line->addWidget(k);
        line->addWidget(up);
        column->addLayout(line);
        column->addWidget(label);
    };
    knob("HorizonalKnob", "HorizonalKnobLabel", 0, HorizonalKnob, HorizonalKnobLabel,
         button("SpeedButton2", QStringLiteral("<"), [this] { YCounterClick(-1); }),
         button("SpeedButton3", QStringLiteral(">"), [this] { YCounterClick(+1); }));
    knob("VerticalKnob", "VerticalKnobLabel", 1, VerticalKnob, VerticalKnobLabel,
         button("SpeedButton5", QStringLiteral("v"), [this] { XCounterClick(-1); }),
         button("SpeedButton4", QStringLiteral("^"), [this] { XCounterClick(+1); }));
    column->addStretch(1);
}

// The step is stored as well as used: TimerTimer repeats the last one, so after Down, with -1,
// continuous rotation goes on downwards. A turn about X changes the vertical angle.
void TOrdination3DForm::XCounterClick(int tag) {
    VerticalStep = tag;
    Camera.VerticalAngle = StepOrdination3DAngle(Camera.VerticalAngle, VerticalStep);
    SetRotateHints();
    Ordination3DPaintBoxPaintOrResize();
}

// The counterpart for the horizontal angle. The two steps are kept apart, so continuous rotation
// can run both ways at once, each in its own last direction.
void TOrdination3DForm::YCounterClick(int tag) {
    HorizontalStep = tag;
    Camera.HorizontalAngle = StepOrdination3DAngle(Camera.HorizontalAngle, HorizontalStep);
    SetRotateHints();
    Ordination3DPaintBoxPaintOrResize();
}

void TOrdination3DForm::GetQuadrant() {
    // Writes both results into the members that Ordination3DPaintBoxPaintOrResize compares with
    // the previous ones.
    GetOrdination3DQuadrant(Camera.HorizontalAngle, Camera.VerticalAngle, Quadrant, LabelQuadrant);
}

// Chooses between a plain repaint and the costlier new layout after the angles have changed. Each
// change of an angle in the form's own handlers ends here.
void TOrdination3DForm::Ordination3DPaintBoxPaintOrResize() {
    GetQuadrant();
    const TOrdination3DOptions& o = Ordination3DOptions();
    // Turning within one quadrant only repaints. Crossing into another runs the layout, but only
    // with the Z axis or the backdrop on. With both off the previous quadrants are not updated, so
    // the difference is still seen once one of them is turned on.
    if ((Quadrant == PreviousQuadrant && LabelQuadrant == PreviousLabelQuadrant) ||
        !(o.ZAxis || o.Backdrop)) {
        Ordination3DPaintBox->update();
        return;
    }
    // The edges that carry titles and tick labels change with the view.
    PreviousQuadrant = Quadrant;
    PreviousLabelQuadrant = LabelQuadrant;
    Ordination3DPaintBoxResize();
}

// To be called after any change of angle or delay; it updates the tips, knobs and captions but
// does not repaint.
void TOrdination3DForm::SetRotateHints() {
    auto tip = [this](const char* name, const std::string& text) {
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setToolTip(hintText(text));
    };
    tip("XCounterClockwise", RotatedUpHint(Camera.VerticalAngle));
    tip("XClockwise", RotatedDownHint(Camera.VerticalAngle));
    // Each hint says how far the view stands turned, counted the way of
    // the opposite step.
    tip("YClockwise", RotatedLeftHint(Camera.HorizontalAngle));
    tip("YCounterClockwise", RotatedRightHint(Camera.HorizontalAngle));
    const int delay = Ordination3DOptions().RotationDelay;
    tip("FasterContinuousRotation", RotationSpeedHint(true, delay));
    tip("SlowerContinuousRotation", RotationSpeedHint(false, delay));
    // The knobs are skipped while the panel is hidden, but the captions below are written in any
    // case.
    SetKnobAngles();
    VerticalKnobLabel->setText(QString::number(Camera.VerticalAngle));
    HorizonalKnobLabel->setText(QString::number(Camera.HorizontalAngle));
}

void TOrdination3DForm::SetHint() {
    // Three cases: hints off gives an empty tip, hints on gives the three mouse lines, and a
    // fourth part is added while there are text labels.
    Ordination3DPaintBox->setToolTip(
        Ordination3DOptions().ShowHints
            ? QStringLiteral(
                  "Left click on a point to temporarily show the label\nRight click to set rotation\n"
                  "Drag graph to rotate") +
                  (TextLabels().Empty() ? QString() : QLatin1Char('\n') + TextLabelSet::Hint())
            : QString());
}

void TOrdination3DForm::SetKnobAngles() {
    // Angles are not pushed to a hidden panel; UpdateKnobPanel catches up when it is shown.
    // isVisibleTo looks at the panel relative to the form, so it works before the form itself is
    // on screen.
    if (!KnobPanel->isVisibleTo(this))
        return;
    // Moving the knobs to the angles is no turn of the user's.
    settingKnobs_ = true;
    HorizonalKnob->SetPosition(Camera.HorizontalAngle);
    VerticalKnob->SetPosition(Camera.VerticalAngle);
    settingKnobs_ = false;
}

void TOrdination3DForm::KnobChange(TKnob& knob) {
    // Two guards: settingKnobs_ ignores moves made by SetKnobAngles, and busy_ ignores a call that
    // arrives while another change is being handled.
    if (busy_ || settingKnobs_)
        return;
    // SetRotateHints sets both knobs again, including the one being turned, so busy_ is held until
    // it returns. It is released before the repaint.
    busy_ = true;
    if (knob.property("Tag").toInt() == 0)
        Camera.HorizontalAngle = knob.Position();
    else
        Camera.VerticalAngle = knob.Position();
    SetRotateHints();
    busy_ = false;
    Ordination3DPaintBoxPaintOrResize();
}

void TOrdination3DForm::SpeedButton6Click() {
    // The option is changed first, since UpdateKnobPanel takes the panel's visibility from it. The
    // dials then stay closed until the option is set again.
    Ordination3DOptions().ThreeDDials = false;
    UpdateKnobPanel();
}

void TOrdination3DForm::UpdateKnobPanel() {
    // The panel is shown before the knobs are set, because SetKnobAngles does nothing for a hidden
    // one.
    KnobPanel->setVisible(Ordination3DOptions().ThreeDDials);
    SetKnobAngles();
}

void TOrdination3DForm::SetRotationDelay() {
    // The option counts in units of RotationDelayUnitMs, so a delay of 3 gives three units between
    // ticks. Qt restarts a running timer with the new interval, so the speed changes during
    // rotation.
    Timer->setInterval(Ordination3DOptions().RotationDelay * RotationDelayUnitMs);
}

// Expects the flags to be set already and compares them with the timer, acting only when the two
// differ. If Y is turning and X is added, run and wasRunning are both true and the timer simply
// goes on; it stops when the last flag is cleared.
void TOrdination3DForm::RotateContinuousSpeedButtonClick() {
    const bool wasRunning = Timer->isActive();
    const bool run = XContinuousDown || YContinuousDown;
    if (run && !wasRunning) {
        // start without an argument uses the interval last set, so SetRotationDelay has to have
        // run before the first rotation.
        Timer->start();
        // Labels are not placed frame by frame unless asked for.
        if (!Ordination3DOptions().ContinuousLabeling)
            LegendVisible = false;
    } else if (!run && wasRunning) {
        // The timer is stopped before the layout, so the labels are placed for a view that no
        // longer moves.
        Timer->stop();
        if (!Ordination3DOptions().ContinuousLabeling)
            Ordination3DPaintBoxResize();
    }
    // Runs in every case, since a flag may have changed even when the timer's state did not, and
    // the ticks show the flags.
    CommandTable().refresh();
}

void TOrdination3DForm::TimerTimer() {
    // A tick that falls into other work is dropped, not queued; the next one turns the view.
    if (busy_)
        return;
    // At least one direction needs both its flag and a nonzero step, or the tick would repaint an
    // unchanged view. If only the other direction qualifies, a flagged one with step 0 is passed
    // through with that 0.
    if (!((VerticalStep != 0 && XContinuousDown) || (HorizontalStep != 0 && YContinuousDown)))
        return;
    if (XContinuousDown)
        Camera.VerticalAngle = StepOrdination3DAngle(Camera.VerticalAngle, VerticalStep);
    if (YContinuousDown)
        Camera.HorizontalAngle = StepOrdination3DAngle(Camera.HorizontalAngle, HorizontalStep);
    SetRotateHints();
    Ordination3DPaintBoxPaintOrResize();
}

void TOrdination3DForm::CameraTripodSpeedButtonClick(int tag) {
    // Each click shifts by 10: two up and one down leave a shift of +10. The angles stay, so
    // neither the quadrant nor the rotation tips need another look.
    Camera.ViewportShift += tag * 10;
    Ordination3DPaintBox->update();
}

void TOrdination3DForm::CameraZoomSpeedButtonClick(int tag) {
    // The new offset is worked out from the present one, so clicks add up. As with panning, a
    // repaint is enough.
    Camera.ZoomOffset = ZoomedOffset(Camera.ZoomOffset, tag);
    Ordination3DPaintBox->update();
}

void TOrdination3DForm::RotationDelayButtonClick(int tag) {
    // A reference, so the clamped value goes straight into the options. At MinRotationDelay a
    // further -1 leaves the minimum.
    int& delay = Ordination3DOptions().RotationDelay;
    // The controls are disabled at the bounds; the clamp keeps a stray call
    // from leaving the range the dialog and settings file accept.
    delay = std::clamp(delay + tag, MinRotationDelay, MaxRotationDelay);
    // Order of use: the tips name the new delay, the timer takes it, and the refresh switches
    // Faster or Slower off at a bound.
    SetRotateHints();
    SetRotationDelay();
    CommandTable().refresh();
}

void TOrdination3DForm::RotationPopupMenuPopup() {
    const int delay = Ordination3DOptions().RotationDelay;
    // Entries are taken by position: 0 stops, 1 is faster, 2 is slower. They are not in the
    // command table, so they are enabled here when the popup opens.
    const QList<QAction*> items = RotationPopupMenu->actions();
    items[0]->setEnabled(XContinuousDown || YContinuousDown);
    items[1]->setEnabled(delay > MinRotationDelay);
    items[2]->setEnabled(delay < MaxRotationDelay);
}

// Each case changes only the state, and the shared lines at the end update tips, timer, view and
// commands. An unknown tag returns before them.
void TOrdination3DForm::RotationPopupMenuClick(int tag) {
    int& delay = Ordination3DOptions().RotationDelay;
    switch (tag) {
    case 0:
        // Both flags are cleared before the call, which then sees nothing left to run and stops
        // the timer.
        XContinuousDown = YContinuousDown = false;
        RotateContinuousSpeedButtonClick();
        break;
    case 1:
        // One bound is enough here, since this step can only lower the delay; the next case raises
        // it and checks the other bound.
        delay = std::max(MinRotationDelay, delay - 1);
        break;
    case 2:
        delay = std::min(MaxRotationDelay, delay + 1);
        break;
    case 3:
        // Only this angle is reset and the vertical one is kept. Continuous rotation is not
        // stopped either, so a running timer goes on turning from the start position.
        Camera.HorizontalAngle = TOrdination3DCamera::DefaultHorizontalAngle;
        break;
    case 4:
        Camera.VerticalAngle = TOrdination3DCamera::DefaultVerticalAngle;
        break;
    case 5:
        Camera.HorizontalAngle = TOrdination3DCamera::DefaultHorizontalAngle;
        Camera.VerticalAngle = TOrdination3DCamera::DefaultVerticalAngle;
        break;
    default:
        return;
    }
    SetRotateHints();
    SetRotationDelay();
    Ordination3DPaintBoxPaintOrResize();
    CommandTable().refresh();
}

// Decides what the left button is doing: a press on a plotted point shows its label, any other
// press on the graph's own area begins a drag that the move handler carries on.
void TOrdination3DForm::Ordination3DPaintBoxMouseDown(Qt::MouseButton button, int x, int y) {
    // Nothing has been changed at this point, so a press refused during rotation leaves busy_, the
    // hint and the drag state as they were.
    if (XContinuousDown || YContinuousDown || busy_)
        return;
    // A press on a title or text label drags or edits the label.
    if (LabelAt(QPoint(x, y)))
        return;
    // Held until the last line, which also keeps timer ticks from turning the view during the hit
    // test. The method has no return after this point outside the lambda.
    busy_ = true;
    PointHintShown = false;
    PointHint.clear();
    const TOrdination3DOptions& o = Ordination3DOptions();
    if (button == Qt::LeftButton && GraphShown) {
        const QSize size = Ordination3DPaintBox->size();
        const std::string axes[3] = {"Axis 1", "Axis 2", "Axis 3"};
        const GraphPoints& points = graphPoints();
        auto test = [&](int set, bool plotted) {
            if (!plotted || (set == 1 && !points.hasColumns))
                return;
            const auto& list = points.sets[static_cast<size_t>(set)].points;
            // The points are converted to scene coordinates in list order, so index i means the
            // same point in list, where and screen.
            std::vector<GlPoint> where;
            where.reserve(list.size());
            for (const TGraphRec& p : list)
                where.push_back(Scene.ToGl(p.Coordinates));
            const auto screen = renderer_.Project(Camera, size, where);
            for (size_t i = 0; i < list.size(); ++i) {
                // The position is tested before it is used below. Rows of a hidden category are
                // passed over, so a label cannot appear for a point that is not drawn.
                if (!screen[i] || (set == 0 && IsRowCategoryHidden(static_cast<int>(i))))
                    continue;
                // Projected positions have their origin at the top left.
                if (!Ordination3DPointHit(screen[i]->x(), size.height() - screen[i]->y(), x, y,
                                          size.height()))
                    continue;
                // The hint quotes the point's own scores and not the converted scene coordinates.
                const float c[3] = {list[i].Coordinates[0], list[i].Coordinates[1], list[i].Coordinates[2]};
                AppendHintPart(PointHint, Ordination3DPointHint(list[i].Name, axes, c));
                PointHintShown = true;
            }
        };
        test(0, o.PlotPointsRow);
        test(1, o.PlotPointsCol);
        if (PointHintShown)
            QToolTip::showText(Ordination3DPaintBox->mapToGlobal(QPoint(x, y)), hintText(PointHint),
                               Ordination3DPaintBox, QRect(), 2500);
    }
    // The starting point for the first move: the move handler works with differences from here.
    LastMouseX = x;
    LastMouseY = y;
    if (button == Qt::LeftButton && !PointHintShown)
        Dragging = true;
    busy_ = false;
}

void TOrdination3DForm::Ordination3DPaintBoxMouseMove(int x, int y) {
    if (!Dragging)
        return;
    // From x 100 to 103 the horizontal angle falls by 3; from y 50 to 48 the vertical angle rises
    // by 2. FoldDraggedAngle gets the sum because a drag can carry it out of range.
    if (!busy_) {
        // One degree a pixel: moving right or down lowers the angles.
        Camera.HorizontalAngle = FoldDraggedAngle(Camera.HorizontalAngle + LastMouseX - x);
        Camera.VerticalAngle = FoldDraggedAngle(Camera.VerticalAngle + LastMouseY - y);
        SetRotateHints();
        Ordination3DPaintBoxPaintOrResize();
    }
    // Stored even when the turn was skipped, so movement made while busy is dropped and the view
    // does not jump on the next move.
    LastMouseX = x;
    LastMouseY = y;
}

// Ends a drag or opens a popup, not both. The tip is renewed first because the text labels may
// have changed since the last release.
void TOrdination3DForm::Ordination3DPaintBoxMouseUp(Qt::MouseButton button, int x, int y) {
    SetHint();
    if (Dragging) {
        // Cleared before the layout, so a move arriving afterwards no longer turns the view.
        Dragging = false;
        // A drag ends with the labels placed for the final view.
        Ordination3DPaintBoxResize();
        return;
    }
    // Labels come before the graph: a right click on one opens its popup, and only a click beside
    // them reaches the rotation menu.
    if (button == Qt::RightButton)
        if (TMyLabel* label = TextLabels().At(QPoint(x, y))) {
            TextLabels().Popup(label, Ordination3DPaintBox->mapToGlobal(QPoint(x, y)));
            return;
        }
    if (button == Qt::RightButton && !PointHintShown)
        RotationPopupMenu->popup(Ordination3DPaintBox->mapToGlobal(QPoint(x, y)));
}

} // namespace graphs
