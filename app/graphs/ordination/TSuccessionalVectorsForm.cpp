/*
 * Offers two ways to define successional vectors as a pair of radio buttons, preset from the graph
 * state. The choice goes back to the state only in accept(), so Cancel leaves it as it was.
 */
#include "graphs/ordination/TSuccessionalVectorsForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace graphs {

TSuccessionalVectorsForm::TSuccessionalVectorsForm(GraphState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setWindowTitle(QStringLiteral("Successional Vectors"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Method"), this);
    auto* bl = new QVBoxLayout(box);
    auto* rowPattern = NewControl<QRadioButton>(box, "RowPatternButton", QStringLiteral("Row pattern"));
    manual_ = NewControl<QRadioButton>(box, "ManualButton", QStringLiteral("Manual"));
    bl->addWidget(rowPattern);
    bl->addWidget(manual_);
    outer->addWidget(box);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::SuccessionalVectors);
    // Only a stored 1 selects Manual; any other value falls back to the row pattern, so one button
    // is checked from the start.
    outer->addWidget(buttons);
    (state_.coding.vectors.vectorMethod == 1 ? manual_ : rowPattern)->setChecked(true);
}

void TSuccessionalVectorsForm::accept() {
    // Both buttons share one parent and exclude each other, so testing one of them is enough.
    state_.coding.vectors.vectorMethod = manual_->isChecked() ? 1 : 0;
    QDialog::accept();
}

} // namespace graphs
