/*
 * Turns the graph step by step while the dialog stays open. Next and Previous both go through
 * step, which hands a signed angle to the callback and shows the total it returns. The spin box
 * value outlives the click on Done, so the caller can still fetch it with stepDegrees.
 */
#include "graphs/ordination/TRepeatRotateForm.h"

#include "base/DialogControls.h"
#include "graphs/ordination/TRotateAForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace graphs {

TRepeatRotateForm::TRepeatRotateForm(int step, int totalDegrees, std::function<int(int)> turn,
                                     QWidget* parent)
    : QDialog(parent), turn_(std::move(turn)) {
    setWindowTitle(QStringLiteral("Rotation By Angle Continuous"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Degrees per step:"), this), 0, 0);
    step_ = NewDegreesSpinBox(this, "StepSpinEdit", step);
    grid->addWidget(step_, 0, 1);
    auto* previous = NewControl<QPushButton>(this, "PreviousButton", QStringLiteral("&Previous"));
    auto* next = NewControl<QPushButton>(this, "NextButton", QStringLiteral("&Next"));
    auto* done = NewControl<QPushButton>(this, "DoneButton", QStringLiteral("Done"));
    grid->addWidget(previous, 0, 2);
    grid->addWidget(next, 0, 3);
    grid->addWidget(done, 0, 4);
    total_ = NewTotalDegreesLabel(this, totalDegrees);
    grid->addWidget(total_, 1, 0, 1, 5);
    connect(next, &QPushButton::clicked, this, [this] { this->step(1); });
    connect(previous, &QPushButton::clicked, this, [this] { this->step(-1); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // A step of 0 would redraw without turning, so both buttons are off until the value differs
    // from 0. The lambda is also run once by hand below, because the starting value was set before
    // the signal was connected.
    auto stepChanged = [this, next, previous] {
        const bool any = step_->value() != 0;
        next->setEnabled(any);
        previous->setEnabled(any);
    };
    connect(step_, QOverload<int>::of(&QSpinBox::valueChanged), this, stepChanged);
    next->setDefault(true);
    stepChanged();
}

int TRepeatRotateForm::stepDegrees() const {
    return step_->value();
}

void TRepeatRotateForm::step(int sign) {
    // One turn per click: a click that arrives while the last one is still
    // being drawn is dropped.
    if (turning_ || !turn_)
        return;
    turning_ = true;
    // Negative steps are allowed: with -10 in the box, Next turns by -10 and Previous by 10. The
    // flag must be set before this call, since the callback may let further clicks in while it
    // draws.
    const int total = turn_(sign * step_->value());
    total_->setText(TotalDegreesText(total));
    turning_ = false;
}

} // namespace graphs
