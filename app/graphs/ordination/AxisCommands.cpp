#include "graphs/ordination/AxisCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/OrdinationMenus.h"
#include "graphs/ordination/TCustomizeToolBarForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TGraphOptionsForm.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "help/HelpService.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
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
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

namespace {
constexpr double kDegreesPerRadian = 57.2957795131;
}

void AxisCommands::TickMarksSpeedButtonClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    win->setButtonDown(TbTickMarks, true);
    TTickIntervalForm form(false, win);
    TGraphOptions& o = form_.State().graphOptions;
    form.MethodRadioGroup->setIndex(win->TickMethod);
    form.SpacingRadioGroup->setIndex(win->TickSpacing);
    form.XIncrementEdit->setText(win->XIncrement);
    form.YIncrementEdit->setText(win->YIncrement);
    form.TickMarksCheckBox->setChecked(o.TickMarks);
    form.TickLabelsCheckBox->setChecked(o.TickLabels);
    form.LabelEveryOtherCheckBox->setChecked(o.LabelEveryOtherTick);
    form.UpdateEnabling();
    if (form.exec() == QDialog::Accepted) {
        win->TickMethod = static_cast<std::int16_t>(form.MethodRadioGroup->index());
        win->TickSpacing = static_cast<std::int16_t>(form.SpacingRadioGroup->index());
        win->XIncrement = form.XIncrementEdit->text().trimmed();
        win->YIncrement = form.YIncrementEdit->text().trimmed();
        o.TickMarks = form.TickMarksCheckBox->isChecked();
        o.TickLabels = form.TickLabelsCheckBox->isChecked();
        o.LabelEveryOtherTick = form.LabelEveryOtherCheckBox->isChecked();
        win->FormResize();
    }
    win->setButtonDown(TbTickMarks, win->TickMethod == 1);
    win->UpdateButtons();
}

void AxisCommands::AxisPairClick(int pair) {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag || !win->Axes.choosePair(pair)) {
        win->UpdateButtons();
        return;
    }
    win->UpdateAxis();
}

void AxisCommands::SwapClick(bool swapped) {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    win->Axes.setSwapped(swapped);
    win->UpdateAxis();
}

void AxisCommands::AxisRankClick(int axis) {
    TGraphMainForm* const win = &form_;
    win->TurnOffCustomTicks();
    if (win->BusyFlag || !win->Axes.chooseRank(axis))
        return;
    win->UpdateAxis();
}

void AxisCommands::AxisOnlyClick(int axis, bool vertical) {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag ||
        !(vertical ? win->Axes.chooseOnlyVertical(axis) : win->Axes.chooseOnlyHorizontal(axis)))
        return;
    win->UpdateAxis();
}

void AxisCommands::OneAxisJitteredClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    win->Axes.setJittered(!win->Axes.jittered());
    win->UpdateAxis();
}

void AxisCommands::ScalingClick(int scaling) {
    TGraphMainForm* const win = &form_;
    // Fixed increments of one scale mean nothing on another.
    win->TurnOffCustomTicks();
    if (win->BusyFlag)
        return;
    form_.State().graphOptionExtras.AxisScaling = static_cast<std::int16_t>(scaling);
    if (win->ScatterPlot)
        win->ScatterPlot->invalidateLayer();
    win->UpdateAxis();
}

void AxisCommands::ReflectionClick(int position) {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    win->Axes.toggleReflection(position);
    if (win->ScatterPlot)
        win->ScatterPlot->invalidateLayer();
    win->UpdateAxis();
}

void AxisCommands::NoRotation() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    win->ZeroLabelMoved();
    win->Axes.clearRotation();
    win->UpdateAxis();
}

void AxisCommands::Rotate(double radians) {
    TGraphMainForm* const win = &form_;
    win->ZeroLabelMoved();
    win->Axes.rotate(radians);
    win->SetRotateHint();
    win->Axes.recompute(form_.State().points, form_.State().graphOptionExtras.AxisScaling);
}

