/*
 * Asks for the direction of a relativization whose caption and formula are supplied after
 * construction. The later calls find their controls by object name, so those names must stay in
 * step.
 */
#include "options/core/OptionValues.h"

#include "modify/TRelOptionsForm.h"

#include "base/DialogControls.h"
#include "help/core/HelpTopics.h"
#include "options/RadioGroup.h"

#include <QBoxLayout>
#include <QLabel>

TRelOptionsForm::TRelOptionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                                 QWidget* parent)
    : ModifyOptionsDialog(QString(), help::RelativizeByMaximum, options, parent) {
    // Created empty as a placeholder above the direction choice; SetFormula fills it.
    body()->addWidget(NewControl<QLabel>(this, "FormulaLabel"));
    AddRowColChoice(QStringLiteral("Relativize by"), table, slot);
}

void TRelOptionsForm::SetFormula(const QString& formula) {
    ControlOf<QLabel>(*this, "FormulaLabel")->setText(formula);
}

void TRelOptionsForm::AskWhichAreSpecies(bool speciesRows) {
    // Reuses the row/column choice under another title: index 0 then means that the rows are
    // species, index 1 the columns.
    auto* direction = ControlOf<RadioGroup>(*this, "RowColRadioGroup");
    direction->setTitle(QStringLiteral("Which are species?"));
    direction->setIndex(speciesRows ? 0 : 1);
}
