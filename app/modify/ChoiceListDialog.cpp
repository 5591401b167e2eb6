/*
 * Shows the entries of a choice list for marking and writes the marks back. The constructor lists
 * the entries that the shows test lets through and stores each one's index in its item, because
 * rows and entries differ once some are left out. ChecksPass() refuses an empty selection, and
 * Store() uses the stored indexes to set the chosen flags. kind_ decides whether earlier marks are
 * shown and what becomes of entries not listed.
 */
#include "modify/ChoiceListDialog.h"

#include "base/DialogControls.h"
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
    // The object names matter: SetMarkText() and SetEntity() find their labels by them.
    auto* mark = NewControl<QLabel>(this, "MarkLabel", QStringLiteral("Mark columns"));
    auto* entity = NewControl<QLabel>(this, "RowColLabel");
    auto* action = NewControl<QLabel>(this, "ActionLabel", QStringLiteral("to transform"));
    items_ = NewControl<QListWidget>(this, "SpeciesListBox");
    items_->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* excluded =
        NewControl<QLabel>(this, "ExcludedLabel", QStringLiteral("Categorical columns excluded"));
    auto* all = NewControl<QPushButton>(this, "AllColumnsButton", QStringLiteral("All Columns"));
    all->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{mark, entity, action, items_, excluded, all})
        body()->addWidget(w);
    for (int e = 0; e < static_cast<int>(list_.size()); ++e) {
        if (!shows(e))
            continue;
        // Passing items_ as the parent appends the item to the list and gives the list ownership;
        // the selection set below needs the item to be in the list already.
        auto* item = new QListWidgetItem(
            platform::fromFileText(list_[static_cast<std::size_t>(e)].name).trimmed(), items_);
        // If only entries 1 and 4 are shown, rows 0 and 1 carry 1 and 4.
        item->setData(Qt::UserRole, e);
        // The type list may be shorter than the choice list; entries beyond it stay uncoloured.
        if (static_cast<std::size_t>(e) < types.size())
            modify::ColourByType(item, types[static_cast<std::size_t>(e)]);
        item->setSelected(kind_ == Kind::KeepMarks && list_[static_cast<std::size_t>(e)].chosen);
    }
    // Only a list of marks to keep leaves the categorical columns out; a
    // fresh list shows one type only (the conversions list nothing but
    // categorical columns), and the note would say the opposite of it.
    excluded->setVisible(kind_ == Kind::KeepMarks && items_->count() < static_cast<int>(list_.size()));
    connect(all, &QPushButton::clicked, items_, &QListWidget::selectAll);
}

// The returned test keeps a reference to types and the bare pointer type, so both must outlive it.
std::function<bool(int entry)> ChoiceListDialog::ColumnsOfType(const std::vector<std::string>& types,
                                                               const char* type) {
    return [&types, type](int e) {
        return static_cast<std::size_t>(e) < types.size() && types[static_cast<std::size_t>(e)] == type;
    };
}

// Not an exact mirror of a type match: an entry beyond the type list has no type and is therefore
// shown. The lifetime rule of ColumnsOfType() holds here too.
std::function<bool(int entry)> ChoiceListDialog::ColumnsNotOfType(const std::vector<std::string>& types,
                                                                  const char* type) {
    return [shows = ColumnsOfType(types, type)](int e) { return !shows(e); };
}

void ChoiceListDialog::SetMarkText(const QString& mark) {
    ControlOf<QLabel>(*this, "MarkLabel")->setText(mark);
}

void ChoiceListDialog::SetEntity(const QString& entity) {
    ControlOf<QLabel>(*this, "RowColLabel")->setText(entity);
}

// OK returns the user to the list, Cancel closes the whole dialog; the result is false either way.
bool ChoiceListDialog::ChecksPass() {
    if (!items_->selectedItems().isEmpty())
        return true;
    const platform::MsgButton answer = platform::ui().messageBox(
        platform::MsgKind::Error, QStringLiteral("Nothing selected.  Select one or more items in list."),
        QString(), platform::Ok | platform::Cancel, platform::Ok);
    if (answer == platform::Cancel)
        reject();
    else
        items_->setFocus();
    return false;
}

void ChoiceListDialog::Store() {
    // A fresh list clears every mark first, so entries not shown end up unchosen. With KeepMarks
    // they retain the mark they had.
    if (kind_ == Kind::Fresh)
        for (tavrel::app::ChoiceItem& entry : list_)
            entry.chosen = false;
    for (int r = 0; r < items_->count(); ++r) {
        const QListWidgetItem* item = items_->item(r);
        list_[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())].chosen = item->isSelected();
    }
}
