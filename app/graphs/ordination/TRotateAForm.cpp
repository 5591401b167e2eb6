#include "graphs/ordination/TRotateAForm.h"

#include "base/DialogButtons.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace graphs {

TRotateAForm::TRotateAForm(int lastAngle, int totalDegrees, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rotate By Angle"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Degrees:"), this), 0, 0);
    AngleSpinEdit = new QSpinBox(this);
    AngleSpinEdit->setRange(-360, 360);
    AngleSpinEdit->setSingleStep(5);
    AngleSpinEdit->setValue(lastAngle);
    grid->addWidget(AngleSpinEdit, 0, 1);
    TotalDegreesLabel = new QLabel(QStringLiteral("Total degrees: ") + QString::number(totalDegrees), this);
    grid->addWidget(TotalDegreesLabel, 1, 0, 1, 2);
    grid->addWidget(makeOkCancelHelpBox(*this, help::RotateByAngle), 2, 0, 1, 2);
}

} // namespace graphs
