/*
 * Shows the categories of a group coding as a list and lets the user select those to hide. Each
 * entry carries its category number as item data, so a row's position and its number stay
 * independent. The selection is loaded from the coding when the dialog is shown and written back
 * when it is accepted. The coding is held by reference and must outlive the dialog.
 */
#include "graphs/common/CategoryListDialog.h"

#include "graphs/common/core/GroupCoding.h"
#include "platform/Ui.h"

#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace graphs {

CategoryListDialog::CategoryListDialog(GroupCodingState& coding, QWidget* parent)
    : QDialog(parent), coding_(coding), list_(new QListWidget(this)) {}

void CategoryListDialog::addCategory(const QString& text, int category) {
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, category);
}

std::vector<int> CategoryListDialog::categoryOrder() const {
    std::vector<int> order;
    for (int i = 0; i < list_->count(); ++i)
        order.push_back(categoryAt(i));
    return order;
}

int CategoryListDialog::categoryAt(int row) const {
    return list_->item(row)->data(Qt::UserRole).toInt();
}

// The pointer to member and the function pointer let one dialog serve different hidden lists of
// the coding.
HiddenCategoriesDialog::HiddenCategoriesDialog(GroupCodingState& coding, HiddenList hidden,
                                               void (*showAll)(GroupCodingState&),
                                               const QString& allHiddenMessage, QWidget* parent)
    : CategoryListDialog(coding, parent), hidden_(hidden), showAll_(showAll),
      allHiddenMessage_(allHiddenMessage) {
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    clear_ = new QPushButton(QStringLiteral("Clear"), this);
    clear_->setAutoDefault(false);
    connect(clear_, &QPushButton::clicked, this, &HiddenCategoriesDialog::clearSelection);
}

void HiddenCategoriesDialog::clearSelection() {
    list_->clearSelection();
}

// Matches by category number, not by row. An unset list selects nothing, and numbers without an
// entry are passed over.
void HiddenCategoriesDialog::showEvent(QShowEvent* e) {
    const auto& hidden = coding_.*hidden_;
    if (hidden)
        for (int i = 0; i < list_->count(); ++i)
            if (std::find(hidden->begin(), hidden->end(), categoryAt(i)) != hidden->end())
                list_->item(i)->setSelected(true);
    QDialog::showEvent(e);
}

// Cancelling leaves the coding untouched.
void HiddenCategoriesDialog::done(int result) {
    if (result == QDialog::Accepted) {
        std::vector<std::int32_t> selected;
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->isSelected())
                selected.push_back(categoryAt(i));
        const int count = list_->count();
        // Selecting all entries is refused and the dialog stays open; an empty list passes, since
        // 0 of 0 would otherwise count as all.
        if (count > 0 && static_cast<int>(selected.size()) == count) {
            platform::ui().messageBox(platform::MsgKind::Error, allHiddenMessage_, QString(), platform::Ok);
            return;
        }
        // No selection goes through showAll_ instead of storing an empty vector.
        if (selected.empty())
            showAll_(coding_);
        else
            coding_.*hidden_ = std::move(selected);
    }
    QDialog::done(result);
}

} // namespace graphs
