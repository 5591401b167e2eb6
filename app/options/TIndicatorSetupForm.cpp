#include "options/core/OptionValues.h"

#include "options/TIndicatorSetupForm.h"

#include "base/EntryEdits.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace tavrel::app;

namespace {
constexpr help::Topic IndicatorHelpContext = help::IndicatorSpecies;
constexpr help::Topic BlockedIndicatorHelpContext = help::BlockedIndicatorSpecies;
} // namespace

TIndicatorSetupForm::TIndicatorSetupForm(tavrel::app::OptionValues& options, char decimalSeparator,
                                         QWidget* parent)
    : OptionsDialog(QStringLiteral("Indicator Species Analysis Setup"), IndicatorHelpContext,
                    DefaultsKind::Single, options, parent) {
    ExcludeCheckBox = new QCheckBox(QStringLiteral("Exclude one or more groups"), this);
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), this);
    AnalysisRadioGroup = new RadioGroup(
        QStringLiteral("Analysis"),
        {QStringLiteral("Quantitative or binary response: indicator values (Dufrene && Legendre 1997)"),
         QStringLiteral("Binary response: phi coefficient of association")},
        this);
    GroupSizeGroupBox =
        new QGroupBox(QStringLiteral("Group size parameter for phi coefficient (0 < s < 1)"), this);
    auto* size = new QVBoxLayout(GroupSizeGroupBox);
    GroupSizeRadioGroup = new RadioGroup(
        QStringLiteral("Method"),
        {QStringLiteral("Automatic (1 / number of groups)"), QStringLiteral("Manual")}, GroupSizeGroupBox);
    size->addWidget(GroupSizeRadioGroup);
    auto* entry = new QHBoxLayout;
    GroupSizeLabel = new QLabel(QStringLiteral("Group size"), GroupSizeGroupBox);
    GroupSizeEdit = new QLineEdit(GroupSizeGroupBox);
    GroupSizeEdit->setMaxLength(4);
    SetRealFilter(GroupSizeEdit, decimalSeparator);
    entry->addWidget(GroupSizeLabel);
    entry->addWidget(GroupSizeEdit);
    size->addLayout(entry);
    for (QWidget* w : std::initializer_list<QWidget*>{ExcludeCheckBox, RandomizationTestCheckBox,
                                                      AnalysisRadioGroup, GroupSizeGroupBox})
        body()->addWidget(w);
    const OptionValues& ov = options_;
    LoadChoices(ov.IndicatorOptions, ov.MrppOptions.MRPPExclude == 1);
    connect(AnalysisRadioGroup, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    connect(GroupSizeRadioGroup, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
}

void TIndicatorSetupForm::LoadChoices(const TIndicatorOptions& v, bool exclude) {
    ExcludeCheckBox->setChecked(exclude);
    RandomizationTestCheckBox->setChecked(v.IndicatorRandomizationTest == 1);
    AnalysisRadioGroup->setIndex(v.IndicatorAnalysis);
    GroupSizeRadioGroup->setIndex(v.IndicatorGroupSizeMethod);
    GroupSizeEdit->setText(platform::fromFileText(v.IndicatorGroupSize));
    ApplyEnableRules();
}

void TIndicatorSetupForm::SetBlocked() {
    blocked_ = true;
    setWindowTitle(QStringLiteral("Blocked Indicator Species Analysis ") + QStringLiteral("Setup"));
    setHelpContext(BlockedIndicatorHelpContext);
    // Only the indicator values are offered with blocks.
    AnalysisRadioGroup->setIndex(0);
    ApplyEnableRules();
}

void TIndicatorSetupForm::ApplyEnableRules() {
    const bool phi = !blocked_ && AnalysisRadioGroup->index() == 1;
    const bool manual = phi && GroupSizeRadioGroup->index() == 1;
    AnalysisRadioGroup->setEnabled(!blocked_);
    GroupSizeGroupBox->setEnabled(phi);
    GroupSizeRadioGroup->setEnabled(phi);
    GroupSizeEdit->setEnabled(manual);
    GroupSizeLabel->setEnabled(manual);
}

bool TIndicatorSetupForm::ChecksPass() {
    if (AnalysisRadioGroup->isEnabled() && AnalysisRadioGroup->index() == 1 &&
        GroupSizeRadioGroup->index() == 1 && !CheckRealEdit(GroupSizeEdit->text(), false, 0.0f, 1.0f))
        return Refuse(GroupSizeEdit);
    return true;
}

void TIndicatorSetupForm::Store() {
    OptionValues& ov = options_;
    TIndicatorOptions& v = ov.IndicatorOptions;
    ov.MrppOptions.MRPPExclude = ExcludeCheckBox->isChecked() ? 1 : 0;
    v.IndicatorRandomizationTest = RandomizationTestCheckBox->isChecked() ? 1 : 0;
    v.IndicatorAnalysis = static_cast<std::uint16_t>(std::max(AnalysisRadioGroup->index(), 0));
    v.IndicatorGroupSizeMethod = static_cast<std::uint16_t>(std::max(GroupSizeRadioGroup->index(), 0));
    v.IndicatorGroupSize = platform::toFileText(GroupSizeEdit->text(), 4);
}

void TIndicatorSetupForm::LoadDefaults() {
    const OptionValues& ov = options_;
    LoadChoices(ov.DefaultIndicatorOptions, ov.DefaultMrppOptions.MRPPExclude == 1);
}
