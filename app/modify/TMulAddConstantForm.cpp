/*
 * Binds the constant and the operator to MulAddOptions, and adds the choice between rows and
 * columns for the matrix in the given slot.
 */
#include "options/core/OptionValues.h"

#include "modify/TMulAddConstantForm.h"

#include "help/core/HelpTopics.h"

TMulAddConstantForm::TMulAddConstantForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                         int slot, QWidget* parent)
    : ModifyOptionsDialog(QStringLiteral("Multiply Or Add A Constant"), help::MultiplyOrAddConstant, options,
                          parent) {
    // The limits go in as floats, from -100000 to 100000, so division by a large number is entered
    // as a small factor, such as 0.01.
    AddRealEntry("ConstantEdit", QStringLiteral("Constant ="), options_.MulAddOptions.Constant, -100000.0f,
                 100000.0f);
    AddChoice("MulAddValueRadioGroup", QString(),
              {QStringLiteral("Multiply by constant"), QStringLiteral("Add a constant")},
              options_.MulAddOptions.Operator);
    AddRowColChoice(QStringLiteral("Apply to"), table, slot);
}
