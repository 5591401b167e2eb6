/*
 * Asks how tree sizes were measured and which trees to leave out, working on the TreeDataOptions
 * record. The constructor binds the controls and loads the record. accept() checks the numbers
 * from their texts and stores the record only after the checks pass. The cutoff depends on its
 * check box for validation only; its edit stays open whether the box is ticked or not.
 */
#include "options/core/OptionValues.h"

#include "main/transfer/TTreeDataForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavrel::app;

TTreeDataForm::TTreeDataForm(OptionValues& options, QWidget* parent)
    : TransferSettingsDialog(options, parent) {
    setWindowTitle(QStringLiteral("Tree Data"));
    setObjectName(QStringLiteral("TTreeDataForm"));
    auto* layout = new QVBoxLayout(this);
    QButtonGroup* units = nullptr;
    // Button ids follow the order of this list, from 0 for "DBH, cm" to 4 for "Basal area, sq.
    // in", so a new unit in the middle would shift the ids after it.
    layout->addWidget(TransferDialogButtons::radioBox(
        this, QStringLiteral("Units For Tree Data"),
        {"DBH, cm", "DBH, in", "Basal area, sq. cm", "Basal area, sq. dm", "Basal area, sq. in"}, 0, units));
    units->setObjectName(QStringLiteral("UnitsRadioGroup"));
    auto* form = new QFormLayout;
    quadratSize_ = NewControl<QLineEdit>(this, "QuadratSizeEdit");
    // Eight characters are just enough for both limits used in accept(): 0.000001 and 10000000 are
    // each eight long. The binding below is given the same length.
    quadratSize_->setMaxLength(8);
    SetDecimalEntry(quadratSize_);
    form->addRow(QStringLiteral("Quadrat size in hectares ="), quadratSize_);
    layout->addLayout(form);
    excludeTrees_ = NewControl<QCheckBox>(this, "ExcludeTreesCheckBox",
                                          QStringLiteral("Exclude trees below certain size"));
    layout->addWidget(excludeTrees_);
    auto* cutoff = new QFormLayout;
    treeCutoff_ = NewControl<QLineEdit>(this, "TreeCutoffEdit");
    treeCutoff_->setMaxLength(8);
    SetDecimalEntry(treeCutoff_);
    cutoff->addRow(QStringLiteral("Tree size cutoff      <"), treeCutoff_);
    layout->addLayout(cutoff);
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportCompact));

    fields_.buttons(units, &TTreeDataOptions::TreeDataUnits);
    fields_.text(quadratSize_, &TTreeDataOptions::QuadratSize, 8);
    fields_.flag(excludeTrees_, &TTreeDataOptions::ExcludeTrees);
    fields_.text(treeCutoff_, &TTreeDataOptions::TreeCutOff, 8);
    fields_.load(options_.TreeDataOptions);
}

void TTreeDataForm::accept() {
    // The lower limit is above zero, so a quadrat size of 0 does not pass, whereas the cutoff
    // range below starts at 0.
    if (!CheckRealEdit(quadratSize_->text(), false, 0.000001f, 10000000.0f)) {
        quadratSize_->setFocus();
        return;
    }
    // The cutoff is checked only when it will be applied, so a blank or stale value does not block
    // OK while the box is unticked.
    if (excludeTrees_->isChecked() && !CheckRealEdit(treeCutoff_->text(), false, 0.0f, 10000.0f)) {
        treeCutoff_->setFocus();
        return;
    }
    fields_.store(options_.TreeDataOptions);
    QDialog::accept();
}
