/*
 * Builds option dialogs from closures: adding a control shows the option's value and queues a
 * writer for it, and a real entry also queues a check. OK runs the checks and then the writers.
 * The closures keep references to the option values, so those must outlive the dialog.
 */
#include "options/core/OptionValues.h"

#include "modify/ModifyOptionsDialog.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "modify/ModifyDialogParts.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>

void ModifyOptionsDialog::AddRealEntry(const char* name, const QString& label, std::string& value,
                                       float minimum, float maximum) {
    QLineEdit* edit = modify::RealEdit(platform::fromFileText(value), 8, this);
    edit->setObjectName(QString::fromLatin1(name));
    auto* form = new QFormLayout;
    form->addRow(label, edit);
    body()->addLayout(form);
    checks_.push_back([edit, minimum, maximum] {
        return tavrel::app::CheckRealEdit(edit->text(), false, minimum, maximum) || Refuse(edit);
    });
    stores_.push_back([edit, &value] { value = platform::toFileText(edit->text(), 8); });
}

void ModifyOptionsDialog::AddChoice(const char* name, const QString& title, const QStringList& items,
                                    std::uint16_t& value) {
    auto* group = NewControl<RadioGroup>(this, name, title, items);
    group->setIndex(value);
    body()->addWidget(group);
    // A group with no choice, index -1, is stored as 0; without the max the cast would turn -1
    // into 65535.
    stores_.push_back([group, &value] { value = static_cast<std::uint16_t>(std::max(group->index(), 0)); });
}

void ModifyOptionsDialog::AddRowColChoice(const QString& title, tavrel::app::SlotTable& table, int slot) {
    AddChoice("RowColRadioGroup", title, modify::RowColItems(table, slot), options_.RelativizeOptions.RowCol);
}

bool ModifyOptionsDialog::ChecksPass() {
    // all_of stops at the first failing check, so one OK refuses one entry at most.
    return std::all_of(checks_.begin(), checks_.end(), [](const auto& passes) { return passes(); });
}

void ModifyOptionsDialog::Store() {
    for (const auto& store : stores_)
        store();
}
