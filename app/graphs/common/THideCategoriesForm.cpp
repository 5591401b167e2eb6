#include "graphs/common/THideCategoriesForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/core/GroupCoding.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

THideCategoriesForm::THideCategoriesForm(GroupCodingState& coding, QWidget* parent)
    : QDialog(parent), coding_(coding) {
    setWindowTitle(QStringLiteral("Hide Categories"));
    auto* outer = new QVBoxLayout(this);
    HideCategoriesListBox = new QListWidget(this);
    HideCategoriesListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    SymbolCodeCheckBox = new QCheckBox(QStringLiteral("Symbol code categories"), this);
    ColorCodeCheckBox = new QCheckBox(QStringLiteral("Color code categories"), this);
    outer->addWidget(HideCategoriesListBox);
    outer->addWidget(clear);
    outer->addWidget(SymbolCodeCheckBox);
    outer->addWidget(ColorCodeCheckBox);
    clear->setAutoDefault(false);
    outer->addLayout(makeOkCancelHelpRow(*this, helpTopic).layout);
    connect(clear, &QPushButton::clicked, this, &THideCategoriesForm::clearSelection);
}

void THideCategoriesForm::addCategory(const QString& text, int category) {
    auto* item = new QListWidgetItem(text, HideCategoriesListBox);
    item->setData(Qt::UserRole, category);
}

void THideCategoriesForm::clearSelection() {
    HideCategoriesListBox->clearSelection();
}

void THideCategoriesForm::showEvent(QShowEvent* e) {
    const auto& hidden = coding_.hiddenCategoryList;
    if (hidden)
        for (int i = 0; i < HideCategoriesListBox->count(); ++i) {
            QListWidgetItem* item = HideCategoriesListBox->item(i);
            if (std::find(hidden->begin(), hidden->end(), item->data(Qt::UserRole).toInt()) != hidden->end())
                item->setSelected(true);
        }
    QDialog::showEvent(e);
}

void THideCategoriesForm::done(int result) {
    if (result == QDialog::Accepted) {
        std::vector<std::int32_t> selected;
        for (int i = 0; i < HideCategoriesListBox->count(); ++i)
            if (HideCategoriesListBox->item(i)->isSelected())
                selected.push_back(HideCategoriesListBox->item(i)->data(Qt::UserRole).toInt());
        const int count = HideCategoriesListBox->count();
        if (count > 0 && static_cast<int>(selected.size()) == count) {
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Can not hide all categories"),
                                      QString(), platform::Ok);
            return;
        }
        if (selected.empty())
            FreeHiddenCategories(coding_);
        else
            coding_.hiddenCategoryList = std::move(selected);
    }
    QDialog::done(result);
}

} // namespace graphs
