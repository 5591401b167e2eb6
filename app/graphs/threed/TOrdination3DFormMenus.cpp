// The 3D window's menus, tool bars and dial panel: each entry runs a
// command of the model's command classes and takes its enabling and tick
// from the model; and the view's side of the turning and the mouse (the
// step hints, the knobs, point hints and the popups).
#include "graphs/threed/TOrdination3DForm.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/GraphToolBar.h"
#include "graphs/common/ScoreExportSteps.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/threed/TKnob.h"
#include "graphs/threed/core/Ordination3DRotation.h"
#include "matrix/core/SlotTable.h"
#include "options/core/TGraphSharedSettings.h"
#include "base/StdText.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace graphs {

namespace app = tavrel::app;

namespace {

using stdtext::local8;

// Hints keep the system's "\r" line breaks; Qt wants "\n".
QString hintText(const std::string& s) {
    // Decoding comes before the replacement, so the swap works on whole characters and not on the
    // raw bytes of a multi-byte text.
    QString t = local8(s);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Each array is a pair, the command's name and then its tip. The name has to match the one given
// to AddCommand, because BuildOrientationCommands uses the action it looks up without a null
// check.
const char* const hintPanUp[] = {"PanUp", "Pan up"};
const char* const hintPanDown[] = {"PanDown", "Pan down"};
const char* const hintZoomIn[] = {"ZoomIn", "Zoom in"};
const char* const hintZoomOut[] = {"ZoomOut", "Zoom out"};

} // namespace

// Order matters here: the commands are added first, because the tool bar below finds them by name
// and copies their state. Enabling and ticks are passed as functions that read the model when they
// are called, not as values fixed at build time.
void TOrdination3DForm::BuildOrientationCommands(QMenuBar* bar) {
    // The timer is created without an interval and is not started. A QTimer left at its default
    // interval of 0 fires on every pass of the event loop, so the delay has to be set before
    // rotation starts it.
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { rotation_.TimerTimer(); });

    const auto shown = [this] { return model_.GraphShown; };
    // A smaller RotationDelay turns faster, so Faster passes -1 and is off at MinRotationDelay,
    // while Slower passes +1 and is off at MaxRotationDelay.
    const auto faster = [this] {
        return model_.GraphShown && State().ordination3DOptions.RotationDelay > MinRotationDelay;
    };
    const auto slower = [this] {
        return model_.GraphShown && State().ordination3DOptions.RotationDelay < MaxRotationDelay;
    };

