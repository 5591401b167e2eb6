/*
 * Sets the exponent p and the direction, by rows or by columns, of the general relativization,
 * with the entries tied to the option record through the base dialog's helpers.
 */
#include "options/core/OptionValues.h"

#include "modify/TRelGeneralForm.h"

#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TRelGeneralForm::TRelGeneralForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                                 QWidget* parent)
    : ModifyOptionsDialog(QStringLiteral("General Relativization"), help::GeneralRelativization, options,
                          parent) {
    // The lower limit stays above zero because the formula takes the power 1/p. For the values 3
    // and 4, p = 1 divides by 7, and p = 2 divides by 5, giving 0.6 and 0.8.
    AddRealEntry("RelPValueEdit", QStringLiteral("p ="), options_.RelativizeOptions.RelPValue, 0.0001f, 9.0f);
    body()->addWidget(new QLabel(QStringLiteral("Totals (p=1)"), this));
    body()->addWidget(new QLabel(QStringLiteral("Sum of squares (p=2)"), this));
    AddRowColChoice(QStringLiteral("Relativize by"), table, slot);
    body()->addWidget(new QLabel(QStringLiteral("b = x / (sum |x|^p)^(1/p)"), this));
}
