/*
 * Lets the user pick rows and columns by name, either by clicking in two lists or by typing a name
 * and searching for it. The constructor fills the lists from the given matrix record; if
 * listsEmpty() then reports true, the caller can supply names through addNames() before showing
 * the dialog. accept() insists on at least one selected name, after which chosenRows() and
 * chosenColumns() return the selection.
 */
#include "graphs/common/TSelectBoxForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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

#include <utility>

namespace graphs {

TSelectBoxForm::TSelectBoxForm(const tavrel::app::TChildParams* main, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Row/Column For Outline"));
    auto* outer = new QGridLayout(this);
    // A group of a find entry, its "Search" button (enabled once the entry
    // is edited) and the list it searches.
    auto group = [this](const QString& title, const QString& find, const char* editName,
                        const char* buttonName, const char* listName) {
        auto* box = new QGroupBox(title, this);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(find, box), 0, 0);
        auto* edit = NewControl<QLineEdit>(box, editName);
        g->addWidget(edit, 0, 1);
        auto* button = NewControl<QPushButton>(box, buttonName, QStringLiteral("Search"));
        button->setEnabled(false);
        // Push buttons in a dialog are auto-default, so without this Enter in the entry could
        // press Search instead of the dialog's default button.
        button->setAutoDefault(false);
        g->addWidget(button, 0, 2);
        auto* list = NewControl<QListWidget>(box, listName);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        g->addWidget(list, 1, 0, 1, 3);
        // textEdited fires for typing but not for setText(). Once enabled, the button stays
        // enabled.
        connect(edit, &QLineEdit::textEdited, button, [button] { button->setEnabled(true); });
        connect(button, &QPushButton::clicked, this, [this, edit, list] { search(edit, list); });
        return std::pair{box, list};
    };
    const auto rows = group(QStringLiteral("Rows"), QStringLiteral("Find Row:"), "FindRowEdit",
                            "FindRowButton", "RowsListBox");
    const auto columns = group(QStringLiteral("Columns"), QStringLiteral("Find Column:"), "FindColEdit",
                               "FindColButton", "ColsListBox");
    rows_ = rows.second;
    columns_ = columns.second;
    outer->addWidget(rows.first, 0, 0);
    outer->addWidget(columns.first, 0, 1);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::SelectBox);
    outer->addWidget(buttons, 1, 0, 1, 2);

    // A record with neither a window nor a file name counts as an empty slot, and both lists stay
    // empty, as they do for null.
    if (main && (main->window || !main->fileName.empty())) {
        for (const std::string& n : main->rowNames)
            rows_->addItem(platform::fromFileText(n));
        for (const std::string& n : main->columnNames)
            columns_->addItem(platform::fromFileText(n));
    }
}

bool TSelectBoxForm::listsEmpty() const {
    return rows_->count() == 0 && columns_->count() == 0;
}

// Appends to what is listed already, so names added twice appear twice.
void TSelectBoxForm::addNames(const QStringList& rows, const QStringList& columns) {
    rows_->addItems(rows);
    columns_->addItems(columns);
}

namespace {
QStringList selectedNames(const QListWidget* list) {
    QStringList names;
    // Walks the list by index because selectedItems() does not promise list order.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            names.push_back(list->item(i)->text());
    return names;
}
} // namespace

QStringList TSelectBoxForm::chosenRows() const {
    return selectedNames(rows_);
}

QStringList TSelectBoxForm::chosenColumns() const {
    return selectedNames(columns_);
}

void TSelectBoxForm::search(QLineEdit* edit, QListWidget* list) {
    // The whole name has to match, ignoring case and the blanks around the typed text: " oak "
    // finds "Oak" but not "Oak 2".
    const QString wanted = edit->text().trimmed().toUpper();
    if (wanted.isEmpty())
        return;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toUpper() == wanted) {
            // The list is in multi-selection mode, so a hit adds to the selection and successive
            // searches collect names. With duplicate names the first one is taken, even if it is
            // already selected.
            list->item(i)->setSelected(true);
            list->scrollToItem(list->item(i));
            return;
        }
    platform::ui().messageBox(platform::MsgKind::Error, edit->text() + QStringLiteral(" not found"));
    edit->setFocus();
}

void TSelectBoxForm::accept() {
    // A selection in one list is enough. Returning without calling the base keeps the dialog open.
    if (rows_->selectedItems().isEmpty() && columns_->selectedItems().isEmpty()) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Nothing selected"));
        return;
    }
    QDialog::accept();
}

} // namespace graphs
