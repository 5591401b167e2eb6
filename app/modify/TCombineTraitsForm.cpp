/*
 * Shows the same categorical columns in two lists, takes one from each and a name, and passes them
 * on as marks in the caller's list and a name in the options. Each item carries the index of its
 * list entry, which ChecksPass compares and Store uses to set the marks. Store takes the first
 * selected item of both lists, so it relies on ChecksPass having refused an empty selection.
 */
#include "options/core/OptionValues.h"

#include "modify/TCombineTraitsForm.h"

#include "base/DialogControls.h"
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
    traitOne_ = NewControl<QListWidget>(this, "TraitOneListBox");
    traitTwo_ = NewControl<QListWidget>(this, "TraitTwoListBox");
    name_ = NewControl<QLineEdit>(this, "NameEdit");
    name_->setMaxLength(12);
    body()->addWidget(new QLabel(QStringLiteral("Mark columns"), this));
    body()->addWidget(NewControl<QLabel>(this, "RowColLabel"));
    body()->addWidget(new QLabel(QStringLiteral("to combine"), this));
    body()->addWidget(new QLabel(QStringLiteral("Trait One"), this));
    body()->addWidget(traitOne_);
    body()->addWidget(new QLabel(QStringLiteral("Trait Two"), this));
    body()->addWidget(traitTwo_);
    body()->addWidget(new QLabel(QStringLiteral("Name for new variable for trait matrix "), this));
    body()->addWidget(name_);
    // Stops at the shorter of the two vectors, so an entry without a type is left out.
    for (std::size_t j = 0; j < list_.size() && j < types.size(); ++j) {
        if (types[j] != "C")
            continue;
        for (QListWidget* box : {traitOne_, traitTwo_}) {
            auto* item = new QListWidgetItem(platform::fromFileText(list_[j].name).trimmed(), box);
            item->setData(Qt::UserRole, static_cast<int>(j));
            modify::ColourByType(item, types[j]);
        }
    }
}

void TCombineTraitsForm::SetEntity(const QString& entity) {
    ControlOf<QLabel>(*this, "RowColLabel")->setText(entity);
}

bool TCombineTraitsForm::ChecksPass() {
    for (QListWidget* box : {traitOne_, traitTwo_})
        if (box->selectedItems().isEmpty())
            return RefuseNothingSelected(box);
    // Indexes are compared, not names: entry 3 in both lists is refused, while two traits that
    // share a name are accepted.
    if (traitOne_->selectedItems().first()->data(Qt::UserRole) ==
        traitTwo_->selectedItems().first()->data(Qt::UserRole)) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Traits can not be the same"));
        return Refuse(traitTwo_);
    }
    QString name = name_->text();
    if (!tavrel::app::CheckNotBlank(name))
        return Refuse(name_);
    // The checked text goes back to the edit, which Store reads again.
    name_->setText(name);
    return true;
}

void TCombineTraitsForm::Store() {
    // Old marks are cleared first, so exactly the two chosen entries end up marked; the marks
    // don't tell which one was Trait One.
    for (tavrel::app::ChoiceItem& entry : list_)
        entry.chosen = false;
    for (QListWidget* box : {traitOne_, traitTwo_})
        list_[static_cast<std::size_t>(box->selectedItems().first()->data(Qt::UserRole).toInt())].chosen =
            true;
    options_.TraitsComboName = platform::toFileText(name_->text().trimmed(), 12);
}
