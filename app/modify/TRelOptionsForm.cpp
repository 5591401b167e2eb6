#include "options/core/OptionValues.h"

#include "modify/TRelOptionsForm.h"

#include "modify/ModifyDialogParts.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TRelOptionsForm::TRelOptionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                                 QWidget* parent)
    : OptionsDialog(QString(), help::RelativizeByMaximum, DefaultsKind::None, options, parent) {
    FormulaLabel = new QLabel(this);
    body()->addWidget(FormulaLabel);
    RowColRadioGroup =
        new RadioGroup(QStringLiteral("Relativize by"), modify::RowColItems(table, slot), this);
    RowColRadioGroup->setIndex(options_.RelativizeOptions.RowCol);
    body()->addWidget(RowColRadioGroup);
}

void TRelOptionsForm::Store() {
    options_.RelativizeOptions.RowCol = static_cast<std::uint16_t>(std::max(RowColRadioGroup->index(), 0));
}
