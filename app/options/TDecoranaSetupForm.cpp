#include "options/core/OptionValues.h"

#include "options/TDecoranaSetupForm.h"

#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace tavrel::app;

namespace {
constexpr help::Topic DcaHelpContext = help::Dca;
}

TDecoranaSetupForm::TDecoranaSetupForm(tavrel::app::OptionValues& options, char decimalSeparator,
                                       QWidget* parent)
    : OptionsDialog(QStringLiteral("DCA Setup"), DcaHelpContext, DefaultsKind::Single, options, parent) {
    DownWeightCheckBox = new QCheckBox(QStringLiteral("Downweight rare species"), this);
    RescaleCheckBox = new QCheckBox(QStringLiteral("Rescale axes"), this);
    ThresholdEdit = new QLineEdit(this);
    ThresholdEdit->setMaxLength(8);
    SetRealFilter(ThresholdEdit, decimalSeparator);
    SegmentsEdit = new QLineEdit(this);
    SegmentsEdit->setMaxLength(2);
    SetDigitFilter(SegmentsEdit);
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), this);
    auto* form = new QFormLayout;
    form->addRow(DownWeightCheckBox);
    form->addRow(RescaleCheckBox);
    form->addRow(QStringLiteral("Rescaling threshold   ="), ThresholdEdit);
    form->addRow(QStringLiteral("Number of segments  ="), SegmentsEdit);
    form->addRow(RandomizationTestCheckBox);
    body()->addLayout(form);
    LoadChoices(options_.DcaOptions);
}

void TDecoranaSetupForm::LoadChoices(const TDcaOptions& v) {
    DownWeightCheckBox->setChecked(v.DcaDownWeight == 1);
    RescaleCheckBox->setChecked(v.DcaRescale == 1);
    ThresholdEdit->setText(platform::fromFileText(v.DcaThreshold));
    SegmentsEdit->setText(platform::fromFileText(v.DcaSegments));
    RandomizationTestCheckBox->setChecked(v.DcaRaRandomizationTest == 1);
}

bool TDecoranaSetupForm::ChecksPass() {
    if (!CheckRealEdit(ThresholdEdit->text(), false, 0.0f, 1.0f))
        return Refuse(ThresholdEdit);
    if (!CheckIntegerEdit(SegmentsEdit->text(), 14, 50, false))
        return Refuse(SegmentsEdit);
    return true;
}

void TDecoranaSetupForm::Store() {
    TDcaOptions& v = options_.DcaOptions;
    v.DcaDownWeight = DownWeightCheckBox->isChecked() ? 1 : 0;
    v.DcaRescale = RescaleCheckBox->isChecked() ? 1 : 0;
    v.DcaThreshold = platform::toFileText(ThresholdEdit->text(), 8);
    v.DcaSegments = platform::toFileText(SegmentsEdit->text(), 2);
    v.DcaRaRandomizationTest = RandomizationTestCheckBox->isChecked() ? 1 : 0;
}

void TDecoranaSetupForm::LoadDefaults() {
    LoadChoices(options_.DefaultDcaOptions);
}
