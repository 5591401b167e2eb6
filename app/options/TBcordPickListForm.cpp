#include "options/TBcordPickListForm.h"

#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

using namespace tavrel::app;

TBcordPickListForm::TBcordPickListForm(tavrel::app::SlotTable& table, std::vector<ChoiceItem>& endpoints,
                                       QWidget* parent)
    : SetupDialog(QStringLiteral("Bray-Curtis Subjective Endpoints"), help::BrayCurtis, DefaultsKind::None,
                  parent),
      endpoints_(endpoints) {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select TWO"), this));
    RowLabel = new QLabel(platform::fromFileText(table.record(MainSlot).rowEntity), this);
    top->addWidget(RowLabel);
    top->addWidget(new QLabel(QStringLiteral("endpoints for"), this));
    AxisLabel = new QLabel(this);
    top->addWidget(AxisLabel);
    top->addStretch();
    body()->addLayout(top);
    BcordListBox = new QListWidget(this);
    BcordListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& name : table.record(MainSlot).rowNames)
        BcordListBox->addItem(platform::fromFileText(name));
    body()->addWidget(BcordListBox);
}

bool TBcordPickListForm::ChecksPass() {
    const int count = static_cast<int>(BcordListBox->selectedItems().size());
    if (count == 2)
        return true;
    const QString text = QStringLiteral("You selected ") + QString::number(count) +
                         QStringLiteral(" endpoints.\rYou must select exactly TWO endpoints.");
    if (platform::ui().messageBox(platform::MsgKind::Error, text, QString(), platform::Ok | platform::Cancel,
                                  platform::Ok) == platform::Cancel)
        reject();
    return Refuse(BcordListBox);
}

void TBcordPickListForm::Store() {
    // In list order, whatever order they were clicked in.
    for (int i = 0; i < BcordListBox->count(); ++i)
        if (BcordListBox->item(i)->isSelected())
            endpoints_.push_back({platform::toFileText(BcordListBox->item(i)->text(), 12), true});
}