    QMenu* orientation = bar->addMenu(QStringLiteral("O&rientation"));
    orientation->setObjectName(QStringLiteral("Orientation"));
    QMenu* horizontal = orientation->addMenu(QStringLiteral("Rotate &Horizontally"));
    AddCommand(
        horizontal, "YCounterClockwise", "&Left", [this] { rotation_.YCounterClick(-1); }, shown);
    AddCommand(
        horizontal, "YClockwise", "&Right", [this] { rotation_.YCounterClick(+1); }, shown);
    // The flag is flipped before the call, so the rotation code already finds the wanted state in
    // the model: a click while it is false makes it true and then asks for the rotation to be
    // updated.
    Command& yc = AddCommand(
        horizontal, "YContinuously", "&Continuously",
        [this] {
            model_.YContinuousDown = !model_.YContinuousDown;
            rotation_.RotateContinuousSpeedButtonClick();
        },
        shown);
    // The tick comes from the model's flag and not from the click, so a flag changed by another
    // route shows correctly after the next refresh.
    CommandTable().setCheckable(yc, [this] { return model_.YContinuousDown; });
    // Up is +1 and Down is -1, while Left above is -1 and Right is +1. The dial panel's buttons
    // pass the same signs, so a change here has to be made there as well.
    QMenu* vertical = orientation->addMenu(QStringLiteral("Rotate &Vertically"));
    AddCommand(
        vertical, "XCounterClockwise", "&Up", [this] { rotation_.XCounterClick(+1); }, shown);
    AddCommand(
        vertical, "XClockwise", "&Down", [this] { rotation_.XCounterClick(-1); }, shown);
    Command& xc = AddCommand(
        vertical, "XContinuously", "&Continuously",
        [this] {
            model_.XContinuousDown = !model_.XContinuousDown;
            rotation_.RotateContinuousSpeedButtonClick();
        },
        shown);
    CommandTable().setCheckable(xc, [this] { return model_.XContinuousDown; });
    orientation->addSeparator();
    AddCommand(
        orientation, "PanUp", "Pan &Up", [this] { rotation_.CameraTripodSpeedButtonClick(+1); }, shown);
    AddCommand(
        orientation, "PanDown", "Pan &Down", [this] { rotation_.CameraTripodSpeedButtonClick(-1); }, shown);
    AddCommand(
        orientation, "ZoomIn", "Zoom &In", [this] { rotation_.CameraZoomSpeedButtonClick(+1); }, shown);
    AddCommand(
        orientation, "ZoomOut", "Zoom &Out", [this] { rotation_.CameraZoomSpeedButtonClick(-1); }, shown);
    // These tips are set once, after the commands exist. The tips of the four rotate steps and the
    // two speed commands depend on the angles and the delay, and ShowRotation writes them.
    for (const char* const* t : {hintPanUp, hintPanDown, hintZoomIn, hintZoomOut})
        action(QString::fromLatin1(t[0]))->setToolTip(QString::fromLatin1(t[1]));
    for (const char* name : {"YContinuously", "XContinuously"})
        action(QString::fromLatin1(name))->setToolTip(QStringLiteral("Rotate continuously"));
    orientation->addSeparator();
    AddCommand(
        orientation, "FasterContinuousRotation", "&Faster Continuous Rotation",
        [this] { rotation_.RotationDelayButtonClick(-1); }, faster);
    AddCommand(
        orientation, "SlowerContinuousRotation", "&Slower Continuous Rotation",
        [this] { rotation_.RotationDelayButtonClick(+1); }, slower);
    // Each menu refreshes only itself as it opens. The menu pointer is captured by value because
    // the loop variable is gone by then.
    for (QMenu* m : {orientation, horizontal, vertical})
        QObject::connect(m, &QMenu::aboutToShow, this, [this, m] { CommandTable().refresh(m); });

