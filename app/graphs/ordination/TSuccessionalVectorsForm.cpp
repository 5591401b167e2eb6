#include "graphs/ordination/TSuccessionalVectorsForm.h"

#include "base/DialogButtons.h"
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
    RowPatternButton = new QRadioButton(QStringLiteral("Row pattern"), box);
    ManualButton = new QRadioButton(QStringLiteral("Manual"), box);
    bl->addWidget(RowPatternButton);
    bl->addWidget(ManualButton);
    outer->addWidget(box);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::SuccessionalVectors);
    outer->addWidget(buttons);
    (state_.coding.vectors.vectorMethod == 1 ? ManualButton : RowPatternButton)->setChecked(true);
}

void TSuccessionalVectorsForm::accept() {
    state_.coding.vectors.vectorMethod = ManualButton->isChecked() ? 1 : 0;
    QDialog::accept();
}

} // namespace graphs
