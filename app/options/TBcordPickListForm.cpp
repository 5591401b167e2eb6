/*
 * Lists the rows of the main matrix, lets the user mark two of them for one axis and appends their
 * names to the caller's list. The axis label gets its text from SetAxis, so call that before the
 * dialog is shown. On OK, ChecksPass lets only a selection of exactly two rows through to Store.
 */
#include "options/TBcordPickListForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

using namespace tavrel::app;

// The endpoints list is held by reference, so the caller's vector has to outlive the dialog.
TBcordPickListForm::TBcordPickListForm(tavrel::app::SlotTable& table, std::vector<ChoiceItem>& endpoints,
                                       QWidget* parent)
    : SetupDialog(QStringLiteral("Bray-Curtis Subjective Endpoints"), help::BrayCurtis, DefaultsKind::None,
                  parent),
      endpoints_(endpoints) {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select TWO"), this));
    top->addWidget(
        NewControl<QLabel>(this, "RowLabel", platform::fromFileText(table.record(MainSlot).rowEntity)));
    top->addWidget(new QLabel(QStringLiteral("endpoints for"), this));
    axis_ = NewControl<QLabel>(this, "AxisLabel");
    top->addWidget(axis_);
    top->addStretch();
    body()->addLayout(top);
    rows_ = NewControl<QListWidget>(this, "BcordListBox");
    // In this mode a click toggles one row and leaves the others as they are. The number of marked
    // rows is not limited until OK.
    rows_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& name : table.record(MainSlot).rowNames)
        rows_->addItem(platform::fromFileText(name));
    body()->addWidget(rows_);
}

void TBcordPickListForm::SetAxis(int axis) {
    axis_->setText(QStringLiteral("Axis ") + QString::number(axis));
}

bool TBcordPickListForm::ChecksPass() {
    const int count = static_cast<int>(rows_->selectedItems().size());
    if (count == 2)
        return true;
    // With three rows marked the message reports 3 endpoints. Cancel closes the dialog, OK returns
    // to the list, and neither stores anything.
    const QString text = QStringLiteral("You selected ") + QString::number(count) +
                         QStringLiteral(" endpoints.\rYou must select exactly TWO endpoints.");
    if (platform::ui().messageBox(platform::MsgKind::Error, text, QString(), platform::Ok | platform::Cancel,
                                  platform::Ok) == platform::Cancel)
        reject();
    return Refuse(rows_);
}

// Appends without clearing, so endpoints stored earlier stay in front: storing for two axes adds
// four items, two for each axis.
void TBcordPickListForm::Store() {
    // In list order, whatever order they were clicked in.
    for (int i = 0; i < rows_->count(); ++i)
        if (rows_->item(i)->isSelected())
            endpoints_.push_back({platform::toFileText(rows_->item(i)->text(), 12), true});
}