    // The tool bar's speed buttons: each mirrors its menu command's
    // enabling, tick and hint, and runs it.
    rotateToolBar_ = MakeToolBarPanel(this);
    rotateToolBar_->setObjectName(QStringLiteral("RotateToolBar"));
    // The columns are the button's object name, the command it runs and its UTF-8 caption. The
    // second column decides the action: the button named XRotateClockwise runs XCounterClockwise,
    // and XRotateCounter runs XClockwise.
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
        auto* button = new QAction(QString::fromUtf8(b[2]), rotateToolBar_);
        button->setObjectName(QString::fromLatin1(b[0]));
        button->setProperty("command", QString::fromLatin1(b[1]));
        // Checkability is copied once, here, and mirror does not touch it, so setCheckable has to
        // be called on a command before this loop reaches it.
        button->setCheckable(command->isCheckable());
        AddActionButton(rotateToolBar_, button);
        // Both pointers are captured by value because the connections below keep copies of mirror
        // long after this pass of the loop.
        auto mirror = [button, command] {
            button->setEnabled(command->isEnabled());
            button->setChecked(command->isChecked());
            button->setToolTip(command->toolTip());
        };
        // The changed signal reports later changes only, so the starting state has to be copied by
        // hand.
        mirror();
        // With the button as context object, Qt drops this connection when the button is
        // destroyed, and mirror is not called on a dead pointer.
        QObject::connect(command, &QAction::changed, button, mirror);
        // The button runs its menu command; the pass after it sets both.
        CommandTable().bind(button, b[1], this);
        // Qt flips a checkable button's own tick before it emits triggered. If the command ends in
        // the state it had, it emits no changed signal, so mirror is called directly to bring the
        // button back in line.
        QObject::connect(button, &QAction::triggered, this, [this, mirror] {
            CommandTable().refresh();
            mirror();
        });
    }

    rotationPopupMenu_ = new QMenu(this);
    rotationPopupMenu_->setObjectName(QStringLiteral("RotationPopupMenu"));
    const char* const items[][2] = {
        {"StopRotate", "Stop Continuous Rotation "},    {"FasterRotate", "Faster Continuous Rotation"},
        {"SlowerRotate", "Slower Continuous Rotation"}, {"HorizontalStart", "Horizontal Start Position"},
        {"VerticalStart", "Vertical Start Postion"},    {"BothStart", "Default Start Position"}};
    // The tag is both the row in items and the number handed to RotationPopupMenuClick, so moving
    // a row changes what its entry does.
    for (int tag = 0; tag < 6; ++tag) {
        Command c;
        c.name = items[tag][0];
        c.text = items[tag][1];
        c.handler = [this, tag] { rotation_.RotationPopupMenuClick(tag); };
        // Unlike the entries on the menu bar, Faster and Slower here do not ask whether a graph is
        // shown. Tags 3 to 5, the start positions, get no enabling test.
        if (tag == 0)
            c.enabled = [this] { return model_.XContinuousDown || model_.YContinuousDown; };
        else if (tag == 1)
            c.enabled = [this] { return State().ordination3DOptions.RotationDelay > MinRotationDelay; };
        else if (tag == 2)
            c.enabled = [this] { return State().ordination3DOptions.RotationDelay < MaxRotationDelay; };
        CommandTable().add(rotationPopupMenu_, std::move(c), this);
    }
    QObject::connect(rotationPopupMenu_, &QMenu::aboutToShow, this,
                     [this] { CommandTable().refresh(rotationPopupMenu_); });
}
// Besides the widgets this sets showKnobAngles_, which ShowRotation and UpdateKnobPanel call
// without a check. Calling an empty std::function throws, so the panel has to be built before
// either of them runs.
void TOrdination3DForm::BuildKnobPanel() {
    knobPanel_ = new QWidget(this);
    knobPanel_->setObjectName(QStringLiteral("KnobPanel"));
    auto* column = new QVBoxLayout(knobPanel_);
    column->setContentsMargins(4, 4, 4, 4);
    auto button = [this](const char* name, const QString& text, std::function<void()> click) {
        auto* b = new QToolButton(knobPanel_);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        QObject::connect(b, &QToolButton::clicked, this, std::move(click));
        return b;
    };
    column->addWidget(button("SpeedButton6", QStringLiteral("x"), [this] { rotation_.SpeedButton6Click(); }),
                      0, Qt::AlignRight);
    // This helper captures by reference because it is used only inside this method. The OnChange
    // handler outlives the method and therefore captures nothing but this.
    auto knob = [&](const char* name, const char* labelName, int tag, QToolButton* down, QToolButton* up) {
        auto* k = new TKnob(knobPanel_);
        k->setObjectName(QString::fromLatin1(name));
        k->setProperty("Tag", tag);
        k->setFixedSize(40, 40);
        k->SetMax(360);
        // One handler serves both knobs: it reads the Tag property back from the knob that moved,
        // 0 for the horizontal angle and 1 for the vertical.
        k->OnChange = [this](TKnob& changed) {
            // Moving the knobs to the angles is no turn of the user's.
            if (!settingKnobs_)
                rotation_.KnobChange(changed.property("Tag").toInt(), changed.Position());
        };
        auto* label = new QLabel(knobPanel_);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setAlignment(Qt::AlignCenter);
        auto* line = new QHBoxLayout;
        line->addWidget(down);
        line->addWidget(k);
        line->addWidget(up);
        column->addLayout(line);
        column->addWidget(label);
        return std::pair{k, label};
    };
    const auto [horizontal, horizontalCaption] =
        knob("HorizonalKnob", "HorizonalKnobLabel", 0,
             button("SpeedButton2", QStringLiteral("<"), [this] { rotation_.YCounterClick(-1); }),
             button("SpeedButton3", QStringLiteral(">"), [this] { rotation_.YCounterClick(+1); }));
    const auto [vertical, verticalCaption] =
        knob("VerticalKnob", "VerticalKnobLabel", 1,
             button("SpeedButton5", QStringLiteral("v"), [this] { rotation_.XCounterClick(-1); }),
             button("SpeedButton4", QStringLiteral("^"), [this] { rotation_.XCounterClick(+1); }));
    column->addStretch(1);
    // The init captures copy the widget pointers, since structured bindings cannot be captured by
    // plain name before C++20. The pointers hold as long as knobPanel_, the widgets' parent,
    // exists.
    showKnobAngles_ = [this, horizontal = horizontal, vertical = vertical,
                       horizontalCaption = horizontalCaption,
                       verticalCaption = verticalCaption](bool captions) {
        // isVisibleTo asks whether the panel would show along with the form, so the knobs are also
        // set while the form itself is still hidden; isVisible would be false then.
        if (knobPanel_->isVisibleTo(this)) {
            // Moving the knobs to the angles is no turn of the user's.
            settingKnobs_ = true;
            horizontal->SetPosition(model_.Camera.HorizontalAngle);
            vertical->SetPosition(model_.Camera.VerticalAngle);
            settingKnobs_ = false;
        }
        // The captions are written even while the panel is hidden, so they are current when it
        // opens. UpdateKnobPanel passes false and leaves them as they stand.
        if (captions) {
            verticalCaption->setText(QString::number(model_.Camera.VerticalAngle));
            horizontalCaption->setText(QString::number(model_.Camera.HorizontalAngle));
        }
    };
}

