#include "options/core/OptionValues.h"

#include "modify/TRelGeneralForm.h"

#include "base/EntryEdits.h"
#include "modify/ModifyDialogParts.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TRelGeneralForm::TRelGeneralForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                                 QWidget* parent)
    : OptionsDialog(QStringLiteral("General Relativization"), help::GeneralRelativization, DefaultsKind::None,
                    options, parent) {
    const tavrel::app::TRelativizeOptions& o = options_.RelativizeOptions;
    auto* form = new QFormLayout;
    RelPValueEdit = modify::RealEdit(platform::fromFileText(o.RelPValue), 8, this);
    form->addRow(QStringLiteral("p ="), RelPValueEdit);
    body()->addLayout(form);
    body()->addWidget(new QLabel(QStringLiteral("Totals (p=1)"), this));
    body()->addWidget(new QLabel(QStringLiteral("Sum of squares (p=2)"), this));
    RowColRadioGroup =
        new RadioGroup(QStringLiteral("Relativize by"), modify::RowColItems(table, slot), this);
    RowColRadioGroup->setIndex(o.RowCol);
    body()->addWidget(RowColRadioGroup);
    body()->addWidget(new QLabel(QStringLiteral("b = x / (sum |x|^p)^(1/p)"), this));
}

bool TRelGeneralForm::ChecksPass() {
    return tavrel::app::CheckRealEdit(RelPValueEdit->text(), false, 0.0001f, 9.0f) || Refuse(RelPValueEdit);
}

void TRelGeneralForm::Store() {
    tavrel::app::TRelativizeOptions& o = options_.RelativizeOptions;
    o.RelPValue = platform::toFileText(RelPValueEdit->text(), 8);
    o.RowCol = static_cast<std::uint16_t>(std::max(RowColRadioGroup->index(), 0));
}
