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

TDeleteNForm::TDeleteNForm(int target, int rowCol, int largestN, std::function<bool()> mainAndTraitsMatch,
                           QWidget* parent)
    : SetupDialog(QStringLiteral("Fewer Than N Non-Zero Values"), help::DeleteFewerThanN, DefaultsKind::None, parent),
      largestN_(largestN), mainAndTraitsMatch_(std::move(mainAndTraitsMatch)) {
    DeleteLabel = new QLabel(this);
    FewerLabel = new QLabel(QStringLiteral("FEWER than N non-zero values."), this);
    body()->addWidget(DeleteLabel);
    body()->addWidget(FewerLabel);
    auto* form = new QFormLayout;
    NValueEdit = modify::DigitEdit(platform::fromFileText(tavrel::app::optionValues().NValue), 8, this);
    form->addRow(QStringLiteral("N ="), NValueEdit);
    body()->addLayout(form);
    DeleteCoorespoindingCheckBox = new DeleteCorresponding(target, rowCol, false, this);
    body()->addWidget(DeleteCoorespoindingCheckBox);
}

bool TDeleteNForm::ChecksPass() {
    if (!tavrel::app::CheckIntegerEdit(NValueEdit->text(), 1, largestN_, false))
        return Refuse(NValueEdit);
    tavrel::app::optionValues().NValue = platform::toFileText(NValueEdit->text(), 8);
    return DeleteCoorespoindingCheckBox->Passes(mainAndTraitsMatch_);
}
