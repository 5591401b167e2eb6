/*
 * Lets the user pick one column of the grouping matrix and gives derived dialogs its index, name
 * and type. The constructor settles the slot from MRPPGroupingMatrix and fills the list and
 * columns_ in step, so a list row leads to its matrix column even when other columns are left out.
 * The Selected methods go through that mapping and read names and types from the slot table at
 * each call, so the table's columns must stay unchanged while the dialog is open. SelectedName and
 * SelectedType need a selection, which ChecksPass establishes.
 */
#include "options/core/OptionValues.h"

#include "options/GroupVariableForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

using namespace tavrel::app;

namespace {
const QColor CategoricalColor(0, 0, 255);
const QColor QuantitativeColor(0, 128, 0);
} // namespace

GroupVariableForm::GroupVariableForm(tavrel::app::GroupingSelection& selection,
                                     tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     const QString& caption, const QString& variableLabel,
                                     bool categoricalOnly, help::Topic helpContext, QWidget* parent)
    : TableOptionsDialog(caption, helpContext, DefaultsKind::None, options, table, parent),
      selection_(selection), slot_(options.MRPPGroupingMatrix == 1 ? SecondSlot : MainSlot) {
    const TChildParams& grouping = table_.record(slot_);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select ONE"), this));
    auto* variable = NewControl<QLabel>(this, "VariableLabel", variableLabel);
    QFont bold = variable->font();
    bold.setBold(true);
    variable->setFont(bold);
    top->addWidget(variable);
    top->addWidget(new QLabel(QStringLiteral("variable"), this));
    top->addStretch();
    body()->addLayout(top);
    body()->addWidget(NewControl<QLabel>(this, "ColLabel", platform::fromFileText(grouping.columnEntity)));
    body()->addWidget(NewControl<QLabel>(this, "MatrixLabel",
                                         QStringLiteral("from ") + platform::fromFileText(grouping.name) +
                                             QStringLiteral(" Matrix")));
    variables_ = NewControl<QListWidget>(this, "VariableListBox");
    variables_->setSelectionMode(QAbstractItemView::SingleSelection);
    body()->addWidget(variables_);

    for (std::size_t c = 0; c < grouping.columnNames.size(); ++c) {
        // A column without a stored type counts as not categorical: with three names and two
        // types, the third is shown in green, or left out under categoricalOnly.
        const bool categorical = c < grouping.columnTypes.size() && grouping.columnTypes[c] == "C";
        if (categoricalOnly && !categorical)
            continue;
        auto* item = new QListWidgetItem(platform::fromFileText(grouping.columnNames[c]), variables_);
        item->setForeground(categorical || categoricalOnly ? CategoricalColor : QuantitativeColor);
        // Must be pushed once for each item added. With categoricalOnly and only columns 1 and 2
        // of type C, columns_ is {1, 2}, so list row 0 means matrix column 1.
        columns_.push_back(static_cast<int>(c));
    }
}

int GroupVariableForm::SelectedColumn() const {
    // A list item can be current without being selected, so both are asked; otherwise a cleared
    // selection could still yield a column.
    const int row =
        variables_->currentItem() && variables_->currentItem()->isSelected() ? variables_->currentRow() : -1;
    return row >= 0 && row < static_cast<int>(columns_.size()) ? columns_[static_cast<std::size_t>(row)] : -1;
}

std::string GroupVariableForm::SelectedName() const {
    // Needs a selection: -1 cast to an unsigned index would lie far outside the names.
    return table_.record(slot_).columnNames[static_cast<std::size_t>(SelectedColumn())].substr(0, 12);
}

std::optional<std::string> GroupVariableForm::SelectedType() const {
    const TChildParams& grouping = table_.record(slot_);
    // Any shortage of types gives no answer, even if the selected column itself has one.
    if (grouping.columnTypes.size() < grouping.columnNames.size())
        return std::nullopt;
    return grouping.columnTypes[static_cast<std::size_t>(SelectedColumn())];
}

void GroupVariableForm::SelectName(const std::string& name) {
    // The old selection goes first, so an empty or unlisted name leaves none. Among equal names
    // the first entry is taken.
    variables_->clearSelection();
    variables_->setCurrentRow(-1);
    const std::vector<std::string>& names = table_.record(slot_).columnNames;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (!name.empty() && names[static_cast<std::size_t>(columns_[i])] == name) {
            variables_->setCurrentRow(static_cast<int>(i));
            return;
        }
}

bool GroupVariableForm::ChecksPass() {
    if (SelectedColumn() >= 0)
        return true;
    if (platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("You selected 0 variables.\rYou must select exactly ONE variable."), QString(),
            platform::Ok | platform::Cancel, platform::Ok) == platform::Cancel)
        reject();
    // Also reached after reject(): the false result keeps accept() from storing and closing as
    // accepted.
    return Refuse(variables_);
}
