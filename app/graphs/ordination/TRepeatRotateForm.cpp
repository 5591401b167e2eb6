#include "graphs/ordination/TRepeatRotateForm.h"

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
    StepSpinEdit = new QSpinBox(this);
    StepSpinEdit->setRange(-360, 360);
    StepSpinEdit->setSingleStep(5);
    StepSpinEdit->setValue(step);
    grid->addWidget(StepSpinEdit, 0, 1);
    PreviousButton = new QPushButton(QStringLiteral("&Previous"), this);
    NextButton = new QPushButton(QStringLiteral("&Next"), this);
    DoneButton = new QPushButton(QStringLiteral("Done"), this);
    grid->addWidget(PreviousButton, 0, 2);
    grid->addWidget(NextButton, 0, 3);
    grid->addWidget(DoneButton, 0, 4);
    TotalDegreesLabel = new QLabel(QStringLiteral("Total degrees: ") + QString::number(totalDegrees), this);
    grid->addWidget(TotalDegreesLabel, 1, 0, 1, 5);
    connect(NextButton, &QPushButton::clicked, this, [this] { this->step(1); });
    connect(PreviousButton, &QPushButton::clicked, this, [this] { this->step(-1); });
    connect(DoneButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StepSpinEdit, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { stepChanged(); });
    NextButton->setDefault(true);
    stepChanged();
}

void TRepeatRotateForm::stepChanged() {
    const bool any = StepSpinEdit->value() != 0;
    NextButton->setEnabled(any);
    PreviousButton->setEnabled(any);
}

void TRepeatRotateForm::step(int sign) {
    // One turn per click: a click that arrives while the last one is still
    // being drawn is dropped.
    if (turning_ || !turn_)
        return;
    turning_ = true;
    const int total = turn_(sign * StepSpinEdit->value());
    TotalDegreesLabel->setText(QStringLiteral("Total degrees: ") + QString::number(total));
    turning_ = false;
}

} // namespace graphs
