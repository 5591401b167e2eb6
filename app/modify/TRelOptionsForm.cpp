#include "options/core/OptionValues.h"

#include "modify/TRelOptionsForm.h"

#include "modify/ModifyDialogParts.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TRelOptionsForm::TRelOptionsForm(int slot, QWidget* parent)
    : SetupDialog(QString(), help::RelativizeByMaximum, DefaultsKind::None, parent) {
    FormulaLabel = new QLabel(this);
    body()->addWidget(FormulaLabel);
    RowColRadioGroup = new RadioGroup(QStringLiteral("Relativize by"), modify::RowColItems(slot), this);
    RowColRadioGroup->setIndex(tavrel::app::optionValues().RelativizeOptions.RowCol);
    body()->addWidget(RowColRadioGroup);
}

void TRelOptionsForm::Store() {
    tavrel::app::optionValues().RelativizeOptions.RowCol =
        static_cast<std::uint16_t>(std::max(RowColRadioGroup->index(), 0));
}
