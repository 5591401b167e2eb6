#include "options/core/OptionValues.h"

#include "modify/TTransPowerForm.h"

#include "base/EntryEdits.h"
#include "modify/ModifyDialogParts.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TTransPowerForm::TTransPowerForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Power Transformation"), help::PowerTransformation, DefaultsKind::None,
                    options, parent) {
    auto* form = new QFormLayout;
    PowerPValueEdit = modify::RealEdit(platform::fromFileText(options_.PowerPValue), 8, this);
    form->addRow(QStringLiteral("p = "), PowerPValueEdit);
    body()->addLayout(form);
    body()->addWidget(new QLabel(QStringLiteral("p = 0.0 gives p/a, p = .5 square root etc."), this));
    body()->addWidget(new QLabel(QStringLiteral("b = x^p"), this));
}

bool TTransPowerForm::ChecksPass() {
    return tavrel::app::CheckRealEdit(PowerPValueEdit->text(), false, 0.0f, 9.0f) || Refuse(PowerPValueEdit);
}

void TTransPowerForm::Store() {
    options_.PowerPValue = platform::toFileText(PowerPValueEdit->text(), 8);
}
