/*
 * Edits the indicator species choices in controls and copies them into the option values on Store.
 * Four controls are bound through fields_ to TIndicatorOptions, while the exclusion check box is
 * carried by hand because its value lives in the MRPP options. Current and default values both
 * enter through LoadChoices, which ends by applying the enable rules. SetBlocked switches a
 * finished dialog to the blocked analysis.
 */
#include "options/core/OptionValues.h"

#include "options/TIndicatorSetupForm.h"

#include "base/DialogControls.h"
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
    exclude_ = NewControl<QCheckBox>(this, "ExcludeCheckBox", QStringLiteral("Exclude one or more groups"));
    auto* randomization =
        NewControl<QCheckBox>(this, "RandomizationTestCheckBox", QStringLiteral("Randomization test"));
    analysis_ = NewControl<RadioGroup>(
        this, "AnalysisRadioGroup", QStringLiteral("Analysis"),
        QStringList{
            QStringLiteral("Quantitative or binary response: indicator values (Dufrene && Legendre 1997)"),
            QStringLiteral("Binary response: phi coefficient of association")});
    auto* sizeBox = NewControl<QGroupBox>(
        this, "GroupSizeGroupBox", QStringLiteral("Group size parameter for phi coefficient (0 < s < 1)"));
    auto* size = new QVBoxLayout(sizeBox);
    sizeMethod_ = NewControl<RadioGroup>(
        sizeBox, "GroupSizeRadioGroup", QStringLiteral("Method"),
        QStringList{QStringLiteral("Automatic (1 / number of groups)"), QStringLiteral("Manual")});
    size->addWidget(sizeMethod_);
    auto* entry = new QHBoxLayout;
    auto* sizeLabel = NewControl<QLabel>(sizeBox, "GroupSizeLabel", QStringLiteral("Group size"));
    size_ = NewControl<QLineEdit>(sizeBox, "GroupSizeEdit");
    // Four characters leave room for a value such as 0.25; the same 4 is passed to the binding of
    // this edit below.
    size_->setMaxLength(4);
    SetRealFilter(size_, decimalSeparator);
    entry->addWidget(sizeLabel);
    entry->addWidget(size_);
    size->addLayout(entry);
    for (QWidget* w : std::initializer_list<QWidget*>{exclude_, randomization, analysis_, sizeBox})
        body()->addWidget(w);
    // The rule is kept as a closure because sizeBox and sizeLabel are locals of the constructor.
    // It must be assigned before LoadChoices runs, since calling an empty std::function throws.
    // The rules nest: with analysis 1 and method 0 the box and the method are enabled but the size
    // edit is not; method 1 enables the edit too. When blocked_ is set, all of them are disabled.
    applyRules_ = [this, sizeBox, sizeLabel] {
        const bool phi = !blocked_ && analysis_->index() == 1;
        const bool manual = phi && sizeMethod_->index() == 1;
        analysis_->setEnabled(!blocked_);
        sizeBox->setEnabled(phi);
        sizeMethod_->setEnabled(phi);
        size_->setEnabled(manual);
        sizeLabel->setEnabled(manual);
    };
    using R = TIndicatorOptions;
    fields_.flag(randomization, &R::IndicatorRandomizationTest);
    fields_.choice(analysis_, &R::IndicatorAnalysis);
    fields_.choice(sizeMethod_, &R::IndicatorGroupSizeMethod);
    fields_.typedText(size_, &R::IndicatorGroupSize, 4);
    const OptionValues& ov = options_;
    LoadChoices(ov.IndicatorOptions, ov.MrppOptions.MRPPExclude == 1);
    // Connected after the first load, which applies the rules itself; from here on a changed
    // choice updates the enabled controls.
    connect(analysis_, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    connect(sizeMethod_, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
}

void TIndicatorSetupForm::LoadChoices(const TIndicatorOptions& v, bool exclude) {
    exclude_->setChecked(exclude);
    fields_.load(v);
    ApplyEnableRules();
}

void TIndicatorSetupForm::SetBlocked() {
    // Set before the index changes, because the slot on indexChanged runs the enable rules, which
    // read blocked_.
    blocked_ = true;
    setWindowTitle(QStringLiteral("Blocked Indicator Species Analysis ") + QStringLiteral("Setup"));
    setHelpContext(BlockedIndicatorHelpContext);
    // Only the indicator values are offered with blocks.
    analysis_->setIndex(0);
    ApplyEnableRules();
}

void TIndicatorSetupForm::ApplyEnableRules() {
    applyRules_();
}

// The size is checked only when it is in use: analysis choice enabled, phi coefficient and manual
// method. With the automatic method, text left in the edit cannot hold up OK.
bool TIndicatorSetupForm::ChecksPass() {
    if (analysis_->isEnabled() && analysis_->index() == 1 && sizeMethod_->index() == 1 &&
        !CheckRealEdit(size_->text(), false, 0.0f, 1.0f))
        return Refuse(size_);
    return true;
}

void TIndicatorSetupForm::Store() {
    OptionValues& ov = options_;
    // The same flag is read and written by the MRPP setup and the group exclusion dialog, so a
    // change here shows up there.
    ov.MrppOptions.MRPPExclude = exclude_->isChecked() ? 1 : 0;
    fields_.store(ov.IndicatorOptions);
}

// Changes only what the controls show; the current options keep their values until Store.
void TIndicatorSetupForm::LoadDefaults() {
    const OptionValues& ov = options_;
    LoadChoices(ov.DefaultIndicatorOptions, ov.DefaultMrppOptions.MRPPExclude == 1);
}
