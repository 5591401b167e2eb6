/*
 * Asks for the exponent of the power transformation, tied directly to the PowerPValue option.
 */
#include "options/core/OptionValues.h"

#include "modify/TTransPowerForm.h"

#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TTransPowerForm::TTransPowerForm(tavrel::app::OptionValues& options, QWidget* parent)
    : ModifyOptionsDialog(QStringLiteral("Power Transformation"), help::PowerTransformation, options,
                          parent) {
    // Zero is allowed here as the presence-absence case. For x = 9, p = 0.5 gives 3 and p = 2
    // gives 81.
    AddRealEntry("PowerPValueEdit", QStringLiteral("p = "), options_.PowerPValue, 0.0f, 9.0f);
    body()->addWidget(new QLabel(QStringLiteral("p = 0.0 gives p/a, p = .5 square root etc."), this));
    body()->addWidget(new QLabel(QStringLiteral("b = x^p"), this));
}
