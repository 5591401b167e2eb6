/*
 * Adapts the general choice list to deletion by name: the constructor rewords or hides controls
 * the base class made and adds two buttons that select columns by type. A click on one of them
 * walks the list and compares each item's type, found through the index stored in the item.
 * ChecksPass joins the base check with that of the DeleteCorresponding control.
 */
#include "modify/TDeleteSForm.h"

#include "base/DialogControls.h"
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
    // The base class made these controls, and they are found by object name, so a name changed
    // there must be changed here too.
    ControlOf<QLabel>(*this, "ActionLabel")->setText(QStringLiteral("to delete"));
    ControlOf<QPushButton>(*this, "AllColumnsButton")->hide();
    ControlOf<QLabel>(*this, "ExcludedLabel")->hide();
    auto* entity = ControlOf<QLabel>(*this, "RowColLabel");
    QFont bold = entity->font();
    bold.setBold(true);
    entity->setFont(bold);
    auto* allC = NewControl<QPushButton>(this, "AllCVarsButton", QStringLiteral("All C Vars"));
    auto* allQ = NewControl<QPushButton>(this, "AllQVarsButton", QStringLiteral("All Q Vars"));
    allC->setStyleSheet(QStringLiteral("color: %1").arg(modify::CategoricalColor().name()));
    allQ->setStyleSheet(QStringLiteral("color: %1").arg(modify::QuantitativeColor().name()));
    const auto has = [&](const char* type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    // A type button is enabled when at least one column has that type. For rows both buttons are
    // hidden.
    allC->setEnabled(has("C"));
    allQ->setEnabled(has("Q"));
    for (QPushButton* b : {allC, allQ}) {
        b->setAutoDefault(false);
        b->setVisible(rowCol == 1);
        body()->addWidget(b);
    }
    auto* items = ControlOf<QListWidget>(*this, "SpeciesListBox");
    // The list of types is captured by value, because the clicks come after the constructor has
    // returned and its reference argument may be gone.
    const auto selectType = [items, types](const char* type) {
        for (int r = 0; r < items->count(); ++r) {
            QListWidgetItem* item = items->item(r);
            // The item's user data, not its place in the list, is the index into types. A negative
            // index turns into a huge unsigned number and fails the size test below.
            const auto e = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
            // Items of other types are deselected, so a click replaces the selection. With types
            // C, Q, C, "All C Vars" selects entries 0 and 2 and clears 1.
            item->setSelected(e < types.size() && types[e] == type);
        }
    };
    connect(allC, &QPushButton::clicked, this, [selectType] { selectType("C"); });
    connect(allQ, &QPushButton::clicked, this, [selectType] { selectType("Q"); });
    corresponding_ = NewControl<DeleteCorresponding>(this, "DeleteCoorespoindingCheckBox", options, table,
                                                     target, rowCol, true);
    body()->addWidget(corresponding_);
}

bool TDeleteSForm::ChecksPass() {
    // The corresponding items are checked only after the base check has passed.
    return ChoiceListDialog::ChecksPass() && corresponding_->Passes(mainAndTraitsMatch_);
}
