#include "graphs/common/TSelectBoxForm.h"

#include "base/DialogButtons.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace graphs {

TSelectBoxForm::TSelectBoxForm(const tavrel::app::TChildParams* main, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Row/Column For Outline"));
    auto* outer = new QGridLayout(this);
    auto group = [this](const QString& title, const QString& find, QLineEdit*& edit, QPushButton*& button,
                        QListWidget*& list) {
        auto* box = new QGroupBox(title, this);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(find, box), 0, 0);
        edit = new QLineEdit(box);
        g->addWidget(edit, 0, 1);
        button = new QPushButton(QStringLiteral("Search"), box);
        button->setEnabled(false);
        button->setAutoDefault(false);
        g->addWidget(button, 0, 2);
        list = new QListWidget(box);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        g->addWidget(list, 1, 0, 1, 3);
        QPushButton* b = button;
        connect(edit, &QLineEdit::textEdited, b, [b] { b->setEnabled(true); });
        return box;
    };
    outer->addWidget(
        group(QStringLiteral("Rows"), QStringLiteral("Find Row:"), FindRowEdit, FindRowButton, RowsListBox),
        0, 0);
    outer->addWidget(group(QStringLiteral("Columns"), QStringLiteral("Find Column:"), FindColEdit,
                           FindColButton, ColsListBox),
                     0, 1);
    connect(FindRowButton, &QPushButton::clicked, this, [this] { search(FindRowEdit, RowsListBox); });
    connect(FindColButton, &QPushButton::clicked, this, [this] { search(FindColEdit, ColsListBox); });
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::SelectBox);
    outer->addWidget(buttons, 1, 0, 1, 2);

    if (main && (main->window || !main->fileName.empty())) {
        for (const std::string& n : main->rowNames)
            RowsListBox->addItem(platform::fromFileText(n));
        for (const std::string& n : main->columnNames)
            ColsListBox->addItem(platform::fromFileText(n));
    }
}

void TSelectBoxForm::search(QLineEdit* edit, QListWidget* list) {
    const QString wanted = edit->text().trimmed().toUpper();
    if (wanted.isEmpty())
        return;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toUpper() == wanted) {
            list->item(i)->setSelected(true);
            list->scrollToItem(list->item(i));
            return;
        }
    platform::ui().messageBox(platform::MsgKind::Error, edit->text() + QStringLiteral(" not found"));
    edit->setFocus();
}

void TSelectBoxForm::accept() {
    if (RowsListBox->selectedItems().isEmpty() && ColsListBox->selectedItems().isEmpty()) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Nothing selected"));
        return;
    }
    QDialog::accept();
}

} // namespace graphs