// Brings every display of the angles and the delay up to date: the command tips, the knobs and
// their captions. It changes no angle and asks for no repaint.
void TOrdination3DForm::ShowRotation() {
    auto tip = [this](const char* name, const std::string& text) {
        // A command that is not found is skipped. Setting the tip makes the action emit changed,
        // and the mirror connected in BuildOrientationCommands then carries the new tip to the
        // tool bar button.
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setToolTip(hintText(text));
    };
    tip("XCounterClockwise", RotatedUpHint(model_.Camera.VerticalAngle));
    tip("XClockwise", RotatedDownHint(model_.Camera.VerticalAngle));
    // Each hint says how far the view stands turned, counted the way of
    // the opposite step.
    tip("YClockwise", RotatedLeftHint(model_.Camera.HorizontalAngle));
    tip("YCounterClockwise", RotatedRightHint(model_.Camera.HorizontalAngle));
    const int delay = State().ordination3DOptions.RotationDelay;
    tip("FasterContinuousRotation", RotationSpeedHint(true, delay));
    tip("SlowerContinuousRotation", RotationSpeedHint(false, delay));
    showKnobAngles_(true);
}

void TOrdination3DForm::ShowHint() {
    // The line about labels is added only while at least one text label exists, so the tip depends
    // on more than the option. The mouse-up handler calls this on each release to keep it current.
    // An empty string removes the tip.
    paintBox_->setToolTip(
        State().ordination3DOptions.ShowHints
            ? QStringLiteral(
                  "Left click on a point to temporarily show the label\nRight click to set rotation\n"
                  "Drag graph to rotate") +
                  (TextLabels().Empty() ? QString() : QLatin1Char('\n') + TextLabelSet::Hint())
            : QString());
}

void TOrdination3DForm::UpdateKnobPanel() {
    // Visibility is set first because showKnobAngles_ skips the knobs of a hidden panel. In the
    // other order a panel just opened would show the angles from before it was closed.
    knobPanel_->setVisible(State().ordination3DOptions.ThreeDDials);
    showKnobAngles_(false);
}

