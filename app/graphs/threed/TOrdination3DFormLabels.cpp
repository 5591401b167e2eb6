// The 3D window's movable titles and free text labels, and the tool-bar
// buttons of its scaling, tick-interval and text-label commands.
#include "graphs/threed/Label3DCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/TOrdination3DForm.h"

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
#include <QToolBar>

namespace graphs {

void Label3DCommands::SetUpLabels() {
    const char* names[6] = {"TitleLabel", "Axis1Label",      "Axis1OtherLabel",
                            "Axis2Label", "Axis2OtherLabel", "Axis3Label"};
    LabelDragController::HostOptions host;
    host.drawState = &w.State().graphDrawState;
    host.currentAxisPair = [] { return 1; };
    host.labelEdited = [this](TMyLabel*) { w.Ordination3DPaintBox->update(); };
    LabelDragController::instance().registerHost(w.Ordination3DPaintBox, host);
    for (int i = 0; i < 6; ++i) {
        w.titleLabels_[static_cast<std::size_t>(i)] = std::make_unique<TMy3DLabel>();
        w.titleLabels_[static_cast<std::size_t>(i)]->Name = QString::fromLatin1(names[i]);
        LabelDragController::instance().addLabel(w.Ordination3DPaintBox,
                                                 w.titleLabels_[static_cast<std::size_t>(i)].get());
    }
    w.textLabels_ = std::make_unique<TextLabelSet>(w.Ordination3DPaintBox);
    w.textLabels_->Changed = [this] { w.SetHint(); };
}

void Label3DCommands::BuildLabelCommands(QMenu* edit) {
    edit->addSeparator();
    Command c;
    c.name = "AddTextLabel";
    c.text = "&Add Text Label";
    c.handler = [this] { w.TextSpeedButtonClick(); };
    c.enabled = [this] { return w.GraphShown; };
    w.CommandTable().add(edit, std::move(c), &w);
}

void Label3DCommands::BuildScalingToolButtons() {
    // Each button mirrors its menu command's enabling and tick, and runs it.
    w.RotateToolBar->addSeparator();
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
        QAction* command = w.action(QString::fromLatin1(b[1]));
        auto* button = new QAction(QString::fromLatin1(b[2]), w.RotateToolBar);
        button->setObjectName(QString::fromLatin1(b[0]));
        button->setProperty("command", QString::fromLatin1(b[1]));
        button->setCheckable(command->isCheckable());
        button->setToolTip(QString::fromLatin1(b[3]));
        w.RotateToolBar->addAction(button);
        if (button->objectName() == QLatin1String("VariableCutoffButton"))
            w.SetCutoffCaption();
        auto mirror = [this, button, command] {
            w.CommandTable().refresh();
            button->setEnabled(command->isEnabled());
            button->setChecked(command->isChecked());
        };
        QObject::connect(command, &QAction::changed, button, [button, command] {
            button->setEnabled(command->isEnabled());
            button->setChecked(command->isChecked());
        });
        button->setEnabled(command->isEnabled());
        QObject::connect(button, &QAction::triggered, &w, [this, command, mirror] {
            w.CommandTable().refresh();
            if (command->isEnabled())
                command->trigger();
            mirror();
        });
    }
}

void Label3DCommands::SetCutoffCaption() {
    // The cutoff button shows the joint plot's cutoff in force.
    if (auto* button = w.RotateToolBar->findChild<QAction*>(QStringLiteral("VariableCutoffButton")))
        button->setText(QString::fromStdString(w.State().graphOptionExtras.VariableCutoff));
}

void Label3DCommands::TextSpeedButtonClick() {
    if (!w.GraphShown || w.busy_)
        return;
    w.textLabels_->Add(makeGraphFont(w.State().ordination3DFonts[7]),
                       toQColor(Ordination3DForeground(w.State().colorTables, w.State().ordination3DOptions)),
                       QPoint(3, 3));
    w.SetHint();
}

TMyLabel* Label3DCommands::LabelAt(QPoint p) const {
    if (TMyLabel* text = w.textLabels_->At(p))
        return text;
    for (const auto& label : w.titleLabels_)
        if (label->Visible && label->bounds().contains(p))
            return label.get();
    for (const auto& label : w.jointPlotLabels_)
        if (label->Visible && label->bounds().contains(p))
            return label.get();
    return nullptr;
}

void Label3DCommands::PlaceTitle(QPainter& painter, int index, int left, int top, const QString& text) {
    w.PlaceLabel(painter, *w.titleLabels_[static_cast<std::size_t>(index)], left, top, text);
}

TMy3DLabel& Label3DCommands::JointPlotLabel(std::size_t variable) {
    // A new joint plot brings its own variables: the labels (and where the
    // user dragged them) start afresh.
    const std::size_t count = w.JointPlot ? w.JointPlot->List.records.size() : 0;
    if (w.jointPlotLabelsOf_ != w.JointPlot.get() || w.jointPlotLabels_.size() != count) {
        for (const auto& label : w.jointPlotLabels_)
            LabelDragController::instance().removeLabel(w.Ordination3DPaintBox, label.get());
        w.jointPlotLabels_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            w.jointPlotLabels_.push_back(std::make_unique<TMy3DLabel>());
            w.jointPlotLabels_.back()->Name = QStringLiteral("JointPlotLabel");
            LabelDragController::instance().addLabel(w.Ordination3DPaintBox, w.jointPlotLabels_.back().get());
        }
        w.jointPlotLabelsOf_ = w.JointPlot.get();
    }
    return *w.jointPlotLabels_.at(variable);
}

void Label3DCommands::PlaceLabel(QPainter& painter, TMy3DLabel& label, int left, int top,
                                 const QString& text) {
    if (!w.State().ordination3DOptions.AdjustableLabels) {
        label.Visible = false;
        painter.drawText(QPoint(left, top + painter.fontMetrics().ascent()), text);
        return;
    }
    // The laid-out place plus where the user dragged it; drawn the same way
    // on the screen and on every output.
    label.setFont(painter.font());
    label.FontColor = painter.pen().color();
    if (label.text() != text)
        label.setText(text);
    const QPoint moved = label.Offsets(1);
    label.Left = left + moved.x();
    label.Top = top + moved.y();
    label.Visible = true;
    label.paint(painter);
}

} // namespace graphs
