/*
 * Shows the categories in a list that can be reordered by dragging and, on OK, stores the
 * resulting order in the group coding. The list and the lookup of the category behind an entry
 * come from the base class; the order lives in the list until done() copies it out. A caller that
 * asked to read the order itself finds the coding unchanged.
 */
#include "graphs/common/TReorderCategoriesForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/core/GroupCoding.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

TReorderCategoriesForm::TReorderCategoriesForm(GroupCodingState& coding, QWidget* parent)
    : CategoryListDialog(coding, parent) {
    setWindowTitle(QStringLiteral("Reorder Categories"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Drag categories to desired order"), this));
    list_->setObjectName(QStringLiteral("SortCategoriesListBox"));
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    outer->addWidget(list_);
    const OkCancelHelpRow buttons = makeOkCancelHelpRow(*this, helpTopic_);
    buttons.ok->setObjectName(QStringLiteral("OkButton"));
    buttons.cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons.help->setObjectName(QStringLiteral("HelpButton"));
    outer->addLayout(buttons.layout);
}

// Indexes outside the list are ignored. The item is taken out before it is inserted, so `to` is
// its final position: moving 0 to 2 in A B C D gives B C A D.
void TReorderCategoriesForm::moveEntry(int from, int to) {
    const int n = list_->count();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    QListWidgetItem* item = list_->takeItem(from);
    list_->insertItem(to, item);
}

void TReorderCategoriesForm::showEvent(QShowEvent* e) {
    // The list is designed to hold 32 entries; it shrinks to fit the entries.
    const int rowHeight = list_->fontMetrics().height() + 2;
    const int designed = 32 * rowHeight;
    const int n = list_->count();
    // With rows of 17 pixels and 5 entries this is 544 * 5 / 32 = 85, plus 6, so 91 pixels.
    list_->setFixedHeight(static_cast<int>(std::nearbyint(designed * n / 32.0)) + 6);
    QDialog::showEvent(e);
}

void TReorderCategoriesForm::done(int result) {
    if (result == QDialog::Accepted && !callerReadsOrder_) {
        // Written before QDialog::done(), so the new order is in place when the dialog's accepted
        // and finished signals go out.
        auto& order = coding_.categoryOrder;
        for (int i = 0; i < list_->count() && i < kMaxCategories; ++i)
            order[static_cast<std::size_t>(i)] = categoryAt(i);
    }
    QDialog::done(result);
}

} // namespace graphs
