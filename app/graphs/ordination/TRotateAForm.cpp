/*
 * Asks for one rotation angle, and supplies the degree entry and total line that the other
 * rotation dialogs reuse. The caller reads angle after the dialog closes; nothing is rotated here.
 */
#include "graphs/ordination/TRotateAForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace graphs {

QSpinBox* NewDegreesSpinBox(QWidget* dialog, const char* name, int degrees) {
    auto* box = NewControl<QSpinBox>(dialog, name);
    // The range has to come before the value: a new QSpinBox accepts 0 to 99, so a remembered -90
    // would otherwise be cut to 0.
    box->setRange(-360, 360);
    box->setSingleStep(5);
    box->setValue(degrees);
    return box;
}

QLabel* NewTotalDegreesLabel(QWidget* dialog, int totalDegrees) {
    return NewControl<QLabel>(dialog, "TotalDegreesLabel", TotalDegreesText(totalDegrees));
}

// The one place that words the total, so a label updated after a turn reads the same as when it
// was created.
QString TotalDegreesText(int totalDegrees) {
    return QStringLiteral("Total degrees: ") + QString::number(totalDegrees);
}

TRotateAForm::TRotateAForm(int lastAngle, int totalDegrees, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rotate By Angle"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Degrees:"), this), 0, 0);
    angle_ = NewDegreesSpinBox(this, "AngleSpinEdit", lastAngle);
    grid->addWidget(angle_, 0, 1);
    grid->addWidget(NewTotalDegreesLabel(this, totalDegrees), 1, 0, 1, 2);
    grid->addWidget(makeOkCancelHelpBox(*this, help::RotateByAngle), 2, 0, 1, 2);
}

int TRotateAForm::angle() const {
    return angle_->value();
}

} // namespace graphs
