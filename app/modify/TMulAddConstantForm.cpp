#include "options/core/OptionValues.h"

#include "modify/TMulAddConstantForm.h"

#include "base/EntryEdits.h"
#include "modify/ModifyDialogParts.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>

TMulAddConstantForm::TMulAddConstantForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                         int slot, QWidget* parent)
    : OptionsDialog(QStringLiteral("Multiply Or Add A Constant"), help::MultiplyOrAddConstant,
                    DefaultsKind::None, options, parent) {
    const tavrel::app::OptionValues& ov = options_;
    auto* form = new QFormLayout;
    ConstantEdit = modify::RealEdit(platform::fromFileText(ov.MulAddOptions.Constant), 8, this);
    form->addRow(QStringLiteral("Constant ="), ConstantEdit);
    body()->addLayout(form);
    MulAddValueRadioGroup = new RadioGroup(
        QString(), {QStringLiteral("Multiply by constant"), QStringLiteral("Add a constant")}, this);
    MulAddValueRadioGroup->setIndex(ov.MulAddOptions.Operator);
    RowColRadioGroup = new RadioGroup(QStringLiteral("Apply to"), modify::RowColItems(table, slot), this);
    RowColRadioGroup->setIndex(ov.RelativizeOptions.RowCol);
    body()->addWidget(MulAddValueRadioGroup);
    body()->addWidget(RowColRadioGroup);
}

bool TMulAddConstantForm::ChecksPass() {
    return tavrel::app::CheckRealEdit(ConstantEdit->text(), false, -100000.0f, 100000.0f) ||
           Refuse(ConstantEdit);
}

void TMulAddConstantForm::Store() {
    tavrel::app::OptionValues& ov = options_;
    ov.MulAddOptions.Constant = platform::toFileText(ConstantEdit->text(), 8);
    ov.MulAddOptions.Operator = static_cast<std::uint16_t>(std::max(MulAddValueRadioGroup->index(), 0));
    ov.RelativizeOptions.RowCol = static_cast<std::uint16_t>(std::max(RowColRadioGroup->index(), 0));
}
