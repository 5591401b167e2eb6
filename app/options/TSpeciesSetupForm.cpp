// Species-area curves set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TSpeciesSetupForm.h"

#include "base/EntryEdits.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {
constexpr int WithReplacement = 1;
} // namespace

TSpeciesSetupForm::TSpeciesSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Species-area Curves Setup"), help::SpeciesArea, options, table,
                        options.DefaultSpeciesAreaOptions, parent) {
    auto* resampling = new QGroupBox(QStringLiteral("Resampling"), this);
    ResamplingMethodRadioGroup = new RadioGroup(
        QStringLiteral("Method for Standard Deviations "),
        {QStringLiteral("Without replacement"), QStringLiteral("With replacement (bootstrap, recommended)")},
        resampling);
    ReplicatesLabel = new QLabel(QStringLiteral("Number of replicates per sample size "), resampling);
    ReplicatesPerSample = new QLineEdit(resampling);
    ReplicatesPerSample->setMaxLength(4);
    SetDigitFilter(ReplicatesPerSample);
    auto* resamplingLayout = new QVBoxLayout(resampling);
    resamplingLayout->addWidget(ResamplingMethodRadioGroup);
    auto* replicates = new QHBoxLayout;
    replicates->addWidget(ReplicatesLabel);
    replicates->addWidget(ReplicatesPerSample);
    resamplingLayout->addLayout(replicates);
    IncludeDistanceCurvesCheckBox = new QCheckBox(QStringLiteral("Include distance-based curves"), this);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    body()->addWidget(resampling);
    body()->addWidget(IncludeDistanceCurvesCheckBox);
    body()->addWidget(DistanceRadioGroup);
    LoadChoices(options_.SpeciesAreaOptions);
    connect(ResamplingMethodRadioGroup, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    FitToScreen();
}

void TSpeciesSetupForm::LoadChoices(const TSpeciesAreaOptions& v) {
    ResamplingMethodRadioGroup->setIndex(v.ResamplingMethod);
    ReplicatesPerSample->setText(platform::fromFileText(v.Replicates));
    IncludeDistanceCurvesCheckBox->setChecked(v.IncludeDistanceCurves == 1);
    DistanceRadioGroup->setIndex(v.SpeciesAreaDistance);
    ApplyEnableRules();
}

void TSpeciesSetupForm::ApplyEnableRules() {
    const bool bootstrap = ResamplingMethodRadioGroup->index() == WithReplacement;
    ReplicatesLabel->setEnabled(bootstrap);
    ReplicatesPerSample->setEnabled(bootstrap);
}

bool TSpeciesSetupForm::ChecksPass() {
    if (ReplicatesPerSample->isEnabled() && !CheckIntegerEdit(ReplicatesPerSample->text(), 2, 1000, false))
        return Refuse(ReplicatesPerSample);
    // The measure is checked also when no distance-based curve is drawn.
    if (!DistanceMeasureAccepted(table_, DistanceRadioGroup->index()))
        return Refuse(DistanceRadioGroup);
    return true;
}

void TSpeciesSetupForm::Store() {
    TSpeciesAreaOptions& v = options_.SpeciesAreaOptions;
    v.ResamplingMethod = static_cast<std::uint16_t>(std::max(ResamplingMethodRadioGroup->index(), 0));
    // An emptied entry that is switched off keeps the run count the file
    // can carry.
    const std::string replicates = platform::toFileText(ReplicatesPerSample->text(), 4);
    if (ReplicatesPerSample->isEnabled() || !replicates.empty())
        v.Replicates = replicates;
    v.IncludeDistanceCurves = IncludeDistanceCurvesCheckBox->isChecked() ? 1 : 0;
    v.SpeciesAreaDistance = static_cast<std::uint16_t>(std::max(DistanceRadioGroup->index(), 0));
}
