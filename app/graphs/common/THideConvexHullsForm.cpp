#include "graphs/common/THideConvexHullsForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/core/GroupCoding.h"
#include "platform/Ui.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

THideConvexHullsForm::THideConvexHullsForm(GroupCodingState& coding, QWidget* parent)
    : QDialog(parent), coding_(coding) {
    setWindowTitle(QStringLiteral("Hide Convex Hulls"));
    auto* outer = new QVBoxLayout(this);
    HideConvexHullsListBox = new QListWidget(this);
    HideConvexHullsListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setAutoDefault(false);
    outer->addWidget(HideConvexHullsListBox);
    outer->addWidget(clear);
    outer->addLayout(makeOkCancelHelpRow(*this, helpTopic).layout);
    connect(clear, &QPushButton::clicked, this, &THideConvexHullsForm::Button4Click);
}

void THideConvexHullsForm::addCategory(const QString& text, int category) {
    auto* item = new QListWidgetItem(text, HideConvexHullsListBox);
    item->setData(Qt::UserRole, category);
}

void THideConvexHullsForm::Button4Click() {
    HideConvexHullsListBox->clearSelection();
}

void THideConvexHullsForm::showEvent(QShowEvent* e) {
    const auto& hidden = coding_.hiddenHullList;
    if (hidden)
        for (int i = 0; i < HideConvexHullsListBox->count(); ++i) {
            QListWidgetItem* item = HideConvexHullsListBox->item(i);
            if (std::find(hidden->begin(), hidden->end(), item->data(Qt::UserRole).toInt()) != hidden->end())
                item->setSelected(true);
        }
    QDialog::showEvent(e);
}

void THideConvexHullsForm::done(int result) {
    if (result == QDialog::Accepted) {
        std::vector<std::int32_t> selected;
        for (int i = 0; i < HideConvexHullsListBox->count(); ++i)
            if (HideConvexHullsListBox->item(i)->isSelected())
                selected.push_back(HideConvexHullsListBox->item(i)->data(Qt::UserRole).toInt());
        const int count = HideConvexHullsListBox->count();
        if (count > 0 && static_cast<int>(selected.size()) == count) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Can not hide all convex hulls"), QString(),
                                      platform::Ok);
            return;
        }
        if (selected.empty())
            FreeHiddenHulls(coding_);
        else
            coding_.hiddenHullList = std::move(selected);
    }
    QDialog::done(result);
}

} // namespace graphs
