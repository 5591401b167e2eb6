// Cluster flexible beta dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrBetaForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace tavrel::app;

// The edit and the check in ChecksPass divide the work: the filter limits which characters can be
// typed, and the range is tested only when the dialog's checks run.
TClustrBetaForm::TClustrBetaForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent)
    : OptionsDialog(QStringLiteral("Cluster Flexible Beta Value"), help::ClusterAnalysis, DefaultsKind::None,
                    options, parent) {
    beta_ = NewControl<QLineEdit>(this, "ClustrBetaValueEdit");
    // The same limit of 8 that Store passes to toFileText, so change the two together.
    beta_->setMaxLength(8);
    SetRealFilter(beta_, decimalSeparator);
    beta_->setText(platform::fromFileText(options_.ClustrBetaValue));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("beta ="), this));
    row->addWidget(beta_);
    body()->addLayout(row);
    body()->addWidget(new QLabel(QStringLiteral("-1.0 <= beta < 1"), this));
}

bool TClustrBetaForm::ChecksPass() {
    // The upper bound is passed as 0.999999 so that an entry of 1 falls outside the range, as the
    // label's "beta < 1" demands.
    if (!CheckRealEdit(beta_->text(), false, -1.0f, 0.999999f))
        return Refuse(beta_);
    return true;
}

void TClustrBetaForm::Store() {
    options_.ClustrBetaValue = platform::toFileText(beta_->text(), 8);
}
