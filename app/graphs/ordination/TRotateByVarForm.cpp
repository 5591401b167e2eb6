/*
 * Offers the variables of one matrix in a list and reports which one was picked. The list shows
 * one line per name, and position in the list is translated into a matrix column through the
 * stored column numbers. OK without a selection does not close the dialog with a result.
 */
#include "graphs/ordination/TRotateByVarForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace graphs {

TRotateByVarForm::TRotateByVarForm(const QString& slotName, const QString& columnEntity,
                                   const QStringList& names, std::vector<int> columns, int lastPosition,
                                   QWidget* parent)
    : QDialog(parent), columns_(std::move(columns)) {
    setWindowTitle(QStringLiteral("Rotate By Variable ") + slotName + QStringLiteral(" Matrix"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewControl<QLabel>(this, "EntityLabel", columnEntity));
    variables_ = NewControl<QListWidget>(this, "VariableListBox");
    // Each name needs an entry at the same index in columns. The number shown counts from 1:
    // column 7 is listed as 8.
    for (int i = 0; i < names.size(); ++i)
        variables_->addItem(QString::number(columns_[static_cast<size_t>(i)] + 1) + QStringLiteral("  ") +
                            names[i]);
    // A position outside the list, such as -1, selects nothing here.
    if (lastPosition >= 0 && lastPosition < variables_->count())
        variables_->setCurrentRow(lastPosition);
    layout->addWidget(variables_);
    layout->addWidget(makeOkCancelHelpBox(*this, help::RotateByVariable));
}

int TRotateByVarForm::position() const {
    const auto selected = variables_->selectedItems();
    return selected.isEmpty() ? -1 : variables_->row(selected.first());
}

// With columns 0, 3 and 7, list position 2 gives column 7. Without a selection the result is -1,
// which callers must not use as an index.
int TRotateByVarForm::column() const {
    const int p = position();
    return p >= 0 && p < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(p)] : -1;
}

void TRotateByVarForm::accept() {
    if (position() < 0) {
        // OK keeps the list open for a choice; Cancel gives up.
        if (platform::ui().messageBox(platform::MsgKind::Warning,
                                      QStringLiteral("Nothing selected.  Select one item in list."),
                                      QString(), platform::Ok | platform::Cancel) != platform::Ok)
            QDialog::reject();
        return;
    }
    QDialog::accept();
}

} // namespace graphs
