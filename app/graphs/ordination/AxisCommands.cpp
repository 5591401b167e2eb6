/*
 * Changes which axes the ordination graph plots and how they are scaled, reflected, ticked and
 * rotated. A handler backs out while model_.BusyFlag is set, changes model_.Axes or the shared
 * options, then calls view_.axesChanged(), or view_.relayout() for ticks, so that the graph
 * follows. RotateSpeedButtonClick only asks for the kind of rotation and passes on to the handler
 * for it. The two angle handlers end in Rotate, while rotation by a variable takes its direction
 * from the plotted points and the matrix in parts_.singles.
 */
#include "graphs/ordination/AxisCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationToolBar.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/TickIntervals.h"
#include "matrix/core/MatrixSingles.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QCheckBox>
#include <algorithm>
#include <cmath>

namespace graphs {

namespace {
constexpr double kDegreesPerRadian = 57.2957795131;
}

void AxisCommands::TickMarksSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    // The button stays down while the dialog is open. Its final state is set at the end from
    // TickMethod, so a cancelled dialog puts it back to what the model says.
    view_.setButtonDown(TbTickMarks, true);
    TTickIntervalForm form(false, view_.dialogParent());
    TGraphOptions& o = state_.graphOptions;
    // The model holds the increments as file text, so they are converted on the way in and back
    // again on acceptance. The third increment stays empty, since only X and Y are read back.
    form.load(
        {model_.TickMethod,
         model_.TickSpacing,
         {platform::fromFileText(model_.XIncrement), platform::fromFileText(model_.YIncrement), QString()},
         o.TickMarks,
         o.TickLabels,
         o.LabelEveryOtherTick});
    if (form.exec() == QDialog::Accepted) {
        const TickChoices c = form.chosen();
        model_.TickMethod = static_cast<std::int16_t>(c.method);
        model_.TickSpacing = static_cast<std::int16_t>(c.spacing);
        model_.XIncrement = platform::toFileText(c.increments[0]);
        model_.YIncrement = platform::toFileText(c.increments[1]);
        o.TickMarks = c.marks;
        o.TickLabels = c.labels;
        o.LabelEveryOtherTick = c.everyOther;
        view_.relayout();
        // The layout keeps automatic ticks on an axis whose typed increment
        // it cannot take (more than 200 ticks, say); the user learns why
        // once, here.
        const TScatterPlot* s = view_.surface();
        if (c.method == 1 && s)
            for (int axis = 0; axis < 2; ++axis) {
                // The refusals belong to the layout, so they are read after relayout(). The loop
                // stops at the first one: if both axes are refused, only X is reported.
                const std::string& why = s->Layout.incrementRefusal[static_cast<std::size_t>(axis)];
                if (!why.empty()) {
                    platform::ui().messageBox(
                        platform::MsgKind::Error,
                        QString::fromStdString(graphs::TickIncrementRefusal(
                            why, axis == 0 ? 'X' : 'Y',
                            c.increments[static_cast<std::size_t>(axis)].trimmed().toStdString())));
                    break;
                }
            }
    }
    view_.setButtonDown(TbTickMarks, model_.TickMethod == 1);
    view_.updateButtons();
}

void AxisCommands::AxisPairClick(int pair) {
    // The busy test stands first so that choosePair does not touch the model during other work.
    // When the pair is refused the buttons are still updated, because the click may have changed
    // their look without changing the axes.
    if (model_.BusyFlag || !model_.Axes.choosePair(pair)) {
        view_.updateButtons();
        return;
    }
    view_.axesChanged();
}

void AxisCommands::SwapClick(bool swapped) {
    if (model_.BusyFlag)
        return;
    model_.Axes.setSwapped(swapped);
    view_.axesChanged();
}

void AxisCommands::AxisRankClick(int axis) {
    view_.turnOffCustomTicks();
    if (model_.BusyFlag || !model_.Axes.chooseRank(axis))
        return;
    view_.axesChanged();
}

