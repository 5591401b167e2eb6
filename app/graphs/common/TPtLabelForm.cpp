/*
 * Lets the user choose which row and column points show labels, working on two shared pick lists
 * instead of on arguments. The constructor copies names and marks from the lists into two
 * multi-selection boxes, and accept() copies the selection back by position. The lists must
 * therefore be filled before the dialog is constructed and keep their order while it is open.
 * Leaving the dialog without OK keeps the old marks.
 */
#include "graphs/common/TPtLabelForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace graphs {

// The list is created on the first call and lives until the program ends, so marks carry over from
// one dialog to the next until a caller refills it.
LabelPickList& RowLabelPicks() {
    static LabelPickList list;
    return list;
}

LabelPickList& ColumnLabelPicks() {
    static LabelPickList list;
    return list;
}

TPtLabelForm::TPtLabelForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Label Points"));
    auto* grid = new QGridLayout(this);
    rowCaption_ = NewControl<QLabel>(this, "StandsLabel");
    columnCaption_ = NewControl<QLabel>(this, "SpeciesLabel");
    rows_ = NewControl<QListWidget>(this, "StandsListBox");
    columns_ = NewControl<QListWidget>(this, "SpeciesListBox");
    auto* rowsClear = NewControl<QPushButton>(this, "StandsClearButton", QStringLiteral("Clear"));
    auto* columnsClear = NewControl<QPushButton>(this, "SpeciesClearButton", QStringLiteral("Clear"));
    grid->addWidget(rowCaption_, 0, 0);
    grid->addWidget(columnCaption_, 0, 1);
    grid->addWidget(rows_, 1, 0);
    grid->addWidget(columns_, 1, 1);
    grid->addWidget(rowsClear, 2, 0);
    grid->addWidget(columnsClear, 2, 1);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::LabelPoints);
    grid->addWidget(buttons, 3, 0, 1, 2);

    // Each "Clear" empties its list's choice and is enabled while there is one.
    auto fill = [this](QListWidget* box, QLabel* label, QPushButton* clear, const LabelPickList& picks) {
        box->setSelectionMode(QAbstractItemView::MultiSelection);
        // A side with no points hides its box, caption and button together.
        const bool any = !picks.empty();
        box->setVisible(any);
        label->setVisible(any);
        clear->setVisible(any);
        for (const auto& [name, mark] : picks) {
            // Giving the box as parent appends the item and hands over ownership. This has to come
            // first, because selecting an item that is in no list has no effect.
            auto* item = new QListWidgetItem(name, box);
            item->setSelected(mark != 0);
        }
        auto update = [box, clear] { clear->setEnabled(!box->selectedItems().isEmpty()); };
        connect(box, &QListWidget::itemSelectionChanged, this, update);
        connect(clear, &QPushButton::clicked, box, &QListWidget::clearSelection);
        // The marks were set before the signal was connected, so the button's first state is
        // worked out here.
        update();
    };
    fill(rows_, rowCaption_, rowsClear, RowLabelPicks());
    fill(columns_, columnCaption_, columnsClear, ColumnLabelPicks());
}

void TPtLabelForm::setRowCaption(const QString& text) {
    rowCaption_->setText(text);
}

void TPtLabelForm::setColumnCaption(const QString& text) {
    columnCaption_->setText(text);
}

void TPtLabelForm::accept() {
    auto store = [](QListWidget* box, LabelPickList& picks) {
        // Item i belongs to pick i because fill() added them in order. The second bound guards
        // against a list shortened while the dialog was open.
        for (int i = 0; i < box->count() && i < static_cast<int>(picks.size()); ++i)
            picks[static_cast<size_t>(i)].second = box->item(i)->isSelected() ? 1 : 0;
    };
    store(rows_, RowLabelPicks());
    store(columns_, ColumnLabelPicks());
    QDialog::accept();
}

} // namespace graphs