// A press does one of two things with the left button: on a plotted point it shows the point's
// label, elsewhere it starts a drag. The right button only records the position here; its menus
// open on release.
void TOrdination3DForm::Ordination3DPaintBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (model_.XContinuousDown || model_.YContinuousDown || model_.Busy)
        return;
    // A press on a title or text label drags or edits the label.
    if (LabelAt(QPoint(x, y)))
        return;
    // Busy is set after the early returns and cleared on the last line, so a return added in
    // between would leave it set and block later presses. The returns inside test leave only the
    // lambda.
    model_.Busy = true;
    model_.PointHintShown = false;
    model_.PointHint.clear();
    const TOrdination3DOptions& o = State().ordination3DOptions;
    if (button == Qt::LeftButton && model_.GraphShown) {
        const QSize size = paintBox_->size();
        const std::string axes[3] = {"Axis 1", "Axis 2", "Axis 3"};
        const GraphPoints& points = State().points;
        // Set 0 holds the rows and set 1 the columns. Columns need hasColumns as well as their
        // plot option before their list is read.
        auto test = [&](int set, bool plotted) {
            if (!plotted || (set == 1 && !points.hasColumns))
                return;
            const auto& list = points.sets[static_cast<size_t>(set)].points;
            // All points are projected in one call, and the loop uses the same index for list and
            // screen, so the result has to keep the order and length of the list.
            const auto screen = renderer_.Project(model_.Camera, size, GlPointsOf(list));
            for (size_t i = 0; i < list.size(); ++i) {
                // An entry without a screen position is skipped before it is dereferenced below.
                // Hiding by category applies to rows only, so hidden rows cannot be hit although
                // they were projected.
                if (!screen[i] || (set == 0 && IsRowCategoryHidden(State().coding, static_cast<int>(i))))
                    continue;
                // Projected positions have their origin at the top left.
                if (!Ordination3DPointHit(screen[i]->x(), size.height() - screen[i]->y(), x, y,
                                          size.height()))
                    continue;
                const float c[3] = {list[i].Coordinates[0], list[i].Coordinates[1], list[i].Coordinates[2]};
                // The loop goes on after a hit, so points lying on top of each other all add their
                // part to the same hint.
                AppendHintPart(model_.PointHint, Ordination3DPointHint(list[i].Name, axes, c));
                model_.PointHintShown = true;
            }
        };
        test(0, o.PlotPointsRow);
        test(1, o.PlotPointsCol);
        // The tip is shown once, after both sets are tested, so rows and columns under the mouse
        // share it. It stays for 2500 milliseconds.
        if (model_.PointHintShown)
            QToolTip::showText(paintBox_->mapToGlobal(QPoint(x, y)), hintText(model_.PointHint), paintBox_,
                               QRect(), 2500);
    }
    model_.LastMouseX = x;
    model_.LastMouseY = y;
    // A press that showed a label does not start a drag, so a small movement while reading it
    // leaves the view as it is.
    if (button == Qt::LeftButton && !model_.PointHintShown)
        model_.Dragging = true;
    model_.Busy = false;
}

// The release is offered to one taker at a time: the end of a drag, then a text label under the
// mouse, then the rotation popup.
void TOrdination3DForm::Ordination3DPaintBoxMouseUp(Qt::MouseButton button, int x, int y) {
    ShowHint();
    // A true result means a drag was ended, and no popup may follow it.
    if (rotation_.EndDrag())
        return;
    // A label under the mouse takes the right click before the graph does, so its own popup opens
    // instead of the rotation menu.
    if (button == Qt::RightButton)
        if (TMyLabel* label = TextLabels().At(QPoint(x, y))) {
            TextLabels().Popup(label, paintBox_->mapToGlobal(QPoint(x, y)));
            return;
        }
    if (button == Qt::RightButton && !model_.PointHintShown)
        rotationPopupMenu_->popup(paintBox_->mapToGlobal(QPoint(x, y)));
}

void TOrdination3DForm::BuildGroupCommands(QMenuBar* bar) {
    QMenu* groups = bar->addMenu(QStringLiteral("Grou&ps"));
    groups->setObjectName(QStringLiteral("Groups"));
    // All three entries need an activated model and a group variable list; Reorder adds two
    // conditions of its own.
    const auto grouped = [this] { return model_.Activated && State().coding.groupVariableList.has_value(); };
    AddCommand(
        groups, "SelectGroup", "&Select Grouping Variable...", [this] { groups_.SelectGroupClick(); },
        grouped);
    AddCommand(
        groups, "ReorderCategories", "&Reorder Categories...", [this] { groups_.ReorderCategoriesClick(); },
        [this, grouped] {
            // A single category has no order to change, hence more than one text is required, and
            // the legend has to be shown.
            return grouped() && model_.CategoryTexts.size() > 1 && State().ordination3DOptions.ShowLegend;
        });
    AddCommand(
        groups, "HideCategories", "&Hide Categories...", [this] { groups_.HideCategoriesClick(); }, grouped);
    QObject::connect(groups, &QMenu::aboutToShow, this, [this, groups] { CommandTable().refresh(groups); });
}

