#include "modify/ChoiceListDialog.h"

#include "modify/ModifyDialogParts.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

ChoiceListDialog::ChoiceListDialog(const QString& caption, help::Topic helpContext, Kind kind,
                                   std::vector<tavrel::app::ChoiceItem>& list,
                                   const std::vector<std::string>& types,
                                   const std::function<bool(int entry)>& shows, QWidget* parent)
    : SetupDialog(caption, helpContext, DefaultsKind::None, parent), kind_(kind), list_(list) {
    MarkLabel = new QLabel(QStringLiteral("Mark columns"), this);
    RowColLabel = new QLabel(this);
    ActionLabel = new QLabel(QStringLiteral("to transform"), this);
    SpeciesListBox = new QListWidget(this);
    SpeciesListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    ExcludedLabel = new QLabel(QStringLiteral("Categorical columns excluded"), this);
    AllColumnsButton = new QPushButton(QStringLiteral("All Columns"), this);
    AllColumnsButton->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(MarkLabel), static_cast<QWidget*>(RowColLabel),
                       static_cast<QWidget*>(ActionLabel), static_cast<QWidget*>(SpeciesListBox),
                       static_cast<QWidget*>(ExcludedLabel), static_cast<QWidget*>(AllColumnsButton)})
        body()->addWidget(w);
    for (int e = 0; e < static_cast<int>(list_.size()); ++e) {
        if (!shows(e))
            continue;
        auto* item = new QListWidgetItem(
            platform::fromFileText(list_[static_cast<std::size_t>(e)].name).trimmed(), SpeciesListBox);
        item->setData(Qt::UserRole, e);
        if (static_cast<std::size_t>(e) < types.size())
            modify::ColourByType(item, types[static_cast<std::size_t>(e)]);
        item->setSelected(kind_ == Kind::KeepMarks && list_[static_cast<std::size_t>(e)].chosen);
    }
    ExcludedLabel->setVisible(SpeciesListBox->count() < static_cast<int>(list_.size()));
    connect(AllColumnsButton, &QPushButton::clicked, this, [this] { SpeciesListBox->selectAll(); });
}

bool ChoiceListDialog::ChecksPass() {
    if (!SpeciesListBox->selectedItems().isEmpty())
        return true;
    const platform::MsgButton answer = platform::ui().messageBox(
        platform::MsgKind::Error, QStringLiteral("Nothing selected.  Select one or more items in list."),
        QString(), platform::Ok | platform::Cancel, platform::Ok);
    if (answer == platform::Cancel)
        reject();
    else
        SpeciesListBox->setFocus();
    return false;
}

void ChoiceListDialog::Store() {
    if (kind_ == Kind::Fresh)
        for (tavrel::app::ChoiceItem& entry : list_)
            entry.chosen = false;
    for (int r = 0; r < SpeciesListBox->count(); ++r) {
        const QListWidgetItem* item = SpeciesListBox->item(r);
        list_[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())].chosen = item->isSelected();
    }
}
