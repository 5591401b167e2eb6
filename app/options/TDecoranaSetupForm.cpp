/*
 * Ties the DCA dialog's controls to one options record. The constructor builds the check boxes and
 * entries, links each to its field through fields_ and then loads the stored values. ChecksPass
 * tests the two typed numbers, Store copies the controls into the record, and LoadDefaults refills
 * the controls from the default record. A control added here needs its binding before the load
 * call, or it opens without its stored value.
 */
#include "options/core/OptionValues.h"

#include "options/TDecoranaSetupForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include <tuple>

using namespace tavrel::app;

namespace {
constexpr help::Topic DcaHelpContext = help::Dca;
}

TDecoranaSetupForm::TDecoranaSetupForm(tavrel::app::OptionValues& options, char decimalSeparator,
                                       QWidget* parent)
    : OptionsDialog(QStringLiteral("DCA Setup"), DcaHelpContext, DefaultsKind::Single, options, parent) {
    auto* downweight =
        NewControl<QCheckBox>(this, "DownWeightCheckBox", QStringLiteral("Downweight rare species"));
    auto* rescale = NewControl<QCheckBox>(this, "RescaleCheckBox", QStringLiteral("Rescale axes"));
    threshold_ = NewControl<QLineEdit>(this, "ThresholdEdit");
    threshold_->setMaxLength(8);
    SetRealFilter(threshold_, decimalSeparator);
    segments_ = NewControl<QLineEdit>(this, "SegmentsEdit");
    segments_->setMaxLength(2);
    SetDigitFilter(segments_);
    auto* randomization =
        NewControl<QCheckBox>(this, "RandomizationTestCheckBox", QStringLiteral("Randomization test"));
    auto* form = new QFormLayout;
    form->addRow(downweight);
    form->addRow(rescale);
    form->addRow(QStringLiteral("Rescaling threshold   ="), threshold_);
    form->addRow(QStringLiteral("Number of segments  ="), segments_);
    form->addRow(randomization);
    body()->addLayout(form);
    using R = TDcaOptions;
    fields_.flag(downweight, &R::DcaDownWeight);
    fields_.flag(rescale, &R::DcaRescale);
    // The widths repeat the maximum lengths set on the two entries above, so both places have to
    // change together.
    const std::tuple<QLineEdit*, std::string R::*, std::size_t> entries[] = {
        {threshold_, &R::DcaThreshold, 8}, {segments_, &R::DcaSegments, 2}};
    for (const auto& [edit, field, width] : entries)
        fields_.typedText(edit, field, width);
    fields_.flag(randomization, &R::DcaRaRandomizationTest);
    fields_.load(options_.DcaOptions);
}

bool TDecoranaSetupForm::ChecksPass() {
    // The checks stop at the first entry that fails, so one entry is refused at a time.
    if (!CheckRealEdit(threshold_->text(), false, 0.0f, 1.0f))
        return Refuse(threshold_);
    if (!CheckIntegerEdit(segments_->text(), 14, 50, false))
        return Refuse(segments_);
    return true;
}

void TDecoranaSetupForm::Store() {
    fields_.store(options_.DcaOptions);
}

void TDecoranaSetupForm::LoadDefaults() {
    // Only the controls change here; options_.DcaOptions keeps its values until Store runs.
    fields_.load(options_.DefaultDcaOptions);
}
