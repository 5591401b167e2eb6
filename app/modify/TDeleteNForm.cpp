#include "options/core/OptionValues.h"

#include "modify/TDeleteNForm.h"

#include "base/EntryEdits.h"
#include "modify/DeleteCorresponding.h"
#include "modify/ModifyDialogParts.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TDeleteNForm::TDeleteNForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int target,
                           int rowCol, int largestN, std::function<bool()> mainAndTraitsMatch,
                           QWidget* parent)
    : OptionsDialog(QStringLiteral("Fewer Than N Non-Zero Values"), help::DeleteFewerThanN,
                    DefaultsKind::None, options, parent),
      largestN_(largestN), mainAndTraitsMatch_(std::move(mainAndTraitsMatch)) {
    DeleteLabel = new QLabel(this);
    FewerLabel = new QLabel(QStringLiteral("FEWER than N non-zero values."), this);
    body()->addWidget(DeleteLabel);
    body()->addWidget(FewerLabel);
    auto* form = new QFormLayout;
    NValueEdit = modify::DigitEdit(platform::fromFileText(options_.NValue), 8, this);
    form->addRow(QStringLiteral("N ="), NValueEdit);
    body()->addLayout(form);
    DeleteCoorespoindingCheckBox = new DeleteCorresponding(options, table, target, rowCol, false, this);
    body()->addWidget(DeleteCoorespoindingCheckBox);
}

bool TDeleteNForm::ChecksPass() {
    if (!tavrel::app::CheckIntegerEdit(NValueEdit->text(), 1, largestN_, false))
        return Refuse(NValueEdit);
    options_.NValue = platform::toFileText(NValueEdit->text(), 8);
    return DeleteCoorespoindingCheckBox->Passes(mainAndTraitsMatch_);
}
