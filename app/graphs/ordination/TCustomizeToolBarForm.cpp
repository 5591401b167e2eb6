#include "graphs/ordination/TCustomizeToolBarForm.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/ToolBarListBox.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace graphs {

namespace {
constexpr int kItemCount = 25; // the separator and items 1..24
}

TCustomizeToolBarForm::TCustomizeToolBarForm(GraphState& state, std::function<QString(int)> itemText,
                                             std::function<QIcon(int)> itemIcon, QWidget* parent)
    : QDialog(parent), state_(state), text_(std::move(itemText)), icon_(std::move(itemIcon)),
      list_(CustomToolBarList()) {
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available / Maximized Toolbar Buttons"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Customized / Minimized Toolbar Buttons"), this), 0, 1);
    AvailableListBox = new ToolBarListBox(this);
    CustomizedListBox = new ToolBarListBox(this);
    for (ToolBarListBox* l : {AvailableListBox, CustomizedListBox}) {
        l->setMinimumSize(260, 21 * 12);
        l->setIconSize(QSize(54, 21));
    }
    grid->addWidget(AvailableListBox, 1, 0);
    grid->addWidget(CustomizedListBox, 1, 1);
    const TGraphOptions& o = state_.graphOptions;
    ToggleOverlayCheckBox = new QCheckBox(QStringLiteral("Toggle Overlay Buttons On/Off"), this);
    MinimizeCheckBox = new QCheckBox(QStringLiteral("Minmize toolbar"), this);
    HideToolBarCheckBox = new QCheckBox(QStringLiteral("Hide Toolbar"), this);
    ToggleOverlayCheckBox->setChecked(o.ToggleOverlayButtons);
    MinimizeCheckBox->setChecked(o.MinToolBar);
    HideToolBarCheckBox->setChecked(o.HideToolBar);
    grid->addWidget(ToggleOverlayCheckBox, 2, 0, 1, 2);
    grid->addWidget(MinimizeCheckBox, 3, 0, 1, 2);
    grid->addWidget(HideToolBarCheckBox, 4, 0, 1, 2);
    connect(MinimizeCheckBox, &QCheckBox::clicked, this, [this] { minimizeClicked_ = true; });
    DefaultsButton = new QPushButton(QStringLiteral("&Defaults"), this);
    DefaultsButton->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    ClearButton = new QPushButton(QStringLiteral("Clear"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(DefaultsButton, QDialogButtonBox::ResetRole);
    buttons->addButton(ClearButton, QDialogButtonBox::ResetRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    grid->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, help, help::CustomizeToolbar);
    connect(DefaultsButton, &QPushButton::clicked, this, [this] {
        list_.setDefaults();
        fill();
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        list_.clear();
        fill();
    });

    // Drops: anything on the customized list; on the available list only
    // entries of the customized one (which are then deleted).
    CustomizedListBox->acceptsDrop = [this](QListWidget* source, int row) {
        if (source == AvailableListBox)
            return true;
        return source == CustomizedListBox && !(row >= 0 && CustomizedListBox->item(row)->isSelected());
    };
    CustomizedListBox->dropped = [this](QListWidget* source, int row) { DropOnCustomized(source, row); };
    AvailableListBox->acceptsDrop = [this](QListWidget* source, int) {
        return source == CustomizedListBox && CustomizedListBox->count() > 0;
    };
    AvailableListBox->dropped = [this](QListWidget* source, int) { DropOnAvailable(source); };
    CustomizedListBox->deletePressed = [this] { DeleteSelected(); };
    connect(AvailableListBox, &QListWidget::itemSelectionChanged, this,
            [this] { fill(selectedRows(CustomizedListBox)); });
    fill();
}

std::vector<int> TCustomizeToolBarForm::selectedRows(QListWidget* list) const {
    std::vector<int> rows;
    for (QListWidgetItem* i : list->selectedItems())
        rows.push_back(list->row(i));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TCustomizeToolBarForm::fill(const std::vector<int>& select) {
    // The available list keeps its entries and its selection; its silver
    // marks follow the customized list.
    const QSignalBlocker block(AvailableListBox);
    if (AvailableListBox->count() != kItemCount) {
        AvailableListBox->clear();
        for (int item = 0; item < kItemCount; ++item) {
            auto* entry = new QListWidgetItem(icon_ ? icon_(item) : QIcon(), text_(item), AvailableListBox);
            entry->setData(Qt::UserRole, item);
        }
    }
    for (int item = 0; item < kItemCount; ++item) {
        QListWidgetItem* entry = AvailableListBox->item(item);
        const bool marked = item != 0 && list_.contains(item) && !entry->isSelected();
        entry->setBackground(marked ? QBrush(QColor(192, 192, 192)) : QBrush());
    }
    CustomizedListBox->clear();
    for (int item : list_.items()) {
        auto* entry = new QListWidgetItem(icon_ ? icon_(item) : QIcon(), text_(item), CustomizedListBox);
        entry->setData(Qt::UserRole, item);
    }
    for (int row : select)
        if (row >= 0 && row < CustomizedListBox->count())
            CustomizedListBox->item(row)->setSelected(true);
}

void TCustomizeToolBarForm::DropOnCustomized(QListWidget* source, int row) {
    if (source == AvailableListBox) {
        std::vector<int> items;
        for (int r : selectedRows(AvailableListBox))
            items.push_back(AvailableListBox->item(r)->data(Qt::UserRole).toInt());
        std::vector<int> added;
        const std::vector<int> refused = list_.add(items, row, &added);
        fill(added);
        for (int item : refused)
            platform::ui().messageBox(platform::MsgKind::Information,
                                      text_(item) +
                                          QStringLiteral("\r\rCustomized Toolbar already has this button"));
    } else if (source == CustomizedListBox) {
        const std::vector<int> rows = selectedRows(CustomizedListBox);
        if (rows.empty() || (row >= 0 && std::find(rows.begin(), rows.end(), row) != rows.end()))
            return;
        fill(list_.move(rows, row));
    }
}

void TCustomizeToolBarForm::DropOnAvailable(QListWidget* source) {
    if (source == CustomizedListBox)
        DeleteSelected();
}

void TCustomizeToolBarForm::DeleteSelected() {
    list_.remove(selectedRows(CustomizedListBox));
    fill();
}

void TCustomizeToolBarForm::accept() {
    CustomToolBarList() = list_.items();
    if (!MinimizeCheckBox->isChecked() && !minimizeClicked_ &&
        platform::ui().messageBox(
            platform::MsgKind::Confirmation,
            QStringLiteral("Do you want to minimize to display your customized toolbar?"), QString(),
            platform::Yes | platform::No) == platform::Yes)
        MinimizeCheckBox->setChecked(true);
    TGraphOptions& o = state_.graphOptions;
    o.ToggleOverlayButtons = ToggleOverlayCheckBox->isChecked();
    o.MinToolBar = MinimizeCheckBox->isChecked();
    o.HideToolBar = HideToolBarCheckBox->isChecked();
    QDialog::accept();
}

} // namespace graphs
