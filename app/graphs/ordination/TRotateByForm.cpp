#include "graphs/ordination/TRotateByForm.h"

#include "base/DialogButtons.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace graphs {

TRotateByForm::TRotateByForm(int lastChoice, bool rotated, bool secondOpen, int totalDegrees, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rotate Graph"));
    auto* layout = new QVBoxLayout(this);
    RotateByRadioGroup =
        new RadioGroup(QStringLiteral("Rotate By"),
                       {QStringLiteral("Original vectors (no rotation)"), QStringLiteral("Angle"),
                        QStringLiteral("Angle continuous"), QStringLiteral("Variable main matrix"),
                        QStringLiteral("Variable second matrix")},
                       this);
    layout->addWidget(RotateByRadioGroup);
    const auto buttons = RotateByRadioGroup->findChildren<QAbstractButton*>();
    if (buttons.size() == 5) {
        buttons[OriginalVectors]->setEnabled(rotated);
        buttons[VariableSecond]->setEnabled(secondOpen);
    }
    const bool lastEnabled =
        lastChoice >= 0 && lastChoice < buttons.size() && buttons[lastChoice]->isEnabled();
    RotateByRadioGroup->setIndex(lastEnabled ? lastChoice : Angle);
    TotalDegreesLabel = new QLabel(QStringLiteral("Total degrees: ") + QString::number(totalDegrees), this);
    layout->addWidget(TotalDegreesLabel);
    layout->addWidget(makeOkCancelHelpBox(*this, help::RotateGraph));
}

} // namespace graphs