void TOrdination3DForm::BuildPlotTypeCommands(QMenu* graph) {
    // Note the order: add takes checked before enabled, while AddCommand takes enabled before
    // checked. Both have the same type, so swapped arguments would compile and exchange tick and
    // enabling.
    auto add = [this, graph](const char* name, const char* caption, std::function<void()> handler,
                             std::function<bool()> checked, std::function<bool()> enabled = {}) {
        AddCommand(graph, name, caption, std::move(handler), std::move(enabled), std::move(checked));
    };
    const auto activated = [this] { return model_.Activated; };
    add(
        "JointPlot", "&Joint Plot (Biplot)", [this] { plotTypes_.JointPlotSpeedButtonClick(); },
        [this] { return model_.JointPlotDown; }, activated);
    add(
        "VectorsPlot", "Successional &Vectors", [this] { plotTypes_.VectorsSpeedButtonClick(); },
        [this] { return model_.VectorsDown; }, activated);
    add(
        "Grid", "&Grid", [this] { plotTypes_.GridSpeedButtonClick(); }, [this] { return model_.GridDown; },
        activated);
    graph->addSeparator();
    // The column items: translated vectors leave no room for column points.
    const auto columns = [this] {
        // With columns present and manual vectors shown, the entries are on under TranslationNone
        // and off under any other translation. With neither kind of vector shown, the translation
        // does not matter.
        return model_.Activated && State().points.hasColumns &&
               (!(State().vectorSeries.rowPatternShown || State().vectorSeries.manualShown) ||
                State().graphSharedSettings.VectorTranslation == TranslationNone);
    };
    add(
        "SpeciesAsPoints", "Columns As Poin&ts", [this] { plotTypes_.SpeciesAsClick(0); },
        [this] { return model_.SpeciesAs == 0; }, columns);
    add(
        "SpeciesAsLines", "Columns As &Lines", [this] { plotTypes_.SpeciesAsClick(1); },
        [this] { return model_.SpeciesAs == 1; }, columns);
    add(
        "SpeciesAsBoth", "Columns As &Both", [this] { plotTypes_.SpeciesAsClick(2); },
        [this] { return model_.SpeciesAs == 2; }, columns);
    graph->addSeparator();
    // The empty argument is the checked function: this entry has no state to tick.
    add(
        "CutoffMenuItem", "Joint Plot Cuto&ff...", [this] { plotTypes_.VariableCutoffButtonClick(); }, {},
        activated);
    // This call adds its own leading separator, so none is added before it. The scaling entries
    // land between the cutoff and the tick marks because menu order follows the order of the
    // calls.
    BuildScalingCommands(graph);
    graph->addSeparator();
    add(
        "TickMarks", "Tick Marks Every X Units...", [this] { plotTypes_.TickMarksSpeedButtonClick(); },
        [this] { return model_.CustomTicks; }, activated);
    // The column entity can change with the data, so the captions are set each time the menu
    // opens. An empty entity leaves the texts as they are.
    QObject::connect(graph, &QMenu::aboutToShow, this, [this, graph] {
        const QString entity = QString::fromStdString(model_.Slots().record(app::MainSlot).columnEntity);
        if (!entity.isEmpty()) {
            action(QStringLiteral("SpeciesAsPoints"))->setText(entity + QStringLiteral(" As Poin&ts"));
            action(QStringLiteral("SpeciesAsLines"))->setText(entity + QStringLiteral(" As &Lines"));
            action(QStringLiteral("SpeciesAsBoth"))->setText(entity + QStringLiteral(" As &Both"));
        }
    });
}

void TOrdination3DForm::BuildScalingCommands(QMenu* graph) {
    graph->addSeparator();
    // Translated vectors keep their own lengths: the stretching scalings
    // are not offered while they are shown.
    const auto stretchable = [this] {
        const VectorSeriesState& v = State().vectorSeries;
        // Row pattern vectors count only outside grid mode, manual vectors in either mode. With a
        // translation set, a row pattern alone blocks the stretching when GridMode is false but
        // not when it is true.
        return model_.Activated && !(((v.rowPatternShown && !model_.GridMode) || v.manualShown) &&
                                     State().graphSharedSettings.VectorTranslation != TranslationNone);
    };
    const char* names[3] = {"RawScores", "ProportionOfMax", "MinToMax"};
    const char* captions[3] = {"&Raw scores", "&Proportion of max", "&Min to max"};
    for (int tag = 0; tag < 3; ++tag) {
        Command c;
        c.name = names[tag];
        c.text = captions[tag];
        c.handler = [this, tag] { plotTypes_.ScalingClick(tag); };
        // Raw scores, tag 0, stay available in an activated model, so there is a scaling to choose
        // even while the other two are off.
        if (tag == 0)
            c.enabled = [this] { return model_.Activated; };
        else
            c.enabled = stretchable;
        c.checkable = true;
        // The three entries exclude each other because each compares the one ScoreScaling value
        // with its own tag; a value of 1 ticks only ProportionOfMax.
        c.checked = [this, tag] { return model_.ScoreScaling == tag; };
        CommandTable().add(graph, std::move(c), this);
    }
}