// One handler serves both one-axis plots; vertical picks which chooser is asked. A chooser that
// returns false leaves the view alone.
void AxisCommands::AxisOnlyClick(int axis, bool vertical) {
    if (model_.BusyFlag ||
        !(vertical ? model_.Axes.chooseOnlyVertical(axis) : model_.Axes.chooseOnlyHorizontal(axis)))
        return;
    view_.axesChanged();
}

void AxisCommands::OneAxisJitteredClick() {
    if (model_.BusyFlag)
        return;
    model_.Axes.setJittered(!model_.Axes.jittered());
    view_.axesChanged();
}

void AxisCommands::ScalingClick(int scaling) {
    // Fixed increments of one scale mean nothing on another.
    view_.turnOffCustomTicks();
    if (model_.BusyFlag)
        return;
    state_.graphOptionExtras.AxisScaling = static_cast<std::int16_t>(scaling);
    // There may be no surface yet. If there is one, its layer is invalidated before axesChanged()
    // so that the redraw does not reuse what was drawn on the old scale.
    if (TScatterPlot* surface = view_.surface())
        surface->invalidateLayer();
    view_.axesChanged();
}

void AxisCommands::ReflectionClick(int position) {
    if (model_.BusyFlag)
        return;
    // This is a toggle, so choosing the same position twice brings the first orientation back.
    model_.Axes.toggleReflection(position);
    if (TScatterPlot* surface = view_.surface())
        surface->invalidateLayer();
    view_.axesChanged();
}

void AxisCommands::NoRotation() {
    if (model_.BusyFlag)
        return;
    // Places the user dragged labels to belong to the old orientation of the points, so they are
    // dropped before the axes turn.
    view_.forgetMovedLabels();
    model_.Axes.clearRotation();
    view_.axesChanged();
}

// Takes radians and does not test BusyFlag itself; the handlers here that lead to it have done so
// before opening their dialogs.
void AxisCommands::Rotate(double radians) {
    view_.forgetMovedLabels();
    model_.Axes.rotate(radians);
    // The joint plot, the overlay and the translation follow the turned
    // points there, as after any other change of the axes.
    view_.axesChanged();
}

void AxisCommands::RotateSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    TRotateByForm form(model_.LastRotateChoice, model_.Axes.rotation(model_.Axes.currentPair()) != 0,
                       !parts_.table.record(tavrel::app::SecondSlot).fileName.empty(),
                       model_.Axes.rotation(model_.Axes.currentPair()), view_.dialogParent());
    if (form.exec() != QDialog::Accepted)
        return;
    // Stored before the chosen handler runs, so the choice is remembered even if the user cancels
    // the dialog that follows.
    model_.LastRotateChoice = form.choice();
    switch (model_.LastRotateChoice) {
    case TRotateByForm::OriginalVectors:
        NoRotation();
        break;
    case TRotateByForm::Angle:
        RotateByAngleClick();
        break;
    case TRotateByForm::AngleContinuous:
        RotateByAngleContinuousClick();
        break;
    case TRotateByForm::VariableMain:
        RotateByVariableClick(0);
        break;
    case TRotateByForm::VariableSecond:
        RotateByVariableClick(1);
        break;
    default:
        break;
    }
}

void AxisCommands::RotateByAngleClick() {
    if (model_.BusyFlag)
        return;
    TRotateAForm form(model_.LastRotateAngle, model_.Axes.rotation(model_.Axes.currentPair()),
                      view_.dialogParent());
    if (form.exec() != QDialog::Accepted)
        return;
    model_.LastRotateAngle = form.angle();
    // LastRotateAngle stays in degrees for the next dialog and only the argument is converted: 90
    // degrees become 90 / 57.2958 = 1.5708 radians.
    Rotate(model_.LastRotateAngle / kDegreesPerRadian);
}

void AxisCommands::RotateByAngleContinuousClick() {
    if (model_.BusyFlag)
        return;
    QWidget* const window = view_.dialogParent();
    TRepeatRotateForm form(
        model_.ContinuousRotateStep, model_.Axes.rotation(model_.Axes.currentPair()),
        [this](int degrees) {
            Rotate(degrees / kDegreesPerRadian);
            return model_.Axes.rotation(model_.Axes.currentPair());
        },
        window);
    // At the window's top left, at least as wide as the window.
    form.move(window->mapToGlobal(QPoint(0, 0)));
    form.resize(std::max(form.sizeHint().width(), window->width()), form.sizeHint().height());
    form.exec();
    // The result of exec() is not tested, so the step is kept however the form was closed.
    model_.ContinuousRotateStep = form.stepDegrees();
}

