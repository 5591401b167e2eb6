#include "graphs/ordination/TCustomizeToolBarForm.h"

#include "base/DialogControls.h"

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
    available_ = NewControl<ToolBarListBox>(this, "AvailableListBox");
    customized_ = NewControl<ToolBarListBox>(this, "CustomizedListBox");
    for (ToolBarListBox* l : {available_, customized_}) {
        l->setMinimumSize(260, 21 * 12);
        l->setIconSize(QSize(54, 21));
    }
    grid->addWidget(available_, 1, 0);
    grid->addWidget(customized_, 1, 1);
    auto* toggleOverlay =
        NewControl<QCheckBox>(this, "ToggleOverlayCheckBox", QStringLiteral("Toggle Overlay Buttons On/Off"));
    minimize_ = NewControl<QCheckBox>(this, "MinimizeCheckBox", QStringLiteral("Minmize toolbar"));
    auto* hide = NewControl<QCheckBox>(this, "HideToolBarCheckBox", QStringLiteral("Hide Toolbar"));
    fields_.flag(toggleOverlay, &TGraphOptions::ToggleOverlayButtons);
    fields_.flag(minimize_, &TGraphOptions::MinToolBar);
    fields_.flag(hide, &TGraphOptions::HideToolBar);
    fields_.load(state_.graphOptions);
    grid->addWidget(toggleOverlay, 2, 0, 1, 2);
    grid->addWidget(minimize_, 3, 0, 1, 2);
    grid->addWidget(hide, 4, 0, 1, 2);
    connect(minimize_, &QCheckBox::clicked, this, [this] { minimizeClicked_ = true; });
    auto* defaults = NewControl<QPushButton>(this, "DefaultsButton", QStringLiteral("&Defaults"));
    defaults->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    auto* clear = NewControl<QPushButton>(this, "ClearButton", QStringLiteral("Clear"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(defaults, QDialogButtonBox::ResetRole);
    buttons->addButton(clear, QDialogButtonBox::ResetRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    grid->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, help, help::CustomizeToolbar);
    connect(defaults, &QPushButton::clicked, this, [this] {
        list_.setDefaults();
        fill();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        list_.clear();
        fill();
    });

    // Drops: anything on the customized list; on the available list only
    // entries of the customized one (which are then deleted).
    customized_->acceptsDrop = [this](QListWidget* source, int row) {
        if (source == available_)
            return true;
        return source == customized_ && !(row >= 0 && customized_->item(row)->isSelected());
    };
    customized_->dropped = [this](QListWidget* source, int row) { DropOnCustomized(source, row); };
    available_->acceptsDrop = [this](QListWidget* source, int) {
        return source == customized_ && customized_->count() > 0;
    };
    available_->dropped = [this](QListWidget* source, int) { DropOnAvailable(source); };
    customized_->deletePressed = [this] { DeleteSelected(); };
    connect(available_, &QListWidget::itemSelectionChanged, this,
            [this] { fill(selectedRows(customized_)); });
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
    const QSignalBlocker block(available_);
    if (available_->count() != kItemCount) {
        available_->clear();
        for (int item = 0; item < kItemCount; ++item) {
            auto* entry = new QListWidgetItem(icon_ ? icon_(item) : QIcon(), text_(item), available_);
            entry->setData(Qt::UserRole, item);
        }
    }
    for (int item = 0; item < kItemCount; ++item) {
        QListWidgetItem* entry = available_->item(item);
        const bool marked = item != 0 && list_.contains(item) && !entry->isSelected();
        entry->setBackground(marked ? QBrush(QColor(192, 192, 192)) : QBrush());
    }
    customized_->clear();
    for (int item : list_.items()) {
        auto* entry = new QListWidgetItem(icon_ ? icon_(item) : QIcon(), text_(item), customized_);
        entry->setData(Qt::UserRole, item);
    }
    for (int row : select)
        if (row >= 0 && row < customized_->count())
            customized_->item(row)->setSelected(true);
}

void TCustomizeToolBarForm::DropOnCustomized(QListWidget* source, int row) {
    if (source == available_) {
        std::vector<int> items;
        for (int r : selectedRows(available_))
            items.push_back(available_->item(r)->data(Qt::UserRole).toInt());
        std::vector<int> added;
        const std::vector<int> refused = list_.add(items, row, &added);
        fill(added);
        for (int item : refused)
            platform::ui().messageBox(platform::MsgKind::Information,
                                      text_(item) +
                                          QStringLiteral("\r\rCustomized Toolbar already has this button"));
    } else if (source == customized_) {
        const std::vector<int> rows = selectedRows(customized_);
        if (rows.empty() || (row >= 0 && std::find(rows.begin(), rows.end(), row) != rows.end()))
            return;
        fill(list_.move(rows, row));
    }
}

void TCustomizeToolBarForm::DropOnAvailable(QListWidget* source) {
    if (source == customized_)
        DeleteSelected();
}

void TCustomizeToolBarForm::DeleteSelected() {
    list_.remove(selectedRows(customized_));
    fill();
}

void TCustomizeToolBarForm::accept() {
    CustomToolBarList() = list_.items();
    if (!minimize_->isChecked() && !minimizeClicked_ &&
        platform::ui().messageBox(
            platform::MsgKind::Confirmation,
            QStringLiteral("Do you want to minimize to display your customized toolbar?"), QString(),
            platform::Yes | platform::No) == platform::Yes)
        minimize_->setChecked(true);
    fields_.store(state_.graphOptions);
    QDialog::accept();
}

} // namespace graphs
