/*
 * Offers a two-way choice held in a single option, TreeDataMain, without field bindings. The
 * constructor turns the stored value into the checked button, and accept() writes the button's id
 * back, so the order of the two labels defines the stored values.
 */
#include "options/core/OptionValues.h"

#include "main/transfer/TTreeMainForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavrel::app;

TTreeMainForm::TTreeMainForm(OptionValues& options, QWidget* parent)
    : TransferSettingsDialog(options, parent) {
    setWindowTitle(QStringLiteral("Main Matrix Tree Data"));
    setObjectName(QStringLiteral("TTreeMainForm"));
    auto* layout = new QVBoxLayout(this);
    // Only a stored 1 selects tree counts; any other value shows as basal areas.
    layout->addWidget(TransferDialogButtons::radioBox(this, QStringLiteral("Tree Data Main Matix"),
                                                      {"Use basal areas", "Use tree count data"},
                                                      options_.TreeDataMain == 1 ? 1 : 0, treeData_));
    treeData_->setObjectName(QStringLiteral("TreeDataRadioGroup"));
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportCompact));
}

void TTreeMainForm::accept() {
    // checkedId() is -1 when nothing is checked. Raising it to 0 before the cast keeps it from
    // becoming 65535 in the unsigned field.
    options_.TreeDataMain = static_cast<std::uint16_t>(std::max(0, treeData_->checkedId()));
    QDialog::accept();
}
