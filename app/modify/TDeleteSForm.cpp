#include "modify/TDeleteSForm.h"

#include "modify/DeleteCorresponding.h"
#include "modify/ModifyDialogParts.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

TDeleteSForm::TDeleteSForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           std::vector<tavrel::app::ChoiceItem>& list, const std::vector<std::string>& types,
                           int target, int rowCol, std::function<bool()> mainAndTraitsMatch, QWidget* parent)
    : ChoiceListDialog(
          QStringLiteral("Delete"), help::DeleteRowsColumns, Kind::KeepMarks, list,
          rowCol == 1 ? types : std::vector<std::string>{}, [](int) { return true; }, parent),
      mainAndTraitsMatch_(std::move(mainAndTraitsMatch)) {
    ActionLabel->setText(QStringLiteral("to delete"));
    AllColumnsButton->hide();
    ExcludedLabel->hide();
    AllCVarsButton = new QPushButton(QStringLiteral("All C Vars"), this);
    AllQVarsButton = new QPushButton(QStringLiteral("All Q Vars"), this);
    AllCVarsButton->setStyleSheet(QStringLiteral("color: %1").arg(modify::CategoricalColor().name()));
    AllQVarsButton->setStyleSheet(QStringLiteral("color: %1").arg(modify::QuantitativeColor().name()));
    const auto has = [&](const char* type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    AllCVarsButton->setEnabled(has("C"));
    AllQVarsButton->setEnabled(has("Q"));
    for (QPushButton* b : {AllCVarsButton, AllQVarsButton}) {
        b->setAutoDefault(false);
        b->setVisible(rowCol == 1);
        body()->addWidget(b);
    }
    const auto selectType = [this, types](const char* type) {
        for (int r = 0; r < SpeciesListBox->count(); ++r) {
            QListWidgetItem* item = SpeciesListBox->item(r);
            const auto e = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
            item->setSelected(e < types.size() && types[e] == type);
        }
    };
    connect(AllCVarsButton, &QPushButton::clicked, this, [selectType] { selectType("C"); });
    connect(AllQVarsButton, &QPushButton::clicked, this, [selectType] { selectType("Q"); });
    DeleteCoorespoindingCheckBox = new DeleteCorresponding(options, table, target, rowCol, true, this);
    body()->addWidget(DeleteCoorespoindingCheckBox);
}

bool TDeleteSForm::ChecksPass() {
    return ChoiceListDialog::ChecksPass() && DeleteCoorespoindingCheckBox->Passes(mainAndTraitsMatch_);
}
