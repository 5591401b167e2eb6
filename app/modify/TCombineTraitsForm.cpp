#include "options/core/OptionValues.h"

#include "modify/TCombineTraitsForm.h"

#include "base/EntryEdits.h"
#include "modify/ModifyDialogParts.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

TCombineTraitsForm::TCombineTraitsForm(tavrel::app::OptionValues& options,
                                       std::vector<tavrel::app::ChoiceItem>& list,
                                       const std::vector<std::string>& types, QWidget* parent)
    : OptionsDialog(QStringLiteral("Create Trait Combinations"), help::CombineTraits, DefaultsKind::None,
                    options, parent),
      list_(list) {
    TraitOneListBox = new QListWidget(this);
    TraitTwoListBox = new QListWidget(this);
    RowColLabel = new QLabel(this);
    NameEdit = new QLineEdit(this);
    NameEdit->setMaxLength(12);
    body()->addWidget(new QLabel(QStringLiteral("Mark columns"), this));
    body()->addWidget(RowColLabel);
    body()->addWidget(new QLabel(QStringLiteral("to combine"), this));
    body()->addWidget(new QLabel(QStringLiteral("Trait One"), this));
    body()->addWidget(TraitOneListBox);
    body()->addWidget(new QLabel(QStringLiteral("Trait Two"), this));
    body()->addWidget(TraitTwoListBox);
    body()->addWidget(new QLabel(QStringLiteral("Name for new variable for trait matrix "), this));
    body()->addWidget(NameEdit);
    for (std::size_t j = 0; j < list_.size() && j < types.size(); ++j) {
        if (types[j] != "C")
            continue;
        for (QListWidget* box : {TraitOneListBox, TraitTwoListBox}) {
            auto* item = new QListWidgetItem(platform::fromFileText(list_[j].name).trimmed(), box);
            item->setData(Qt::UserRole, static_cast<int>(j));
            modify::ColourByType(item, types[j]);
        }
    }
}

bool TCombineTraitsForm::ChecksPass() {
    for (QListWidget* box : {TraitOneListBox, TraitTwoListBox})
        if (box->selectedItems().isEmpty())
            return RefuseNothingSelected(box);
    if (TraitOneListBox->selectedItems().first()->data(Qt::UserRole) ==
        TraitTwoListBox->selectedItems().first()->data(Qt::UserRole)) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Traits can not be the same"));
        return Refuse(TraitTwoListBox);
    }
    QString name = NameEdit->text();
    if (!tavrel::app::CheckNotBlank(name))
        return Refuse(NameEdit);
    NameEdit->setText(name);
    return true;
}

void TCombineTraitsForm::Store() {
    for (tavrel::app::ChoiceItem& entry : list_)
        entry.chosen = false;
    for (QListWidget* box : {TraitOneListBox, TraitTwoListBox})
        list_[static_cast<std::size_t>(box->selectedItems().first()->data(Qt::UserRole).toInt())].chosen =
            true;
    options_.TraitsComboName = platform::toFileText(NameEdit->text().trimmed(), 12);
}