void AxisCommands::RotateSpeedButtonClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    TRotateByForm form(win->LastRotateChoice, win->Axes.rotation(win->Axes.currentPair()) != 0,
                       !form_.Parts().table.record(tavrel::app::SecondSlot).fileName.empty(),
                       win->Axes.rotation(win->Axes.currentPair()), win);
    if (form.exec() != QDialog::Accepted)
        return;
    win->LastRotateChoice = form.RotateByRadioGroup->index();
    switch (win->LastRotateChoice) {
    case TRotateByForm::OriginalVectors:
        win->NoRotation();
        break;
    case TRotateByForm::Angle:
        win->RotateByAngleClick();
        break;
    case TRotateByForm::AngleContinuous:
        win->RotateByAngleContinuousClick();
        break;
    case TRotateByForm::VariableMain:
        win->RotateByVariableClick(0);
        break;
    case TRotateByForm::VariableSecond:
        win->RotateByVariableClick(1);
        break;
    default:
        break;
    }
}

void AxisCommands::RotateByAngleClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    TRotateAForm form(win->LastRotateAngle, win->Axes.rotation(win->Axes.currentPair()), win);
    if (form.exec() != QDialog::Accepted)
        return;
    win->LastRotateAngle = form.AngleSpinEdit->value();
    win->Rotate(win->LastRotateAngle / kDegreesPerRadian);
    win->UpdateButtons();
    win->FormResize();
}

void AxisCommands::RotateByAngleContinuousClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    TRepeatRotateForm form(
        win->ContinuousRotateStep, win->Axes.rotation(win->Axes.currentPair()),
        [win](int degrees) {
            win->Rotate(degrees / kDegreesPerRadian);
            win->UpdateButtons();
            win->FormResize();
            return win->Axes.rotation(win->Axes.currentPair());
        },
        win);
    // At the window's top left, at least as wide as the window.
    form.move(win->mapToGlobal(QPoint(0, 0)));
    form.resize(std::max(form.sizeHint().width(), win->width()), form.sizeHint().height());
    form.exec();
    win->ContinuousRotateStep = form.StepSpinEdit->value();
}

void AxisCommands::RotateByVariableClick(int slot) {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    const auto& record = form_.Parts().table.record(slot);
    QStringList names;
    std::vector<int> columns;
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
        win->LastRotateVariable[static_cast<size_t>(slot)], win);
    if (form.exec() != QDialog::Accepted)
        return;
    win->LastRotateVariable[static_cast<size_t>(slot)] = form.position();
    const int column = form.column();
    if (!CheckGraphRowCount(form_.State().points, slot ? QStringLiteral("Second") : QStringLiteral("Main"),
                            record.dataRows) ||
        !tavrel::app::LoadMatrixSingles(form_.Parts().singles, form_.Parts().table, slot) || column < 0)
        return;
    // Measured with the pair's own rotation cleared, on what is drawn.
    win->Axes.clearRotation();
    GraphPoints& gp = form_.State().points;
    win->Axes.recompute(gp, form_.State().graphOptionExtras.AxisScaling);
    const auto& matrix = form_.Parts().singles;
    const auto& rows = gp.sets[0].points;
    const int n =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), matrix.dataRows()));
    std::vector<float> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        y[static_cast<size_t>(i)] = matrix.value(i, column);
    std::array<float, 2> cov{};
    for (int k = 0; k < 2; ++k) {
        const int axis = k == 0 ? AxisModel::pairFirstAxis(win->Axes.currentPair())
                                : AxisModel::pairSecondAxis(win->Axes.currentPair());
        std::vector<float> x(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i)] =
                rows[static_cast<size_t>(i)].Coordinates[static_cast<size_t>(axis - 1)];
        float intercept = 0, slope = 0, r = 0;
        std::string error;
        // Covariance = slope * Sxx / n; Sxx / n is the axis's variance.
        if (AxisCorrelation(x.data(), y.data(), n, intercept, slope, r, error)) {
            double mean = 0, sxx = 0;
            for (float v : x)
                mean += v;
            mean /= n;
            for (float v : x)
                sxx += (v - mean) * (v - mean);
            cov[static_cast<size_t>(k)] = static_cast<float>(slope * sxx / n);
        }
    }
    win->ZeroLabelMoved();
    win->LastRotateAngle = win->Axes.rotateToVariable(cov[0], cov[1]);
    win->SetRotateHint();
    win->Axes.recompute(gp, form_.State().graphOptionExtras.AxisScaling);
    win->UpdateButtons();
    win->FormResize();
}

} // namespace graphs
