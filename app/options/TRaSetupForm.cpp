#include "options/core/OptionValues.h"

#include "options/TRaSetupForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic RaHelpContext = help::Ra;
}

TRaSetupForm::TRaSetupForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("RA Setup"), RaHelpContext, DefaultsKind::None, options, parent) {
    RaOptionCheckBox = new QCheckBox(QStringLiteral("Downweight rare species"), this);
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), this);
    body()->addWidget(RaOptionCheckBox);
    body()->addWidget(RandomizationTestCheckBox);
    const OptionValues& ov = options_;
    RaOptionCheckBox->setChecked(ov.RaDownWeight == 1);
    RandomizationTestCheckBox->setChecked(ov.DcaOptions.DcaRaRandomizationTest == 1);
}

void TRaSetupForm::Store() {
    OptionValues& ov = options_;
    ov.RaDownWeight = RaOptionCheckBox->isChecked() ? 1 : 0;
    ov.DcaOptions.DcaRaRandomizationTest = RandomizationTestCheckBox->isChecked() ? 1 : 0;
}