void AxisCommands::RotateByVariableClick(int slot) {
    if (model_.BusyFlag)
        return;
    const auto& record = parts_.table.record(slot);
    QStringList names;
    std::vector<int> columns;
    // Only columns typed "Q" are offered. names and columns grow together, a missing name becoming
    // an empty string, so that an index into one fits the other: with "Q" at matrix columns 0 and
    // 2, columns is {0, 2} and the second name stands for matrix column 2.
    for (int j = 0; j < record.dataColumns && j < static_cast<int>(record.columnTypes.size()); ++j)
        if (record.columnTypes[static_cast<size_t>(j)] == "Q") {
            columns.push_back(j);
            names << (j < static_cast<int>(record.columnNames.size())
                          ? platform::fromFileText(record.columnNames[static_cast<size_t>(j)])
                          : QString());
        }
    TRotateByVarForm form(
        QString::fromStdString(record.name.empty() ? (slot ? "Second" : "Main") : record.name),
        platform::fromFileText(record.columnEntity), names, columns,
        model_.LastRotateVariable[static_cast<size_t>(slot)], view_.dialogParent());
    if (form.exec() != QDialog::Accepted)
        return;
    model_.LastRotateVariable[static_cast<size_t>(slot)] = form.position();
    const int column = form.column();
    // The order matters: the row count is checked before the matrix is loaded, and the rotation is
    // cleared further down only when all three tests pass, so a refusal leaves the axes as they
    // were.
    if (!CheckGraphRowCount(state_.points, slot ? QStringLiteral("Second") : QStringLiteral("Main"),
                            record.dataRows) ||
        !graphs::LoadSlotMatrix(parts_.singles, parts_.table, slot) || column < 0)
        return;
    // Measured with the pair's own rotation cleared, on what is drawn.
    model_.Axes.clearRotation();
    GraphPoints& gp = state_.points;
    model_.Axes.recompute(gp, state_.graphOptionExtras.AxisScaling);
    const auto& matrix = parts_.singles;
    const auto& rows = gp.sets[0].points;
    // The smaller of the two counts keeps both the point index and the matrix row in range.
    const int n =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), matrix.dataRows()));
    std::vector<float> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        y[static_cast<size_t>(i)] = matrix.value(i, column);
    std::array<float, 2> cov{};
    for (int k = 0; k < 2; ++k) {
        // Axis numbers count from 1 and Coordinates from 0, hence the axis - 1 below.
        const int axis = k == 0 ? AxisModel::pairFirstAxis(model_.Axes.currentPair())
                                : AxisModel::pairSecondAxis(model_.Axes.currentPair());
        std::vector<float> x(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i)] =
                rows[static_cast<size_t>(i)].Coordinates[static_cast<size_t>(axis - 1)];
        float intercept = 0, slope = 0, r = 0;
        std::string error;
        // Covariance = slope * Sxx / n; Sxx / n is the axis's variance.
        if (AxisCorrelation(x.data(), y.data(), n, intercept, slope, r, error)) {
            // For x = 1, 2, 3 and y = 2, 4, 6 the mean is 2, sxx is 2 and the slope is 2, so the
            // covariance is 2 * 2 / 3 = 1.33. An axis whose correlation fails keeps its covariance
            // of 0.
            double mean = 0, sxx = 0;
            for (float v : x)
                mean += v;
            mean /= n;
            for (float v : x)
                sxx += (v - mean) * (v - mean);
            cov[static_cast<size_t>(k)] = static_cast<float>(slope * sxx / n);
        }
    }
    view_.forgetMovedLabels();
    // The two covariances give the variable's direction in the plane of the pair. The angle that
    // comes back becomes the starting value of the next angle dialog.
    model_.LastRotateAngle = model_.Axes.rotateToVariable(cov[0], cov[1]);
    view_.axesChanged();
}

} // namespace graphs