// The export calls take the set as a number, 0 for rows and 1 for columns. The row entries pass no
// enabling test; the column entries need column points.
void TOrdination3DForm::BuildScoreExportCommands(QMenu* file) {
    QMenu* scores = file->addMenu(QStringLiteral("Sa&ve Scores As"));
    scores->setObjectName(QStringLiteral("SaveScoresAs"));
    QMenu* rows = scores->addMenu(QStringLiteral("&Rows:"));
    AddCommand(rows, "SaveRowsAsTextFile", "&Text File", [this] { exports_.SaveScoresAsTextFileClick(0); });
    AddCommand(rows, "SaveRowsAsSpreadsheet", "&Spreadsheet", [this] { exports_.SaveAsSpreadsheetClick(0); });
    QMenu* cols = scores->addMenu(QStringLiteral("&Cols:"));
    const auto columns = [this] { return State().points.hasColumns; };
    AddCommand(
        cols, "SaveColsAsTextFile", "&Text File", [this] { exports_.SaveScoresAsTextFileClick(1); }, columns);
    AddCommand(
        cols, "SaveColsAsSpreadsheet", "&Spreadsheet", [this] { exports_.SaveAsSpreadsheetClick(1); },
        columns);
    AddCommand(
        scores, "AddToSecond", "&Add To Second:", [this] { exports_.AddToSecondClick(); },
        [this] {
            // The tests run left to right, so the second slot's record is read only once that
            // matrix is known to be open. The row counts have to agree: a second matrix of 40 rows
            // is refused for 38 declared row points.
            return !model_.AddedToSecond && SecondMatrixOpen(model_.Slots()) &&
                   model_.Slots().record(app::SecondSlot).dataRows == State().points.declaredCount(0);
        });
    QMenu* tips = scores->addMenu(QStringLiteral("&Joint Plot Ends"));
    tips->setObjectName(QStringLiteral("SaveJointPlotTips"));
    // The pointer is compared when the table asks, not when the menu is built, so the entries
    // follow a joint plot that appears or goes later.
    const auto listed = [this] { return model_.JointPlot != nullptr; };
    AddCommand(
        tips, "SaveJointPlotTipsAsTextFile", "&Text File",
        [this] { exports_.SaveJointPlotTipsAsTextFileClick(); }, listed);
    AddCommand(
        tips, "SaveJointPlotTipsAsSpreadsheet", "&Spreadsheet File",
        [this] { exports_.SaveJointPlotTipsAsSpreadsheetClick(); }, listed);
    // Titles and submenu enabling are not commands of the table, so they are set by hand each time
    // the menu opens. The refresh afterwards handles the entries that are commands.
    QObject::connect(scores, &QMenu::aboutToShow, this, [this, scores, rows, cols, tips] {
        tips->setEnabled(model_.JointPlot != nullptr);
        rows->setTitle(QStringLiteral("&Rows: ") + entityOf(model_.Slots(), 0));
        cols->setTitle(QStringLiteral("&Cols: ") + entityOf(model_.Slots(), 1));
        cols->setEnabled(State().points.hasColumns);
        if (QAction* a = action(QStringLiteral("AddToSecond")))
            a->setText(AddToSecondCaption(model_.Slots()));
        CommandTable().refresh(scores);
    });
    // The submenus open after their parent and refresh their own entries then.
    for (QMenu* m : {rows, cols, tips})
        QObject::connect(m, &QMenu::aboutToShow, this, [this, m] { CommandTable().refresh(m); });
}

} // namespace graphs
