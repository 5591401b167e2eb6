// The 3D window's movable titles and free text labels, and the tool-bar
// buttons of its scaling, tick-interval and text-label commands.

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/common/GraphToolBar.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/core/Ordination3DColors.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace graphs {

// Sets up the labels laid over the picture, the tool-bar buttons, and the placing of texts. The
// paint box is registered as a host with the shared drag controller before labels are added to it,
// and that controller holds plain pointers to labels this window owns. During a frame, PlaceLabel
// either draws a text directly or moves its label to the laid-out place plus the user's drag, and
// LabelAt later searches the labels where that frame left them. The tool-bar buttons hold no logic
// of their own but trigger the menu commands, which must therefore exist first.
void TOrdination3DForm::SetUpLabels() {
    const char* names[6] = {"TitleLabel", "Axis1Label",      "Axis1OtherLabel",
                            "Axis2Label", "Axis2OtherLabel", "Axis3Label"};
    LabelDragController::HostOptions host;
    host.drawState = &State().graphDrawState;
    host.currentAxisPair = [] { return 1; };
    host.labelEdited = [this](TMyLabel*) { paintBox_->update(); };
    LabelDragController::instance().registerHost(paintBox_, host);
    for (int i = 0; i < 6; ++i) {
        titleLabels_[static_cast<std::size_t>(i)] = std::make_unique<TMy3DLabel>();
        titleLabels_[static_cast<std::size_t>(i)]->Name = QString::fromLatin1(names[i]);
        LabelDragController::instance().addLabel(paintBox_, titleLabels_[static_cast<std::size_t>(i)].get());
    }
    textLabels_ = std::make_unique<TextLabelSet>(paintBox_);
    textLabels_->Changed = [this] { ShowHint(); };
}

// The enabling test matches the GraphShown check in TextSpeedButtonClick; the handler also tests
// Busy, which can change without a menu refresh.
void TOrdination3DForm::BuildLabelCommands(QMenu* edit) {
    edit->addSeparator();
    AddCommand(
        edit, "AddTextLabel", "&Add Text Label", [this] { TextSpeedButtonClick(); },
        [this] { return model_.GraphShown; });
}

void TOrdination3DForm::BuildScalingToolButtons() {
    // Each button mirrors its menu command's enabling and tick, and runs it.
    AddToolBarSeparator(rotateToolBar_);
    // The columns are the button's object name, the menu command it runs, its caption and its tool
    // tip. The second column must name a command already in the menus, because the loop uses the
    // action found without testing it.
    const char* const buttons[][4] = {
        {"ScatterPlotSpeedButton", "ScatterPlot", "Scatter", "Simple scatterplot"},
        {"JointPlotSpeedButton", "JointPlot", "Joint", "Joint plot (biplot)"},
        {"VectorsSpeedButton", "VectorsPlot", "Vectors", "Successional Vectors"},
        {"GridSpeedButton", "Grid", "Grid", "Grid"},
        {"VariableCutoffButton", "CutoffMenuItem", "Cutoff",
         "Cutoff r2 value & vector scaling for joint plot"},
        {"PrintSpeedButton", "Print", "Print", "Print"},
        {"AnimatedGifSpeedButton", "SaveAnimatedGifAs", "GIF", "Create animated GIF"},
        {"PreferencesSpeedButton", "Preferences", "Prefs", "Preferences"},
        {"RawScoresSpeedButton", "RawScores", "Raw", "Raw scores"},
        {"ProportionOfMaxSpeedButton", "ProportionOfMax", "%Max", "Proportion of max"},
        {"MinToMaxSpeedButton", "MinToMax", "Min-Max", "Min to max"},
        {"TickMarksSpeedButton", "TickMarks", "Ticks", "Tick marks every X units"},
        {"TextSpeedButton", "AddTextLabel", "Text", "Text label"},
    };
    for (const auto& b : buttons) {
        QAction* command = action(QString::fromLatin1(b[1]));
        auto* button = new QAction(QString::fromLatin1(b[2]), rotateToolBar_);
        button->setObjectName(QString::fromLatin1(b[0]));
        button->setProperty("command", QString::fromLatin1(b[1]));
        button->setCheckable(command->isCheckable());
        button->setToolTip(QString::fromLatin1(b[3]));
        AddActionButton(rotateToolBar_, button);
        // The fixed caption gives way to the cutoff value. This works only from here on, as
        // ShowCutoffCaption finds the button by its object name among the tool bar's children.
        if (button->objectName() == QLatin1String("VariableCutoffButton"))
            ShowCutoffCaption();
        // A click on a checkable button flips its own tick before the command runs. Copying the
        // command's state back corrects that: if the command stays unticked, the button is
        // unticked again.
        auto mirror = [this, button, command] {
            CommandTable().refresh();
            button->setEnabled(command->isEnabled());
            button->setChecked(command->isChecked());
        };
        // Follows changes made elsewhere, such as from the menu. Setting a tick in code does not
        // emit triggered, so this cannot run the command a second time.
        QObject::connect(command, &QAction::changed, button, [button, command] {
            button->setEnabled(command->isEnabled());
            button->setChecked(command->isChecked());
        });
        button->setEnabled(command->isEnabled());
        QObject::connect(button, &QAction::triggered, this, [this, command, mirror] {
            // The command's enabled state dates from the last refresh, so it is brought up to date
            // before it decides whether the click counts.
            CommandTable().refresh();
            if (command->isEnabled())
                command->trigger();
            // Runs even when the command was disabled, to undo the flipped tick.
            mirror();
        });
    }
}

void TOrdination3DForm::ShowCutoffCaption() {
    // The cutoff button shows the joint plot's cutoff in force.
    if (auto* button = rotateToolBar_->findChild<QAction*>(QStringLiteral("VariableCutoffButton")))
        button->setText(QString::fromStdString(State().graphOptionExtras.VariableCutoff));
}

void TOrdination3DForm::TextSpeedButtonClick() {
    if (!model_.GraphShown || model_.Busy)
        return;
    // The label takes the foreground colour of this moment and starts near the paint box's top
    // left corner, from where the user can drag it.
    textLabels_->Add(makeGraphFont(State().ordination3DFonts[7]),
                     toQColor(Ordination3DForeground(State().colorTables, State().ordination3DOptions)),
                     QPoint(3, 3));
    ShowHint();
}

// Where labels overlap, free text labels win over titles, and titles over joint-plot labels;
// within the last two lists the first match counts. Hidden labels are passed over because they
// keep the bounds of an earlier frame.
TMyLabel* TOrdination3DForm::LabelAt(QPoint p) const {
    if (TMyLabel* text = textLabels_->At(p))
        return text;
    for (const auto& label : titleLabels_)
        if (label->Visible && label->bounds().contains(p))
            return label.get();
    for (const auto& label : jointPlotLabels_)
        if (label->Visible && label->bounds().contains(p))
            return label.get();
    return nullptr;
}

// The index must be 0 to 5, in the order of the names in SetUpLabels.
void TOrdination3DForm::PlaceTitle(QPainter& painter, int index, int left, int top, const QString& text) {
    PlaceLabel(painter, *titleLabels_[static_cast<std::size_t>(index)], left, top, text);
}

// The reference holds until the joint plot changes, when the labels are destroyed and made anew.
// The variable must be below the number of records: with no joint plot the count is 0 and at()
// throws for every index.
TMy3DLabel& TOrdination3DForm::JointPlotLabel(std::size_t variable) {
    // A new joint plot brings its own variables: the labels (and where the
    // user dragged them) start afresh.
    const std::size_t count = model_.JointPlot ? model_.JointPlot->List.records.size() : 0;
    // Both the plot's address and its record count are compared. Going from a plot of 5 variables
    // to one of 8 removes all five labels and makes eight; the same plot with the same count keeps
    // its labels and their drags.
    if (jointPlotLabelsOf_ != model_.JointPlot.get() || jointPlotLabels_.size() != count) {
        // The controller must let go of the labels before clear() destroys them, or it would be
        // left with dangling pointers.
        for (const auto& label : jointPlotLabels_)
            LabelDragController::instance().removeLabel(paintBox_, label.get());
        jointPlotLabels_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            jointPlotLabels_.push_back(std::make_unique<TMy3DLabel>());
            jointPlotLabels_.back()->Name = QStringLiteral("JointPlotLabel");
            LabelDragController::instance().addLabel(paintBox_, jointPlotLabels_.back().get());
        }
        jointPlotLabelsOf_ = model_.JointPlot.get();
    }
    return *jointPlotLabels_.at(variable);
}

void TOrdination3DForm::PlaceLabel(QPainter& painter, TMy3DLabel& label, int left, int top,
                                   const QString& text) {
    if (!State().ordination3DOptions.AdjustableLabels) {
        // Hides the label from LabelAt, so that a text drawn directly cannot be picked up at a
        // former place.
        label.Visible = false;
        // drawText takes the baseline, while top is the upper edge of the text: with top 10 and an
        // ascent of 12 the baseline lies at 22.
        painter.drawText(QPoint(left, top + painter.fontMetrics().ascent()), text);
        return;
    }
    // The laid-out place plus where the user dragged it; drawn the same way
    // on the screen and on every output.
    label.setFont(painter.font());
    label.FontColor = painter.pen().color();
    if (label.text() != text)
        label.setText(text);
    // Reads the drag for axis pair 1, the pair SetUpLabels reports to the controller. The place is
    // computed afresh from the layout, so the drag does not add up over frames: a layout at (100,
    // 20) dragged by (15, -4) gives (115, 16) every time.
    const QPoint moved = label.Offsets(1);
    label.Left = left + moved.x();
    label.Top = top + moved.y();
    label.Visible = true;
    label.paint(painter);
}

} // namespace graphs
