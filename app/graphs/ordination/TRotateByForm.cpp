/*
 * Lets the user pick the kind of rotation and returns its index; the rotation itself is run by the
 * caller. Choices that cannot apply are disabled before the last choice is preselected.
 */
#include "graphs/ordination/TRotateByForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/ordination/TRotateAForm.h"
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
    // The texts must stay in the order of the Choice enum, because the index of a button is used
    // directly as its Choice.
    choice_ = NewControl<RadioGroup>(this, "RotateByRadioGroup", QStringLiteral("Rotate By"),
                                     QStringList{QStringLiteral("Original vectors (no rotation)"),
                                                 QStringLiteral("Angle"), QStringLiteral("Angle continuous"),
                                                 QStringLiteral("Variable main matrix"),
                                                 QStringLiteral("Variable second matrix")});
    layout->addWidget(choice_);
    const auto buttons = choice_->findChildren<QAbstractButton*>();
    if (buttons.size() == 5) {
        buttons[OriginalVectors]->setEnabled(rotated);
        buttons[VariableSecond]->setEnabled(secondOpen);
    }
    // This must follow the disabling above. For example, a last choice of 4 with no second matrix
    // open finds its button disabled and falls back to Angle, index 1; an index outside the list
    // does the same.
    const bool lastEnabled =
        lastChoice >= 0 && lastChoice < buttons.size() && buttons[lastChoice]->isEnabled();
    choice_->setIndex(lastEnabled ? lastChoice : Angle);
    layout->addWidget(NewTotalDegreesLabel(this, totalDegrees));
    layout->addWidget(makeOkCancelHelpBox(*this, help::RotateGraph));
}

int TRotateByForm::choice() const {
    return choice_->index();
}

} // namespace graphs
