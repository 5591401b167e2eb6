#include "graphs/common/TReorderCategoriesForm.h"

#include "graphs/common/core/GroupCoding.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

TReorderCategoriesForm::TReorderCategoriesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Reorder Categories"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Drag categories to desired order"), this));
    SortCategoriesListBox = new QListWidget(this);
    SortCategoriesListBox->setDragDropMode(QAbstractItemView::InternalMove);
    SortCategoriesListBox->setDefaultDropAction(Qt::MoveAction);
    outer->addWidget(SortCategoriesListBox);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    OkButton->setDefault(true);
    for (QPushButton* b : {OkButton, CancelButton, HelpButton})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { platform::ui().showHelp(helpTopic); });
}

void TReorderCategoriesForm::addCategory(const QString& text, int category) {
    auto* item = new QListWidgetItem(text, SortCategoriesListBox);
    item->setData(Qt::UserRole, category);
}

void TReorderCategoriesForm::moveEntry(int from, int to) {
    const int n = SortCategoriesListBox->count();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    QListWidgetItem* item = SortCategoriesListBox->takeItem(from);
    SortCategoriesListBox->insertItem(to, item);
}

void TReorderCategoriesForm::showEvent(QShowEvent* e) {
    // The list is designed to hold 32 entries; it shrinks to fit the entries.
    const int rowHeight = SortCategoriesListBox->fontMetrics().height() + 2;
    const int designed = 32 * rowHeight;
    const int n = SortCategoriesListBox->count();
    SortCategoriesListBox->setFixedHeight(static_cast<int>(std::nearbyint(designed * n / 32.0)) + 6);
    QDialog::showEvent(e);
}

void TReorderCategoriesForm::done(int result) {
    if (result == QDialog::Accepted && !CallerReadsOrder) {
        auto& order = groupCoding().categoryOrder;
        for (int i = 0; i < SortCategoriesListBox->count() && i < kMaxCategories; ++i)
            order[static_cast<std::size_t>(i)] = SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt();
    }
    QDialog::done(result);
}

} // namespace graphs
