/*
 * Shows two check boxes for RA and copies them to and from the option values directly, without
 * field bindings.
 */
#include "options/core/OptionValues.h"

#include "options/TRaSetupForm.h"
#include "base/DialogControls.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic RaHelpContext = help::Ra;
}

TRaSetupForm::TRaSetupForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("RA Setup"), RaHelpContext, DefaultsKind::None, options, parent) {
    downweight_ = NewControl<QCheckBox>(this, "RaOptionCheckBox", QStringLiteral("Downweight rare species"));
    randomizationTest_ =
        NewControl<QCheckBox>(this, "RandomizationTestCheckBox", QStringLiteral("Randomization test"));
    body()->addWidget(downweight_);
    body()->addWidget(randomizationTest_);
    const OptionValues& ov = options_;
    // Only 1 counts as ticked.
    downweight_->setChecked(ov.RaDownWeight == 1);
    randomizationTest_->setChecked(ov.DcaOptions.DcaRaRandomizationTest == 1);
}

void TRaSetupForm::Store() {
    // The two flags live in different places: the downweighting directly in the option values, the
    // randomization test inside DcaOptions, so storing here also changes that record.
    OptionValues& ov = options_;
    ov.RaDownWeight = downweight_->isChecked() ? 1 : 0;
    ov.DcaOptions.DcaRaRandomizationTest = randomizationTest_->isChecked() ? 1 : 0;
}
