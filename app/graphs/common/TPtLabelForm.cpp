#include "graphs/common/TPtLabelForm.h"

#include "base/DialogButtons.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace graphs {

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
    StandsLabel = new QLabel(this);
    SpeciesLabel = new QLabel(this);
    StandsListBox = new QListWidget(this);
    SpeciesListBox = new QListWidget(this);
    StandsClearButton = new QPushButton(QStringLiteral("Clear"), this);
    SpeciesClearButton = new QPushButton(QStringLiteral("Clear"), this);
    grid->addWidget(StandsLabel, 0, 0);
    grid->addWidget(SpeciesLabel, 0, 1);
    grid->addWidget(StandsListBox, 1, 0);
    grid->addWidget(SpeciesListBox, 1, 1);
    grid->addWidget(StandsClearButton, 2, 0);
    grid->addWidget(SpeciesClearButton, 2, 1);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::LabelPoints);
    grid->addWidget(buttons, 3, 0, 1, 2);

    auto fill = [](QListWidget* box, QLabel* label, QPushButton* clear, const LabelPickList& picks) {
        box->setSelectionMode(QAbstractItemView::MultiSelection);
        const bool any = !picks.empty();
        box->setVisible(any);
        label->setVisible(any);
        clear->setVisible(any);
        for (const auto& [name, mark] : picks) {
            auto* item = new QListWidgetItem(name, box);
            item->setSelected(mark != 0);
        }
    };
    fill(StandsListBox, StandsLabel, StandsClearButton, RowLabelPicks());
    fill(SpeciesListBox, SpeciesLabel, SpeciesClearButton, ColumnLabelPicks());
    connect(StandsListBox, &QListWidget::itemSelectionChanged, this, &TPtLabelForm::updateClear);
    connect(SpeciesListBox, &QListWidget::itemSelectionChanged, this, &TPtLabelForm::updateClear);
    connect(StandsClearButton, &QPushButton::clicked, StandsListBox, &QListWidget::clearSelection);
    connect(SpeciesClearButton, &QPushButton::clicked, SpeciesListBox, &QListWidget::clearSelection);
    updateClear();
}

void TPtLabelForm::updateClear() {
    StandsClearButton->setEnabled(!StandsListBox->selectedItems().isEmpty());
    SpeciesClearButton->setEnabled(!SpeciesListBox->selectedItems().isEmpty());
}

void TPtLabelForm::accept() {
    auto store = [](QListWidget* box, LabelPickList& picks) {
        for (int i = 0; i < box->count() && i < static_cast<int>(picks.size()); ++i)
            picks[static_cast<size_t>(i)].second = box->item(i)->isSelected() ? 1 : 0;
    };
    store(StandsListBox, RowLabelPicks());
    store(SpeciesListBox, ColumnLabelPicks());
    QDialog::accept();
}

} // namespace graphs
