// Species-area curves set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TSpeciesSetupForm.h"

#include "base/DialogControls.h"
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
// Sets up species-area curves through bindings between the controls and one options record. The
// constructor registers the bindings and then calls LoadChoices, which fills the controls and
// applies the enable rules; a change of resampling method applies the rules again. The value below
// is the index of the bootstrap item, the one method that uses a replicate count. ChecksPass tests
// the entries, and Store writes the record.
constexpr int WithReplacement = 1;
} // namespace

TSpeciesSetupForm::TSpeciesSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Species-area Curves Setup"), help::SpeciesArea, options, table,
                        options.DefaultSpeciesAreaOptions, parent) {
    auto* resampling = new QGroupBox(QStringLiteral("Resampling"), this);
    resampling_ = NewControl<RadioGroup>(
        resampling, "ResamplingMethodRadioGroup", QStringLiteral("Method for Standard Deviations "),
        QStringList{QStringLiteral("Without replacement"),
                    QStringLiteral("With replacement (bootstrap, recommended)")});
    replicatesLabel_ = NewControl<QLabel>(resampling, "ReplicatesLabel",
                                          QStringLiteral("Number of replicates per sample size "));
    replicates_ = NewControl<QLineEdit>(resampling, "ReplicatesPerSample");
    // Four characters are enough for the upper limit of 1000.
    replicates_->setMaxLength(4);
    SetDigitFilter(replicates_);
    auto* resamplingLayout = new QVBoxLayout(resampling);
    resamplingLayout->addWidget(resampling_);
    auto* replicates = new QHBoxLayout;
    replicates->addWidget(replicatesLabel_);
    replicates->addWidget(replicates_);
    resamplingLayout->addLayout(replicates);
    auto* distanceCurves = NewControl<QCheckBox>(this, "IncludeDistanceCurvesCheckBox",
                                                 QStringLiteral("Include distance-based curves"));
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    body()->addWidget(resampling);
    body()->addWidget(distanceCurves);
    body()->addWidget(distance_);

    // The bindings must all be in place before LoadChoices is called further down, since it loads
    // through them.
    fields_.choice(resampling_, &TSpeciesAreaOptions::ResamplingMethod);
    // An emptied entry that is switched off keeps the run count the file
    // can carry.
    fields_.add(
        [this](const TSpeciesAreaOptions& v) { replicates_->setText(platform::fromFileText(v.Replicates)); },
        [this](TSpeciesAreaOptions& v) {
            // The text is cut to 4, the same width as the entry.
            const std::string replicates = platform::toFileText(replicates_->text(), 4);
            // With resampling without replacement, a blank entry leaves a stored "500" as it is,
            // while a typed "200" replaces it. With the bootstrap the entry is enabled and its
            // text is taken in any case; ChecksPass has a range check for it.
            if (replicates_->isEnabled() || !replicates.empty())
                v.Replicates = replicates;
        });
    fields_.flag(distanceCurves, &TSpeciesAreaOptions::IncludeDistanceCurves);
    fields_.choice(distance_, &TSpeciesAreaOptions::SpeciesAreaDistance);
    // Inside the constructor this virtual call reaches this class's own LoadChoices, which is the
    // one needed here.
    LoadChoices(options_.SpeciesAreaOptions);
    connect(resampling_, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    FitToScreen();
}

void TSpeciesSetupForm::LoadChoices(const TSpeciesAreaOptions& v) {
    fields_.load(v);
    // Loading may change the method, so the replicate controls are set to match straight away,
    // without waiting for a signal.
    ApplyEnableRules();
}

void TSpeciesSetupForm::ApplyEnableRules() {
    const bool bootstrap = resampling_->index() == WithReplacement;
    replicatesLabel_->setEnabled(bootstrap);
    replicates_->setEnabled(bootstrap);
}

bool TSpeciesSetupForm::ChecksPass() {
    // A replicate count is required, from 2 to 1000, only while the bootstrap is chosen; a greyed
    // entry may hold anything.
    if (replicates_->isEnabled() && !CheckIntegerEdit(replicates_->text(), 2, 1000, false))
        return Refuse(replicates_);
    // The measure is checked also when no distance-based curve is drawn.
    if (!DistanceMeasureAccepted(table_, distance_->index()))
        return Refuse(distance_);
    return true;
}

void TSpeciesSetupForm::Store() {
    fields_.store(options_.SpeciesAreaOptions);
}
