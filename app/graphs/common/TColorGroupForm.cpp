/*
 * A list of variable names lets the user pick the one that groups the points. The constructor
 * fills it from the coding state, or a caller supplies names through listVariables. The row number
 * serves as the variable's index throughout, and done writes it back to the shared state.
 */
#include "graphs/common/TColorGroupForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/core/GroupCoding.h"
#include "platform/TextCodec.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace graphs {

TColorGroupForm::TColorGroupForm(GroupCodingState& coding, QWidget* parent)
    : QDialog(parent), coding_(coding) {
    setWindowTitle(QStringLiteral("Select Grouping Variable"));
    auto* outer = new QVBoxLayout(this);
    variables_ = NewControl<QListWidget>(this, "ColorCategoryListBox");
    outer->addWidget(variables_);
    addCodingBoxes(*this, *outer);
    outer->addLayout(makeOkCancelHelpRow(*this, helpTopic_).layout);
    connect(variables_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    const GroupCodingState& g = coding_;
    if (g.groupVariableList) {
        for (const GroupVariable& v : *g.groupVariableList)
            variables_->addItem(platform::fromFileText(v.name));
        // A stored index outside the list leaves the selection alone.
        if (g.groupVariableIndex >= 0 && g.groupVariableIndex < variables_->count())
            variables_->setCurrentRow(g.groupVariableIndex);
    }
}

void TColorGroupForm::listVariables(const QStringList& names, int selected) {
    variables_->addItems(names);
    variables_->setCurrentRow(selected);
}

int TColorGroupForm::chosenVariable() const {
    return variables_->currentRow();
}

// OK, Cancel and a double-click all end here. The index is stored on acceptance with a current
// row, so a cancelled dialog or an empty list keeps the earlier choice.
void TColorGroupForm::done(int result) {
    if (result == QDialog::Accepted && variables_->currentRow() >= 0)
        coding_.groupVariableIndex = variables_->currentRow();
    QDialog::done(result);
}

} // namespace graphs
